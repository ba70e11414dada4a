#include "tests/host/common/host_command.h"

#include "os/locale_text.h"
#include "tests/host/common/signal_generator.h"
#include "tests/host/common/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace testhost
{

double ParseNumber(const std::string& text, const char* what)
{
    char* end = nullptr;
    double v = os::ParseDouble(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != 0 || !std::isfinite(v))
        throw UsageError{std::string("not a number for ") + what + ": " + text};
    return v;
}

long ParseInteger(const std::string& text, const char* what)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (text.empty() || end == nullptr || *end != 0)
        throw UsageError{std::string("not a whole number for ") + what + ": " + text};
    return v;
}

float ParseNormalized(const std::string& text)
{
    double v = ParseNumber(text, "a parameter value");
    if (v < 0.0 || v > 1.0)
        throw UsageError{"parameter values are normalized, 0 to 1: " + text};
    return static_cast<float>(v);
}

std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

bool OptionReader::next()
{
    if (++index >= argc)
        return false;
    current = argv[index];
    return true;
}

std::string OptionReader::value()
{
    if (index + 1 >= argc)
        throw UsageError{current + " needs a value"};
    return argv[++index];
}

std::pair<std::string, std::string> OptionReader::assignment()
{
    std::string v = value();
    size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError{current + " expects PARAMETER=VALUE: " + v};
    return {v.substr(0, eq), v.substr(eq + 1)};
}

bool ReadRenderOption(OptionReader& reader, RenderOptions* options)
{
    const std::string& option = reader.option();
    if (option == "--rate")
        options->sampleRate = ParseNumber(reader.value(), "--rate");
    else if (option == "--block")
        options->blockSize = static_cast<int32_t>(ParseInteger(reader.value(), "--block"));
    else if (option == "--set")
        options->sets.push_back(reader.assignment());
    else if (option == "--in")
        options->inSignal = reader.value();
    else if (option == "--in-wav")
        options->inWav = reader.value();
    else if (option == "--out")
        options->out = reader.value();
    else if (option == "--seconds")
        options->seconds = ParseNumber(reader.value(), "--seconds");
    else
        return false;
    return true;
}

bool RenderOptionsValid(const RenderOptions& options)
{
    return options.sampleRate > 0.0 && options.blockSize > 0 && options.seconds >= 0.0;
}

int FindParameter(const std::string& key, int count, const std::function<std::string(int)>& nameOf)
{
    bool digits = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
    {
        long index = std::strtol(key.c_str(), nullptr, 10);
        if (index >= count)
            throw UsageError{"no parameter " + key};
        return static_cast<int>(index);
    }
    for (int i = 0; i < count; ++i)
        if (strcasecmp(nameOf(i).c_str(), key.c_str()) == 0)
            return i;
    throw UsageError{"no parameter named \"" + key + "\""};
}

std::vector<int> ParametersSet(const RenderOptions& options, int count,
                               const std::function<std::string(int)>& nameOf)
{
    std::vector<int> indices;
    for (const auto& set : options.sets)
    {
        int index = FindParameter(set.first, count, nameOf);
        if (std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    }
    return indices;
}

bool LoadRenderInput(const RenderOptions& options, size_t channels, AudioBuffer* input, std::string* error)
{
    if (options.out.empty() || options.inSignal.empty() == options.inWav.empty())
        throw UsageError{"render needs --out and one of --in or --in-wav"};
    if (!options.inWav.empty())
    {
        if (!ReadWav(options.inWav, input, error))
            return false;
        if (options.seconds > 0.0)
            for (auto& c : input->channels)
                c.resize(static_cast<size_t>(options.seconds * input->sampleRate), 0.0f);
        return true;
    }
    size_t frames = static_cast<size_t>((options.seconds > 0.0 ? options.seconds : 2.0) * options.sampleRate);
    return GenerateSignal(options.inSignal, options.sampleRate, frames, channels, input, error);
}

void Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

int PrintError(const char* program, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
    return 1;
}

void PrintRenderLine(const RenderOptions& options, const AudioBuffer& output, size_t blocks,
                     const std::string& note)
{
    Print(os::FormatString("render: %s -> %s, %zu frames at %.0f Hz in %zu blocks of %d%s",
                           (options.inWav.empty() ? options.inSignal : options.inWav).c_str(),
                           options.out.c_str(), output.frameCount(), output.sampleRate, blocks,
                           options.blockSize, note.c_str()));
}

void PrintLevels(const AudioBuffer& audio, const char* what)
{
    for (size_t c = 0; c < audio.channelCount(); ++c)
    {
        double peak = 0.0, sum = 0.0;
        for (float v : audio.channels[c])
        {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            sum += static_cast<double>(v) * v;
        }
        double rms = audio.frameCount() ? std::sqrt(sum / static_cast<double>(audio.frameCount())) : 0.0;
        Print(os::FormatString("%s %zu: peak %.6f rms %.6f", what, c + 1, peak, rms));
    }
}

std::string ParameterText(int index, const std::string& name, double value, const std::string& display,
                          const std::string& label)
{
    return os::FormatString("%d \"%s\" = %.6f (\"%s\" %s)", index, name.c_str(), value, display.c_str(),
                            label.c_str());
}

int RunCommandLine(const char* program, int argc, char** argv, const std::function<int(int, char**)>& run)
{
    try
    {
        return run(argc, argv);
    }
    catch (const UsageError& e)
    {
        std::fprintf(stderr, "%s: %s\n", program, e.message.c_str());
        return 2;
    }
}

} // namespace testhost
