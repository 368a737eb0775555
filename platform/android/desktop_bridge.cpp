// The desktop backend: a stand-in UI thread and the few Android classes the game calls.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

#include "platform/android/backends.h"
#include "platform/android/ui_thread.h"

namespace dulcino::android {
namespace {

// Serves Java-style class, field and method calls on the desktop from tables of values and
// lambdas, with no Java runtime behind them. The constructor fills the class table once; after
// that GetStaticValue, CallStaticValue and CallValue find a name through DesktopClass::Lookup, and
// the lambda found checks its arguments and answers with a Result. Toasts, clips and log lines
// from other threads are not delivered on the spot: they wait in one queue until the main thread
// calls DrainMainThread, which passes them to the host's sinks. Runnables go to a separate
// UiThread, and the toast calls succeed only there.
class DesktopBridge;
struct DesktopClass;

// Accepts() and CallValue() tell the bridge's own objects from foreign ObjectData by a
// dynamic_cast to this type, so anything made here must derive from it.
struct DesktopObject : ObjectData {
    explicit DesktopObject(std::shared_ptr<const DesktopClass> c) : cls(std::move(c)) {}
    // Defined further down, because DesktopClass is still incomplete here.
    const std::string& ClassName() const override;
    // Must not be null: ClassName(), Accepts() and CallValue() follow it unchecked. Sharing it
    // keeps the class alive for an object that outlasts the bridge.
    std::shared_ptr<const DesktopClass> cls;
};

struct JavaString final : DesktopObject {
    JavaString(std::shared_ptr<const DesktopClass> c, std::string t)
        : DesktopObject(std::move(c)), text(std::move(t)) {}
    // Text() reads strings through this virtual call, so it needs no cast to JavaString.
    std::optional<std::string> StringValue() const override { return text; }
    const std::string text;
};

// Holds what makeText was given until show() reads it. Nothing changes after construction, so it
// needs no lock.
struct ToastObject final : DesktopObject {
    ToastObject(std::shared_ptr<const DesktopClass> c, std::string t, std::int32_t d)
        : DesktopObject(std::move(c)), text(std::move(t)), duration(d) {}
    const std::string text;
    // Kept as the caller passed it; show() decides what it means.
    const std::int32_t duration;
};

struct ClipObject final : DesktopObject {
    ClipObject(std::shared_ptr<const DesktopClass> c, std::string l, std::string t)
        : DesktopObject(std::move(c)), label(std::move(l)), text(std::move(t)) {}
    const std::string label;
    const std::string text;
};

// There is one clipboard per bridge and its methods run on whichever thread calls them, hence the
// mutex.
struct ClipboardObject final : DesktopObject {
    using DesktopObject::DesktopObject;
    std::mutex mutex;
    // Guarded by mutex, and never set back to false. The clip's text is not kept here; it leaves
    // through QueueClip.
    bool hasClip = false;
};

using StaticFn = std::function<Result<Value>(DesktopBridge&, const Args&)>;
using MethodFn = std::function<Result<Value>(DesktopBridge&, const Object& self, const Args&)>;

// A class is a name, a link to its superclass and tables by member name. There are no overloads:
// one name maps to one lambda, which checks the argument list itself.
struct DesktopClass final : ClassData {
    const std::string& Name() const override { return name; }

    // The member pointer picks the table, so one walk serves fields, statics and methods. The
    // nearest class wins: "getSystemService" on an Activity misses in Activity's own table and is
    // found in Context's. Returns null when the chain ends, otherwise a pointer into the class's
    // own map.
    template <class Map>
    static auto Lookup(const DesktopClass* c, const Map DesktopClass::*map, std::string_view key) -> const
        typename Map::mapped_type* {
        for (; c; c = c->super.get()) {
            // std::less<> in the map types lets a string_view be looked up without building a
            // std::string.
            auto it = (c->*map).find(key);
            if (it != (c->*map).end()) return &it->second;
        }
        return nullptr;
    }
    // A class counts as its own kind: Activity is an Activity and a Context, but a Context is not
    // an Activity.
    bool IsA(std::string_view other) const {
        for (const DesktopClass* c = this; c; c = c->super.get())
            if (c->name == other) return true;
        return false;
    }

