#include "WidgetsCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/CheckBox.h>
#include <gui/Label.h>
#include <gui/Layout.h>
#include <gui/ProgressBar.h>
#include <gui/PushButton.h>
#include <gui/RadioButton.h>
#include <gui/ScrollArea.h>
#include <gui/Slider.h>
#include <gui/Theme.h>
#include <gui/Trace.h>

#include <array>
#include <cmath>
#include <ctime>
#include <deque>
#include <exception>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mox::GUI::Testing {

namespace {

using Rect = Implementation::Rectangle<float>;

enum class Kind : std::uint8_t { Push, Check, Radio, Slide, Progress, Text, Scroll, Count };

enum class DeedKind : std::uint8_t {
    Nothing,
    DestroySelf,
    DestroyOther,
    DestroyContainer,
    SwitchTheme,
    Scroll,
    Resize,
    ToggleVisible,
    ToggleEnabled,
    SetValue,
    SetRange,
    Check,
    AddWidget,
    NestPointer,
    NestKey,
    NestPass,
    UpdateContents,
    Focus,
    Count
};

// One hostile act; Arg picks its target or its details.
struct Deed {
    DeedKind Kind;
    std::uint8_t Arg;
};

Deed ReadDeed(Reader& in)
{
    const std::uint8_t kind = in.Byte();
    return {static_cast<DeedKind>(kind % static_cast<std::uint8_t>(DeedKind::Count)), in.Byte()};
}

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

// A coordinate of an event: mostly over the widgets, now and then far off
// or not a number.
float CoordinateFrom(std::uint8_t byte)
{
    constexpr std::array<float, 8> hostile{NotANumber, Infinity, -Infinity, 1e30f, -1e30f, -5, 3e38f, 0.5f};
    return byte >= 224 ? hostile[byte % hostile.size()] : static_cast<float>(byte) * 1.75f;
}

// A scroll position or a wheel turn.
float AmountFrom(std::uint8_t byte)
{
    constexpr std::array<float, 16> amounts{0,    1,     -1,     3,        -3,        0.25f,      40,   -40,
                                            1e6f, 1e30f, -1e30f, Infinity, -Infinity, NotANumber, 2.5f, 300};
    return amounts[byte % amounts.size()];
}

int ValueFrom(std::uint8_t byte)
{
    constexpr std::array<int, 8> values{
        0, 50, 100, -1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1000};
    return values[byte % values.size()];
}

// A finite rectangle in the window, or one degenerate.
Rect AreaFrom(std::uint8_t place, std::uint8_t shape)
{
    const float left = static_cast<float>(place % 16) * 20;
    const float top = static_cast<float>(place >> 4) * 15;
    const float width = static_cast<float>(shape % 16) * 16;
    const float height = static_cast<float>(shape >> 4) * 12;
    return {left, top, left + width, top + height};
}

// Names a type for a generic lambda.
template <class Widget>
struct Tag {
    using Type = Widget;
};

class Scenario;

// A widget whose Draw and HandleAreaChange tell the scenario and then do
// its next deed, which may destroy it: nothing of it is touched after.
template <class Base>
class Hostile : public Base {
public:
    template <class... Args>
    Hostile(Scenario& owner, int id, Args&&... args) : Base(std::forward<Args>(args)...),
                                                       Owner(owner),
                                                       Id(id)
    {
    }

protected:
    void Draw() override;
    void HandleAreaChange() override;

private:
    Scenario& Owner;
    const int Id;
};

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Runs one step read from in; false once an invariant is broken.
    bool Step(Reader& in);
    const std::string& Failure() const { return FirstFailure; }

    // Called by the widgets' hooks.
    void Drawn(const GraphicObject& object);
    void Act(int id);

private:
    struct Node {
        Kind Shape;
        std::unique_ptr<GraphicObject> Object;
        // A scroll area's content layout.
        std::unique_ptr<Column> Lines;
        // The scroll area it is a row of, TopLevel, or Detached once that
        // scroll area is gone.
        int Container;
        std::deque<Deed> Deeds;
    };
    static constexpr int TopLevel = -1;
    static constexpr int Detached = -2;
    static constexpr int None = -3;
    static constexpr std::size_t MostNodes = 32;
    static constexpr int MostCreated = 128;
    static constexpr int DeepestNesting = 3;
    static constexpr int DeepestAreas = 3;

    // Keeps deeds from being done while it lives.
    class QuietScope {
    public:
        explicit QuietScope(Scenario& scenario) : Owner(scenario) { ++Owner.Quiet; }
        ~QuietScope() { --Owner.Quiet; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        Scenario& Owner;
    };

