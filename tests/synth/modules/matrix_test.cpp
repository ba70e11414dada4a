// The modulation matrix: slots into destinations, constant and varying routes, what it sends,
// the hold of one block and sleeping.

#include "synth/modules/mod_matrix.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

struct MatrixRig
{
    explicit MatrixRig(int32_t blockLength = 32)
        : rig(blockLength), matrices(rig.MakeContainer<CModMatrix>("ModMatrix", 1))
    {
        matrix = matrices->GetModule(0);
        for (int32_t i = 0; i < CModMatrix::kSources; ++i)
            Connect(sources, CModMatrix::kIn1 + i);
        for (int32_t s = 0; s < CModMatrix::kSlots; ++s)
            Connect(amounts, CModMatrix::kVol1 + s);
        for (int32_t d : {1, 2, 28, 32})
        {
            probes[d] = rig.Make<ProbeModule>("Probe", d);
            ConnectPorts(matrix->ports[CModMatrix::kOut1 + d - 1].get(),
                         probes[d]->ports[ProbeModule::kSignal].get());
        }
    }
    void Connect(std::map<int32_t, std::unique_ptr<SourceModule>>& to, int32_t port)
    {
        to[port] = rig.Make<SourceModule>("Source", port);
        ConnectPorts(to[port]->ports[SourceModule::kSignal].get(), matrix->ports[port].get());
    }
    SourceModule& Source(int32_t k) { return *sources[CModMatrix::kIn1 + k - 1]; }
    SourceModule& Amount(int32_t slot) { return *amounts[CModMatrix::kVol1 + slot - 1]; }
    // Slot (1 ... 16) from source k to destination d with an amount, at time.
    void Route(int32_t slot, int32_t k, int32_t d, int32_t time = 0)
    {
        matrix->ScheduleEvent(time, kActivityIdle, k, 0.0f, CModMatrix::kInSel1 + slot - 1);
        matrix->ScheduleEvent(time, kActivityIdle, d, 0.0f, CModMatrix::kOutSel1 + slot - 1);
    }
    static void Hold(SourceModule& source, float v, int32_t time = 0)
    {
        source.Fill(v);
        source.SendSignal(time, kActivityIdle);
    }
    static void Ramp(SourceModule& source, float perSample, int32_t time = 0)
    {
        for (int32_t k = 0; k < source.blockLength; ++k)
            source.signal[k] = perSample * static_cast<float>(k);
        source.SendSignal(time, kActivityRunning);
    }
    void Block() { matrices->ProcessActive(0, rig.m_BlockLength); }
    const float* Out(int32_t d) const { return matrix->destinations[d - 1].outputBuffer; }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModMatrix>> matrices;
    CModMatrix* matrix;
    std::map<int32_t, std::unique_ptr<SourceModule>> sources, amounts;
    std::map<int32_t, std::unique_ptr<ProbeModule>> probes;
};

TEST(ModMatrix, PortsInTheirOrder)
{
    ModuleRig rig;
    auto matrices = rig.MakeContainer<CModMatrix>("ModMatrix", 1);
    const CModMatrix* m = matrices->GetModule(0);
    EXPECT_EQ(92, m->portCount);
    const struct
    {
        const char* name;
        int32_t index;
    } names[] = {{"InSel1", 0}, {"InSel16", 15}, {"OutSel1", 16}, {"Vol1", 32}, {"Vol16", 47},
                 {"In1", 48},   {"In12", 59},    {"Out1", 60},    {"Out32", 91}};
    for (const auto& n : names)
        EXPECT_EQ(n.index, FindPort(m, n.name)) << n.name;
    EXPECT_EQ(kPortOutput, m->ports[91]->direction);
}

