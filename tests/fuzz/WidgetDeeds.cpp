// What a scenario's deeds do to its nodes.
#include "ScenarioValues.h"
#include "WidgetScenario.h"

#include <gui/CheckBox.h>
#include <gui/ComboBox.h>
#include <gui/ContextMenu.h>
#include <gui/Dialog.h>
#include <gui/DoubleSpinBox.h>
#include <gui/FilterListModel.h>
#include <gui/GroupBox.h>
#include <gui/Image.h>
#include <gui/Label.h>
#include <gui/ListView.h>
#include <gui/Menu.h>
#include <gui/MenuBar.h>
#include <gui/MessageBox.h>
#include <gui/Plot.h>
#include <gui/ProgressBar.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/SpinBox.h>
#include <gui/Splitter.h>
#include <gui/StringListModel.h>
#include <gui/TabBar.h>
#include <gui/TabWidget.h>
#include <gui/TableView.h>
#include <gui/TextEdit.h>
#include <gui/TextField.h>
#include <gui/Theme.h>
#include <gui/ToolTip.h>
#include <gui/TreeView.h>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace mox::GUI::Testing {

namespace {

// Stops a long scenario from growing tabs, pages, combo boxes and menus without end; a menu bar
// takes a third of it, 8 menus.
constexpr std::size_t MostItems = 24;

// Whether a call threw an exception of Expected, as the contract says it
// must exactly when shouldThrow.
template <class Expected, class Call>
bool ThrowsAsSaid(bool shouldThrow, Call call)
{
    // Only Expected is caught, so an exception of another type passes on to the caller. The result
    // is true when the call threw and should have, or did neither.
    try {
        call();
    } catch (const Expected&) {
        return shouldThrow;
    }
    return !shouldThrow;
}

bool IsFinite(const PlotRange& range)
{
    return std::isfinite(range.XMin) && std::isfinite(range.XMax) && std::isfinite(range.YMin) &&
        std::isfinite(range.YMax);
}

}  // namespace

// Works with ids rather than pointers, because a deed can destroy nodes, the actor included. The
// operands are worked out first, then one deed is done and the method returns without touching the
// actor again.
void Scenario::Perform(int actor, Deed deed)
{
    // Looked up only when a deed asks for it; an actor that is already gone has None as its
    // container.
    const auto container = [&] {
        const auto node = Nodes.find(actor);
        return node == Nodes.end() ? None : node->second.Container;
    };
    const int other = Select(deed.Arg);
    // An Arg of 0, 4, 8 and so on turns Poke, Open and Close on the actor itself; the others go to
    // the node Select chose.
    const int target = deed.Arg % 4 == 0 ? actor : other;
    // Null for an id without a node and for nodes with no graphic object, such as models and
    // actions. Resizing and toggling skip those.
    const auto object = [&](int id) { return IsObjectNode(id) ? Nodes.at(id).Object.get() : nullptr; };
    switch (deed.Kind) {
    case DeedKind::DestroySelf:
        Destroy(actor);
        return;
    case DeedKind::DestroyOther:
        Destroy(other);
        return;
    case DeedKind::DestroyContainer:
        Destroy(container());
        return;
    case DeedKind::SwitchTheme:
        App.SetTheme(deed.Detail % 2 == 0 ? Theme::Light() : Theme::Dark());
        return;
    case DeedKind::Scroll:
        Scroll(deed.Arg % 2 == 0 ? container() : other, deed.Detail, static_cast<std::uint8_t>(deed.Detail >> 4));
        return;
    case DeedKind::Resize:
        if (GraphicObject* moved = object(other)) {
            // The product is cut to a byte, so the two arguments differ though they come from one:
            // a Detail of 200 gives 200 and 120.
            moved->SetArea(AreaFrom(deed.Detail, static_cast<std::uint8_t>(deed.Detail * 7)));
        }
        return;
    case DeedKind::ToggleVisible:
        if (GraphicObject* shown = object(other)) {
            shown->SetVisible(!shown->Visible);
        }
        return;
    case DeedKind::ToggleEnabled:
        if (GraphicObject* enabled = object(other)) {
            enabled->SetEnabled(!enabled->IsEnabled());
        }
        return;
    case DeedKind::Poke:
        Poke(target, deed.Detail);
        return;
    case DeedKind::AddNode:
        // The remainder keeps the cast within the real kinds, below Count. The parity of Arg puts
        // the new node beside the actor, in its container, or at the top level.
        Create(static_cast<Kind>(deed.Detail % static_cast<std::uint8_t>(Kind::Count)),
               deed.Arg % 2 == 0 ? container() : TopLevel, AreaFrom(deed.Arg, 0x35), deed.Detail);
        return;
    case DeedKind::UpdateContents:
        if (auto* area = As<ScrollArea>(container())) {
            area->UpdateContents();
        }
        return;
    case DeedKind::Focus:
        // Null goes to SetFocus when the other node has no graphic object.
        App.SetFocus(object(other));
        return;
    case DeedKind::Open:
        Open(target, deed.Detail);
        return;
    case DeedKind::Close:
        Close(target, deed.Detail);
        return;
    default:
        PerformNested(deed);
        return;
    }
}

