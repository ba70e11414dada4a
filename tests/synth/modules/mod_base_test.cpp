// The module base: ports built from their descriptions, wiring by name, and the pending
// list of timed values with its order, collapse, overflow and delivery.

#include "synth/modules/mod_base.h"
#include "synth/modules/mod_container.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

// Four inputs of every kind and one output; it logs what it renders and every Update.
class TestModule : public CModBase
{
public:
    // The numbers are more than labels: events due at the same sample are delivered in ascending
    // port number, and the tests below count on it.
    static constexpr int32_t kSignalA = 0, kSignalB = 1, kInt = 2, kFloat = 3, kOut = 4;

    // Each description hands over the address of a member, so the base can write defaults,
    // delivered values and buffer pointers straight into the fields below.
    bool GetPortInfo(int32_t port, PortInfo* info) override
    {
        switch (port)
        {
        case kSignalA:
            *info = PortInfo{&a, kPortInput, kPortSignal, "InA", 0};
            return true;
        case kSignalB:
            *info = PortInfo{&b, kPortInput, kPortSignal, "InB", 0};
            return true;
        case kInt:
            *info = PortInfo{&i, kPortInput, kPortInt, "Int", 0};
            return true;
        case kFloat:
            *info = PortInfo{&f, kPortInput, kPortFloat, "Float", 1};
            return true;
        case kOut:
            *info = PortInfo{&out, kPortOutput, kPortSignal, "Out", 0};
            return true;
        // Port 5 is the first number without a description, which fits the port count of 5
        // expected after initialisation.
        default:
            return false;
        }
    }
    void Init() override { ++inits; }
    // Writes n samples from position on, not from the start of the buffer, so the segments of one
    // block lie side by side in out.
    void Render(int32_t n) override
    {
        // Every sample rendered carries the float input in force.
        for (int32_t k = position; k < position + n; ++k)
            out[k] = f;
        rendered.push_back({position, n});
    }
    // Logs the position at which the value takes effect, so a test can compare it with the start
    // of the segment rendered next.
    void Update(CModPort* changed) override { updates.push_back({position, changed->index}); }

    float* a = nullptr;
    float* b = nullptr;
    // Neither -7 is a default, so the checks for 0 and 1.0 fail if initialisation leaves a member
    // unwritten.
    int32_t i = -7;
    float f = -7.0f;
    float* out = nullptr;
    int inits = 0;
    std::vector<std::pair<int32_t, int32_t>> rendered; // (position, samples)
    std::vector<std::pair<int32_t, int32_t>> updates;  // (position, port)
};

// Overrides nothing, so the base's own answer to GetPortInfo applies and the module ends up with
// no ports.
class NoPorts : public CModBase
{
};

// The pending list walked from its head: (time, port, float value) in list order. It also
// checks that the walk uses each slot 0 ... eventCount - 1 once.
std::vector<std::tuple<int32_t, int32_t, float>> Pending(const CModBase& module)
{
    std::vector<std::tuple<int32_t, int32_t, float>> list;
    std::set<int32_t> slots;
    int32_t at = module.eventHead;
    // Bounded by the count and not by an end mark, so a list linked into a ring cannot keep the
    // walk going forever.
    for (int32_t i = 0; i < module.eventCount; ++i)
    {
        EXPECT_GE(at, 0);
        EXPECT_LT(at, module.eventCount);
        slots.insert(at);
        const PortEvent& e = module.events[at];
        list.emplace_back(e.time, e.portIndex, e.floatValue);
        at = e.next;
    }
    // With every index inside 0 ... eventCount - 1, as many different slots as events means that
    // each slot is used once and the storage has no gaps.
    EXPECT_EQ(static_cast<size_t>(module.eventCount), slots.size()) << "a slot is linked twice";
    return list;
}

