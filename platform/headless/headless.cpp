/*
 * Steps the engine by a fixed dt until a frame limit, a quit request or the script's end, and
 * prints trace events to standard output.
 */
#include "platform/headless/headless.h"

#include <cstdio>

#include "engine/core/log.h"

namespace dul {

TracePrinter::TracePrinter(Engine& e) {
    Engine* ep = &e;
    id_ = AddTraceSink([ep](const std::string& kind, const std::string& detail) {
        double t = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : ep->time().unscaledTime;
        if (detail.empty()) std::printf("t=%.3f %s\n", t, kind.c_str());
        else std::printf("t=%.3f %s %s\n", t, kind.c_str(), detail.c_str());
        // Flushed line by line, so a crash loses no earlier events.
        std::fflush(stdout);
    });
}

TracePrinter::~TracePrinter() { RemoveTraceSink(id_); }

int RunHeadless(Engine& e, InputScript* script, const HeadlessOptions& o) {
    int n = 0;
    // By default 600 s at 1/60 s allows about 36000 frames.
    const double limit = o.frames >= 0 ? o.frames : o.maxSeconds / o.dt;
    while (n < limit && !e.platform().quitRequested) {
        // Events due by the end of this frame's time step go into this frame.
        if (script) script->Feed(e, (n + 1) * o.dt);
        e.Step(o.dt);
        ++n;
        // An explicit frame count turns this stop off.
        if (o.frames < 0 && script && script->Done() && (n * o.dt) > script->LastTime() + 1.0) break;
    }
    return n;
}

}  // namespace dul
