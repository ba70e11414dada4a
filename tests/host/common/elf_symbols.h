#pragma once
// The symbols a shared library exports: the defined entries of its dynamic symbol table
// (what `nm -D --defined-only` lists), read straight from the ELF64 file.

#include <cstdint>
#include <string>
#include <vector>

namespace testhost
{

struct ElfSymbol
{
    std::string name;
    uint64_t address = 0;
    bool function = false;
    bool weak = false;
    bool unique = false; // STB_GNU_UNIQUE: merged across every library of the process
};

// Fails for a file that is not a little-endian ELF64 object or whose tables are cut short.
bool ReadExportedSymbols(const std::string& path, std::vector<ElfSymbol>* symbols, std::string* error);

} // namespace testhost
