#pragma once
// Starting programs, opening documents, the plug-in's own location and the documents
// folder, folder creation, byte-size texts and link resolution, over os/.
//
// Paths use '/' only: a '\' is an ordinary character of a Linux file name and is never
// turned into a separator here. Results that go into a caller's buffer are stored whole or
// refused (empty text, false), never cut short.
// Called from the user-interface thread; none of them keeps state.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

// The maker's folder inside the documents folder.
constexpr const char* kMakerFolder = "Kestrune";

// Starts a program from a command line split into words (os::SplitCommandLine), the first
// word naming the program; no shell is involved. Does not wait for it. True when it started.
bool RunCommandLine(const char* commandLine);

// Opens a file, a folder or a web address with the desktop's handler; true when the handler
// was started.
bool OpenWithShell(const char* target);

// The size of the whole desktop; 0 x 0 without a display.
void GetVirtualScreenSize(int32_t* width, int32_t* height);

// The documents folder with the maker's folder appended, e.g. "/home/ann/Documents/Kestrune".
bool GetSharedDocumentsFolder(char* out, size_t size);

// The full path of the plug-in's own library file.
bool GetModulePath(char* out, size_t size);
// The folder of that file (no trailing '/').
bool GetModuleDirectory(char* out, size_t size);

// The longest path MakeDirectories takes; a longer one is refused whole.
constexpr size_t kMakeDirectoriesMaxLength = 1023;

// Creates every folder of path up to its last '/': for a/b/c the folders a and a/b, for
// a/b/c/ all three. True when that folder exists afterwards (a path without '/' names no
// folder: true, nothing created).
bool MakeDirectories(const char* path);

// A readable byte size: "999 b", "1.0 kB", "12.5 MB", "1000 kB", "100 GB".
bool FormatByteSize(char* out, size_t outSize, int64_t size);

// When path (size bytes) names a symbolic link, replaces it with the link's final target,
// with a '/' appended when that is a folder. False, path unchanged, when it is no link, the
// target does not exist or does not fit.
bool ResolveShortcutPath(char* path, size_t size);

} // namespace Tovrik
