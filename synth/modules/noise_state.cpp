#include "synth/modules/noise_state.h"

#include <cstdlib>
#include <ctime>

namespace OSVEL
{

void NoiseState::Seed()
{
    if (fixed_)
    {
        state_ = fixedSeed_;
        return;
    }
    // Two readings of the process clock in milliseconds and the time of day seed the runtime's
    // generator; the product of its next two outputs is the state. The reentrant form keeps
    // the seeding of one engine out of another's, and of anything else in the host.
    const auto milliseconds = [] { return static_cast<uint32_t>(std::clock() * 1000 / CLOCKS_PER_SEC); };
    const uint32_t c1 = milliseconds();
    const uint32_t c2 = milliseconds();
    const uint32_t t = static_cast<uint32_t>(std::time(nullptr));
    unsigned int seed = c2 + c1 * t + 1235354u;
    const uint32_t r1 = static_cast<uint32_t>(rand_r(&seed));
    const uint32_t r2 = static_cast<uint32_t>(rand_r(&seed));
    state_ = r1 * r2 + 243551u;
}

} // namespace OSVEL