// Events and passes inside a hook or a signal, a few deep. None while the
// popups are drawn: a popup opened by such an event would throw, as the
// popup layer says.
void Scenario::PerformNested(Deed deed)
{
    // An event can set off signals whose deeds send further events, so without a limit on the
    // depth this could recurse until the stack runs out.
    if (Nesting >= DeepestNesting || PopupPasses > 0) {
        return;
    }
    const DepthScope nested(Nesting);
    switch (deed.Kind) {
    case DeedKind::NestPointer:
        Pointer(deed.Arg, deed.Detail, static_cast<std::uint8_t>(deed.Detail * 7));
        return;
    case DeedKind::NestKey:
        Key(deed.Arg, deed.Detail);
        return;
    case DeedKind::NestText:
        Type(deed.Arg);
        return;
    case DeedKind::NestPass:
        App.DrawGUI();
        return;
    default:
        return;
    }
}

bool Scenario::IsObjectNode(int id) const
{
    const auto node = Nodes.find(id);
    return node != Nodes.end() && node->second.Object != nullptr;
}

// A poke from 224 on decorates any object (a tooltip, a context menu, the
// Tab order); below, it does what the node's kind allows.
void Scenario::Poke(int id, std::uint8_t detail)
{
    // The id may belong to a node destroyed since it was chosen, and then there is nothing to
    // poke.
    const auto found = Nodes.find(id);
    if (found == Nodes.end()) {
        return;
    }
    Node& node = found->second;
    // Tested before the kinds, so a node with an object gets only 0 to 223 in its own branch,
    // while models and actions get the full range.
    if (node.Object != nullptr && detail >= 224) {
        Decorate(*node.Object, detail);
    } else if (IsWidget(node.Shape)) {
        PokeWidget(id, node, detail);
    } else if (auto* menu = As<Menu>(id)) {
        PokeMenu(*menu, detail);
    } else if (auto* dialog = As<Dialog>(id)) {
        PokeDialog(*dialog, detail);
    } else if (node.Command != nullptr) {
        PokeAction(*node.Command, detail);
    } else if (node.Commands != nullptr) {
        PokeGroupOfActions(*node.Commands, detail);
    } else {
        // What is left holds rows or branches: the list, table and tree models.
        PokeModel(node, detail);
    }
}

// The casts are unchecked and trust that Shape names the real type of Object. The two must be set
// together wherever a node is made.
void Scenario::PokeWidget(int id, Node& node, std::uint8_t detail)
{
    GraphicObject& object = *node.Object;
    switch (node.Shape) {
    case Kind::Push:
        static_cast<PushButton&>(object).SetText(CaptionFrom(detail));
        return;
    case Kind::Check:
        static_cast<CheckBox&>(object).SetChecked(!static_cast<CheckBox&>(object).IsChecked());
        return;
    case Kind::Radio:
        static_cast<RadioButton&>(object).SetChecked(!static_cast<RadioButton&>(object).IsChecked());
        return;
    case Kind::Slide:
    case Kind::Progress:
        PokeValue(node, detail);
        return;
    case Kind::Text:
        static_cast<Label&>(object).SetText(TextFrom(detail));
        return;
    case Kind::Scroll:
        // SelectOf gives a negative id when no node fits. The object chosen may be anywhere, not
        // only inside this scroll area.
        if (const int shown = SelectOf(IsObject, detail); shown >= 0) {
            static_cast<ScrollArea&>(object).EnsureVisible(*Nodes.at(shown).Object);
        }
        return;
    case Kind::Spin:
    case Kind::DoubleSpin:
        PokeSpin(node, detail);
        return;
    case Kind::Tabs:
    case Kind::Pages:
        PokeTabs(id, node, detail);
        return;
    case Kind::Split:
        PokeSplit(static_cast<Splitter&>(object), detail);
        return;
    case Kind::Group:
        PokeGroup(static_cast<GroupBox&>(object), detail);
        return;
    case Kind::Picture:
        PokePicture(static_cast<Image&>(object), detail);
        return;
    case Kind::Chart:
        PokeChart(static_cast<Plot&>(object), detail);
        return;
    case Kind::Combo:
        PokeCombo(static_cast<ComboBox&>(object), detail);
        return;
    case Kind::Field:
        PokeField(static_cast<TextField&>(object), detail);
        return;
    case Kind::Edit:
        PokeEdit(static_cast<TextEdit&>(object), detail);
        return;
    case Kind::Bar:
        PokeBar(static_cast<MenuBar&>(object), detail);
        return;
    // Every shape without a case above is taken for a row view. A new widget kind that is not one
    // needs its own case, or this cast is undefined behaviour.
    default:
        PokeView(id, static_cast<Implementation::RowView&>(object), detail);
        return;
    }
}

void Scenario::PokeValue(Node& node, std::uint8_t detail)
{
    // The lowest bit picks the call and overlapping bits give the numbers: 53 sets the range from
    // ValueFrom(26) to ValueFrom(3). Nothing orders the two, so inverted ranges occur.
    const int value = ValueFrom(detail >> 1);
    const int maximum = ValueFrom(detail >> 4);
    if (auto* slider = dynamic_cast<Slider*>(node.Object.get())) {
        detail % 2 == 0 ? slider->SetValue(value) : slider->SetRange(value, maximum);
    } else if (auto* bar = dynamic_cast<ProgressBar*>(node.Object.get())) {
        detail % 2 == 0 ? bar->SetValue(value) : bar->SetRange(value, maximum);
    }
}

