#pragma once
// Where the plug-in's own library lies.

#include <string>

namespace os
{

// The absolute path of the shared library (or program) this code was linked into; empty
// when it cannot be found.
std::string ModulePath();

// Keeps the library mapped until the process ends, for code that must outlive a host's
// unloading it (a thread of ours still waiting). Done once; later calls do nothing.
void KeepModuleLoaded();

} // namespace os
