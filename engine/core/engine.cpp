#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine_internal.h"
#include "engine/core/registry.h"

namespace dul {
namespace {
Engine* g_current = nullptr;
SceneBuilder* g_sceneBuilder = nullptr;  // set by the data layer as the program starts

SceneBuilder* Builder() {
    if (!g_sceneBuilder) LogError("no scene builder is linked into this program; nothing loads");
    return g_sceneBuilder;
}
}  // namespace

void EngineInternal::SetSceneBuilder(SceneBuilder* b) { g_sceneBuilder = b; }

void Platform::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Trace("url", url);
}

ProbeResult Platform::ProbeAddress(const std::string& url, double timeoutSeconds) {
    if (reachability) return reachability->Probe(url, timeoutSeconds);
    if (reachable) return {ProbeResult::Outcome::Reachable, ""};
    return {ProbeResult::Outcome::Unreachable, "no network"};
}

void Platform::Quit() {
    quitRequested = true;
    Trace("quit", "");
}

std::vector<void (*)()>& RunResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

void Engine::AddRunReset(void (*reset)()) { RunResets().push_back(reset); }

Engine::Engine() : platform_(std::make_unique<Platform>()), resources_(Resources::AssetRoot()),
      settings_(Settings::Current()) {
    if (!g_current) {
        ForgetLoggedOnce();
        for (auto* reset : RunResets()) reset();
    }
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Tear down while this engine is still current: components may reach it from OnDestroy.
    g_current = this;
    // Objects first (their OnDestroy may still use any service), then the services, newest first.
    auto roots = roots_;
    for (auto* r : roots) KillObject(r);
    for (auto& r : routines_)
        if (r.h) r.h.destroy();
    routines_.clear();
    invokes_.clear();
    invokeHeap_.clear();
    owned_.clear();
    dead_.clear();
    roots_.clear();
    while (!services_.empty()) {
        auto last = std::move(services_.back().object);
        services_.pop_back();
        last.reset();
    }
    systems_.clear();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }

// ---- screen and canvas

float Engine::CanvasScale() const {
    Vec2 s = platform_->ScreenSize();
    float k = std::min(s.x / kReferenceWidth, s.y / kReferenceHeight);
    return k > 0 ? k : 1.f;
}
Vec2 Engine::CanvasSize() const {
    Vec2 s = platform_->ScreenSize();
    float k = CanvasScale();
    return {s.x / k, s.y / k};
}
Vec2 Engine::ScreenToWorld(Vec2 px) const {
    Vec2 s = platform_->ScreenSize(), c = ViewCentre();
    float k = CanvasScale();
    return {c.x + (px.x - s.x * 0.5f) / k, c.y + (px.y - s.y * 0.5f) / k};
}
Vec2 Engine::WorldToScreen(Vec2 w) const {
    Vec2 s = platform_->ScreenSize(), c = ViewCentre();
    float k = CanvasScale();
    return {(w.x - c.x) * k + s.x * 0.5f, (w.y - c.y) * k + s.y * 0.5f};
}

Component* Engine::MainCamera() const {
    Component* first = nullptr;
    for (auto& r : cameras_) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Engine::ViewCentre() const {
    Component* c = MainCamera();
    return c ? c->gameObject()->position().xy() : Vec2{0, 0};
}

bool Engine::KeyDownThisFrame(Key k) const {
    for (auto& e : frameInput_)
        if (e.type == InputEvent::Type::KeyDown && e.key == k) return true;
    return false;
}

bool Engine::ConsumeKeyDown(Key k) {
    auto it = std::find_if(frameInput_.begin(), frameInput_.end(),
                           [k](const InputEvent& e) { return e.type == InputEvent::Type::KeyDown && e.key == k; });
    if (it == frameInput_.end()) return false;
    frameInput_.erase(it);
    return true;
}

// ---- frame

void Engine::Step(double dt) {
    Engine* saved = g_current;
    g_current = this;
    ++walkDepth_;
    if (dt < 0) dt = 0;
    frameInput_.swap(pendingInput_);
    pendingInput_.clear();
    for (auto& e : frameInput_) {
        if (e.type == InputEvent::Type::Down) pointerDown_ = true;
        if (e.type == InputEvent::Type::Up) pointerDown_ = false;
        if (e.type != InputEvent::Type::KeyDown) pointerPos_ = e.position;
    }
    time_.frameStart = time_.time;
    time_.unscaledFrameStart = time_.unscaledTime;
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.frameCount++;
    Vec2 cs = CanvasSize();
    for (auto* r : roots_)
        if (r->isCanvas) r->canvasSize = cs;

    RunStarts();
    RunPhase(Phase::Input);
    RunPhase(Phase::PreUpdate);
    RunUpdates();
    RunRoutines(false);
    RunInvokes();
    RunPhase(Phase::Animate);
    RunPhase(Phase::PostUpdate);
    RunPhase(Phase::Physics);
    RunPhase(Phase::Layout);
    RunPhase(Phase::Draw);
    RunRoutines(true);
    RunPhase(Phase::EndOfFrame);
    --walkDepth_;
    if (!InFrame()) dead_.clear();
    FlushDestroys();
    DoPendingLoad();
    g_current = saved;
}

void Engine::RunPhase(Phase p) {
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].phase == p) {
            auto f = systems_[i].f;  // a system may add or remove systems
            f();
        }
}

