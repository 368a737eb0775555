#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dul {

// Limits on what the game reads from files it did not make in this run (scenes, templates,
// settings, preferences, pictures, sounds, input scripts). Real files are far below them; past
// them a file is treated as broken rather than read until memory or the stack runs out.
constexpr size_t kMaxDataFileBytes = size_t(64) << 20;
constexpr int kMaxJsonDepth = 200;

// Reads a whole regular file (through symlinks) of at most `maxBytes`. False, with the reason in
// `why`, for a missing or unreadable file, a folder, a device or pipe, or a file over the limit.
bool ReadDataFile(const std::string& file, std::string& out, std::string* why = nullptr,
                  size_t maxBytes = kMaxDataFileBytes);

// Parses JSON nested at most `maxDepth` levels. Never throws: false with a message naming the
// line and column for syntax errors, numbers out of range and nesting past the limit.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& why, int maxDepth = kMaxJsonDepth);

// Checked conversions of a JSON number: false when it is not a number or does not fit (no
// undefined conversion of 1e300 to an int or a float).
bool JsonToInt(const nlohmann::json& j, int& out);
bool JsonToFloat(const nlohmann::json& j, float& out);

}  // namespace dul
