// The image: pictures from real PNG files that libpng wrote, refusals of a
// file that is not a PNG, a truncated one and one too large, pixels from
// memory; how it fills its area, its filtering and mipmaps, its sharpness
// at a content scale of 2, its transparency and its disabled look in both
// themes.
#include "support/OffscreenContext.h"
#include "support/Pixels.h"
#include "support/WidgetTest.h"

#include <gui/Image.h>
#include <gui/Theme.h>

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace mox::GUI::Testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string Output = MOXGUI_TEST_OUTPUT_DIR;

// A PNG file of the pixels, as libpng writes it.
std::string WritePng(const std::string& name, int width, int height, const Bytes& rgba)
{
    std::string path = Output + "/" + name;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        throw std::runtime_error(path + ": " + image.message);
    }
    return path;
}

std::string WriteBytes(const std::string& name, const std::string& bytes)
{
    std::string path = Output + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes Solid(int width, int height, Colour colour)
{
    Bytes rgba;
    for (int pixel = 0; pixel < width * height; ++pixel) {
        rgba.insert(rgba.end(), {colour.Red, colour.Green, colour.Blue, colour.Alpha});
    }
    return rgba;
}

// Four colours in a row over four others, the last one half transparent.
const Colour Quad[8] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                        {0, 255, 255}, {255, 0, 255}, {128, 64, 32}, {255, 255, 255, 128}};

Bytes QuadPixels()
{
    Bytes rgba;
    for (const Colour& colour : Quad) {
        rgba.insert(rgba.end(), {colour.Red, colour.Green, colour.Blue, colour.Alpha});
    }
    return rgba;
}

class ImageTest : public WidgetTest {
protected:
    Image Picture{App, {0, 0, 4, 2}, 0};
};

// At its natural size, each pixel of the file is one of the screen's, the
// half transparent one blended over the black behind.
TEST_F(ImageTest, APngFileIsDrawnPixelForPixelAtItsNaturalSize)
{
    OffscreenContext gl(8, 4);
    Picture.Load(WritePng("image-quad.png", 4, 2, QuadPixels()));
    EXPECT_EQ(Picture.PixelWidth(), 4);
    EXPECT_EQ(Picture.PixelHeight(), 2);
    EXPECT_EQ(Picture.Hint().Preferred.Width, 4);
    EXPECT_EQ(Picture.Hint().Preferred.Height, 2);
    App.DrawGUI();
    const Pixels pixels(gl);
    for (int index = 0; index < 7; ++index) {
        const Colour wanted = Quad[index];
        const int row = index / 4;
        EXPECT_EQ(pixels.At(static_cast<float>(index % 4), static_cast<float>(row)),
                  (Colour{wanted.Red, wanted.Green, wanted.Blue}))
            << index;
    }
    const Colour half = pixels.At(3, 1);
    EXPECT_NEAR(half.Red, 128, 1) << "white at half alpha over black";
    EXPECT_EQ(pixels.At(5, 1), (Colour{0, 0, 0})) << "nothing beside the picture";
}

// A file that cannot be a picture is refused with its name, and the image
// keeps what it showed.
TEST_F(ImageTest, AFileThatIsNotAPngTruncatedOrTooLargeIsRefusedWithItsName)
{
    OffscreenContext gl(8, 4);
    const std::string real = WritePng("image-real.png", 64, 64, Solid(64, 64, {10, 20, 30}));
    const std::string whole = ReadBytes(real);
    ASSERT_GT(whole.size(), 100U);
    const int limit = Image::TextureLimit();
    ASSERT_GT(limit, 1000) << "read from the current context";
    const std::string paths[] = {
        WriteBytes("image-text.png", "This is no PNG but a text file.\n"),
        WriteBytes("image-truncated.png", whole.substr(0, whole.size() / 2)),
        WriteBytes("image-header-only.png", whole.substr(0, 40)),
        WriteBytes("image-empty.png", ""),
        WritePng("image-too-wide.png", limit + 1, 1, Solid(limit + 1, 1, {1, 2, 3})),
        Output + "/image-missing.png",
    };
    Picture.Load(WritePng("image-quad.png", 4, 2, QuadPixels()));
    for (const std::string& path : paths) {
        try {
            Picture.Load(path);
            ADD_FAILURE() << path << " was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        EXPECT_EQ(Picture.PixelWidth(), 4) << path;
    }
    Picture.Load(real);
    EXPECT_EQ(Picture.PixelWidth(), 64) << "the whole file reads";
}

TEST_F(ImageTest, PixelsFromMemoryAreCheckedAgainstTheirSize)
{
    OffscreenContext gl(8, 4);
    EXPECT_THROW(Picture.SetPixels(2, 2, Bytes(15), 1), std::invalid_argument);
    EXPECT_THROW(Picture.SetPixels(-1, 2, Bytes(8), 1), std::invalid_argument);
    EXPECT_THROW(Picture.SetPixels(2, 2, Bytes(16), 0), std::invalid_argument);
    EXPECT_THROW(Picture.SetPixels(Image::TextureLimit() + 1, 1, Bytes(4), 1), std::invalid_argument);
    EXPECT_EQ(Picture.PixelWidth(), 0);
    Picture.SetPixels(4, 2, QuadPixels(), 2);
    EXPECT_EQ(Picture.NaturalSize().Width, 2) << "pixels over the scale";
    EXPECT_EQ(Picture.NaturalSize().Height, 1);
    Picture.Clear();
    EXPECT_EQ(Picture.PixelWidth(), 0);
}

// Keeping its aspect, the picture is whole and centred; stretched, it
// covers the area.
TEST_F(ImageTest, APictureKeepsItsAspectCentredOrStretchesOverTheArea)
{
    OffscreenContext gl(40, 40);
    Picture.SetPixels(2, 1, Solid(2, 1, {200, 100, 50}));
    Picture.SetArea({0, 0, 40, 40});
    EXPECT_EQ(Picture.PictureArea().Top, 10);
    EXPECT_EQ(Picture.PictureArea().Bottom, 30);
    App.DrawGUI();
    const Pixels kept(gl);
    EXPECT_EQ(kept.At(20, 5), (Colour{0, 0, 0}));
    EXPECT_EQ(kept.At(20, 20), (Colour{200, 100, 50}));
    EXPECT_EQ(kept.At(0, 10), (Colour{200, 100, 50}));
    Picture.SetScaling(Image::Scaling::Stretch);
    App.DrawGUI();
    const Pixels stretched(gl);
    EXPECT_EQ(stretched.At(20, 5), (Colour{200, 100, 50}));
    EXPECT_EQ(stretched.At(39, 39), (Colour{200, 100, 50}));
}

// Stripes one pixel wide shrunk seven and a half times: the mipmaps give
// their mean, grey, where filtering the picture itself would give a quarter
// of one stripe and three of the other.
TEST_F(ImageTest, AShrunkPictureIsDrawnFromItsMipmapsWithoutAliasing)
{
    Bytes stripes;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t level = x % 2 == 0 ? 0 : 255;
            stripes.insert(stripes.end(), {level, level, level, 255});
        }
    }
    OffscreenContext gl(8, 8);
    Picture.SetPixels(60, 60, stripes);
    Picture.SetArea({0, 0, 8, 8});
    App.DrawGUI();
    const Pixels pixels(gl);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_NEAR(pixels.At(static_cast<float>(x), static_cast<float>(y)).Red, 128, 8) << x << " " << y;
        }
    }
}

