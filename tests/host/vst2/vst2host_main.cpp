// vst2host: the command-line VST 2.4 host of the tests and the demo.
//
//   vst2host info    PLUGIN.so [options]   identity, flags, pins, canDo answers, parameters
//   vst2host render  PLUGIN.so (--in SIGNAL | --in-wav FILE) --out FILE [options]
//   vst2host editor  PLUGIN.so [--idle N] [--interval-ms MS] [--screenshot FILE.png] [options]
//   vst2host symbols LIBRARY.so            the exported (defined dynamic) symbols
//
// Options shared by the plug-in commands:
//   --rate HZ  --block FRAMES  --host-version N  --no-time
//   --tempo BPM  --position SAMPLES  --playing
//   --set P=V[@FRAME]        normalized value V for parameter P (an index or a name); without
//                            a frame before the audio starts, else before the block holding it
//   --set-thread P=V1,V2,..  values a second thread sets over and over while the audio runs
//   --midi FRAME:S:D1:D2     a MIDI message (bytes in decimal or 0x hex)
//   --note FRAME:KEY:VEL:LEN a note on at FRAME and its note off LEN frames later
//   --raw-event FRAME:TYPE:SIZE:B0:B1:B2:B3
//                            a hand-made event record, also a malformed one (any type, byte
//                            size and frame, a negative one too), sent in a list of its own
//   --program N              select program N before anything else
//   --load-chunk FILE  --save-chunk FILE  --program-chunk (the program's chunk, not the bank's)
//   --load-preset FILE.fxp|FILE.fxb   a program or bank file of chunks, as hosts load them
//   --save-fxp FILE  --save-fxb FILE  the current program or the bank as such a file
// render only: --seconds S (default: the input's length, or 2)  --channels N (2)
//              --double (process through processDoubleReplacing)
//
// Exit code 0 on success, 1 when the plug-in or a file fails, 2 for a bad command line.

#include "os/byte_order.h"
#include "os/locale_text.h"
#include "tests/host/common/elf_symbols.h"
#include "tests/host/common/host_command.h"
#include "tests/host/common/wav_file.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_preset_files.h"
#include "tests/host/vst2/vst2_render.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace testhost;

struct Settings
{
    std::string command;
    std::string file;
    HostOptions host;
    RenderOptions render;
    double tempo = 120.0;
    double position = 0.0;
    bool playing = false;
    std::vector<std::pair<std::string, std::string>> threadSets; // parameter, values
    std::vector<MidiMessage> midi;
    std::vector<RawEvent> rawEvents;
    std::string loadChunk, saveChunk;
    std::string loadPreset, saveProgramFile, saveBankFile;
    bool programChunk = false;
    long program = -1;
    bool doublePrecision = false;
    int channels = 2;
    int idleCount = 10;
    int intervalMs = 30;
    std::string screenshot;
};

int Error(const std::string& text)
{
    return PrintError("vst2host", text);
}

uint8_t Byte(const std::string& text)
{
    long v = ParseInteger(text, "a MIDI byte");
    if (v < 0 || v > 255)
        throw UsageError{"a MIDI byte must lie in 0..255: " + text};
    return static_cast<uint8_t>(v);
}

