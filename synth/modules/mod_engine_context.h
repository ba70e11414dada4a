#pragma once
// What every module sees of the engine that owns it: the block length and sample rate it
// renders at, the silent buffer that unconnected signal inputs read, and the displays the
// audio thread hands to the editors, and the noise generator its modules share. CModEngine
// derives from it; the module tests stand a small rig in its place.
//
// Threads: the three set-up members are written only while no block renders (graph build);
// the noise state belongs to the engine's audio thread once the graph is built; the displays
// are written by the audio thread and read by any thread.

#include "synth/modules/noise_state.h"

#include <atomic>
#include <cstdint>

namespace OSVEL
{

// One value the audio thread shows to the editors. The audio thread stores it and bumps a
// serial; an editor's idle keeps the serial it last applied and takes the value only when
// the serial moved, so a value is applied once per change by every editor and no view is
// ever touched from the audio thread. Any thread may read the value itself.
template <typename T> class DisplayCell
{
public:
    void Store(T value)
    {
        value_.store(value, std::memory_order_relaxed);
        serial_.fetch_add(1, std::memory_order_release);
    }
    T Load() const { return value_.load(std::memory_order_relaxed); }
    uint32_t Serial() const { return serial_.load(std::memory_order_acquire); }
    // True, with the newest value, when a value was stored after the one *seen names.
    bool TakeIfNewer(uint32_t* seen, T* value) const
    {
        const uint32_t serial = Serial();
        if (serial == *seen)
            return false;
        *seen = serial;
        *value = Load();
        return true;
    }

private:
    std::atomic<T> value_{T()};
    std::atomic<uint32_t> serial_{0};
};

using DisplayValue = DisplayCell<float>;
using DisplayCount = DisplayCell<int32_t>;

// The engine's values for the editors' idle, in storage that lives as long as the engine.
struct EngineDisplays
{
    DisplayCount activeVoices;  // value by identifier 12: oscillator voices sounding
    DisplayCount maximumVoices; // value by identifier 13: oscillator voices possible
    DisplayValue outputLevelL;  // value by identifier 15
    DisplayValue outputLevelR;  // value by identifier 16
};

struct ModEngineContext
{
    int32_t m_BlockLength = 0; // samples in every signal buffer, 1 ... 128
    float m_SampleRate = 0.0f;
    float* m_pSilentBuffer = nullptr; // m_BlockLength zeros; no module writes it
    NoiseState m_NoiseState;
    EngineDisplays m_Displays;
};

} // namespace OSVEL
