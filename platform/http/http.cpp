/*
 * Runs each GET on its own pair of libcurl handles, with no thread behind it: the transfer
 * advances while the caller is inside OpenGet or Read. OpenGet fills in a heap-held Impl and pumps
 * until the headers of the final response are in; Read pumps again whenever its buffer is empty.
 * Curl's callbacks write to that same Impl, OnHeader the status and headers, OnBody the buffer
 * that Read drains. A failure before the headers are in goes into OpenResult, a later one shows
 * through Error().
 */
#include "platform/http/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace dulcino::http {
namespace {

using Clock = std::chrono::steady_clock;

// Body bytes held before curl is asked to wait for the reader.
constexpr std::size_t kBufferLimit = 256 * 1024;
// How long one wait for the socket may last before the deadline is looked at again.
constexpr int kMaxPollMs = 200;

// curl's global set-up is not safe to race; once per process, never torn down.
const std::string& GlobalInitError() {
    static std::once_flag once;
    static std::string error;
    std::call_once(once, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) error = std::string("libcurl could not start: ") + curl_easy_strerror(code);
    });
    return error;
}

// Sorts curl's codes for OpenGet: these become kOther, the rest kWeb. Pump reports a failing multi
// handle as CURLE_FAILED_INIT, so that counts as kOther as well.
bool IsUsageError(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
        case CURLE_FAILED_INIT:
        case CURLE_OUT_OF_MEMORY:
            return true;
        default:
            return false;
    }
}

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has. The
// casts matter too: tolower is undefined for negative char values, which bytes from 0x80 up can
// be.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

