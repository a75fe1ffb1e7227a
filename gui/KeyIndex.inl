#include <algorithm>
#include <cassert>
#include <iterator>
#include <type_traits>
#include <utility>

namespace mox::GUI::Implementation {

namespace KeyIndexDetail {

template <class Array>
auto At(Array& items, std::size_t index)
{
    return std::next(items.begin(), static_cast<std::ptrdiff_t>(index));
}

// Asks for the cache lines of a node's keys at once, so that a search
// among them waits for memory once rather than at each step.
template <class NodeType>
void FetchKeys(const NodeType& node, std::size_t keysBytes)
{
    constexpr std::size_t line = 64;
    const auto* start = reinterpret_cast<const char*>(&node);
    const auto* end = reinterpret_cast<const char*>(&node.Count) + sizeof node.Count + keysBytes;
    for (const char* address = start; address < end; address += line) {
        __builtin_prefetch(address);
    }
}

// Puts item at position among the first count elements, which leave room.
template <class Array, class Item>
void InsertAt(Array& items, std::size_t count, std::size_t position, Item&& item)
{
    std::move_backward(At(items, position), At(items, count), At(items, count + 1));
    items[position] = std::forward<Item>(item);
}

// Takes out the element at position among the first count.
template <class Array>
void EraseAt(Array& items, std::size_t count, std::size_t position)
{
    std::move(At(items, position + 1), At(items, count), At(items, position));
}

// The first of the first count keys that does not go before key.
template <class Compare, class Array, class Key>
std::size_t LowerBoundIn(const Array& keys, std::size_t count, const Key& key)
{
    const auto first = keys.begin();
    return static_cast<std::size_t>(std::lower_bound(first, At(keys, count), key, Compare{}) - first);
}

}  // namespace KeyIndexDetail

template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Slot KeyIndex<Key, Value, Compare>::LowerBound(const Key& key, Slot* previous,
                                                                                       Finger* finger)
{
    const auto at = [](auto& keys, auto& values, std::size_t index) -> Slot { return {&keys[index], &values[index]}; };
    if (Height == 0) {
        const std::size_t position = KeyIndexDetail::LowerBoundIn<Compare>(InlineKeys, Count, key);
        if (previous != nullptr) {
            *previous = position == 0 ? Slot{nullptr, nullptr} : at(InlineKeys, InlineValues, position - 1);
        }
        if (finger != nullptr) {
            finger->Position = position;
        }
        return position == Count ? Slot{nullptr, nullptr} : at(InlineKeys, InlineValues, position);
    }
    Path local;
    Path& path = finger != nullptr ? finger->Way : local;
    Leaf& leaf = Descend(key, path);
    const std::size_t position = KeyIndexDetail::LowerBoundIn<Compare>(leaf.Keys, leaf.Count, key);
    if (previous != nullptr) {
        *previous = position == 0 ? LastBefore(path) : at(leaf.Keys, leaf.Values, position - 1);
    }
    if (finger != nullptr) {
        finger->Found = &leaf;
        finger->Position = position;
    }
    return position == leaf.Count ? FirstAfter(path) : at(leaf.Keys, leaf.Values, position);
}

template <class Key, class Value, class Compare>
Value* KeyIndex<Key, Value, Compare>::Find(const Key& key)
{
    const Slot slot = LowerBound(key);
    if (slot.key == nullptr || Before(key, *slot.key)) {
        return nullptr;
    }
    return slot.value;
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::Insert(const Key& key, const Value& value)
{
    Finger finger;
    LowerBound(key, nullptr, &finger);
    InsertAt(finger, key, value);
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::InsertAt(const Finger& finger, const Key& key, const Value& value)
{
    static_assert(std::is_nothrow_copy_assignable_v<Key> && std::is_nothrow_copy_assignable_v<Value>);
    const std::size_t position = finger.Position;
    if (Height == 0 && Count < Inline) {
        KeyIndexDetail::InsertAt(InlineKeys, Count, position, key);
        KeyIndexDetail::InsertAt(InlineValues, Count, position, value);
        ++Count;
        return;
    }
    Leaf* leaf = finger.Found;
    if (Height == 0) {
        auto first = std::make_unique<Leaf>();
        std::copy(InlineKeys.begin(), InlineKeys.end(), first->Keys.begin());
        std::copy(InlineValues.begin(), InlineValues.end(), first->Values.begin());
        first->Count = Inline;
        leaf = first.get();
        Root = std::move(first);
        Height = 1;
    }
    if (leaf->Count == Width) {
        InsertSplitting(key, value, *leaf, position, finger.Way);
    } else {
        KeyIndexDetail::InsertAt(leaf->Keys, leaf->Count, position, key);
        KeyIndexDetail::InsertAt(leaf->Values, leaf->Count, position, value);
        ++leaf->Count;
    }
    ++Count;
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::Erase(const Key& key) noexcept
{
    if (Height == 0) {
        const std::size_t position = KeyIndexDetail::LowerBoundIn<Compare>(InlineKeys, Count, key);
        KeyIndexDetail::EraseAt(InlineKeys, Count, position);
        KeyIndexDetail::EraseAt(InlineValues, Count, position);
        --Count;
        return;
    }
    Path path;
    Leaf& leaf = Descend(key, path);
    const std::size_t position = KeyIndexDetail::LowerBoundIn<Compare>(leaf.Keys, leaf.Count, key);
    assert(position < leaf.Count && !Before(key, leaf.Keys[position]));
    KeyIndexDetail::EraseAt(leaf.Keys, leaf.Count, position);
    KeyIndexDetail::EraseAt(leaf.Values, leaf.Count, position);
    --leaf.Count;
    --Count;
    if (leaf.Count == 0) {
        Prune(path);
    }
}

template <class Key, class Value, class Compare>
template <class Visit>
void KeyIndex<Key, Value, Compare>::VisitEach(Visit visit) const
{
    if (Height == 0) {
        for (std::size_t index = 0; index < Count; ++index) {
            visit(InlineKeys[index], InlineValues[index]);
        }
        return;
    }
    // Leaf after leaf, each found from the largest key of the one before.
    for (const Leaf* leaf = &LeftmostLeaf(*Root, Height); leaf != nullptr;) {
        for (std::size_t index = 0; index < leaf->Count; ++index) {
            visit(leaf->Keys[index], leaf->Values[index]);
        }
        Path path;
        Descend(leaf->Keys[leaf->Count - 1], path);
        const Slot next = FirstAfter(path);
        leaf = nullptr;
        if (next.key != nullptr) {
            Path nextPath;
            leaf = &Descend(*next.key, nextPath);
        }
    }
}

template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Leaf& KeyIndex<Key, Value, Compare>::Descend(const Key& key, Path& path) const
{
    path.Depth = 0;
    Node* node = Root.get();
    for (std::size_t level = 1; level < Height; ++level) {
        auto* inner = static_cast<Inner*>(node);
        // The last child takes every key past the other bounds.
        const std::size_t taken = KeyIndexDetail::LowerBoundIn<Compare>(inner->Bounds, inner->Count - 1, key);
        path.Nodes[path.Depth] = inner;
        path.Taken[path.Depth] = taken;
        ++path.Depth;
        node = inner->Children[taken].get();
        // A leaf's value follows the search at once.
        const bool leaf = level + 1 == Height;
        KeyIndexDetail::FetchKeys(*node, leaf ? sizeof(Leaf) - sizeof(Node) : sizeof(Key) * Width);
    }
    return *static_cast<Leaf*>(node);
}

template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Leaf& KeyIndex<Key, Value, Compare>::LeftmostLeaf(Node& node,
                                                                                          std::size_t height)
{
    Node* first = &node;
    for (std::size_t level = 1; level < height; ++level) {
        first = static_cast<Inner*>(first)->Children[0].get();
    }
    return *static_cast<Leaf*>(first);
}

template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Leaf& KeyIndex<Key, Value, Compare>::RightmostLeaf(Node& node,
                                                                                           std::size_t height)
{
    Node* last = &node;
    for (std::size_t level = 1; level < height; ++level) {
        auto* inner = static_cast<Inner*>(last);
        last = inner->Children[inner->Count - 1].get();
    }
    return *static_cast<Leaf*>(last);
}

// A key past every key of its leaf but not past the leaf's bound, once the
// larger keys of that leaf were erased, lies before the next leaf's first.
template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Slot KeyIndex<Key, Value, Compare>::FirstAfter(const Path& path) const
{
    for (std::size_t depth = path.Depth; depth-- > 0;) {
        Inner& inner = *path.Nodes[depth];
        const std::size_t next = path.Taken[depth] + 1;
        if (next < inner.Count) {
            Leaf& leaf = LeftmostLeaf(*inner.Children[next], Height - 1 - depth);
            return {&leaf.Keys[0], &leaf.Values[0]};
        }
    }
    return {nullptr, nullptr};
}

template <class Key, class Value, class Compare>
typename KeyIndex<Key, Value, Compare>::Slot KeyIndex<Key, Value, Compare>::LastBefore(const Path& path) const
{
    for (std::size_t depth = path.Depth; depth-- > 0;) {
        Inner& inner = *path.Nodes[depth];
        const std::size_t taken = path.Taken[depth];
        if (taken > 0) {
            Leaf& leaf = RightmostLeaf(*inner.Children[taken - 1], Height - 1 - depth);
            return {&leaf.Keys[leaf.Count - 1], &leaf.Values[leaf.Count - 1]};
        }
    }
    return {nullptr, nullptr};
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::InsertSplitting(const Key& key, const Value& value, Leaf& leaf,
                                                    std::size_t position, const Path& path)
{
    // Every full node from the leaf up splits, and a new root comes on top
    // when the root splits too.
    std::size_t splits = 1;
    while (splits <= path.Depth && path.Nodes[path.Depth - splits]->Count == Width) {
        ++splits;
    }
    const bool newRoot = splits > path.Depth;
    auto rightLeaf = std::make_unique<Leaf>();
    std::array<std::unique_ptr<Inner>, MaximumHeight + 1> inners;
    const std::size_t innerCount = splits - 1 + (newRoot ? 1 : 0);
    assert(innerCount <= MaximumHeight);
    for (std::size_t index = 0; index < innerCount; ++index) {
        inners[index] = std::make_unique<Inner>();
    }

    Key bound = SplitLeaf(leaf, *rightLeaf, position, key, value);
    std::unique_ptr<Node> right = std::move(rightLeaf);
    for (std::size_t split = 1; split < splits; ++split) {
        const std::size_t depth = path.Depth - split;
        Inner& full = *path.Nodes[depth];
        std::unique_ptr<Inner> rightInner = std::move(inners[split - 1]);
        bound = SplitInner(full, *rightInner, path.Taken[depth], bound, std::move(right));
        right = std::move(rightInner);
    }
    if (newRoot) {
        std::unique_ptr<Inner> root = std::move(inners[innerCount - 1]);
        root->Bounds[0] = bound;
        root->Children[0] = std::move(Root);
        root->Children[1] = std::move(right);
        root->Count = 2;
        Root = std::move(root);
        ++Height;
        return;
    }
    const std::size_t depth = path.Depth - splits;
    AddChild(*path.Nodes[depth], path.Taken[depth], bound, std::move(right));
}

// The new entry joins the W entries of the full leaf; an entry added past
// the last, or before the first, starts a leaf of its own, so that keys
// added in order fill their leaves.
template <class Key, class Value, class Compare>
Key KeyIndex<Key, Value, Compare>::SplitLeaf(Leaf& node, Leaf& right, std::size_t position, const Key& key,
                                             const Value& value)
{
    std::array<Key, Width + 1> keys;
    std::array<Value, Width + 1> values;
    std::copy(node.Keys.begin(), node.Keys.end(), keys.begin());
    std::copy(node.Values.begin(), node.Values.end(), values.begin());
    KeyIndexDetail::InsertAt(keys, Width, position, key);
    KeyIndexDetail::InsertAt(values, Width, position, value);
    std::size_t kept = (Width + 1) / 2;
    if (position == Width) {
        kept = Width;
    } else if (position == 0) {
        kept = 1;
    }
    std::copy(keys.begin(), KeyIndexDetail::At(keys, kept), node.Keys.begin());
    std::copy(values.begin(), KeyIndexDetail::At(values, kept), node.Values.begin());
    std::copy(KeyIndexDetail::At(keys, kept), keys.end(), right.Keys.begin());
    std::copy(KeyIndexDetail::At(values, kept), values.end(), right.Values.begin());
    node.Count = static_cast<std::uint32_t>(kept);
    right.Count = static_cast<std::uint32_t>(Width + 1 - kept);
    return node.Keys[kept - 1];
}

template <class Key, class Value, class Compare>
Key KeyIndex<Key, Value, Compare>::SplitInner(Inner& node, Inner& right, std::size_t position, const Key& bound,
                                              std::unique_ptr<Node> child)
{
    std::array<Key, Width + 1> bounds;
    std::array<std::unique_ptr<Node>, Width + 1> children;
    std::copy(node.Bounds.begin(), node.Bounds.end(), bounds.begin());
    std::move(node.Children.begin(), node.Children.end(), children.begin());
    // The child at position now ends at bound; the new one after it takes
    // over the bound it had.
    KeyIndexDetail::InsertAt(bounds, Width, position, bound);
    KeyIndexDetail::InsertAt(children, Width, position + 1, std::move(child));
    std::size_t kept = (Width + 1) / 2;
    if (position + 1 == Width) {
        kept = Width;
    } else if (position == 0) {
        kept = 1;
    }
    std::copy(bounds.begin(), KeyIndexDetail::At(bounds, kept), node.Bounds.begin());
    std::move(children.begin(), KeyIndexDetail::At(children, kept), node.Children.begin());
    std::copy(KeyIndexDetail::At(bounds, kept), bounds.end(), right.Bounds.begin());
    std::move(KeyIndexDetail::At(children, kept), children.end(), right.Children.begin());
    node.Count = static_cast<std::uint32_t>(kept);
    right.Count = static_cast<std::uint32_t>(Width + 1 - kept);
    return node.Bounds[kept - 1];
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::AddChild(Inner& node, std::size_t position, const Key& bound,
                                             std::unique_ptr<Node> child)
{
    KeyIndexDetail::InsertAt(node.Bounds, node.Count, position, bound);
    KeyIndexDetail::InsertAt(node.Children, node.Count, position + 1, std::move(child));
    ++node.Count;
}

template <class Key, class Value, class Compare>
void KeyIndex<Key, Value, Compare>::Prune(const Path& path) noexcept
{
    // The bound of a child taken out goes with it: the keys of the child
    // after it still go after the bound before.
    for (std::size_t depth = path.Depth; depth-- > 0;) {
        Inner& inner = *path.Nodes[depth];
        const std::size_t taken = path.Taken[depth];
        KeyIndexDetail::EraseAt(inner.Bounds, inner.Count, taken);
        KeyIndexDetail::EraseAt(inner.Children, inner.Count, taken);
        --inner.Count;
        inner.Children[inner.Count].reset();
        if (inner.Count != 0) {
            break;
        }
    }
    while (Height > 1 && Root->Count == 1) {
        std::unique_ptr<Node> only = std::move(static_cast<Inner*>(Root.get())->Children[0]);
        Root = std::move(only);
        --Height;
    }
    if (Root->Count == 0) {
        Root.reset();
        Height = 0;
    }
}

}  // namespace mox::GUI::Implementation
