#include "tests/host/common/wav_file.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using testhost::AudioBuffer;

std::string TempPath(const char* name)
{
    return "/tmp/testhost_" + std::to_string(getpid()) + "_" + name;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 16-bit PCM stereo file of two frames, written byte by byte.
std::vector<unsigned char> Pcm16File()
{
    return {'R', 'I', 'F', 'F', 44, 0, 0,    0,    'W',  'A',  'V',  'E',  'f',  'm',  't',  ' ', 16, 0,
            0,   0,   1,   0,   2,  0, 0x80, 0xBB, 0,    0,    0,    0xEE, 2,    0,    4,    0,   16, 0,
            'd', 'a', 't', 'a', 8,  0, 0,    0,    0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80};
}

TEST(WavFile, FloatFilesRoundTripExactly)
{
    AudioBuffer audio;
    audio.sampleRate = 48000.0;
    audio.channels = {{0.0f, 0.25f, -1.0f, 1e-30f, 3.5f}, {1.0f, -0.5f, 0.125f, -0.0f, 0.333333f}};
    std::string path = TempPath("float.wav");
    std::string error;
    ASSERT_TRUE(testhost::WriteWav(path, audio, &error)) << error;
    AudioBuffer back;
    ASSERT_TRUE(testhost::ReadWav(path, &back, &error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(48000.0, back.sampleRate);
    EXPECT_EQ(audio.channels, back.channels);
}

TEST(WavFile, ReadsPcmSamplesScaledToOne)
{
    std::string path = TempPath("pcm16.wav");
    WriteBytes(path, Pcm16File());
    AudioBuffer audio;
    std::string error;
    ASSERT_TRUE(testhost::ReadWav(path, &audio, &error)) << error;
    std::remove(path.c_str());
    ASSERT_EQ(2u, audio.channelCount());
    EXPECT_EQ(48000.0, audio.sampleRate);
    EXPECT_EQ((std::vector<float>{0.5f, 32767.0f / 32768.0f}), audio.channels[0]);
    EXPECT_EQ((std::vector<float>{-0.5f, -1.0f}), audio.channels[1]);
}

TEST(WavFile, RefusesTruncatedAndForeignFiles)
{
    std::vector<unsigned char> truncated = Pcm16File();
    truncated.resize(truncated.size() - 3); // the data chunk claims more than is there
    std::vector<unsigned char> foreign = Pcm16File();
    foreign[8] = 'X';
    std::vector<unsigned char> eightBit = Pcm16File();
    eightBit[34] = 8;
    for (const auto& bytes : {truncated, foreign, eightBit})
    {
        std::string path = TempPath("bad.wav");
        WriteBytes(path, bytes);
        AudioBuffer audio;
        audio.channels = {{7.0f}};
        std::string error;
        EXPECT_FALSE(testhost::ReadWav(path, &audio, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ((std::vector<std::vector<float>>{{7.0f}}), audio.channels)
            << "a refused file changes nothing";
        std::remove(path.c_str());
    }
    std::string error;
    AudioBuffer audio;
    EXPECT_FALSE(testhost::ReadWav(TempPath("missing.wav"), &audio, &error));
}

TEST(WavFile, RefusesToWriteRaggedChannels)
{
    AudioBuffer audio;
    audio.channels = {{0.0f, 1.0f}, {0.0f}};
    std::string error;
    EXPECT_FALSE(testhost::WriteWav(TempPath("ragged.wav"), audio, &error));
    EXPECT_FALSE(testhost::WriteWav(TempPath("empty.wav"), AudioBuffer(), &error));
}

} // namespace
