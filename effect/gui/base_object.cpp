#include "effect/gui/base_object.h"

namespace Tessim
{

void CBaseObject::forget()
{
    --referenceCount;
    if (referenceCount < 1)
        delete this;
}

void CBaseObject::remember()
{
    ++referenceCount;
}

int32_t CBaseObject::notify(CBaseObject*, const char*)
{
    return 0;
}

} // namespace Tessim