TEST(ModBase, InitModuleBuildsThePortsFromTheirDescriptions)
{
    ModuleRig rig(64, 48000.0f);
    auto module = rig.Make<TestModule>("Knob", 245);
    EXPECT_STREQ("Knob 245", module->name);
    EXPECT_EQ(245, module->index);
    EXPECT_EQ(5, module->portCount);
    // Eight slots for each of the four inputs; the output adds none, because events are only
    // received on inputs.
    EXPECT_EQ(8 * 4, module->eventCapacity);
    EXPECT_EQ(64, module->blockLength);
    EXPECT_EQ(48000.0f, module->sampleRate);
    EXPECT_EQ(1, module->inits);
    EXPECT_EQ(0, module->eventCount);

    // Defaults: an integer without one is 0, a float default 1 is 1.0; member and latch alike.
    EXPECT_EQ(0, module->i);
    // A value lives in two places, the module's member and the port's latch, and both must start
    // out equal.
    EXPECT_EQ(0, module->ports[TestModule::kInt]->intValue);
    EXPECT_EQ(1.0f, module->f);
    EXPECT_EQ(1.0f, module->ports[TestModule::kFloat]->floatValue);

    for (int32_t p = 0; p < module->portCount; ++p)
    {
        const CModPort& port = *module->ports[p];
        EXPECT_EQ(p, port.index);
        EXPECT_EQ(module.get(), port.owner);
        EXPECT_EQ(kActivityIdle, port.activity);
        EXPECT_EQ(64, port.bufferLength);
        EXPECT_EQ(0, port.connectionCount);
    }
    // Unconnected signal inputs read the silence; the output writes a zeroed buffer of its own.
    EXPECT_EQ(rig.m_pSilentBuffer, module->a);
    EXPECT_EQ(rig.m_pSilentBuffer, module->ports[TestModule::kSignalB]->buffer);
    // An output that shared the silence would write its samples into what every unconnected input
    // reads.
    EXPECT_NE(rig.m_pSilentBuffer, module->out);
    EXPECT_EQ(module->out, module->ports[TestModule::kOut]->buffer);
    for (int32_t k = 0; k < 64; ++k)
        EXPECT_EQ(0.0f, module->out[k]);

    // One class under several names: the text comes from the arguments alone, as in "Porta" and 5
    // giving "Porta 5".
    const std::pair<const char*, int32_t> names[] = {{"Output", 10}, {"Porta", 5}, {"Knob", 0}};
    for (const auto& [name, number] : names)
    {
        auto other = rig.Make<TestModule>(name, number);
        EXPECT_EQ(std::string(name) + " " + std::to_string(number), other->name);
    }
}

TEST(ModBase, ModuleWithoutPortsHasNoEventRoom)
{
    ModuleRig rig;
    auto module = rig.Make<NoPorts>("Empty", 1);
    EXPECT_EQ(0, module->portCount);
    EXPECT_EQ(0, module->eventCapacity);
    // With a capacity of 0 there is no slot to write to, so the event has to be dropped without
    // touching the list.
    module->ScheduleEvent(3, kActivityIdle, 1, 1.0f, 0);
    EXPECT_EQ(0, module->eventCount);
    EXPECT_EQ(-1, FindPort(module.get(), "Output"));
}

