// "Marvane1.so" as hosts see it: loaded through its exported entry by the test host and by
// vst2host, and indexed by Ardour's VST scanner.

#include "os/byte_order.h"
#include "tests/host/common/ardour_scanner.h"
#include "tests/host/common/process_runner.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/vst2/vst2_exports.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"
#include "tests/synth/plugin/preset_images.h"
#include "tests/synth/plugin/test_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using namespace testhost;

// A failed load is reported here but does not end the test, since ASSERT_TRUE cannot be used in a
// function that returns a value. Callers therefore assert the pointer again before they use it.
std::unique_ptr<Vst2Plugin> Load(const HostOptions& options = HostOptions())
{
    std::string error;
    auto plugin = Vst2Plugin::Load(MARVANE1_PLUGIN, options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Marvane1Library, ExportsExactlyItsEntry)
{
    EXPECT_EQ("", Vst2ExportProblems(MARVANE1_PLUGIN));
}

TEST(Marvane1Library, IdentityAsAHostSeesIt)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    const AEffect* e = plugin->effect();
    EXPECT_EQ(kEffectMagic, e->magic);
    // Compared byte by byte to pin down the order in memory: mar1 is 0x6D617231, stored on a
    // little-endian machine as 31 72 61 6D, which reads "1ram".
    uint8_t id[4];
    std::memcpy(id, &e->uniqueID, sizeof id);
    EXPECT_EQ(0, std::memcmp(id, "1ram", 4)) << "mar1 as a little-endian word";
    // The sum of editor 0x1, replacing 0x10, chunks 0x20, synth 0x100 and double 0x1000; vst2host
    // spells out the same five below.
    EXPECT_EQ(0x1131, e->flags);
    EXPECT_EQ(1, e->version);
    EXPECT_EQ(0, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(243, e->numParams);
    EXPECT_EQ(512, e->numPrograms);
    EXPECT_EQ("Marvane1", plugin->effectName());
    EXPECT_EQ("Ostravel", plugin->vendorString());
    EXPECT_EQ("Ostravel Marvane1", plugin->productString());
    EXPECT_EQ(2202, plugin->vendorVersion());
    EXPECT_EQ(2400, plugin->dispatch(effGetVstVersion));
    EXPECT_EQ(kPlugCategSynth, plugin->dispatch(effGetPlugCategory));
    EXPECT_EQ(1, plugin->dispatch(effGetNumMidiInputChannels));
    for (const char* yes : {"receiveVstEvents", "receiveVstMidiEvent", "wantsUTF8Paths"})
        EXPECT_EQ(1, plugin->canDo(yes)) << yes;
    // -1 is a definite no, where 0 would mean "don't know". The first string is the singular of
    // the accepted "receiveVstEvents", so a match on a mere prefix would show here.
    for (const char* no : {"receiveVstEvent", "receiveVstTimeInfo", "sendVstEvents", "bypass", "offline"})
        EXPECT_EQ(-1, plugin->canDo(no)) << no;
    VstPinProperties pin{};
    ASSERT_EQ(1, plugin->dispatch(effGetOutputProperties, 0, 0, &pin));
    EXPECT_STREQ("Marvane11", pin.label);
    ASSERT_EQ(1, plugin->dispatch(effGetOutputProperties, 1, 0, &pin));
    EXPECT_STREQ("Marvane12", pin.label);
    // pin still holds the answer for output 1, the last one asked for. Output 2 is one past the
    // end and must be refused.
    EXPECT_EQ(kVstPinIsActive | kVstPinIsStereo, pin.flags);
    EXPECT_EQ(0, plugin->dispatch(effGetOutputProperties, 2, 0, &pin));
    EXPECT_EQ(std::vector<VstInt32>{audioMasterVersion}, plugin->log().duringEntry)
        << "inside its entry the plug-in only asks for the host's version";
}

// The entry must return no effect to a host that reports version 0, and the loader then has no
// plug-in to give back.
TEST(Marvane1Library, NoEffectWhenTheHostAnswersVersion0)
{
    HostOptions options;
    options.hostVersion = 0;
    std::string error;
    EXPECT_FALSE(Vst2Plugin::Load(MARVANE1_PLUGIN, options, &error));
}

TEST(Marvane1Library, ParametersAndProgramsAsTheHostListsThem)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    std::string previous;
    for (VstInt32 i = 0; i < 243; ++i)
    {
        const std::string name = plugin->parameterName(i);
        // Strictly ascending names also rule out duplicates, and starting from "" rules out an
        // empty first name. The comparison is by byte value, so lower case sorts after upper case
        // and "zEQ Mode" comes last, at 242.
        EXPECT_LT(previous, name) << i;
        previous = name;
    }
    EXPECT_LE(plugin->longestText(), 25u) << "24 characters and the terminator at most";
    for (VstInt32 p = 0; p < 512; ++p)
        ASSERT_EQ("Init", plugin->programNameIndexed(p)) << p;
    EXPECT_EQ("", plugin->programNameIndexed(512));
    EXPECT_EQ("146.16", plugin->parameterDisplay(42));
    EXPECT_EQ("Hz", plugin->parameterLabel(42));
    // Values above 1 are clamped, not refused. The leading space in the text below counts: it is
    // six characters wide, like "146.16".
    plugin->setParameter(5, 1.5f);
    EXPECT_EQ(1.0f, plugin->getParameter(5));
    EXPECT_EQ(" 10.00", plugin->parameterDisplay(5));
}

