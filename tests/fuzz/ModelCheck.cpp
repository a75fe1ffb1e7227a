/*
 * Reads a byte string as a list of operations and applies each to a GUI object and to a simple
 * model of it, until the two disagree or the input ends. CheckAgainstModel runs the loop, and Step
 * decodes one operation and hands it to one of three independent checkers: registry, timers or
 * signals. A checker changes the real object first and its model second, then compares
 * identifiers, contents or the log of calls, at once or in a later step. Callbacks of the real
 * object never touch the model, which works out their effects again by its own rules.
 */
#include "ModelCheck.h"

#include "FuzzInput.h"

#include <gui/Application.h>
#include <gui/Emittable.h>
#include <gui/Utilities.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <ctime>
#include <functional>
#include <iostream>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <vector>

namespace mox::GUI::Testing {

namespace {

// Hands out identifiers the obvious way: the last released first, else the
// next never used.
class ModelIds {
public:
    // After 0, 1 and 2 are taken and then 0 and 2 released, in that order, the next three calls
    // return 2, 0 and 3.
    unsigned Take()
    {
        if (Released.empty()) {
            return Fresh++;
        }
        const unsigned id = Released.back();
        Released.pop_back();
        return id;
    }
    // An identifier must be released once per Take: a second release would later give it to two
    // owners. The callers therefore release only after they have found the entry they remove.
    void Release(unsigned id) { Released.push_back(id); }

private:
    unsigned Fresh = 0;
    std::vector<unsigned> Released;
};

// The registry of test objects against a plain list. An item may be given
// one change to make on its next visit: add or erase an entry, walk the
// registry again from inside the walk, or destroy the registry, so that walks
// run, nested too, over a registry that changes under them.
//
// The model keeps an entry erased during a walk in its place, marked, until
// the outermost walk ends, as the registry documents: an entry added then
// goes before the first entry, marked or not, whose key is not larger.
class RegistryCheck {
public:
    enum Kind { Adds, Erases, Walks, Destroys };

    // The items keep a pointer to this object, so it must stay where it was built: the items of a
    // copied or moved check would still report to the old one.
    RegistryCheck()
    {
        for (int id = 0; id < static_cast<int>(Items.size()); ++id) {
            Items[static_cast<std::size_t>(id)].Id = id;
            Items[static_cast<std::size_t>(id)].Check = this;
        }
    }

    // Adding an item that is already listed gives the model a second entry for it, and the
    // registry must then show both.
    std::string Add(int item, unsigned key)
    {
        Registry->AddElement(&Items[static_cast<std::size_t>(item)], key);
        ModelAdd(item, key);
        return CompareEntries();
    }

    // Erasing removes every entry of the item. For an item that is not listed the model stays as
    // it is, and the comparison demands the same of the registry.
    std::string Erase(int item)
    {
        Registry->EraseElement(&Items[static_cast<std::size_t>(item)]);
        ModelErase(item);
        return CompareEntries();
    }

    // On its next visit, item makes the change; other and key serve Adds
    // and Erases.
    void Plan(int item, Kind kind, int other, unsigned key) { Plans[item] = {kind, other, key}; }

    std::string Walk()
    {
        // The real walk uses up Plans through Visited, so the model gets a copy taken before it.
        // Plans whose item was not visited stay in Plans for a later walk.
        std::map<int, Change> plans = Plans;
        Visits.clear();
        Registry->ForEach(&Item::Visit);
        // A Destroys plan leaves the pointer null. A new, empty registry takes its place, to match
        // the model being cleared below, so that later steps have one to work on.
        if (!Registry) {
            Registry = std::make_unique<Implementation::Sorted<Item*, unsigned, std::list>>();
        }
        std::vector<int> expected;
        ModelWalk(plans, expected);
        if (ModelGone) {
            Model.clear();
            ModelGone = false;
        }
        // The order of visits is compared first, as it shows errors in the middle of a walk that
        // leave the final entries right.
        return Visits == expected ? CompareEntries() : "registry walk differs";
    }

private:
    struct Change {
        Kind Type;
        int Other;
        unsigned Key;
    };

    struct Item {
        virtual ~Item() = default;
        void Visit() { Check->Visited(Id); }
        int Id = 0;
        RegistryCheck* Check = nullptr;
    };

    struct ModelEntry {
        int Item;
        unsigned Key;
        bool Erased;
    };

