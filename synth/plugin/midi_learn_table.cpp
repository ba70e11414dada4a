/*
 * Binds MIDI controllers to parameters and keeps those bindings in a file. One atomic word per
 * parameter holds its controller, so the lookup for an incoming controller scans the parameters in
 * order and takes the first match. Incoming control changes are either gathered into an NRPN or
 * passed straight on; both ways meet in HandleNumber, which drives a parameter or, in learn mode,
 * rebinds one. Learning, a reset or an import only raises a flag, and SaveIfChanged turns that
 * flag into a file write. Load reads the current layout or imports one of two older ones, and
 * falls back to the default map.
 */
#include "synth/plugin/midi_learn_table.h"

#include "os/byte_order.h"
#include "os/files.h"
#include "os/folders.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{

namespace
{

struct ControllerBinding
{
    int32_t controller;
    int32_t index;
};

// Controller -> parameter.
constexpr ControllerBinding kDefaultMap[] = {
    {1, 79},    {5, 141},   {7, 68},   {8, 69},    {9, 70},    {10, 91},   {11, 87},   {12, 81},   {13, 89},
    {14, 86},   {15, 103},  {16, 99},  {17, 93},   {18, 101},  {19, 98},   {20, 115},  {21, 111},  {22, 105},
    {23, 113},  {24, 110},  {25, 127}, {26, 123},  {27, 117},  {28, 125},  {29, 122},  {65, 14},   {66, 16},
    {67, 43},   {68, 49},   {69, 45},  {70, 51},   {71, 56},   {72, 42},   {73, 48},   {74, 54},   {75, 55},
    {76, 0},    {77, 1},    {78, 3},   {79, 2},    {80, 4},    {81, 5},    {82, 7},    {83, 6},    {84, 61},
    {85, 59},   {86, 60},   {87, 66},  {88, 64},   {89, 65},   {91, 143},  {92, 25},   {93, 35},   {94, 36},
    {95, 130},  {96, 129},  {97, 135}, {102, 144}, {103, 142}, {104, 145}, {105, 146}, {106, 32},  {107, 33},
    {108, 28},  {109, 27},  {110, 30}, {111, 31},  {112, 26},  {113, 34},  {114, 134}, {115, 136}, {116, 133},
    {117, 132}, {118, 131}, {119, 38}, {124, 24},  {125, 21},  {127, 23},
};
// Parameter indices of the control tags 1200 .. 1336, in tag order.
constexpr int16_t kLegacyTags1200[] = {
    47,  210, 199, 211, 224, 20,  83,  120, 11,  62,  189, 218, 168, 9,   217, 29,  52,  164, 137, 205,
    85,  223, 15,  174, 107, 13,  214, 208, 126, 95,  53,  77,  209, 97,  106, 213, 212, 119, 198, 108,
    104, 40,  109, 184, 170, 215, 138, 73,  22,  39,  94,  139, 186, 154, 158, 46,  10,  197, 194, 128,
    159, 121, 172, 160, 149, 219, 202, 118, 92,  78,  179, 171, 17,  74,  180, 177, 76,  173, 203, 195,
    152, 206, 201, 183, 193, 153, 155, 204, 90,  150, 50,  157, 187, 166, 192, 19,  75,  196, 188, 44,
    12,  221, 8,   175, 178, 165, 222, 82,  151, 190, 84,  181, 67,  102, 220, 200, 216, 207, 71,  72,
    116, 176, 167, 227, 185, 96,  191, 114, 182, 162, 156, 18,  169, 41,  161, 163, 140,
};
constexpr int32_t kLegacyFirstControlTag = 1000;
constexpr int32_t kLegacyFirstHighTag = 1200;
// Anything larger than the largest file there ever was is not one of ours.
constexpr size_t kMaxFileSize = 64 * 1024;
constexpr int32_t kLegacyControllers = 129;

// A learned controller comes within this of the target's value.
constexpr float kLearnWindow = 0.03f;
constexpr float kControlScale = 0.007874016f; // 1/127
constexpr float kNrpnScale = 6.103888e-5f;    // about 1/16383, a 14-bit value
constexpr int32_t kNoIndex = -1;
constexpr float kNoValue = -1.0f;

// Controllers that collect NRPN and RPN numbers and values, and those never learned.
enum Controller : int32_t
{
    kDataEntryMsb = 6,
    kDataEntryLsb = 38,
    kSustain = 64,
    kNrpnLsb = 98,
    kNrpnMsb = 99,
    kRpnLsb = 100,
    kRpnMsb = 101,
    kAllSoundOff = 120,
    kAllNotesOff = 123,
};

} // namespace

