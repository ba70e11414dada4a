// The dual ladder filter: responses of the types and slopes against their stated levels, the
// coefficients at the ends of the cutoff range, routing and solo, the bypass paths, silence
// and the drain, and the update points while the controls run.

#include "synth/modules/mod_filter.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/tone_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

// One filter with a source on every signal input.
struct FilterRig
{
    // The ports below kOutputL are inputs of two kinds. The signal ones each get a SourceModule,
    // stored under the port's index. The others get no source, so their values go in through
    // SetInt.
    explicit FilterRig(int32_t blockLength = 128, float rate = 44100.0f)
        : rig(blockLength, rate), filters(rig.MakeContainer<CModFilter>("Filter", 1)),
          probe(rig.Make<ProbeModule>("Probe", 0))
    {
        filter = filters->GetModule(0);
        for (int32_t port = 0; port < CModFilter::kOutputL; ++port)
        {
            if (filter->ports[port]->kind != kPortSignal)
                continue;
            sources[port] = rig.Make<SourceModule>("Source", port);
            ConnectPorts(sources[port]->ports[SourceModule::kSignal].get(), filter->ports[port].get());
        }
        ConnectByName(filter, "Output L", probe.get(), "Signal");
    }
    // A constant on a signal input, from time on.
    void Hold(int32_t port, float value, int32_t time = 0)
    {
        // The port must be a signal input. For another port the map's operator[] would insert an
        // empty pointer and this line would dereference it. The buffer is filled before the event
        // announces it.
        sources[port]->Fill(value);
        sources[port]->SendSignal(time, kActivityIdle);
    }
    void SetInt(int32_t port, int32_t value, int32_t time = 0)
    {
        // The value travels in the event's integer argument and the float argument stays 0. Signal
        // inputs take their constants through Hold instead.
        filter->ScheduleEvent(time, kActivityIdle, value, 0.0f, port);
    }
    // Filter 1 as a lowpass (or type) at cutoff x with unit gain and volume, filter 2 muted.
    void PartA(int32_t type, int32_t steepness, float x, float resonance = 0.0f, float drive = 1.0f)
    {
        Hold(CModFilter::kCutoff1, x);
        Hold(CModFilter::kResonance1, resonance);
        Hold(CModFilter::kDrive1, drive);
        Hold(CModFilter::kGain1, 1.0f);
        Hold(CModFilter::kVol1, 1.0f);
        SetInt(CModFilter::kFiltMode1, type);
        SetInt(CModFilter::kSteepness1, steepness);
        // Part B is muted by giving it no input, yet it is set to a lowpass rather than left at
        // its initial type. The module is expected in its bypass state when both types are bypass,
        // so a real type here keeps part A's own type from being the deciding one.
        SetInt(CModFilter::kInputMode2, kInputNone);
        SetInt(CModFilter::kFiltMode2, kFilterLowpass);
    }
    // A sine of amplitude a at f on both channels of part A for seconds; the left output.
    std::vector<float> Tone(double f, double a, double seconds)
    {
        const int32_t bl = rig.m_BlockLength;
        const auto total = static_cast<int64_t>(seconds * rig.m_SampleRate);
        std::vector<float> out;
        // Whole blocks are rendered, so the result is rounded up to a multiple of the block
        // length: 0.5 s at 44100 Hz is 22050 samples, which takes 173 blocks of 128 and returns
        // 22144.
        for (int64_t done = 0; done < total; done += bl)
        {
            for (int32_t k = 0; k < bl; ++k)
            {
                // The phase comes from done + k, so the sine runs on smoothly across block
                // borders. A click at each border would add energy at other frequencies. A second
                // call starts again from sample 0.
                const float s = synthtest::Sine(a, f, rig.m_SampleRate, done + k);
                sources[CModFilter::kInput1L]->signal[k] = s;
                sources[CModFilter::kInput1R]->signal[k] = s;
            }
            // One running event at the start is enough. Later blocks overwrite the same source
            // buffers, which the filter goes on reading.
            if (done == 0)
            {
                sources[CModFilter::kInput1L]->SendSignal(0, kActivityRunning);
                sources[CModFilter::kInput1R]->SendSignal(0, kActivityRunning);
            }
            filters->ProcessActive(0, bl);
            out.insert(out.end(), filter->outputL, filter->outputL + bl);
        }
        return out;
    }
    double GainDb(double f)
    {
        // The amplitude is kept at 0.01 so that the saturation in the ladder hardly bends the tone
        // and the level measured is that of the linear filter. Dividing by it makes the result
        // relative to the input: an output of 0.001 would read as -20 dB.
        const double a = 0.01;
        const std::vector<float> out = Tone(f, a, 0.5);
        return synthtest::Decibels(synthtest::ToneAmplitude(out, f, rig.m_SampleRate, out.size() / 2) / a);
    }

