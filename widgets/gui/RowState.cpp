/*
 * Compares row states so that unchanged rows need no new binding.
 */
#include <gui/RowState.h>

namespace mox::GUI {

bool RowState::operator==(const RowState& other) const
{
    return Row == other.Row && Selected == other.Selected && Current == other.Current;
}

}  // namespace mox::GUI
