#include <gui/PopupLayer.h>

#include <gui/GraphicObject.h>
#include <gui/HitIndex.h>
#include <gui/Input.h>
#include <gui/InputObserver.h>
#include <gui/SceneAccess.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mox::GUI::Implementation {

namespace {

using Placement = PopupOptions::Placement;

// Where a span of length starts along one axis of the window, from low to
// high: at the preferred start when it fits, else at the other one, else
// moved in to end at the window's far edge (and start at its near one).
float Fit(float preferred, float other, float length, float low, float high)
{
    if (preferred + length <= high) {
        return std::max(preferred, low);
    }
    if (other >= low && other + length <= high) {
        return other;
    }
    return std::max(high - length, low);
}

}  // namespace

Rectangle<float> PlacePopup(const PopupOptions& options, Size size, const Rectangle<float>& window)
{
    const bool bounded = !HasNoArea(window);
    const float low = std::numeric_limits<float>::lowest();
    const float high = std::numeric_limits<float>::max();
    const float left = bounded ? window.Left : low;
    const float right = bounded ? window.Right : high;
    const float top = bounded ? window.Top : low;
    const float bottom = bounded ? window.Bottom : high;
    const Rectangle<float>& anchor = options.Anchor;
    float width = std::max(size.Width, options.AnchorWidth ? anchor.Right - anchor.Left : 0.0F);
    float height = size.Height;
    if (bounded) {
        width = std::min(width, right - left);
        height = std::min(height, bottom - top);
    }
    width = std::max(std::round(width), 0.0F);
    height = std::max(std::round(height), 0.0F);
    float x = anchor.Left;
    float y = anchor.Top;
    switch (options.Where) {
    case Placement::Below:
        x = Fit(anchor.Left, anchor.Right - width, width, left, right);
        y = Fit(anchor.Bottom, anchor.Top - height, height, top, bottom);
        break;
    case Placement::Beside:
        x = Fit(anchor.Right, anchor.Left - width, width, left, right);
        y = Fit(anchor.Top, anchor.Bottom - height, height, top, bottom);
        break;
    case Placement::At:
        x = Fit(anchor.Left, anchor.Left - width, width, left, right);
        y = Fit(anchor.Top, anchor.Top - height, height, top, bottom);
        break;
    case Placement::Centred:
        x = bounded ? (left + right - width) / 2 : anchor.Left;
        y = bounded ? (top + bottom - height) / 2 : anchor.Top;
        break;
    case Placement::Cover:
        return bounded ? window : Rectangle<float>{anchor.Left, anchor.Top, anchor.Left + width, anchor.Top + height};
    }
    x = std::round(x);
    y = std::round(y);
    return {x, y, x + width, y + height};
}

PopupLayer::PopupLayer(Dispatcher& input, InputObservers& observers) : Input(input), Observers(observers)
{
}

void PopupLayer::Open(GraphicObject& popup, const PopupOptions& options)
{
    if (SceneAccess::Tree(popup).Holder != &Objects) {
        throw std::logic_error(
            "OpenPopup: the object was not built on the popup layer (GraphicObject(app, PopupLayer{}))");
    }
    if (Drawing.IsRunning()) {
        throw std::logic_error("OpenPopup: a popup cannot open while the popups are drawn");
    }
    const auto found = Find(popup);
    if (found != Stack.end()) {
        const auto index = static_cast<std::size_t>(found - Stack.begin());
        CloseFrom(index + 1);
        if (index < Stack.size() && Stack[index].Popup == &popup) {
            Stack[index].Options = options;
            Place(Stack[index]);
        }
        return;
    }
    Stack.push_back({&popup, options, Input.Focus(), false, ++Openings});
    Objects.MoveToBack(SceneAccess::Tree(popup).Entry);
    Drawing.Reordered();
    const GraphicObject::Tracker alive(popup);
    Place(Stack.back());
    if (alive.Gone()) {
        return;
    }
    popup.SetVisible(true);
    if (!options.Passive) {
        FocusInto(popup);
    }
    if (!alive.Gone()) {
        Observers.Tell(&InputObserver::PopupOpened, popup);
    }
}

void PopupLayer::Close(GraphicObject& popup)
{
    const auto found = Find(popup);
    if (found != Stack.end()) {
        CloseFrom(static_cast<std::size_t>(found - Stack.begin()));
    }
}

bool PopupLayer::IsOpen(const GraphicObject& popup) const
{
    return Find(popup) != Stack.end();
}

GraphicObject* PopupLayer::OwnerOf(const GraphicObject& popup) const
{
    const auto found = Find(popup);
    return found != Stack.end() ? found->Options.Owner : nullptr;
}

GraphicObject* PopupLayer::Innermost() const
{
    for (auto entry = Stack.rbegin(); entry != Stack.rend(); ++entry) {
        if (!entry->Options.Passive) {
            return entry->Popup;
        }
    }
    return nullptr;
}

void PopupLayer::SetWindowArea(const Rectangle<float>& area)
{
    Window = area;
    // A popup placed may open or close others: the stack is read again.
    std::size_t index = 0;
    while (index < Stack.size()) {
        Place(Stack[index]);
        ++index;
    }
}

