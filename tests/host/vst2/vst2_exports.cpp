#include "tests/host/vst2/vst2_exports.h"

#include "tests/host/common/elf_symbols.h"

#include <set>
#include <vector>

namespace testhost
{

std::string Vst2ExportProblems(const std::string& path)
{
    std::vector<ElfSymbol> symbols;
    std::string error;
    if (!ReadExportedSymbols(path, &symbols, &error))
        return error;
    std::string problems;
    std::set<std::string> names;
    for (const ElfSymbol& s : symbols)
    {
        names.insert(s.name);
        if (!s.function)
            problems += s.name + " is not a function; ";
        if (s.unique)
            problems += s.name + " is a unique symbol; ";
    }
    if (names != std::set<std::string>{"VSTPluginMain", "main"} || symbols.size() != 2)
    {
        problems += "exports:";
        for (const ElfSymbol& s : symbols)
            problems += " " + s.name;
        problems += "; ";
    }
    else if (symbols[0].address != symbols[1].address)
    {
        problems += "main is not the same function as VSTPluginMain; ";
    }
    return problems;
}

} // namespace testhost
