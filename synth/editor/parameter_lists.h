#pragma once
// Parameters whose controls are option menus: the control's value is the entry number (from 0),
// the parameter's value a share of the range. Both ways are the editor's: its control events
// turn a chosen entry into the parameter's value, its parameter updates a value into the entry
// shown.
//
// - 9 "Arp Mode": 10 entries; 12 "Arp Velo" and 37 "Distort Type": 5; the modulation sources
//   207, 210, 213, 216: 12. Entry n gives n / (entries - 1); value v shows the integer part of
//   v x entries, the last entry also for v = 1.
// - 225 to 240, the modulation destinations: 31 entries of which 1, 14 and 21 are greyed
//   headings; the parameter holds k / 32 with k the destination number (0 none, 1 to 27).

#include <cstdint>

namespace VSTGUI
{

// True for the parameters above.
bool IsListParameter(int32_t index);
// The parameter's value for entry of its menu; other parameters keep entry as it is.
float ListEntryToParameter(int32_t index, float entry);
// The entry its menu shows for value; other parameters keep value as it is.
float ParameterToListEntry(int32_t index, float value);

// The destination menu: the entry for a parameter value (k = integer part of v x 33, at most 32;
// above 27 the last entry), and the value for an entry (a heading, never chosen, gives n / 32).
float DestinationValueToMenuIndex(float value);
float MenuIndexToDestinationValue(float index);

} // namespace VSTGUI
