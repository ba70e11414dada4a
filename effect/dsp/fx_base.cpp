#include "effect/dsp/fx_base.h"

namespace DSP
{

void FX::CFXBase::setParameter(int32_t, float) {}

int32_t FX::CFXBase::getParameterInfo(int32_t)
{
    return 0;
}

} // namespace DSP
