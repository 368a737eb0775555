#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/graphic.h"

namespace dul {

// A value picked at random between two bounds. Scene data: a number, or [min, max].
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};
template <>
struct FieldCodec<FloatRange> {
    static void Read(const json& j, FloatRange& m, LoadContext& ctx);
};

// `count` particles at once, `time` seconds into each emission cycle. Scene data:
// {"time": 0, "count": 30}.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};
template <>
struct FieldCodec<ParticleBurst> {
    static void Read(const json& j, ParticleBurst& m, LoadContext& ctx);
};

// Emits sprites that fly, fall, turn, grow or shrink and fade, drawn in hierarchy order like any
// graphic, tinted by `color`.
//
// Emission runs in cycles of `duration` seconds, repeated while `looping`: `rateOverTime`
// particles a second plus the `bursts`. Each particle starts somewhere in `spawnBox` (a box
// around the object's origin, local units) and flies off at an angle in `angle` (degrees in the
// object's local space, 0 = +x, 90 = up: it turns with the object; a cone is a range around its
// axis) at a speed in `startSpeed` (canvas units/s), lives `startLifetime` seconds, is
// `startSize` wide (canvas units; the picture's height follows its aspect), starts turned by
// `startRotation` and turns `angularVelocity` degrees/s. `gravity` pulls it down the screen
// (world -y, canvas units/s²) whichever way the emitter points. Over its life its size goes
// from `sizeOverLifetime.x` to `.y` times its start size, and it fades in over the first
// `fadeIn` and out over the last `fadeOut` fractions of its life.
//
// With `worldSpace` (the default) particles stay where they were born when the emitter moves or
// turns (a pour from a tilted bag falls straight down); otherwise they move with it.
// `maxParticles` is a fixed pool: when it is full new particles are dropped. Random draws come
// from `seed` (0: a seed made from the object's path), reset at every Play(), so a run repeats.
class ParticleSystem : public Graphic {
public:
    // More than any effect of the game needs; a larger `maxParticles` is reported and cut to it.
    static constexpr int kMaxParticles = 10000;

    struct Particle {
        Vec2 pos, vel;  // world (canvas) or local space, by `worldSpace`
        float age = 0, life = 1;
        float size = 1;  // start width
        float rot = 0, spin = 0;
        int sprite = -1;  // index into `sprites`; -1: `sprite`
    };

    bool playOnAwake = false;  // Play() each time it is enabled
    float duration = 5;
    bool looping = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;
    int seed = 0;
    bool worldSpace = true;

    std::vector<SpritePtr> sprites;  // one at random per particle; empty: `sprite`; none: plain quads
    FloatRange startLifetime{1};
    FloatRange startSpeed{100};
    FloatRange angle{90};
    Vec2 spawnBox{0, 0};
    FloatRange startSize{16};
    FloatRange startRotation{0};
    FloatRange angularVelocity{0};
    float gravity = 0;
    Vec2 sizeOverLifetime{1, 1};
    float fadeIn = 0, fadeOut = 0;

    ParticleSystem();

    // Starts emitting (a new cycle) unless it already is; live particles go on.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle (emission goes on if it was on).
    void Clear();
    // `count` particles now.
    void Emit(int count);

    // From Play() until the emission has ended and its last particle has died; false at once
    // after Stop().
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return alive_; }
    const Particle& particle(int i) const { return pool_[size_t(i)]; }
    Vec2 ParticleWorldPosition(int i) const;

    // Advances by `dt` seconds (Update does this on the game clock).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList& list, const Affine& world, float parentAlpha) override;
    bool Raycast(Vec2) const override { return false; }

private:
    float Random01();
    float Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }
    void EnsurePool();
    int FreeSlots() const;
    void Reseed();
    void Spawn(const Affine& world);
    void EmitOver(float from, float to);  // bursts and rate in [from, to) of the cycle

    std::vector<Particle> pool_;  // the first alive_ are live
    int alive_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    uint32_t rng_ = 1;
    bool seeded_ = false;
};

}  // namespace dul
