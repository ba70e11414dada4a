#include "effect/dsp/audio_stereo_bus.h"

#include "effect/dsp/aligned_memory.h"
#include "effect/dsp/float_block.h"

#include <cstring>

namespace DSP
{

const char* const AudioStereoBus::kAddToLengthError = "AudioStereoBus::addTo( float**, long): DST > SRC\n";
const char* const AudioStereoBus::kCopyToLengthError = "AudioStereoBus::copyTo( float**, long): DST<SRC\n";
const char* const AudioStereoBus::kCopyFromLengthError =
    "AudioStereoBus::copyFrom( float**, long): DST < SRC\n";

AudioStereoBus::AudioStereoBus(float** channels, int32_t frames)
{
    borrow(channels, frames);
}

AudioStereoBus::~AudioStereoBus()
{
    release();
}

void AudioStereoBus::release()
{
    if (ownership_ == BusOwnership::Owned)
    {
        AlignedFloatFree(channels_[0]);
        AlignedFloatFree(channels_[1]);
    }
    channels_[0] = nullptr;
    channels_[1] = nullptr;
    frames_ = 0;
    bytesPerChannel_ = 0;
    ownership_ = BusOwnership::Empty;
}

bool AudioStereoBus::allocate(int32_t n)
{
    release();
    float* left = AlignedFloatAlloc(n);
    float* right = AlignedFloatAlloc(n);
    if (n > 0 && (left == nullptr || right == nullptr))
    {
        AlignedFloatFree(left);
        AlignedFloatFree(right);
        return false;
    }
    // A non-positive request gives an owned bus without channels and without frames, so no
    // later copy can take a negative length from it.
    channels_[0] = left;
    channels_[1] = right;
    frames_ = n > 0 ? n : 0;
    bytesPerChannel_ = frames_ * static_cast<int32_t>(sizeof(float));
    ownership_ = BusOwnership::Owned;
    return true;
}

void AudioStereoBus::borrow(float** channels, int32_t n)
{
    release();
    if (channels == nullptr)
        return;
    channels_[0] = channels[0];
    channels_[1] = channels[1];
    frames_ = n > 0 ? n : 0;
    bytesPerChannel_ = frames_ * static_cast<int32_t>(sizeof(float));
    ownership_ = BusOwnership::Borrowed;
}

void AudioStereoBus::advance(int32_t n)
{
    if (ownership_ != BusOwnership::Borrowed)
        return;
    channels_[0] += n;
    channels_[1] += n;
}

void AudioStereoBus::clear()
{
    if (bytesPerChannel_ <= 0)
        return;
    for (float* channel : channels_)
        if (channel != nullptr)
            memset(channel, 0, static_cast<size_t>(bytesPerChannel_));
}

bool AudioStereoBus::isSilentChannel(const float* samples, int32_t n) const
{
    if (n > frames_ || samples == nullptr)
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        const float square = samples[i] * samples[i];
        if (static_cast<double>(square) > 1e-11)
            return false;
    }
    return true;
}

bool AudioStereoBus::isSilent(int32_t n) const
{
    return isSilentChannel(channels_[0], n) && isSilentChannel(channels_[1], n);
}

bool AudioStereoBus::isChannelSilent(uint32_t channel, int32_t n) const
{
    if (channel > 1)
        return false;
    return isSilentChannel(channels_[channel], n);
}

void AudioStereoBus::addSamples(float** destination, int32_t n)
{
    AccumulateBlock(channels_[0], destination[0], n);
    AccumulateBlock(channels_[1], destination[1], n);
}

void AudioStereoBus::copySamplesTo(float** destination)
{
    if (bytesPerChannel_ <= 0 || channels_[0] == nullptr || channels_[1] == nullptr)
        return;
    memcpy(destination[0], channels_[0], static_cast<size_t>(bytesPerChannel_));
    memcpy(destination[1], channels_[1], static_cast<size_t>(bytesPerChannel_));
}

bool AudioStereoBus::copySamplesFrom(float** source, int32_t n)
{
    if (n > frames_ && !allocate(n))
        return false;
    if (n <= 0 || channels_[0] == nullptr || channels_[1] == nullptr)
        return true;
    const size_t bytes = static_cast<size_t>(n) * sizeof(float);
    memcpy(channels_[0], source[0], bytes);
    memcpy(channels_[1], source[1], bytes);
    return true;
}

void AudioStereoBus::addTo(float** destination, int32_t n)
{
    if (n > frames_)
        throw kAddToLengthError;
    addSamples(destination, n);
}

void AudioStereoBus::addToUnchecked(float** destination, int32_t n)
{
    addSamples(destination, n);
}

void AudioStereoBus::copyTo(float** destination, int32_t n)
{
    if (n < frames_)
        throw kCopyToLengthError;
    copySamplesTo(destination);
}

void AudioStereoBus::copyFrom(float** source, int32_t n)
{
    if (n > frames_ && ownership_ != BusOwnership::Owned)
        throw kCopyFromLengthError;
    copySamplesFrom(source, n);
}

bool AudioStereoBus::tryAddTo(float** destination, int32_t n) noexcept
{
    if (n > frames_)
        return false;
    addSamples(destination, n);
    return true;
}

bool AudioStereoBus::tryCopyTo(float** destination, int32_t n) noexcept
{
    if (n < frames_)
        return false;
    copySamplesTo(destination);
    return true;
}

bool AudioStereoBus::tryCopyFrom(float** source, int32_t n) noexcept
{
    if (n > frames_ && ownership_ != BusOwnership::Owned)
        return false;
    return copySamplesFrom(source, n);
}

} // namespace DSP
