#include "tests/host/common/wav_file.h"

#include "os/byte_order.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace testhost
{
namespace
{

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

using os::LoadU16LE;
using os::LoadU32LE;

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.resize(out.size() + 2);
    os::StoreU16LE(&out[out.size() - 2], v);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    out.resize(out.size() + 4);
    os::StoreU32LE(&out[out.size() - 4], v);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits)
{
    if (format == kFormatFloat)
    {
        if (bits == 32)
            return os::LoadFloatLE(p);
        uint64_t u = os::LoadU64LE(p);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return static_cast<float>(d);
    }
    switch (bits)
    {
    case 16:
        return static_cast<float>(static_cast<int16_t>(LoadU16LE(p))) / 32768.0f;
    case 24:
        return static_cast<float>(os::LoadI24LE(p)) / 8388608.0f;
    default:
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(LoadU32LE(p))) / 2147483648.0);
    }
}

} // namespace

bool ReadWav(const std::string& path, AudioBuffer* audio, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, path + " is not a WAV file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size())
    {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = LoadU32LE(chunk + 4);
        if (size > bytes.size() - pos - 8)
            return Fail(error, path + ": truncated chunk");
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (size < 16)
                return Fail(error, path + ": short format chunk");
            format = LoadU16LE(body);
            channels = LoadU16LE(body + 2);
            rate = LoadU32LE(body + 4);
            bits = LoadU16LE(body + 14);
            if (format == kFormatExtensible)
            {
                if (size < 26)
                    return Fail(error, path + ": short extensible format chunk");
                format = LoadU16LE(body + 24); // the sub-format's first two bytes
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            data = body;
            dataSize = size;
        }
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat || data == nullptr)
        return Fail(error, path + ": no format or data chunk");
    bool supported = (format == kFormatPcm && (bits == 16 || bits == 24 || bits == 32)) ||
                     (format == kFormatFloat && (bits == 32 || bits == 64));
    if (!supported || channels == 0 || rate == 0)
        return Fail(error, path + ": unsupported sample format");

    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    size_t frames = dataSize / frameBytes;
    AudioBuffer result;
    result.sampleRate = rate;
    result.resize(channels, frames);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c)
            result.channels[c][f] = DecodeSample(data + f * frameBytes + c * (bits / 8), format, bits);
    *audio = std::move(result);
    return true;
}

bool WriteWav(const std::string& path, const AudioBuffer& audio, std::string* error)
{
    size_t channels = audio.channelCount();
    size_t frames = audio.frameCount();
    if (channels == 0 || channels > 0xFFFF)
        return Fail(error, "no channels to write");
    for (const auto& channel : audio.channels)
        if (channel.size() != frames)
            return Fail(error, "channels of different lengths");
    uint64_t dataSize = static_cast<uint64_t>(frames) * channels * 4;
    if (dataSize > 0xFFFFFF00u)
        return Fail(error, "too long for a WAV file");

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(dataSize) + 64);
    uint32_t rate = static_cast<uint32_t>(audio.sampleRate + 0.5);
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(4 + (8 + 18) + (8 + 4) + 8 + dataSize));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 18);
    Put16(out, kFormatFloat);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, rate);
    Put32(out, static_cast<uint32_t>(rate * channels * 4));
    Put16(out, static_cast<uint16_t>(channels * 4));
    Put16(out, 32);
    Put16(out, 0); // no extension
    PutTag(out, "fact");
    Put32(out, 4);
    Put32(out, static_cast<uint32_t>(frames));
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(dataSize));
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < channels; ++c)
        {
            out.resize(out.size() + 4);
            os::StoreFloatLE(&out[out.size() - 4], audio.channels[c][f]);
        }

    std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return Fail(error, "cannot write " + path);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!file)
        {
            file.close();
            std::remove(temporary.c_str());
            return Fail(error, "cannot write " + path);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return Fail(error, "cannot write " + path);
    }
    return true;
}

} // namespace testhost
