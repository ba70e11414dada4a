// The plug-in object with its real engine, as the library builds it: MIDI reaches programs,
// MIDI learn and the editors through the engine, and the editors and the host are told at
// their own time, never from the audio thread.

#include "synth/binary/mod_engine_adapter.h"
#include "tests/support/sandbox.h"
#include "tests/synth/plugin/test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

using namespace synthtest;

OSVEL::SynthParts EngineParts()
{
    OSVEL::SynthParts parts;
    parts.createEngine = &OSVEL::CreateModEngine;
    return parts;
}

OSVEL::CModEngine& EngineOf(TestPlugin& plugin)
{
    return static_cast<OSVEL::ModEngineAdapter*>(plugin.object().Engine())->Engine();
}

// The plug-in object with its engine, started, and an open editor in its list that has taken
// what stands already.
struct PluginWithEditor
{
    PluginWithEditor()
    {
        plugin.start(44100.0f, 256);
        EXPECT_TRUE(object.RegisterEditor(&editor));
        object.ApplyEditorUpdates(&editor);
    }
    ~PluginWithEditor() { object.UnregisterEditor(&editor); }

    TestPlugin plugin{EngineParts()};
    OSVEL::CVSTEffect& object = plugin.object();
    RecordingEditor editor;
};

TEST(SynthPluginEngine, AProgramChangeFromMidiAppliesTheProgramAndTellsEditorsAndHostLater)
{
    PluginWithEditor p;
    TestPlugin& plugin = p.plugin;
    OSVEL::CVSTEffect& object = p.object;
    RecordingEditor& editor = p.editor;
    // Program 263: part A's oscillator silent.
    object.setProgram(263);
    object.setParameter(90, 0.0f); // "Osc A1 Voices": 0
    object.setProgram(300);
    plugin.render(256);
    object.ApplyEditorUpdates(&editor);
    editor.notices.clear();
    editor.shown.clear();
    const int displaysBefore = Answers().updateDisplays;

    plugin.sendMidi({{0, 0x90, 69, 100}});
    plugin.render(256);
    plugin.render(256);
    float before = 0.0f;
    for (float v : plugin.left())
        before = std::max(before, std::fabs(v));
    ASSERT_GT(before, 0.05f);
    // Program 7 of the bank of program 300, at frame 100 of the block.
    plugin.sendMidi({{100, 0xC0, 7, 0}});
    plugin.render(256);
    EXPECT_EQ(263, object.getProgram());
    // Its values reached the engine at the message's sample: the oscillator stops there.
    OSVEL::CModEngine& engine = EngineOf(plugin);
    EXPECT_EQ(0, engine.m_pKnob->GetModule(90)->outputInt);
    for (int32_t block = 0; block < 4; ++block)
        plugin.render(256);
    for (float v : plugin.left())
        ASSERT_LT(std::fabs(v), 1e-6f);
    // Nothing went to the host or the editor from the audio thread.
    EXPECT_EQ(displaysBefore, Answers().updateDisplays);
    EXPECT_TRUE(editor.notices.empty());
    // The editor's idle shows the program and its values, and the host hears of it then.
    object.ApplyEditorUpdates(&editor);
    ASSERT_EQ(1u, editor.Of(6).size());
    EXPECT_EQ(263, editor.Of(6)[0].number);
    EXPECT_EQ(displaysBefore + 1, Answers().updateDisplays);
    bool voicesShown = false;
    for (const RecordingEditor::Shown& s : editor.shown)
        voicesShown = voicesShown || (s.index == 90 && s.value == 0.0f);
    EXPECT_TRUE(voicesShown);

    // A bank change keeps the program's place in its bank; beyond the last bank nothing.
    plugin.sendMidi({{0, 0xB0, 0, 1}});
    plugin.render(256);
    EXPECT_EQ(135, object.getProgram());
    plugin.sendMidi({{0, 0xB0, 0, 4}});
    plugin.render(256);
    EXPECT_EQ(135, object.getProgram());
    plugin.sendMidi({{0, 0xB0, 0, 9}});
    plugin.render(256);
    EXPECT_EQ(7, object.getProgram());
    // Without an editor's idle, the host's next main-thread call brings the update.
    const int displays = Answers().updateDisplays;
    plugin.dispatch(effEditIdle);
    EXPECT_EQ(displays + 1, Answers().updateDisplays);
}

// A learned binding is written into the user's folder: the sandbox's.
class SynthPluginLearn : public testsupport::Sandbox
{
};

TEST_F(SynthPluginLearn, MidiLearnBindsAControllerThatThenSetsItsParameter)
{
    PluginWithEditor p;
    TestPlugin& plugin = p.plugin;
    OSVEL::CVSTEffect& object = p.object;
    RecordingEditor& editor = p.editor;
    plugin.render(256);
    // Learn mode on; the parameter touched next is the target.
    float on = 1.0f;
    ASSERT_TRUE(object.SetValueById(&on, 17));
    object.setParameter(42, 0.3f); // "Filter A Cutoff"
    plugin.render(256);
    ASSERT_TRUE(object.MidiLearn().IsLearning());
    // A controller near the target's value binds and ends learn mode.
    plugin.sendMidi({{0, 0xB0, 21, 38}});
    plugin.render(256);
    EXPECT_FALSE(object.MidiLearn().IsLearning());
    float learn = 1.0f;
    ASSERT_TRUE(object.GetValueById(&learn, 17));
    EXPECT_EQ(0.0f, learn);
    EXPECT_EQ((OSVEL::LearnEntry{OSVEL::kLearnControlChange, 21}), object.MidiLearn().ActiveEntry(42));
    // The bound controller now sets the parameter, in the program and in the engine.
    editor.notices.clear();
    editor.shown.clear();
    plugin.sendMidi({{30, 0xB0, 21, 127}});
    plugin.render(256);
    EXPECT_FLOAT_EQ(1.0f, object.getParameter(42));
    EXPECT_FLOAT_EQ(1.0f, EngineOf(plugin).m_pKnob->GetModule(42)->input);
    object.ApplyEditorUpdates(&editor);
    ASSERT_FALSE(editor.Of(10).empty());
    EXPECT_EQ(0.0f, editor.Of(10).back().value);
    bool shown = false;
    for (const RecordingEditor::Shown& s : editor.shown)
        shown = shown || (s.index == 42 && s.value == 1.0f);
    EXPECT_TRUE(shown);
}

TEST(SynthPluginEngine, TheBendIsStoredAndShownAndHeldKeysReachTheKeyboards)
{
    PluginWithEditor p;
    TestPlugin& plugin = p.plugin;
    OSVEL::CVSTEffect& object = p.object;
    RecordingEditor& editor = p.editor;
    editor.shown.clear();
    plugin.sendMidi({{0, 0xE0, 0, 127}, {5, 0x90, 60, 90}, {6, 0x90, 64, 90}, {7, 0x80, 60, 0}});
    plugin.render(256);
    EXPECT_EQ(1.0f, object.getParameter(137));
    EXPECT_TRUE(object.HeldKeys().IsDown(64));
    EXPECT_FALSE(object.HeldKeys().IsDown(60));
    object.ApplyEditorUpdates(&editor);
    ASSERT_EQ(1u, editor.shown.size());
    EXPECT_EQ(137, editor.shown[0].index);
    EXPECT_EQ(1.0f, editor.shown[0].value);
    // A suspend releases every key.
    plugin.dispatch(effMainsChanged, 0, 0);
    EXPECT_FALSE(object.HeldKeys().IsDown(64));
}

} // namespace