    std::string name;
    // Null at the top of a chain, which is what ends the walks above.
    std::shared_ptr<const DesktopClass> super;
    // Static fields only; subclasses see them through Lookup.
    std::map<std::string, Value, std::less<>> fields;
    std::map<std::string, StaticFn, std::less<>> statics;
    std::map<std::string, MethodFn, std::less<>> methods;
    // Not looked up in the superclass. Left empty, it makes NewObject refuse the class.
    StaticFn constructor;
};

const std::string& DesktopObject::ClassName() const {
    return cls->name;
}

// What a method accepts in one argument position.
enum class Param { kInt, kText, kContext, kClipData, kRunnable };

// Checks type only. Null passes for each kind except kInt, so a lambda that cannot work with null
// has to test for it after Matches().
bool Accepts(Param p, const Value& v) {
    const auto* o = std::get_if<Object>(&v);
    // Null comes in two forms: an empty Value and an Object handle that holds nothing.
    const bool null = std::holds_alternative<std::monostate>(v) || (o && !*o);
    auto objectOf = [&](std::string_view cls) {
        if (null) return true;  // Java lets null through to the method
        // An object of another bridge fails the cast and is refused, whatever its class name says.
        auto* d = o ? dynamic_cast<const DesktopObject*>(o->Data()) : nullptr;
        return d && d->cls->IsA(cls);
    };
    switch (p) {
        case Param::kInt:
            return std::holds_alternative<std::int32_t>(v);
        case Param::kText:
            // Text may arrive as a plain C++ string or as a String object; Text() reads both.
            return std::holds_alternative<std::string>(v) || objectOf("java.lang.String");
        case Param::kContext:
            return objectOf("android.content.Context");
        case Param::kClipData:
            return objectOf("android.content.ClipData");
        case Param::kRunnable:
            return null || std::holds_alternative<Runnable>(v);
    }
    return false;
}

// Comparing the sizes first keeps p from running past the end of params.
bool Matches(const Args& args, std::initializer_list<Param> params) {
    if (args.size() != params.size()) return false;
    auto p = params.begin();
    for (const Value& v : args)
        if (!Accepts(*p++, v)) return false;
    return true;
}

// Lists the argument types for error messages, separated by commas; no arguments give "()".
std::string Signature(const Args& args) {
    std::string s = "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + TypeName(args[i]);
    return s + ")";
}

// Uses the same two forms of null as Accepts(). Lambdas call it after Matches() to turn a null
// that was let through into a NullPointerException.
bool IsNull(const Value& v) {
    const auto* o = std::get_if<Object>(&v);
    return std::holds_alternative<std::monostate>(v) || (o && !*o);
}

// A CharSequence argument that Accepts() let through; null reads as empty.
std::string Text(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    // An object with no string value also reads as empty.
    if (const auto* o = std::get_if<Object>(&v); o && *o) return o->Data()->StringValue().value_or("");
    return {};
}

// Called without a value, it answers for void methods and for a null result.
Result<Value> Ok(Value v = {}) {
    return {Status::kOk, std::move(v), {}};
}

// Calls may come from the main thread or from a task on the UI thread. The class table is read
// without a lock, the outgoing queue is locked, and the sinks are used on the main thread alone.
class DesktopBridge final : public Bridge {
  public:
    explicit DesktopBridge(BridgeOptions options);
    ~DesktopBridge() override {
        ui_->Stop();
    }  // a running task may still call in: everything stays up until it ends

    // Callers that ask get the same answer as on a device, so they go on to use the bridge.
    bool OnAndroid() const override { return true; }
    Result<Class> FindClass(std::string_view name) override;
    Result<Object> NewObject(std::string_view className, const Args& args) override;
    void Log(int level, std::string line) override;
    void DrainMainThread() override;
    // Returns at once when called from a task. It does not deliver queued events; that still takes
    // DrainMainThread().
    void WaitForUiThread() override { ui_->WaitIdle(); }