TEST(Marvane1Library, PlaysItsNotesThroughBadEventListsAndOddBlocks)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    AudioBuffer silence, output;
    silence.sampleRate = 44100.0;
    RenderSettings settings;
    // 4410 frames are 44 blocks of 100 and a rest of 10. The note starts in the first block, ends
    // at offset 50 of the third, and the MIDI clock byte 0xF8 falls on the first frame of the
    // fourth.
    settings.blockSize = 100;
    settings.midi = {{10, {0x90, 60, 100}}, {250, {0x80, 60, 0}}, {300, {0xF8, 0, 0}}};
    // Carries a note-on status, but claims a size of 4 bytes, too small for a MIDI event record.
    RawEvent tooSmall;
    tooSmall.frame = 40;
    tooSmall.byteSize = 4;
    tooSmall.bytes[0] = 0x90;
    RawEvent sysex;
    sysex.frame = 60;
    sysex.type = kVstSysExType;
    // A note-on 1000 frames before the block it arrives with.
    RawEvent early;
    early.frame = -1000;
    early.bytes[0] = 0x90;
    RawEvent null;
    null.frame = 70;
    null.null = true;
    // Bytes of 0xFF are -1 when read as signed char, so a plug-in that uses one as an index
    // without masking it would reach before its table.
    RawEvent signedBytes;
    signedBytes.frame = 80;
    for (uint8_t& b : signedBytes.bytes)
        b = 0xFF;
    settings.rawEvents = {tooSmall, sysex, early, null, signedBytes};
    RenderReport report;
    std::string error;
    ASSERT_TRUE(Render(*plugin, silence, 4410, settings, &output, &report, &error)) << error;
    // The null entry counts as sent too.
    EXPECT_EQ(5u, report.rawEventsSent);
    // Silence until the one good note, then its sound; nothing the bad records carried plays.
    for (const auto& channel : output.channels)
    {
        ASSERT_EQ(4410u, channel.size());
        float loudest = 0.0f;
        for (size_t k = 0; k < channel.size(); ++k)
        {
            ASSERT_TRUE(std::isfinite(channel[k])) << k;
            // The good note starts at frame 10, so the frames before it must be exactly zero; the
            // early note-on, if moved up to frame 0, could sound here.
            if (k < 10)
            {
                ASSERT_EQ(0.0f, channel[k]) << k;
            }
            loudest = std::max(loudest, std::fabs(channel[k]));
        }
        EXPECT_GT(loudest, 0.05f);
    }
    // A list that claims more entries than it has (they are null), and one that claims none.
    EXPECT_EQ(1, plugin->sendEvents({tooSmall}, 0, 40));
    EXPECT_EQ(1, plugin->sendEvents({}, 0, -7));
    // A missing list is answered with 0, while the two odd lists above are still accepted with 1.
    EXPECT_EQ(0, plugin->dispatch(effProcessEvents, 0, 0, nullptr));
    // As long as the largest block below; a longer one in that list needs larger buffers. The
    // inputs may be null because the plug-in has none.
    std::vector<float> left(5000), right(5000);
    float* outputs[2] = {left.data(), right.data()};
    for (VstInt32 frames : {1, 127, 129, 5000})
        plugin->processBlock(nullptr, outputs, frames);
}

