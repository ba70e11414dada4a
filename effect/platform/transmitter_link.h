#pragma once
// The receiving end of a stereo audio channel that a transmitter (another plug-in instance, in
// this process or another one of the same user) publishes in a named shared-memory object.
//
// Channel layout
// --------------
// The transmitter creates the object under os::UserSharedMemoryName("Local\KestruneTransmitter"),
// readable and writable by its owner only, and lays it out as below. Every field sits at a fixed
// byte offset, has a fixed width and is stored in the machine's byte order, which is little-endian
// (x86_64 only). No field holds an address: the record is found by its offset within the object,
// so the layout means the same in every process that maps it.
//
//   header, at offset 0 of the object
//      0  char[4]   tag "KTRX"
//      4  uint32    layout version, 1
//      8  uint32    record offset: start of the transmitter record, a multiple of 8 and at
//                   least 16; 0 while no record is published
//     12  uint32    reserved, 0
//   transmitter record, offsets from the record's start
//      8  int32     ring length in frames, above 0
//     12  int32     transmitter clock, a running position counter
//     16  uint8     closing: non-zero while the transmitter is going away
//     24  int32     write position: the ring frame written next, 0 .. ring length - 1
//     28  int32     wrap limit: bound for the reader's frames-read counter
//    304  float32[] the ring: frame i is left at 304 + 8i, right at 308 + 8i
//   Bytes not listed are reserved (0). The object holds at least
//   record offset + 304 + 8 * ring length bytes.
//
// The transmitter stores each 32-bit field as one aligned word (readers load them atomically),
// writes ring frames before it moves the write position past them, and sets closing (or
// unlinks the name) before it goes away. A reader trusts nothing of this: every field is
// checked against the mapped size before it is used, and a channel that fails is treated like
// a missing one.
//
// Threads and lifetime: read() runs on the audio thread; open(), connect() and disconnect()
// (the control calls) may run meanwhile on another thread, such as the user interface's or the
// host's. One module-wide mutex serializes the control calls of all links; read() never takes
// it, nor makes a system call. The mapping and the count of connected links are shared by
// every link of the module; the mapping lives while a link is connected, and the last link to
// leave releases it. A link must not be destroyed while its read() runs.
//
// Hand-over of the mapping: the control calls publish the mapping in use through an atomic
// pointer. read() adds itself to a module-wide count of reads in flight, then loads that
// pointer, reads, and takes itself off the count. A mapping that is released or replaced is
// only unpublished (retired): a control call unmaps the retired mappings once it sees no read
// in flight, since a read that starts later finds only what is published; until then they stay
// mapped (at the latest until the module goes away). A few retired mappings are kept; when
// there is no room for another, the control call waits for the reads in flight to end.
// The read position and the frames-read counter are atomics: a connect() that moves the read
// position while a read() runs wins over it.
//
// The transmitter writes from its own thread or process with no hand-over; a link reads
// whatever frames the ring holds. open() and connect() look the name up every time.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Tovrik
{

namespace TransmitterChannel
{
constexpr char kTag[4] = {'K', 'T', 'R', 'X'};
constexpr uint32_t kVersion = 1;

constexpr uint32_t kTagOffset = 0;
constexpr uint32_t kVersionOffset = 4;
constexpr uint32_t kRecordOffsetOffset = 8;
constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kRecordAlignment = 8;

constexpr uint32_t kRingFramesOffset = 8;
constexpr uint32_t kTransmitterClockOffset = 12;
constexpr uint32_t kClosingOffset = 16;
constexpr uint32_t kWritePositionOffset = 24;
constexpr uint32_t kWrapLimitOffset = 28;
constexpr uint32_t kRingOffset = 304;
constexpr uint32_t kFrameBytes = 8;

// The smallest object that holds a record at recordOffset with a ring of ringFrames frames.
constexpr uint64_t ObjectBytes(uint32_t recordOffset, uint32_t ringFrames)
{
    return uint64_t{recordOffset} + kRingOffset + uint64_t{kFrameBytes} * ringFrames;
}
} // namespace TransmitterChannel

class TransmitterLink
{
public:
    TransmitterLink() = default;
    // A link that goes away while connected leaves the channel, so the mapping is still
    // released when the last link goes.
    ~TransmitterLink();
    TransmitterLink(const TransmitterLink&) = delete;
    TransmitterLink& operator=(const TransmitterLink&) = delete;

    // Makes the shared view available: maps the channel when it is not mapped, otherwise
    // checks that the name still denotes the mapped object (a vanished channel is released,
    // a re-created one mapped anew). False quietly when there is no channel; lastError() tells why.
    bool open();
    // Joins the transmitter and sets the read position behind its write position by the delay
    // the lock keeps (measured as transmitter clock - readerClock). A missing, closing or
    // malformed channel leaves the link not connected.
    void connect(int32_t readerClock);
    // Copies count frames from the ring, each sample that is not a normal number (NaN,
    // infinity, subnormal) as 0; writes nothing when there is no usable channel.
    void read(float* left, float* right, int32_t count);
    // Leaves the channel (clearSource also forgets the record, so read() stops); the last
    // connected link to leave releases the mapping.
    void disconnect(bool clearSource = false);

    // May be asked on any thread.
    bool isConnected() const { return connected_.load(); }
    int32_t readPosition() const { return readPosition_.load(); }
    int32_t framesRead() const { return framesRead_.load(); }
    // Take the control calls' mutex: not for the audio thread.
    uint32_t lastError() const;
    int64_t lockedOffset() const;
    bool isLocked() const;

    // Module-wide state.
    static int32_t connections();
    static bool viewOpen();
    // Uses the channel of another Win32-style name (tests, each with a name of its own). Only
    // while no link is connected; false (and nothing changed) otherwise or for an unusable name.
    static bool setChannelName(const char* name);

private:
    // The control calls, with the mutex held.
    bool openLocked();
    void disconnectLocked(bool clearSource);
    // Feeds one measurement of the transmitter's lead into the delay lock.
    void lockDelay(int64_t measurement);
    void leave();
    void copyFrames(const uint8_t* view, size_t size, float* left, float* right, int32_t count);

    // The atomics are shared with read(); the other fields belong to the control calls.
    std::atomic<bool> connected_{false};
    std::atomic<int32_t> readPosition_{0};
    uint32_t lastError_ = 0;
    // Byte offset of the transmitter record within the mapping; 0 when there is none.
    std::atomic<uint32_t> source_{0};
    // 64-bit so that clocks of another process cannot overflow the measurement.
    int64_t lockedOffset_ = 0;
    int64_t lastOffset_ = 0;
    int32_t stableCount_ = 0;
    int32_t changeCount_ = 0;
    bool locked_ = false;
    std::atomic<int32_t> framesRead_{0};
};

} // namespace Tovrik
