/*
 * Builds a dialog around one wrapped text and a row of answer buttons chosen by a bit mask, then
 * picks which button Enter and Escape press. The constructor does this wiring once; the other
 * methods pass through to the label or the dialog.
 */
#include <gui/MessageBox.h>

#include <utility>

namespace mox::GUI {

namespace {

struct Answer {
    MessageBox::Button Value;
    const char* Text;
};

// In the order they stand, the affirmative one last, on the right.
constexpr Answer Answers[] = {
    {MessageBox::Cancel, "Cancel"},
    {MessageBox::No, "No"},
    {MessageBox::Yes, "Yes"},
    {MessageBox::Ok, "OK"},
};

}  // namespace

MessageBox::MessageBox(mox::GUI::Application& app, std::string title, std::string text, int buttons)
    : Dialog(app, std::move(title)),
      Message(Contents(), std::move(text))
{
    Message.SetOverflow(Label::Overflow::Wrap);
    Lines.Add(Message, 1);
    SetContentLayout(Lines);
    // Unknown bits alone count as none: 16 & 15 is 0, so the box gets OK and can be answered.
    const int asked = (buttons & (Ok | Cancel | Yes | No)) != 0 ? buttons : Ok;
    PushButton* only = nullptr;
    int count = 0;
    for (const Answer& answer : Answers) {
        if ((asked & answer.Value) != 0) {
            only = &AddButton(answer.Text, answer.Value);
            ++count;
        }
    }
    SetDefaultButton(ButtonOf(Ok) != nullptr ? ButtonOf(Ok) : ButtonOf(Yes));
    PushButton* const escape = ButtonOf(Cancel) != nullptr ? ButtonOf(Cancel) : ButtonOf(No);
    // With OK and Yes (5) there is neither Cancel nor No and count is 2, so no button stands for
    // Escape.
    SetCancelButton(escape != nullptr ? escape : count == 1 ? only : nullptr);
}

const std::string& MessageBox::Text() const
{
    return Message.Text();
}

void MessageBox::SetText(std::string text)
{
    Message.SetText(std::move(text));
}

PushButton* MessageBox::ButtonOf(Button answer) const
{
    return FindButton(answer);
}

void MessageBox::Describe(AccessibleDescription& about) const
{
    Dialog::Describe(about);
    about.Role = AccessibleRole::Alert;
}

}  // namespace mox::GUI
