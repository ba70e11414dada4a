// The MIDI-learn table: the default map, learning within the window, NRPN and RPN collection,
// "MidiLearn.dat" in today's and the two older layouts, where it is read from and written to,
// and that handling controllers (the audio thread's part) neither allocates nor opens a file.

#include "os/byte_order.h"
#include "synth/plugin/midi_learn_table.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/plugin/preset_images.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using namespace synthtest;
using OSVEL::CMidiLearnTable;
using OSVEL::LearnEntry;

// Drives a CMidiLearnTable directly with controller messages and compares its answers, its map and
// the bytes it saves. Control sends one message and gathers all outputs, and Nrpn chains four such
// calls. RecordOf picks entries out of a saved file without the table's own reader, so memory and
// file can be checked against each other. Each test builds its own tables, and its own scratch
// folders where files matter, so no table state passes between tests. Within a test the order
// counts: learn mode goes on first and the target is set after it, because switching on drops any
// earlier target.
struct Result
{
    bool learned;
    bool handled;
    // Index and value mean something only when handled is true; otherwise they may still hold what
    // Control put there.
    int32_t index;
    float value;
};

Result Control(CMidiLearnTable& table, int32_t controller, int32_t value)
{
    // Index and value start at -1, which is no parameter and lies outside 0..1, so an output that
    // was not filled in can't pass for a real one.
    Result r{false, false, -1, -1.0f};
    r.learned = table.HandleLearnController(controller, value, &r.index, &r.value, &r.handled);
    return r;
}

// An NRPN number and value, the way controllers send them; the result of the last message.
Result Nrpn(CMidiLearnTable& table, int32_t number, int32_t value)
{
    // Number and value are each split into 7-bit halves, high half first: 130 goes out as 1 and 2,
    // 388 as 3 and 4. Controller 38 comes last because it completes the message, so its result is
    // the one returned.
    Control(table, 99, number / 128);
    Control(table, 98, number % 128);
    Control(table, 6, value / 128);
    return Control(table, 38, value % 128);
}

// A parameter without a controller. In the file its kind is stored as 0xFFFF.
const LearnEntry kNone{};
LearnEntry Cc(int32_t controller)
{
    return LearnEntry{OSVEL::kLearnControlChange, controller};
}

LearnEntry RecordOf(const Bytes& file, int32_t index)
{
    // Records follow an 8-byte header, 8 bytes each and in parameter order: a 16-bit kind, two
    // unused bytes, then a 32-bit number. Parameter 54 starts at 8 + 8 * 54 = 440. The index is
    // not checked against the file's size.
    const uint8_t* record = &file[8 + 8 * static_cast<size_t>(index)];
    return LearnEntry{os::LoadU16LE(record), os::LoadI32LE(record + 4)};
}

TEST(MidiLearn, TheDefaultMapDrivesParametersAndSomeControllersAreNeverLearned)
{
    CMidiLearnTable table;
    const Result filter = Control(table, 74, 127);
    EXPECT_FALSE(filter.learned);
    ASSERT_TRUE(filter.handled);
    EXPECT_EQ(54, filter.index);
    EXPECT_EQ(1.0f, filter.value);
    const Result wheel = Control(table, 1, 64);
    EXPECT_TRUE(wheel.handled);
    EXPECT_EQ(OSVEL::kParamModWheel, wheel.index);
    EXPECT_FLOAT_EQ(64.0f / 127.0f, wheel.value);
    for (int32_t controller : {2, 64, 120, 123, 126})
        EXPECT_FALSE(Control(table, controller, 100).handled) << controller;

    table.SetLearnMode(true);
    // The value 64 sent below is 64 / 127 = 0.504, close enough to 0.5 to bind, so only the choice
    // of controller keeps these from being learned.
    table.SetLearnTarget(14, 0.5f);
    for (int32_t controller : {64, 120, 123})
        EXPECT_FALSE(Control(table, controller, 64).learned) << controller;
    EXPECT_TRUE(table.IsLearning());
    EXPECT_EQ(Cc(65), table.ActiveEntry(14));
}

