#pragma once
// What a VST 2.4 plug-in library must export: VSTPluginMain and main, one function under two
// names, and nothing else (no symbol merged across the libraries of a process either).

#include <string>

namespace testhost
{

// Empty when the library exports exactly that; otherwise what is wrong.
std::string Vst2ExportProblems(const std::string& path);

} // namespace testhost
