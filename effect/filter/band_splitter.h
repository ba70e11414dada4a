#pragma once
// Splits a stereo signal into two, three or four bands whose sum is an all-pass of the
// input, so that the bands can be processed apart and added again without colouring the
// sound. Pair 0 makes the middle split; pair 1 (when enabled) splits its low branch again,
// pair 2 (when enabled) its high branch. Two compensation cascades give the branch that
// is not split again the all-pass of the pair that splits the other one (AP1: a copy of
// pair 1's all-pass, run on pair 0's high branch; AP2: pair 2's, run on the low branch),
// so that every band carries the same phase shift.
//
// Every split variant exists in double precision with gliding coefficients and in single
// precision on the target coefficients, where each stage's result is rounded to float
// before the next one reads it. Frame variants work in place on interleaved values:
// [L, R] in, then [band 1 L, band 1 R, band 2 L, band 2 R, ...].
//
// The splits allocate nothing; settings changes design at once and bandResponse runs
// outside the audio path. One thread uses a splitter at a time. A splitter holds about
// 100 kB inline: create it on the heap.

#include "effect/filter/crossover.h"
#include "effect/filter/section_cascade.h"

#include <cstdint>

namespace DSP
{

class BandSplitPair
{
public:
    BandSplitPair();

    // Both crossovers receive every setting.
    void setSampleRate(double fs);
    void setFrequency(double f);
    void setSlope(int32_t s);
    void setEnabled(bool b) { enabled = b; }
    void setLink(bool b) { link = b; }

    double getSampleRate() const { return left.getSampleRate(); }
    double getFrequency() const { return left.getFrequency(); }
    int32_t getSlope() const { return left.getSlope(); }
    bool getEnabled() const { return enabled; }
    bool getLink() const { return link; }

    void lowMagnitude(const double* frequencies, double* out, int32_t n, bool inDb, bool accumulate) const;
    void highMagnitude(const double* frequencies, double* out, int32_t n, bool inDb, bool accumulate) const;

    void reset();

    // A linked pair copies its left results to the right outputs and ignores the right input.
    void splitPair(double inL, double inR, double& lowL, double& lowR, double& highL, double& highR);
    void splitPair(float inL, float inR, float& lowL, float& lowR, float& highL, float& highR);

    const Crossover& getLeft() const { return left; }
    const Crossover& getRight() const { return right; }

private:
    template <typename T> void split(T inL, T inR, T& lowL, T& lowR, T& highL, T& highR);

    Crossover left;
    Crossover right;
    bool enabled;
    bool link;
};

class BandSplitter
{
public:
    static constexpr int32_t kOuterPairs = 2;

    BandSplitter();

    // (which, index) addresses a pair: which 0 is pair 0; which 1 is pair 1 + index (index 0
    // the lower split, 1 the upper split). Anything else addresses no pair.
    bool getEnabled(int32_t which, int32_t index) const;
    void setEnabled(int32_t which, int32_t index, bool b);
    // Sets mono and the link of all three pairs.
    void setLinkAll(bool b);
    // On the addressed pair (if any), then the compensation cascades are refreshed.
    void setSlope(int32_t which, int32_t index, int32_t s);
    void setFrequency(int32_t which, int32_t index, double f);
    void setSampleRate(double fs);
    int32_t getSlope(int32_t which, int32_t index) const;
    double getFrequency(int32_t which, int32_t index) const;

    void refreshCompensation();
    // Zero state in all cascades, jump flags set.
    void reset();

    bool getMono() const { return mono; }
    bool getGlide() const { return glide; }
    void setGlide(bool b) { glide = b; }

    // Two bands from pair 0.
    void splitTwo(double& inL, double& inR, double& lowL, double& lowR, double& highL, double& highR);
    void splitTwo(float& inL, float& inR, float& lowL, float& lowR, float& highL, float& highR);
    // Frame of 4: [L, R] -> [LP0 L, LP0 R, HP0 L, HP0 R].
    void splitTwoFrame(double* frame);
    void splitTwoFrame(float* frame);
    // Frame of 6: LP1 of LP0, HP1 of LP0, AP1 of HP0.
    void splitThreeLowerFrame(double* frame);
    void splitThreeLowerFrame(float* frame);
    // Frame of 6: AP2 of LP0, LP2 of HP0, HP2 of HP0.
    void splitThreeUpperFrame(double* frame);
    void splitThreeUpperFrame(float* frame);
    // Frame of 8: LP1 and HP1 of AP2 of LP0, LP2 and HP2 of AP1 of HP0.
    void splitFourFrame(double* frame);
    void splitFourFrame(float* frame);

    // Display response of one band in dB (the layout follows the enabled flags of pairs 1
    // and 2): -100 for a band outside the layout and above half the sample rate, everything
    // limited to -150 .. +10. The lower-band terms of pairs 1 and 2 are always dB values.
    void bandResponse(int32_t band, const double* frequencies, double* out, int32_t n, bool inDb) const;

    const BandSplitPair& getPair(int32_t k) const { return k == 0 ? pair0 : outer[k == 1 ? 0 : 1]; }
    const StereoSectionCascade& getCompensation1() const { return AP1; }
    const StereoSectionCascade& getCompensation2() const { return AP2; }

private:
    template <typename T> void twoBands(T* frame);
    template <typename T> void threeBandsLower(T* frame);
    template <typename T> void threeBandsUpper(T* frame);
    template <typename T> void fourBands(T* frame);
    BandSplitPair* pairAt(int32_t which, int32_t index);
    const BandSplitPair* pairAt(int32_t which, int32_t index) const;

    BandSplitPair pair0;
    BandSplitPair outer[kOuterPairs];
    StereoSectionCascade AP2;
    StereoSectionCascade AP1;
    bool mono;
    bool glide;
};

// Sets n doubles to value (nothing for n <= 0).
void FillDoubles(double* out, int32_t n, double value);
int32_t AtMostTwo(int32_t n);

} // namespace DSP
