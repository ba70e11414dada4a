/*
 * Keeps the inputs in a resting and a running list: Regroup sums the resting ones once per event,
 * and Render adds the running ones for each sample.
 */
#include "synth/modules/mod_multi_add_base.h"

#include "synth/modules/block_math.h"

namespace OSVEL
{

float CModMultiAddBase::Regroup(CModPort* changed)
{
    if (changed->activity == kActivityIdle)
    {
        idleInputs.MoveToEnd(changed);
        runningInputs.Remove(changed);
    }
    else if (changed->activity == kActivityRunning)
    {
        runningInputs.MoveToEnd(changed);
        idleInputs.Remove(changed);
    }
    idleCount = idleInputs.count;
    runningCount = runningInputs.count;
    const float previous = constant;
    // Summed afresh rather than adjusted by the difference, so rounding errors do not build up
    // over many events.
    constant = 0.0f;
    for (int32_t i = 0; i < idleInputs.count; ++i)
        constant += idleInputs.items[i]->buffer[position];
    return previous;
}

void CModMultiAddBase::Render(int32_t n)
{
    if (runState == kRunDraining)
        n = TakeDrain(&drain, n);
    else if (runState != kRunRunning)
        return;
    const int32_t end = position + n;
    // Assigning the constant replaces the old samples, so it must precede the adding: 0.2 and 0.3
    // at rest plus a running 0.1 give 0.6.
    for (int32_t k = position; k < end; ++k)
        output[k] = constant;
    for (int32_t i = 0; i < runningInputs.count; ++i)
        AddInto(output + position, runningInputs.items[i]->buffer + position, n);
}

} // namespace OSVEL
