#pragma once
// The backends behind Bridge::Create.

#include <memory>

#include "platform/android/bridge.h"

namespace dulcino::android {

std::unique_ptr<Bridge> MakeDesktopBridge(BridgeOptions options);
std::unique_ptr<Bridge> MakeOffAndroidBridge(BridgeOptions options);

}  // namespace dulcino::android
