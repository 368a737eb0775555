/*
 * Turns one GET into a three-way verdict: reachable, unreachable or failed. Probe first picks the
 * host out of the address to decide on the proxy, then maps the client's failure kinds onto
 * outcomes.
 */
#include "platform/http/reachability.h"

#include "platform/http/http.h"

namespace dulcino::http {
namespace {

// A probe of this machine itself never goes through a proxy.
bool IsLoopback(const std::string& url) {
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (host.rfind("[::1]", 0) == 0) return true;
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1" || host == "localhost";
}

}  // namespace

dul::ProbeResult HttpReachability::Probe(const std::string& url, double timeoutSeconds) {
    Options options;
    options.timeoutSeconds = timeoutSeconds;
    options.useProxy = !IsLoopback(url);
    OpenResult r = Client(options).OpenGet(url);
    if (r.ok()) {
        r.stream.Close();  // unread: reaching it is all that was asked
        return {dul::ProbeResult::Outcome::Reachable, ""};
    }
    if (r.failure == Failure::kWeb) return {dul::ProbeResult::Outcome::Unreachable, r.error};
    return {dul::ProbeResult::Outcome::Failed, r.error};
}

}  // namespace dulcino::http
