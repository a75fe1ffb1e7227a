/*
 * Translates between row numbers and places in a tree, keeping a Branch for the root and for each
 * expanded node. At and Collapse walk down the branches to find a row; the model's notices start
 * from a node instead, which Find looks up in the Expanded map, and Start and Within turn it into
 * a row. The branches own one another through Open, while the map only points at them, so both
 * must change together. Each change of size goes up through Grow, so that a branch's Rows stays
 * the full count of rows below it.
 */
#include <gui/TreeRows.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace mox::GUI::Implementation {

TreeRows::TreeRows()
{
    Reset(0);
}

void TreeRows::Reset(std::size_t rootChildren)
{
    Expanded.clear();
    Root.Open.clear();
    Root.Children = rootChildren;
    Root.Rows = rootChildren;
}

std::size_t TreeRows::Count() const
{
    return Root.Rows;
}

// Down from the root: in each branch, the expanded children before the row
// take their rows, the collapsed ones one each.
TreeRows::Place TreeRows::At(const TreeModel& model, std::size_t row) const
{
    // Say the root has 5 children and child 1 is expanded with 3 of its own. Row 3 lies within 2
    // to 4, so the walk enters child 1 with within = 3 - 2 = 1, its second child. Row 6 is past
    // them: taken becomes 3, and the row is the root's child 6 - 3 = 3.
    const Branch* branch = &Root;
    std::size_t within = row;
    for (;;) {
        std::size_t taken = 0;
        const Branch* into = nullptr;
        for (const std::unique_ptr<Branch>& open : branch->Open) {
            const std::size_t start = open->Index + taken;
            if (within < start) {
                break;
            }
            if (within == start) {
                return {open->Id, branch->Id, open->Index, branch->Depth, true};
            }
            if (within <= start + open->Rows) {
                within -= start + 1;
                into = open.get();
                break;
            }
            taken += open->Rows;
        }
        if (into == nullptr) {
            const std::size_t index = within - taken;
            return {model.Child(branch->Id, index), branch->Id, index, branch->Depth, false};
        }
        branch = into;
    }
}

std::optional<std::size_t> TreeRows::RowOf(Node parent, std::size_t index) const
{
    const Branch* branch = Find(parent);
    if (branch == nullptr || index >= branch->Children) {
        return std::nullopt;
    }
    return Start(*branch) + Within(*branch, index);
}

bool TreeRows::IsExpanded(Node node) const
{
    return Expanded.count(node) != 0;
}

std::optional<std::size_t> TreeRows::RowOfExpanded(Node node) const
{
    // The root has no row of its own: its Start is 0, and taking 1 from that would wrap round.
    const Branch* branch = node == TreeModel::Root ? nullptr : Find(node);
    if (branch == nullptr) {
        return std::nullopt;
    }
    return Start(*branch) - 1;
}

std::size_t TreeRows::RowsBelow(Node node) const
{
    const Branch* branch = node == TreeModel::Root ? nullptr : Find(node);
    return branch != nullptr ? branch->Rows : 0;
}

TreeRows::Span TreeRows::Expand(const TreeModel& model, std::size_t row, std::size_t children)
{
    const Place place = At(model, row);
    // The second test catches a node that the model also gives at another place: the map has room
    // for one branch per node.
    if (place.Expanded || IsExpanded(place.Id)) {
        throw std::logic_error("TreeRows::Expand: the node is expanded already");
    }
    // Find can't fail here, since At comes only through the root and branches that the map knows.
    Branch& parent = *Find(place.Parent);
    auto branch = std::make_unique<Branch>();
    branch->Id = place.Id;
    branch->Up = &parent;
    branch->Index = place.Index;
    branch->Depth = place.Depth + 1;
    branch->Children = children;
    branch->Rows = children;
    // Inserting at OpenFrom keeps Open sorted by Index. The branches live on the heap, so the
    // pointers in the map and in Up stay good when the vector moves its elements.
    Branch& made = **parent.Open.insert(OpenFrom(parent, place.Index), std::move(branch));
    Expanded.emplace(place.Id, &made);
    // From the parent up, as the new branch already counts its own children in Rows.
    Grow(parent, children, true);
    return {row + 1, children};
}

TreeRows::Span TreeRows::Collapse(std::size_t row)
{
    const Branch* parent = &Root;
    for (;;) {
        // The expanded child of parent whose rows hold row, if any.
        std::size_t taken = 0;
        // Unlike At, this compares whole row numbers, so row stays unchanged on the way down and
        // no model is needed.
        const std::size_t start = Start(*parent);
        bool deeper = false;
        for (const std::unique_ptr<Branch>& open : parent->Open) {
            const std::size_t at = start + open->Index + taken;
            if (row == at) {
                Branch& up = *open->Up;
                // Rows is copied and the map entries are dropped first, because the erase destroys
                // the branch and all those below it.
                const std::size_t rows = open->Rows;
                Forget(*open);
                up.Open.erase(OpenFrom(up, open->Index));
                Grow(up, rows, false);
                return {row + 1, rows};
            }
            if (row > at && row <= at + open->Rows) {
                parent = open.get();
                deeper = true;
                break;
            }
            taken += open->Rows;
        }
        if (!deeper) {
            throw std::logic_error("TreeRows::Collapse: the row is not expanded");
        }
    }
}