    // The rig is declared first because the containers and modules below are made from it. Members
    // are destroyed in reverse order, so it also outlives them.
    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModFilter>> filters;
    // Points into the container above, which owns the filter.
    CModFilter* filter;
    std::map<int32_t, std::unique_ptr<SourceModule>> sources;
    std::unique_ptr<ProbeModule> probe;
};

TEST(ModFilter, LowpassLevelsAtCutoffHalf)
{
    // The levels follow from a gain of 1.2 and one-pole stages, four at steepness 1 and two at 0,
    // each passing 1/sqrt(1 + (f/440)^2). At 440 Hz four stages give 1.2 x 0.25 = 0.3, which is
    // -10.5 dB. At 1760 Hz, four times the cutoff, they give 1.2 / 289, which is -47.6 dB, and two
    // stages give 1.2 / 17, which is -23 dB.
    struct Case
    {
        int32_t steepness;
        double hertz, db;
    } cases[] = {
        {1, 50.0, 1.3}, {1, 440.0, -10.5}, {1, 1760.0, -47.6}, {0, 440.0, -4.4}, {0, 1760.0, -23.0},
    };
    for (const Case& c : cases)
    {
        // A new rig for each case starts the ladder from rest, so no tone rings on into the next
        // measurement.
        FilterRig m;
        m.PartA(kFilterLowpass, c.steepness, 0.5f);
        EXPECT_NEAR(c.db, m.GainDb(c.hertz), 1.0) << c.steepness << " at " << c.hertz << " Hz";
    }
}

TEST(ModFilter, HighpassAndBandpassAtTheCutoffAndTheirSlopes)
{
    // At the cutoff every one-pole stage passes 1/sqrt(2) of the signal: a 12 dB bandpass (one
    // highpass, one lowpass stage) 1.5 x 0.5, a 24 dB one 3 x 0.25, a 12 dB highpass 1.2 x 0.71,
    // a 24 dB one (three highpass stages) 1.1 x 0.35.
    struct Level
    {
        // The last row lies four octaves above the cutoff, where the highpass stages pass nearly
        // everything and the bare gain of 1.2 is left: 1.6 dB.
        int32_t type, steepness;
        double hertz, db;
    } levels[] = {
        {kFilterBandpass, 0, 440.0, -2.5}, {kFilterBandpass, 1, 440.0, -2.5},
        {kFilterHighpass, 0, 440.0, -1.4}, {kFilterHighpass, 1, 440.0, -8.2},
        {kFilterHighpass, 0, 7040.0, 1.6},
    };
    for (const Level& c : levels)
    {
        FilterRig m;
        m.PartA(c.type, c.steepness, 0.5f);
        EXPECT_NEAR(c.db, m.GainDb(c.hertz), 1.0)
            << c.type << "/" << c.steepness << " at " << c.hertz << " Hz";
    }
    // Far from the cutoff each stage on that side gives 6 dB per octave.
    struct Slope
    {
        // The two starting points lie three octaves from the 440 Hz cutoff, 55 Hz below and 3520
        // Hz above. The curve is not quite straight there: one highpass stage gains 5.8 dB from 55
        // to 110 Hz instead of 6, and two gain 11.7, both well inside the tolerance of 1 dB.
        int32_t type, steepness;
        double low, db; // from low to twice low
    } slopes[] = {
        {kFilterBandpass, 0, 55.0, 6.0},  {kFilterBandpass, 0, 3520.0, -6.0},
        {kFilterBandpass, 1, 55.0, 12.0}, {kFilterBandpass, 1, 3520.0, -12.0},
        {kFilterHighpass, 0, 55.0, 6.0},
    };
    for (const Slope& c : slopes)
    {
        // Two rigs, because the second tone would otherwise start on a ladder still moving from
        // the first.
        FilterRig low, high;
        low.PartA(c.type, c.steepness, 0.5f);
        high.PartA(c.type, c.steepness, 0.5f);
        EXPECT_NEAR(c.db, high.GainDb(2.0 * c.low) - low.GainDb(c.low), 1.0)
            << c.type << "/" << c.steepness << " from " << c.low << " Hz";
    }
}

