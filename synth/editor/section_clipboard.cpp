#include "synth/editor/section_clipboard.h"

namespace VSTGUI
{

namespace
{

// The first parameter of each step's hold, transpose and velocity list, for step s = 1 .. 16.
constexpr int32_t kHoldBase = 148;
constexpr int32_t kTransposeBase = 164;
constexpr int32_t kVelocityBase = 180;

int32_t AddRange(int32_t (&indices)[SectionClipboard::kMaxParameters], int32_t count, int32_t first,
                 int32_t last)
{
    for (int32_t index = first; index <= last; ++index)
        indices[count++] = index;
    return count;
}

// Steps first .. last, step by step: hold, transpose, velocity.
int32_t AddSteps(int32_t (&indices)[SectionClipboard::kMaxParameters], int32_t count, int32_t first,
                 int32_t last)
{
    for (int32_t s = first; s <= last; ++s)
    {
        indices[count++] = kHoldBase + s;
        indices[count++] = kTransposeBase + s;
        indices[count++] = kVelocityBase + s;
    }
    return count;
}

} // namespace

int32_t SectionClipboard::Parameters(int32_t section, int32_t (&indices)[kMaxParameters])
{
    // The sections whose parameters follow one another: by their copy and paste numbers (an
    // effect page by its page number alone).
    struct Run
    {
        int32_t copy, paste, first, last;
    };
    static constexpr Run kRuns[] = {
        {1, 1, 35, 37},         {2, 2, 129, 136},     {3, 3, 14, 20},        {4, 4, 38, 41},
        {5, 5, 25, 34},         {6, 6, 142, 146},     {7, 7, 21, 24},        {1011, 1013, 42, 47},
        {1012, 1014, 48, 53},   {1015, 1019, 81, 92}, {1016, 1020, 93, 104}, {1017, 1021, 105, 116},
        {1018, 1022, 117, 128}, {1023, 1027, 0, 3},   {1024, 1028, 4, 7},    {1025, 1029, 71, 74},
        {1026, 1030, 75, 78},
    };
    switch (section)
    {
    case 0:
        return AddSteps(indices, AddRange(indices, 0, 8, 13), 1, 16);
    case 8:
        return AddSteps(indices, 0, 1, 8);
    case 9:
        return AddSteps(indices, 0, 9, 16);
    default:
        for (const Run& run : kRuns)
            if (section == run.copy || section == run.paste)
                return AddRange(indices, 0, run.first, run.last);
        return 0;
    }
}

int32_t SectionClipboard::KindOf(int32_t section)
{
    if (section >= 0 && section <= 7)
        return section; // the pages' own kinds, in page order
    if (section == 8 || section == 9)
        return kStepHalf;
    if (section >= 1011 && section <= 1014)
        return kFilter;
    if (section >= 1015 && section <= 1022)
        return kOscillator;
    if (section >= 1023 && section <= 1030)
        return kEnvelope;
    return -1;
}

SectionClipboard::Store* SectionClipboard::StoreOf(int32_t section)
{
    const int32_t kind = KindOf(section);
    return kind >= 0 ? &stores_[kind] : nullptr;
}

const SectionClipboard::Store* SectionClipboard::StoreOf(int32_t section) const
{
    const int32_t kind = KindOf(section);
    return kind >= 0 ? &stores_[kind] : nullptr;
}

} // namespace VSTGUI
