#include "effect/framework/preset_interface.h"

#include "effect/framework/file_format.h"
#include "effect/framework/file_names.h"
#include "effect/framework/resource_archive.h"
#include "effect/framework/tovrik_os.h"
#include "effect/platform/path_functions.h"
#include "effect/platform/scanners.h"
#include "effect/platform/service_functions.h"
#include "os/bounded_copy.h"
#include "os/files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace Tovrik
{

namespace
{

constexpr const char* kPresetContainerTag = "KRX-brusko-Preset";
constexpr int32_t kTextDisplayType = 11;

// The order in which a folder is listed: by name without regard to ASCII case, as the
// desktop's file browser shows it, so the list does not depend on the file system's order.
bool ListedBefore(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const unsigned char lx = x >= 'A' && x <= 'Z' ? static_cast<unsigned char>(x - 'A' + 'a') : x;
        const unsigned char ly = y >= 'A' && y <= 'Z' ? static_cast<unsigned char>(y - 'A' + 'a') : y;
        if (lx != ly)
            return lx < ly;
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The names in a folder as the scanner gives them: files as they are, folders with a leading
// '/', without the entries it reports empty (hidden files, devices) and without "/." and "/..".
std::vector<std::string> ScanFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::unique_ptr<DirectoryScanner> scanner(new (std::nothrow) DirectoryScanner);
    if (scanner == nullptr)
        return names;
    std::vector<char> name(kScanPatternSize, '\0');
    DirectoryScannerOpen(scanner.get(), folder.c_str());
    while (DirectoryScannerNext(scanner.get(), name.data(), name.size()))
    {
        if (name[0] == '\0' || std::strcmp(name.data(), "/.") == 0 || std::strcmp(name.data(), "/..") == 0)
            continue;
        names.emplace_back(name.data());
    }
    DirectoryScannerClose(scanner.get());
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b)
              { return ListedBefore(a[0] == '/' ? a.substr(1) : a, b[0] == '/' ? b.substr(1) : b); });
    return names;
}

} // namespace

CPresetInterface::CPresetInterface()
{
    SetKey(&presetName_, "PRESETNAME");
    presetName_.id = kPresetNameId;
    presetName_.displayType = kTextDisplayType;
    container_.SetTag(kPresetContainerTag);
}

CPresetInterface::~CPresetInterface()
{
    container_.Reset();
}

void CPresetInterface::SetProduct(TovrikOS* product)
{
    product_ = product;
}

void CPresetInterface::SetPresetNameBuffer(char* buffer)
{
    presetName_.userData = buffer;
}

bool CPresetInterface::InitPresetFolder()
{
    folder_.clear();
    std::vector<char> documents(kMaxFolderLength + 1, '\0');
    if (GetSharedDocumentsFolder(documents.data(), documents.size()))
    {
        std::string folder = std::string(documents.data()) + "/" + kPresetSubFolder;
        if (folder.size() <= kMaxFolderLength)
            folder_ = folder;
    }
    RefreshPresetList();
    return !folder_.empty();
}

void CPresetInterface::RefreshPresetList()
{
    const std::string currentPath =
        current_ >= 0 && current_ < GetPresetCount() ? entries_[current_].path : "";
    entries_.clear();
    current_ = -1;
    if (folder_.empty() || !MakeDirectories(folder_.c_str()))
        return;
    for (const std::string& name : ScanFolder(folder_))
    {
        if (name[0] != '/')
            AddFile(folder_, name, std::string());
        else
            ListFolder(folder_ + name.substr(1), name.substr(1));
    }
    if (!currentPath.empty())
        current_ = IndexOfPath(currentPath);
}

void CPresetInterface::ListFolder(const std::string& folder, const std::string& category)
{
    // One level of sub-folders: what they hold in folders of their own is not listed.
    for (const std::string& name : ScanFolder(folder))
    {
        if (name[0] != '/')
            AddFile(folder + "/", name, category);
    }
}

void CPresetInterface::AddFile(const std::string& directory, const std::string& fileName,
                               const std::string& category)
{
    // x.fxp is a preset; x.fxp.bak, x.FXP and the temporary files of a write are not.
    if (!HasExtension(fileName.c_str(), GetExtension()) || fileName.find('/') != std::string::npos)
        return;
    const size_t nameLength = fileName.size() - std::strlen(GetExtension());
    entries_.push_back(PresetEntry{directory + fileName, fileName.substr(0, nameLength), category});
}

