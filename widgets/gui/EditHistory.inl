#include <algorithm>
#include <utility>

namespace mox::GUI::Implementation {

// Grows the capacity as push_back would, so that the push_back after it
// cannot fail.
template <class Element>
void MakeRoomForOneMore(std::vector<Element>& elements)
{
    if (elements.size() == elements.capacity()) {
        elements.reserve(std::max<std::size_t>(8, 2 * elements.capacity()));
    }
}

constexpr std::size_t EndAfter(std::size_t at, std::string_view text)
{
    return at + text.size();
}

template <class Position>
void EditHistory<Position>::Prepare()
{
    MakeRoomForOneMore(Done);
}

template <class Position>
void EditHistory<Position>::Record(Step step)
{
    Undone.clear();
    if (Merges(step)) {
        Step& last = Done.back();
        if (step.Kind == EditGrouping::Typing) {
            last.Inserted += step.Inserted;
        } else if (step.Kind == EditGrouping::DeletingBackward) {
            last.Removed.insert(0, step.Removed);
            last.From = step.From;
        } else {
            last.Removed += step.Removed;
        }
        last.CaretAfter = step.CaretAfter;
        last.AnchorAfter = step.AnchorAfter;
    } else {
        step.Serial = ++Serials;
        Done.push_back(std::move(step));
    }
    GroupOpen = true;
}

template <class Position>
typename EditHistory<Position>::Step* EditHistory<Position>::Last()
{
    return Done.empty() ? nullptr : &Done.back();
}

template <class Position>
void EditHistory<Position>::Clear()
{
    Done.clear();
    Undone.clear();
    GroupOpen = false;
    Empty = ++Serials;
}

template <class Position>
template <class Apply>
bool EditHistory<Position>::Replay(bool back, Apply apply)
{
    std::vector<Step>& from = back ? Done : Undone;
    std::vector<Step>& to = back ? Undone : Done;
    if (from.empty()) {
        return false;
    }
    MakeRoomForOneMore(to);
    apply(std::as_const(from.back()));
    to.push_back(std::move(from.back()));
    from.pop_back();
    GroupOpen = false;
    return true;
}

template <class Position>
std::uint64_t EditHistory<Position>::State() const
{
    return Done.empty() ? Empty : Done.back().Serial;
}

template <class Position>
bool EditHistory<Position>::Merges(const Step& step) const
{
    if (!GroupOpen || Done.empty() || Done.back().Kind != step.Kind) {
        return false;
    }
    const Step& last = Done.back();
    switch (step.Kind) {
    case EditGrouping::Typing:
        return step.Removed.empty() && step.From == EndAfter(last.From, last.Inserted) &&
            !StartsAWord(last.Inserted, step.Inserted);
    case EditGrouping::DeletingBackward:
        return EndAfter(step.From, step.Removed) == last.From;
    case EditGrouping::DeletingForward:
        return step.From == last.From;
    case EditGrouping::Other:
        break;
    }
    return false;
}

}  // namespace mox::GUI::Implementation
