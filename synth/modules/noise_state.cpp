#include "synth/modules/noise_state.h"

#include <ctime>
#include <random>

namespace OSVEL
{

void NoiseState::Reseed()
{
    // Two readings of the process clock in milliseconds and the time in seconds, mixed the way
    // the runtime generator was seeded; a generator of our own keeps the runtime's one untouched
    // for whoever else uses it.
    const auto clockMs = [] { return static_cast<uint32_t>(std::clock() / (CLOCKS_PER_SEC / 1000)); };
    const uint32_t c1 = clockMs();
    const uint32_t c2 = clockMs();
    const uint32_t t = static_cast<uint32_t>(std::time(nullptr));
    std::minstd_rand generator(c2 + c1 * t + 1235354u);
    const uint32_t r1 = static_cast<uint32_t>(generator());
    const uint32_t r2 = static_cast<uint32_t>(generator());
    state = (r1 * r2 + 243551u) & kMask;
}

} // namespace OSVEL
