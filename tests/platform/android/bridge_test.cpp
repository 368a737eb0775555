/*
 * Exercises the bridge that stands in for Android's Java calls, looking classes and members up by
 * name as the game does. Tasks posted with runOnUiThread run on one separate UI thread, and the
 * toasts, clips and log lines they make wait there until the main thread drains them into the
 * sinks. The sinks write to a shared record, so a test posts, waits for the UI thread, drains,
 * then compares. A failed operation gives kFailed and an error line, while kNone means that
 * nothing was done.
 */
#include "platform/android/bridge.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dulcino::android {
namespace {

// Everything the sinks hear, in one order, so toasts, clips and log lines can be compared together.
struct Heard {
    // Each entry starts with "toast:", "clip:" or "log:" to tell its sink.
    std::vector<std::string> events;
    // One entry for each toast, in the same order as the toasts in `events`.
    std::vector<double> toastSeconds;
    // Error lines only, without the prefix; they are in `events` as well.
    std::vector<std::string> logs;
    bool offMainThread = false;
};

// The sinks hold a reference to `heard`, so it must outlive the bridge. The thread that calls this
// function counts as the main thread.
BridgeOptions Recording(Heard& heard, bool offAndroid = false) {
    const auto main = std::this_thread::get_id();
    BridgeOptions options;
    options.offAndroid = offAndroid;
    options.toast = [&heard, main](std::string text, double seconds) {
        // Or-ed in, so a single call from a wrong thread stays visible to the end of the test.
        heard.offMainThread |= std::this_thread::get_id() != main;
        heard.events.push_back("toast:" + text);
        heard.toastSeconds.push_back(seconds);
    };
    options.clipboard = [&heard, main](std::string label, std::string text) {
        heard.offMainThread |= std::this_thread::get_id() != main;
        heard.events.push_back("clip:" + label + ":" + text);
    };
    options.log = [&heard, main](int level, std::string line) {
        heard.offMainThread |= std::this_thread::get_id() != main;
        if (level == kLogError) heard.logs.push_back(line);
        heard.events.push_back("log:" + line);
    };
    return options;
}

// Leaves every result unchecked and passes it on, for the test that destroys the bridge while such
// tasks are running.
void ShowToastFor(Bridge& b, const Object& context) {
    auto cls = b.FindClass("android.widget.Toast");
    auto length = b.GetStatic<std::int32_t>(cls.value, "LENGTH_SHORT");
    auto toast = b.CallStatic<Object>(cls.value, "makeText", {context, "x", length.value});
    b.Call(toast.value, "show");
}

class BridgeTest : public ::testing::Test {
  protected:
    // Follows the game's route: player class, current activity, application context. If an
    // assertion fails here, the test body is not run.
    void SetUp() override {
        bridge = Bridge::Create(Recording(heard));
        player = bridge->FindClass(kPlayerClass).value;
        activity = bridge->GetStatic<Object>(player, "currentActivity").value;
        context = bridge->Call<Object>(activity, "getApplicationContext").value;
        ASSERT_TRUE(activity);
        ASSERT_TRUE(context);
    }

    // Checks only that the task was accepted. Whether it has run is known after waiting for the UI
    // thread.
    void Post(std::function<void()> task) {
        ASSERT_TRUE(bridge->Call(activity, "runOnUiThread", {Runnable(std::move(task))}).ok());
    }

    // What the game's toast component does on the UI thread; stops at the first failure.
    static void ShowToast(Bridge& b, const Object& context, const std::string& text,
                          const char* length = "LENGTH_SHORT") {
        auto cls = b.FindClass("android.widget.Toast");
        auto jtext = b.NewObject("java.lang.String", {text});
        auto len = b.GetStatic<std::int32_t>(cls.value, length);
        if (!cls || !jtext || !len) return;
        auto toast = b.CallStatic<Object>(cls.value, "makeText", {context, jtext.value, len.value});
        b.Call(toast.value, "show");
    }

    // The clipboard copy, then its toast posted as a further task.
    void CopyToClipboard(const std::string& text) {
        // Copies everything it needs and takes the bridge as a plain pointer, so the task does not
        // read the fixture's members from the UI thread.
        Post([b = bridge.get(), activity = activity, context = context, text] {
            auto service = b->GetStatic(b->FindClass("android.content.Context").value, "CLIPBOARD_SERVICE");
            if (!service) return;
            auto board = b->Call<Object>(activity, "getSystemService", {service.value});
            auto clip = b->CallStatic<Object>(b->FindClass("android.content.ClipData").value, "newPlainText",
                                              {"plumKite", text});
            // A copy that fails at any step returns before the toast, so the message appears only
            // after the clip has been set.
            if (!board || !clip || !b->Call(board.value, "setPrimaryClip", {clip.value})) return;
            b->Call(
                activity, "runOnUiThread",
                {Runnable([b, context, text] { ShowToast(*b, context, "Copied to clipboard: " + text); })});
        });
    }

