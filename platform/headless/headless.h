#pragma once
#include <string>

#include "engine/core/engine.h"
#include "platform/headless/input_script.h"

namespace dul {

// Prints trace events as "t=SECONDS KIND DETAIL" on standard output, with t the run's unscaled
// time (headless: frames × the fixed step), the clock of --input scripts.
class TracePrinter {
public:
    explicit TracePrinter(Engine& e);
    ~TracePrinter();

private:
    int id_;
};

struct HeadlessOptions {
    double dt = 1.0 / 60.0;
    int frames = -1;        // < 0: until quit (or the end of the input script + 1 s)
    double maxSeconds = 600;  // a safety stop for runs without --frames
};

// Fixed-step loop: feeds the script's due events, steps the engine, stops after the frames or
// when the game quits. Returns the number of frames run.
int RunHeadless(Engine& e, InputScript* script, const HeadlessOptions& o);

}  // namespace dul
