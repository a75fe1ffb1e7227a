#ifndef MOX_GUI_TOOLTIP_H
#define MOX_GUI_TOOLTIP_H

#include <gui/Export.h>
#include <gui/InputObserver.h>
#include <gui/Timer.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mox::GUI {

class Application;
class GraphicObject;

// Tooltips, as Qt's QToolTip: any object may have a short text, shown by
// the pointer once it rests WakeUpDelay over the object (or over an object
// inside it that has none of its own): below right of the pointer, moved
// to stay inside the window, wrapped at MaximumWidthInLines lines of text,
// in a passive popup that takes no input. The tooltip hides when the pointer
// leaves its object or the window, at a press, a release, a key (a
// modifier alone does not count) or a turn of the wheel, and by itself
// once it has shown for ShowTime (see ShowTimeOf) since the pointer last
// came to rest over its object; the pointer resting there again after a
// move shows it again. Qt's wake-up
// rule: within FallAsleepDelay of a tooltip being shown, another one
// shows at once (AwakeDelay) when the pointer moves onto its object;
// a press, a key or the wheel puts tooltips back to sleep.
//
// Lifetime: an object's text goes with it.
class MOX_GUI_API ToolTip {
public:
    // Qt's SH_ToolTip_WakeUpDelay and SH_ToolTip_FallAsleepDelay, and the
    // delay it shows a tooltip with while they are awake.
    static constexpr std::chrono::milliseconds WakeUpDelay{700};
    static constexpr std::chrono::milliseconds AwakeDelay{20};
    static constexpr std::chrono::milliseconds FallAsleepDelay{2000};
    // The widest a tooltip grows before its text wraps, in lines of text.
    static constexpr float MaximumWidthInLines = 20;
    // How long a tooltip stays, as Qt's: ShowTime, and ExtraTimePerCharacter
    // more for each character beyond the first CharactersInShowTime, so that
    // a long text can be read.
    static constexpr std::chrono::milliseconds ShowTime{10000};
    static constexpr std::chrono::milliseconds ExtraTimePerCharacter{40};
    static constexpr std::size_t CharactersInShowTime = 100;
    static std::chrono::milliseconds ShowTimeOf(std::string_view text);

    // Gives object the text as its tooltip, and as the description that
    // assistive technologies are told (GraphicObject::SetAccessibleDescription);
    // an empty text takes both away.
    static void Set(GraphicObject& object, std::string text);
    // The object's tooltip, empty when it has none.
    static const std::string& Text(const GraphicObject& object);
    // The object whose tooltip the application shows, or null.
    static const GraphicObject* Shown(mox::GUI::Application& app);
    // The popup that shows it, while it does; null otherwise.
    static const GraphicObject* Popup(mox::GUI::Application& app);
};

namespace Implementation {

// The tooltips of one application, in its extension slot, made by the
// first ToolTip::Set; it follows the pointer as an input observer.
class MOX_GUI_API ToolTips final : public InputObserver {
public:
    static ToolTips& Of(mox::GUI::Application& app);
    // Null when the application has no tooltips yet.
    static ToolTips* Find(mox::GUI::Application& app);

    explicit ToolTips(mox::GUI::Application& app);
    ~ToolTips();
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;

    void Set(const GraphicObject& object, std::string text);
    const std::string* Find(const GraphicObject& object) const;
    const GraphicObject* Shown() const { return ShownFor; }

    bool KeyDelivered(const KeyEvent& event, bool pressed, bool handled) override;
    bool PointerPressDelivered(const PointerEvent& event, bool handled) override;
    void PointerReleaseDelivered(const PointerEvent& event) override;
    void PointerMoveDelivered(const PointerEvent& event) override;
    void PointerScrollDelivered(const ScrollEvent& event) override;
    void PointerLeftDelivered() override;
    void ObjectDestroyed(const GraphicObject& object) override;

    const GraphicObject* Popup() const;

private:
    class Label;

    // The object under the pointer, or the nearest of its parents, that has
    // a tooltip; null when none has, or while the pointer is grabbed.
    const GraphicObject* OwnerUnderPointer() const;
    // The wake-up delay ran out: shows the tooltip under the pointer.
    void WakeUp();
    // Waits delay before WakeUp, from now.
    void WakeAfter(std::chrono::milliseconds delay);
    // The tooltip shown hides by itself its show time from now.
    void ExpireLater(const std::string& text);
    // Input puts tooltips to sleep: hides the one shown and waits again.
    void Sleep();
    void Hide();
    bool IsAwake() const;

    mox::GUI::Application& App;
    std::unordered_map<const GraphicObject*, std::string> Texts;
    const GraphicObject* ShownFor = nullptr;
    // Made at the first showing.
    std::unique_ptr<Label> Shows;
    float PointerX = 0;
    float PointerY = 0;
    Timer Wake;
    // Hides the tooltip shown once its time is up.
    Timer Expire;
    // Until when a new tooltip shows at once; none before the first one.
    clock_t AwakeUntil = 0;
    bool EverShown = false;
};

}  // namespace Implementation

}  // namespace mox::GUI

#endif