Settings Parse(int argc, char** argv)
{
    if (argc < 3)
        throw UsageError{"usage: vst2host info|render|editor|symbols FILE [options]"};
    Settings s;
    s.command = argv[1];
    s.file = argv[2];
    OptionReader options(argc, argv, 3);
    while (options.next())
    {
        const std::string& option = options.option();
        if (ReadRenderOption(options, &s.render))
            continue;
        if (option == "--host-version")
            s.host.hostVersion = static_cast<VstInt32>(ParseInteger(options.value(), "--host-version"));
        else if (option == "--no-time")
            s.host.answerTime = false;
        else if (option == "--tempo")
            s.tempo = ParseNumber(options.value(), "--tempo");
        else if (option == "--position")
            s.position = ParseNumber(options.value(), "--position");
        else if (option == "--playing")
            s.playing = true;
        else if (option == "--set-thread")
            s.threadSets.push_back(options.assignment());
        else if (option == "--midi" || option == "--note")
        {
            std::vector<std::string> f = SplitText(options.value(), ':');
            if (f.size() != 4)
                throw UsageError{option + " expects four fields separated by ':'"};
            int64_t frame = ParseInteger(f[0], "a frame");
            if (option == "--midi")
                s.midi.push_back({frame, {Byte(f[1]), Byte(f[2]), Byte(f[3])}});
            else
            {
                uint8_t key = Byte(f[1]), velocity = Byte(f[2]);
                s.midi.push_back({frame, {0x90, key, velocity}});
                s.midi.push_back({frame + ParseInteger(f[3], "a note length"), {0x80, key, 0}});
            }
        }
        else if (option == "--raw-event")
        {
            std::vector<std::string> f = SplitText(options.value(), ':');
            if (f.size() != 7)
                throw UsageError{"--raw-event expects seven fields separated by ':'"};
            RawEvent e;
            e.frame = ParseInteger(f[0], "a frame");
            e.type = static_cast<VstInt32>(ParseInteger(f[1], "an event type"));
            e.byteSize = static_cast<VstInt32>(ParseInteger(f[2], "a byte size"));
            for (int b = 0; b < 4; ++b)
                e.bytes[b] = Byte(f[3 + b]);
            s.rawEvents.push_back(e);
        }
        else if (option == "--load-chunk")
            s.loadChunk = options.value();
        else if (option == "--save-chunk")
            s.saveChunk = options.value();
        else if (option == "--program-chunk")
            s.programChunk = true;
        else if (option == "--load-preset")
            s.loadPreset = options.value();
        else if (option == "--save-fxp")
            s.saveProgramFile = options.value();
        else if (option == "--save-fxb")
            s.saveBankFile = options.value();
        else if (option == "--program")
            s.program = ParseInteger(options.value(), "--program");
        else if (option == "--double")
            s.doublePrecision = true;
        else if (option == "--channels")
            s.channels = static_cast<int>(ParseInteger(options.value(), "--channels"));
        else if (option == "--idle")
            s.idleCount = static_cast<int>(ParseInteger(options.value(), "--idle"));
        else if (option == "--interval-ms")
            s.intervalMs = static_cast<int>(ParseInteger(options.value(), "--interval-ms"));
        else if (option == "--screenshot")
            s.screenshot = options.value();
        else
            throw UsageError{"unknown option " + option};
    }
    if (!RenderOptionsValid(s.render) || s.channels <= 0 || s.channels > 64 || s.idleCount < 0 ||
        s.intervalMs < 0)
        throw UsageError{"sample rate, block size and channels must be positive"};
    s.host.sampleRate = s.render.sampleRate;
    s.host.blockSize = s.render.blockSize;
    return s;
}

std::function<std::string(int)> NameOf(Vst2Plugin& plugin)
{
    return [&plugin](int index) { return plugin.parameterName(index); };
}

// A parameter by index or by (case-insensitive) name.
VstInt32 FindParameter(Vst2Plugin& plugin, const std::string& key)
{
    return testhost::FindParameter(key, plugin.parameterCount(), NameOf(plugin));
}

std::string FourCC(VstInt32 id)
{
    uint8_t bytes[4];
    os::StoreU32BE(bytes, static_cast<uint32_t>(id));
    std::string text;
    for (uint8_t c : bytes)
        text += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return text;
}

std::string Describe(Vst2Plugin& plugin, VstInt32 index)
{
    return ParameterText(index, plugin.parameterName(index), static_cast<double>(plugin.getParameter(index)),
                         plugin.parameterDisplay(index), plugin.parameterLabel(index));
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* data)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    data->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
}