    void Fail(const std::string& what)
    {
        if (FirstFailure.empty()) {
            FirstFailure = what;
        }
    }
    void RunStep(Reader& in);

    void Create(Kind shape, int container, Rect area, std::uint8_t plane);
    std::unique_ptr<GraphicObject> Build(Kind shape, int id, GraphicObject* parent, const Rect& area, unsigned plane);
    void Connect(Kind shape, GraphicObject& object, int id);
    void Destroy(int id);
    int Select(std::uint8_t byte) const;
    int SelectArea(std::uint8_t byte) const;
    int DepthOf(int id) const;
    template <class Widget>
    Widget* As(int id) const;

    void Perform(int actor, Deed deed);
    void Pointer(std::uint8_t how, std::uint8_t x, std::uint8_t y);
    void Key(std::uint8_t which);
    void Scroll(int id, std::uint8_t x, std::uint8_t y);
    void SetValue(int id, std::uint8_t value);
    void SetRange(int id, std::uint8_t minimum, std::uint8_t maximum);

    void CheckAll();
    bool IsLive(const GraphicObject* object) const;

    std::ostream* SavedTrace;
    Application App;
    std::map<int, Node> Nodes;
    std::set<const GraphicObject*> LiveObjects;
    int Created = 0;
    int Quiet = 0;
    int Nesting = 0;
    clock_t Now = 1000000;
    std::string FirstFailure;
};

template <class Base>
void Hostile<Base>::Draw()
{
    Base::Draw();
    Owner.Drawn(*this);
    Owner.Act(Id);
}

template <class Base>
void Hostile<Base>::HandleAreaChange()
{
    const GraphicObject::Tracker self(*this);
    Base::HandleAreaChange();
    if (!self.Gone()) {
        Owner.Act(Id);
    }
}

Scenario::Scenario() : SavedTrace(TraceOutput())
{
    SetTraceOutput(nullptr);
    App.SetTimeSource([this] { return Now; });
}

Scenario::~Scenario()
{
    const QuietScope quiet(*this);
    while (!Nodes.empty()) {
        Destroy(Nodes.rbegin()->first);
    }
    SetTraceOutput(SavedTrace);
}

bool Scenario::Step(Reader& in)
{
    try {
        RunStep(in);
    } catch (const std::exception& error) {
        Fail(std::string("an exception: ") + error.what());
    } catch (...) {
        Fail("an exception");
    }
    if (FirstFailure.empty()) {
        CheckAll();
    }
    return FirstFailure.empty();
}

void Scenario::RunStep(Reader& in)
{
    switch (in.Byte() % 18) {
    case 0:
    case 1: {
        const auto shape = static_cast<Kind>(in.Byte() % static_cast<std::uint8_t>(Kind::Count));
        const std::uint8_t where = in.Byte();
        const std::uint8_t place = in.Byte();
        const std::uint8_t size = in.Byte();
        Create(shape, where % 2 == 0 ? TopLevel : SelectArea(where), AreaFrom(place, size), in.Byte() % 3);
        return;
    }
    case 2:
        Destroy(Select(in.Byte()));
        return;
    case 3: {
        const int id = Select(in.Byte());
        const int count = 1 + in.Byte() % 4;
        for (int deed = 0; deed < count; ++deed) {
            const Deed planned = ReadDeed(in);
            const auto node = Nodes.find(id);
            if (node != Nodes.end()) {
                node->second.Deeds.push_back(planned);
            }
        }
        return;
    }
    case 4:
    case 5:
    case 6: {
        const std::uint8_t how = in.Byte();
        const std::uint8_t x = in.Byte();
        Pointer(how, x, in.Byte());
        return;
    }
    case 7:
        Key(in.Byte());
        return;
    case 8:
    case 9:
        App.DrawGUI();
        return;
    case 10:
        App.SetTheme(in.Byte() % 2 == 0 ? Theme::Light() : Theme::Dark());
        return;
    case 11: {
        const int id = Select(in.Byte());
        const std::uint8_t place = in.Byte();
        const Rect area = AreaFrom(place, in.Byte());
        if (id >= 0) {
            Nodes.at(id).Object->SetArea(area);
        }
        return;
    }
    case 12: {
        const int id = SelectArea(in.Byte());
        const std::uint8_t x = in.Byte();
        Scroll(id, x, in.Byte());
        return;
    }
    case 13:
        if (auto* area = As<ScrollArea>(SelectArea(in.Byte()))) {
            area->UpdateContents();
        }
        return;
    case 14:
        Now += static_cast<clock_t>(in.Byte()) * 10;
        App.FireTimers();
        return;
    case 15: {
        const int id = Select(in.Byte());
        const bool visibility = in.Byte() % 2 == 0;
        if (id >= 0 && visibility) {
            Nodes.at(id).Object->SetVisible(!Nodes.at(id).Object->Visible);
        } else if (id >= 0) {
            Nodes.at(id).Object->SetEnabled(!Nodes.at(id).Object->IsEnabled());
        }
        return;
    }
    case 16: {
        const Deed deed = ReadDeed(in);
        Perform(Select(in.Byte()), deed);
        return;
    }
    default: {
        const int id = Select(in.Byte());
        App.SetFocus(id >= 0 ? Nodes.at(id).Object.get() : nullptr);
        return;
    }
    }
}

void Scenario::Create(Kind shape, int container, Rect area, std::uint8_t plane)
{
    if (Nodes.size() >= MostNodes || Created >= MostCreated || container == None ||
        (container >= 0 && DepthOf(container) >= DeepestAreas)) {
        return;
    }
    const int id = Created++;
    auto* holder = container >= 0 ? As<ScrollArea>(container) : nullptr;
    std::unique_ptr<GraphicObject> object =
        Build(shape, id, holder != nullptr ? &holder->Contents() : nullptr, area, plane);
    GraphicObject& built = *object;
    Node node{shape, std::move(object), nullptr, holder != nullptr ? container : TopLevel, {}};
    if (shape == Kind::Scroll) {
        node.Lines = std::make_unique<Column>();
        static_cast<ScrollArea&>(built).SetContentLayout(*node.Lines);
    }
    LiveObjects.insert(&built);
    Nodes.emplace(id, std::move(node));
    if (holder != nullptr) {
        Nodes.at(container).Lines->Add(built);
    }
    Connect(shape, built, id);
}

std::unique_ptr<GraphicObject> Scenario::Build(Kind shape, int id, GraphicObject* parent, const Rect& area,
                                               unsigned plane)
{
    // Each widget on the application, or inside the contents of a scroll area.
    const auto make = [&](auto kind, const auto&... details) -> std::unique_ptr<GraphicObject> {
        using Widget = Hostile<typename decltype(kind)::Type>;
        if (parent != nullptr) {
            return std::make_unique<Widget>(*this, id, area, plane, *parent, details...);
        }
        return std::make_unique<Widget>(*this, id, App, area, plane, details...);
    };
    const std::string caption = "Option " + std::to_string(id);
    switch (shape) {
    case Kind::Push:
        return make(Tag<PushButton>(), caption);
    case Kind::Check:
        return make(Tag<CheckBox>(), caption);
    case Kind::Radio:
        return make(Tag<RadioButton>(), caption);
    case Kind::Slide:
        return make(Tag<Slider>(), id % 2 == 0 ? Orientation::Horizontal : Orientation::Vertical);
    case Kind::Progress:
        return make(Tag<ProgressBar>());
    case Kind::Text:
        return make(Tag<Label>(), "A label that may be elided \u05e9\u05dc\u05d5\u05dd " + caption);
    default:
        return make(Tag<ScrollArea>());
    }
}

// Every signal of the widget does the widget's next deed.
void Scenario::Connect(Kind shape, GraphicObject& object, int id)
{
    const auto act = [this, id](void*) { Act(id); };
    switch (shape) {
    case Kind::Push:
    case Kind::Check:
    case Kind::Radio: {
        auto& button = static_cast<Button&>(object);
        for (const char* signal : {Button::Pressed, Button::Released, Button::Clicked}) {
            button.Connect(signal, act);
        }
        if (shape == Kind::Check) {
            button.Connect(CheckBox::Toggled, act);
        } else if (shape == Kind::Radio) {
            button.Connect(RadioButton::Toggled, act);
        }
        return;
    }
    case Kind::Slide:
        static_cast<Slider&>(object).Connect(Slider::ValueChanged, act);
        return;
    case Kind::Progress:
        static_cast<ProgressBar&>(object).Connect(ProgressBar::ValueChanged, act);
        return;
    case Kind::Scroll:
        static_cast<ScrollArea&>(object).Connect(ScrollArea::Scrolled, act);
        return;
    default:
        return;
    }
}

// Out of the scenario first, so that what its destruction sets off finds
// it gone; its rows are then detached, and its layout goes after it.
void Scenario::Destroy(int id)
{
    const auto found = Nodes.find(id);
    if (found == Nodes.end()) {
        return;
    }
    Node node = std::move(found->second);
    Nodes.erase(found);
    LiveObjects.erase(node.Object.get());
    for (auto& [row, held] : Nodes) {
        if (held.Container == id) {
            held.Container = Detached;
        }
    }
    node.Object.reset();
    node.Lines.reset();
}

int Scenario::Select(std::uint8_t byte) const
{
    if (Nodes.empty()) {
        return None;
    }
    auto node = Nodes.begin();
    std::advance(node, byte % Nodes.size());
    return node->first;
}

int Scenario::SelectArea(std::uint8_t byte) const
{
    std::vector<int> areas;
    for (const auto& [id, node] : Nodes) {
        if (node.Shape == Kind::Scroll) {
            areas.push_back(id);
        }
    }
    return areas.empty() ? None : areas[byte % areas.size()];
}

int Scenario::DepthOf(int id) const
{
    int depth = 0;
    for (auto node = Nodes.find(id); node != Nodes.end() && depth <= DeepestAreas;
         node = Nodes.find(node->second.Container)) {
        ++depth;
    }
    return depth;
}

template <class Widget>
Widget* Scenario::As(int id) const
{
    const auto node = Nodes.find(id);
    return node == Nodes.end() ? nullptr : dynamic_cast<Widget*>(node->second.Object.get());
}

void Scenario::Drawn(const GraphicObject& object)
{
    int depth = 0;
    for (const GraphicObject* step = &object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        if (!step->Visible) {
            Fail("a Draw ran under a hidden object");
        }
    }
}

void Scenario::Act(int id)
{
    const auto node = Nodes.find(id);
    if (Quiet > 0 || node == Nodes.end() || node->second.Deeds.empty()) {
        return;
    }
    const Deed deed = node->second.Deeds.front();
    node->second.Deeds.pop_front();
    Perform(id, deed);
}

void Scenario::Perform(int actor, Deed deed)
{
    const auto container = [&] {
        const auto node = Nodes.find(actor);
        return node == Nodes.end() ? None : node->second.Container;
    };
    const int other = Select(deed.Arg);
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
        App.SetTheme(deed.Arg % 2 == 0 ? Theme::Light() : Theme::Dark());
        return;
    case DeedKind::Scroll:
        Scroll(deed.Arg % 2 == 0 ? container() : SelectArea(deed.Arg), deed.Arg, deed.Arg >> 4);
        return;
    case DeedKind::Resize:
        if (other >= 0) {
            Nodes.at(other).Object->SetArea(AreaFrom(deed.Arg, static_cast<std::uint8_t>(deed.Arg * 7)));
        }
        return;
    case DeedKind::ToggleVisible:
        if (other >= 0) {
            GraphicObject& object = *Nodes.at(other).Object;
            object.SetVisible(!object.Visible);
        }
        return;
    case DeedKind::ToggleEnabled:
        if (other >= 0) {
            GraphicObject& object = *Nodes.at(other).Object;
            object.SetEnabled(!object.IsEnabled());
        }
        return;
    case DeedKind::SetValue:
        SetValue(other, deed.Arg >> 4);
        return;
    case DeedKind::SetRange:
        SetRange(other, deed.Arg, deed.Arg >> 3);
        return;
    case DeedKind::Check:
        if (auto* box = As<CheckBox>(other)) {
            box->SetChecked(!box->IsChecked());
        } else if (auto* radio = As<RadioButton>(other)) {
            radio->SetChecked(!radio->IsChecked());
        }
        return;
    case DeedKind::AddWidget:
        Create(static_cast<Kind>(deed.Arg % static_cast<std::uint8_t>(Kind::Count)),
               deed.Arg % 2 == 0 ? container() : TopLevel, AreaFrom(deed.Arg, 0x35), 0);
        return;
    case DeedKind::NestPointer:
    case DeedKind::NestKey:
    case DeedKind::NestPass:
        if (Nesting < DeepestNesting) {
            ++Nesting;
            if (deed.Kind == DeedKind::NestPointer) {
                Pointer(deed.Arg, static_cast<std::uint8_t>(deed.Arg * 13), static_cast<std::uint8_t>(deed.Arg * 7));
            } else if (deed.Kind == DeedKind::NestKey) {
                Key(deed.Arg);
            } else {
                App.DrawGUI();
            }
            --Nesting;
        }
        return;
    case DeedKind::UpdateContents:
        if (auto* area = As<ScrollArea>(container())) {
            area->UpdateContents();
        }
        return;
    case DeedKind::Focus:
        App.SetFocus(other >= 0 ? Nodes.at(other).Object.get() : nullptr);
        return;
    default:
        return;
    }
}

