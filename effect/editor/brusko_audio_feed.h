#pragma once
// The hand-over from the effect's audio thread to its editor: a ring of per-block records
// (levels, envelope followers, limiter gain) and a capture window of the processed signal for the
// spectrum analyser, both in storage the editor owns for its whole life, which is the product's.
// The audio thread never reaches a view: whatever the window does (open, close, views made and
// freed), it only writes here; the editor's idle drains what it finds into the views that exist.
//
// Threads and hand-over:
// - push runs in the audio thread only and never allocates, locks or waits. While the editor is
//   closed it does nothing. A record that finds the ring full is dropped, and so is a full window
//   while the editor has not taken the previous one yet.
// - start, stop and drain run in the editor's (GUI) thread. The ring is single-producer,
//   single-consumer (os/spsc_queue.h). The window has two halves: the audio thread fills its own
//   and, when it is full and the ready flag is clear, copies it into the published half and sets
//   the flag (release); the GUI thread reads the published half only after it sees the flag
//   (acquire) and clears it (release) when done, so the two never touch that half at once.
// - Each open is a new session: records and windows gathered in an earlier one (a block that was
//   under way while the editor closed) carry its number and are dropped, never shown to the new
//   views.
// - The display clears may come from any thread (the product's reset). Each only counts a request
//   up; every record and window carries the counts the audio thread saw, so the drain applies a
//   clear exactly between the blocks before and after it, and a window gathered before a level
//   clear is dropped. The audio thread empties its window when it sees a level clear.

#include "effect/editor/brusko_feed_sink.h"
#include "os/spsc_queue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class BruskoAudioFeed
{
public:
    // About 0.4 s of 88-frame blocks at 192 kHz: far more than a host leaves between idle calls.
    static constexpr size_t kRingCapacity = 1024;
    static constexpr int32_t kWindowSize = 2048;

    BruskoAudioFeed() = default;
    BruskoAudioFeed(const BruskoAudioFeed&) = delete;
    BruskoAudioFeed& operator=(const BruskoAudioFeed&) = delete;

    // GUI thread: a new session (the editor opened); what an earlier one left is dropped.
    void start();
    // GUI thread: the audio thread's next blocks are ignored.
    void stop();
    bool isRunning() const { return running.load(std::memory_order_acquire); }

    // Any thread.
    void requestEnvelopeClear() { envelopeClearRequests.fetch_add(1, std::memory_order_acq_rel); }
    void requestLevelClear() { levelClearRequests.fetch_add(1, std::memory_order_acq_rel); }

    // Audio thread: one processed block; left and right hold its frames (either may be null,
    // then only the record goes). The record's session and clear counts are filled in here.
    void push(BruskoBlockRecord record, const float* left, const float* right, int32_t frames);

    // GUI thread: every record of this session in block order, the clears between them, then the
    // window when one is ready. A null sink takes nothing (what was waiting is dropped). True when
    // anything of this session arrived (a record, a clear, a window).
    bool drain(BruskoFeedSink* sink);

    // Records the audio thread could not hand over since the feed was made.
    uint32_t droppedRecords() const { return dropped.load(std::memory_order_relaxed); }

private:
    void capture(const float* left, const float* right, int32_t frames, uint32_t session,
                 uint32_t levelClears);
    void honourClears(BruskoFeedSink* sink, uint32_t envelopeClears, uint32_t levelClears);

    os::SpscQueue<BruskoBlockRecord, kRingCapacity> ring;
    std::atomic<bool> running{false};
    std::atomic<uint32_t> session{0};
    std::atomic<uint32_t> envelopeClearRequests{0};
    std::atomic<uint32_t> levelClearRequests{0};
    std::atomic<uint32_t> dropped{0};

    // The audio thread's half.
    float captureWindow[kWindowSize] = {};
    int32_t captureFill = 0;
    uint32_t captureSession = 0;
    uint32_t captureLevelClears = 0;

    // The published half, with what it was gathered under; owned by whoever the flag says.
    float publishedWindow[kWindowSize] = {};
    uint32_t publishedSession = 0;
    uint32_t publishedLevelClears = 0;
    std::atomic<bool> windowReady{false};

    // The GUI thread's: the clears the views have had.
    uint32_t appliedEnvelopeClears = 0;
    uint32_t appliedLevelClears = 0;
};
