#pragma once
// The factory presets embedded in the library: two archives of preset files, made at build
// time from the settings in presets/. The first is restored into the preset folder itself,
// the second into its sub-folder "Ulvik Edition/".

#include "effect/framework/preset_interface.h"

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

extern const uint8_t kFactoryPresetArchive[];
extern const size_t kFactoryPresetArchiveSize;
extern const uint8_t kUlvikEditionPresetArchive[];
extern const size_t kUlvikEditionPresetArchiveSize;

constexpr int32_t kFactoryPresetArchiveCount = 2;

// The archives with their sub-folders, in the order they are restored
// (CPresetInterface::RestorePresetArchives).
const PresetArchiveBlob* FactoryPresetArchives();

} // namespace Tovrik
