#include "synth/editor/parameter_lists.h"

namespace VSTGUI
{

namespace
{

constexpr int32_t kFirstDestination = 225;
constexpr int32_t kLastDestination = 240;

// Entries of the menu of a list parameter other than the destinations; 0 for no list.
int32_t EntriesOf(int32_t index)
{
    switch (index)
    {
    case 9:
        return 10;
    case 12:
    case 37:
        return 5;
    case 207:
    case 210:
    case 213:
    case 216:
        return 12;
    default:
        return 0;
    }
}

bool IsDestination(int32_t index)
{
    return index >= kFirstDestination && index <= kLastDestination;
}

// The integer part of share x count, the last entry also for the top of the range; nothing
// below the first. (A value outside 0 .. 1 never comes from the plug-in, which keeps its values
// in range, but a menu must never be asked for an entry it has not.)
int32_t EntryOf(float share, int32_t count)
{
    if (!(share > 0.0f))
        return 0;
    const float scaled = share * static_cast<float>(count);
    return scaled >= static_cast<float>(count) ? count - 1 : static_cast<int32_t>(scaled);
}

} // namespace

bool IsListParameter(int32_t index)
{
    return EntriesOf(index) != 0 || IsDestination(index);
}

float ListEntryToParameter(int32_t index, float entry)
{
    if (IsDestination(index))
        return MenuIndexToDestinationValue(entry);
    const int32_t count = EntriesOf(index);
    return count != 0 ? entry / static_cast<float>(count - 1) : entry;
}

float ParameterToListEntry(int32_t index, float value)
{
    if (IsDestination(index))
        return DestinationValueToMenuIndex(value);
    const int32_t count = EntriesOf(index);
    return count != 0 ? static_cast<float>(EntryOf(value, count)) : value;
}

float DestinationValueToMenuIndex(float value)
{
    const int32_t k = EntryOf(value, 33);
    if (k > 27)
        return 30.0f;
    if (k == 0)
        return 0.0f;
    if (k <= 12)
        return static_cast<float>(k + 1);
    if (k <= 18)
        return static_cast<float>(k + 2);
    return static_cast<float>(k + 3);
}

float MenuIndexToDestinationValue(float index)
{
    const int32_t n = static_cast<int32_t>(index + 0.5f);
    int32_t k = n;
    if (n >= 2 && n <= 13)
        k = n - 1;
    else if (n >= 15 && n <= 20)
        k = n - 2;
    else if (n >= 22 && n <= 30)
        k = n - 3;
    return static_cast<float>(k) / 32.0f;
}

} // namespace VSTGUI
