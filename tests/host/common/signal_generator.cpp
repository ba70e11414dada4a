#include "tests/host/common/signal_generator.h"

#include "os/locale_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace testhost
{
namespace
{

// "name:a:b" -> {"name", "a", "b"}.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text)
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

bool Number(const std::string& text, double* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    double v = os::ParseDouble(text.c_str(), &end);
    if (end == nullptr || *end != 0 || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

bool GenerateSignal(const std::string& description, double sampleRate, size_t frames, size_t channels,
                    AudioBuffer* audio, std::string* error)
{
    const double kPi = 3.14159265358979323846;
    std::vector<std::string> parts = Split(description);
    const std::string& kind = parts[0];
    std::vector<double> args;
    for (size_t i = 1; i < parts.size(); ++i)
    {
        double v;
        if (!Number(parts[i], &v))
        {
            if (error)
                *error = "not a number in signal '" + description + "': " + parts[i];
            return false;
        }
        args.push_back(v);
    }
    auto arg = [&](size_t i, double fallback) { return i < args.size() ? args[i] : fallback; };
    auto bad = [&]()
    {
        if (error)
            *error = "unknown signal '" + description + "'";
        return false;
    };
    if (channels == 0 || !(sampleRate > 0.0))
        return bad();

    std::vector<float> signal(frames, 0.0f);
    if (kind == "sine" && !args.empty())
    {
        double amp = arg(1, 0.5);
        for (size_t i = 0; i < frames; ++i)
            signal[i] =
                static_cast<float>(amp * std::sin(2.0 * kPi * args[0] * static_cast<double>(i) / sampleRate));
    }
    else if (kind == "sweep" && args.size() >= 2 && args[0] > 0.0 && args[1] > 0.0)
    {
        double amp = arg(2, 0.5);
        double seconds = static_cast<double>(frames) / sampleRate;
        double k = std::log(args[1] / args[0]);
        double phaseScale = seconds > 0.0 && k != 0.0 ? 2.0 * kPi * args[0] * seconds / k : 0.0;
        for (size_t i = 0; i < frames; ++i)
        {
            double t = static_cast<double>(i) / sampleRate;
            double phase =
                k != 0.0 ? phaseScale * (std::exp(k * t / seconds) - 1.0) : 2.0 * kPi * args[0] * t;
            signal[i] = static_cast<float>(amp * std::sin(phase));
        }
    }
    else if (kind == "noise")
    {
        double amp = arg(0, 0.5);
        uint32_t state = 0x12345678u;
        for (size_t i = 0; i < frames; ++i)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            signal[i] = static_cast<float>(amp * (static_cast<double>(state) / 2147483648.0 - 1.0));
        }
    }
    else if (kind == "impulse")
    {
        double period = arg(0, 0.0);
        if (period < 0.0)
            return bad();
        for (size_t i = 0; i < frames; ++i)
            if (i == 0 || (period >= 1.0 && std::fmod(static_cast<double>(i), std::floor(period)) == 0.0))
                signal[i] = 1.0f;
    }
    else if (kind == "dc" && !args.empty())
    {
        for (auto& s : signal)
            s = static_cast<float>(args[0]);
    }
    else if (kind != "silence")
    {
        return bad();
    }

    audio->sampleRate = sampleRate;
    audio->channels.assign(channels, signal);
    return true;
}

} // namespace testhost
