/*
 * Turns a binary archive of programs into ProgramImage records, mapping its tags to parameter
 * indices and its numbers to parameter values. ParseLegacyArchive walks the bytes once with a
 * Cursor: two tag counts, the tags, the program count, the names, one decimal text per switch tag
 * and program, then one block of numbers per value tag. Switch texts go through ConvertOldSwitch;
 * numbers go through FindRule, which picks a table row, and Apply, which stores the result. Values
 * stay provisional until the last loop runs ConvertOldDelayFilters and then ClampValues.
 */
#include "synth/plugin/legacy_archive.h"

#include "os/byte_order.h"
#include "os/locale_text.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{

namespace
{

// Positions in ProgramImage::values, as are the index fields of the tables below.
constexpr int32_t kParamDelayHighCut = 27;
constexpr int32_t kParamDelayLowCut = 28;
constexpr int32_t kParamMonoLegato = 80;
constexpr int32_t kParamSolo = 147;
// Value-tag ordinals (S + position) whose single shared number stands for the wheels.
constexpr int32_t kOrdinalPitchBend = 50;
constexpr int32_t kOrdinalModWheel = 113;
// A length byte of 255 announces two signal bytes, a length and two-byte characters.
constexpr uint8_t kWideStringMark = 255;
// Decimal texts longer than this are cut: no number the archives hold needs more.
constexpr size_t kDecimalTextSize = 64;

// A read position that never passes the end of its data: every read says whether the bytes
// were there, and a failed read leaves the position where it was.
class Cursor
{
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Compares with what is left instead of adding to pos_, so a huge count cannot overflow. pos_
    // stays at or below size_, so the subtraction cannot wrap.
    bool Has(uint64_t bytes) const { return bytes <= size_ - pos_; }
    size_t Position() const { return pos_; }
    bool Skip(uint64_t bytes)
    {
        if (!Has(bytes))
            return false;
        pos_ += static_cast<size_t>(bytes);
        return true;
    }
    bool U8(uint8_t& v)
    {
        if (!Has(1))
            return false;
        v = data_[pos_++];
        return true;
    }
    bool I32(int32_t& v)
    {
        if (!Has(4))
            return false;
        v = os::LoadI32LE(data_ + pos_);
        pos_ += 4;
        return true;
    }
    // A number of a value tag, by its kind (0 16-bit signed, 8 32-bit unsigned, 6 32-bit float).
    double Number(int32_t kind)
    {
        // Unlike the other reads this one makes no check: the caller must have tested the bytes
        // with Has, as ParseLegacyArchive does for a whole block at once.
        const uint8_t* at = data_ + pos_;
        if (kind == 0)
        {
            pos_ += 2;
            return static_cast<int16_t>(os::LoadU16LE(at));
        }
        pos_ += 4;
        return kind == 8 ? static_cast<double>(os::LoadU32LE(at)) : static_cast<double>(os::LoadFloatLE(at));
    }
    // A counted string; at most outSize - 1 of its characters go into out, terminated.
    bool String(char* out, size_t outSize)
    {
        // Kept so that a failure after the length byte or the wide mark can go back to the start
        // of the string.
        const size_t start = pos_;
        uint8_t length = 0;
        size_t width = 1;
        if (!U8(length))
            return false;
        if (length == kWideStringMark)
        {
            width = 2;
            // A wide string of 3 characters takes 10 bytes: the mark, two skipped bytes, the
            // length and 3 * 2 bytes of text.
            if (!Skip(2) || !U8(length))
                return Fail(start);
        }
        if (!Has(static_cast<uint64_t>(length) * width))
            return Fail(start);
        size_t kept = 0;
        // The position moves over every character, kept or not, so the next read starts behind the
        // string even when out is full. Of a two-byte character the first byte is kept. outSize
        // must be at least 1, since the terminator is written in any case.
        for (size_t i = 0; i < length; ++i, pos_ += width)
            if (kept + 1 < outSize)
                out[kept++] = static_cast<char>(data_[pos_]);
        out[kept] = '\0';
        return true;
    }

private:
    bool Fail(size_t start)
    {
        pos_ = start;
        return false;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The integer part of x, kept to a range where the stepped rows' arithmetic stays exact; NaN
// counts as 0. (A value beyond that range ends clamped to 0 or 1 either way.)
int64_t IntegerPart(double x)
{
    // Converting NaN or a double outside the int64_t range is undefined, so both are dealt with
    // before the cast. The cast itself drops the fraction towards zero: 2.5 gives 2 and -0.5 gives
    // 0.
    constexpr double kLimit = 1e12;
    if (!(x == x))
        return 0;
    if (x > kLimit)
        return static_cast<int64_t>(kLimit);
    if (x < -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(x);
}

struct Formula
{
    // Added before the multiplication. Formula 1 takes -1 .. 1 to 0 .. 1: -0.5 becomes (-0.5 + 1)
    // * 0.5 = 0.25. A negative scale reverses the direction: formula 27 gives 1 for 0.1 and 0 for
    // 1.1.
    double offset;
    double scale;
};

// value = (v + offset) * scale, for the tags that go straight onto a parameter.
struct LinearRow
{
    int32_t tag;
    int32_t index;
    int32_t formula; // into kFormulas
    int32_t code;    // 0: under either conversion code
};

// LinearRow::formula selects a row by its position, so a new formula belongs at the end; one
// inserted earlier would change the meaning of every row that refers to a later one.
constexpr Formula kFormulas[] = {
    {0.0, 1.0},                      // 0: v
    {1.0, 0.5},                      // 1: ((v + 1.0) * 0.5)
    {0.0, 0.20833333333333334},      // 2: (v * 0.20833333333333334)
    {0.0, 0.07874015748031496},      // 3: (v * 0.07874015748031496)
    {0.0, 0.3125},                   // 4: (v * 0.3125)
    {0.0, 1.6666666666666667},       // 5: (v * 1.6666666666666667)
    {0.0083333, 60.000240000960005}, // 6: ((v + 0.0083333) * 60.000240000960005)
    {0.0, 0.7142857142857143},       // 7: (v * 0.7142857142857143)
    {0.0, 1.25},                     // 8: (v * 1.25)
    {0.0, 1.4285714285714286},       // 9: (v * 1.4285714285714286)
    {0.0, 0.9090909090909091},       // 10: (v * 0.9090909090909091)
    {0.378, 0.6954102920723226},     // 11: ((v + 0.378) * 0.6954102920723226)
    {0.0, 0.625},                    // 12: (v * 0.625)
    {-0.79, -2.420135527589545},     // 13: ((v - 0.79) * -2.420135527589545)
    {0.0, 0.6666666666666666},       // 14: (v * 0.6666666666666666)
    {-0.01, 1.0101010101010102},     // 15: ((v - 0.01) * 1.0101010101010102)
    {0.0, 1.1111111111111112},       // 16: (v * 1.1111111111111112)
    {0.0, 3.3333333333333335},       // 17: (v * 3.3333333333333335)
    {-0.28, 1.923076923076923},      // 18: ((v - 0.28) * 1.923076923076923)
    {0.0, 2.5},                      // 19: (v * 2.5)
    {0.0, 0.25},                     // 20: (v * 0.25)
    {0.0, 1.000100010001},           // 21: (v * 1.000100010001)
    {1.0, 0.9090909090909091},       // 22: ((v + 1.0) * 0.9090909090909091)
    {-0.01, 0.03334444814938313},    // 23: ((v - 0.01) * 0.03334444814938313)
    {-0.1, -10.1010101010101},       // 24: ((v - 0.1) * -10.1010101010101)
    {0.0, 0.02},                     // 25: (v * 0.02)
    {0.0, -0.3333333333333333},      // 26: (v * -0.3333333333333333)
    {-1.1, -1.0},                    // 27: ((v - 1.1) * -1.0)
    {-0.5, 1.6666666666666665},      // 28: ((v - 0.5) * 1.6666666666666665)
    {0.0, 0.4347826086956522},       // 29: (v * 0.4347826086956522)
    {0.0, 0.05},                     // 30: (v * 0.05)
};
// Grouped by formula, not sorted by tag, so a lookup has to walk the rows. Tags 2082 and 29358
// stand here twice with different codes: 29358 sets parameter 98 under 1013 and 176 under 120. Two
// tags can also share a parameter, as 18588 and 18636 do with 180; if an archive holds both, the
// one read later overwrites the other.
constexpr LinearRow kLinearRows[] = {
    {153, 0, 0, 0},     {292, 135, 0, 0},    {900, 145, 0, 0},     {1150, 224, 0, 0},   {1587, 20, 0, 0},
    {1655, 91, 0, 0},   {1842, 83, 0, 0},    {2306, 62, 0, 0},     {2421, 115, 0, 0},   {3195, 127, 0, 0},
    {3430, 133, 0, 0},  {3548, 218, 0, 0},   {3788, 217, 0, 0},    {3902, 129, 0, 0},   {4827, 29, 0, 0},
    {4886, 164, 0, 0},  {5075, 141, 0, 0},   {5436, 122, 0, 0},    {5705, 56, 0, 0},    {5829, 223, 0, 0},
    {6038, 15, 0, 0},   {6224, 105, 0, 0},   {6270, 107, 0, 0},    {6422, 99, 0, 0},    {6729, 95, 0, 0},
    {6868, 68, 0, 0},   {7448, 25, 0, 0},    {7616, 77, 0, 0},     {7711, 136, 0, 0},   {9161, 119, 0, 0},
    {9374, 30, 0, 0},   {10291, 86, 0, 0},   {11337, 73, 0, 0},    {11538, 1, 0, 0},    {12316, 36, 0, 0},
    {12455, 154, 0, 0}, {12623, 79, 0, 0},   {12859, 35, 0, 0},    {13030, 81, 0, 0},   {13458, 158, 0, 0},
    {14309, 123, 0, 0}, {14343, 31, 0, 0},   {14989, 26, 0, 0},    {15281, 117, 0, 0},  {15457, 132, 0, 0},
    {16202, 159, 0, 0}, {16519, 160, 0, 0},  {16549, 149, 0, 0},   {16827, 110, 0, 0},  {16941, 219, 0, 0},
    {17451, 78, 0, 0},  {17673, 4, 0, 0},    {18538, 64, 0, 0},    {18716, 69, 0, 0},   {18762, 103, 0, 0},
    {18935, 76, 0, 0},  {19169, 2, 0, 0},    {19668, 101, 0, 0},   {19796, 34, 0, 0},   {19815, 16, 0, 0},
    {19866, 152, 0, 0}, {19895, 3, 0, 0},    {20037, 55, 0, 0},    {20416, 153, 0, 0},  {20472, 66, 0, 0},
    {20485, 125, 0, 0}, {20671, 155, 0, 0},  {20798, 49, 0, 0},    {21718, 150, 0, 0},  {21726, 61, 0, 0},
    {22483, 157, 0, 0}, {22813, 75, 0, 0},   {23986, 221, 0, 0},   {24021, 45, 0, 0},   {24350, 87, 0, 0},
    {24626, 98, 0, 0},  {24767, 222, 0, 0},  {24946, 146, 0, 0},   {25200, 111, 0, 0},  {25547, 7, 0, 0},
    {25996, 151, 0, 0}, {26299, 131, 0, 0},  {26924, 59, 0, 0},    {27157, 67, 0, 0},   {27350, 220, 0, 0},
    {27624, 93, 0, 0},  {27753, 71, 0, 0},   {27938, 72, 0, 0},    {28009, 113, 0, 0},  {28703, 70, 0, 0},
    {29168, 43, 0, 0},  {29314, 51, 0, 0},   {29358, 98, 0, 1013}, {29657, 28, 0, 0},   {30333, 6, 0, 0},
    {30836, 89, 0, 0},  {31101, 162, 0, 0},  {31107, 143, 0, 0},   {31185, 156, 0, 0},  {31322, 130, 0, 0},
    {31556, 18, 0, 0},  {32209, 142, 0, 0},  {32609, 161, 0, 0},   {32662, 5, 0, 0},    {32702, 163, 0, 0},
    {288, 199, 1, 0},   {778, 211, 1, 0},    {2082, 203, 1, 1013}, {5447, 205, 1, 0},   {6359, 214, 1, 0},
    {6483, 208, 1, 0},  {8281, 209, 1, 0},   {9040, 212, 1, 0},    {9741, 198, 1, 0},   {11020, 215, 1, 0},
    {15141, 197, 1, 0}, {16944, 202, 1, 0},  {19264, 203, 1, 0},   {19912, 206, 1, 0},  {19954, 201, 1, 0},
    {21538, 204, 1, 0}, {22355, 134, 1, 0},  {23811, 60, 1, 0},    {24179, 65, 1, 0},   {27446, 200, 1, 0},
    {3557, 168, 2, 0},  {6191, 174, 2, 0},   {10712, 170, 2, 0},   {16423, 172, 2, 0},  {17807, 179, 2, 0},
    {17861, 171, 2, 0}, {18588, 180, 2, 0},  {18636, 180, 2, 0},   {18875, 177, 2, 0},  {19156, 173, 2, 0},
    {22646, 166, 2, 0}, {24272, 175, 2, 0},  {24370, 178, 2, 0},   {24648, 165, 2, 0},  {29358, 176, 2, 120},
    {29869, 167, 2, 0}, {31998, 169, 2, 0},  {2634, 189, 3, 0},    {10555, 184, 3, 0},  {12423, 186, 3, 0},
    {15350, 194, 3, 0}, {19589, 195, 3, 0},  {19976, 183, 3, 0},   {20055, 193, 3, 0},  {22549, 187, 3, 0},
    {22648, 192, 3, 0}, {22888, 196, 3, 0},  {23195, 188, 3, 0},   {26362, 190, 3, 0},  {27088, 181, 3, 0},
    {30145, 185, 3, 0}, {30303, 191, 3, 0},  {30932, 182, 3, 0},   {3035, 238, 4, 0},   {4734, 239, 4, 0},
    {15724, 225, 4, 0}, {15890, 228, 4, 0},  {16118, 231, 4, 0},   {17035, 234, 4, 0},  {18756, 229, 4, 0},
    {19718, 233, 4, 0}, {20537, 240, 4, 0},  {22190, 237, 4, 0},   {22929, 232, 4, 0},  {23199, 236, 4, 0},
    {24484, 235, 4, 0}, {26308, 230, 4, 0},  {27529, 226, 4, 0},   {30106, 227, 4, 0},  {5537, 85, 5, 0},
    {8723, 97, 5, 0},   {10383, 109, 5, 0},  {11942, 39, 5, 0},    {16413, 121, 5, 0},  {8909, 106, 6, 0},
    {12052, 94, 6, 0},  {17410, 118, 6, 0},  {25667, 82, 6, 0},    {1999, 120, 7, 0},   {9758, 108, 7, 0},
    {26962, 84, 7, 0},  {30191, 96, 7, 0},   {6618, 126, 8, 0},    {21548, 90, 8, 0},   {27348, 102, 8, 0},
    {30523, 114, 8, 0}, {9930, 104, 9, 0},   {15573, 128, 9, 0},   {17421, 92, 9, 0},   {28745, 116, 9, 0},
    {53, 210, 10, 0},   {8942, 213, 10, 0},  {27595, 216, 10, 0},  {27644, 207, 10, 0}, {4041, 42, 11, 0},
    {9514, 48, 11, 0},  {23281, 54, 11, 0},  {6334, 13, 12, 0},    {12382, 139, 12, 0}, {14771, 32, 13, 0},
    {28253, 33, 13, 0}, {491, 38, 14, 0},    {9961, 40, 14, 0},    {24084, 8, 15, 0},   {3728, 9, 16, 0},
    {15006, 10, 17, 0}, {2082, 11, 18, 120}, {23844, 12, 19, 0},   {18127, 14, 20, 0},  {18190, 17, 21, 0},
    {22798, 19, 22, 0}, {2995, 21, 23, 0},   {11478, 22, 24, 0},   {14604, 23, 25, 0},  {28145, 24, 26, 0},
    {20600, 27, 27, 0}, {32391, 41, 28, 0},  {11323, 138, 29, 0},  {12287, 144, 30, 0},
};
enum class Step
{
    kSwitchAbove05,  // 0 when v > 0.5, else 1
    kSwitchAbove025, // 0 when v > 0.25, else 1
    kPitchBend,      // v * 5 + 0.5 in single precision
    kFilterType,     // k = int(v * 10 + 0.5) + 1, 4 becomes 0; k / 3
    kInverted,       // 1 - v
    kFilterInput,    // k = int(v * 10 + 0.5), above 2 becomes 0; k / 2
    kDistortionType, // k = int(v * 10 + 0.5), 5 becomes 2; k / 4
};

struct SteppedRow
{
    int32_t tag;
    int32_t index;
    Step step;
};

// These rows carry no code and apply under either one. FindRule comes here after the linear rows,
// so a tag added to both tables would follow its linear row.
constexpr SteppedRow kSteppedRows[] = {
    {0, 47, Step::kSwitchAbove05},      {4664, 241, Step::kSwitchAbove025}, {4966, 137, Step::kPitchBend},
    {4833, 52, Step::kFilterType},      {13931, 46, Step::kFilterType},     {7376, 53, Step::kInverted},
    {32757, 140, Step::kInverted},      {22386, 50, Step::kFilterInput},    {23655, 44, Step::kFilterInput},
    {29658, 37, Step::kDistortionType},
};

double Stepped(Step step, double v)
{
    switch (step)
    {
    case Step::kSwitchAbove05:
        return v > 0.5 ? 0.0 : 1.0;
    case Step::kSwitchAbove025:
        return v > 0.25 ? 0.0 : 1.0;
    case Step::kPitchBend:
        // -0.1, 0 and 0.1 give 0, 0.5 and 1, so the resting position lies in the middle.
        return static_cast<float>(v) * 5.0f + 0.5f;
    case Step::kFilterType:
    {
        // The parser passes the archive's number times 0.1; times 10 plus 0.5, cut to an integer,
        // gives that number back in spite of rounding errors. Numbers 0, 1 and 2 become k = 1, 2
        // and 3, and 3 wraps round to 0.
        int64_t k = IntegerPart(v * 10.0 + 0.5) + 1;
        if (k == 4)
            k = 0;
        return static_cast<double>(k) * 0.33333334;
    }
    case Step::kInverted:
        return 1.0 - v;
    case Step::kFilterInput:
    {
        // Numbers 0, 1 and 2 give 0, 0.5 and 1; 3 and above fall back to 0.
        int64_t k = IntegerPart(v * 10.0 + 0.5);
        if (k > 2)
            k = 0;
        return static_cast<double>(k) * 0.5;
    }
    case Step::kDistortionType:
    {
        // Numbers 0 to 4 give quarter steps from 0 to 1, and 5 shares 0.5 with 2. A 6 gives 1.5,
        // which is left for the clamp at the end of the parse.
        int64_t k = IntegerPart(v * 10.0 + 0.5);
        if (k == 5)
            k = 2;
        return static_cast<double>(k) * 0.25;
    }
    }
    return 0.0;
}

// What a value tag does under a code: a linear row, a stepped row, or nothing (both null).
struct ValueRule
{
    // At most one of the two is set. They point into the constant tables above, so a rule may be
    // kept and applied to many records.
    const LinearRow* linear = nullptr;
    const SteppedRow* stepped = nullptr;
};

// The first match wins. A tag with no row for this code yields an empty rule, which Apply ignores,
// so unknown tags leave the record as it was.
ValueRule FindRule(int32_t tag, int32_t code)
{
    ValueRule rule;
    for (const LinearRow& row : kLinearRows)
        if (row.tag == tag && (row.code == 0 || row.code == code))
        {
            rule.linear = &row;
            return rule;
        }
    for (const SteppedRow& row : kSteppedRows)
        if (row.tag == tag)
        {
            rule.stepped = &row;
            return rule;
        }
    return rule;
}

void Apply(const ValueRule& rule, double v, ProgramImage& record)
{
    if (rule.linear != nullptr)
    {
        // Worked out in double and narrowed once at the end, without a clamp. Tag 2634 with v =
        // 12.7 uses formula 3: 12.7 * 0.07874... = 1, stored in parameter 189.
        const Formula& f = kFormulas[rule.linear->formula];
        record.values[rule.linear->index] = static_cast<float>((v + f.offset) * f.scale);
    }
    else if (rule.stepped != nullptr)
        record.values[rule.stepped->index] = static_cast<float>(Stepped(rule.stepped->step, v));
}

// The bytes one number of a kind takes; 0 for a kind the archives never held.
uint64_t NumberWidth(int32_t kind)
{
    // These widths must match the steps Cursor::Number takes, because the parser's single bounds
    // check for a block is computed from them.
    return kind == 0 ? 2 : (kind == 8 || kind == 6) ? 4 : 0;
}

} // namespace

// Sets the one parameter a switch tag stands for; an unlisted tag changes nothing. Switch tags are
// numbered apart from value tags: 3430 sets parameter 100 here but 133 in kLinearRows, so the two
// lookups must not be merged. The value comes in already multiplied by 0.1, so a text of 10
// arrives as 1.0 and counts as above 0.5.
void ConvertOldSwitch(double value, int32_t tag, ProgramImage& record)
{
    struct Switch
    {
        int32_t tag;
        int32_t index;
    };
    // On above 0.5.
    static constexpr Switch kOnAbove[] = {
        {22190, kParamSync},      {467, 124}, {3430, 100}, {11337, 88}, {22483, 112}, {24464, 57},
        {29358, kParamMonoLegato}};
    // On at most 0.5: the free-running switches were stored the other way round.
    static constexpr Switch kOnAtMost[] = {{11478, kParamLfo1Free}, {28145, kParamLfo2Free}};
    for (const Switch& s : kOnAbove)
        if (s.tag == tag)
        {
            record.values[s.index] = value > 0.5 ? 1.0f : 0.0f;
            return;
        }
    for (const Switch& s : kOnAtMost)
        if (s.tag == tag)
        {
            record.values[s.index] = value <= 0.5 ? 1.0f : 0.0f;
            return;
        }
    // This switch has its own threshold and is also on at the low side: a text of 2 arrives as 0.2
    // and turns it on, 3 arrives as 0.3 and turns it off.
    if (tag == 19169)
        record.values[kParamSolo] = value <= 0.25 ? 1.0f : 0.0f;
}

// Converts a single number as the value loop of ParseLegacyArchive does, with a table walk per
// call. The value must already carry the factor 0.1, and the result is not clamped.
void ConvertOldPreset(double value, int32_t tag, ProgramImage& record, int32_t code)
{
    Apply(FindRule(tag, code), value, record);
}

// A second step for parameters 27 and 28, after tags 20600 and 29657 have filled them. It reads
// and rewrites the same fields, so it must run exactly once per record, after the value tags and
// before the clamp: a low cut of 0 leaves here as -0.25.
void ConvertOldDelayFilters(ProgramImage& record)
{
    const double highCut = record.values[kParamDelayHighCut];
    // 0 is kept as it is; the formula would turn it into 0.209. A high cut of 0.61375 becomes 0.5
    // * 0.8 + 0.3 = 0.7.
    if (highCut != 0.0)
        record.values[kParamDelayHighCut] = static_cast<float>((highCut - 0.11375) * 0.8 + 0.3);
    record.values[kParamDelayLowCut] = static_cast<float>(record.values[kParamDelayLowCut] * 1.3 - 0.25);
}

// records needs room for kProgramCount - first entries, the most an archive may hold. On an error
// some records may already be overwritten while *count is untouched, so the caller should use them
// only after kNone.
PresetMessage ParseLegacyArchive(const uint8_t* data, size_t size, int32_t first, ProgramImage* records,
                                 int32_t* count)
{
    constexpr PresetMessage kError = PresetMessage::kPresetError;
    if (data == nullptr || records == nullptr || count == nullptr || !ProgramBank::IsProgram(first))
        return kError;
    Cursor in(data, size);
    int32_t switchCount = 0, valueCount = 0;
    if (!in.I32(switchCount) || !in.I32(valueCount) || switchCount < 0 || valueCount < 0)
        return kError;
    // The total number of tags decides the conversion code: 50 switches and 150 values make 200
    // and select kArchiveCode1013. The sum is taken in 64 bits, since two large counts would
    // overflow 32.
    const int32_t code =
        static_cast<int64_t>(switchCount) + valueCount == 200 ? kArchiveCode1013 : kArchiveCode120;
    // The tags are read where they lie, once it is known that they are all there.
    const uint8_t* switchTags = data + in.Position();
    // Four bytes per tag, computed in 64 bits so that large counts cannot wrap to a small size and
    // pass the check.
    if (!in.Skip(4 * (static_cast<uint64_t>(switchCount) + static_cast<uint64_t>(valueCount))))
        return kError;
    const uint8_t* valueTags = switchTags + 4 * static_cast<size_t>(switchCount);
    // An archive of no programs would be answered as loaded while it changed nothing.
    int32_t programs = 0;
    if (!in.I32(programs) || programs < 1 || programs > kProgramCount - first)
        return kError;

    for (int32_t p = 0; p < programs; ++p)
    {
        ProgramImage& record = records[p];
        // Clears the whole field, so nothing of an earlier, longer name remains behind the new
        // terminator.
        std::memset(record.name, 0, sizeof record.name);
        if (!in.String(record.name, kMaxProgramNameChars + 1))
            return kError;
        // A value below the range marks a parameter no tag has set yet; it stays so until the last
        // loop.
        for (float& v : record.values)
            v = -1.0f;
    }

    // The texts lie tag by tag, one for each program within a tag, so the loops must nest in this
    // order to stay in step with the data.
    for (int32_t s = 0; s < switchCount; ++s)
    {
        const int32_t tag = os::LoadI32LE(switchTags + 4 * static_cast<size_t>(s));
        for (int32_t p = 0; p < programs; ++p)
        {
            char text[kDecimalTextSize];
            if (!in.String(text, sizeof text))
                return kError;
            ConvertOldSwitch(os::ParseDouble(text) * 0.1, tag, records[p]);
        }
    }

    for (int32_t k = 0; k < valueCount; ++k)
    {
        const int32_t tag = os::LoadI32LE(valueTags + 4 * static_cast<size_t>(k));
        // Counts value tags on from the switch tags: with 40 switches, k = 10 has ordinal 50.
        const int64_t ordinal = static_cast<int64_t>(switchCount) + k;
        int32_t kind = 0, numbers = 0;
        if (!in.I32(kind) || !in.I32(numbers))
            return kError;
        // With a single program, one number is the ordinary case and takes the path below. Here
        // the number itself is not read: the pitch bend is set to its middle and the modulation
        // wheel to 0, whatever it says.
        if (programs >= 2 && numbers == 1)
        {
            // One number shared by every program: only the wheels' positions are taken from it.
            if (!in.Skip(4))
                return kError;
            for (int32_t p = 0; p < programs; ++p)
            {
                if (ordinal == kOrdinalPitchBend)
                    records[p].values[kParamPitchBend] = 0.5f;
                else if (ordinal == kOrdinalModWheel)
                    records[p].values[kParamModWheel] = 0.0f;
            }
            continue;
        }
        const uint64_t width = NumberWidth(kind);
        // The sign is tested before the conversion to unsigned. Testing the whole block here also
        // stops a false count before the loop starts.
        if (width == 0 || numbers < 0 || !in.Has(width * static_cast<uint64_t>(numbers)))
            return kError;
        const ValueRule rule = FindRule(tag, code);
        for (int32_t n = 0; n < numbers; ++n)
        {
            // A block may hold fewer numbers than there are programs; the programs left over keep
            // what they had for this parameter.
            const double v = in.Number(kind) * 0.1;
            // Numbers beyond the targets are read past, never stored.
            if (n < programs)
                Apply(rule, v, records[n]);
        }
    }

    for (int32_t p = 0; p < programs; ++p)
    {
        // The filter step needs the unclamped values and can itself leave the range, so the clamp
        // comes last.
        ConvertOldDelayFilters(records[p]);
        ClampValues(records[p]);
    }
    *count = programs;
    return PresetMessage::kNone;
}

} // namespace OSVEL