    // Called by the registry for each item it visits, at any depth of nesting, and so may change
    // or destroy the registry that is calling it.
    void Visited(int id)
    {
        Visits.push_back(id);
        const auto plan = Plans.find(id);
        if (plan == Plans.end()) {
            return;
        }
        // The plan is copied and dropped before it is carried out. A Walks plan can visit the same
        // item again, and if its plan were still there the walks would nest without end.
        const Change change = plan->second;
        Plans.erase(plan);
        Item* other = &Items[static_cast<std::size_t>(change.Other)];
        switch (change.Type) {
        case Adds:
            Registry->AddElement(other, change.Key);
            break;
        case Erases:
            Registry->EraseElement(other);
            break;
        case Walks:
            Registry->ForEach(&Item::Visit);
            break;
        case Destroys:
            // The walks in progress must stop here without another visit: the model makes none
            // once ModelGone is set, and a further plan would use a null Registry.
            Registry.reset();
            break;
        }
    }

    // Keeps the largest key first, and among equal keys the newest first. With keys 3, 2, 1 in the
    // list, a new 2 goes between the 3 and the old 2.
    void ModelAdd(int item, unsigned key)
    {
        const auto place =
            std::find_if(Model.begin(), Model.end(), [key](const ModelEntry& e) { return e.Key <= key; });
        Model.insert(place, {item, key, false});
    }

    // During a walk entries are only marked, since erasing the one a walk stands on would
    // invalidate its iterator. Outside a walk they are removed at once.
    void ModelErase(int item)
    {
        for (auto entry = Model.begin(); entry != Model.end();) {
            if (entry->Item == item && WalkDepth > 0) {
                entry->Erased = true;
            }
            entry = entry->Item == item && WalkDepth == 0 ? Model.erase(entry) : std::next(entry);
        }
    }

    // Visits the entries not erased, front to back, on the live list.
    void ModelWalk(std::map<int, Change>& plans, std::vector<int>& visits)
    {
        ++WalkDepth;
        // The iterator stays valid while plans insert, because Model is a std::list and erasing
        // waits for the outermost walk. An entry added behind the current one is still visited,
        // one added before it is not: from an entry with key 2, a new key 1 is reached and a new
        // key 2 is missed.
        for (auto entry = Model.begin(); entry != Model.end() && !ModelGone; ++entry) {
            if (entry->Erased) {
                continue;
            }
            visits.push_back(entry->Item);
            const auto plan = plans.find(entry->Item);
            if (plan != plans.end()) {
                const Change change = plan->second;
                plans.erase(plan);
                ModelChange(change, plans, visits);
            }
        }
        // Only the outermost walk may remove marked entries, as the outer walks still hold
        // iterators into the list while an inner one ends.
        if (--WalkDepth == 0) {
            Model.remove_if([](const ModelEntry& e) { return e.Erased; });
        }
    }

    void ModelChange(const Change& change, std::map<int, Change>& plans, std::vector<int>& visits)
    {
        switch (change.Type) {
        case Adds:
            ModelAdd(change.Other, change.Key);
            break;
        case Erases:
            ModelErase(change.Other);
            break;
        case Walks:
            ModelWalk(plans, visits);
            break;
        case Destroys:
            // Only sets a flag: the loops at all depths see it and stop, and Walk clears the list
            // once none of them is using it.
            ModelGone = true;
            break;
        }
    }

    // Runs outside walks only, when no marked entry is left in the model. Keys are not compared
    // directly; a wrong one shows through the order.
    std::string CompareEntries() const
    {
        std::vector<int> entries;
        Registry->VisitEach([&entries](const Item* item) { entries.push_back(item->Id); });
        std::vector<int> expected;
        for (const ModelEntry& entry : Model) {
            expected.push_back(entry.Item);
        }
        return entries == expected ? std::string() : "registry entries differ";
    }

    // Declared before Registry, and so destroyed after it, because the registry holds pointers to
    // these items.
    std::array<Item, 8> Items;
    std::vector<int> Visits;
    std::map<int, Change> Plans;
    std::unique_ptr<Implementation::Sorted<Item*, unsigned, std::list>> Registry =
        std::make_unique<Implementation::Sorted<Item*, unsigned, std::list>>();
    std::list<ModelEntry> Model;
    int WalkDepth = 0;
    bool ModelGone = false;
};

// The timers of an application against a list of plain records. Times are
// multiples of 0.25 s, exact in float, so the ticks are plain integers. Each
// timer gets a serial number, which fixes what its action does when it runs:
// log the serial, then nothing more, remove its own timer, remove the timer
// of its kind with the next identifier, or add a single-shot timer due at
// once; some timers have an empty action.
class TimerCheck {
public:
    // The application and the model read the same clock, which moves only in Advance. Time
    // therefore stands still during a firing, and a timer added by an action with no delay is due
    // at exactly Now.
    TimerCheck()
    {
        App.SetTimeSource([this] { return Now; });
    }