TEST(ModFilter, CoefficientsAtTheEndsOfTheCutoffRange)
{
    FilterRig m(128, 44100.0f);
    // A reference, so every check below sees the core as the latest ProcessActive left it.
    const FilterCore& core = m.filter->Core();
    EXPECT_NEAR(1.0647, core.xMax, 1e-4);

    // A cutoff of 1.3 lies above xMax. Here g[0] stays at gMax, while k[0] and m[0] go on falling
    // with the cutoff: m[0] is 1.2 x sqrt(1 / 1.3), about 1.05.
    m.PartA(kFilterLowpass, 1, 1.3f);
    m.filters->ProcessActive(0, 128);
    EXPECT_EQ(core.gMax, core.g[0]);
    EXPECT_FLOAT_EQ(core.kMax / 1.3f, core.k[0]);
    EXPECT_FLOAT_EQ(1.2f * std::sqrt(1.0f / 1.3f), core.m[0]);

    // The other end of the range. The cutoff counts ten octaves per unit, so -0.6 becomes the 2^-6
    // in the expected value, which is worked out from the exponential here and not looked up in
    // poleTable.
    m.Hold(CModFilter::kCutoff1, -0.6f, 5);
    m.filters->ProcessActive(0, 128);
    const float direct = std::exp(std::pow(2.0f, -6.0f) / core.rate * -86.3938f);
    EXPECT_FLOAT_EQ(1.0f - direct, core.g[0]);

    // At 0.4, inside the range, the expected value does come from the pole table, through the same
    // two functions, so it can be compared exactly. The highpass leaves m[0] at exactly 1.
    m.SetInt(CModFilter::kFiltMode1, kFilterHighpass);
    m.Hold(CModFilter::kCutoff1, 0.4f);
    m.filters->ProcessActive(0, 128);
    EXPECT_EQ(1.0f, core.m[0]);
    EXPECT_EQ(ResonanceScale(LookupPole(core.poleTable, 0.4f)), core.k[0]);

    // Resonance and drive are clamped.
    const struct
    {
        // Resonance is held to 0..5 and drive to 1..1000, and the third row passes through
        // unchanged. The compensation 5 / (drive + 4) is 1 at a drive of 1 and 5 / 30, about 0.17,
        // at 26.
        float resonance, drive, feedbackPerK, driveUsed;
    } clamps[] = {{7.0f, 2000.0f, 5.0f, 1000.0f}, {-1.0f, 0.5f, 0.0f, 1.0f}, {2.5f, 26.0f, 2.5f, 26.0f}};
    for (const auto& c : clamps)
    {
        m.Hold(CModFilter::kResonance1, c.resonance, 3);
        m.Hold(CModFilter::kDrive1, c.drive, 3);
        m.filters->ProcessActive(0, 128);
        EXPECT_FLOAT_EQ(c.feedbackPerK * core.k[0], core.fb[0]) << c.resonance;
        EXPECT_EQ(c.driveUsed, core.driveUsed[0]) << c.drive;
        EXPECT_FLOAT_EQ(5.0f / (c.driveUsed + 4.0f), core.driveComp[0]) << c.drive;
    }
}

// Parts A and B with their own constants on the inputs.
struct TwoParts : FilterRig
{
    TwoParts()
    {
        // Four different inputs, so a swapped channel or part shows up in the outputs. Both parts
        // together give 0.5 + 0.125 = 0.625 on the left and -0.25 + 0.75 = 0.5 on the right. The
        // types, slopes and routing are left to the test.
        Hold(CModFilter::kInput1L, 0.5f);
        Hold(CModFilter::kInput1R, -0.25f);
        Hold(CModFilter::kInput2L, 0.125f);
        Hold(CModFilter::kInput2R, 0.75f);
        for (int32_t port : {CModFilter::kCutoff1, CModFilter::kCutoff2})
            Hold(port, 0.5f);
        for (int32_t port : {CModFilter::kDrive1, CModFilter::kDrive2})
            Hold(port, 1.0f);
        Hold(CModFilter::kGain1, 0.5f);
        Hold(CModFilter::kVol1, 0.8f);
        Hold(CModFilter::kGain2, 2.0f);
        Hold(CModFilter::kVol2, 0.25f);
    }
    // The outputs after a second of the constants.
    std::pair<float, float> Settled()
    {
        // 400 blocks of 128 are 51200 samples, about 1.16 s at 44100 Hz. That is far longer than
        // the ladders need at a cutoff of 0.5, so the last sample can be read as the settled
        // value.
        for (int32_t b = 0; b < 400; ++b)
            filters->ProcessActive(0, rig.m_BlockLength);
        return {filter->outputL[rig.m_BlockLength - 1], filter->outputR[rig.m_BlockLength - 1]};
    }
};

