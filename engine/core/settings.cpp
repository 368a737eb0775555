#include "engine/core/settings.h"

#include <fstream>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace dul {
namespace {
nlohmann::json g_settings = nlohmann::json::object();
std::string g_file = "settings";
std::mutex g_mu;

const nlohmann::json* Lookup(const std::string& key) {
    auto it = g_settings.find(key);
    if (it != g_settings.end()) return &*it;
    LogOnce(LogLevel::Warning, "setting:" + key, Format("%s has no setting \"%s\"; using the default", g_file.c_str(), key.c_str()));
    return nullptr;
}
}  // namespace

bool Settings::LoadFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_file = file;
    std::ifstream in(file);
    if (!in) {
        LogWarning(Format("settings file %s is missing; defaults used", file.c_str()));
        return false;
    }
    try {
        auto j = nlohmann::json::parse(in);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) g_settings[k] = v;
        return true;
    } catch (const std::exception& e) {
        LogWarning(Format("settings file %s is broken (%s); defaults used", file.c_str(), e.what()));
        return false;
    }
}

void Settings::Override(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(g_mu);
    auto parsed = nlohmann::json::parse(value, nullptr, false);
    g_settings[key] = parsed.is_discarded() ? nlohmann::json(value) : parsed;
}

std::string Settings::GetString(const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> lock(g_mu);
    auto* v = Lookup(key);
    if (!v) return def;
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

double Settings::GetNumber(const std::string& key, double def) {
    std::lock_guard<std::mutex> lock(g_mu);
    auto* v = Lookup(key);
    return v && v->is_number() ? v->get<double>() : def;
}

bool Settings::GetBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(g_mu);
    auto* v = Lookup(key);
    return v && v->is_boolean() ? v->get<bool>() : def;
}

std::vector<std::string> Settings::GetList(const std::string& key) {
    std::lock_guard<std::mutex> lock(g_mu);
    auto* v = Lookup(key);
    std::vector<std::string> out;
    if (v && v->is_array())
        for (auto& x : *v)
            if (x.is_string()) out.push_back(x.get<std::string>());
    return out;
}

void Settings::Reset() {
    std::lock_guard<std::mutex> lock(g_mu);
    g_settings = nlohmann::json::object();
}

}  // namespace dul
