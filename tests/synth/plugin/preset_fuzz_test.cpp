// Damaged input against the plug-in's readers: every kind of chunk, archive and preset file it
// knows, and "MidiLearn.dat", cut short, with bits flipped, with header words replaced by the
// numbers that matter, or replaced by foreign bytes. A read that fails must leave every program,
// the saved copies and the current program as they were; one that succeeds must leave values
// within 0 .. 1 and terminated names. Under the sanitizer build every read is also checked for
// reads past the data and undefined arithmetic.
//
// MARVANE1_FUZZ_ITERATIONS sets the number of damaged inputs per kind for a longer run by hand.

#include "synth/plugin/midi_learn_table.h"
#include "synth/plugin/vst_effect.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/synth/plugin/preset_images.h"
#include "tests/synth/plugin/test_host.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace
{

using namespace synthtest;
using OSVEL::CVSTEffect;

int Iterations(int byDefault)
{
    const char* text = std::getenv("MARVANE1_FUZZ_ITERATIONS");
    const long asked = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return asked > 0 ? static_cast<int>(asked) : byDefault;
}

class Damage
{
public:
    explicit Damage(uint32_t seed) : random_(seed) {}

    Bytes Apply(const Bytes& good)
    {
        Bytes b = good;
        switch (Below(5))
        {
        case 0: // cut short
            b.resize(Below(b.size()));
            break;
        case 1: // bits flipped
            for (size_t n = 1 + Below(8); n > 0 && !b.empty(); --n)
                b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
            break;
        case 2: // a word of the first 200 bytes (the headers and counts) replaced
            if (b.size() >= 4)
            {
                static const uint32_t kWords[] = {
                    0,    1,    2,    200,  242,  243,  255,        511,        512,        513,
                    2000, 2001, 2019, 2020, 2202, 2203, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x6D617231};
                const size_t at = Below(std::min<size_t>(b.size() - 3, 200));
                const uint32_t word = Below(2) == 0 ? kWords[Below(std::size(kWords))] : Next();
                os::StoreU32LE(&b[at], Below(2) == 0 ? word : __builtin_bswap32(word));
            }
            break;
        case 3: // foreign bytes, sometimes behind the right first word
            b.assign(Below(4096), 0);
            for (uint8_t& v : b)
                v = static_cast<uint8_t>(Next());
            if (b.size() >= 4 && Below(2) == 0)
                std::memcpy(b.data(), good.data(), std::min<size_t>(good.size(), 4));
            break;
        default: // a run of bytes set to one value (lengths, kinds and counts together)
            if (!b.empty())
            {
                const size_t at = Below(b.size());
                const size_t length = std::min(b.size() - at, 1 + Below(16));
                std::memset(&b[at], Below(2) == 0 ? 0xFF : static_cast<int>(Below(256)), length);
            }
            break;
        }
        return b;
    }

    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }
    uint32_t Next() { return static_cast<uint32_t>(random_()); }

private:
    std::mt19937 random_;
};

