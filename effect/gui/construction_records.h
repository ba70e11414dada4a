#pragma once
// Construction records: the editor describes each object it builds in a small value object (the
// kind of object, its rectangle, its parameters and options), hands it to the editor base's
// constructAndAdd and finds the new object in the record's object field. Each record kind that
// makes an object of its own does so in construct(); the records of the display controls are
// read by constructAndAdd through their type instead.
//
// Records are plain data on the building code's stack, copied member by member, never counted
// or owned by what they make; their pointers (bitmaps, parameters, fonts, frames) are not owned.
// The records nested in a control class (its CInfo) live with that class.
//
// Threads: the GUI thread, while the editor builds its panel.

#include "effect/gui/color.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>

namespace Tovrik
{
struct CParameter;
}

namespace Tessim
{

class CBitmap;
class CFontDesc;
class CFrame;
class CView;

// What constructAndAdd makes of a record, by its type.
enum ConstructionRecordType : int32_t
{
    kRecordParamDisplayFirst = 100, // 100, 101, 103 to 107: a parameter display from a text record
    kRecordNothing = 102,
    kRecordParamDisplayLast = 107,
    kRecordLabel = 108,               // a label from a text record
    kRecordConstructs = 109,          // the record's own construct()
    kRecordConstructsByDefault = 110, // what every record constructor sets
};

class Tessim_ObjectConstructorInfoBase
{
public:
    // Makes the record's object into object (null when it cannot be made); the base makes none.
    virtual void construct() {}

    int32_t type = kRecordConstructsByDefault;
    CRect size;
    // Read by the controls that take the record's tag (the animated knob).
    int32_t tag = 0;
    CView* object = nullptr;
    Tovrik::CParameter* parameter = nullptr;
    // The text parameter that receives the control's value text.
    Tovrik::CParameter* valueDisplay = nullptr;
    Tovrik::CParameter* visibilityParameter = nullptr;
    Tovrik::CParameter* activeParameter = nullptr;
    // constructAndAdd fills it with the frame being built when it is null.
    CFrame* frame = nullptr;
};

// The record of the controls drawn from a film strip; it makes no object of its own.
class CMultiBMPControlInfo : public Tessim_ObjectConstructorInfoBase
{
public:
    int32_t frameCount = 0;
    Tovrik::CParameter* knobValueDisplay = nullptr;
    double heightOfOneImage = 0.0;
    CBitmap* bitmap = nullptr;
    CPoint offset;
    // While dragging, the value sticks to defaultValue within detentWidth.
    bool centreDetent = false;
    float detentWidth = 0.05f;
    float defaultValue = 0.5f;
    float zoomFactor = 10.0f;
    // 0: half the rectangle's width.
    float hitRadius = 0.0f;
    bool roundHitArea = false;
    bool returnToDefault = false;
};

// The record of parameter displays and labels (types 100 to 108); constructAndAdd makes their
// objects, its own construct() makes none.
class CTextLabelInfo : public Tessim_ObjectConstructorInfoBase
{
public:
    // StartupFont4 for the font.
    CTextLabelInfo();

    CBitmap* background = nullptr;
    // Read by no constructor.
    double pointPair[2] = {0.0, 0.0};
    // False: an empty mouse-sensitive area and mouse input off.
    bool mouseInput = false;
    int32_t style = 0;
    CColor fontColor = CColor(255, 255, 255, 255);
    CColor backColor = CColor(0, 0, 0, 255);
    bool transparent = true;
    // Remembered by the control made from the record.
    CFontDesc* font;
    // 0 left, 1 centre, 2 right.
    int32_t textAlign = 1;
    int32_t fontSize = 9;
    bool displayFlag1 = true;
    bool displayFlag2 = false;
    bool displayFlag3 = true;
    int32_t maxLength = 200;
    int32_t editFontSize = 9;
};

// The objects constructAndAdd makes of a text record: a parameter display (types 100 to 107 but
// 102) and a label (108); null when they cannot be made.
CView* MakeParamDisplay(const CTextLabelInfo& record);
CView* MakeLabel(const CTextLabelInfo& record);

} // namespace Tessim
