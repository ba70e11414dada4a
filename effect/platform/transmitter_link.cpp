#include "effect/platform/transmitter_link.h"

#include "os/shared_memory.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the channel layout is little-endian");

namespace Tovrik
{

namespace
{

using namespace TransmitterChannel;

const char kDefaultChannelName[] = "Local\\KestruneTransmitter";

// Module-wide. Everything but the two atomics is only touched under g_control (see the header).
std::mutex g_control;
int32_t g_connections = 0;
char g_channelName[256];
bool g_channelNameMade = false;
// The mapping in use and those retired from it that a read may still be using.
constexpr int kMappingSlots = 8;
os::SharedMemory g_slots[kMappingSlots];
os::SharedMemory* g_current = nullptr;
// What read() sees of g_current, and the count of reads that may be looking at a mapping.
std::atomic<const os::SharedMemory*> g_published{nullptr};
std::atomic<uint32_t> g_readsInFlight{0};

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
    if (view == nullptr || size < kHeaderBytes)
        return false;
    if (std::memcmp(view + kTagOffset, kTag, sizeof(kTag)) != 0 || LoadWord(view, kVersionOffset) != kVersion)
        return false;
    const uint32_t offset = LoadWord(view, kRecordOffsetOffset);
    if (offset < kHeaderBytes || offset % kRecordAlignment != 0 || uint64_t{offset} + kRingOffset > size)
        return false;
    const int32_t frames = LoadInt(view, offset + kRingFramesOffset);
    if (frames <= 0 || ObjectBytes(offset, static_cast<uint32_t>(frames)) > size)
        return false;
    *recordOffset = offset;
    *ringFrames = frames;
    return true;
}

bool LoadRecord(Record* record)
{
    if (g_current == nullptr)
        return false;
    const uint8_t* view = static_cast<const uint8_t*>(g_current->View());
    if (!FindRing(view, g_current->ViewSize(), &record->offset, &record->ringFrames))
        return false;
    const uint8_t* base = view + record->offset;
    record->writePosition = LoadInt(base, kWritePositionOffset);
    if (record->writePosition < 0 || record->writePosition >= record->ringFrames)
        return false;
    // Any clock and any wrap limit is a valid value: they are only subtracted and compared.
    record->transmitterClock = LoadInt(base, kTransmitterClockOffset);
    record->wrapLimit = LoadInt(base, kWrapLimitOffset);
    record->closing = __atomic_load_n(base + kClosingOffset, __ATOMIC_ACQUIRE) != 0;
    return true;
}

// Unpublishes the current mapping; it stays mapped until ReleaseRetired() finds it unused.
void RetireCurrent()
{
    if (g_current == nullptr)
        return;
    g_published.store(nullptr);
    g_current = nullptr;
}

// Unmaps every retired mapping once no read is in flight, waiting for that when asked to: a
// read counts itself in before it loads g_published, so one that starts after this saw no
// read in flight finds only what is published now.
void ReleaseRetired(bool wait)
{
    while (g_readsInFlight.load() != 0)
    {
        if (!wait)
            return;
        std::this_thread::yield();
    }
    for (os::SharedMemory& slot : g_slots)
        if (&slot != g_current)
            slot.Close();
}

// A slot for a new mapping, with the current one retired. When every slot still holds a
// mapping, waits for the reads in flight to end (they are short; read() itself never waits),
// which frees them all.
os::SharedMemory* FreeSlot()
{
    ReleaseRetired(false);
    for (os::SharedMemory& slot : g_slots)
        if (!slot.IsOpen())
            return &slot;
    ReleaseRetired(true);
    return &g_slots[0];
}

} // namespace

TransmitterLink::~TransmitterLink()
{
    if (connected_.load())
        disconnect(true);
}

bool TransmitterLink::open()
{
    std::lock_guard<std::mutex> lock(g_control);
    return openLocked();
}

bool TransmitterLink::openLocked()
{
    ReleaseRetired(false);
    const char* name = ChannelName();
    if (g_current != nullptr)
    {
        if (g_current->StillNames(name))
            return true;
        // Gone, re-created or resized: the old view shows nothing the transmitter writes.
        RetireCurrent();
    }
    os::SharedMemory* slot = FreeSlot();
    int error = 0;
    const bool opened = slot->Open(name, false, &error) && slot->Map(&error);
    lastError_ = static_cast<uint32_t>(error);
    if (!opened)
    {
        slot->Close();
        return false;
    }
    g_current = slot;
    g_published.store(slot);
    return true;
}

void TransmitterLink::leave()
{
    if (connected_.load())
    {
        --g_connections;
        connected_.store(false);
    }
}

