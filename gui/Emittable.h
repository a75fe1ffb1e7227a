#ifndef MOX_GUI_EMITTABLE_H
#define MOX_GUI_EMITTABLE_H

#include <gui/Utilities.h>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mox::GUI {

template <class... Args>
class Event;

// A registry of named signals: for each name, the callbacks connected to it,
// each under an identifier that is unique among that name's callbacks.
// T only gives each deriving class a base of its own type.
//
// Emitting is reentrant: a callback may connect and disconnect callbacks of
// this registry, itself included. A callback disconnected during an emit is
// not called after its disconnection, and is destroyed (and its identifier
// freed) only once the last running emit of this registry has returned; a
// callback connected during an emit is not called by that emit. A callback
// may destroy the registry that emits it, with the object it belongs to:
// the emit then returns at once, touching nothing of it. A registry must not
// be assigned to or copied while it emits.
template <class T>
class Emittable {
public:
    using Callback = std::function<void(void*)>;

    Emittable() = default;
    ~Emittable() = default;

    // Calls every callback connected under name, in connection order, with a
    // null pointer. An unknown name does nothing. An exception out of a
    // callback ends the emit and passes to the caller.
    void Emit(std::string name) const;
    // The same, passing the address of event. Every callback connected under
    // name must have been made by Event<Args...>::MakeCallback with these
    // Args: a callback made for other types is not detected, and reads event
    // as an event of its own types, which is undefined behaviour.
    template <class... Args>
    void Emit(std::string name, const Event<Args...>& event) const;

    // Stores callback under name and returns its identifier. Identifiers of
    // a name start at 0; freed ones come back first, the last freed first.
    unsigned Connect(std::string name, Callback callback);
    // The same for a callable of no argument, which is called without the
    // pointer: Connect(name, [&] { ... }).
    template <class Function,
              class = std::enable_if_t<std::is_invocable_v<Function&> && !std::is_constructible_v<Callback, Function>>>
    unsigned Connect(std::string name, Function function);
    // Removes the callback connected under name with identifier id and frees
    // the identifier. Anything not connected is left alone.
    void Disconnect(std::string name, unsigned id);
    // Whether a callback is connected under name. It allocates nothing, so
    // that an emitter may spare the allocation of a long name (past the
    // string's short buffer) on an emit that would call nothing.
    bool IsConnected(std::string_view name) const;

private:
    using CallbackList = std::list<std::pair<Callback, unsigned>>;
    using IdList = std::list<unsigned>;

    // A disconnection that takes effect now, or when the last emit returns.
    // Released holds the freed identifier, allocated up front so that
    // finishing cannot fail.
    struct PendingDisconnect {
        CallbackList* List;
        typename CallbackList::iterator Entry;
        IdList* FreeList;
        IdList Released;

        void Finish();
    };

    // The emits running on this registry. A copy of a registry starts idle.
    struct EmitState {
        EmitState() = default;
        EmitState(const EmitState&) {}
        EmitState& operator=(const EmitState&) { return *this; }

        unsigned Depth = 0;
        std::vector<PendingDisconnect> Pending;
        Implementation::Watched Lifetime;
    };

    class EmitScope;

    using CallbackIterator = typename CallbackList::const_iterator;

    void EmitTo(const std::string& name, void* argument) const;
    // Calls the callbacks from entry to last while nothing disturbs the emit.
    // Returns whether the emit is over; if not, entry is the next to look at.
    bool CallUndisturbed(CallbackIterator& entry, CallbackIterator last, void* argument, const EmitScope& scope) const;
    // Calls the callbacks from entry to last that are not pending.
    void CallSkippingPending(CallbackIterator entry, CallbackIterator last, void* argument,
                             const EmitScope& scope) const;
    bool IsPending(CallbackIterator entry) const;
    void FinishPendingDisconnects() const;
    void AddSignal(const std::string& name);
    void RemoveSignal(const std::string& name);
    unsigned Append(const std::string& name, Callback callback);

    std::unordered_map<std::string, CallbackList> Callbacks;
    std::map<std::string, IdList> FreeCallbacks;
    mutable EmitState Emission;
};

}  // namespace mox::GUI

#include <gui/Emittable.inl>

#endif
