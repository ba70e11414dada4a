// The graph the engine builds: its modules and containers, the knobs' settings, the values that
// act in the first sub-block, and the voice wiring from a note to each voice's filtered stereo
// signal, with the modulation matrix into every destination.

#include "synth/engine/graph_wiring.h"
#include "synth/engine/mod_engine.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/engine/test_voices.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/zero_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::NoteOn;
using synthtest::RenderBlocks;

// Turns a float into its raw bits so that two floats can be compared exactly. Plain equality takes
// -0.0 and 0.0 for the same number, and a tolerance would hide a setting that is off by one step;
// the knob table test needs to see both.
uint32_t Bits(float f)
{
    uint32_t bits;
    // Copying the bytes is the defined way to read a float's representation; a pointer cast to
    // uint32_t would break the aliasing rules.
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A value to knob k as the plug-in sends it: a parameter, or the host tempo to knob 245.
void SendKnob(CModEngine& engine, int32_t k, float value, int32_t time = 0)
{
    // The tempo has its own entry point on the engine, while its value still ends in a knob, so
    // tests can treat number 245 like the others. The engine's calls take the time first; this
    // helper takes it last so that it can default to sample 0 of the next sub-block.
    if (k == CModEngine::kTempoKnob)
        engine.SetTempo(time, value);
    else
        engine.ApplyParameter(time, k, value);
}

// The slot the voice manager gave note, or -1.
int32_t SlotOf(const CModEngine& engine, int32_t note)
{
    // Both conditions are needed, because a slot must be on as well as carry the note number. If
    // the same note were on in two slots, the lower slot would be returned.
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        if (engine.m_pVoiceMan->voiceStates[v].on && engine.m_pVoiceMan->voiceStates[v].note == note)
            return v;
    // Callers that index a container with the result assert that it is not negative first, since
    // -1 is no valid module index.
    return -1;
}

// Gives the pointer an input reads from, not its samples. A connection shares the source's buffer,
// so a test proves a wire by comparing this pointer with OutputBuffer of the source, without
// rendering anything.
const float* InputBuffer(CModBase* module, const char* input)
{
    return PortByName(module, input, kPortInput)->buffer;
}
const float* OutputBuffer(CModBase* module, const char* output)
{
    return PortByName(module, output, kPortOutput)->buffer;
}

// Checks the built graph in three passes: the containers by name, size and last module, the single
// modules by name, and then a walk with ForEachModule whose visit count must equal the sum of all
// the parts. The walk catches a module that is missing from it or visited twice.
TEST(Graph, EveryModuleAndContainerIsThereWithItsNameAndSize)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    struct Container
    {
        CModContainer* container;
        const char* name;
        int32_t modules;
    };
    // A selection of the containers; some sums, such as m_pAddOscA2Pitch, are covered only by the
    // count at the end of this test. Two different containers are named "Porta", the six
    // tempo-sync times and the 32 portamento modules, which is why a few module names occur twice.
    const Container containers[] = {
        {engine.m_pKnob, "Knob", 246},
        {engine.m_pSyncTime, "Porta", 6},
        {engine.m_pPorta, "Porta", 32},
        {engine.m_pPitch, "Pitch", 32},
        {engine.m_pADSR1, "ADSR1", 32},
        {engine.m_pADSR2, "ADSR2", 32},
        {engine.m_pADSR3, "ADSR3", 32},
        {engine.m_pADSR4, "ADSR4", 32},
        {engine.m_pVoiceOnOff, "VoiceOnOff", 32},
        {engine.m_pLFO, "LFO", 3},
        {engine.m_pAddLFOPitch, "AddLFOPitch", 2},
        {engine.m_pAddLFO1Volume, "AddLFO1Volume", 32},
        {engine.m_pAddLFO2Volume, "AddLFO2Volume", 32},
        {engine.m_pMultLFO1Gain, "MultLFO1Gain", 32},
        {engine.m_pMultLFO2Gain, "MultLFO2Gain", 32},
        {engine.m_pOscA1, "OscA1", 32},
        {engine.m_pOscA2, "OscA2", 32},
        {engine.m_pOscB1, "OscB1", 32},
        {engine.m_pOscB2, "OscB2", 32},
        {engine.m_pAddOscA1Pitch, "AddOscA1Pitch", 32},
        {engine.m_pAddOscA2Volume, "AddOscA2Volume", 32},
        {engine.m_pAddOscB1Phase, "AddOscB1Phase", 32},
        {engine.m_pAddOscB2Pan, "AddOscB2Pan", 32},
        {engine.m_pAddOscB2Pitch, "AddOscB2Pitch", 32},
        {engine.m_pAddOscA1Pan, "AddOscA1Pan", 32},
        {engine.m_pFilter, "Filter", 32},
        {engine.m_pAddMixA, "AddMixA", 32},
        {engine.m_pAddMixB, "AddMixB", 32},
        {engine.m_pKeyTrackHandler, "KeyTrackHandler", 32},
        {engine.m_pAddFilterACutoff, "AddFilterACutoff", 32},
        {engine.m_pAddFilterBCutoff, "AddFilterBCutoff", 32},
        {engine.m_pAddFilterAReso, "AddFilterAReso", 32},
        {engine.m_pAddFilterBReso, "AddFilterBReso", 32},
        {engine.m_pAddOscAL, "AddOscAL", 32},
        {engine.m_pAddOscAR, "AddOscAR", 32},
        {engine.m_pAddOscBL, "AddOscBL", 32},
        {engine.m_pAddOscBR, "AddOscBR", 32},
        {engine.m_pAddPoly2Mono, "AddPoly2Mono", 2},
        {engine.m_pFdbkDelay, "m_pFdbkDelay", 32},
        {engine.m_pP2MPhaserFreq, "P2MPhaserFreq", 32},
        {engine.m_pP2MDistAmount, "P2MDistAmount", 32},
        {engine.m_pP2MLFO1Rate, "P2MLFO1Rate", 32},
        {engine.m_pP2MLFO2Rate, "P2MLFO2Rate", 32},
        {engine.m_pModMatrix, "ModMatrix", 32},
        {engine.m_pAddMulti, "AddMulti", 4},
    };
    for (const Container& c : containers)
    {
        // An assertion and not an expectation, because the next lines read through the pointer.
        ASSERT_NE(nullptr, c.container) << c.name;
        EXPECT_STREQ(c.name, c.container->name);
        EXPECT_EQ(c.modules, c.container->count) << c.name;
        // Count equal to capacity means the container was filled completely: no place was reserved
        // and left without a module.
        EXPECT_EQ(c.modules, c.container->capacity) << c.name;
        // Modules are named after their container with their index appended, so the last one shows
        // both the naming and the numbering from 0. For "Knob" with 246 modules it is "Knob 245".
        const std::string last = std::string(c.name) + " " + std::to_string(c.modules - 1);
        EXPECT_STREQ(last.c_str(), c.container->GetModule(c.modules - 1)->name);
    }
    const std::pair<CModBase*, const char*> standalone[] = {
        {engine.m_pOutput, "Output 10"},
        {engine.m_pVoiceMan, "VoiceMan 12"},
        {engine.m_pConst0, "Const0 31"},
        {engine.m_pConst1, "Const1 11"},
        {engine.m_pActiveVoices, "ActiveVoices 13"},
        {engine.m_pArp, "Arp 17"},
        {engine.m_pLFOSync, "LFOSync 30"},
        {engine.m_pDistortion, "Distortion 16"},
        {engine.m_pPhaser, "Phaser 18"},
        {engine.m_pChorus, "Chorus 19"},
        {engine.m_pEQ, "EQ 20"},
        {engine.m_pReverb, "Reverb 21"},
        {engine.m_pEcho, "Echo 22"},
        {engine.m_pCompressor, "Compressor 23"},
        {engine.m_pVUMeter, "VUMeter 15"},
    };
    for (const auto& [module, name] : standalone)
    {
        ASSERT_NE(nullptr, module) << name;
        EXPECT_STREQ(name, module->name);
    }
    // The members that name modules of containers.
    const std::pair<CModBase*, CModBase*> named[] = {
        {engine.m_pLFO1, engine.m_pLFO->GetModule(0)},
        {engine.m_pLFO2, engine.m_pLFO->GetModule(1)},
        {engine.m_pPhaserLFO, engine.m_pLFO->GetModule(2)},
        {engine.m_pAddLFO1Pitch, engine.m_pAddLFOPitch->GetModule(0)},
        {engine.m_pAddLFO2Pitch, engine.m_pAddLFOPitch->GetModule(1)},
        {engine.m_pSyncLFO1Rate, engine.m_pSyncTime->GetModule(0)},
        {engine.m_pSyncLFO2Rate, engine.m_pSyncTime->GetModule(1)},
        {engine.m_pSyncArpTime, engine.m_pSyncTime->GetModule(2)},
        {engine.m_pSyncDelayLeft, engine.m_pSyncTime->GetModule(3)},
        {engine.m_pSyncDelayRight, engine.m_pSyncTime->GetModule(4)},
        {engine.m_pSyncPhaserRate, engine.m_pSyncTime->GetModule(5)},
        {engine.m_pP2MPhaserFreqMono, engine.m_pP2MPhaserFreq->GetModule(0)},
        {engine.m_pP2MDistAmountMono, engine.m_pP2MDistAmount->GetModule(0)},
        {engine.m_pP2MLFO1RateMono, engine.m_pP2MLFO1Rate->GetModule(0)},
        {engine.m_pP2MLFO2RateMono, engine.m_pP2MLFO2Rate->GetModule(0)},
        {engine.m_pAddDistAmount, engine.m_pAddMulti->GetModule(0)},
        {engine.m_pAddPhaserFreq, engine.m_pAddMulti->GetModule(1)},
    };
    // Compares addresses, so each member must be the very module inside the container and not a
    // second one of the same name. The order of the six tempo-sync times fixed here is the one the
    // unit check in TheFirstValuesActInTheFirstSubBlock relies on.
    for (const auto& [member, module] : named)
        EXPECT_EQ(module, member) << module->name;
    // Both voice sums take every voice; the arpeggiator plays through the voice manager.
    EXPECT_EQ(32, engine.m_pAddPoly2Mono->GetModule(1)->inputCount);
    // The arpeggiator holds its target as a plain pointer and not as a port connection, so the
    // wiring checks further down would not notice if it were unset.
    EXPECT_EQ(engine.m_pVoiceMan, engine.m_pArp->voiceManager);

    // Every module is visited once: "Porta 0" ... "Porta 5" are the only names used twice.
    std::set<CModBase*> modules;
    // The set of pointers drops repeats while the multiset of names keeps them. Comparing the
    // number of visits with the set's size shows a module visited twice; the multiset tells how
    // often a name is in use.
    std::multiset<std::string> names;
    int32_t visits = 0;
    engine.ForEachModule(
        [&](CModBase* m)
        {
            ++visits;
            modules.insert(m);
            names.insert(m->name);
        });
    EXPECT_EQ(static_cast<size_t>(visits), modules.size());
    // Starts from the 15 modules outside containers. A container added to the graph has to be
    // added to the list below as well, or the walk visits more modules than are expected here.
    int32_t expected = static_cast<int32_t>(std::size(standalone));
    for (CModContainer* c : std::initializer_list<CModContainer*>{engine.m_pKnob,
                                                                  engine.m_pSyncTime,
                                                                  engine.m_pPorta,
                                                                  engine.m_pPitch,
                                                                  engine.m_pADSR1,
                                                                  engine.m_pADSR2,
                                                                  engine.m_pADSR3,
                                                                  engine.m_pADSR4,
                                                                  engine.m_pVoiceOnOff,
                                                                  engine.m_pLFO,
                                                                  engine.m_pAddLFOPitch,
                                                                  engine.m_pAddLFO1Volume,
                                                                  engine.m_pAddLFO2Volume,
                                                                  engine.m_pMultLFO1Gain,
                                                                  engine.m_pMultLFO2Gain,
                                                                  engine.m_pOscA1,
                                                                  engine.m_pOscA2,
                                                                  engine.m_pOscB1,
                                                                  engine.m_pOscB2,
                                                                  engine.m_pAddOscA1Pitch,
                                                                  engine.m_pAddOscA2Pitch,
                                                                  engine.m_pAddOscB1Pitch,
                                                                  engine.m_pAddOscB2Pitch,
                                                                  engine.m_pAddOscA1Volume,
                                                                  engine.m_pAddOscA2Volume,
                                                                  engine.m_pAddOscB1Volume,
                                                                  engine.m_pAddOscB2Volume,
                                                                  engine.m_pAddOscA1Phase,
                                                                  engine.m_pAddOscA2Phase,
                                                                  engine.m_pAddOscB1Phase,
                                                                  engine.m_pAddOscB2Phase,
                                                                  engine.m_pAddOscA1Pan,
                                                                  engine.m_pAddOscA2Pan,
                                                                  engine.m_pAddOscB1Pan,
                                                                  engine.m_pAddOscB2Pan,
                                                                  engine.m_pFilter,
                                                                  engine.m_pAddMixA,
                                                                  engine.m_pAddMixB,
                                                                  engine.m_pKeyTrackHandler,
                                                                  engine.m_pAddFilterACutoff,
                                                                  engine.m_pAddFilterBCutoff,
                                                                  engine.m_pAddFilterAReso,
                                                                  engine.m_pAddFilterBReso,
                                                                  engine.m_pAddOscAL,
                                                                  engine.m_pAddOscAR,
                                                                  engine.m_pAddOscBL,
                                                                  engine.m_pAddOscBR,
                                                                  engine.m_pAddPoly2Mono,
                                                                  engine.m_pFdbkDelay,
                                                                  engine.m_pP2MPhaserFreq,
                                                                  engine.m_pP2MDistAmount,
                                                                  engine.m_pP2MLFO1Rate,
                                                                  engine.m_pP2MLFO2Rate,
                                                                  engine.m_pModMatrix,
                                                                  engine.m_pAddMulti})
        expected += c->count;
    EXPECT_EQ(expected, visits);
    // A name may occur twice only if it is "Porta " followed by one digit up to 5. "Porta 3" is in
    // both containers, "Porta 6" fails the digit test, and "Porta 17" has eight characters and
    // fails the length test; those two must be unique.
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind("Porta ", 0) == 0 && name.size() == 7 && name[6] <= '5' ? 2u : 1u,
                  names.count(name))
            << name;
}