void Scenario::Pointer(std::uint8_t how, std::uint8_t x, std::uint8_t y)
{
    const float px = CoordinateFrom(x);
    const float py = CoordinateFrom(y);
    const unsigned button = (how >> 3) % 3;
    switch (how % 6) {
    case 0:
    case 1:
        App.PointerMoved(px, py);
        return;
    case 2:
        App.PointerPressed(px, py, button);
        return;
    case 3:
        App.PointerReleased(px, py, button);
        return;
    case 4:
        App.PointerScrolled(AmountFrom(x), AmountFrom(y));
        return;
    default:
        App.CancelHolds();
        return;
    }
}

void Scenario::Key(std::uint8_t which)
{
    constexpr std::array<int, 14> keys{
        Keys::Tab, Keys::Space, Keys::Enter,  Keys::KeypadEnter, Keys::Escape, Keys::Left, Keys::Right,
        Keys::Up,  Keys::Down,  Keys::PageUp, Keys::PageDown,    Keys::Home,   Keys::End,  Keys::A};
    const int key = keys[which % keys.size()];
    const unsigned modifiers = (which & 0x80) != 0 ? Modifiers::Shift : 0;
    if ((which & 0x40) != 0) {
        App.KeyReleased(key, modifiers);
    } else {
        App.KeyPressed(key, modifiers);
    }
}

