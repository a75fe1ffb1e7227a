#include <gui/GlyphRaster.h>

#include <gui/FontFace.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <utility>

namespace mox::GUI::Implementation {

namespace {

// Antialiasing may spread a rendered outline a pixel past its box.
constexpr int Spill = 2;

// Row r of a bitmap counted from the top, whichever way its rows flow.
const unsigned char* RowOf(const FT_Bitmap& bitmap, unsigned r)
{
    if (bitmap.pitch >= 0) {
        return bitmap.buffer + static_cast<std::size_t>(r) * static_cast<unsigned>(bitmap.pitch);
    }
    return bitmap.buffer + static_cast<std::size_t>(bitmap.rows - 1 - r) * static_cast<unsigned>(-bitmap.pitch);
}

bool RenderLoaded(FT_GlyphSlot slot)
{
    return slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0;
}

// Loads the outline again shrunk by shrink around the origin, and renders
// it; the transform holds while colour layers are loaded as they render.
bool RenderShrunk(FT_Face face, unsigned glyph, FT_Int32 flags, double shrink)
{
    const auto fixed = static_cast<FT_Fixed>(std::lround(shrink * 65536.0));
    FT_Matrix matrix{fixed, 0, 0, fixed};
    FT_Set_Transform(face, &matrix, nullptr);
    const bool rendered = FT_Load_Glyph(face, glyph, flags) == 0 && RenderLoaded(face->glyph);
    FT_Set_Transform(face, nullptr, nullptr);
    return rendered;
}

// 1, 2 and 4-bit bitmaps (the embedded strikes of pixel fonts) as 8-bit
// coverage, their levels spread over 0 to 255.
bool TakeFewGreys(FT_GlyphSlot slot, GlyphImage& image)
{
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const bool done = FT_Bitmap_Convert(slot->library, &slot->bitmap, &converted, 1) == 0;
    if (done) {
        image.Kind = GlyphImage::Format::Coverage;
        image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
        const unsigned top = std::max(converted.num_grays, static_cast<unsigned short>(2)) - 1U;
        for (unsigned r = 0; r < converted.rows; ++r) {
            const unsigned char* row = RowOf(converted, r);
            for (unsigned x = 0; x < converted.width; ++x) {
                image.Pixels[static_cast<std::size_t>(r) * converted.width + x] =
                    static_cast<unsigned char>(std::min(row[x], static_cast<unsigned char>(top)) * 255U / top);
            }
        }
    }
    FT_Bitmap_Done(slot->library, &converted);
    return done;
}

// The slot's bitmap as coverage or premultiplied RGBA; false for a pixel
// mode the atlas cannot show (subpixel bitmaps, which light hinting never
// makes).
bool Take(FT_GlyphSlot slot, GlyphImage& image)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    image.Width = static_cast<int>(bitmap.width);
    image.Height = static_cast<int>(bitmap.rows);
    image.Left = slot->bitmap_left;
    image.Top = slot->bitmap_top;
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_BGRA:
        image.Kind = GlyphImage::Format::Colour;
        image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 4);
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            const unsigned char* row = RowOf(bitmap, r);
            unsigned char* out = &image.Pixels[static_cast<std::size_t>(r) * bitmap.width * 4];
            for (unsigned x = 0; x < bitmap.width; ++x) {
                out[4 * x + 0] = row[4 * x + 2];
                out[4 * x + 1] = row[4 * x + 1];
                out[4 * x + 2] = row[4 * x + 0];
                out[4 * x + 3] = row[4 * x + 3];
            }
        }
        return true;
    case FT_PIXEL_MODE_GRAY:
        image.Kind = GlyphImage::Format::Coverage;
        image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            std::copy_n(RowOf(bitmap, r), bitmap.width, &image.Pixels[static_cast<std::size_t>(r) * bitmap.width]);
        }
        return true;
    case FT_PIXEL_MODE_MONO:
    case FT_PIXEL_MODE_GRAY2:
    case FT_PIXEL_MODE_GRAY4:
        return TakeFewGreys(slot, image);
    default:
        return false;
    }
}

