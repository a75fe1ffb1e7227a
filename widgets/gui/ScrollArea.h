#ifndef MOX_GUI_SCROLLAREA_H
#define MOX_GUI_SCROLLAREA_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/ScrollBar.h>
#include <gui/Size.h>

namespace mox::GUI {

class Layout;
struct Theme;

// A framed viewport onto contents larger than it, as Qt's QScrollArea: the
// program builds its objects as children of Contents() and gives the
// layout that places them to SetContentLayout. The contents get their
// layout's preferred size (and at least the viewport's width), and scroll
// bars appear along the axes where that does not fit.
//
// The contents are clipped to the viewport, and the objects out of view
// are neither drawn nor hit, so a long list costs a pass no more than the
// rows in view. Scrolling places the contents again through their layout.
//
// It scrolls by the wheel anywhere over it (a wheel that cannot move it, at
// an end, goes on to its parents), by its scroll bars, and, when
// it or an object inside it has the focus, by the keys: the arrows by a
// line, Page Up and Page Down by a viewport, Home and End to the top and
// the bottom. It emits "Scrolled" (Scrolled) with a null pointer whenever
// the scroll position changes; a callback may destroy it.
//
// Lifetime: the content layout must outlive the scroll area or release it
// first: destroying the layout lets the contents go, and the scroll area
// then places nothing.
class MOX_GUI_API ScrollArea : public GraphicObject {
public:
    static constexpr char Scrolled[] = "Scrolled";

    ScrollArea(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    ScrollArea(const Rectangle& area, unsigned plane, GraphicObject& parent);
    ~ScrollArea() override;

    // The parent of the scrolled objects.
    GraphicObject& Contents();
    // Makes layout place the contents: layout.SetWidget(Contents()), so a
    // layout that places a widget already throws std::logic_error.
    void SetContentLayout(Layout& layout);
    // Places the contents again, for a change of their hints that no
    // SetArea follows (the host's layout sets the area after RequestLayout).
    void UpdateContents();

    // The contents' point at the viewport's top left.
    float ScrollX() const;
    float ScrollY() const;
    // Clamped to what the contents allow.
    void ScrollTo(float x, float y);
    void ScrollBy(float dx, float dy);
    // How far the contents may scroll.
    float MaximumScrollX() const;
    float MaximumScrollY() const;
    // The part of the area that shows the contents: inside the frame,
    // beside the scroll bars.
    Rectangle Viewport() const;
    Size ContentSize() const;
    const ScrollBar& HorizontalBar() const;
    const ScrollBar& VerticalBar() const;

    // Preferred: the contents' width with a bar, and at most twelve lines
    // high; at least three lines each way; no maximum.
    SizeHint Hint() const override;

protected:
    void Draw() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;

private:
    // An object that draws nothing: the viewport that clips, and the
    // contents inside it that the layout places.
    class Pane : public GraphicObject {
    public:
        using GraphicObject::GraphicObject;

    protected:
        void Draw() override;
    };

    // Clips the viewport, follows the bars, and places what there is.
    void Start();
    // The distance one arrow key, or one notch of the wheel, scrolls.
    float LineStep(const Theme& theme) const;
    // Works out the viewport and the bars from the contents' hint, then
    // places both at the scroll position; emits Scrolled if it moved.
    void Arrange();
    void PlaceContents();
    // Takes the position the bars show.
    void FollowBars();
    bool HasContentLayout() const;

    Pane Port;
    Pane Content;
    ScrollBar Horizontal;
    ScrollBar Vertical;
    Layout* ContentLayout = nullptr;
    // What placed the contents when ContentLayout took them.
    const Implementation::Arrangement* ContentArranger = nullptr;
    Size Whole{0, 0};
    Rectangle Shown{0, 0, 0, 0};
    bool Arranging = false;
};

}  // namespace mox::GUI

#endif