Bytes BankChunk(TestPlugin& plugin, bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The bank (as its chunk shows it, the current program included) and the saved copies.
class Snapshot
{
public:
    explicit Snapshot(TestPlugin& plugin) : plugin_(plugin) { Take(); }

    void Take()
    {
        bank_ = BankChunk(plugin_, false);
        std::memcpy(saved_.data(), Saved(), saved_.size());
    }
    bool Unchanged() const
    {
        void* data = nullptr;
        plugin_.dispatch(effGetChunk, 0, 0, &data);
        return std::memcmp(data, bank_.data(), bank_.size()) == 0 &&
               std::memcmp(Saved(), saved_.data(), saved_.size()) == 0;
    }
    // What every accepted read leaves: values in 0 .. 1, names of at most 32 characters.
    ::testing::AssertionResult Sane() const
    {
        float values[OSVEL::kParameterCount];
        for (int32_t p = 0; p < OSVEL::kProgramCount; ++p)
        {
            const uint8_t* record = &bank_[20 + 1008 * static_cast<size_t>(p)];
            std::memcpy(values, record, sizeof values);
            for (float v : values)
                if (!(v >= 0.0f && v <= 1.0f))
                    return ::testing::AssertionFailure() << "program " << p << " holds " << v;
            if (strnlen(reinterpret_cast<const char*>(record + 972), 33) > 32 ||
                strnlen(plugin_.object().SavedProgram(p).name, 33) > 32)
                return ::testing::AssertionFailure() << "program " << p << "'s name";
        }
        return ::testing::AssertionSuccess();
    }

private:
    const uint8_t* Saved() const
    {
        return reinterpret_cast<const uint8_t*>(&plugin_.object().SavedProgram(0));
    }

    TestPlugin& plugin_;
    Bytes bank_;
    Bytes saved_ = Bytes(sizeof(OSVEL::ProgramImage) * OSVEL::kProgramCount);
};

// An archive with both string forms, every number kind and shared numbers.
Bytes Archive()
{
    ByteWriter w;
    w.I32(3).I32(6);
    w.I32(22190).I32(19169).I32(29358);
    w.I32(153).I32(4966).I32(4833).I32(2082).I32(12623).I32(288);
    w.I32(3).Str("One").WideStr("Two").Str(std::string(40, 'T'));
    for (int s = 0; s < 9; ++s)
        w.Str(std::to_string(s * 3));
    w.I32(0).I32(3).I16(5).I16(7).I16(-1);
    w.I32(8).I32(3).U32(2).U32(4).U32(9);
    w.I32(6).I32(4).F32(1.0f).F32(2.0f).F32(3.0f).F32(4.0f);
    w.I32(0).I32(3).I16(4).I16(6).I16(8);
    w.I32(6).I32(1).F32(7.0f);
    w.I32(0).I32(0);
    return w.bytes;
}

TEST(PresetFuzz, DamagedChunksArchivesAndFilesChangeNothingWhenRefused)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    for (int32_t p = 0; p < OSVEL::kProgramCount; p += 17)
    {
        object.setProgram(p);
        for (int32_t i = 0; i < OSVEL::kParameterCount; i += 3)
            object.setParameter(i, ChunkValue(p, i));
    }
    object.setProgram(300);
    const Bytes bank = BankChunk(plugin, false);
    const Bytes program = BankChunk(plugin, true);

    struct Seed
    {
        const char* what;
        Bytes bytes;
        bool file;
    };
    const Seed seeds[] = {
        {"bank chunk", bank, false},
        {"program chunk", program, false},
        {"2001 bank", MakeChunk({2001, 512, 7}), false},
        {"2000 bank", MakeChunk({2000, 512, 0}), false},
        {"2010 program", MakeChunk({2010, 1, 0}), false},
        {"2000 program", MakeChunk({2000, 1, 0}), false},
        {"archive", Archive(), false},
        {"program file", MakeFxFile(true, program, "Fuzzed"), true},
        {"bank file", MakeFxFile(false, bank), true},
        {"little-endian bank file", MakeFxFile(false, bank, "", true), true},
        {"little-endian program file", MakeFxFile(true, program, "", true), true},
    };
    // Banks take long to read and to compare: fewer of them, as their damage takes the same
    // paths as a program's.
    const int perSmallSeed = Iterations(400);
    const int perBankSeed = std::max(1, perSmallSeed / 5);
    Damage damage(0x5EED2202u);
    Snapshot before(plugin);
    for (const Seed& seed : seeds)
        for (int n = 0; n < (seed.bytes.size() > 100000 ? perBankSeed : perSmallSeed); ++n)
        {
            Bytes input = damage.Apply(seed.bytes);
            const bool asProgram = damage.Below(2) == 0;
            bool loaded;
            if (seed.file)
            {
                std::string file(input.begin(), input.end());
                loaded = object.LoadPresetImage(file, asProgram, true);
            }
            else
            {
                input.push_back(0); // something to point at, also for an empty input
                loaded =
                    object.setChunk(input.data(), static_cast<VstInt32>(input.size() - 1), asProgram) == 1;
            }
            if (!loaded)
            {
                ASSERT_TRUE(before.Unchanged()) << seed.what << ", input " << n << " changed the programs";
                continue;
            }
            before.Take();
            ASSERT_TRUE(before.Sane()) << seed.what << ", input " << n;
        }
}

TEST(PresetFuzz, DamagedLearnFilesGiveTheirBindingsOrTheDefaultMap)
{
    testhost::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    Bytes today = ByteWriter().U32(0x6D617231).U32(1).bytes;
    for (int32_t i = 0; i < 243; ++i)
    {
        const OSVEL::LearnEntry e = OSVEL::CMidiLearnTable::DefaultEntry((i + 1) % 243);
        ByteWriter w;
        w.I16(static_cast<int16_t>(e.kind)).I16(0).I32(e.number);
        today.insert(today.end(), w.bytes.begin(), w.bytes.end());
    }
    Bytes legacy(129, 0);
    for (size_t c = 0; c < legacy.size(); ++c)
        legacy[c] = static_cast<uint8_t>(c * 7);
    ByteWriter words;
    for (int32_t c = 0; c < 129; ++c)
        words.I32(1000 + c * 3);
    Damage damage(0x1EA27u);
    const int perSeed = Iterations(400) / 2;
    for (const Bytes* seed : {&today, &legacy, &words.bytes})
        for (int n = 0; n < perSeed; ++n)
        {
            const Bytes input = damage.Apply(*seed);
            {
                std::ofstream out(folder.path("MidiLearn.dat"), std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(input.data()),
                          static_cast<std::streamsize>(input.size()));
            }
            OSVEL::CMidiLearnTable table;
            table.Load(folder.path(""), "");
            std::ifstream in(folder.path("MidiLearn.dat"), std::ios::binary | std::ios::ate);
            const auto size = static_cast<size_t>(in.tellg());
            ASSERT_EQ(1952u, size) << "read, or replaced by a file of today's layout; input " << n;
            // A controller runs through whatever was read without trouble.
            int32_t index = -1;
            float value = 0.0f;
            bool handled = false;
            table.HandleLearnController(74, 127, &index, &value, &handled);
            ASSERT_TRUE(!handled || OSVEL::IsParameterIndex(index));
        }
}

} // namespace
