#pragma once
// The band-limiting shared by the oscillator's and the LFO's wave tables: one naive cycle of 256
// samples becomes a set of tables, table 0 the cycle itself and table j the cycle with every
// harmonic above a limit removed. Runs while tables are built, never on the audio thread.

#include <array>
#include <cstddef>
#include <cstdint>

namespace OSVEL
{

constexpr int32_t kWaveTableLength = 256;

// One cycle plus a guard sample equal to sample 0, so interpolation at the last index needs no wrap.
struct alignas(16) WaveTable
{
    std::array<float, kWaveTableLength + 1> samples;

    const float* data() const { return samples.data(); }
    float operator[](int32_t i) const { return samples[static_cast<std::size_t>(i)]; }
};

// The tables of a family of waveforms: waveform 0, the sine, has one table, every other one
// kBandLimitedTables (table 0 the naive shape, then the band-limited ones).
constexpr int32_t kBandLimitedTables = 24;

template <int32_t Waveforms> class BandLimitedWaveforms
{
public:
    static constexpr int32_t kWaveforms = Waveforms;

    int32_t TableCount(int32_t waveform) const
    {
        return waveform >= 1 && waveform < Waveforms ? kBandLimitedTables : 1;
    }
    // Table `index` of `waveform`. A waveform without tables reads the sine, and an index outside
    // the waveform's tables the nearest one, so no value can reach outside the set.
    const float* Table(int32_t waveform, int32_t index) const
    {
        if (waveform < 1 || waveform >= Waveforms)
            return sine_.data();
        const int32_t clamped =
            index < 0 ? 0 : (index >= kBandLimitedTables ? kBandLimitedTables - 1 : index);
        return shapes_[waveform - 1][clamped].data();
    }

    // For the builders only.
    WaveTable& Sine() { return sine_; }
    WaveTable* Shape(int32_t waveform) { return shapes_[waveform - 1]; }

private:
    WaveTable sine_;
    WaveTable shapes_[Waveforms - 1][kBandLimitedTables];
};

// x rounded to an integer with halves going up (truncated, then 1 added for a remainder of at least 0.5).
int32_t RoundHalfUp(float x);

// Fills tables[0 .. count-1] from `cycle` (256 samples): table 0 is the cycle, table j >= 1 keeps
// harmonics 0 .. keptHarmonics[j] of it (keptHarmonics[0] is not read). The limits must not rise
// with j: the clearing works on one spectrum, table after table. The inverse is scaled by 1/256,
// every table is then multiplied by `gain`, and each gets its guard sample.
void BuildBandLimitedSet(const float* cycle, const int32_t* keptHarmonics, int32_t count, float gain,
                         WaveTable* tables);

// Builds the tables of every waveform but the sine of `set` from its naive cycle shape(waveform,
// cycle), table j keeping harmonics 0 .. kept(j).
template <int32_t Waveforms>
void BuildShapeTables(BandLimitedWaveforms<Waveforms>& set, int32_t (*kept)(int32_t j), float gain,
                      void (*shape)(int32_t waveform, float* cycle))
{
    int32_t limits[kBandLimitedTables] = {};
    for (int32_t j = 1; j < kBandLimitedTables; ++j)
        limits[j] = kept(j);
    float cycle[kWaveTableLength];
    for (int32_t w = 1; w < Waveforms; ++w)
    {
        shape(w, cycle);
        BuildBandLimitedSet(cycle, limits, kBandLimitedTables, gain, set.Shape(w));
    }
}

} // namespace OSVEL