void Scenario::PokeSpin(Node& node, std::uint8_t detail)
{
    auto& box = static_cast<Implementation::AbstractSpinBox&>(*node.Object);
    const auto value = static_cast<std::uint8_t>(detail >> 3);
    // Remainders 3 to 7 are what both kinds of spin box share; 0 to 2 leave the switch for the
    // calls that need the exact type.
    switch (detail % 8) {
    case 3:
        box.SetPrefix(CaptionFrom(value));
        return;
    case 4:
        box.SetSuffix(value % 2 == 0 ? " %" : CaptionFrom(value));
        return;
    case 5:
        box.SetWrapping(!box.Wraps());
        return;
    case 6:
        box.StepUp();
        return;
    case 7:
        box.StepDown();
        return;
    default:
        break;
    }
    if (auto* whole = dynamic_cast<SpinBox*>(&box)) {
        if (detail % 8 == 0) {
            whole->SetValue(ValueFrom(value));
        } else if (detail % 8 == 1) {
            whole->SetRange(ValueFrom(value), ValueFrom(value >> 2));
        } else {
            whole->SetStep(ValueFrom(value));
        }
        return;
    }
    auto& decimal = static_cast<DoubleSpinBox&>(box);
    const double minimum = DecimalFrom(value);
    const double maximum = DecimalFrom(static_cast<std::uint8_t>(value >> 1));
    if (detail % 8 == 0) {
        decimal.SetValue(minimum);
    } else if (detail % 8 == 2) {
        // Asks for negative counts of decimals as well: an index of 0 gives -3, 1 gives 0 and 2
        // gives 3.
        value % 2 == 0 ? decimal.SetStep(maximum) : decimal.SetDecimals(SignedIndexFrom(value) * 3 - 3);
    } else if (!ThrowsAsSaid<std::invalid_argument>(!std::isfinite(minimum) || !std::isfinite(maximum),
                                                    [&] { decimal.SetRange(minimum, maximum); })) {
        Fail("DoubleSpinBox::SetRange threw, or did not, against its contract");
    }
}

// A tab bar's tabs, or a tab widget's pages with a layout each.
void Scenario::PokeTabs(int id, Node& node, std::uint8_t detail)
{
    // May be negative or past the last tab. Removing and selecting get it unchecked, while
    // changing a text is tried only on a tab that exists.
    const int index = SignedIndexFrom(detail >> 2);
    if (auto* bar = dynamic_cast<TabBar*>(node.Object.get())) {
        switch (detail % 4) {
        case 0:
            if (bar->Count() < static_cast<int>(MostItems)) {
                bar->AddTab(CaptionFrom(detail >> 2));
            }
            return;
        case 1:
            bar->RemoveTab(index);
            return;
        case 2:
            bar->SetCurrentIndex(index);
            return;
        default:
            if (index >= 0 && index < bar->Count()) {
                bar->SetTabText(index, CaptionFrom(detail));
            }
            return;
        }
    }
    // Only Tabs and Pages lead here, so what is not a tab bar is a tab widget.
    auto& tabs = static_cast<TabWidget&>(*node.Object);
    switch (detail % 3) {
    case 0:
        if (tabs.Count() < static_cast<int>(MostItems)) {
            GraphicObject& page = tabs.AddPage(CaptionFrom(detail >> 2));
            LayOutPage(id, page);
        }
        return;
    case 1: {
        // Taken before the removal, after which the index would name another page. From then on
        // the pointer serves only as a key and is never followed.
        const GraphicObject* page = index >= 0 && index < tabs.Count() ? &tabs.Page(index) : nullptr;
        tabs.RemovePage(index);
        // After RemovePage, so that the column is not destroyed while the page that uses it is
        // still in the widget. A null page, from an index out of range, drops nothing.
        DropPageLayout(id, page);
        return;
    }
    default:
        tabs.SetCurrentIndex(index);
        return;
    }
}

// Gives a page of the tab widget id a column of its own, unless it has one.
Column* Scenario::LayOutPage(int id, const GraphicObject& page)
{
    const auto found = Nodes.find(id);
    if (found == Nodes.end()) {
        return nullptr;
    }
    Node& node = found->second;
    // Lines and LinePages run in parallel: LinePages[i] is the page that Lines[i] lays out.
    for (std::size_t line = 0; line < node.Lines.size(); ++line) {
        if (node.LinePages[line] == &page) {
            return node.Lines[line].get();
        }
    }
    auto& tabs = static_cast<TabWidget&>(*node.Object);
    // SetPageLayout wants an index, so the page is searched for by address. A page no longer in
    // the widget gets no column, and the result is null.
    for (int index = 0; index < tabs.Count(); ++index) {
        if (&tabs.Page(index) == &page) {
            // The node owns the column before the widget hears of it. Being held by pointer, it
            // keeps its address when the vector grows.
            node.Lines.push_back(std::make_unique<Column>());
            node.LinePages.push_back(&page);
            tabs.SetPageLayout(index, *node.Lines.back());
            return node.Lines.back().get();
        }
    }
    return nullptr;
}

