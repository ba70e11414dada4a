#pragma once
// Runs a program of the tests (the command-line hosts) and collects what it printed. The
// program is started without a shell, its arguments passed as a list; a program still
// running at the deadline is killed, and the child is always reaped, so no process is left
// behind.

#include <string>
#include <vector>

namespace testhost
{

struct ProcessResult
{
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;  // -1 when it ended by a signal or did not start
    std::string output; // standard output
    std::string errors; // standard error
};

// environment: "NAME=value" entries added to (or replacing those of) the current environment.
ProcessResult RunProcess(const std::vector<std::string>& arguments, double timeoutSeconds = 60.0,
                         const std::vector<std::string>& environment = {});

} // namespace testhost