TEST(MidiLearn, AControllerBindsWhenItComesWithinTheWindowOfTheTarget)
{
    CMidiLearnTable table;
    ASSERT_EQ(Cc(20), table.ActiveEntry(115));
    ASSERT_EQ(Cc(72), table.ActiveEntry(42));
    table.SetLearnMode(true);
    // 58 misses the target by 0.043 and 64 by 0.004, so the edge of the window lies between those
    // distances.
    table.SetLearnTarget(42, 0.5f);
    const Result far = Control(table, 20, 58); // 0.457
    EXPECT_FALSE(far.learned);
    EXPECT_FALSE(far.handled) << "nothing is driven while learning";
    EXPECT_TRUE(table.IsLearning());
    EXPECT_TRUE(Control(table, 20, 64).learned); // 0.504
    EXPECT_FALSE(table.IsLearning()) << "one binding ends learn mode";
    EXPECT_EQ(Cc(20), table.ActiveEntry(42));
    EXPECT_EQ(kNone, table.ActiveEntry(115)) << "the controller's old parameter lets it go";
    EXPECT_EQ(42, Control(table, 20, 10).index);
    EXPECT_FALSE(Control(table, 72, 10).handled) << "42's old controller";

    // Switching learn mode on forgets the target: nothing binds until a parameter is touched.
    table.SetLearnMode(true);
    EXPECT_FALSE(Control(table, 21, 0).learned);
    // 1 / 127 is 0.008 from the target: near is enough, the values need not be equal.
    table.SetLearnTarget(3, 0.0f);
    EXPECT_TRUE(Control(table, 21, 1).learned);
    EXPECT_EQ(Cc(21), table.ActiveEntry(3));
}

TEST(MidiLearn, NrpnsAreCollectedAndRpnsDriveNothing)
{
    CMidiLearnTable table;
    // The factor is about 1 / 16383, the largest 14-bit value, so 388 becomes roughly 0.0237.
    const float value388 = 388.0f * 6.103888e-5f;
    table.SetLearnMode(true);
    // An offset of 0.02 still binds, which narrows the window's edge to somewhere between 0.02 and
    // 0.043.
    table.SetLearnTarget(7, value388 + 0.02f);
    // 99=1, 98=2, 6=3, 38=4: NRPN 130 with the value 388.
    EXPECT_TRUE(Nrpn(table, 130, 388).learned);
    EXPECT_EQ((LearnEntry{OSVEL::kLearnNrpn, 130}), table.ActiveEntry(7));
    const Result driven = Nrpn(table, 130, 388);
    ASSERT_TRUE(driven.handled);
    EXPECT_EQ(7, driven.index);
    EXPECT_FLOAT_EQ(value388, driven.value);
    EXPECT_EQ(54, Control(table, 74, 0).index) << "a plain controller of the same number is another";

    // A value without a number, a number without its first half: nothing.
    EXPECT_FALSE(Control(table, 38, 4).handled);
    // NRPN 130 is bound to parameter 7 by now. Had the 1 from controller 99 survived the last
    // complete message, these three would spell 130 with the value 388 again and move it.
    Control(table, 98, 2);
    Control(table, 6, 3);
    EXPECT_FALSE(Control(table, 38, 4).handled);

    // A completed RPN (pitch-bend range) after the NRPN: its data is no NRPN's, so nothing moves
    // and, while learning, nothing binds.
    for (bool learning : {false, true})
    {
        table.SetLearnMode(learning);
        // The RPN's data below is 2 * 128 + 0 = 256, about 0.0156, only 0.008 from this target.
        // Taken for an NRPN's value it would bind, so the window can't be what stops it.
        table.SetLearnTarget(9, value388);
        Control(table, 101, 0);
        Control(table, 100, 0);
        Control(table, 6, 2);
        const Result rpn = Control(table, 38, 0);
        EXPECT_FALSE(rpn.learned) << learning;
        EXPECT_FALSE(rpn.handled) << learning;
        EXPECT_EQ(OSVEL::CMidiLearnTable::DefaultEntry(9), table.ActiveEntry(9)) << learning;
    }
}

