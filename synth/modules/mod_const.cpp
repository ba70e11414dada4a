/*
 * Gives port 0 its own buffer in Init, which must come before Fill, since Fill writes blockLength
 * samples through the output pointer.
 */
#include "synth/modules/mod_const.h"

namespace OSVEL
{

void CModConst::Init()
{
    ports[0]->OwnBuffer();
}

void CModConst::Reset()
{
    Send(0, kActivityIdle);
}

bool CModConst::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {{&output, kPortOutput, kPortSignal, "Output", 0}};
    return DescribePort(table, port, info);
}

void CModConst::Fill(float value)
{
    for (int32_t k = 0; k < blockLength; ++k)
        output[k] = value;
}

} // namespace OSVEL