std::optional<TreeRows::Span> TreeRows::Insert(Node parent, std::size_t first, std::size_t count)
{
    Branch* branch = Find(parent);
    if (branch == nullptr || count == 0) {
        return std::nullopt;
    }
    first = std::min(first, branch->Children);
    // Expanded children at or after first move on by count. Within is not disturbed by this, as it
    // counts only those before first: with child 1 expanded over 3 rows, 2 children inserted at 2
    // come at row 2 + 3 = 5.
    for (auto open = OpenFrom(*branch, first); open != branch->Open.end(); ++open) {
        (*open)->Index += count;
    }
    branch->Children += count;
    Grow(*branch, count, true);
    return Span{Start(*branch) + Within(*branch, first), count};
}

std::optional<TreeRows::Span> TreeRows::Remove(Node parent, std::size_t first, std::size_t count)
{
    Branch* branch = Find(parent);
    if (branch == nullptr || first >= branch->Children || count == 0) {
        return std::nullopt;
    }
    // The difference can't wrap, since first is below Children, and first + count now stays within
    // Children.
    count = std::min(count, branch->Children - first);
    const std::size_t row = Start(*branch) + Within(*branch, first);
    const auto from = OpenFrom(*branch, first);
    const auto to = OpenFrom(*branch, first + count);
    // A removed child takes its shown descendants along: removing children 1 and 2, where child 1
    // has 3 rows below it, removes 2 + 3 = 5 rows.
    std::size_t rows = count;
    for (auto open = from; open != to; ++open) {
        rows += (*open)->Rows;
        Forget(**open);
    }
    const auto after = branch->Open.erase(from, to);
    for (auto open = after; open != branch->Open.end(); ++open) {
        (*open)->Index -= count;
    }
    branch->Children -= count;
    Grow(*branch, rows, false);
    return Span{row, rows};
}

// Each child moves with the rows below it, as a block: the blocks are laid
// out again in the children's new order.
std::vector<std::size_t> TreeRows::Reorder(Node parent, const std::vector<std::size_t>& order)
{
    Branch* branch = Find(parent);
    if (branch == nullptr || order.size() != branch->Children) {
        return {};
    }
    const std::size_t children = branch->Children;
    // Take three children, the first with 2 rows below it, and the order {2, 0, 1}. The lengths
    // are {3, 1, 1}, the old starts {0, 3, 4} and byNewPlace {1, 2, 0}, which gives the rows {2,
    // 3, 4, 0, 1}. The order has to be a permutation, as its entries serve as indexes.
    std::vector<std::size_t> length(children, 1);
    for (const std::unique_ptr<Branch>& open : branch->Open) {
        length[open->Index] += open->Rows;
    }
    std::vector<std::size_t> oldStart(children);
    std::vector<std::size_t> byNewPlace(children);
    std::size_t at = Start(*branch);
    for (std::size_t child = 0; child < children; ++child) {
        oldStart[child] = at;
        at += length[child];
        byNewPlace[order[child]] = child;
    }
    // Rows outside this parent's blocks keep their numbers, so the result starts as the identity.
    // The blocks fill the same stretch as before, and no Rows count changes.
    std::vector<std::size_t> rows(Count());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = row;
    }
    at = Start(*branch);
    for (const std::size_t child : byNewPlace) {
        for (std::size_t step = 0; step < length[child]; ++step) {
            rows[oldStart[child] + step] = at + step;
        }
        at += length[child];
    }
    for (const std::unique_ptr<Branch>& open : branch->Open) {
        open->Index = order[open->Index];
    }
    // Within and OpenFrom rely on Open being sorted by Index, which the new indexes may have
    // upset.
    std::sort(branch->Open.begin(), branch->Open.end(),
              [](const std::unique_ptr<Branch>& a, const std::unique_ptr<Branch>& b) { return a->Index < b->Index; });
    return rows;
}

TreeRows::Branch* TreeRows::Find(Node node)
{
    return const_cast<Branch*>(std::as_const(*this).Find(node));
}

const TreeRows::Branch* TreeRows::Find(Node node) const
{
    if (node == TreeModel::Root) {
        return &Root;
    }
    const auto found = Expanded.find(node);
    return found != Expanded.end() ? found->second : nullptr;
}

std::size_t TreeRows::Within(const Branch& branch, std::size_t index)
{
    std::size_t row = index;
    for (const std::unique_ptr<Branch>& open : branch.Open) {
        // Stops at the child itself, so the rows below it, which come after its own row, are not
        // counted.
        if (open->Index >= index) {
            break;
        }
        row += open->Rows;
    }
    return row;
}

std::size_t TreeRows::Start(const Branch& branch) const
{
    if (branch.Up == nullptr) {
        return 0;
    }
    // The first child comes right after the branch's own row, hence the 1; the recursion ends at
    // the root, which has no row.
    return Start(*branch.Up) + Within(*branch.Up, branch.Index) + 1;
}

void TreeRows::Grow(Branch& branch, std::size_t rows, bool more)
{
    // Starts with branch itself and goes on to the root, because the rows below a node are also
    // below each of its ancestors.
    for (Branch* up = &branch; up != nullptr; up = up->Up) {
        up->Rows = more ? up->Rows + rows : up->Rows - rows;
    }
}

void TreeRows::Forget(const Branch& branch)
{
    // Clears only the map, for the branch and everything expanded below it; the caller then erases
    // the branch from its parent's Open.
    Expanded.erase(branch.Id);
    for (const std::unique_ptr<Branch>& open : branch.Open) {
        Forget(*open);
    }
}

std::vector<std::unique_ptr<TreeRows::Branch>>::iterator TreeRows::OpenFrom(Branch& branch, std::size_t first)
{
    // The first expanded child with Index >= first, or the end when there is none.
    return std::lower_bound(branch.Open.begin(), branch.Open.end(), first,
                            [](const std::unique_ptr<Branch>& open, std::size_t index) { return open->Index < index; });
}

}  // namespace mox::GUI::Implementation
