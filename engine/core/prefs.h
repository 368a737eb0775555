#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace dul {

// The persistent preference store: integers and texts by key, kept as JSON in the data folder.
// Every change is written at once and atomically (temp file, flush, rename), so a process killed
// mid-write leaves the old file or the new one. A corrupt file is kept aside as ".bad" and the
// defaults are used; an unwritable folder keeps the values in memory with one warning.
class Prefs {
public:
    // Empty dir: memory only (nothing is written).
    void Open(const std::string& dir);
    const std::string& FilePath() const { return file_; }

    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    float GetFloat(const std::string& key, float def = 0) const;
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save();
    bool InMemoryOnly() const { return memoryOnly_; }

private:
    void Changed(const std::string& key, const std::string& shown);
    nlohmann::json values_ = nlohmann::json::object();
    std::string file_;
    bool memoryOnly_ = true;
    bool warned_ = false;
};

// Writes `data` to `file` atomically. False on any failure (the old file is then untouched).
bool WriteFileAtomically(const std::string& file, const std::string& data);

}  // namespace dul
