#pragma once
#include <memory>
#include <string>
#include <vector>

namespace dul {

// The game's settings (store and social addresses, probed address, package identifier, ad unit
// and test device identifiers, …): assets/settings.json, overridable with --set KEY=VALUE.
// A missing key or file gives the caller's default and one warning for that key. Each engine
// owns one store (Engine::settings()), which starts as a copy of those set before any engine
// existed.
class SettingsStore {
public:
    SettingsStore();
    SettingsStore(const SettingsStore& other);  // the values and the file they came from
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    bool LoadFile(const std::string& file);  // on top of what is there
    void Override(const std::string& key, const std::string& value);  // JSON, or else a text
    std::string GetString(const std::string& key, const std::string& def) const;
    double GetNumber(const std::string& key, double def) const;
    bool GetBool(const std::string& key, bool def) const;
    std::vector<std::string> GetList(const std::string& key) const;
    void Reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The running engine's settings, for game code; before any engine exists (a program setting
// itself up), the settings every engine made afterwards starts from.
class Settings {
public:
    static bool LoadFile(const std::string& file);
    static void Override(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def);
    static double GetNumber(const std::string& key, double def);
    static bool GetBool(const std::string& key, bool def);
    static std::vector<std::string> GetList(const std::string& key);
    static void Reset();
    static SettingsStore& Current();
};

}  // namespace dul