TEST(Marvane1Library, Vst2HostListsTheInstrument)
{
    auto r = RunProcess({VST2HOST_PROGRAM, "info", MARVANE1_PLUGIN}, 120.0);
    ASSERT_EQ(0, r.exitCode) << r.errors;
    // Most entries end in a newline so that a longer value cannot match: "outputs: 2" alone would
    // also be found in "outputs: 24".
    for (const char* line :
         {"name: Marvane1\n", "vendor: Ostravel\n", "unique id: mar1 (0x6D617231)\n", "version: 1\n",
          "vst version: 2400\n", "category: 2 (synth)\n",
          "flags: 0x1131 (editor replacing chunks synth double)\n", "inputs: 0\n", "outputs: 2\n",
          "midi inputs: 1\n", "programs: 512\n", "program 0: \"Init\"\n", "program 511: \"Init\"\n",
          "canDo receiveVstEvents: 1\n", "canDo bypass: -1\n", "parameters: 243\n",
          "param 90: name=\"Osc A1 Voices\" label=\"\" display=\"1\" value=0.125000",
          "param 242: name=\"zEQ Mode\" label=\"\" display=\"1-Pole\""})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output.substr(0, 2000);

    // The process id keeps test runs at the same time from writing to one file.
    const std::string out = "/tmp/marvane1_render_" + std::to_string(getpid()) + ".wav";
    // The raw events repeat the bad kinds from the test above: a note-on (144 is 0x90) with a size
    // of 2, one at frame -5, and a sysex record of type 6 whose bytes run from 240 to 247 (0xF0 to
    // 0xF7).
    r = RunProcess({VST2HOST_PROGRAM, "render", MARVANE1_PLUGIN, "--in", "sine:440", "--seconds", "0.1",
                    "--out", out, "--block", "77", "--note", "10:60:100:500", "--raw-event",
                    "20:1:2:144:60:100:0", "--raw-event", "-5:1:32:144:61:100:0", "--raw-event",
                    "30:6:32:240:1:2:247"},
                   120.0);
    // Removed before the assertion, which would otherwise leave the file behind when it ends the
    // test.
    std::remove(out.c_str());
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "hand-made events: 3\n")) << r.output;
    // This check proves that the line is there and the peak is below 1; the next one excludes
    // silence, and alone would also pass if the line were missing.
    EXPECT_TRUE(Has(r.output, "output 1: peak 0.")) << r.output;
    EXPECT_FALSE(Has(r.output, "output 1: peak 0.000000")) << r.output;
}