TEST(MidiLearn, TheFileIsWrittenOnlyWhenTheMainThreadSaves)
{
    testhost::ScratchFolder config;
    ASSERT_TRUE(config.made());
    const std::string path = config.path("Marvane1/MidiLearn.dat");
    CMidiLearnTable table;
    // The "Marvane1" folder does not exist yet; loading creates it together with the file.
    table.Load(config.path("Marvane1"), "");
    EXPECT_EQ(path, table.FilePath());
    Bytes file = ReadBytes(path);
    // 8 header bytes and 243 records of 8 make 1952.
    ASSERT_EQ(1952u, file.size()) << "none to read: the default map is written";
    EXPECT_EQ(0, std::memcmp(file.data(), "1ram", 4));
    EXPECT_EQ(1u, os::LoadU32LE(&file[4]));
    EXPECT_EQ(Cc(74), RecordOf(file, 54));
    EXPECT_EQ(kNone, RecordOf(file, 8));
    EXPECT_EQ(0xFFFF, os::LoadU16LE(&file[8 + 8 * 8]));
    EXPECT_EQ(0, os::LoadU16LE(&file[8 + 8 * 54 + 2])) << "the unused half-word";

    table.SetLearnMode(true);
    // Parameter 8 has no controller in the default map, so an entry found there later can only
    // come from this learning.
    table.SetLearnTarget(8, 0.0f);
    {
        // The scope covers just the controller call, since reading the file back allocates.
        testsupport::AllocationScope scope;
        EXPECT_TRUE(Control(table, 3, 0).learned);
        EXPECT_EQ(0, scope.heapAllocations()) << "the audio thread's part allocates nothing";
    }
    EXPECT_EQ(file, ReadBytes(path)) << "and writes nothing";
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(config.path("Marvane1")),
                                std::filesystem::directory_iterator{}))
        << "not even a temporary file";
    EXPECT_TRUE(table.SaveIfChanged());
    EXPECT_FALSE(table.SaveIfChanged()) << "nothing changed since";
    file = ReadBytes(path);
    EXPECT_EQ(Cc(3), RecordOf(file, 8));

    CMidiLearnTable again;
    again.Load(config.path("Marvane1"), "");
    EXPECT_EQ(Cc(3), again.ActiveEntry(8));
    EXPECT_FALSE(again.SaveIfChanged()) << "a file read is not written back";
    // Going back to the default map counts as a change, so the next save writes it.
    again.ResetMidiLearn();
    EXPECT_EQ(kNone, again.ActiveEntry(8));
    EXPECT_TRUE(again.SaveIfChanged());
    EXPECT_EQ(kNone, RecordOf(ReadBytes(path), 8));
}