TEST(ModFilter, RoutingSoloAndBypass)
{
    // These come to 0.4 for part A and 0.5 for part B. With both parts fed into each filter the
    // left output is therefore 0.9 x 0.625.
    const float a1 = 0.5f * 0.8f, a2 = 2.0f * 0.25f; // gain x vol of each part
    struct Case
    {
        // Type 0 is bypass and 1 a lowpass. Input mode 0 takes the part's own input, 1 the sum of
        // both parts and 2 none. Solo 0 lets both parts through, 1 only part A and 2 only part B.
        // The tolerance is a fraction of the expected value, so 0.0f asks for an exact match.
        const char* what;
        int32_t type1, type2, mode1, mode2, solo;
        float left, right; // expected settled outputs
        float tolerance;
        float drive1 = 1.0f;
    } cases[] = {
        {"both bypassed: exact", 0, 0, 0, 0, 0, a1 * 0.5f + a2 * 0.125f, a1 * -0.25f + a2 * 0.75f, 0.0f},
        {"both bypassed, both parts into each", 0, 0, 1, 1, 0, (a1 + a2) * 0.625f, (a1 + a2) * 0.5f, 0.0f},
        {"solo part A", 0, 0, 0, 0, 1, a1 * 0.5f, a1 * -0.25f, 0.0f},
        {"solo part B", 0, 0, 1, 0, 2, a2 * 0.125f, a2 * 0.75f, 0.0f},
        // Lowpasses pass a constant with their gain of 1.2 (small signals stay nearly linear).
        {"lowpass part A solo", 1, 1, 0, 0, 1, a1 * 1.2f * 0.5f, a1 * 1.2f * -0.25f, 0.03f},
        {"lowpass part B solo", 1, 1, 0, 0, 2, a2 * 1.2f * 0.125f, a2 * 1.2f * 0.75f, 0.03f},
        // One filter bypassed, with a drive that a bypassed filter ignores.
        {"part A bypassed beside a lowpass", 0, 1, 0, 2, 0, a1 * 0.5f, a1 * -0.25f, 1e-6f, 50.0f},
    };
    for (const Case& c : cases)
    {
        TwoParts m;
        // Replaces the drive of 1 that TwoParts has set. The last case uses 50, which must leave
        // the bypassed part A at gain times volume.
        m.Hold(CModFilter::kDrive1, c.drive1);
        m.SetInt(CModFilter::kFiltMode1, c.type1);
        m.SetInt(CModFilter::kFiltMode2, c.type2);
        m.SetInt(CModFilter::kSteepness1, 1);
        m.SetInt(CModFilter::kSteepness2, 1);
        m.SetInt(CModFilter::kInputMode1, c.mode1);
        m.SetInt(CModFilter::kInputMode2, c.mode2);
        m.SetInt(CModFilter::kSoloMode, c.solo);
        const auto [left, right] = m.Settled();
        EXPECT_NEAR(c.left, left, std::fabs(c.left) * c.tolerance) << c.what;
        EXPECT_NEAR(c.right, right, std::fabs(c.right) * c.tolerance) << c.what;
        // The module takes the bypass state only when both types are bypass. One real filter keeps
        // it running, even if solo or the routing hides that filter.
        EXPECT_EQ(c.type1 == 0 && c.type2 == 0 ? CModFilter::kRunBypass : kRunRunning, m.filter->runState)
            << c.what;
    }
}

