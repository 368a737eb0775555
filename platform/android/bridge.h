#pragma once
// The Java bridge: Java classes looked up by name, object handles, static fields, calls with
// arguments, and runnables posted to the Android UI thread through the activity's "runOnUiThread".
//
// Two backends are chosen at creation:
//  - desktop: a real second thread stands in for the Android UI thread, and a handful of Android
//    classes are implemented here ("android.widget.Toast", "android.content.Context",
//    "android.content.ClipData", the clipboard service, "java.lang.String" and the engine's player
//    class `kPlayerClass` with its static "currentActivity"). Toasts and clipboard copies that the UI
//    thread produces are queued and handed to the sinks by `DrainMainThread()` on the main thread.
//  - off Android: no activity. Every Java operation does nothing and returns `Status::kNone`.
//
// Failures inside Java (missing class, method or field, wrong arguments, a toast made off the UI
// thread) come back as `Status::kFailed` with the Java exception's text in `error`, plus exactly one
// log line "Java bridge error: <text>" at level `kLogError`. An operation on an empty handle does
// nothing and returns `Status::kNone` without a log line: an empty handle is either the result of a
// failure that was already reported, or a handle not taken yet (a toast posted before scene start),
// so a chain of calls stops quietly after its first failure.
//
// Threads: the bridge is created on the main thread, and every operation may be called from the main
// thread or the UI thread. The sinks are only ever called on the main thread: the toast and
// clipboard sinks from `DrainMainThread()`, the log sink directly for lines that arise on the main
// thread and from the next drain for lines that arise on the UI thread.
//
// How the game's components use it (they hold a `Bridge&` owned by the platform, which outlives them):
//
//   // ShowToast, at scene start, only when bridge.OnAndroid():
//   playerClass = bridge.FindClass(android::kPlayerClass).value;
//   currentActivity = bridge.GetStatic<Object>(playerClass, "currentActivity").value;
//   context = bridge.Call<Object>(currentActivity, "getApplicationContext").value;
//
//   // showToastOnUiThread(text): the runnable carries its own copies, never `this`, so a newer
//   // text or a destroyed component cannot change what it shows.
//   toastString = text;
//   bridge.Call(currentActivity, "runOnUiThread",
//               {Runnable([&bridge, context, name = ToString(), text] {
//                   bridge.Log(kLogInfo, name + ": Running on UI thread");
//                   auto cls = bridge.FindClass("android.widget.Toast");
//                   auto jtext = bridge.NewObject("java.lang.String", {text});
//                   auto length = bridge.GetStatic<std::int32_t>(cls.value, "LENGTH_SHORT");
//                   if (!cls || !jtext || !length) return;
//                   auto toast = bridge.CallStatic<Object>(cls.value, "makeText",
//                                                          {context, jtext.value, length.value});
//                   bridge.Call(toast.value, "show");
//               })});
//
//   // toClipBoardOnUiThread(text), inside its runnable; stops at the first failure, so a failed
//   // copy shows no toast:
//   auto service = bridge.GetStatic(bridge.FindClass("android.content.Context").value, "CLIPBOARD_SERVICE");
//   if (!service) return;
//   auto clipboard = bridge.Call<Object>(currentActivity, "getSystemService", {service.value});
//   auto clip = bridge.CallStatic<Object>(bridge.FindClass("android.content.ClipData").value,
//                                         "newPlainText", {"plumKite", text});
//   if (!clipboard || !clip || !bridge.Call(clipboard.value, "setPrimaryClip", {clip.value})) return;
//   ... post the toast "Copied to clipboard: " + text as a further runnable ...
//
//   // MyLibCaller, at scene start. On the desktop the class is missing: one log line, and the
//   // call on the empty handle does nothing.
//   bridge.CallStatic(bridge.FindClass("com.mylib.korvexplugin.AndroidPlugin").value, "InitDagger");
//
//   // The platform, once a frame on the main thread:
//   bridge.DrainMainThread();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace dulcino::android {

// The engine's Java player class; its static "currentActivity" is the running activity.
inline constexpr const char* kPlayerClass = "org.dulcino.engine.Player";

enum LogLevel : int { kLogDebug = 0, kLogInfo = 1, kLogWarning = 2, kLogError = 3 };

using ToastSink = std::function<void(std::string text, double seconds)>;
using ClipboardSink = std::function<void(std::string label, std::string text)>;
using LogSink = std::function<void(int level, std::string line)>;

// What a backend keeps behind a handle.
class ClassData {
  public:
    virtual ~ClassData() = default;
    virtual const std::string& Name() const = 0;
};

class ObjectData {
  public:
    virtual ~ObjectData() = default;
    virtual const std::string& ClassName() const = 0;
    // The text of a "java.lang.String"; nothing for other objects.
    virtual std::optional<std::string> StringValue() const { return std::nullopt; }
};

// A handle on a Java class; empty when none. Copies refer to the same class.
class Class {
  public:
    Class() = default;
    explicit Class(std::shared_ptr<const ClassData> data) : data_(std::move(data)) {}
    explicit operator bool() const { return data_ != nullptr; }
    std::string Name() const { return data_ ? data_->Name() : std::string(); }
    const ClassData* Data() const { return data_.get(); }
    friend bool operator==(const Class& a, const Class& b) { return a.data_ == b.data_; }

  private:
    std::shared_ptr<const ClassData> data_;
};

