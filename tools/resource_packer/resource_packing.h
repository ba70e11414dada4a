#pragma once
// Making resource archives at build time: packing named files, and writing an archive as a C++
// source that defines its bytes, to be compiled into a library.

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

struct ArchiveEntry
{
    std::string name;
    std::vector<uint8_t> data;
};

// The archive of the entries, compressed, in their order. False, with a message, for an empty
// list, a name that is empty or longer than the archive's field, or a name given twice.
bool PackEntries(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& archive, std::string& error);

// Reads "name=path" into an entry (the name ends at the first '='); false, with a message,
// when the text has no '=' or the file cannot be read.
bool ReadEntry(const std::string& namedPath, ArchiveEntry& entry, std::string& error);

// A C++ source defining the archive as `const uint8_t symbol[]` and `const size_t symbolSize`,
// in the namespaces that symbol names ("Tovrik::kName"). False, with a message, for a symbol
// that is no C++ name or bytes that are no archive the effect can read.
bool ArchiveSource(const std::vector<uint8_t>& archive, const std::string& symbol, const std::string& origin,
                   std::string& source, std::string& error);

// One file of a resource table, under its number.
struct NumberedEntry
{
    uint32_t number;
    std::vector<uint8_t> data;
};

// Reads "number=path" into an entry; false, with a message, when the text before the first '='
// is no decimal number below 2^32 or the file cannot be read.
bool ReadNumberedEntry(const std::string& numberedPath, NumberedEntry& entry, std::string& error);

// A C++ source defining a table of files looked up by number: `const uint8_t symbol[]` holds their
// bytes one after the other, `const uint32_t symbolIndex[]` the number, offset and size of each in
// ascending order of number, and `const size_t symbolCount` how many there are. False, with a
// message, for no entries, a number given twice or a symbol that is no C++ name.
bool ResourceTableSource(std::vector<NumberedEntry> entries, const std::string& symbol, std::string& source,
                         std::string& error);

// Reads and writes whole files; the write replaces the file in one step.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
bool WriteBytes(const std::string& path, const void* data, size_t size, std::string& error);

} // namespace tools
