/*
 * Shows a picture as one textured quad in the widget's area. Load decodes a PNG and SetPixels
 * takes raw bytes; both check size and scale, then hand over to Take, as Clear does with no
 * pixels. Take premultiplies the bytes, keeps them, marks the texture stale and asks for a redraw,
 * making no OpenGL call itself. Draw asks PictureArea where the picture goes and, if that is not
 * empty, has Upload bring the texture and its mipmaps up to date, which needs the context current.
 */
#include <gui/Image.h>

#include <gui/Application.h>
#include <gui/Look.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <GL/gl.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace {

// When no context is current to ask.
constexpr int DefaultTextureLimit = 8192;
// How much of the window's colour a disabled picture is faded with.
constexpr std::uint8_t DisabledFade = 160;

// Adding 127 before dividing rounds to the nearest value: a channel of 200 at alpha 128 gives
// (25600 + 127) / 255 = 100. Alpha 255 leaves the channel as it is.
std::uint8_t Premultiplied(std::uint8_t channel, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Colour is scaled by alpha before any filtering, so that neither Halved nor OpenGL's linear
// filter bleeds the hidden colour of transparent texels into the edges. Running it twice over the
// same bytes would darken them.
void Premultiply(std::vector<std::uint8_t>& rgba)
{
    for (std::size_t pixel = 0; pixel + 3 < rgba.size(); pixel += 4) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            rgba[pixel + channel] = Premultiplied(rgba[pixel + channel], rgba[pixel + 3]);
        }
    }
}

// The next level of a mipmap: each texel the mean of the two by two it
// covers (one by two, or one, at an odd edge).
std::vector<std::uint8_t> Halved(const std::vector<std::uint8_t>& level, int width, int height, int& halfWidth,
                                 int& halfHeight)
{
    // A side is halved rounding down, never below 1, as OpenGL expects of successive levels: 5 by
    // 1 becomes 2 by 1.
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
    const auto at = [&](int x, int y, int channel) {
        // The clamp takes effect only for a side of 1, where 2 * x + 1 would be past the end; the
        // single column or row then counts twice.
        const int column = std::min(x, width - 1);
        const int row = std::min(y, height - 1);
        return level[(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(column)) *
                         4 +
                     static_cast<std::size_t>(channel)];
    };
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                const int sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                    at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel);
                // Adding 2 rounds to the nearest: 10, 10, 11 and 11 add up to 42, and 44 / 4 is
                // 11.
                half[(static_cast<std::size_t>(y) * static_cast<std::size_t>(halfWidth) + static_cast<std::size_t>(x)) *
                         4 +
                     static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// A side equal to the limit passes, and so does a negative one, which SetPixels refuses itself.
void RefuseLarge(int width, int height, const std::string& what)
{
    const int limit = Image::TextureLimit();
    if (width > limit || height > limit) {
        throw std::runtime_error(what + ": " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels, larger than the largest texture (" + std::to_string(limit) + ")");
    }
}

// libpng's simplified reading, which reports its failures in the image
// rather than jumping out of it.
class PngReader {
public:
    // Reads the header but not the pixels, so that Load can refuse a large picture before memory
    // is allocated for it.
    explicit PngReader(const std::string& path) : Path(path)
    {
        File.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&File, path.c_str()) == 0) {
            Fail();
        }
    }
    ~PngReader() { png_image_free(&File); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    int Width() const { return static_cast<int>(File.width); }
    int Height() const { return static_cast<int>(File.height); }

    std::vector<std::uint8_t> ReadRgba()
    {
        // The format has to be set first, as PNG_IMAGE_SIZE works out the byte count from it, here
        // 4 bytes a pixel. The alpha comes out not premultiplied, as Take expects.
        File.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(File));
        if (png_image_finish_read(&File, nullptr, rgba.data(), 0, nullptr) == 0) {
            Fail();
        }
        return rgba;
    }

private:
    [[noreturn]] void Fail() const { throw std::runtime_error(Path + ": " + File.message); }

    std::string Path;
    png_image File{};
};

}  // namespace

