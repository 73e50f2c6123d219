// Reading and writing the profile tree as the text of registry.json.
#pragma once

#include "framework/ProfileKey.h"

#include <optional>
#include <string>
#include <string_view>

// The text of a whole store: an object with the member "format" and the root key's
// "values" and "keys"; integers are JSON numbers, strings JSON strings.
std::string ProfileToJson(const CProfileKey& root);

// Parses a store written by ProfileToJson. Anything else (broken, truncated or foreign JSON,
// numbers outside 32 bits) gives nullopt.
std::optional<CProfileKey> ProfileFromJson(std::string_view strText);