    std::string Add(bool repeating, int timeCode, int firstCode, unsigned count)
    {
        const unsigned id = AddReal(repeating, Seconds(timeCode), Seconds(firstCode), count);
        const unsigned expected = AddModel(repeating, Ticks(timeCode), Ticks(firstCode), repeating ? 0 : count);
        return id == expected ? Compare() : "timer add returned " + std::to_string(id);
    }

    std::string Remove(bool repeating, unsigned id)
    {
        if (repeating) {
            App.RemoveRecursiveTimer(id);
        } else {
            App.RemoveTimer(id);
        }
        RemoveModel(repeating, id);
        return Compare();
    }

    // Moves the due time from where it was, while SetNext counts from Now. With Now at 1000000, a
    // timer due at 1000500 and code 2, Delay gives 1001000 and SetNext gives 1000500. An unknown
    // identifier must change nothing.
    std::string Delay(bool repeating, unsigned id, int code)
    {
        if (repeating) {
            App.DelayRecursiveTimer(id, Seconds(code));
        } else {
            App.DelayTimer(id, Seconds(code));
        }
        if (Record* record = Find(repeating, id)) {
            record->Due += Ticks(code);
        }
        return Compare();
    }

    std::string SetNext(bool repeating, unsigned id, int code)
    {
        if (repeating) {
            App.SetNextTimeRecursive(id, Seconds(code));
        } else {
            App.SetNextTime(id, Seconds(code));
        }
        if (Record* record = Find(repeating, id)) {
            record->Due = Now + Ticks(code);
        }
        return Compare();
    }

    std::string Fire()
    {
        Ran.clear();
        const std::size_t count = App.FireTimers();
        const std::vector<unsigned> expected = FireModel();
        // The model lists only timers whose action logs, so FireTimers must leave timers with an
        // empty action out of its count.
        if (count != expected.size() || Ran != expected) {
            return "firing differs";
        }
        return App.TimeToNextTimer() == ModelTimeToNext() ? Compare() : "time to the next timer differs";
    }

    void Advance(int ticks) { Now += ticks; }

private:
    enum Action { Logs, Empty, RemovesItself, RemovesNext, Adds };

    struct Record {
        unsigned Id;
        unsigned Serial;
        bool Repeating;
        clock_t Due;
        clock_t Step;
        unsigned Count;
    };

    // A code counts quarters of a second.
    static float Seconds(int code) { return static_cast<float>(code) * 0.25f; }
    // Seconds and Ticks must agree at 1000 ticks a second: code 3 is 0.75 s and 750 ticks, code -4
    // is one second back, -1000 ticks.
    static clock_t Ticks(int code) { return static_cast<clock_t>(code) * 250; }

    // Serial 9 gives 9 % 6 = 3, RemovesItself. Both sides ask here, so they agree on an action as
    // long as they number the timers alike.
    static Action ActionOf(unsigned serial)
    {
        static const Action actions[] = {Logs, Logs, Empty, RemovesItself, RemovesNext, Adds};
        return actions[serial % 6];
    }

    std::function<void()> MakeAction(bool repeating, const std::shared_ptr<unsigned>& id)
    {
        // The serial is taken before the test for an empty action, because the model numbers those
        // timers too; otherwise all later serials would be off by one.
        const unsigned serial = RealSerials++;
        const Action action = ActionOf(serial);
        if (action == Empty) {
            return nullptr;
        }
        // The identifier is shared and not copied, since it is known only after the timer is
        // added, when this action already exists. RemovesNext may name a timer that is not there,
        // which must have no effect.
        return [this, serial, action, repeating, id] {
            Ran.push_back(serial);
            if (action == RemovesItself || action == RemovesNext) {
                const unsigned removed = action == RemovesItself ? *id : *id + 1;
                if (repeating) {
                    App.RemoveRecursiveTimer(removed);
                } else {
                    App.RemoveTimer(removed);
                }
            } else if (action == Adds) {
                const auto added = std::make_shared<unsigned>(0);
                *added = App.AddOnceTimer(MakeAction(false, added), 0);
            }
        };
    }

