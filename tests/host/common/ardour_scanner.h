#pragma once
// Ardour's plug-in scanners (Debian package ardour), an existing Linux host's view of a
// plug-in: each loads the plug-in in a process of its own and prints the index entry it writes.

#include "tests/host/common/process_runner.h"

#include <string>

namespace testhost
{

// The installed scanner program of that name ("ardour-vst-scanner", "ardour-vst3-scanner");
// empty when Ardour is not installed.
std::string FindArdourScanner(const std::string& program);

// Runs the scanner verbosely on one plug-in file, with its own libraries and a private home
// and cache folder that is removed afterwards.
ProcessResult RunArdourScanner(const std::string& scanner, const std::string& plugin);

} // namespace testhost
