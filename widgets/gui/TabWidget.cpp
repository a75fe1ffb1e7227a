/*
 * Ties a TabBar to a list of pages, so that the tab chosen decides which page is visible and laid
 * out. The bar alone holds the current index, and Pages runs parallel to its tabs: AddPage and
 * RemovePage change Pages first and the bar second. The bar's CurrentChanged then leads to
 * Switched, which shows and places the page, tells assistive technologies, and emits this widget's
 * own signal last. A callback may destroy the widget, so code that goes on to use members after
 * such a call asks a Tracker first.
 */
#include <gui/TabWidget.h>

#include <gui/Application.h>
#include <gui/Painter.h>
#include <gui/Theme.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace mox::GUI {

namespace {

bool Has(unsigned modifiers, unsigned modifier)
{
    return (modifiers & modifier) != 0;
}

}  // namespace

TabWidget::TabWidget(mox::GUI::Application& app, const Rectangle& area, unsigned plane)
    : GraphicObject(app, area, plane),
      Bar(*this)
{
    // Connected before there are any tabs, so that the very first AddTab reaches Switched. The
    // bar's own constructor has already called Theme::EnsureSet, and PlaceBarAndPage measures with
    // that theme.
    Bar.Connect(TabBar::CurrentChanged, [this] { Switched(); });
    PlaceBarAndPage();
}

TabWidget::TabWidget(const Rectangle& area, unsigned plane, GraphicObject& parent)
    : GraphicObject(area, plane, parent),
      Bar(*this)
{
    Bar.Connect(TabBar::CurrentChanged, [this] { Switched(); });
    PlaceBarAndPage();
}

TabWidget::TabWidget(mox::GUI::Application& app) : TabWidget(app, Implementation::Unplaced(), 0)
{
}

TabWidget::TabWidget(GraphicObject& parent) : TabWidget(Implementation::Unplaced(), 0, parent)
{
}

TabWidget::~TabWidget() = default;

GraphicObject& TabWidget::AddPage(std::string title)
{
    Entry entry{std::make_unique<Implementation::Pane>(Implementation::Unplaced(), 0, *this),
                std::make_unique<Column>()};
    entry.Widget->SetVisible(false);
    // The page must be in Pages before the bar gets its tab, because the first tab makes Switched
    // look up page 0 at once. The reference taken next is to the object the entry owns, so later
    // growth of Pages does not move it.
    Pages.push_back(std::move(entry));
    GraphicObject& page = *Pages.back().Widget;
    RequestLayout();
    // The first tab becomes current, which shows its page.
    const Tracker self(*this);
    Bar.AddTab(std::move(title));
    if (!self.Gone()) {
        // Told only once the bar has the tab, since AccessibleItemCount() takes the smaller of the
        // two counts.
        TellAccessibility(AccessibleEvent::ItemsInserted(Pages.size() - 1, 1));
    }
    return page;
}

void TabWidget::SetPageLayout(int index, Layout& layout)
{
    Column& holder = *Pages.at(static_cast<std::size_t>(index)).Holder;
    holder.Add(layout, 1);
    RequestLayout();
    // Other pages wait: their layout is applied when they become current.
    if (index == CurrentIndex()) {
        PlaceBarAndPage();
    }
}

void TabWidget::RemovePage(int index)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    // The page goes before its tab, so that when the bar picks a new current index and calls
    // Switched, that index already fits Pages.
    Pages.erase(Pages.begin() + index);
    RequestLayout();
    TellAccessibility(AccessibleEvent::ItemsRemoved(static_cast<std::size_t>(index), 1));
    // Keeps ToldCurrent on the same page as indices shift: with 3 told, removing 1 gives 2,
    // removing 5 leaves 3, and removing 3 gives -1, so that no deselection is told for a page that
    // is gone.
    ToldCurrent = ToldCurrent == index ? -1 : ToldCurrent - (ToldCurrent > index ? 1 : 0);
    // Comes last, as it may run callbacks that destroy this widget.
    Bar.RemoveTab(index);
}

int TabWidget::Count() const
{
    return static_cast<int>(Pages.size());
}

