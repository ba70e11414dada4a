#pragma once
// Gives every open editor its periodic idle call, independently of what the host sends. Editors
// add themselves when their window opens and flag themselves removed when it closes; flagged
// entries are unlinked at the next tick, so an editor may remove itself from inside its own
// idle call without disturbing the walk.
//
// Linux has no thread timer: the module-wide timer of 30 ms is driven from the host's
// user-interface thread, by whatever gives the plug-in time there (the VST 2.4 editor idle
// message, a VST 3 run-loop timer), through DriveTimer. No thread of ours runs it.
//
// Threads: all of it on the host's user-interface thread; no lock.
// Lifetime: one module-wide list (Module()) lives as long as the library is loaded. An entry
// never touches its client once the client is flagged removed.

#include "sdk/vst2/aeff_editor.h"

#include <cstdint>
#include <list>

namespace Tovrik
{

class IdleList
{
public:
    static constexpr uint32_t kIntervalMs = 30;

    // The first list of the module starts the timer, the last one stops it.
    IdleList();
    virtual ~IdleList();
    IdleList(const IdleList&) = delete;
    IdleList& operator=(const IdleList&) = delete;

    void add(AEffEditor* client);
    // Flags every entry of that client; nothing is unlinked until the next tick.
    void remove(AEffEditor* client);
    // Entries, flagged ones included until the next tick.
    int32_t count() const { return count_; }

    // The timer procedure: unlinks the flagged entries, then calls idle() of every other client,
    // in the order they were added. A call from inside an idle call does nothing.
    void tick();

    // The list of the module, which the editors use.
    static IdleList& Module();
    // Runs the module list's tick when the timer is due at now (a TickCount in milliseconds):
    // ticks follow each other at 30 ms on average however often this is called; a caller that
    // falls behind by more than one interval starts a new cadence. True when it ticked.
    static bool DriveTimer(uint32_t now);
    // Whether a timer runs (some list exists).
    static bool TimerRunning();

private:
    struct Entry
    {
        AEffEditor* client;
        bool removed;
    };

    std::list<Entry> entries_;
    int32_t count_ = 0;
    bool ticking_ = false;
};

} // namespace Tovrik
