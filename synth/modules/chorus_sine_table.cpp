/*
 * Fills one static table under std::call_once, so threads arriving together wait until it is
 * complete before any of them gets the pointer.
 */
#include "synth/modules/chorus_sine_table.h"

#include <cmath>
#include <mutex>

namespace OSVEL
{

const float* ChorusSineTable()
{
    alignas(16) static float table[kChorusSineLength + 1];
    static std::once_flag built;
    std::call_once(built,
                   []
                   {
                       for (int32_t i = 0; i <= kChorusSineLength; ++i)
                           table[i] = std::sin(static_cast<float>(i) * 6.2831855f / kChorusSineLength);
                   });
    return table;
}

} // namespace OSVEL
