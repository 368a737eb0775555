#include "engine/core/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/log.h"

namespace dul {
namespace fs = std::filesystem;
namespace {

// A preference file is a few hundred bytes; anything this big is not one.
constexpr size_t kMaxPrefsBytes = size_t(4) << 20;

std::string DirOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}
std::string BaseOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The file a path names once its symlinks are followed (the path itself when it is not a link or
// does not exist yet). False for a loop of links.
bool FollowLinks(const std::string& path, std::string& out) {
    std::string cur = path;
    for (int hops = 0; hops < 40; ++hops) {
        char buf[PATH_MAX];
        ssize_t n = ::readlink(cur.c_str(), buf, sizeof buf - 1);
        if (n < 0) {
            out = cur;
            return true;
        }
        std::string target(buf, size_t(n));
        cur = target[0] == '/' ? target : DirOf(cur) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// Temporary names carry the process id and a counter: two games on one folder never write into
// the same temporary file.
std::string TempName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

// Temporary files left by processes that were killed mid-write.
void RemoveStaleTemps(const std::string& target) {
    std::string dir = DirOf(target), prefix = BaseOf(target) + ".tmp.";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* ent = ::readdir(d)) {
        std::string name = ent->d_name;
        if (name.rfind(prefix, 0) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '.') continue;
        if (pid == ::getpid()) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

// Moves a file to `to` unless something is there already.
int MoveNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

// Keeps a broken file aside as FILE.bad, FILE.bad.2, …: an older copy is never overwritten.
bool KeepAside(const std::string& file, std::string& where, int& err) {
    for (int n = 1; n <= 1000; ++n) {
        where = n == 1 ? file + ".bad" : file + ".bad." + std::to_string(n);
        err = MoveNoReplace(file, where);
        if (err == 0) return true;
        if (err != EEXIST) return false;
    }
    err = EEXIST;
    return false;
}
}  // namespace

Prefs::Prefs() : store_(std::make_unique<nlohmann::json>(nlohmann::json::object())), values_(*store_) {}
Prefs::~Prefs() = default;

bool WriteFileAtomically(const std::string& file, const std::string& data, int* errOut) {
    auto fail = [&](int err) {
        if (errOut) *errOut = err;
        return false;
    };
    std::string target;
    if (!FollowLinks(file, target)) return fail(errno);
    std::string tmp = TempName(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(err);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    if (std::rename(tmp.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // The rename itself lives in the folder: sync it too, or a power cut may undo it. The value
    // is in place by now, so a folder that cannot be synced does not make the write a failure.
    int dfd = ::open(DirOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (errOut) *errOut = 0;
    return true;
}

void Prefs::Open(const std::string& dir) {
    values_ = nlohmann::json::object();
    warned_ = false;
    notStored_.clear();
    reported_.clear();
    if (dir.empty()) {
        file_.clear();
        memoryOnly_ = true;
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    file_ = dir + "/prefs.json";
    memoryOnly_ = false;
    std::string target;
    if (!FollowLinks(file_, target)) {
        notStored_ = std::strerror(errno);
        memoryOnly_ = true;
        LogWarning(Format("preference file %s cannot be used (%s); preferences stay in memory for this run",
                          file_.c_str(), notStored_.c_str()));
        return;
    }
    RemoveStaleTemps(target);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return;  // first run (or no folder: Save says so)
        notStored_ = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        notStored_ = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    }
    std::string text, why;
    bool tooBig = notStored_.empty() && size_t(st.st_size) > kMaxPrefsBytes;
    if (tooBig) why = Format("more than %zu bytes", kMaxPrefsBytes);
    else if (notStored_.empty() && !ReadDataFile(target, text, &why, kMaxPrefsBytes)) notStored_ = why;
    if (!notStored_.empty()) {
        // Something we cannot read or must not replace: never write over it.
        memoryOnly_ = true;
        LogWarning(Format("preference file %s cannot be read (%s); it is left as it is and preferences stay in "
                          "memory for this run",
                          file_.c_str(), notStored_.c_str()));
        return;
    }
    if (!tooBig) {
        nlohmann::json j;
        bool parsed = ParseJsonText(text, j, why);
        if (parsed && j.is_object()) {
            values_ = std::move(j);
            return;
        }
        if (parsed) why = "not a JSON object";
    }
    std::string bad;
    int err = 0;
    if (KeepAside(target, bad, err)) {
        LogWarning(Format("preference file %s is corrupt (%s); kept aside as %s, defaults used", file_.c_str(),
                          why.c_str(), bad.c_str()));
        return;
    }
    notStored_ = std::strerror(err);
    memoryOnly_ = true;
    LogWarning(Format("preference file %s is corrupt (%s) and could not be kept aside (%s); it is left as it is, "
                      "defaults are used and preferences stay in memory for this run",
                      file_.c_str(), why.c_str(), notStored_.c_str()));
}

void Prefs::WrongKind(const std::string& key, const char* want) const {
    if (!reported_.insert(key).second) return;
    std::string v = values_[key].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (v.size() > 40) v = v.substr(0, 37) + "...";
    LogWarning(Format("preference \"%s\" in %s is %s, not %s; the default is used and the stored value kept",
                      key.c_str(), file_.empty() ? "memory" : file_.c_str(), v.c_str(), want));
}

int Prefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    int v;
    if (JsonToInt(*it, v)) return v;
    WrongKind(key, "a whole number");
    return def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    WrongKind(key, "a text");
    return def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    float v;
    if (JsonToFloat(*it, v)) return v;
    WrongKind(key, "a number");
    return def;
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
    reported_.erase(key);
    Save();
}
void Prefs::DeleteAll() {
    values_ = nlohmann::json::object();
    reported_.clear();
    Save();
}

void Prefs::Changed(const std::string& key, const std::string& shown) {
    reported_.erase(key);
    // A store opened without a folder keeps values in memory on purpose: that is its normal write.
    if (Save() || file_.empty()) Trace("pref", key + "=" + shown);
    else Trace("pref", key + " not stored: " + notStored_);
}

bool Prefs::Save() {
    if (file_.empty()) return false;
    if (memoryOnly_) return false;
    // Texts set by the game may hold bytes that are not UTF-8: stored replaced, never thrown.
    std::string text = values_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    int err = 0;
    if (WriteFileAtomically(file_, text, &err)) return true;
    notStored_ = std::strerror(err);
    if (!warned_) {
        warned_ = true;
        LogWarning(Format("cannot write preferences to %s (%s); they are kept in memory for this run",
                          file_.c_str(), notStored_.c_str()));
    }
    return false;
}

}  // namespace dul
