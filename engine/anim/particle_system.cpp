/*
 * Simulates a pool of sprite particles and draws them. Each frame Update hands the frame time to
 * Simulate, which ages and moves the live particles and then emits new ones through EmitOver and
 * Spawn; Draw turns the result into sprites. Live particles stay packed at the front of the pool,
 * so a birth appends and a death moves the last one into the gap. Every random draw advances one
 * shared generator state, so changing the number or order of draws changes what a given seed
 * produces.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/registry.h"
#include "engine/core/log.h"
#include "engine/render/drawlist.h"

namespace dul {

DUL_REGISTER(ParticleSystem) {
    t.base("Graphic")
        .field<SpritePtr>("sprite", &ParticleSystem::sprite)
        .field("sprites", &ParticleSystem::sprites)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("seed", &ParticleSystem::seed)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("angle", &ParticleSystem::angle)
        .field("spawnBox", &ParticleSystem::spawnBox)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("gravity", &ParticleSystem::gravity)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("fadeIn", &ParticleSystem::fadeIn)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear)
        .method("Emit", &ParticleSystem::Emit);
}

// A single number sets both bounds. Any other shape is reported and leaves `m` as it was.
void FieldCodec<FloatRange>::Read(const json& j, FloatRange& m, LoadContext& ctx) {
    float a, b;
    if (detail::ReadFloat(j, a)) {
        m = FloatRange(a);
    } else if (j.is_array() && j.size() == 2 && detail::ReadFloat(j[0], a) && detail::ReadFloat(j[1], b)) {
        m = FloatRange(a, b);
    } else {
        ctx.Error("expected a number or [min, max], got " + detail::Describe(j));
    }
}

void FieldCodec<ParticleBurst>::Read(const json& j, ParticleBurst& m, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a burst {\"time\", \"count\"}, got " + detail::Describe(j));
        return;
    }
    // Entries that are absent keep their current values, and an unknown one is reported without
    // stopping the rest from being read.
    for (auto& [k, v] : j.items()) {
        if (k == "time") FieldCodec<float>::Read(v, m.time, ctx);
        else if (k == "count") FieldCodec<int>::Read(v, m.count, ctx);
        else ctx.Error("unknown burst entry \"" + k + "\"");
    }
}

ParticleSystem::ParticleSystem() { raycastTarget = false; }

float ParticleSystem::Random01() {
    // xorshift32: small, fast, and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is
    // 16777215/16777216, never 1.
    return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Reseed() {
    uint32_t s = seed != 0 ? uint32_t(seed) : uint32_t(std::hash<std::string>{}(gameObject() ? gameObject()->Path() : ""));
    s = s * 2654435761u ^ 0x9E3779B9u;
    // Xorshift turns a zero state into zero for ever, so zero is replaced.
    rng_ = s ? s : 1;
    seeded_ = true;
}

void ParticleSystem::EnsurePool() {
    int want = std::max(0, maxParticles);
    if (want > kMaxParticles) {
        std::string where = gameObject() ? gameObject()->Path() : std::string("a particle system");
        LogOnce(LogLevel::Warning, "particles:" + where + ":" + std::to_string(want),
                Format("%s: ParticleSystem field \"maxParticles\" is %d, more than the %d one emitter may have; "
                       "%d are kept",
                       where.c_str(), want, kMaxParticles, kMaxParticles));
        want = kMaxParticles;
    }
    size_t n = size_t(want);
    if (pool_.size() == n) return;
    pool_.resize(n);
    // Shrinking the pool cuts off the live particles at its end; without this clamp alive_ would
    // count slots that are gone.
    alive_ = std::min(alive_, int(n));
}

void ParticleSystem::Play() {
    EnsurePool();
    // A second Play() while emitting must not reseed or restart the cycle halfway through.
    if (emitting_) return;
    Reseed();
    emitting_ = playing_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
}

// Simulate does not look at playing_, so particles already out still move and die after this.
void ParticleSystem::Stop() { emitting_ = playing_ = false; }

void ParticleSystem::Clear() {
    alive_ = 0;
    if (!emitting_) playing_ = false;
}

int ParticleSystem::FreeSlots() const { return int(pool_.size()) - alive_; }

void ParticleSystem::Emit(int count) {
    EnsurePool();
    // Emit may come before any Play(); the generator is then seeded here once, and later calls
    // carry on the same sequence.
    if (!seeded_) Reseed();
    Affine world = gameObject()->WorldMatrix();
    // A full pool or a negative count makes `n` zero or less, so nothing spawns.
    for (int i = 0, n = std::min(count, FreeSlots()); i < n; ++i) Spawn(world);
}

void ParticleSystem::Spawn(const Affine& world) {
    if (alive_ >= int(pool_.size())) return;
    // Slots are reused after a death, so each field of the particle has to be set below.
    Particle& p = pool_[size_t(alive_++)];
    // Centred on the origin: a box 40 wide gives x from -20 up to just under 20. The braces fix
    // the order of the draws, x before y.
    Vec2 local{(Random01() - 0.5f) * spawnBox.x, (Random01() - 0.5f) * spawnBox.y};
    float a = Pick(angle) * kDeg2Rad;
    Vec2 dir{std::cos(a), std::sin(a)};
    float speed = Pick(startSpeed);
    if (worldSpace) {
        p.pos = world.Apply(local);
        // The direction turns (and mirrors) with the emitter; its scale does not change the speed.
        Vec2 wd = world.ApplyVector(dir);
        float len = std::sqrt(wd.x * wd.x + wd.y * wd.y);
        // An emitter scaled to almost nothing has no usable direction, so the local one is kept
        // instead of dividing by zero.
        if (len > 1e-6f) dir = wd * (1 / len);
    } else {
        p.pos = local;
    }
    p.vel = dir * speed;
    p.age = 0;
    // The floor keeps Draw from dividing the age by zero.
    p.life = std::max(Pick(startLifetime), 1e-3f);
    p.size = Pick(startSize);
    p.rot = Pick(startRotation);
    p.spin = Pick(angularVelocity);
    // With 3 sprites a draw of 0.7 gives 2.1, so index 2. The clamp covers the product rounding up
    // to the size. An empty list takes no draw at all.
    p.sprite = sprites.empty() ? -1 : std::min(int(Random01() * float(sprites.size())), int(sprites.size()) - 1);
}

// The stretch is half open, so a burst exactly at `to` is left for the stretch that starts there
// and does not fire twice.
void ParticleSystem::EmitOver(float from, float to) {
    Affine world = gameObject()->WorldMatrix();
    // A full pool drops what does not fit, so no count from data can make this loop long.
    for (auto& b : bursts)
        if (b.time >= from && b.time < to)
            for (int i = 0, n = std::min(b.count, FreeSlots()); i < n; ++i) Spawn(world);
    // The fraction of a particle is carried over: at 10 a second and steps of 0.016 s each call
    // adds 0.16, so the seventh reaches 1.12, spawns one and keeps 0.12. The cap keeps the
    // conversion to int in range for a huge rate.
    rateCarry_ = std::min(rateCarry_ + std::max(0.f, rateOverTime) * (to - from), float(pool_.size()) + 1);
    float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    for (int i = 0, n = std::min(int(whole), FreeSlots()); i < n; ++i) Spawn(world);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0 || !gameObject()) return;
    EnsurePool();
    Vec2 g{0, -gravity};
    // Local particles pass through the emitter's matrix when drawn, so gravity is taken through
    // the inverse first to come out as straight down in the world.
    if (!worldSpace) g = gameObject()->WorldMatrix().Inverse().ApplyVector(g);
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[size_t(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle fills the gap, and `i` stays put because that one has not
            // been aged yet.
            p = pool_[size_t(--alive_)];
            continue;
        }
        // Velocity changes before position: from rest, with gravity 100 and a step of 0.1 s, it
        // becomes -10 and the particle drops 1 unit in this step.
        p.vel = p.vel + g * dt;
        p.pos = p.pos + p.vel * dt;
        p.rot += p.spin * dt;
        ++i;
    }
    // Emission follows the movement, so new particles are first aged and moved in the next step.
    if (emitting_) {
        float dur = std::max(duration, 1e-3f);
        float from = cycleTime_, to = cycleTime_ + dt;
        // One long frame may close several cycles.
        for (int guard = 0; to >= dur && guard < 64; ++guard) {
            // Finish the cycle, then go on with the rest: with duration 1, cycleTime_ 0.9 and a
            // step of 0.3, this emits over [0.9, 1) and the call below over [0, 0.2).
            EmitOver(from, dur);
            if (!looping) {
                emitting_ = false;
                break;
            }
            from = 0;
            to -= dur;
        }
        if (emitting_) {
            // If the guard ended the loop, more than a cycle may be left over; the excess time is
            // dropped.
            to = std::min(to, dur);
            EmitOver(from, to);
            cycleTime_ = to;
        }
    }
    if (!emitting_ && alive_ == 0) playing_ = false;
}

Vec2 ParticleSystem::ParticleWorldPosition(int i) const {
    const Particle& p = pool_[size_t(i)];
    return worldSpace ? p.pos : gameObject()->WorldMatrix().Apply(p.pos);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Draw(DrawList& list, const Affine& world, float parentAlpha) {
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[size_t(i)];
        float f = p.age / p.life;
        float a = 1;
        if (fadeIn > 0 && f < fadeIn) a = f / fadeIn;
        // Where the two fades overlap the lower alpha wins.
        if (fadeOut > 0 && f > 1 - fadeOut) a = std::min(a, (1 - f) / fadeOut);
        Color c = color;
        c.a *= a * parentAlpha;
        if (c.a <= 0) continue;
        // The list may have become shorter since the particle was born; its index is then out of
        // range and `sprite` is used.
        const Sprite* s = p.sprite >= 0 && size_t(p.sprite) < sprites.size() ? sprites[size_t(p.sprite)].get() : sprite.get();
        float w = p.size * Lerp(sizeOverLifetime.x, sizeOverLifetime.y, f);
        // A 64 by 32 picture on a particle 16 wide is drawn 8 high; without a usable picture size
        // the quad is square.
        float h = s && s->size.x > 0 && s->size.y > 0 ? w * s->size.y / s->size.x : w;
        Affine m = Affine::TRS(p.pos, p.rot, {1, 1});
        // World-space positions already include the emitter's matrix from Spawn; applying it again
        // would move them twice.
        if (!worldSpace) m = world * m;
        list.AddSprite(s, {-w / 2, -h / 2, w, h}, m, c);
    }
}

}  // namespace dul
