#pragma once
// String values under registry-style key paths ("Software\Maker\Product\"), kept in the
// settings store of os/settings_store.h: the current user's, with a read-only machine-wide
// store behind it.

#include <cstddef>

namespace Tovrik
{

// The longest value a read gives back; a longer one counts as absent.
constexpr size_t kRegistryValueMaxLength = 258;

// out := "Software\a\b\". False (and out empty) when it does not fit in size bytes.
bool RegistryKeyPath(char* out, size_t size, const char* a, const char* b);

// Writes text as the named value of the current user's key. An empty text writes nothing
// and gives false; false too when the store cannot be written (it is then unchanged).
bool RegistryWriteString(const char* keyPath, const char* valueName, const char* text);

// Reads the named value into out (size bytes):
// 1. out := defaultText, or empty without one;
// 2. the current user's value: true;
// 3. else the machine-wide value, which is also copied to the current user: true;
// 4. else the default text, when given, is written for the current user: false.
// A value that does not fit in out is refused: false, out holds the default text (or is
// empty when that does not fit either) and nothing is written.
bool RegistryReadString(char* out, size_t size, const char* keyPath, const char* valueName,
                        const char* defaultText);

} // namespace Tovrik
