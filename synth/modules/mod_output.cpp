/*
 * Binds the final stereo pair, inputL and inputR, to ports 0 and 1 through DescribePort.
 */
#include "synth/modules/mod_output.h"

namespace OSVEL
{

bool CModOutput::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
    };
    return DescribePort(table, port, info);
}

} // namespace OSVEL
