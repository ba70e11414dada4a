/*
 * Holds modules in arrays sized once at construction and deletes them at the end. Enlist and
 * Delist edit the active list and raise the changed flag, which makes the next walk copy the list
 * to the snapshot. The container forms of ConnectByName loop over the modules and connect them one
 * by one.
 */
#include "synth/modules/mod_container.h"

namespace OSVEL
{

// All three arrays have the same size, so a full active list still fits the snapshot; the trailing
// () sets every slot to null.
CModContainer::CModContainer(int32_t slots)
    : modules(new CModBase*[static_cast<size_t>(slots)]()), capacity(slots),
      activeList(new CModBase*[static_cast<size_t>(slots)]()),
      snapshot(new CModBase*[static_cast<size_t>(slots)]())
{
}

CModContainer::~CModContainer()
{
    for (int32_t i = 0; i < count; ++i)
        delete modules[i];
}

CModBase* CModContainer::GetModule(int32_t i)
{
    return modules[i];
}

void CModContainer::SetContext(ModEngineContext* context, const char* text)
{
    engine = context;
    blockLength = context->m_BlockLength;
    sampleRate = context->m_SampleRate;
    silentBuffer = context->m_pSilentBuffer;
    name = text;
}

void CModContainer::ClearSignalOutputs()
{
    for (int32_t i = 0; i < count; ++i)
    {
        CModBase* module = modules[i];
        for (int32_t p = 0; p < module->portCount; ++p)
        {
            CModPort* port = module->ports[p].get();
            if (port == nullptr || port->direction != kPortOutput || port->kind != kPortSignal)
                continue;
            if (port->ownsBuffer && port->buffer == port->ownedBuffer.get())
                for (int32_t k = 0; k < module->blockLength; ++k)
                    port->buffer[k] = 0.0f;
        }
    }
}

void CModContainer::ResetAll()
{
    for (int32_t i = 0; i < count; ++i)
        modules[i]->Reset();
}

void CModContainer::Enlist(CModBase* module)
{
    if (module->active)
        return;
    module->active = true;
    if (activeCount < capacity)
    {
        activeList[activeCount++] = module;
        changed = true;
    }
}

void CModContainer::Delist(CModBase* module)
{
    if (!module->active)
        return;
    module->active = false;
    // A module that met a full list was never entered, so the loop finds nothing and only its flag
    // changes.
    for (int32_t i = 0; i < activeCount; ++i)
    {
        if (activeList[i] != module)
            continue;
        // The last entry fills the gap, so order is not kept: taking B out of A, B, C, D leaves A,
        // D, C.
        activeList[i] = activeList[activeCount - 1];
        --activeCount;
        changed = true;
        return;
    }
}

void ConnectByName(CModContainer* source, const char* output, CModContainer* target, const char* input)
{
    // Checked before the loop, so a size mismatch throws with nothing connected yet.
    if (source->count != target->count)
        throw WiringError("containers of different sizes", target->name, input);
    for (int32_t i = 0; i < source->count; ++i)
        ConnectByName(source->GetModule(i), output, target->GetModule(i), input);
}

// Here the target comes first, the reverse of the overload above.
void ConnectByName(CModContainer* target, CModBase* source, const char* output, const char* input)
{
    for (int32_t i = 0; i < target->count; ++i)
        ConnectByName(source, output, target->GetModule(i), input);
}

} // namespace OSVEL
