#pragma once
// Where the text field fixture's editor puts its fields, for the library and its test: a value
// field on the test product's Cutoff (host index 1) and a name field on a text parameter the
// host does not know.

#include <cstdint>

namespace textfieldfixture
{

constexpr int16_t kEditorWidth = 300;
constexpr int16_t kEditorHeight = 200;
constexpr int32_t kFieldLeft = 40;
constexpr int32_t kFieldWidth = 120;
constexpr int32_t kFieldHeight = 20;
constexpr int32_t kValueFieldTop = 40;
constexpr int32_t kNameFieldTop = 120;
constexpr int32_t kCutoffIndex = 1;

} // namespace textfieldfixture
