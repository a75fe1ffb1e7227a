#ifndef MOX_GUI_GROUPBOX_H
#define MOX_GUI_GROUPBOX_H

#include <gui/Caption.h>
#include <gui/CheckBox.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Pane.h>

#include <string>
#include <string_view>

namespace mox::GUI {

struct Theme;

// A titled frame round a group of widgets, as Qt's QGroupBox: the program
// builds the widgets as children of Contents() and gives the layout that
// places them to SetContentLayout. A checkable group box has a check box in
// its title, checked at first; unchecking it disables the contents (the
// check box stays enabled), as in Qt. The check box takes the focus and
// Space, and a click anywhere on it toggles it; a group box that is not
// checkable takes no input of its own.
//
// It emits "Toggled" (Toggled) with a null pointer whenever a checkable
// group box is checked or unchecked, by the user or SetChecked, once the
// contents follow; callbacks read IsChecked(). A callback may destroy it.
//
// Lifetime: the content layout must outlive the group box or leave it
// first (destroying the layout does), and belongs to no other layout.
class MOX_GUI_API GroupBox : public GraphicObject {
public:
    static constexpr char Toggled[] = "Toggled";

    GroupBox(mox::GUI::Application& app, const Rectangle& area, unsigned plane, std::string title);
    GroupBox(const Rectangle& area, unsigned plane, GraphicObject& parent, std::string title);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    GroupBox(mox::GUI::Application& app, std::string title);
    GroupBox(GraphicObject& parent, std::string title);
    ~GroupBox() override;

    const std::string& Title() const;
    void SetTitle(std::string title);
    // The parent of the grouped widgets.
    GraphicObject& Contents();
    // Places the contents with layout over ContentArea(); a layout in
    // another layout already throws std::logic_error.
    void SetContentLayout(Layout& layout);
    // Inside the frame, below the title, with the padding.
    Rectangle ContentArea() const;

    bool IsCheckable() const;
    void SetCheckable(bool checkable);
    // False for a group box that is not checkable; SetChecked does nothing
    // to one.
    bool IsChecked() const;
    void SetChecked(bool checked);
    // The check box of a checkable group box.
    const CheckBox& TitleCheck() const;

    // The title's width, and the contents' layout with the frame round it.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;
    // A group named by its title, round its contents (and the title's check
    // box, when it is checkable).
    void Describe(AccessibleDescription& about) const override;

protected:
    void Draw() override;
    void HandleAreaChange() override;

private:
    void Start();
    float HeaderHeight(const Theme& theme) const;
    Rectangle FrameArea(const Theme& theme) const;
    Rectangle HeaderArea(const Theme& theme) const;
    void Place();
    void Follow();

    Implementation::Caption Heading;
    CheckBox Check;
    Implementation::Pane Content;
    // Holds the program's layout as its one member, so that a destroyed
    // layout leaves it.
    Column Holder;
    bool Checkable = false;
};

}  // namespace mox::GUI

#endif