// Load a chunk and apply the settings made before audio; the changes at a frame are returned.
bool Prepare(Vst2Plugin& plugin, const Settings& s, std::vector<ParameterChange>* timed)
{
    plugin.setTempo(s.tempo);
    plugin.setPosition(s.position);
    plugin.setPlaying(s.playing);
    if (s.program >= 0)
    {
        if (s.program >= plugin.effect()->numPrograms)
            throw UsageError{"no program " + std::to_string(s.program)};
        plugin.setProgram(static_cast<VstInt32>(s.program));
        Print(os::FormatString("program: %d \"%s\"", plugin.program(), plugin.programName().c_str()));
    }
    if (!s.loadChunk.empty())
    {
        std::vector<uint8_t> data;
        if (!ReadFile(s.loadChunk, &data))
            return Error("cannot read " + s.loadChunk) == 0;
        VstIntPtr answer = plugin.setChunk(data, s.programChunk);
        Print(os::FormatString("chunk: loaded %zu bytes from %s (answer %ld)", data.size(),
                               s.loadChunk.c_str(), static_cast<long>(answer)));
    }
    if (!s.loadPreset.empty())
    {
        bool program = false;
        VstIntPtr answer = 0;
        std::string error;
        if (!LoadPresetFile(plugin, s.loadPreset, &program, &answer, &error))
            return Error(error) == 0;
        Print(os::FormatString("preset: loaded %s file %s (answer %ld)", program ? "program" : "bank",
                               s.loadPreset.c_str(), static_cast<long>(answer)));
    }
    for (const auto& set : s.render.sets)
    {
        VstInt32 index = FindParameter(plugin, set.first);
        std::vector<std::string> parts = SplitText(set.second, '@');
        float value = ParseNormalized(parts[0]);
        int64_t frame = parts.size() > 1 ? ParseInteger(parts[1], "a frame") : 0;
        if (frame > 0 && timed != nullptr)
        {
            timed->push_back({frame, index, value});
            Print(os::FormatString("set: %d \"%s\" = %.6f at frame %lld", index,
                                   plugin.parameterName(index).c_str(), static_cast<double>(value),
                                   static_cast<long long>(frame)));
            continue;
        }
        plugin.setParameter(index, value);
        Print("set: " + Describe(plugin, index));
    }
    return true;
}

bool SaveChunk(Vst2Plugin& plugin, const Settings& s)
{
    for (const std::string* path : {&s.saveProgramFile, &s.saveBankFile})
    {
        if (path->empty())
            continue;
        const bool program = path == &s.saveProgramFile;
        std::string error;
        if (!SavePresetFile(plugin, *path, program, &error))
            return Error(error) == 0;
        Print(os::FormatString("preset: saved %s file %s", program ? "program" : "bank", path->c_str()));
    }
    if (s.saveChunk.empty())
        return true;
    std::vector<uint8_t> data;
    if (!plugin.getChunk(s.programChunk, &data))
        return Error("the plug-in gave no chunk") == 0;
    if (!WriteFile(s.saveChunk, data))
        return Error("cannot write " + s.saveChunk) == 0;
    Print(os::FormatString("chunk: saved %zu bytes to %s", data.size(), s.saveChunk.c_str()));
    return true;
}

std::string FlagNames(VstInt32 flags)
{
    static const std::pair<VstInt32, const char*> kNames[] = {
        {effFlagsHasEditor, "editor"},      {effFlagsCanReplacing, "replacing"},
        {effFlagsProgramChunks, "chunks"},  {effFlagsIsSynth, "synth"},
        {effFlagsNoSoundInStop, "no-tail"}, {effFlagsCanDoubleReplacing, "double"}};
    std::string text;
    for (const auto& n : kNames)
        if (flags & n.first)
            text += std::string(text.empty() ? "" : " ") + n.second;
    return text;
}

const char* CategoryName(VstIntPtr category)
{
    static const char* const kNames[] = {"unknown",     "effect",      "synth",   "analysis",
                                         "mastering",   "spatializer", "room fx", "surround fx",
                                         "restoration", "offline",     "shell",   "generator"};
    return category >= 0 && category < static_cast<VstIntPtr>(std::size(kNames)) ? kNames[category] : "?";
}

