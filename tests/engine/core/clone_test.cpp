// Engine::Clone: copies of live objects, field by field, with references remapped into the copy.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// One log shared by every Linker, original or copy; the path at the front of each entry tells them
// apart. It outlives a single test, so the fixture clears it.
std::vector<std::string> g_calls;

// References of every kind, and a record of its lifecycle calls.
class Linker : public Component {
public:
    Ref<GameObject> self, child, outer;
    Ref<Linker> childLinker, outerLinker;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    std::string label;
    int runtimeOnly = 0;  // not registered: a copy starts without it
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void Ping() { Note("Ping"); }
    // The path is read at the moment of the call, so the same object logs under a new path once it
    // has been moved.
    void Note(const std::string& what) { g_calls.push_back(gameObject()->Path() + " " + what); }
};
// These names are the keys used in the scene's JSON and the method name used by the button. They
// also decide what a copy receives: a new field that should survive Clone has to be added here.
DUL_REGISTER(Linker) {
    t.field("self", &Linker::self)
        .field("child", &Linker::child)
        .field("outer", &Linker::outer)
        .field("childLinker", &Linker::childLinker)
        .field("outerLinker", &Linker::outerLinker)
        .field("list", &Linker::list)
        .field("number", &Linker::number)
        .field("label", &Linker::label)
        .method("Ping", &Linker::Ping);
}

// The piece's tools panel lies outside the piece: copies of the piece share it.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "Tools", "components": [{"type": "Linker"}]},
    {"name": "Grid", "rect": {"pos": [100, -50], "scale": 2, "rot": 30}},
    {"name": "Piece", "tag": "Deco", "rect": {"pos": [10, 20], "size": [80, 60], "pivot": [0, 1], "rot": 15, "scale": 1.5},
     "components": [
       {"type": "Image", "sprite": "GameImages/Common/White", "color": [1, 0.5, 0.25, 0.75]},
       {"type": "Button", "onClick": [
         {"target": "Canvas/Piece/Knob", "component": "Linker", "method": "Ping"},
         {"target": "Canvas/Tools", "component": "Linker", "method": "Ping"}]},
       {"type": "Linker", "self": "Canvas/Piece", "child": "Canvas/Piece/Knob", "outer": "Canvas/Tools",
        "childLinker": "Canvas/Piece/Knob", "outerLinker": "Canvas/Tools",
        "list": ["Canvas/Piece/Knob", "Canvas/Tools", "Canvas/Piece"], "number": 7, "label": "piece"}],
     "children": [
       {"name": "Knob", "components": [{"type": "Linker", "outer": "Canvas/Piece"}]},
       {"name": "Hidden", "active": false, "components": [{"type": "Linker", "self": "Canvas/Piece/Hidden"}]}]}]}]})";

class Clone : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("S", kScene);
        // Lets the original go through its first frame before the log is cleared, so that its own
        // Awake and Start do not show up in the counts of a test.
        Step();
        piece = Find("Piece");
        g_calls.clear();
    }
    // Accepts null and returns null, so a failed Find can be passed straight in; the result still
    // has to be checked before use.
    static Linker* L(GameObject* g) { return g ? g->GetComponent<Linker>() : nullptr; }
    static size_t Count(const std::string& call) { return std::count(g_calls.begin(), g_calls.end(), call); }
    GameObject* piece = nullptr;
};

TEST_F(Clone, InnerReferencesPointAtTheCopyAndOuterOnesStay) {
    // The copy goes under Grid and keeps its local placement. Being under another parent also
    // gives it a path of its own in the log.
    GameObject* copy = E().Clone(piece, Find("Grid"), true);
    ASSERT_NE(copy, nullptr);
    GameObject* knob = copy->Find("Knob");
    GameObject* tools = Find("Tools");
    Linker* l = L(copy);
    ASSERT_TRUE(l && knob);
    EXPECT_EQ(l->self.get(), copy);
    EXPECT_EQ(l->child.get(), knob);
    EXPECT_EQ(l->childLinker.get(), L(knob));
    EXPECT_EQ(l->outer.get(), tools);
    EXPECT_EQ(l->outerLinker.get(), L(tools));
    // Each element is decided by itself and the order stays: the knob and the piece lie inside the
    // copied tree and are replaced, the tools lie outside and are shared.
    EXPECT_EQ(l->list, (std::vector<Ref<GameObject>>{knob, tools, copy}));
    EXPECT_EQ(L(knob)->outer.get(), copy) << "the child's reference up to the copied root";
    EXPECT_EQ(L(copy->Find("Hidden"))->self.get(), copy->Find("Hidden"));
    EXPECT_EQ(l->number, 7);
    EXPECT_EQ(l->label, "piece");
    // The original keeps its own.
    EXPECT_EQ(L(piece)->child.get(), piece->Find("Knob"));
    // The copy's button calls the copy's knob and the shared tools.
    g_calls.clear();
    copy->GetComponent<Button>()->Press();
    // The listeners were written as paths to the original, "Canvas/Piece/Knob", yet the copy's
    // knob answers: the button's targets are remapped like any other reference. The order of the
    // listeners is kept.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Canvas/Grid/Piece/Knob Ping", "Canvas/Tools Ping"}));
}

