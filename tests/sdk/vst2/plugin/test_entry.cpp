// The entry of the test plug-in library.
#include "sdk/vst2/plugin_entry.h"
#include "tests/sdk/vst2/plugin/test_effect.h"

#include <cstdlib>
#include <stdexcept>

namespace
{

AEffect* CreateTestPlugin(audioMasterCallback audioMaster)
{
    if (vst2::HostVersion(audioMaster) == 0)
        return nullptr;
    // Lets a test show that a failing creation reaches the host as null, not as an exception.
    if (std::getenv("VST2_TEST_PLUGIN_FAIL") != nullptr)
        throw std::runtime_error("creation failed on purpose");
    return (new vst2test::TestEffect(audioMaster))->getAeffect();
}

} // namespace

VST2_PLUGIN_ENTRY(CreateTestPlugin)
