#include "tests/host/vst3/ardour_scanner.h"

#include "tests/host/common/ardour_scanner.h"

namespace vst3host
{

std::string FindArdourVst3Scanner()
{
    return testhost::FindArdourScanner("ardour-vst3-scanner");
}

std::string WhyArdourCannotScan(bool sanitizedBuild)
{
    if (sanitizedBuild)
        return "a sanitized module cannot load into an uninstrumented host";
    if (FindArdourVst3Scanner().empty())
        return "Ardour's VST 3 scanner is not installed";
    return "";
}

bool ScanWithArdour(const std::string& bundle, std::string* output, int* status)
{
    const std::string scanner = FindArdourVst3Scanner();
    if (scanner.empty())
        return false;
    const testhost::ProcessResult result = testhost::RunArdourScanner(scanner, bundle);
    *output += result.output + result.errors;
    *status = result.exitCode;
    return result.started;
}

} // namespace vst3host