// The innermost popups first; a modal one hides what lies below it. Then
// the owners, which the pointer reaches through the popups they opened.
// Passive popups are looked through.
GraphicObject* PopupLayer::ObjectAt(float x, float y, const HitIndex& window, bool& outside) const
{
    outside = false;
    bool input = false;
    for (auto entry = Stack.rbegin(); entry != Stack.rend(); ++entry) {
        if (entry->Options.Passive) {
            continue;
        }
        input = true;
        if (GraphicObject* hit = HitIndex::WalkWithin(*entry->Popup, x, y)) {
            return hit;
        }
        if (entry->Options.Modal) {
            outside = true;
            return nullptr;
        }
    }
    GraphicObject* const hit = window.ObjectAt(x, y);
    if (!input) {
        return hit;
    }
    for (const Entry& entry : Stack) {
        if (hit != nullptr && entry.Options.Owner != nullptr && IsWithin(*hit, *entry.Options.Owner)) {
            return hit;
        }
    }
    outside = true;
    return nullptr;
}

void PopupLayer::PressOutside()
{
    std::size_t from = 0;
    for (std::size_t index = Stack.size(); index-- > 0;) {
        if (Stack[index].Options.Modal) {
            from = index + 1;
            break;
        }
    }
    CloseFrom(from, true);
}

bool PopupLayer::Escape()
{
    for (std::size_t index = Stack.size(); index-- > 0;) {
        if (!Stack[index].Options.Passive) {
            CloseFrom(index, true);
            return true;
        }
    }
    return false;
}

bool PopupLayer::InTabScope(const GraphicObject& object) const
{
    const GraphicObject* const scope = Innermost();
    return scope == nullptr || IsWithin(object, *scope);
}

void PopupLayer::Prune()
{
    if (FocusPending) {
        FocusPending = false;
        if (Input.Focus() == nullptr) {
            Input.SetFocus(FocusBack);
        }
        FocusBack = nullptr;
    }
    for (std::size_t index = 0; index < Stack.size(); ++index) {
        const Entry& entry = Stack[index];
        if (entry.Orphaned || !entry.Popup->Visible || !SceneAccess::Tree(*entry.Popup).Attached) {
            CloseFrom(index);
            return;
        }
    }
}

void PopupLayer::Forget(const GraphicObject& object)
{
    if (FocusBack == &object) {
        FocusBack = nullptr;
    }
    for (Entry& entry : Stack) {
        if (entry.FocusBefore == &object) {
            entry.FocusBefore = nullptr;
        }
        if (entry.Options.Owner == &object) {
            entry.Options.Owner = nullptr;
            entry.Orphaned = true;
        }
    }
    const auto found = Find(object);
    if (found == Stack.end()) {
        return;
    }
    // What it took the focus from gets it back at the next event, if the
    // focus was inside it (the clean-up takes it from there first).
    if (!found->Options.Passive) {
        FocusPending = true;
        FocusBack = found->FocusBefore;
    }
    Stack.erase(found);
}

void PopupLayer::ForgetAll() noexcept
{
    Stack.clear();
    FocusPending = false;
    FocusBack = nullptr;
}

std::vector<PopupLayer::Entry>::const_iterator PopupLayer::Find(const GraphicObject& popup) const
{
    return std::find_if(Stack.begin(), Stack.end(), [&popup](const Entry& entry) { return entry.Popup == &popup; });
}

// Each close calls out, and a handler may open, close or destroy popups:
// the stack is read again after each, and only the entries that were there
// at the start close, each at most once.
void PopupLayer::CloseFrom(std::size_t index, bool keepPassive)
{
    if (index >= Stack.size()) {
        return;
    }
    const unsigned long first = Stack[index].Serial;
    const unsigned long last = Stack.back().Serial;
    for (;;) {
        const auto closing = std::find_if(Stack.rbegin(), Stack.rend(), [&](const Entry& entry) {
            return entry.Serial >= first && entry.Serial <= last && !(keepPassive && entry.Options.Passive);
        });
        if (closing == Stack.rend()) {
            return;
        }
        CloseAt(static_cast<std::size_t>(Stack.rend() - closing) - 1);
    }
}

void PopupLayer::CloseAt(std::size_t index)
{
    const Entry closing = Stack[index];
    Stack.erase(Stack.begin() + static_cast<std::ptrdiff_t>(index));
    GraphicObject& popup = *closing.Popup;
    const GraphicObject::Tracker alive(popup);
    popup.SetVisible(false);
    GraphicObject* const focus = Input.Focus();
    if (!alive.Gone() && !closing.Options.Passive && (focus == nullptr || IsWithin(*focus, popup))) {
        Input.SetFocus(closing.FocusBefore);
        // What it may not give the focus to does not keep it hidden inside.
        if (!alive.Gone() && Input.Focus() != nullptr && IsWithin(*Input.Focus(), popup)) {
            Input.SetFocus(nullptr);
        }
    }
    if (alive.Gone()) {
        return;
    }
    SceneAccess::HandlePopupClosed(popup);
    if (!alive.Gone()) {
        Observers.Tell(&InputObserver::PopupClosed, popup);
    }
}

void PopupLayer::Place(const Entry& entry)
{
    entry.Popup->SetArea(PlacePopup(entry.Options, entry.Popup->Hint().Preferred, Window));
}

// The popup takes the focus if it accepts it, or gives it to the first
// object inside it that Tab stops on; with none, nothing has it.
void PopupLayer::FocusInto(GraphicObject& popup)
{
    Input.SetFocus(&popup);
    if (Input.Focus() == &popup) {
        return;
    }
    Input.SetFocus(nullptr);
    Input.MoveFocus(false);
}

bool PopupLayer::IsWithin(const GraphicObject& object, const GraphicObject& root)
{
    for (const GraphicObject* step = &object; step != nullptr; step = step->ParentObject()) {
        if (step == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace mox::GUI::Implementation
