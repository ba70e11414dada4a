/*
 * Carries block records and sample windows from push to drain. Records go through the ring,
 * stamped with the session and clear counts push sees; samples gather in a private window that is
 * published whole. drain compares the stamps with its own state to decide what to skip and when to
 * clear the views.
 */
#include "effect/editor/brusko_audio_feed.h"

#include <cmath>
#include <cstring>

namespace
{

// Counts wrap: a is later than b when their difference is positive.
bool Later(uint32_t a, uint32_t b)
{
    // With a = 2 and b = 0xFFFFFFFF the difference is 3, so a is later; equal counts are not.
    // Holds while the two are less than 2^31 apart.
    return static_cast<int32_t>(a - b) > 0;
}

} // namespace

void BruskoAudioFeed::start()
{
    session.fetch_add(1, std::memory_order_acq_rel);
    ring.drop();
    // The new views start empty: clears asked for before they existed have nothing to clear.
    appliedEnvelopeClears = envelopeClearRequests.load(std::memory_order_acquire);
    appliedLevelClears = levelClearRequests.load(std::memory_order_acquire);
    windowReady.store(false, std::memory_order_release);
    // Raised last, so that a push that sees it also sees the new session number.
    running.store(true, std::memory_order_release);
}

void BruskoAudioFeed::stop()
{
    running.store(false, std::memory_order_release);
}

void BruskoAudioFeed::push(BruskoBlockRecord record, const float* left, const float* right, int32_t frames)
{
    if (!running.load(std::memory_order_acquire))
        return;
    record.session = session.load(std::memory_order_acquire);
    record.envelopeClears = envelopeClearRequests.load(std::memory_order_acquire);
    record.levelClears = levelClearRequests.load(std::memory_order_acquire);
    if (!ring.push(record))
        dropped.fetch_add(1, std::memory_order_relaxed);
    if (left != nullptr && right != nullptr && frames > 0)
        capture(left, right, frames, record.session, record.levelClears);
}

void BruskoAudioFeed::capture(const float* left, const float* right, int32_t frames, uint32_t blockSession,
                              uint32_t levelClears)
{
    if (blockSession != captureSession || levelClears != captureLevelClears)
    {
        captureSession = blockSession;
        captureLevelClears = levelClears;
        captureFill = 0;
    }
    for (int32_t i = 0; i < frames; ++i)
    {
        const float mono = (left[i] + right[i]) * 0.5f;
        captureWindow[captureFill++] = std::isfinite(mono) ? mono : 0.0f;
        if (captureFill < kWindowSize)
            continue;
        // Restarted even when the window is then dropped, which keeps the index in range. With
        // 88-frame blocks the 24th block fills the window at its 24th sample, and its other 64
        // begin the next.
        captureFill = 0;
        // The editor still reads the last window: this one is dropped.
        if (windowReady.load(std::memory_order_acquire))
            continue;
        std::memcpy(publishedWindow, captureWindow, sizeof publishedWindow);
        publishedSession = captureSession;
        publishedLevelClears = captureLevelClears;
        windowReady.store(true, std::memory_order_release);
    }
}

void BruskoAudioFeed::honourClears(BruskoFeedSink* sink, uint32_t envelopeClears, uint32_t levelClears)
{
    // Requests collapse: with 3 applied and 5 arriving the view is cleared once, and 5 is kept
    // even without a sink.
    if (Later(envelopeClears, appliedEnvelopeClears))
    {
        appliedEnvelopeClears = envelopeClears;
        if (sink != nullptr)
            sink->clearEnvelopeDisplay();
    }
    if (Later(levelClears, appliedLevelClears))
    {
        appliedLevelClears = levelClears;
        if (sink != nullptr)
            sink->clearLevelDisplay();
    }
}

bool BruskoAudioFeed::drain(BruskoFeedSink* sink)
{
    const uint32_t current = session.load(std::memory_order_acquire);
    const uint32_t envelopeBefore = appliedEnvelopeClears;
    const uint32_t levelBefore = appliedLevelClears;
    bool arrived = false;
    BruskoBlockRecord record;
    while (ring.pop(&record))
    {
        if (record.session != current)
            continue;
        arrived = true;
        honourClears(sink, record.envelopeClears, record.levelClears);
        if (sink != nullptr)
            sink->takeBlock(record);
    }
    // Applies requests that no record has carried, such as those made while no blocks come.
    honourClears(sink, envelopeClearRequests.load(std::memory_order_acquire),
                 levelClearRequests.load(std::memory_order_acquire));
    arrived = arrived || envelopeBefore != appliedEnvelopeClears || levelBefore != appliedLevelClears;
    if (!windowReady.load(std::memory_order_acquire))
        return arrived;
    if (sink != nullptr && publishedSession == current && !Later(appliedLevelClears, publishedLevelClears))
    {
        sink->takeSpectrumWindow(publishedWindow, kWindowSize);
        arrived = true;
    }
    // Cleared for a refused window too, or capture would drop every later one. It follows the
    // sink's call because the audio thread may overwrite the samples from here on.
    windowReady.store(false, std::memory_order_release);
    return arrived;
}
