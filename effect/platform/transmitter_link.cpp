#include "effect/platform/transmitter_link.h"

#include "os/shared_memory.h"

#include <cmath>
#include <cstddef>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the channel layout is little-endian");

namespace Tovrik
{

namespace
{

using namespace TransmitterChannel;

const char kDefaultChannelName[] = "Local\\KestruneTransmitter";

// Module-wide, used from the links' one thread only (see the header).
os::SharedMemory g_mapping;
int32_t g_connections = 0;
char g_channelName[256];
bool g_channelNameMade = false;

const char* ChannelName()
{
    if (!g_channelNameMade)
        g_channelNameMade =
            os::UserSharedMemoryName(kDefaultChannelName, g_channelName, sizeof(g_channelName));
    return g_channelName;
}

// The transmitter changes these words while we read them: each is loaded once, whole.
uint32_t LoadWord(const uint8_t* view, size_t offset)
{
    return __atomic_load_n(reinterpret_cast<const uint32_t*>(view + offset), __ATOMIC_ACQUIRE);
}

int32_t LoadInt(const uint8_t* view, size_t offset)
{
    return static_cast<int32_t>(LoadWord(view, offset));
}

// Negative values count twice their magnitude.
int64_t Fold(int64_t value)
{
    return value < 0 ? -value * 2 : value;
}

// The ring is written by another process and may hold any bit pattern: what is not a normal
// number (NaN, infinity, subnormal) reaches the audio path as silence.
float CleanSample(float value)
{
    return std::isnormal(value) ? value : 0.0f;
}

// The fields of a transmitter record, each loaded once.
struct Record
{
    uint32_t offset = 0;
    int32_t ringFrames = 0;
    int32_t transmitterClock = 0;
    bool closing = false;
    int32_t writePosition = 0;
    int32_t wrapLimit = 0;
};

// Finds the published record and its ring length, checked against the mapped size; false
// for a foreign or malformed object and while no record is published.
bool FindRing(const uint8_t* view, size_t size, uint32_t* recordOffset, int32_t* ringFrames)
{
    if (view == nullptr || size < kHeaderBytes) return false;
    if (std::memcmp(view + kTagOffset, kTag, sizeof(kTag)) != 0 || LoadWord(view, kVersionOffset) != kVersion)
        return false;
    const uint32_t offset = LoadWord(view, kRecordOffsetOffset);
    if (offset < kHeaderBytes || offset % kRecordAlignment != 0 || uint64_t{offset} + kRingOffset > size)
        return false;
    const int32_t frames = LoadInt(view, offset + kRingFramesOffset);
    if (frames <= 0 || ObjectBytes(offset, static_cast<uint32_t>(frames)) > size) return false;
    *recordOffset = offset;
    *ringFrames = frames;
    return true;
}

bool LoadRecord(Record* record)
{
    const uint8_t* view = static_cast<const uint8_t*>(g_mapping.View());
    if (!FindRing(view, g_mapping.ViewSize(), &record->offset, &record->ringFrames)) return false;
    const uint8_t* base = view + record->offset;
    record->writePosition = LoadInt(base, kWritePositionOffset);
    if (record->writePosition < 0 || record->writePosition >= record->ringFrames) return false;
    // Any clock and any wrap limit is a valid value: they are only subtracted and compared.
    record->transmitterClock = LoadInt(base, kTransmitterClockOffset);
    record->wrapLimit = LoadInt(base, kWrapLimitOffset);
    record->closing = __atomic_load_n(base + kClosingOffset, __ATOMIC_ACQUIRE) != 0;
    return true;
}

} // namespace

TransmitterLink::~TransmitterLink()
{
    if (connected_) disconnect(true);
}

bool TransmitterLink::open()
{
    const char* name = ChannelName();
    if (g_mapping.IsOpen())
    {
        if (g_mapping.StillNames(name)) return true;
        // Gone, re-created or resized: the old view shows nothing the transmitter writes.
        g_mapping.Close();
    }
    int error = 0;
    const bool opened = g_mapping.Open(name, false, &error) && g_mapping.Map(&error);
    lastError_ = static_cast<uint32_t>(error);
    if (!opened) g_mapping.Close();
    return opened;
}

void TransmitterLink::leave()
{
    if (connected_)
    {
        --g_connections;
        connected_ = false;
    }
}

void TransmitterLink::connect(int32_t readerClock)
{
    if (!open())
    {
        // Count the link out as well, or the mapping would never be released again.
        leave();
        source_ = 0;
        return;
    }
    Record record;
    if (!LoadRecord(&record) || record.closing)
    {
        source_ = 0;
        if (connected_) disconnect();
        return;
    }
    if (!connected_) ++g_connections;
    connected_ = true;
    source_ = record.offset;

    if (framesRead_ >= record.wrapLimit) framesRead_ = 0;
    int64_t position = int64_t{record.writePosition} + framesRead_;
    lockDelay(int64_t{record.transmitterClock} - readerClock);
    position -= Fold(lockedOffset_);
    if (position < 0) position += record.ringFrames;
    if (position > record.ringFrames) position = 0;
    // read() adds the ring length once more and takes 0 for anything still negative: positions
    // further down all read from 0, so they are kept at -ringFrames.
    if (position < -int64_t{record.ringFrames}) position = -int64_t{record.ringFrames};
    readPosition_ = static_cast<int32_t>(position);
}

void TransmitterLink::lockDelay(int64_t measurement)
{
    int64_t m = Fold(measurement);
    // A difference of at most one frame is jitter, not a change.
    if (m - lastOffset_ < 2 && lastOffset_ - m < 2) m = lastOffset_;
    if (lastOffset_ > 0 && m == lastOffset_)
    {
        if (stableCount_ < INT32_MAX) ++stableCount_;
        changeCount_ = 0;
    }
    if (stableCount_ >= 10 && !locked_) locked_ = true;
    if (lastOffset_ == 0 || changeCount_ > 1000 || !locked_)
    {
        lockedOffset_ = m;
        lastOffset_ = m;
        changeCount_ = 0;
    }
    if (m != lastOffset_)
    {
        ++changeCount_;
        stableCount_ = 0;
    }
}

void TransmitterLink::read(float* left, float* right, int32_t count)
{
    const uint8_t* view = static_cast<const uint8_t*>(g_mapping.View());
    uint32_t offset = 0;
    int32_t ringFrames = 0;
    // The transmitter may have changed its record since connect(), and open() may have mapped
    // a new object in place of the old one: check again what the ring is now.
    if (count <= 0 || source_ == 0 || !FindRing(view, g_mapping.ViewSize(), &offset, &ringFrames)) return;

    int32_t position = readPosition_;
    if (position < 0) position += ringFrames;
    if (position < 0 || position >= ringFrames) position = 0;
    const uint8_t* ring = view + offset + kRingOffset;
    for (int32_t i = 0; i < count; ++i)
    {
        float frame[2];
        std::memcpy(frame, ring + size_t{kFrameBytes} * static_cast<uint32_t>(position), sizeof(frame));
        left[i] = CleanSample(frame[0]);
        right[i] = CleanSample(frame[1]);
        if (++position == ringFrames) position = 0;
        if (framesRead_ < INT32_MAX) ++framesRead_;
    }
    readPosition_ = position;
}

void TransmitterLink::disconnect(bool clearSource)
{
    leave();
    if (clearSource) source_ = 0;
    if (g_connections <= 0) g_mapping.Close();
}

int32_t TransmitterLink::connections()
{
    return g_connections;
}

bool TransmitterLink::viewOpen()
{
    return g_mapping.View() != nullptr;
}

bool TransmitterLink::setChannelName(const char* name)
{
    char made[sizeof(g_channelName)];
    if (g_connections != 0 || !os::UserSharedMemoryName(name, made, sizeof(made))) return false;
    g_mapping.Close();
    std::memcpy(g_channelName, made, sizeof(made));
    g_channelNameMade = true;
    return true;
}

} // namespace Tovrik