CMidiLearnTable::CMidiLearnTable() : target_(PackTarget(kNoIndex, kNoValue)), pending_(Pack(LearnEntry{}))
{
    UseDefaultMap();
}

// The kind sits in bits 32 to 47 and the number in the low 32. Casting the number to unsigned
// first keeps a -1 from sign-extending over the kind: kind 1 with number 300 packs to 0x10000012C.
uint64_t CMidiLearnTable::Pack(const LearnEntry& entry)
{
    return static_cast<uint64_t>(entry.kind) << 32 | static_cast<uint32_t>(entry.number);
}

LearnEntry CMidiLearnTable::Unpack(uint64_t word)
{
    LearnEntry entry;
    entry.kind = static_cast<uint16_t>(word >> 32);
    entry.number = static_cast<int32_t>(static_cast<uint32_t>(word));
    return entry;
}

// Index and value share one word, so HandleNumber can never pair the index of one target with the
// value of another. The float goes in as its bit pattern, which brings it back exactly.
uint64_t CMidiLearnTable::PackTarget(int32_t index, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint64_t>(static_cast<uint32_t>(index)) << 32 | bits;
}

CMidiLearnTable::Target CMidiLearnTable::UnpackTarget(uint64_t word)
{
    Target target;
    target.index = static_cast<int32_t>(static_cast<uint32_t>(word >> 32));
    const uint32_t bits = static_cast<uint32_t>(word);
    std::memcpy(&target.value, &bits, sizeof bits);
    return target;
}

LearnEntry CMidiLearnTable::DefaultEntry(int32_t index)
{
    for (const ControllerBinding& b : kDefaultMap)
        if (b.index == index)
            return LearnEntry{kLearnControlChange, b.controller};
    return LearnEntry{};
}

// Tags 1001 .. 1199 carry the controller number itself and go through the default map: 1007 is
// controller 7, so index 68. Tags from 1200 index the second table: 1200 gives 47.
int32_t CMidiLearnTable::LegacyTagToParameter(int32_t tag)
{
    if (tag > kLegacyFirstControlTag && tag < kLegacyFirstHighTag)
    {
        for (const ControllerBinding& b : kDefaultMap)
            if (b.controller == tag - kLegacyFirstControlTag)
                return b.index;
        return -1;
    }
    // Widened to 64 bits because the tag may be any 32-bit number from a file, and subtracting
    // 1200 from a very small one would overflow.
    const int64_t high = static_cast<int64_t>(tag) - kLegacyFirstHighTag;
    if (high >= 0 && high < static_cast<int64_t>(sizeof kLegacyTags1200 / sizeof kLegacyTags1200[0]))
        return kLegacyTags1200[high];
    return -1;
}

LearnEntry CMidiLearnTable::ActiveEntry(int32_t index) const
{
    if (!IsParameterIndex(index))
        return LearnEntry{};
    return Unpack(active_[index].load(std::memory_order_acquire));
}

// The release store pairs with the acquire load in ActiveEntry. The index is not checked here, so
// callers must pass a valid one.
void CMidiLearnTable::SetEntry(int32_t index, const LearnEntry& entry)
{
    active_[index].store(Pack(entry), std::memory_order_release);
}