// A handle on a Java object; empty is Java's null. Equality is Java's `==`.
class Object {
  public:
    Object() = default;
    explicit Object(std::shared_ptr<ObjectData> data) : data_(std::move(data)) {}
    explicit operator bool() const { return data_ != nullptr; }
    std::string ClassName() const { return data_ ? data_->ClassName() : std::string(); }
    ObjectData* Data() const { return data_.get(); }
    friend bool operator==(const Object& a, const Object& b) { return a.data_ == b.data_; }

  private:
    std::shared_ptr<ObjectData> data_;
};

// A "java.lang.Runnable" argument. Whatever the callable captures travels with it to the UI thread.
struct Runnable {
    Runnable() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Runnable>>>
    explicit Runnable(F&& f) : run(std::forward<F>(f)) {}
    std::function<void()> run;
};

// A Java value: null / void, boolean, int, long, double, a text (passed where Java wants a String or
// CharSequence), an object, a runnable.
using Value =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, Object, Runnable>;
using Args = std::vector<Value>;

// The Java type name of a value, as it shows in error texts ("int", "android.widget.Toast", "null").
std::string TypeName(const Value& value);

enum class Status {
    kOk,      // done
    kNone,    // nothing done: off Android, or an empty handle
    kFailed,  // Java reported an error; `error` holds it and one log line went out
};

template <class T>
struct Result {
    Status status = Status::kNone;
    T value{};
    std::string error;
    bool ok() const { return status == Status::kOk; }
    explicit operator bool() const { return ok(); }
};

struct BridgeOptions {
    bool offAndroid = false;  // true: no activity, every Java operation does nothing
    ToastSink toast;
    ClipboardSink clipboard;
    LogSink log;
};

class Bridge {
  public:
    // Create on the main thread; the desktop backend starts its UI thread here.
    static std::unique_ptr<Bridge> Create(BridgeOptions options = {});
    virtual ~Bridge() = default;

    // False off Android: there is no activity and nothing to call.
    virtual bool OnAndroid() const = 0;

    virtual Result<Class> FindClass(std::string_view name) = 0;
    // A new object of the named class ("java.lang.String" from a text, ...).
    virtual Result<Object> NewObject(std::string_view className, const Args& args = {}) = 0;

    // Static field, static call and call on an object. T is `Value` (anything) or the type the
    // caller expects: bool, std::int32_t, std::int64_t, double, std::string (also from a Java String)
    // or Object (null gives an empty handle). A value of another type is a failure.
    template <class T = Value>
    Result<T> GetStatic(const Class& cls, std::string_view field) {
        return Narrow<T>(GetStaticValue(cls, field), field);
    }
    template <class T = Value>
    Result<T> CallStatic(const Class& cls, std::string_view method, const Args& args = {}) {
        return Narrow<T>(CallStaticValue(cls, method, args), method);
    }
    template <class T = Value>
    Result<T> Call(const Object& self, std::string_view method, const Args& args = {}) {
        return Narrow<T>(CallValue(self, method, args), method);
    }

    // A log line through the log sink, safe from the UI thread (delivered at the next drain there).
    virtual void Log(int level, std::string line) = 0;

    // Main thread, once a frame: hands what the UI thread queued (toasts, clipboard copies, log
    // lines) to the sinks, in the order it was queued.
    virtual void DrainMainThread() = 0;

    // Blocks until every runnable posted so far, and every runnable those post, has run. Returns at
    // once on the UI thread itself and off Android.
    virtual void WaitForUiThread() = 0;

  protected:
    virtual Result<Value> GetStaticValue(const Class& cls, std::string_view field) = 0;
    virtual Result<Value> CallStaticValue(const Class& cls, std::string_view method, const Args& args) = 0;
    virtual Result<Value> CallValue(const Object& self, std::string_view method, const Args& args) = 0;

    // The one log line of a Java failure, and the result that carries it.
    template <class T>
    Result<T> Fail(std::string error) {
        Log(kLogError, "Java bridge error: " + error);
        return Result<T>{Status::kFailed, T{}, std::move(error)};
    }

  private:
    template <class T>
    static std::optional<T> Convert(const Value& v) {
        if constexpr (std::is_same_v<T, Object>) {
            if (std::holds_alternative<std::monostate>(v)) return Object();
        }
        if constexpr (std::is_same_v<T, std::string>) {
            if (auto* o = std::get_if<Object>(&v); o && *o) return o->Data()->StringValue();
        }
        if (auto* p = std::get_if<T>(&v)) return *p;
        return std::nullopt;
    }

    template <class T>
    Result<T> Narrow(Result<Value> r, std::string_view what) {
        if constexpr (std::is_same_v<T, Value>) {
            return r;
        } else {
            if (r.status != Status::kOk) return Result<T>{r.status, T{}, std::move(r.error)};
            if (auto v = Convert<T>(r.value)) return Result<T>{Status::kOk, std::move(*v), {}};
            return Fail<T>("java.lang.ClassCastException: \"" + std::string(what) + "\" gave " +
                           TypeName(r.value) + ", not " + ExpectedName<T>());
        }
    }

    template <class T>
    static const char* ExpectedName() {
        if constexpr (std::is_same_v<T, bool>)
            return "boolean";
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return "int";
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return "long";
        else if constexpr (std::is_same_v<T, double>)
            return "double";
        else if constexpr (std::is_same_v<T, std::string>)
            return "java.lang.String";
        else if constexpr (std::is_same_v<T, Object>)
            return "an object";
        else
            static_assert(sizeof(T) == 0, "no Java type for T");
    }
};

}  // namespace dulcino::android