void Scenario::Scroll(int id, std::uint8_t x, std::uint8_t y)
{
    auto* area = As<ScrollArea>(id);
    if (area != nullptr && (x & 0x80) != 0) {
        area->ScrollBy(AmountFrom(x), AmountFrom(y));
    } else if (area != nullptr) {
        area->ScrollTo(AmountFrom(x), AmountFrom(y));
    }
}

void Scenario::SetValue(int id, std::uint8_t value)
{
    if (auto* slider = As<Slider>(id)) {
        slider->SetValue(ValueFrom(value));
    } else if (auto* bar = As<ProgressBar>(id)) {
        bar->SetValue(ValueFrom(value));
    }
}

void Scenario::SetRange(int id, std::uint8_t minimum, std::uint8_t maximum)
{
    if (auto* slider = As<Slider>(id)) {
        slider->SetRange(ValueFrom(minimum), ValueFrom(maximum));
    } else if (auto* bar = As<ProgressBar>(id)) {
        bar->SetRange(ValueFrom(minimum), ValueFrom(maximum));
    }
}

// Whether the object is a widget of the scenario or lies inside one.
bool Scenario::IsLive(const GraphicObject* object) const
{
    int depth = 0;
    for (const GraphicObject* step = object; step != nullptr && depth < 64; step = step->ParentObject(), ++depth) {
        if (LiveObjects.count(step) != 0) {
            return true;
        }
    }
    return object == nullptr;
}

