#ifndef MOX_GUI_ABSTRACTSPINBOX_H
#define MOX_GUI_ABSTRACTSPINBOX_H

#include <gui/AccessibleInterfaces.h>
#include <gui/Export.h>
#include <gui/GraphicObject.h>
#include <gui/NotchCounter.h>
#include <gui/TextField.h>
#include <gui/Timer.h>

#include <optional>
#include <string>
#include <string_view>

namespace mox::GUI {

struct Theme;

namespace Implementation {

// What the spin boxes share, as Qt's QAbstractSpinBox: a text field that
// shows a value between a prefix and a suffix ("50 %"), with a button that
// steps it up and one that steps it down at its right.
//
// Typing is checked as it goes, as in Qt: an edit that no further typing
// could make a value in the range (a letter, a number past the maximum) is
// refused and the text stays as it was; a text that is a value in the
// range takes it at once; any other (empty, a lone "-") is kept while the
// field has the focus and never taken. When the field loses the focus or
// Enter is pressed, it shows the value again, as the last valid one.
//
// With the focus in the field: Up and Down step, Page Up and Page Down
// step ten times; holding a key repeats it. Each notch of the wheel over it
// steps once. Pressing a button steps, and holding it steps again after a
// pause, every 80 milliseconds, while the pointer stays on it. After a step
// the value's digits are selected, so typing replaces them; Tab into the
// field selects them too. At an end a step stops there, or with wrapping
// goes round to the other end, as Qt's does: from the maximum to the
// minimum and back.
//
// Assistive technologies see a spin button, named by the label beside it,
// with its value (AccessibleValue, which each spin box gives) and the text
// it shows (AccessibleText, read only: the value is set as a value), and
// not its field.
class MOX_GUI_API AbstractSpinBox : public GraphicObject, public AccessibleValue, public AccessibleText {
public:
    ~AbstractSpinBox() override;

    // The text shown, prefix, value and suffix, or what is being typed.
    const std::string& Text() const;
    const std::string& Prefix() const;
    void SetPrefix(std::string prefix);
    const std::string& Suffix() const;
    void SetSuffix(std::string suffix);
    // Whether a step past an end goes round to the other end.
    bool Wraps() const;
    void SetWrapping(bool wraps);
    // Steps as Up and Down do.
    void StepUp();
    void StepDown();

    // The field that is edited and takes the focus, and where the buttons are.
    const TextField& Field() const;
    mox::GUI::Rectangle UpButtonArea() const;
    mox::GUI::Rectangle DownButtonArea() const;

    // A text field's height; as wide as the longest value with the prefix,
    // the suffix and the buttons, and wider if the layout likes.
    SizeHint Hint() const override;
    void Describe(AccessibleDescription& about) const override;
    std::string AccessibleTextContent() const override;
    std::size_t AccessibleCaret() const override;
    std::size_t AccessibleAnchor() const override;
    bool SelectAccessibleText(std::size_t anchor, std::size_t caret) override;
    std::optional<std::size_t> AccessibleOffsetAt(float x, float y) const override;
    mox::GUI::Rectangle AccessibleCharacterArea(std::size_t offset) const override;

protected:
    // What a text, with the prefix and suffix taken off, is to the value.
    enum class Validity { Invalid, Intermediate, Acceptable };

    AbstractSpinBox(mox::GUI::Application& app, const mox::GUI::Rectangle& area, unsigned plane);
    AbstractSpinBox(const mox::GUI::Rectangle& area, unsigned plane, GraphicObject& parent);

    // The derived spin box's values: what a text says, taking what it says,
    // stepping, and showing a value. Taking and stepping may emit, and a
    // callback may destroy the spin box.
    virtual Validity Validate(std::string_view number) const = 0;
    virtual void Take(std::string_view number) = 0;
    virtual void StepValueBy(int steps) = 0;
    // Whether a step up (or down) would change the value.
    virtual bool CanStep(bool up) const = 0;
    // The value as it is shown between the prefix and the suffix.
    virtual std::string ValueText() const = 0;
    // The longest texts of values in the range, for the hint.
    virtual std::string WidestValueText() const = 0;
    // Shows the value, after the derived spin box changed it.
    void ShowValue();
    // A step to the value to, from the value from, in a range: clamped, or
    // with wrapping round from the end it was at, as Qt bounds it.
    template <class Value>
    Value Bound(Value to, Value from, Value minimum, Value maximum) const;
    // What a text is to a range, as Qt judges it: value is the number the
    // text reads as, if any, and start tells a text that is no number yet
    // but could begin one (empty, a sign, a sign and a point).
    template <class Value>
    Validity Judge(std::string_view number, std::optional<Value> value, bool start, Value minimum, Value maximum) const;
    // Whether a step up (or down) from current would change it.
    template <class Value>
    bool CanStepFrom(Value current, Value minimum, Value maximum, bool up) const;
    // Sets current to value, shows it if show (else only redraws), and
    // emits signal when it changed; a callback may destroy the spin box.
    template <class Value>
    void Assign(Value& current, Value value, bool show, const char* signal);

    void Draw() override;
    bool HandlePointerPress(const PointerEvent& event) override;
    bool HandlePointerRelease(const PointerEvent& event) override;
    bool HandlePointerMove(const PointerEvent& event) override;
    void HandlePointerCancel() override;
    void HandlePointerLeave() override;
    bool HandlePointerScroll(const ScrollEvent& event) override;
    bool HandleKeyPress(const KeyEvent& event) override;
    void HandleTabFocusWithin(GraphicObject& focus) override;
    void HandleAreaChange() override;

private:
    // The field, which tells its spin box when it loses the focus.
    class Entry : public TextField {
    public:
        explicit Entry(AbstractSpinBox& owner);

    protected:
        void HandleFocus(bool gained) override;

    private:
        AbstractSpinBox& Owner;
    };

    enum class Arrow { None, Up, Down };

    void Start();
    // The text without the prefix and the suffix, and with no spaces around.
    std::string_view Stripped(std::string_view text) const;
    void Interpret();
    void Finish();
    bool StepBy(int steps);
    void SelectValue();
    void Repeat();
    void StopHold();
    Arrow ArrowAt(float x, float y) const;
    // The buttons' width in the area, and in the hint.
    float ButtonWidth(const Theme& theme) const;
    static float ButtonColumn(const Theme& theme);
    mox::GUI::Rectangle FieldArea() const;
    // Where the field's coordinates have their origin in the spin box's.
    Point FieldOrigin() const;
    void DrawButton(const Theme& theme, Arrow which, const mox::GUI::Rectangle& area);

    Entry Editor;
    Timer Repeating;
    std::string PrefixText;
    std::string SuffixText;
    bool Wrapping = false;
    // While the spin box itself sets the field's text, which is then no typing.
    bool Showing = false;
    Arrow Held = Arrow::None;
    bool PointerOnHeld = false;
    Arrow HoveredArrow = Arrow::None;
    NotchCounter Wheel;
};

}  // namespace Implementation

}  // namespace mox::GUI

#include <gui/AbstractSpinBox.inl>

#endif