Image::Image(mox::GUI::Application& app, const Rectangle& area, unsigned plane) : GraphicObject(app, area, plane)
{
    Theme::EnsureSet(app);
}

Image::Image(const Rectangle& area, unsigned plane, GraphicObject& parent) : GraphicObject(area, plane, parent)
{
    Theme::EnsureSet(App());
}

Image::Image(mox::GUI::Application& app) : Image(app, Implementation::Unplaced(), 0)
{
}

Image::Image(GraphicObject& parent) : Image(Implementation::Unplaced(), 0, parent)
{
}

// An image that was never drawn has no texture, so nothing is deleted.
Image::~Image()
{
    DeleteTexture();
}

void Image::Load(const std::string& path, float scale)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0) || !std::isfinite(scale)) {
        throw std::invalid_argument(path + ": a picture's scale must be above 0");
    }
    PngReader reader(path);
    RefuseLarge(reader.Width(), reader.Height(), path);
    std::vector<std::uint8_t> rgba = reader.ReadRgba();
    // Take comes after everything that can refuse the file, so a failure leaves the old picture in
    // place.
    Take(reader.Width(), reader.Height(), std::move(rgba), scale);
}

void Image::SetPixels(int width, int height, std::vector<std::uint8_t> rgba, float scale)
{
    try {
        RefuseLarge(width, height, "Image::SetPixels");
    } catch (const std::runtime_error& error) {
        // A size past the limit is a bad file to Load but a bad argument here, so the exception
        // changes its type and keeps its message.
        throw std::invalid_argument(error.what());
    }
    // Within the limit, the size of the pixels cannot overflow.
    if (width < 0 || height < 0 || !(scale > 0) || !std::isfinite(scale) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("Image::SetPixels: " + std::to_string(rgba.size()) + " bytes at a scale of " +
                                    std::to_string(scale) + " are not " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels");
    }
    Take(width, height, std::move(rgba), scale);
}

// An empty picture makes PictureArea empty, so Draw returns before Upload. The texture object
// stays for the next picture to reuse.
void Image::Clear()
{
    Take(0, 0, {}, 1);
}

int Image::PixelWidth() const
{
    return Width;
}

int Image::PixelHeight() const
{
    return Height;
}

float Image::PixelScale() const
{
    return Scale;
}

// Scale is above 0 by the checks in Load and SetPixels, so the division holds. 200 x 100 pixels at
// scale 2 measure 100 x 50 units.
Size Image::NaturalSize() const
{
    return {static_cast<float>(Width) / Scale, static_cast<float>(Height) / Scale};
}

Image::Scaling Image::ScalingMode() const
{
    return Mode;
}

void Image::SetScaling(Scaling scaling)
{
    if (scaling != Mode) {
        Mode = scaling;
        // No layout is asked for, since Hint does not depend on the mode.
        RequestRedraw();
    }
}

// Whole, centred and as large as fits, or over the whole area; its edges on
// whole device pixels, so that a picture at its natural size stays sharp.
Rectangle Image::PictureArea() const
{
    const Rectangle& area = Area();
    // Also keeps the divisions by Width and Height below from dividing by 0.
    if (Width == 0 || Height == 0) {
        return {area.Left, area.Top, area.Left, area.Top};
    }
    Rectangle picture = area;
    if (Mode == Scaling::KeepAspect) {
        const float across = area.Right - area.Left;
        const float down = area.Bottom - area.Top;
        // The tighter direction decides. A 200 x 100 picture in a 300 x 300 area gets min(1.5, 3)
        // = 1.5, so it is drawn 300 x 150 with 75 units free above and below.
        const float fit = std::min(across / static_cast<float>(Width), down / static_cast<float>(Height));
        const float width = static_cast<float>(Width) * fit;
        const float height = static_cast<float>(Height) * fit;
        picture = {area.Left + (across - width) / 2, area.Top + (down - height) / 2, 0, 0};
        picture.Right = picture.Left + width;
        picture.Bottom = picture.Top + height;
    }
    const float device = App().ContentScale();
    // At a content scale of 1.5, an edge at 10.3 is device pixel 15.45, which rounds to 15 and
    // goes back to 10 units.
    const auto snap = [device](float unit) { return std::round(unit * device) / device; };
    return {snap(picture.Left), snap(picture.Top), snap(picture.Right), snap(picture.Bottom)};
}

int Image::TextureLimit()
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest > 0 ? largest : DefaultTextureLimit;
}