    unsigned AddReal(bool repeating, float period, float first, unsigned count)
    {
        const auto id = std::make_shared<unsigned>(0);
        if (repeating) {
            *id = App.AddRecursiveTimer(MakeAction(true, id), period, first);
        } else {
            *id = App.AddNumberedTimer(MakeAction(false, id), period, count, first);
        }
        return *id;
    }

    // A negative first delay is allowed and makes the timer overdue from the start: at Now
    // 1000000, code -2 gives a due time of 999500.
    unsigned AddModel(bool repeating, clock_t step, clock_t first, unsigned count)
    {
        const unsigned id = (repeating ? RepeatingIds : NumberedIds).Take();
        Model.push_back({id, ModelSerials++, repeating, Now + first, step, count});
        return id;
    }

    void RemoveModel(bool repeating, unsigned id)
    {
        if (Record* record = Find(repeating, id)) {
            // Turns the pointer from Find into an iterator. Erasing shifts the records behind it,
            // so pointers and iterators into Model must not be used after this call.
            Model.erase(Model.begin() + (record - Model.data()));
            (repeating ? RepeatingIds : NumberedIds).Release(id);
        }
    }

    // The timers due now, by due time, single-shot and counted first on a
    // tie, each kind in the order added; then each in turn if it is still
    // there and still due.
    std::vector<unsigned> FireModel()
    {
        std::vector<Record> due;
        std::copy_if(Model.begin(), Model.end(), std::back_inserter(due),
                     [this](const Record& r) { return r.Due <= Now; });
        // Model keeps the order in which timers were added, and the stable sort preserves it for
        // timers that tie on both time and kind.
        std::stable_sort(due.begin(), due.end(), [](const Record& a, const Record& b) {
            return a.Due != b.Due ? a.Due < b.Due : !a.Repeating && b.Repeating;
        });
        std::vector<unsigned> ran;
        // Works on the copies taken above, so a timer added by an action waits for the next
        // firing. This keeps a chain of timers that add timers from running forever in one call.
        for (const Record& candidate : due) {
            // Looks for the serial and not the identifier: an earlier action may have removed this
            // timer and another may have taken over its identifier.
            const auto record = std::find_if(Model.begin(), Model.end(),
                                             [&candidate](const Record& r) { return r.Serial == candidate.Serial; });
            if (record == Model.end() || record->Due > Now) {
                continue;
            }
            // A copy, because removing the record or adding one in the action invalidates the
            // iterator.
            const Record timer = *record;
            // The last run removes the timer before its action, so a timer the action adds can get
            // the identifier just released. A count of 0 means removal without a run; a count of 3
            // gives three runs.
            if (!timer.Repeating && timer.Count <= 1) {
                RemoveModel(false, timer.Id);
                if (timer.Count == 0) {
                    continue;
                }
            } else {
                record->Count -= timer.Repeating ? 0 : 1;
                record->Due = NextDue(timer.Due, timer.Step);
            }
            RunModel(timer, ran);
        }
        return ran;
    }

    void RunModel(const Record& timer, std::vector<unsigned>& ran)
    {
        const Action action = ActionOf(timer.Serial);
        if (action == Empty) {
            return;
        }
        ran.push_back(timer.Serial);
        // A timer on its last run is already gone by now, so the removal finds nothing and the
        // identifier is not released a second time.
        if (action == RemovesItself) {
            RemoveModel(timer.Repeating, timer.Id);
        } else if (action == RemovesNext) {
            RemoveModel(timer.Repeating, timer.Id + 1);
        } else if (action == Adds) {
            AddModel(false, 0, 0, 1);
        }
    }

    // The first time after now on the grid of steps from due.
    clock_t NextDue(clock_t due, clock_t step) const
    {
        // A zero step would divide by zero, and a negative one has no next time ahead. Such a
        // timer stays due and runs once in each firing.
        if (step <= 0) {
            return Now;
        }
        return due + ((Now - due) / step + 1) * step;
    }

    std::optional<clock_t> ModelTimeToNext() const
    {
        if (Model.empty()) {
            return std::nullopt;
        }
        const auto earliest = std::min_element(Model.begin(), Model.end(),
                                               [](const Record& a, const Record& b) { return a.Due < b.Due; });
        // An overdue timer gives 0, not a negative wait; no timers at all give no value.
        return std::max<clock_t>(earliest->Due - Now, 0);
    }

