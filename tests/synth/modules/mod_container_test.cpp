// Containers: modules by number, the active list and the snapshot walk, clearing outputs.

#include "synth/modules/mod_container.h"
#include "synth/modules/mod_fdbk_delay.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::SourceModule;

// A container module whose step can wake or put to sleep other modules of its container.
class Walker : public CModBase
{
public:
    void Activate() override { JoinActiveList(); }
    void Deactivate() override { LeaveActiveList(); }
    void Reset() override { resets.push_back(index); }
    void RunStep(int32_t start, int32_t) override
    {
        ++runs;
        lastStart = start;
        if (wake != nullptr)
            wake->Activate();
        if (sleepSelf)
            Deactivate();
    }

    int runs = 0;
    int32_t lastStart = -1;
    CModBase* wake = nullptr;
    bool sleepSelf = false;
    static std::vector<int32_t> resets;
};
std::vector<int32_t> Walker::resets;

std::vector<CModBase*> Listed(const CModContainer& container)
{
    return {container.activeList.get(), container.activeList.get() + container.activeCount};
}

TEST(ModContainer, ModulesAreNumberedAndNamedAfterTheirSlot)
{
    ModuleRig rig(32, 48000.0f);
    auto container = rig.MakeContainer<Walker>("Pitch", 32);
    EXPECT_EQ(32, container->count);
    EXPECT_EQ(32, container->capacity);
    EXPECT_STREQ("Pitch", container->name);
    EXPECT_EQ(32, container->blockLength);
    EXPECT_EQ(rig.m_pSilentBuffer, container->silentBuffer);
    for (int32_t i = 0; i < 32; ++i)
    {
        Walker* module = container->GetModule(i);
        EXPECT_EQ(container->modules[i], module);
        EXPECT_EQ(static_cast<CModContainer*>(container.get())->GetModule(i), module);
        EXPECT_EQ(i, module->index);
        EXPECT_EQ("Pitch " + std::to_string(i), module->name);
        EXPECT_EQ(container.get(), module->container);
        EXPECT_EQ(48000.0f, module->sampleRate);
    }
    // Filled to its capacity, it makes no more.
    container->CreateModules(1);
    EXPECT_EQ(32, container->count);
}

TEST(ModContainer, TheActiveListHoldsEachActiveModuleOnce)
{
    ModuleRig rig;
    auto container = rig.MakeContainer<Walker>("Voices", 4);
    Walker* m[4];
    for (int32_t i = 0; i < 4; ++i)
        m[i] = container->GetModule(i);

    m[2]->Activate();
    m[2]->Activate();
    m[0]->Activate();
    m[3]->Activate();
    EXPECT_EQ((std::vector<CModBase*>{m[2], m[0], m[3]}), Listed(*container));
    EXPECT_TRUE(m[2]->active);
    EXPECT_TRUE(container->changed);

    // The last entry goes without moving the others.
    m[3]->Deactivate();
    EXPECT_EQ((std::vector<CModBase*>{m[2], m[0]}), Listed(*container));
    // An earlier entry takes the last one in its place.
    m[3]->Activate();
    m[2]->Deactivate();
    EXPECT_EQ((std::vector<CModBase*>{m[3], m[0]}), Listed(*container));
    EXPECT_FALSE(m[2]->active);
    // A module that is not listed only loses its flag.
    container->changed = false;
    m[1]->Deactivate();
    EXPECT_EQ(2, container->activeCount);
    EXPECT_FALSE(container->changed);
}

TEST(ModContainer, TheWalkFollowsASnapshotOfTheActiveList)
{
    ModuleRig rig;
    auto container = rig.MakeContainer<Walker>("Voices", 4);
    Walker* a = container->GetModule(0);
    Walker* b = container->GetModule(1);
    Walker* c = container->GetModule(2);

    // Nothing active: nothing runs.
    container->ProcessActive(0, 16);
    EXPECT_EQ(0, a->runs + b->runs + c->runs);

    // a wakes c and leaves; b leaves too. Both are still walked this turn; c, woken during
    // the walk, runs from the next turn on.
    a->Activate();
    b->Activate();
    a->wake = c;
    a->sleepSelf = true;
    b->sleepSelf = true;
    container->ProcessActive(16, 16);
    EXPECT_EQ(1, a->runs);
    EXPECT_EQ(1, b->runs);
    EXPECT_EQ(0, c->runs);
    EXPECT_EQ(16, a->lastStart);
    EXPECT_EQ((std::vector<CModBase*>{c}), Listed(*container));

    container->ProcessActive(32, 16);
    EXPECT_EQ(1, a->runs);
    EXPECT_EQ(1, b->runs);
    EXPECT_EQ(1, c->runs);
    EXPECT_EQ(32, c->lastStart);
}

TEST(ModContainer, ResetAllResetsEveryModuleInOrder)
{
    ModuleRig rig;
    auto container = rig.MakeContainer<Walker>("Voices", 3);
    Walker::resets.clear();
    container->ResetAll();
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), Walker::resets);
}

TEST(ModContainer, ClearingOutputsTouchesOnlyTheSignalBuffersThePortsOwn)
{
    ModuleRig rig(16);
    auto sources = rig.MakeContainer<SourceModule>("Sources", 2);
    auto delays = rig.MakeContainer<CModFdbkDelay>("Delays", 2);
    auto upstream = rig.Make<SourceModule>("Upstream", 0);
    ConnectByName(upstream.get(), "Signal", delays->GetModule(0), "Input1");
    for (int32_t i = 0; i < 2; ++i)
        delays->GetModule(i)->PassInputBuffers();
    upstream->Fill(0.5f);
    for (int32_t i = 0; i < 2; ++i)
    {
        sources->GetModule(i)->Fill(3.0f);
        sources->GetModule(i)->intValue = 4;
        sources->GetModule(i)->floatValue = 5.0f;
    }

    sources->ClearSignalOutputs();
    delays->ClearSignalOutputs();
    for (int32_t i = 0; i < 2; ++i)
    {
        const SourceModule* s = sources->GetModule(i);
        EXPECT_TRUE(std::all_of(s->signal, s->signal + 16, [](float v) { return v == 0.0f; }));
        EXPECT_EQ(4, s->intValue);
        EXPECT_EQ(5.0f, s->floatValue);
    }
    // The delays' outputs pass on the upstream buffer and the silence: both stay.
    EXPECT_EQ(upstream->signal, delays->GetModule(0)->outputs[0]);
    EXPECT_TRUE(std::all_of(upstream->signal, upstream->signal + 16, [](float v) { return v == 0.5f; }));
    EXPECT_EQ(rig.m_pSilentBuffer, delays->GetModule(1)->outputs[0]);
    EXPECT_TRUE(rig.SilenceIntact());
}

} // namespace
