// make_factory_presets <output> <settings>...
//     makes one preset of each settings file and packs them into a resource archive

#include "tools/factory_presets/preset_settings.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: make_factory_presets <output> <settings>...\n");
        return 1;
    }
    std::vector<uint8_t> archive;
    std::string error;
    if (!tools::BuildFactoryPresetArchive(std::vector<std::string>(argv + 2, argv + argc), archive, error) ||
        !tools::WriteBytes(argv[1], archive.data(), archive.size(), error))
    {
        std::fprintf(stderr, "make_factory_presets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
