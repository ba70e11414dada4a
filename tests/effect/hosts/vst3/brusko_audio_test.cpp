// The audio of "KRX brusko.vst3" as a host hears it: one sample at the end of the float range in
// a block of noise does not silence the effect.

#include "tests/effect/hosts/vst3/bundle_session.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace
{

using namespace vst3test;

class BruskoAudio : public BundleSession
{
protected:
    BruskoAudio() : BundleSession(BRUSKO_BUNDLE) {}
};

// From the block after the huge sample on, every output sample is finite, and the effect sounds.
TEST_F(BruskoAudio, OneHugeSampleLeavesTheOutputFiniteFromTheNextBlockOn)
{
    for (const float huge : {FLT_MAX, -FLT_MAX, 3e38f})
    {
        ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
        std::minstd_rand random(6);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        double lastLevel = 0.0;
        for (int32 block = 0; block < 40; ++block)
        {
            Block audio(512);
            for (int32 i = 0; i < 512; ++i)
            {
                audio.inL[i] = noise(random);
                audio.inR[i] = noise(random);
            }
            if (block == 10)
                audio.inR[123] = huge;
            ASSERT_EQ(run(audio, 512), kResultOk);
            if (block <= 10)
                continue;
            double sum = 0.0;
            for (int32 i = 0; i < 512; ++i)
            {
                ASSERT_TRUE(std::isfinite(audio.outL[i]) && std::isfinite(audio.outR[i]))
                    << huge << ", block " << block << ", frame " << i;
                sum += static_cast<double>(audio.outL[i]) * audio.outL[i] +
                       static_cast<double>(audio.outR[i]) * audio.outR[i];
            }
            lastLevel = sum;
        }
        EXPECT_GT(lastLevel, 1.0) << huge << ": the effect sounds again";
        plugin.stop();
    }
}

} // namespace