// The knob settings as the design lists them; every knob not listed keeps its defaults.
struct ExpectedKnob
{
    // One row can describe several knobs that share the same settings, so the numbers are a list.
    std::vector<int32_t> knobs;
    int32_t outputMode;
    // In output mode 0 a knob sends scale times value plus offset. Knob 60 with 2 and -1 turns the
    // range 0 to 1 into -1 to 1, and knob 59 with 0.5 and 0 gives a gain of at most 0.5.
    float scale, offset;
    // A selector's travel is cut into equal parts, one for each integer, and intMin is the integer
    // of the lowest part. It may be the larger of the two: knob 47 runs from 1 down to 0, so its
    // lower half gives 1 and its upper half 0.
    int32_t intMin, intMax;
    // When false, a new value is taken at its sample; when true, the output glides to it. The
    // table clears it for the tempo and for two switches of each of the four oscillators.
    bool smooth;
};

// Both ends are included, so Span(149, 164) yields 16 knobs. A first number above the last yields
// an empty list.
std::vector<int32_t> Span(int32_t first, int32_t last)
{
    std::vector<int32_t> knobs;
    for (int32_t k = first; k <= last; ++k)
        knobs.push_back(k);
    return knobs;
}

// Expands the compact table into one expectation per knob and compares it with the graph as built,
// before any value is sent or any block rendered. Knobs absent from the table are checked too,
// against the defaults, so a setting given to the wrong knob shows up twice.
TEST(Graph, EveryKnobHasItsSettingsBitForBit)
{
    // The 16 amounts of the matrix slots are not contiguous: ten lie in 197 to 206, and the other
    // six alternate with the source selectors 207, 210, 213 and 216, which have a row of their
    // own.
    std::vector<int32_t> amounts = Span(197, 206);
    for (int32_t k : {208, 209, 211, 212, 214, 215})
        amounts.push_back(k);
    const ExpectedKnob table[] = {
        {{8}, 0, 0.99f, 0.01f, 0, 1, true},
        {{9}, 2, 1, 0, 0, 9, true},
        {{10}, 2, 1, 0, 0, 3, true},
        {{11}, 0, 0.52f, 0.28f, 0, 0, true},
        {{12}, 2, 1, 0, 0, 4, true},
        {{13}, 2, 1, 0, 0, 16, true},
        {{14}, 0, 3.9f, 0.1f, 0, 4, true},
        {{17}, 0, 0.9999f, 0, 0, 0, true},
        {{18}, 2, 1, 0, 0, 1, true},
        {{19}, 0, 1.1f, -1, -1, 0, true},
        {{21}, 0, 29.999f, 0.001f, 0, 30, true},
        {{22}, 0, -0.099f, 0.1f, 0, 0, true},
        {{23}, 0, 49.9f, 0.1f, 0, 50, true},
        {{24}, 0, -3, 0, 0, -3, true},
        {{27}, 0, -0.8f, 1.1f, 1, 0, true},
        {{28}, 0, 1.3f, -0.25f, 0, 1, true},
        {{29}, 2, 1, 0, 0, 1, true},
        {{32, 33}, 0, -0.41320002f, 0.79f, 0, 0, true},
        {{37}, 2, 4, 0, 0, 4, true},
        {{38, 40}, 0, 1.5f, 0, 0, 1, true},
        {{39}, 0, 0.6f, 0, 0, 0, true},
        {{41}, 0, 0.6f, 0.5f, 0, 1, true},
        {{42, 48, 54}, 0, 1.438f, -0.378f, 0, 1, true},
        {{43, 49}, 0, 25, 0.1f, 0, 25, true},
        {{44, 50}, 2, 2, 0, 0, 2, true},
        {{45, 51, 56}, 0, 1.2f, 0, 0, 1, true},
        {{46, 52}, 2, 3, 0, 0, 3, true},
        {{47, 53}, 2, -1, 1, 1, 0, true},
        {{57}, 2, 1, 0, 0, 1, true},
        {{58, 63}, 2, 1, 0, 0, 1, true},
        {{59, 64}, 0, 0.5f, 0, 0, 0, true},
        {{60, 65}, 0, 2, -1, -1, 1, true},
        {{62, 67}, 2, 10, 0, 0, 10, true},
        {{68}, 0, 2, 0, 0, 2, true},
        {{69, 70}, 0, 1.5f, 0, 0, 1, true},
        {{80}, 2, 1, 0, 0, 1, true},
        {{83, 95, 107, 119}, 0, 1, 0, 0, 1, false},
        {{88, 100, 112, 124}, 0, 1, 0, 0, 1, false},
        {{90, 102, 114, 126}, 2, 8, 0, 0, 8, true},
        {{92, 104, 116, 128}, 2, 7, 0, 0, 7, true},
        {{129}, 0, 3, 0, 0, 3, true},
        {{131}, 0, 0.9f, 0, 0, 0, true},
        {{132}, 0, 2, 0, 0, 2, true},
        {{134}, 0, 2, -1, -1, 1, true},
        {{138}, 2, 23, 1, 1, 24, true},
        {{140}, 2, 1, 0, 0, 1, true},
        {{141}, 1, 1, 0, 0, 1, true},
        {{144}, 0, 20, 0, 0, 20, true},
        {{147, 148}, 2, 1, 0, 0, 1, true},
        {Span(149, 164), 2, 1, 0, 0, 1, true},
        {Span(165, 180), 2, 1, 0, 0, 48, true},
        {Span(181, 196), 2, 1, 0, 0, 127, true},
        {amounts, 0, 2, -1, -1, 1, true},
        {{207, 210, 213, 216}, 2, 11, 0, 0, 11, true},
        {Span(217, 224), 2, 1, 0, 0, 1, true},
        {Span(225, 240), 2, 32, 0, 0, 32, true},
        {{241, 242}, 2, 1, 0, 0, 1, true},
        {{245}, 0, 1, 0, 0, 1, false},
    };
    ExpectedKnob expected[CModEngine::kKnobCount];
    // Fills in the defaults before the table is applied: mode 0, scale 1, offset 0, integers 0 to
    // 1, smoothed. Their order matters, since the rows overwrite whole entries.
    for (ExpectedKnob& knob : expected)
        knob = {{}, 0, 1.0f, 0.0f, 0, 1, true};
    // A row replaces the entry completely, so each row must state all its settings, including
    // those that equal the defaults. If a knob stood in two rows, the later one would win without
    // any message.
    for (const ExpectedKnob& row : table)
        for (int32_t k : row.knobs)
            expected[k] = row;

    CModEngine engine;
    ASSERT_TRUE(engine.Resume(48000.0f, 64));
    for (int32_t k = 0; k < CModEngine::kKnobCount; ++k)
    {
        const CModKnob* knob = engine.m_pKnob->GetModule(k);
        const ExpectedKnob& e = expected[k];
        EXPECT_EQ(e.outputMode, knob->outputMode) << "knob " << k;
        // Scale and offset are compared by bits because a neighbouring float would already change
        // the rendered samples slightly, which a tolerance would let through.
        EXPECT_EQ(Bits(e.scale), Bits(knob->scale)) << "knob " << k;
        EXPECT_EQ(Bits(e.offset), Bits(knob->offset)) << "knob " << k;
        EXPECT_EQ(e.intMin, knob->intMin) << "knob " << k;
        EXPECT_EQ(e.intMax, knob->intMax) << "knob " << k;
        EXPECT_EQ(e.smooth, knob->smooth) << "knob " << k;
    }
    // One step beyond the float nearest to -0.4132.
    EXPECT_EQ(0xBED38EF4u, Bits(engine.m_pKnob->GetModule(32)->scale));
    // With the sign bit set, adding 1 to the bits moves the float away from zero. The literal
    // -0.41320002f in the table stands for that same value, so writing it as -0.4132f there would
    // make knobs 32 and 33 fail.
    EXPECT_EQ(Bits(-0.4132f) + 1, Bits(engine.m_pKnob->GetModule(33)->scale));
}