int Engine::AddSystem(Phase phase, std::function<void()> f) {
    systems_.push_back({nextSystem_, phase, std::move(f)});
    return nextSystem_++;
}
void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

// ---- update order

void Engine::JoinOrder(Component* c) {
    structureChanged_ = true;
    if (c->orderPendingAt_ >= 0) return;
    c->orderPendingAt_ = int(orderPending_.size());
    orderPending_.push_back(c);
}

void Engine::LeaveOrder(Component* c) {
    if (c->orderAt_ >= 0) {
        order_[size_t(c->orderAt_)] = nullptr;
        c->orderAt_ = -1;
        ++orderHoles_;
    }
    if (c->orderPendingAt_ >= 0) {
        orderPending_[size_t(c->orderPendingAt_)] = nullptr;
        c->orderPendingAt_ = -1;
    }
}

void Engine::OnMoved(GameObject* go) {
    // Its components (and its children's) take their places again at the next merge; until then
    // a walk of the order already under way still finds them where they were.
    structureChanged_ = true;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyed_) continue;
        for (auto& c : g->components_)
            if (!c->dying_) JoinOrder(c.get());
        stack.insert(stack.end(), g->children_.begin(), g->children_.end());
    }
}

size_t Engine::SiblingIndex(const GameObject* g) const {
    const auto& list = g->parent_ ? g->parent_->children_ : roots_;
    if (g->siblingAt_ < list.size() && list[g->siblingAt_] == g) return g->siblingAt_;
    // Out of date: the list changed since. Numbering it all at once keeps a merge linear.
    size_t found = SIZE_MAX;
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->siblingAt_ = i;
        if (list[i] == g) found = i;
    }
    return found;
}

bool Engine::PrecedesInHierarchy(const GameObject* a, const GameObject* b) const {
    // Hierarchy order: an object before its children, children in their order, roots in theirs.
    int da = 0, db = 0;
    for (const GameObject* g = a->parent_; g; g = g->parent_) ++da;
    for (const GameObject* g = b->parent_; g; g = g->parent_) ++db;
    for (; da > db; --da)
        if ((a = a->parent_) == b) return false;
    for (; db > da; --db)
        if ((b = b->parent_) == a) return true;
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    return SiblingIndex(a) < SiblingIndex(b);
}

bool Engine::RunsBefore(const Component* a, const Component* b) const {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    if (oa != ob) return oa < ob;
    if (a->owner_ != b->owner_) return PrecedesInHierarchy(a->owner_, b->owner_);
    for (auto& c : a->owner_->components_) {
        if (c.get() == a) return true;
        if (c.get() == b) return false;
    }
    return false;
}

void Engine::RefreshOrder() {
    structureChanged_ = false;
    if (orderPending_.empty() && orderHoles_ == 0) return;
    std::vector<Component*> joining;
    joining.reserve(orderPending_.size());
    for (Component* c : orderPending_) {
        if (!c) continue;
        c->orderPendingAt_ = -1;
        // Moved: it leaves its old place. Only objects in the hierarchy have a place at all.
        LeaveOrder(c);
        if (c->owner_ && !c->owner_->destroyed_ && SiblingIndex(c->owner_->root()) != SIZE_MAX) joining.push_back(c);
    }
    orderPending_.clear();
    if (orderHoles_ > 0) {
        size_t kept = 0;
        for (Component* c : order_)
            if (c) {
                c->orderAt_ = int(kept);
                order_[kept++] = c;
            }
        order_.resize(kept);
        orderHoles_ = 0;
    }
    if (joining.empty()) return;
    auto before = [this](const Component* a, const Component* b) { return RunsBefore(a, b); };
    std::sort(joining.begin(), joining.end(), before);
    // Each newcomer's place among the others, then one pass from the back moves everything once.
    std::vector<size_t> at(joining.size());
    size_t from = 0;
    for (size_t i = 0; i < joining.size(); ++i) {
        from = size_t(std::upper_bound(order_.begin() + ptrdiff_t(from), order_.end(), joining[i], before) - order_.begin());
        at[i] = from;
    }
    size_t old = order_.size();
    order_.resize(old + joining.size());
    size_t src = old, dst = order_.size();
    for (size_t i = joining.size(); i-- > 0;) {
        while (src > at[i]) {
            order_[--dst] = order_[--src];
            order_[dst]->orderAt_ = int(dst);
        }
        order_[--dst] = joining[i];
        joining[i]->orderAt_ = int(dst);
    }
}

