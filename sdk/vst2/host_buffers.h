#pragma once
// How the dispatcher hands texts and records to the host: the virtual operation fills a
// private buffer, and only a bounded, terminated copy reaches the host's memory. A derived
// class that writes a long text therefore never overruns the host's buffer.

#include "sdk/vst2/audio_effect.h"

#include <cstring>

namespace vst2
{

// fill(char* buffer) writes a text into a zeroed buffer of kPluginTextBufferSize bytes; the
// first `preload` bytes of the host's buffer are copied in first (some queries pass a value
// in the buffer). At most maxChars characters and a terminator reach hostBuffer.
template <typename Fill>
VstIntPtr FillHostText(void* hostBuffer, size_t maxChars, Fill fill, size_t preload = 0)
{
    if (hostBuffer == nullptr)
        return 0;
    char text[kPluginTextBufferSize] = {};
    if (preload > 0)
        std::memcpy(text, hostBuffer, preload);
    VstIntPtr result = fill(text);
    text[kPluginTextBufferSize - 1] = 0;
    vst_strncpy(static_cast<char*>(hostBuffer), text, maxChars);
    return result;
}

// The same for a record: fill(Record*) writes into a zeroed copy; on success the whole copy
// (with its text fields terminated by `terminate`) replaces the host's record, on failure the
// host's record is left as it was.
template <typename Record, typename Fill, typename Terminate>
bool FillHostRecord(void* hostRecord, Fill fill, Terminate terminate)
{
    if (hostRecord == nullptr)
        return false;
    Record record;
    std::memset(&record, 0, sizeof record);
    if (!fill(&record))
        return false;
    terminate(record);
    std::memcpy(hostRecord, &record, sizeof record);
    return true;
}

template <size_t N> void Terminate(char (&field)[N])
{
    field[N - 1] = 0;
}

} // namespace vst2
