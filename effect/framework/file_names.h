#pragma once
// Names that come from outside (typed by the user, found in an archive) and become file names.

namespace Tovrik
{

// True when name can be one file name inside a folder and nothing else: not empty, not "."
// or "..", not starting with '-' (it would read as an option to the programs that get
// paths), and without '/', '\' or control characters.
bool IsSafeFileName(const char* name);

} // namespace Tovrik
