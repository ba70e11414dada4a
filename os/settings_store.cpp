#include "os/settings_store.h"

#include "os/files.h"
#include "os/folders.h"
#include "os/split_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace os
{
namespace
{

const char* const kStoreFolder = "KestrunePlugins";
const char* const kStoreFile = "settings.ini";
const char* const kHeader = "# Settings of the Kestrune plug-ins, one [key path] per key.\n";
constexpr size_t kMaxFileSize = 4 * 1024 * 1024;

struct Value
{
    std::string name;
    std::string text;
};

struct Key
{
    std::string path;
    std::vector<Value> values;
};

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// "Software\\A\\\\B\\" -> "Software\\A\\B"; false when the path cannot be a section line.
bool CanonicalKeyPath(const char* keyPath, std::string& canonical)
{
    canonical.clear();
    if (keyPath == nullptr)
        return false;
    std::string path = keyPath;
    if (HasLineBreak(path))
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
        {
            if (!canonical.empty())
                canonical += '\\';
            canonical.append(path, start, end - start);
        }
        start = end + 1;
    }
    return true;
}

std::string Escape(const std::string& text, bool isName)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (isName && (c == '=' || (i == 0 && (c == '[' || c == '#' || c == ';'))))
        {
            out += '\\';
            out += c;
        }
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The position of the first '=' that is not escaped, or npos.
size_t NameEnd(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
    {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '=')
            return i;
    }
    return std::string::npos;
}

std::vector<Key> Parse(const std::string& text)
{
    std::vector<Key> keys;
    for (std::string line : SplitText(text, '\n'))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // a file edited by hand with CR LF line ends
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            size_t close = line.rfind(']');
            if (close == std::string::npos)
                continue;
            std::string canonical;
            CanonicalKeyPath(line.substr(1, close - 1).c_str(), canonical);
            keys.push_back(Key{canonical, {}});
            continue;
        }
        size_t equals = NameEnd(line);
        if (equals == std::string::npos || keys.empty())
            continue;
        keys.back().values.push_back(
            Value{Unescape(line.substr(0, equals)), Unescape(line.substr(equals + 1))});
    }
    return keys;
}

std::string Serialize(const std::vector<Key>& keys)
{
    std::string text = kHeader;
    for (const Key& key : keys)
    {
        text += "\n[" + key.path + "]\n";
        for (const Value& value : key.values)
            text += Escape(value.name, true) + "=" + Escape(value.text, false) + "\n";
    }
    return text;
}

// A value present under two spellings of one key (a file edited by hand): the first counts.
Value* Find(std::vector<Key>& keys, const std::string& keyPath, const std::string& name)
{
    for (Key& key : keys)
        if (SameIgnoringCase(key.path, keyPath))
            for (Value& value : key.values)
                if (SameIgnoringCase(value.name, name))
                    return &value;
    return nullptr;
}

// Holds an exclusive lock on a file for its lifetime.
class FileLock
{
public:
    explicit FileLock(const std::string& path)
        : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600))
    {
        if (fd_ < 0)
            return;
        int result;
        do
            result = flock(fd_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        locked_ = result == 0;
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            close(fd_); // also releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

} // namespace

bool SettingsFile::Read(const char* keyPath, const char* name, std::string& value) const
{
    std::string key;
    if (path_.empty() || name == nullptr || !CanonicalKeyPath(keyPath, key))
        return false;
    std::string text;
    if (ReadWholeFile(path_, text, kMaxFileSize) != FileRead::Ok)
        return false;
    std::vector<Key> keys = Parse(text);
    const Value* found = Find(keys, key, name);
    if (found == nullptr)
        return false;
    value = found->text;
    return true;
}

bool SettingsFile::Write(const char* keyPath, const char* name, const char* value) const
{
    std::string key;
    if (path_.empty() || name == nullptr || value == nullptr || !CanonicalKeyPath(keyPath, key))
        return false;
    if (!CreateFolders(ParentFolder(path_), 0700))
        return false;
    FileLock lock(path_ + ".lock");
    if (!lock.Locked())
        return false;

    std::string text;
    FileRead read = ReadWholeFile(path_, text, kMaxFileSize);
    if (read == FileRead::Failed)
        return false; // never replace a file that could not be read: its values would be lost
    std::vector<Key> keys = Parse(text);

    Value* found = Find(keys, key, name);
    if (found != nullptr)
        found->text = value;
    else
    {
        Key* target = nullptr;
        for (Key& candidate : keys)
            if (SameIgnoringCase(candidate.path, key))
            {
                target = &candidate;
                break;
            }
        if (target == nullptr)
        {
            keys.push_back(Key{key, {}});
            target = &keys.back();
        }
        target->values.push_back(Value{name, value});
    }
    std::string updated = Serialize(keys);
    if (updated.size() > kMaxFileSize)
        return false;
    return WriteFileAtomically(path_, updated.data(), updated.size());
}

SettingsFile UserSettings()
{
    std::string config = ConfigHome();
    if (config.empty())
        return SettingsFile(std::string());
    return SettingsFile(JoinPath(JoinPath(config, kStoreFolder), kStoreFile));
}

std::vector<SettingsFile> MachineSettings()
{
    std::vector<SettingsFile> stores;
    for (const std::string& folder : ConfigFolders())
        stores.emplace_back(JoinPath(JoinPath(folder, kStoreFolder), kStoreFile));
    return stores;
}

} // namespace os
