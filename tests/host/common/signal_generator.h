#pragma once
// Test signals, described by a short text:
//   sine:FREQ[:AMP]        a sine of FREQ Hz (AMP 0.5 unless given)
//   sweep:FROM:TO[:AMP]    an exponential sine sweep from FROM to TO Hz over the whole length
//   noise[:AMP]            white noise, the same for every run
//   impulse[:PERIOD]       1.0 at frame 0 (and every PERIOD frames when given), else 0
//   dc:VALUE               a constant
//   silence                zeros
// Every channel gets the same signal.

#include "tests/host/common/audio_buffer.h"

#include <string>

namespace testhost
{

bool GenerateSignal(const std::string& description, double sampleRate, size_t frames, size_t channels,
                    AudioBuffer* audio, std::string* error);

} // namespace testhost
