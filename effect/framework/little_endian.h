#pragma once
// The little-endian field helpers under the framework's names, for the code that still
// includes them from here; new code includes os/byte_order.h.

#include "os/byte_order.h"

namespace Tovrik
{

using os::LoadFloatLE;
using os::LoadI32LE;
using os::LoadU32LE;
using os::StoreFloatLE;
using os::StoreI32LE;
using os::StoreU32LE;

} // namespace Tovrik
