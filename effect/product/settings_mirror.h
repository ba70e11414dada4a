#pragma once
// The product's copy of every value its parameter handler has taken, written from whichever
// thread changes a parameter and read as one consistent set by the audio thread (before each
// sub-block) and by the state calls (getChunk).
//
// Writers bracket each change with beginWrite/endWrite; brackets nest (a linked or swapped
// change writes further values from inside the first one) and may be open in several threads
// at once. A read is consistent when no bracket was open and none began while it copied: the
// wait-free tryRead simply fails then (the audio thread keeps the set it has and tries again
// at its next sub-block), read retries until it succeeds (state calls may wait briefly).
//
// Every field is an atomic: no lock, no allocation, safe from any thread.

#include "effect/product/parameter_table.h"

#include <atomic>
#include <cstdint>

namespace Tovrik
{

class SettingsMirror
{
public:
    static constexpr int32_t kValueCount = kBruskoParameterCount;

    struct Snapshot
    {
        float values[kValueCount];
        // Counts the requested resets; the reader resets when it sees a new count.
        uint32_t resetRequests;
        bool limiterOn;
        // Changes whenever a bracket opens: equal generations mean equal contents.
        uint32_t generation;
    };

    SettingsMirror();
    SettingsMirror(const SettingsMirror&) = delete;
    SettingsMirror& operator=(const SettingsMirror&) = delete;

    void beginWrite();
    // True when this closed the last open bracket.
    bool endWrite();
    // Values, reset requests and the limiter switch are written inside a bracket.
    void store(int32_t row, float v);
    float load(int32_t row) const;
    void requestReset();
    void setLimiterOn(bool on);
    bool getLimiterOn() const;

    bool tryRead(Snapshot* out) const;
    void read(Snapshot* out) const;
    uint32_t generation() const;
    bool isWriteOpen() const;

private:
    // Generation in the upper 32 bits, open brackets in the lower 32.
    std::atomic<uint64_t> state_;
    std::atomic<float> values_[kValueCount];
    std::atomic<uint32_t> resetRequests_;
    std::atomic<bool> limiterOn_;
};

} // namespace Tovrik
