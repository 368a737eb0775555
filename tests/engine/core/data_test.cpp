/*
 * Checks how scene, template and settings text in JSON turns into live objects, and what is logged
 * when that text is bad. Scene tests load a JSON string, look objects up by name and compare the
 * fields of a registered test component with the text. The tests on bad input clear the trace just
 * before the load, then count the log lines and search them for the words that locate the mistake.
 * The asset root, the resource and scene caches and the settings are reached through static calls,
 * so tests that change them reset them around their checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/data/loader.h"
#include "engine/ui/button.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// Test component with one member for each kind of value the loader is asked to fill: numbers,
// text, vector, colour, lists, object and component references, and an event list.
class Holder : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 where;
    Color tint;
    std::vector<std::string> names;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    EventList onDone;
    // Running total of the arguments passed to Add. It is not registered as a field, so scene text
    // can change it only by way of a bound call.
    int said = 0;
    void Add(int n) { said += n; }
};
// The strings given here are the keys and method names that scene text must use. A key outside
// this list, such as "cuont", is reported as an unknown field.
DUL_REGISTER(Holder) {
    t.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("flag", &Holder::flag)
        .field("label", &Holder::label)
        .field("where", &Holder::where)
        .field("tint", &Holder::tint)
        .field("names", &Holder::names)
        .field("target", &Holder::target)
        .field("peer", &Holder::peer)
        .field("list", &Holder::list)
        .field("onDone", &Holder::onDone)
        .method("Add", &Holder::Add);
}

class Data : public test::EngineTest {};

TEST_F(Data, FieldsOfEveryBasicTypeAndReferencesByPath) {
    // Ctl's peer, and the target of its onDone binding, is Canvas/Other, which comes later in the
    // same text. References by path can therefore be resolved only once the whole tree exists.
    LoadJson("T", R"({"objects": [
      {"name": "Canvas", "canvas": true, "children": [
        {"name": "Counter", "children": [{"name": "Bowl", "tag": "Dish", "rect": {"pos": [10, -20], "rot": 30, "scale": 2}}]},
        {"name": "Ctl", "components": [{"type": "Holder", "count": 3, "speed": 1.5, "flag": true, "label": "hi",
          "where": [1, 2, 3], "tint": "#FF8000", "names": ["Bowl", "Oven"], "target": "Canvas/Counter/Bowl",
          "peer": {"ref": "Canvas/Other", "component": "Holder"}, "list": ["Canvas/Counter", "Canvas/Counter/Bowl"],
          "onDone": [{"target": "Canvas/Other", "component": "Holder", "method": "Add", "arg": 5}]}]},
        {"name": "Other", "components": [{"type": "Holder"}]}
      ]}]})");
    // Silence matters as much as the values below: a single logged line would mean that some part
    // of this well-formed scene was refused.
    EXPECT_EQ(test::LogLines(*trace).size(), 0u);
    Holder* h = Find("Ctl")->GetComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->where, Vec3(1, 2, 3));
    // The middle byte of #FF8000 is hex 80, which is 128, so green becomes 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(h->tint.g, 128 / 255.f);
    EXPECT_EQ(h->names.size(), 2u);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->tag, "Dish");
    EXPECT_FLOAT_EQ(h->target->localEulerAngles.z, 30);
    // The form with "ref" and "component" yields the component on the named object, where a plain
    // path string yields the object itself.
    EXPECT_EQ(h->peer.get(), Find("Other")->GetComponent<Holder>());
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[1].get(), h->target.get());
    // Invoke runs the binding stored on Ctl, which calls Add(5) on the Holder of Other, so that
    // total goes from 0 to 5.
    h->onDone.Invoke();
    EXPECT_EQ(Find("Other")->GetComponent<Holder>()->said, 5);
}

struct BadCase {
    const char* what;
    const char* json;
    // Pieces of text that must all occur in the one logged line, so that a reader can find the
    // object, the field or the value at fault.
    std::vector<std::string> mustName;
};

TEST_F(Data, BadSceneDataIsOneClearLineAndTheRestStillLoads) {
    // The bad object comes before a sibling named Ok, whose presence afterwards shows that loading
    // went on past the mistake. In the expected text, <T> is the scene name handed to LoadJson,
    // and a nested object is named by its path, as in "P/A".
    const BadCase cases[] = {
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Holdr"}]}, {"name": "Ok"}]})",
         {"<T>", "\"A\"", "Holdr"}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}, {"name": "Ok"}]})",
         {"<T>", "\"A\"", "cuont"}},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "three"}]}, {"name": "Ok"}]})",
         {"\"A\"", "count", "whole number"}},
        {"missing reference", R"({"objects": [{"name": "P", "children": [{"name": "A", "components": [{"type": "Holder", "target": "P/Nope"}]}]}, {"name": "Ok"}]})",
         {"<T>", "\"P/A\"", "target", "P/Nope"}},
        {"binding to a missing operation", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onDone": [{"target": "A", "component": "Holder", "method": "Nope"}]}]}, {"name": "Ok"}]})",
         {"\"A\"", "onDone", "Nope"}},
        // Values that used to stop the game or be taken as something else.
        {"colour that is not hex", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tint": "#GGGGGG"}]}, {"name": "Ok"}]})",
         {"\"A\"", "tint", "#GGGGGG"}},
        {"colour with a 0x", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tint": "#0x1234"}]}, {"name": "Ok"}]})",
         {"\"A\"", "tint", "#0x1234"}},
        {"number too large for a float", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": 1e300}]}, {"name": "Ok"}]})",
         {"\"A\"", "speed", "out of range"}},
        {"number too large for an int", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 1e19}]}, {"name": "Ok"}]})",
         {"\"A\"", "count", "out of range"}},
        {"whole number too large for an int", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 10000000000000000000}]}, {"name": "Ok"}]})",
         {"\"A\"", "count", "out of range"}},
        {"vector out of range", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "where": [0, -1e300]}]}, {"name": "Ok"}]})",
         {"\"A\"", "where"}},
        {"position out of range", R"({"objects": [{"name": "A", "rect": {"pos": [1e300, 0]}}, {"name": "Ok"}]})",
         {"\"A\"", "rect.pos"}},
        {"binding argument out of range", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "onDone": [{"target": "A", "component": "Holder", "method": "Add", "arg": 1e300}]}]}, {"name": "Ok"}]})",
         {"\"A\"", "onDone", "out of range"}},
    };
    for (auto& c : cases) {
        trace->Clear();
        LoadJson("T", c.json);
        auto lines = test::LogLines(*trace);
        // An ASSERT, because lines[0] is read next and an empty list would make that an invalid
        // access. Two lines fail as well, since one mistake must give one message.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        for (auto& w : c.mustName) EXPECT_NE(lines[0].find(w), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(Find("Ok"), nullptr) << c.what;
    }
}

TEST_F(Data, JsonSyntaxErrorNamesTheFileAndPosition) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() + "/scenes");
    // The line break after the opening bracket puts the doubled comma on the second line, which is
    // why the message is expected to contain "Broken.json:2:".
    std::ofstream(dir.path() + "/scenes/Broken.json") << "{\"objects\": [\n  {\"name\": \"A\",,}\n]}";
    Resources::SetAssetRoot(dir.path());
    LoadJson("T", R"({"objects": [{"name": "Before"}]})");
    trace->Clear();
    // A file that does not parse makes the load return false and leaves the current scene
    // standing, so Before can still be found.
    EXPECT_FALSE(E().LoadSceneNow("Broken"));
    auto lines = test::LogLines(*trace);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Broken.json:2:"), std::string::npos) << lines[0];
    EXPECT_NE(Find("Before"), nullptr);
}

// Files the loader must refuse, or load only in part, with one line, while the game runs on.
TEST_F(Data, BadFilesAreOneLineAndTheGameGoesOn) {
    // Builds text with depth copies of open, then inner, then depth copies of close. For example,
    // nest(2, "[", "]", "") gives "[[]]".
    auto nest = [](int depth, const std::string& open, const std::string& close, const std::string& inner) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += inner;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Row {
        const char* what;
        std::string scene;                                       // scenes/Bad.json
        std::vector<std::pair<std::string, std::string>> files;  // more files under the asset root
        // The result expected from LoadSceneNow. It also decides which object must exist
        // afterwards: Ok from the new scene when true, Before from the old one when false.
        bool opens;
        std::vector<std::string> mustName;
    };
    // At this depth the whole file is refused as "nested". The rows with 80 levels test another
    // limit: each level adds one object and one array, about 160 nested brackets, which still
    // parses, and only the objects that lie too deep are reported.
    const std::string chain = nest(30000, R"({"name": "C", "children": [)", "]}", R"({"name": "End"})");
    // 1e400 does not fit even a double, so the file holding it is refused while being parsed. In a
    // scene that stops the load, but in a template only that one object is lost and the scene
    // still opens. A value such as 1e300 parses and fails later, when it is converted to a float.
    const std::vector<Row> rows = {
        {"a number out of range in a scene", R"({"objects": [{"name": "A", "rect": {"pos": [1e400, 0]}}]})", {}, false,
         {"Bad.json", "1e400"}},
        {"a number out of range in a template", R"({"objects": [{"template": "T/Big"}, {"name": "Ok"}]})",
         {{"Resources/T/Big.json", R"({"name": "Big", "rect": {"pos": [1e400, 0]}})"}}, true, {"Big.json", "1e400"}},
        {"a children chain 30,000 deep", R"({"objects": [)" + chain + "]}", {}, false, {"Bad.json", "nested"}},
        {"100,000 nested arrays", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "names": )" +
                                      nest(100000, "[", "]", "") + "}]}]}",
         {}, false, {"Bad.json", "nested"}},
        {"objects nested deeper than any scene", R"({"objects": [)" + nest(80, R"({"name": "N", "children": [)", "]}", "{}") +
                                                     R"(, {"name": "Ok"}]})",
         {}, true, {"Bad.json", "N/N/N", "deep"}},
        {"a template nested deeper than any scene", R"({"objects": [{"template": "T/Deep"}, {"name": "Ok"}]})",
         {{"Resources/T/Deep.json", nest(80, R"({"name": "D", "children": [)", "]}", "{}")}}, true, {"Deep.json", "deep"}},
        {"a scene file that is a folder", "", {{"scenes/Bad.json/x", ""}}, false, {"Bad.json", "folder"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::TempDir dir;
        std::filesystem::create_directories(dir.path() + "/scenes");
        // An empty scene text means that no file is written. The last row needs this, because its
        // extra file scenes/Bad.json/x makes Bad.json a folder.
        if (!r.scene.empty()) std::ofstream(dir.path() + "/scenes/Bad.json") << r.scene;
        for (auto& [path, text] : r.files) {
            std::filesystem::create_directories(std::filesystem::path(dir.path() + "/" + path).parent_path());
            std::ofstream(dir.path() + "/" + path) << text;
        }
        Resources::SetAssetRoot(dir.path());
        // Each row uses the scene name Bad again under a new root, so both caches are emptied lest
        // content from an earlier row stand in for this one.
        Resources::Clear();
        SceneLoader::ClearCache();
        LoadJson("Before", R"({"objects": [{"name": "Before"}]})");
        trace->Clear();
        EXPECT_EQ(E().LoadSceneNow("Bad"), r.opens);
        auto lines = test::LogLines(*trace);
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + " | " + lines.back());
        for (auto& w : r.mustName) EXPECT_NE(lines[0].find(w), std::string::npos) << lines[0];
        EXPECT_NE(Find(r.opens ? "Ok" : "Before"), nullptr);
        // Running on after the load shows that a refused or partly loaded file leaves the engine
        // able to step.
        Step(3);
    }
    // The last root was a temporary folder whose owner has gone out of scope, so the shared root
    // goes back to the real assets and the caches drop what was read from the test folders.
    Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    Resources::Clear();
    SceneLoader::ClearCache();
}

TEST_F(Data, SettingsOfAnotherKindReadAsDefaultsWithOneLine) {
    test::TempDir dir;
    // Each key but probeUrl holds a kind its getter does not accept: null for text, text for a
    // number, a number inside a list of texts, and a number for a boolean.
    std::ofstream(dir.path() + "/settings.json") << R"({"bannerUnitId": null, "probeTimeoutSeconds": "3",
        "testDeviceIds": [1, "A"], "probeUrl": "http://x", "flag": 1})";
    Settings::Reset();
    ASSERT_TRUE(Settings::LoadFile(dir.path() + "/settings.json"));
    EXPECT_EQ(Settings::GetString("bannerUnitId", "unit"), "unit");
    // Asked a second time on purpose: the counts below allow one line for each key, however often
    // it is read.
    EXPECT_EQ(Settings::GetString("bannerUnitId", "unit"), "unit");
    EXPECT_EQ(Settings::GetNumber("probeTimeoutSeconds", 5), 5);
    // Only the entry of the wrong kind is dropped. The 1 is reported and "A" is kept.
    EXPECT_EQ(Settings::GetList("testDeviceIds"), std::vector<std::string>{"A"});
    EXPECT_EQ(Settings::GetBool("flag", true), true);
    Settings::Override("probeUrl", "123");  // a text stays a text
    EXPECT_EQ(Settings::GetString("probeUrl", ""), "123");
    auto lines = test::LogLines(*trace);
    ASSERT_EQ(lines.size(), 4u);
    for (const char* key : {"bannerUnitId", "probeTimeoutSeconds", "testDeviceIds", "flag"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(key) != l.npos; }), 1) << key;

    trace->Clear();
    std::ofstream(dir.path() + "/deep.json") << std::string(1000000, '[') + std::string(1000000, ']');
    // Reset also removes the override made above, so once the deep file is refused, probeUrl falls
    // back to the default "d".
    Settings::Reset();
    EXPECT_FALSE(Settings::LoadFile(dir.path() + "/deep.json"));
    EXPECT_EQ(Settings::GetString("probeUrl", "d"), "d");
    EXPECT_NE(test::LogLines(*trace)[0].find("deep.json"), std::string::npos);
    Settings::Reset();
}

TEST_F(Data, TemplatesAreCopiedWithTheirOwnReferences) {
    // The target path starts at the template's own root. Both copies are named Music, so a lookup
    // by name across the scene could not tell them apart, and each reference has to be resolved
    // inside its own copy.
    nlohmann::json tpl = nlohmann::json::parse(R"({"name": "Music", "tag": "Music", "components": [{"type": "Holder", "target": "Music/Inner"}],
        "children": [{"name": "Inner"}]})");
    GameObject* a = E().InstantiateJson(tpl, nullptr, "<tpl>");
    GameObject* b = E().InstantiateJson(tpl, nullptr, "<tpl>");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Holder>()->target.get(), a->Find("Inner"));
    EXPECT_EQ(b->GetComponent<Holder>()->target.get(), b->Find("Inner"));
    EXPECT_EQ(E().FindAllWithTag("Music").size(), 2u);
}

TEST_F(Data, ButtonClickRunsItsBindingsOnlyForDownAndUpOnIt) {
    LoadJson("T", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Ctl", "components": [{"type": "Holder"}]},
      {"name": "PlayButton", "rect": {"pos": [0, 0], "size": [100, 100]}, "components": [
        {"type": "Graphic"}, {"type": "Button", "onClick": [{"target": "Canvas/Ctl", "component": "Holder", "method": "Add", "arg": 1}]}]},
      {"name": "Other", "rect": {"pos": [0, 300], "size": [100, 100]}, "components": [{"type": "Graphic"}]}
    ]}]})");
    Step();
    Holder* h = Find("Ctl")->GetComponent<Holder>();
    // The two rectangles are 100 units high and 300 apart, so they do not overlap and a point on
    // one is off the other.
    Vec2 on = ScreenOf("PlayButton"), off = ScreenOf("Other");
    Down(on);
    Up(on);
    // The binding passes 1, so the total equals the number of clicks.
    EXPECT_EQ(h->said, 1);
    Down(on);
    Move(off);
    Up(off);  // pressed on the button, released elsewhere: no click
    Down(off);
    Up(on);   // pressed elsewhere, released on the button: no click
    EXPECT_EQ(h->said, 1);
}

TEST_F(Data, RectTransformAnchorsAndReparenting) {
    LoadJson("T", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "TopRight", "rect": {"anchor": [1, 1], "pos": [-50, -60], "size": [100, 100]}},
      {"name": "Holder", "rect": {"pos": [100, 0], "rot": 90, "scale": 2}, "children": [{"name": "Kid", "rect": {"pos": [10, 0]}}]}
    ]}]})");
    Vec2 cs = E().CanvasSize();
    Vec3 tr = Find("TopRight")->position();
    // Anchor [1, 1] is the top right corner of the canvas, half its size from the centre, and pos
    // is an offset from there. On a canvas 1000 wide, x would be 500 - 50 = 450.
    EXPECT_NEAR(tr.x, cs.x / 2 - 50, 1e-3);
    EXPECT_NEAR(tr.y, cs.y / 2 - 60, 1e-3);
    GameObject* kid = Find("Kid");
    Vec3 before = kid->position();
    // The parent's scale of 2 turns (10, 0) into (20, 0), its 90 degree turn makes that (0, 20),
    // and its position (100, 0) brings the result to (100, 20).
    EXPECT_NEAR(before.x, 100, 1e-3);
    EXPECT_NEAR(before.y, 20, 1e-3);
    // With true the world placement is kept, so the rotation of 90 and scale of 2 that came from
    // the old parent must now appear in the kid's own local values.
    kid->SetParent(Find("Canvas"), true);
    EXPECT_NEAR(kid->position().x, before.x, 1e-3);
    EXPECT_NEAR(kid->position().y, before.y, 1e-3);
    EXPECT_NEAR(kid->localEulerAngles.z, 90, 1e-3);
    EXPECT_NEAR(kid->localScale.x, 2, 1e-3);
    kid->SetSiblingIndex(0);
    EXPECT_EQ(Find("Canvas")->GetChild(0), kid);
    // With false the local values are kept and the world position changes instead: (100, 20) would
    // become about (60, 200) under this parent.
    kid->SetParent(Find("Holder"), false);
    EXPECT_NEAR(kid->anchoredPosition().x, 100, 1e-3);  // local values kept
}

}  // namespace
}  // namespace dul