int Info(Vst2Plugin& plugin, const Settings& s)
{
    if (!Prepare(plugin, s, nullptr))
        return 1;
    AEffect* e = plugin.effect();
    Print("file: " + plugin.path());
    Print("name: " + plugin.effectName());
    Print("vendor: " + plugin.vendorString());
    Print("product: " + plugin.productString());
    Print(os::FormatString("vendor version: 0x%X", static_cast<unsigned>(plugin.vendorVersion())));
    Print(os::FormatString("unique id: %s (0x%08X)", FourCC(e->uniqueID).c_str(),
                           static_cast<unsigned>(e->uniqueID)));
    Print(os::FormatString("version: %d", e->version));
    Print(os::FormatString("vst version: %ld", static_cast<long>(plugin.dispatch(effGetVstVersion))));
    const VstIntPtr category = plugin.dispatch(effGetPlugCategory);
    Print(os::FormatString("category: %ld (%s)", static_cast<long>(category), CategoryName(category)));
    Print(os::FormatString("flags: 0x%X (%s)", static_cast<unsigned>(e->flags), FlagNames(e->flags).c_str()));
    Print(os::FormatString("inputs: %d", e->numInputs));
    Print(os::FormatString("outputs: %d", e->numOutputs));
    Print(
        os::FormatString("midi inputs: %ld", static_cast<long>(plugin.dispatch(effGetNumMidiInputChannels))));
    Print(os::FormatString("midi outputs: %ld",
                           static_cast<long>(plugin.dispatch(effGetNumMidiOutputChannels))));
    Print(os::FormatString("initial delay: %d", e->initialDelay));
    Print(os::FormatString("programs: %d", e->numPrograms));
    Print(os::FormatString("program: %d \"%s\"", plugin.program(), plugin.programName().c_str()));
    for (VstInt32 i = 0; i < e->numPrograms && i < 1024; ++i)
        Print(os::FormatString("program %d: \"%s\"", i, plugin.programNameIndexed(i).c_str()));
    Print(os::FormatString("tail: %ld", static_cast<long>(plugin.dispatch(effGetTailSize))));
    static const char* const kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
                                         "sendVstEvents",    "sendVstMidiEvent",    "bypass",
                                         "wantsUTF8Paths"};
    for (const char* text : kCanDo)
        Print(os::FormatString("canDo %s: %ld", text, static_cast<long>(plugin.canDo(text))));
    Print(os::FormatString("parameters: %d", plugin.parameterCount()));
    for (VstInt32 i = 0; i < plugin.parameterCount(); ++i)
        Print(os::FormatString("param %d: name=\"%s\" label=\"%s\" display=\"%s\" value=%.6f automatable=%d",
                               i, plugin.parameterName(i).c_str(), plugin.parameterLabel(i).c_str(),
                               plugin.parameterDisplay(i).c_str(),
                               static_cast<double>(plugin.getParameter(i)),
                               plugin.canBeAutomated(i) ? 1 : 0));
    return SaveChunk(plugin, s) ? 0 : 1;
}

int RenderCommand(Vst2Plugin& plugin, const Settings& s)
{
    std::string error;
    AudioBuffer input;
    if (!LoadRenderInput(s.render, static_cast<size_t>(s.channels), &input, &error))
        return Error(error);

    RenderSettings render;
    render.blockSize = s.host.blockSize;
    render.midi = s.midi;
    render.rawEvents = s.rawEvents;
    render.doublePrecision = s.doublePrecision;
    if (!Prepare(plugin, s, &render.changes))
        return 1;
    for (const auto& set : s.threadSets)
    {
        ThreadedAutomation automation{FindParameter(plugin, set.first), {}};
        for (const std::string& v : SplitText(set.second, ','))
            automation.values.push_back(ParseNormalized(v));
        render.threaded.push_back(automation);
    }

    AudioBuffer output;
    RenderReport report;
    if (!Render(plugin, input, input.frameCount(), render, &output, &report, &error))
        return Error(error);
    if (!WriteWav(s.render.out, output, &error))
        return Error(error);
    PrintRenderLine(s.render, output, report.blocks, render.doublePrecision ? " (double precision)" : "");
    Print(
        os::FormatString("events: %zu parameter changes, %zu MIDI messages, %zu changes from a second thread",
                         report.changesApplied, report.midiSent, report.threadedCalls));
    if (!s.rawEvents.empty())
        Print(os::FormatString("hand-made events: %zu", report.rawEventsSent));
    PrintLevels(input, "input");
    PrintLevels(output, "output");
    for (int index : ParametersSet(s.render, plugin.parameterCount(), NameOf(plugin)))
        Print("after: " + Describe(plugin, index));
    HostLog log = plugin.log();
    Print(os::FormatString(
        "host: %d time requests, %zu automation reports, %d display updates, %d I/O changes",
        log.count(audioMasterGetTime), log.automation.size(), log.updateDisplay, log.ioChanged));
    return SaveChunk(plugin, s) ? 0 : 1;
}

