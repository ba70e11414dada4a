#pragma once
// A counted, 16-byte-aligned float array with magnitude scans. An empty buffer has no
// data and count 0; its scans give 0 where a square root of the empty search would be
// NaN. Used by its owner's thread only; only resize allocates.

#include <cstdint>

namespace DSP
{

class FloatBuffer
{
public:
    FloatBuffer() : data(nullptr), count(0) {}
    explicit FloatBuffer(int32_t n);
    ~FloatBuffer() { release(); }
    FloatBuffer(const FloatBuffer&) = delete;
    FloatBuffer& operator=(const FloatBuffer&) = delete;

    // n zeroed floats (empty for n <= 0 or when they cannot be obtained); the old array is
    // released after the new one is in place.
    void resize(int32_t n);
    void release();
    void clear();
    int32_t getCount() const { return count; }
    float* getData() { return data; }
    const float* getData() const { return data; }

    // Moves entries k .. count-1 to the front; the last k entries keep their values and the
    // count stays. Nothing unless 0 <= k < count.
    void dropFront(int32_t k);

    // Smallest and largest magnitude, from squares; the smallest of an empty buffer is
    // sqrt(9999) (the search's start), the largest 0.
    void magnitudeRange(float* smallest, float* largest) const;
    // The largest magnitude; 0 for an empty buffer.
    float peakMagnitude() const;
    // The largest magnitude, but never below sqrt(9999) (the search starts there).
    float flooredPeakMagnitude() const;

private:
    float* data;
    int32_t count;
};

} // namespace DSP