TEST_F(Clone, CreationRunsOnceAtOnceAndStartBeforeTheFirstUpdate) {
    GameObject* copy = E().Clone(piece);
    const std::string at = copy->Path();  // beside the original, at the top level: "Piece"
    EXPECT_EQ(at, "Piece");
    // Awake and OnEnable have already run when Clone returns, children included, while Start waits
    // for the next step. Code that clones an object can thus rely on Awake but not on Start.
    EXPECT_EQ(Count(at + " Awake"), 1);
    EXPECT_EQ(Count(at + "/Knob Awake"), 1);
    EXPECT_EQ(Count(at + " OnEnable"), 1);
    EXPECT_EQ(Count(at + " Start"), 0);
    EXPECT_EQ(Count(at + "/Hidden Awake"), 0) << "an inactive object wakes when it is switched on";
    EXPECT_EQ(Count("Canvas/Piece Awake"), 0) << "the original is not created again";
    Step();
    EXPECT_EQ(Count(at + " Start"), 1);
    auto start = std::find(g_calls.begin(), g_calls.end(), at + " Start");
    // Searches from the Start entry onwards, so an Update must follow it. If Start were missing,
    // the search would begin at the end and fail too.
    EXPECT_NE(std::find(start, g_calls.end(), at + " Update"), g_calls.end());
    copy->Find("Hidden")->SetActive(true);
    Step();
    EXPECT_EQ(Count(at + "/Hidden Awake"), 1);
    // Waking the hidden child later must not wake the rest of the copy a second time.
    EXPECT_EQ(Count(at + " Awake"), 1);
    EXPECT_EQ(L(copy)->runtimeOnly, 0);
}

TEST_F(Clone, TheCopyKeepsTheWorldPlacementOrItsLocalOne) {
    GameObject* grid = Find("Grid");
    L(piece)->runtimeOnly = 5;
    for (bool keepLocal : {false, true}) {
        SCOPED_TRACE(keepLocal);
        GameObject* copy = E().Clone(piece, grid, keepLocal);
        EXPECT_EQ(copy->parent(), grid);
        // A copy is added as the last child. Grid starts out empty, so the first pass gives index
        // 0 and the second, with the first copy still there, index 1.
        EXPECT_EQ(copy->GetSiblingIndex(), grid->childCount() - 1);
        auto near = [](Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
        if (keepLocal) {
            // Grid is itself turned by 30 degrees and scaled by 2, so equal local values mean that
            // this copy looks different on screen from the original.
            EXPECT_EQ(copy->anchoredPosition(), piece->anchoredPosition());
            EXPECT_EQ(copy->localEulerAngles, piece->localEulerAngles);
            EXPECT_EQ(copy->localScale, piece->localScale);
        } else {
            // Here the local values have to change to make up for the new parent. The piece's
            // scale of 1.5 becomes 0.75 under Grid's 2, and its rotation of 15 degrees becomes -15
            // under Grid's 30.
            EXPECT_TRUE(near(copy->position(), piece->position()));
            EXPECT_NEAR(copy->worldRotationZ(), piece->worldRotationZ(), 1e-3f);
            EXPECT_TRUE(near(copy->lossyScale(), piece->lossyScale()));
        }
        // What the engine keeps beside the registered fields.
        EXPECT_EQ(copy->name, "Piece");
        EXPECT_EQ(copy->tag, "Deco");
        EXPECT_EQ(copy->sizeDelta, piece->sizeDelta);
        EXPECT_EQ(copy->pivot, piece->pivot);
        EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
        auto* img = copy->GetComponent<Image>();
        EXPECT_EQ(img->sprite, piece->GetComponent<Image>()->sprite);
        EXPECT_EQ(img->color, (Color{1, 0.5f, 0.25f, 0.75f}));
    }
}

TEST_F(Clone, ADeepTreeAndACloneOfAClone) {
    // 40 levels, each pointing at the root and at its parent; a raw image carries run-time state.
    GameObject* root = E().CreateObject("Root");
    GameObject* g = root;
    for (int i = 0; i < 40; ++i) {
        GameObject* next = E().CreateObject("L" + std::to_string(i), g);
        auto* l = next->AddComponent<Linker>();
        l->self = root;
        l->outer = g;
        g = next;
    }
    auto* raw = g->AddComponent<RawImage>();
    // Made at run time, so no asset name could bring it back; the copy has to take it from the
    // live component.
    raw->texture = Texture::Create(4, 4);
    // Switched off only after everything is attached, so the copies must carry over an inactive
    // object together with its components.
    g->SetActive(false);
    GameObject* first = E().Clone(root);
    // The source is itself a copy, so references must be remapped from the first copy's tree and
    // not from the original's.
    GameObject* second = E().Clone(first, Find("Grid"), true);
    ASSERT_TRUE(first && second);
    for (GameObject* copy : {first, second}) {
        // `prev` is always the parent of the level under test, which is what that level's `outer`
        // must point at. After the loop it is the deepest level, the inactive one with the raw
        // image.
        GameObject* prev = copy;
        for (int i = 0; i < 40; ++i) {
            GameObject* level = prev->GetChild(0);
            ASSERT_NE(level, nullptr) << i;
            EXPECT_EQ(level->name, "L" + std::to_string(i));
            EXPECT_EQ(L(level)->self.get(), copy);
            EXPECT_EQ(L(level)->outer.get(), prev);
            prev = level;
        }
        EXPECT_FALSE(prev->activeSelf());
        EXPECT_EQ(prev->GetComponent<RawImage>()->texture, raw->texture);
    }
    // Destroys the tree that the second copy was made from. A reference still leading into it
    // would no longer find the second copy's root.
    E().Destroy(first);
    Step();
    EXPECT_EQ(L(second->GetChild(0))->self.get(), second) << "the copy of the copy owes it nothing";
}

}  // namespace
}  // namespace dul
