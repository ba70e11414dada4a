#include "effect/dsp/array_scans.h"

#include <cmath>

namespace DSP
{

namespace
{

const float kLargestSquareStart = -9999.0f;

// The square root of the largest square found; a search that found nothing (an empty array)
// answers 0 rather than the root of its negative start value.
float PeakFromSquare(float largestSquare)
{
    return largestSquare >= 0.0f ? std::sqrt(largestSquare) : 0.0f;
}

} // namespace

float ArrayMinimum(const float* values, int32_t n)
{
    float smallest = 9999.0f;
    for (int32_t i = 0; i < n; ++i)
        if (values[i] < smallest)
            smallest = values[i];
    return smallest;
}

float ArrayMaximum(const float* values, int32_t n)
{
    float largest = -99.0f;
    for (int32_t i = 0; i < n; ++i)
        if (values[i] > largest)
            largest = values[i];
    return largest;
}

void ArrayMagnitudeRange(const float* values, int32_t n, float* smallest, float* largest)
{
    float smallestSquare = 9999.0f;
    float largestSquare = kLargestSquareStart;
    for (int32_t i = 0; i < n; ++i)
    {
        const float square = values[i] * values[i];
        if (square < smallestSquare)
            smallestSquare = square;
        if (square > largestSquare)
            largestSquare = square;
    }
    *smallest = std::sqrt(smallestSquare);
    *largest = PeakFromSquare(largestSquare);
}

float ArrayPeakMagnitude(const float* values, int32_t n)
{
    float largestSquare = kLargestSquareStart;
    for (int32_t i = 0; i < n; ++i)
    {
        const float square = values[i] * values[i];
        if (square > largestSquare)
            largestSquare = square;
    }
    return PeakFromSquare(largestSquare);
}

float ArrayPeakMagnitudeIndex(const float* values, int32_t n, int32_t* index)
{
    float largestSquare = kLargestSquareStart;
    for (int32_t i = 0; i < n; ++i)
    {
        const float square = values[i] * values[i];
        if (square > largestSquare)
        {
            largestSquare = square;
            *index = i;
        }
    }
    return PeakFromSquare(largestSquare);
}

} // namespace DSP
