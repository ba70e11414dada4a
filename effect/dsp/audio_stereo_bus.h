#pragma once
// Two channels of float samples, left and right, that either own their memory (aligned,
// zero-filled arrays) or borrow arrays that belong to someone else (a host's channels).
// A borrowed bus never frees, grows or reallocates what it points at.
//
// addTo, copyTo and copyFrom refuse lengths that do not fit by throwing the constant refusal
// text (a const char*); that is the only exception of the library. Code that runs inside a
// host call uses the try forms, which give false instead and change nothing.
//
// A bus belongs to one holder, which keeps its threads from using it at the same time; it has
// no lock. allocate, release, borrow over an owned bus, the growth of copyFrom and tryCopyFrom
// and the destruction of an owned bus allocate or free memory: they belong to the holder's
// set-up, never to the audio thread (the effect allocates its buses for the largest block when
// the block size is set, and runs a longer block in pieces of that size). On the audio thread
// a bus is only borrowed and advanced while it owns nothing, cleared, tested for silence, and
// added or copied within its frames.

#include <cstdint>

namespace DSP
{

enum class BusOwnership : int32_t
{
    Empty = -1,
    Borrowed = 0,
    Owned = 1,
};

class AudioStereoBus
{
public:
    static const char* const kAddToLengthError;
    static const char* const kCopyToLengthError;
    static const char* const kCopyFromLengthError;

    AudioStereoBus() = default;
    AudioStereoBus(float** channels, int32_t frames);
    ~AudioStereoBus();
    AudioStereoBus(const AudioStereoBus&) = delete;
    AudioStereoBus& operator=(const AudioStereoBus&) = delete;

    // Frees owned channels and returns to the empty state; borrowed arrays are only forgotten.
    void release();
    // Owns two new zero-filled channels of n frames (no channels for n <= 0). False when the
    // memory cannot be had; the bus is then empty.
    bool allocate(int32_t n);
    // Points at channels[0] and channels[1] for n frames (a null pair leaves the bus empty).
    void borrow(float** channels, int32_t n);
    // A borrowed bus moves both channel pointers forward by n samples; others stay.
    void advance(int32_t n);
    // Zeroes both channels.
    void clear();

    // True when n frames fit the bus, both channels exist and every squared sample of the
    // first n is at most 1e-11 (about -110 dB).
    bool isSilent(int32_t n) const;
    // The same for one channel; false for an index other than 0 and 1.
    bool isChannelSilent(uint32_t channel, int32_t n) const;

    // destination[c][i] += channel c [i] for i < n; refused when n > frames.
    void addTo(float** destination, int32_t n);
    // The same without the length check, for callers that know n <= frames.
    void addToUnchecked(float** destination, int32_t n);
    // Copies the whole bus (frames samples per channel); refused when n < frames.
    void copyTo(float** destination, int32_t n);
    // Copies n samples per channel into the bus. An owned bus shorter than n is first
    // reallocated to n frames (old contents dropped); any other bus refuses n > frames.
    void copyFrom(float** source, int32_t n);

    bool tryAddTo(float** destination, int32_t n) noexcept;
    bool tryCopyTo(float** destination, int32_t n) noexcept;
    // Also false when the growth of an owned bus finds no memory (nothing is copied then).
    bool tryCopyFrom(float** source, int32_t n) noexcept;

    float* left() const { return channels_[0]; }
    float* right() const { return channels_[1]; }
    // The channel-pointer pair, left first, as the block and copy operations take it.
    float** channels() { return channels_; }
    int32_t frames() const { return frames_; }
    int32_t bytesPerChannel() const { return bytesPerChannel_; }
    BusOwnership ownership() const { return ownership_; }

private:
    bool isSilentChannel(const float* samples, int32_t n) const;
    void addSamples(float** destination, int32_t n);
    void copySamplesTo(float** destination);
    bool copySamplesFrom(float** source, int32_t n);

    float* channels_[2] = {nullptr, nullptr};
    int32_t frames_ = 0;
    int32_t bytesPerChannel_ = 0;
    BusOwnership ownership_ = BusOwnership::Empty;
};

} // namespace DSP
