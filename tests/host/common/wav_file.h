#pragma once
// WAV files for the test hosts: reads PCM (16, 24, 32 bit) and float (32, 64 bit) files,
// writes 32-bit float files. Every field is read and written little-endian, byte by byte.
// A truncated or foreign file is refused with a message; nothing is half-read.

#include "tests/host/common/audio_buffer.h"

#include <string>

namespace testhost
{

bool ReadWav(const std::string& path, AudioBuffer* audio, std::string* error);
bool WriteWav(const std::string& path, const AudioBuffer& audio, std::string* error);

} // namespace testhost
