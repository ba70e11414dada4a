// pack_archive archive <output> <name>=<file>...
//     packs the files into a resource archive, each under its name
// pack_archive source <archive> <output.cpp> <symbol>
//     writes the archive as a C++ source defining symbol and symbolSize
// pack_archive table <output.cpp> <symbol> <number>=<file>...
//     writes a C++ source of the files' bytes with an index by number (symbol, symbolIndex,
//     symbolCount)

#include "tools/resource_packer/resource_packing.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

int Fail(const std::string& message)
{
    std::fprintf(stderr, "pack_archive: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    if (arguments.size() >= 3 && arguments[0] == "archive")
    {
        std::vector<tools::ArchiveEntry> entries(arguments.size() - 2);
        for (size_t i = 2; i < arguments.size(); ++i)
        {
            if (!tools::ReadEntry(arguments[i], entries[i - 2], error))
                return Fail(error);
        }
        std::vector<uint8_t> archive;
        if (!tools::PackEntries(entries, archive, error) ||
            !tools::WriteBytes(arguments[1], archive.data(), archive.size(), error))
            return Fail(error);
        return 0;
    }
    if (arguments.size() == 4 && arguments[0] == "source")
    {
        std::vector<uint8_t> archive;
        std::string source;
        if (!tools::ReadBytes(arguments[1], archive, error) ||
            !tools::ArchiveSource(archive, arguments[3], arguments[1], source, error) ||
            !tools::WriteBytes(arguments[2], source.data(), source.size(), error))
            return Fail(error);
        return 0;
    }
    if (arguments.size() >= 4 && arguments[0] == "table")
    {
        std::vector<tools::NumberedEntry> entries(arguments.size() - 3);
        for (size_t i = 3; i < arguments.size(); ++i)
        {
            if (!tools::ReadNumberedEntry(arguments[i], entries[i - 3], error))
                return Fail(error);
        }
        std::string source;
        if (!tools::ResourceTableSource(std::move(entries), arguments[2], source, error) ||
            !tools::WriteBytes(arguments[1], source.data(), source.size(), error))
            return Fail(error);
        return 0;
    }
    return Fail(
        "usage: pack_archive archive <output> <name>=<file>... | source <archive> <output.cpp> <symbol> | "
        "table <output.cpp> <symbol> <number>=<file>...");
}
