#pragma once
// A temporary folder for the files a test writes, removed with everything in it when the test
// ends, also when it fails half-way.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testhost
{

class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "testhost-XXXXXX").string();
        if (mkdtemp(&pattern[0]) != nullptr)
            folder = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !folder.empty(); }
    std::string path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

} // namespace testhost
