// The include rules between the engine, the platform and the game, read from the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Scans the project's sources for include lines and fails when one crosses a layer boundary or
// when engine folders depend on each other in a loop. Both tests start from the same scan, which
// yields from/to pairs of paths; the first checks every pair against a table of predicates, the
// second folds the pairs into a folder graph and searches it depth first. Matching is purely
// textual, on path prefixes and names, so nothing is preprocessed.
struct Include {
    std::string from;  // source path relative to the project, "engine/core/engine.cpp"
    std::string to;    // "engine/data/loader.h", "nlohmann/json.hpp"
};

std::vector<Include> ProjectIncludes() {
    std::vector<Include> out;
    const fs::path root = DULCINO_SOURCE_DIR;
    for (const char* top : {"engine", "platform", "game"})
        for (auto& f : fs::recursive_directory_iterator(root / top)) {
            auto ext = f.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(f.path());
            std::string line;
            while (std::getline(in, line)) {
                // The directive must start in the first column with one space after it. It takes
                // up indices 0 to 8, so the opening delimiter is at 9 and the name starts at 10;
                // the length check keeps those reads inside the line.
                if (line.rfind("#include ", 0) != 0 || line.size() < 12) continue;
                char close = line[9] == '"' ? '"' : line[9] == '<' ? '>' : 0;
                if (!close) continue;
                auto end = line.find(close, 10);
                out.push_back({fs::relative(f.path(), root).string(), line.substr(10, end - 10)});
            }
        }
    return out;
}

// A prefix test: rfind from position 0 can match only at the start. Callers pass the trailing
// slash so that a longer folder name sharing the prefix does not match.
bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }
std::string FolderOf(const std::string& path) {  // "engine/core/x.h" -> "core"
    // For "engine/core/x.h", a is 6 and b is 11, giving four characters from 7. With no second
    // slash the rest of the path is returned, so a file directly under the top folder counts as a
    // folder of its own.
    auto a = path.find('/'), b = path.find('/', a + 1);
    return path.substr(a + 1, b - a - 1);
}

TEST(Layering, EachLayerIncludesOnlyWhatItMay) {
    struct Rule {
        const char* what;
        // Returns true for an include that violates the rule.
        std::function<bool(const Include&)> broken;
    };
    const Rule rules[] = {
        {"the engine knows nothing of the platform or the game",
         [](const Include& i) { return Under(i.from, "engine/") && (Under(i.to, "platform/") || Under(i.to, "game/")); }},
        {"the platform knows nothing of the game",
         [](const Include& i) { return Under(i.from, "platform/") && Under(i.to, "game/"); }},
        {"game code sees the public engine headers only",
         [](const Include& i) {
             return Under(i.from, "game/") && Under(i.to, "engine/") && i.to.find("_internal.h") != std::string::npos;
         }},
        {"headers stay light: the JSON library and the registry belong in .cpp files (json_fwd.hpp, "
         "field_codec.h, event_list.h in headers)",
         [](const Include& i) {
             return i.from.ends_with(".h") && (i.to == "nlohmann/json.hpp" || i.to == "engine/core/registry.h");
         }},
        {"device services reach the game through the engine or game/app.cpp; the ads SDK and the Java bridge "
         "are libraries it calls",
         [](const Include& i) {
             return Under(i.from, "game/") && i.from != "game/app.cpp" && Under(i.to, "platform/") &&
                    !Under(i.to, "platform/ads/") && !Under(i.to, "platform/android/");
         }},
    };
    auto includes = ProjectIncludes();
    // Without this, an empty scan would pass every rule.
    ASSERT_GT(includes.size(), 100u) << "the sources were not found under " << DULCINO_SOURCE_DIR;
    for (const Rule& r : rules)
        for (const Include& i : includes) EXPECT_FALSE(r.broken(i)) << r.what << ": " << i.from << " includes " << i.to;
}

TEST(Layering, NoCycleBetweenEngineFolders) {
    std::map<std::string, std::set<std::string>> uses;
    std::map<std::pair<std::string, std::string>, std::string> example;
    for (const Include& i : ProjectIncludes()) {
        if (!Under(i.from, "engine/") || !Under(i.to, "engine/")) continue;
        std::string a = FolderOf(i.from), b = FolderOf(i.to);
        if (a == b) continue;
        uses[a].insert(b);
        // emplace keeps the first include found for a folder pair, as evidence for the failure
        // message.
        example.emplace(std::make_pair(a, b), i.from + " includes " + i.to);
    }
    // Depth-first search; a folder met again on the current path closes a cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        for (auto& next : uses[f]) {
            if (!cycle.empty()) break;
            if (state[next] == 1) {
                // The path from next to its end is the cycle. With path a, b, c and c using b,
                // this prints b -> c, then c -> b, the last entry wrapping round to next.
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
                    auto to = std::next(it) == path.end() ? next : *std::next(it);
                    cycle += *it + " -> " + to + " (" + example[{*it, to}] + ")\n";
                }
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        // A finished folder is not searched again, since everything reachable from it has been
        // followed.
        state[f] = 2;
    };
    // Starts from each unvisited folder, as one start may not reach them all.
    for (auto& [folder, _] : uses)
        if (state[folder] == 0 && cycle.empty()) visit(folder);
    EXPECT_EQ(cycle, "") << "engine folders include each other in a cycle:\n" << cycle;
}

}  // namespace
