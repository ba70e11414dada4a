/*
 * Keeps one process-wide word that each draw replaces with its successor, which is also the number
 * returned.
 */
#include "synth/plugin/program_randomiser.h"

#include <atomic>

namespace OSVEL
{

namespace
{

constexpr uint32_t kMask24 = 0xFFFFFF;

std::atomic<uint32_t>& State()
{
    static std::atomic<uint32_t> state{0};
    return state;
}

// (-3957053 - state * 179203) mod 2^24, in unsigned arithmetic, which wraps as the modulus does.
uint32_t Next(uint32_t state)
{
    // From state 0 the first draw is 16777216 - 3957053 = 12820163.
    return (0u - 3957053u - state * 179203u) & kMask24;
}

} // namespace

uint32_t DrawRandom24()
{
    uint32_t state = State().load(std::memory_order_relaxed);
    uint32_t next = Next(state);
    // A failed exchange reloads state, so next must be computed again from the value now stored.
    while (!State().compare_exchange_weak(state, next, std::memory_order_relaxed))
        next = Next(state);
    return next;
}

uint32_t RandomiserState()
{
    return State().load(std::memory_order_relaxed);
}

void SetRandomiserState(uint32_t state)
{
    State().store(state & kMask24, std::memory_order_relaxed);
}

} // namespace OSVEL
