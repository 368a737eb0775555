/*
 * Finds an SVG's native size by scanning its text, without a full XML parse. The head of the svg
 * element is located first, then its attributes are cut out and read as strict numbers. Width and
 * height count only as a pair; failing that, the last two numbers of the view box are used. The
 * caller's size stays zero unless every check passes.
 */
#include "engine/core/svg_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/log.h"

namespace dul {
namespace {
// The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value of attribute `name` in an element's head, or false.
bool Attribute(const std::string& head, const char* name, std::string& value) {
    const size_t n = std::strlen(name);
    for (size_t at = 0; (at = head.find(name, at)) != std::string::npos; at += n) {
        // A space must come before the name, so "width" does not match inside "stroke-width".
        if (at == 0 || !Space(head[at - 1])) continue;
        size_t i = at + n;
        while (i < head.size() && Space(head[i])) ++i;
        if (i >= head.size() || head[i] != '=') continue;
        ++i;
        while (i < head.size() && Space(head[i])) ++i;
        if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) continue;
        size_t close = head.find(head[i], i + 1);
        // With no closing quote the rest of the head cannot be split into attributes, so the
        // search ends here.
        if (close == std::string::npos) return false;
        value = head.substr(i + 1, close - i - 1);
        return true;
    }
    return false;
}

// A length in user units: a number, optionally "px". Anything else (%, mm, junk) is no length.
bool Length(const std::string& text, float& out) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    std::string t = text.substr(b, e - b + 1);
    // "24px" becomes "24", while a bare "px" is left as it is and fails the number check.
    if (t.size() > 2 && t.compare(t.size() - 2, 2, "px") == 0) t.resize(t.size() - 2);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The number must use up the whole text: "50%" stops at the percent sign and is refused.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

bool FindSvgHead(const std::string& text, size_t& start, size_t& end) {
    for (size_t lt = text.find('<'); lt != std::string::npos; lt = text.find('<', lt + 1)) {
        size_t gt = text.find('>', lt);
        if (gt == std::string::npos) return false;
        size_t i = lt + 1;
        while (i < gt && Space(text[i])) ++i;
        // The character after the name must end it, so an element such as "svgfoo" does not match.
        if (i < gt && text[i] != '?' && text[i] != '!' && text[i] != '/' && text.compare(i, 3, "svg") == 0 &&
            (i + 3 == gt || Space(text[i + 3]) || text[i + 3] == '/')) {
            start = lt;
            end = gt;
            return true;
        }
        // The search resumes after this tag's '>', so a '<' within the tag starts no new one.
        lt = gt;
    }
    return false;
}

bool ReadSvgSize(const std::string& text, Vec2& size, std::string& why) {
    size = {0, 0};
    size_t start, end;
    if (!FindSvgHead(text, start, end)) {
        why = "it has no <svg> element";
        return false;
    }
    std::string head = text.substr(start, end - start);
    std::string w, h, vb;
    Vec2 s{0, 0};
    bool haveW = Attribute(head, "width", w) && Length(w, s.x) && s.x > 0;
    bool haveH = Attribute(head, "height", h) && Length(h, s.y) && s.y > 0;
    // One bad side drops both: width 100, height 50% and view box "0 0 200 100" give 200 x 100,
    // never a mix of the two sources.
    if (!haveW || !haveH) {
        s = {0, 0};
        if (Attribute(head, "viewBox", vb)) {
            std::replace(vb.begin(), vb.end(), ',', ' ');
            std::istringstream in(vb);
            std::string part[4];
            float v[4] = {0, 0, 0, 0};
            bool ok = true;
            // Stops at the first part that is absent or no number. Commas were turned into spaces,
            // so "0,0,200,100" reads the same as the spaced form, and a fifth part rejects the
            // box.
            for (int i = 0; i < 4 && ok; ++i) ok = (in >> part[i]) && Length(part[i], v[i]);
            std::string extra;
            if (ok && !(in >> extra) && v[2] > 0 && v[3] > 0) s = {v[2], v[3]};
        }
    }
    if (s.x <= 0 || s.y <= 0) {
        why = "it has no usable width and height or view box";
        return false;
    }
    if (s.x > kMaxPictureUnits || s.y > kMaxPictureUnits) {
        why = Format("it claims %g x %g units, more than the %g a picture may have", s.x, s.y, kMaxPictureUnits);
        return false;
    }
    size = s;
    return true;
}

}  // namespace dul
