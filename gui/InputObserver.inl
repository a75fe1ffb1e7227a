namespace mox::GUI::Implementation {

template <class... Params, class... Args>
bool InputObservers::Tell(bool mayTake, bool (InputObserver::*hear)(Params...), const Args&... args)
{
    return Walk([&](InputObserver& observer) { return (observer.*hear)(args...) && mayTake; });
}

template <class... Params, class... Args>
void InputObservers::Tell(void (InputObserver::*hear)(Params...), Args&&... args)
{
    Walk([&](InputObserver& observer) {
        (observer.*hear)(args...);
        return false;
    });
}

template <class Hear>
bool InputObservers::Walk(Hear hear)
{
    if (Observers.empty()) {
        return false;
    }
    const std::size_t count = Observers.size();
    ++Telling;
    bool taken = false;
    try {
        for (std::size_t i = 0; i < count && !taken; ++i) {
            if (InputObserver* const observer = Observers[i]) {
                taken = hear(*observer);
            }
        }
    } catch (...) {
        DropRemoved();
        throw;
    }
    DropRemoved();
    return taken;
}

}  // namespace mox::GUI::Implementation