// Along one axis of from pixels made to pixels: for each pixel made, the
// pixels it covers and how much of each, so that it is their mean.
std::vector<std::vector<std::pair<int, float>>> AreaWeights(int from, int to)
{
    std::vector<std::vector<std::pair<int, float>>> weights(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio;
        const double end = (i + 1) * ratio;
        for (int j = static_cast<int>(begin); j < from && j < end; ++j) {
            const double covered = std::min<double>(end, j + 1) - std::max<double>(begin, j);
            if (covered > 0) {
                weights[static_cast<std::size_t>(i)].emplace_back(j, static_cast<float>(covered / ratio));
            }
        }
    }
    return weights;
}

// The image resampled by the area each new pixel covers, which shrinks
// without aliasing and grows without gaps; premultiplied colour averages
// rightly.
void Resample(GlyphImage& image, int width, int height)
{
    const int channels = image.BytesPerPixel();
    const auto across = AreaWeights(image.Width, width);
    const auto down = AreaWeights(image.Height, height);
    std::vector<float> rows(static_cast<std::size_t>(width) * image.Height * channels, 0);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const auto& [from, weight] : across[static_cast<std::size_t>(x)]) {
                for (int c = 0; c < channels; ++c) {
                    rows[(static_cast<std::size_t>(y) * width + x) * channels + c] +=
                        weight *
                        static_cast<float>(
                            image.Pixels[(static_cast<std::size_t>(y) * image.Width + from) * channels + c]);
                }
            }
        }
    }
    std::vector<unsigned char> resampled(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (const auto& [from, weight] : down[static_cast<std::size_t>(y)]) {
                    sum += weight * rows[(static_cast<std::size_t>(from) * width + x) * channels + c];
                }
                resampled[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>(std::clamp(std::lround(sum), 0L, 255L));
            }
        }
    }
    image.Pixels = std::move(resampled);
    image.Width = width;
    image.Height = height;
}

// An image of pixels scale device pixels wide shown at the device's size,
// and no larger than largest: what is shrunk further is drawn stretched.
void Scale(GlyphImage& image, double scale, int largest)
{
    const double side = std::max(image.Width, image.Height) * scale;
    const double fit = side > largest ? largest / side : 1;
    if (scale == 1 && fit == 1) {
        return;
    }
    const double made = scale * fit;
    image.Left = static_cast<int>(std::lround(image.Left * scale));
    image.Top = static_cast<int>(std::lround(image.Top * scale));
    image.Scale = static_cast<float>(image.Scale / fit);
    Resample(image, std::max(1, static_cast<int>(std::lround(image.Width * made))),
             std::max(1, static_cast<int>(std::lround(image.Height * made))));
}

}  // namespace

void Rasterise(const FontFace& face, unsigned glyph, int largest, GlyphImage& image)
{
    image.Kind = GlyphImage::Format::Coverage;
    image.Width = image.Height = image.Left = image.Top = 0;
    image.Scale = 1;
    image.Pixels.clear();
    FT_Face ftFace = face.FreeTypeFace();
    const FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (FT_HAS_COLOR(ftFace) ? FT_LOAD_COLOR : 0);
    if (FT_Load_Glyph(ftFace, glyph, flags) != 0) {
        return;
    }
    const bool outline = ftFace->glyph->format != FT_GLYPH_FORMAT_BITMAP;
    // An outline too large for the atlas is rendered smaller, never whole
    // and then shrunk: at thousands of pixels its bitmap alone could take
    // gigabytes.
    const FT_Glyph_Metrics& metrics = ftFace->glyph->metrics;
    const double side = static_cast<double>(std::max(metrics.width, metrics.height)) / 64 + Spill;
    const double shrink = outline && side > largest ? largest / side : 1;
    const bool rendered = shrink < 1 ? RenderShrunk(ftFace, glyph, flags, shrink) : RenderLoaded(ftFace->glyph);
    // A strike's space may be a bitmap of no ink: it takes no room either.
    if (!rendered || !Take(ftFace->glyph, image) ||
        std::all_of(image.Pixels.begin(), image.Pixels.end(), [](unsigned char value) { return value == 0; })) {
        image.Width = image.Height = 0;
        image.Pixels.clear();
        return;
    }
    if (shrink < 1) {
        image.Left = static_cast<int>(std::lround(image.Left / shrink));
        image.Top = static_cast<int>(std::lround(image.Top / shrink));
        image.Scale = static_cast<float>(1 / shrink);
    }
    Scale(image, outline ? 1.0 : face.BitmapScale(), largest);
}

}  // namespace mox::GUI::Implementation
