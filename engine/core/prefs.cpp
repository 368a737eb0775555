#include "engine/core/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace dul {
namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& file, const std::string& data) {
    std::string tmp = file + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

void Prefs::Open(const std::string& dir) {
    values_ = nlohmann::json::object();
    warned_ = false;
    if (dir.empty()) {
        file_.clear();
        memoryOnly_ = true;
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    file_ = dir + "/prefs.json";
    memoryOnly_ = false;
    std::ifstream in(file_);
    if (!in) return;  // first run
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(ss.str());
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items())
            if (v.is_number_integer() || v.is_string() || v.is_number_float()) values_[k] = v;
    } catch (const std::exception& e) {
        std::string bad = file_ + ".bad";
        fs::rename(file_, bad, ec);
        LogWarning(Format("preference file %s is corrupt (%s); kept aside as %s, defaults used", file_.c_str(),
                          e.what(), bad.c_str()));
        values_ = nlohmann::json::object();
    }
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return def;
    return it->get<int>();
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_number() ? it->get<float>() : def;
}

bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }

void Prefs::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Changed(key, std::to_string(value));
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Changed(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Changed(key, Format("%g", value));
}
void Prefs::DeleteKey(const std::string& key) {
    values_.erase(key);
    Save();
}
void Prefs::DeleteAll() {
    values_ = nlohmann::json::object();
    Save();
}

void Prefs::Changed(const std::string& key, const std::string& shown) {
    Save();
    Trace("pref", key + "=" + shown);
}

bool Prefs::Save() {
    if (memoryOnly_ || file_.empty()) return false;
    if (WriteFileAtomically(file_, values_.dump(1))) return true;
    if (!warned_) {
        warned_ = true;
        LogWarning(Format("cannot write preferences to %s (%s); they are kept in memory for this run",
                          file_.c_str(), std::strerror(errno)));
    }
    return false;
}

}  // namespace dul