TEST(ModBase, FindPortComparesNamesExactly)
{
    ModuleRig rig;
    auto module = rig.Make<TestModule>("Test", 0);
    // "In" is a mere prefix and "InA " has a trailing space, so a comparison that stops early or
    // trims would wrongly find port 0.
    const std::pair<const char*, int32_t> cases[] = {
        {"InA", 0}, {"Float", 3}, {"Out", 4}, {"ina", -1}, {"INA", -1}, {"In", -1}, {"InA ", -1}, {"", -1},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(expected, FindPort(module.get(), name)) << '"' << name << '"';
}

TEST(ModBase, PendingEventsAreOrderedByTimeThenPortAndCollapse)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<int32_t, int32_t, float>> scheduled; // time, port, value
        std::vector<std::tuple<int32_t, int32_t, float>> pending;
    };
    // The last case, step by step: value 1 enters at time 1, value 5 replaces it in the same slot
    // of the order, then the event at time 0 goes in front and becomes the new head.
    const Case cases[] = {
        {"later times go behind", {{5, 0, 1}, {9, 1, 2}, {2, 3, 3}}, {{2, 3, 3}, {5, 0, 1}, {9, 1, 2}}},
        {"one sample, port order whatever the arrival",
         {{4, 3, 1}, {4, 0, 2}, {4, 2, 3}},
         {{4, 0, 2}, {4, 2, 3}, {4, 3, 1}}},
        {"same time and port: the later value in the earlier place",
         {{4, 1, 1}, {7, 0, 2}, {4, 1, 3}},
         {{4, 1, 3}, {7, 0, 2}}},
        {"collapse at the head", {{1, 0, 1}, {1, 0, 5}, {0, 2, 6}}, {{0, 2, 6}, {1, 0, 5}}},
    };
    for (const Case& c : cases)
    {
        // A fresh module for each case, since nothing here delivers the events and they would stay
        // pending into the next one.
        ModuleRig rig;
        auto module = rig.Make<TestModule>("Test", 0);
        for (const auto& [time, port, value] : c.scheduled)
            module->ScheduleEvent(time, kActivityIdle, 0, value, port);
        EXPECT_EQ(c.pending, Pending(*module)) << c.what;
    }
}

TEST(ModBase, AFullListDropsTheLatestEventAndStaysOrdered)
{
    // Against a model: the pending values are the earliest eventCapacity (time, port) keys,
    // each with its last value.
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        ModuleRig rig;
        auto module = rig.Make<TestModule>("Test", 0);
        // The standard fixes the output of mt19937 for a given seed, so a failure reported with
        // its seed and event number can be repeated.
        std::mt19937 random(seed);
        std::map<std::pair<int32_t, int32_t>, float> model;
        for (int n = 0; n < 300; ++n)
        {
            // 40 times and 4 ports give 160 possible keys against 32 slots, so 300 events bring
            // both repeated keys and a full list.
            const int32_t time = static_cast<int32_t>(random() % 40);
            const int32_t port = static_cast<int32_t>(random() % 4);
            const float value = static_cast<float>(n);
            module->ScheduleEvent(time, kActivityIdle, 0, value, port);
            // Assigning to an existing key keeps its place and replaces the value, which is the
            // collapse expected of the list.
            model[{time, port}] = value;
            // The map is sorted by time, then port, so its last element is the latest event. That
            // can be the one just added: a full list then turns the newcomer away. A repeated key
            // does not grow the map and so evicts nothing.
            if (model.size() > static_cast<size_t>(module->eventCapacity))
                model.erase(std::prev(model.end()));

            std::vector<std::tuple<int32_t, int32_t, float>> expected;
            for (const auto& [key, v] : model)
                expected.emplace_back(key.first, key.second, v);
            // Compared after every event, so the first wrong insertion stops the test before later
            // ones can hide it.
            ASSERT_EQ(expected, Pending(*module)) << "seed " << seed << ", event " << n;
        }
        EXPECT_EQ(module->eventCapacity, module->eventCount);
    }
}