// Sends values to selector knobs and reads the integer twice, at the knob and at the module that
// uses it. This covers the conversion and the wire together, and with the values placed on the
// part boundaries it fixes where one choice ends and the next begins.
TEST(Graph, SelectorKnobsGiveTheirIntegersWhereTheyAreRead)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    // The readers look at modules such as oscillator 7, filter 30 and matrix 31 instead of voice
    // 0, so a knob wired to the first voice alone would fail. They stay alive for the whole test
    // because the cases hold pointers to them.
    const std::function<int32_t()> oscWave = [&] { return engine.m_pOscA1->GetModule(7)->waveform; };
    const std::function<int32_t()> destination = [&]
    { return engine.m_pModMatrix->GetModule(0)->slots[0].destSelect; };
    // Source knob 207 is read here at slots[9], while RouteModWheel uses it for slots[8]: one
    // source selector serves two slots.
    const std::function<int32_t()> source = [&]
    { return engine.m_pModMatrix->GetModule(31)->slots[9].sourceSelect; };
    const std::function<int32_t()> slopeA = [&] { return engine.m_pFilter->GetModule(3)->steepness1; };
    const std::function<int32_t()> slopeB = [&] { return engine.m_pFilter->GetModule(30)->steepness2; };
    struct Case
    {
        int32_t knob;
        float value;
        int32_t expected;
        const std::function<int32_t()>* read;
    };
    // Eight choices split the travel at multiples of 0.125, so 0.875 is the first value that gives
    // 7 and the float just below it gives 6. The full value 1.0 would start a ninth part and is
    // held at 7. For knob 225 with 33 choices, 0.5 times 33 is 16.5, which gives 16.
    const Case cases[] = {
        {92, 1.0f, 7, &oscWave},
        {92, 0.875f, 7, &oscWave},
        {92, std::nextafter(0.875f, 0.0f), 6, &oscWave},
        {92, 0.0f, 0, &oscWave},
        {225, 0.5f, 16, &destination},
        {225, 1.0f, 32, &destination},
        {225, 0.0f, 0, &destination},
        {207, 1.0f, 11, &source},
        {207, 0.0f, 0, &source},
        {47, std::nextafter(0.5f, 0.0f), 1, &slopeA},
        {47, 0.5f, 0, &slopeA},
        {47, 0.0f, 1, &slopeA},
        {47, 1.0f, 0, &slopeA},
        {53, 0.25f, 1, &slopeB},
        {53, 0.75f, 0, &slopeB},
    };
    for (const Case& c : cases)
    {
        SendKnob(engine, c.knob, c.value);
        // The value is only scheduled until a block is processed, so one block has to run before
        // either side can be read. The cases share one engine, and those for knob 47 alternate
        // between 1 and 0, so a change that did not arrive cannot pass by chance.
        RenderBlocks(engine, 1);
        EXPECT_EQ(c.expected, engine.m_pKnob->GetModule(c.knob)->outputInt) << c.knob << " at " << c.value;
        EXPECT_EQ(c.expected, (*c.read)()) << c.knob << " at " << c.value;
    }
}

// Changes a value in the middle of a block and looks at the samples around the change. Knobs that
// step must have the new value from that sample on, to the bit; the others must have barely moved
// there and still be on their way at the end of the block.
TEST(Graph, TheTempoAndTheOscillatorSwitchesStepWhereOtherKnobsGlide)
{
    struct Case
    {
        int32_t knob;
        float from, to;
        bool steps;
    };
    const Case cases[] = {
        {CModEngine::kTempoKnob, 120.0f, 140.0f, true},
        {83, 0.0f, 1.0f, true},  // "Osc A1 Invert"
        {119, 0.0f, 1.0f, true}, // "Osc B2 Invert"
        {88, 0.0f, 1.0f, true},  // "Osc A1 Retrig"
        {124, 1.0f, 0.0f, true}, // "Osc B2 Retrig"
        {81, 0.0f, 1.0f, false}, // "Osc A1 Detune"
        {59, 0.0f, 1.0f, false}, // "LFO 1 Gain"
    };
    for (const Case& c : cases)
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        SendKnob(engine, c.knob, c.from);
        RenderBlocks(engine, 2);
        // Sent for sample 50 of the next block, which leaves samples 0 to 49 at the old value.
        // Both the last old sample and the first new one are then in the same output buffer.
        SendKnob(engine, c.knob, c.to, 50);
        RenderBlocks(engine, 1);
        const CModKnob* knob = engine.m_pKnob->GetModule(c.knob);
        // The same arithmetic as the knob's, on the knob's own settings, so that exact comparison
        // is possible. For knob 59 the target 1.0 becomes 0.5.
        const float scaled = knob->scale * c.to + knob->offset;
        EXPECT_EQ(knob->scale * c.from + knob->offset, knob->output[49]) << c.knob;
        if (c.steps)
        {
            for (int32_t k = 50; k < 128; ++k)
                ASSERT_EQ(scaled, knob->output[k]) << c.knob << " at " << k;
        }
        else
        {
            // The first sample of a glide may cover less than a tenth of the way. Comparing with
            // the unscaled start value works because both gliding cases start at 0 on knobs whose
            // offset is 0.
            EXPECT_LT(std::fabs(knob->output[50] - c.from), 0.1f * std::fabs(c.to - c.from)) << c.knob;
            // The glide must last longer than the 78 samples left in the block, otherwise it would
            // be too short to tell from a step by its end.
            EXPECT_NE(scaled, knob->output[127]) << c.knob;
        }
    }
}

// Setting values while the graph is built only queues events at time 0. The test looks at the
// queues first and then at the modules after a single sample, so it shows both that nothing is
// written directly and that nothing waits longer than the first sub-block.
TEST(Graph, TheFirstValuesActInTheFirstSubBlock)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 32));
    // Scheduled, not written: nothing has taken them yet. (The resume's reset of the
    // portamento modules sends their resting outputs too.)
    const CModMatrix* matrix = engine.m_pModMatrix->GetModule(17);
    EXPECT_EQ(0, matrix->slots[0].sourceSelect);
    EXPECT_EQ(0, engine.m_pADSR1->GetModule(4)->onOff);
    EXPECT_EQ(0, engine.m_pKeyTrackHandler->GetModule(4)->onOff);
    struct Pending
    {
        const CModBase* module;
        int32_t port, value;
    };
    // Picks the last module of one container and the first of another, so the ends of the loops
    // that schedule these values are both covered.
    std::vector<Pending> expected = {{engine.m_pADSR2->GetModule(31), CModADSR::kOnOff, 1},
                                     {engine.m_pKeyTrackHandler->GetModule(0), CModMult2::kOnOff, 1}};
    // The first eight slots get their sources in pairs: s / 2 is an integer division, so slots 1
    // and 2 get 6, slots 3 and 4 get 7, and slots 7 and 8 get 9. The port numbers of the source
    // selectors must be consecutive for this to hold.
    for (int32_t s = 0; s < 8; ++s)
        expected.push_back({matrix, CModMatrix::kInSel1 + s, 6 + s / 2});
    for (const Pending& p : expected)
    {
        int32_t found = 0;
        // A module's pending events form a list inside a fixed array: eventHead is the index of
        // the first and next that of the following one. The walk is bounded by eventCount and does
        // not depend on an end mark in the last event.
        for (int32_t e = 0, at = p.module->eventHead; e < p.module->eventCount;
             ++e, at = p.module->events[at].next)
        {
            const PortEvent& event = p.module->events[at];
            // Other ports of the same module may have events queued too; they are no concern of
            // this check.
            if (event.portIndex != p.port)
                continue;
            ++found;
            EXPECT_EQ(0, event.time) << p.module->name << " " << p.port;
            EXPECT_EQ(kActivityIdle, event.activity) << p.module->name << " " << p.port;
            EXPECT_EQ(p.value, event.intValue) << p.module->name << " " << p.port;
            // Integer ports take their value from intValue, so the float part of the event stays
            // 0.
            EXPECT_EQ(0.0f, event.floatValue) << p.module->name << " " << p.port;
        }
        // Exactly one event per port: none would leave the module at 0, and a second would mean
        // the value was scheduled twice.
        EXPECT_EQ(1, found) << p.module->name << " " << p.port;
    }

    // One sample is enough, because events at time 0 are taken before the first sample of a
    // sub-block is finished.
    engine.ProcessSubBlock(0, 1);
    // The fixed sources of slots 1 to 8, then 0 for slots 9 to 16, whose source comes from a knob
    // that has not been sent yet. No slot has a destination at this point, so the matrix changes
    // nothing although eight of its sources are set.
    const int32_t sources[16] = {6, 6, 7, 7, 8, 8, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
    {
        const CModMatrix* voice = engine.m_pModMatrix->GetModule(v);
        for (int32_t s = 0; s < 16; ++s)
        {
            EXPECT_EQ(sources[s], voice->slots[s].sourceSelect) << "voice " << v << " slot " << s + 1;
            EXPECT_EQ(0, voice->slots[s].destSelect) << "voice " << v << " slot " << s + 1;
        }
        EXPECT_EQ(1, engine.m_pADSR1->GetModule(v)->onOff);
        EXPECT_EQ(1, engine.m_pADSR2->GetModule(v)->onOff);
        EXPECT_EQ(1, engine.m_pKeyTrackHandler->GetModule(v)->onOff);
        EXPECT_EQ(0, engine.m_pADSR3->GetModule(v)->onOff);
        EXPECT_EQ(0, engine.m_pADSR4->GetModule(v)->onOff);
    }
    // The modulators the matrix switches on start off.
    EXPECT_EQ(0, engine.m_pLFO1->onOff);
    EXPECT_EQ(0, engine.m_pLFO2->onOff);
    EXPECT_EQ(0, engine.m_pArp->stepOnOff);

    // In the order LFO 1 rate, LFO 2 rate, arpeggiator time, left delay, right delay and phaser
    // rate.
    const int32_t units[6] = {CModSyncTime::kUnitPitch,   CModSyncTime::kUnitPitch,
                              CModSyncTime::kUnitSeconds, CModSyncTime::kUnitSeconds,
                              CModSyncTime::kUnitSeconds, CModSyncTime::kUnitHertz};
    for (int32_t t = 0; t < 6; ++t)
        EXPECT_EQ(units[t], engine.m_pSyncTime->GetModule(t)->unit) << "tempo-sync time " << t;
    // Each LFO must read its rate in the unit its tempo-sync time sends. The two voice LFOs get a
    // pitch and have the flag off; the phaser's LFO gets hertz and has it on. Changing one side
    // alone would make the LFO run at a wrong speed.
    EXPECT_EQ(0, engine.m_pLFO1->hertzRate);
    EXPECT_EQ(0, engine.m_pLFO2->hertzRate);
    EXPECT_EQ(1, engine.m_pPhaserLFO->hertzRate);
    EXPECT_EQ(CModAddInt::kModeOrRetrigger, engine.m_pLFOSync->mode);
    EXPECT_EQ(-1, engine.m_pActiveVoices->shownActive);
    EXPECT_EQ(-1, engine.m_pActiveVoices->shownMaximum);
}

