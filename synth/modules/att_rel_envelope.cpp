/*
 * Both detectors get the same sample rate, which getSampleRate relies on by reading only the
 * attack's; a setter given 0 ms passes on 0.001 instead.
 */
#include "synth/modules/att_rel_envelope.h"

#include <algorithm>

namespace chunkware_simple
{

AttRelEnvelope::AttRelEnvelope(double attackMs, double releaseMs) : attack_(attackMs), release_(releaseMs) {}

void AttRelEnvelope::setAttack(double ms)
{
    attack_.setTc(std::max(ms, 0.001));
}

void AttRelEnvelope::setRelease(double ms)
{
    release_.setTc(std::max(ms, 0.001));
}

void AttRelEnvelope::setSampleRate(double sampleRate)
{
    attack_.setSampleRate(sampleRate);
    release_.setSampleRate(sampleRate);
}

} // namespace chunkware_simple
