#pragma once
// A finite-impulse-response filter over a circular history of its tap count, in single
// precision: y = sum over k of coefficient[k] * (the input k samples ago). Both arrays are
// made when the filter is set up, so process never allocates; a filter whose arrays could
// not be obtained has no taps and process does nothing. Used by its owner's thread only.

#include <cstdint>

namespace DSP
{

class FirFilter
{
public:
    // taps zero coefficients and a silent history.
    explicit FirFilter(int32_t taps);
    ~FirFilter();
    FirFilter(const FirFilter&) = delete;
    FirFilter& operator=(const FirFilter&) = delete;

    // n samples; input and output may be the same array.
    void process(const float* input, float* output, int32_t n);
    // Hilbert-transformer taps: +-2 / (m pi) at the odd distances m from the centre up to
    // a quarter of the length; the centre and the even distances stay 0.
    void MakeHilbertKernel();

    int32_t getTapCount() const { return tapCount; }
    float* getCoefficients() { return coefficients; }
    const float* getCoefficients() const { return coefficients; }

private:
    float* coefficients;
    int32_t tapCount;
    // tapCount entries.
    float* history;
    // The entry at the write position is always the oldest sample.
    uint32_t writePosition;
};

} // namespace DSP
