/*
 * Reads data files and JSON under fixed limits, reporting trouble through a false result and a
 * reason. Text normally goes from ReadDataFile to ParseJsonText, and single numbers then go
 * through the checked conversions. Size is checked both before and during reading, and nesting is
 * measured on the raw text before a JSON tree is built.
 */
#include "engine/core/data_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace dul {

bool ReadDataFile(const std::string& file, std::string& out, std::string* why, size_t maxBytes) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the file type
    // can be checked.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        return fail(std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    if (size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(Format("it is %lld bytes, more than the %zu a data file may have", (long long)st.st_size, maxBytes));
    }
    // Failures above leave `out` as it was; a failure from here on can leave it holding part of
    // the file.
    out.clear();
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data came; try again.
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return fail(std::strerror(err));
        }
        if (n == 0) break;
        if (out.size() + size_t(n) > maxBytes) {  // it grew while we read
            ::close(fd);
            return fail(Format("it is more than the %zu bytes a data file may have", maxBytes));
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

namespace {
void LineCol(const std::string& text, size_t byte, size_t& line, size_t& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

// The offset of the first bracket that opens level maxDepth + 1, or npos. Brackets inside
// strings do not count; a malformed text is left for the parser to report.
size_t TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" returns 2, the offset of the third bracket.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& why, int maxDepth) {
    size_t line, col;
    if (size_t at = TooDeepAt(text, maxDepth); at != std::string::npos) {
        LineCol(text, at, line, col);
        why = Format("%zu:%zu: nested more than %d levels deep", line, col, maxDepth);
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1, while LineCol takes an offset from 0.
        LineCol(text, e.byte > 0 ? e.byte - 1 : 0, line, col);
        why = Format("%zu:%zu: JSON syntax error: %s", line, col, e.what());
    } catch (const std::exception& e) {
        // A number out of range, for one: the parser names the token.
        why = Format("bad JSON: %s", e.what());
    }
    // A failed parse leaves a null value, not whatever `out` held before.
    out = nlohmann::json();
    return false;
}

bool JsonToInt(const nlohmann::json& j, int& out) {
    // Must come before the signed test, which also accepts unsigned numbers: a huge one read as
    // int64_t could wrap to a value that seems to fit.
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int>::max())) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole part in range; the fraction is dropped as a cast would.
        if (!(d > double(std::numeric_limits<int>::min()) - 1.0 && d < double(std::numeric_limits<int>::max()) + 1.0))
            return false;
        // 2147483647.9 passes the check and becomes 2147483647, while 2147483648.0 is refused. NaN
        // fails both comparisons, so it never gets here.
        out = int(d);
        return true;
    }
    return false;
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Checked as a double, since converting a value beyond float's range is undefined. Tiny values
    // pass and may round to 0.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

}  // namespace dul