    // For the class implementations.
    using Bridge::Fail;
    bool OnUiThread() const { return ui_->IsCurrent(); }
    // The task runs later on the UI thread, or not at all if the bridge is destroyed first.
    void Post(std::function<void()> task) { ui_->Post(std::move(task)); }
    void QueueToast(std::string text, double seconds) { Queue(ToastEvent{std::move(text), seconds}); }
    void QueueClip(std::string label, std::string text) {
        Queue(ClipEvent{std::move(label), std::move(text)});
    }
    // Throws std::out_of_range if the class was not defined before. Nothing checks that T fits the
    // class name, yet the lambdas static_cast on the strength of it: "android.widget.Toast" must
    // go with ToastObject, and so on.
    template <class T, class... A>
    Object Make(std::string_view cls, A&&... a) {
        return Object(std::make_shared<T>(classes_.at(std::string(cls)), std::forward<A>(a)...));
    }
    const Object& ApplicationContext() const { return application_; }
    const Object& Clipboard() const { return clipboard_; }

  protected:
    Result<Value> GetStaticValue(const Class& cls, std::string_view field) override;
    Result<Value> CallStaticValue(const Class& cls, std::string_view method, const Args& args) override;
    Result<Value> CallValue(const Object& self, std::string_view method, const Args& args) override;

  private:
    struct ToastEvent {
        std::string text;
        double seconds;
    };
    struct ClipEvent {
        std::string label, text;
    };
    struct LogEvent {
        int level;
        std::string line;
    };
    using Event = std::variant<ToastEvent, ClipEvent, LogEvent>;

    // May be called from any thread. All kinds of event share one queue, so a toast and a clip
    // come out in the order they went in.
    void Queue(Event e) {
        std::lock_guard lock(outMutex_);
        out_.push_back(std::move(e));
    }
    // The table stores the class as const; the pointer returned here is the one way to fill it in.
    // Defining a name again would replace the earlier class.
    std::shared_ptr<DesktopClass> Define(std::string name,
                                         std::shared_ptr<const DesktopClass> super = nullptr) {
        auto c = std::make_shared<DesktopClass>();
        // Copied, not moved, because the name is needed again as the map key.
        c->name = name;
        c->super = std::move(super);
        classes_[std::move(name)] = c;
        return c;
    }
    void DefineClasses();

