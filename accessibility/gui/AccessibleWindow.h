#ifndef MOX_GUI_ACCESSIBLEWINDOW_H
#define MOX_GUI_ACCESSIBLEWINDOW_H

#include <gui/AccessibilityExport.h>
#include <gui/AccessibleNode.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

// ATK's object, as <atk/atk.h> declares it.
using AtkObject = struct _AtkObject;  // NOLINT(bugprone-reserved-identifier)

namespace mox::GUI {

class Application;

namespace Implementation {
class PublishedTree;
}  // namespace Implementation

// Where a window is on the screen, for the extents that assistive
// technologies are told: its content's top left corner and its size in the
// screen's pixels, and the pixels of a unit of the objects' coordinates.
struct ScreenPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    double PixelsPerUnit = 1;
};

// Publishes an application's objects, as the contents of one window, to
// assistive technologies through ATK: the application's accessible tree
// (AccessibleNode) as ATK objects, made when a client first asks for
// them, with the role, name, states and extents each node tells and the
// interfaces its object offers (Action, Value, Text and EditableText,
// Selection for the items, Component for all), and the application's
// changes as ATK's signals. The window is a frame named after its title,
// a child of the process's application object (AccessibilityBridge), which
// AT-SPI clients (Orca, accerciser, pyatspi) reach once the bridge has
// joined the bus; without the bridge the objects are there all the same.
//
// It observes the application (Application::SetAccessibilityObserver), and
// must go before it. Everything runs on the application's thread.
class MOX_GUI_ACCESSIBILITY_API AccessibleWindow {
public:
    // Where the window is now, asked for whenever a client asks for extents.
    using Placement = std::function<ScreenPlacement()>;

    // Without a placement, the window lies at the screen's top left, a
    // pixel a unit.
    AccessibleWindow(mox::GUI::Application& app, std::string title, Placement placement = {});
    // Every object it made becomes defunct, and the window leaves the
    // application object.
    ~AccessibleWindow();
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    // The window's ATK object, and the object of a node of the tree, made
    // when first asked for (null for a node not in the tree); the window
    // keeps their references, for as long as their node lives.
    AtkObject* Accessible() const;
    AtkObject* AccessibleOf(const AccessibleNode& node);

    // Tells what waits for the end of a round of the host's loop: the
    // objects built since (whose constructors had not ended when they were
    // registered), and where the focus went. A host calls it after each
    // round of events, before it sleeps.
    void Flush();
    void SetTitle(std::string title);
    // Whether the window has the keyboard, which makes it the active one.
    void SetActive(bool active);
    // The first exception that a call from a client (an action, a value
    // set) raised, for the host to pass on; null when there was none.
    std::exception_ptr TakeFailure();

    // Whether the actions that clients call (a button's "press", a row's
    // "activate") wait for the host, as its own events do, instead of
    // running inside the bridge's dispatch: a handler that runs a loop of
    // its own (a dialog waited for) then leaves the bridge serving, so that
    // clients read the dialog while it waits. Off by default; a host that
    // turns it on runs them with RunDeferredAction.
    void SetDefersActions(bool defers);
    // Runs the oldest action that waits, as the user's click would, outside
    // the bridge's dispatch; whether there was one. What it throws passes
    // on, as from a handler of the host's own events. An action whose
    // object went, or whose view's rows changed, since it was called, is
    // dropped.
    bool RunDeferredAction();
    // Whether actions wait. A host asks it after BeforeSleep too, and does
    // not sleep while they do: the bridge may serve a request while it
    // tells a change (in Flush).
    bool HasDeferredActions() const;

private:
    std::unique_ptr<Implementation::PublishedTree> Tree;
};

}  // namespace mox::GUI

#endif