GraphicObject& TabWidget::Page(int index) const
{
    return *Pages.at(static_cast<std::size_t>(index)).Widget;
}

int TabWidget::CurrentIndex() const
{
    return Bar.CurrentIndex();
}

void TabWidget::SetCurrentIndex(int index)
{
    Bar.SetCurrentIndex(index);
}

const TabBar& TabWidget::Tabs() const
{
    return Bar;
}

Rectangle TabWidget::PageArea() const
{
    const Theme& theme = Theme::Of(App());
    const Rectangle& area = Area();
    const float top = std::min(area.Bottom, area.Top + Bar.Hint().Preferred.Height);
    // The frame's top edge overlaps the bar's base line. In an area of 200 by 100 with a bar 24
    // high and a FrameWidth of 1, the frame starts at 23 and the page spans 1 to 199 across and 24
    // to 99 down.
    return Painter::Inset({area.Left, top - theme.FrameWidth, area.Right, area.Bottom}, theme.FrameWidth);
}

SizeHint TabWidget::Hint() const
{
    const Theme& theme = Theme::Of(App());
    Size least{0, 0};
    Size preferred{0, 0};
    // Hidden pages are measured too, so the hint does not change when another page becomes
    // current.
    for (const Entry& entry : Pages) {
        const SizeHint page = entry.Holder->Hint();
        least = {std::max(least.Width, page.Minimum.Width), std::max(least.Height, page.Minimum.Height)};
        preferred = {std::max(preferred.Width, page.Preferred.Width),
                     std::max(preferred.Height, page.Preferred.Height)};
    }
    const SizeHint bar = Bar.Hint();
    // The frame round the page, whose top edge lies under the bar's.
    const float frame = 2 * theme.FrameWidth;
    // Matches PageArea(): a bar of 24 and a FrameWidth of 1 give 24 - 1 + 2 = 25, so a page 75
    // high needs 100 in all.
    const float below = bar.Preferred.Height - theme.FrameWidth + frame;
    const float infinity = std::numeric_limits<float>::infinity();
    return {{std::max(bar.Minimum.Width, least.Width + frame), least.Height + below},
            {std::max(bar.Preferred.Width, preferred.Width + frame), preferred.Height + below},
            {infinity, infinity}};
}

bool TabWidget::EmitsSignal(std::string_view name) const
{
    return name == CurrentChanged || GraphicObject::EmitsSignal(name);
}

// The frame round the page, in the window's colour, which the current tab
// opens into.
void TabWidget::Draw()
{
    const Theme& theme = Theme::Of(App());
    // The negative inset undoes the one in PageArea() and gives the frame's outer edge.
    const Rectangle pane = Painter::Inset(PageArea(), -theme.FrameWidth);
    Painter::FillRectangle(pane, theme.Window);
    Painter::DrawFrame(pane, theme.FrameWidth, theme.Frame);
}

bool TabWidget::HandleKeyPress(const KeyEvent& event)
{
    // With fewer than two pages there is nowhere to go, so the key is left unhandled. Cycle relies
    // on this, as it divides by Count().
    if (!Has(event.Modifiers, Modifiers::Control) || Has(event.Modifiers, Modifiers::Alt) || Count() < 2) {
        return false;
    }
    const bool shift = Has(event.Modifiers, Modifiers::Shift);
    switch (event.Key) {
    case Keys::Tab:
        Cycle(shift ? -1 : 1);
        return true;
    case Keys::PageDown:
        Cycle(1);
        return true;
    case Keys::PageUp:
        Cycle(-1);
        return true;
    default:
        return false;
    }
}

void TabWidget::HandleAreaChange()
{
    PlaceBarAndPage();
}

void TabWidget::ShowCurrent()
{
    for (int index = 0; index < Count(); ++index) {
        Page(index).SetVisible(index == CurrentIndex());
    }
    PlaceBarAndPage();
}