    // Each sink may be empty, so it is tested before use.
    BridgeOptions sinks_;
    // The thread that constructs the bridge counts as the main thread from then on.
    const std::thread::id mainThread_ = std::this_thread::get_id();
    // Lookups from several threads take no lock, which holds only as long as nothing is added
    // after DefineClasses().
    std::map<std::string, std::shared_ptr<const DesktopClass>, std::less<>>
        classes_;  // fixed after construction
    Object activity_, application_, clipboard_;
    // Guards out_ and nothing else.
    std::mutex outMutex_;
    std::deque<Event> out_;
    // Declared last, so it is destroyed before the queue and the classes its tasks may use.
    std::unique_ptr<UiThread> ui_;
};

// Android shows a short toast for 2 s and a long one for 3.5 s.
constexpr std::int32_t kLengthShort = 0;
constexpr std::int32_t kLengthLong = 1;
constexpr double kShortSeconds = 2.0;
constexpr double kLongSeconds = 3.5;
// Used both as the value of CLIPBOARD_SERVICE and in getSystemService, so the two cannot drift
// apart.
constexpr const char* kClipboardService = "clipboard";
constexpr const char* kNotOnLooper =
    "java.lang.RuntimeException: Can't toast on a thread that has not called Looper.prepare()";

DesktopBridge::DesktopBridge(BridgeOptions options) : sinks_(std::move(options)) {
    // Must finish before the UI thread exists, since the table is filled without a lock.
    DefineClasses();
    ui_ = std::make_unique<UiThread>(
        [this](std::string what) { Log(kLogError, "Java bridge error: " + what); });
}

// The order matters. A superclass comes before its subclasses, String comes before the field that
// holds one, and the ready-made objects come last because Make() needs their classes.
void DesktopBridge::DefineClasses() {
    auto string = Define("java.lang.String");
    string->constructor = [](DesktopBridge& b, const Args& args) -> Result<Value> {
        if (args.empty()) return Ok(b.Make<JavaString>("java.lang.String", std::string()));
        // Tested before Matches(), so the next branch only meets String objects.
        if (args.size() == 1 && std::holds_alternative<std::string>(args[0]))
            return Ok(b.Make<JavaString>("java.lang.String", std::get<std::string>(args[0])));
        // Copies another String object. A null falls through to the NoSuchMethodError below.
        if (Matches(args, {Param::kText}) && !IsNull(args[0]))
            return Ok(b.Make<JavaString>("java.lang.String", Text(args[0])));
        return b.Fail<Value>("java.lang.NoSuchMethodError: no constructor of java.lang.String taking " +
                             Signature(args));
    };

    auto context = Define("android.content.Context");
    context->fields["CLIPBOARD_SERVICE"] =
        Make<JavaString>("java.lang.String", std::string(kClipboardService));
    // The receiver is ignored: an Activity and the Application both give the one application
    // object.
    context->methods["getApplicationContext"] = [](DesktopBridge& b, const Object&,
                                                   const Args& args) -> Result<Value> {
        if (!args.empty())
            return b.Fail<Value>("java.lang.NoSuchMethodError: no method \"getApplicationContext\" taking " +
                                 Signature(args));
        return Ok(b.ApplicationContext());
    };
    context->methods["getSystemService"] = [](DesktopBridge& b, const Object&,
                                              const Args& args) -> Result<Value> {
        if (!Matches(args, {Param::kText}))
            return b.Fail<Value>("java.lang.NoSuchMethodError: no method \"getSystemService\" taking " +
                                 Signature(args));
        // A null name is let through by Matches(), reads as empty and gets the null answer below.
        if (Text(args[0]) == kClipboardService) return Ok(b.Clipboard());
        return Ok();  // Android answers null for a service it does not have
    };
    // Adds nothing of its own; its methods are found in Context through the superclass link.
    Define("android.app.Application", context);

    auto activity = Define("android.app.Activity", context);
    activity->methods["runOnUiThread"] = [](DesktopBridge& b, const Object&,
                                            const Args& args) -> Result<Value> {
        if (!Matches(args, {Param::kRunnable}))
            return b.Fail<Value>("java.lang.NoSuchMethodError: no method \"runOnUiThread\" taking " +
                                 Signature(args));
        // Has to come before std::get<Runnable>, which would throw for a null.
        if (IsNull(args[0]))
            return b.Fail<Value>("java.lang.NullPointerException: runOnUiThread: the runnable is null");
        // Always queued, even from the UI thread itself: a task posted from a task runs after it.
        b.Post(std::get<Runnable>(args[0]).run);
        return Ok();
    };

    auto toast = Define("android.widget.Toast");
    toast->fields["LENGTH_SHORT"] = kLengthShort;
    toast->fields["LENGTH_LONG"] = kLengthLong;
    // Only builds the object; nothing is queued until show() is called on it.
    toast->statics["makeText"] = [](DesktopBridge& b, const Args& args) -> Result<Value> {
        if (!Matches(args, {Param::kContext, Param::kText, Param::kInt}))
            return b.Fail<Value>(
                "java.lang.NoSuchMethodError: no static method \"makeText\" in class "
                "android.widget.Toast taking " +
                Signature(args));
        // Toasts need the UI thread, so callers go through runOnUiThread. Wrong arguments are
        // reported first, on any thread.
        if (!b.OnUiThread()) return b.Fail<Value>(kNotOnLooper);
        // Only the context must be non-null; a null text becomes an empty toast.
        if (IsNull(args[0]))
            return b.Fail<Value>("java.lang.NullPointerException: makeText: the context is null");
        return Ok(
            b.Make<ToastObject>("android.widget.Toast", Text(args[1]), std::get<std::int32_t>(args[2])));
    };
    // Each call queues another event, so showing one toast twice delivers it twice.
    toast->methods["show"] = [](DesktopBridge& b, const Object& self, const Args& args) -> Result<Value> {
        if (!args.empty())
            return b.Fail<Value>(
                "java.lang.NoSuchMethodError: no method \"show\" in class android.widget.Toast taking " +
                Signature(args));
        if (!b.OnUiThread()) return b.Fail<Value>(kNotOnLooper);
        // Lookup finds this method only for Toast objects, and makeText creates those as
        // ToastObject.
        auto& t = static_cast<const ToastObject&>(*self.Data());
        // Only the value 1 means long. A duration of 7, like 0, gives 2.0 seconds.
        b.QueueToast(t.text, t.duration == kLengthLong ? kLongSeconds : kShortSeconds);
        return Ok();
    };

    auto clipData = Define("android.content.ClipData");
    // Works on any thread, and a null label or text becomes empty.
    clipData->statics["newPlainText"] = [](DesktopBridge& b, const Args& args) -> Result<Value> {
        if (!Matches(args, {Param::kText, Param::kText}))
            return b.Fail<Value>(
                "java.lang.NoSuchMethodError: no static method \"newPlainText\" in class "
                "android.content.ClipData taking " +
                Signature(args));
        return Ok(b.Make<ClipObject>("android.content.ClipData", Text(args[0]), Text(args[1])));
    };

    auto clipboard = Define("android.content.ClipboardManager");
    clipboard->methods["setPrimaryClip"] = [](DesktopBridge& b, const Object& self,
                                              const Args& args) -> Result<Value> {
        if (!Matches(args, {Param::kClipData}))
            return b.Fail<Value>(
                "java.lang.NoSuchMethodError: no method \"setPrimaryClip\" in class "
                "android.content.ClipboardManager taking " +
                Signature(args));
        // Without this test the dereference of the clip's data below would go through an empty
        // handle.
        if (IsNull(args[0]))
            return b.Fail<Value>("java.lang.NullPointerException: setPrimaryClip: the clip is null");
        auto& board = static_cast<ClipboardObject&>(*self.Data());
        auto& clip = static_cast<const ClipObject&>(*std::get<Object>(args[0]).Data());
        {
            // Released before QueueClip takes the queue's own lock, so the two are never held
            // together.
            std::lock_guard lock(board.mutex);
            board.hasClip = true;
        }
        b.QueueClip(clip.label, clip.text);
        return Ok();
    };
    clipboard->methods["hasPrimaryClip"] = [](DesktopBridge& b, const Object& self,
                                              const Args& args) -> Result<Value> {
        if (!args.empty())
            return b.Fail<Value>("java.lang.NoSuchMethodError: no method \"hasPrimaryClip\" taking " +
                                 Signature(args));
        // Tells whether a clip was ever set through this bridge. It can be true before the host's
        // sink has received the text, which waits for DrainMainThread().
        auto& board = static_cast<ClipboardObject&>(*self.Data());
        std::lock_guard lock(board.mutex);
        return Ok(board.hasClip);
    };

    auto player = Define(kPlayerClass);

    // The objects that exist from the start.
    activity_ = Make<DesktopObject>("android.app.Activity");
    application_ = Make<DesktopObject>("android.app.Application");
    clipboard_ = Make<ClipboardObject>("android.content.ClipboardManager");
    // The way in for callers: from this field they reach the activity, and through it the context
    // methods and runOnUiThread.
    player->fields["currentActivity"] = activity_;
}

// The name must match a defined one exactly. The handle returned shares ownership of the class.
Result<Class> DesktopBridge::FindClass(std::string_view name) {
    auto it = classes_.find(name);
    if (it == classes_.end()) return Fail<Class>("java.lang.ClassNotFoundException: " + std::string(name));
    return {Status::kOk, Class(it->second), {}};
}

Result<Object> DesktopBridge::NewObject(std::string_view className, const Args& args) {
    auto cls = FindClass(className);
    // Passes the status and message on unchanged, only in a result of another type.
    if (!cls) return {cls.status, Object(), std::move(cls.error)};
    // FindClass hands out nothing but DesktopClass, so no dynamic_cast is needed here.
    auto& c = static_cast<const DesktopClass&>(*cls.value.Data());
    // Only String has a constructor; toasts and clips come from their static methods.
    if (!c.constructor)
        return Fail<Object>("java.lang.InstantiationException: " + c.name +
                            " cannot be made from the bridge");
    auto r = c.constructor(*this, args);
    if (!r) return {r.status, Object(), std::move(r.error)};
    // A constructor lambda that succeeds must return an Object, or std::get throws.
    return {Status::kOk, std::get<Object>(r.value), {}};
}

Result<Value> DesktopBridge::GetStaticValue(const Class& cls, std::string_view field) {
    // An empty class handle gives a default result and adds no error of its own.
    if (!cls) return {};
    auto* c = dynamic_cast<const DesktopClass*>(cls.Data());
    if (!c)
        return Fail<Value>("java.lang.IllegalArgumentException: " + cls.Name() +
                           " is not a class of this bridge");
    if (auto* v = DesktopClass::Lookup(c, &DesktopClass::fields, field)) return Ok(*v);
    return Fail<Value>("java.lang.NoSuchFieldError: no static field \"" + std::string(field) +
                       "\" in class " + c->name);
}

Result<Value> DesktopBridge::CallStaticValue(const Class& cls, std::string_view method, const Args& args) {
    if (!cls) return {};
    auto* c = dynamic_cast<const DesktopClass*>(cls.Data());
    if (!c)
        return Fail<Value>("java.lang.IllegalArgumentException: " + cls.Name() +
                           " is not a class of this bridge");
    // The lambda runs at once on the caller's thread, with no bridge lock held.
    if (auto* fn = DesktopClass::Lookup(c, &DesktopClass::statics, method)) return (*fn)(*this, args);
    return Fail<Value>("java.lang.NoSuchMethodError: no static method \"" + std::string(method) +
                       "\" in class " + c->name);
}

Result<Value> DesktopBridge::CallValue(const Object& self, std::string_view method, const Args& args) {
    if (!self) return {};
    auto* o = dynamic_cast<const DesktopObject*>(self.Data());
    if (!o)
        return Fail<Value>("java.lang.IllegalArgumentException: " + self.ClassName() +
                           " is not an object of this bridge");
    // Starts at the object's own class, so a subclass's method would hide one of the same name
    // above it.
    if (auto* fn = DesktopClass::Lookup(o->cls.get(), &DesktopClass::methods, method))
        return (*fn)(*this, self, args);
    return Fail<Value>("java.lang.NoSuchMethodError: no method \"" + std::string(method) + "\" in class " +
                       o->cls->name);
}

// A line logged on the main thread goes straight to the sink, so it can appear before older lines
// from other threads that still wait in the queue.
void DesktopBridge::Log(int level, std::string line) {
    if (std::this_thread::get_id() != mainThread_) {
        Queue(LogEvent{level, std::move(line)});
    } else if (sinks_.log) {
        sinks_.log(level, std::move(line));
    }
}

void DesktopBridge::DrainMainThread() {
    if (std::this_thread::get_id() != mainThread_) return;  // the sinks belong to the main thread
    std::deque<Event> events;
    {
        std::lock_guard lock(outMutex_);
        // Swapping keeps the lock short and lets a sink call back into the bridge. Events queued
        // meanwhile wait for the next drain.
        events.swap(out_);
    }
    for (Event& e : events) {
        if (auto* t = std::get_if<ToastEvent>(&e)) {
            // Without a sink the event is dropped, not kept for later.
            if (sinks_.toast) sinks_.toast(std::move(t->text), t->seconds);
        } else if (auto* c = std::get_if<ClipEvent>(&e)) {
            if (sinks_.clipboard) sinks_.clipboard(std::move(c->label), std::move(c->text));
        } else if (auto* l = std::get_if<LogEvent>(&e)) {
            if (sinks_.log) sinks_.log(l->level, std::move(l->line));
        }
    }
}

}  // namespace

// Call it on the thread that will drain the events, since the constructor records that thread as
// the main one.
std::unique_ptr<Bridge> MakeDesktopBridge(BridgeOptions options) {
    return std::make_unique<DesktopBridge>(std::move(options));
}

}  // namespace dulcino::android
