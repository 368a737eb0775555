#pragma once
#include <cstdarg>
#include <functional>
#include <string>

namespace dul {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style formatting into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void LogMessage(LogLevel level, const std::string& text);
inline void LogDebug(const std::string& t) { LogMessage(LogLevel::Debug, t); }
inline void LogInfo(const std::string& t) { LogMessage(LogLevel::Info, t); }
inline void LogWarning(const std::string& t) { LogMessage(LogLevel::Warning, t); }
inline void LogError(const std::string& t) { LogMessage(LogLevel::Error, t); }

// Logs `text` only the first time this key is seen, so a missing picture drawn every frame is
// reported once.
void LogOnce(LogLevel level, const std::string& key, const std::string& text);
// Forgets which keys were said: a new run says them again (the engine calls it as a run starts).
void ForgetLoggedOnce();

// Trace: one line per notable event ("scene", "sound", "url", "toast", "log", "pref", "quit", …).
// Sinks see every event; the --trace flag adds one that prints them.
using TraceSink = std::function<void(const std::string& kind, const std::string& detail)>;
int AddTraceSink(TraceSink sink);
void RemoveTraceSink(int id);
void Trace(const std::string& kind, const std::string& detail);

// Quiet keeps standard error clean in tests that feed bad input on purpose.
void SetLogQuiet(bool quiet);
void SetLogMinLevel(LogLevel level);

}  // namespace dul
