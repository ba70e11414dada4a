#include "effect/product/stopwatch.h"

#include "os/clock.h"
#include "os/locale_text.h"

#include <cinttypes>
#include <cstring>
#include <new>

namespace Tovrik
{

namespace
{

// What a text request returns when its buffer cannot be obtained.
const char kNoText[] = "";

} // namespace

Stopwatch::Stopwatch() : start(0), stop(0), text(nullptr), smoothed(0) {}

Stopwatch::~Stopwatch()
{
    release();
}

void Stopwatch::init()
{
    release();
    start = 0;
    stop = 0;
    smoothed = 0;
}

void Stopwatch::begin()
{
    start = os::HighResolutionCounter();
}

void Stopwatch::end()
{
    stop = os::HighResolutionCounter();
}

void Stopwatch::smooth()
{
    const int64_t elapsed = stop - start;
    if (smoothed == 0)
        smoothed = elapsed;
    const long double next =
        static_cast<long double>(elapsed - smoothed) * 0.05L + static_cast<long double>(smoothed);
    smoothed = static_cast<int64_t>(next);
}

char* Stopwatch::clearedText()
{
    if (text == nullptr)
        text = new (std::nothrow) char[kTextSize];
    if (text != nullptr)
        std::memset(text, 0, kTextSize);
    return text;
}

const char* Stopwatch::smoothedTicksText()
{
    char* out = clearedText();
    smooth();
    if (out == nullptr)
        return kNoText;
    os::FormatText(out, kTextSize, "%" PRId64, smoothed);
    return out;
}

const char* Stopwatch::millisecondsText()
{
    char* out = clearedText();
    if (out == nullptr)
        return kNoText;
    const double ms =
        static_cast<double>(stop - start) / static_cast<double>(os::HighResolutionFrequency()) * 1000.0;
    os::FormatText(out, kTextSize, "%2.4f ms", ms);
    return out;
}

const char* Stopwatch::ticksText()
{
    char* out = clearedText();
    if (out == nullptr)
        return kNoText;
    os::FormatText(out, kTextSize, "%" PRId64, stop - start);
    return out;
}

void Stopwatch::release()
{
    delete[] text;
    text = nullptr;
}

} // namespace Tovrik
