#pragma once
// Renders audio through a loaded VST 2.4 plug-in the way a host does: in blocks of a given
// size, with parameter changes and MIDI messages delivered before the block they fall into,
// and optionally a second thread that sets parameters while the audio runs.

#include "tests/host/common/audio_buffer.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <string>
#include <vector>

namespace testhost
{

struct ParameterChange
{
    int64_t frame; // set on the audio thread just before the block holding this frame
    VstInt32 index;
    float value; // normalized
};

// Values a second thread sets one after the other, over and over, while the audio runs
// (at least once each).
struct ThreadedAutomation
{
    VstInt32 index;
    std::vector<float> values;
};

struct RenderSettings
{
    VstInt32 blockSize = 512;
    std::vector<ParameterChange> changes;
    std::vector<MidiMessage> midi;
    // Hand-made events, each block's as a list of its own after its MIDI messages.
    std::vector<RawEvent> rawEvents;
    std::vector<ThreadedAutomation> threaded;
    // Process through processDoubleReplacing; the output is rounded to float.
    bool doublePrecision = false;
};

struct RenderReport
{
    size_t blocks = 0;
    size_t changesApplied = 0;
    size_t midiSent = 0;
    size_t rawEventsSent = 0;
    size_t threadedCalls = 0;
};

// input: fed to the plug-in's inputs (channels repeated or dropped to match, silence when it
// has none); frames: the length to render. The output has the plug-in's output count of
// channels. The plug-in is set to the input's sample rate and the block size, and resumed.
bool Render(Vst2Plugin& plugin, const AudioBuffer& input, size_t frames, const RenderSettings& settings,
            AudioBuffer* output, RenderReport* report, std::string* error);

} // namespace testhost
