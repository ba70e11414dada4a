#pragma once
// An ordered list of voice slots, oldest first, with room for every slot of the synthesizer.
// A slot is in at most one place of a list; operations are short walks that allocate nothing.

#include <array>
#include <cstdint>

namespace OSVEL
{

class VoiceList
{
public:
    static constexpr int32_t kCapacity = 32;

    VoiceList() { Clear(); }

    // Empties the list; every item reads -1.
    void Clear()
    {
        count = 0;
        items.fill(-1);
    }
    // Removes the first item equal to v, moving the later ones down; an absent v changes nothing.
    void Remove(int32_t v)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (items[i] != v)
                continue;
            for (int32_t k = i + 1; k < count; ++k)
                items[k - 1] = items[k];
            items[--count] = -1;
            return;
        }
    }
    void Append(int32_t v)
    {
        if (count <= kCapacity)
            items[count++] = v;
    }
    void MoveToEnd(int32_t v)
    {
        Remove(v);
        Append(v);
    }
    // The oldest item, or -1 when the list is empty.
    int32_t First() const { return items[0]; }
    int32_t Last() const { return count > 0 ? items[count - 1] : -1; }

    int32_t count = 0;
    std::array<int32_t, kCapacity + 1> items;
};

} // namespace OSVEL
