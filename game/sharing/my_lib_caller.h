#pragma once
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace dulcino {

// Calls the start-up method of the Android plugin shipped beside the game. Nothing in the game
// depends on it: a missing plugin is the Java bridge's one error line and nothing more.
class MyLibCaller : public dul::Component {
public:
    dul::Ref<dul::Text> txt;  // scene data; never written

    void Start() override;
};

}  // namespace dulcino
