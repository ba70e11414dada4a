#pragma once
// The names of the factory presets that the preset browser offers, by category.

namespace Tovrik
{

struct FactoryPresetName
{
    const char* category;
    const char* name;
};

// (category, name) pairs in table order, the names of a category in alphabetical order; the
// table ends with a pair whose category is null.
extern const FactoryPresetName FactoryPresetList[];

} // namespace Tovrik
