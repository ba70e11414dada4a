#include "tests/host/vst2/vst2_render.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace testhost
{

bool Render(Vst2Plugin& plugin, const AudioBuffer& input, size_t frames, const RenderSettings& settings,
            AudioBuffer* output, RenderReport* report, std::string* error)
{
    auto fail = [&](const std::string& message)
    {
        if (error)
            *error = message;
        return false;
    };
    if (settings.blockSize <= 0)
        return fail("the block size must be positive");
    AEffect* effect = plugin.effect();
    if (effect->numInputs < 0 || effect->numOutputs < 0 || effect->numInputs > 64 || effect->numOutputs > 64)
        return fail("the plug-in reports impossible channel counts");
    if (!(effect->flags & effFlagsCanReplacing))
        return fail("the plug-in cannot process replacing");
    if (settings.doublePrecision && !(effect->flags & effFlagsCanDoubleReplacing))
        return fail("the plug-in cannot process in double precision");

    // A host changes the set-up only while the plug-in is suspended.
    if (plugin.running() &&
        (plugin.sampleRate() != input.sampleRate || plugin.blockSize() != settings.blockSize ||
         settings.doublePrecision != plugin.doublePrecision()))
        plugin.suspend();
    if (!plugin.running())
    {
        plugin.setSampleRate(input.sampleRate);
        plugin.setBlockSize(settings.blockSize);
        plugin.setProcessPrecision(settings.doublePrecision);
        plugin.resume();
    }

    const size_t block = static_cast<size_t>(settings.blockSize);
    const size_t ins = static_cast<size_t>(effect->numInputs);
    const size_t outs = static_cast<size_t>(effect->numOutputs);
    std::vector<std::vector<float>> inBlocks(ins, std::vector<float>(block));
    std::vector<std::vector<float>> outBlocks(outs, std::vector<float>(block));
    std::vector<float*> inPointers(ins + 1, nullptr), outPointers(outs + 1, nullptr);
    for (size_t c = 0; c < ins; ++c)
        inPointers[c] = inBlocks[c].data();
    for (size_t c = 0; c < outs; ++c)
        outPointers[c] = outBlocks[c].data();
    // The double-precision path works on copies of the same blocks.
    std::vector<std::vector<double>> inDouble(settings.doublePrecision ? ins : 0, std::vector<double>(block));
    std::vector<std::vector<double>> outDouble(settings.doublePrecision ? outs : 0,
                                               std::vector<double>(block));
    std::vector<double*> inDoublePointers(ins + 1, nullptr), outDoublePointers(outs + 1, nullptr);
    for (size_t c = 0; c < inDouble.size(); ++c)
        inDoublePointers[c] = inDouble[c].data();
    for (size_t c = 0; c < outDouble.size(); ++c)
        outDoublePointers[c] = outDouble[c].data();

    std::vector<ParameterChange> changes = settings.changes;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ParameterChange& a, const ParameterChange& b) { return a.frame < b.frame; });
    std::vector<MidiMessage> midi = settings.midi;
    std::stable_sort(midi.begin(), midi.end(),
                     [](const MidiMessage& a, const MidiMessage& b) { return a.frame < b.frame; });

    std::vector<RawEvent> rawEvents = settings.rawEvents;
    std::stable_sort(rawEvents.begin(), rawEvents.end(),
                     [](const RawEvent& a, const RawEvent& b) { return a.frame < b.frame; });

    RenderReport done;
    std::atomic<bool> stop{false};
    std::atomic<size_t> threadedCalls{0};
    std::thread automation;
    if (!settings.threaded.empty())
        automation = std::thread(
            [&]
            {
                do
                {
                    for (const auto& a : settings.threaded)
                        for (float v : a.values)
                        {
                            plugin.setParameter(a.index, v);
                            threadedCalls.fetch_add(1);
                            std::this_thread::yield();
                        }
                } while (!stop.load());
            });

    AudioBuffer result;
    result.sampleRate = input.sampleRate;
    result.resize(outs, frames);
    size_t nextChange = 0, nextMidi = 0, nextRaw = 0;
    std::vector<MidiMessage> blockMidi;
    std::vector<RawEvent> blockRaw;
    for (size_t start = 0; start < frames; start += block)
    {
        size_t n = std::min(block, frames - start);
        int64_t end = static_cast<int64_t>(start + n);
        for (size_t c = 0; c < ins; ++c)
        {
            std::fill(inBlocks[c].begin(), inBlocks[c].end(), 0.0f);
            if (input.channelCount() > 0)
            {
                const std::vector<float>& source = input.channels[std::min(c, input.channelCount() - 1)];
                for (size_t i = 0; i < n && start + i < source.size(); ++i)
                    inBlocks[c][i] = source[start + i];
            }
        }
        for (auto& o : outBlocks)
            std::fill(o.begin(), o.end(), 0.0f);

        for (; nextChange < changes.size() && changes[nextChange].frame < end;
             ++nextChange, ++done.changesApplied)
            plugin.setParameter(changes[nextChange].index, changes[nextChange].value);
        blockMidi.clear();
        for (; nextMidi < midi.size() && midi[nextMidi].frame < end; ++nextMidi)
        {
            MidiMessage m = midi[nextMidi];
            m.frame = std::max<int64_t>(m.frame, static_cast<int64_t>(start));
            blockMidi.push_back(m);
        }
        if (!blockMidi.empty())
        {
            plugin.sendMidi(blockMidi, static_cast<int64_t>(start));
            done.midiSent += blockMidi.size();
        }
        blockRaw.clear();
        for (; nextRaw < rawEvents.size() && rawEvents[nextRaw].frame < end; ++nextRaw)
            blockRaw.push_back(rawEvents[nextRaw]);
        if (!blockRaw.empty())
        {
            plugin.sendEvents(blockRaw, static_cast<int64_t>(start));
            done.rawEventsSent += blockRaw.size();
        }

        if (settings.doublePrecision)
        {
            for (size_t c = 0; c < ins; ++c)
                std::copy(inBlocks[c].begin(), inBlocks[c].end(), inDouble[c].begin());
            for (auto& o : outDouble)
                std::fill(o.begin(), o.end(), 0.0);
            plugin.processBlock(inDoublePointers.data(), outDoublePointers.data(), static_cast<VstInt32>(n));
            for (size_t c = 0; c < outs; ++c)
                for (size_t i = 0; i < n; ++i)
                    outBlocks[c][i] = static_cast<float>(outDouble[c][i]);
        }
        else
        {
            plugin.processBlock(inPointers.data(), outPointers.data(), static_cast<VstInt32>(n));
        }
        for (size_t c = 0; c < outs; ++c)
            std::copy(outBlocks[c].begin(), outBlocks[c].begin() + static_cast<std::ptrdiff_t>(n),
                      result.channels[c].begin() + static_cast<std::ptrdiff_t>(start));
        ++done.blocks;
    }

    if (automation.joinable())
    {
        stop.store(true);
        automation.join();
    }
    done.threadedCalls = threadedCalls.load();
    if (report)
        *report = done;
    *output = std::move(result);
    return true;
}

} // namespace testhost
