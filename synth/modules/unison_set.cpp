#include "synth/modules/unison_set.h"

#include "synth/modules/table_selection.h"

namespace OSVEL
{

namespace
{

bool HasJumps(int32_t waveform)
{
    return waveform == 1 || waveform == 3 || waveform == 4 || waveform == 5 || waveform == 6;
}

} // namespace

void UnisonSet::Setup(int32_t rate, const WaveTableSet* tables, const PitchTable* pitch)
{
    waves = tables;
    pitchTable = pitch;
    pitchOffset = PitchOffset(static_cast<float>(rate));
    incrementScale = IncrementScale(rate);
    lastPitch = 0.0f;
}

void UnisonSet::SetDetune()
{
    const int32_t n = voiceCount;
    const float d = lastDetune * lastDetune * lastDetune * 0.059463095f * static_cast<float>(n) * 0.5f;
    const auto up = [d](float fraction) { return 1.0f + d * fraction; };
    const auto down = [d](float fraction) { return 1.0f / (1.0f + d * fraction); };
    float* f = detune;
    switch (n)
    {
    case 1:
        f[0] = 1.0f;
        break;
    case 2:
        f[0] = down(1.0f), f[1] = up(1.0f);
        break;
    case 3:
        f[0] = down(1.0f), f[1] = 1.0f, f[2] = up(1.0f);
        break;
    case 4:
        f[0] = down(1.0f), f[1] = up(0.33333334f), f[2] = up(1.0f), f[3] = down(0.33333334f);
        break;
    case 5:
        f[0] = down(1.0f), f[1] = up(0.5f), f[2] = 1.0f, f[3] = up(1.0f), f[4] = down(0.5f);
        break;
    case 6:
        f[0] = down(1.0f), f[1] = up(0.2f), f[2] = up(0.6f), f[3] = down(0.6f), f[4] = down(0.2f),
        f[5] = up(1.0f);
        break;
    case 7:
        f[0] = down(1.0f), f[1] = up(0.6666667f), f[2] = down(0.33333334f), f[3] = 1.0f,
        f[4] = up(0.33333334f), f[5] = down(0.6666667f), f[6] = up(1.0f);
        break;
    case 8:
        f[0] = down(1.0f), f[1] = up(0.71428573f), f[2] = down(0.14285715f), f[3] = up(0.42857143f),
        f[4] = down(0.42857143f), f[5] = up(0.14285715f), f[6] = down(0.71428573f), f[7] = up(1.0f);
        break;
    default:
        break;
    }
}

void UnisonSet::SetGains()
{
    const int32_t n = voiceCount;
    const float s = lastStereo;
    const float L = level;
    const float outer = (0.5f + s * 0.5f) * L;
    const float inner = (0.5f - s * 0.5f) * L;
    for (int32_t i = 0; i < n / 2; ++i)
    {
        gainL[i] = outer;
        gainR[i] = inner;
        gainL[n - 1 - i] = inner;
        gainR[n - 1 - i] = outer;
    }
    if (n % 2 == 1)
        gainL[n / 2] = gainR[n / 2] = 0.5f * L;
}

void UnisonSet::SetIncrements()
{
    const TableChoice choice = SelectTables(*waves, *pitchTable, pitchOffset, lastPitch, voices[0].waveform);
    for (int32_t i = 0; i < voiceCount; ++i)
    {
        UnisonVoice& v = voices[i];
        v.mainTable = choice.mainTable;
        v.secondTable = choice.secondTable;
        v.weight = choice.weight;
        v.crossfade = choice.crossfade;
        v.hardEdge = choice.hardEdge;
        v.increment = VoiceIncrement(choice, lastPitch, detune[i], incrementScale);
    }
    voices[0].tableIndex = choice.tableIndex;
}

void UnisonSet::SetLevel(bool inverted)
{
    const float gain = voiceCount > 0 ? 1.0f / static_cast<float>(voiceCount) + 0.25f : 0.0f;
    level = inverted ? -gain : gain;
}

void UnisonSet::ApplyWaveform(int32_t w)
{
    for (int32_t i = 0; i < voiceCount; ++i)
    {
        UnisonVoice& v = voices[i];
        if (w >= 0 && w < 7)
        {
            v.waveform = w;
            if (w == 0)
            {
                v.tableIndex = 0;
                v.crossfade = false;
            }
        }
        v.hardEdge = v.tableIndex == 0 && HasJumps(v.waveform);
        v.mainTable = waves->Table(v.waveform, v.tableIndex);
    }
}

} // namespace OSVEL
