// Programs, the host's chunks and the preset files, through the plug-in object as a host and
// the editor drive it: the byte layouts, round trips, every older chunk version, refused data
// that changes nothing, the program change's effect reset on the audio thread, and fxp/fxb
// files in both word orders.

#include "os/byte_order.h"
#include "synth/plugin/vst_effect.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/synth/plugin/preset_images.h"
#include "tests/synth/plugin/recording_engine.h"
#include "tests/synth/plugin/test_host.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace
{

using namespace synthtest;
using OSVEL::CVSTEffect;

// Copies the bytes out of the plug-in's buffer at once, so that chunks taken before and after a
// call can be compared whatever that call does with the buffer. A size of 0 or less, or a null
// pointer, gives an empty vector, which the size checks and comparisons then catch.
Bytes Chunk(TestPlugin& plugin, bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return size > 0 && bytes != nullptr ? Bytes(bytes, bytes + size) : Bytes();
}

// Takes the bytes by value because the host's call wants a pointer to data that may be written;
// the caller's chunk stays as it was and can still be compared afterwards. The tests expect 1 for
// a chunk that was taken and 0 for one that was refused.
VstIntPtr SetChunk(TestPlugin& plugin, Bytes bytes, bool isPreset)
{
    return plugin.dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

// Everything a failed read must leave alone: the bank, the saved copies, the current program.
struct State
{
    explicit State(TestPlugin& plugin) : bank(Chunk(plugin, false)), current(plugin.object().getProgram())
    {
        // The saved copies are not part of the bank chunk, so they are gathered separately, as raw
        // bytes. Comparing them this way also notices a change behind a name's terminator, which a
        // comparison of the texts would miss.
        for (int32_t p = 0; p < OSVEL::kProgramCount; ++p)
        {
            const OSVEL::ProgramImage& s = plugin.object().SavedProgram(p);
            saved.insert(saved.end(), reinterpret_cast<const uint8_t*>(&s),
                         reinterpret_cast<const uint8_t*>(&s) + sizeof s);
        }
    }
    bool operator==(const State& o) const
    {
        return bank == o.bank && saved == o.saved && current == o.current;
    }

    Bytes bank;
    Bytes saved;
    // Also held in the bank chunk's header, at byte 16; kept apart so that it is checked through
    // getProgram() as well.
    int32_t current;
};

// A plug-in whose programs differ from "Init" and from each other, with program 37 current.
void Vary(TestPlugin& plugin)
{
    CVSTEffect& object = plugin.object();
    // The first and the last program are among these, so a read or write that is off by one record
    // shows. Values and names go to the current program, hence setProgram() before the rest.
    for (int32_t p : {0, 5, 37, 511})
    {
        object.setProgram(p);
        // Sets indices 0, 7, 14 up to 238 and leaves the others at their initial values. Index 14
        // is the one the tests look at: in program 37 it becomes (37 * 7 + 14 * 3) % 101 = 99, so
        // 0.99.
        for (int32_t i = 0; i < OSVEL::kParameterCount; i += 7)
            object.setParameter(i, ChunkValue(p, i));
        // A named string, since setProgramName() is handed a pointer to characters that may be
        // written.
        std::string name = "Sound " + std::to_string(p);
        object.setProgramName(&name[0]);
    }
    object.setProgram(37);
}

std::vector<std::string> Messages(CVSTEffect& object, RecordingEditor& editor)
{
    // Earlier notices are dropped first, so the result holds just the messages this update
    // delivers. Notices of kind 9 carry the message text. The editor must have been registered
    // before the action under test, or there is nothing for it to collect.
    editor.notices.clear();
    object.ApplyEditorUpdates(&editor);
    std::vector<std::string> texts;
    for (const auto& n : editor.Of(9))
        texts.push_back(n.text);
    return texts;
}

TEST(SynthPrograms, TheHostsChunksHoldTheBankOrTheCurrentProgram)
{
    TestPlugin plugin;
    Vary(plugin);
    struct Case
    {
        bool isPreset;
        size_t size;
        uint32_t count;
    };
    // A record is 243 floats and a name field of 36 bytes, 972 + 36 = 1008 bytes, behind a header
    // of 20. The bank is therefore 20 + 512 * 1008 = 516116 bytes and the single program 20 + 1008
    // = 1028.
    for (const Case& c : {Case{false, 516116, 512}, Case{true, 1028, 1}})
    {
        const Bytes chunk = Chunk(plugin, c.isPreset);
        ASSERT_EQ(c.size, chunk.size());
        // The first word is 0x6D617231 stored low byte first, so its characters appear in reverse
        // in the data.
        EXPECT_EQ(0, std::memcmp(chunk.data(), "1ram", 4));
        EXPECT_EQ(2202u, os::LoadU32LE(&chunk[4]));
        EXPECT_EQ(c.count, os::LoadU32LE(&chunk[8]));
        EXPECT_EQ(243u, os::LoadU32LE(&chunk[12]));
        // The program chunk names the current program too, although it holds one record.
        EXPECT_EQ(37u, os::LoadU32LE(&chunk[16])) << "the current program";
        // Program 37's record: in the bank at its place, in the program chunk the only one.
        const size_t record = 20 + (c.isPreset ? 0 : 37 * 1008);
        EXPECT_EQ(ChunkValue(37, 14), os::LoadFloatLE(&chunk[record + 4 * 14]));
        EXPECT_EQ(0.5f, os::LoadFloatLE(&chunk[record + 4 * OSVEL::kParamPitchBend]));
        // The name begins behind the 243 values, at 243 * 4 = 972.
        EXPECT_EQ(std::string("Sound 37"), std::string(reinterpret_cast<const char*>(&chunk[record + 972])));
        // The text takes 8 of the 36 bytes; the other 28 must be zero. Leftovers of a longer name
        // there would make equal programs give different chunks and break the byte comparisons in
        // the other tests.
        for (size_t i = record + 972 + 8; i < record + 1008; ++i)
            ASSERT_EQ(0, chunk[i]) << "the name field after its text";
    }
}

TEST(SynthPrograms, AChunkRoundTripsByteForByteIntoAFreshInstance)
{
    TestPlugin original;
    Vary(original);
    for (bool isPreset : {false, true})
    {
        const Bytes saved = Chunk(original, isPreset);
        TestPlugin fresh;
        // A program chunk is loaded into the current program, and its header names that program.
        // Without this step the record would land in another program and the chunk read back would
        // differ in its header word; for the bank the chunk itself selects 37.
        fresh.object().setProgram(37);
        ASSERT_EQ(1, SetChunk(fresh, saved, isPreset));
        EXPECT_EQ(saved, Chunk(fresh, isPreset)) << (isPreset ? "program" : "bank");
        EXPECT_EQ(37, fresh.object().getProgram());
        EXPECT_STREQ("Sound 37", fresh.object().SavedProgram(37).name) << "the saved copy follows";
    }
}

TEST(SynthPrograms, EveryChunkVersionLoadsOrIsRefusedWithoutChangingAnything)
{
    struct Case
    {
        const char* what;
        ChunkLayout layout;
        long sizeChange;     // bytes added (or cut) at the end
        const char* message; // null: accepted
        int32_t current;     // the current program afterwards
    };
    // Size is judged together with version and count. Records below version 2020 have 1004 bytes,
    // so a 2001 bank has 20 + 512 * 1004 = 514068, and a 2000 bank 4 fewer for its shorter header.
    // The 2100 program is cut from 1028 to 1024 bytes, a size that is right for version 2010 but
    // not for 2100. Only a bank from 2001 on changes the current program: a 2000 header has no
    // such word, and a program chunk's word, 9 in the 2010 case, is ignored.
    const Case cases[] = {
        {"today's bank", {2202, 512, 9}, 0, nullptr, 9},
        {"a 2001 bank, 514068 bytes", {2001, 512, 9}, 0, nullptr, 9},
        {"a 2000 bank, 514064 bytes, without a current program", {2000, 512, 9}, 0, nullptr, 3},
        {"a 2010 program, 1024 bytes", {2010, 1, 9}, 0, nullptr, 3},
        {"a 2000 program, 1020 bytes", {2000, 1, 9}, 0, nullptr, 3},
        {"a 2100 program of 1024 bytes", {2100, 1, 0}, -4, "Error reading preset file", 3},
        {"a newer version", {2203, 512, 0}, 0, "Can't read new preset version", 3},
        {"a bank a byte short", {2202, 512, 0}, -1, "Error reading bank file", 3},
        {"an old bank with a byte more", {2001, 512, 0}, 1, "Error reading bank file", 3},
        {"a program chunk a byte short", {2202, 1, 0}, -1, "Error reading preset file", 3},
        {"a bank naming program 512", {2202, 512, 512}, 0, "Error reading bank file", 3},
        {"a bank naming program 0xFFFFFFFF", {2202, 512, 0xFFFFFFFF}, 0, "Error reading bank file", 3},
    };
    for (const Case& c : cases)
    {
        TestPlugin plugin;
        Vary(plugin);
        // Program 3 is untouched by Vary() and is named by no chunk in the table, so an unchanged
        // current program can be told from one that was loaded.
        plugin.object().setProgram(3);
        RecordingEditor editor;
        // Registered before the read, so that a refusal's message has an editor to reach.
        ASSERT_TRUE(plugin.object().RegisterEditor(&editor));
        Bytes chunk = MakeChunk(c.layout);
        // The sum is formed in a signed type because the change may be negative. A chunk that
        // grows gets zero bytes at its end.
        chunk.resize(static_cast<size_t>(static_cast<long>(chunk.size()) + c.sizeChange));
        // Taken after the set-up and directly before the read, so that any difference found later
        // comes from the read alone.
        const State before(plugin);
        const VstIntPtr result = SetChunk(plugin, chunk, c.layout.programCount == 1);
        EXPECT_EQ(c.current, plugin.object().getProgram()) << c.what;
        if (c.message != nullptr)
        {
            EXPECT_EQ(0, result) << c.what;
            EXPECT_TRUE(before == State(plugin)) << c.what;
            EXPECT_EQ(std::vector<std::string>{c.message}, Messages(plugin.object(), editor)) << c.what;
            continue;
        }
        ASSERT_EQ(1, result) << c.what;
        EXPECT_TRUE(Messages(plugin.object(), editor).empty()) << c.what;
        // The program a record went to, and the record it came from.
        const bool single = c.layout.programCount == 1;
        // A single record goes into the current program, 3, whatever its place in the chunk. A
        // bank's records keep their places; 100 stands for them, as Vary() does not touch it and
        // its old content cannot pass for the loaded one.
        const int32_t target = single ? 3 : 100;
        const int32_t source = single ? 0 : 100;
        CVSTEffect& object = plugin.object();
        EXPECT_EQ("Program " + std::to_string(source), object.Bank().Name(target)) << c.what;
        // Index 14 is stored alike in all versions, unlike the delay filters at 27 and 28, which
        // old records have converted. For record 100 it is (700 + 42) % 101 = 35, so 0.35; for
        // record 0 it is 0.42.
        EXPECT_EQ(ChunkValue(source, 14), object.Bank().Value(target, 14)) << c.what;
        EXPECT_EQ(object.Bank().Value(target, 14), object.SavedProgram(target).values[14]) << c.what;
        // Records below version 2020 end at index 241. The value they lack must come out as 0, not
        // as whatever the program held or as the first bytes of the name that follows in the
        // record.
        const float eqMode = object.Bank().Value(target, 242);
        EXPECT_EQ(c.layout.version < 2020 ? 0.0f : ChunkValue(source, 242), eqMode) << c.what;
    }
}

TEST(SynthPrograms, OldRecordsMoveTheirDelayFiltersOntoTodaysCurves)
{
    struct Case
    {
        float highCut, lowCut; // stored
        float newHigh, newLow; // loaded
    };
    // HighCut becomes (x - 0.11375) * 0.8 + 0.3 and LowCut x * 1.3 - 0.25, so 0.5 and 0.5 load as
    // 0.609 and 0.4. A HighCut of 0 is an exception: the formula would give 0.209. For 0.1 the
    // LowCut comes to -0.12, which is raised to 0.
    const Case cases[] = {
        {0.5f, 0.5f, static_cast<float>((0.5f - 0.11375) * 0.8 + 0.3), static_cast<float>(0.5f * 1.3 - 0.25)},
        {0.0f, 1.0f, 0.0f, 1.0f},   // a HighCut of 0 stays; LowCut 1.05 is clamped
        {0.1f, 0.1f, 0.289f, 0.0f}, // LowCut below 0 is clamped
    };
    for (const Case& c : cases)
    {
        const ChunkLayout layout{2010, 1, 0};
        Bytes chunk = MakeChunk(layout);
        StoreValue(chunk, RecordOffset(layout, 0), 27, c.highCut);
        StoreValue(chunk, RecordOffset(layout, 0), 28, c.lowCut);
        TestPlugin plugin;
        ASSERT_EQ(1, SetChunk(plugin, chunk, true));
        // Compared with a tolerance of a few float steps, because the conversion may round
        // differently from the expected values worked out above.
        EXPECT_FLOAT_EQ(c.newHigh, plugin.object().getParameter(27)) << c.highCut;
        EXPECT_FLOAT_EQ(c.newLow, plugin.object().getParameter(28)) << c.lowCut;
    }
    // Today's records are taken as they are.
    const ChunkLayout today{2202, 1, 0};
    Bytes chunk = MakeChunk(today);
    StoreValue(chunk, RecordOffset(today, 0), 27, 0.5f);
    TestPlugin plugin;
    ASSERT_EQ(1, SetChunk(plugin, chunk, true));
    // An exact comparison: had the conversion run on this version too, the value would be 0.609.
    EXPECT_EQ(0.5f, plugin.object().getParameter(27));
}

TEST(SynthPrograms, LoadedValuesLieWithin0And1AndNamesEndAt32Characters)
{
    const ChunkLayout layout{2202, 512, 0};
    Bytes chunk = MakeChunk(layout);
    const size_t record = RecordOffset(layout, 4);
    // A NaN compares false with both limits, so a clamp made of plain comparisons can let it
    // through; it has to load as 0. The infinity below must end at 1 like any other value that is
    // too large.
    StoreValue(chunk, record, 1, NAN);
    StoreValue(chunk, record, 2, 1.5f);
    StoreValue(chunk, record, 3, -0.25f);
    StoreValue(chunk, record, 4, INFINITY);
    // The next record follows directly, so a copy that looks for the terminator would run on into
    // program 5's values. The bank must cut the name at 32 characters by itself.
    std::memset(&chunk[record + 972], 'x', 36); // no terminator anywhere
    TestPlugin plugin;
    ASSERT_EQ(1, SetChunk(plugin, chunk, false));
    const OSVEL::ProgramBank& bank = plugin.object().Bank();
    EXPECT_EQ(0.0f, bank.Value(4, 1));
    EXPECT_EQ(1.0f, bank.Value(4, 2));
    EXPECT_EQ(0.0f, bank.Value(4, 3));
    EXPECT_EQ(1.0f, bank.Value(4, 4));
    EXPECT_EQ(std::string(32, 'x'), bank.Name(4));
    char host[64] = {};
    EXPECT_TRUE(plugin.object().getProgramNameIndexed(0, 4, host));
    // The host is given fewer characters than the bank keeps: 24 of the 32.
    EXPECT_EQ(std::string(24, 'x'), host);
}

TEST(SynthPrograms, ASelectedProgramResetsTheEffectsOnTheAudioThreadAheadOfItsValues)
{
    TestPlugin plugin;
    plugin.start();
    plugin.render(128);
    RecordingEngine& engine = plugin.engine();
    // The first block has brought the initial values to the engine; they are dropped here so that
    // only what the two calls below cause is counted.
    engine.calls.clear();
    plugin.object().setParameter(OSVEL::kParamModWheel, 0.8f);
    plugin.object().setProgram(5);
    EXPECT_EQ(0u, engine.Count(EngineCall::kResetEffects)) << "the host's thread does not touch the engine";
    plugin.render(64);
    std::vector<EngineCall> events;
    for (const EngineCall& c : engine.calls)
        if (c.kind == EngineCall::kResetEffects || c.kind == EngineCall::kDispatch)
            events.push_back(c);
    // This has to be an assertion that ends the test: the search below has no bound and would run
    // past the end of the list if there were no reset in it.
    ASSERT_EQ(1u, engine.Count(EngineCall::kResetEffects));
    size_t reset = 0;
    while (events[reset].kind != EngineCall::kResetEffects)
        ++reset;
    EXPECT_EQ(0, events[reset].first) << "effects keep their running state";
    // Every value of program 5 after the reset; only the mod wheel, set before the program
    // change, came ahead of it, and program 5 does not move it.
    ASSERT_EQ(static_cast<size_t>(OSVEL::kParameterCount) + 1, events.size());
    // The 244 events are the reset, the mod wheel set earlier, and the 242 values of program 5
    // other than the mod wheel.
    for (size_t k = 0; k < events.size(); ++k)
        if (k != reset)
        {
            // Both sides are truth values, so one line checks both directions: the mod wheel must
            // come before the reset, and any other parameter must come after it.
            EXPECT_EQ(events[k].event.data == OSVEL::kParamModWheel, k < reset) << events[k].event.data;
            EXPECT_EQ(0, events[k].first);
        }
    EXPECT_EQ(0.5f, engine.lastValues[OSVEL::kParamPitchBend]);
    // Still the value set by hand before the program change, as a program leaves the mod wheel
    // where the player has it.
    EXPECT_EQ(0.8f, engine.lastValues[OSVEL::kParamModWheel]);
}

TEST(SynthPrograms, AProgramChangeFromMidiAppliesItsValuesAtItsTimeAndTellsTheHostLater)
{
    TestPlugin plugin;
    Vary(plugin);
    plugin.start();
    plugin.render(128);
    RecordingEngine& engine = plugin.engine();
    engine.calls.clear();
    RecordingEditor editor;
    ASSERT_TRUE(plugin.object().RegisterEditor(&editor));
    // The count is not tied to this plug-in object, so the test compares with its value at this
    // point and not with a fixed number.
    const int before = Answers().updateDisplays;
    // Called directly, as the audio thread would on a MIDI message: the values reach the engine
    // within the call, without a block being rendered.
    plugin.object().SetProgramAtTime(17, 511);
    // 512 is one past the last program. Had it been taken, a second reset and a second set of
    // values would show in the counts below.
    plugin.object().SetProgramAtTime(17, 512); // ignored
    EXPECT_EQ(511, plugin.object().getProgram());
    ASSERT_EQ(1u, engine.Count(EngineCall::kResetEffects));
    // The reset must be the very first call, since a reset after some values would act on effects
    // already set for the new program.
    EXPECT_EQ(EngineCall::kResetEffects, engine.calls[0].kind);
    const auto applied = engine.Calls(EngineCall::kApply);
    // 242 calls: one for each parameter except the mod wheel. In each call, first is the time that
    // was passed in and second is the parameter's index.
    ASSERT_EQ(static_cast<size_t>(OSVEL::kParameterCount - 1), applied.size());
    for (const EngineCall& c : applied)
    {
        EXPECT_EQ(17, c.first);
        EXPECT_NE(OSVEL::kParamModWheel, c.second);
        EXPECT_EQ(plugin.object().Bank().Value(511, c.second), c.value);
    }
    EXPECT_EQ(before, Answers().updateDisplays) << "never from the audio thread";
    plugin.dispatch(effEditIdle);
    EXPECT_EQ(before + 1, Answers().updateDisplays);
    // The host was told by its own idle call; the editor's notice must still be waiting, since the
    // two are delivered independently.
    plugin.object().ApplyEditorUpdates(&editor);
    ASSERT_EQ(1u, editor.Of(6).size());
    EXPECT_EQ(511, editor.Of(6)[0].number);
}

TEST(SynthPrograms, EditorsAreToldOfLoadedBanksAtTheirIdle)
{
    TestPlugin plugin;
    RecordingEditor editor;
    ASSERT_TRUE(plugin.object().RegisterEditor(&editor));
    // Takes whatever is pending right after registration, so that the notices counted later come
    // from the loaded bank.
    plugin.object().ApplyEditorUpdates(&editor);
    editor.notices.clear();
    ASSERT_EQ(1, SetChunk(plugin, MakeChunk({2202, 512, 130}), false));
    EXPECT_TRUE(editor.notices.empty()) << "nothing is shown before the editor's idle";
    plugin.object().ApplyEditorUpdates(&editor);
    // Kind 8 reports loaded data, and its number is the program that the bank's header made
    // current.
    ASSERT_EQ(1u, editor.Of(8).size());
    EXPECT_EQ(130, editor.Of(8)[0].number);
}

// Program and bank files.

TEST(SynthPresetFiles, SavedFilesHaveTheStandardLayout)
{
    testhost::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    struct Case
    {
        std::string name;
        std::string inFile;
    };
    // The file's name field has 28 bytes, the last of them for the terminator, so a name of 30
    // characters is cut to 27 there. The chunk inside still carries the longer name.
    for (const Case& c :
         {Case{"Warm Strings", "Warm Strings"}, Case{std::string(30, 'n'), std::string(27, 'n')}})
    {
        std::string name = c.name;
        object.setProgramName(&name[0]);
        const std::string path = folder.path("program.fxp");
        ASSERT_TRUE(object.SavePresetFile(path, true));
        const Bytes file = ReadBytes(path);
        // A header of 60 bytes and the 1028 of the chunk. The size word behind the magic leaves
        // out the first 8 bytes, the magic and itself, hence 1080.
        ASSERT_EQ(1088u, file.size());
        EXPECT_EQ(0, std::memcmp(file.data(), "CcnK", 4));
        EXPECT_EQ(1080u, os::LoadU32BE(&file[4]));
        EXPECT_EQ(0, std::memcmp(&file[8], "FPCh", 4));
        EXPECT_EQ(1u, os::LoadU32BE(&file[12]));
        EXPECT_EQ(0, std::memcmp(&file[16], "mar1", 4));
        EXPECT_EQ(1u, os::LoadU32BE(&file[20]));
        EXPECT_EQ(243u, os::LoadU32BE(&file[24]));
        EXPECT_EQ(c.inFile, std::string(reinterpret_cast<const char*>(&file[28])));
        for (size_t i = 28 + c.inFile.size(); i < 56; ++i)
            EXPECT_EQ(0, file[i]) << i;
        EXPECT_EQ(1028u, os::LoadU32BE(&file[56]));
        EXPECT_EQ(Chunk(plugin, true), Bytes(file.begin() + 60, file.end()))
            << "the chunk keeps its own words";
    }
    const std::string bankPath = folder.path("bank.fxb");
    ASSERT_TRUE(object.SavePresetFile(bankPath, false));
    const Bytes bank = ReadBytes(bankPath);
    // A bank's header has 128 reserved bytes where a program's has the 28 of the name, so it is
    // 160 bytes long: 160 + 516116 = 516276, and 516268 without the first 8.
    ASSERT_EQ(516276u, bank.size());
    EXPECT_EQ(516268u, os::LoadU32BE(&bank[4]));
    EXPECT_EQ(0, std::memcmp(&bank[8], "FBCh", 4));
    EXPECT_EQ(512u, os::LoadU32BE(&bank[24]));
    for (size_t i = 28; i < 156; ++i)
        ASSERT_EQ(0, bank[i]) << i;
    EXPECT_EQ(516116u, os::LoadU32BE(&bank[156]));

    RecordingEditor editor;
    ASSERT_TRUE(object.RegisterEditor(&editor));
    // The folder does not exist, so the file cannot be opened for writing. The failure must be
    // returned and also told to the editor.
    EXPECT_FALSE(object.SavePresetFile(folder.path("missing/folder/bank.fxb"), false));
    EXPECT_EQ(std::vector<std::string>{"Error writing preset file"}, Messages(object, editor));
}

TEST(SynthPresetFiles, FilesLoadInEitherWordOrderAndForeignOnesAreRefused)
{
    testhost::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const Bytes bankChunk = MakeChunk({2202, 512, 40});
    const Bytes programChunk = MakeChunk({2202, 1, 0});
    // The header still promises 1028 bytes of chunk, but one byte fewer follows it.
    Bytes beyond = MakeFxFile(true, programChunk);
    beyond.resize(beyond.size() - 1);
    // The outer magic and the id stay right, so the refusal rests on the inner magic alone.
    Bytes badMagic = MakeFxFile(false, bankChunk);
    std::memcpy(&badMagic[8], "FxBk", 4);
    struct Case
    {
        const char* what;
        Bytes file; // empty: no file at all
        bool asProgram;
        const char* message; // null: loaded
        int32_t current;     // afterwards
        int32_t changed;     // a program that now holds the file's record 0 or 40 (-1: none)
    };
    // The file's own magic decides whether it is a bank or a program: the program files load into
    // program 7 although asProgram is false. For a bank the flag decides the current program
    // afterwards: 0 without it, the chunk's own 40 with it.
    const Case cases[] = {
        {"a bank file", MakeFxFile(false, bankChunk), false, nullptr, 0, 40},
        {"a bank file with little-endian words", MakeFxFile(false, bankChunk, "", true), false, nullptr, 0,
         40},
        {"a bank file loaded as a program keeps the bank's current", MakeFxFile(false, bankChunk), true,
         nullptr, 40, 40},
        {"a program file", MakeFxFile(true, programChunk, "x"), false, nullptr, 7, 7},
        {"a program file with little-endian words", MakeFxFile(true, programChunk, "", true), false, nullptr,
         7, 7},
        {"no file", Bytes(), false, "Unable to open file", 7, -1},
        {"a foreign id", MakeFxFile(false, bankChunk, "", false, "abcd"), false, "Invalid preset file", 7,
         -1},
        {"a foreign id, little-endian", MakeFxFile(false, bankChunk, "", true, "abcd"), false,
         "Invalid preset file", 7, -1},
        {"no fx magic", badMagic, false, "Invalid preset file", 7, -1},
        {"half a header", Bytes(badMagic.begin(), badMagic.begin() + 40), false, "Invalid preset file", 7,
         -1},
        {"a chunk beyond the file", beyond, false, "Error reading preset file", 7, -1},
    };
    for (const Case& c : cases)
    {
        TestPlugin plugin;
        CVSTEffect& object = plugin.object();
        object.setProgram(7);
        RecordingEditor editor;
        ASSERT_TRUE(object.RegisterEditor(&editor));
        const std::string path = folder.path("file");
        // The cases share one path. Without this the case that has no file would find the one the
        // case before it wrote.
        std::remove(path.c_str());
        if (!c.file.empty())
            WriteBytes(path, c.file);
        const State before(plugin);
        const bool loaded = object.LoadPresetFile(path, c.asProgram, true);
        EXPECT_EQ(c.message == nullptr, loaded) << c.what;
        EXPECT_EQ(c.current, object.getProgram()) << c.what;
        if (c.message != nullptr)
        {
            EXPECT_TRUE(before == State(plugin)) << c.what;
            EXPECT_EQ(std::vector<std::string>{c.message}, Messages(object, editor)) << c.what;
            continue;
        }
        // A program file has one record, number 0, which goes into the current program 7. In a
        // bank, record 40 stays at place 40.
        const int32_t source = c.changed == 7 ? 0 : 40;
        EXPECT_EQ("Program " + std::to_string(source), std::string(object.Bank().Name(c.changed))) << c.what;
        object.ApplyEditorUpdates(&editor);
        EXPECT_EQ(1u, editor.Of(8).size()) << c.what;
    }
}

TEST(SynthPresetFiles, AStandardFileIsTakenOnlyWhenSwappedWordsAreAccepted)
{
    testhost::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string path = folder.path("bank.fxb");
    WriteBytes(path, MakeFxFile(false, MakeChunk({2202, 512, 0})));
    TestPlugin plugin;
    // The two calls differ only in the last argument. The header words are big-endian, which a
    // little-endian machine sees as swapped, and without leave to swap them the file must be
    // refused.
    EXPECT_FALSE(plugin.object().LoadPresetFile(path, false, false));
    EXPECT_TRUE(plugin.object().LoadPresetFile(path, false, true));
}

} // namespace
