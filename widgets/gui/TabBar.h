#ifndef MOX_GUI_TABBAR_H
#define MOX_GUI_TABBAR_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Caption.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/NotchCounter.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

struct Theme;

// A row of tabs, one of them current, as Qt's QTabBar: each tab as wide as
// its title. A press on a tab makes it current; with the focus, Left and
// Right move to the tab beside, Home and End to the first and the last; a
// notch of the wheel over the bar moves one tab, up for the one before. None
// of these goes round from one end to the other. Tabs that do not fit
// scroll: two arrow buttons at the right end show the tabs hidden to the
// left and to the right, and the current tab is always brought into view.
//
// It emits "CurrentChanged" (CurrentChanged) with a null pointer whenever
// the current tab changes, by the user, SetCurrentIndex, or the first
// AddTab; callbacks read CurrentIndex(). A callback may destroy the bar.
//
// Assistive technologies see a page tab list whose items are the tabs, the
// current one selected (and focused while the bar has the focus), which
// they may select as a press does.
class MOX_GUI_API TabBar : public GraphicObject, public AccessibleItems {
public:
    static constexpr char CurrentChanged[] = "CurrentChanged";

    TabBar(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    TabBar(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit TabBar(mox::GUI::Application& app);
    explicit TabBar(GraphicObject& parent);
    ~TabBar() override;

    // Adds a tab at the end and returns its index; the first one becomes
    // current.
    int AddTab(std::string title);
    // Removes a tab; when it was current, the one that takes its place (or
    // the one before, for the last) becomes current, as in Qt. An index out
    // of range does nothing.
    void RemoveTab(int index);
    int Count() const;
    // Throw std::out_of_range for an index out of range.
    const std::string& TabText(int index) const;
    void SetTabText(int index, std::string title);
    // The current tab, or -1 when there is none.
    int CurrentIndex() const;
    // An index out of range does nothing.
    void SetCurrentIndex(int index);

    // Where the tab is drawn, scrolled: partly or wholly beside the part of
    // the bar that shows tabs when it is scrolled away.
    Rectangle TabArea(int index) const;
    // The tab under the point, or -1.
    int TabAt(float x, float y) const;
    // Whether the tabs overflow the bar, which then shows the arrows; the
    // first tab shown at the left.
    bool Scrolls() const;
    int FirstShown() const;
    Rectangle ScrollLeftArea() const;
    Rectangle ScrollRightArea() const;

    // A tab high; as wide as its tabs, and at least as wide as its widest
    // tab with the arrows.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    std::optional<std::size_t> AccessibleCurrentItem() const override;
    bool SelectAccessibleItem(std::size_t index, bool selected) override;

protected:
    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    void HandlePointerLeave() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleFocus(bool gained) override;
    bool AcceptsFocus() const override;
    void HandleAreaChange() override;

private:
    float TabWidth(const Theme& theme, int index) const;
    float TabHeight(const Theme& theme) const;
    float ArrowWidth(const Theme& theme) const;
    // The right end of the part that shows tabs.
    float TabsRight() const;
    // The largest FirstShown that still fills the bar.
    int LastFirstShown(const Theme& theme) const;
    void KeepCurrentInView();
    void ScrollTo(int first);
    void DrawTab(const Theme& theme, int index);
    void DrawBaseLine(const Theme& theme);

    std::vector<std::unique_ptr<Implementation::Caption>> Titles;
    // Tells assistive technologies that the current tab was before.
    void TellCurrent(int before);

    int Current = -1;
    int First = 0;
    int HoveredTab = -1;
    Implementation::NotchCounter Wheel;
};

}  // namespace mox::GUI

#endif