    // The pointer is valid only until the next timer is added or removed, as Model is a vector.
    Record* Find(bool repeating, unsigned id)
    {
        for (Record& record : Model) {
            if (record.Repeating == repeating && record.Id == id) {
                return &record;
            }
        }
        return nullptr;
    }

    // Checks the first 64 identifiers of both kinds, so a timer that exists only in the
    // application is noticed as well. A timer with a higher identifier shows only when it fires or
    // counts towards the next due time.
    std::string Compare()
    {
        for (unsigned id = 0; id < 64; ++id) {
            const auto* numbered = App.FindTimer(id);
            const auto* repeating = App.FindRecursiveTimer(id);
            const Record* expectedNumbered = Find(false, id);
            const Record* expectedRepeating = Find(true, id);
            if ((numbered == nullptr) != (expectedNumbered == nullptr) ||
                (repeating == nullptr) != (expectedRepeating == nullptr)) {
                return "timer " + std::to_string(id) + " exists in one and not the other";
            }
            if (numbered != nullptr &&
                (numbered->TimeUntilNext != expectedNumbered->Due || numbered->Step != expectedNumbered->Step ||
                 numbered->NumberLeft != expectedNumbered->Count)) {
                return "timer " + std::to_string(id) + " differs";
            }
            if (repeating != nullptr &&
                (repeating->TimeUntilNext != expectedRepeating->Due || repeating->Step != expectedRepeating->Step)) {
                return "repeating timer " + std::to_string(id) + " differs";
            }
        }
        return {};
    }

    // Declared before App so that it is already set whenever the application asks for the time.
    clock_t Now = 1000000;
    Application App;
    std::vector<Record> Model;
    ModelIds NumberedIds;
    ModelIds RepeatingIds;
    // Counted apart on each side. The two stay equal only while both sides create timers in the
    // same order, so a wrong order soon shows as a difference in Ran.
    unsigned RealSerials = 0;
    unsigned ModelSerials = 0;
    std::vector<unsigned> Ran;
};

// The signals of a registry against per-name lists. A callback is plain, or
// disconnects itself when called, or connects a new plain callback when
// called, or disconnects the callback with identifier Target of the next name,
// or emits the next name from inside the emit, up to a depth of MaxDepth.
//
// Nested emits and connecting callbacks make the calls grow exponentially
// with the input, so after CallBudget calls a callback only logs its call,
// and later emits are skipped: a short input then takes seconds and
// gigabytes no more, and the cut falls at the same call on both sides.
class SignalCheck {
public:
    enum Kind { Plain, SelfDisconnecting, Connecting, DisconnectingNext, EmittingNext };
    static constexpr int Names = 3;
    // The outermost emit is depth 1. With three names, four levels let signal0 reach itself again
    // through signal1 and signal2, so an emit runs inside another of the same name.
    static constexpr int MaxDepth = 4;
    static constexpr std::size_t CallBudget = std::size_t{1} << 21;

    std::string Connect(int name, Kind kind, unsigned target)
    {
        const unsigned id = ConnectReal(name, kind, target);
        const unsigned expected = ConnectModel(name, kind, target);
        return id == expected ? std::string() : "connect returned " + std::to_string(id);
    }

    // Called between emits, so the model removes the entry and frees its identifier at once.
    // Nothing is compared here; a difference appears in a later Connect or Emit.
    void Disconnect(int name, unsigned id)
    {
        Signals.Disconnect(Name(name), id);
        auto& entries = Model[name];
        const auto entry = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.Id == id; });
        if (entry != entries.end()) {
            entries.erase(entry);
            Ids[name].Release(id);
        }
    }

    std::string Emit(int name)
    {
        if (RealCalls >= CallBudget) {
            return {};
        }
        Log.clear();
        EmitReal(name);
        const std::vector<std::string> expected = EmitModel(name);
        return Log == expected ? std::string() : "emit of " + Name(name) + " differs";
    }

private:
    struct Entry {
        unsigned Id;
        Kind Type;
        unsigned Target;
        bool Disconnected;
    };

    static std::string Name(int name) { return "signal" + std::to_string(name); }
    static int Next(int name) { return (name + 1) % Names; }

