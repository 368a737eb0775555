#pragma once
// A small HTTP client over libcurl: opens the response of a GET request as a stream.
//
//   http::Client client({.timeoutSeconds = 2.0});
//   http::OpenResult r = client.OpenGet("http://example.org/");
//   if (r.ok()) r.stream.Close();            // reachable: close unread
//   else if (r.failure == http::Failure::kWeb) ...  // unreachable, timed out or an error status
//
// OpenGet returns once the status line and headers are in, or once the request failed; it never
// blocks longer than the time-out, which bounds the whole request (connecting, headers and any
// reading of the body) from the moment OpenGet starts. Redirects are answers like any other unless
// `followRedirects` is set. Statuses from 400 up are failures. Nothing here logs: the caller decides
// what a failure means to the player.
//
// Clients and streams may be used on any thread, each by one thread at a time.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dulcino::http {

struct Options {
    double timeoutSeconds = 2.0;  // for connecting and for the whole request
    bool followRedirects = false;
    bool useProxy = true;  // false: connect straight to the host, whatever the environment says
};

enum class Failure {
    kNone,
    kWeb,    // the address could not be reached, the time-out passed, or the server answered an error status
    kOther,  // the request could not be made at all: a malformed address, a scheme other than http(s), a bad
             // time-out
};

// The body of an opened response. Closes itself when destroyed; a default one is closed.
class Stream {
  public:
    Stream();
    ~Stream();
    Stream(Stream&&) noexcept;
    Stream& operator=(Stream&&) noexcept;

    bool IsOpen() const;
    int Status() const;
    const std::vector<std::pair<std::string, std::string>>& Headers() const;
    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;

    // Up to `size` bytes of the body; 0 at its end, when closed, or when reading failed (see Error()).
    std::size_t Read(char* data, std::size_t size);
    // The rest of the body, or as much of it as arrived before a failure.
    std::string ReadAll();
    // Why reading stopped early; empty while all is well.
    const std::string& Error() const;

    // Drops the connection without reading what is left.
    void Close();

  private:
    friend class Client;
    struct Impl;
    explicit Stream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct OpenResult {
    Stream stream;  // open when ok()
    Failure failure = Failure::kNone;
    std::string error;  // what went wrong, in words
    bool timedOut = false;
    bool ok() const { return failure == Failure::kNone; }
};

// Holds only its options: there is nothing to close besides the streams it opened.
class Client {
  public:
    explicit Client(Options options = {}) : options_(options) {}
    OpenResult OpenGet(const std::string& url) const;
    const Options& options() const { return options_; }

  private:
    Options options_;
};

}  // namespace dulcino::http
