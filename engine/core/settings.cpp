/*
 * Keeps named settings as one JSON object and hands them out by the type the caller asks for.
 * Values come in by merging a file or by single overrides. Each typed getter looks its key up and
 * returns the caller's default, or an empty list, when the key is absent or holds another kind.
 * The store's mutex is held through each load, override, read and reset, and results are returned
 * as copies. The static functions at the end forward to whichever store is current at that moment.
 */
#include "engine/core/settings.h"

#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dul {

// The helpers here take no lock themselves: their callers already hold mu, which is not recursive,
// so locking it again inside them would hang.
struct SettingsStore::Impl {
    nlohmann::json values = nlohmann::json::object();
    std::string file = "settings";
    mutable std::mutex mu;

    // The pointer leads into values, so it may be used only while the caller still holds mu. A key
    // stored as JSON null counts as found and is then reported as the wrong kind.
    const nlohmann::json* Lookup(const std::string& key) const {
        auto it = values.find(key);
        if (it != values.end()) return &*it;
        LogOnce(LogLevel::Warning, "setting:" + key,
                Format("%s has no setting \"%s\"; using the default", file.c_str(), key.c_str()));
        return nullptr;
    }

    // A setting of another kind than its reader wants is reported once and reads as the default.
    void WrongKind(const std::string& key, const nlohmann::json& v, const char* want) const {
        // The replace handler keeps dump from throwing on text that is not valid UTF-8, so a bad
        // value still yields a warning.
        std::string shown = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // At most 40 bytes are shown: a dump of 41 bytes becomes its first 37 and three dots.
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        LogOnce(LogLevel::Warning, "setting-kind:" + key,
                Format("%s: setting \"%s\" is %s, not %s; using the default", file.c_str(), key.c_str(),
                       shown.c_str(), want));
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
// Only the source is locked, since nobody else can hold the new store yet. The copy gets its own
// mutex and later changes to either store do not reach the other.
SettingsStore::SettingsStore(const SettingsStore& other) : impl_(std::make_unique<Impl>()) {
    std::lock_guard<std::mutex> lock(other.impl_->mu);
    impl_->values = other.impl_->values;
    impl_->file = other.impl_->file;
}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::LoadFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Set before reading, so later warnings name this file even when the load fails.
    impl_->file = file;
    std::string text, why;
    if (!ReadDataFile(file, text, &why)) {
        LogWarning(Format("settings file %s is missing (%s); defaults used", file.c_str(), why.c_str()));
        return false;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, j, why) || !j.is_object()) {
        LogWarning(Format("settings file %s is broken (%s); defaults used", file.c_str(),
                          why.empty() ? "not a JSON object" : why.c_str()));
        return false;
    }
    // Merges top-level keys only: {"a":1,"b":2} followed by {"b":3} leaves a at 1 and b at 3,
    // while a nested object is replaced whole.
    for (auto& [k, v] : j.items()) impl_->values[k] = std::move(v);
    return true;
}

void SettingsStore::Override(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    nlohmann::json parsed;
    std::string why;
    // --set packageName=123 stays the text it replaces; anything that is not JSON is a text too.
    auto it = impl_->values.find(key);
    bool text = it != impl_->values.end() && it->is_string();
    // For a key that holds no text yet, 5 is stored as a number and abc as a text. Over an
    // existing text, 5 parses as a number and is therefore kept as "5"; a quoted JSON string loses
    // its quotes.
    if (!ParseJsonText(value, parsed, why) || (text && !parsed.is_string())) parsed = value;
    impl_->values[key] = std::move(parsed);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    impl_->WrongKind(key, *v, "a text");
    return def;
}

double SettingsStore::GetNumber(const std::string& key, double def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    if (!v) return def;
    if (v->is_number()) return v->get<double>();
    impl_->WrongKind(key, *v, "a number");
    return def;
}

bool SettingsStore::GetBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    impl_->WrongKind(key, *v, "true or false");
    return def;
}

std::vector<std::string> SettingsStore::GetList(const std::string& key) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) {
        impl_->WrongKind(key, *v, "a list of texts");
        return out;
    }
    // Entries that are not texts are skipped and the others keep their order: ["a", 1, "b"] gives
    // a and b.
    for (auto& x : *v) {
        if (x.is_string()) out.push_back(x.get<std::string>());
        else impl_->WrongKind(key, *v, "a list of texts only");
    }
    return out;
}

// The file name stays, so warnings after a reset still name the last file asked for.
void SettingsStore::Reset() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->values = nlohmann::json::object();
}

// ---- the running engine's

SettingsStore& Settings::Current() {
    // Used only while no engine runs: what engines made afterwards start from.
    static SettingsStore beforeAnyEngine;
    return Engine::HasCurrent() ? Engine::Current().settings() : beforeAnyEngine;
}

bool Settings::LoadFile(const std::string& file) { return Current().LoadFile(file); }
void Settings::Override(const std::string& key, const std::string& value) { Current().Override(key, value); }
std::string Settings::GetString(const std::string& key, const std::string& def) { return Current().GetString(key, def); }
double Settings::GetNumber(const std::string& key, double def) { return Current().GetNumber(key, def); }
bool Settings::GetBool(const std::string& key, bool def) { return Current().GetBool(key, def); }
std::vector<std::string> Settings::GetList(const std::string& key) { return Current().GetList(key); }
void Settings::Reset() { Current().Reset(); }

}  // namespace dul