void Engine::RunStarts() {
    RefreshOrder();
    // A Start may create objects whose own Start must also run before their first frame.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (size_t i = 0; i < order_.size(); ++i) {
            Component* c = order_[i];
            if (!c || c->started_ || c->dying_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            any = true;
            c->Start();
        }
        if (!any || !structureChanged_) break;
        RefreshOrder();
    }
}

void Engine::RunUpdates() {
    RefreshOrder();
    // Components added during the updates start next frame; the list keeps this frame's set.
    for (size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c && c->started_ && !c->dying_ && c->isActiveAndEnabled()) c->Update();
    }
}

// ---- lifecycle

void Engine::CallAwake(Component* c) {
    if (c->awoken_ || c->dying_) return;
    c->awoken_ = true;
    c->Awake();
}

void Engine::CallOnEnable(Component* c) {
    if (c->enabledCalled_ || c->dying_ || !c->enabled_) return;
    c->enabledCalled_ = true;
    c->OnEnable();
}

void Engine::OnComponentAdded(Component* c) {
    JoinOrder(c);
    if (loadDepth_ > 0) return;  // the loader wakes a whole file at once, after its fields are set
    if (c->gameObject()->activeInHierarchy()) {
        CallAwake(c);
        CallOnEnable(c);
    }
}

void Engine::AwakeTree(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Awake for the whole tree first, then OnEnable, per object in hierarchy order.
    std::vector<Component*> comps;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->active_) return;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (auto* ch : g->children_) walk(ch);
    };
    walk(go);
    std::stable_sort(comps.begin(), comps.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (auto* c : comps) {
        if (!c->enabled_) continue;
        CallAwake(c);
        CallOnEnable(c);
    }
}

void Engine::OnActivated(GameObject* go) {
    structureChanged_ = true;
    AwakeTree(go);
}

void Engine::OnDeactivated(GameObject* go) {
    // Routines of a deactivated object stop, as on the platforms the game was made for.
    // Index loops: an OnDisable may add components or move children.
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopRoutines(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < g->children_.size(); ++i)
            if (GameObject* ch = g->children_[i]; ch->active_) walk(ch);
    };
    walk(go);
}

// ---- objects

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    owned_.push_back(std::make_unique<GameObject>(name));
    GameObject* g = owned_.back().get();
    g->ownedAt_ = owned_.size() - 1;
    g->engine_ = this;
    if (parent) {
        g->parent_ = parent;
        parent->children_.push_back(g);
    } else {
        roots_.push_back(g);
    }
    structureChanged_ = true;
    return g;
}

void Engine::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    pendingDestroy_.push_back(Ref<GameObject>(go));
}

void Engine::Destroy(Component* c) {
    if (!c || c->dying_) return;
    pendingDestroyComponents_.push_back(Ref<Component>(c));
}

void Engine::DontDestroyOnLoad(GameObject* go, bool keepLocalPlacement) {
    if (!go) return;
    if (go->parent_) go->SetParent(nullptr, !keepLocalPlacement);
    go->dontDestroyOnLoad = true;
}

void Engine::KillObject(GameObject* go) {
    if (go->destroyed_) return;
    // Children first see their OnDestroy, then the parent; every handle dies at once.
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        all.push_back(g);
        for (auto* ch : g->children_)
            if (!ch->destroyed_) walk(ch);  // one gone earlier in this flush is still listed
    };
    walk(go);
    for (auto* g : all) g->destroyed_ = true;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        for (size_t i = 0; i < g->components_.size(); ++i) {  // an OnDestroy may add components
            Component* c = g->components_[i].get();
            StopRoutines(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            Retire(c);
        }
    }
    if (batchDetach_) {
        detachFrom_.push_back(go->parent_);  // its list is tidied when the flush ends
        go->parent_ = nullptr;
    } else {
        go->DetachFromParent();
    }
    for (auto* g : all) g->ReleaseHandles();
    // During a walk the memory stays until the walk is over: the frame may still hold pointers to
    // these objects and components (the update list, an event being sent, a running routine).
    // Each leaves the owned list in constant time: the last one takes its place.
    for (GameObject* g : all) {
        size_t at = g->ownedAt_;
        if (at >= owned_.size() || owned_[at].get() != g) continue;
        dead_.push_back(std::move(owned_[at]));
        if (at + 1 != owned_.size()) {
            owned_[at] = std::move(owned_.back());
            owned_[at]->ownedAt_ = at;
        }
        owned_.pop_back();
    }
    structureChanged_ = true;
    // Lists still naming batch-destroyed objects are tidied first, then their memory goes.
    if (!InFrame() && !batchDetach_) dead_.clear();
}

void Engine::FinishDetaching() {
    std::sort(detachFrom_.begin(), detachFrom_.end());
    detachFrom_.erase(std::unique(detachFrom_.begin(), detachFrom_.end()), detachFrom_.end());
    auto gone = [](GameObject* g) { return g->destroyed_; };
    for (GameObject* parent : detachFrom_) {
        if (!parent) {
            std::erase_if(roots_, gone);
            continue;
        }
        // A parent destroyed in the same flush was tidied with its own parent's list.
        if (parent->destroyed_) continue;
        std::erase_if(parent->children_, gone);
    }
    detachFrom_.clear();
    if (!InFrame()) dead_.clear();
}