TEST(ModBase, DeliveryAppliesEachValueAtItsSample)
{
    ModuleRig rig(128);
    auto module = rig.Make<TestModule>("Test", 0);
    // Scheduled from late to early on purpose, so delivery has to follow the list and not the
    // order of the calls.
    module->ScheduleEvent(40, kActivityIdle, 0, 4.0f, TestModule::kFloat);
    module->ScheduleEvent(35, kActivityIdle, 9, 0.0f, TestModule::kInt);
    module->ScheduleEvent(35, kActivityRunning, 0, 0.0f, TestModule::kSignalA);
    module->ScheduleEvent(32, kActivityIdle, 0, 2.0f, TestModule::kFloat);

    module->RunStep(32, 16); // samples 32 ... 47
    using Segment = std::pair<int32_t, int32_t>;
    // The step is cut where values change: 3 samples up to 35, 5 up to 40 and 8 up to 48, 16 in
    // all. The event at 32 falls on the start and causes no empty segment.
    EXPECT_EQ((std::vector<Segment>{{32, 3}, {35, 5}, {40, 8}}), module->rendered);
    // Both events at 35 arrive before any further rendering, the signal on port 0 ahead of the
    // integer on port 2 although the integer was scheduled first.
    EXPECT_EQ((std::vector<Segment>{{32, 3}, {35, 0}, {35, 2}, {40, 3}}), module->updates);
    for (int32_t k = 32; k < 40; ++k)
        EXPECT_EQ(2.0f, module->out[k]) << k;
    for (int32_t k = 40; k < 48; ++k)
        EXPECT_EQ(4.0f, module->out[k]) << k;
    EXPECT_EQ(9, module->i);
    EXPECT_EQ(9, module->ports[TestModule::kInt]->intValue);
    EXPECT_EQ(kActivityRunning, module->ports[TestModule::kSignalA]->activity);
    EXPECT_EQ(0, module->eventCount);
    // An emptied list has its head back at slot 0; the count is what tells that nothing is
    // pending.
    EXPECT_EQ(0, module->eventHead);

    // Without events the sub-block is one render step.
    module->rendered.clear();
    // Samples 48 ... 127, the rest of the block of 128, continuing where the first step ended.
    module->RunStep(48, 80);
    EXPECT_EQ((std::vector<Segment>{{48, 80}}), module->rendered);
    EXPECT_EQ(80, module->segmentLength);
}

TEST(ModBase, OneOutputFeedsThreeInputsFromOneBuffer)
{
    ModuleRig rig;
    auto source = rig.Make<SourceModule>("Source", 0);
    // One counter shared by all three probes, so their sequence numbers show the order of arrival
    // across probes and not just within each.
    int64_t clock = 0;
    std::unique_ptr<ProbeModule> probes[3];
    for (auto& probe : probes)
    {
        probe = rig.Make<ProbeModule>("Probe", 0);
        probe->clock = &clock;
        ConnectByName(source.get(), "Signal", probe.get(), "Signal");
    }
    const CModPort& out = *source->ports[SourceModule::kSignal];
    EXPECT_EQ(3, out.connectionCount);
    EXPECT_EQ(3, out.sendCount);
    EXPECT_TRUE(out.ownsBuffer);
    // Pointer equality: the inputs read the source's own buffer, so nothing is copied per
    // connection.
    for (auto& probe : probes)
        EXPECT_EQ(source->signal, probe->signal);

    source->SendSignal(17, kActivityRunning);
    source->SendSignal(18, kActivityIdle);
    // The first send is numbered 0, 1, 2 over the probes and the second 3, 4, 5. Probe 1 therefore
    // holds 1 and 4; serving one probe completely before the next would give it 2 and 3.
    for (int p = 0; p < 3; ++p)
    {
        ASSERT_EQ(2u, probes[p]->size());
        EXPECT_EQ(17, (*probes[p])[0].time);
        EXPECT_EQ(kActivityRunning, (*probes[p])[0].activity);
        EXPECT_EQ(18, (*probes[p])[1].time);
        // In connection order, send by send.
        EXPECT_EQ(p, (*probes[p])[0].sequence);
        EXPECT_EQ(3 + p, (*probes[p])[1].sequence);
    }
    // The output port keeps the activity of the last send, here the idle one at 18.
    EXPECT_EQ(kActivityIdle, out.activity);
}

TEST(ModBase, ValuesAreLatchedWhenSent)
{
    ModuleRig rig;
    auto source = rig.Make<SourceModule>("Source", 0);
    auto probe = rig.Make<ProbeModule>("Probe", 0);
    ConnectByName(source.get(), "Int", probe.get(), "Int");
    ConnectByName(source.get(), "Float", probe.get(), "Float");
    source->SendInt(3, 42);
    source->SendFloat(4, 0.25f);
    ASSERT_EQ(2u, probe->size());
    EXPECT_EQ(42, (*probe)[0].intValue);
    EXPECT_EQ(ProbeModule::kInt, (*probe)[0].port);
    EXPECT_EQ(0.25f, (*probe)[1].floatValue);
    // The sending port latches the value as well, so it can be read there after the send.
    EXPECT_EQ(42, source->ports[SourceModule::kInt]->intValue);
    EXPECT_EQ(0.25f, source->ports[SourceModule::kFloat]->floatValue);
}