void TabWidget::PlaceBarAndPage()
{
    const Rectangle& area = Area();
    const float barHeight = Bar.Hint().Preferred.Height;
    Bar.SetArea({area.Left, area.Top, area.Right, std::min(area.Bottom, area.Top + barHeight)});
    const int current = CurrentIndex();
    // Besides the case of no pages, this covers RemovePage between its two steps: with the last of
    // three pages current, the bar still says 2 while Pages holds two.
    if (current < 0 || current >= Count()) {
        return;
    }
    const Entry& entry = Pages[static_cast<std::size_t>(current)];
    const Rectangle page = PageArea();
    entry.Widget->SetArea(page);
    entry.Holder->Apply(page);
}

// The bar's choice: the page changes before anyone hears of it.
void TabWidget::Switched()
{
    // Showing and hiding pages may lead to the widget's destruction, so nothing of it is touched
    // afterwards without asking. Emit is last for the same reason.
    const Tracker self(*this);
    ShowCurrent();
    if (self.Gone()) {
        return;
    }
    RequestRedraw();
    TellCurrent();
    Emit(CurrentChanged);
}

void TabWidget::TellCurrent()
{
    const int current = CurrentIndex();
    // The bar's signal does not say which tab was current before, so ToldCurrent remembers it.
    if (ToldCurrent >= 0 && ToldCurrent != current) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, false, ToldCurrent));
    }
    ToldCurrent = current;
    if (current >= 0) {
        TellAccessibility(AccessibleEvent::StateChanged(AccessibleState::Selected, true, current));
    }
    TellAccessibility(AccessibleEvent::SelectionChanged());
}

void TabWidget::Describe(AccessibleDescription& about) const
{
    about.Role = AccessibleRole::PageTabList;
    about.HidesChildren = true;
}

// The pages that have their tab: while AddPage and RemovePage run, the
// bar has one tab more or fewer.
std::size_t TabWidget::AccessibleItemCount() const
{
    return std::min(Pages.size(), static_cast<std::size_t>(Bar.Count()));
}

void TabWidget::DescribeAccessibleItem(std::size_t index, AccessibleItem& about) const
{
    Bar.DescribeAccessibleItem(index, about);
    // The bar knows nothing of pages, so the item it described gets its page here.
    about.Content = Pages.at(index).Widget.get();
}

std::optional<std::size_t> TabWidget::AccessibleCurrentItem() const
{
    return Bar.AccessibleCurrentItem();
}

bool TabWidget::SelectAccessibleItem(std::size_t index, bool selected)
{
    if (!selected || !IsEnabled() || index >= AccessibleItemCount()) {
        return false;
    }
    SetCurrentIndex(static_cast<int>(index));
    return true;
}

std::optional<std::size_t> TabWidget::AccessibleItemOf(const GraphicObject& content) const
{
    const auto found = std::find_if(Pages.begin(), Pages.end(),
                                    [&content](const Entry& entry) { return entry.Widget.get() == &content; });
    // Matches the page object itself, not the widgets inside it, and gives nothing for a page
    // whose tab is not in the bar yet.
    if (found == Pages.end() || static_cast<std::size_t>(found - Pages.begin()) >= AccessibleItemCount()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - Pages.begin());
}

void TabWidget::Cycle(int step)
{
    const int from = CurrentIndex();
    // Looked up before the switch, while the page that goes is still visible and may hold the
    // focus.
    const bool focusWasOnPage = from >= 0 && FocusIsOn(Page(from));
    const Tracker self(*this);
    // Adding Count() keeps the sum from going negative: of three pages, from 0 by -1 gives 2 % 3 =
    // 2, and from 2 by 1 gives 6 % 3 = 0.
    Bar.SetCurrentIndex((from + step + Count()) % Count());
    if (!self.Gone() && focusWasOnPage && CurrentIndex() != from) {
        App().SetFocus(&Bar);
    }
}

bool TabWidget::FocusIsOn(const GraphicObject& page) const
{
    // Climbs from the focused object through its parents, so a focus nested at any depth in the
    // page counts; without a focus the result is false.
    for (const GraphicObject* step = App().Focus(); step != nullptr; step = step->ParentObject()) {
        if (step == &page) {
            return true;
        }
    }
    return false;
}

}  // namespace mox::GUI
