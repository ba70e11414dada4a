#include "tests/host/common/audio_buffer.h"

namespace testhost
{

void AudioBuffer::resize(size_t channelCount, size_t frames)
{
    channels.assign(channelCount, std::vector<float>(frames, 0.0f));
}

} // namespace testhost
