#pragma once
// The settings that the oscillators and the LFO ignore: sample rates that are not positive
// finite numbers, and frequencies that are NaN or minus infinity.

#include <limits>
#include <string>

namespace ratetest
{

struct Unusable
{
    bool sampleRate; // else a frequency (the LFO's rate)
    double value;

    std::string name() const { return (sampleRate ? "sample rate " : "frequency ") + std::to_string(value); }
};

inline const Unusable kUnusable[] = {
    {true, 0.0},
    {true, -48000.0},
    {true, std::numeric_limits<double>::quiet_NaN()},
    {true, std::numeric_limits<double>::infinity()},
    {true, -std::numeric_limits<double>::infinity()},
    {false, std::numeric_limits<double>::quiet_NaN()},
    {false, -std::numeric_limits<double>::infinity()},
};

} // namespace ratetest
