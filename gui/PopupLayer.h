#ifndef MOX_GUI_POPUPLAYER_H
#define MOX_GUI_POPUPLAYER_H

#include <gui/DrawingPass.h>
#include <gui/Export.h>
#include <gui/ObjectLinks.h>
#include <gui/Popup.h>
#include <gui/Size.h>
#include <gui/Utilities.h>

#include <cstddef>
#include <vector>

namespace mox::GUI {
class GraphicObject;
}  // namespace mox::GUI

namespace mox::GUI::Implementation {

class Dispatcher;
class HitIndex;
class InputObservers;

// Where a popup of the size goes for the options, within window; an empty
// window sets no bounds. On whole pixels; the size is cut to the window.
MOX_GUI_API Rectangle<float> PlacePopup(const PopupOptions& options, Size size, const Rectangle<float>& window);

// The popups of one application: the registry of the objects built on its
// popup layer, the pass that draws the open ones above every top-level
// object, and the stack of those open, innermost last. While one that
// takes input is open, the pointer reaches only the open popups (the
// innermost first, none below a modal one) and their owners; a press
// elsewhere closes every popup above the innermost modal one and goes no
// further; Escape that nothing handled closes the innermost; Tab stays
// inside it; the focus moves into a popup as it opens and comes back as it
// closes.
//
// A popup is open exactly while it is shown: one hidden (SetVisible), or
// whose owner was destroyed, closes at the start of the next event, and one
// destroyed leaves the stack at once.
class MOX_GUI_API PopupLayer {
public:
    PopupLayer(Dispatcher& input, InputObservers& observers);
    PopupLayer(const PopupLayer&) = delete;
    PopupLayer& operator=(const PopupLayer&) = delete;

    ObjectRegistry& Registry() { return Objects; }
    const ObjectRegistry& Registry() const { return Objects; }
    DrawingPass& Pass() { return Drawing; }

    // Opens popup, one of this layer's, above the others (or, when it is
    // open already, closes those above it and places it again).
    void Open(GraphicObject& popup, const PopupOptions& options);
    // Closes popup and those above it, innermost first.
    void Close(GraphicObject& popup);
    bool IsOpen(const GraphicObject& popup) const;
    // The owner that popup was opened with (PopupOptions::Owner), while it
    // is open; null otherwise.
    GraphicObject* OwnerOf(const GraphicObject& popup) const;
    // Whether any popup is open, passive ones included.
    bool AnyOpen() const { return !Stack.empty(); }
    // The innermost open popup that takes input, or null.
    GraphicObject* Innermost() const;

    void SetWindowArea(const Rectangle<float>& area);
    const Rectangle<float>& WindowArea() const { return Window; }

    // What the dispatcher asks while a popup is open. The object that the
    // pointer reaches at the point: in a popup, in an owner, or none; and
    // whether the point is outside them all.
    GraphicObject* ObjectAt(float x, float y, const HitIndex& window, bool& outside) const;
    // Whether input popups are open, so that the pointer and Tab keep to them.
    bool TakesInput() const { return Innermost() != nullptr; }
    // A press outside the popups: closes every one above the innermost
    // modal one.
    void PressOutside();
    // Escape that nothing handled: closes the innermost; whether there was one.
    bool Escape();
    // Whether object lies inside the innermost popup that takes input (or
    // there is none), so that Tab may stop on it.
    bool InTabScope(const GraphicObject& object) const;
    // At the start of each event: closes the popups that were hidden or
    // lost their owner.
    void Prune();
    // The object is being destroyed: it leaves the stack, and every
    // reference to it goes, calling out to nobody.
    void Forget(const GraphicObject& object);
    // Takes every popup out of the stack, calling nobody: the application
    // is going.
    void ForgetAll() noexcept;

private:
    struct Entry {
        GraphicObject* Popup;
        PopupOptions Options;
        // The focus before it opened, given back when it closes.
        GraphicObject* FocusBefore;
        // Its owner was destroyed: it closes at the next event.
        bool Orphaned;
        // Counts the openings, so that a close leaves alone what its
        // handlers open.
        unsigned long Serial;
    };

    // The entry of popup, or the end.
    std::vector<Entry>::const_iterator Find(const GraphicObject& popup) const;
    // Closes the entries from index up, innermost first; the passive ones
    // too unless keepPassive.
    void CloseFrom(std::size_t index, bool keepPassive = false);
    // Takes the entry out and closes its popup.
    void CloseAt(std::size_t index);
    void Place(const Entry& entry);
    void FocusInto(GraphicObject& popup);
    static bool IsWithin(const GraphicObject& object, const GraphicObject& root);

    Dispatcher& Input;
    InputObservers& Observers;
    ObjectRegistry Objects;
    DrawingPass Drawing{Objects};
    std::vector<Entry> Stack;
    unsigned long Openings = 0;
    // A popup destroyed while open gives the focus back at the next event,
    // for its destruction calls nobody out.
    bool FocusPending = false;
    GraphicObject* FocusBack = nullptr;
    Rectangle<float> Window{0, 0, 0, 0};
};

}  // namespace mox::GUI::Implementation

#endif
