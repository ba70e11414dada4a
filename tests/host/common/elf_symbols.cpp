#include "tests/host/common/elf_symbols.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <iterator>

namespace testhost
{
namespace
{

bool Fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// Copies a record out of the file image after checking that it lies inside it.
template <typename T> bool At(const std::vector<char>& image, uint64_t offset, T* out)
{
    if (offset > image.size() || image.size() - offset < sizeof(T))
        return false;
    std::memcpy(out, image.data() + offset, sizeof(T));
    return true;
}

} // namespace

bool ReadExportedSymbols(const std::string& path, std::vector<ElfSymbol>* symbols, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(error, "cannot open " + path);
    std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    Elf64_Ehdr header;
    if (!At(image, 0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return Fail(error, path + " is not a little-endian ELF64 file");
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return Fail(error, path + ": unexpected section header size");

    std::vector<ElfSymbol> result;
    bool found = false;
    for (uint16_t i = 0; i < header.e_shnum; ++i)
    {
        Elf64_Shdr section;
        if (!At(image, header.e_shoff + static_cast<uint64_t>(i) * sizeof(Elf64_Shdr), &section))
            return Fail(error, path + ": section table cut short");
        if (section.sh_type != SHT_DYNSYM)
            continue;
        Elf64_Shdr strings;
        if (section.sh_link >= header.e_shnum ||
            !At(image, header.e_shoff + static_cast<uint64_t>(section.sh_link) * sizeof(Elf64_Shdr),
                &strings) ||
            strings.sh_offset > image.size() || image.size() - strings.sh_offset < strings.sh_size)
            return Fail(error, path + ": dynamic string table missing");
        found = true;
        uint64_t count = section.sh_entsize ? section.sh_size / section.sh_entsize : 0;
        for (uint64_t s = 1; s < count; ++s) // entry 0 is the null symbol
        {
            Elf64_Sym symbol;
            if (!At(image, section.sh_offset + s * section.sh_entsize, &symbol))
                return Fail(error, path + ": dynamic symbol table cut short");
            unsigned binding = ELF64_ST_BIND(symbol.st_info);
            unsigned visibility = ELF64_ST_VISIBILITY(symbol.st_other);
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name >= strings.sh_size)
                continue;
            if (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)
                continue;
            if (visibility != STV_DEFAULT && visibility != STV_PROTECTED)
                continue;
            const char* name = image.data() + strings.sh_offset + symbol.st_name;
            size_t maxLength = strings.sh_size - symbol.st_name;
            ElfSymbol entry;
            entry.name.assign(name, strnlen(name, maxLength));
            entry.address = symbol.st_value;
            entry.function = ELF64_ST_TYPE(symbol.st_info) == STT_FUNC;
            entry.weak = binding == STB_WEAK;
            entry.unique = binding == STB_GNU_UNIQUE;
            result.push_back(entry);
        }
    }
    if (!found)
        return Fail(error, path + " has no dynamic symbol table");
    *symbols = std::move(result);
    return true;
}

} // namespace testhost
