#pragma once
// Who works on a shared object right now: the audio thread for one block, or another thread
// that reconfigures or applies changes while no block runs. Taking a claim never waits; the
// thread that loses does without (the audio thread renders silence or defers its work, a
// host thread leaves the work to the audio thread). Only a thread that may wait (never the
// audio thread) uses TakeWaiting.
//
// Threads: any. The claim's owner is a small non-zero number chosen by the caller (0 means
// nobody), so a debugger and a test can tell who holds it.

#include <atomic>
#include <cstdint>
#include <thread>

namespace os
{

class TryClaim
{
public:
    static constexpr int32_t kNobody = 0;

    // Takes the claim for who (non-zero) when nobody holds it; false when someone does.
    bool tryTake(int32_t who)
    {
        int32_t nobody = kNobody;
        return owner_.compare_exchange_strong(nobody, who, std::memory_order_acquire,
                                              std::memory_order_relaxed);
    }
    // Yields until the claim is taken for who; never call it on the audio thread.
    void takeWaiting(int32_t who)
    {
        while (!tryTake(who))
            std::this_thread::yield();
    }
    void release() { owner_.store(kNobody, std::memory_order_release); }
    int32_t owner() const { return owner_.load(std::memory_order_relaxed); }
    bool held() const { return owner() != kNobody; }

private:
    std::atomic<int32_t> owner_{kNobody};
};

// Holds a claim for one scope when it could be taken.
class ClaimGuard
{
public:
    ClaimGuard(TryClaim& claim, int32_t who) : claim_(claim), held_(claim.tryTake(who)) {}
    ~ClaimGuard()
    {
        if (held_)
            claim_.release();
    }
    ClaimGuard(const ClaimGuard&) = delete;
    ClaimGuard& operator=(const ClaimGuard&) = delete;
    bool held() const { return held_; }

private:
    TryClaim& claim_;
    bool held_;
};

} // namespace os
