#ifndef MOX_GUI_EXAMPLES_WINDOW_WIDGETS_H
#define MOX_GUI_EXAMPLES_WINDOW_WIDGETS_H

#include <window/Design.h>

#include <common/Panel.h>
#include <gui/Application.h>
#include <gui/Button.h>
#include <gui/Font.h>
#include <gui/GraphicObject.h>
#include <gui/Label.h>
#include <gui/SizeHint.h>

#include <functional>
#include <string>

namespace window {

using examples::Panel;
using examples::Rectangle;

Rectangle RectangleOf(Box where);
Box BoxOf(const Rectangle& where);

// The font of every caption.
mox::GUI::Font CaptionFont();

// A label in one colour that asks a layout for a fixed height and a
// preferred width, whatever its text: the text never moves the layout.
class Caption : public mox::GUI::Label {
public:
    Caption(GraphicObject& Parent, std::string Text, Colour Ink, float Width, float Height);
    Caption(Box Where, GraphicObject& Parent, std::string Text, Colour Ink);

    mox::GUI::SizeHint Hint() const override;

private:
    mox::GUI::SizeHint Fixed;
};

// A label in one colour that wraps: it asks for no width of its own, and
// for the height of its lines at the width a layout gives it.
class WrappedCaption : public mox::GUI::Label {
public:
    WrappedCaption(GraphicObject& Parent, std::string Text, Colour Ink);

    mox::GUI::SizeHint Hint() const override;
};

// How tall the info panel's caption is, wrapped, in a window that wide.
float InfoCaptionHeight(float width);

// A panel with a bar that moves one step along it each time it advances.
class Track : public Panel {
public:
    Track(unsigned Plane, GraphicObject& Parent);

    void Advance();
    void Restart();
    unsigned StepsTaken() const { return Steps; }

protected:
    void Draw() override;

private:
    unsigned Steps = 0;
};

enum class Glyph { Square, Triangle, Circle, Cross };

// A button that shows its state: its fill for normal, hovered and held down,
// a frame when it has the keyboard focus, and a glyph on its left, or in its
// middle when it has no caption. Its caption is a child, which a layout
// places right of the glyph.
class ColourButton : public mox::GUI::Button {
public:
    ColourButton(Box Where, unsigned Plane, GraphicObject& Parent, Glyph Shape,
                 GlyphPlace Place = GlyphPlace::LeftOfCaption);

    // Called when the button gains the focus.
    std::function<void()> OnFocus;

protected:
    void Draw() override;
    void HandleFocus(bool gained) override;

private:
    Colour Fill() const;
    void DrawGlyph() const;

    Glyph Shape;
    GlyphPlace Place;
};

// A small dialog with a close button. Whoever owns it connects to the close
// button's "Clicked" and destroys the dialog.
class Dialog : public Panel {
public:
    explicit Dialog(mox::GUI::Application& App);

    ColourButton& CloseButton() { return Close; }

private:
    Caption Title;
    ColourButton Close;
};

}  // namespace window

#endif
