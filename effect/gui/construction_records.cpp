#include "effect/gui/construction_records.h"

#include "effect/gui/startup_fonts.h"

namespace Tessim
{

CTextLabelInfo::CTextLabelInfo() : font(&StartupFont4()) {}

// TODO(issue 28): the parameter display and the label are made here once their classes exist;
// until then a text record makes nothing, as type 102 does.
CView* MakeParamDisplay(const CTextLabelInfo&)
{
    return nullptr;
}

CView* MakeLabel(const CTextLabelInfo&)
{
    return nullptr;
}

} // namespace Tessim
