#pragma once
// Containers of one module family (one module per voice slot, per parameter, ...). A
// container creates and owns its modules, hands them out by number, and keeps the list of
// the modules active now, which the sub-block processing walks through a snapshot: a module
// may leave or join the list while the snapshot is walked; one that leaves stays in this
// walk, one that joins runs at the container's next turn.
//
// Threads: created and filled while the graph is built; then the audio thread only.

#include "synth/modules/mod_base.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

class CModContainer
{
public:
    explicit CModContainer(int32_t capacity);
    virtual ~CModContainer();
    CModContainer(const CModContainer&) = delete;
    CModContainer& operator=(const CModContainer&) = delete;

    // i in 0 ... count - 1, not checked.
    virtual CModBase* GetModule(int32_t i);
    virtual void SetContext(ModEngineContext* engine, const char* name);
    // Zeroes every signal output buffer that a module's port owns. A port that reads another
    // port's buffer (a feedback delay's outputs) or the silent buffer is left alone: clearing
    // it would clear the upstream signal or the silence every unconnected input reads.
    virtual void ClearSignalOutputs();
    virtual void ResetAll();

    // The active list, used by the modules' own Activate and Deactivate: a module is listed
    // once however often it activates; a full list only sets the flag.
    void Enlist(CModBase* module);
    void Delist(CModBase* module);

    // The walk of the sub-block processing: the snapshot is refreshed when the active list
    // changed, then visit(module) runs for each module of the snapshot.
    template <typename Visit> void WalkActive(Visit&& visit)
    {
        if (changed)
        {
            for (int32_t i = 0; i < activeCount; ++i)
                snapshot[i] = activeList[i];
            snapshotCount = activeCount;
            changed = false;
        }
        for (int32_t i = 0; i < snapshotCount; ++i)
            visit(snapshot[i]);
    }
    // The ordinary container step: every active module runs its sub-block.
    void ProcessActive(int32_t start, int32_t count)
    {
        WalkActive([start, count](CModBase* module) { module->RunStep(start, count); });
    }

    std::unique_ptr<CModBase*[]> modules; // owned, in creation order
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t blockLength = 0;
    float sampleRate = 0.0f;
    float* silentBuffer = nullptr;
    const char* name = ""; // not copied
    ModEngineContext* engine = nullptr;

    std::unique_ptr<CModBase*[]> activeList;
    std::unique_ptr<CModBase*[]> snapshot;
    int32_t activeCount = 0;
    int32_t snapshotCount = 0;
    bool changed = false;
};

template <typename T> class CProcessHandler : public CModContainer
{
public:
    explicit CProcessHandler(int32_t capacity) : CModContainer(capacity) {}

    T* GetModule(int32_t i) override { return static_cast<T*>(modules[i]); }

    // Creates n modules (at most the free capacity), module i named by the container's name
    // and i. A family whose modules build their ports differently provides
    // T::InitInContainer in place of InitModule.
    void CreateModules(int32_t n)
    {
        for (int32_t i = 0; i < n && count < capacity; ++i)
        {
            T* module = new T;
            modules[count] = module;
            module->container = this;
            const int32_t slot = count++;
            module->InitInContainer(engine, slot, name);
        }
    }

    template <typename Visit> void WalkActiveTyped(Visit&& visit)
    {
        WalkActive([&visit](CModBase* module) { visit(static_cast<T*>(module)); });
    }
};

// Voice by voice: output of source module i to input of target module i, for every module of
// the source container.
void ConnectByName(CModContainer* source, const char* output, CModContainer* target, const char* input);
// One module to every module of a container: they all share the source's buffer and events.
void ConnectByName(CModContainer* target, CModBase* source, const char* output, const char* input);

} // namespace OSVEL