TEST(ModMatrix, ConstantRoutesAddIntoTheirDestinationForOneBlockThenSleep)
{
    MatrixRig m;
    MatrixRig::Hold(m.Source(1), 0.5f);
    MatrixRig::Hold(m.Source(4), 0.25f);
    MatrixRig::Hold(m.Amount(1), 2.0f);
    MatrixRig::Hold(m.Amount(9), -1.0f);
    MatrixRig::Hold(m.Amount(3), 3.0f);
    m.Route(1, 1, 2, 4);
    m.Route(9, 4, 2, 4);
    m.Route(3, 4, 28, 4); // an output that the engine leaves unconnected
    // Ignored: no source, no destination, a source beyond the inputs.
    m.Route(5, 0, 1, 4);
    m.Route(6, 1, 0, 4);
    m.Route(7, 13, 1, 4);
    m.Block();
    EXPECT_EQ(0.5f * 2.0f - 0.25f, m.Out(2)[31]);
    EXPECT_EQ(0.75f, m.Out(28)[31]);
    EXPECT_EQ(0.0f, m.Out(1)[31]);
    EXPECT_EQ(0u, m.probes[1]->size());
    // Each input event works the routing out again: the sum is sent as it grows, at time 4.
    ASSERT_EQ(2u, m.probes[2]->size());
    for (const ProbeModule::Received& r : m.probes[2]->received())
    {
        EXPECT_EQ(kActivityIdle, r.activity);
        EXPECT_EQ(4, r.time);
    }
    std::fill(m.matrix->destinations[1].outputBuffer, m.matrix->destinations[1].outputBuffer + 32, -1.0f);
    m.Block();
    // One block from sample 4 on: the first four samples of the next, then asleep.
    EXPECT_EQ(0.75f, m.Out(2)[3]);
    EXPECT_EQ(-1.0f, m.Out(2)[4]);
    EXPECT_EQ(0, m.matrices->activeCount);

    // An event that changes nothing wakes it without a send, and it goes back to sleep.
    m.Route(1, 1, 2, 9);
    m.Block();
    EXPECT_EQ(2u, m.probes[2]->size());
    EXPECT_EQ(0, m.matrices->activeCount);
}

TEST(ModMatrix, VaryingRoutesAreComputedPerSample)
{
    MatrixRig m;
    MatrixRig::Ramp(m.Source(8), 0.01f);
    MatrixRig::Hold(m.Amount(5), 0.5f);
    MatrixRig::Ramp(m.Amount(6), 0.1f);
    MatrixRig::Hold(m.Source(2), 2.0f);
    m.Route(5, 8, 1);  // a running source: a single slot writes its product
    m.Route(6, 2, 2);  // a running amount
    m.Route(10, 8, 2); // and a second slot in the same destination, amount 0 at rest
    MatrixRig::Hold(m.Amount(10), 0.0f);
    m.Block();
    for (int32_t k = 0; k < 32; ++k)
    {
        EXPECT_EQ(0.5f * 0.01f * static_cast<float>(k), m.Out(1)[k]) << k;
        EXPECT_FLOAT_EQ(0.1f * static_cast<float>(k) * 2.0f, m.Out(2)[k]) << k;
    }
    ASSERT_EQ(1u, m.probes[1]->size());
    EXPECT_EQ(kActivityRunning, (*m.probes[1])[0].activity);
    EXPECT_FALSE(m.matrix->allConstant);
    m.Block();
    m.Block();
    EXPECT_EQ(1, m.matrices->activeCount);

    // Removing the last slot of a destination: 0 for one block, and it rests.
    m.Route(5, 0, 1, 3);
    m.Block();
    for (int32_t k = 3; k < 32; ++k)
        EXPECT_EQ(0.0f, m.Out(1)[k]) << k;
    ASSERT_EQ(2u, m.probes[1]->size());
    EXPECT_EQ(kActivityIdle, (*m.probes[1])[1].activity);
    EXPECT_EQ(3, (*m.probes[1])[1].time);
}

TEST(ModMatrix, ARunningSourceUnderAnAmountOfZeroLetsItSleep)
{
    MatrixRig m;
    MatrixRig::Ramp(m.Source(9), 0.01f);
    MatrixRig::Hold(m.Amount(8), 0.0f);
    m.Route(8, 9, 32);
    m.Block();
    EXPECT_TRUE(m.matrix->allConstant);
    EXPECT_EQ(0u, m.probes[32]->size()); // constant 0, as it was
    m.Block();
    EXPECT_EQ(0, m.matrices->activeCount);

    // The amount comes up: the route varies.
    MatrixRig::Hold(m.Amount(8), 1.0f, 6);
    m.Block();
    ASSERT_EQ(1u, m.probes[32]->size());
    EXPECT_EQ(kActivityRunning, (*m.probes[32])[0].activity);
    EXPECT_EQ(0.01f * 20.0f, m.Out(32)[20]);
}

} // namespace
