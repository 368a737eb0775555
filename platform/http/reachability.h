#pragma once
// The platform's internet probe over the bounded HTTP client: a GET whose answer is closed unread.
#include "engine/core/engine.h"

namespace dulcino::http {

class HttpReachability final : public dul::Reachability {
  public:
    // The time-out bounds the whole request, so a dead network never holds the caller longer.
    dul::ProbeResult Probe(const std::string& url, double timeoutSeconds) override;
};

}  // namespace dulcino::http