struct Stream::Impl {
    ~Impl() {
        // The easy handle has to leave the multi handle before either is cleaned up. The error
        // buffer and the callbacks' target are members, so they are still alive while curl shuts
        // down.
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {  // a new response starts: an interim one or a redirect came before
            self->headers.clear();
            self->hasLocation = false;
            // "HTTP/1.1 404 Not Found" leaves "404 Not Found": atoi stops at the space and gives
            // 404, and the reason becomes "Not Found". A line without a reason, such as "HTTP/2
            // 200", leaves it empty.
            auto space = line.find(' ');
            std::string rest = space == std::string_view::npos ? std::string() : Trim(line.substr(space + 1));
            self->status = std::atoi(rest.c_str());
            auto reason = rest.find(' ');
            self->reason =
                reason == std::string::npos ? std::string() : Trim(std::string_view(rest).substr(reason));
        } else if (Trim(line).empty()) {  // end of this response's headers
            // Only a final response ends the wait in OpenGet. A 103 is interim; a 301 with a
            // Location is passed over when redirects are followed, since the next response will
            // replace its headers. A 304, or a 3xx without a Location, leads nowhere else and is
            // final.
            const bool interim = self->status < 200;
            const bool redirected = self->followRedirects && self->status >= 300 && self->status < 400 &&
                                    self->status != 304 && self->hasLocation;
            if (!interim && !redirected) self->headersDone = true;
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name = Trim(line.substr(0, colon));
            if (SameText(name, "Location")) self->hasLocation = true;
            self->headers.emplace_back(std::move(name), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        self->headersDone = true;
        // Tested before appending: a paused piece is not consumed, and curl hands over the same
        // bytes again after the pause, so storing them here would double them. The limit is soft,
        // because a piece that arrives one byte below it is still taken whole.
        if (self->buffer.size() - self->readPos >= kBufferLimit) {
            self->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        self->buffer.append(data, size * count);
        return size * count;
    }

    // Drives the transfer until `done()` holds, the transfer ends, or the deadline passes.
    template <class Done>
    void Pump(Done done) {
        while (!done() && !finished) {
            int running = 0;
            CURLMcode mc = curl_multi_perform(multi, &running);
            if (mc != CURLM_OK) {
                Finish(CURLE_FAILED_INIT, std::string("libcurl: ") + curl_multi_strerror(mc));
                return;
            }
            int left = 0;
            // errbuf holds curl's detailed message for this transfer; when curl left it empty,
            // Finish falls back on the general text for the code.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) Finish(msg->data.result, errbuf);
            if (done() || finished) return;
            // The deadline is looked at only after curl has run and `done` was tested again, so
            // data that has already arrived still wins over a time-out noticed in the same round.
            auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (remaining <= 0) {
                // Worded as libcurl words its own time-out: the error reads the same whichever
                // clock notices first.
                timedOut = true;
                Finish(CURLE_OPERATION_TIMEDOUT,
                       "Operation timed out after " + std::to_string(timeoutMs) + " milliseconds");
                return;
            }
            // Sleeps until a socket is ready, but in slices: with 350 ms left it waits at most
            // 200, then at most the remaining 150.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(remaining, kMaxPollMs)),
                            nullptr);
        }
    }

    void Finish(CURLcode code, const std::string& detail) {
        finished = true;
        result = code;
        if (code == CURLE_OPERATION_TIMEDOUT) timedOut = true;
        if (code != CURLE_OK) error = detail.empty() ? curl_easy_strerror(code) : detail;
    }

    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    // Fixed once by OpenGet and never extended, so time the caller spends between two Reads counts
    // against it.
    Clock::time_point deadline;
    long timeoutMs = 0;
    bool followRedirects = false;

    int status = 0;
    std::string reason;
    std::vector<std::pair<std::string, std::string>> headers;
    bool hasLocation = false;
    bool headersDone = false;

    std::string buffer;
    // Bytes before readPos were already handed out; the unread part runs from here to the buffer's
    // end.
    std::size_t readPos = 0;
    bool paused = false;

    bool finished = false;
    bool timedOut = false;
    CURLcode result = CURLE_OK;
    std::string error;
};

// These are defaulted here, not in the header, because unique_ptr needs the complete Impl to
// destroy it. A moved-from stream has no Impl and so behaves as a closed one.
Stream::Stream() = default;
Stream::Stream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Stream::~Stream() = default;
Stream::Stream(Stream&&) noexcept = default;
Stream& Stream::operator=(Stream&&) noexcept = default;

bool Stream::IsOpen() const {
    return impl_ != nullptr;
}
int Stream::Status() const {
    return impl_ ? impl_->status : 0;
}

const std::vector<std::pair<std::string, std::string>>& Stream::Headers() const {
    static const std::vector<std::pair<std::string, std::string>> none;
    return impl_ ? impl_->headers : none;
}

std::optional<std::string> Stream::Header(std::string_view name) const {
    for (const auto& [key, value] : Headers())
        if (SameText(key, name)) return value;
    return std::nullopt;
}

std::size_t Stream::Read(char* data, std::size_t size) {
    if (!impl_ || size == 0) return 0;
    Impl& s = *impl_;
    auto unread = [&s] { return s.buffer.size() - s.readPos; };
    // Bytes that arrived before a failure are still handed out; 0 comes only once they are used
    // up.
    if (unread() == 0 && !s.finished) {
        if (s.paused) {
            // Cleared before curl is resumed, since resuming may call OnBody at once, and that
            // call may pause again. If it delivers bytes, Pump finds its condition met and returns
            // without waiting.
            s.paused = false;
            curl_easy_pause(s.easy, CURLPAUSE_CONT);
        }
        s.Pump([&] { return unread() > 0; });
    }
    std::size_t n = std::min(size, unread());
    std::memcpy(data, s.buffer.data() + s.readPos, n);
    s.readPos += n;
    // Storage is reset only when everything was read, which keeps small Reads from shifting the
    // remaining bytes each time.
    if (s.readPos == s.buffer.size()) {
        s.buffer.clear();
        s.readPos = 0;
    }
    return n;
}

std::string Stream::ReadAll() {
    std::string body;
    // A 0 from Read ends the loop both at the body's end and on failure; Error() tells the two
    // apart.
    char chunk[16 * 1024];
    while (std::size_t n = Read(chunk, sizeof chunk)) body.append(chunk, n);
    return body;
}

const std::string& Stream::Error() const {
    static const std::string none;
    return impl_ ? impl_->error : none;
}

void Stream::Close() {
    impl_.reset();
}

OpenResult Client::OpenGet(const std::string& url) const {
    OpenResult out;
    // Moves `out` away, so its result must be returned at once, and timedOut has to be set before
    // the call.
    auto fail = [&out](Failure f, std::string text) {
        out.failure = f;
        out.error = std::move(text);
        return std::move(out);
    };
    if (const std::string& e = GlobalInitError(); !e.empty()) return fail(Failure::kOther, e);
    if (!std::isfinite(options_.timeoutSeconds) || options_.timeoutSeconds <= 0 ||
        options_.timeoutSeconds > 3600)
        return fail(Failure::kOther, "bad time-out: " + std::to_string(options_.timeoutSeconds) + " s");

    auto s = std::make_unique<Stream::Impl>();
    s->easy = curl_easy_init();
    s->multi = curl_multi_init();
    if (!s->easy || !s->multi) return fail(Failure::kOther, "libcurl could not make a request");
    // Curl takes 0 as "no limit of mine", so a tiny value is raised: 0.0004 s rounds to 0 ms and
    // becomes 1.
    s->timeoutMs = std::max(1L, std::lround(options_.timeoutSeconds * 1000));
    s->followRedirects = options_.followRedirects;

    CURL* e = s->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options_.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s->timeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s->timeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no alarm signals in a threaded game
#if CURL_AT_LEAST_VERSION(7, 87, 0)
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);  // closing must not wait for a name lookup that hangs
#endif
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's answer is not the site's
    if (!options_.useProxy) curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Dulcino");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errbuf);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Stream::Impl::OnHeader);
    // Curl keeps these raw pointers for the whole transfer. They stay valid when the Stream is
    // moved, because only the unique_ptr moves and the Impl keeps its address.
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Stream::Impl::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s.get());

    s->deadline = Clock::now() + std::chrono::milliseconds(s->timeoutMs);
    if (CURLMcode mc = curl_multi_add_handle(s->multi, e); mc != CURLM_OK)
        return fail(Failure::kOther, std::string("libcurl: ") + curl_multi_strerror(mc));
    s->Pump([&s] { return s->headersDone; });

    // If the headers made it, an error in the same round does not fail the opening: the caller
    // gets the stream, the bytes buffered so far and the error through Error().
    if (!s->headersDone && s->result != CURLE_OK) {
        out.timedOut = s->timedOut;
        return fail(IsUsageError(s->result) ? Failure::kOther : Failure::kWeb, s->error);
    }
    if (!s->headersDone || s->status < 200) return fail(Failure::kWeb, "no answer from the server");
    // The stream is not handed over for these statuses; leaving the function destroys the Impl and
    // drops the connection with the error page unread.
    if (s->status >= 400)
        return fail(Failure::kWeb,
                    "HTTP " + std::to_string(s->status) + (s->reason.empty() ? "" : " " + s->reason));
    out.stream = Stream(std::move(s));
    return out;
}

}  // namespace dulcino::http
