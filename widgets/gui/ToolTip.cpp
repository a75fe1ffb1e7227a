/*
 * Keeps a text for each object and shows one at a time in a single popup that is reused. ToolTip's
 * static functions reach the application's ToolTips through its extension slot. Each pointer move
 * over an object with a text rearms the Wake timer; when it fires, WakeUp finds the object again,
 * opens the label, arms Expire and starts the time in which the next tooltip comes quickly. Hide
 * and Sleep are separate steps: one closes the popup, the other ends that quick time and the
 * pending wait.
 */
#include <gui/ToolTip.h>

#include <gui/Application.h>
#include <gui/GraphicObject.h>
#include <gui/Painter.h>
#include <gui/TextLayout.h>
#include <gui/TextPainter.h>
#include <gui/Theme.h>
#include <gui/Utf8.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace mox::GUI {

namespace {

// Its address is the key of the extension slot; the value is not used.
const char ExtensionKey = 0;
// Lets ToolTip::Text return a reference when there is no tooltip.
const std::string NoText;

// GLFW's codes of the modifier keys, Left Shift to Right Super.
constexpr int FirstModifierKey = 340;
constexpr int LastModifierKey = 347;

// Where a tooltip goes from the pointer's point: below right of it, clear
// of a pointer's arrow, as Qt puts it.
constexpr float OffsetX = 2;
constexpr float OffsetY = 20;

// Makes a one-shot timer due delay from now: pushed back, allocating
// nothing, when it waits that long already; started otherwise.
template <class Action>
void DueIn(Timer& timer, std::chrono::milliseconds delay, Action action)
{
    // A restart keeps the action given earlier and drops this one, so a timer must be given the
    // same action at each call: Wake has WakeUp, Expire has Hide.
    if (timer.IsActive() && timer.Interval() == delay) {
        timer.Restart();
    } else {
        timer.StartOnce(delay, std::move(action));
    }
}

}  // namespace

std::chrono::milliseconds ToolTip::ShowTimeOf(std::string_view text)
{
    const std::size_t characters = Utf8::CountCharacters(text);
    // The sizes are unsigned, so a short text must not be subtracted from. 150 characters are 50
    // beyond the 100, which makes 10000 + 50 * 40 = 12000 ms.
    const std::size_t beyond = characters > CharactersInShowTime ? characters - CharactersInShowTime : 0;
    return ShowTime + ExtraTimePerCharacter * static_cast<std::chrono::milliseconds::rep>(beyond);
}

void ToolTip::Set(GraphicObject& object, std::string text)
{
    // Takes a copy, so it comes before the move below.
    object.SetAccessibleDescription(text);
    Implementation::ToolTips::Of(object.App()).Set(object, std::move(text));
}

const std::string& ToolTip::Text(const GraphicObject& object)
{
    // Find, not Of: asking for a text does not make the ToolTips.
    const Implementation::ToolTips* tips = Implementation::ToolTips::Find(object.App());
    const std::string* text = tips != nullptr ? tips->Find(object) : nullptr;
    return text != nullptr ? *text : NoText;
}

const GraphicObject* ToolTip::Shown(mox::GUI::Application& app)
{
    const Implementation::ToolTips* tips = Implementation::ToolTips::Find(app);
    return tips != nullptr ? tips->Shown() : nullptr;
}

const GraphicObject* ToolTip::Popup(mox::GUI::Application& app)
{
    const Implementation::ToolTips* tips = Implementation::ToolTips::Find(app);
    return tips != nullptr ? tips->Popup() : nullptr;
}

namespace Implementation {

// The text of the tooltip shown, in a frame, in the theme's text colour
// turned round: its base on its text.
class ToolTips::Label : public GraphicObject {
public:
    explicit Label(mox::GUI::Application& app) : GraphicObject(app, PopupLayer{}) {}

