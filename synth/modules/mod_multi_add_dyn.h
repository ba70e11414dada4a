#pragma once
// Sum of signals whose inputs are made while the graph is wired: AddInput creates "Input1",
// "Input2", ... (port numbers 1 ... 16 after the output, port 0), each connected at once.
// More than 16 inputs is a fault of the builder and throws WiringError.

#include "synth/modules/mod_container.h"
#include "synth/modules/mod_multi_add_base.h"

namespace OSVEL
{

class CModMultiAddDyn : public CModMultiAddBase
{
public:
    static constexpr int32_t kMaxInputs = 16;
    static constexpr int32_t kOutput = 0;
    static constexpr int32_t kEventCapacity = 128;

    CModMultiAddDyn() : CModMultiAddBase(kMaxInputs) {}
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Update(CModPort* changed) override;

    // InitModule for a module whose inputs come later: room for the output and 16 inputs,
    // only the output built, a fixed event list of 128.
    void InitDynModule(ModEngineContext* engine, int32_t index, const char* name);
    void InitInContainer(ModEngineContext* context, int32_t number, const char* text)
    {
        InitDynModule(context, number, text);
    }
    // A new signal input, numbered from 1 in the order of adding, reading the silent buffer
    // until it is connected.
    CModPort* AddInput();

    int32_t dynamicCount = 0;
};

// For each module i of the adder container: output of source module i to a new input of i.
void ConnectToNewInput(CProcessHandler<CModMultiAddDyn>* adders, CModContainer* source, const char* output);
// For each module of the adder container: the source's "Output" to a new input.
void ConnectToNewInput(CProcessHandler<CModMultiAddDyn>* adders, CModBase* source);
// One adder: output of source to a new input of adder.
void ConnectToNewInput(CModMultiAddDyn* adder, CModBase* source, const char* output);

} // namespace OSVEL
