#ifndef MOX_GUI_SPLITTER_H
#define MOX_GUI_SPLITTER_H

#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Orientation.h>

#include <memory>
#include <string_view>
#include <vector>

namespace mox::GUI {

struct Theme;

// Two or more panes side by side (Horizontal) or stacked (Vertical), with a
// handle between each two that shares their room out, as Qt's QSplitter and
// GTK's GtkPaned: dragging a handle moves it, and with the focus the arrows
// along the axis move it by ten pixels, Home and End as far as it goes.
// A handle moves only the two panes beside it, and never makes either of
// them smaller than its minimum (its hint's).
//
// A pane is an object or a layout, placed over the pane's rectangle. The
// panes share the room in the proportions of their preferred lengths until
// the user moves a handle or the program calls SetSizes; from then on, when
// the splitter's length changes, each pane keeps its share of it. Either
// way no pane gets less than its minimum while there is room for it.
//
// It emits "SplitterMoved" (SplitterMoved) with a null pointer when the
// user moves a handle, once the panes are placed; callbacks read Sizes()
// and MovedHandle(). A callback may destroy the splitter.
//
// Lifetime: a pane, object or layout, must outlive the splitter or leave it
// first (destroying it does, and leaves its place empty); it belongs to no
// other layout.
class MOX_GUI_API Splitter : public GraphicObject {
public:
    static constexpr char SplitterMoved[] = "SplitterMoved";

    Splitter(mox::GUI::Application& app, const Rectangle& area, unsigned plane,
             Orientation axis = Orientation::Horizontal);
    Splitter(const Rectangle& area, unsigned plane, GraphicObject& parent, Orientation axis = Orientation::Horizontal);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit Splitter(mox::GUI::Application& app, Orientation axis = Orientation::Horizontal);
    explicit Splitter(GraphicObject& parent, Orientation axis = Orientation::Horizontal);
    ~Splitter() override;

    // Adds a pane at the end, after a new handle; an object or a layout in
    // a layout already throws std::logic_error.
    void Add(GraphicObject& pane);
    void Add(Layout& pane);
    int Count() const;
    Orientation Axis() const;
    // The panes' lengths along the axis, in whole pixels.
    const std::vector<float>& Sizes() const;
    // Gives the panes these lengths, fitted to the splitter as a change of
    // its length is: missing ones count as 0, extra ones are left out.
    void SetSizes(std::vector<float> sizes);
    // The handle after pane index, and the one the user moved last.
    Rectangle HandleArea(int index) const;
    int MovedHandle() const;
    // How thick a handle is: the theme's padding.
    static float HandleThickness(const Theme& theme);

    // Along the axis, the panes' hints and the handles; across it, the
    // largest pane's.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A split pane, its panes and handles (separators) inside.
    void Describe(AccessibleDescription& about) const override;

protected:
    void Draw() override;
    void HandleAreaChange() override;

private:
    // A handle between two panes, which the pointer drags and the keys move.
    class Handle : public GraphicObject {
    public:
        Handle(Splitter& owner, int index);
        void Describe(AccessibleDescription& about) const override;

    protected:
        void Draw() override;
        bool HandlePointerPress(const PointerEvent& event) override;
        bool HandlePointerMove(const PointerEvent& event) override;
        bool HandlePointerRelease(const PointerEvent& event) override;
        void HandlePointerCancel() override;
        void HandlePointerEnter() override;
        void HandlePointerLeave() override;
        bool HandleKeyPress(const KeyEvent& event) override;
        void HandleFocus(bool gained) override;
        bool AcceptsFocus() const override;

    private:
        Splitter& Owner;
        int Index;
        bool Dragging = false;
        float GrabOffset = 0;
    };

    struct Pane {
        // Holds the program's object or layout as its one member, so that
        // it leaves when destroyed.
        std::unique_ptr<Column> Holder;
    };

    void AddPane(std::unique_ptr<Column> holder);
    float AxisLength() const;
    float Along(float x, float y) const;
    // Where pane index starts along the axis, from the splitter's start.
    float PaneStart(int index) const;
    // Fits the lengths to the room the handles leave, keeping each pane's
    // share and its minimum; on whole pixels that add up to the room.
    void Fit();
    // Moves handle index so that the pane before it ends at along, as far
    // as the two panes' minimums allow; tells of a move by the user.
    void MoveHandle(int index, float along);
    void Place();

    Orientation Direction;
    std::vector<Pane> Panes;
    std::vector<float> Lengths;
    std::vector<std::unique_ptr<Handle>> Handles;
    int LastMoved = -1;
    // Whether the user or SetSizes chose the lengths; until then the panes
    // share the room in the proportions of their preferred lengths.
    bool Chosen = false;
};

}  // namespace mox::GUI

#endif
