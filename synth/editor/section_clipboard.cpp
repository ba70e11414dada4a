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
    switch (section)
    {
    case 0:
        return AddSteps(indices, AddRange(indices, 0, 8, 13), 1, 16);
    case 1:
        return AddRange(indices, 0, 35, 37);
    case 2:
        return AddRange(indices, 0, 129, 136);
    case 3:
        return AddRange(indices, 0, 14, 20);
    case 4:
        return AddRange(indices, 0, 38, 41);
    case 5:
        return AddRange(indices, 0, 25, 34);
    case 6:
        return AddRange(indices, 0, 142, 146);
    case 7:
        return AddRange(indices, 0, 21, 24);
    case 8:
        return AddSteps(indices, 0, 1, 8);
    case 9:
        return AddSteps(indices, 0, 9, 16);
    case 1011:
    case 1013:
        return AddRange(indices, 0, 42, 47);
    case 1012:
    case 1014:
        return AddRange(indices, 0, 48, 53);
    case 1015:
    case 1019:
        return AddRange(indices, 0, 81, 92);
    case 1016:
    case 1020:
        return AddRange(indices, 0, 93, 104);
    case 1017:
    case 1021:
        return AddRange(indices, 0, 105, 116);
    case 1018:
    case 1022:
        return AddRange(indices, 0, 117, 128);
    case 1023:
    case 1027:
        return AddRange(indices, 0, 0, 3);
    case 1024:
    case 1028:
        return AddRange(indices, 0, 4, 7);
    case 1025:
    case 1029:
        return AddRange(indices, 0, 71, 74);
    case 1026:
    case 1030:
        return AddRange(indices, 0, 75, 78);
    default:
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
