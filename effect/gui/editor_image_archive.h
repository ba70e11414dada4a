#pragma once
// The editor-image archive linked into the library (the pictures effect/resources embeds), as
// CBitmap::loadFromResource finds pictures in it by name; tests point it at archives of their
// own.
//
// Threads: GUI thread (a lock keeps two GUI threads of one host apart). Entry bytes stay valid
// until the archive is pointed elsewhere.

#include <cstdint>

namespace Tessim
{

// The bytes and size of the picture of that name; null and 0 for a null name, a name the
// archive does not hold or an archive that could not be read.
const void* FindEditorImage(const char* name, int32_t& size);

// Points the lookups at an archive blob (as the resource packer writes it), which must stay
// alive while it is used; null goes back to the linked-in archive.
void SetEditorImageArchive(const void* blob, int32_t size);

} // namespace Tessim
