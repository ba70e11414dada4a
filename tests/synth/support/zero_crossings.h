#pragma once
// Frequency by zero crossings: the rising crossings of a signal, placed between samples by
// linear interpolation, and the mean frequency between the first and the last of them.

#include <cstddef>
#include <vector>

namespace synthtest
{

// Positions (in samples) of the rising zero crossings of x from sample `from` on.
inline std::vector<double> RisingCrossings(const std::vector<float>& x, size_t from = 0)
{
    std::vector<double> at;
    for (size_t k = from + 1; k < x.size(); ++k)
        if (x[k - 1] < 0.0f && x[k] >= 0.0f)
            at.push_back(static_cast<double>(k - 1) + x[k - 1] / (static_cast<double>(x[k - 1]) - x[k]));
    return at;
}

// Mean frequency in hertz from `from` on; 0 without two crossings.
inline double FrequencyByCrossings(const std::vector<float>& x, double rate, size_t from = 0)
{
    const std::vector<double> at = RisingCrossings(x, from);
    if (at.size() < 2)
        return 0.0;
    return static_cast<double>(at.size() - 1) * rate / (at.back() - at.front());
}

} // namespace synthtest
