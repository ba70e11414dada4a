// The unison oscillator: gains and detune of the unison set, pitch by zero crossings, a clean
// band-limited saw, phase modulation that keeps the pitch, noise in its range, gate syncs, the
// drain that ends a note, polarity and pan.

#include "synth/modules/fft.h"
#include "synth/modules/mod_osc.h"
#include "synth/modules/phase_format.h"
#include "synth/modules/pitch_table.h"
#include "synth/modules/unison_set.h"
#include "synth/modules/wave_table_set.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/step_signal.h"
#include "tests/synth/support/zero_crossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::FrequencyByCrossings;
using synthtest::ModuleRig;
using synthtest::StepSignal;

// One oscillator with every signal input scripted. Tone() sounds a steady note.
struct OscRig
{
    // The signals are members with initialisers of their own, so they exist by the time the body
    // connects them. The container holds a single oscillator, and osc points into it.
    explicit OscRig(int32_t blockLength = 128, float rate = 44100.0f)
        : rig(blockLength, rate), oscs(rig.MakeContainer<CModOsc>("OscA1", 1)), osc(oscs->GetModule(0))
    {
        // Each signal is named after the input it feeds.
        for (StepSignal* s : Signals())
        {
            // The input's name is the part of the source's name before the first space. Without a
            // space, find returns npos and substr keeps the whole name.
            std::string input = s->source()->name;
            s->Connect(osc, input.substr(0, input.find(' ')).c_str());
        }
    }
    // Pitch p, full volume and envelope, centred, from sample 0 on.
    void Tone(float p, int32_t waveform = 0, int32_t voices = 1)
    {
        pitch.Rest(0, p);
        volume.Rest(0, 1.0f);
        pan.Rest(0, 0.5f);
        adsr.Rest(0, 1.0f);
        // The sync at sample 0 starts the note. Retrigger is not set here, so it draws a random
        // start phase for each voice; tests that compare two rigs must fix the same seed before
        // rendering.
        gateSync.Rest(0, 1.0f);
        Int(0, CModOsc::kWaveform, waveform);
        Int(0, CModOsc::kVoices, voices);
    }
    void Int(int64_t sample, int32_t port, int32_t value)
    {
        // The change goes through the timeline, which hands back the offset t at which the event
        // is due, so a caller can name a sample counted from the start of the test.
        timeline.At(sample, [this, port, value](int32_t t)
                    { osc->ScheduleEvent(t, kActivityIdle, value, 0.0f, port); });
    }
    // Renders in host blocks, the last one shorter if frames is not a multiple: 201 frames by 128
    // are blocks of 128 and 73. Calls follow on from each other, because the clock keeps the
    // elapsed time and the output is appended.
    void Render(int64_t frames, int32_t hostBlock = 128)
    {
        for (int64_t done = 0; done < frames; done += hostBlock)
            clock.HostBlock(static_cast<int32_t>(std::min<int64_t>(hostBlock, frames - done)),
                            [&](int32_t start, int32_t count)
                            {
                                // The signals must be played before the oscillator runs, since it
                                // reads their buffers for this same range. The elapsed time ties
                                // the range to the scripts, which count samples from the start.
                                const int64_t first = clock.elapsed();
                                for (StepSignal* s : Signals())
                                    s->Play(first, start, count);
                                oscs->ProcessActive(start, count);
                                left.insert(left.end(), osc->outputL + start, osc->outputL + start + count);
                                right.insert(right.end(), osc->outputR + start, osc->outputR + start + count);
                                // One entry is added per sub-block, so with host blocks of one
                                // sample the index is the sample number.
                                activeAfter.push_back(osc->active);
                            });
    }

    std::vector<StepSignal*> Signals()
    {
        return {&pitch, &phase, &stereo, &volume, &detune, &pan, &invert, &retrigger, &adsr, &gateSync};
    }