// The bypass path's block, read in vector lanes with a scalar rest, is each sample's routed
// input times gain and volume, summed over both parts, for every routing of the two filters.
TEST(FilterCore, ABypassedBlockIsEachSampleRoutedAndScaled)
{
    // An odd length leaves a rest for any even lane count: with four lanes, 37 samples are nine
    // full steps and one sample over.
    constexpr int32_t kLength = 37; // lanes and a rest
    std::vector<float> signal[8];
    // Each of the eight buffers gets its own frequency and phase. With equal buffers a mixed-up
    // input, gain or volume would go unnoticed.
    for (int32_t s = 0; s < 8; ++s)
        for (int32_t i = 0; i < kLength; ++i)
            signal[s].push_back(std::sin(0.37f * static_cast<float>(i * (s + 1)) + static_cast<float>(s)));
    const float *in1L = signal[0].data(), *in1R = signal[1].data(), *in2L = signal[2].data(),
                *in2R = signal[3].data(), *gain1 = signal[4].data(), *vol1 = signal[5].data(),
                *gain2 = signal[6].data(), *vol2 = signal[7].data();
    for (int32_t mode1 : {kInputOwnPart, kInputBothParts, kInputNone})
        for (int32_t mode2 : {kInputOwnPart, kInputBothParts, kInputNone})
        {
            FilterCore core;
            InitFilterCore(core, 44100.0f);
            core.inputMode[0] = mode1;
            core.inputMode[1] = mode2;
            std::vector<float> left(kLength), right(kLength);
            // The buffers are given by position, and both gains come before both volumes. This
            // differs from the order in which the pointers are declared above.
            RenderFilterBypass(
                core,
                FilterBuffers{in1L, in1R, in2L, in2R, gain1, gain2, vol1, vol2, left.data(), right.data()},
                kLength);
            // The reference for one part. The comparison below is exact, so the order of
            // operations matters: gain times volume first, then times the sum of the inputs.
            // Another grouping could round differently in the last bit.
            const auto part = [](int32_t mode, float gain, float vol, float own, float other)
            {
                if (mode == kInputNone)
                    return 0.0f;
                return gain * vol * (own + (mode == kInputBothParts ? other : 0.0f));
            };
            for (int32_t i = 0; i < kLength; ++i)
            {
                // For part B the inputs change places: in2 is its own and in1 the other part's.
                ASSERT_EQ(part(mode1, gain1[i], vol1[i], in1L[i], in2L[i]) +
                              part(mode2, gain2[i], vol2[i], in2L[i], in1L[i]),
                          left[static_cast<size_t>(i)])
                    << mode1 << " " << mode2 << " at " << i;
                ASSERT_EQ(part(mode1, gain1[i], vol1[i], in1R[i], in2R[i]) +
                              part(mode2, gain2[i], vol2[i], in2R[i], in1R[i]),
                          right[static_cast<size_t>(i)])
                    << mode1 << " " << mode2 << " at " << i;
            }
        }
}

