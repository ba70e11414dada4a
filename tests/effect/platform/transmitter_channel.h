#pragma once
// What the transmitter link's tests share: a channel object written as a transmitter built
// against the layout would, and channel names of their own for each test.

#include "effect/platform/transmitter_link.h"
#include "os/shared_memory.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

namespace transmitter_test
{

namespace TC = Tovrik::TransmitterChannel;

constexpr uint32_t kRecordOffset = 64;

// Plays the transmitter: creates the channel object and writes its fields.
class Channel
{
public:
    // An empty object is created but cannot be mapped.
    bool Create(const std::string& name, uint64_t size)
    {
        return memory_.Create(name.c_str(), size) && (size == 0 || memory_.Map());
    }
    // A well-formed channel whose ring frame i holds (i, 1000 + i).
    bool CreateValid(const std::string& name, int32_t ringFrames)
    {
        if (!Create(name, TC::ObjectBytes(kRecordOffset, static_cast<uint32_t>(ringFrames))))
            return false;
        WriteHeader(TC::kVersion, kRecordOffset);
        SetRecord(TC::kRingFramesOffset, ringFrames);
        for (int32_t i = 0; i < ringFrames; ++i)
            SetFrame(i, static_cast<float>(i), static_cast<float>(1000 + i));
        return true;
    }

    void WriteHeader(uint32_t version, uint32_t recordOffset, const char* tag = "KTRX")
    {
        std::memcpy(Bytes() + TC::kTagOffset, tag, 4);
        Store(TC::kVersionOffset, version);
        Store(TC::kRecordOffsetOffset, recordOffset);
    }
    void SetRecord(uint32_t field, int32_t value)
    {
        Store(kRecordOffset + field, static_cast<uint32_t>(value));
    }
    void SetClosing(bool closing)
    {
        __atomic_store_n(Bytes() + kRecordOffset + TC::kClosingOffset, uint8_t{closing}, __ATOMIC_RELEASE);
    }
    void SetFrame(int32_t index, float left, float right)
    {
        const float frame[2] = {left, right};
        std::memcpy(Bytes() + kRecordOffset + TC::kRingOffset +
                        TC::kFrameBytes * static_cast<uint32_t>(index),
                    frame, sizeof(frame));
    }
    void Store(size_t offset, uint32_t value)
    {
        __atomic_store_n(reinterpret_cast<uint32_t*>(Bytes() + offset), value, __ATOMIC_RELEASE);
    }
    size_t Size() const { return memory_.ViewSize(); }

private:
    uint8_t* Bytes() { return static_cast<uint8_t*>(memory_.View()); }
    os::SharedMemory memory_;
};

// Moves the links to a channel name no other test (or test process) uses; objectName
// receives the name its shared-memory object has.
inline bool UseNewChannelName(std::string* objectName)
{
    static int counter = 0;
    const std::string win32Name =
        "Local\\KestruneTransmitterTest-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    char name[256];
    if (!Tovrik::TransmitterLink::setChannelName(win32Name.c_str()) ||
        !os::UserSharedMemoryName(win32Name.c_str(), name, sizeof(name)))
        return false;
    *objectName = name;
    return true;
}

} // namespace transmitter_test