void Scenario::DropPageLayout(int id, const GraphicObject* page)
{
    const auto found = Nodes.find(id);
    if (found == Nodes.end() || page == nullptr) {
        return;
    }
    Node& node = found->second;
    for (std::size_t line = 0; line < node.Lines.size(); ++line) {
        if (node.LinePages[line] == page) {
            // Both vectors lose the same position, or every later page would be matched with the
            // wrong column.
            node.Lines.erase(node.Lines.begin() + static_cast<std::ptrdiff_t>(line));
            node.LinePages.erase(node.LinePages.begin() + static_cast<std::ptrdiff_t>(line));
            return;
        }
    }
}

void Scenario::PokeSplit(Splitter& splitter, std::uint8_t detail)
{
    std::vector<float> sizes;
    // Gives 0 to 4 sizes however many panes there are, so too few and too many occur. A detail of
    // 7 gives two, from 21 and 28.
    for (std::uint8_t pane = 0; pane < detail % 5; ++pane) {
        sizes.push_back(AmountFrom(static_cast<std::uint8_t>(detail * (pane + 3))));
    }
    splitter.SetSizes(sizes);
}

void Scenario::PokeGroup(GroupBox& group, std::uint8_t detail)
{
    switch (detail % 3) {
    case 0:
        group.SetCheckable(!group.IsCheckable());
        return;
    case 1:
        // Done whether or not the group is checkable at the moment.
        group.SetChecked(!group.IsChecked());
        return;
    default:
        group.SetTitle(CaptionFrom(detail >> 2));
        return;
    }
}

// Pixels that match their size or not, past the largest texture or not,
// of a scale above 0 or not: SetPixels throws exactly when the contract
// says.
void Scenario::PokePicture(Image& image, std::uint8_t detail)
{
    switch (detail % 4) {
    case 0: {
        const int limit = Image::TextureLimit();
        const std::array<int, 8> widths{0, 1, 2, 5, 64, -1, limit, limit + 1};
        // Width and scale come from the same bits, so each width has a fixed scale. Detail 16
        // gives 64 by 1 at scale 1 with 256 bytes, which must be accepted; detail 8 gives 2 by 1
        // at scale 0, which must throw.
        const int width = widths[(detail >> 2) % widths.size()];
        const int height = 1 + (detail >> 5) % 3;
        const float scale = std::array<float, 4>{1, 2, 0, -1}[(detail >> 2) % 4];
        const bool matches = detail % 32 < 24;
        // A width of 0 or less gets no bytes, as a negative one would turn into a huge size. The
        // cast comes first so that the product is not computed in int. A mismatch is one pixel, 4
        // bytes, too many.
        const std::size_t bytes = width > 0 ? static_cast<std::size_t>(width) * height * 4 + (matches ? 0 : 4) : 0;
        const bool bad = width < 0 || !matches || width > limit || !(scale > 0);
        if (!ThrowsAsSaid<std::invalid_argument>(
                bad, [&] { image.SetPixels(width, height, std::vector<std::uint8_t>(bytes, detail), scale); })) {
            Fail("Image::SetPixels threw, or did not, against its contract");
        }
        return;
    }
    case 1:
        image.Clear();
        return;
    case 2:
        image.SetScaling(image.ScalingMode() == Image::Scaling::Stretch ? Image::Scaling::KeepAspect
                                                                        : Image::Scaling::Stretch);
        return;
    default:
        if (!ThrowsAsSaid<std::runtime_error>(true, [&] { image.Load("/nonexistent/picture.png"); })) {
            Fail("Image::Load of a missing file did not throw");
        }
        return;
    }
}

// Series, points (not finite ones too) and views (empty, inverted and not
// finite ones too: SetView throws exactly for those).
void Scenario::PokeChart(Plot& plot, std::uint8_t detail)
{
    // The test for a count above 0 also guards the remainder from dividing by zero; -1 makes the
    // cases that need a series do nothing.
    const int series = plot.SeriesCount() > 0 ? (detail >> 3) % plot.SeriesCount() : -1;
    switch (detail % 8) {
    case 0:
        if (plot.SeriesCount() < 6) {
            plot.AddSeries(CaptionFrom(detail >> 3));
        }
        return;
    case 1:
        if (series >= 0) {
            plot.Append(series, PointFrom(detail, static_cast<std::uint8_t>(detail * 31)));
        }
        return;
    case 2:
        if (series >= 0) {
            // Many points in one call, next to the single Append above. The bytes wrap: with
            // detail 2, point 20 comes from 62 and from 402 - 256 = 146.
            constexpr int count = 40;
            std::vector<PlotPoint> points;
            points.reserve(count);
            for (int point = 0; point < count; ++point) {
                points.push_back(PointFrom(static_cast<std::uint8_t>(point * 3 + detail),
                                           static_cast<std::uint8_t>(point * point + detail)));
            }
            plot.Append(series, points);
        }
        return;
    case 3:
        if (series >= 0) {
            plot.ClearSeries(series);
        }
        return;
    case 4: {
        const PlotRange range{DecimalFrom(detail >> 3), DecimalFrom(detail >> 2), DecimalFrom(detail >> 4),
                              DecimalFrom(detail >> 1)};
        // Written as !(a < b), so that equal bounds, an empty view, count as bad along with
        // inverted ones.
        const bool bad = !IsFinite(range) || !(range.XMin < range.XMax) || !(range.YMin < range.YMax);
        if (!ThrowsAsSaid<std::invalid_argument>(bad, [&] { plot.SetView(range); })) {
            Fail("Plot::SetView threw, or did not, against its contract");
        }
        return;
    }
    case 5:
        plot.ResetView();
        return;
    case 6:
        (detail >> 3) % 2 == 0 ? plot.SetLegendVisible(!plot.IsLegendVisible())
                               : plot.SetGridVisible(!plot.IsGridVisible());
        return;
    default:
        if (series >= 0) {
            plot.SetSeriesColour(series, {200, 0, detail, 255});
        }
        return;
    }
}