// Which output buffer the inputs read: the one connected last.
TEST(Graph, EachSignalInputReadsTheOutputConnectedToItLast)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    CModEngine& e = engine;
    struct Read
    {
        CModBase* reader;
        const char* input;
        // A null source means that the input is expected to be unconnected.
        CModBase* source;
        const char* output;
    };
    // The expected wires that exist once. The effects follow one another as distortion, phaser,
    // chorus, equalizer, reverb, echo and compressor; left and right are sampled in turn along the
    // way. Feedback delay 7 has a null source here since only module 0 carries the LFO rates.
    std::vector<Read> reads = {
        {e.m_pLFO1, "Pitch", e.m_pAddLFO1Pitch, "Output"},
        {e.m_pLFO2, "Pitch", e.m_pAddLFO2Pitch, "Output"},
        {e.m_pLFO1, "Offset", e.m_pKnob->GetModule(60), "Output"},
        {e.m_pLFO2, "Volume", e.m_pConst1, "Output"},
        {e.m_pSyncLFO1Rate, "Value", e.m_pKnob->GetModule(61), "Output"},
        {e.m_pSyncDelayLeft, "Value", e.m_pKnob->GetModule(32), "Output"},
        {e.m_pSyncPhaserRate, "Tempo", e.m_pKnob->GetModule(245), "Output"},
        // The voices' sum through the chain to the output and the meter.
        {e.m_pDistortion, "InputL", e.m_pAddPoly2Mono->GetModule(0), "Output"},
        {e.m_pDistortion, "InputR", e.m_pAddPoly2Mono->GetModule(1), "Output"},
        {e.m_pDistortion, "Amount", e.m_pAddDistAmount, "Output"},
        {e.m_pDistortion, "DryWet", e.m_pKnob->GetModule(36), "Output"},
        {e.m_pPhaser, "InputR", e.m_pDistortion, "OutputR"},
        {e.m_pPhaser, "CenterFreq", e.m_pAddPhaserFreq, "Output"},
        {e.m_pPhaser, "Depth", e.m_pKnob->GetModule(130), "Output"},
        {e.m_pPhaserLFO, "Volume", e.m_pKnob->GetModule(132), "Output"},
        {e.m_pPhaserLFO, "Offset", e.m_pConst0, "Output"},
        {e.m_pPhaserLFO, "Pitch", e.m_pSyncPhaserRate, "Output"},
        {e.m_pChorus, "InputL", e.m_pPhaser, "OutputL"},
        {e.m_pChorus, "Amp", e.m_pKnob->GetModule(15), "Output"},
        {e.m_pEQ, "InputR", e.m_pChorus, "OutputR"},
        {e.m_pEQ, "TrebleFreq", e.m_pKnob->GetModule(41), "Output"},
        {e.m_pReverb, "InputL", e.m_pEQ, "OutputL"},
        {e.m_pReverb, "PreDelay", e.m_pKnob->GetModule(144), "Output"},
        {e.m_pEcho, "InputR", e.m_pReverb, "OutputR"},
        {e.m_pEcho, "DelayL", e.m_pSyncDelayLeft, "Output"},
        {e.m_pEcho, "HPFreq", e.m_pKnob->GetModule(28), "Output"},
        {e.m_pEcho, "LPFreq", e.m_pKnob->GetModule(27), "Output"},
        {e.m_pCompressor, "InputL", e.m_pEcho, "OutputL"},
        {e.m_pCompressor, "Gain", e.m_pKnob->GetModule(68), "Output"},
        {e.m_pCompressor, "Threshold", e.m_pKnob->GetModule(24), "Output"},
        {e.m_pOutput, "InputL", e.m_pCompressor, "OutputL"},
        {e.m_pOutput, "InputR", e.m_pCompressor, "OutputR"},
        {e.m_pVUMeter, "InputL", e.m_pCompressor, "OutputL"},
        {e.m_pVUMeter, "InputR", e.m_pCompressor, "OutputR"},
        // The global sums: distortion amount and phaser centre, knob first; the LFO rates with
        // the delayed matrix rates last; the arpeggiator's step time.
        {e.m_pAddDistAmount, "Input1", e.m_pKnob->GetModule(35), "Output"},
        {e.m_pAddDistAmount, "Input2", e.m_pP2MDistAmountMono, "Output"},
        {e.m_pAddPhaserFreq, "Input1", e.m_pKnob->GetModule(129), "Output"},
        {e.m_pAddPhaserFreq, "Input2", e.m_pP2MPhaserFreqMono, "Output"},
        {e.m_pAddPhaserFreq, "Input3", e.m_pPhaserLFO, "Output"},
        {e.m_pAddLFO1Pitch, "Input1", e.m_pSyncLFO1Rate, "Output"},
        {e.m_pAddLFO1Pitch, "Input2", e.m_pFdbkDelay->GetModule(0), "Output1"},
        {e.m_pAddLFO2Pitch, "Input2", e.m_pFdbkDelay->GetModule(0), "Output3"},
        {e.m_pFdbkDelay->GetModule(0), "Input1", e.m_pP2MLFO1RateMono, "Output"},
        {e.m_pFdbkDelay->GetModule(0), "Input3", e.m_pP2MLFO2RateMono, "Output"},
        {e.m_pFdbkDelay->GetModule(7), "Input1", nullptr, nullptr},
        {e.m_pArp, "Time", e.m_pSyncArpTime, "Output"},
        {e.m_pArp, "Length", e.m_pKnob->GetModule(8), "Output"},
    };
    // The first and the last voice stand for all 32; a loop that starts late or ends early would
    // miss one of them.
    for (int32_t v : {0, 31})
    {
        // Takes the current voice's module out of a container of whatever type and returns it as
        // the base class, so modules of different classes fit in one table.
        const auto m = [v](auto* container) { return static_cast<CModBase*>(container->GetModule(v)); };
        const std::vector<Read> voice = {
            {m(e.m_pPitch), "Input1", m(e.m_pPorta), "Pitch"},
            {m(e.m_pPitch), "Input2", e.m_pKnob->GetModule(137), "Output"},
            {m(e.m_pADSR1), "Gate", m(e.m_pPorta), "Gate"},
            {m(e.m_pADSR3), "Sustain", e.m_pKnob->GetModule(74), "Output"},
            {m(e.m_pADSR4), "Release", e.m_pKnob->GetModule(77), "Output"},
            {m(e.m_pMultLFO1Gain), "Input1", e.m_pLFO1, "Output"},
            {m(e.m_pMultLFO1Gain), "Input2", m(e.m_pAddLFO1Volume), "Output"},
            {m(e.m_pMultLFO2Gain), "Input1", e.m_pLFO2, "Output"},
            {m(e.m_pOscA1), "Pitch", m(e.m_pAddOscA1Pitch), "Output"},
            {m(e.m_pOscA2), "Volume", m(e.m_pAddOscA2Volume), "Output"},
            {m(e.m_pOscB1), "Phase", m(e.m_pAddOscB1Phase), "Output"},
            {m(e.m_pOscB2), "Pan", m(e.m_pAddOscB2Pan), "Output"},
            {m(e.m_pOscA2), "ADSR", m(e.m_pADSR1), "Output"},
            {m(e.m_pOscB1), "ADSR", m(e.m_pADSR2), "Output"},
            {m(e.m_pOscB1), "GateSync", m(e.m_pPorta), "Gate"},
            {m(e.m_pOscA1), "Invert", e.m_pKnob->GetModule(83), "Output"},
            {m(e.m_pOscB1), "Retrigger", e.m_pKnob->GetModule(112), "Output"},
            {m(e.m_pOscB2), "Stereo", e.m_pKnob->GetModule(125), "Output"},
            {m(e.m_pFilter), "Input1 L", m(e.m_pAddOscAL), "Output"},
            {m(e.m_pFilter), "Input1 R", m(e.m_pAddOscAR), "Output"},
            {m(e.m_pFilter), "Input2 L", m(e.m_pAddOscBL), "Output"},
            {m(e.m_pFilter), "Input2 R", m(e.m_pAddOscBR), "Output"},
            {m(e.m_pFilter), "Cutoff1", m(e.m_pAddFilterACutoff), "Output"},
            {m(e.m_pFilter), "Cutoff2", m(e.m_pAddFilterBCutoff), "Output"},
            // The resonance sums, not the resonance knobs connected before them.
            {m(e.m_pFilter), "Resonance1", m(e.m_pAddFilterAReso), "Output"},
            {m(e.m_pFilter), "Resonance2", m(e.m_pAddFilterBReso), "Output"},
            {m(e.m_pFilter), "Gain1", m(e.m_pADSR1), "Output"},
            {m(e.m_pFilter), "Gain2", m(e.m_pADSR2), "Output"},
            {m(e.m_pFilter), "Vol1", m(e.m_pAddMixA), "Output"},
            {m(e.m_pFilter), "Vol2", m(e.m_pAddMixB), "Output"},
            {m(e.m_pFilter), "Drive2", e.m_pKnob->GetModule(49), "Output"},
            {m(e.m_pFilter), "GateSync", m(e.m_pPorta), "Gate"},
            {m(e.m_pKeyTrackHandler), "Input1", e.m_pKnob->GetModule(55), "Output"},
            {m(e.m_pKeyTrackHandler), "Input2", m(e.m_pPitch), "Output"},
            {m(e.m_pModMatrix), "In1", m(e.m_pPorta), "Velocity"},
            {m(e.m_pModMatrix), "In2", e.m_pKnob->GetModule(79), "Output"},
            {m(e.m_pModMatrix), "In3", m(e.m_pPitch), "Output"},
            {m(e.m_pModMatrix), "In7", m(e.m_pADSR4), "Output"},
            {m(e.m_pModMatrix), "In8", m(e.m_pMultLFO1Gain), "Output"},
            {m(e.m_pModMatrix), "In9", m(e.m_pMultLFO2Gain), "Output"},
            {m(e.m_pModMatrix), "In10", e.m_pKnob->GetModule(244), "Output"},
            {m(e.m_pModMatrix), "In11", e.m_pArp, "StepOut"},
            {m(e.m_pModMatrix), "In12", nullptr, nullptr}, // nothing: the silence
            {m(e.m_pModMatrix), "Vol8", e.m_pKnob->GetModule(204), "Output"},
            {m(e.m_pModMatrix), "Vol11", e.m_pKnob->GetModule(211), "Output"},
            {m(e.m_pModMatrix), "Vol13", e.m_pKnob->GetModule(208), "Output"},
            {m(e.m_pP2MPhaserFreq), "Input", m(e.m_pModMatrix), "Out19"},
            {m(e.m_pP2MLFO1Rate), "Input", m(e.m_pModMatrix), "Out23"},
            {m(e.m_pP2MLFO2Rate), "Input", m(e.m_pModMatrix), "Out25"},
            {m(e.m_pP2MDistAmount), "Input", m(e.m_pModMatrix), "Out27"},
            {m(e.m_pFdbkDelay), "Input2", m(e.m_pModMatrix), "Out24"},
            {m(e.m_pFdbkDelay), "Input4", m(e.m_pModMatrix), "Out26"},
        };
        reads.insert(reads.end(), voice.begin(), voice.end());
        // The delay hands on the buffer it was given instead of copying samples, so the reduced
        // LFO rate and the delay's output are one and the same memory. This holds for module 0,
        // where the rates of all voices have already been brought together.
        EXPECT_EQ(OutputBuffer(e.m_pP2MLFO1RateMono, "Output"),
                  OutputBuffer(e.m_pFdbkDelay->GetModule(0), "Output1"));
        EXPECT_EQ(OutputBuffer(e.m_pP2MLFO2RateMono, "Output"),
                  OutputBuffer(e.m_pFdbkDelay->GetModule(0), "Output3"));
        // The feedback delays were prepared after the matrix was wired: each output passes on
        // the buffer the matrix writes into its input, to the voice's LFO gain sums.
        EXPECT_EQ(OutputBuffer(m(e.m_pModMatrix), "Out24"), OutputBuffer(m(e.m_pFdbkDelay), "Output2"));
        EXPECT_EQ(OutputBuffer(m(e.m_pModMatrix), "Out26"), OutputBuffer(m(e.m_pFdbkDelay), "Output4"));
        // Follows from the two checks above: the gain sums are connected to the delay but end up
        // with the matrix's own buffer. If the delays were prepared before the matrix was wired,
        // they would pass on whatever buffer their inputs had then.
        EXPECT_EQ(OutputBuffer(m(e.m_pModMatrix), "Out24"), InputBuffer(m(e.m_pAddLFO1Volume), "Input2"));
        EXPECT_EQ(OutputBuffer(m(e.m_pModMatrix), "Out26"), InputBuffer(m(e.m_pAddLFO2Volume), "Input2"));
    }
    for (const Read& r : reads)
    {
        // An unconnected input points to a shared buffer of silence and not to null, so a module
        // can read its inputs without testing for a connection.
        const float* expected =
            r.source != nullptr ? OutputBuffer(r.source, r.output) : engine.m_pSilentBuffer;
        EXPECT_EQ(expected, InputBuffer(r.reader, r.input)) << r.reader->name << " \"" << r.input << "\"";
    }
}

