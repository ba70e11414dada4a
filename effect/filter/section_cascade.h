#pragma once
// A cascade of second-order sections with target coefficients (what the designer wrote)
// and running coefficients (what the gliding run applies), which move towards the targets
// by 0.004 of the distance per sample so that design changes do not click. Section k is
// (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), run in direct form II
// in double precision.
//
// The jump flag makes the next gliding run put the running coefficients onto the targets
// at once; it is set by construction, clearState and makePassThrough.
//
// The arrays live inside the object, so a cascade never allocates. One thread uses a
// cascade at a time.

#include <cstdint>

#include "effect/filter/complex.h"

namespace DSP
{

class SectionCascade
{
public:
    static constexpr int32_t kCapacity = 4;
    static constexpr int32_t kArrayLength = kCapacity + 12;

    SectionCascade();
    virtual ~SectionCascade() = default;

    // Zeroes the filter state and the running coefficients, then sets jump; targets stay.
    virtual void clearState();
    // Targets of every section := 1, 0, 0, 0, 0 and running coefficients := 0; jump set.
    void makePassThrough();
    // The source's section count (when the destination can hold it) and the targets of the
    // destination's sections. Copying a cascade onto itself refreshes its single-precision
    // copies.
    static void copyDesign(const SectionCascade& source, SectionCascade& destination);
    void setSectionCountForOrder(int32_t n);
    void setSectionCount(int32_t n);
    void scaleFirstSection(double g);
    // Numerators := reversed denominators, scaled to unit gain at 0 Hz.
    void makeAllPass();

    int32_t getSectionCount() const { return sectionCount; }
    // True once the vector runs found that the glide step leaves every running coefficient of
    // every section as it is; cleared by anything that changes targets, running coefficients or
    // the section count. It spares those runs the test while nothing changes.
    bool isSettled() const { return settled; }
    int32_t getCapacity() const { return capacity; }
    bool getJump() const { return jump; }
    void setJump() { jump = true; }

    // Writable targets: whoever takes them may change them, so the cascade no longer counts as
    // settled.
    double* targetB0() { return unsettled(b0); }
    double* targetB1() { return unsettled(b1); }
    double* targetB2() { return unsettled(b2); }
    double* targetA1() { return unsettled(a1); }
    double* targetA2() { return unsettled(a2); }
    const double* targetB0() const { return b0; }
    const double* targetB1() const { return b1; }
    const double* targetB2() const { return b2; }
    const double* targetA1() const { return a1; }
    const double* targetA2() const { return a2; }
    const double* runningB0() const { return runB0; }
    const double* runningB1() const { return runB1; }
    const double* runningB2() const { return runB2; }
    const double* runningA1() const { return runA1; }
    const double* runningA2() const { return runA2; }
    const float* targetB0Float() const { return fB0; }
    const float* targetA1Float() const { return fA1; }

    // Responses of the target coefficients (the display and the band tools use them).
    void complexResponse(const double* angles, Complex* out, int32_t n, int32_t mode) const;
    void magnitudeResponse(const double* angles, double* out, int32_t n, bool inDb, bool accumulate) const;
    void addMagnitudeResponseDb(const double* frequencies, double* dB, int32_t n, double sampleRate) const;

    // One sample through the running coefficients, gliding them first; clears jump.
    double runGliding(double x);
    // One sample through the target coefficients without glide; clears jump.
    float runDirect(float x);

protected:
    // The vector run of a cache pair reads and writes the fields directly.
    friend class CascadeLaneAccess;

    // Glides (or, with jump, sets) the running coefficients of section k.
    void advanceCoefficients(int32_t k);
    double runSection(int32_t k, double v, double* s1, double* s2) const;
    void refreshFloatCopies(int32_t k);
    double* unsettled(double* array)
    {
        settled = false;
        return array;
    }

    int32_t sectionCount;
    int32_t capacity;
    double a1[kArrayLength];
    double a2[kArrayLength];
    double b0[kArrayLength];
    double b1[kArrayLength];
    double b2[kArrayLength];
    // w[n-1] and w[n-2] of each section, and two further state arrays cleared with them.
    double s1[kArrayLength];
    double s2[kArrayLength];
    double s3[kArrayLength];
    double s4[kArrayLength];
    float fs1[kArrayLength];
    float fs2[kArrayLength];
    double runA1[kArrayLength];
    double runA2[kArrayLength];
    double runB0[kArrayLength];
    double runB1[kArrayLength];
    double runB2[kArrayLength];
    float fA1[kArrayLength];
    float fA2[kArrayLength];
    float fB0[kArrayLength];
    float fB1[kArrayLength];
    float fB2[kArrayLength];
    float fRunA1[kArrayLength];
    float fRunA2[kArrayLength];
    float fRunB0[kArrayLength];
    float fRunB1[kArrayLength];
    float fRunB2[kArrayLength];
    bool jump;
    bool settled = false;
};

// Two channels through the same coefficients, each with its own state.
class StereoSectionCascade : public SectionCascade
{
public:
    StereoSectionCascade();

    void clearState() override;
    // One frame in place: the coefficients glide once, then the left sample runs through
    // the first channel's state and the right through the second's; clears jump.
    void runGlidingStereo(double& left, double& right);
    // One frame in place through the target coefficients without glide, each channel widened
    // to double and narrowed back; the jump flag is left as it is.
    void runDirectStereo(float& left, float& right);

private:
    double r1[kCapacity];
    double r2[kCapacity];
    double r3[kCapacity];
    double r4[kCapacity];
    float fr1[kCapacity];
    float fr2[kCapacity];
};

} // namespace DSP
