#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

// The committed sounds as the game hears them: decoded from assets/sounds, checked for the mix, the
// loops' seams and the names the scenes use. They catch a generator change that breaks any of it.
namespace dul {
namespace {

namespace fs = std::filesystem;
const std::string kSounds = DULCINO_SOURCE_DIR "/assets/sounds/";

struct Pcm {
    long rate = 0;
    std::vector<float> s;
};

Pcm Decode(const std::string& name) {
    Pcm p;
    OggVorbis_File vf;
    if (ov_fopen((kSounds + name + ".ogg").c_str(), &vf) != 0) return p;
    p.rate = ov_info(&vf, -1)->rate;
    int section = 0;
    float** pcm = nullptr;
    for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;) p.s.insert(p.s.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return p;
}

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }
double RmsDb(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return Db(std::sqrt(sum / double(std::max<size_t>(to - from, 1))));
}

std::vector<std::string> AllClips() {
    std::vector<std::string> names;
    for (const auto& f : fs::directory_iterator(kSounds))
        if (f.path().extension() == ".ogg") names.push_back(f.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The sounds that say "well done". They must all sound about as loud as each other and never
// quieter than the button click.
const std::vector<std::string> kRewards = {
    "flour",   "sugar",     "salt",       "baking_powder", "milk",      "egg_crack",   "butter",
    "essence", "pour_batter", "cake_place", "ding",        "chime",     "applause",    "success",
    "sparkle", "pop",       "deco_bg",    "deco_cream",    "deco_fruit", "deco_sweets", "deco_candles",
    "deco_toppers", "deco_sprinkles"};

TEST(SoundFiles, RewardsAreAsLoudAsEachOtherAndNeverUnderTheClickAndNothingClips) {
    const double click = RmsDb(Decode("click").s, 0, Decode("click").s.size());
    double lo = 1e9, hi = -1e9;
    for (const std::string& name : kRewards) {
        Pcm p = Decode(name);
        ASSERT_FALSE(p.s.empty()) << name;
        double rms = RmsDb(p.s, 0, p.s.size());
        EXPECT_GE(rms, click) << name << " is quieter than the click";
        lo = std::min(lo, rms);
        hi = std::max(hi, rms);
    }
    EXPECT_LE(hi - lo, 6.0) << "the rewards span " << lo << " to " << hi << " dB";
    for (const std::string& name : AllClips()) {
        Pcm p = Decode(name);
        float peak = 0;
        for (float v : p.s) peak = std::max(peak, std::abs(v));
        EXPECT_LT(Db(peak), -0.5) << name << " clips when decoded";
    }
}

struct Loop {
    const char* name;
    double minSeconds;
};

// A loop comes round without a click: the step across its end and start is no larger than the
// steps near it, and the sound does not drop away at either end (an encoder's priming or padding
// would show there as a gap).
TEST(SoundFiles, LoopsComeRoundWithoutASeam) {
    for (const Loop& loop : {Loop{"music", 90}, Loop{"mixing", 1}, Loop{"baking", 1}}) {
        SCOPED_TRACE(loop.name);
        Pcm p = Decode(loop.name);
        ASSERT_GT(p.rate, 0);
        const size_t n = p.s.size(), near = size_t(p.rate / 50), ms10 = size_t(p.rate / 100);
        EXPECT_GE(double(n) / double(p.rate), loop.minSeconds);
        float nearStep = 0;
        for (size_t i = 1; i < near; ++i)
            nearStep = std::max({nearStep, std::abs(p.s[i] - p.s[i - 1]), std::abs(p.s[n - i] - p.s[n - i - 1])});
        EXPECT_LE(std::abs(p.s[0] - p.s[n - 1]), nearStep);
        const double whole = RmsDb(p.s, 0, n);
        EXPECT_GT(RmsDb(p.s, 0, ms10), whole - 20.0) << "the start is not silent";
        EXPECT_GT(RmsDb(p.s, n - ms10, n), whole - 20.0) << "the end is not silent";
    }
}

// Every sound a scene or template names is there and can be played.
TEST(SoundFiles, EverySoundTheScenesNameIsThere) {
    Engine e;
    e.resources().SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    std::map<std::string, std::string> named;  // clip -> a file that names it
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j,
                                                                              const std::string& file) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                bool soundKey = key == "clip" || (key.size() >= 5 && (key.ends_with("Sound") || key.ends_with("sound")));
                if (soundKey && it->is_string()) named.emplace(it->get<std::string>(), file);
                walk(*it, file);
            }
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, file);
        }
    };
    for (const char* dir : {"/assets/scenes", "/assets/Resources/Prefabs"}) {
        for (const auto& f : fs::recursive_directory_iterator(DULCINO_SOURCE_DIR + std::string(dir))) {
            if (f.path().extension() != ".json") continue;
            std::ifstream in(f.path());
            nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (!j.is_discarded()) walk(j, f.path().filename().string());
        }
    }
    ASSERT_GT(named.size(), 10u);
    for (const auto& [clip, file] : named) {
        AudioClipPtr c = Resources::LoadClip(clip);
        EXPECT_FALSE(c->missing) << file << " names \"" << clip << "\"";
        EXPECT_GT(c->length, 0.f) << clip;
    }
}

}  // namespace
}  // namespace dul
