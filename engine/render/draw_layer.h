#pragma once
#include "engine/core/component.h"

namespace dul {

// Lifts an object and everything below it out of the hierarchy's drawing order: it is drawn, and
// hit by the pointer, after every object of a lower `order`, wherever it sits in the hierarchy.
// Objects without a layer are at order 0 (an order of 0 or less lifts nothing); within one order
// the hierarchy order holds. The masks and canvas groups above the object keep applying to it.
//
// Dialogs, the snapshot preview and the black cover carry one, so an item that a station lifts to
// the top of its canvas while it is held still passes under them.
class DrawLayer : public Component {
public:
    int order = 0;
};

}  // namespace dul
