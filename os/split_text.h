#pragma once
// Cutting the texts of configuration and system files into their parts.

#include <string>
#include <vector>

namespace os
{

// The parts of text between separators, empty ones included: "a::b" gives "a", "", "b";
// an empty text gives one empty part.
std::vector<std::string> SplitText(const std::string& text, char separator);

} // namespace os
