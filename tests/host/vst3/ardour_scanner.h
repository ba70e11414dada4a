#pragma once
// Ardour's VST 3 scanner (Debian's ardour package), an existing Linux host's way of listing a
// bundle's classes: it loads the bundle in a process of its own and prints what it found.

#include <string>

namespace vst3host
{

// The scanner's path, or empty when Ardour is not installed.
std::string FindArdourVst3Scanner();

// Why the scanner cannot check a bundle of this build (not installed, or a sanitized build, whose
// modules cannot load into an uninstrumented process), or empty when it can.
std::string WhyArdourCannotScan(bool sanitizedBuild);

// Runs the scanner on a bundle with a cache folder of its own (removed afterwards); output
// receives what it printed, status its exit code (-1 after a signal or the time limit). False
// when it could not be run at all.
bool ScanWithArdour(const std::string& bundle, std::string* output, int* status);

} // namespace vst3host
