#pragma once
// Taking paths apart, whole-file operations and their confirmation questions.
//
// Paths are 8-bit texts; taking them apart accepts both '\' and '/' as separators (paths
// from stored presets may carry either), while everything that opens a file uses the path
// exactly as given.
//
// GetPathDirectory, GetPathExtension and GetPathName return module-wide buffers of
// kPathResultSize bytes that the next call of the same function overwrites (the
// confirmation questions use the GetPathName buffer too). A result that does not fit is
// refused: the buffer holds the empty text. They are for the user-interface thread only.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Tovrik
{

constexpr size_t kPathResultSize = 256;

// Splits path into drive ("C:" when the second character is ':'), folder (up to and
// including the last separator), name (without extension) and extension (from the last '.'
// of the name, with the dot). Any output may be null; each given one has the size after it.
// When a part does not fit, every given output is left empty and the answer is false.
bool SplitPath(const char* path, char* drive, size_t driveSize, char* folder, size_t folderSize, char* name,
               size_t nameSize, char* extension, size_t extensionSize);

// Drive and folder of path.
const char* GetPathDirectory(const char* path);
// The extension with its dot.
const char* GetPathExtension(const char* path);
// The file name without extension.
const char* GetPathName(const char* path);

// The number of bytes from the file's position to its end, found by reading; the position
// is restored. 0 for a null or unreadable file, and for more than 2^31 - 1 bytes.
int32_t GetFileLength(FILE* file);

// Creates or truncates the file and writes the bytes; false when it cannot be opened or not
// every byte reached the file.
bool WriteFileBytes(const char* path, const void* data, size_t size);

// True when path is a file that can be opened for reading (a folder is not).
bool FileExists(const char* path);

// Appends text (without its terminating zero) to the file, creating it when missing. An
// empty text does nothing, not even create the file. False when the text was not written.
bool AppendTextToFile(const char* path, const char* text);

// "Do you really want to delete ..." (caption "Warning!"); true on Yes.
bool ConfirmDelete(const char* path);
// True without asking when the file does not exist; otherwise "File ... alread Exists,
// overwrite ?" (caption "Preset Exists"), true on Yes.
bool ConfirmOverwrite(const char* path);

} // namespace Tovrik