    unsigned ConnectReal(int name, Kind kind, unsigned target)
    {
        // The callback needs its own identifier, which Connect returns only after taking the
        // callback, so the two share a variable that is filled in afterwards.
        auto self = std::make_shared<unsigned>(0);
        const unsigned id = Signals.Connect(Name(name), [this, name, kind, target, self](void*) {
            Log.push_back("call " + std::to_string(*self));
            // The call is logged before the budget is tested, and EmitModelAt keeps the same
            // order. Testing first on one side would make the logs differ by one entry at the cut.
            if (++RealCalls > CallBudget) {
                return;
            }
            if (kind == SelfDisconnecting) {
                Signals.Disconnect(Name(name), *self);
            } else if (kind == Connecting) {
                // The new identifier goes into the log as well, so a wrong choice of identifier
                // during an emit is found.
                Log.push_back("new " + std::to_string(ConnectReal(name, Plain, 0)));
            } else if (kind == DisconnectingNext) {
                Signals.Disconnect(Name(Next(name)), target);
            } else if (kind == EmittingNext && Depth < MaxDepth) {
                EmitReal(Next(name));
            }
        });
        *self = id;
        return id;
    }

    void EmitReal(int name)
    {
        ++Depth;
        Signals.Emit(Name(name));
        --Depth;
    }

    unsigned ConnectModel(int name, Kind kind, unsigned target)
    {
        const unsigned id = Ids[name].Take();
        Model[name].push_back({id, kind, target, false});
        return id;
    }

    // Marks the entry of name with identifier id as disconnected, once.
    void MarkDisconnected(int name, unsigned id, std::vector<std::pair<int, unsigned>>& disconnected)
    {
        auto& entries = Model[name];
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [id](const Entry& e) { return e.Id == id && !e.Disconnected; });
        if (entry != entries.end()) {
            entry->Disconnected = true;
            disconnected.emplace_back(name, id);
        }
    }

    // The callbacks of name connected when the emit starts, but those
    // disconnected before their turn; disconnections take effect when the
    // outermost emit ends.
    void EmitModelAt(int name, int depth, std::vector<std::string>& log,
                     std::vector<std::pair<int, unsigned>>& disconnected)
    {
        // The count is fixed here, so callbacks connected during this emit are left out, but a
        // nested emit of the same name takes its own count and includes them. Entries are only
        // marked while an emit runs, so the indexes stay valid.
        const std::size_t count = Model[name].size();
        for (std::size_t index = 0; index < count; ++index) {
            // A copy, since connecting a callback may reallocate the vector.
            const Entry entry = Model[name][index];
            if (entry.Disconnected) {
                continue;
            }
            log.push_back("call " + std::to_string(entry.Id));
            if (++ModelCalls > CallBudget) {
                continue;
            }
            if (entry.Type == SelfDisconnecting) {
                MarkDisconnected(name, entry.Id, disconnected);
            } else if (entry.Type == Connecting) {
                log.push_back("new " + std::to_string(ConnectModel(name, Plain, 0)));
            } else if (entry.Type == DisconnectingNext) {
                MarkDisconnected(Next(name), entry.Target, disconnected);
            } else if (entry.Type == EmittingNext && depth < MaxDepth) {
                EmitModelAt(Next(name), depth + 1, log, disconnected);
            }
        }
    }

    std::vector<std::string> EmitModel(int name)
    {
        std::vector<std::string> log;
        std::vector<std::pair<int, unsigned>> disconnected;
        EmitModelAt(name, 1, log, disconnected);
        // Goes through all names, because nested emits and DisconnectingNext also mark entries of
        // other names.
        for (auto& named : Model) {
            auto& entries = named.second;
            entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.Disconnected; }),
                          entries.end());
        }
        // Releases in the order of disconnection, which decides reuse: if 1 and then 4 were
        // disconnected, the next Connect of that name gets 4.
        for (const auto& [signal, id] : disconnected) {
            Ids[signal].Release(id);
        }
        return log;
    }

    Emittable<int> Signals;
    std::size_t RealCalls = 0;
    std::size_t ModelCalls = 0;
    int Depth = 0;
    std::vector<std::string> Log;
    std::map<int, std::vector<Entry>> Model;
    std::map<int, ModelIds> Ids;
};

// Few distinct keys make ties frequent, and UINT_MAX covers the top of the range: byte 9 gives 9 %
// 5 = 4, UINT_MAX.
unsigned KeyFrom(std::uint8_t byte)
{
    static const unsigned keys[] = {0, 1, 2, 3, UINT_MAX};
    return keys[byte % 5];
}