void Scenario::PokeCombo(ComboBox& combo, std::uint8_t detail)
{
    switch (detail % 4) {
    case 0:
        if (combo.Count() < MostItems) {
            combo.AddItem(CaptionFrom(detail >> 2));
        }
        return;
    case 1:
        combo.Clear();
        return;
    case 2:
        combo.SetCurrentIndex(SignedIndexFrom(detail >> 2));
        return;
    default:
        // No popup may be opened while the popups are being drawn, so the deed is dropped then.
        if (PopupPasses == 0) {
            combo.ShowPopup();
        }
        return;
    }
}

void Scenario::PokeField(TextField& field, std::uint8_t detail)
{
    // The low three bits choose the call and the other five make its argument.
    const auto value = static_cast<std::uint8_t>(detail >> 3);
    switch (detail % 8) {
    case 0:
        field.SetText(TextFrom(value));
        return;
    case 1:
        field.SetMaximumLength(value % 2 == 0 ? IndexFrom(value) : EditableText::Unlimited);
        return;
    case 2:
        field.SetPassword(!field.IsPassword());
        return;
    case 3:
        // The two ends are independent: either may be the greater, and both may lie beyond the
        // text.
        field.Select(IndexFrom(value), IndexFrom(static_cast<std::uint8_t>(value * 5)));
        return;
    case 4:
        value % 2 == 0 ? field.Undo() : field.Redo();
        return;
    case 5:
        value % 2 == 0 ? field.Cut() : field.Paste();
        return;
    case 6:
        // Selects first so that Copy has the whole text to take, which a later Paste here or in
        // another widget can insert.
        field.SelectAll();
        field.Copy();
        return;
    default:
        field.SetPlaceholder(CaptionFrom(value));
        return;
    }
}

void Scenario::PokeEdit(TextEdit& edit, std::uint8_t detail)
{
    const auto value = static_cast<std::uint8_t>(detail >> 3);
    // The first parts stay below 4 and 5, to hit existing paragraphs often, yet may still be past
    // the last one. Nothing puts from ahead of to.
    const TextPosition from{IndexFrom(value) % 4, IndexFrom(static_cast<std::uint8_t>(value * 3))};
    const TextPosition to{IndexFrom(static_cast<std::uint8_t>(value * 7)) % 5, IndexFrom(value)};
    switch (detail % 8) {
    case 0:
        // The line break in the middle makes sure that there is more than one paragraph to work
        // on.
        edit.SetText(TextFrom(value) + "\n" + TextFrom(static_cast<std::uint8_t>(value + 1)));
        return;
    case 1:
        value % 2 == 0 ? edit.Insert(TextFrom(value)) : edit.Replace(from, to, TextFrom(value));
        return;
    case 2:
        edit.Select(from, to);
        return;
    case 3:
        value % 2 == 0 ? edit.SetReadOnly(!edit.IsReadOnly()) : edit.SetWrapping(!edit.Wraps());
        return;
    case 4:
        value % 2 == 0 ? edit.Undo() : edit.Redo();
        return;
    case 5:
        value % 2 == 0 ? edit.Cut() : edit.Paste();
        return;
    case 6:
        value % 2 == 0 ? edit.SetGrowsWithText(!edit.GrowsWithText()) : edit.SetPlaceholder(CaptionFrom(value));
        return;
    default:
        edit.SetCursorMoveStyle(value % 2 == 0 ? CursorMoveStyle::Logical : CursorMoveStyle::Visual);
        return;
    }
}