// Six voices' filters with their own types, slopes and ladders, fed the same tones: the
// container's step that pairs the steady ones (two pairs, one left alone, one bypassed beside
// them) gives every voice exactly what its own step gives, block after block.
TEST(ModFilter, PairedVoicesRenderWhatEachRendersAlone)
{
    struct Voice
    {
        // The types and slopes of filters 1 and 2, and the value for kDistortion, where 1 selects
        // the warm ladder.
        int32_t type1, type2, steep1, steep2, warm;
    };
    // Five voices filter and the third is bypassed, which leaves an odd number to pair. The rows
    // mix types, slopes and ladders, so the voices sharing a step need not have the same settings.
    const Voice voices[] = {
        {kFilterLowpass, kFilterHighpass, 1, 0, 0}, {kFilterBandpass, kFilterLowpass, 1, 1, 1},
        {kFilterBypass, kFilterBypass, 1, 1, 0},    {kFilterHighpass, kFilterBandpass, 1, 0, 0},
        {kFilterLowpass, kFilterBandpass, 0, 1, 1}, {kFilterHighpass, kFilterLowpass, 0, 1, 1},
    };
    constexpr int32_t kVoices = 6;
    // Builds everything anew for each way of rendering, so no ladder state carries over from one
    // run to the other. Returns for each voice 20 blocks of 128 left samples followed by 128 right
    // ones, 5120 values in all.
    const auto render = [&voices](bool paired)
    {
        ModuleRig rig(128, 44100.0f);
        auto filters = rig.MakeContainer<CModFilter>("Filter", kVoices);
        std::map<int32_t, std::unique_ptr<SourceModule>> sources;
        CModFilter& first = *filters->GetModule(0);
        for (int32_t port = 0; port < CModFilter::kOutputL; ++port)
        {
            if (first.ports[port]->kind != kPortSignal)
                continue;
            sources[port] = rig.Make<SourceModule>("Source", port);
            // One source feeds the same port of all six voices, so they differ only in the integer
            // settings sent further down.
            for (int32_t v = 0; v < kVoices; ++v)
                ConnectPorts(sources[port]->ports[SourceModule::kSignal].get(),
                             filters->GetModule(v)->ports[port].get());
        }
        // The controls are constants sent as idle, which keeps the filtering voices steady, the
        // condition for being paired.
        const std::pair<int32_t, float> held[] = {
            {CModFilter::kCutoff1, 0.45f},   {CModFilter::kCutoff2, 0.6f}, {CModFilter::kResonance1, 2.5f},
            {CModFilter::kResonance2, 1.0f}, {CModFilter::kDrive1, 3.0f},  {CModFilter::kDrive2, 1.5f},
            {CModFilter::kGain1, 0.8f},      {CModFilter::kGain2, 0.6f},   {CModFilter::kVol1, 0.9f},
            {CModFilter::kVol2, 0.7f},
        };
        for (const auto& [port, value] : held)
        {
            sources[port]->Fill(value);
            sources[port]->SendSignal(0, kActivityIdle);
        }
        for (int32_t v = 0; v < kVoices; ++v)
        {
            const Voice& c = voices[v];
            // These differ from voice to voice, so they go straight to each module and not through
            // a shared source. The fourth voice also feeds both parts into its filter 2.
            const std::pair<int32_t, int32_t> ints[] = {
                {CModFilter::kFiltMode1, c.type1},   {CModFilter::kFiltMode2, c.type2},
                {CModFilter::kSteepness1, c.steep1}, {CModFilter::kSteepness2, c.steep2},
                {CModFilter::kDistortion, c.warm},   {CModFilter::kInputMode2, v == 3 ? kInputBothParts : 0},
            };
            for (const auto& [port, value] : ints)
                filters->GetModule(v)->ScheduleEvent(0, kActivityIdle, value, 0.0f, port);
        }
        std::vector<std::vector<float>> out(kVoices);
        for (int32_t block = 0; block < 20; ++block)
        {
            for (int32_t k = 0; k < 128; ++k)
            {
                // Time runs on over the blocks, so both runs get the same unbroken sines.
                const int64_t t = block * 128 + k;
                sources[CModFilter::kInput1L]->signal[k] = synthtest::Sine(0.7, 220.0, 44100.0, t);
                sources[CModFilter::kInput1R]->signal[k] = synthtest::Sine(0.5, 330.0, 44100.0, t);
                sources[CModFilter::kInput2L]->signal[k] = synthtest::Sine(0.9, 1250.0, 44100.0, t);
                sources[CModFilter::kInput2R]->signal[k] = synthtest::Sine(0.3, 95.0, 44100.0, t);
            }
            if (block == 0)
                for (int32_t port :
                     {CModFilter::kInput1L, CModFilter::kInput1R, CModFilter::kInput2L, CModFilter::kInput2R})
                    sources[port]->SendSignal(0, kActivityRunning);
            // Sub-blocks of uneven lengths, the first taking the settings.
            for (const auto& [start, count] : {std::pair{0, 37}, {37, 64}, {101, 27}})
                if (paired)
                    CModFilter::ProcessActiveFilters(*filters, start, count);
                else
                    filters->ProcessActive(start, count);
            // Copied after the three sub-blocks, whose 37, 64 and 27 samples together fill the
            // buffers of 128.
            for (int32_t v = 0; v < kVoices; ++v)
            {
                const CModFilter& f = *filters->GetModule(v);
                out[static_cast<size_t>(v)].insert(out[static_cast<size_t>(v)].end(), f.outputL,
                                                   f.outputL + 128);
                out[static_cast<size_t>(v)].insert(out[static_cast<size_t>(v)].end(), f.outputR,
                                                   f.outputR + 128);
            }
        }
        // Makes sure that the mix of states was really there: one voice in bypass beside running
        // ones.
        EXPECT_EQ(CModFilter::kRunBypass, filters->GetModule(2)->runState);
        EXPECT_EQ(kRunRunning, filters->GetModule(5)->runState);
        return out;
    };
    const std::vector<std::vector<float>> alone = render(false);
    const std::vector<std::vector<float>> paired = render(true);
    for (int32_t v = 0; v < kVoices; ++v)
    {
        // Exact equality, sample by sample. The peak check after it keeps two silent renders from
        // passing as equal.
        EXPECT_EQ(alone[static_cast<size_t>(v)], paired[static_cast<size_t>(v)]) << "voice " << v;
        EXPECT_GT(
            *std::max_element(alone[static_cast<size_t>(v)].begin(), alone[static_cast<size_t>(v)].end()),
            0.01f)
            << "voice " << v;
    }
}

