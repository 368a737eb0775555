#pragma once
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dul {

// The persistent preference store: integers and texts by key, kept as JSON in the data folder.
// Every change is written at once and atomically (a temporary file of this process, flush,
// rename, sync of the folder), so a process killed mid-write, or two games writing one folder,
// leave the old file or the new one. Values the store does not read (another kind, other keys)
// are written back as they were. A corrupt file is kept aside as ".bad" (".bad.2", … when
// there are older ones) and the defaults are used; an unwritable folder keeps the values in
// memory with one warning, and each change that could not be stored is traced as such.
class Prefs {
public:
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Empty dir: memory only (nothing is written).
    void Open(const std::string& dir);
    const std::string& FilePath() const { return file_; }

    // A stored value of another kind (or out of range) is reported once and reads as `def`.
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
    void WrongKind(const std::string& key, const char* want) const;
    std::unique_ptr<nlohmann::json> store_;  // keeps the JSON library out of this header
    nlohmann::json& values_;
    std::string file_;
    bool memoryOnly_ = true;
    bool warned_ = false;
    std::string notStored_;  // why changes are not reaching the file
    mutable std::set<std::string> reported_;
};

// Writes `data` to `file` atomically, through a symlink to its target. False on any failure, with
// the errno of the step that failed in `err` (the old file is then untouched).
bool WriteFileAtomically(const std::string& file, const std::string& data, int* err = nullptr);

}  // namespace dul