    // The order of these members matters: the container, the signals and the clock are built from
    // the rig, and the clock also takes the timeline's address, so both must be declared before
    // their users.
    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModOsc>> oscs;
    CModOsc* osc;
    StepSignal pitch{rig, "Pitch"}, phase{rig, "Phase"}, stereo{rig, "Stereo"}, volume{rig, "Volume"},
        detune{rig, "Detune"}, pan{rig, "Pan"}, invert{rig, "Invert"}, retrigger{rig, "Retrigger"},
        adsr{rig, "ADSR"}, gateSync{rig, "GateSync"};
    synthtest::Timeline timeline;
    synthtest::SubBlockClock clock{rig.m_BlockLength, &timeline};
    std::vector<float> left, right;
    std::vector<bool> activeAfter;
};

TEST(UnisonSet, GainsAndDetuneSpreadTheVoices)
{
    struct Case
    {
        int32_t voices;
        float stereo;
        float detune;
        std::vector<float> gainL, gainR, factors;
    };
    // Two voices at full detune lie a semitone either side, a factor of 1.0594631. Eight voices
    // spread four times as far, up to 1 + 0.23785238 = 1.2378524.
    const float d8 = 0.059463095f * 4.0f; // eight voices at full detune
    // The level for n voices is 1 / n + 0.25, here 0.58333 for three.
    const float l3 = 1.0f / 3.0f + 0.25f;
    // In each row a voice's left and right gains add up to the level: 0.625 + 0.625 = 1.25 for one
    // voice, 0.75 + 0 for two at full stereo, 0.1875 + 0.1875 = 0.375 for eight. Stereo moves the
    // share between the sides. With detune, voices of even index are lowered by a reciprocal and
    // those of odd index raised.
    const Case cases[] = {
        {1, 0.7f, 1.0f, {0.625f}, {0.625f}, {1.0f}},
        {2, 1.0f, 0.0f, {0.75f, 0.0f}, {0.0f, 0.75f}, {1.0f, 1.0f}},
        {2, 0.0f, 1.0f, {0.375f, 0.375f}, {0.375f, 0.375f}, {1.0f / 1.0594631f, 1.0594631f}},
        {3,
         0.5f,
         0.0f,
         {0.75f * l3, 0.5f * l3, 0.25f * l3},
         {0.25f * l3, 0.5f * l3, 0.75f * l3},
         {1.0f, 1.0f, 1.0f}},
        {8,
         0.0f,
         1.0f,
         std::vector<float>(8, 0.1875f),
         std::vector<float>(8, 0.1875f),
         {1.0f / 1.2378524f, 1.0f + 0.71428573f * d8, 1.0f / (1.0f + 0.14285715f * d8),
          1.0f + 0.42857143f * d8, 1.0f / (1.0f + 0.42857143f * d8), 1.0f + 0.14285715f * d8,
          1.0f / (1.0f + 0.71428573f * d8), 1.2378524f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.voices);
        UnisonSet set;
        // The count comes first because level, gains and detune all depend on it, and the level is
        // set before the gains that contain it.
        set.voiceCount = c.voices;
        set.SetLevel(false);
        set.lastStereo = c.stereo;
        set.SetGains();
        set.lastDetune = c.detune;
        set.SetDetune();
        for (int32_t i = 0; i < c.voices; ++i)
        {
            EXPECT_FLOAT_EQ(c.gainL[static_cast<size_t>(i)], set.gainL[i]) << i;
            EXPECT_FLOAT_EQ(c.gainR[static_cast<size_t>(i)], set.gainR[i]) << i;
            EXPECT_FLOAT_EQ(c.factors[static_cast<size_t>(i)], set.detune[i]) << i;
        }
        // Inverting changes only the sign of the level: eight voices go from 0.375 to -0.375.
        set.SetLevel(true);
        EXPECT_FLOAT_EQ(-(1.0f / static_cast<float>(c.voices) + 0.25f), set.level);
    }
}

// A block of a voice summed into both channels holds the very samples that reading it sample
// by sample gives, for every shape, from the lowest notes (a shape's jumps read without
// interpolation) over crossfaded tables to the highest.
TEST(UnisonSet, ABlockOfAVoiceIsItsSamplesOneByOne)
{
    // The set is given a raw pointer, so this shared pointer must stay alive through both loops.
    const std::shared_ptr<const PitchTable> pitches = AcquirePitchTable(44100);
    int32_t hardEdges = 0, crossfades = 0;
    for (int32_t waveform = 0; waveform < 7; ++waveform)
        for (float pitch = -0.2f; pitch < 1.0f; pitch += 0.0371f)
        {
            UnisonSet set;
            set.Setup(44100, &SharedWaveTables(), pitches.get());
            set.voiceCount = 1;
            set.ApplyWaveform(waveform);
            set.lastPitch = pitch;
            set.SetIncrements();
            UnisonVoice& voice = set.voices[0];
            // This is 65536 steps short of the half cycle. Even the lowest note, about 3.4 Hz with
            // an increment near 335000, crosses it on the first step, so the block contains that
            // crossing at every pitch.
            voice.phase = 0x7FFF0000u;
            hardEdges += voice.hardEdge ? 1 : 0;
            crossfades += voice.crossfade ? 1 : 0;
            // The copy has to be taken before AddTo, which moves the voice's phase on.
            UnisonVoice one = voice;
            float left[300], right[300];
            // The channels start at different values other than zero, so a block that overwrote
            // them instead of adding would be noticed.
            std::fill(left, left + 300, 0.25f);
            std::fill(right, right + 300, -0.5f);
            voice.AddTo(left, right, 300, 0.75f, 0.3f);
            for (int32_t k = 0; k < 300; ++k)
            {
                const float v = one.Next();
                // The comparison is exact, so AddTo must do the same arithmetic as Next followed
                // by the gain, with no tolerance for a faster but rounded path.
                ASSERT_EQ(0.25f + v * 0.75f, left[k]) << waveform << " at " << pitch << ", " << k;
                ASSERT_EQ(-0.5f + v * 0.3f, right[k]) << waveform << " at " << pitch << ", " << k;
            }
            EXPECT_EQ(one.phase, voice.phase);
        }
    // Without these counts the test could pass although no pitch had reached the uninterpolated or
    // the crossfaded reading.
    EXPECT_GT(hardEdges, 0);
    EXPECT_GT(crossfades, 0);
}

TEST(ModOsc, NoteSixtyNineOnOneSineVoiceIs439Point90HertzAt44100)
{
    OscRig r;
    r.Tone(0.5f);
    r.Render(2 * 44100);
    EXPECT_NEAR(439.90, FrequencyByCrossings(r.left, 44100.0, 64), 0.005);
    EXPECT_EQ(r.left, r.right); // centred
    const float peak = *std::max_element(r.left.begin(), r.left.end());
    // The product is 0.15625.
    EXPECT_NEAR(0.5f * 0.625f * 0.5f, peak, 1e-4f); // table 0.5, gain 0.625, pan 0.5
}

TEST(ModOsc, ASawAt3520HertzKeepsItsEnergyOnItsHarmonics)
{
    OscRig r;
    // A pitch step of 0.1 is an octave, so 0.8 lies three octaves above 0.5: 439.90 * 8 = 3519.2
    // Hz.
    r.Tone(0.8f, 1);
    constexpr int32_t kLength = 16384;
    r.Render(1000 + kLength);
    const double f0 = FrequencyByCrossings(r.left, 44100.0, 500);
    // The sorting of bins below rests on this frequency, so a wrong one stops the test here.
    ASSERT_NEAR(3520.0, f0, 2.0);

    // A four-term Blackman-Harris window keeps leakage from the harmonics below -90 dB.
    std::vector<float> in(kLength), spectrum(kLength);
    for (int32_t n = 0; n < kLength; ++n)
    {
        const double x = 2.0 * M_PI * n / kLength;
        const double w =
            0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        in[static_cast<size_t>(n)] = static_cast<float>(w * r.left[static_cast<size_t>(1000 + n)]);
    }
    Fft fft(kLength);
    fft.Forward(spectrum.data(), in.data());
    const double binHz = 44100.0 / kLength;
    double onHarmonics = 0.0, elsewhere = 0.0;
    for (int32_t k = 1; k < kLength / 2; ++k)
    {
        // The transform stores the real part of bin k at k and the imaginary part at kLength / 2 +
        // k.
        const double power =
            static_cast<double>(spectrum[static_cast<size_t>(k)]) * spectrum[static_cast<size_t>(k)] +
            static_cast<double>(spectrum[static_cast<size_t>(kLength / 2 + k)]) *
                spectrum[static_cast<size_t>(kLength / 2 + k)];
        const double harmonic = k * binHz / f0;
        // The distance to the nearest harmonic is taken back to hertz, and 8 bins are about 21.5
        // Hz. Bin 1307, at 3518 Hz, counts as the first harmonic; bin 1320, at 3553 Hz, lies some
        // 34 Hz off and does not.
        const bool near = std::fabs(harmonic - std::round(harmonic)) * f0 < 8 * binHz;
        if (k < 8)
            continue; // the cycle's mean
        (near && std::round(harmonic) >= 1.0 ? onHarmonics : elsewhere) += power;
    }
    // Aliases would land between the harmonics: the seventh, at 24634 Hz, would fold to 19466 Hz,
    // between the fifth at 17596 and the sixth at 21115. They may hold at most a millionth of the
    // harmonic power.
    EXPECT_LT(10.0 * std::log10(elsewhere / onHarmonics), -60.0);
}

TEST(ModOsc, ASymmetricPhaseModulationLeavesTheMeanFrequency)
{
    // A triangle of a quarter cycle at 3 Hz, whole periods of it.
    constexpr int64_t kPeriod = 14700;
    // It starts at 0, reaches 0.25 at sample 3675, passes 0 at 7350 and reaches -0.25 at 11025.
    // After whole periods the phase is back where it began, so the modulation adds no cycles to
    // the count.
    const auto triangle = [](int64_t s)
    {
        const double x = static_cast<double>(s % kPeriod) / kPeriod;
        const double t = x < 0.25 ? 4 * x : (x < 0.75 ? 2 - 4 * x : 4 * x - 4);
        return static_cast<float>(0.25 * t);
    };
    OscRig plain, modulated;
    plain.Tone(0.5f);
    modulated.Tone(0.5f);
    modulated.phase.Follow(0, triangle);
    plain.rig.m_NoiseState.FixSeed(7); // the same random start phase
    modulated.rig.m_NoiseState.FixSeed(7);
    plain.Render(10 * kPeriod);
    modulated.Render(10 * kPeriod);
    EXPECT_EQ(CModOsc::kRunModulated, modulated.osc->runState);
    const double f = FrequencyByCrossings(plain.left, 44100.0);
    EXPECT_NEAR(439.90, f, 0.005);
    EXPECT_NEAR(f, FrequencyByCrossings(modulated.left, 44100.0), 0.01);
    // The modulation did move the phase between its turns.
    EXPECT_NE(plain.left[kPeriod / 4], modulated.left[kPeriod / 4]);
}

TEST(ModOsc, AModulatedPitchIsFollowedSlowlyOrAtOnce)
{
    struct Case
    {
        const char* name;
        std::function<float(int64_t)> pitch;
        size_t from, to; // the samples measured
        double hertz;
    };
    const double f0 = 439.90;
    // The glide averages 439.90 / 0.6931 = 634.6 Hz. The second case is measured from the very
    // sample of the jump, so any lag in following it would count against the result.
    const Case cases[] = {
        // Up one octave over a second: the mean of an exponential sweep is f0 / ln 2.
        {"a slow glide, taken every 16 samples",
         [](int64_t s) { return 0.5f + 0.1f * static_cast<float>(std::min<int64_t>(s, 44100)) / 44100.0f; },
         0, 44100, f0 / std::log(2.0)},
        {"a jump of an octave", [](int64_t s) { return s < 20000 ? 0.5f : 0.6f; }, 20000, 40000, 2.0 * f0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig r;
        r.Tone(0.5f);
        // This replaces the resting pitch that Tone set from sample 0.
        r.pitch.Follow(0, c.pitch);
        r.Render(44100);
        EXPECT_EQ(CModOsc::kRunModulated, r.osc->runState);
        const std::vector<float> part(r.left.begin() + static_cast<std::ptrdiff_t>(c.from),
                                      r.left.begin() + static_cast<std::ptrdiff_t>(c.to));
        // Half a percent allows about 3.2 Hz for the glide and 4.4 Hz for the jump.
        EXPECT_NEAR(c.hertz, FrequencyByCrossings(part, 44100.0), 0.005 * c.hertz);
    }
}

TEST(ModOsc, NoiseStaysWithinItsRangeAtEveryRate)
{
    NoiseState law;
    law.FixSeed(0);
    // Each draw is the last one times 0xFD43FD plus 0xC39EC3, kept to 24 bits. From seed 0 the
    // product vanishes and the first draw is the added constant itself.
    EXPECT_EQ(0xC39EC3u, law.Next());
    EXPECT_EQ((0xC39EC3u * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu, law.Next());

    for (float rate : {44100.0f, 96000.0f})
    {
        SCOPED_TRACE(rate);
        // The peak grows with the root of the rate, to about 1.475 at 96000 Hz. White noise
        // spreads its power over the whole band, so this keeps the power per hertz the same.
        const float a = std::sqrt(rate / 44100.0f);
        OscRig r(128, rate);
        r.Tone(0.5f, CModOsc::kNoise);
        r.pan.Rest(0, 0.0f); // everything on the left, the right silent
        r.Render(1 << 17);
        const auto [lo, hi] = std::minmax_element(r.left.begin(), r.left.end());
        // The range is half open: -a itself may occur, a may not. The next two checks make sure
        // that the 131072 draws come within one percent of both ends.
        EXPECT_GE(*lo, -a);
        EXPECT_LT(*hi, a);
        EXPECT_LT(*lo, -0.99f * a);
        EXPECT_GT(*hi, 0.99f * a);
        EXPECT_NEAR(0.0, std::accumulate(r.left.begin(), r.left.end(), 0.0) / r.left.size(), 0.01 * a);
        EXPECT_TRUE(std::all_of(r.right.begin(), r.right.end(), [](float v) { return v == 0.0f; }));
    }

    struct Case
    {
        const char* name;
        int32_t voices;
        float stereo;
    };
    for (const Case& c : {Case{"one voice: the same noise on both sides", 1, 1.0f},
                          Case{"two voices at stereo 0: the mean of two draws on both sides", 2, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        OscRig r;
        r.Tone(0.5f, CModOsc::kNoise, c.voices);
        r.stereo.Rest(0, c.stereo);
        r.rig.m_NoiseState.FixSeed(1234);
        // The copy is taken after seeding and before rendering, so it can repeat the oscillator's
        // draws one by one. An extra or missing draw in the oscillator would put every later
        // sample out of step.
        NoiseState copy = r.rig.m_NoiseState;
        r.Render(1000);
        // The note's gate sync drew a random phase for each tone voice first.
        for (int32_t v = 0; v < c.voices; ++v)
            copy.Next();
        EXPECT_EQ(r.left, r.right);
        for (size_t k = 0; k < 1000; ++k)
        {
            const auto draw = [&]
            { return static_cast<float>(copy.Next()) * r.osc->noiseScale + r.osc->noiseOffset; };
            // The order of draws is part of what is tested: all voices of one sample draw before
            // the next sample does. The 0.5 in the final comparison is the centred pan.
            const float x1 = draw();
            const float x = c.voices == 1 ? x1 : x1 * 0.5f + draw() * 0.5f;
            ASSERT_FLOAT_EQ(0.5f * x, r.left[k]) << k;
        }
    }
}

TEST(ModOsc, GateSyncsRestartOrScatterThePhases)
{
    struct Case
    {
        const char* name;
        float retrigger;
        float envelope; // the "ADSR" level from sample 200, with the sync
    };
    const Case cases[] = {{"with retrigger the voices start at the quarter cycle", 1.0f, 1.0f},
                          {"without it each voice moves by its own random fraction", 0.0f, 1.0f},
                          {"while the envelope rests at 0 a sync does nothing", 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OscRig r;
        r.Tone(0.5f, 0, 4);
        // Until sample 200 the envelope rests at 0, so the voices do not move and their phases are
        // still 0 when the sync arrives. Envelope and sync change on the same sample.
        r.adsr.Rest(0, 0.0f).Rest(200, c.envelope);
        r.gateSync.Rest(0, 0.0f).Rest(200, 1.0f);
        r.retrigger.Rest(0, c.retrigger);
        r.phase.Rest(0, 0.25f);
        r.rig.m_NoiseState.FixSeed(99);
        NoiseState copy = r.rig.m_NoiseState;
        r.Render(201, 201); // the sync's own sample is the last one rendered
        const UnisonSet& set = r.osc->unison;
        if (c.envelope == 0.0f)
        {
            EXPECT_FALSE(r.osc->active);
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(0u, set.voices[i].phase) << i;
            EXPECT_TRUE(std::all_of(r.left.begin(), r.left.end(), [](float v) { return v == 0.0f; }));
            continue;
        }
        ASSERT_EQ(4, set.voiceCount);
        // The note must already sound on the sample of its sync.
        EXPECT_NE(0.0f, r.left[200]);
        for (int32_t i = 0; i < 4; ++i)
        {
            const UnisonVoice& v = set.voices[i];
            // The sync's sample has been rendered, so each phase has moved on by one increment
            // from its start, 0x40000000 with retrigger. Without it, the start is a 24-bit draw
            // shifted up by 8 bits to fill the 32-bit phase: a draw of 0x800000 would be half a
            // cycle.
            if (c.retrigger > 0.5f)
            {
                EXPECT_EQ(PhaseFromCycles(0.25f) + v.increment, v.phase) << i;
            }
            else
            {
                // The voices were in step before; each draw moves one of them.
                EXPECT_EQ(copy.Next() << 8, v.phase - v.increment) << i;
            }
        }
    }
}

TEST(ModOsc, ASilencedOscillatorDrainsForExactlyOneBufferThenLeaves)
{
    struct Case
    {
        const char* name;
        std::function<void(OscRig&)> silence;
    };
    const Case cases[] = {
        {"\"Voices\" 0", [](OscRig& r) { r.Int(500, CModOsc::kVoices, 0); }},
        {"the envelope at rest at 0", [](OscRig& r) { r.adsr.Rest(500, 0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The block length of 64 is also the length of the drain, since every sample of the output
        // buffer has to be overwritten with zeros before the oscillator may stop writing.
        OscRig r(64);
        r.Tone(0.5f, 1, 3);
        c.silence(r);
        r.Render(800, 1); // one-sample sub-blocks
        EXPECT_NE(0.0f, r.left[499]);
        for (size_t k = 500; k < 800; ++k)
        {
            ASSERT_EQ(0.0f, r.left[k]) << k;
            ASSERT_EQ(0.0f, r.right[k]) << k;
        }
        // 64 samples of zeros (500 ... 563), then the step at 564 leaves the list.
        EXPECT_TRUE(r.activeAfter[563]);
        EXPECT_FALSE(r.activeAfter[564]);
        EXPECT_EQ(kRunIdle, r.osc->runState);
        EXPECT_EQ(kActivityIdle, r.osc->ports[CModOsc::kOutputL]->activity);
        // Asleep, it writes nothing more.
        std::fill(r.osc->outputL, r.osc->outputL + 64, 7.0f);
        r.Render(200);
        EXPECT_EQ(7.0f, r.left.back());
    }
}

TEST(ModOsc, InvertFlipsAndPanWeighsTheSides)
{
    OscRig plain, inverted, left;
    for (OscRig* r : {&plain, &inverted, &left})
        r->Tone(0.53f, 2, 2);
    inverted.invert.Rest(0, 1.0f);
    left.pan.Rest(0, 0.0f);
    for (OscRig* r : {&plain, &inverted, &left})
    {
        // The three must start from the same random phases, or their samples could not be compared
        // one by one.
        r->rig.m_NoiseState.FixSeed(5);
        r->Render(3000);
    }
    for (size_t k = 0; k < 3000; ++k)
    {
        ASSERT_EQ(-plain.left[k], inverted.left[k]) << k;
        ASSERT_EQ(-plain.right[k], inverted.right[k]) << k;
        // Pan 0 gives the left side a factor of 1 where the centre gives 0.5. Halving a float
        // loses no bits here, which is why exact equality can be asked for.
        ASSERT_EQ(2.0f * plain.left[k], left.left[k]) << k;
        ASSERT_EQ(0.0f, left.right[k]) << k;
    }
}

} // namespace