void Engine::DestroyImmediate(GameObject* go) {
    if (go) KillObject(go);
}

bool Engine::DestroyPending(const GameObject* go) const {
    if (!go || pendingDestroy_.empty()) return false;
    for (auto& r : pendingDestroy_)
        if (GameObject* g = r.get(); g && go->IsChildOf(g)) return true;
    return false;
}

void Engine::FlushDestroys() {
    batchDetach_ = true;
    struct Tidy {
        Engine& e;
        ~Tidy() {
            e.batchDetach_ = false;
            e.FinishDetaching();
        }
    } tidy{*this};
    // A destroy requested from OnDestroy joins this flush.
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) KillObject(g);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->dying_) continue;
            GameObject* g = c->owner_;
            StopRoutines(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            Retire(c);
            std::erase_if(g->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            structureChanged_ = true;
        }
    }
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& f) const {
    struct Walking {
        int& depth;
        explicit Walking(int& d) : depth(d) { ++depth; }
        ~Walking() { --depth; }
    } walking(walkDepth_);
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (g->destroyed_) return;
        f(g);
        for (size_t i = 0; i < g->children_.size(); ++i) walk(g->children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(roots_[i]);
}

GameObject* Engine::Find(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
        auto slash = name.find('/');
        std::string first = name.substr(0, slash);
        for (auto* r : roots_)
            if (r->name == first && !r->destroyed_ && r->activeInHierarchy())
                if (auto* g = r->Find(name.substr(slash + 1)); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    return FirstObject([&](GameObject* g) { return g->name == name && g->activeInHierarchy(); });
}

GameObject* Engine::FirstObject(const std::function<bool(GameObject*)>& match) const {
    struct Walking {
        int& depth;
        explicit Walking(int& d) : depth(d) { ++depth; }
        ~Walking() { --depth; }
    } walking(walkDepth_);
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* g) -> GameObject* {
        if (g->destroyed_) return nullptr;
        if (match(g)) return g;
        for (size_t i = 0; i < g->children_.size(); ++i)
            if (GameObject* f = walk(g->children_[i])) return f;
        return nullptr;
    };
    for (size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* f = walk(roots_[i])) return f;
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    return FirstObject([&](GameObject* g) { return g->tag == tag && g->activeInHierarchy(); });
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* g) {
        if (g->tag == tag && g->activeInHierarchy()) out.push_back(g);
    });
    return out;
}

// ---- delayed calls

namespace {
// Binary heaps of timer keys, the earliest moment first, then the earliest asked for. Written out
// so the shipped build, made for size, keeps them as tight loops.
template <class Key>
bool Earlier(const Key& a, const Key& b) { return a.at < b.at || (a.at == b.at && a.seq < b.seq); }
template <class Key>
void SiftDown(std::vector<Key>& heap, size_t i) {
    size_t n = heap.size();
    Key k = heap[i];
    for (size_t child; (child = 2 * i + 1) < n; i = child) {
        if (child + 1 < n && Earlier(heap[child + 1], heap[child])) ++child;
        if (!Earlier(heap[child], k)) break;
        heap[i] = heap[child];
    }
    heap[i] = k;
}
template <class Key>
void PushKey(std::vector<Key>& heap, const Key& k) {
    size_t i = heap.size();
    heap.push_back(k);
    while (i > 0) {
        size_t up = (i - 1) / 2;
        if (!Earlier(k, heap[up])) break;
        heap[i] = heap[up];
        i = up;
    }
    heap[i] = k;
}
template <class Key>
Key PopKey(std::vector<Key>& heap) {
    // The hole at the top goes down to a leaf by the earlier child, and the last key climbs back
    // from there: one comparison a level on the way down, and the last key rarely climbs far.
    Key top = heap.front();
    Key last = heap.back();
    heap.pop_back();
    size_t n = heap.size();
    if (n == 0) return top;
    size_t i = 0;
    for (size_t child; (child = 2 * i + 1) < n; i = child) {
        if (child + 1 < n && Earlier(heap[child + 1], heap[child])) ++child;
        heap[i] = heap[child];
    }
    while (i > 0) {
        size_t up = (i - 1) / 2;
        if (!Earlier(last, heap[up])) break;
        heap[i] = heap[up];
        i = up;
    }
    heap[i] = last;
    return top;
}
template <class Key>
void MakeHeap(std::vector<Key>& heap) {
    for (size_t i = heap.size() / 2; i-- > 0;) SiftDown(heap, i);
}
}  // namespace