void CMidiLearnTable::UseDefaultMap()
{
    for (int32_t i = 0; i < kEntryCount; ++i)
        SetEntry(i, DefaultEntry(i));
}

void CMidiLearnTable::Load(const std::string& configFolder, const std::string& pluginFolder)
{
    writePath_ = configFolder.empty() ? std::string() : os::JoinPath(configFolder, kFileName);
    const bool read = (!writePath_.empty() && ReadFile(writePath_)) ||
                      (!pluginFolder.empty() && ReadFile(os::JoinPath(pluginFolder, kFileName)));
    if (!read)
    {
        UseDefaultMap();
        changed_.store(true, std::memory_order_release);
    }
    SaveIfChanged();
}

// Files without today's tag are tried as older layouts. Nothing in the map changes until the size
// has been accepted, so a refused file leaves the previous bindings whole.
bool CMidiLearnTable::ReadFile(const std::string& path)
{
    std::string data;
    if (os::ReadWholeFile(path, data, kMaxFileSize) != os::FileRead::Ok || data.size() < 4)
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    if (os::LoadU32LE(bytes) != kFileTag)
        return ImportLegacy(bytes, data.size());
    if (data.size() != kFileSize)
        return false;
    // The version word is not checked: every release wrote 1.
    for (int32_t i = 0; i < kEntryCount; ++i)
    {
        // Record i starts at byte 8 + 8 * i, after tag and version; its bytes 2 and 3 are padding
        // that WriteFile sets to 0.
        const uint8_t* record = bytes + 8 + 8 * static_cast<size_t>(i);
        SetEntry(i, LearnEntry{os::LoadU16LE(record), os::LoadI32LE(record + 4)});
    }
    return true;
}

bool CMidiLearnTable::ImportLegacy(const uint8_t* data, size_t size)
{
    if (size != kLegacyByteFileSize && size != kLegacyWordFileSize)
        return false;
    // Cleared first, so only controllers named in the file stay bound. When two controllers carry
    // the same tag, the higher one is stored last and wins.
    for (int32_t i = 0; i < kEntryCount; ++i)
        SetEntry(i, LearnEntry{});
    for (int32_t controller = 0; controller < kLegacyControllers; ++controller)
    {
        const int32_t tag = size == kLegacyByteFileSize
                                ? data[controller] + kLegacyFirstControlTag
                                : os::LoadI32LE(data + 4 * static_cast<size_t>(controller));
        const int32_t index = LegacyTagToParameter(tag);
        if (IsParameterIndex(index))
            SetEntry(index, LearnEntry{kLearnControlChange, controller});
    }
    // Kept in today's layout from now on.
    changed_.store(true, std::memory_order_release);
    return true;
}

bool CMidiLearnTable::SaveIfChanged()
{
    // The flag is lowered before the map is read, so a binding made during the write raises it
    // again and reaches the file at the next call.
    if (!changed_.exchange(false, std::memory_order_acq_rel))
        return false;
    return WriteFile();
}

bool CMidiLearnTable::WriteFile()
{
    if (writePath_.empty())
        return false;
    uint8_t bytes[kFileSize];
    os::StoreU32LE(bytes, kFileTag);
    os::StoreU32LE(bytes + 4, kFileVersion);
    for (int32_t i = 0; i < kEntryCount; ++i)
    {
        const LearnEntry entry = ActiveEntry(i);
        uint8_t* record = bytes + 8 + 8 * static_cast<size_t>(i);
        os::StoreU16LE(record, entry.kind);
        os::StoreU16LE(record + 2, 0);
        os::StoreI32LE(record + 4, entry.number);
    }
    // A folder or file that cannot be written is no failure of learning: the map stays.
    os::CreateFolders(os::ParentFolder(writePath_));
    return os::WriteFileAtomically(writePath_, bytes, sizeof bytes);
}

