#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "game/ads/test_script.h"
#include "game/sharing/show_toast.h"
#include "game/shell/constants.h"
#include "game/shell/dialogs_script.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 for one test: it answers 200 at once, or takes the connection and
// never says a word. Without `listening` the port is bound but refuses connections.
class LocalServer {
public:
    enum class Mode { kAnswer, kSilent, kRefuse };
    explicit LocalServer(Mode mode) : mode_(mode) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        if (mode_ != Mode::kRefuse && ::listen(fd_, 8) == 0) thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Requests() const { return requests_; }

private:
    void Serve() {
        std::vector<int> held;
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++requests_;
            if (mode_ == Mode::kSilent) {
                held.push_back(c);
                continue;
            }
            char buf[2048];
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 1000) > 0) {
                (void)::recv(c, buf, sizeof buf, 0);
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
            (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        }
        for (int c : held) ::close(c);
    }
    Mode mode_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

const char* kScene = R"({"objects": [
  {"name": "Sfx", "components": [{"type": "AudioSource"}, {"type": "Sfx", "buttonSound": "click"}]},
  {"name": "Canvas", "canvas": true, "children": [
    {"template": "Prefabs/Dialogs"}]},
  {"name": "Toast", "components": [{"type": "ShowToast"}]}
]})";

class Dialogs : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("parentalGate", "false");  // the store page opens at once, with no gate
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        Load(kScene);
    }
    void Load(const char* scene) {
        LoadJson("S", scene);
        Step();
        dialogs = E().FindObjectOfType<DialogsScript>();
        ASSERT_TRUE(dialogs);
        trace->Clear();
    }
    // Which of the four are up, by its index in DialogsScript::Dialog; -1 for none.
    std::vector<int> Shown() {
        std::vector<int> up;
        if (!dialogs) return up;
        for (int d = 0; d < 4; ++d) {
            GameObject* g = dialogs->DialogObject(DialogsScript::Dialog(d));
            if (g && g->activeInHierarchy()) up.push_back(d);
        }
        return up;
    }
    void Tap(const std::string& name) {
        RunFor(0.4);  // the panel has popped up
        Vec2 p = ScreenOf(name);
        Down(p);
        Up(p);
    }
    bool AudioPaused() { return AudioSystem::Of(E()).paused(); }
    // An answering server gets ample time: its answer ends the wait, and a loaded machine may be
    // seconds late to serve it.
    void Probe(const std::string& url, double timeout = 10) {
        Settings::Override("probeUrl", "\"" + url + "\"");
        Settings::Override("probeTimeoutSeconds", std::to_string(timeout));
    }

    Ref<DialogsScript> dialogs;  // gone when a button changes the scene
};

using D = DialogsScript::Dialog;

TEST_F(Dialogs, OneAtATimeAndOneNoLeavesNone) {
    dialogs->ShowMainMenuDialog();
    EXPECT_EQ(Shown(), (std::vector<int>{int(D::MainMenu)}));
    dialogs->ShowRateDialog();
    EXPECT_EQ(Shown(), (std::vector<int>{int(D::Rate)}));
    dialogs->NoClicked();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(dialogs->visibleDialog.get(), dialogs->DialogObject(D::Rate)) << "the last shown stays recorded";
    dialogs->ShowExitDialog();
    dialogs->ShowExitDialog();
    EXPECT_EQ(Shown(), (std::vector<int>{int(D::Exit)}));
}

TEST_F(Dialogs, EveryButtonResumesAudioRestartsTheClockAndDoesItsWork) {
    Settings::Override("packageName", "\"org.example.cake\"");
    struct Case {
        const char* what;
        void (DialogsScript::*show)();
        const char* button;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"home: yes", &DialogsScript::ShowMainMenuDialog, "YesButton",
         [&] {
             EXPECT_EQ(Constants::sceneToLoad, "MainMenuScene");
             EXPECT_TRUE(Constants::showAdOnLoad);
             EXPECT_EQ(trace->Details("scene"), (std::vector<std::string>{"LoadingScene"}));
         }},
        {"rate: yes", &DialogsScript::ShowRateDialog, "YesButton",
         [&] { EXPECT_EQ(E().platform().openedUrls.back(), "market://details?id=org.example.cake"); }},
        {"exit: yes", &DialogsScript::ShowExitDialog, "YesButton",
         [&] { EXPECT_TRUE(E().platform().quitRequested); }},
        {"home: no", &DialogsScript::ShowMainMenuDialog, "NoButton", [] {}},
        {"rate: no", &DialogsScript::ShowRateDialog, "NoButton", [] {}},
        {"exit: no", &DialogsScript::ShowExitDialog, "NoButton",
         [&] { EXPECT_FALSE(E().platform().quitRequested); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(kScene);
        Constants::showAdOnLoad = false;
        E().platform().openedUrls.clear();
        dialogs->Pause();
        std::invoke(c.show, dialogs.get());
        EXPECT_TRUE(AudioPaused());
        EXPECT_EQ(Time::timeScale(), 0.f);
        Tap(c.button);
        EXPECT_FALSE(AudioPaused());
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(Shown().empty());
        EXPECT_TRUE(trace->Has("sound", "click")) << "the click of the button";
        if (std::string(c.button) == "NoButton") {
            EXPECT_TRUE(E().platform().openedUrls.empty());
            EXPECT_FALSE(E().SceneLoadPending());
        }
        c.check();
        E().platform().quitRequested = false;
    }
}

TEST_F(Dialogs, WithTheInternetTheVideoDialogOpensAndItsButtonAsksForTheFallbackVideo) {
    LocalServer server(LocalServer::Mode::kAnswer);
    Probe(server.Url());
    AdsManager* ads = FindOrCreateAdsManager();
    ASSERT_NE(ads, nullptr);
    Step();
    dialogs->Start();  // the scene's ad service, as a gameplay scene finds it at its start
    int watched = 0;
    dialogs->ShowWatchVideoDialog([&] { ++watched; });
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{int(D::WatchVideo)}));
    EXPECT_TRUE(AudioPaused());
    Tap("YesButton");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(AudioPaused());
    // The fallback shows nothing and reports nothing; the success action is the one it was handed.
    EXPECT_EQ(watched, 0);
    ASSERT_TRUE(ads->onVideoSuccessEvent);
    ads->onVideoSuccessEvent();
    EXPECT_EQ(watched, 1);
    Step(2);
    EXPECT_TRUE(trace->Details("toast").empty());
}