TEST(Marvane1Library, ItsPresetFilesLoadInVst2hostAndBack)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    synthtest::TestPlugin original;
    OSVEL::CVSTEffect& object = original.object();
    // 37 comes last and so stays the current program, which the saved files and the checks below
    // rely on.
    for (int32_t p : {2, 37})
    {
        object.setProgram(p);
        // Every fifth parameter gets 0.2 or 0.7, in opposite order in the two programs: parameter
        // 0 is 0.2 in program 2 and 0.7 in program 37. Programs that were mixed up would thus
        // differ.
        for (int32_t i = 0; i < 243; i += 5)
            object.setParameter(i, static_cast<float>((i + p) % 10) / 10.0f);
        std::string name = "Bright Lead " + std::to_string(p);
        // setProgramName takes a writable char pointer, hence the local string.
        object.setProgramName(&name[0]);
    }
    ASSERT_TRUE(object.SavePresetFile(folder.path("own.fxb"), false));
    ASSERT_TRUE(object.SavePresetFile(folder.path("own.fxp"), true));

    // A host loads the bank file and saves the bank and its current program again.
    const auto r =
        RunProcess({VST2HOST_PROGRAM, "info", MARVANE1_PLUGIN, "--load-preset", folder.path("own.fxb"),
                    "--save-fxb", folder.path("host.fxb"), "--save-fxp", folder.path("host.fxp")},
                   120.0);
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "preset: loaded bank file " + folder.path("own.fxb") + " (answer 1)"))
        << r.output;
    EXPECT_TRUE(Has(r.output, "program: 37 \"Bright Lead 37\"")) << r.output;
    // Equal bytes show that the host's files match the plug-in's own. The second pair also shows
    // that loading the bank restored its current program, since both hold program 37.
    EXPECT_EQ(synthtest::ReadBytes(folder.path("own.fxb")), synthtest::ReadBytes(folder.path("host.fxb")));
    EXPECT_EQ(synthtest::ReadBytes(folder.path("own.fxp")), synthtest::ReadBytes(folder.path("host.fxp")));

    // And the plug-in reads the host's files.
    synthtest::TestPlugin back;
    ASSERT_TRUE(back.object().LoadPresetFile(folder.path("host.fxb"), false, true));
    // Puts both plug-ins on the same program before their bank chunks are compared.
    back.object().setProgram(37);
    void* a = nullptr;
    void* b = nullptr;
    // The sizes are asserted first, so that memcmp stays inside both chunks.
    ASSERT_EQ(516116, original.dispatch(effGetChunk, 0, 0, &a));
    ASSERT_EQ(516116, back.dispatch(effGetChunk, 0, 0, &b));
    EXPECT_EQ(0, std::memcmp(a, b, 516116));
    // A program file goes into the current program, whichever it was saved from: 37 is expected to
    // arrive in 9.
    back.object().setProgram(9);
    ASSERT_TRUE(back.object().LoadPresetFile(folder.path("host.fxp"), true, true));
    EXPECT_STREQ("Bright Lead 37", back.object().Bank().Name(9));
}

TEST(Marvane1Library, ArdoursScannerListsAnInstrument)
{
#ifdef PLUGINS_SANITIZED
    GTEST_SKIP() << "the scanner cannot load a library built with sanitizers";
#endif
    std::string scanner = FindArdourScanner("ardour-vst-scanner");
    // The scanner is an optional program, so its absence skips the test instead of failing it.
    if (scanner.empty())
        GTEST_SKIP() << "Ardour's VST scanner is not installed (Debian package ardour)";
    auto r = RunArdourScanner(scanner, MARVANE1_PLUGIN);
    ASSERT_EQ(0, r.exitCode) << r.output << r.errors;
    // The scanner writes the id in decimal: 0x6D617231 is 1835102769.
    const std::string id = std::to_string(os::FourCharCode('m', 'a', 'r', '1'));
    // The attributes are looked for one at a time, so their order in the output does not matter.
    // Each is wrapped in std::string because the list must have a single element type and the
    // first entry is already one.
    for (const std::string& part :
         {"id=\"" + id + "\"", std::string("name=\"Marvane1\""), std::string("creator=\"Ostravel\""),
          std::string("category=\"Instrument\""), std::string("is_instrument=\"1\""),
          std::string("n_inputs=\"0\""), std::string("n_outputs=\"2\""), std::string("n_midi_inputs=\"1\""),
          std::string("has_editor=\"1\"")})
        EXPECT_TRUE(Has(r.output, part)) << part << "\n" << r.output;
}

} // namespace
