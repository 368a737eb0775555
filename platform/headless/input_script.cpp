#include "platform/headless/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace dul {

bool InputScript::Parse(const std::string& text, const std::string& source) {
    source_ = source;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++n;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream ls(line);
        ScriptEvent e;
        e.line = n;
        std::string verb;
        if (!(ls >> e.at)) {
            std::string rest;
            if (std::istringstream(line) >> rest) {
                LogError(Format("%s:%d: expected a time in seconds", source.c_str(), n));
                ok = false;
            }
            continue;
        }
        if (!(ls >> verb)) {
            LogError(Format("%s:%d: expected down, move, up or key", source.c_str(), n));
            ok = false;
            continue;
        }
        if (verb == "key") {
            std::string k;
            ls >> k;
            e.type = InputEvent::Type::KeyDown;
            e.key = k == "escape" || k == "back" ? Key::Escape : k == "f11" ? Key::F11 : Key::Other;
            events_.push_back(e);
            continue;
        }
        if (verb == "down") e.type = InputEvent::Type::Down;
        else if (verb == "move") e.type = InputEvent::Type::Move;
        else if (verb == "up") e.type = InputEvent::Type::Up;
        else {
            LogError(Format("%s:%d: unknown event \"%s\"", source.c_str(), n, verb.c_str()));
            ok = false;
            continue;
        }
        ls >> std::ws;
        if (ls.peek() == '@') {
            ls.get();
            e.byName = true;
            if (ls.peek() == '"') {
                ls.get();
                std::getline(ls, e.name, '"');
            } else {
                ls >> e.name;
            }
            float dx = 0, dy = 0;
            if (ls >> dx >> dy) e.pos = {dx, dy};
        } else if (!(ls >> e.pos.x >> e.pos.y)) {
            LogError(Format("%s:%d: expected X Y or @NAME", source.c_str(), n));
            ok = false;
            continue;
        }
        events_.push_back(e);
    }
    std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return ok;
}

bool InputScript::LoadFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        LogError(Format("cannot read input script %s", file.c_str()));
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file);
}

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
    constexpr double kEps = 1e-9;
    while (next_ < events_.size() && events_[next_].at <= now + kEps) {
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
                ev.position = e.WorldToScreen(w + s.pos);
            } else {
                ev.position = s.pos;
            }
        }
        e.PushInput(ev);
    }
}

}  // namespace dul