// On a window of content scale 2, a 2x picture at its natural size puts
// each of its pixels on one device pixel; a 1x picture there is blurred.
TEST_F(ImageTest, ATwicePictureIsSharpAtContentScaleTwo)
{
    Bytes checker;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t level = (x + y) % 2 == 0 ? 0 : 255;
            checker.insert(checker.end(), {level, level, level, 255});
        }
    }
    OffscreenContext gl(16, 16);
    App.SetContentScale(2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 8, 8, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    struct Case {
        float scale;
        bool sharp;
    };
    for (const Case c : {Case{2, true}, Case{1, false}}) {
        Picture.SetPixels(8, 8, checker, c.scale);
        const Size natural = Picture.NaturalSize();
        Picture.SetArea({1.5f, 1.5f, 1.5f + natural.Width, 1.5f + natural.Height});
        App.DrawGUI();
        const Pixels pixels(gl);
        int exact = 0;
        for (int y = 3; y < 11; ++y) {
            for (int x = 3; x < 11; ++x) {
                const int level = pixels.At(static_cast<float>(x), static_cast<float>(y)).Red;
                exact += level == 0 || level == 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(exact == 64, c.sharp) << "scale " << c.scale << ": " << exact << " of 64 device pixels exact";
    }
}

// Disabled, the picture fades into the window's colour of either theme.
TEST_F(ImageTest, ADisabledPictureFadesIntoTheWindowsColourOfEachTheme)
{
    OffscreenContext gl(8, 4);
    Picture.SetPixels(4, 2, Solid(4, 2, {0, 0, 0}));
    for (const Theme& theme : {Theme::Light(), Theme::Dark()}) {
        App.SetTheme(theme);
        Picture.SetEnabled(false);
        App.DrawGUI();
        const Colour faded = Pixels(gl).At(1, 1);
        EXPECT_NEAR(faded.Red, theme.Window.Red * 160.0 / 255, 2);
        EXPECT_NEAR(faded.Blue, theme.Window.Blue * 160.0 / 255, 2);
        Picture.SetEnabled(true);
        App.DrawGUI();
        EXPECT_EQ(Pixels(gl).At(1, 1), (Colour{0, 0, 0})) << "enabled, as it is";
    }
}

// The texture names in use, among the first thousand.
int TexturesInUse()
{
    int used = 0;
    for (GLuint name = 1; name <= 1000; ++name) {
        used += glIsTexture(name) == GL_TRUE ? 1 : 0;
    }
    return used;
}

TEST_F(ImageTest, DestroyingAnImageDeletesItsTexture)
{
    OffscreenContext gl(8, 4);
    const int before = TexturesInUse();
    {
        Image picture(App, {0, 0, 4, 2}, 0);
        picture.SetPixels(4, 2, QuadPixels());
        App.DrawGUI();
        EXPECT_EQ(TexturesInUse(), before + 1) << "drawn, it has one";
        picture.SetPixels(2, 2, Solid(2, 2, {1, 2, 3}));
        App.DrawGUI();
        EXPECT_EQ(TexturesInUse(), before + 1) << "a new picture in the same texture";
    }
    EXPECT_EQ(TexturesInUse(), before);
}

}  // namespace
}  // namespace mox::GUI::Testing