TEST(ModFilter, SteepnessOtherThanOneIsTwelveDecibels)
{
    std::vector<float> outs[3];
    // The steepness is also the index into outs, so the order of the runs does not matter.
    for (int32_t steepness : {0, 2, 1})
    {
        FilterRig m;
        m.PartA(kFilterBandpass, steepness, 0.45f, 1.5f, 3.0f);
        outs[steepness] = m.Tone(300.0, 0.3, 0.05);
    }
    // Compared bit for bit: a steepness of 2 has to give the same samples as 0. The second check
    // shows that the setting has an effect at all at this resonance and drive.
    EXPECT_EQ(outs[0], outs[2]);
    EXPECT_NE(outs[0], outs[1]);
}

TEST(ModFilter, TheWarmLadderSaturatesEveryStage)
{
    // Loud enough to saturate: the warm ladder differs from the plain one, and both stay bounded.
    std::vector<float> outs[2];
    for (int32_t warm : {0, 1})
    {
        FilterRig m;
        m.PartA(kFilterLowpass, 1, 0.6f, 3.0f, 20.0f);
        m.SetInt(CModFilter::kDistortion, warm);
        outs[warm] = m.Tone(110.0, 1.0, 0.1);
        // A NaN fails this as well, since every comparison with it is false, so the check catches
        // a ladder that blows up.
        for (float v : outs[warm])
            ASSERT_LT(std::fabs(v), 10.0f) << warm;
    }
    EXPECT_NE(outs[0], outs[1]);
}

TEST(ModFilter, SilentInputsDrainOneBlockThenSleepCleared)
{
    for (int32_t subBlock : {128, 50, 1})
    {
        FilterRig m(128);
        m.PartA(kFilterLowpass, 1, 0.5f);
        m.Tone(440.0, 0.5, 0.05);
        // The ladder must hold something at this point, or finding it cleared at the end would
        // prove nothing.
        ASSERT_NE(0.0f, m.filter->Core().y4.Lane(0));
        // Drops the running event sent when the tone began, so the count below covers the drain
        // alone.
        m.probe->clear();
        // The inputs come to rest at 0 at sample 20.
        m.Hold(CModFilter::kInput1L, 0.0f, 20);
        m.Hold(CModFilter::kInput1R, 0.0f, 20);
        // -1 marks samples the filter has not written. Without the mark, zeros left in the buffer
        // could be counted as rendered ones.
        std::fill(m.filter->outputL, m.filter->outputL + 128, -1.0f);
        synthtest::SubBlockClock clock(128);
        int32_t zeros = 0;
        for (int32_t pass = 0; pass < 3; ++pass)
        {
            clock.HostBlock(128,
                            [&](int32_t start, int32_t count)
                            {
                                m.filters->ProcessActive(start, count);
                                for (int32_t k = start; k < start + count; ++k)
                                    zeros += m.filter->outputL[k] == 0.0f ? 1 : 0;
                                // The mark is put back after each count, so a sleeping filter adds
                                // nothing to zeros in later passes.
                                std::fill(m.filter->outputL + start, m.filter->outputL + start + count,
                                          -1.0f);
                            });
        }
        // Three passes cover 384 samples, but just one block's worth of zeros may be written.
        // After that the filter leaves its output alone.
        EXPECT_EQ(128, zeros) << subBlock;
        ASSERT_EQ(1u, m.probe->size());
        // The idle event carries the time at which the inputs came to rest, not the end of the
        // drain.
        EXPECT_EQ(20, (*m.probe)[0].time);
        EXPECT_EQ(kActivityIdle, (*m.probe)[0].activity);
        EXPECT_EQ(0, m.filters->activeCount);
        const FilterCore& core = m.filter->Core();
        // The state is cleared in all four lanes, so a later note does not start on the remains of
        // this one.
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            EXPECT_EQ(0.0f, core.y1.Lane(lane));
            EXPECT_EQ(0.0f, core.y4.Lane(lane));
            EXPECT_EQ(0.0f, core.t4.Lane(lane));
            EXPECT_EQ(0.0f, core.gv.Lane(lane));
        }
    }
}