void Scenario::CheckAll()
{
    const QuietScope quiet(*this);
    if (!IsLive(App.Hovered()) || !IsLive(App.PointerGrab()) || !IsLive(App.Focus())) {
        Fail("the hover, the grab or the focus names an object that is gone");
    }
    for (const auto& [id, node] : Nodes) {
        const std::string which = "widget " + std::to_string(id);
        if (const auto* slider = dynamic_cast<const Slider*>(node.Object.get())) {
            if (slider->Value() < slider->Minimum() || slider->Value() > slider->Maximum()) {
                Fail(which + ": a slider's value out of its range");
            }
        } else if (const auto* bar = dynamic_cast<const ProgressBar*>(node.Object.get())) {
            if (bar->Value() < bar->Minimum() || bar->Value() > bar->Maximum()) {
                Fail(which + ": a progress bar's value out of its range");
            }
        } else if (const auto* area = dynamic_cast<const ScrollArea*>(node.Object.get())) {
            if (!(area->ScrollX() >= 0 && area->ScrollX() <= area->MaximumScrollX() && area->ScrollY() >= 0 &&
                  area->ScrollY() <= area->MaximumScrollY())) {
                Fail(which + ": a scroll position of " + std::to_string(area->ScrollX()) + ", " +
                     std::to_string(area->ScrollY()) + " out of its range");
            }
        }
    }
}

}  // namespace

std::string CheckWidgetScenario(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    std::string failure;
    {
        Scenario scenario;
        while (!in.Done() && scenario.Step(in)) {}
        failure = scenario.Failure();
    }
    return failure;
}

}  // namespace mox::GUI::Testing
