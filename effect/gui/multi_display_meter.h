#pragma once
// One level meter of the multi display: a smoother that rises to a louder value at once and
// falls by 1 % of the difference per update, its level in dB, and a peak hold that stays for a
// second and then falls by 2 dB every 60 ms, never below -100 dB. Drawn as a column of lines,
// two pixels apart, lit from the bottom up to the level and at the hold.
//
// Threads: update() runs on the thread that feeds the display (the audio thread), reset() there
// too, when that thread honours a reset request. The level and the hold are read by the GUI
// thread to draw. Every field is a relaxed atomic, so a reader gets whole values without a lock;
// nothing orders them against each other, and nothing needs to: each is drawn as it stands.

#include "effect/framework/relaxed_atomic.h"

#include <cstdint>

namespace Tessim
{

class CDrawContext;
struct CRect;

class MultiDisplayMeter
{
public:
    static constexpr float kRise = 1.0f;
    static constexpr float kFall = 0.01f;
    static constexpr float kInitialLevel = -1110.0f;
    static constexpr float kInitialHold = -11111.0f;
    static constexpr float kResetLevel = -990.0f;
    static constexpr float kLowestHold = -100.0f;
    static constexpr uint32_t kHoldMilliseconds = 1000;

    MultiDisplayMeter() = default;
    MultiDisplayMeter(const MultiDisplayMeter& other);
    MultiDisplayMeter& operator=(const MultiDisplayMeter& other);

    // One linear amplitude at the time now (milliseconds of os::TickCount). A value that is not
    // a finite number enters as 0.
    void update(float value, uint32_t now);
    // The smoother at rest and the level at -990 dB; the hold stays.
    void reset();

    float getState() const { return state; }
    float getLevel() const { return level; }
    float getHold() const { return hold; }
    bool isFalling() const { return falling; }

    // The meter in rect with the given level and hold in dB (clamped first, a value that is not
    // a number counting as silence).
    static void Draw(CDrawContext* context, const CRect& rect, float levelDb, float holdDb);
    void draw(CDrawContext* context, const CRect& rect) const { Draw(context, rect, level, hold); }

private:
    Tovrik::RelaxedAtomic<float> state = 0.0f;
    Tovrik::RelaxedAtomic<float> level = kInitialLevel;
    Tovrik::RelaxedAtomic<float> hold = kInitialHold;
    Tovrik::RelaxedAtomic<uint32_t> holdTime = 0u;
    Tovrik::RelaxedAtomic<bool> falling = false;
};

} // namespace Tessim
