#pragma once
// Reading and writing a host's stream in full: hosts may hand over or take fewer bytes per call
// than asked, and a state reader must know how much the stream still holds before it trusts a
// length it finds there.

#include "pluginterfaces/base/ibstream.h"

namespace Steinberg
{
namespace Vst
{

// Reads exactly size bytes, with as many read calls as the stream needs. False when the stream
// fails, ends first or delivers nothing; what was read by then is in buffer.
bool ReadExact(IBStream* stream, void* buffer, int32 size);

// Writes exactly size bytes the same way. False when the stream fails or takes nothing.
bool WriteExact(IBStream* stream, const void* buffer, int32 size);

// The bytes between the stream's position and its end, or -1 when the stream cannot tell (it has
// no size and cannot seek). The position is left where it was.
int64 BytesLeft(IBStream* stream);

} // namespace Vst
} // namespace Steinberg
