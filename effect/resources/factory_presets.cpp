#include "effect/resources/factory_presets.h"

namespace Tovrik
{

const PresetArchiveBlob* FactoryPresetArchives()
{
    static const PresetArchiveBlob archives[kFactoryPresetArchiveCount] = {
        {"", kFactoryPresetArchive, static_cast<int32_t>(kFactoryPresetArchiveSize)},
        {"Ulvik Edition/", kUlvikEditionPresetArchive, static_cast<int32_t>(kUlvikEditionPresetArchiveSize)},
    };
    return archives;
}

} // namespace Tovrik
