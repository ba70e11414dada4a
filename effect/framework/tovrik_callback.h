#pragma once
// The narrow way back from the effect to its host: each host adapter implements what its host
// offers and leaves the rest to these defaults, which answer false (or -1) everywhere.
//
// Lifetime: the adapter owns its callback, which outlives the plug-in object it hands it to.

#include <cstdint>

namespace Tovrik
{

class TovrikCallback
{
public:
    virtual ~TovrikCallback() = default;

    virtual void reservedHook() {}
    virtual bool reservedCheck(int32_t) { return false; }
    // text receives the host's answer; the VST 2.4 limit is 64 bytes.
    virtual bool getHostVendorString(char*) { return false; }
    virtual bool getHostProductString(char*) { return false; }
    virtual int32_t getHostVendorVersion() { return -1; }
    virtual bool updateDisplay() { return false; }
    // Tells the host that the inputs, outputs or the delay changed.
    virtual bool ioChanged() { return false; }
    virtual bool setInputPairs(int32_t) { return false; }
    virtual bool setOutputPairs(int32_t) { return false; }
    virtual bool setLatency(int32_t) { return false; }
    // index is the parameter's position in the plug-in's full list.
    virtual bool beginEdit(int32_t) { return false; }
    virtual bool endEdit(int32_t) { return false; }
};

} // namespace Tovrik
