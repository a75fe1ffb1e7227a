/*
 * Reads and writes PNG files through libpng's simplified interface and gives access to single
 * pixels. Both directions use 8-bit RGBA, so a picture has the same layout in memory whatever the
 * file held. Failures of libpng pass through one check that throws with the path and its message.
 */
#include <common/Picture.h>

#include <png.h>

#include <cstddef>
#include <ostream>
#include <stdexcept>

namespace examples {

namespace {

void Require(bool succeeded, const std::string& path, const png_image& image)
{
    if (!succeeded) {
        throw std::runtime_error(path + ": " + image.message);
    }
}

}  // namespace

bool operator==(const Colour& a, const Colour& b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool operator!=(const Colour& a, const Colour& b)
{
    return !(a == b);
}

std::ostream& operator<<(std::ostream& out, const Colour& colour)
{
    // The conversions to int print numbers; an unsigned char of 65 would come out as the letter A.
    return out << "rgb(" << int{colour.Red} << ", " << int{colour.Green} << ", " << int{colour.Blue} << ")";
}

Colour Picture::At(int x, int y) const
{
    // In a picture 320 wide, column 5 of row 2 starts at (2 * 320 + 5) * 4 = 2580. The fourth
    // byte, alpha, is left out of the result.
    const auto pixel =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return {Rgba.at(pixel), Rgba.at(pixel + 1), Rgba.at(pixel + 2)};
}

void WritePng(const std::string& path, const Picture& picture)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGBA;
    Require(png_image_write_to_file(&image, path.c_str(), 0, picture.Rgba.data(), 0, nullptr) != 0, path, image);
}

Picture ReadPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Require(png_image_begin_read_from_file(&image, path.c_str()) != 0, path, image);
    // Set between the two read calls: it asks libpng to convert to RGBA, and PNG_IMAGE_SIZE below
    // depends on it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height),
                    std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
    Require(png_image_finish_read(&image, nullptr, picture.Rgba.data(), 0, nullptr) != 0, path, image);
    return picture;
}

}  // namespace examples
