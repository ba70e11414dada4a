// vst3host: the command-line VST 3 host of the tests and the demo.
//
//   vst3host info    BUNDLE.vst3 [--set P=V]...  class, vendor, buses, parameters
//   vst3host render  BUNDLE.vst3 (--in SIGNAL | --in-wav FILE) --out FILE [options]
//   vst3host compare A.wav B.wav                 the largest difference between their samples
//
// Options: --rate HZ  --block FRAMES  --seconds S (default: the input's length, or 2)
//          --set P=V  normalized value V for parameter P (an index or a title)
//
// The bundle is entered through its exports only. Its first audio effect class is created and
// initialized; a render sets it up as hosts do (setupProcessing, bus activation, setActive,
// setProcessing) and processes blocks of 32-bit float through one stereo input and output bus.
// --set values go to the controller at once and, as points at frame 0, into the first block's
// input parameter changes. The plug-in's output changes are counted, not handed back to the
// controller: the component is the controller and already holds them. The transport stands at 0
// at 120 beats per minute in 4/4, as vst2host's does unless told. The report has the lines of
// vst2host's.
//
// Exit code 0 on success (compare: also when the files differ), 1 when the plug-in or a file
// fails, 2 for a bad command line.

#include "os/locale_text.h"
#include "tests/host/common/host_command.h"
#include "tests/host/common/wav_file.h"
#include "tests/host/vst3/host_module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace testhost;
using namespace vst3host;
using namespace Steinberg::Vst;

struct Settings
{
    std::string command;
    std::string file;
    RenderOptions render;
};

int Error(const std::string& text)
{
    return PrintError("vst3host", text);
}

Settings Parse(int argc, char** argv)
{
    if (argc < 3)
        throw UsageError{"usage: vst3host info|render BUNDLE [options], or compare A.wav B.wav"};
    Settings s;
    s.command = argv[1];
    s.file = argv[2];
    OptionReader options(argc, argv, 3);
    while (options.next())
        if (!ReadRenderOption(options, &s.render))
            throw UsageError{"unknown option " + options.option()};
    if (!RenderOptionsValid(s.render))
        throw UsageError{"sample rate and block size must be positive"};
    return s;
}

// One instance of the bundle's first audio effect class, held as a host holds it; given back
// in reverse order when it ends.
class Session
{
public:
    bool open(const std::string& bundle, std::string* error)
    {
        if (!module.load(bundle))
            return Fail(module.error, error);
        IPluginFactory* factory = module.factory();
        PFactoryInfo factoryInfo;
        if (factory->getFactoryInfo(&factoryInfo) == kResultOk)
            vendor = factoryInfo.vendor;
        const int32 classes = factory->countClasses();
        for (int32 i = 0; i < classes; ++i)
            if (factory->getClassInfo(i, &info) == kResultOk &&
                std::strcmp(info.category, kVstAudioEffectClass) == 0)
            {
                if (!plugin.create(factory, info.cid, &context, &handler))
                    return Fail(plugin.error, error);
                return true;
            }
        return Fail("no audio effect class in " + bundle, error);
    }

    std::string name() const { return info.name; }
    int parameterCount() const { return plugin.controller->getParameterCount(); }
    ParameterInfo parameter(int index) const
    {
        ParameterInfo parameterInfo{};
        plugin.controller->getParameterInfo(index, parameterInfo);
        return parameterInfo;
    }
    std::function<std::string(int)> titleOf() const
    {
        return [this](int index) { return ToUtf8(parameter(index).title); };
    }
    std::string display(ParamID id, ParamValue value) const
    {
        String128 text = {};
        return plugin.controller->getParamStringByValue(id, value, text) == kResultOk ? ToUtf8(text) : "";
    }
    // INDEX "TITLE" = VALUE ("DISPLAY" UNITS) with the controller's value.
    std::string describe(int index) const
    {
        const ParameterInfo p = parameter(index);
        const ParamValue value = plugin.controller->getParamNormalized(p.id);
        return ParameterText(index, ToUtf8(p.title), value, display(p.id, value), ToUtf8(p.units));
    }
    bool bus(MediaType type, BusDirection direction, int32 index, BusInfo* bus) const
    {
        return plugin.component->getBusInfo(type, direction, index, *bus) == kResultOk;
    }
    int32 busCount(MediaType type, BusDirection direction) const
    {
        return plugin.component->getBusCount(type, direction);
    }

    std::string vendor;
    PClassInfo info{};
    Vst3Module module;
    HostApplication context;
    ComponentHandler handler;
    Vst3Instance plugin;

private:
    static bool Fail(const std::string& message, std::string* error)
    {
        *error = message;
        return false;
    }
};

