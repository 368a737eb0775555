#include "engine/core/settings.h"

#include <fstream>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dul {

struct SettingsStore::Impl {
    nlohmann::json values = nlohmann::json::object();
    std::string file = "settings";
    mutable std::mutex mu;

    const nlohmann::json* Lookup(const std::string& key) const {
        auto it = values.find(key);
        if (it != values.end()) return &*it;
        LogOnce(LogLevel::Warning, "setting:" + key,
                Format("%s has no setting \"%s\"; using the default", file.c_str(), key.c_str()));
        return nullptr;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}
SettingsStore::SettingsStore(const SettingsStore& other) : impl_(std::make_unique<Impl>()) {
    std::lock_guard<std::mutex> lock(other.impl_->mu);
    impl_->values = other.impl_->values;
    impl_->file = other.impl_->file;
}
SettingsStore::~SettingsStore() = default;

bool SettingsStore::LoadFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->file = file;
    std::ifstream in(file);
    if (!in) {
        LogWarning(Format("settings file %s is missing; defaults used", file.c_str()));
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) impl_->values[k] = v;
        return true;
    } catch (const std::exception& e) {
        LogWarning(Format("settings file %s is broken (%s); defaults used", file.c_str(), e.what()));
        return false;
    }
}

void SettingsStore::Override(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto parsed = nlohmann::json::parse(value, nullptr, false);
    impl_->values[key] = parsed.is_discarded() ? nlohmann::json(value) : parsed;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

double SettingsStore::GetNumber(const std::string& key, double def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    return v && v->is_number() ? v->get<double>() : def;
}

bool SettingsStore::GetBool(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::vector<std::string> SettingsStore::GetList(const std::string& key) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto* v = impl_->Lookup(key);
    std::vector<std::string> out;
    if (v && v->is_array())
        for (auto& x : *v)
            if (x.is_string()) out.push_back(x.get<std::string>());
    return out;
}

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
