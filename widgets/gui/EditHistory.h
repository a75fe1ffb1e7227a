#ifndef MOX_GUI_EDITHISTORY_H
#define MOX_GUI_EDITHISTORY_H

#include <gui/Export.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox::GUI::Implementation {

// How an edit joins the undo step before it.
enum class EditGrouping { Typing, DeletingBackward, DeletingForward, Other };

// One replacement of Removed by Inserted at From, with the caret and the
// anchor before and after it, and the step's number (see State).
template <class Position>
struct EditStep {
    EditGrouping Kind;
    Position From;
    std::string Removed;
    std::string Inserted;
    Position CaretBefore;
    Position AnchorBefore;
    Position CaretAfter;
    Position AnchorAfter;
    std::uint64_t Serial = 0;
};

// Where a text inserted at an offset ends; a history of other positions
// finds an EndAfter of theirs beside them.
constexpr std::size_t EndAfter(std::size_t at, std::string_view text);

// Whether typed text after before starts a new word: a character that is no
// space after a space.
MOX_GUI_API bool StartsAWord(std::string_view before, std::string_view typed);

// The undo and redo steps of a text being edited, as the text field and the
// text edit group them: typing after typing, up to the start of a new word,
// and deleting on in the same direction make one step while the group is
// open, from an edit until the caret moves on its own (Close). Each step
// has a number, and so has the state with none done, so that an editor can
// tell whether its text is the one it saved.
//
// Room is made before the text changes (Prepare, and Replay's own), so
// that an edit that fails leaves the history as it was.
template <class Position>
class EditHistory {
public:
    using Step = EditStep<Position>;

    bool CanUndo() const { return !Done.empty(); }
    bool CanRedo() const { return !Undone.empty(); }
    // Makes room for the step that Record will take.
    void Prepare();
    // Takes the step of an edit made, merged into the last one when it
    // groups with it; the steps to redo go.
    void Record(Step step);
    // The last step done, or null.
    Step* Last();
    // Ends the step being gathered: what comes next is a step of its own.
    void Close() { GroupOpen = false; }
    // Forgets every step; the state with none done gets a new number.
    void Clear();
    // Calls apply(step) for the last step done (back, to undo it) or undone
    // (to redo it), which changes the text as the step says, and moves the
    // step across. Returns whether there was one.
    template <class Apply>
    bool Replay(bool back, Apply apply);
    // The number of the state the text is in: its last step done's, or the
    // state with none done.
    std::uint64_t State() const;

private:
    bool Merges(const Step& step) const;

    std::vector<Step> Done;
    std::vector<Step> Undone;
    bool GroupOpen = false;
    std::uint64_t Serials = 0;
    std::uint64_t Empty = 0;
};

}  // namespace mox::GUI::Implementation

#include <gui/EditHistory.inl>

#endif