// Mostly adds and erases; a nested walk and the registry's destruction now and then.
RegistryCheck::Kind PlannedChange(std::uint8_t byte)
{
    static const RegistryCheck::Kind kinds[] = {RegistryCheck::Erases, RegistryCheck::Adds,    RegistryCheck::Erases,
                                                RegistryCheck::Adds,   RegistryCheck::Erases,  RegistryCheck::Adds,
                                                RegistryCheck::Walks,  RegistryCheck::Destroys};
    return kinds[byte % 8];
}

// Makes half of the byte values negative, for times in the past: 248 becomes -8, which is two
// seconds back.
int SignedCode(std::uint8_t byte)
{
    return static_cast<int>(static_cast<std::int8_t>(byte));
}

std::string Step(Reader& in, RegistryCheck& registry, TimerCheck& timers, SignalCheck& signals)
{
    switch (in.Byte() % 16) {
    case 0: {
        const int item = in.Byte() % 8;
        return registry.Add(item, KeyFrom(in.Byte()));
    }
    case 1:
        return registry.Erase(in.Byte() % 8);
    case 2:
        return registry.Walk();
    case 3: {
        // Both times are read into variables first, because C++ does not fix the order in which
        // arguments are evaluated, and the same input must always give the same timer.
        const int time = SignedCode(in.Byte());
        const int first = SignedCode(in.Byte());
        return timers.Add(false, time, first, in.Byte());
    }
    case 4: {
        const int time = SignedCode(in.Byte());
        return timers.Add(true, time, SignedCode(in.Byte()), 0);
    }
    case 5:
        return timers.Remove(false, in.Byte() % 8);
    case 6:
        return timers.Remove(true, in.Byte() % 8);
    case 7: {
        const unsigned id = in.Byte() % 8;
        return timers.Delay(in.Byte() % 2 == 1, id, SignedCode(in.Byte()));
    }
    case 8: {
        const unsigned id = in.Byte() % 8;
        return timers.SetNext(in.Byte() % 2 == 1, id, SignedCode(in.Byte()));
    }
    case 9:
        // Steps of 7 ticks, from 0 to 1785, put Now between the multiples of 250 that the timers
        // use: byte 36 gives 252, just past a quarter of a second.
        timers.Advance(in.Byte() * 7);
        return {};
    case 10:
    case 11: {
        const int name = in.Byte() % SignalCheck::Names;
        const auto kind = static_cast<SignalCheck::Kind>(in.Byte() % 5);
        // The extra byte is read only for the kind that uses it, so the kind decides where the
        // next step begins in the input.
        const unsigned target = kind == SignalCheck::DisconnectingNext ? in.Byte() % 8 : 0;
        return signals.Connect(name, kind, target);
    }
    case 12: {
        const int name = in.Byte() % SignalCheck::Names;
        signals.Disconnect(name, in.Byte() % 8);
        return {};
    }
    case 13: {
        const int item = in.Byte() % 8;
        const std::uint8_t how = in.Byte();
        // One byte gives both the change and the other item: 41 gives 41 % 8 = 1, Adds, and 41 / 8
        // = 5, item 5.
        registry.Plan(item, PlannedChange(how), (how / 8) % 8, KeyFrom(in.Byte()));
        return {};
    }
    case 15:
        return timers.Fire();
    default:
        return signals.Emit(in.Byte() % SignalCheck::Names);
    }
}

}  // namespace

std::string CheckAgainstModel(const std::uint8_t* data, std::size_t size)
{
    DiscardingBuffer discard;
    // Output to std::cout is dropped during the run. The old buffer must be put back before
    // discard is destroyed, or the stream would keep a dangling pointer.
    std::streambuf* const saved = std::cout.rdbuf(&discard);
    RegistryCheck registry;
    TimerCheck timers;
    SignalCheck signals;
    Reader in(data, size);
    std::string difference;
    // Stops at the first difference, since from then on the two sides start from different states
    // and further comparisons mean nothing. Steps count from 1, as in "step 3: registry walk
    // differs"; an empty result means that no difference was found.
    for (int step = 1; difference.empty() && !in.Done(); ++step) {
        difference = Step(in, registry, timers, signals);
        if (!difference.empty()) {
            difference.insert(0, "step " + std::to_string(step) + ": ");
        }
    }
    std::cout.rdbuf(saved);
    return difference;
}

}  // namespace mox::GUI::Testing
