/*
 * Names Java values for error texts, picks the backend for a new bridge, and implements the
 * backend used when there is no activity. That backend keeps nothing but the log sink: its Java
 * operations return a default Result, whose status is kNone, and the templates in Bridge pass that
 * on without logging a failure.
 */
#include "platform/android/bridge.h"

#include "platform/android/backends.h"

namespace dulcino::android {

// The visitor has an overload for the exact type of each alternative, so a bool is named "boolean"
// instead of converting to a number. An empty Object reads "null", just like monostate.
std::string TypeName(const Value& value) {
    struct Namer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(std::int32_t) const { return "int"; }
        std::string operator()(std::int64_t) const { return "long"; }
        std::string operator()(double) const { return "double"; }
        std::string operator()(const std::string&) const { return "java.lang.String"; }
        std::string operator()(const Object& o) const { return o ? o.ClassName() : "null"; }
        std::string operator()(const Runnable&) const { return "java.lang.Runnable"; }
    };
    return std::visit(Namer{}, value);
}

std::unique_ptr<Bridge> Bridge::Create(BridgeOptions options) {
    return options.offAndroid ? MakeOffAndroidBridge(std::move(options))
                              : MakeDesktopBridge(std::move(options));
}

namespace {

// Off Android there is no activity: nothing to call, nothing to report.
class OffAndroidBridge final : public Bridge {
  public:
    explicit OffAndroidBridge(LogSink log) : log_(std::move(log)) {}

    bool OnAndroid() const override { return false; }
    Result<Class> FindClass(std::string_view) override { return {}; }
    Result<Object> NewObject(std::string_view, const Args&) override { return {}; }
    // Logging still works here: the line goes straight to the sink on the calling thread, with no
    // queue for DrainMainThread to empty.
    void Log(int level, std::string line) override {
        if (log_) log_(level, std::move(line));
    }
    void DrainMainThread() override {}
    void WaitForUiThread() override {}

  protected:
    Result<Value> GetStaticValue(const Class&, std::string_view) override { return {}; }
    Result<Value> CallStaticValue(const Class&, std::string_view, const Args&) override { return {}; }
    Result<Value> CallValue(const Object&, std::string_view, const Args&) override { return {}; }

  private:
    LogSink log_;
};

}  // namespace

std::unique_ptr<Bridge> MakeOffAndroidBridge(BridgeOptions options) {
    // Only the log sink is kept; the toast and clipboard sinks are dropped with the options, as no
    // operation here could feed them.
    return std::make_unique<OffAndroidBridge>(std::move(options.log));
}

}  // namespace dulcino::android