// The normalized value of each parameter --set names, the last one given for each.
std::vector<std::pair<int, float>> SetValues(Session& session, const Settings& s)
{
    std::vector<std::pair<int, float>> values;
    for (const auto& set : s.render.sets)
    {
        const int index = FindParameter(set.first, session.parameterCount(), session.titleOf());
        const float value = ParseNormalized(set.second);
        auto same =
            std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == index; });
        if (same != values.end())
            same->second = value;
        else
            values.emplace_back(index, value);
    }
    if (values.size() > static_cast<size_t>(ParameterChanges::kMaxQueues))
        throw UsageError{"at most 64 parameters can be set"};
    return values;
}

// Sets each --set value on the controller, as a host's own controls do, and prints it.
void SetOnController(Session& session, const Settings& s)
{
    for (const auto& set : s.render.sets)
    {
        const int index = FindParameter(set.first, session.parameterCount(), session.titleOf());
        session.plugin.controller->setParamNormalized(session.parameter(index).id,
                                                      ParseNormalized(set.second));
        Print("set: " + session.describe(index));
    }
}

std::string BusLine(const char* kind, const char* direction, int32 index, const BusInfo& bus)
{
    return os::FormatString("%s %s %d: \"%s\", %d channels%s", kind, direction, index,
                            ToUtf8(bus.name).c_str(), bus.channelCount, bus.busType == kMain ? ", main" : "");
}

int Info(Session& session, const Settings& s)
{
    SetOnController(session, s);
    Print("file: " + Vst3Module::LibraryPath(s.file));
    Print("name: " + session.name());
    Print("vendor: " + session.vendor);
    Print(std::string("category: ") + session.info.category);
    static const std::pair<MediaType, const char*> kKinds[] = {{kAudio, "audio"}, {kEvent, "event"}};
    static const std::pair<BusDirection, const char*> kDirections[] = {{kInput, "input"},
                                                                       {kOutput, "output"}};
    for (const auto& kind : kKinds)
        for (const auto& direction : kDirections)
            for (int32 i = 0; i < session.busCount(kind.first, direction.first); ++i)
            {
                BusInfo bus{};
                if (session.bus(kind.first, direction.first, i, &bus))
                    Print(BusLine(kind.second, direction.second, i, bus));
            }
    Print(os::FormatString("parameters: %d", session.parameterCount()));
    for (int i = 0; i < session.parameterCount(); ++i)
    {
        const ParameterInfo p = session.parameter(i);
        const ParamValue value = session.plugin.controller->getParamNormalized(p.id);
        Print(os::FormatString(
            "param %d: id=%u title=\"%s\" short=\"%s\" units=\"%s\" display=\"%s\" value=%.6f automatable=%d",
            i, static_cast<unsigned>(p.id), ToUtf8(p.title).c_str(), ToUtf8(p.shortTitle).c_str(),
            ToUtf8(p.units).c_str(), session.display(p.id, value).c_str(), value,
            (p.flags & ParameterInfo::kCanAutomate) ? 1 : 0));
    }
    return 0;
}