// The selection, the current row, the scroll, the rows' heights and
// widgets, the model; then what a tree or a table has of its own.
void Scenario::PokeView(int id, Implementation::RowView& view, std::uint8_t detail)
{
    // The low four bits choose the call and the high four make the rows, so flag 0x10 is tied to
    // the row: 0x31 selects row IndexFrom(51), and 0x21 deselects IndexFrom(34).
    const std::size_t row = IndexFrom(static_cast<std::uint8_t>(detail >> 4) * 17);
    const std::size_t end = IndexFrom(static_cast<std::uint8_t>(detail >> 4) * 5);
    switch (detail % 16) {
    case 0:
        view.SetCurrentRow(row);
        return;
    case 1:
        view.SetSelected(row, (detail & 0x10) != 0);
        return;
    case 2:
        view.SelectRange(row, end);
        return;
    case 3:
        (detail & 0x10) != 0 ? view.SelectAll() : view.ClearSelection();
        return;
    case 4:
        view.SetSelectionMode(view.Mode() == SelectionMode::Single ? SelectionMode::Multiple : SelectionMode::Single);
        return;
    case 5:
        (detail & 0x10) != 0 ? view.EnsureRowVisible(row) : view.ScrollToRow(row);
        return;
    case 6:
        view.SetRowHeight(AmountFrom(detail >> 4));
        return;
    case 7:
        view.SetMeasuredHeights(!view.HasMeasuredHeights());
        return;
    case 8:
        view.SetCurrentFollowsPointer(!view.CurrentFollowsPointer());
        return;
    case 9:
        SwapModel(id, detail);
        return;
    default:
        break;
    }
    // Remainders 10 to 15 get here. Trees and tables use them for calls of their own, and a plain
    // list switches between the default rows and rows made by a factory.
    if (auto* tree = dynamic_cast<TreeView*>(&view)) {
        PokeTreeView(*tree, detail);
    } else if (auto* table = dynamic_cast<TableView*>(&view)) {
        PokeTableView(id, *table, detail);
    } else if ((detail & 0x10) != 0) {
        view.UseDefaultRows();
    } else {
        // The lambdas capture the id and not the view, so they hold no reference to a view that a
        // deed may have destroyed.
        view.SetRowFactory<PushButton>(
            [](GraphicObject& parent) {
                return std::make_unique<PushButton>(Rect{0, 0, 0, 0}, 0, parent, "Row");
            },
            [this, id](PushButton& button, const RowState& state) {
                button.SetText("Row " + std::to_string(state.Row));
                // Comes last: the scenario may act on its nodes here, in the middle of the view's
                // work, so the button is not touched afterwards.
                Act(id);
            });
    }
}

void Scenario::PokeTreeView(TreeView& view, std::uint8_t detail)
{
    const std::size_t row = IndexFrom(static_cast<std::uint8_t>(detail >> 4) * 3);
    // As 16 leaves 1 when divided by 3, both halves of the byte decide: 0x2B is 43, which leaves 1
    // and collapses row IndexFrom(6).
    switch (detail % 3) {
    case 0:
        view.Expand(row);
        return;
    case 1:
        view.Collapse(row);
        return;
    default:
        view.SetIndentation(AmountFrom(detail >> 4));
        return;
    }
}

void Scenario::PokeTableView(int id, TableView& view, std::uint8_t detail)
{
    // From 0 to 3, whatever the table has. Widths and cell factories are set only on an existing
    // column, while SortBy gets the number unchecked.
    const std::size_t column = IndexFrom(static_cast<std::uint8_t>(detail >> 5)) % 4;
    switch (detail % 4) {
    case 0:
        if (column < view.ColumnCount()) {
            view.SetColumnWidth(column, AmountFrom(detail >> 2));
        }
        return;
    case 1:
        view.SortBy(column, (detail & 0x10) != 0 ? SortOrder::Ascending : SortOrder::Descending);
        return;
    case 2:
        view.UseDefaultCells();
        return;
    default:
        if (column < view.ColumnCount()) {
            view.SetCellFactory<CheckBox>(
                column,
                [](GraphicObject& parent) {
                    return std::make_unique<CheckBox>(Rect{0, 0, 0, 0}, 0, parent, "Cell");
                },
                [this, id](CheckBox& box, const RowState& state) {
                    box.SetChecked(state.Selected);
                    // Last for the same reason as in the rows of PokeView: the box may not outlive
                    // what happens here.
                    Act(id);
                });
        }
        return;
    }
}

// Shows another model of its kind, which then hears after the view.
void Scenario::SwapModel(int id, std::uint8_t detail)
{
    if (auto* list = As<ListView>(id)) {
        if (const int model = SelectOf(IsListModel, detail); model >= 0) {
            ListModel& rows = *Nodes.at(model).Rows;
            // Models are nodes of their own, so several views can show the same one. SetModel has
            // to come before HearLast, or the scenario would not be behind this view in hearing of
            // changes.
            list->SetModel(rows);
            HearLast(rows);
        }
    } else if (auto* tree = As<TreeView>(id)) {
        if (const int model = SelectOf(IsTreeModel, detail); model >= 0) {
            ScenarioTree& branches = *Nodes.at(model).Branches;
            tree->SetModel(branches);
            HearLast(branches);
        }
    } else if (auto* table = As<TableView>(id)) {
        if (const int model = SelectOf(IsTableModel, detail); model >= 0) {
            // The cast rests on IsTableModel, which lets through only nodes whose Rows is a table
            // model.
            auto& cells = static_cast<TableModel&>(*Nodes.at(model).Rows);
            table->SetModel(cells);
            HearLast(cells);
        }
    }
}

void Scenario::PokeBar(MenuBar& bar, std::uint8_t detail)
{
    const int menu = SelectOf(IsMenu, detail >> 1);
    // An even detail that cannot add, for want of a menu or because the bar is full, goes on to
    // the branch that opens one.
    if (detail % 2 == 0 && menu >= 0 && bar.Count() < MostItems / 3) {
        bar.AddMenu(static_cast<Menu&>(*Nodes.at(menu).Object));
    } else if (bar.Count() > 0 && PopupPasses == 0) {
        bar.OpenMenu((detail >> 1) % bar.Count(), (detail & 0x80) != 0);
    }
}

