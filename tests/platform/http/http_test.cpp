#include "platform/http/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace dulcino::http {
namespace {

using namespace std::chrono_literals;

// A socket bound to a free port on 127.0.0.1; `listening` false leaves connections refused.
int BindLoopback(int& port, bool listening) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (listening && ::listen(fd, 16) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A tiny HTTP server on 127.0.0.1 for one test. Each request's path picks a reply; a reply that
// holds keeps the connection open and silent after writing, until the test calls Release(), which
// sends what the reply keeps for later. It stops when destroyed, and by itself after a minute in
// any case.
class LocalServer {
  public:
    struct Reply {
        std::string raw;    // written as it stands
        bool hold = false;  // then say nothing more until released or stopped
        std::string later;  // written, and the connection closed, on Release()
    };
    static Reply Answer(std::string raw) { return {std::move(raw), false, {}}; }
    static Reply Hold(std::string raw, std::string later = {}) {
        return {std::move(raw), true, std::move(later)};
    }
    using Route = std::function<Reply(const std::string& path)>;

    explicit LocalServer(Route route) : route_(std::move(route)) {
        listener_ = BindLoopback(port_, /*listening=*/true);
        if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    bool Up() const { return listener_ >= 0; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Release() { released_ = true; }
    int Port() const { return port_; }
    int Requests() const { return requests_; }

  private:
    void Serve() {
        const auto end = std::chrono::steady_clock::now() + 60s;
        std::vector<std::pair<int, std::string>> held;
        while (!stop_ && std::chrono::steady_clock::now() < end) {
            if (released_) {
                for (auto& [fd, later] : held) {
                    Send(fd, later);
                    ::close(fd);
                }
                held.clear();
            }
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::string request = ReadRequest(fd);
            ++requests_;
            auto space = request.find(' ');
            std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
            Reply reply = route_(path);
            Send(fd, reply.raw);
            if (reply.hold) {
                held.emplace_back(fd, reply.later);
            } else {
                ::close(fd);
            }
        }
        for (auto& h : held) ::close(h.first);
    }

    static void Send(int fd, const std::string& data) {
        for (std::size_t sent = 0; sent < data.size();) {
            ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += n;
        }
    }

    static std::string ReadRequest(int fd) {
        std::string request;
        char chunk[1024];
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            request.append(chunk, n);
        }
        return request;
    }

    Route route_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

std::string Response(int status, const std::string& reason, const std::string& body,
                     const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders +
           "\r\n" + body;
}

// Always straight to the local server, whatever proxy the environment names. The time-out is
// ample for a local answer on a machine under any load; tests of the time-out give their own.
Options Local(double timeoutSeconds = 10.0, bool followRedirects = false) {
    Options o;
    o.timeoutSeconds = timeoutSeconds;
    o.followRedirects = followRedirects;
    o.useProxy = false;
    return o;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HttpOpen, SeveralThreadsMayOpenAtOnce) {
    LocalServer server([](const std::string&) { return LocalServer::Answer(Response(200, "OK", "hi")); });
    ASSERT_TRUE(server.Up());
    std::atomic<int> opened{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            if (Client(Local(5.0)).OpenGet(server.Url()).ok()) ++opened;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(opened, 4);
}

TEST(HttpOpen, OpensTheResponseAndReadsItsBody) {
    LocalServer server([](const std::string& path) {
        return LocalServer::Answer(Response(200, "OK", "hello from " + path, "X-Test: yes\r\n"));
    });
    ASSERT_TRUE(server.Up());
    OpenResult r = Client(Local()).OpenGet(server.Url("/home"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.stream.IsOpen());
    EXPECT_EQ(r.stream.Status(), 200);
    EXPECT_EQ(r.stream.Header("x-TEST"), "yes");
    EXPECT_EQ(r.stream.ReadAll(), "hello from /home");
    EXPECT_EQ(r.stream.Error(), "");
}

TEST(HttpOpen, ReadsABodyLargerThanOneBuffer) {
    std::string big(3 * 1024 * 1024, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = static_cast<char>('a' + (i / 4096) % 26);
    LocalServer server([&](const std::string&) { return LocalServer::Answer(Response(200, "OK", big)); });
    ASSERT_TRUE(server.Up());
    OpenResult r = Client(Local(10.0)).OpenGet(server.Url());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.stream.ReadAll() == big);
    EXPECT_EQ(r.stream.Error(), "");
}

TEST(HttpOpen, OpensOnceTheHeadersAreInWithoutWaitingForTheBody) {
    // The rest of the body comes only after the open has returned: an open that waited for the
    // whole body would run into the time-out and then read a cut body.
    LocalServer server([](const std::string&) {
        return LocalServer::Hold("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nfirst", "-rest");
    });
    ASSERT_TRUE(server.Up());
    OpenResult r = Client(Local(5.0)).OpenGet(server.Url());
    ASSERT_TRUE(r.ok()) << r.error;
    server.Release();
    EXPECT_EQ(r.stream.ReadAll(), "first-rest");
    EXPECT_EQ(r.stream.Error(), "");
}

TEST(HttpOpen, ClosesUnread) {
    LocalServer server([](const std::string&) {
        return LocalServer::Hold("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst");
    });
    ASSERT_TRUE(server.Up());
    OpenResult r = Client(Local()).OpenGet(server.Url());
    ASSERT_TRUE(r.ok()) << r.error;
    r.stream.Close();
    EXPECT_FALSE(r.stream.IsOpen());
    char c;
    EXPECT_EQ(r.stream.Read(&c, 1), 0u);
}

TEST(HttpOpen, StatusDecidesSuccessAndRedirectsAreNotFollowedUnlessAsked) {
    struct Case {
        int status;
        const char* reason;
        bool ok;
    };
    const Case cases[] = {
        {200, "OK", true},
        {204, "No Content", true},
        {301, "Moved Permanently", true},
        {302, "Found", true},
        {404, "Not Found", false},
        {500, "Internal Server Error", false},
        {503, "Service Unavailable", false},
    };
    for (const Case& c : cases) {
        LocalServer server([&](const std::string& path) {
            if (path == "/elsewhere") return LocalServer::Answer(Response(200, "OK", "moved here"));
            return LocalServer::Answer(
                Response(c.status, c.reason, c.status == 204 ? "" : "body", "Location: /elsewhere\r\n"));
        });
        ASSERT_TRUE(server.Up());
        OpenResult r = Client(Local()).OpenGet(server.Url());
        EXPECT_EQ(r.ok(), c.ok) << c.status << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.stream.Status(), c.status);
        } else {
            EXPECT_EQ(r.failure, Failure::kWeb) << c.status;
            EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
            EXPECT_FALSE(r.stream.IsOpen());
        }
        r.stream.Close();
        EXPECT_EQ(server.Requests(), 1) << c.status << ": one request, no redirect followed";
    }
}

TEST(HttpOpen, FollowsRedirectsWhenAsked) {
    LocalServer server([](const std::string& path) {
        if (path == "/start") return LocalServer::Answer(Response(302, "Found", "", "Location: /middle\r\n"));
        if (path == "/middle") return LocalServer::Answer(Response(301, "Moved", "", "Location: /end\r\n"));
        return LocalServer::Answer(Response(200, "OK", "arrived at " + path));
    });
    ASSERT_TRUE(server.Up());
    OpenResult r = Client(Local(10.0, /*followRedirects=*/true)).OpenGet(server.Url("/start"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.stream.Status(), 200);
    EXPECT_EQ(r.stream.ReadAll(), "arrived at /end");
    EXPECT_EQ(server.Requests(), 3);
}

TEST(HttpFailure, ARefusedPortFailsWithoutWaitingForTheTimeOut) {
    int port = 0;
    int fd = BindLoopback(port, /*listening=*/false);  // bound, never listening: connections are refused
    ASSERT_GE(fd, 0);
    OpenResult r = Client(Local(30.0)).OpenGet("http://127.0.0.1:" + std::to_string(port) + "/");
    ::close(fd);
    EXPECT_EQ(r.failure, Failure::kWeb);
    EXPECT_FALSE(r.timedOut) << r.error;
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.stream.IsOpen());
}

TEST(HttpFailure, AServerThatNeverAnswersFailsAtTheTimeOut) {
    LocalServer server([](const std::string&) { return LocalServer::Hold(""); });
    ASSERT_TRUE(server.Up());
    const auto start = std::chrono::steady_clock::now();
    OpenResult r = Client(Local(2.5)).OpenGet(server.Url());
    const double took = SecondsSince(start);
    EXPECT_EQ(r.failure, Failure::kWeb);
    EXPECT_TRUE(r.timedOut) << r.error;
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // The time-out given is the one used: longer than the default of 2 s, and not a unit off
    // (milliseconds would end at once). A load can only make the wait longer, never shorter.
    EXPECT_GE(took, 2.4);
    EXPECT_LT(took, 30.0) << "the wait ends";
}

TEST(HttpFailure, ABodyThatStallsEndsReadingAtTheTimeOut) {
    LocalServer server([](const std::string&) {
        return LocalServer::Hold("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nfirst");
    });
    ASSERT_TRUE(server.Up());
    const auto start = std::chrono::steady_clock::now();
    // The headers have to come in within the time-out, from a server thread that a loaded
    // machine may run late; only the read after them is meant to stall.
    OpenResult r = Client(Local(2.5)).OpenGet(server.Url());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.stream.ReadAll(), "first");
    const double took = SecondsSince(start);
    EXPECT_NE(r.stream.Error().find("timed out"), std::string::npos) << r.stream.Error();
    // An unbounded read would wait for the server to give up, after a minute.
    EXPECT_LT(took, 30.0) << "the time-out bounds the whole request, reading included";
}

TEST(HttpFailure, RequestsThatCannotBeMadeAreNotWebFailures) {
    LocalServer server([](const std::string&) { return LocalServer::Answer(Response(200, "OK", "")); });
    ASSERT_TRUE(server.Up());
    const std::string port = std::to_string(server.Port());
    struct Case {
        std::string url;
        double timeout;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1:" + port + "/", 1.0},   // a scheme other than http(s), though something listens
        {"http://127.0.0.1:99999/", 1.0},         // no such port number
        {"", 1.0},                                // no address at all
        {"http://127.0.0.1:" + port + "/", 0.0},  // no time to do it in
        {"http://127.0.0.1:" + port + "/", -1.0},
        {"http://127.0.0.1:" + port + "/", std::nan("")},
    };
    for (const Case& c : cases) {
        OpenResult r = Client(Local(c.timeout)).OpenGet(c.url);
        EXPECT_EQ(r.failure, Failure::kOther) << '"' << c.url << "\" in " << c.timeout << " s: " << r.error;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace dulcino::http