    // The order matters: draining first would miss whatever the tasks still running are about to
    // hand over.
    void Settle() {
        bridge->WaitForUiThread();
        bridge->DrainMainThread();
    }

    // Declared before the bridge and so destroyed after it, which keeps the sinks' reference valid
    // while the bridge shuts down.
    Heard heard;
    std::unique_ptr<Bridge> bridge;
    Class player;
    Object activity, context;
};

TEST_F(BridgeTest, RunnablesRunOnTheUiThreadInPostingOrderEachWithItsOwnText) {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, std::string>> ran;
    std::string text = "first";
    // The text is taken by value and copied into the task. With a reference, the first task could
    // read "second".
    auto record = [&](std::string mine) {
        Post([&, mine] {
            std::lock_guard lock(mutex);
            ran.emplace_back(std::this_thread::get_id(), mine);
        });
    };
    record(text);
    text = "second";  // a newer text must not reach the first task
    record(text);
    for (int i = 0; i < 50; ++i) record(std::to_string(i));
    bridge->WaitForUiThread();

    // Two named tasks and fifty numbered ones. The list is read without the lock because no task
    // is left to write to it.
    ASSERT_EQ(ran.size(), 52u);
    EXPECT_EQ(ran[0].second, "first");
    EXPECT_EQ(ran[1].second, "second");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[2 + i].second, std::to_string(i));
    for (const auto& r : ran) {
        EXPECT_NE(r.first, std::this_thread::get_id());
        EXPECT_EQ(r.first, ran[0].first) << "every task runs on the one UI thread";
    }
}

// Posting from the UI thread queues the task instead of running it on the spot. It also shows that
// WaitForUiThread waits for tasks that other tasks have posted.
TEST_F(BridgeTest, ARunnablePostedFromTheUiThreadRunsAfterTheOneThatPostedIt) {
    std::vector<std::string> order;  // only the UI thread touches it until WaitForUiThread returns
    Post([&] {
        bridge->Call(activity, "runOnUiThread", {Runnable([&] { order.push_back("inner"); })});
        order.push_back("outer");
    });
    bridge->WaitForUiThread();
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(BridgeTest, ToastsReachTheMainThreadDrainInPostingOrder) {
    Post([b = bridge.get(), c = context] { ShowToast(*b, c, "one"); });
    Post([b = bridge.get(), c = context] { ShowToast(*b, c, "two"); });
    Post([b = bridge.get(), c = context] { ShowToast(*b, c, "long", "LENGTH_LONG"); });
    bridge->WaitForUiThread();
    // The UI thread has finished by now, so only the missing drain can be holding the toasts back.
    EXPECT_TRUE(heard.events.empty()) << "nothing reaches the sinks before the main thread drains";

    bridge->DrainMainThread();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"toast:one", "toast:two", "toast:long"}));
    // A short toast lasts 2 seconds and a long one 3.5.
    EXPECT_EQ(heard.toastSeconds, (std::vector<double>{2.0, 2.0, 3.5}));
    EXPECT_FALSE(heard.offMainThread);

    bridge->DrainMainThread();
    EXPECT_EQ(heard.events.size(), 3u) << "a drain hands each toast over once";
}

// The clip is set in one task and the toast is posted from it as another, so the clip must always
// come first.
TEST_F(BridgeTest, ClipboardCopiesArriveWithTheirToastInOrder) {
    struct Case {
        std::string text, clip, toast;
    };
    const Case cases[] = {
        {"abc", "clip:plumKite:abc", "toast:Copied to clipboard: abc"},
        {"", "clip:plumKite:", "toast:Copied to clipboard: "},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the comparison sees only that copy.
        heard.events.clear();
        CopyToClipboard(c.text);
        Settle();
        EXPECT_EQ(heard.events, (std::vector<std::string>{c.clip, c.toast})) << "copying \"" << c.text << '"';
    }
    // The services can also be asked for from the main thread, and the clipboard still holds what
    // the UI thread put there.
    auto board = bridge->Call<Object>(
        activity, "getSystemService",
        {bridge->GetStatic(bridge->FindClass("android.content.Context").value, "CLIPBOARD_SERVICE").value});
    EXPECT_EQ(bridge->Call<bool>(board.value, "hasPrimaryClip").value, true);
    EXPECT_FALSE(heard.offMainThread);
}