void Engine::ScheduleInvoke(Component* c, const std::string& method, double delay, double rate) {
    if (!c || c->dying_) return;  // a component that is going gets no more calls
    const TypeInfo* t = c->type();
    if (!t || !t->FindMethod(method)) {
        LogError(Format("Invoke: %s has no operation \"%s\"", c->TypeName().c_str(), method.c_str()));
        return;
    }
    uint32_t slot;
    if (!invokeFree_.empty()) {
        slot = invokeFree_.back();
        invokeFree_.pop_back();
    } else {
        slot = uint32_t(invokes_.size());
        invokes_.emplace_back();
    }
    InvokeEntry& e = invokes_[slot];
    e.target = Ref<Component>(c);
    e.method = method;
    e.at = LogicalTime() + std::max(0.0, delay);
    e.rate = rate;
    e.seq = invokeSeq_++;
    e.live = true;
    LinkInvoke(slot, c);
    ++invokeCount_;
    PushKey(invokeHeap_, TimerKey{e.at, e.seq, slot, 0});
}

void Engine::LinkInvoke(uint32_t slot, Component* c) {
    InvokeEntry& e = invokes_[slot];
    e.ownerPtr = c;
    e.prevOwn = -1;
    e.nextOwn = c->invokeHead_;
    if (c->invokeHead_ >= 0) invokes_[size_t(c->invokeHead_)].prevOwn = int(slot);
    c->invokeHead_ = int(slot);
}

void Engine::FreeInvoke(uint32_t slot) {
    InvokeEntry& e = invokes_[slot];
    if (!e.live) return;
    // Its component's list, unless the component is gone (then nothing walks that list again).
    if (e.target.get()) {
        if (e.prevOwn >= 0) invokes_[size_t(e.prevOwn)].nextOwn = e.nextOwn;
        else e.ownerPtr->invokeHead_ = e.nextOwn;
        if (e.nextOwn >= 0) invokes_[size_t(e.nextOwn)].prevOwn = e.prevOwn;
    }
    e.live = false;
    e.target.reset();
    e.ownerPtr = nullptr;
    e.prevOwn = e.nextOwn = -1;
    e.method.clear();
    invokeFree_.push_back(slot);
    --invokeCount_;
}

void Engine::CompactInvokes() {
    // Keys of cancelled calls are dropped when they come up; many of them at once are dropped now.
    if (invokeHeap_.size() <= 2 * invokeCount_ + 64) return;
    std::erase_if(invokeHeap_, [this](const TimerKey& k) { return !invokes_[k.slot].live || invokes_[k.slot].seq != k.seq; });
    MakeHeap(invokeHeap_);
}

void Engine::CancelInvoke(Component* c, const std::string& method) {
    if (!c) return;
    for (int i = c->invokeHead_; i >= 0;) {
        int next = invokes_[size_t(i)].nextOwn;
        if (method.empty() || invokes_[size_t(i)].method == method) FreeInvoke(uint32_t(i));
        i = next;
    }
    CompactInvokes();
}

bool Engine::IsInvoking(const Component* c, const std::string& method) const {
    if (!c) return false;
    for (int i = c->invokeHead_; i >= 0; i = invokes_[size_t(i)].nextOwn)
        if (method.empty() || invokes_[size_t(i)].method == method) return true;
    return false;
}

void Engine::Retire(Component* c) {
    c->dying_ = true;
    LeaveOrder(c);
    if (c->invokeHead_ >= 0) CancelInvoke(c, "");
    StopRoutines(c);  // one its OnDisable or OnDestroy started
}

void Engine::RunInvokes() {
    // Due calls run in time order; one long frame runs each repeat it crossed.
    constexpr double kEps = 1e-5;  // delays arrive as floats
    for (int guard = 0; guard < 100000; ++guard) {
        while (!invokeHeap_.empty()) {
            const TimerKey& k = invokeHeap_.front();
            if (invokes_[k.slot].live && invokes_[k.slot].seq == k.seq) break;
            PopKey(invokeHeap_);
        }
        if (invokeHeap_.empty() || invokeHeap_.front().at > time_.time + kEps) return;
        uint32_t slot = PopKey(invokeHeap_).slot;
        InvokeEntry& e = invokes_[slot];
        Component* c = e.target.get();
        if (!c) {  // its component is gone
            FreeInvoke(slot);
            continue;
        }
        double at = e.at;
        // Looked up before the call's place is freed or moved (a call may ask for more calls).
        const TypeInfo* t = c->type();
        const MethodInfo* m = t ? t->FindMethod(e.method) : nullptr;
        if (e.rate > 0) {
            e.at += e.rate;
            e.seq = invokeSeq_++;
            PushKey(invokeHeap_, TimerKey{e.at, e.seq, slot, 0});
        } else {
            FreeInvoke(slot);
        }
        if (c->dying_ || !m) continue;
        LogicalTimeScope scope(*this, at);
        m->call(c, Value{});
    }
}

// ---- routines