// The targets of an output's connections, in the order it sends to them.
std::vector<CModPort*> Targets(CModBase* module, const char* output)
{
    std::vector<CModPort*> targets;
    // Follows the linked list from its first node. The result is empty for an output that nothing
    // is connected to, and its order is the order in which events leave the output.
    for (const PortConnection* node = PortByName(module, output, kPortOutput)->first; node != nullptr;
         node = node->next)
        targets.push_back(node->target);
    return targets;
}

// Checks the sequence of the connections, which the buffer comparison above cannot see. It matters
// where events are sent to several modules and where an input is connected twice.
TEST(Graph, OutputsSendInTheOrderTheirRowsAreMade)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    // A resonance knob reaches every filter's input first, then every resonance sum.
    const std::vector<CModPort*> reso = Targets(engine.m_pKnob->GetModule(45), "Output");
    // Two rounds over 32 voices. The size has to be asserted before the loop, since that reads up
    // to index 63.
    ASSERT_EQ(64u, reso.size());
    for (int32_t v = 0; v < 32; ++v)
    {
        // Targets 0 to 31 are the filters and 32 to 63 the sums. The knob's direct wire to the
        // filter is later replaced by the sum's output as the buffer the filter reads, but the
        // connection stays in the knob's list.
        EXPECT_EQ(engine.m_pFilter->GetModule(v), reso[v]->owner);
        EXPECT_STREQ("Resonance1", reso[v]->name);
        EXPECT_EQ(engine.m_pAddFilterAReso->GetModule(v), reso[32 + v]->owner);
        EXPECT_STREQ("Input1", reso[32 + v]->name);
    }
    // "FilterCtl Cutoff": every A sum (its second input), then every B sum.
    const std::vector<CModPort*> cutoff = Targets(engine.m_pKnob->GetModule(54), "Output");
    ASSERT_EQ(64u, cutoff.size());
    EXPECT_EQ(engine.m_pAddFilterACutoff->GetModule(0), cutoff[0]->owner);
    EXPECT_STREQ("Input2", cutoff[0]->name);
    // The last index is voice 31 of the second round, so the A sums take the first 32 places and
    // the B sums the rest.
    EXPECT_EQ(engine.m_pAddFilterBCutoff->GetModule(31), cutoff[63]->owner);

    // Each voice's amplitude envelopes: its gate first, then the counter; 64 in all.
    int32_t counted = 0;
    for (int32_t v = 0; v < 32; ++v)
        for (auto [adsr, input] : {std::pair{engine.m_pADSR1, "ADSR1"}, std::pair{engine.m_pADSR2, "ADSR2"}})
        {
            const std::vector<CModPort*> active = Targets(adsr->GetModule(v), "Active");
            // The count is exact: an envelope's active state goes to its voice's gate and to the
            // counter, and to nothing else.
            ASSERT_EQ(2u, active.size());
            EXPECT_EQ(engine.m_pVoiceOnOff->GetModule(v), active[0]->owner);
            EXPECT_EQ(engine.m_pActiveVoices, active[1]->owner);
            EXPECT_STREQ(input, active[1]->name);
            ++counted;
        }
    EXPECT_EQ(64, counted);
    // The pitch of each voice: its oscillators' sums, the key tracking, the matrix, in that order.
    const std::vector<CModPort*> pitch = Targets(engine.m_pPitch->GetModule(9), "Output");
    const std::vector<CModBase*> pitchReaders = {
        engine.m_pAddOscA1Pitch->GetModule(9),   engine.m_pAddOscA2Pitch->GetModule(9),
        engine.m_pAddOscB1Pitch->GetModule(9),   engine.m_pAddOscB2Pitch->GetModule(9),
        engine.m_pKeyTrackHandler->GetModule(9), engine.m_pModMatrix->GetModule(9)};
    // The loop below indexes both lists with one counter, so they must have the same length first.
    ASSERT_EQ(pitchReaders.size(), pitch.size());
    for (size_t i = 0; i < pitch.size(); ++i)
        EXPECT_EQ(pitchReaders[i], pitch[i]->owner) << i;
    // Every oscillator sum's inputs: the pitch first, then octave, note and fine, then the matrix.
    EXPECT_EQ(6, engine.m_pAddOscB2Pitch->GetModule(0)->dynamicCount);
    EXPECT_EQ(3, engine.m_pAddOscA1Volume->GetModule(0)->dynamicCount);
    EXPECT_EQ(3, engine.m_pAddMixB->GetModule(0)->dynamicCount);
}

// Engine set up for a destination test: slot 9 ("Misc1A", first destination) takes the mod
// wheel at 0.8 with an amount of 0.5, so a routed destination carries 0.4.
void RouteModWheel(CModEngine& engine)
{
    // Twelve sources share the travel, so 2.5 / 12 lies in the middle of the third part and gives
    // 2 with no risk from rounding at an edge.
    engine.ApplyParameter(0, 207, 2.5f / 12.0f); // "xModMisc1A Source": 2, "ModWheel"
    // An amount knob has scale 2 and offset -1, so 0.75 gives 0.5; a value of 0.5 would switch the
    // route off in effect.
    engine.ApplyParameter(0, 205, 0.75f);        // "xModMisc1A Dest1Am": 0.5
    engine.ApplyParameter(0, 79, 0.8f);          // "ModWheel"
}