TEST(ModBase, ASignalInputReadsTheOutputConnectedLast)
{
    ModuleRig rig;
    auto first = rig.Make<SourceModule>("Source", 1);
    auto second = rig.Make<SourceModule>("Source", 2);
    auto target = rig.Make<TestModule>("Test", 0);
    // Before any wiring the input reads the silence, so reading its first sample is valid and
    // gives 0.
    EXPECT_EQ(0.0f, target->a[0]);
    ConnectByName(first.get(), "Signal", target.get(), "InA");
    ConnectByName(second.get(), "Signal", target.get(), "InA");
    // Both the member and the port's buffer pointer must move to the second source; if only one
    // did, rendering and the base would see different signals.
    EXPECT_EQ(second->signal, target->a);
    EXPECT_EQ(second->signal, target->ports[TestModule::kSignalA]->buffer);
    // Each output still owns its buffer and sends to the input.
    EXPECT_NE(first->signal, second->signal);
    EXPECT_EQ(1, first->ports[SourceModule::kSignal]->connectionCount);
}

TEST(ModBase, WiringByUnknownNamesOrAgainstDirectionFails)
{
    ModuleRig rig;
    auto source = rig.Make<SourceModule>("Source", 0);
    auto target = rig.Make<TestModule>("Test", 0);
    const std::pair<const char*, const char*> faults[] = {
        {"signal", "InA"}, // letter case
        {"Signal", "InC"}, // no such input
        {"Signal", "Out"}, // an output as target
    };
    for (const auto& [output, input] : faults)
        EXPECT_THROW(ConnectByName(source.get(), output, target.get(), input), WiringError)
            << output << " -> " << input;
    // Called with the roles reversed: an input is no valid starting point, even though both names
    // exist.
    EXPECT_THROW(ConnectByName(target.get(), "InA", source.get(), "Signal"), WiringError);
    // After four refused attempts nothing may be half wired: the source counts no connection and
    // the input still reads the silence.
    EXPECT_EQ(0, source->ports[SourceModule::kSignal]->connectionCount);
    EXPECT_EQ(rig.m_pSilentBuffer, target->a);
    // The loop above already requires this pair to throw; catching it here serves to read the
    // message, which has to name both the missing port and the module with its number.
    try
    {
        ConnectByName(source.get(), "Signal", target.get(), "InC");
    }
    catch (const WiringError& fault)
    {
        EXPECT_NE(nullptr, std::strstr(fault.what(), "InC"));
        EXPECT_NE(nullptr, std::strstr(fault.what(), "Test 0"));
    }
}

TEST(ModBase, ContainerWiringGoesVoiceByVoiceOrFromOneModuleToAll)
{
    ModuleRig rig;
    auto sources = rig.MakeContainer<SourceModule>("Sources", 4);
    auto targets = rig.MakeContainer<TestModule>("Targets", 4);
    // Modules are paired by index, so voice i of the sources feeds only voice i of the targets.
    ConnectByName(sources.get(), "Signal", targets.get(), "InA");
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(sources->GetModule(i)->signal, targets->GetModule(i)->a) << i;

    auto common = rig.Make<SourceModule>("Common", 0);
    // In this form the receiving container comes first and the single source second, yet the names
    // stay in the order output, input.
    ConnectByName(targets.get(), common.get(), "Signal", "InB");
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(common->signal, targets->GetModule(i)->b) << i;
    EXPECT_EQ(4, common->ports[SourceModule::kSignal]->connectionCount);

    // Four sources against three targets leave one voice without a partner, which is refused as a
    // wiring error.
    auto fewer = rig.MakeContainer<TestModule>("Fewer", 3);
    EXPECT_THROW(ConnectByName(sources.get(), "Signal", fewer.get(), "InA"), WiringError);
    EXPECT_THROW(ConnectByName(targets.get(), common.get(), "Signal", "Missing"), WiringError);
}

} // namespace
