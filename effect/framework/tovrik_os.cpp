#include "effect/framework/tovrik_os.h"

#include "os/bounded_copy.h"

#include <cstring>

namespace Tovrik
{

bool IsUsableSampleRate(double rate)
{
    return rate >= kLowestSampleRate && rate <= kHighestSampleRate;
}

TovrikOS::TovrikOS(TovrikCallback* hostCallback) : callback(hostCallback) {}

TovrikOS::~TovrikOS()
{
    // The product has deleted its editor already; the parameters belong to their creator.
    editor = nullptr;
    for (DSP::AudioStereoBus& bus : processContext.inputs)
        bus.release();
    for (DSP::AudioStereoBus& bus : processContext.outputs)
        bus.release();
    PointerArrayClear(&parameters);
}

void TovrikOS::valueChanged(CParameter*) {}

void TovrikOS::applyChange(CParameter*) {}

bool TovrikOS::getProgramName(char* text)
{
    if (text != nullptr)
        text[0] = '\0';
    return false;
}

bool TovrikOS::getProgramNameIndexed(int32_t, char*)
{
    return false;
}

void TovrikOS::addParameter(CParameter* parameter)
{
    PointerArrayAppend(&parameters, parameter);
}

CParameter* TovrikOS::findParameter(const char* key)
{
    if (key == nullptr)
        return nullptr;
    const int32_t count = getParameterCount();
    for (int32_t i = 0; i < count && i < parameters.count; ++i)
    {
        auto* parameter = static_cast<CParameter*>(parameters.storage[i]);
        if (parameter != nullptr && std::strcmp(parameter->key, key) == 0)
            return parameter;
    }
    return nullptr;
}

CParameter* TovrikOS::getParameter(int32_t index)
{
    // Against the reported count first and the list second, so a subclass reporting more
    // parameters than the list holds never reads past it.
    if (index < 0 || index >= getParameterCount() || index >= parameters.count)
        return nullptr;
    return static_cast<CParameter*>(parameters.storage[index]);
}

CParameter* TovrikOS::getHostParameter(int32_t index)
{
    return getParameter(index);
}

int32_t TovrikOS::indexOfParameter(CParameter* parameter)
{
    if (parameter == nullptr)
        return -1;
    // By id, so another object standing for the same parameter maps to the same host index.
    const int32_t count = getHostParameterCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const CParameter* hostParameter = getHostParameter(i);
        if (hostParameter != nullptr && hostParameter->id == parameter->id)
            return i;
    }
    return -1;
}

int32_t TovrikOS::getParameterCount()
{
    return parameters.count;
}

int32_t TovrikOS::getHostParameterCount()
{
    return getParameterCount();
}

void TovrikOS::process(DSP::ProcessContext*) {}

void TovrikOS::setSampleRate(float rate)
{
    sampleRate = rate;
    handOver_.setTiming(blockSize, rate);
}

float TovrikOS::getSampleRate()
{
    return sampleRate;
}

void TovrikOS::setBlockSize(int32_t size)
{
    blockSize = size;
    handOver_.setTiming(size, sampleRate);
}

int32_t TovrikOS::getBlockSize()
{
    return blockSize;
}

void TovrikOS::processEvent(VstEvent*) {}

int32_t TovrikOS::getChunk(void** data)
{
    if (data != nullptr)
        *data = nullptr;
    return 0;
}

bool TovrikOS::setChunk(void*, int32_t)
{
    return false;
}

int32_t TovrikOS::getBankChunk(void** data)
{
    return getChunk(data);
}

bool TovrikOS::setBankChunk(void* data, int32_t size)
{
    return setChunk(data, size);
}

void TovrikOS::setProgram(int32_t program)
{
    currentProgram = program;
}

int32_t TovrikOS::getProgram()
{
    return currentProgram;
}

bool TovrikOS::setLatency(int32_t samples)
{
    latency = samples;
    return callback != nullptr ? callback->setLatency(samples) : false;
}

int32_t TovrikOS::getLatency()
{
    return latency;
}

int32_t TovrikOS::reservedQuery()
{
    return 0;
}

void TovrikOS::activate() {}

void TovrikOS::deactivate() {}

void TovrikOS::reset()
{
    deactivate();
    activate();
}

void TovrikOS::beginEdit(int32_t index)
{
    if (callback != nullptr)
        callback->beginEdit(index);
}

void TovrikOS::endEdit(int32_t index)
{
    if (callback != nullptr)
        callback->endEdit(index);
}

void TovrikOS::beginLoad() {}

void TovrikOS::endLoad() {}

void TovrikOS::setBypass(bool bypassed)
{
    bypass = bypassed;
    if (bypassed)
        deactivate();
    else
        activate();
}

bool TovrikOS::isBypassed()
{
    return bypass;
}

void TovrikOS::CopyHostText(char* field, const char* text)
{
    CopyText(field, text, kHostTextLength);
}

void TovrikOS::CopyText(char* out, const char* text, size_t n)
{
    os::CopyBounded(out, n + 1, text);
}

void TovrikOS::BorrowChannels(DSP::AudioStereoBus* bus, float** channels, int32_t frames)
{
    bus->borrow(channels, frames);
}

bool TovrikOS::AllocateChannels(DSP::AudioStereoBus* bus, int32_t frames)
{
    return bus->allocate(frames);
}

} // namespace Tovrik
