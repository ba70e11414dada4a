#pragma once
// Starting other programs, without a shell: a program gets its arguments as a list, so no
// text we pass can change what is run. Children do not inherit our open files (other than
// standard input, output and error), our blocked signals or our signal handlers.

#include <cstddef>
#include <string>
#include <vector>

#include <sys/types.h>

namespace os
{

// The words of a command line, split as a Windows program's runtime splits its own: blanks
// and tabs separate words; a '"' starts or ends a quoted part, in which blanks belong to the
// word; 2n backslashes before a '"' give n backslashes, 2n + 1 give n and a literal '"';
// other backslashes are plain characters.
std::vector<std::string> SplitCommandLine(const char* commandLine);

// The path of an executable file: name itself when it holds a '/', else the first match
// in the absolute folders of $PATH; empty when there is none.
std::string FindProgram(const std::string& name);

// Starts arguments[0] (found through FindProgram) with the arguments; does not wait for it.
// The child is reaped in the background when it ends. pid, when given, receives its id.
bool StartProgram(const std::vector<std::string>& arguments, pid_t* pid = nullptr);

// Opens a file, a folder or a web address with the desktop's handler (xdg-open), the
// target as one argument; a target starting with '-' is passed as "./-..." so that it is
// never read as an option. Does not wait, and reaps the child like StartProgram.
bool OpenWithDesktop(const std::string& target, pid_t* pid = nullptr);

// Runs the program and waits for it: its exit status, or -1 when it could not be started,
// was killed, or its status could not be collected.
int RunProgramAndWait(const std::vector<std::string>& arguments);

// As RunProgramAndWait, keeping what the program writes to its standard output in output. A
// program that writes more than maxBytes gets no further hearing: its output pipe is closed,
// output is emptied and the answer is -1.
int RunProgramAndRead(const std::vector<std::string>& arguments, size_t maxBytes, std::string& output);

} // namespace os
