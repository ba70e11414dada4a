#pragma once
// The module-wide table of the editor's shared pictures: eleven named bitmaps and an end marker
// whose name is null. The table is made empty on first use; a bitmap is loaded from the
// editor-image archive when the editor first asks for it by name, and then shared by every
// instance of the plug-in until the library is unloaded. The table holds one reference to each
// bitmap and never gives it up; views remember what they show.
//
// Threads: GUI thread only.

#include "effect/gui/bitmap.h"

#include <cstdint>

namespace Tessim
{

struct EditorBitmapEntry
{
    CBitmap bitmap;
    const char* name;
};

constexpr int32_t kEditorBitmapCount = 11;

// The table's first entry; the entry after the eleventh is the end marker. Made on first use.
EditorBitmapEntry* EditorBitmapTable();

// The table's bitmap of that name, loaded from the editor-image archive if it is not loaded yet;
// null for a null name or one the table does not list. A picture the archive lacks leaves the
// bitmap empty (not loaded), and the next call tries again.
CBitmap* FindEditorBitmap(const char* name);

} // namespace Tessim
