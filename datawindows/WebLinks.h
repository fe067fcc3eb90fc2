#pragma once

// The web addresses the program links to, kept in the settings (section "Links") so that they can be
// changed without a new program; until set they point into the reserved ".example" domain.

#include <string>

namespace WebLinks {

inline constexpr const char* kSection = "Links";
inline constexpr const char* kProduct = "Product";
inline constexpr const char* kPublisher = "Publisher";
inline constexpr const char* kMaker = "Maker";

// The address stored under the value name, else its default; the default also without an
// application object.
std::string Get(const char* value);
std::string Default(const char* value);

} // namespace WebLinks
