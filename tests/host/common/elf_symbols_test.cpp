#include "tests/host/common/elf_symbols.h"

#include "tests/host/common/process_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace
{

using testhost::ElfSymbol;

std::string LibmPath()
{
    Dl_info info{};
    double (*cosine)(double) = &std::cos;
    if (dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr)
        return "";
    return info.dli_fname;
}

TEST(ElfSymbols, AgreesWithNm)
{
    std::string path = LibmPath();
    ASSERT_FALSE(path.empty());
    std::vector<ElfSymbol> symbols;
    std::string error;
    ASSERT_TRUE(testhost::ReadExportedSymbols(path, &symbols, &error)) << error;
    std::set<std::string> ours;
    for (const auto& s : symbols)
        ours.insert(s.name);
    EXPECT_TRUE(ours.count("cos") && ours.count("sin")) << path;

    testhost::ProcessResult nm = testhost::RunProcess({"/usr/bin/nm", "-D", "--defined-only", path});
    if (!nm.started || nm.exitCode != 0)
        GTEST_SKIP() << "nm is not installed";
    std::set<std::string> theirs;
    std::istringstream lines(nm.output);
    for (std::string line; std::getline(lines, line);)
    {
        std::string name = line.substr(line.rfind(' ') + 1);
        theirs.insert(name.substr(0, name.find('@')));
    }
    EXPECT_EQ(theirs, ours);
}

TEST(ElfSymbols, RefusesFilesThatAreNotElf64)
{
    std::string path = "/tmp/testhost_" + std::to_string(getpid()) + "_not_elf.so";
    std::ofstream(path) << "\x7f"
                           "ELF but not really";
    std::vector<ElfSymbol> symbols;
    std::string error;
    EXPECT_FALSE(testhost::ReadExportedSymbols(path, &symbols, &error));
    EXPECT_FALSE(error.empty());
    std::remove(path.c_str());
    EXPECT_FALSE(testhost::ReadExportedSymbols(path, &symbols, &error));
}

TEST(ElfSymbols, RefusesATruncatedLibrary)
{
    std::ifstream in(LibmPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 4096u);
    std::string path = "/tmp/testhost_" + std::to_string(getpid()) + "_cut.so";
    std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::vector<ElfSymbol> symbols;
    std::string error;
    EXPECT_FALSE(testhost::ReadExportedSymbols(path, &symbols, &error)) << "section headers sit at the end";
    std::remove(path.c_str());
}

} // namespace