void Engine::StartRoutine(Component* c, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return;
    if (!c || c->dying_ || !c->gameObject()->activeInHierarchy()) {
        h.destroy();
        return;
    }
    h.promise().gameClock = LogicalTime();
    h.promise().realClock = time_.unscaledTime;
    uint32_t slot;
    if (!routineFree_.empty()) {
        slot = routineFree_.back();
        routineFree_.pop_back();
    } else {
        slot = uint32_t(routines_.size());
        routines_.emplace_back();
    }
    RoutineEntry& e = routines_[slot];
    e.owner = Ref<Component>(c);
    e.ownerPtr = c;
    e.h = h;
    e.seq = routineSeq_++;
    e.prevOwn = -1;
    e.nextOwn = c->routineHead_;
    if (c->routineHead_ >= 0) routines_[size_t(c->routineHead_)].prevOwn = int(slot);
    c->routineHead_ = int(slot);
    ++routineCount_;
    Resume(slot);
}

void Engine::FreeRoutine(uint32_t slot) {
    RoutineEntry& e = routines_[slot];
    // Its owner's list, unless the owner is gone (then nothing walks that list again).
    if (e.owner.get()) {
        if (e.prevOwn >= 0) routines_[size_t(e.prevOwn)].nextOwn = e.nextOwn;
        else e.ownerPtr->routineHead_ = e.nextOwn;
        if (e.nextOwn >= 0) routines_[size_t(e.nextOwn)].prevOwn = e.prevOwn;
    }
    e.owner.reset();
    e.ownerPtr = nullptr;
    e.h = {};
    e.prevOwn = e.nextOwn = -1;
    ++e.stamp;  // its keys go stale
    routineFree_.push_back(slot);
    --routineCount_;
}

void Engine::Resume(uint32_t slot) {
    Routine::Handle h = routines_[slot].h;
    h.promise().mode = Routine::promise_type::Mode::Running;
    h.promise().running = true;
    {
        LogicalTimeScope scope(*this, std::min(h.promise().gameClock, time_.time));
        h.resume();
    }
    h.promise().running = false;
    if (h.promise().stopped) {  // its owner went (or was switched off) while it ran; now it may go
        h.destroy();             // (its slot was freed then)
        return;
    }
    auto& p = h.promise();
    if (p.mode == Routine::promise_type::Mode::NextFrame) p.wakeFrame = time_.frameCount + 1;
    if (p.mode == Routine::promise_type::Mode::Done) {
        FreeRoutine(slot);
        h.destroy();
        return;
    }
    FileRoutine(slot);
}

void Engine::FileRoutine(uint32_t slot) {
    using Mode = Routine::promise_type::Mode;
    constexpr double kEps = 1e-5;  // delays arrive as floats
    RoutineEntry& e = routines_[slot];
    auto& p = e.h.promise();
    TimerKey k{0, e.seq, slot, ++e.stamp};
    // During a frame's pass, a wait that is already over is resumed in that same pass, at the
    // moment it stands for (timed waits) or at the frame's time (real-time ones).
    switch (p.mode) {
        case Mode::Timed:
            k.at = p.wakeAt;  // one already over is taken from there by a frame's pass
            PushKey(timedWaits_, k);
            break;
        case Mode::Unscaled:
            if (routinePass_ == RoutinePass::Frame && p.wakeAt <= time_.unscaledTime + kEps) {
                k.at = time_.time;
                PushKey(dueRoutines_, k);
            } else {
                k.at = p.wakeAt;
                PushKey(realWaits_, k);
            }
            break;
        case Mode::NextFrame:
            nextFrameWaits_.push_back(k);
            break;
        case Mode::EndOfFrame:
            // Asked for at the end of a frame: the end of the next one.
            endOfFrameWaits_.push_back(k);
            break;
        default:  // not waiting on anything the engine wakes
            break;
    }
}

void Engine::StopRoutines(Component* c) {
    if (!c || c->routineHead_ < 0) return;
    std::vector<Routine::Handle> gone;
    while (c->routineHead_ >= 0) {
        uint32_t slot = uint32_t(c->routineHead_);
        gone.push_back(routines_[slot].h);
        FreeRoutine(slot);
    }
    // The list runs newest first; they go in the order they started.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        Routine::Handle h = *it;
        // A routine that stops its own owner is still on the stack: it goes when it suspends.
        if (h.promise().running) h.promise().stopped = true;
        else h.destroy();
    }
}