// Moves one matrix slot through every destination number and, at each stop, looks at every place a
// destination can arrive. Checking all of them and not just the wanted ones is what finds a wire
// too many.
TEST(Graph, EachMatrixDestinationReachesItsTargetsAndNothingElse)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    CModEngine& e = engine;
    struct Observed
    {
        const char* name;
        std::function<float(int32_t voice)> value;
    };
    // The observers read the last sample of the latest block, when the values have settled. A sum
    // is read at its output, so the whole path through its matrix inputs is included.
    const auto sum = [](CProcessHandler<CModMultiAddDyn>* adders)
    { return [adders](int32_t v) { return adders->GetModule(v)->output[127]; }; };
    // The reducers are read at their input, because only there is the signal still separate for
    // each voice.
    const auto reducer = [](CProcessHandler<CModPoly2Mono>* p2m)
    { return [p2m](int32_t v) { return p2m->GetModule(v)->input[127]; }; };
    // The index counts from 0 while the port names count from 1: 1 is "Input2", the LFO 1 gain,
    // and 3 is "Input4", the LFO 2 gain.
    const auto delay = [&e](int32_t input)
    { return [&e, input](int32_t v) { return e.m_pFdbkDelay->GetModule(v)->inputs[input][127]; }; };
    const Observed observed[] = {
        {"AddOscA1Volume", sum(e.m_pAddOscA1Volume)},
        {"AddOscA2Volume", sum(e.m_pAddOscA2Volume)},
        {"AddOscB1Volume", sum(e.m_pAddOscB1Volume)},
        {"AddOscB2Volume", sum(e.m_pAddOscB2Volume)},
        {"AddOscA1Pitch", sum(e.m_pAddOscA1Pitch)},
        {"AddOscA2Pitch", sum(e.m_pAddOscA2Pitch)},
        {"AddOscB1Pitch", sum(e.m_pAddOscB1Pitch)},
        {"AddOscB2Pitch", sum(e.m_pAddOscB2Pitch)},
        {"AddOscA1Phase", sum(e.m_pAddOscA1Phase)},
        {"AddOscA2Phase", sum(e.m_pAddOscA2Phase)},
        {"AddOscB1Phase", sum(e.m_pAddOscB1Phase)},
        {"AddOscB2Phase", sum(e.m_pAddOscB2Phase)},
        {"AddOscA1Pan", sum(e.m_pAddOscA1Pan)},
        {"AddOscA2Pan", sum(e.m_pAddOscA2Pan)},
        {"AddOscB1Pan", sum(e.m_pAddOscB1Pan)},
        {"AddOscB2Pan", sum(e.m_pAddOscB2Pan)},
        {"AddFilterACutoff", sum(e.m_pAddFilterACutoff)},
        {"AddFilterBCutoff", sum(e.m_pAddFilterBCutoff)},
        {"AddFilterAReso", sum(e.m_pAddFilterAReso)},
        {"AddFilterBReso", sum(e.m_pAddFilterBReso)},
        {"AddMixA", sum(e.m_pAddMixA)},
        {"AddMixB", sum(e.m_pAddMixB)},
        {"AddLFO1Volume", sum(e.m_pAddLFO1Volume)},
        {"AddLFO2Volume", sum(e.m_pAddLFO2Volume)},
        {"P2MPhaserFreq", reducer(e.m_pP2MPhaserFreq)},
        {"P2MLFO1Rate", reducer(e.m_pP2MLFO1Rate)},
        {"P2MLFO2Rate", reducer(e.m_pP2MLFO2Rate)},
        {"P2MDistAmount", reducer(e.m_pP2MDistAmount)},
        {"LFO1Gain delay", delay(1)},
        {"LFO2Gain delay", delay(3)},
    };
    // The destinations by number, as the parameter display names them.
    const std::vector<std::set<std::string>> routes = {
        {},                                                                       // none
        {"AddOscA1Volume", "AddOscA2Volume"},                                     // "Volume A"
        {"AddOscB1Volume", "AddOscB2Volume"},                                     // "Volume B"
        {"AddOscA1Volume", "AddOscA2Volume", "AddOscB1Volume", "AddOscB2Volume"}, // "VolumeAB"
        {"AddOscA1Pitch", "AddOscA2Pitch"},                                       // "Pitch A"
        {"AddOscB1Pitch", "AddOscB2Pitch"},                                       // "Pitch B"
        {"AddOscA1Pitch", "AddOscA2Pitch", "AddOscB1Pitch", "AddOscB2Pitch"},     // "Pitch AB"
        {"AddOscA1Phase", "AddOscA2Phase"},                                       // "Phase A"
        {"AddOscB1Phase", "AddOscB2Phase"},                                       // "Phase B"
        {"AddOscA1Phase", "AddOscA2Phase", "AddOscB1Phase", "AddOscB2Phase"},     // "Phase AB"
        {"AddOscA1Pan", "AddOscA2Pan"},                                           // "Pan A"
        {"AddOscB1Pan", "AddOscB2Pan"},                                           // "Pan B"
        {"AddOscA1Pan", "AddOscA2Pan", "AddOscB1Pan", "AddOscB2Pan"},             // "Pan AB"
        {"AddFilterACutoff"},                                                     // "Cutoff A"
        {"AddFilterBCutoff"},                                                     // "Cutoff B"
        {"AddFilterACutoff", "AddFilterBCutoff"},                                 // "CutoffAB"
        {"AddFilterAReso"},                                                       // "Reso A"
        {"AddFilterBReso"},                                                       // "Reso B"
        {"AddFilterAReso", "AddFilterBReso"},                                     // "Reso AB"
        {"P2MPhaserFreq"},                                                        // "PhsrFreq"
        {"AddMixA"},                                                              // "Mix A"
        {"AddMixB"},                                                              // "Mix B"
        {"AddMixA", "AddMixB"},                                                   // "Mix AB"
        {"P2MLFO1Rate"},                                                          // "LFO1Rate"
        {"LFO1Gain delay", "AddLFO1Volume"},                                      // "LFO1Gain"
        {"P2MLFO2Rate"},                                                          // "LFO2Rate"
        {"LFO2Gain delay", "AddLFO2Volume"},                                      // "LFO2Gain"
        {"P2MDistAmount"},                                                        // "DistAmnt"
        {},
        {},
        {},
        {},
        {}, // 28 ... 32: not wired
    };
    // Nothing else is sent to this engine but the destination. The other inputs of the sums
    // therefore stay at 0, and a sum shows either exactly the routed 0.4 or 0.
    RouteModWheel(engine);
    // Every destination in turn, and back to none: the one left goes back to 0. Three blocks
    // are enough for the LFO gains, which reach their sums through the feedback delays one
    // block late.
    std::vector<int32_t> order;
    // Runs through all 33 positions of the selector, including 28 to 32, for which nothing at all
    // may change.
    for (int32_t d = 0; d <= 32; ++d)
        order.push_back(d);
    order.push_back(0);
    for (int32_t d : order)
    {
        // Aims at the middle of the wanted part. Destination 13 is sent as 13.5 / 33, about 0.409,
        // and comes back as 13.
        engine.ApplyParameter(0, 233, (static_cast<float>(d) + 0.5f) / 33.0f); // "yModMisc1A Dest1"
        RenderBlocks(engine, 3);
        // Slot 9 has index 8, and its destination knob is 225 + 8 = 233. Asserting the number
        // first keeps a wrong selection from being reported as a long series of wrong wires.
        ASSERT_EQ(d, engine.m_pModMatrix->GetModule(0)->slots[8].destSelect);
        for (const Observed& o : observed)
            for (int32_t v : {0, 13, 31})
                EXPECT_FLOAT_EQ(routes[d].count(o.name) != 0 ? 0.4f : 0.0f, o.value(v))
                    << "destination " << d << ", " << o.name << " of voice " << v;
    }
}

// Sets four different tunings and a bend, plays two notes and compares each oscillator's pitch
// input, sample by sample, with the sum worked out by hand. Differing tunings make sure that a
// knob wired to the wrong oscillator is noticed.
TEST(Graph, AnOscillatorsPitchIsTheVoicePitchWithTheBendAndItsTuningKnobs)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendSinePartA(engine);
    // The range selector starts at 1, not 0: 1.5 / 24 falls in the second of 24 parts and gives 2.
    engine.ApplyParameter(0, 138, 1.5f / 24.0f); // "PitchBend Range": 2 semitones
    engine.ApplyParameter(0, 137, 0.75f);        // "PitchBend": half of it up
    // Pitch is counted in units where an octave is 0.1, so a semitone is 1 / 120. Half of a range
    // of 2 semitones is 1 semitone.
    const float bend = 1.0f / 120.0f;
    struct Oscillator
    {
        CProcessHandler<CModOsc>* oscillators;
        int32_t b; // its first knob
    };
    const Oscillator oscillators[] = {
        {engine.m_pOscA1, 81}, {engine.m_pOscA2, 93}, {engine.m_pOscB1, 105}, {engine.m_pOscB2, 117}};
    // Octave, note and fine of each oscillator, and the pitch offsets they come to.
    const struct
    {
        // The octave has 7 positions centred on the fourth, and the note has 15 centred on the
        // eighth. In the first row 4.5 / 7 gives position 4, one octave up, and 8.5 / 15 gives
        // position 8, one semitone up. Fine runs from -1 to 1 semitone, so 0.75 adds half a
        // semitone.
        float octave, note, fine;
        float offset;
    } tunings[4] = {
        {4.5f / 7.0f, 8.5f / 15.0f, 0.75f, 0.1f + 1.0f / 120.0f + 0.5f / 120.0f},
        {0.0f, 1.0f, 0.5f, -0.3f + 7.0f / 120.0f},
        {1.0f, 0.0f, 0.0f, 0.3f - 7.0f / 120.0f - 1.0f / 120.0f},
        {2.5f / 7.0f, 5.5f / 15.0f, 1.0f, -0.1f - 2.0f / 120.0f + 1.0f / 120.0f},
    };
    for (int32_t i = 0; i < 4; ++i)
    {
        // The knobs of the four oscillators are laid out alike, 12 apart, so one offset from the
        // first knob finds the same control in each of them.
        engine.ApplyParameter(0, oscillators[i].b + 4, tunings[i].octave);
        engine.ApplyParameter(0, oscillators[i].b + 3, tunings[i].note);
        engine.ApplyParameter(0, oscillators[i].b + 1, tunings[i].fine);
    }
    // Lets the tunings and the bend act before the notes start, so the notes begin with them in
    // place.
    RenderBlocks(engine, 1);
    engine.m_pVoiceMan->HandleMidiEvent(40, NoteOn(64));
    engine.m_pVoiceMan->HandleMidiEvent(40, NoteOn(71));
    // The notes start at sample 40 of the first of these blocks. The comparison covers all 128
    // samples of the last block, where the pitches have to be steady.
    RenderBlocks(engine, 3);
    for (int32_t note : {64, 71})
    {
        const int32_t slot = SlotOf(engine, note);
        ASSERT_GE(slot, 0);
        const float* voicePitch = engine.m_pPorta->GetModule(slot)->pitch;
        // The portamento module gives the bare note pitch, without bend or tuning: note 69 is 0.5
        // and note 64 is 55 / 120.
        EXPECT_FLOAT_EQ((static_cast<float>(note) - 9.0f) / 120.0f, voicePitch[0]);
        // For note 64 on the first oscillator the sum is 55 for the note, 1 for the bend, 12 for
        // the octave, 1 for the note knob and 0.5 for fine, so 69.5 / 120 or about 0.579. The
        // small tolerance allows for the additions being rounded in a different order.
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t k = 0; k < 128; ++k)
                ASSERT_NEAR(voicePitch[k] + bend + tunings[i].offset,
                            oscillators[i].oscillators->GetModule(slot)->pitch[k], 1e-6f)
                    << "note " << note << ", oscillator " << i << " at " << k;
    }
}

