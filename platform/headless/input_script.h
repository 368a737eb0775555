#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace dul {

constexpr size_t kMaxScriptBytes = size_t(16) << 20;

// Timed pointer and key events, one per line:
//   SECONDS down|move|up X Y            screen pixels from the bottom left
//   SECONDS down|move|up @NAME [DX DY]  at the topmost active object of that name (+ canvas units)
//   SECONDS key escape|back|f11
// '#' starts a comment. Names with spaces go in double quotes: @"Sugar Spoon".
struct ScriptEvent {
    double at = 0;
    InputEvent::Type type = InputEvent::Type::Move;
    Key key = Key::None;
    bool byName = false;
    std::string name;
    Vec2 pos;  // pixels, or the canvas offset when byName
    int line = 0;
};

class InputScript {
public:
    // False with one log line per bad line, naming its number (the good lines are kept).
    bool Parse(const std::string& text, const std::string& source);
    // False, with one log line, when the file cannot be read, is not a regular file, is larger than
    // any script or is not text; bad lines are reported by Parse and skipped.
    bool LoadFile(const std::string& file);
    int BadLines() const { return badLines_; }
    const std::vector<ScriptEvent>& Events() const { return events_; }
    void Add(const ScriptEvent& e) { events_.push_back(e); }
    // Pushes every event due by `now` (the run's unscaled time) into the engine.
    void Feed(Engine& e, double now);
    bool Done() const { return next_ >= events_.size(); }
    double LastTime() const { return events_.empty() ? 0 : events_.back().at; }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    int badLines_ = 0;
    std::string source_;
};

// The world position of the topmost (last drawn) active object of that name, if any.
bool FindTopmostByName(Engine& e, const std::string& name, Vec2& world);

}  // namespace dul