void Engine::RunRoutines(bool endOfFrame) {
    using Mode = Routine::promise_type::Mode;
    constexpr double kEps = 1e-5;  // delays arrive as floats
    // Due routines come from two heaps: game-clock waits (only in a frame's pass), and
    // `dueRoutines_`, what else is due (at the frame's time). Earliest first, so chained waits
    // inside one long frame keep their order; at the same moment, the one started first.
    dueRoutines_.clear();
    if (endOfFrame) {
        for (TimerKey k : endOfFrameWaits_)
            if (RoutineKeyLive(k)) {
                k.at = time_.time;
                dueRoutines_.push_back(k);
            }
        endOfFrameWaits_.clear();
    } else {
        while (!realWaits_.empty() && realWaits_.front().at <= time_.unscaledTime + kEps) {
            TimerKey k = PopKey(realWaits_);
            k.at = time_.time;
            if (RoutineKeyLive(k)) dueRoutines_.push_back(k);
        }
        size_t kept = 0;
        for (TimerKey k : nextFrameWaits_) {
            if (!RoutineKeyLive(k)) continue;
            if (routines_[k.slot].h.promise().wakeFrame > time_.frameCount) {
                nextFrameWaits_[kept++] = k;
                continue;
            }
            k.at = time_.time;
            dueRoutines_.push_back(k);
        }
        nextFrameWaits_.resize(kept);
        // Keys of routines stopped while they waited: dropped when many.
        for (auto* heap : {&timedWaits_, &realWaits_})
            if (heap->size() > 2 * routineCount_ + 64) {
                std::erase_if(*heap, [this](const TimerKey& k) { return !RoutineKeyLive(k); });
                MakeHeap(*heap);
            }
    }
    MakeHeap(dueRoutines_);
    routinePass_ = endOfFrame ? RoutinePass::EndOfFrame : RoutinePass::Frame;
    for (int guard = 0; guard < 100000; ++guard) {
        TimerKey k;
        bool timed = false;
        if (!endOfFrame) {
            // Keys of stopped routines go here only when due; compaction takes the rest.
            auto due = [&] { return !timedWaits_.empty() && timedWaits_.front().at <= time_.time + kEps; };
            while (due() && !RoutineKeyLive(timedWaits_.front())) PopKey(timedWaits_);
            timed = due() && (dueRoutines_.empty() || Earlier(timedWaits_.front(), dueRoutines_.front()));
        }
        if (timed) k = PopKey(timedWaits_);
        else if (!dueRoutines_.empty()) k = PopKey(dueRoutines_);
        else break;
        if (!RoutineKeyLive(k)) continue;
        RoutineEntry& e = routines_[k.slot];
        Component* owner = e.owner.get();
        if (!owner || owner->dying_) {
            Routine::Handle h = e.h;
            FreeRoutine(k.slot);
            h.destroy();
            continue;
        }
        auto& p = e.h.promise();
        if (p.mode == Mode::Timed) {
            p.gameClock = p.wakeAt;
            p.realClock = time_.unscaledTime;
        } else if (p.mode == Mode::Unscaled) {
            p.realClock = p.wakeAt;
            p.gameClock = time_.time;
        } else {
            p.gameClock = time_.time;
            p.realClock = time_.unscaledTime;
        }
        Resume(k.slot);
    }
    routinePass_ = RoutinePass::None;
    // Left over by the guard: they wait where they waited.
    if (dueRoutines_.empty()) return;
    std::vector<TimerKey> left;
    left.swap(dueRoutines_);
    for (const TimerKey& k : left)
        if (RoutineKeyLive(k)) FileRoutine(k.slot);
}

// ---- scenes

bool Engine::LoadSceneListFile(const std::string& file) {
    std::string text, why;
    if (!ReadDataFile(file, text, &why)) {
        LogError(Format("scene list %s is missing (%s)", file.c_str(), why.c_str()));
        return false;
    }
    nlohmann::json j;
    if (!ParseJsonText(text, j, why)) {
        LogError(Format("scene list %s is broken: %s", file.c_str(), why.c_str()));
        return false;
    }
    const nlohmann::json* list = j.is_object() && j.contains("scenes") ? &j["scenes"] : nullptr;
    if (!list || !list->is_array() ||
        !std::all_of(list->begin(), list->end(), [](const nlohmann::json& n) { return n.is_string(); })) {
        LogError(Format("scene list %s is broken: it needs \"scenes\", a list of scene names", file.c_str()));
        return false;
    }
    sceneList_ = list->get<std::vector<std::string>>();
    return true;
}

void Engine::LoadScene(const std::string& name) {
    // Several requests in one frame: the last one is the scene that opens.
    pendingScene_ = name;
    pendingIsJson_ = false;
}

void Engine::LoadSceneJson(const std::string& name, const nlohmann::json& data) {
    pendingScene_ = name;
    pendingSceneJson_ = std::make_unique<nlohmann::json>(data);
    pendingIsJson_ = true;
}

void Engine::DoPendingLoad() {
    if (pendingScene_.empty()) return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    if (pendingIsJson_) {
        nlohmann::json data = std::move(*pendingSceneJson_);
        pendingSceneJson_.reset();
        pendingIsJson_ = false;
        if (SceneBuilder* b = Builder()) b->LoadScene(*this, name, data, "<" + name + ">");
    } else {
        LoadSceneNow(name);
    }
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::string file = Resources::AssetPath("scenes/" + name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        LogError(Format("unknown scene \"%s\" (no %s); staying in \"%s\"", name.c_str(), file.c_str(),
                        activeScene_.c_str()));
        return false;
    }
    if (InFrame()) {
        LogWarning(Format("LoadSceneNow(\"%s\") during a frame: the scene opens at the end of the frame instead",
                          name.c_str()));
        LoadScene(name);
        return true;
    }
    SceneBuilder* b = Builder();
    return b && b->LoadSceneFile(*this, name, file);
}