TEST_F(Dialogs, WithoutTheInternetTheProbeToastsAndTheVideoDialogStaysClosed) {
    LocalServer refusing(LocalServer::Mode::kRefuse);
    LocalServer silent(LocalServer::Mode::kSilent);
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"refused port", refusing.Url()},
        {"server that never answers", silent.Url()},
        // Two dots in a row: the resolver turns the name down without asking any name server.
        {"name that does not resolve", "http://no-such..host/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace->Clear();
        Probe(c.url, 0.5);
        auto start = std::chrono::steady_clock::now();
        dialogs->ShowWatchVideoDialog(nullptr);
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Without the time-out the wait would be the HTTP client's of minutes; a loaded machine
        // may add seconds to the half second.
        EXPECT_LT(waited, 30.0) << "the time-out bounds the wait";
        EXPECT_TRUE(Shown().empty());
        EXPECT_FALSE(AudioPaused());
        Step();
        EXPECT_EQ(trace->Details("toast"), (std::vector<std::string>{"Error! Internet not Connected"}));
    }
    EXPECT_GE(silent.Requests(), 1);
}

TEST_F(Dialogs, ATimeOutThatIsNoTimeInSecondsFallsBackToTwoSeconds) {
    // The time-out the probe is handed, not how long a wait took: the client's own use of it is
    // the HTTP tests' to show, and a loaded machine stretches any wait on the clock.
    struct Recorder : Reachability {
        std::vector<double> timeouts;
        ProbeResult Probe(const std::string&, double timeoutSeconds) override {
            timeouts.push_back(timeoutSeconds);
            return {ProbeResult::Outcome::Unreachable, "timed out"};
        }
    };
    auto recorder = std::make_shared<Recorder>();
    E().platform().reachability = recorder;
    const char* settings[] = {"\"soon\"", "0", "-1", "true"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        recorder->timeouts.clear();
        Settings::Override("probeTimeoutSeconds", setting);
        dialogs->ShowWatchVideoDialog(nullptr);
        EXPECT_EQ(recorder->timeouts, (std::vector<double>{2.0}));
        EXPECT_TRUE(Shown().empty());
    }
}

TEST_F(Dialogs, BadProbeAndMissingPartsNeverBreakTheScene) {
    // No "Toast" object and no ad service: the failed probe is silent, and once the internet is
    // there the video button only closes the dialog.
    Load(R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Dialogs", "components": [{"type": "DialogsScript", "dialogsTemplate": "Prefabs/DialogBoxes"}]}]}]})");
    {
        LocalServer refusing(LocalServer::Mode::kRefuse);
        Probe(refusing.Url(), 0.5);
        dialogs->ShowWatchVideoDialog(nullptr);
        Step(2);
        EXPECT_TRUE(Shown().empty());
        EXPECT_TRUE(trace->Details("toast").empty());
    }
    {
        LocalServer answering(LocalServer::Mode::kAnswer);
        Probe(answering.Url());
        dialogs->ShowWatchVideoDialog([] { ADD_FAILURE() << "no video was watched"; });
        EXPECT_EQ(Shown(), (std::vector<int>{int(D::WatchVideo)}));
        dialogs->WatchVideoClicked();
        EXPECT_TRUE(Shown().empty());
        EXPECT_FALSE(AudioPaused());
    }

    // An address the client cannot even ask: one log line, no toast, the dialog stays closed.
    trace->Clear();
    Probe("ftp://127.0.0.1/");
    dialogs->ShowWatchVideoDialog(nullptr);
    Step(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(test::LogLines(*trace).size(), 1u);
    EXPECT_TRUE(trace->Details("toast").empty());

    // No template: shows and buttons still pause and resume, with nothing to show.
    Load(R"({"objects": [{"name": "Dialogs", "components": [{"type": "DialogsScript", "dialogsTemplate": "Prefabs/NoSuchDialogs"}]}]})");
    dialogs->ShowRateDialog();
    EXPECT_TRUE(AudioPaused());
    dialogs->NoClicked();
    EXPECT_FALSE(AudioPaused());
}

TEST_F(Dialogs, DialogsFromTheSceneDataKeepTheirOwnBindings) {
    Load(R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Dialogs", "components": [{"type": "DialogsScript", "rateDialog": "Canvas/Mine"}]},
      {"name": "Mine", "active": false, "children": [
        {"name": "YesButton", "rect": {"size": [200, 200]}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas/Dialogs", "component": "DialogsScript", "method": "NoClicked"}]}]}]}]}]})");
    dialogs->ShowRateDialog();
    Tap("YesButton");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(E().platform().openedUrls.empty()) << "its own binding said no";
}

}  // namespace
}  // namespace dulcino
