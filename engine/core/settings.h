#pragma once
#include <string>
#include <vector>

namespace dul {

// The game's settings (store and social addresses, probed address, package identifier, ad unit
// and test device identifiers, …): assets/settings.json, overridable with --set KEY=VALUE.
// A missing key or file gives the caller's default and one warning for that key.
class Settings {
public:
    static bool LoadFile(const std::string& file);
    static void Override(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def);
    static double GetNumber(const std::string& key, double def);
    static bool GetBool(const std::string& key, bool def);
    static std::vector<std::string> GetList(const std::string& key);
    static void Reset();
};

}  // namespace dul
