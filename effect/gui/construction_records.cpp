/*
 * Gives each new text record the startup font, which it does not own.
 */
#include "effect/gui/construction_records.h"

#include "effect/gui/startup_fonts.h"

namespace Tessim
{

CTextLabelInfo::CTextLabelInfo() : font(&StartupFont4()) {}

} // namespace Tessim
