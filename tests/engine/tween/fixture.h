#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/graphic.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace dul::tween_test {

class TweenFixture : public ::testing::Test {
  protected:
    Engine e;
    GameObject* A = e.CreateObject("A");
    std::vector<std::string> log;

    // `seconds` of frames of `dt`, as the platform would step them.
    void Run(double seconds, double dt = 1 / 60.) {
        long n = std::lround(seconds / dt);
        for (long i = 0; i < n; ++i) e.Step(dt);
    }
    // A callback that writes its name into `log`.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    float X(GameObject* g) const { return g->localPosition().x; }
    float Y(GameObject* g) const { return g->localPosition().y; }
};

// Collects log lines for the tests that feed bad input on purpose.
class LogCapture {
  public:
    LogCapture() {
        SetLogQuiet(true);
        id_ = AddTraceSink([this](const std::string& kind, const std::string& detail) {
            if (kind == "log") lines.push_back(detail);
        });
    }
    ~LogCapture() {
        RemoveTraceSink(id_);
        SetLogQuiet(false);
    }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

}  // namespace dul::tween_test