int EditorCommand(Vst2Plugin& plugin, const Settings& s)
{
    if (!Prepare(plugin, s, nullptr))
        return 1;
    if (!plugin.hasEditor())
        return Error("the plug-in has no editor");
    ERect rect{};
    bool haveRect = plugin.editorRect(&rect);
    int width = haveRect ? rect.right - rect.left : 0, height = haveRect ? rect.bottom - rect.top : 0;
    std::string error;
    std::unique_ptr<X11Window> window = X11Window::Create(width > 0 ? width : 400, height > 0 ? height : 300,
                                                          "vst2host: " + plugin.effectName(), &error);
    if (!window)
        return Error(error);
    if (!plugin.openEditor(window->parentHandle()))
        return Error("the editor did not open");
    Print(os::FormatString("editor: %dx%d, opened in window 0x%lx", width, height, window->id()));
    for (int i = 0; i < s.idleCount; ++i)
    {
        window->processEvents();
        plugin.idleEditor();
        std::this_thread::sleep_for(std::chrono::milliseconds(s.intervalMs));
    }
    Print(os::FormatString("editor: %d idle calls, %zu child windows", s.idleCount,
                           window->childWindows().size()));
    int result = 0;
    if (!s.screenshot.empty())
    {
        if (window->saveScreenshot(s.screenshot, &error))
            Print("editor: screenshot " + s.screenshot);
        else
            result = Error(error);
    }
    plugin.closeEditor();
    window->processEvents();
    Print(os::FormatString("editor: closed, %zu child windows left", window->childWindows().size()));
    return result;
}

int SymbolsCommand(const Settings& s)
{
    std::vector<ElfSymbol> symbols;
    std::string error;
    if (!ReadExportedSymbols(s.file, &symbols, &error))
        return Error(error);
    for (const auto& symbol : symbols)
        Print(os::FormatString("%016llx %s %s", static_cast<unsigned long long>(symbol.address),
                               symbol.function ? "function" : "object", symbol.name.c_str()));
    Print(os::FormatString("%zu exported symbols", symbols.size()));
    return 0;
}

int Run(int argc, char** argv)
{
    Settings s = Parse(argc, argv);
    if (s.command == "symbols")
        return SymbolsCommand(s);
    if (s.command != "info" && s.command != "render" && s.command != "editor")
        throw UsageError{"unknown command " + s.command};
    std::string error;
    std::unique_ptr<Vst2Plugin> plugin = Vst2Plugin::Load(s.file, s.host, &error);
    if (!plugin)
        return Error(error);
    Print(os::FormatString("plugin: %s (%s, %s), %d in / %d out, %d parameters", plugin->effectName().c_str(),
                           plugin->vendorString().c_str(), plugin->productString().c_str(),
                           plugin->effect()->numInputs, plugin->effect()->numOutputs,
                           plugin->parameterCount()));
    if (s.command == "info")
        return Info(*plugin, s);
    if (s.command == "render")
        return RenderCommand(*plugin, s);
    return EditorCommand(*plugin, s);
}

} // namespace

int main(int argc, char** argv)
{
    return RunCommandLine("vst2host", argc, argv, Run);
}
