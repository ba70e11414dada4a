#pragma once
// Names that come from outside (typed by the user, found in an archive) and become file names.

namespace Tovrik
{

// True when name can be one file name inside a folder and nothing else: not empty, not "."
// or "..", not starting with '-' (it would read as an option to the programs that get
// paths), and without '/', '\' or control characters.
bool IsSafeFileName(const char* name);

// True when name ends in extension, byte for byte (case counts): "a.fxp" has ".fxp", while
// "a.fxp.txt" and "a.FXP" do not. False for a null name or extension.
bool HasExtension(const char* name, const char* extension);

} // namespace Tovrik
