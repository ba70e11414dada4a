#pragma once
// A block of audio the test hosts render from and into: channels of float samples, all of
// the same length.

#include <cstddef>
#include <vector>

namespace testhost
{

struct AudioBuffer
{
    double sampleRate = 44100.0;
    std::vector<std::vector<float>> channels;

    size_t channelCount() const { return channels.size(); }
    size_t frameCount() const { return channels.empty() ? 0 : channels[0].size(); }
    // channelCount channels of frames zero samples.
    void resize(size_t channelCount, size_t frames);
};

} // namespace testhost
