#pragma once
// How the platform functions hand a text back in a caller's buffer.

#include <cstddef>
#include <string>

namespace Tovrik
{

// Stores text in out whole and answers true, or, when it does not fit in size bytes with
// its terminating zero, leaves out empty and answers false: a path cut short would name a
// different file, so a result that does not fit is refused, never truncated.
bool StoreResult(char* out, size_t size, const std::string& text);

// Leaves out (size bytes) empty and answers false: the result of a function that has none.
bool RefuseResult(char* out, size_t size);

} // namespace Tovrik
