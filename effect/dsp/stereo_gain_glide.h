#pragma once
// A stereo gain stage (master gain times a balance gain per channel) whose applied gains
// glide towards their targets by 0.005 of the distance per sample, so that changes do not
// click. Once the three distances add up to less than 0.001 a block costs one
// multiplication per sample and channel, by the targets. Used by its owner's thread only.

#include <cstdint>

namespace DSP
{

struct StereoGainGlide
{
    float masterTarget;
    float masterCurrent;
    float leftTarget;
    float leftCurrent;
    float rightTarget;
    float rightCurrent;

    StereoGainGlide() { init(); }

    // All six values 1.
    void init();
    void setMasterGain(float g);
    // -1 .. 1: a positive balance lowers the left channel, a negative one the right.
    void setBalance(float b);
    // n frames of the two channels, in place.
    void process(float* left, float* right, int32_t n);
};

} // namespace DSP
