#include <gui/Utilities.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace mox::GUI {

template <class T>
class Emittable<T>::EmitScope {
public:
    explicit EmitScope(const Emittable& registry) : Registry(registry), Alive(registry.Emission.Lifetime)
    {
        ++Registry.Emission.Depth;
    }
    ~EmitScope()
    {
        if (Alive.Gone()) {
            return;
        }
        if (--Registry.Emission.Depth == 0 && !Registry.Emission.Pending.empty()) {
            Registry.FinishPendingDisconnects();
        }
    }
    EmitScope(const EmitScope&) = delete;
    EmitScope& operator=(const EmitScope&) = delete;

    bool RegistryGone() const { return Alive.Gone(); }
    // Whether the registry is gone or a callback was disconnected since the
    // emit started.
    bool Disturbed() const { return Alive.Alerted(); }

private:
    const Emittable& Registry;
    Implementation::Watch Alive;
};

template <class T>
void Emittable<T>::Emit(std::string name) const
{
    EmitTo(name, nullptr);
}

template <class T>
template <class... Args>
void Emittable<T>::Emit(std::string name, const Event<Args...>& event) const
{
    // The callbacks only read the event; the pointer type is theirs to fix.
    EmitTo(name, const_cast<Event<Args...>*>(&event));
}

template <class T>
unsigned Emittable<T>::Connect(std::string name, Callback callback)
{
    const bool known = FreeCallbacks.count(name) != 0;
    if (!known) {
        AddSignal(name);
    }
    try {
        return Append(name, std::move(callback));
    } catch (...) {
        if (!known) {
            RemoveSignal(name);
        }
        throw;
    }
}

template <class T>
template <class Function, class>
unsigned Emittable<T>::Connect(std::string name, Function function)
{
    return Connect(std::move(name), Callback([call = std::move(function)](void*) mutable { call(); }));
}

template <class T>
void Emittable<T>::Disconnect(
    std::string name, unsigned id)  // NOLINT(performance-unnecessary-value-param): by value, as Connect and Emit
{
    const auto callbacks = Callbacks.find(name);
    if (callbacks == Callbacks.end()) {
        return;
    }
    CallbackList& list = callbacks->second;
    const auto entry =
        std::find_if(list.begin(), list.end(), [id](const auto& connected) { return connected.second == id; });
    if (entry == list.end() || IsPending(entry)) {
        return;
    }
    PendingDisconnect disconnect{&list, entry, &FreeCallbacks.find(name)->second, IdList{id}};
    if (Emission.Depth == 0) {
        disconnect.Finish();
    } else {
        Emission.Pending.push_back(std::move(disconnect));
        Emission.Lifetime.AlertWatches();
    }
}

// A registry holds few names: they are compared one by one, which needs
// no string for the lookup. A callback disconnected during an emit no
// longer counts.
template <class T>
bool Emittable<T>::IsConnected(std::string_view name) const
{
    for (const auto& [signal, list] : Callbacks) {
        if (signal != name) {
            continue;
        }
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
            if (!IsPending(entry)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

template <class T>
void Emittable<T>::PendingDisconnect::Finish()
{
    List->erase(Entry);
    FreeList->splice(FreeList->end(), Released);
}

template <class T>
void Emittable<T>::EmitTo(const std::string& name, void* argument) const
{
    const auto callbacks = Callbacks.find(name);
    if (callbacks == Callbacks.end() || callbacks->second.empty()) {
        return;
    }
    const CallbackList& list = callbacks->second;
    EmitScope scope(*this);
    // Entries stay in place while an emit runs, so the last one connected
    // now bounds this emit whatever its callbacks connect.
    const auto last = std::prev(list.end());
    auto entry = list.begin();
    if (Emission.Pending.empty() && CallUndisturbed(entry, last, argument, scope)) {
        return;
    }
    CallSkippingPending(entry, last, argument, scope);
}

template <class T>
bool Emittable<T>::CallUndisturbed(CallbackIterator& entry, CallbackIterator last, void* argument,
                                   const EmitScope& scope) const
{
    // Until a callback disturbs the emit, no entry is pending and the
    // registry is alive: one test per callback.
    for (;; ++entry) {
        entry->first(argument);
        if (scope.Disturbed()) {
            break;
        }
        if (entry == last) {
            return true;
        }
    }
    if (scope.RegistryGone() || entry == last) {
        return true;
    }
    ++entry;
    return false;
}

template <class T>
void Emittable<T>::CallSkippingPending(CallbackIterator entry, CallbackIterator last, void* argument,
                                       const EmitScope& scope) const
{
    for (;; ++entry) {
        if (!IsPending(entry)) {
            entry->first(argument);
            if (scope.RegistryGone()) {
                return;
            }
        }
        if (entry == last) {
            return;
        }
    }
}

template <class T>
bool Emittable<T>::IsPending(CallbackIterator entry) const
{
    // Checked on every call of every emit, and nearly always empty.
    const auto& pending = Emission.Pending;
    if (pending.empty()) {
        return false;
    }
    // Pending entries may belong to other names' lists, and iterators of
    // different lists must not be compared: the entries' addresses are.
    const auto* const target = &*entry;
    return std::any_of(pending.begin(), pending.end(),
                       [target](const PendingDisconnect& disconnect) { return &*disconnect.Entry == target; });
}

template <class T>
void Emittable<T>::FinishPendingDisconnects() const
{
    for (PendingDisconnect& disconnect : Emission.Pending) {
        disconnect.Finish();
    }
    Emission.Pending.clear();
}

template <class T>
void Emittable<T>::AddSignal(const std::string& name)
{
    const auto ids = FreeCallbacks.emplace(name, IdList{0}).first;
    try {
        Callbacks.emplace(name, CallbackList{});
    } catch (...) {
        FreeCallbacks.erase(ids);
        throw;
    }
}

template <class T>
void Emittable<T>::RemoveSignal(const std::string& name)
{
    Callbacks.erase(name);
    FreeCallbacks.erase(name);
}

template <class T>
unsigned Emittable<T>::Append(const std::string& name, Callback callback)
{
    CallbackList& list = Callbacks.find(name)->second;
    return Implementation::DrawIdentifier(FreeCallbacks.find(name)->second,
                                          [&](unsigned id) { list.emplace_back(std::move(callback), id); });
}

}  // namespace mox::GUI
