#pragma once
// What the command-line test hosts (vst2host, vst3host) share: reading their options, the
// options of a render and the audio it starts from, and the lines its report prints. Both
// programs print the same report, so their outputs can be compared line by line.
//
// Options every render takes:
//   --rate HZ  --block FRAMES  --in SIGNAL  --in-wav FILE  --out FILE  --seconds S
//   --set PARAMETER=VALUE  (PARAMETER: an index or a name; VALUE is the program's to read)

#include "tests/host/common/audio_buffer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testhost
{

// A bad command line: the programs print it and exit with code 2.
struct UsageError
{
    std::string message;
};

// A finite number in the C locale; what names the option in the message.
double ParseNumber(const std::string& text, const char* what);
// A whole number (decimal, 0x hex or 0 octal).
long ParseInteger(const std::string& text, const char* what);
// A normalized parameter value, 0 to 1.
float ParseNormalized(const std::string& text);
std::vector<std::string> SplitText(const std::string& text, char separator);

// Walks the options of a command line from argv[first] on.
class OptionReader
{
public:
    OptionReader(int argc, char** argv, int first) : argc(argc), argv(argv), index(first - 1) {}

    // Moves to the next option; false past the last.
    bool next();
    const std::string& option() const { return current; }
    // The option's value, the next argument.
    std::string value();
    // The option's value as PARAMETER=VALUE.
    std::pair<std::string, std::string> assignment();

private:
    int argc;
    char** argv;
    int index;
    std::string current;
};

struct RenderOptions
{
    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    std::vector<std::pair<std::string, std::string>> sets; // parameter, value
    std::string inSignal, inWav, out;
    double seconds = 0.0; // 0: the input's length, or 2 s of a signal
};

// Takes the reader's option (and its value) into options when it is one of the render's.
bool ReadRenderOption(OptionReader& reader, RenderOptions* options);
// A positive rate and block size, no negative length.
bool RenderOptionsValid(const RenderOptions& options);

// A parameter by index or by name, compared without case, among count parameters.
int FindParameter(const std::string& key, int count, const std::function<std::string(int)>& nameOf);
// The parameters the --set options name, each once, in their order.
std::vector<int> ParametersSet(const RenderOptions& options, int count,
                               const std::function<std::string(int)>& nameOf);

// The audio a render starts from: the WAV file, cut or padded to --seconds when given, or the
// signal of --seconds (2 unless given) at --rate in channels channels. A usage error without
// --out or without exactly one input; false with a message when the file or signal fails.
bool LoadRenderInput(const RenderOptions& options, size_t channels, AudioBuffer* input, std::string* error);

void Print(const std::string& text);
// "program: text" on standard error; answers 1, the exit code of a failure.
int PrintError(const char* program, const std::string& text);
// "render: IN -> OUT, N frames at R Hz in B blocks of F" and note.
void PrintRenderLine(const RenderOptions& options, const AudioBuffer& output, size_t blocks,
                     const std::string& note = "");
// One line per channel: "what C: peak P rms R".
void PrintLevels(const AudioBuffer& audio, const char* what);
// INDEX "NAME" = VALUE ("DISPLAY" LABEL), as the set and after lines show a parameter.
std::string ParameterText(int index, const std::string& name, double value, const std::string& display,
                          const std::string& label);

// Runs run(argc, argv); a usage error is printed and answered with exit code 2.
int RunCommandLine(const char* program, int argc, char** argv, const std::function<int(int, char**)>& run);

} // namespace testhost
