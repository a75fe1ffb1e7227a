#ifndef MOX_GUI_IMAGE_H
#define MOX_GUI_IMAGE_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Size.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mox::GUI {

// A picture, from a PNG file (read with libpng) or from pixels in memory,
// scaled to the image's area: whole and centred, keeping its aspect ratio
// (KeepAspect, the default), or over the whole area (Stretch). It is drawn
// smoothly: filtered linearly, and from mipmaps when shrunk. A picture has
// a scale, its pixels per unit: a 2x picture of scale 2 drawn at its
// natural size on a window of content scale 2 puts each of its pixels on
// one of the screen's, sharp. Transparent pixels blend over what lies
// behind; a disabled image is drawn faded into the window's colour. It
// takes no input and no focus.
//
// Lifetime: the picture's texture belongs to the OpenGL context the image
// was drawn in; destroying the image deletes it, so destroy it while that
// context is current (or after the context, which takes its textures with
// it).
class MOX_GUI_API Image : public GraphicObject {
public:
    // How the picture fills the image's area.
    enum class Scaling { KeepAspect, Stretch };

    Image(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    Image(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit Image(mox::GUI::Application& app);
    explicit Image(GraphicObject& parent);
    ~Image() override;

    // Shows the PNG file at path, of scale pixels per unit. A file that
    // cannot be read, is not a PNG, is truncated or damaged, or is wider or
    // taller than TextureLimit() throws std::runtime_error with the path in
    // its message, and leaves the image as it was.
    void Load(const std::string& path, float scale = 1);
    // Shows width by height pixels, four bytes each (red, green, blue and
    // alpha, not premultiplied), the top row first. A size that does not
    // match them, or past TextureLimit(), or a scale that is not above 0,
    // throws std::invalid_argument and leaves the image as it was.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba, float scale = 1);
    // Shows nothing.
    void Clear();

    int PixelWidth() const;
    int PixelHeight() const;
    float PixelScale() const;
    // The picture's size in units: its pixels over its scale.
    Size NaturalSize() const;
    Scaling ScalingMode() const;
    void SetScaling(Scaling scaling);
    // Where the picture is drawn, on whole device pixels.
    Rectangle PictureArea() const;

    // The largest side of a picture: the OpenGL context's largest texture
    // when a context is current, 8192 when none is (what every desktop
    // driver of the last decade takes).
    static int TextureLimit();

    // The natural size preferred; any smaller or larger size will do.
    SizeHint Hint() const override;
    // An image, named by the name the program gives it.
    void Describe(AccessibleDescription& about) const override;

protected:
    void Draw() override;

private:
    void Take(int width, int height, std::vector<std::uint8_t> rgba, float scale);
    void Upload();
    void DeleteTexture();

    int Width = 0;
    int Height = 0;
    float Scale = 1;
    // Premultiplied, the top row first: what the texture's first level holds.
    std::vector<std::uint8_t> Pixels;
    Scaling Mode = Scaling::KeepAspect;
    unsigned Texture = 0;
    bool Stale = false;
};

}  // namespace mox::GUI

#endif