void Image::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::Image;
}

SizeHint Image::Hint() const
{
    const float infinity = std::numeric_limits<float>::infinity();
    return {{0, 0}, NaturalSize(), {infinity, infinity}};
}

void Image::Draw()
{
    const Rectangle picture = PictureArea();
    if (!(picture.Left < picture.Right && picture.Top < picture.Bottom)) {
        return;
    }
    Upload();
    // Saves what is changed below: the enables, the blend function, the texture binding and
    // environment, and the current texture coordinate.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, Texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the colours already carry their alpha; GL_SRC_ALPHA
    // would apply it twice and darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(picture.Left, picture.Top);
    glTexCoord2f(1, 0);
    glVertex2f(picture.Right, picture.Top);
    glTexCoord2f(1, 1);
    glVertex2f(picture.Right, picture.Bottom);
    glTexCoord2f(0, 1);
    glVertex2f(picture.Left, picture.Bottom);
    glEnd();
    glPopAttrib();
    // The fade goes over the finished picture, after the caller's OpenGL state is back.
    if (!IsEnabled()) {
        Colour fade = Theme::Of(App()).Window;
        fade.Alpha = DisabledFade;
        Painter::FillRectangle(picture, fade);
    }
}

void Image::Take(int width, int height, std::vector<std::uint8_t> rgba, float scale)
{
    Premultiply(rgba);
    // Must be worked out before the fields below change, as NaturalSize reads them. Going from 100
    // x 100 at scale 1 to 200 x 200 at scale 2 keeps 100 x 100 units, so only a redraw is asked
    // for.
    const bool resized = NaturalSize().Width != static_cast<float>(width) / scale ||
        NaturalSize().Height != static_cast<float>(height) / scale;
    Width = width;
    Height = height;
    Scale = scale;
    Pixels = std::move(rgba);
    Stale = true;
    RequestRedraw();
    if (resized) {
        RequestLayout();
    }
}

// Every level of the mipmap, down to one texel, so that a shrunk picture
// is drawn from the level nearest its size.
void Image::Upload()
{
    // Draw comes here each time, but the pixels are sent again only after Take has changed them.
    if (!Stale && Texture != 0) {
        return;
    }
    if (Texture == 0) {
        glGenTextures(1, &Texture);
    }
    // Pushed before the bind, so that the pop brings back the caller's texture and not this one.
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glBindTexture(GL_TEXTURE_2D, Texture);
    // Rows are packed without gaps. An alignment of 8 left by other code would read a row of 3
    // texels, 12 bytes, as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default, repeating, would let the linear filter mix in texels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<std::uint8_t> level = Pixels;
    int width = Width;
    int height = Height;
    // A 5 x 2 picture gives levels of 5 x 2, 2 x 1 and 1 x 1. The chain has to reach 1 x 1, or the
    // mipmap filter finds the texture incomplete. Both sides are at least 1 here, because Draw
    // returns early for an empty picture.
    for (GLint index = 0;; ++index) {
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (width == 1 && height == 1) {
            break;
        }
        int halfWidth = 0;
        int halfHeight = 0;
        level = Halved(level, width, height, halfWidth, halfHeight);
        width = halfWidth;
        height = halfHeight;
    }
    glPopClientAttrib();
    glPopAttrib();
    Stale = false;
}

void Image::DeleteTexture()
{
    if (Texture != 0) {
        glDeleteTextures(1, &Texture);
        Texture = 0;
    }
}

}  // namespace mox::GUI
