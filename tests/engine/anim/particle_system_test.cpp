/*
 * Drives particle emitters loaded from JSON scene text and checks how many particles live, where
 * they are in the world and what quads they draw. The fixture puts the emitter under a parent, so
 * a test can place or turn the parent and see the effect on the particles. They come either from
 * playing the emitter, through its rate and timed bursts, or from direct Emit calls that work
 * without Play. Step and RunFor move time on, so expected counts and positions follow from the
 * data by arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/particle_system.h"
#include "engine/render/drawlist.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// One emitter named "Emitter" at (100, 50) under "Bag"; `fields` are its scene-data fields.
class Particles : public test::EngineTest {
protected:
    // The fields are pasted in after a comma, so they must hold at least one JSON field and no
    // comma at the end. The rect goes to the parent, which makes each position or rotation reach
    // the particles through the hierarchy.
    ParticleSystem* Load(const std::string& fields, const std::string& bagRect = R"({"pos": [100, 50]})") {
        LoadJson("T", R"({"objects": [{"name": "Bag", "rect": )" + bagRect + R"(, "children": [
            {"name": "Emitter", "components": [{"type": "ParticleSystem", )" + fields + R"(}]}]}]})");
        ps = Find("Emitter")->GetComponent<ParticleSystem>();
        return ps;
    }
    Vec2 At(int i) const { return ps->ParticleWorldPosition(i); }
    ParticleSystem* ps = nullptr;
};

struct BurstCase {
    int count, maxParticles, expected;
};
// Particles already derives from a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ParticleBursts : public Particles, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBursts, ABurstEmitsItsCountOnceUpToThePool) {
    const BurstCase& c = GetParam();
    Load(R"("playOnAwake": true, "duration": 1, "looping": false, "rateOverTime": 0, "startLifetime": 2,
            "bursts": [{"time": 0, "count": )" + std::to_string(c.count) + R"(}], "maxParticles": )" +
         std::to_string(c.maxParticles));
    Step();
    EXPECT_EQ(ps->particleCount(), c.expected);
    // The cycle ends at 1 s while the particles live for 2 s, so at this point emission is over
    // and the whole burst is still alive.
    RunFor(1.5);
    EXPECT_EQ(ps->particleCount(), c.expected) << "one cycle, one burst";
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "its particles still live";
}
// 25 fit into a pool of 100; a pool of 10 takes 10 and the rest of the burst is lost.
INSTANTIATE_TEST_SUITE_P(Anim, ParticleBursts, ::testing::Values(BurstCase{25, 100, 25}, BurstCase{25, 10, 10}));

// Three ways to ask for too much: a huge burst, a huge rate, and a huge rate within a tiny cycle.
// A lifetime of 100 s keeps particles from dying, so the count shows the cap itself.
TEST_F(Particles, CountsFromDataNeverOutgrowTheLargestPool) {
    for (const char* fields : {R"("maxParticles": 1000000000, "bursts": [{"time": 0, "count": 2147483647}])",
                               R"("maxParticles": 5000000, "rateOverTime": 1e30)",
                               R"("maxParticles": 20000, "rateOverTime": 3e38, "duration": 0.001)"}) {
        // The trace carries over from one pass to the next, and exactly one line is expected for
        // each.
        trace->Clear();
        Load(std::string(R"("playOnAwake": true, "startLifetime": 100, )") + fields);
        RunFor(0.25);
        EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles) << fields;
        // The pool is already full. This further request must neither overflow the count nor add a
        // second log line.
        ps->Emit(2147483647);
        auto logs = test::LogLines(*trace);
        ASSERT_EQ(logs.size(), 1u) << fields;
        EXPECT_NE(logs[0].find("Bag/Emitter"), std::string::npos) << logs[0];
        EXPECT_NE(logs[0].find("maxParticles"), std::string::npos) << logs[0];
    }
}

TEST_F(Particles, ALoopingCycleBurstsAgainAndTheRateAddsUp) {
    Load(R"("playOnAwake": true, "duration": 0.5, "looping": true, "rateOverTime": 20, "startLifetime": 10,
            "bursts": [{"time": 0.1, "count": 5}], "maxParticles": 500)");
    RunFor(2.0);  // four cycles: 4 bursts of 5 and 2 s at 20 a second
    EXPECT_NEAR(ps->particleCount(), 4 * 5 + 40, 1);
}

TEST_F(Particles, ParticlesDieAfterTheirLifetime) {
    Load(R"("playOnAwake": true, "duration": 0.05, "looping": false, "rateOverTime": 0,
            "startLifetime": [0.2, 0.5], "bursts": [{"time": 0, "count": 40}])");
    Step();
    ASSERT_EQ(ps->particleCount(), 40);
    // Short of the lower lifetime bound of 0.2 s, so none may have died yet. The next 0.2 s lands
    // between 0.2 and 0.5 s, where some have gone, and the last passes 0.5 s, where all have.
    RunFor(0.15);
    EXPECT_EQ(ps->particleCount(), 40);
    RunFor(0.2);
    int midway = ps->particleCount();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    RunFor(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, StopLetsTheLiveOnesFinishAndClearRemovesThem) {
    Load(R"("playOnAwake": true, "rateOverTime": 100, "startLifetime": 0.5)");
    RunFor(0.3);
    int n = ps->particleCount();
    // 0.3 s at 100 a second, and none has reached its lifetime of 0.5 s.
    EXPECT_NEAR(n, 30, 2);
    ps->Stop();
    // An explicit Stop ends isPlaying at once though particles remain, unlike a cycle that runs
    // out by itself, which counts as playing until the last one dies.
    EXPECT_FALSE(ps->isPlaying());
    Step();
    EXPECT_LE(ps->particleCount(), n) << "no more are born";
    EXPECT_GT(ps->particleCount(), 0) << "the live ones go on";
    // One full lifetime after the stop, even the youngest particle is gone.
    RunFor(0.5);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    RunFor(0.2);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "Clear does not stop the emission";
}

// A pour from a bag tilted to 127°: the particles leave along the bag's own direction and fall
// straight down the screen, whichever way the bag points.
TEST_F(Particles, GravityPullsDownTheScreenFromATurnedEmitter) {
    Load(R"("rateOverTime": 0, "startLifetime": 5, "startSpeed": 0, "gravity": 800)", R"({"pos": [100, 50], "rot": 127})");
    // Emit works on an emitter that was not told to play, and the rate of 0 keeps the count at
    // exactly what is asked for here.
    ps->Emit(3);
    Vec2 start = At(0);
    RunFor(0.5);
    for (int i = 0; i < ps->particleCount(); ++i) {
        EXPECT_NEAR(At(i).x, start.x, 1e-3);
        // Free fall for 0.5 s is 800 * 0.5² / 2 = 100; asking for 90 leaves room for the error of
        // stepping in frames.
        EXPECT_LT(At(i).y, start.y - 90);
    }
}

TEST_F(Particles, TheDirectionTurnsWithTheEmitter) {
    // Local +x on an emitter turned 90°: straight up the screen.
    Load(R"("rateOverTime": 0, "startLifetime": 5, "startSpeed": 100, "angle": 0)", R"({"pos": [0, 0], "rot": 90})");
    ps->Emit(1);
    RunFor(0.5);
    EXPECT_NEAR(At(0).x, 0, 1e-2);
    // 100 a second for 0.5 s, all of it turned from local x into world y.
    EXPECT_NEAR(At(0).y, 50, 2);
}

class ParticleSpaces : public Particles, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleSpaces, MovingTheEmitterLeavesWorldSpaceParticlesBehind) {
    bool world = GetParam();
    Load(std::string(R"("rateOverTime": 0, "startLifetime": 5, "startSpeed": 0, "gravity": 0, "worldSpace": )") +
         (world ? "true" : "false"));
    ps->Emit(1);
    Vec2 before = At(0);
    GameObject* bag = Find("Bag");
    // The parent moves after the birth, so the particle's space decides whether it follows. With
    // no speed and no gravity, any change of position comes from the parent alone.
    bag->SetLocalPosition({300, 50});
    bag->localEulerAngles.z = 45;
    Step();
    Vec2 after = At(0);
    if (world) {
        EXPECT_NEAR(after.x, before.x, 1e-3);
        EXPECT_NEAR(after.y, before.y, 1e-3);
    } else {
        EXPECT_NEAR(after.x, 300, 1e-3) << "a local particle rides along";
    }
}
INSTANTIATE_TEST_SUITE_P(Anim, ParticleSpaces, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "World" : "Local"; });

// Angle, speed and spawn position are all ranges, so each particle uses several random draws. A
// and B share a seed and must agree exactly, not just closely; this also shows that emitters
// running side by side do not disturb each other's sequence.
TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
    LoadJson("T", R"({"objects": [
        {"name": "A", "components": [{"type": "ParticleSystem", "seed": 7, "rateOverTime": 0, "angle": [0, 360],
                                      "startSpeed": [10, 200], "spawnBox": [50, 20]}]},
        {"name": "B", "components": [{"type": "ParticleSystem", "seed": 7, "rateOverTime": 0, "angle": [0, 360],
                                      "startSpeed": [10, 200], "spawnBox": [50, 20]}]},
        {"name": "C", "components": [{"type": "ParticleSystem", "seed": 8, "rateOverTime": 0, "angle": [0, 360],
                                      "startSpeed": [10, 200], "spawnBox": [50, 20]}]}]})");
    auto* a = Find("A")->GetComponent<ParticleSystem>();
    auto* b = Find("B")->GetComponent<ParticleSystem>();
    auto* c = Find("C")->GetComponent<ParticleSystem>();
    for (auto* p : {a, b, c}) {
        p->Play();
        p->Emit(10);
    }
    RunFor(0.2);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a->ParticleWorldPosition(i), b->ParticleWorldPosition(i));
        // One differing particle is enough, since two seeds may agree on single values by chance.
        differs |= !(a->ParticleWorldPosition(i) == c->ParticleWorldPosition(i));
    }
    EXPECT_TRUE(differs);
}

TEST_F(Particles, DrawnAsOneFadingShrinkingQuadEach) {
    Load(R"("rateOverTime": 0, "startLifetime": 1, "startSpeed": 0, "startSize": 20, "sizeOverLifetime": [1, 0],
            "fadeIn": 0.1, "fadeOut": 0.5, "color": [1, 0.5, 0.5, 0.8])");
    ps->Emit(2);
    DrawList list;
    Affine world = Find("Emitter")->WorldMatrix();
    ps->Draw(list, world, 1);
    // Fully transparent particles add no command at all.
    EXPECT_TRUE(list.cmds.empty()) << "at birth they have faded in from nothing";
    RunFor(0.75);  // 3/4 of the way: half faded out, a quarter of the size
    ps->Draw(list, world, 0.5f);
    ASSERT_EQ(list.cmds.size(), 2u);
    const DrawCmd& q = list.cmds[0];
    // 20 * (1 - 0.75) = 5 wide.
    EXPECT_NEAR(q.v[1].pos.x - q.v[0].pos.x, 5, 0.2);
    // The colour's 0.8, the fade of 0.5 (halfway through the last half of its life) and the 0.5
    // passed to Draw multiply to 0.2. Green stays at 0.5, so only the alpha is scaled.
    EXPECT_NEAR(q.v[0].color.a, 0.8 * 0.5 * 0.5, 0.02);
    EXPECT_FLOAT_EQ(q.v[0].color.g, 0.5f);
    // The left edge plus half the width of 5 is the centre, at the parent's x of 100.
    EXPECT_NEAR(q.v[0].pos.x + 2.5f, 100, 0.2) << "centred where it was born";
}

}  // namespace
}  // namespace dul
