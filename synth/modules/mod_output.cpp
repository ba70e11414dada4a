#include "synth/modules/mod_output.h"

namespace OSVEL
{

bool CModOutput::GetPortInfo(int32_t port, PortInfo* info)
{
    if (port == kInputL)
        *info = PortInfo{&inputL, kPortInput, kPortSignal, "InputL", 0};
    else if (port == kInputR)
        *info = PortInfo{&inputR, kPortInput, kPortSignal, "InputR", 0};
    else
        return false;
    return true;
}

} // namespace OSVEL
