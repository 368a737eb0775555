/*
 * Loads scenes whose nodes copy JSON templates, then checks the objects that come out, the
 * references between them and the lines logged for mistakes. Before each test the fixture writes
 * its templates into a temporary asset root, where the loader finds them by names such as
 * "Prefabs/Bar". A test then loads a scene as text, looks up the copies by their path under Canvas
 * and reads the fields of a small test component. Tests that load several scenes clear the trace
 * before each load, because they count the lines logged by that load alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/registry.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// One field for each shape the loader has to fill: a number, an object, a component on an object,
// and a list of objects. awakes is not registered below, so it counts creations and cannot be set
// from JSON.
class Part : public Component {
public:
    int count = 0;
    Ref<GameObject> target;
    Ref<Part> peer;
    std::vector<Ref<GameObject>> list;
    int awakes = 0;
    void Awake() override { ++awakes; }
};
// The names given here are the keys used in the JSON; the misspelt "cuont" further down is
// reported because it matches none of them.
DUL_REGISTER(Part) {
    t.field("count", &Part::count).field("target", &Part::target).field("peer", &Part::peer).field("list", &Part::list);
}

// Templates written to a folder of their own, so each test reads exactly these.
class Templates : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(dir.path() + "/Resources/Prefabs");
        // From here "Prefabs/Bar" means Resources/Prefabs/Bar.json in this test's own folder,
        // which is where Write puts it.
        Resources::SetAssetRoot(dir.path());
        // A bar with references among its own objects and a knob template inside it.
        Write("Bar", R"({"name": "Bar", "rect": {"pos": [10, 20], "size": [100, 50]},
          "components": [{"type": "Part", "count": 1, "target": "Bar/Inner", "list": ["Bar/Inner", "Bar/Inner/Deep"]}],
          "children": [
            {"name": "Inner", "components": [{"type": "Part", "peer": {"ref": "Bar", "component": "Part"}}],
             "children": [{"name": "Deep"}]},
            {"name": "Hidden", "active": false},
            {"template": "Prefabs/Knob", "name": "Knob", "Part": {"count": 7}}]})");
        // Wrapped in "objects", unlike the other templates, which are a bare object. Its root is
        // called KnobRoot but Bar includes it as Knob, so the reference to KnobRoot/Cap must
        // survive the renaming.
        Write("Knob", R"({"objects": [{"name": "KnobRoot", "components": [{"type": "Part", "count": 2, "target": "KnobRoot/Cap"}],
          "children": [{"name": "Cap"}]}]})");
        // Self loops directly, Ping and Pong through each other. "Before" precedes the inclusion,
        // to show that the rest of a cut-off copy is kept.
        Write("Self", R"({"name": "Self", "children": [{"name": "Before"}, {"template": "Prefabs/Self"}]})");
        Write("Ping", R"({"name": "Ping", "children": [{"template": "Prefabs/Pong"}]})");
        Write("Pong", R"({"name": "Pong", "children": [{"template": "Prefabs/Ping"}]})");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir.path() + "/Resources/Prefabs/" + name + ".json") << text;
    }
    // The path starts below Canvas and also reaches objects that are switched off, which the
    // checks on BarA/Renamed rely on. Null if either the canvas or the path is not there.
    GameObject* At(const std::string& path) {
        GameObject* canvas = FindAny("Canvas");
        return canvas ? canvas->Find(path) : nullptr;
    }
    Part* PartAt(const std::string& path) {
        GameObject* g = At(path);
        return g ? g->GetComponent<Part>() : nullptr;
    }
    test::TempDir dir;
};

TEST_F(Templates, InstancesKeepTheirOwnReferencesAndTakeTheScenesOverrides) {
    // Keys under "set" are paths as the template names them ("Inner"), while references use the
    // names in the finished scene ("Canvas/BarA/Renamed/Deep"). BarA also points at BarB and
    // Other, which come later in the text, so references can be resolved only once the objects
    // exist.
    LoadJson("T", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"template": "Prefabs/Bar", "name": "BarA", "rect": {"pos": [-30, 5]},
       "Part": {"count": 5, "peer": {"ref": "Canvas/Other", "component": "Part"}},
       "set": {"Inner": {"name": "Renamed", "active": false, "Part": {"target": "Canvas/BarB/Inner"}},
               "Hidden": {"active": true, "components": [{"type": "Part", "count": 9}],
                          "children": [{"name": "Added", "components": [{"type": "Part", "target": "Canvas/BarA/Renamed/Deep"}]}]},
               "Knob/Cap": {"rect": {"size": [48, 48]}}}},
      {"template": "Prefabs/Bar", "name": "BarB"},
      {"name": "Other", "components": [{"type": "Part", "target": "Canvas/BarB/Knob/Cap"}]}]}]})");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(test::LogLines(*trace).empty()) << test::LogLines(*trace).front();

    // The overridden copy: root placement merged, fields replaced, references into the scene.
    GameObject* a = At("BarA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->anchoredPosition(), Vec2(-30, 5));
    // The override gives a position and no size, so the size still comes from the template.
    EXPECT_EQ(a->sizeDelta, Vec2(100, 50));
    Part* pa = a->GetComponent<Part>();
    EXPECT_EQ(pa->count, 5);
    EXPECT_EQ(pa->peer.get(), PartAt("Other"));
    EXPECT_EQ(pa->target.get(), At("BarA/Renamed"));  // its own, under the new name
    ASSERT_EQ(pa->list.size(), 2u);
    EXPECT_EQ(pa->list[1].get(), At("BarA/Renamed/Deep"));
    EXPECT_FALSE(At("BarA/Renamed")->activeSelf());
    EXPECT_EQ(PartAt("BarA/Renamed")->target.get(), At("BarB/Inner"));
    // The template's reference to "Bar" leads to the root of this copy, although that root is now
    // called BarA.
    EXPECT_EQ(PartAt("BarA/Renamed")->peer.get(), pa);
    EXPECT_TRUE(At("BarA/Hidden")->activeSelf());
    // Hidden has no Part in the template; the override's "components" added this one.
    EXPECT_EQ(PartAt("BarA/Hidden")->count, 9);
    EXPECT_EQ(PartAt("BarA/Hidden/Added")->target.get(), At("BarA/Renamed/Deep"));
    EXPECT_EQ(At("BarA/Knob/Cap")->sizeDelta, Vec2(48, 48));

    // The plain copy is the template as written, with its own objects.
    Part* pb = PartAt("BarB");
    EXPECT_EQ(At("BarB")->anchoredPosition(), Vec2(10, 20));
    EXPECT_EQ(pb->count, 1);
    EXPECT_EQ(pb->target.get(), At("BarB/Inner"));
    // BarA's override of peer must not have leaked into the template that both copies share.
    EXPECT_EQ(pb->peer.get(), nullptr);
    EXPECT_FALSE(At("BarB/Hidden")->activeSelf());
    for (const char* bar : {"BarA", "BarB"}) {
        Part* knob = PartAt(std::string(bar) + "/Knob");
        // 7 is Bar's override of the 2 in the knob's own template, and holds in both copies.
        EXPECT_EQ(knob->count, 7) << bar;
        EXPECT_EQ(knob->target.get(), At(std::string(bar) + "/Knob/Cap")) << bar;
    }
    EXPECT_EQ(PartAt("Other")->target.get(), At("BarB/Knob/Cap"));

    // Creation ran once for every awake object, as for any other object of the scene.
    std::vector<Part*> parts;
    FindAny("Canvas")->GetComponentsInChildren(parts, true);
    // Five in BarA (root, Renamed, Hidden, Added, Knob), three in BarB (root, Inner, Knob) and one
    // in Other. The true above takes in objects that are switched off; without it Renamed's would
    // be left out.
    EXPECT_EQ(parts.size(), 9u);
    // Renamed was switched off by the override, so its Part must not have been awakened: 0 there,
    // 1 on the active objects.
    for (Part* p : parts) EXPECT_EQ(p->awakes, p->gameObject()->activeInHierarchy() ? 1 : 0) << p->gameObject()->Path();

    // Copied at run time, the bar brings its knob with it.
    GameObject* made = E().Instantiate(Resources::LoadPrefab("Prefabs/Bar"), FindAny("Canvas"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Find("Knob")->GetComponent<Part>()->target.get(), made->Find("Knob/Cap"));
    EXPECT_EQ(made->Find("Knob")->GetComponent<Part>()->awakes, 1);
}

// node is raw JSON spliced into the BarA node, and mustName lists the fragments its log line has
// to contain.
struct BadOverride {
    const char* what;
    const char* node;
    std::vector<std::string> mustName;
};

TEST_F(Templates, ABadOverrideIsOneLineWithFileObjectAndFieldAndTheRestLoads) {
    const BadOverride cases[] = {
        {"unknown path", R"("set": {"Nope/Inner": {"active": false}})", {"\"Canvas/BarA\"", "set.Nope/Inner", "Prefabs/Bar"}},
        {"no such component there", R"("set": {"Inner/Deep": {"Part": {"count": 1}}})", {"\"Canvas/BarA/Inner/Deep\"", "\"Part\"", "no Part"}},
        {"unknown component type", R"("Prt": {"count": 1})", {"\"Canvas/BarA\"", "Prt"}},
        {"unknown field", R"("Part": {"cuont": 1})", {"\"Canvas/BarA\"", "Part.cuont", "unknown field"}},
        {"wrong value", R"("set": {"Inner": {"Part": {"count": "three"}}})", {"\"Canvas/BarA/Inner\"", "Part.count", "whole number"}},
        {"missing reference", R"("Part": {"target": "Canvas/Nope"})", {"\"Canvas/BarA\"", "Part.target", "Canvas/Nope"}},
        {"unknown object field", R"("set": {"Inner": {"actve": false}})", {"\"Canvas/BarA/Inner\"", "actve"}},
        {"missing template", R"("template": "Prefabs/Nope", "name": "Gone")", {"\"Canvas/Gone\"", "template", "Prefabs/Nope"}},
    };
    for (const BadOverride& c : cases) {
        SCOPED_TRACE(c.what);
        // In the missing template case the spliced text repeats "template" and "name". The later
        // keys count, which is why the line is expected to name Canvas/Gone.
        std::string node = std::string(R"({"template": "Prefabs/Bar", "name": "BarA", "rect": {"pos": [1, 2]}, )") + c.node + "}";
        std::string scene = R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + node +
                            R"(, {"name": "Ok"}]}]})";
        trace->Clear();
        LoadJson("T", scene);
        auto lines = test::LogLines(*trace);
        // Exactly one line: a mistake must neither pass in silence nor set off further messages.
        // ASSERT also guards the lines[0] below.
        ASSERT_EQ(lines.size(), 1u);
        for (auto& w : c.mustName) EXPECT_NE(lines[0].find(w), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("<T>"), std::string::npos) << lines[0];
        EXPECT_NE(At("Ok"), nullptr);
        if (GameObject* bar = At("BarA")) {  // the good parts of the node still apply
            EXPECT_EQ(bar->anchoredPosition(), Vec2(1, 2));
            // Holds for the missing reference too: a target that cannot be found leaves the
            // template's own reference in place.
            EXPECT_EQ(PartAt("BarA")->target.get(), At("BarA/Inner"));
        } else {
            EXPECT_STREQ(c.what, "missing template");
        }
    }
}

TEST_F(Templates, ATemplateThatIncludesItselfIsCutOffWithOneLine) {
    struct Case {
        const char* tpl;
        const char* chain;
        const char* inside;  // what the copy still holds
    };
    // The chain ends at the first name that comes up a second time. Ping therefore still holds its
    // Pong, and the cut falls on the Ping inside that.
    const Case cases[] = {
        {"Prefabs/Self", "Prefabs/Self > Prefabs/Self", "Self/Before"},
        {"Prefabs/Ping", "Prefabs/Ping > Prefabs/Pong > Prefabs/Ping", "Ping/Pong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tpl);
        trace->Clear();
        LoadJson("T", std::string(R"({"objects": [{"name": "Canvas", "children": [{"template": ")") + c.tpl +
                          R"("}, {"name": "Ok"}]}]})");
        auto lines = test::LogLines(*trace);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("includes itself"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.chain), std::string::npos) << lines[0];
        EXPECT_NE(At(c.inside), nullptr);
        EXPECT_NE(At("Ok"), nullptr);
    }
}

}  // namespace
}  // namespace dul
