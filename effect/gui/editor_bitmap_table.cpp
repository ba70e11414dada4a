#include "effect/gui/editor_bitmap_table.h"

#include <cstring>

namespace Tessim
{

EditorBitmapEntry* EditorBitmapTable()
{
    static EditorBitmapEntry table[kEditorBitmapCount + 1] = {
        {{}, "Background.png"},    {{}, "dial87px.png"},         {{}, "dial54px_small.png"},
        {{}, "ledOn.png"},         {{}, "ledOff.png"},           {{}, "linkBtn.png"},
        {{}, "HorizontalDip.png"}, {{}, "ArrowDownBig.png"},     {{}, "ArrowLeftBig.png"},
        {{}, "ArrowRightBig.png"}, {{}, "MixDialFilmstrip.png"}, {{}, nullptr},
    };
    return table;
}

CBitmap* FindEditorBitmap(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (EditorBitmapEntry* entry = EditorBitmapTable(); entry->name != nullptr; ++entry)
    {
        if (std::strcmp(entry->name, name) != 0)
            continue;
        if (!entry->bitmap.isLoaded())
            entry->bitmap.loadFromResource(CResourceId(entry->name));
        return &entry->bitmap;
    }
    return nullptr;
}

} // namespace Tessim
