/*
 * Starts an Android plugin by calling its static start-up method through the run's Java bridge
 * when the component starts.
 */
#include "game/sharing/my_lib_caller.h"

#include "engine/core/registry.h"
#include "game/sharing/show_toast.h"

namespace dulcino {

void MyLibCaller::Start() {
    android::Bridge& b = JavaBridge::Get().bridge();
    b.CallStatic(b.FindClass("com.mylib.korvexplugin.AndroidPlugin").value, "InitDagger");
}

DUL_REGISTER(MyLibCaller) { t.field("txt", &MyLibCaller::txt); }

}  // namespace dulcino