int32_t CPresetInterface::IndexOfPath(const std::string& path) const
{
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        if (entries_[i].path == path)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const PresetEntry* CPresetInterface::GetEntry(int32_t i) const
{
    return i >= 0 && i < GetPresetCount() ? &entries_[static_cast<size_t>(i)] : nullptr;
}

void CPresetInterface::GetPresetName(int32_t i, char* out, size_t size) const
{
    const PresetEntry* entry = GetEntry(i);
    os::CopyBounded(out, size, entry != nullptr ? entry->name.c_str() : nullptr);
}

bool CPresetInterface::HasPreset(const char* name) const
{
    return name != nullptr && std::any_of(entries_.begin(), entries_.end(),
                                          [name](const PresetEntry& entry) { return entry.name == name; });
}

const char* CPresetInterface::GetExtension() const
{
    return CPresetFormatFXP::Instance().getExtension();
}

int32_t CPresetInterface::GetStateChunk(void** out)
{
    if (out != nullptr)
        *out = nullptr;
    return product_ != nullptr ? product_->getChunk(out) : 0;
}

bool CPresetInterface::BuildPresetPath(const char* name, bool inFolder, std::string& path) const
{
    if (!inFolder)
    {
        if (name == nullptr || name[0] == '\0')
            return false;
        path = name;
        return true;
    }
    if (folder_.empty() || !IsSafeFileName(name))
        return false;
    path = folder_ + name + GetExtension();
    return true;
}

bool CPresetInterface::TakePresetChunk(std::vector<uint8_t>& chunk)
{
    if (product_ == nullptr)
        return false;
    if (CPresetState* state = dynamic_cast<CPresetState*>(product_))
        return state->getPresetChunk(chunk) && !chunk.empty();
    void* data = nullptr;
    const int32_t size = product_->getChunk(&data);
    if (data == nullptr || size <= 0)
        return false;
    chunk.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return true;
}

bool CPresetInterface::SavePreset(const char* name, bool inFolder)
{
    std::string path;
    std::vector<uint8_t> chunk;
    if (!BuildPresetPath(name, inFolder, path) || !TakePresetChunk(chunk))
        return false;
    if (inFolder && !MakeDirectories(path.c_str()))
        return false;
    return CPresetFormatFXP::Instance().write(path.c_str(), chunk.data(), static_cast<int32_t>(chunk.size()));
}

bool CPresetInterface::SaveCurrentPresetAs(const char* name)
{
    const PresetEntry* current = GetEntry(current_);
    if (current == nullptr || !IsSafeFileName(name))
        return false;
    // Every entry's path holds its folder and ends in the extension (see AddFile).
    const std::string path = current->path.substr(0, current->path.rfind('/') + 1) + name + GetExtension();
    const bool saved = SavePreset(path.c_str(), false);
    RefreshPresetList();
    return saved;
}

bool CPresetInterface::ConfirmOverwrite(const char* name, bool inFolder)
{
    std::string path;
    return BuildPresetPath(name, inFolder, path) && Tovrik::ConfirmOverwrite(path.c_str());
}

bool CPresetInterface::LoadPreset(const char* path)
{
    if (path == nullptr)
    {
        current_ = -1;
        return false;
    }
    // A copy: path may be an entry's, which the refresh below lets go.
    const std::string target(path);
    bool loaded = false;
    std::vector<uint8_t> chunk;
    // The chunk is read here first, so a file whose container is damaged never reaches the
    // plug-in, whatever its own reader would make of it.
    if (product_ != nullptr && CPresetFormatFXP::Instance().read(target.c_str(), chunk) &&
        chunk.size() <= static_cast<size_t>(INT32_MAX) &&
        container_.Read(chunk.data(), static_cast<int32_t>(chunk.size())) == ChunkContainer::kReadDone)
    {
        container_.Reset();
        loaded = product_->setChunk(chunk.data(), static_cast<int32_t>(chunk.size()));
    }
    container_.Reset();
    FindCurrent(target.c_str(), false);
    return loaded;
}

void CPresetInterface::SelectPreset(int32_t i)
{
    const PresetEntry* entry = GetEntry(i);
    if (entry == nullptr)
        return;
    current_ = i;
    const std::string path = entry->path;
    LoadPreset(path.c_str());
}

bool CPresetInterface::DeletePreset(int32_t i)
{
    const PresetEntry* entry = GetEntry(i);
    if (entry == nullptr)
        return false;
    const std::string path = entry->path;
    if (!Tovrik::ConfirmDelete(path.c_str()) || !os::RemoveFile(path))
        return false;
    // The current preset moves back by one, whichever entry was deleted.
    const int32_t next = std::max(current_ - 1, 0);
    RefreshPresetList();
    current_ = -1;
    SelectPreset(next);
    return true;
}

void CPresetInterface::FindCurrent(const char* name, bool inFolder)
{
    std::string path;
    const bool named = BuildPresetPath(name, inFolder, path);
    RefreshPresetList();
    const int32_t found = named ? IndexOfPath(path) : -1;
    if (found >= 0)
        current_ = found;
}

bool CPresetInterface::OpenPresetFolder()
{
    return !folder_.empty() && MakeDirectories(folder_.c_str()) && OpenWithShell(folder_.c_str());
}

int32_t CPresetInterface::RestorePresetArchives(const PresetArchiveBlob* archives, int32_t count)
{
    int32_t written = 0;
    for (int32_t a = 0; archives != nullptr && a < count && !folder_.empty(); ++a)
    {
        const PresetArchiveBlob& blob = archives[a];
        std::string subFolder = blob.subFolder != nullptr ? blob.subFolder : "";
        if (!subFolder.empty() && subFolder.back() == '/')
            subFolder.pop_back();
        if (!subFolder.empty() && !IsSafeFileName(subFolder.c_str()))
            continue;
        const std::string target = subFolder.empty() ? folder_ : folder_ + subFolder + "/";
        // An archive object of our own: the process-wide one answers other callers meanwhile.
        std::unique_ptr<ResourceArchive> archive(new (std::nothrow) ResourceArchive);
        if (archive == nullptr || archive->Read(blob.data, blob.size) != ResourceArchive::kReadDone ||
            !MakeDirectories(target.c_str()))
            continue;
        for (int32_t i = 0; i < archive->GetEntryCount(); ++i)
        {
            const ResourceEntry* entry = archive->GetEntry(i);
            if (!IsSafeFileName(entry->name))
                continue;
            const std::string path = target + entry->name;
            if (CFileFormat::Instance().write(path.c_str(), entry->data, entry->size))
                ++written;
        }
    }
    RefreshPresetList();
    return written;
}

} // namespace Tovrik
