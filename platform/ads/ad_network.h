// What the SDK layer asks of an ad network. The test network implements it; a real network's
// client can plug in behind the same calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads/ad_types.h"

namespace mobileads {

struct LoadResult {
  std::optional<AdContent> content;  // set when filled
  AdError error;                     // meaningful when not filled

  static LoadResult Filled(AdContent content) { return {std::move(content), {}}; }
  static LoadResult Failed(AdErrorCode code, std::string message) {
    return {std::nullopt, AdError{code, std::move(message)}};
  }
  bool ok() const { return content.has_value(); }
};

class AdNetwork {
 public:
  using InitDone = std::function<void(const InitializationStatus&)>;
  using LoadDone = std::function<void(LoadResult)>;

  virtual ~AdNetwork() = default;
  virtual std::string Name() const = 0;

  // Both calls return at once; `done` is called later, exactly once, on a thread of the
  // network's own (never the caller's, never inside the call). A network that is destroyed
  // first may drop it.
  virtual void Initialize(const RequestConfiguration& config, InitDone done) = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                    const RequestConfiguration& config, LoadDone done) = 0;
};

}  // namespace mobileads
