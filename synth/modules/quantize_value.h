#pragma once
// The step function every stepped parameter shares: the host's display texts and the engine's
// parameter application cut the normalised value into the same bins, so that the step shown
// and the step that sounds agree.

#include <cstdint>

namespace OSVEL
{

// lo + the bin of v when 0 .. 1 is cut into hi - lo + 1 equal bins (v = 1 falls into the last);
// for hi <= lo the table's own rule for that case. A v outside 0 .. 1 counts as the nearer end
// (NaN as 0), so a step never leaves the range that indexes a name table.
int32_t QuantizeValue(float v, int32_t lo, int32_t hi);

} // namespace OSVEL