int RenderCommand(Session& session, const Settings& s)
{
    BusInfo in{}, out{};
    if (!session.bus(kAudio, kInput, 0, &in) || !session.bus(kAudio, kOutput, 0, &out) ||
        in.channelCount != 2 || out.channelCount != 2)
        return Error("the plug-in has no stereo input and output bus to render through");
    std::string error;
    AudioBuffer input;
    if (!LoadRenderInput(s.render, 2, &input, &error))
        return Error(error);
    // All of them checked before the first reaches the plug-in.
    const std::vector<std::pair<int, float>> values = SetValues(session, s);
    SetOnController(session, s);

    if (!session.plugin.start(input.sampleRate, s.render.blockSize))
        return Error(session.plugin.error);
    const size_t block = static_cast<size_t>(s.render.blockSize);
    const size_t frames = input.frameCount();
    std::vector<float> inBlocks[2] = {std::vector<float>(block), std::vector<float>(block)};
    std::vector<float> outBlocks[2] = {std::vector<float>(block), std::vector<float>(block)};
    float* inPointers[2] = {inBlocks[0].data(), inBlocks[1].data()};
    float* outPointers[2] = {outBlocks[0].data(), outBlocks[1].data()};
    ProcessContext transport{};
    transport.sampleRate = input.sampleRate;
    transport.tempo = 120.0;
    transport.timeSigNumerator = 4;
    transport.timeSigDenominator = 4;
    transport.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                      ProcessContext::kBarPositionValid | ProcessContext::kTimeSigValid;

    ParameterChanges inChanges, outChanges;
    for (const auto& value : values)
        inChanges.add(session.parameter(value.first).id, 0, value.second);
    AudioBuffer output;
    output.sampleRate = input.sampleRate;
    output.resize(2, frames);
    size_t blocks = 0, received = 0;
    for (size_t start = 0; start < frames; start += block, ++blocks)
    {
        const size_t n = std::min(block, frames - start);
        for (size_t c = 0; c < 2; ++c)
        {
            std::fill(inBlocks[c].begin(), inBlocks[c].end(), 0.0f);
            std::fill(outBlocks[c].begin(), outBlocks[c].end(), 0.0f);
            if (input.channelCount() > 0)
            {
                const std::vector<float>& source = input.channels[std::min(c, input.channelCount() - 1)];
                std::copy(source.begin() + static_cast<std::ptrdiff_t>(start),
                          source.begin() + static_cast<std::ptrdiff_t>(start + n), inBlocks[c].begin());
            }
        }
        outChanges.clear();
        if (session.plugin.process(inPointers, outPointers, static_cast<int32>(n), &inChanges, &outChanges,
                                   &transport) != kResultOk)
            return Error(os::FormatString("process refused the block at frame %zu", start));
        inChanges.clear();
        received += static_cast<size_t>(outChanges.getParameterCount());
        for (size_t c = 0; c < 2; ++c)
            std::copy(outBlocks[c].begin(), outBlocks[c].begin() + static_cast<std::ptrdiff_t>(n),
                      output.channels[c].begin() + static_cast<std::ptrdiff_t>(start));
    }
    session.plugin.stop();

    if (!WriteWav(s.render.out, output, &error))
        return Error(error);
    PrintRenderLine(s.render, output, blocks);
    Print(os::FormatString("events: %zu parameter changes, %zu reported by the plug-in", values.size(),
                           received));
    PrintLevels(input, "input");
    PrintLevels(output, "output");
    for (int index : ParametersSet(s.render, session.parameterCount(), session.titleOf()))
        Print("after: " + session.describe(index));
    Print(os::FormatString("host: %zu edits from the plug-in, %zu restarts", session.handler.edits.size(),
                           session.handler.restarts.size()));
    return 0;
}

int CompareCommand(int argc, char** argv)
{
    if (argc != 4)
        throw UsageError{"usage: vst3host compare A.wav B.wav"};
    AudioBuffer a, b;
    std::string error;
    if (!ReadWav(argv[2], &a, &error) || !ReadWav(argv[3], &b, &error))
        return Error(error);
    if (a.channelCount() != b.channelCount() || a.frameCount() != b.frameCount())
        return Error(os::FormatString("the files differ in shape: %zu channels of %zu frames and %zu of %zu",
                                      a.channelCount(), a.frameCount(), b.channelCount(), b.frameCount()));
    double largest = 0.0;
    size_t channel = 0, frame = 0;
    for (size_t c = 0; c < a.channelCount(); ++c)
        for (size_t i = 0; i < a.frameCount(); ++i)
        {
            const double difference = std::fabs(static_cast<double>(a.channels[c][i]) - b.channels[c][i]);
            if (difference > largest)
            {
                largest = difference;
                channel = c;
                frame = i;
            }
        }
    const std::string where =
        largest > 0.0 ? os::FormatString(" at channel %zu, frame %zu,", channel + 1, frame) : std::string();
    Print(os::FormatString("%s: largest sample difference %.9g%s over %zu channels of %zu frames",
                           largest > 0.0 ? "different" : "equal", largest, where.c_str(), a.channelCount(),
                           a.frameCount()));
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "compare") == 0)
        return CompareCommand(argc, argv);
    Settings s = Parse(argc, argv);
    if (s.command != "info" && s.command != "render")
        throw UsageError{"unknown command " + s.command};
    Session session;
    std::string error;
    if (!session.open(s.file, &error))
        return Error(error);
    Print(os::FormatString("plugin: %s (%s), %d in / %d out audio buses, %d parameters",
                           session.name().c_str(), session.vendor.c_str(), session.busCount(kAudio, kInput),
                           session.busCount(kAudio, kOutput), session.parameterCount()));
    if (s.command == "info")
        return Info(session, s);
    return RenderCommand(session, s);
}

} // namespace

int main(int argc, char** argv)
{
    return RunCommandLine("vst3host", argc, argv, Run);
}