// Items of actions, separators and submenus (no menu inside itself), the
// current item, what Enter triggers, opening and closing.
void Scenario::PokeMenu(Menu& menu, std::uint8_t detail)
{
    const int item = SignedIndexFrom(detail >> 3);
    switch (detail % 8) {
    case 0:
        if (const int action = SelectOf(IsAction, detail >> 3); action >= 0 && menu.ItemCount() < MostItems) {
            menu.AddAction(*Nodes.at(action).Command);
        }
        return;
    case 1:
        menu.AddSeparator();
        return;
    case 2:
        if (const int sub = SelectOf(IsMenu, detail >> 3); sub >= 0 && menu.ItemCount() < MostItems) {
            auto& submenu = static_cast<Menu&>(*Nodes.at(sub).Object);
            // Refuses the menu itself and the menus above it. A cycle would leave the parent
            // chain, and whatever walks it, without an end.
            if (!Encloses(submenu, menu)) {
                menu.AddMenu(submenu);
            }
        }
        return;
    case 3:
        menu.Clear();
        return;
    case 4:
        menu.SetCurrentItem(item);
        return;
    case 5:
        // Activate is given existing items only, whereas SetCurrentItem above gets any number,
        // negative ones too.
        if (item >= 0 && static_cast<std::size_t>(item) < menu.ItemCount()) {
            menu.Activate(static_cast<std::size_t>(item));
        }
        return;
    case 6:
        menu.SetTitle(CaptionFrom(detail >> 3));
        return;
    default:
        if (PopupPasses == 0) {
            menu.Popup(CoordinateFrom(detail), CoordinateFrom(static_cast<std::uint8_t>(detail * 7)));
        }
        return;
    }
}

// Whether inner is outer or one of its menus up the chain.
bool Scenario::Encloses(const Menu& inner, const Menu& outer)
{
    int depth = 0;
    // Climbs from outer through its parents. If File holds Recent, asking about File and Recent
    // visits Recent, then File, and answers true. The depth bound ends the walk even if the chain
    // were a loop.
    for (const Menu* step = &outer; step != nullptr && depth < 64; step = step->ParentMenu(), ++depth) {
        if (step == &inner) {
            return true;
        }
    }
    return false;
}

void Scenario::PokeDialog(Dialog& dialog, std::uint8_t detail)
{
    // Four results only, so that the lookups often meet a button added earlier: detail 12 adds one
    // with result 1, and detail 13 makes the button of result 1 the default.
    const int result = (detail >> 3) % 4;
    switch (detail % 6) {
    case 0:
        dialog.AddButton(CaptionFrom(detail >> 3), result);
        return;
    case 1:
        dialog.SetDefaultButton(dialog.FindButton(result));
        return;
    case 2:
        dialog.SetCancelButton(dialog.FindButton(result));
        return;
    case 3:
        dialog.SetTitle(CaptionFrom(detail >> 3));
        return;
    case 4:
        if (auto* box = dynamic_cast<MessageBox*>(&dialog)) {
            box->SetText(TextFrom(detail >> 3));
        }
        return;
    default:
        // Done whether the dialog is open or not.
        dialog.Done(result);
        return;
    }
}

// A model's rows inserted, removed, changed, sorted and reset; a filter's
// part and slices.
void Scenario::PokeModel(Node& node, std::uint8_t detail)
{
    const std::size_t row = IndexFrom(detail >> 3);
    // From 1 to 4 rows at a time, as two bits are left after the shift.
    const std::size_t count = 1 + (detail >> 6);
    if (node.Branches != nullptr) {
        PokeTree(*node.Branches, detail);
    } else if (auto* filter = dynamic_cast<FilterListModel*>(node.Rows.get())) {
        if (detail % 2 == 0) {
            filter->SetFilter(PartFrom(detail >> 1));
        } else {
            // Odd details switch the slicing on, with the application, or off, with null. Detail 7
            // turns it on with slices of 1 ms, and a slice of 0 ms occurs too.
            filter->SetIncremental((detail & 2) != 0 ? &App : nullptr, std::chrono::milliseconds((detail >> 2) % 3));
        }
    } else if (auto* table = dynamic_cast<ScenarioTable*>(node.Rows.get())) {
        const std::size_t rows = table->RowCount();
        switch (detail % 5) {
        case 0:
            // Tested before the insertion, which adds up to 4 rows, so a table can end with 67.
            if (rows < 64) {
                table->Insert(row, count, CaptionFrom(detail));
            }
            return;
        case 1:
            // Row and count go in as they are and may reach past the last row.
            table->Remove(row, count);
            return;
        case 2:
            table->Change(row, TextFrom(detail >> 3));
            return;
        case 3:
            table->Sort(row % 4, (detail & 0x80) != 0 ? SortOrder::Ascending : SortOrder::Descending);
            return;
        default:
            // Either number may be 0, which makes a model with nothing to show.
            table->Reset((detail >> 3) % 4, (detail >> 5) % 9);
            return;
        }
    } else if (auto* strings = dynamic_cast<StringListModel*>(node.Rows.get())) {
        const std::size_t rows = strings->RowCount();
        switch (detail % 6) {
        case 0:
            if (rows < 64) {
                // A string list is given a place no further than its end, unlike the table above,
                // which takes any row.
                strings->Insert(std::min(row, rows), CaptionFrom(detail));
            }
            return;
        case 1:
            strings->Remove(row, count);
            return;
        case 2:
            if (row < rows) {
                strings->SetText(row, TextFrom(detail >> 3));
            }
            return;
        case 3:
            strings->Sort((detail & 0x80) != 0);
            return;
        default:
            strings->SetStrings(RowsFrom(detail));
            return;
        }
    }
}

