/*
 * Supplies the desktop's folders, screen density, URL opening and clipboard to the engine. The
 * constructor fills in whichever folders the settings leave empty, asking an external tool for the
 * pictures folder, then publishes them through the base class's path fields and creates the data
 * folder. Opening a URL and copying text go through the base class first and then to SDL. Density
 * and the clipboard consult SDL only once its video subsystem is up, so both also work without a
 * window.
 */
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "platform/sdl/sdl_app.h"

namespace dulsdl {
namespace {
// An unset variable and an empty one both give "".
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : "";
}

std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? "." : h;
}

// The value of `key` in a URL's query ("id" in "market://details?id=X&hl=en").
std::string QueryValue(const std::string& url, const std::string& key) {
    // The value comes back as written in the URL, with no percent-decoding; a missing query or key
    // gives "".
    auto q = url.find('?');
    if (q == std::string::npos) return "";
    std::string query = url.substr(q + 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        // Matching with the "=" keeps "id" from matching "idx=1". For "id=X&hl=en" and key "hl",
        // the first part ends at 4, the search resumes at 5 and returns "en".
        if (part.rfind(key + "=", 0) == 0) return part.substr(key.size() + 1);
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return "";
}

// What `xdg-user-dir PICTURES` prints (it reads the user's user-dirs.dirs and $XDG_PICTURES_DIR),
// without its line end; empty when the tool is missing or fails.
std::string XdgPicturesDir(bool& toolFound) {
    toolFound = false;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its stdout
    // stays open.
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char tool[] = "xdg-user-dir", arg[] = "PICTURES";
    char* argv[] = {tool, arg, nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, tool, &fa, nullptr, argv, ::environ);
    // The parent's write end must be closed before reading: while it is open, read never reports
    // the end of the output and the loop would hang.
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    std::string text;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        // A read interrupted by a signal is retried. Reading stops once 4096 bytes are held, which
        // bounds the text at 4095 + 512 bytes.
        while (text.size() < 4096 && ((n = ::read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) text.append(buf, size_t(n));
    }
    ::close(out[0]);
    if (rc != 0) return "";
    int status = 0;
    // Reaps the child so that it does not stay behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Set before the exit status is checked: a tool that ran but failed still counts as found, so
    // DefaultPicturesDir goes straight to ~/Pictures without trying the variable.
    toolFound = true;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}
}  // namespace

std::string DefaultPicturesDir() {
    std::string home = Home();
    bool toolFound = false;
    std::string dir = XdgPicturesDir(toolFound);
    if (!toolFound) dir = Env("XDG_PICTURES_DIR");
    // The tool answers with the home folder itself when no pictures folder is set.
    if (dir.empty() || dir[0] != '/' || dir == home || dir == home + "/") dir = home + "/Pictures";
    return dir;
}

std::string DefaultDataDir() {
    std::string xdg = Env("XDG_DATA_HOME");
    return (xdg.empty() ? Home() + "/.local/share" : xdg) + "/dulcino";
}

SdlPlatform::SdlPlatform(SdlPlatformSettings s) : settings_(std::move(s)) {
    if (settings_.dataDir.empty()) settings_.dataDir = DefaultDataDir();
    if (settings_.picturesDir.empty()) settings_.picturesDir = DefaultPicturesDir();
    dataPath = settings_.dataDir;
    picturesPath = settings_.picturesDir;
    std::error_code ec;
    // A failure is only logged, and the path stays set.
    std::filesystem::create_directories(dataPath, ec);
    if (ec)
        dul::LogWarning(
            dul::Format("cannot make the data folder %s: %s", dataPath.c_str(), ec.message().c_str()));
    if (settings_.dpi > 0) dpi = settings_.dpi;
}

float SdlPlatform::Dpi() const {
    if (settings_.dpi > 0) return settings_.dpi;
    // Order of preference: the emulated value, the first display's diagonal density, then the base
    // class's `dpi`.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        float d = 0;
        if (SDL_GetDisplayDPI(0, &d, nullptr, nullptr) == 0 && d > 0) return d;
    }
    return dpi;
}

std::string SdlPlatform::DesktopUrl(const std::string& url) const {
    if (url.rfind("market://details", 0) == 0) return settings_.storeDetailsUrl + QueryValue(url, "id");
    if (url.rfind("market://search", 0) == 0) return settings_.storeSearchUrl + QueryValue(url, "q");
    if (!url.empty() && url[0] == '/') return "file://" + url;
    return url;
}

void SdlPlatform::OpenURL(const std::string& url) {
    Platform::OpenURL(url);  // recorded and traced as asked
    if (!settings_.openInBrowser) return;
    std::string target = DesktopUrl(url);
    if (SDL_OpenURL(target.c_str()) != 0)
        dul::LogWarning(dul::Format("cannot open %s: %s", target.c_str(), SDL_GetError()));
}

void SdlPlatform::SetClipboardText(const std::string& text) {
    Platform::SetClipboardText(text);
    // Without video the text reaches only the base class.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        dul::LogWarning(dul::Format("cannot copy to the clipboard: %s", SDL_GetError()));
}

}  // namespace dulsdl
