// Every plug-in object reads and writes "MidiLearn.dat" in the user's configuration folder: the
// test programs keep theirs in the build tree, however they are started (the programs they run,
// such as vst2host, inherit it). Tests that look at the file make a folder of their own.

#include <cstdlib>

namespace
{

const bool kPrivateConfig = setenv("XDG_CONFIG_HOME", SYNTH_TEST_CONFIG_HOME, 1) == 0;

} // namespace
