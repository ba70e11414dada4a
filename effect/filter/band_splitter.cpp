#include "effect/filter/band_splitter.h"

#include "effect/filter/complex.h"
#include "effect/filter/filter_response.h"

namespace DSP
{

namespace
{

const double kSilentDb = -100.0;
const double kLowestDb = -150.0;
const double kHighestDb = 10.0;

// The compensation cascades run like the crossovers of their family: gliding in double
// precision, on the targets (jump flag untouched) in single precision.
void RunCompensation(StereoSectionCascade& c, double& left, double& right)
{
    c.runGlidingStereo(left, right);
}

void RunCompensation(StereoSectionCascade& c, float& left, float& right)
{
    c.runDirectStereo(left, right);
}

} // namespace

void FillDoubles(double* out, int32_t n, double value)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = value;
}

int32_t AtMostTwo(int32_t n)
{
    return n < 2 ? n : 2;
}

BandSplitPair::BandSplitPair() : enabled(true), link(false) {}

void BandSplitPair::setSampleRate(double fs)
{
    left.setSampleRate(fs);
    right.setSampleRate(fs);
}

void BandSplitPair::setFrequency(double f)
{
    left.setFrequency(f);
    right.setFrequency(f);
}

void BandSplitPair::setSlope(int32_t s)
{
    left.setSlope(s);
    right.setSlope(s);
}

void BandSplitPair::lowMagnitude(const double* frequencies, double* out, int32_t n, bool inDb,
                                 bool accumulate) const
{
    left.lowMagnitude(frequencies, out, n, inDb, accumulate);
}

void BandSplitPair::highMagnitude(const double* frequencies, double* out, int32_t n, bool inDb,
                                  bool accumulate) const
{
    left.highMagnitude(frequencies, out, n, inDb, accumulate);
}

void BandSplitPair::reset()
{
    left.reset();
    right.reset();
}

template <typename T> void BandSplitPair::split(T inL, T inR, T& lowL, T& lowR, T& highL, T& highR)
{
    left.splitSample(inL, lowL, highL);
    if (link)
    {
        lowR = lowL;
        highR = highL;
        return;
    }
    right.splitSample(inR, lowR, highR);
}

void BandSplitPair::splitPair(double inL, double inR, double& lowL, double& lowR, double& highL,
                              double& highR)
{
    split(inL, inR, lowL, lowR, highL, highR);
}

void BandSplitPair::splitPair(float inL, float inR, float& lowL, float& lowR, float& highL, float& highR)
{
    split(inL, inR, lowL, lowR, highL, highR);
}

BandSplitter::BandSplitter() : mono(false), glide(true) {}

BandSplitPair* BandSplitter::pairAt(int32_t which, int32_t index)
{
    if (which == 0)
        return &pair0;
    // Only two outer pairs exist: any other index addresses none.
    if (which == 1 && index >= 0 && index < kOuterPairs)
        return &outer[index];
    return nullptr;
}

const BandSplitPair* BandSplitter::pairAt(int32_t which, int32_t index) const
{
    return const_cast<BandSplitter*>(this)->pairAt(which, index);
}

bool BandSplitter::getEnabled(int32_t which, int32_t index) const
{
    const BandSplitPair* pair = pairAt(which, index);
    return pair != nullptr && pair->getEnabled();
}

void BandSplitter::setEnabled(int32_t which, int32_t index, bool b)
{
    BandSplitPair* pair = pairAt(which, index);
    if (pair != nullptr)
        pair->setEnabled(b);
}

void BandSplitter::setLinkAll(bool b)
{
    mono = b;
    pair0.setLink(b);
    outer[0].setLink(b);
    outer[1].setLink(b);
}

void BandSplitter::setSlope(int32_t which, int32_t index, int32_t s)
{
    BandSplitPair* pair = pairAt(which, index);
    if (pair != nullptr)
        pair->setSlope(s);
    refreshCompensation();
}

void BandSplitter::setFrequency(int32_t which, int32_t index, double f)
{
    BandSplitPair* pair = pairAt(which, index);
    if (pair != nullptr)
        pair->setFrequency(f);
    refreshCompensation();
}

void BandSplitter::setSampleRate(double fs)
{
    pair0.setSampleRate(fs);
    outer[0].setSampleRate(fs);
    outer[1].setSampleRate(fs);
    refreshCompensation();
}

int32_t BandSplitter::getSlope(int32_t which, int32_t index) const
{
    const BandSplitPair* pair = pairAt(which, index);
    return pair != nullptr ? pair->getSlope() : 0;
}