void CMidiLearnTable::SetLearnMode(bool on)
{
    if (on)
    {
        // Both are reset before the release store below: a thread that sees learn mode switched on
        // also sees no stale target.
        pending_.store(Pack(LearnEntry{}), std::memory_order_relaxed);
        target_.store(PackTarget(kNoIndex, kNoValue), std::memory_order_relaxed);
    }
    learning_.store(on, std::memory_order_release);
}

void CMidiLearnTable::ResetMidiLearn()
{
    UseDefaultMap();
    changed_.store(true, std::memory_order_release);
}

void CMidiLearnTable::SetLearnTarget(int32_t index, float value)
{
    target_.store(PackTarget(index, value), std::memory_order_relaxed);
}

// Returns true only for a new binding; a controller that merely drives a parameter returns false
// with *outHandled set. An NRPN arrives as 99, 98, 6, 38: the values 1, 44, 64, 0 give number 172
// and value 8192, which is about 0.5.
bool CMidiLearnTable::HandleLearnController(int32_t controller, int32_t value, int32_t* outIndex,
                                            float* outValue, bool* outHandled)
{
    *outHandled = false;
    switch (controller)
    {
    case kNrpnMsb:
        nrpn_.NumberMsb(value);
        return false;
    case kNrpnLsb:
        nrpn_.NumberLsb(value);
        return false;
    case kRpnMsb:
        rpn_.NumberMsb(value);
        return false;
    case kRpnLsb:
        rpn_.NumberLsb(value);
        return false;
    case kDataEntryMsb:
        // Both collections receive the value because either may be waiting for it; a collection
        // whose number is incomplete ignores it.
        nrpn_.ValueMsb(value);
        rpn_.ValueMsb(value);
        return false;
    case kDataEntryLsb:
        if (nrpn_.ValueLsb(value))
            return HandleNumber(kLearnNrpn, nrpn_.number, static_cast<float>(nrpn_.value) * kNrpnScale,
                                outIndex, outValue, outHandled);
        // A completed RPN (pitch-bend range, tuning) is no parameter of ours: it binds and
        // drives nothing.
        rpn_.ValueLsb(value);
        return false;
    case kSustain:
    case kAllSoundOff:
    case kAllNotesOff:
        return false;
    default:
        return HandleNumber(kLearnControlChange, controller, static_cast<float>(value) * kControlScale,
                            outIndex, outValue, outHandled);
    }
}

bool CMidiLearnTable::HandleNumber(uint16_t kind, int32_t number, float value01, int32_t* outIndex,
                                   float* outValue, bool* outHandled)
{
    const LearnEntry controller{kind, number};
    if (!IsLearning())
    {
        // The first match wins, so one controller drives one parameter at most.
        for (int32_t i = 0; i < kEntryCount; ++i)
            if (ActiveEntry(i) == controller)
            {
                *outIndex = i;
                *outValue = value01;
                *outHandled = true;
                break;
            }
        return false;
    }
    pending_.store(Pack(controller), std::memory_order_relaxed);
    const Target target = UnpackTarget(target_.load(std::memory_order_relaxed));
    // Example: with a target at 0.5, a control change of 60 (0.472) binds and 59 (0.465) does not.
    // Written as a negated less-than, the test also refuses a NaN. Until it passes, controllers
    // drive nothing in learn mode.
    if (!IsParameterIndex(target.index) || !(std::fabs(value01 - target.value) < kLearnWindow))
        return false;
    AssignLearnedController(target.index, controller);
    return true;
}

// Takes the controller away from its former parameter before giving it to the new one; otherwise
// the lookup, which stops at the first match, could keep driving the old one. The target's own
// earlier controller is overwritten.
void CMidiLearnTable::AssignLearnedController(int32_t targetIndex, const LearnEntry& pending)
{
    for (int32_t i = 0; i < kEntryCount; ++i)
        if (ActiveEntry(i) == pending)
        {
            SetEntry(i, LearnEntry{});
            break;
        }
    learning_.store(false, std::memory_order_release);
    SetEntry(targetIndex, pending);
    changed_.store(true, std::memory_order_release);
}

} // namespace OSVEL
