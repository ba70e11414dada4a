#include "effect/product/settings_mirror.h"

#include <thread>

namespace Tovrik
{

namespace
{

constexpr uint64_t kOneWriter = 1;
constexpr uint64_t kOneGeneration = uint64_t(1) << 32;
constexpr uint64_t kWriterMask = kOneGeneration - 1;

} // namespace

SettingsMirror::SettingsMirror() : state_(0), resetRequests_(0), limiterOn_(true)
{
    for (std::atomic<float>& v : values_)
        v.store(0.0f, std::memory_order_relaxed);
}

void SettingsMirror::beginWrite()
{
    state_.fetch_add(kOneGeneration + kOneWriter, std::memory_order_seq_cst);
}

bool SettingsMirror::endWrite()
{
    const uint64_t before = state_.fetch_sub(kOneWriter, std::memory_order_seq_cst);
    return (before & kWriterMask) == kOneWriter;
}

void SettingsMirror::store(int32_t row, float v)
{
    if (row >= 0 && row < kValueCount)
        values_[row].store(v, std::memory_order_release);
}

float SettingsMirror::load(int32_t row) const
{
    return row >= 0 && row < kValueCount ? values_[row].load(std::memory_order_relaxed) : 0.0f;
}

void SettingsMirror::requestReset()
{
    resetRequests_.fetch_add(1, std::memory_order_release);
}

void SettingsMirror::setLimiterOn(bool on)
{
    limiterOn_.store(on, std::memory_order_release);
}

bool SettingsMirror::getLimiterOn() const
{
    return limiterOn_.load(std::memory_order_relaxed);
}

bool SettingsMirror::tryRead(Snapshot* out) const
{
    const uint64_t before = state_.load(std::memory_order_acquire);
    if ((before & kWriterMask) != 0)
        return false;
    // Stores are releases and these loads acquire them: a value seen here that belongs to a
    // later bracket makes the second look at the state see that bracket's opening.
    for (int32_t i = 0; i < kValueCount; ++i)
        out->values[i] = values_[i].load(std::memory_order_acquire);
    out->resetRequests = resetRequests_.load(std::memory_order_acquire);
    out->limiterOn = limiterOn_.load(std::memory_order_acquire);
    const uint64_t after = state_.load(std::memory_order_relaxed);
    out->generation = static_cast<uint32_t>(before >> 32);
    return after == before;
}

void SettingsMirror::read(Snapshot* out) const
{
    while (!tryRead(out))
        std::this_thread::yield();
}

uint32_t SettingsMirror::generation() const
{
    return static_cast<uint32_t>(state_.load(std::memory_order_seq_cst) >> 32);
}

bool SettingsMirror::isWriteOpen() const
{
    return (state_.load(std::memory_order_seq_cst) & kWriterMask) != 0;
}

} // namespace Tovrik
