#include "tools/resource_packer/resource_packing.h"

#include "effect/framework/resource_archive.h"
#include "os/files.h"
#include "os/locale_text.h"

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
    for (const std::string& space : namespaces)
        source += "namespace " + space + "\n{\n";
    source += os::FormatString("extern const uint8_t %s[];\nextern const size_t %sSize;\n\n", name.c_str(),
                               name.c_str());
    source += os::FormatString("alignas(16) const uint8_t %s[%zu] = {", name.c_str(), archive.size());
    static const char kHex[] = "0123456789abcdef";
    source.reserve(source.size() + archive.size() * 5 + archive.size() / 4);
    for (size_t i = 0; i < archive.size(); ++i)
    {
        if (i % 20 == 0)
            source += "\n    ";
        source += {'0', 'x', kHex[archive[i] >> 4], kHex[archive[i] & 15], ','};
    }
    source += os::FormatString("\n};\nconst size_t %sSize = %zu;\n", name.c_str(), archive.size());
    for (size_t i = namespaces.size(); i-- > 0;)
        source += "} // namespace " + namespaces[i] + "\n";
    return true;
}

} // namespace tools