void Engine::FinishSceneLoad(const std::string& name) {
    activeScene_ = name;
    time_.sceneLoadTime = time_.time;
    Trace("scene", name);
    auto listeners = sceneLoaded_;
    for (auto& l : listeners) l.f(name);
}

void Engine::UnloadScene() {
    // Everything but the objects marked to survive goes, right now.
    auto roots = roots_;
    for (auto* r : roots)
        if (!r->dontDestroyOnLoad) KillObject(r);
    pendingDestroy_.clear();
    pendingDestroyComponents_.clear();
}

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> f) {
    sceneLoaded_.push_back({nextListener_, std::move(f)});
    return nextListener_++;
}
void Engine::RemoveSceneLoadedListener(int id) {
    std::erase_if(sceneLoaded_, [id](const SceneLoadedListener& l) { return l.id == id; });
}

GameObject* Engine::Instantiate(const PrefabPtr& prefab, GameObject* parent) {
    if (!prefab) return nullptr;
    return InstantiateJson(*prefab->data, parent, Resources::AssetPath("Resources/" + prefab->path + ".json"));
}

GameObject* Engine::Clone(GameObject* original, GameObject* parent, bool keepLocalPlacement) {
    if (!original || original->destroyed_) {
        LogError("Clone: the original is gone; nothing is copied");
        return nullptr;
    }
    if (parent && parent->destroyed_) {
        LogError(Format("Clone(\"%s\"): the parent is gone; nothing is copied", original->name.c_str()));
        return nullptr;
    }
    // The tree first, so a copy made inside its own original is not copied again.
    std::vector<GameObject*> from;
    std::vector<int> up;  // index of each one's parent in `from`
    std::function<void(GameObject*, int)> collect = [&](GameObject* g, int parentIndex) {
        int me = int(from.size());
        from.push_back(g);
        up.push_back(parentIndex);
        for (auto* ch : g->children_)
            if (!ch->destroyed_) collect(ch, me);
    };
    collect(original, -1);

    CloneMap map;
    std::vector<GameObject*> to(from.size());
    std::vector<std::pair<Component*, Component*>> comps;
    ++loadDepth_;  // no creation until every field is in place
    for (size_t i = 0; i < from.size(); ++i) {
        GameObject* src = from[i];
        // The root goes beside the original first, so the world placement is the original's.
        GameObject* under = i == 0 ? (keepLocalPlacement ? parent : original->parent_) : to[up[i]];
        GameObject* g = CreateObject(src->name, under);
        to[i] = g;
        map.Add(src, g);
        g->tag = src->tag;
        g->active_ = src->active_;
        g->anchorMin = src->anchorMin;
        g->anchorMax = src->anchorMax;
        g->pivot = src->pivot;
        g->sizeDelta = src->sizeDelta;
        g->localEulerAngles = src->localEulerAngles;
        g->localScale = src->localScale;
        g->anchored_ = src->anchored_;
        g->z_ = src->z_;
        g->isCanvas = src->isCanvas;
        g->canvasSize = src->canvasSize;
        for (auto& c : src->components_) {
            if (c->dying_) continue;
            const TypeInfo* t = c->type();
            if (!t || !t->create) {
                LogOnce(LogLevel::Warning, "clone:" + c->TypeName(),
                        Format("Clone: %s is not a registered component type; copies go without it",
                               c->TypeName().c_str()));
                continue;
            }
            std::unique_ptr<Component> made = t->create();
            made->type_ = t;
            made->enabled_ = c->enabled_;
            Component* raw = made.get();
            g->Attach(std::move(made));
            map.Add(c.get(), raw);
            comps.emplace_back(c.get(), raw);
        }
    }
    for (auto& [src, dst] : comps)
        for (const TypeInfo* t = dst->type_; t; t = t->baseName.empty() ? nullptr : Registry::Find(t->baseName)) {
            for (auto& f : t->fields) f.copy(src, dst, map);
            for (auto& f : t->state) f.copy(src, dst, map);
        }
    GameObject* root = to[0];
    if (!keepLocalPlacement) root->SetParent(parent, true);
    --loadDepth_;
    AwakeLoaded({root});
    return root;
}

GameObject* Engine::InstantiateJson(const nlohmann::json& data, GameObject* parent, const std::string& source) {
    SceneBuilder* b = Builder();
    return b ? b->Instantiate(*this, data, parent, source) : nullptr;
}

}  // namespace dul

namespace dul {
void Engine::AwakeLoaded(const std::vector<GameObject*>& roots) {
    // Creation for every object of the file (in execution order, then hierarchy order) before any
    // of them is enabled, so references found in Awake are all there.
    std::vector<Component*> comps;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        if (!g->active_) return;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (auto* ch : g->children_) walk(ch);
    };
    for (auto* r : roots)
        if (r->activeInHierarchy()) walk(r);
    std::stable_sort(comps.begin(), comps.end(),
                     [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->enabled_) CallAwake(c);
    for (auto& r : refs)
        if (Component* c = r.get(); c && c->enabled_ && c->gameObject()->activeInHierarchy()) CallOnEnable(c);
}
}  // namespace dul