// Log lines written on the UI thread wait in the same order as the toasts, so they neither
// overtake them nor reach the sink from the wrong thread.
TEST_F(BridgeTest, LogLinesFromTheUiThreadKeepTheirPlaceAmongToasts) {
    Post([b = bridge.get(), c = context] {
        b->Log(kLogInfo, "Toast (ShowToast): Running on UI thread");
        ShowToast(*b, c, "hello");
    });
    Settle();
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"log:Toast (ShowToast): Running on UI thread", "toast:hello"}));
    EXPECT_FALSE(heard.offMainThread);
}

// A failed lookup yields an empty class, and a call on that gives kNone without another line. One
// cause therefore leaves one line, however many calls follow it.
TEST_F(BridgeTest, AMissingClassIsReportedOnceAndNothingElseHappens) {
    auto plugin = bridge->FindClass("com.mylib.korvexplugin.AndroidPlugin");
    EXPECT_EQ(plugin.status, Status::kFailed);
    EXPECT_FALSE(plugin.value);
    EXPECT_NE(plugin.error.find("com.mylib.korvexplugin.AndroidPlugin"), std::string::npos) << plugin.error;

    auto init = bridge->CallStatic(plugin.value, "InitDagger");
    EXPECT_EQ(init.status, Status::kNone);

    Settle();
    ASSERT_EQ(heard.logs.size(), 1u);
    EXPECT_NE(heard.logs[0].find("com.mylib.korvexplugin.AndroidPlugin"), std::string::npos) << heard.logs[0];
    // `events` holds lines of every level, so this also rules out a second line that is not an
    // error.
    EXPECT_EQ(heard.events.size(), 1u) << "no toast, no clip, no other line";
}

// Each case must fail by itself and name the member in its single line, so that a wrong name or
// argument can be found from the log.
TEST_F(BridgeTest, MissingMembersAndWrongArgumentsFailWithOneLogLineNamingThem) {
    const Class toast = bridge->FindClass("android.widget.Toast").value;
    struct Case {
        const char* what;
        std::function<Status()> run;
        const char* named;
    };
    // Names are matched exactly, case included: "runOnUIThread" is not "runOnUiThread". Arguments
    // are checked for count and type, and a field must have the type that was asked for.
    const Case cases[] = {
        {"missing static field", [&] { return bridge->GetStatic(toast, "LENGTH_MEDIUM").status; },
         "LENGTH_MEDIUM"},
        {"missing static method", [&] { return bridge->CallStatic(toast, "makeToast").status; }, "makeToast"},
        {"missing method", [&] { return bridge->Call(activity, "runOnUIThread").status; }, "runOnUIThread"},
        {"too few arguments",
         [&] {
             return bridge->CallStatic(toast, "makeText", {context, "x"}).status;
         },
         "makeText"},
        {"argument of the wrong type",
         [&] {
             return bridge->CallStatic(toast, "makeText", {"x", "x", std::int32_t{0}}).status;
         },
         "makeText"},
        {"field of another type than asked",
         [&] { return bridge->GetStatic<Object>(toast, "LENGTH_SHORT").status; }, "LENGTH_SHORT"},
        {"runnable that is null", [&] { return bridge->Call(activity, "runOnUiThread", {Value()}).status; },
         "runOnUiThread"},
    };
    for (const Case& c : cases) {
        heard.logs.clear();
        EXPECT_EQ(c.run(), Status::kFailed) << c.what;
        // There is no drain in between: a failure on the main thread reaches the log sink during
        // the call itself.
        ASSERT_EQ(heard.logs.size(), 1u) << c.what;
        EXPECT_NE(heard.logs[0].find(c.named), std::string::npos) << c.what << ": " << heard.logs[0];
    }
}

// The main thread is not the UI thread, so makeText fails with a message naming Looper.prepare().
// The call to show then has an empty toast and adds no line of its own.
TEST_F(BridgeTest, AToastMadeOffTheUiThreadFailsAndShowsNothing) {
    ShowToast(*bridge, context, "from the main thread");
    Settle();
    ASSERT_EQ(heard.logs.size(), 1u);
    EXPECT_NE(heard.logs[0].find("Looper.prepare()"), std::string::npos) << heard.logs[0];
    EXPECT_EQ(heard.events.size(), 1u) << "only the log line";
}