TEST(ModFilter, NoInputSelectedIsSilenceEvenWithSound)
{
    FilterRig m;
    m.PartA(kFilterLowpass, 1, 0.5f);
    m.SetInt(CModFilter::kInputMode1, kInputNone);
    // Lets the filter take its settings before any sound arrives.
    m.filters->ProcessActive(0, 128);
    m.Tone(440.0, 0.5, 0.01);
    // The probe has been listening from the start, so not even a short running event may have been
    // sent.
    EXPECT_EQ(0u, m.probe->size());
    EXPECT_EQ(0, m.filters->activeCount);
}

TEST(ModFilter, ResetSilencesAtOnce)
{
    FilterRig m;
    m.PartA(kFilterLowpass, 1, 0.5f);
    m.Tone(440.0, 0.5, 0.01);
    // Set by hand so that the time of the event sent by Reset can be told from 0.
    m.filter->position = 7;
    m.filter->Reset();
    // The first event is the running one from the tone, the second the idle one from Reset.
    ASSERT_EQ(2u, m.probe->size());
    EXPECT_EQ(kActivityIdle, (*m.probe)[1].activity);
    EXPECT_EQ(7, (*m.probe)[1].time);
    EXPECT_EQ(0.0f, m.filter->Core().y2.Lane(0));
    // Reset leaves the module active for one more block, which must overwrite the old sound with
    // zeros. The next call then takes it off the active list.
    m.filters->ProcessActive(0, 128);
    for (int32_t k = 0; k < 128; ++k)
        EXPECT_EQ(0.0f, m.filter->outputL[k]) << k;
    m.filters->ProcessActive(0, 128);
    EXPECT_EQ(0, m.filters->activeCount);
}

TEST(ModFilter, RunningCutoffsAreFollowedAtUpdatePoints)
{
    // A rising cutoff over one render step of 31 samples: the faster it moves, the closer the
    // last update point is to the end. An update point takes the controls of the first sample
    // it renders, so the coefficients end at the cutoff of that sample.
    struct Case
    {
        // lastUpdateFrom counts from the start of the 31-sample step, which begins at sample 1 of
        // the block. A value of 30 therefore means signal[31], the step's last sample.
        float perSample;
        int32_t lastUpdateFrom;
    } cases[] = {
        {1e-6f, 17}, // only every 16th sample, then the last
        {3e-5f, 25}, // every 8th
        {3e-4f, 29}, // every 4th
        {3e-3f, 30}, // every sample
    };
    for (const Case& c : cases)
    {
        FilterRig m(128);
        m.PartA(kFilterLowpass, 1, 0.5f);
        SourceModule& cutoff = *m.sources[CModFilter::kCutoff1];
        for (int32_t k = 0; k < 128; ++k)
            cutoff.signal[k] = 0.5f + c.perSample * static_cast<float>(k);
        cutoff.SendSignal(0, kActivityRunning);
        m.Hold(CModFilter::kInput1L, 0.1f);
        // A first step of one sample takes the settings and brings the filter into its modulated
        // state. The 31 samples after it are then a single step with known update points.
        m.filters->ProcessActive(0, 1);
        EXPECT_EQ(CModFilter::kRunModulated, m.filter->runState);
        m.filters->ProcessActive(1, 31);
        // The cutoff is stored as it was read, so it identifies exactly the sample of the last
        // update: signal[18] for the slowest ramp, signal[31] for the fastest.
        EXPECT_EQ(cutoff.signal[1 + c.lastUpdateFrom], m.filter->Core().cutoff[0]) << c.perSample;
        // Unlike the coefficients, lastCutoff1 ends at the step's final sample at every speed.
        EXPECT_EQ(cutoff.signal[31], m.filter->lastCutoff1) << c.perSample;
    }
}

} // namespace
