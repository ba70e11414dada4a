/*
 * Sums products of sources and amounts into destination buffers. Update rebuilds the routing at
 * the current position: it files valid slots under their destinations, classes each destination as
 * varying, constant or unused, and lists those that still need samples. Render walks only that
 * list, multiplying sample by sample for varying destinations and writing a fixed sum for the
 * rest. The lists point into the module's own arrays, and holdCount carries unfinished constant
 * writes from one Update to the next.
 */
#include "synth/modules/mod_matrix.h"

#include "synth/modules/numbered_port_names.h"

#include <algorithm>

namespace OSVEL
{

namespace
{

// The table is static, so the names are built on the first call and the returned pointers stay
// valid. The index is not checked here; GetPortInfo rejects ports outside the range first.
const char* PortName(int32_t port)
{
    static const NumberedPortNames<CModMatrix::kPortCount> table(
        {{CModMatrix::kInSel1, CModMatrix::kSlots, "InSel"},
         {CModMatrix::kOutSel1, CModMatrix::kSlots, "OutSel"},
         {CModMatrix::kVol1, CModMatrix::kSlots, "Vol"},
         {CModMatrix::kIn1, CModMatrix::kSources, "In"},
         {CModMatrix::kOut1, CModMatrix::kDestinations, "Out"}});
    return table.names[port];
}

} // namespace

bool CModMatrix::GetPortInfo(int32_t port, PortInfo* info)
{
    if (port < 0 || port >= kPortCount)
        return false;
    const char* name = PortName(port);
    // The groups lie in ascending order, so each test needs only an upper bound: port 50 fails
    // against 16, 32 and 48, passes against 60 and gets sources[2].
    if (port < kOutSel1)
        *info = PortInfo{&slots[port - kInSel1].sourceSelect, kPortInput, kPortInt, name, 0};
    else if (port < kVol1)
        *info = PortInfo{&slots[port - kOutSel1].destSelect, kPortInput, kPortInt, name, 0};
    else if (port < kIn1)
        *info = PortInfo{&slots[port - kVol1].amountBuffer, kPortInput, kPortSignal, name, 0};
    else if (port < kOut1)
        *info = PortInfo{&sources[port - kIn1], kPortInput, kPortSignal, name, 0};
    else
        *info = PortInfo{&destinations[port - kOut1].outputBuffer, kPortOutput, kPortSignal, name, 0};
    return true;
}

void CModMatrix::Init()
{
    // Amount and output ports are fixed per slot and destination, so they are looked up once; a
    // source port depends on the selection and is fetched in Update.
    for (int32_t s = 0; s < kSlots; ++s)
        slots[s].amountPort = ports[kVol1 + s].get();
    for (int32_t d = 0; d < kDestinations; ++d)
    {
        MatrixDestination& dest = destinations[d];
        dest.outputPort = ports[kOut1 + d].get();
        dest.used = false;
        dest.destActivity = kActivityIdle;
        dest.holdCount = 0;
        dest.constantSum = 0.0f;
        dest.routedCount = 0;
    }
}

void CModMatrix::Update(CModPort*)
{
    const int32_t t = position;
    for (MatrixDestination& dest : destinations)
    {
        dest.wasUsed = dest.used;
        dest.used = false;
        dest.routedCount = 0;
        dest.previousActivity = dest.destActivity;
        dest.previousSum = dest.constantSum;
    }
    for (MatrixSlot& slot : slots)
    {
        // A selection outside the inputs or outputs routes nothing, like 0.
        if (slot.sourceSelect < 1 || slot.sourceSelect > kSources || slot.destSelect < 1 ||
            slot.destSelect > kDestinations)
            continue;
        slot.sourcePort = ports[kIn1 + slot.sourceSelect - 1].get();
        slot.sourceBuffer = sources[slot.sourceSelect - 1];
        const float a = slot.amountBuffer[t];
        const float x = slot.sourceBuffer[t];
        // A running source under an amount of exactly 0 adds nothing: constant.
        if (slot.amountPort->activity == kActivityRunning ||
            (slot.sourcePort->activity == kActivityRunning && a != 0.0f))
        {
            slot.slotActivity = kActivityRunning;
        }
        else
        {
            slot.slotActivity = kActivityIdle;
            slot.constantProduct = x * a;
        }
        MatrixDestination& dest = destinations[slot.destSelect - 1];
        // Cannot overflow: each of the 16 slots is filed at most once, and routed has 16 places.
        dest.routed[dest.routedCount++] = &slot;
        dest.used = true;
    }

    activeDestinationCount = 0;
    allConstant = true;
    const auto join = [this](MatrixDestination& dest)
    { activeDestinations[activeDestinationCount++] = &dest; };
    for (MatrixDestination& dest : destinations)
    {
        if (!dest.used)
        {
            dest.destActivity = kActivityIdle;
            dest.constantSum = 0.0f;
            if (dest.wasUsed)
            {
                dest.holdCount = blockLength;
                join(dest);
                SendPortValue(dest.outputPort, t, kActivityIdle);
            }
            else if (dest.holdCount > 0)
            {
                // The list was just emptied, so a hold begun by an earlier event must join again
                // or its remaining samples would not be written.
                join(dest);
            }
            continue;
        }
        const bool varying =
            std::any_of(dest.routed, dest.routed + dest.routedCount,
                        [](const MatrixSlot* s) { return s->slotActivity == kActivityRunning; });
        if (varying)
        {
            allConstant = false;
            dest.destActivity = kActivityRunning;
            dest.holdCount = 0;
            join(dest);
            if (dest.outputPort->activity != kActivityRunning)
                SendPortValue(dest.outputPort, t, kActivityRunning);
            continue;
        }
        // Two resting slots of 0.5 x 0.4 and 0.25 x 1 give 0.45.
        float sum = 0.0f;
        for (int32_t i = 0; i < dest.routedCount; ++i)
            sum += dest.routed[i]->constantProduct;
        dest.destActivity = kActivityIdle;
        dest.constantSum = sum;
        // Equal sums alone are not enough: after a varying spell constantSum still has its older
        // value, and the buffer holds moving samples that must be overwritten.
        if (dest.previousActivity == kActivityIdle && dest.previousSum == sum)
        {
            if (dest.holdCount > 0)
                join(dest);
            continue;
        }
        dest.holdCount = blockLength;
        join(dest);
        SendPortValue(dest.outputPort, t, kActivityIdle);
    }
    if (activeDestinationCount == 0)
    {
        runState = kRunIdle;
        Deactivate();
    }
    else
    {
        runState = kRunRunning;
        Activate();
    }
}

void CModMatrix::Render(int32_t n)
{
    if (runState != kRunRunning)
        return;
    bool holding = false;
    for (int32_t i = 0; i < activeDestinationCount; ++i)
    {
        MatrixDestination& dest = *activeDestinations[i];
        float* out = dest.outputBuffer + position;
        if (dest.destActivity == kActivityIdle)
        {
            if (dest.holdCount > 0)
            {
                // With 64 samples to hold and steps of 48, the first step writes 48 and the second
                // 16.
                const int32_t m = std::min(dest.holdCount, n);
                std::fill(out, out + m, dest.constantSum);
                dest.holdCount -= m;
            }
            holding = holding || dest.holdCount > 0;
            continue;
        }
        // The first product overwrites the old samples and the others add to it. routed[0] exists,
        // because a destination varies only through a slot. Resting slots are read from their
        // buffers here too, not from constantProduct.
        const MatrixSlot& first = *dest.routed[0];
        for (int32_t j = 0; j < n; ++j)
            out[j] = first.amountBuffer[position + j] * first.sourceBuffer[position + j];
        for (int32_t r = 1; r < dest.routedCount; ++r)
        {
            const MatrixSlot& slot = *dest.routed[r];
            for (int32_t j = 0; j < n; ++j)
                out[j] += slot.amountBuffer[position + j] * slot.sourceBuffer[position + j];
        }
    }
    // One varying destination or unfinished hold keeps the module awake; sleeping earlier would
    // cut the constant short.
    if (allConstant && !holding)
    {
        runState = kRunIdle;
        Deactivate();
    }
}

} // namespace OSVEL
