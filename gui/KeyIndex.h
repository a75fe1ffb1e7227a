#ifndef MOX_GUI_KEYINDEX_H
#define MOX_GUI_KEYINDEX_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace mox::GUI::Implementation {

// An ordered map of distinct keys to values, made for a registry's index of
// the keys it holds. A few keys are kept inside the map itself, so that a
// small registry allocates nothing for them; more go to a B+ tree whose
// nodes hold up to Width keys each, so that finding a key among thousands
// reads a few nodes of a few cache lines each, rather than one node of a
// red-black tree per comparison, scattered through the heap. A node is
// released when it becomes empty, and never merged with its neighbours.
//
// Keys are ordered by Compare: the first key is one that no other goes
// before. Key and Value must be copied without throwing; a failed
// allocation leaves the map as it was.
template <class Key, class Value, class Compare = std::less<>>
class KeyIndex {
public:
    // An entry of the map, or none: both null.
    struct Slot {
        const Key* key;
        Value* value;
    };

    class Finger;

    KeyIndex() = default;
    ~KeyIndex() = default;
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // The first entry whose key does not go before key; and, if previous
    // is given, the entry before that one there; and, if finger is given,
    // where key goes.
    Slot LowerBound(const Key& key, Slot* previous = nullptr, Finger* finger = nullptr);
    // The value of key, or null.
    Value* Find(const Key& key);
    // Adds key, which must not be present. Throws std::bad_alloc and leaves
    // the map as it was.
    void Insert(const Key& key, const Value& value);
    // Insert, where the finger that LowerBound(key) gave points, with no
    // change to the map since.
    void InsertAt(const Finger& finger, const Key& key, const Value& value);
    // Removes key, which must be present.
    void Erase(const Key& key) noexcept;

    bool IsEmpty() const { return Count == 0; }
    std::size_t Size() const { return Count; }
    // Calls visit(key, value) on every entry, in order.
    template <class Visit>
    void VisitEach(Visit visit) const;

private:
    // Kept inside the map before it needs a tree.
    static constexpr std::size_t Inline = 2;
    // The most keys of a leaf and children of an inner node.
    static constexpr std::size_t Width = 32;
    // Far more levels than a tree of Width-wide nodes can reach in memory.
    static constexpr std::size_t MaximumHeight = 16;

    struct Node {
        virtual ~Node() = default;
        std::uint32_t Count = 0;
    };
    struct Leaf : Node {
        std::array<Key, Width> Keys;
        std::array<Value, Width> Values;
    };
    // Child i holds the keys that do not go after Bounds[i] and go after
    // Bounds[i - 1]; the last child's bound is not read, so that a key past
    // every bound goes to the last child, and erasing never moves a bound.
    struct Inner : Node {
        std::array<Key, Width> Bounds;
        std::array<std::unique_ptr<Node>, Width> Children;
    };
    // The inner nodes from the root down to a leaf, and the child taken in
    // each.
    struct Path {
        std::array<Inner*, MaximumHeight> Nodes;
        std::array<std::size_t, MaximumHeight> Taken;
        std::size_t Depth = 0;
    };

public:
    class Finger {
        friend class KeyIndex;

        Path Way;
        Leaf* Found = nullptr;
        std::size_t Position = 0;
    };

private:
    static bool Before(const Key& a, const Key& b) { return Compare{}(a, b); }
    // The leaf where key lies or would go, with the way down to it.
    Leaf& Descend(const Key& key, Path& path) const;
    static Leaf& LeftmostLeaf(Node& node, std::size_t height);
    static Leaf& RightmostLeaf(Node& node, std::size_t height);
    // The first entry of the leaf after the one path leads to, and the last
    // entry of the leaf before it, if any.
    Slot FirstAfter(const Path& path) const;
    Slot LastBefore(const Path& path) const;

    // Adds an entry to a tree whose leaf must split: nodes are allocated
    // first, then the splits are made, which cannot fail.
    void InsertSplitting(const Key& key, const Value& value, Leaf& leaf, std::size_t position, const Path& path);
    // Splits a full node around the new entry or child at position: the
    // left part stays in node, the right one moves to right. Returns the
    // bound of the left part.
    static Key SplitLeaf(Leaf& node, Leaf& right, std::size_t position, const Key& key, const Value& value);
    static Key SplitInner(Inner& node, Inner& right, std::size_t position, const Key& bound,
                          std::unique_ptr<Node> child);
    // Adds child after the child at position, which now ends at bound.
    static void AddChild(Inner& node, std::size_t position, const Key& bound, std::unique_ptr<Node> child);
    // Takes out the empty nodes of path, from its leaf up, and the levels
    // that lead to a single child.
    void Prune(const Path& path) noexcept;

    std::unique_ptr<Node> Root;
    std::size_t Count = 0;
    std::array<Value, Inline> InlineValues{};
    // 0 while the keys stay inside, 1 when the root is a leaf, and so on.
    std::uint32_t Height = 0;
    std::array<Key, Inline> InlineKeys{};
};

}  // namespace mox::GUI::Implementation

#include <gui/KeyIndex.inl>

#endif
