#include "effect/platform/path_functions.h"

#include "effect/platform/message_boxes.h"
#include "effect/platform/result_text.h"
#include "os/files.h"
#include "os/locale_text.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/types.h>

namespace Tovrik
{
namespace
{

constexpr size_t kQuestionBufferSize = 1279;
constexpr size_t kLengthBlockSize = 32768;

char gDirectory[kPathResultSize];
char gExtension[kPathResultSize];
char gName[kPathResultSize];

struct PathParts
{
    std::string drive;
    std::string folder;
    std::string name;
    std::string extension;
};

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

PathParts Split(const char* path)
{
    PathParts parts;
    if (path == nullptr)
        return parts;
    const size_t length = strlen(path);
    size_t rest = 0;
    if (length >= 2 && path[1] == ':')
    {
        parts.drive.assign(path, 2);
        rest = 2;
    }
    // A second ':' (a stream name) ends the path.
    const char* colon = strchr(path + rest, ':');
    const size_t end = colon != nullptr ? static_cast<size_t>(colon - path) : length;

    size_t extensionStart = end;
    for (size_t i = end; i > rest; --i)
    {
        if (IsSeparator(path[i - 1]))
            break;
        if (path[i - 1] == '.')
        {
            extensionStart = i - 1;
            break;
        }
    }
    size_t nameStart = extensionStart;
    while (nameStart > rest && !IsSeparator(path[nameStart - 1]))
        --nameStart;

    parts.extension.assign(path + extensionStart, length - extensionStart);
    parts.name.assign(path + nameStart, extensionStart - nameStart);
    parts.folder.assign(path + rest, nameStart - rest);
    return parts;
}

bool Fits(const char* out, size_t size, const std::string& text)
{
    return out == nullptr || text.size() < size;
}

const char* StoreInBuffer(char* buffer, const std::string& text)
{
    StoreResult(buffer, kPathResultSize, text);
    return buffer;
}

const char* PathOrEmpty(const char* path)
{
    return path != nullptr ? path : "";
}

} // namespace

bool SplitPath(const char* path, char* drive, size_t driveSize, char* folder, size_t folderSize, char* name,
               size_t nameSize, char* extension, size_t extensionSize)
{
    PathParts parts = Split(path);
    bool fits = Fits(drive, driveSize, parts.drive) && Fits(folder, folderSize, parts.folder) &&
                Fits(name, nameSize, parts.name) && Fits(extension, extensionSize, parts.extension);
    if (!fits)
    {
        RefuseResult(drive, driveSize);
        RefuseResult(folder, folderSize);
        RefuseResult(name, nameSize);
        RefuseResult(extension, extensionSize);
        return false;
    }
    if (drive != nullptr)
        StoreResult(drive, driveSize, parts.drive);
    if (folder != nullptr)
        StoreResult(folder, folderSize, parts.folder);
    if (name != nullptr)
        StoreResult(name, nameSize, parts.name);
    if (extension != nullptr)
        StoreResult(extension, extensionSize, parts.extension);
    return true;
}

const char* GetPathDirectory(const char* path)
{
    PathParts parts = Split(path);
    return StoreInBuffer(gDirectory, parts.drive + parts.folder);
}

const char* GetPathExtension(const char* path)
{
    return StoreInBuffer(gExtension, Split(path).extension);
}

const char* GetPathName(const char* path)
{
    return StoreInBuffer(gName, Split(path).name);
}

int32_t GetFileLength(FILE* file)
{
    if (file == nullptr)
        return 0;
    size_t blockSize = kLengthBlockSize;
    char* block = nullptr;
    while (blockSize > 0 && (block = static_cast<char*>(malloc(blockSize))) == nullptr)
        blockSize /= 2;
    if (block == nullptr)
        return 0;
    const off_t position = ftello(file);
    int64_t total = 0;
    size_t got;
    while (total <= INT32_MAX && (got = fread(block, 1, blockSize, file)) > 0)
        total += static_cast<int64_t>(got);
    free(block);
    if (position >= 0)
        fseeko(file, position, SEEK_SET);
    clearerr(file);
    return total <= INT32_MAX ? static_cast<int32_t>(total) : 0;
}

bool WriteFileBytes(const char* path, const void* data, size_t size)
{
    if (path == nullptr || (data == nullptr && size > 0))
        return false;
    FILE* file = fopen(path, "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(data, 1, size, file) == size;
    // A full disk often shows only when the buffered bytes are flushed at close.
    return fclose(file) == 0 && written;
}

bool FileExists(const char* path)
{
    return path != nullptr && os::IsReadableFile(path);
}

bool AppendTextToFile(const char* path, const char* text)
{
    if (path == nullptr || text == nullptr || text[0] == '\0')
        return false;
    FILE* file = fopen(path, "a+");
    if (file == nullptr)
        return false;
    size_t length = strlen(text);
    bool written = fwrite(text, 1, length, file) == length;
    return fclose(file) == 0 && written;
}

bool ConfirmDelete(const char* path)
{
    char question[kQuestionBufferSize];
    os::FormatText(question, sizeof question, "Do you really want to delete \"%s\" ?\n(%s)",
                   GetPathName(path), PathOrEmpty(path));
    return ShowYesNoBox("Warning!", "%s", question);
}

bool ConfirmOverwrite(const char* path)
{
    if (!FileExists(path))
        return true;
    char question[kQuestionBufferSize];
    os::FormatText(question, sizeof question, "File \"%s\" alread Exists, overwrite ?\n(%s)",
                   GetPathName(path), PathOrEmpty(path));
    return ShowYesNoBox("Preset Exists", "%s", question);
}

} // namespace Tovrik
