/*
 * Turns a text script of timed input into engine events. LoadFile reads and checks a file, Parse
 * makes a ScriptEvent of each good line and sorts them by time, and Feed pushes those that are
 * due, with next_ marking the first one not yet fed. Parse before the first Feed, since sorting
 * new events in later would shift what next_ points at. Object names are looked up in Feed, so a
 * position is the one at that moment.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/log.h"

namespace dul {

namespace {
// Splits one line into words; a word that starts with @" runs to the closing quote.
struct Words {
    // A reference: the line must outlive this and stay unchanged.
    const std::string& s;
    size_t at = 0;
    bool unclosed = false;
    bool Next(std::string& w) {
        while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
        if (at >= s.size()) return false;
        size_t start = at;
        // compare() stops at the end of s, so a lone @ there is simply unequal.
        if (s.compare(at, 2, "@\"") == 0) {
            size_t close = s.find('"', at + 2);
            if (close == std::string::npos) {
                // Next() returns false here as it does at the end of the line; this flag tells the
                // two apart.
                unclosed = true;
                at = s.size();
                return false;
            }
            // Drops the quotes but keeps the spaces: @"Play Button" becomes the single word @Play
            // Button.
            w = "@" + s.substr(at + 2, close - at - 2);
            at = close + 1;
            return true;
        }
        while (at < s.size() && !std::isspace(static_cast<unsigned char>(s[at]))) ++at;
        w = s.substr(start, at - start);
        return true;
    }
};

template <class T>
bool Number(const std::string& w, T& out) {
    T v{};
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be a finite number. "1.5x" is refused, and so are "inf" and "nan", which
    // from_chars itself accepts. On failure out keeps its value.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Control characters other than white space: a binary file, not a script.
bool LooksLikeText(const std::string& s) {
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') || c == 0x7F) return false;
    return true;
}
}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& source) {
    source_ = source;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    int bad = 0;
    auto fail = [&](const std::string& what) {
        LogError(Format("%s:%d: %s; line skipped", source.c_str(), n, what.c_str()));
        ++bad;
    };
    while (std::getline(in, line)) {
        ++n;
        // Cuts at the first #, even inside a quoted name.
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        Words words{line};
        ScriptEvent e;
        e.line = n;
        std::string w;
        if (!words.Next(w)) continue;  // blank or only a comment
        if (!Number(w, e.at) || e.at < 0) {
            fail("expected a time in seconds, got \"" + w + "\"");
            continue;
        }
        std::string verb;
        if (!words.Next(verb)) {
            fail("expected down, move, up or key");
            continue;
        }
        std::vector<std::string> args;
        while (words.Next(w)) args.push_back(w);
        if (words.unclosed) {
            fail("a name in quotes needs its closing quote");
            continue;
        }
        if (verb == "key") {
            const std::string k = args.empty() ? "" : args[0];
            if (args.size() != 1 || (k != "escape" && k != "back" && k != "f11")) {
                fail("expected key escape, back or f11");
                continue;
            }
            e.type = InputEvent::Type::KeyDown;
            // "back" and "escape" press the same key.
            e.key = k == "f11" ? Key::F11 : Key::Escape;
            events_.push_back(e);
            continue;
        }
        if (verb == "down") e.type = InputEvent::Type::Down;
        else if (verb == "move") e.type = InputEvent::Type::Move;
        else if (verb == "up") e.type = InputEvent::Type::Up;
        else {
            fail("unknown event \"" + verb + "\"");
            continue;
        }
        // A lone @ has no name and falls through to the X Y check, which refuses it.
        if (!args.empty() && args[0].size() > 1 && args[0][0] == '@') {
            e.byName = true;
            e.name = args[0].substr(1);
            // With a name, pos is an offset from the object; without DX DY it keeps its default.
            bool offset = args.size() == 3 && Number(args[1], e.pos.x) && Number(args[2], e.pos.y);
            if (!offset && args.size() != 1) {
                fail("expected @NAME or @NAME DX DY");
                continue;
            }
        } else if (args.size() != 2 || !Number(args[0], e.pos.x) || !Number(args[1], e.pos.y)) {
            fail("expected X Y or @NAME");
            continue;
        }
        events_.push_back(e);
    }
    badLines_ += bad;
    // Stable, so a down and an up both at 1.0 s keep their order in the file.
    std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    // False means some lines were skipped; the good ones were still added.
    return bad == 0;
}

bool InputScript::LoadFile(const std::string& file) {
    std::string text, why;
    if (!ReadDataFile(file, text, &why, kMaxScriptBytes)) {
        LogError(Format("cannot read input script %s: %s", file.c_str(), why.c_str()));
        return false;
    }
    if (!LooksLikeText(text)) {
        LogError(Format("input script %s is not text", file.c_str()));
        return false;
    }
    // Bad lines do not fail the load; badLines_ counts them.
    Parse(text, file);
    return true;
}

// Inactive objects are passed over, and world is left alone when none matches.
bool FindTopmostByName(Engine& e, const std::string& name, Vec2& world) {
    GameObject* found = nullptr;
    e.ForEachObject([&](GameObject* g) {
        if (g->name == name && g->activeInHierarchy()) found = g;  // the last in draw order wins
    });
    if (!found) return false;
    world = found->position().xy();
    return true;
}

void InputScript::Feed(Engine& e, double now) {
    // Absorbs rounding in frame times: an event at 0.05 s still belongs to the frame ending at 3 ×
    // 1/60.
    constexpr double kEps = 1e-9;
    while (next_ < events_.size() && events_[next_].at <= now + kEps) {
        // Moves on before the lookup, so an event whose object is not found is skipped for good.
        const ScriptEvent& s = events_[next_++];
        InputEvent ev;
        ev.type = s.type;
        ev.key = s.key;
        if (s.type != InputEvent::Type::KeyDown) {
            if (s.byName) {
                Vec2 w;
                if (!FindTopmostByName(e, s.name, w)) {
                    LogWarning(Format("%s:%d: no active object named \"%s\"; line skipped", source_.c_str(), s.line,
                                      s.name.c_str()));
                    continue;
                }
                // The offset is added before the conversion, so DX DY are in world units, while a
                // plain X Y below is already a screen position.
                ev.position = e.WorldToScreen(w + s.pos);
            } else {
                ev.position = s.pos;
            }
        }
        e.PushInput(ev);
    }
}

}  // namespace dul