    void Show(const std::string& text, float x, float y)
    {
        Text = text;
        const Theme& theme = Theme::Of(App());
        // Laid out before the popup opens, because Hint takes its size from Laid.
        Laid.emplace(theme.Font, text, std::round(ToolTip::MaximumWidthInLines * theme.Font.LineHeight()));
        PopupOptions options;
        // The same point twice: a pointer at (100, 50) gives 102, 70, 102, 70.
        options.Anchor = {x + OffsetX, y + OffsetY, x + OffsetX, y + OffsetY};
        options.Passive = true;
        App().OpenPopup(*this, options);
    }
    SizeHint Hint() const override
    {
        const Theme& theme = Theme::Of(App());
        const float width = Laid ? Laid->Width() : 0;
        const float height = Laid ? Laid->Height() : 0;
        // A full padding on each side across, but half of one above and below. With a padding of
        // 6, a layout of 100.4 by 17 gives 113 by 23.
        const Size size{std::ceil(width + 2 * theme.Padding), std::ceil(height + theme.Padding)};
        return {size, size, size};
    }
    void Describe(AccessibleDescription& about) const override
    {
        about.Role = AccessibleRole::ToolTip;
        about.Name = Text;
    }

protected:
    void Draw() override
    {
        const Theme& theme = Theme::Of(App());
        Painter::FillRectangle(Area(), theme.Text);
        Painter::DrawFrame(Area(), theme.FrameWidth, theme.Frame);
        if (Laid) {
            // The inset is half the padding all round; centring in the width left over makes up
            // the other half at the sides.
            Glyphs.Draw(App(), *Laid, Painter::Inset(Area(), theme.Padding / 2), Alignment::Center, Alignment::Center,
                        theme.Base);
        }
    }

private:
    std::string Text;
    std::optional<TextLayout> Laid;
    TextPainter Glyphs;
};

ToolTips& ToolTips::Of(mox::GUI::Application& app)
{
    std::shared_ptr<void>& slot = app.Extension(&ExtensionKey);
    if (!slot) {
        // The shared pointer to void still destroys a ToolTips, since make_shared fixed the
        // deleter.
        slot = std::make_shared<ToolTips>(app);
    }
    return *static_cast<ToolTips*>(slot.get());
}

ToolTips* ToolTips::Find(mox::GUI::Application& app)
{
    return static_cast<ToolTips*>(app.Extension(&ExtensionKey).get());
}

ToolTips::ToolTips(mox::GUI::Application& app) : App(app), Wake(app), Expire(app)
{
    App.AddInputObserver(*this);
}

ToolTips::~ToolTips()
{
    App.RemoveInputObserver(*this);
}

const GraphicObject* ToolTips::Popup() const
{
    // The label is kept after hiding, so ShownFor, not Shows, tells whether a tooltip is up.
    return ShownFor != nullptr ? Shows.get() : nullptr;
}

void ToolTips::Set(const GraphicObject& object, std::string text)
{
    if (text.empty()) {
        Texts.erase(&object);
        if (ShownFor == &object) {
            Hide();
        }
    } else {
        Texts[&object] = std::move(text);
    }
}

const std::string* ToolTips::Find(const GraphicObject& object) const
{
    const auto found = Texts.find(&object);
    return found != Texts.end() ? &found->second : nullptr;
}

// Keys put tooltips to sleep; only those that are not modifiers hide one.
bool ToolTips::KeyDelivered(const KeyEvent& event, bool, bool)
{
    const bool modifier = event.Key >= FirstModifierKey && event.Key <= LastModifierKey;
    if (!modifier) {
        Hide();
    }
    // A modifier alone leaves the tooltip up, yet cancels a pending wait and the quick time.
    Sleep();
    return false;
}

bool ToolTips::PointerPressDelivered(const PointerEvent&, bool)
{
    Hide();
    Sleep();
    return false;
}

void ToolTips::PointerReleaseDelivered(const PointerEvent&)
{
    Hide();
    Sleep();
}

// Every move over an object with a tooltip waits again: the pointer must
// rest. The tooltip shown stays while the pointer stays over its object.
void ToolTips::PointerMoveDelivered(const PointerEvent& event)
{
    // Kept for WakeUp, which runs from the timer and has no event to read.
    PointerX = event.X;
    PointerY = event.Y;
    const GraphicObject* const owner = OwnerUnderPointer();
    if (ShownFor != nullptr && owner != ShownFor) {
        Hide();
    }
    if (owner == nullptr) {
        Wake.Stop();
        return;
    }
    // Hide above leaves the awake state alone, so going straight from one tooltip's object to
    // another's takes the short delay.
    WakeAfter(IsAwake() ? ToolTip::AwakeDelay : ToolTip::WakeUpDelay);
}

void ToolTips::PointerScrollDelivered(const ScrollEvent&)
{
    Hide();
    Sleep();
}

void ToolTips::PointerLeftDelivered()
{
    Hide();
    // No Sleep here: a pointer that comes back before AwakeUntil still gets the short delay.
    Wake.Stop();
}

// Told from a destruction, which calls nobody out: the popup closes at the
// next event, as a hidden one does.
void ToolTips::ObjectDestroyed(const GraphicObject& object)
{
    if (ShownFor == &object) {
        ShownFor = nullptr;
        Expire.Stop();
        if (Shows) {
            Shows->SetVisible(false);
        }
    }
    // Texts is keyed by address, so an entry left behind could pass to a new object at the same
    // place.
    Texts.erase(&object);
}

const GraphicObject* ToolTips::OwnerUnderPointer() const
{
    // During a grab there is no owner, so a move hides the tooltip shown and stops the wait.
    if (App.PointerGrab() != nullptr) {
        return nullptr;
    }
    for (const GraphicObject* object = App.Hovered(); object != nullptr; object = object->ParentObject()) {
        if (Texts.count(object) != 0) {
            return object;
        }
    }
    return nullptr;
}

void ToolTips::WakeUp()
{
    // Looked up again, as the hovered object, the grab or the texts may have changed during the
    // wait.
    const GraphicObject* const owner = OwnerUnderPointer();
    if (owner == nullptr) {
        return;
    }
    const std::string& text = Texts.at(owner);
    // When owner equals ShownFor, a label exists already, since ShownFor is set only after one is
    // made; that is why Shows can be dereferenced here. A tooltip still open is not reopened, but
    // its times below are renewed.
    if (owner != ShownFor || !App.IsPopupOpen(*Shows)) {
        if (!Shows) {
            Shows = std::make_unique<Label>(App);
        }
        Shows->Show(text, PointerX, PointerY);
    }
    ExpireLater(text);
    ShownFor = owner;
    EverShown = true;
    // Now counts in milliseconds here: shown at 5000, the quick time lasts while Now is below
    // 7000.
    AwakeUntil = App.Now() + static_cast<clock_t>(ToolTip::FallAsleepDelay.count());
}

void ToolTips::WakeAfter(std::chrono::milliseconds delay)
{
    DueIn(Wake, delay, [this] { WakeUp(); });
}

void ToolTips::ExpireLater(const std::string& text)
{
    // Hide alone is enough: the show time is at least 10000 ms and the quick time 2000 ms from the
    // same moment, so it has run out by then.
    DueIn(Expire, ToolTip::ShowTimeOf(text), [this] { Hide(); });
}

void ToolTips::Sleep()
{
    Wake.Stop();
    // Ends the quick time whatever AwakeUntil holds. The popup is untouched; callers that want it
    // gone call Hide as well.
    EverShown = false;
}

void ToolTips::Hide()
{
    // Cleared before the popup closes, so Shown and Popup already answer null while ClosePopup
    // runs.
    ShownFor = nullptr;
    Expire.Stop();
    if (Shows) {
        App.ClosePopup(*Shows);
    }
}

bool ToolTips::IsAwake() const
{
    return EverShown && App.Now() < AwakeUntil;
}

}  // namespace Implementation

}  // namespace mox::GUI
