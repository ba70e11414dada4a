#pragma once
// One channel of the effect's steep low-pass or high-pass filter. Designing a filter is
// far too slow to do per audio block, so the cache keeps a table of designs indexed by
// cutoff in 8 Hz steps, each computed the first time a cutoff falls into its step, and
// runs the signal through two identical cascades (the design applied twice) whose running
// coefficients glide towards every newly looked-up design.
//
// A FilterCache holds its records inline (about 1.4 MB): create it on the heap, never on a
// stack. It is used by one thread at a time; the owner keeps configuration changes and
// runs on the same thread. A design on a new step uses only fixed working storage.

#include "effect/filter/section_cascade.h"

#include <cstdint>

namespace DSP
{

// The vectors the lane runs of the cache pairs use (cache_pair_lanes.h); both give the same bits.
enum class LaneWidth : int32_t
{
    Sse2, // every x86_64 processor
    Avx2  // only where the processor and the system support it
};

struct FilterRecord
{
    static constexpr int32_t kEntries = 12;

    bool valid;
    double a1[kEntries];
    double a2[kEntries];
    double b0[kEntries];
    double b1[kEntries];
    double b2[kEntries];
};

class FilterCache
{
public:
    static constexpr int32_t kRecordCount = 2800;
    static constexpr int32_t kStepHz = 8;
    static constexpr double kMinFrequency = 10.0;
    static constexpr double kMaxFrequency = 22000.0;

    enum CacheType : int32_t
    {
        LowPassCache = 0,
        HighPassCache = 1,
        AllPassCache = 4
    };

    FilterCache();
    virtual ~FilterCache() = default;
    FilterCache(const FilterCache&) = delete;
    FilterCache& operator=(const FilterCache&) = delete;

    // The whole-Hz cutoff the cache uses for f: floor(f) clamped into 10..22000. A NaN
    // cutoff has no step; the caller keeps its old frequency then.
    static double ClampFrequency(double f);

    void clearRecords();
    void setSampleRate(double rate);
    void setFrequency(double f);
    void setOrder(int32_t n);
    void setSlope(int32_t dB);
    int32_t getSlope() const { return order * 12; }
    void setType(int32_t t);
    void lookup();
    void snap();
    void clearStateA();
    void clearState();
    // dB := the response of both cascades at n frequencies in Hz.
    void addResponseDb(const double* frequencies, double* dB, int32_t n) const;

    // n samples through cascade A, then B, gliding; in and out may be the same array.
    void processFloat(int32_t n, const float* in, float* out);
    void processDouble(int32_t n, const double* in, double* out);

    double getSampleRate() const { return sampleRate; }
    double getFrequency() const { return frequency; }
    int32_t getOrder() const { return order; }
    int32_t getMaxOrder() const { return maxOrder; }
    int32_t getType() const { return type; }
    const FilterRecord& getRecord(int32_t index) const { return records[index]; }
    const SectionCascade& getCascadeA() const { return cascadeA; }
    const SectionCascade& getCascadeB() const { return cascadeB; }

private:
    friend class CascadeLaneAccess;

    double runSample(double x);
    void design(FilterRecord& record);

    FilterRecord records[kRecordCount];
    SectionCascade cascadeA;
    SectionCascade cascadeB;
    double sampleRate;
    double frequency;
    int32_t order;
    int32_t maxOrder;
    int32_t type;
};

// The left and right channel of one filter, configured and run together. Large: heap only.
class FilterCachePair
{
public:
    FilterCachePair() = default;
    virtual ~FilterCachePair() = default;

    void setSampleRate(double rate);
    void setFrequency(double f);
    void setSlope(int32_t dB);
    void setType(int32_t t);
    void clearState();
    void snap();
    // Both channels share vector instructions when their cascades match (always, unless the
    // caches were configured apart); the results are those of processPlain, bit for bit.
    void process(int32_t n, const float* srcLeft, float* dstLeft, const float* srcRight, float* dstRight,
                 LaneWidth width = LaneWidth::Sse2);
    // n frames through first, then through second, which takes first's output as a float block
    // holds it: the bits of first.processPlain and then second.processPlain on its output, with
    // the sections of both in flight together. Source and destination may be the same arrays.
    static void ProcessSeries(FilterCachePair& first, FilterCachePair& second, int32_t n,
                              const float* srcLeft, const float* srcRight, float* dstLeft, float* dstRight,
                              LaneWidth width);
    // Each cache on its own, one after the other.
    void processPlain(int32_t n, const float* srcLeft, float* dstLeft, const float* srcRight,
                      float* dstRight);

    FilterCache left;
    FilterCache right;
};

} // namespace DSP
