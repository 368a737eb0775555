/*
 * Writes levelled messages to standard error and passes named events to registered sinks. A
 * message goes on to Trace as a "log" event even when quiet mode or the minimum level keeps it off
 * standard error. One mutex guards the shared state and is released before sinks run.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace dul {
namespace {
std::mutex g_mu;
bool g_quiet = false;
LogLevel g_min = LogLevel::Info;
std::vector<std::pair<int, TraceSink>> g_sinks;
int g_next = 1;
std::unordered_set<std::string> g_once;
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    char buf[512];
    // The first vsnprintf uses up ap, so the second pass for long text needs its own copy.
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string out;
    // n leaves out the terminator: 511 characters fit in buf, 512 take the second pass. A negative
    // n leaves the result empty.
    if (n >= 0 && n < int(sizeof buf)) {
        out.assign(buf, n);
    } else if (n > 0) {
        out.resize(n + 1);
        std::vsnprintf(out.data(), n + 1, fmt, ap2);
        out.resize(n);
    }
    va_end(ap2);
    return out;
}

void LogMessage(LogLevel level, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_mu);
        if (!g_quiet && level >= g_min) std::fprintf(stderr, "dulcino %s: %s\n", LevelName(level), text.c_str());
    }
    // Game log lines also reach the trace, so a run's story is in one place.
    Trace("log", text);
}

void LogOnce(LogLevel level, const std::string& key, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(g_mu);
        // The key counts as said even if the level filter then hides the text.
        if (!g_once.insert(key).second) return;
    }
    LogMessage(level, text);
}

void ForgetLoggedOnce() {
    std::lock_guard<std::mutex> lock(g_mu);
    g_once.clear();
}

int AddTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_sinks.emplace_back(g_next, std::move(sink));
    return g_next++;
}

void RemoveTraceSink(int id) {
    std::lock_guard<std::mutex> lock(g_mu);
    std::erase_if(g_sinks, [id](auto& p) { return p.first == id; });
}

void Trace(const std::string& kind, const std::string& detail) {
    std::vector<TraceSink> sinks;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        if (g_sinks.empty()) return;
        // Copied so the sinks run without the lock: one may add or remove sinks without deadlock,
        // and a sink removed meanwhile can still get this event.
        for (auto& [id, s] : g_sinks) sinks.push_back(s);
    }
    for (auto& s : sinks) s(kind, detail);
}

void SetLogQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_quiet = quiet;
}
void SetLogMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_min = level;
}

}  // namespace dul
