#include "sdk/vst3/stream_io.h"

namespace Steinberg
{
namespace Vst
{

bool ReadExact(IBStream* stream, void* buffer, int32 size)
{
    if (!stream || size < 0 || (!buffer && size > 0))
        return false;
    auto* bytes = static_cast<char*>(buffer);
    int32 done = 0;
    while (done < size)
    {
        int32 got = 0;
        if (stream->read(bytes + done, size - done, &got) != kResultOk || got <= 0 || got > size - done)
            return false;
        done += got;
    }
    return true;
}

bool WriteExact(IBStream* stream, const void* buffer, int32 size)
{
    if (!stream || size < 0 || (!buffer && size > 0))
        return false;
    // The interface takes a non-const buffer; streams only read from it.
    auto* bytes = static_cast<char*>(const_cast<void*>(buffer));
    int32 done = 0;
    while (done < size)
    {
        int32 put = 0;
        if (stream->write(bytes + done, size - done, &put) != kResultOk || put <= 0 || put > size - done)
            return false;
        done += put;
    }
    return true;
}

int64 BytesLeft(IBStream* stream)
{
    int64 position = 0;
    if (!stream || stream->tell(&position) != kResultOk || position < 0)
        return -1;
    int64 end = -1;
    ISizeableStream* sizeable = nullptr;
    if (stream->queryInterface(ISizeableStream::iid, reinterpret_cast<void**>(&sizeable)) == kResultOk &&
        sizeable)
    {
        if (sizeable->getStreamSize(end) != kResultOk)
            end = -1;
        sizeable->release();
    }
    if (end < 0)
    {
        if (stream->seek(0, IBStream::kIBSeekEnd, &end) != kResultOk)
            end = -1;
        int64 back = -1;
        if (stream->seek(position, IBStream::kIBSeekSet, &back) != kResultOk || back != position)
            return -1;
    }
    return end >= position ? end - position : -1;
}

} // namespace Vst
} // namespace Steinberg