// The second task proves that the thread survived the first one's exception.
TEST_F(BridgeTest, ARunnableThatThrowsIsReportedAndTheUiThreadGoesOn) {
    Post([] { throw std::runtime_error("boom"); });
    Post([b = bridge.get(), c = context] { ShowToast(*b, c, "after"); });
    Settle();
    ASSERT_EQ(heard.logs.size(), 1u);
    EXPECT_NE(heard.logs[0].find("boom"), std::string::npos);
    // Only the last event is compared, because the error line comes before it in the same list.
    EXPECT_EQ(heard.events.back(), "toast:after");
}

// Asking twice must give handles that compare equal to those found in SetUp.
TEST_F(BridgeTest, ThePlayerClassGivesOneActivityAndItsServices) {
    EXPECT_EQ(bridge->GetStatic<Object>(player, "currentActivity").value, activity);
    EXPECT_EQ(bridge->Call<Object>(activity, "getApplicationContext").value, context);
    auto clipboardName = bridge->GetStatic<std::string>(bridge->FindClass("android.content.Context").value,
                                                        "CLIPBOARD_SERVICE");
    ASSERT_TRUE(clipboardName);
    auto board = bridge->Call<Object>(activity, "getSystemService", {clipboardName.value});
    EXPECT_EQ(board.value.ClassName(), "android.content.ClipboardManager");
    // An unknown service is an answer and not a failure: the status is ok, the value is null and
    // nothing is logged. Callers have to test the value as well as the status.
    auto none = bridge->Call<Object>(activity, "getSystemService", {"no-such-service"});
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.value) << "Android answers null for an unknown service";
    EXPECT_TRUE(heard.logs.empty());
}

// There is nothing to compare here: the test passes if no round crashes or hangs. Twenty rounds
// let the destruction fall at different points of the work.
TEST(DesktopBridgeTest, GoingAwayWithTasksInFlightIsSafe) {
    // Tasks that keep posting and toasting while the bridge is destroyed under them.
    for (int round = 0; round < 20; ++round) {
        // Made afresh in each round and declared before the bridge, because tasks may still report
        // while the bridge goes away.
        Heard heard;
        auto bridge = Bridge::Create(Recording(heard));
        Bridge* b = bridge.get();
        auto activity = b->GetStatic<Object>(b->FindClass(kPlayerClass).value, "currentActivity").value;
        auto context = b->Call<Object>(activity, "getApplicationContext").value;
        for (int i = 0; i < 20; ++i)
            b->Call(activity, "runOnUiThread", {Runnable([b, activity, context] {
                        ShowToastFor(*b, context);
                        b->Call(activity, "runOnUiThread",
                                {Runnable([b, context] { ShowToastFor(*b, context); })});
                    })});
        // Up to twenty tasks may be waiting or running at this point, and each of them posts one
        // more.
        bridge.reset();
    }
}

// With offAndroid set, every operation answers kNone with an empty value and writes no log line,
// so game code can make the same calls on any platform.
TEST(OffAndroidBridgeTest, EveryOperationDoesNothing) {
    Heard heard;
    auto bridge = Bridge::Create(Recording(heard, /*offAndroid=*/true));
    EXPECT_FALSE(bridge->OnAndroid());

    auto player = bridge->FindClass(kPlayerClass);
    auto toast = bridge->FindClass("android.widget.Toast");
    auto plugin = bridge->FindClass("com.mylib.korvexplugin.AndroidPlugin");
    for (const auto* r : {&player, &toast, &plugin}) {
        EXPECT_EQ(r->status, Status::kNone);
        EXPECT_FALSE(r->value);
    }
    EXPECT_EQ(bridge->GetStatic<Object>(player.value, "currentActivity").status, Status::kNone);
    EXPECT_EQ(bridge->NewObject("java.lang.String", {"x"}).status, Status::kNone);
    EXPECT_EQ(bridge->CallStatic(plugin.value, "InitDagger").status, Status::kNone);

    bool ran = false;
    Object activity;  // what a component holds off Android
    EXPECT_EQ(bridge->Call(activity, "runOnUiThread", {Runnable([&] { ran = true; })}).status, Status::kNone);
    // Both calls must return even though there is no task to wait for. Only after them does `ran`
    // prove that the runnable was dropped and not merely late.
    bridge->WaitForUiThread();
    bridge->DrainMainThread();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(heard.events.empty());
}

}  // namespace
}  // namespace dulcino::android