double BandSplitter::getFrequency(int32_t which, int32_t index) const
{
    const BandSplitPair* pair = pairAt(which, index);
    return pair != nullptr ? pair->getFrequency() : 0.0;
}

void BandSplitter::refreshCompensation()
{
    SectionCascade::copyDesign(outer[1].getLeft().allPass(), AP2);
    SectionCascade::copyDesign(outer[0].getLeft().allPass(), AP1);
}

void BandSplitter::reset()
{
    pair0.reset();
    outer[0].reset();
    outer[1].reset();
    AP2.clearState();
    AP1.clearState();
}

void BandSplitter::splitTwo(double& inL, double& inR, double& lowL, double& lowR, double& highL,
                            double& highR)
{
    pair0.splitPair(inL, inR, lowL, lowR, highL, highR);
}

void BandSplitter::splitTwo(float& inL, float& inR, float& lowL, float& lowR, float& highL, float& highR)
{
    pair0.splitPair(inL, inR, lowL, lowR, highL, highR);
}

template <typename T> void BandSplitter::twoBands(T* f)
{
    pair0.splitPair(f[0], f[1], f[0], f[1], f[2], f[3]);
}

template <typename T> void BandSplitter::threeBandsLower(T* f)
{
    pair0.splitPair(f[0], f[1], f[0], f[1], f[4], f[5]);
    outer[0].splitPair(f[0], f[1], f[0], f[1], f[2], f[3]);
    RunCompensation(AP1, f[4], f[5]);
}

template <typename T> void BandSplitter::threeBandsUpper(T* f)
{
    pair0.splitPair(f[0], f[1], f[0], f[1], f[2], f[3]);
    outer[1].splitPair(f[2], f[3], f[2], f[3], f[4], f[5]);
    RunCompensation(AP2, f[0], f[1]);
}

template <typename T> void BandSplitter::fourBands(T* f)
{
    pair0.splitPair(f[0], f[1], f[0], f[1], f[4], f[5]);
    RunCompensation(AP2, f[0], f[1]);
    RunCompensation(AP1, f[4], f[5]);
    outer[0].splitPair(f[0], f[1], f[0], f[1], f[2], f[3]);
    outer[1].splitPair(f[4], f[5], f[4], f[5], f[6], f[7]);
}

void BandSplitter::splitTwoFrame(double* f)
{
    twoBands(f);
}

void BandSplitter::splitTwoFrame(float* f)
{
    twoBands(f);
}

void BandSplitter::splitThreeLowerFrame(double* f)
{
    threeBandsLower(f);
}

void BandSplitter::splitThreeLowerFrame(float* f)
{
    threeBandsLower(f);
}

void BandSplitter::splitThreeUpperFrame(double* f)
{
    threeBandsUpper(f);
}

void BandSplitter::splitThreeUpperFrame(float* f)
{
    threeBandsUpper(f);
}

void BandSplitter::splitFourFrame(double* f)
{
    fourBands(f);
}

void BandSplitter::splitFourFrame(float* f)
{
    fourBands(f);
}

void BandSplitter::bandResponse(int32_t band, const double* frequencies, double* out, int32_t n,
                                bool inDb) const
{
    if (n <= 0)
        return;
    FillDoubles(out, n, kSilentDb);
    // Bands from the lowest: the low branch of pair 0, split again by pair 1 when enabled,
    // then the high branch, split again by pair 2 when enabled.
    const BandSplitPair* lowSplit = outer[0].getEnabled() ? &outer[0] : nullptr;
    const BandSplitPair* highSplit = outer[1].getEnabled() ? &outer[1] : nullptr;
    const int32_t lowBands = lowSplit != nullptr ? 2 : 1;
    const int32_t highBands = highSplit != nullptr ? 2 : 1;
    if (band >= 0 && band < lowBands + highBands)
    {
        const bool highSide = band >= lowBands;
        const BandSplitPair* split = highSide ? highSplit : lowSplit;
        if (highSide)
            pair0.highMagnitude(frequencies, out, n, inDb, false);
        else
            pair0.lowMagnitude(frequencies, out, n, inDb, false);
        // The lower band of an outer pair is added in dB whatever the flag says.
        if (split != nullptr && band == (highSide ? lowBands : 0))
            split->lowMagnitude(frequencies, out, n, true, true);
        else if (split != nullptr)
            split->highMagnitude(frequencies, out, n, inDb, true);
    }

    muteAboveNyquist(out, frequencies, n, pair0.getSampleRate());
    RealArrayClamp(out, n, kLowestDb, kHighestDb);
}

} // namespace DSP