void Scenario::PokeTree(ScenarioTree& tree, std::uint8_t detail)
{
    const std::vector<TreeModel::Node> standing = tree.Standing();
    // The size is a divisor, so Standing must give at least one node, even for a tree without
    // rows.
    const TreeModel::Node parent = standing[(detail >> 3) % standing.size()];
    const std::size_t index = IndexFrom(detail >> 4);
    const std::size_t count = 1 + (detail >> 6);
    switch (detail % 5) {
    case 0:
        // Nodes anywhere in the tree count here, not only the children of one parent, so depth is
        // bounded along with breadth.
        if (standing.size() < 200) {
            tree.Add(parent, index, count, CaptionFrom(detail));
        }
        return;
    case 1:
        tree.Remove(parent, index, count);
        return;
    case 2:
        tree.Rename(parent, index, TextFrom(detail >> 3));
        return;
    case 3:
        tree.Reverse(parent);
        return;
    default:
        tree.Reset();
        return;
    }
}

void Scenario::PokeAction(Action& action, std::uint8_t detail)
{
    const auto value = static_cast<std::uint8_t>(detail >> 3);
    switch (detail % 7) {
    case 0:
        action.SetText(CaptionFrom(value));
        return;
    case 1:
        action.SetShortcut(KeySequence::Parse(ShortcutFrom(value)));
        return;
    case 2:
        action.SetEnabled(!action.IsEnabled());
        return;
    case 3:
        action.SetCheckable(!action.IsCheckable());
        return;
    case 4:
        action.SetChecked(!action.IsChecked());
        return;
    case 5:
        // Triggering runs whatever is connected to the action, so this can lead back into the
        // scenario.
        action.Trigger();
        return;
    default:
        if (const int group = SelectOf([](Kind shape) { return shape == Kind::Commands; }, value); group >= 0) {
            // Remove is also called for an action that is not in the group, and Add for one that
            // already is or that belongs to another.
            value % 2 == 0 ? Nodes.at(group).Commands->Add(action) : Nodes.at(group).Commands->Remove(action);
        }
        return;
    }
}

void Scenario::PokeGroupOfActions(ActionGroup& group, std::uint8_t detail)
{
    // The counterpart of the last case of PokeAction: here the group is given and the action is
    // chosen.
    if (const int action = SelectOf(IsAction, detail >> 1); action >= 0) {
        detail % 2 == 0 ? group.Add(*Nodes.at(action).Command) : group.Remove(*Nodes.at(action).Command);
    }
}

void Scenario::Decorate(GraphicObject& object, std::uint8_t detail)
{
    switch (detail % 4) {
    case 0:
        // Since decorations start at 0xE0, details below 0xF0 set a caption here and the rest a
        // longer choice of text.
        ToolTip::Set(object, (detail & 0x10) != 0 ? TextFrom(detail >> 2) : CaptionFrom(detail >> 2));
        return;
    case 1:
        if (const int menu = SelectOf(IsMenu, detail >> 2); menu >= 0) {
            // One menu can serve many objects, and it may be destroyed while they still have it
            // set.
            ContextMenu::Set(object, static_cast<Menu&>(*Nodes.at(menu).Object));
        }
        return;
    case 2:
        ContextMenu::Clear(object);
        return;
    default:
        if (const int other = SelectOf(IsObject, detail >> 2); other >= 0) {
            // The other object may be this one, or sit in quite another container.
            App.SetTabOrder(object, *Nodes.at(other).Object);
        }
        return;
    }
}

// Opens a popup, or triggers an action; nothing opens while the popups are
// drawn, which the popup layer refuses.
void Scenario::Open(int id, std::uint8_t detail)
{
    if (PopupPasses > 0) {
        return;
    }
    if (auto* menu = As<Menu>(id)) {
        menu->Popup(CoordinateFrom(detail), CoordinateFrom(static_cast<std::uint8_t>(detail * 7)));
    } else if (auto* bar = As<MenuBar>(id); bar != nullptr && bar->Count() > 0) {
        bar->OpenMenu(detail % bar->Count(), detail % 2 == 0);
    } else if (auto* dialog = As<Dialog>(id)) {
        dialog->Open();
    } else if (auto* combo = As<ComboBox>(id)) {
        combo->ShowPopup();
    } else if (const auto node = Nodes.find(id); node != Nodes.end() && node->second.Command != nullptr) {
        // An action has nothing to open itself, but what is connected to it may open something.
        node->second.Command->Trigger();
    }
}

void Scenario::Close(int id, std::uint8_t detail)
{
    // Has no test for PopupPasses, unlike Open, so a popup can be closed in the middle of the pass
    // that draws it.
    if (auto* menu = As<Menu>(id)) {
        menu->Close();
    } else if (auto* dialog = As<Dialog>(id)) {
        dialog->Done(detail % 3);
    } else if (auto* combo = As<ComboBox>(id)) {
        combo->HidePopup();
    } else if (GraphicObject* innermost = App.InnermostPopup()) {
        App.ClosePopup(*innermost);
    }
}

}  // namespace mox::GUI::Testing
