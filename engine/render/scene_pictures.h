#pragma once
#include <string>
#include <vector>

#include "engine/core/resources.h"

namespace dul {

// A picture a scene file names, found without loading the scene: the renderer prepares these
// before the scene's first frame.
struct ScenePicture {
    SpritePtr sprite;
    // On an active image at the scene's start (else named elsewhere: lists, animations, templates
    // it instantiates later, inactive objects).
    bool shown = false;
    // Drawn at its native size as far as the file tells, its centre `at` units from the point
    // `anchor` (fractions of its width and height) of the canvas.
    bool placed = false;
    Vec2 anchor{0.5f, 0.5f}, at{0, 0};
    // Shown by code rather than by the file's objects (listed in the file, drawn by an overlay,
    // carried in from the scene before): it may show only later in the scene.
    bool listed = false;
    // Named only inside switched-off objects (a dialog, a preview; their number in the scan, else
    // -1): what such an object holds shows together, when it is switched on. Objects that name
    // the same picture (dialogs sharing a panel) have one number.
    int hidden = -1;
    // Drawn this large in canvas units rather than at its native size (0: native).
    Vec2 drawnSize{0, 0};
    // Made ahead for a moment still to come (an ad at the end of a wait): its pixels wait outside
    // picture memory until a frame first draws it, so what shows until then keeps its room.
    bool untilDrawn = false;
};

// The pictures of the scene `name` under assets/scenes, and of every template it holds or names,
// each once, shown ones first. A file's "pictures" (beside its "objects") lists pictures its code
// shows though no object names them; they count as shown. Its "replaced" lists pictures its
// objects show that its code replaces before the first frame; they count as named only. Empty (and quiet) for a scene that does not exist or does not
// parse: loading it reports that.
std::vector<ScenePicture> FindScenePictures(const std::string& name);

}  // namespace dul
