#include "tools/resource_packer/resource_packing.h"

#include "effect/framework/resource_archive.h"
#include "os/files.h"
#include "os/locale_text.h"

#include <algorithm>
#include <set>

namespace tools
{

namespace
{

bool IsIdentifier(const std::string& word)
{
    if (word.empty() || (word[0] >= '0' && word[0] <= '9'))
        return false;
    for (char c : word)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// "a::b::name" into its namespaces and its name; false when any part is no identifier.
bool SplitSymbol(const std::string& symbol, std::vector<std::string>& namespaces, std::string& name)
{
    namespaces.clear();
    size_t from = 0;
    for (size_t at; (at = symbol.find("::", from)) != std::string::npos; from = at + 2)
        namespaces.push_back(symbol.substr(from, at - from));
    name = symbol.substr(from);
    for (const std::string& part : namespaces)
    {
        if (!IsIdentifier(part))
            return false;
    }
    return IsIdentifier(name);
}

// The C++ text of bytes, 20 to a line.
void AppendBytes(const std::vector<uint8_t>& bytes, std::string& source)
{
    static const char kHex[] = "0123456789abcdef";
    source.reserve(source.size() + bytes.size() * 5 + bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i % 20 == 0)
            source += "\n    ";
        source += {'0', 'x', kHex[bytes[i] >> 4], kHex[bytes[i] & 15], ','};
    }
}

void OpenNamespaces(const std::vector<std::string>& namespaces, std::string& source)
{
    for (const std::string& space : namespaces)
        source += "namespace " + space + "\n{\n";
}

void CloseNamespaces(const std::vector<std::string>& namespaces, std::string& source)
{
    for (size_t i = namespaces.size(); i-- > 0;)
        source += "} // namespace " + namespaces[i] + "\n";
}

} // namespace

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::string text;
    if (os::ReadWholeFile(path, text, static_cast<size_t>(Tovrik::ResourceArchive::kMaxUnpackedSize)) !=
        os::FileRead::Ok)
    {
        error = "cannot read " + path;
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

bool WriteBytes(const std::string& path, const void* data, size_t size, std::string& error)
{
    if (os::WriteFileAtomically(path, data, size))
        return true;
    error = "cannot write " + path;
    return false;
}

bool ReadEntry(const std::string& namedPath, ArchiveEntry& entry, std::string& error)
{
    const size_t equals = namedPath.find('=');
    if (equals == std::string::npos)
    {
        error = "expected name=path, got " + namedPath;
        return false;
    }
    entry.name = namedPath.substr(0, equals);
    return ReadBytes(namedPath.substr(equals + 1), entry.data, error);
}

bool PackEntries(const std::vector<ArchiveEntry>& entries, std::vector<uint8_t>& archive, std::string& error)
{
    if (entries.empty())
    {
        error = "an archive needs at least one entry";
        return false;
    }
    Tovrik::ResourceArchive packer;
    std::set<std::string> names;
    for (const ArchiveEntry& entry : entries)
    {
        if (entry.name.empty() ||
            entry.name.size() > static_cast<size_t>(Tovrik::ResourceArchive::kNameLength))
        {
            error = "entry name must have 1 to 255 bytes: \"" + entry.name + "\"";
            return false;
        }
        if (!names.insert(entry.name).second)
        {
            error = "entry name given twice: " + entry.name;
            return false;
        }
        if (entry.data.size() > static_cast<size_t>(INT32_MAX) ||
            !packer.AddChunk(entry.name.c_str(),
                             entry.data.empty() ? "" : static_cast<const void*>(entry.data.data()),
                             static_cast<int32_t>(entry.data.size())))
        {
            error = "the archive grows too large at " + entry.name;
            return false;
        }
    }
    void* built = nullptr;
    const int32_t size = packer.Build(&built);
    archive.assign(static_cast<const uint8_t*>(built), static_cast<const uint8_t*>(built) + size);
    return true;
}

bool ArchiveSource(const std::vector<uint8_t>& archive, const std::string& symbol, const std::string& origin,
                   std::string& source, std::string& error)
{
    std::vector<std::string> namespaces;
    std::string name;
    if (!SplitSymbol(symbol, namespaces, name))
    {
        error = "not a C++ name: " + symbol;
        return false;
    }
    Tovrik::ResourceArchive reader;
    if (archive.size() > static_cast<size_t>(INT32_MAX) ||
        reader.Read(archive.data(), static_cast<int32_t>(archive.size())) !=
            Tovrik::ResourceArchive::kReadDone ||
        reader.GetEntryCount() == 0)
    {
        error = "not a resource archive with entries: " + origin;
        return false;
    }

    // The file's name only, and nothing in it that could end the comment line or splice the next.
    std::string from = origin.substr(origin.find_last_of('/') + 1);
    for (char& c : from)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\')
            c = '?';
    }
    source =
        "// Made at build time from " + from + "; do not edit.\n#include <cstddef>\n#include <cstdint>\n\n";
    OpenNamespaces(namespaces, source);
    source += os::FormatString("extern const uint8_t %s[];\nextern const size_t %sSize;\n\n", name.c_str(),
                               name.c_str());
    source += os::FormatString("alignas(16) const uint8_t %s[%zu] = {", name.c_str(), archive.size());
    AppendBytes(archive, source);
    source += os::FormatString("\n};\nconst size_t %sSize = %zu;\n", name.c_str(), archive.size());
    CloseNamespaces(namespaces, source);
    return true;
}

bool ReadNumberedEntry(const std::string& numberedPath, NumberedEntry& entry, std::string& error)
{
    const size_t equals = numberedPath.find('=');
    const std::string number = numberedPath.substr(0, equals);
    if (equals == std::string::npos || number.empty() || number.size() > 10 ||
        number.find_first_not_of("0123456789") != std::string::npos || std::stoull(number) > UINT32_MAX)
    {
        error = "expected number=path, got " + numberedPath;
        return false;
    }
    entry.number = static_cast<uint32_t>(std::stoull(number));
    return ReadBytes(numberedPath.substr(equals + 1), entry.data, error);
}

bool ResourceTableSource(std::vector<NumberedEntry> entries, const std::string& symbol, std::string& source,
                         std::string& error)
{
    std::vector<std::string> namespaces;
    std::string name;
    if (!SplitSymbol(symbol, namespaces, name))
    {
        error = "not a C++ name: " + symbol;
        return false;
    }
    if (entries.empty())
    {
        error = "a resource table needs at least one entry";
        return false;
    }
    // Ascending numbers let the lookup search the index by halves.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NumberedEntry& a, const NumberedEntry& b) { return a.number < b.number; });
    std::vector<uint8_t> bytes;
    std::string index;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0 && entries[i].number == entries[i - 1].number)
        {
            error = "number given twice: " + std::to_string(entries[i].number);
            return false;
        }
        if (bytes.size() + entries[i].data.size() > UINT32_MAX)
        {
            error = "the table grows too large at " + std::to_string(entries[i].number);
            return false;
        }
        index +=
            os::FormatString("\n    %u, %zu, %zu,", entries[i].number, bytes.size(), entries[i].data.size());
        bytes.insert(bytes.end(), entries[i].data.begin(), entries[i].data.end());
    }

    source = "// Made at build time; do not edit.\n#include <cstddef>\n#include <cstdint>\n\n";
    OpenNamespaces(namespaces, source);
    source += os::FormatString("extern const uint8_t %s[];\nextern const uint32_t %sIndex[];\n"
                               "extern const size_t %sCount;\n\n",
                               name.c_str(), name.c_str(), name.c_str());
    // An empty entry still needs one byte for the array to be valid C++.
    if (bytes.empty())
        bytes.push_back(0);
    source += os::FormatString("alignas(16) const uint8_t %s[%zu] = {", name.c_str(), bytes.size());
    AppendBytes(bytes, source);
    source +=
        os::FormatString("\n};\n// Number, offset and size of each entry.\nconst uint32_t %sIndex[%zu] = {",
                         name.c_str(), entries.size() * 3);
    source += index;
    source += os::FormatString("\n};\nconst size_t %sCount = %zu;\n", name.c_str(), entries.size());
    CloseNamespaces(namespaces, source);
    return true;
}

} // namespace tools
