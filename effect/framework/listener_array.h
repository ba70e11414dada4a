#pragma once
// The listener list of a parameter, which one thread changes while others walk it: the audio
// thread broadcasts host automation to the same listeners that the editor attaches and detaches
// on the GUI thread.
//
// How it is shared. The entries live in an immutable block behind one atomic pointer. A change
// builds a new block and publishes it with one store; a walk reads the pointer once and goes
// through that block, so it never sees a half-made list. A removed entry is also cleared in the
// block it leaves, so a walk already going through that block skips it from then on (a listener
// that detaches itself, or another one, from inside a broadcast is not called again).
//
// When it is freed. A walk registers in one of two counters (by the list's phase) for its
// duration. A change flips the phase and waits until the walks of other threads registered
// under the old phase have left: after that no walk elsewhere can still be calling a removed
// listener or reading a replaced block. That wait only spans broadcasts already under way, whose
// listeners neither wait nor lock. The calling thread's own walks (a detach from inside a
// broadcast) are not waited for; replaced blocks are then kept and freed by a later change or
// with the list. Walks never wait, allocate or retry but for a phase flip under their feet.
//
// Threads: walks from any thread; changes from one thread at a time (never the audio thread).
// Lifetime: the list is destroyed once nobody walks or changes it.

#include <atomic>
#include <cstdint>

namespace Tovrik
{

class ParameterChangeListener;

class ListenerArray
{
public:
    ListenerArray() = default;
    ~ListenerArray();
    ListenerArray(const ListenerArray&) = delete;
    ListenerArray& operator=(const ListenerArray&) = delete;

    // Appends listener (null entries are kept and skipped by walks); false, with the list
    // unchanged, when memory runs out.
    bool append(ParameterChangeListener* listener);
    // Removes every entry of listener; one that is not in the list changes nothing.
    void remove(ParameterChangeListener* listener);
    void clear();
    // Entries of the list, null ones included.
    int32_t count() const;
    ParameterChangeListener* at(int32_t index) const;

    // Calls call(listener) for every entry that is not null, last to first.
    template <typename Call> void forEachBackwards(Call call)
    {
        Walk walk(*this);
        if (const Block* block = current.load())
            for (int32_t i = block->count - 1; i >= 0; --i)
                if (ParameterChangeListener* listener = block->items[i].load())
                    call(listener);
    }

private:
    struct Block
    {
        int32_t count = 0;
        std::atomic<ParameterChangeListener*>* items = nullptr;
        Block* nextRetired = nullptr;
    };

    // Registers the calling thread's walk for its scope.
    class Walk
    {
    public:
        explicit Walk(ListenerArray& array);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ListenerArray& array;
        uint32_t phase;
    };

    static Block* NewBlock(int32_t count);
    static void FreeBlock(Block* block);
    // Publishes replacement (which may be null) and retires the block it replaces.
    void publish(Block* replacement);
    // Waits for the walks of other threads that may hold retired blocks, then frees them when
    // no walk of this thread holds one either.
    void quiesce();

    std::atomic<Block*> current{nullptr};
    std::atomic<uint32_t> phase{0};
    std::atomic<int32_t> walkers[2] = {{0}, {0}};
    // The changing thread's alone: replaced blocks not yet freed, and whether the last change
    // left a walk of its own thread unwaited for.
    Block* retired = nullptr;
    bool drainBoth = false;
};

} // namespace Tovrik