void TransmitterLink::connect(int32_t readerClock)
{
    std::lock_guard<std::mutex> lock(g_control);
    if (!openLocked())
    {
        // Count the link out as well, or the mapping would never be released again.
        leave();
        source_.store(0);
        return;
    }
    Record record;
    if (!LoadRecord(&record) || record.closing)
    {
        source_.store(0);
        if (connected_.load())
            disconnectLocked(false);
        return;
    }
    if (!connected_.load())
        ++g_connections;
    connected_.store(true);
    source_.store(record.offset);

    int32_t framesRead = framesRead_.load();
    if (framesRead >= record.wrapLimit)
    {
        framesRead = 0;
        framesRead_.store(0);
    }
    int64_t position = int64_t{record.writePosition} + framesRead;
    lockDelay(int64_t{record.transmitterClock} - readerClock);
    position -= Fold(lockedOffset_);
    if (position < 0)
        position += record.ringFrames;
    if (position > record.ringFrames)
        position = 0;
    // read() adds the ring length once more and takes 0 for anything still negative: positions
    // further down all read from 0, so they are kept at -ringFrames.
    if (position < -int64_t{record.ringFrames})
        position = -int64_t{record.ringFrames};
    readPosition_.store(static_cast<int32_t>(position));
}

void TransmitterLink::lockDelay(int64_t measurement)
{
    int64_t m = Fold(measurement);
    // A difference of at most one frame is jitter, not a change.
    if (m - lastOffset_ < 2 && lastOffset_ - m < 2)
        m = lastOffset_;
    if (lastOffset_ > 0 && m == lastOffset_)
    {
        if (stableCount_ < INT32_MAX)
            ++stableCount_;
        changeCount_ = 0;
    }
    if (stableCount_ >= 10 && !locked_)
        locked_ = true;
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
    if (count <= 0)
        return;
    // Counted in before the mapping is looked up, out once it is no longer used (see the header).
    g_readsInFlight.fetch_add(1);
    const os::SharedMemory* mapping = g_published.load();
    if (mapping != nullptr && source_.load() != 0)
        copyFrames(static_cast<const uint8_t*>(mapping->View()), mapping->ViewSize(), left, right, count);
    g_readsInFlight.fetch_sub(1, std::memory_order_release);
}

void TransmitterLink::copyFrames(const uint8_t* view, size_t size, float* left, float* right, int32_t count)
{
    uint32_t offset = 0;
    int32_t ringFrames = 0;
    // The transmitter may have changed its record since connect(), and open() may have mapped
    // a new object in place of the old one: check again what the ring is now.
    if (!FindRing(view, size, &offset, &ringFrames))
        return;

    int32_t start = readPosition_.load(std::memory_order_relaxed);
    int32_t position = start;
    if (position < 0)
        position += ringFrames;
    if (position < 0 || position >= ringFrames)
        position = 0;
    const uint8_t* ring = view + offset + kRingOffset;
    for (int32_t i = 0; i < count; ++i)
    {
        float frame[2];
        std::memcpy(frame, ring + size_t{kFrameBytes} * static_cast<uint32_t>(position), sizeof(frame));
        left[i] = CleanSample(frame[0]);
        right[i] = CleanSample(frame[1]);
        if (++position == ringFrames)
            position = 0;
    }
    // A connect() that placed the read position meanwhile wins: its position stays.
    readPosition_.compare_exchange_strong(start, position, std::memory_order_relaxed);
    int32_t framesRead = framesRead_.load(std::memory_order_relaxed);
    while (!framesRead_.compare_exchange_weak(framesRead,
                                              framesRead > INT32_MAX - count ? INT32_MAX : framesRead + count,
                                              std::memory_order_relaxed))
    {
    }
}

void TransmitterLink::disconnect(bool clearSource)
{
    std::lock_guard<std::mutex> lock(g_control);
    disconnectLocked(clearSource);
}

void TransmitterLink::disconnectLocked(bool clearSource)
{
    leave();
    if (clearSource)
        source_.store(0);
    if (g_connections <= 0)
        RetireCurrent();
    ReleaseRetired(false);
}

uint32_t TransmitterLink::lastError() const
{
    std::lock_guard<std::mutex> lock(g_control);
    return lastError_;
}

int64_t TransmitterLink::lockedOffset() const
{
    std::lock_guard<std::mutex> lock(g_control);
    return lockedOffset_;
}

bool TransmitterLink::isLocked() const
{
    std::lock_guard<std::mutex> lock(g_control);
    return locked_;
}

int32_t TransmitterLink::connections()
{
    std::lock_guard<std::mutex> lock(g_control);
    return g_connections;
}

bool TransmitterLink::viewOpen()
{
    return g_published.load() != nullptr;
}

bool TransmitterLink::setChannelName(const char* name)
{
    std::lock_guard<std::mutex> lock(g_control);
    char made[sizeof(g_channelName)];
    if (g_connections != 0 || !os::UserSharedMemoryName(name, made, sizeof(made)))
        return false;
    RetireCurrent();
    ReleaseRetired(false);
    std::memcpy(g_channelName, made, sizeof(made));
    g_channelNameMade = true;
    return true;
}

} // namespace Tovrik