TEST(MidiLearn, OlderAndDamagedFilesAreImportedOrReplacedByTheDefaultMap)
{
    // The oldest layout has one byte per controller, holding the tag less 1000. A zero gives tag
    // 1000, which names no parameter.
    Bytes bytes129(129, 0);
    bytes129[74] = 74; // controller 74 -> tag 1074 -> parameter 54
    bytes129[5] = 208; // controller 5 -> tag 1208 -> "Arp Time" (11)
    // The same 129 slots as 32-bit words, 516 bytes, holding the whole tag. 1126 and 99999 name no
    // parameter and must be skipped without spoiling the rest of the import.
    ByteWriter words;
    for (int32_t controller = 0; controller < 129; ++controller)
        words.I32(controller == 30 ? 1336 : controller == 31 ? 1126 : controller == 32 ? 99999 : 0);
    // The first word is "1ram" read as a little-endian number.
    Bytes current = ByteWriter().U32(0x6D617231).U32(7).bytes; // any version
    for (int32_t i = 0; i < 243; ++i)
        current.insert(current.end(), {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    // Kind 1 is an NRPN, so parameter 100 is bound to NRPN 777.
    os::StoreU16LE(&current[8 + 8 * 100], 1);
    os::StoreI32LE(&current[8 + 8 * 100 + 4], 777);

    struct Case
    {
        const char* what;
        Bytes file;
        std::vector<std::pair<int32_t, LearnEntry>> expected; // besides: everything else none
        bool defaults;                                        // the default map instead
    };
    const Case cases[] = {
        {"129 bytes", bytes129, {{54, Cc(74)}, {11, Cc(5)}}, false},
        {"516 bytes", words.bytes, {{140, Cc(30)}}, false},
        {"today's", current, {{100, LearnEntry{OSVEL::kLearnNrpn, 777}}}, false},
        {"today's, a byte short", Bytes(current.begin(), current.end() - 1), {}, true},
        {"3 bytes", Bytes{1, 2, 3}, {}, true},
        {"empty", Bytes(), {}, true},
        {"foreign", Bytes(600, 0x42), {}, true},
    };
    for (const Case& c : cases)
    {
        testhost::ScratchFolder config;
        ASSERT_TRUE(config.made());
        WriteBytes(config.path("MidiLearn.dat"), c.file);
        CMidiLearnTable table;
        table.Load(config.path(""), "");
        for (int32_t i = 0; i < 243; ++i)
        {
            // An imported file replaces the map as a whole: parameters it doesn't mention end up
            // with none, not with their default controller.
            LearnEntry expected = c.defaults ? CMidiLearnTable::DefaultEntry(i) : kNone;
            for (const auto& e : c.expected)
                if (e.first == i)
                    expected = e.second;
            ASSERT_EQ(expected, table.ActiveEntry(i)) << c.what << ", parameter " << i;
        }
        // Whatever was not today's file is replaced by one in today's layout.
        const Bytes after = ReadBytes(config.path("MidiLearn.dat"));
        // Only the file already in today's layout is really compared here. Its version 7 would
        // turn into 1 if it were written anew, so equal bytes show it was left alone.
        EXPECT_EQ(c.file == current ? current : after, after) << c.what;
        ASSERT_EQ(1952u, after.size()) << c.what;
        for (int32_t i = 0; i < 243; ++i)
            ASSERT_EQ(table.ActiveEntry(i), RecordOf(after, i)) << c.what;
    }
    EXPECT_EQ(-1, CMidiLearnTable::LegacyTagToParameter(1000));
    EXPECT_EQ(79, CMidiLearnTable::LegacyTagToParameter(1001));
    EXPECT_EQ(-1, CMidiLearnTable::LegacyTagToParameter(1002));
    EXPECT_EQ(47, CMidiLearnTable::LegacyTagToParameter(1200));
    EXPECT_EQ(140, CMidiLearnTable::LegacyTagToParameter(1336));
    EXPECT_EQ(-1, CMidiLearnTable::LegacyTagToParameter(1337));
}

TEST(MidiLearn, TheUsersFileWinsAndTheReadOnlyPluginFolderIsOnlyRead)
{
    testhost::ScratchFolder config, plugin;
    ASSERT_TRUE(config.made() && plugin.made());
    Bytes old(129, 0);
    old[74] = 74;
    WriteBytes(plugin.path("MidiLearn.dat"), old);
    // Without write permission on the folder, an ordinary user can't create even a temporary file
    // in it.
    ASSERT_EQ(0, chmod(plugin.path("").c_str(), 0555));
    ASSERT_EQ(0, chmod(plugin.path("MidiLearn.dat").c_str(), 0444));

    // Only the plug-in's folder has one: it is imported and kept in the user's folder.
    CMidiLearnTable first;
    first.Load(config.path("Marvane1"), plugin.path(""));
    EXPECT_EQ(Cc(74), first.ActiveEntry(54));
    // Controller 1's byte is zero in the old file, so 79 starts unbound and the binding learned
    // below is recognisable as the user's.
    EXPECT_EQ(kNone, first.ActiveEntry(79));
    EXPECT_EQ(1952u, ReadBytes(config.path("Marvane1/MidiLearn.dat")).size());
    // Learning works; the file that changes is the user's.
    first.SetLearnMode(true);
    first.SetLearnTarget(79, 1.0f);
    EXPECT_TRUE(Control(first, 1, 127).learned);
    EXPECT_TRUE(first.SaveIfChanged());
    EXPECT_EQ(old, ReadBytes(plugin.path("MidiLearn.dat")));
    EXPECT_EQ(1u, std::distance(std::filesystem::directory_iterator(plugin.path("")),
                                std::filesystem::directory_iterator{}));

    CMidiLearnTable second;
    second.Load(config.path("Marvane1"), plugin.path(""));
    // The plug-in's file has nothing for 79, so this entry can only have been read from the user's
    // folder.
    EXPECT_EQ(Cc(1), second.ActiveEntry(79)) << "the user's file comes first";
    // Deleting the file inside needs write permission on its folder, which was taken away above.
    chmod(plugin.path("").c_str(), 0755);
}

} // namespace
