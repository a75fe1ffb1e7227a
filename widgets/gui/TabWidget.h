#ifndef MOX_GUI_TABWIDGET_H
#define MOX_GUI_TABWIDGET_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/Layout.h>
#include <gui/Pane.h>
#include <gui/TabBar.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI {

struct Theme;

// Pages under a TabBar of their titles, as Qt's QTabWidget: only the
// current page is shown, and only it is laid out; the others are hidden,
// so neither drawn nor hit nor reached by Tab. The program builds a page's
// widgets as children of AddPage's page, and gives the layout that places
// them to SetPageLayout.
//
// The tabs switch by the pointer, by the bar's keys when it has the focus,
// and, while the focus is anywhere inside, by Ctrl+Tab and Ctrl+Page Down
// to the next page and Ctrl+Shift+Tab and Ctrl+Page Up to the one before,
// going round from the last to the first as in Qt, browsers and GTK. When
// the focus was on the page that goes, the bar takes it.
//
// It emits "CurrentChanged" (CurrentChanged) with a null pointer whenever
// the current page changes, once it is shown and laid out; callbacks read
// CurrentIndex(). A callback may destroy the tab widget.
//
// Lifetime: the tab widget owns its pages (not their widgets, which a
// destroyed page leaves detached); a page's layout must outlive the tab
// widget, or leave it first (destroying the layout does), and belongs to
// no other layout.
//
// Assistive technologies see a page tab list whose items are the pages'
// tabs, each holding its page's widgets, as TabBar's items are told.
class MOX_GUI_API TabWidget : public GraphicObject, public AccessibleItems {
public:
    static constexpr char CurrentChanged[] = "CurrentChanged";

    TabWidget(mox::GUI::Application& app, const Rectangle& area, unsigned plane);
    TabWidget(const Rectangle& area, unsigned plane, GraphicObject& parent);
    // Placed by a layout later: until then at an empty rectangle, on plane 0.
    explicit TabWidget(mox::GUI::Application& app);
    explicit TabWidget(GraphicObject& parent);
    ~TabWidget() override;

    // A page at the end, with its tab; the first one becomes current.
    GraphicObject& AddPage(std::string title);
    // Places the page's widgets with layout, over the page's area while it
    // is current; a layout in another layout already throws
    // std::logic_error. Throws std::out_of_range for an index out of range.
    void SetPageLayout(int index, Layout& layout);
    // Destroys the page; its tab goes as TabBar::RemoveTab says. An index
    // out of range does nothing.
    void RemovePage(int index);
    int Count() const;
    // Throws std::out_of_range for an index out of range.
    GraphicObject& Page(int index) const;
    // The current page, or -1 when there is none.
    int CurrentIndex() const;
    // An index out of range does nothing.
    void SetCurrentIndex(int index);
    const TabBar& Tabs() const;
    // Where the current page lies: inside the frame below the bar.
    Rectangle PageArea() const;

    // The bar over the largest of the pages' layouts, with the frame.
    SizeHint Hint() const override;
    bool EmitsSignal(std::string_view name) const override;

    void Describe(AccessibleDescription& about) const override;
    std::size_t AccessibleItemCount() const override;
    void DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const override;
    std::optional<std::size_t> AccessibleCurrentItem() const override;
    bool SelectAccessibleItem(std::size_t index, bool selected) override;
    std::optional<std::size_t> AccessibleItemOf(const GraphicObject& content) const override;

protected:
    void Draw() override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleAreaChange() override;

private:
    struct Entry {
        std::unique_ptr<Implementation::Pane> Widget;
        // Holds the program's layout as its one member, so that the layout
        // is measured while the page is hidden and leaves when destroyed.
        std::unique_ptr<Column> Holder;
    };

    // Shows the bar's current page alone, and lays it out.
    void ShowCurrent();
    void PlaceBarAndPage();
    void Switched();
    void TellCurrent();
    // The page round from the current one by step, for Ctrl+Tab.
    void Cycle(int step);
    bool FocusIsOn(const GraphicObject& page) const;

    TabBar Bar;
    std::vector<Entry> Pages;
    // The page assistive technologies were last told is current.
    int ToldCurrent = -1;
};

}  // namespace mox::GUI

#endif