// Sends one filter knob at a time to a new engine and checks all four filter inputs, both for
// arrival and for leaving the others alone. The second half does the same for key tracking, which
// depends on the voice.
TEST(Graph, FilterKnobsMoveTheCutoffsAndResonancesTheyAreFor)
{
    struct Case
    {
        int32_t knob;
        float value;
        // What reaches "Cutoff1", "Cutoff2", "Resonance1", "Resonance2".
        bool cutoff1, cutoff2, reso1, reso2;
    };
    const Case cases[] = {
        {42, 1.0f, true, false, false, false},  // "Filter A Cutoff"
        {48, 0.7f, false, true, false, false},  // "Filter B Cutoff"
        {54, 0.5f, true, true, false, false},   // "FilterCtl Cutoff"
        {45, 0.5f, false, false, true, false},  // "Filter A Reso"
        {51, 0.25f, false, false, false, true}, // "Filter B Reso"
        {56, 0.75f, false, false, true, true},  // "FilterCtl Reso"
    };
    for (const Case& c : cases)
    {
        // A new engine for each case, so no value from an earlier knob is left in the sums.
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        engine.ApplyParameter(0, c.knob, c.value);
        // The first value sent to a new engine has fully arrived after these few blocks. A later
        // change glides and needs many more, as the LFO gain test shows with its 80.
        RenderBlocks(engine, 3);
        const CModKnob* knob = engine.m_pKnob->GetModule(c.knob);
        // "Filter A Cutoff" at 1.0 sends 1.438 - 0.378 = 1.06.
        const float sent = knob->scale * c.value + knob->offset;
        for (int32_t v : {0, 31})
        {
            const CModFilter* filter = engine.m_pFilter->GetModule(v);
            // The expected 0 also shows that a knob which has not been sent a value gives 0 and
            // not its offset: the cutoff knobs have an offset of -0.378, yet the untouched ones
            // add nothing here.
            EXPECT_FLOAT_EQ(c.cutoff1 ? sent : 0.0f, filter->cutoff1[127]) << c.knob;
            EXPECT_FLOAT_EQ(c.cutoff2 ? sent : 0.0f, filter->cutoff2[127]) << c.knob;
            EXPECT_FLOAT_EQ(c.reso1 ? sent : 0.0f, filter->resonance1[127]) << c.knob;
            EXPECT_FLOAT_EQ(c.reso2 ? sent : 0.0f, filter->resonance2[127]) << c.knob;
        }
    }

    // Key tracking: the voice's pitch times "FilterCtl KeyTrk", into both cutoffs of that voice.
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendSinePartA(engine);
    engine.ApplyParameter(0, 55, 0.5f);
    engine.m_pVoiceMan->HandleMidiEvent(0, NoteOn(69));
    RenderBlocks(engine, 3);
    const int32_t slot = SlotOf(engine, 69);
    ASSERT_GE(slot, 0);
    // Goes over all 32 voices, because tracking must follow the pitch of its own voice. Silent
    // voices have pitch 0, so their product is 0 in both cutoffs.
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
    {
        const float expected = v == slot ? 0.25f : 0.0f; // 0.5 x note 69's pitch 0.5
        EXPECT_FLOAT_EQ(expected, engine.m_pFilter->GetModule(v)->cutoff1[127]) << v;
        EXPECT_FLOAT_EQ(expected, engine.m_pFilter->GetModule(v)->cutoff2[127]) << v;
    }
}

// Plays two notes with both LFOs running and turns up one gain. The chosen LFO must appear in the
// sounding voices at that gain, be 0 in the silent ones, and the other LFO must stay at 0
// everywhere.
TEST(Graph, AnLfoGainKnobSetsThatLfosLevelInEverySoundingVoice)
{
    struct Case
    {
        int32_t gainKnob;
        // Pointers to members and not to modules, because every case creates its own engine after
        // the table has been written.
        CModLFO* CModEngine::*lfo;
        CProcessHandler<CModMult2>* CModEngine::*gains;
        CProcessHandler<CModMult2>* CModEngine::*others;
    };
    const Case cases[] = {
        {59, &CModEngine::m_pLFO1, &CModEngine::m_pMultLFO1Gain, &CModEngine::m_pMultLFO2Gain},
        {64, &CModEngine::m_pLFO2, &CModEngine::m_pMultLFO2Gain, &CModEngine::m_pMultLFO1Gain},
    };
    for (const Case& c : cases)
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        synthtest::SendSinePartA(engine);
        engine.ApplyParameter(0, 62, 0.0f); // both LFOs sines
        engine.ApplyParameter(0, 67, 0.0f);
        // The gain knob has scale 0.5, so its full travel is a gain of 0.5. The other LFO's gain
        // is left unsent, which keeps its level at 0.
        engine.ApplyParameter(0, c.gainKnob, 1.0f); // a gain of 0.5
        // Both LFOs run, as the matrix would switch them on.
        for (CModLFO* lfo : {engine.m_pLFO1, engine.m_pLFO2})
            lfo->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModLFO::kOnOff);
        engine.m_pVoiceMan->HandleMidiEvent(0, NoteOn(60));
        engine.m_pVoiceMan->HandleMidiEvent(0, NoteOn(67));
        // The voice manager assigns the slots while handling the event, so they can be looked up
        // before anything is rendered.
        const int32_t slots[2] = {SlotOf(engine, 60), SlotOf(engine, 67)};
        // This points to the LFO's output buffer, which each block overwrites. The check therefore
        // compares the latest block of the LFO with the latest block of the voices, and must run
        // after rendering.
        const float* lfo = (engine.*c.lfo)->output;
        const auto check = [&](float gain, const char* when)
        {
            for (int32_t v = 0; v < CModEngine::kVoices; ++v)
            {
                const bool sounds = v == slots[0] || v == slots[1];
                const float* level = (engine.*c.gains)->GetModule(v)->output;
                const float* other = (engine.*c.others)->GetModule(v)->output;
                // Every ninth sample, 0 to 126, is enough to follow the curve.
                for (int32_t k = 0; k < 128; k += 9)
                {
                    ASSERT_FLOAT_EQ(sounds ? gain * lfo[k] : 0.0f, level[k]) << when << ", voice " << v;
                    ASSERT_EQ(0.0f, other[k]) << when << ", voice " << v;
                }
            }
        };
        RenderBlocks(engine, 2);
        // Without this a dead LFO would pass, since the gain times 0 equals the 0 that the voices
        // would then give.
        ASSERT_NE(0.0f, lfo[100]);
        check(0.5f, "at 0.5");
        // A half of the travel times the scale of 0.5 gives the 0.25 checked below. The LFO was
        // not touched, so the change of level comes from the knob alone.
        engine.ApplyParameter(0, c.gainKnob, 0.5f);
        RenderBlocks(engine, 80); // the knob glides to its new value and rests there
        check(0.25f, "at 0.25");
    }
}

// Plays three notes and records each voice's filter output for half a second. The voices holding
// the notes must sound at the right frequency on both channels, and the remaining 29 must be
// silent to the last bit. Two sample rates show that the pitch does not depend on the rate.
TEST(Graph, ANoteSoundsOnlyInItsSlotsFilterAtItsPitch)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(rate, 128));
        synthtest::SendSinePartA(engine);
        RenderBlocks(engine, 1);
        const struct
        {
            int32_t note;
            double hertz;
        } notes[] = {{69, 440.0}, {57, 220.0}, {76, 659.255}};
        for (const auto& n : notes)
            engine.m_pVoiceMan->HandleMidiEvent(10, NoteOn(n.note));
        std::vector<std::vector<float>> left(CModEngine::kVoices), right(CModEngine::kVoices);
        // Renders whole blocks until half a second is covered, so the length is rounded up: 173
        // blocks or 22144 samples at 44100, and exactly 375 blocks at 96000.
        for (int64_t done = 0; done < static_cast<int64_t>(rate / 2); done += 128)
        {
            engine.ProcessSubBlock(0, 128);
            for (int32_t v = 0; v < CModEngine::kVoices; ++v)
            {
                const CModFilter* filter = engine.m_pFilter->GetModule(v);
                // The filter's buffers are reused by the next block, so their samples have to be
                // copied out each time.
                left[v].insert(left[v].end(), filter->outputL, filter->outputL + 128);
                right[v].insert(right[v].end(), filter->outputR, filter->outputR + 128);
            }
        }
        std::set<int32_t> sounding;
        for (const auto& n : notes)
        {
            const int32_t slot = SlotOf(engine, n.note);
            ASSERT_GE(slot, 0);
            sounding.insert(slot);
            // The tolerance is a thousandth of the frequency, 0.44 Hz for note 69, far less than
            // the distance to the next semitone.
            for (const std::vector<float>* channel : {&left[slot], &right[slot]})
                EXPECT_NEAR(n.hertz, synthtest::FrequencyByCrossings(*channel, rate, channel->size() / 2),
                            n.hertz * 1e-3)
                    << "note " << n.note << " at " << rate;
        }
        // Three entries mean three different slots; two notes sharing one would leave fewer in the
        // set.
        ASSERT_EQ(3u, sounding.size());
        for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        {
            if (sounding.count(v) != 0)
                continue;
            // Exactly 0 is required, not merely a small level, so the slightest leak from a
            // neighbouring voice would fail.
            for (size_t k = 0; k < left[v].size(); ++k)
                ASSERT_EQ(0.0f, left[v][k] + std::fabs(right[v][k])) << "voice " << v << " at " << k;
        }
    }
}

