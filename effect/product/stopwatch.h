#pragma once
// Measures the time from begin() to end() on the high-resolution counter and formats it:
// the raw count of counter ticks, a smoothed count, or milliseconds. Every text request
// overwrites the one text buffer the stopwatch owns (made at the first request, freed by
// release or destruction), so a returned text is valid until the next request.
// Used by one thread; the counter reads are the only system calls.

#include <cstdint>

namespace Tovrik
{

class Stopwatch
{
public:
    static constexpr int32_t kTextSize = 100;

    Stopwatch();
    ~Stopwatch();
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

    // Counts and smoothing start again; a text buffer held is released.
    void init();
    void begin();
    void end();
    // One step of the smoothed count towards stop - start (5 % of the distance), starting
    // at the raw count when nothing has been smoothed yet.
    void smooth();
    // One smoothing step, then the smoothed count as a decimal integer.
    const char* smoothedTicksText();
    // stop - start in milliseconds, "%2.4f ms".
    const char* millisecondsText();
    // stop - start as a decimal integer.
    const char* ticksText();
    void release();

    int64_t getStart() const { return start; }
    int64_t getStop() const { return stop; }
    int64_t getSmoothed() const { return smoothed; }
    // For callers and tests that bring their own counter values.
    void setCounts(int64_t startCount, int64_t stopCount)
    {
        start = startCount;
        stop = stopCount;
    }

private:
    // The cleared buffer, made when missing; null when it cannot be obtained.
    char* clearedText();

    int64_t start;
    int64_t stop;
    char* text;
    // 0: nothing smoothed yet.
    int64_t smoothed;
};

} // namespace Tovrik