// Loads the whole graph with moving parameters and overlapping notes and counts allocations while
// it renders. All the preparation, which does allocate, is done before the counting starts.
TEST(Graph, RenderingTheWholeVoiceGraphAllocatesNothing)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::Timeline timeline;
    CModVoiceMan* voices = engine.m_pVoiceMan;
    // Every parameter at a value of its own, then moving: every oscillator with unison, every
    // filter type, and the matrix slots choosing every source and destination in turn.
    for (int32_t i = 0; i < CModEngine::kParameterCount; ++i)
    {
        // Spreads the start values over the range in steps of 0.01: parameter 3 gets 111 mod 101 =
        // 10, so 0.10. Being computed, they are the same in each run.
        const float first = static_cast<float>((i * 37) % 101) / 100.0f;
        timeline.At(0, [&engine, i, first](int32_t t) { engine.ApplyParameter(t, i, first); });
        for (int32_t step = 1; step < 6; ++step)
        {
            const float value = static_cast<float>((i * 53 + step * 29) % 97) / 96.0f;
            // Each parameter is moved five samples after the one before it, so the changes fall at
            // many different places within the blocks. Parameter 10 at step 2 gets 6 / 96 at
            // sample 6050.
            timeline.At(step * 3000 + i * 5,
                        [&engine, i, value](int32_t t) { engine.ApplyParameter(t, i, value); });
        }
    }
    // The modulators the matrix uses, as the parameter application switches them on.
    timeline.At(0,
                [&engine](int32_t t)
                {
                    // The matrix destinations and sources are moved by the parameters above, but
                    // envelopes 3 and 4, the LFOs and the arpeggiator's steps start off. Without
                    // these events their processing would not be covered.
                    for (CProcessHandler<CModADSR>* adsr : {engine.m_pADSR3, engine.m_pADSR4})
                        ScheduleOnEveryModule(adsr, "OnOff", 1);
                    for (CModLFO* lfo : {engine.m_pLFO1, engine.m_pLFO2})
                        lfo->ScheduleEvent(t, kActivityIdle, 1, 0.0f, CModLFO::kOnOff);
                    engine.m_pArp->ScheduleEvent(t, kActivityIdle, 1, 0.0f, CModArp::kStepOnOff);
                });
    for (int32_t n = 0; n < 20; ++n)
    {
        // The step of 7 within 48 notes makes all 20 notes different: 36, 43, 50 and so on, with
        // the eighth at 37.
        const int32_t note = 36 + (n * 7) % 48;
        timeline.At(100 + n * 700, [voices, note](int32_t t) { voices->HandleMidiEvent(t, NoteOn(note)); });
        // Each note lasts 1900 samples while a new one starts every 700, so two or three are held
        // at once in the middle of the run.
        timeline.At(2000 + n * 700,
                    [voices, note](int32_t t) { voices->HandleMidiEvent(t, synthtest::NoteOff(note)); });
    }
    synthtest::SubBlockClock clock(128, &timeline);
    float loudest = 0.0f;
    int32_t mostActive = 0;
    // Opened after the timeline and the clock are set up, since filling them allocates memory of
    // its own that must not be counted.
    testsupport::AllocationScope scope;
    // 300 blocks of 111 samples are 33300 samples, well past the last scheduled note-off at 15300.
    // A host block of 111 does not divide the engine's 128, so sub-blocks begin at changing
    // positions and vary in length.
    for (int32_t block = 0; block < 300; ++block)
        clock.HostBlock(111,
                        [&](int32_t start, int32_t count)
                        {
                            engine.ProcessSubBlock(start, count);
                            loudest = std::max(loudest, std::fabs(synthtest::VoicesLeft(engine, start)));
                            mostActive = std::max(mostActive, engine.m_pOscA1->activeCount);
                        });
    EXPECT_EQ(0, scope.allocations());
    // These two show that the run did real work: sound came out and several voices of the
    // oscillator were active together. A graph standing still would allocate nothing either.
    EXPECT_GT(loudest, 0.0f);
    EXPECT_GT(mostActive, 1);
}

// Builds, plays and destroys the graph 50 times in one engine and then destroys the engine,
// checking the live memory at both points.
TEST(Graph, FiftyBuildsAndTeardownsOfAPlayingGraphLeakNothing)
{
    // Another instance holds the tables of the rates, as in a host.
    CModEngine other;
    ASSERT_TRUE(other.Resume(44100.0f, 128));
    // Both rates used below are visited before the counting starts, so what is kept for them is
    // not taken for a leak of the engine under test.
    ASSERT_TRUE(other.Resume(48000.0f, 64));
    ASSERT_TRUE(other.Resume(44100.0f, 128));
    testsupport::AllocationScope scope;
    {
        CModEngine engine;
        for (int32_t i = 0; i < 50; ++i)
        {
            // Even rounds use 44100 with blocks of 128 and odd ones 48000 with blocks of 64, so
            // every build follows a teardown of a graph with other sizes.
            ASSERT_TRUE(engine.Resume(i % 2 == 0 ? 44100.0f : 48000.0f, i % 2 == 0 ? 128 : 64));
            synthtest::SendSinePartA(engine);
            // The first note runs through 60 to 71 and so never coincides with the 48 played next
            // to it.
            engine.m_pVoiceMan->HandleMidiEvent(0, NoteOn(60 + i % 12));
            engine.m_pVoiceMan->HandleMidiEvent(5, NoteOn(48));
            RenderBlocks(engine, 2);
            // Sounding voices and values still pending when the graph goes.
            engine.ApplyParameter(3, 42, 0.5f);
            // Together with the parameter before it this leaves events queued, as no block is
            // rendered after them. The teardown has to release them along with the voices that
            // still sound.
            engine.m_pVoiceMan->HandleMidiEvent(7, synthtest::NoteOff(48));
            engine.DestroyGraph();
            EXPECT_FALSE(engine.m_bBuilt);
        }
        // Checked while the engine still exists, so the memory must have been given back by
        // DestroyGraph itself and not just by the destructor, which the second check covers.
        EXPECT_EQ(0, scope.live());
    }
    EXPECT_EQ(0, scope.live());
}

// The wiring rows themselves, on a rig: each form joins the ends it is for, and a row whose
// ends do not fit it fails like an unknown port name.
TEST(GraphWiring, EachFormMakesItsConnectionsAndAWrongRowFails)
{
    synthtest::ModuleRig rig(16, 44100.0f);
    auto knob = rig.Make<CModKnob>("Knob", 0);
    auto pitches = rig.MakeContainer<CModAdd2>("Pitch", 3);
    auto sums = rig.MakeContainer<CModMultiAddDyn>("Sum", 3);
    auto adders = rig.MakeContainer<CModAdd2>("Add", 3);

    // Rows are carried out in order, and a new input takes the next free number. The knob's row
    // comes before the pitches' row, so the knob is "Input1" and the pitch "Input2" of each sum;
    // the single row after them gives the middle sum a third.
    Connect({
        {knob.get(), "Output", pitches.get(), "Input2", kAll},
        {pitches.get(), "Output", adders.get(), "Input1", kVoice},
        {knob.get(), "Output", sums.get(), kNew, kAll},
        {pitches.get(), "Output", sums.get(), kNew, kVoice},
        {knob.get(), "Output", sums->GetModule(1), kNew, kSingle},
        {adders->GetModule(2), "Output", pitches->GetModule(0), "Input1", kSingle},
    });
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(knob->output, pitches->GetModule(i)->input2);
        EXPECT_EQ(pitches->GetModule(i)->output, adders->GetModule(i)->input1);
        CModMultiAddDyn* sum = sums->GetModule(i);
        // An assertion, because the named inputs looked up next exist only if the rows have
        // created them.
        ASSERT_EQ(i == 1 ? 3 : 2, sum->dynamicCount);
        EXPECT_EQ(knob->output, InputBuffer(sum, "Input1"));
        EXPECT_EQ(pitches->GetModule(i)->output, InputBuffer(sum, "Input2"));
    }
    EXPECT_EQ(knob->output, InputBuffer(sums->GetModule(1), "Input3"));
    EXPECT_EQ(adders->GetModule(2)->output, pitches->GetModule(0)->input1);

    auto single = rig.Make<CModMultiAddDyn>("One", 0);
    // Each row breaks one rule, either in a port name or in the match between its ends and its
    // form. The comments beside them say which.
    const Wire wrong[] = {
        {pitches.get(), "Output", adders.get(), "Input3", kVoice},          // no such input
        {pitches.get(), "Outpt", adders.get(), "Input1", kVoice},           // no such output
        {pitches.get(), "Input1", adders.get(), "Input1", kVoice},          // an input as the source
        {knob.get(), "Output", adders.get(), "Input1", kVoice},             // a module by voice
        {pitches.get(), "Output", adders->GetModule(0), "Input1", kAll},    // a container to all
        {pitches.get(), "Output", adders->GetModule(0), "Input1", kSingle}, // a container as one
        {knob.get(), "Output", adders.get(), kNew, kAll},                   // new inputs on plain adders
        {knob.get(), "Output", single.get(), kNew, kAll},                   // one adder to all
        {knob.get(), "Output", sums.get(), kNew, kSingle},                  // a container as one adder
    };
    // The rows are connected one at a time, so each has to throw by itself; in a single list the
    // first failure would hide the rest.
    for (const Wire& row : wrong)
        EXPECT_THROW(Connect(row), WiringError)
            << row.output << " " << (row.input != kNew ? row.input : "new");
}

} // namespace
