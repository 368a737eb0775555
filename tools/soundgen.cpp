// Synthesises every sound clip of the game from tones and noise and writes them as mono OGG Vorbis.
// Usage: soundgen [--wav] OUTDIR   (the committed clips come from `soundgen assets/sounds`; --wav
//                                  writes 16-bit WAVs instead, to look at the raw sound)
//
// Everything is seeded from the clip's name, so a run always gives the same bytes and changing one
// clip leaves the others alone. The audience is small children: soft attacks, no harsh highs, peaks
// a few dB under full scale, and loops that come round without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kRate = 44100;
constexpr int kMusicRate = 22050;  // the music is long and soft; half rate keeps the repo small

// splitmix64: the same numbers on every platform, which the std distributions do not promise.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uni() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uni(); }
    double LogRange(double lo, double hi) { return lo * std::pow(hi / lo, Uni()); }
    double Bi() { return 2.0 * Uni() - 1.0; }

  private:
    uint64_t state_;
};

uint64_t SeedOf(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// ---- envelopes -------------------------------------------------------------------------------

double Smooth(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Raised-cosine attack, then an exponential decay with time constant tau.
double Ad(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

// 1 inside [0, len], with smooth ramps of `in` and `out` seconds at the edges.
double Gate(double t, double len, double in, double out) {
    if (t <= 0.0 || t >= len) return 0.0;
    return Smooth(t / in) * Smooth((len - t) / out);
}

// 0 -> 1 -> 0 over [0, len].
double Hump(double t, double len) {
    if (t <= 0.0 || t >= len) return 0.0;
    double s = std::sin(kPi * t / len);
    return s * s;
}

double MidiHz(double m) {
    return 440.0 * std::pow(2.0, (m - 69.0) / 12.0);
}

// Slow random curve between lo and hi through points `step` seconds apart. A periodic curve fits a
// whole number of points into the loop and wraps them, so it ends where it began.
class Wobble {
  public:
    Wobble(Rng& rng, double len, double step, double lo, double hi, bool periodic = false)
        : step_(step), periodic_(periodic) {
        size_t n = static_cast<size_t>(std::ceil(len / step));
        if (periodic) {
            n = std::max<size_t>(n, 1);
            step_ = len / static_cast<double>(n);
        } else {
            n += 2;
        }
        for (size_t i = 0; i < n; ++i) points_.push_back(rng.Range(lo, hi));
    }
    double At(double t) const {
        double x = t / step_;
        double fl = std::floor(x);
        long i = static_cast<long>(fl);
        double w = 0.5 - 0.5 * std::cos(kPi * (x - fl));
        return Point(i) * (1.0 - w) + Point(i + 1) * w;
    }

  private:
    double Point(long k) const {
        long n = static_cast<long>(points_.size());
        if (periodic_) return points_[static_cast<size_t>(((k % n) + n) % n)];
        return points_[static_cast<size_t>(std::clamp(k, 0L, n - 1))];
    }
    double step_;
    bool periodic_;
    std::vector<double> points_;
};

// ---- the sample buffer -----------------------------------------------------------------------

struct Track {
    int rate = kRate;
    bool loop = false;
    std::vector<double> s;

    explicit Track(double seconds, bool isLoop = false, int sampleRate = kRate)
        : rate(sampleRate), loop(isLoop), s(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0) {}

    double Seconds() const { return static_cast<double>(s.size()) / rate; }

    // Adds fn(t), t in [0, len) seconds from t0. A loop wraps what runs past its end back to the
    // start, so note tails at the end ring on over the beginning.
    template <class F>
    void Render(double t0, double len, F&& fn) {
        long start = std::lround(t0 * rate);
        long n = std::lround(len * rate);
        long size = static_cast<long>(s.size());
        for (long i = 0; i < n; ++i) {
            long k = start + i;
            double v = fn(static_cast<double>(i) / rate);
            if (loop) {
                s[static_cast<size_t>(((k % size) + size) % size)] += v;
            } else if (k >= size) {
                break;
            } else if (k >= 0) {
                s[static_cast<size_t>(k)] += v;
            }
        }
    }
};

// Runs a stateful per-sample step over the track. A loop is run twice and only the second lap kept:
// the filter then enters the start with the state the end left it in, as it will when played.
template <class Step>
void Process(Track& tr, Step&& step) {
    if (tr.loop) {
        for (size_t i = 0; i < tr.s.size(); ++i) step(tr.s[i], i);
    }
    for (size_t i = 0; i < tr.s.size(); ++i) tr.s[i] = step(tr.s[i], i);
}

Track NoiseLike(const Track& like, Rng& rng) {
    Track t = like;
    for (double& v : t.s) v = rng.Bi();
    return t;
}

template <class F>
void Shape(Track& tr, F&& amp) {
    for (size_t i = 0; i < tr.s.size(); ++i) tr.s[i] *= amp(static_cast<double>(i) / tr.rate);
}

void MixInto(Track& dst, const Track& src, double gain) {
    for (size_t i = 0; i < dst.s.size() && i < src.s.size(); ++i) dst.s[i] += gain * src.s[i];
}

// ---- filters ---------------------------------------------------------------------------------

enum class Kind { Low, High, Band };

// Second-order section, transposed direct form II (holds up well while its cutoff moves).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

    void Set(Kind kind, double freq, double q, int rate) {
        freq = std::clamp(freq, 10.0, rate * 0.45);
        double w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        switch (kind) {
            case Kind::Low:
                b0 = b2 = (1.0 - c) / 2.0, b1 = 1.0 - c;
                break;
            case Kind::High:
                b0 = b2 = (1.0 + c) / 2.0, b1 = -(1.0 + c);
                break;
            case Kind::Band:
                b0 = alpha, b1 = 0.0, b2 = -alpha;
                break;  // 0 dB at the centre
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

void Filter(Track& tr, Kind kind, double freq, double q = 0.707) {
    Biquad bq;
    bq.Set(kind, freq, q, tr.rate);
    Process(tr, [&](double x, size_t) { return bq.Run(x); });
}

// Filter whose cutoff follows freq(t).
template <class F>
void Sweep(Track& tr, Kind kind, F&& freq, double q = 0.707) {
    Biquad bq;
    Process(tr, [&](double x, size_t i) {
        if (i % 16 == 0) bq.Set(kind, freq(static_cast<double>(i) / tr.rate), q, tr.rate);
        return bq.Run(x);
    });
}

// Small Schroeder room: four damped combs into two allpasses. Delays are mutually prime-ish so the
// tail stays smooth instead of ringing at one pitch.
void Reverb(Track& tr, double wet, double feedback = 0.78, double damp = 0.4) {
    struct Line {
        std::vector<double> buf;
        size_t pos = 0;
        double lp = 0.0;
    };
    auto make = [&](double ms) {
        Line l;
        l.buf.assign(static_cast<size_t>(ms * 0.001 * tr.rate), 0.0);
        return l;
    };
    std::array<Line, 4> combs = {make(31.3), make(36.7), make(40.9), make(45.1)};
    std::array<Line, 2> passes = {make(5.3), make(1.9)};
    Process(tr, [&](double x, size_t) {
        double sum = 0.0;
        for (Line& c : combs) {
            double y = c.buf[c.pos];
            c.lp = y * (1.0 - damp) + c.lp * damp;
            c.buf[c.pos] = x + c.lp * feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            sum += y;
        }
        sum *= 0.25;
        for (Line& a : passes) {
            double y = a.buf[a.pos] - 0.6 * sum;
            a.buf[a.pos] = sum + 0.6 * y;
            a.pos = (a.pos + 1) % a.buf.size();
            sum = y;
        }
        return x + wet * sum;
    });
}

// ---- voices ----------------------------------------------------------------------------------

// Sine with a moving pitch; h2 and h3 add a touch of second and third harmonic for body.
template <class Freq, class Amp>
void Tone(Track& tr, double t0, double len, Freq freq, Amp amp, double h2 = 0.0, double h3 = 0.0) {
    double ph = 0.0;
    const double dt = 1.0 / tr.rate, taper = std::min(0.02, 0.25 * len);
    tr.Render(t0, len, [&](double t) {
        double p = kTwoPi * ph;
        double v = std::sin(p) + h2 * std::sin(2.0 * p) + h3 * std::sin(3.0 * p);
        ph += freq(t) * dt;
        ph -= std::floor(ph);
        // whatever is left of the note when it is cut gets a short fade, never a step
        return amp(t) * v * Smooth((len - t) / taper);
    });
}

// FM bell: the modulation index dies away faster than the tone, so the strike is bright and the
// ring is pure.
// High notes get less modulation so their sidebands stay soft and below the top of the band.
void Bell(Track& tr, double t0, double f, double amp, double decay, double ratio = 3.5, double index = 1.2) {
    const double len = decay * 7.0, dt = 1.0 / tr.rate;
    index *= std::min(1.0, 1500.0 / f);
    double pc = 0.0, pm = 0.0;
    tr.Render(t0, len, [&](double t) {
        double e = Ad(t, 0.0015, decay) * Smooth((len - t) / (0.15 * len));
        double idx = index * std::exp(-t / (0.3 * decay));
        double v = amp * e * std::sin(kTwoPi * pc + idx * std::sin(kTwoPi * pm));
        pc += f * dt;
        pm += f * ratio * dt;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        return v;
    });
}

// A bubble or drip: a short sine whose pitch climbs as it rings.
void Bubble(Track& tr, double t0, double f0, double amp, double tau, double rise) {
    const double len = tau * 6.0;
    Tone(
        tr, t0, len, [=](double t) { return f0 * (1.0 + rise * t / len); },
        [=](double t) { return amp * Ad(t, 0.001, tau) * Smooth((len - t) / (0.2 * len)); });
}

// Filtered noise shaped by amp(t).
template <class Amp>
void Burst(Track& tr, Rng& rng, double t0, double len, Kind kind, double freq, double q, Amp amp) {
    Biquad bq;
    bq.Set(kind, freq, q, tr.rate);
    const double taper = std::min(0.02, 0.25 * len);
    tr.Render(t0, len, [&](double t) { return amp(t) * bq.Run(rng.Bi()) * Smooth((len - t) / taper); });
}

// Falling grains: tiny decaying pings at random times (density up to maxRate per second, scaled by
// share(t) in [0, 1]), random pitch between fLo and fHi.
template <class Share>
void Grains(Track& tr, Rng& rng, double t0, double t1, double maxRate, Share&& share, double fLo, double fHi,
            double tauLo, double tauHi, double amp) {
    double t = t0;
    for (;;) {
        t += -std::log(1.0 - rng.Uni()) / maxRate;
        if (t >= t1) break;
        double keep = share(t);
        double u = rng.Uni(), f = rng.LogRange(fLo, fHi), tau = rng.Range(tauLo, tauHi), a = rng.Uni();
        if (u >= keep) continue;
        double g = amp * (0.2 + 0.8 * a * a);  // a floor, so a few loud grains do not set the level
        Tone(
            tr, t, tau * 6.0, [=](double) { return f; },
            [=](double x) { return g * Ad(x, 0.0002, tau) * Smooth((tau * 6.0 - x) / tau); });
    }
}

// ---- clips: shell ----------------------------------------------------------------------------

Track Click(Rng& rng) {
    Track tr(0.09);
    Tone(
        tr, 0.0, 0.09, [](double t) { return 330.0 + 620.0 * std::exp(-t / 0.007); },
        [](double t) { return Ad(t, 0.0015, 0.018); }, 0.08);
    Burst(tr, rng, 0.0, 0.02, Kind::Low, 2500, 0.7, [](double t) { return 0.12 * Ad(t, 0.0005, 0.003); });
    return tr;
}

Track Toast(Rng&) {
    Track tr(0.13);
    Tone(
        tr, 0.0, 0.13, [](double t) { return 240.0 + 260.0 * std::exp(-t / 0.01); },
        [](double t) { return Ad(t, 0.003, 0.03); }, 0.1);
    return tr;
}

Track Blink(Rng&) {
    Track tr(0.18);
    Bell(tr, 0.0, MidiHz(100), 0.6, 0.035, 3.5, 0.5);   // E7
    Bell(tr, 0.035, MidiHz(105), 0.4, 0.03, 3.5, 0.4);  // A7
    return tr;
}

Track Bounce(Rng&) {
    Track tr(0.62);
    // landing thump under the spring
    Tone(
        tr, 0.0, 0.3, [](double t) { return 55.0 + 110.0 * std::exp(-t / 0.025); },
        [](double t) { return 0.7 * Ad(t, 0.002, 0.07); });
    // the boing: pitch drifts up while a wobble dies out, with a little twang from FM
    const double len = 0.58, dt = 1.0 / tr.rate;
    double pc = 0.0;
    tr.Render(0.005, len, [&](double t) {
        double f = (210.0 + 90.0 * (1.0 - std::exp(-t / 0.2))) *
                   (1.0 + 0.3 * std::exp(-t / 0.12) * std::sin(kTwoPi * 13.0 * t));
        pc += f * dt;
        double idx = 0.3 + 0.9 * std::exp(-t / 0.3);
        double v = std::sin(kTwoPi * pc + idx * std::sin(kTwoPi * pc));
        return 0.6 * Ad(t, 0.004, 0.16) * Smooth((len - t) / 0.1) * v;
    });
    return tr;
}

Track Whoosh(Rng& rng) {
    Track tr(0.5);
    const double len = 0.48;
    auto env = [=](double t) {
        double x = t / len;
        if (x <= 0.0 || x >= 1.0) return 0.0;
        return x < 0.4 ? Hump(x, 0.8) : std::pow(std::cos(kPi * (x - 0.4) / 1.2), 2.0);
    };
    Track air = NoiseLike(tr, rng);
    Sweep(
        air, Kind::Band, [&](double t) { return 400.0 + 1400.0 * std::pow(Hump(t, len * 1.1), 1.5); }, 1.3);
    Shape(air, env);
    Track body = NoiseLike(tr, rng);
    Filter(body, Kind::Low, 600);
    Shape(body, env);
    MixInto(tr, air, 1.0);
    MixInto(tr, body, 0.3);
    return tr;
}

Track Camera(Rng& rng) {
    Track tr(0.4);
    // first blade: a bright tick with a short metal ring
    Burst(tr, rng, 0.01, 0.04, Kind::Band, 2600, 2.5, [](double t) { return 0.7 * Ad(t, 0.0004, 0.004); });
    Tone(
        tr, 0.01, 0.08, [](double) { return 1800.0; }, [](double t) { return 0.3 * Ad(t, 0.0005, 0.012); });
    Tone(
        tr, 0.01, 0.1, [](double) { return 900.0; }, [](double t) { return 0.2 * Ad(t, 0.0005, 0.02); });
    // the spring between the two blades
    Burst(tr, rng, 0.02, 0.09, Kind::Band, 1200, 3.0, [](double t) { return 0.12 * Hump(t, 0.09); });
    // second blade closes, lower and rounder
    Burst(tr, rng, 0.12, 0.04, Kind::Band, 1800, 2.0, [](double t) { return 0.8 * Ad(t, 0.0004, 0.005); });
    Tone(
        tr, 0.12, 0.1, [](double) { return 1300.0; }, [](double t) { return 0.25 * Ad(t, 0.0005, 0.015); });
    Tone(
        tr, 0.12, 0.15, [](double t) { return 120.0 + 60.0 * std::exp(-t / 0.02); },
        [](double t) { return 0.35 * Ad(t, 0.001, 0.025); });
    Reverb(tr, 0.1);
    return tr;
}

Track Chime(Rng& rng) {
    Track tr(3.0);
    const std::array<int, 5> notes = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (size_t i = 0; i < notes.size(); ++i) {
        double t0 = 0.105 * static_cast<double>(i);
        Bell(tr, t0, MidiHz(notes[i]), 0.45, 0.5, 3.5, 1.4);
        Bell(tr, t0, MidiHz(notes[i]), 0.25, 0.9, 1.0, 0.3);  // pure body under the strike
    }
    // warm chord underneath the last note
    Bell(tr, 0.42, MidiHz(72), 0.25, 0.7, 2.0, 0.5);
    Bell(tr, 0.42, MidiHz(79), 0.18, 0.7, 2.0, 0.5);
    // glitter as it rings out
    const std::array<int, 6> high = {96, 98, 100, 103, 105, 108};
    for (int i = 0; i < 10; ++i) {
        double t0 = rng.Range(0.5, 1.6);
        Bell(tr, t0, MidiHz(high[rng.Next() % high.size()]), rng.Range(0.06, 0.12), 0.12, 3.5, 0.6);
    }
    Reverb(tr, 0.3, 0.8);
    return tr;
}

// Children clapping out of step, and a few voices going "yaaay" under them.
Track Applause(Rng& rng) {
    const double len = 2.6;
    Track tr(len);
    for (int c = 0; c < 14; ++c) {
        double fc = rng.Range(1200, 2600), rate = rng.Range(3.6, 5.2), gain = rng.Range(0.5, 1.0);
        double t = rng.Range(0.0, 0.18), stop = rng.Range(1.5, 2.4);
        while (t < stop) {
            double a = gain * rng.Range(0.6, 1.0) * Gate(t, len, 0.25, 0.9);
            double tau = rng.Range(0.006, 0.011), f = fc * rng.Range(0.9, 1.1);
            Burst(tr, rng, t, 0.07, Kind::Band, f, 1.2, [=](double x) { return a * Ad(x, 0.0008, tau); });
            t += (1.0 / rate) * rng.Range(0.85, 1.15);
        }
    }
    Track cheer(len);
    for (int v = 0; v < 5; ++v) {
        const double f0 = rng.Range(380, 560), t0 = rng.Range(0.1, 0.45), dur = rng.Range(0.7, 1.2);
        const double vib = rng.Range(5.0, 6.5);
        std::array<Biquad, 3> formant;
        double ph = 0.0;
        const double dt = 1.0 / cheer.rate;
        long i = 0;
        cheer.Render(t0, dur, [&](double t) {
            // pitch leaps up then sinks, like a shout of joy
            double contour = 1.0 + 0.15 * Smooth(t / 0.25) - 0.25 * Smooth((t - 0.3) / (dur - 0.3));
            double f = f0 * contour * (1.0 + 0.02 * std::sin(kTwoPi * vib * t));
            ph += f * dt;
            ph -= std::floor(ph);
            double src = 0.0;
            for (int k = 1; k * f < 5000.0; ++k) src += std::sin(kTwoPi * ph * k) / k;
            src = 0.6 * src + 0.5 * rng.Bi();  // breathy
            if (i++ % 32 == 0) {
                // "ee" opening into "a", settling a little towards "e" at the end
                double open = Smooth(t / 0.12), close = Smooth((t - 0.5) / (dur - 0.5));
                double f1 = 300.0 + 450.0 * open - 200.0 * close, f2 = 2300.0 - 600.0 * open + 300.0 * close;
                formant[0].Set(Kind::Band, f1, 4.0, cheer.rate);
                formant[1].Set(Kind::Band, f2, 6.0, cheer.rate);
                formant[2].Set(Kind::Band, 3000.0, 6.0, cheer.rate);
            }
            double y = formant[0].Run(src) + 0.6 * formant[1].Run(src) + 0.25 * formant[2].Run(src);
            return y * Gate(t, dur, 0.06, 0.3);
        });
    }
    MixInto(tr, cheer, 0.35);
    Reverb(tr, 0.15);
    return tr;
}

Track Sparkle(Rng& rng) {
    Track tr(1.25);
    const std::array<int, 7> scale = {91, 93, 96, 98, 100, 103, 105};  // G6 to A7, pentatonic
    for (int k = 0; k < 16; ++k) {
        double x = static_cast<double>(k) / 16.0;
        double t0 = 0.9 * std::pow(x, 0.8) + rng.Range(0.0, 0.03);
        // mostly climbing, with a little scatter
        int idx = std::clamp(static_cast<int>(x * 6.0 + rng.Range(-1.0, 1.5)), 0, 6);
        Bell(tr, t0, MidiHz(scale[static_cast<size_t>(idx)]), rng.Range(0.35, 0.7), rng.Range(0.08, 0.16),
             3.5, 0.6);
    }
    Track shimmer = NoiseLike(tr, rng);
    Sweep(
        shimmer, Kind::Band, [](double t) { return 3000.0 + 3000.0 * Smooth(t / 0.9); }, 2.0);
    Shape(shimmer, [](double t) { return 0.06 * Hump(t, 0.95); });
    MixInto(tr, shimmer, 1.0);
    // soft rising swell as the button grows in
    Tone(
        tr, 0.0, 0.35, [](double t) { return 523.0 * std::pow(2.0, Smooth(t / 0.3)); },
        [](double t) { return 0.2 * Hump(t, 0.35); });
    Reverb(tr, 0.3, 0.8);
    return tr;
}

// ---- clips: ingredients station --------------------------------------------------------------

Track Pickup(Rng&) {
    Track tr(0.2);
    Tone(
        tr, 0.0, 0.2, [](double t) { return 380.0 * std::pow(2.0, Smooth(t / 0.07)); },
        [](double t) { return Ad(t, 0.003, 0.045); }, 0.15);
    return tr;
}

Track Drop(Rng& rng) {
    Track tr(0.32);
    Tone(
        tr, 0.0, 0.2, [](double t) { return 700.0 * std::pow(2.0, -Smooth(t / 0.1)); },
        [](double t) { return 0.8 * Ad(t, 0.003, 0.05); }, 0.1);
    // it lands back in its place
    Tone(
        tr, 0.12, 0.18, [](double t) { return 120.0 + 90.0 * std::exp(-t / 0.02); },
        [](double t) { return 0.7 * Ad(t, 0.001, 0.025); });
    Burst(tr, rng, 0.12, 0.03, Kind::Low, 1500, 0.7, [](double t) { return 0.15 * Ad(t, 0.0005, 0.004); });
    return tr;
}

// Friction of something sliding on the counter: band noise with a rough, uneven grip.
Track Friction(const Track& like, Rng& rng, double fFrom, double fTo, double over) {
    Track n = NoiseLike(like, rng);
    Sweep(
        n, Kind::Band, [=](double t) { return fFrom * std::pow(fTo / fFrom, Smooth(t / over)); }, 0.9);
    Filter(n, Kind::Low, 3000);
    Wobble grip(rng, like.Seconds(), 0.03, 0.7, 1.0);
    Shape(n, [&](double t) { return grip.At(t); });
    return n;
}

Track SlideIn(Rng& rng) {
    Track tr(0.55);
    Track rub = Friction(tr, rng, 600, 1100, 0.4);
    Shape(rub, [](double t) {
        return t < 0.4 ? 0.5 * std::pow(Smooth(t / 0.38), 1.2) : 0.5 * std::exp(-(t - 0.4) / 0.025);
    });
    MixInto(tr, rub, 1.0);
    Tone(
        tr, 0.4, 0.14, [](double t) { return 120.0 + 60.0 * std::exp(-t / 0.02); },
        [](double t) { return 0.6 * Ad(t, 0.001, 0.03); });
    Burst(tr, rng, 0.4, 0.03, Kind::Low, 2000, 0.7, [](double t) { return 0.2 * Ad(t, 0.0005, 0.004); });
    return tr;
}

Track SlideOut(Rng& rng) {
    Track tr(0.5);
    Tone(
        tr, 0.01, 0.12, [](double t) { return 130.0 + 70.0 * std::exp(-t / 0.02); },
        [](double t) { return 0.35 * Ad(t, 0.001, 0.025); });
    Track rub = Friction(tr, rng, 1100, 500, 0.45);
    Shape(rub, [](double t) { return 0.5 * Ad(t - 0.02, 0.04, 0.13); });
    MixInto(tr, rub, 1.0);
    return tr;
}

Track Flour(Rng& rng) {
    const double len = 4.2;
    Track tr(len);
    // the powder stream: soft, dark hiss that breathes
    Track bed = NoiseLike(tr, rng);
    Wobble tone(rng, len, 0.25, 0.0, 1.0);
    Sweep(
        bed, Kind::Low, [&](double t) { return 1300.0 + 800.0 * tone.At(t); }, 0.6);
    Filter(bed, Kind::Low, 2500);
    Filter(bed, Kind::High, 180);
    Wobble density(rng, len, 0.15, 0.65, 1.0);
    Shape(bed, [&](double t) { return Gate(t, len, 0.3, 0.8) * density.At(t); });
    MixInto(tr, bed, 1.0);
    // soft puffs where clumps land
    for (double t = 0.3; t < 3.5; t += rng.Range(0.35, 0.6)) {
        double a = 0.35 * rng.Range(0.6, 1.0) * Gate(t, len, 0.3, 0.8);
        Burst(tr, rng, t, 0.6, Kind::Low, 600, 0.7, [=](double x) { return a * Ad(x, 0.06, 0.12); });
    }
    Grains(
        tr, rng, 0.2, 3.6, 120.0, [&](double t) { return Gate(t, len, 0.3, 0.8); }, 1500, 3500, 0.0008, 0.002,
        0.08);
    return tr;
}

Track Sugar(Rng& rng) {
    const double len = 3.2;
    Track tr(len);
    Wobble flow(rng, len, 0.12, 0.7, 1.0);
    auto share = [&](double t) { return Gate(t, len, 0.15, 0.5) * flow.At(t); };
    Grains(tr, rng, 0.0, len, 1400.0, share, 1800, 5000, 0.0006, 0.0016, 0.5);
    Track hiss = NoiseLike(tr, rng);
    Filter(hiss, Kind::Band, 3000, 0.6);
    Shape(hiss, [&](double t) { return 0.12 * share(t); });
    Track heap = NoiseLike(tr, rng);  // sugar settling in the bowl
    Filter(heap, Kind::Low, 400);
    Shape(heap, [&](double t) { return 0.08 * share(t); });
    MixInto(tr, hiss, 1.0);
    MixInto(tr, heap, 1.0);
    Filter(tr, Kind::Low, 6000);  // keep the grains sweet, not spiky
    return tr;
}

// One shake of the salt shaker, played once per shake of the animation (down and back up, 0.5 s):
// the grains fly against the lid where the stroke turns at the bottom, and more lightly where it
// turns again at the top.
Track Salt(Rng& rng) {
    const double len = 0.5;
    Track tr(len);
    // each turn throws a rattle of grains against the lid, and they trickle out for a moment after
    const std::array<std::pair<double, double>, 2> turns = {{{0.03, 1.0}, {0.28, 0.7}}};
    auto share = [&](double t) {
        double s = 0.0;
        for (auto [t0, a] : turns) s += a * Ad(t - t0, 0.008, 0.08);
        return std::min(s, 1.0);
    };
    Grains(tr, rng, 0.0, len, 3000.0, share, 2500, 7000, 0.0003, 0.0008, 0.18);
    Track hiss = NoiseLike(tr, rng);
    Filter(hiss, Kind::Band, 4200, 0.6);
    Shape(hiss, [&](double t) { return 0.6 * share(t); });
    MixInto(tr, hiss, 1.0);
    // the shaker's body knocks softly at the bottom of the stroke
    Tone(
        tr, 0.025, 0.08, [](double t) { return 520.0 + 300.0 * std::exp(-t / 0.006); },
        [](double t) { return 0.25 * Ad(t, 0.001, 0.015); });
    Filter(tr, Kind::Low, 9000);
    return tr;
}

Track BakingPowder(Rng& rng) {
    // The spoon empties over about two seconds: a first puff as it tips, a soft slide of powder,
    // a second smaller puff, and dust settling.
    const double len = 2.1;
    Track tr(len);
    Track slide = NoiseLike(tr, rng);
    Wobble flow(rng, len, 0.12, 0.75, 1.0);
    Filter(slide, Kind::Low, 1400);
    Filter(slide, Kind::High, 200);
    Shape(slide, [&](double t) { return 0.45 * Gate(t - 0.05, 1.9, 0.15, 0.6) * flow.At(t); });
    MixInto(tr, slide, 1.0);
    auto puff = [&](double t0, double amp, double bright, double tau) {
        Track p = NoiseLike(tr, rng);
        Sweep(p, Kind::Low,
              [=](double t) { return 400.0 + bright * std::exp(-std::max(t - t0, 0.0) / 0.12); });
        Shape(p, [=](double t) { return amp * Ad(t - t0, 0.03, tau); });
        MixInto(tr, p, 1.0);
    };
    puff(0.0, 0.8, 2600.0, 0.22);
    puff(0.9, 0.45, 2000.0, 0.18);
    Track body = NoiseLike(tr, rng);  // the "pff" of the tin
    Filter(body, Kind::Low, 250);
    Shape(body, [](double t) { return 0.5 * Ad(t, 0.012, 0.08); });
    MixInto(tr, body, 1.0);
    Track dust = NoiseLike(tr, rng);  // fine dust drifting down
    Filter(dust, Kind::Band, 2800, 0.8);
    Shape(dust, [=](double t) { return 0.08 * Ad(t - 0.1, 0.3, 0.8) * Smooth((len - t) / 0.3); });
    MixInto(tr, dust, 1.0);
    return tr;
}

Track Milk(Rng& rng) {
    const double len = 3.2;
    Track tr(len);
    auto flow = [=](double t) { return Gate(t, len, 0.12, 0.45); };
    Track stream = NoiseLike(tr, rng);
    Wobble colour(rng, len, 0.1, 900, 1400);
    Sweep(
        stream, Kind::Band, [&](double t) { return colour.At(t); }, 1.2);
    Filter(stream, Kind::Low, 3000);
    Wobble swell(rng, len, 0.08, 0.7, 1.0);
    Shape(stream, [&](double t) { return 0.25 * flow(t) * swell.At(t); });
    MixInto(tr, stream, 1.0);
    Track body = NoiseLike(tr, rng);
    Filter(body, Kind::Low, 300);
    Shape(body, [&](double t) { return 0.15 * flow(t); });
    MixInto(tr, body, 1.0);
    // bubbles in the bowl; bigger ones ring lower and longer
    for (double t = 0.1;;) {
        t += -std::log(1.0 - rng.Uni()) / 30.0;
        if (t > 2.8) break;
        double f = rng.LogRange(450, 1500);
        Bubble(tr, t, f, rng.Range(0.2, 0.5) * flow(t), 0.025 * std::sqrt(600.0 / f), rng.Range(0.15, 0.35));
    }
    // the carton glugs as it starts
    const std::array<double, 4> glugs = {0.05, 0.3, 0.58, 0.9};
    for (size_t i = 0; i < glugs.size(); ++i) {
        Bubble(tr, glugs[i], rng.Range(260, 330), 0.7 - 0.12 * static_cast<double>(i), 0.05, 0.4);
    }
    return tr;
}

Track EggCrack(Rng& rng) {
    Track tr(0.75);
    auto crack = [&](double t0, double amp, double fLo, double fHi) {
        double f = rng.Range(fLo, fHi);
        Burst(tr, rng, t0, 0.025, Kind::Band, f, 1.5, [=](double t) { return amp * Ad(t, 0.0004, 0.003); });
        double ring = rng.Range(fLo * 0.8, fHi * 0.8);
        Tone(
            tr, t0, 0.04, [=](double) { return ring; },
            [=](double t) { return 0.4 * amp * Ad(t, 0.0006, 0.007); });
    };
    // the tap on the bowl's rim
    const std::array<double, 7> taps = {0.5, 0.3, 0.4, 0.25, 0.2, 0.15, 0.12};
    double t = 0.02;
    for (double a : taps) {
        crack(t, a, 2000, 3800);
        t += rng.Range(0.004, 0.012);
    }
    // the shell pulling apart
    t = 0.16;
    for (int i = 0; i < 4; ++i) {
        crack(t, 0.25 * rng.Range(0.5, 1.0), 1200, 2000);
        t += rng.Range(0.01, 0.025);
    }
    // the egg plops into the bowl, round and wet
    Tone(
        tr, 0.36, 0.35, [](double x) { return 150.0 + 260.0 * std::exp(-x / 0.03); },
        [](double x) { return 0.8 * Ad(x, 0.003, 0.08); }, 0.12);
    Bubble(tr, 0.38, 520, 0.35, 0.03, 0.4);
    Bubble(tr, 0.45, 680, 0.2, 0.025, 0.4);
    Burst(tr, rng, 0.36, 0.2, Kind::Low, 900, 0.7, [](double x) { return 0.3 * Ad(x, 0.004, 0.04); });
    Reverb(tr, 0.12);
    return tr;
}

Track Butter(Rng& rng) {
    Track tr(0.6);
    Tone(
        tr, 0.02, 0.45, [](double t) { return 95.0 + 165.0 * std::exp(-t / 0.04); },
        [](double t) { return 0.9 * Ad(t, 0.004, 0.07); }, 0.2);
    Track squish = NoiseLike(tr, rng);
    Sweep(
        squish, Kind::Band,
        [](double t) { return 1500.0 * std::pow(350.0 / 1500.0, Smooth((t - 0.03) / 0.3)); }, 2.0);
    Shape(squish, [](double t) {
        return 0.35 * Ad(t - 0.03, 0.02, 0.1) * (0.6 + 0.4 * std::sin(kTwoPi * 18.0 * t));
    });
    MixInto(tr, squish, 1.0);
    Reverb(tr, 0.1);
    return tr;
}

Track Essence(Rng& rng) {
    Track tr(1.4);
    const std::array<std::pair<double, double>, 4> drips = {
        {{0.05, 900}, {0.38, 1050}, {0.62, 820}, {0.95, 1150}}};
    for (auto [t0, f0] : drips) {
        // the drop: a ringing "plip" that climbs, then the little splash and ripple under it
        Tone(
            tr, t0, 0.3, [f = f0](double t) { return f * (1.0 + 1.2 * (1.0 - std::exp(-t / 0.015))); },
            [](double t) { return 0.7 * Ad(t, 0.0015, 0.06); });
        Bubble(tr, t0 + 0.03, 0.6 * f0, 0.25, 0.05, 0.3);
        Burst(tr, rng, t0, 0.08, Kind::Band, 1800, 1.0, [](double t) { return 0.12 * Ad(t, 0.001, 0.015); });
    }
    Reverb(tr, 0.25, 0.8);
    return tr;
}

// ---- clips: later stations -------------------------------------------------------------------

// Thick batter being stirred: two turns of the spatula per lap, with the odd squelch.
Track Mixing(Rng& rng) {
    const double len = 2.0, turn = 1.0;
    Track tr(len, true);
    auto push = [=](double t) { return 0.5 - 0.5 * std::cos(kTwoPi * t / turn + 0.3); };
    Track swish = NoiseLike(tr, rng);
    Sweep(
        swish, Kind::Band, [=](double t) { return 650.0 + 300.0 * std::sin(kTwoPi * t / turn); }, 1.0);
    Filter(swish, Kind::Low, 2500);
    Shape(swish, [&](double t) { return 0.35 + 0.25 * push(t); });
    MixInto(tr, swish, 1.0);
    Track scrape = NoiseLike(tr, rng);
    Filter(scrape, Kind::Low, 300);
    Shape(scrape, [&](double t) { return 0.3 * (0.5 + 0.5 * push(t)); });
    MixInto(tr, scrape, 1.0);
    for (int i = 0; i < 7; ++i) {  // spread over the lap, so no stretch of it goes dry
        double t0 = (i + rng.Range(0.1, 0.9)) * len / 7.0;
        Bubble(tr, t0, rng.Range(180, 420), rng.Range(0.35, 0.6), rng.Range(0.03, 0.06), 0.5);
    }
    return tr;
}

Track PourBatter(Rng& rng) {
    const double len = 3.2;
    Track tr(len);
    auto flow = [=](double t) { return Gate(t, len, 0.2, 0.5); };
    Track body = NoiseLike(tr, rng);
    Wobble thick(rng, len, 0.15, 350, 650);
    Sweep(
        body, Kind::Low, [&](double t) { return thick.At(t); }, 0.9);
    Wobble gloop(rng, len, 0.12, 0.6, 1.0);
    Shape(body, [&](double t) { return 0.5 * flow(t) * gloop.At(t); });
    MixInto(tr, body, 1.0);
    Track ribbon = NoiseLike(tr, rng);
    Filter(ribbon, Kind::Band, 900, 1.5);
    Shape(ribbon, [&](double t) { return 0.06 * flow(t); });
    MixInto(tr, ribbon, 1.0);
    for (double t = 0.15;;) {
        t += -std::log(1.0 - rng.Uni()) / 5.0;
        if (t > 2.7) break;
        Bubble(tr, t, rng.Range(110, 260), rng.Range(0.4, 0.8) * flow(t), rng.Range(0.05, 0.09),
               rng.Range(0.3, 0.6));
    }
    Filter(tr, Kind::High, 60);
    return tr;
}

// The oven lid falls shut: air rushing down, a warm thunk and the latch catching.
Track LidClose(Rng& rng) {
    Track tr(0.75);
    Track swing = NoiseLike(tr, rng);
    Sweep(
        swing, Kind::Band, [](double t) { return 900.0 - 450.0 * Smooth(t / 0.22); }, 1.0);
    Shape(swing, [](double t) { return 0.25 * Hump(t, 0.22); });
    MixInto(tr, swing, 1.0);
    Tone(
        tr, 0.2, 0.5, [](double t) { return 52.0 + 80.0 * std::exp(-t / 0.03); },
        [](double t) { return 0.9 * Ad(t, 0.002, 0.09); });
    Tone(
        tr, 0.2, 0.25, [](double) { return 240.0; }, [](double t) { return 0.3 * Ad(t, 0.001, 0.035); });
    Burst(tr, rng, 0.2, 0.08, Kind::Low, 1200, 0.7, [](double t) { return 0.35 * Ad(t, 0.0005, 0.01); });
    // the latch
    Burst(tr, rng, 0.215, 0.02, Kind::Band, 2800, 3.0, [](double t) { return 0.35 * Ad(t, 0.0003, 0.0025); });
    Tone(
        tr, 0.215, 0.1, [](double) { return 1700.0; }, [](double t) { return 0.15 * Ad(t, 0.0005, 0.015); });
    Reverb(tr, 0.12);
    return tr;
}

// The lid opens: the latch lets go with a bright click, the hinge squeaks a little as the lid
// swings up with a breath of air, and it comes to rest against its stop. Opposite in shape to the
// close: light at the start, rising, no heavy thunk.
Track LidOpen(Rng& rng) {
    Track tr(0.7);
    Burst(tr, rng, 0.01, 0.02, Kind::Band, 3000, 3.0, [](double t) { return 0.5 * Ad(t, 0.0003, 0.002); });
    Tone(
        tr, 0.01, 0.08, [](double) { return 1900.0; }, [](double t) { return 0.18 * Ad(t, 0.0005, 0.012); });
    Tone(
        tr, 0.01, 0.1, [](double t) { return 300.0 + 100.0 * std::exp(-t / 0.01); },
        [](double t) { return 0.3 * Ad(t, 0.001, 0.02); });
    // hinge: a soft rising squeak, stick-slip as a quick tremble on the tone
    Tone(
        tr, 0.06, 0.36, [](double t) { return 620.0 * std::pow(2.0, 0.5 * Smooth(t / 0.33)); },
        [](double t) { return 0.14 * Hump(t, 0.36) * (0.7 + 0.3 * std::sin(kTwoPi * 38.0 * t)); }, 0.3, 0.1);
    Track air = NoiseLike(tr, rng);
    Sweep(
        air, Kind::Band, [](double t) { return 450.0 + 700.0 * Smooth((t - 0.05) / 0.35); }, 1.1);
    Shape(air, [](double t) { return 0.3 * Hump(t - 0.05, 0.4); });
    MixInto(tr, air, 1.0);
    // resting against the stop
    Tone(
        tr, 0.42, 0.2, [](double t) { return 150.0 + 90.0 * std::exp(-t / 0.015); },
        [](double t) { return 0.45 * Ad(t, 0.001, 0.03); });
    Burst(tr, rng, 0.42, 0.03, Kind::Low, 1800, 0.7, [](double t) { return 0.15 * Ad(t, 0.0005, 0.004); });
    Reverb(tr, 0.12);
    return tr;
}

// A filled mould comes in from the side. The clip starts 0.35 s before the mould moves; the move
// is 0.75 s with an overshoot (ease out-back), so the rub is strongest as it sets off, fades as it
// slows, turns over lightly at the overshoot and settles with a tin tink.
Track CakeIn(Rng& rng) {
    const double len = 1.25, move = 0.35, dur = 0.75;
    Track tr(len);
    // speed of an out-back ease, normalised to 1 at the start
    auto speed = [=](double t) {
        double u = (t - move) / dur;
        if (u <= 0.0 || u >= 1.0) return 0.0;
        const double c1 = 1.70158, c3 = c1 + 1.0;
        double v = 3.0 * c3 * (u - 1.0) * (u - 1.0) + 2.0 * c1 * (u - 1.0);
        return std::abs(v) / 4.70;
    };
    // the air of it coming into view
    Track air = NoiseLike(tr, rng);
    Sweep(
        air, Kind::Band, [](double t) { return 500.0 + 900.0 * Smooth(t / 0.4); }, 1.2);
    Shape(air, [=](double t) { return 0.18 * Smooth(t / move) * Smooth((move + 0.3 - t) / 0.3); });
    MixInto(tr, air, 1.0);
    Track rub = Friction(tr, rng, 900, 900, 1.0);
    Sweep(
        rub, Kind::Band, [&](double t) { return 600.0 + 1400.0 * speed(t); }, 0.8);
    Shape(rub, [&](double t) { return 1.6 * std::pow(speed(t), 0.7) * Smooth((t - move) / 0.03); });
    MixInto(tr, rub, 1.0);
    // tin against the rack where it turns back and where it settles
    for (auto [t0, a] : std::array<std::pair<double, double>, 2>{{{move + 0.44, 0.25}, {move + dur - 0.02, 0.5}}}) {
        for (double r : {1.0, 1.52, 2.37}) {
            double f = 1150.0 * r, amp = a / r;
            Tone(
                tr, t0, 0.2, [=](double) { return f; }, [=](double t) { return 0.4 * amp * Ad(t, 0.0008, 0.03); });
        }
        double thud = a;
        Tone(
            tr, t0, 0.15, [](double t) { return 140.0 + 60.0 * std::exp(-t / 0.015); },
            [=](double t) { return 0.7 * thud * Ad(t, 0.001, 0.025); });
    }
    Reverb(tr, 0.1);
    return tr;
}

// The mould settles in its slot in the oven: a soft clunk of tin on the rack.
Track CakePlace(Rng& rng) {
    Track tr(0.4);
    Tone(
        tr, 0.005, 0.3, [](double t) { return 95.0 + 110.0 * std::exp(-t / 0.025); },
        [](double t) { return 0.9 * Ad(t, 0.003, 0.08); }, 0.2);
    for (double r : {1.0, 1.47, 2.21, 2.93}) {
        double f = 760.0 * r, a = 0.18 / r;
        Tone(
            tr, 0.005, 0.3, [=](double) { return f; }, [=](double t) { return a * Ad(t, 0.0015, 0.06); });
    }
    Burst(tr, rng, 0.005, 0.06, Kind::Low, 1200, 0.7, [](double t) { return 0.3 * Ad(t, 0.001, 0.015); });
    // the rack answers with a quiet second tap as the tin rocks flat
    Tone(
        tr, 0.075, 0.2, [](double t) { return 120.0 + 60.0 * std::exp(-t / 0.015); },
        [](double t) { return 0.4 * Ad(t, 0.002, 0.05); });
    Tone(
        tr, 0.075, 0.2, [](double) { return 1117.0; }, [](double t) { return 0.06 * Ad(t, 0.001, 0.04); });
    Reverb(tr, 0.12);
    return tr;
}

Track Knob(Rng& rng) {
    Track tr(0.2);
    const std::array<std::pair<double, double>, 3> detents = {{{0.01, 0.6}, {0.07, 0.7}, {0.13, 1.0}}};
    for (auto [t0, a] : detents) {
        double amp = a;
        Burst(tr, rng, t0, 0.01, Kind::Band, 3200, 2.5,
              [=](double t) { return amp * Ad(t, 0.0002, 0.0012); });
        double f = 1250.0 * rng.Range(0.97, 1.03);
        Tone(
            tr, t0, 0.04, [=](double) { return f; },
            [=](double t) { return 0.5 * amp * Ad(t, 0.0008, 0.012); });
        Tone(
            tr, t0, 0.05, [](double) { return 600.0; },
            [=](double t) { return 0.3 * amp * Ad(t, 0.0008, 0.015); });
    }
    return tr;
}

// Kitchen-timer bell: inharmonic partials of a small bell, the high ones gone almost at once.
Track Ding(Rng& rng) {
    Track tr(2.2);
    const double f = MidiHz(88);  // E6
    const std::array<std::array<double, 3>, 5> partials = {{
        {1.0, 1.0, 0.7},     // ratio, level, decay
        {1.002, 0.5, 0.9},   // a hair sharp: slow shimmer
        {2.76, 0.35, 0.25},  //
        {5.4, 0.12, 0.08},   //
        {0.5, 0.15, 0.5},    // hum note below
    }};
    for (const auto& p : partials) {
        double pf = f * p[0], lv = p[1], dc = p[2];
        Tone(
            tr, 0.0, 2.2, [=](double) { return pf; }, [=](double t) { return lv * Ad(t, 0.001, dc); });
    }
    Burst(tr, rng, 0.0, 0.02, Kind::Band, 5000, 1.0, [](double t) { return 0.1 * Ad(t, 0.0003, 0.002); });
    Reverb(tr, 0.2, 0.8);
    return tr;
}

Track Pop(Rng& rng) {
    Track tr(0.16);
    Tone(
        tr, 0.0, 0.16, [](double t) { return 320.0 + 700.0 * (1.0 - std::exp(-t / 0.012)); },
        [](double t) { return Ad(t, 0.002, 0.035); }, 0.1);
    Burst(tr, rng, 0.0, 0.02, Kind::Low, 3000, 0.7, [](double t) { return 0.15 * Ad(t, 0.0003, 0.003); });
    return tr;
}

Track Delete(Rng& rng) {
    Track tr(0.5);
    Track air = NoiseLike(tr, rng);
    Sweep(
        air, Kind::Band, [](double t) { return 2400.0 * std::pow(2.0, -3.0 * std::min(t, 0.4) / 0.4); }, 1.2);
    Shape(air, [](double t) { return 0.6 * Ad(t, 0.03, 0.12); });
    MixInto(tr, air, 1.0);
    Tone(
        tr, 0.0, 0.45, [](double t) { return 880.0 * std::pow(2.0, -2.0 * std::min(t, 0.35) / 0.35); },
        [](double t) { return 0.25 * Ad(t, 0.01, 0.1); });
    return tr;
}

// ---- clips: decoration station and edit tools -------------------------------------------------

// A new background: a quick airy swoosh, then a little run of sparkles as it appears.
Track DecoBg(Rng& rng) {
    Track tr(0.8);
    Track air = NoiseLike(tr, rng);
    Sweep(
        air, Kind::Band, [](double t) { return 500.0 + 1800.0 * Smooth(t / 0.3); }, 1.3);
    Shape(air, [](double t) { return 0.45 * Hump(t, 0.34); });
    MixInto(tr, air, 1.0);
    const std::array<int, 5> run = {91, 96, 98, 100, 103};  // G6 C7 D7 E7 G7
    for (size_t i = 0; i < run.size(); ++i) {
        Bell(tr, 0.16 + 0.05 * static_cast<double>(i) + rng.Range(0.0, 0.01), MidiHz(run[i]),
             0.35 * rng.Range(0.8, 1.0), 0.09, 3.5, 0.6);
    }
    Reverb(tr, 0.25, 0.8);
    return tr;
}

// Cream from a piping bag: a soft squish with a swirl in it, and a round blob at the end.
Track DecoCream(Rng& rng) {
    Track tr(0.55);
    Track squish = NoiseLike(tr, rng);
    // the swirl: the band goes round twice as the cream curls
    Sweep(
        squish, Kind::Band, [](double t) { return 900.0 + 500.0 * std::sin(kTwoPi * 4.0 * t) + 900.0 * t; }, 3.0);
    Filter(squish, Kind::Low, 3000);
    Shape(squish, [](double t) { return 1.6 * Hump(t, 0.4) * (0.75 + 0.25 * std::sin(kTwoPi * 22.0 * t)); });
    MixInto(tr, squish, 1.0);
    Tone(
        tr, 0.0, 0.4, [](double t) { return 260.0 + 220.0 * Smooth(t / 0.35); },
        [](double t) { return 0.3 * Hump(t, 0.4); }, 0.2);
    Bubble(tr, 0.36, 420, 0.5, 0.03, 0.6);  // the blob lands
    Reverb(tr, 0.1);
    return tr;
}

// A piece of fruit: a juicy pop with a little bounce after it.
Track DecoFruit(Rng& rng) {
    Track tr(0.32);
    Tone(
        tr, 0.0, 0.25, [](double t) { return 420.0 + 900.0 * (1.0 - std::exp(-t / 0.012)); },
        [](double t) { return Ad(t, 0.003, 0.06); }, 0.15);
    Burst(tr, rng, 0.0, 0.02, Kind::Band, 2500, 1.0, [](double t) { return 0.15 * Ad(t, 0.0005, 0.004); });
    Tone(
        tr, 0.12, 0.2, [](double t) { return 700.0 + 700.0 * (1.0 - std::exp(-t / 0.012)); },
        [](double t) { return 0.45 * Ad(t, 0.003, 0.045); }, 0.1);
    Reverb(tr, 0.1);
    return tr;
}

// A sweet: its wrapper crinkles, then a bright plink.
Track DecoSweets(Rng& rng) {
    Track tr(0.5);
    for (double t = 0.0;;) {
        t += -std::log(1.0 - rng.Uni()) / 160.0;
        if (t > 0.3) break;
        double a = rng.Range(0.25, 1.0) * Hump(t + 0.02, 0.34), f = rng.LogRange(2500, 6500);
        Burst(tr, rng, t, 0.012, Kind::Band, f, 2.0, [=](double x) { return a * Ad(x, 0.0002, 0.0015); });
    }
    Bell(tr, 0.28, MidiHz(96), 0.35, 0.1, 2.0, 0.6);
    Reverb(tr, 0.12);
    return tr;
}

// Candles: a tinkle of small glass bells, quick and high, going down and up again.
Track DecoCandles(Rng& rng) {
    Track tr(0.8);
    const std::array<int, 5> notes = {100, 96, 98, 103, 108};  // E7 C7 D7 G7 C8
    for (size_t i = 0; i < notes.size(); ++i) {
        double t0 = 0.055 * static_cast<double>(i) + rng.Range(0.0, 0.008);
        Bell(tr, t0, MidiHz(notes[i]), i + 1 == notes.size() ? 0.4 : 0.3, 0.12, 3.5, 0.5);
    }
    Reverb(tr, 0.3, 0.8);
    return tr;
}

// A topper: one clear little "ding", a fifth over the kitchen timer's bell so they do not mix up.
Track DecoToppers(Rng&) {
    Track tr(0.9);
    const double f = MidiHz(93);  // A6
    Bell(tr, 0.0, f, 0.6, 0.22, 1.0, 0.3);
    Bell(tr, 0.0, f, 0.3, 0.12, 3.5, 0.8);  // the strike
    Bell(tr, 0.0, 2.0 * f, 0.1, 0.08, 1.0, 0.2);
    Reverb(tr, 0.25, 0.8);
    return tr;
}

// Sprinkles: the jar is shaken twice and the tiny sugar bits rattle in it.
Track DecoSprinkles(Rng& rng) {
    const double len = 0.45;
    Track tr(len);
    auto share = [](double t) { return std::min(1.0, Ad(t - 0.01, 0.01, 0.08) + 0.8 * Ad(t - 0.2, 0.01, 0.09)); };
    Grains(tr, rng, 0.0, len, 2500.0, share, 1800, 5500, 0.0005, 0.0012, 0.2);
    Track shell = NoiseLike(tr, rng);  // the jar's plastic around them
    Filter(shell, Kind::Band, 2200, 0.9);
    Shape(shell, [&](double t) { return 0.6 * share(t); });
    MixInto(tr, shell, 1.0);
    Reverb(tr, 0.08);
    return tr;
}

// The turn buttons: one small ratchet tick.
Track Rotate(Rng& rng) {
    Track tr(0.12);
    for (auto [t0, a] : std::array<std::pair<double, double>, 2>{{{0.005, 0.7}, {0.045, 1.0}}}) {
        Burst(tr, rng, t0, 0.01, Kind::Band, 2600, 2.0, [=](double t) { return a * Ad(t, 0.0002, 0.0015); });
        Tone(
            tr, t0, 0.05, [](double) { return 980.0; }, [=](double t) { return 0.35 * a * Ad(t, 0.0005, 0.008); });
    }
    return tr;
}

// The zoom buttons: a short blip going up (bigger) or down (smaller).
Track Zoom(double from, double to) {
    Track tr(0.15);
    Tone(
        tr, 0.0, 0.15, [=](double t) { return from * std::pow(to / from, Smooth(t / 0.08)); },
        [](double t) { return Ad(t, 0.003, 0.035); }, 0.15);
    return tr;
}
Track ZoomIn(Rng&) { return Zoom(520.0, 880.0); }
Track ZoomOut(Rng&) { return Zoom(880.0, 520.0); }

// ---- clips: parental gate --------------------------------------------------------------------

// A wrong tap: two soft falling notes on a round wooden tone, kind rather than a buzzer.
Track GateRetry(Rng&) {
    Track tr(0.6);
    for (auto [t0, m] : std::array<std::pair<double, int>, 2>{{{0.0, 76}, {0.16, 72}}}) {  // E5, C5
        const double f = MidiHz(m);
        Tone(
            tr, t0, 0.42, [=](double) { return f; }, [](double t) { return 0.6 * Ad(t, 0.004, 0.11); }, 0.08,
            0.03);
        Tone(
            tr, t0, 0.1, [=](double) { return 4.0 * f; }, [](double t) { return 0.08 * Ad(t, 0.001, 0.015); });
    }
    Reverb(tr, 0.15);
    return tr;
}

// The gate opens: a soft unlock click and two rising bell notes.
Track GateOpen(Rng& rng) {
    Track tr(0.8);
    Burst(tr, rng, 0.0, 0.015, Kind::Band, 2400, 2.5, [](double t) { return 0.4 * Ad(t, 0.0003, 0.002); });
    Tone(
        tr, 0.0, 0.06, [](double) { return 1400.0; }, [](double t) { return 0.12 * Ad(t, 0.0005, 0.01); });
    Bell(tr, 0.05, MidiHz(79), 0.4, 0.2, 2.0, 0.6);   // G5
    Bell(tr, 0.17, MidiHz(84), 0.45, 0.28, 2.0, 0.6);  // C6
    Reverb(tr, 0.2, 0.8);
    return tr;
}

Track Success(Rng& rng) {
    Track tr(1.6);
    const std::array<int, 4> run = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (size_t i = 0; i < run.size(); ++i) {
        double t0 = 0.1 * static_cast<double>(i), f = MidiHz(run[i]);
        double hold = i + 1 == run.size() ? 0.5 : 0.18;
        Bell(tr, t0, f, 0.35, hold, 2.0, 0.8);  // harmonic FM: a mallet, not a bell
        Tone(
            tr, t0, hold * 6.0, [=](double) { return f; },
            [=](double t) { return 0.3 * Ad(t, 0.002, hold); });
    }
    for (int m : {84, 88, 91}) Bell(tr, 0.42, MidiHz(m), 0.2, 0.6, 2.0, 0.5);
    Bell(tr, 0.45, MidiHz(96), 0.12, 0.3, 3.5, 0.8);
    for (int i = 0; i < 5; ++i) Bell(tr, rng.Range(0.5, 1.0), MidiHz(100 + 3 * (i % 3)), 0.06, 0.1, 3.5, 0.5);
    Reverb(tr, 0.2, 0.8);
    return tr;
}

// Warm oven: a low hum that beats slowly against itself and the fan's rumble. Every frequency runs a
// whole number of cycles per lap, so the loop closes exactly.
Track Baking(Rng& rng) {
    const double len = 4.0;
    Track tr(len, true);
    const std::array<std::pair<double, double>, 5> hum = {
        {{100.0, 0.35}, {100.5, 0.2}, {150.0, 0.08}, {200.0, 0.12}, {300.25, 0.04}}};
    for (size_t i = 0; i < tr.s.size(); ++i) {
        double t = static_cast<double>(i) / tr.rate;
        for (auto [f, a] : hum) tr.s[i] += a * std::sin(kTwoPi * f * t);
    }
    Track fan = NoiseLike(tr, rng);
    Filter(fan, Kind::Band, 250, 0.7);
    Shape(fan, [](double t) { return 0.25 * (0.85 + 0.15 * std::cos(kTwoPi * t / 2.0)); });
    MixInto(tr, fan, 1.0);
    Track air = NoiseLike(tr, rng);
    Filter(air, Kind::Band, 1800, 0.5);
    MixInto(tr, air, 0.03);
    return tr;
}

// The oven at work for the whole 15 s bake (played once, at the start): the warm hum of the loop
// above swelling in, and a kitchen timer ticking softly while it counts down.
Track Oven(Rng& rng) {
    const double len = 15.0;
    Track tr(len, false, kMusicRate);
    const std::array<std::pair<double, double>, 5> hum = {
        {{100.0, 0.35}, {100.5, 0.2}, {150.0, 0.08}, {200.0, 0.12}, {300.25, 0.04}}};
    for (size_t i = 0; i < tr.s.size(); ++i) {
        double t = static_cast<double>(i) / tr.rate;
        for (auto [f, a] : hum) tr.s[i] += a * std::sin(kTwoPi * f * t);
    }
    Track fan = NoiseLike(tr, rng);
    Filter(fan, Kind::Band, 250, 0.7);
    Filter(fan, Kind::Low, 1200);
    Shape(fan, [](double t) { return 0.25 * (0.85 + 0.15 * std::cos(kTwoPi * t / 2.0)); });
    MixInto(tr, fan, 1.0);
    Shape(tr, [=](double t) { return Smooth(t / 0.6) * Smooth((len - t) / 0.8); });
    int k = 0;
    for (double t0 = 0.25; t0 < len - 0.5; t0 += 0.5, ++k) {
        // tick, tock
        double f = (k % 2 ? 1900.0 : 2300.0) * rng.Range(0.99, 1.01), a = 0.3 * Smooth(t0 / 1.0);
        Burst(tr, rng, t0, 0.015, Kind::Band, 2800, 2.0, [=](double t) { return a * Ad(t, 0.0002, 0.0015); });
        Tone(
            tr, t0, 0.04, [=](double) { return f; }, [=](double t) { return 0.5 * a * Ad(t, 0.0003, 0.005); });
    }
    return tr;
}

// ---- music -----------------------------------------------------------------------------------

struct Note {
    int bar;
    double beat, len;
    int midi;
};

struct Chord {
    int root, fifth;
    std::vector<int> voicing;
};

// A gentle 96 s loop in C at 100 bpm, 40 bars in five sections of eight, each with its own voices,
// so a parent hears a change every 19 s and the whole only comes round after a minute and a half:
//   A1 (bars 0-7)   mallet tune, electric piano, bass, shaker, a soft kick on the one
//   A2 (8-15)       the tune's second half, a glockenspiel doubling it, kick on one and three
//   B  (16-23)      a new tune on a soft flute over harp arpeggios; bass in halves, no kick
//   bridge (24-31)  music box over a warm pad, long bass notes, no drums; the shaker comes back
//                   in the last bar to lead into
//   A3 (32-39)      the tune again with a flute counter-line and harp; its last bar (G7) leads
//                   back into the first.
Track Music(Rng& rng) {
    constexpr double kBeat = 0.6;
    constexpr int kBars = 40;
    Track tr(kBars * 4 * kBeat, true, kMusicRate);
    const double dt = 1.0 / tr.rate;
    auto at = [&](int bar, double beat) { return (bar * 4 + beat) * kBeat; };
    enum Section { A1, A2, B, Bridge, A3 };
    auto section = [](int bar) { return static_cast<Section>(bar / 8); };

    const Chord C{48, 55, {60, 64, 67}}, Am{45, 52, {57, 60, 64}}, F{41, 48, {57, 60, 65}},
        G{43, 50, {59, 62, 67}}, Em{40, 47, {59, 64, 67}}, G7{43, 50, {59, 62, 65, 67}},
        Dm{38, 45, {57, 62, 65}};
    const std::array<Chord, kBars> chords = {
        C,  Am, F, G,  C,  Em, F,  G,   // A1
        F,  G,  Em, Am, F, G,  C,  G7,  // A2
        Am, F,  C, G,  Am, F,  Dm, G,   // B
        F,  G,  Em, Am, Dm, Em, F, G,   // bridge
        C,  Am, F, G,  C,  Em, F,  G7,  // A3
    };

    // The tune: its first half opens A1 and A3, its second half is A2 (bar numbers within the half).
    const std::vector<Note> tuneA = {
        {0, 0, 1, 76},   {0, 1, 1, 79},     {0, 2, 1.5, 84},   {0, 3.5, 0.5, 79},                   //
        {1, 0, 1, 81},   {1, 1, 0.5, 79},   {1, 1.5, 0.5, 76}, {1, 2, 2, 72},                       //
        {2, 0, 1, 77},   {2, 1, 1, 81},     {2, 2, 1, 84},     {2, 3, 1, 81},                       //
        {3, 0, 1.5, 79}, {3, 1.5, 0.5, 77}, {3, 2, 1, 76},     {3, 3, 1, 74},                       //
        {4, 0, 0.5, 76}, {4, 0.5, 0.5, 79}, {4, 1, 1, 84},     {4, 2, 0.5, 83}, {4, 2.5, 0.5, 84},  //
        {4, 3, 1, 79},                                                                              //
        {5, 0, 1, 83},   {5, 1, 1, 79},     {5, 2, 2, 76},                                          //
        {6, 0, 1, 81},   {6, 1, 0.5, 84},   {6, 1.5, 0.5, 81}, {6, 2, 1, 77},   {6, 3, 1, 81},      //
        {7, 0, 2, 79},   {7, 2, 1, 83},     {7, 3, 1, 79},                                          //
    };
    const std::vector<Note> tuneB = {
        {0, 0, 1.5, 81}, {0, 1.5, 0.5, 79}, {0, 2, 1, 77},     {0, 3, 1, 72},                       //
        {1, 0, 1, 74},   {1, 1, 1, 79},     {1, 2, 1.5, 83},   {1, 3.5, 0.5, 81},                   //
        {2, 0, 1, 79},   {2, 1, 1, 76},     {2, 2, 1, 71},     {2, 3, 1, 76},                       //
        {3, 0, 1.5, 84}, {3, 1.5, 0.5, 83}, {3, 2, 2, 81},                                          //
        {4, 0, 0.5, 77}, {4, 0.5, 0.5, 79}, {4, 1, 1, 81},     {4, 2, 1, 84},   {4, 3, 1, 81},      //
        {5, 0, 1, 83},   {5, 1, 1, 86},     {5, 2, 1, 83},     {5, 3, 1, 79},                       //
        {6, 0, 1, 84},   {6, 1, 1, 79},     {6, 2, 1, 76},     {6, 3, 1, 79},                       //
        {7, 0, 1, 77},   {7, 1, 1, 74},     {7, 2, 1, 71},     {7, 3, 1, 74},                       //
    };
    // The B section's own tune, slower and lower, for the flute.
    const std::vector<Note> flute = {
        {16, 0, 2, 76},   {16, 2, 1, 72},     {16, 3, 1, 74},                      //
        {17, 0, 3, 77},   {17, 3, 1, 76},                                          //
        {18, 0, 2, 72},   {18, 2, 1, 76},     {18, 3, 1, 79},                      //
        {19, 0, 2, 79},   {19, 2, 2, 74},                                          //
        {20, 0, 1, 72},   {20, 1, 1, 76},     {20, 2, 2, 81},                      //
        {21, 0, 1.5, 81}, {21, 1.5, 0.5, 79}, {21, 2, 2, 77},                      //
        {22, 0, 1, 74},   {22, 1, 1, 77},     {22, 2, 1, 81},   {22, 3, 1, 77},    //
        {23, 0, 3, 79},                                                            //
        // A3's counter-line: long notes under the tune
        {32, 0, 4, 67},   {33, 0, 4, 69},     {34, 0, 4, 69},   {35, 0, 2, 67},   {35, 2, 2, 71},  //
        {36, 0, 4, 67},   {37, 0, 4, 67},     {38, 0, 2, 69},   {38, 2, 2, 65},   {39, 0, 4, 65},  //
    };

    // ---- voices

    // Soft mallet: a round tone and a quick wooden overtone at four times the pitch.
    auto mallet = [&](double t0, double hold, int midi, double amp) {
        const double f = MidiHz(midi);
        double ph = 0.0;
        tr.Render(t0, hold + 1.0, [&](double t) {
            double p = kTwoPi * ph;
            ph += f * dt;
            ph -= std::floor(ph);
            double v = std::sin(p) * Ad(t, 0.003, 0.45) + 0.2 * std::sin(4.0 * p) * Ad(t, 0.001, 0.04) +
                       0.1 * std::sin(2.0 * p) * Ad(t, 0.002, 0.15);
            double release = t < hold ? 1.0 : std::exp(-(t - hold) / 0.15);
            return amp * v * release * Smooth((hold + 1.0 - t) / 0.1);
        });
    };
    // Flute: a breathy sine that swells in, with a vibrato that arrives late.
    auto flutey = [&](double t0, double hold, int midi, double amp) {
        const double f = MidiHz(midi), len = hold + 0.3;
        double ph = 0.0;
        Biquad breath;
        breath.Set(Kind::Band, 2.0 * f, 2.0, tr.rate);
        tr.Render(t0, len, [&](double t) {
            double vib = 1.0 + 0.004 * Smooth((t - 0.25) / 0.3) * std::sin(kTwoPi * 5.0 * t);
            ph += f * vib * dt;
            ph -= std::floor(ph);
            double p = kTwoPi * ph;
            double env = Smooth(t / 0.07) * (t < hold ? 1.0 - 0.15 * Smooth(t / hold) : 0.85 * Smooth((len - t) / 0.3));
            double v = std::sin(p) + 0.12 * std::sin(2.0 * p) + 0.04 * std::sin(3.0 * p) + 0.15 * breath.Run(rng.Bi());
            return amp * env * v;
        });
    };
    // Harp: a plucked string, bright at first, mellow as it rings.
    auto harp = [&](double t0, int midi, double amp) {
        const double f = MidiHz(midi);
        Tone(
            tr, t0, 1.4, [=](double) { return f; },
            [=](double t) { return amp * Ad(t, 0.002, 0.35) * (1.0 + 0.6 * std::exp(-t / 0.05)); }, 0.3, 0.1);
    };
    // Electric piano (FM), as the chords' comp.
    auto epiano = [&](double t0, double hold, int midi, double amp) {
        const double f = MidiHz(midi);
        double ph = 0.0;
        tr.Render(t0, hold + 0.6, [&](double t) {
            double p = kTwoPi * ph;
            ph += f * dt;
            ph -= std::floor(ph);
            double idx = 0.25 + 0.9 * std::exp(-t / 0.25);
            double release = t < hold ? 1.0 : std::exp(-(t - hold) / 0.1);
            return amp * std::sin(p + idx * std::sin(p)) * Ad(t, 0.004, 1.2) * release * Smooth((hold + 0.6 - t) / 0.1);
        });
    };
    // Pad: three slightly detuned sines per note that breathe in and out.
    auto pad = [&](double t0, double hold, int midi, double amp) {
        const double f = MidiHz(midi), len = hold + 0.8;
        for (double cents : {-6.0, 0.0, 6.0}) {
            const double fc = f * std::pow(2.0, cents / 1200.0);
            Tone(
                tr, t0, len, [=](double) { return fc; },
                [=](double t) { return amp / 3.0 * Smooth(t / 0.5) * Smooth((len - t) / 0.8); }, 0.15);
        }
    };
    auto bass = [&](double t0, double hold, int midi, double amp) {
        const double f = MidiHz(midi);
        Tone(
            tr, t0, hold + 0.3, [=](double) { return f; },
            [=](double t) {
                double release = t < hold ? 1.0 : std::exp(-(t - hold) / 0.05);
                return amp * Ad(t, 0.006, 0.6 + 0.3 * hold) * release * Smooth((hold + 0.3 - t) / 0.05);
            },
            0.25, 0.08);
    };
    auto kick = [&](double t0, double amp) {
        Tone(
            tr, t0, 0.5, [](double t) { return 48.0 + 70.0 * std::exp(-t / 0.03); },
            [=](double t) { return amp * Ad(t, 0.002, 0.12) * Smooth((0.5 - t) / 0.1); });
    };
    auto shaker = [&](double t0, double amp) {
        Burst(tr, rng, t0, 0.15, Kind::Band, 6500, 1.0,
              [=](double t) { return amp * Ad(t, 0.004, 0.025) * Smooth((0.15 - t) / 0.03); });
    };

    // ---- the score

    for (const Note& n : tuneA) {
        for (int first : {0, 32}) {
            mallet(at(first + n.bar, n.beat), n.len * kBeat, n.midi, first == 0 ? 0.3 : 0.26);
        }
    }
    for (const Note& n : tuneB) {
        mallet(at(8 + n.bar, n.beat), n.len * kBeat, n.midi, 0.28);
        Bell(tr, at(8 + n.bar, n.beat), 2.0 * MidiHz(n.midi), 0.07, 0.3, 2.0, 0.5);  // glockenspiel
    }
    for (const Note& n : flute) {
        bool counter = n.bar >= 32;
        flutey(at(n.bar, n.beat), n.len * kBeat, n.midi, counter ? 0.09 : 0.22);
    }

    const std::array<std::array<double, 3>, 3> comp = {{{0.0, 2.0, 1.0}, {2.0, 1.5, 0.8}, {3.5, 0.5, 0.5}}};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        const Section sec = section(bar);

        // chords
        if (sec == A1 || sec == A2 || sec == A3) {
            const double level = sec == A3 ? 0.08 : 0.11;
            for (const auto& [beat, len, vel] : comp)
                for (int m : ch.voicing) epiano(at(bar, beat), len * kBeat, m, level * vel);
        }
        if (sec == B || sec == A3) {  // harp: up the chord in eighths (B) or quarters (A3)
            const std::array<int, 8> pattern = {0, 1, 2, 3, 4, 3, 2, 1};
            std::vector<int> tones = {ch.root + 12};
            for (int m : ch.voicing) tones.push_back(m);
            tones.push_back(ch.voicing[0] + 12);
            const int steps = sec == B ? 8 : 4;
            for (int e = 0; e < steps; ++e) {
                int m = tones[static_cast<size_t>(pattern[static_cast<size_t>(e)]) % tones.size()];
                harp(at(bar, e * 4.0 / steps), m, (sec == B ? 0.085 : 0.06) * (e % 2 ? 0.8 : 1.0));
            }
        }
        if (sec == Bridge) {
            for (int m : ch.voicing) pad(at(bar, 0), 4 * kBeat, m, 0.14);
            // music box: a slow broken chord two octaves up, with a note of the tune's colour at the end
            const std::array<std::pair<double, int>, 5> box = {
                {{0.0, 0}, {1.0, 1}, {1.5, 2}, {2.0, 1}, {3.0, 2}}};
            for (auto [beat, k] : box) {
                int m = ch.voicing[static_cast<size_t>(k)] + 24;
                Bell(tr, at(bar, beat), MidiHz(m), 0.11 * rng.Range(0.85, 1.0), 0.35, 5.0, 0.4);
            }
        }

        // bass
        if (sec == B) {
            bass(at(bar, 0), 1.8 * kBeat, ch.root, 0.26);
            bass(at(bar, 2), 1.8 * kBeat, ch.fifth, 0.22);
        } else if (sec == Bridge) {
            bass(at(bar, 0), 3.6 * kBeat, ch.root, 0.24);
        } else {
            const std::array<std::array<double, 4>, 4> line = {{{0.0, 1.5, 1.0, double(ch.root)},
                                                                {1.5, 0.5, 0.6, double(ch.root)},
                                                                {2.0, 1.5, 0.9, double(ch.fifth)},
                                                                {3.5, 0.5, 0.6, double(ch.root)}}};
            for (const auto& [beat, len, vel, midi] : line) bass(at(bar, beat), len * kBeat, int(midi), 0.28 * vel);
        }

        // drums
        if (sec == A1) kick(at(bar, 0), 0.2);
        if (sec == A2 || sec == A3)
            for (double beat : {0.0, 2.0}) kick(at(bar, beat), 0.2);
        if (sec == A1 || sec == A2 || sec == A3) {
            for (int e = 0; e < 8; ++e) shaker(at(bar, e * 0.5), (e % 2 ? 0.045 : 0.028) * rng.Range(0.85, 1.0));
        } else if (sec == B) {
            for (int q = 0; q < 4; ++q) shaker(at(bar, q + 0.5), 0.03 * rng.Range(0.85, 1.0));
        } else if (bar == 31) {  // the bridge's last bar swells back into the tune
            for (int e = 2; e < 8; ++e) shaker(at(bar, e * 0.5), 0.045 * e / 8.0);
        }
    }
    Reverb(tr, 0.25, 0.78);
    return tr;
}

// ---- finishing and output --------------------------------------------------------------------

// Loudness is the RMS over the whole clip (what `sox FILE -n stats` calls "RMS lev dB"), so that a
// parent hears the game's sounds at one level: the sounds that say "well done" (ingredients, pours,
// bells, applause, the decoration choices) all at one level and never under the button click; the
// small feedback sounds (pick-ups, slides, doors, tools) a little under it; the loops that run under
// everything lower still.
constexpr double kReward = -14.0;
constexpr double kClick = -16.0;
constexpr double kFeedback = -17.0;
constexpr double kSoft = -21.0;     // a toast, a blink: must not startle
constexpr double kCeilingDb = -2.0;  // peaks stay under this, leaving the encoder room to overshoot
constexpr double kMaxLimitDb = 10.0;

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-9)); }
double Rms(const Track& tr) {
    double sum = 0.0;
    for (double v : tr.s) sum += v * v;
    return tr.s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(tr.s.size()));
}
double Peak(const Track& tr) {
    double peak = 0.0;
    for (double v : tr.s) peak = std::max(peak, std::abs(v));
    return peak;
}

// Brings the peaks over `ceiling` down, by no more than to `floor`, with a gain that dips 2 ms ahead
// of each and recovers over about 25 ms: a quick change of level, never a clipped wave.
double Limit(Track& tr, double ceiling, double floor) {
    const size_t n = tr.s.size();
    if (n == 0) return 1.0;
    std::vector<double> g(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double a = std::abs(tr.s[i]);
        if (a > ceiling) g[i] = std::max(ceiling / a, floor);
    }
    const double rel = 1.0 - std::exp(-1.0 / (0.025 * tr.rate)), att = 1.0 / (0.002 * tr.rate);
    for (size_t i = 1; i < n; ++i) g[i] = std::min(g[i], g[i - 1] + (1.0 - g[i - 1]) * rel);
    for (size_t i = n - 1; i > 0; --i) g[i - 1] = std::min(g[i - 1], g[i] + att);
    double least = 1.0;
    for (size_t i = 0; i < n; ++i) {
        tr.s[i] *= g[i];
        least = std::min(least, g[i]);
    }
    return least;
}

// Halves the sample rate, for clips with nothing above 9 kHz (pours, hisses, hums): a 127-tap
// windowed-sinc low-pass, then every other sample. A loop is filtered round its seam.
void HalveRate(Track& tr) {
    constexpr int kTaps = 127, kMid = kTaps / 2;
    std::array<double, kTaps> h{};
    const double fc = 10000.0 / tr.rate;  // of the old rate
    double sum = 0.0;
    for (int k = 0; k < kTaps; ++k) {
        const double x = k - kMid, w = 0.42 - 0.5 * std::cos(kTwoPi * k / (kTaps - 1)) + 0.08 * std::cos(2.0 * kTwoPi * k / (kTaps - 1));
        h[static_cast<size_t>(k)] = w * (x == 0.0 ? 2.0 * fc : std::sin(kTwoPi * fc * x) / (kPi * x));
        sum += h[static_cast<size_t>(k)];
    }
    const long n = static_cast<long>(tr.s.size());
    std::vector<double> out(static_cast<size_t>(n / 2));
    for (long i = 0; i < n / 2; ++i) {
        double y = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            long j = 2 * i + k - kMid;
            if (tr.loop) j = ((j % n) + n) % n;
            else if (j < 0 || j >= n) continue;
            y += h[static_cast<size_t>(k)] * tr.s[static_cast<size_t>(j)];
        }
        out[static_cast<size_t>(i)] = y / sum;
    }
    tr.s = std::move(out);
    tr.rate /= 2;
}

// Rounds off the top, takes out DC (a loop must be centred too), fades one-shots in and out so they
// cannot click, and brings the clip to its loudness. A one-shot whose peaks would pass the ceiling
// is limited, by at most kMaxLimitDb so that its attack keeps its snap; a loop is only scaled (a
// limiter's memory would not wrap round). Either is left quieter if its peaks still demand it.
// Returns the deepest dip of the limiter, 1 when none was needed.
double Finish(Track& tr, double rmsDb, bool halfRate) {
    Filter(tr, Kind::Low, 11000);  // nothing a child needs lives above this; it only makes things sharp
    const double r = std::exp(-kTwoPi * 20.0 / tr.rate);
    double x1 = 0.0, y1 = 0.0;
    Process(tr, [&](double x, size_t) {
        double y = x - x1 + r * y1;
        x1 = x;
        y1 = y;
        return y;
    });
    if (tr.loop) {
        double mean = 0.0;
        for (double v : tr.s) mean += v;
        mean /= static_cast<double>(tr.s.size());
        for (double& v : tr.s) v -= mean;
    } else {
        const double len = tr.Seconds(), out = std::min(0.03, 0.2 * len);
        Shape(tr, [&](double t) { return Smooth(t / 0.0015) * Smooth((len - t - 1.0 / tr.rate) / out); });
    }
    if (halfRate) HalveRate(tr);
    const double target = std::pow(10.0, rmsDb / 20.0), ceiling = std::pow(10.0, kCeilingDb / 20.0);
    auto scale = [&](double gain) {
        for (double& v : tr.s) v *= gain;
    };
    const double deepest = std::pow(10.0, -kMaxLimitDb / 20.0);
    double least = 1.0;
    for (int pass = 0; pass < 8; ++pass) {
        if (double rms = Rms(tr); rms > 0.0) scale(target / rms);
        double peak = Peak(tr);
        if (peak <= ceiling) break;
        if (tr.loop || least <= deepest * 1.001 || pass == 7) {
            scale(ceiling / peak);
            break;
        }
        least *= Limit(tr, ceiling, deepest / least);
    }
    return least;
}

bool WriteWav(const std::filesystem::path& path, const Track& tr) {
    std::string bytes;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t data = static_cast<uint32_t>(tr.s.size() * 2);
    bytes += "RIFF";
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<uint32_t>(tr.rate), 4);
    put(static_cast<uint32_t>(tr.rate * 2), 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(data, 4);
    for (double v : tr.s) {
        long q = std::clamp(std::lround(v * 32767.0), -32767L, 32767L);
        put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))), 2);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Vorbis at quality 3 (about 60-80 kbit/s for these mono clips): no audible noise on the bells and
// the hiss, a tenth of the PCM. libvorbis gives the same bytes for the same samples, and the stream
// serial comes from the clip's name, so a run still writes the same files.
constexpr float kVorbisQuality = 0.3f;
constexpr double kDecodedCeilingDb = -1.0;  // no decoded peak above this

bool WriteOgg(const std::filesystem::path& path, const Track& tr, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, tr.rate, kVorbisQuality) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(serial & 0x7FFFFFFF));

    std::string bytes;
    auto pages = [&](bool flush) {
        ogg_page og;
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            bytes.append(reinterpret_cast<const char*>(og.header), static_cast<size_t>(og.header_len));
            bytes.append(reinterpret_cast<const char*>(og.body), static_cast<size_t>(og.body_len));
        }
    };
    ogg_packet id, comment, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comment, &books);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &books);
    pages(true);  // the headers on pages of their own, as decoders expect

    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                pages(false);
            }
        }
    };
    for (size_t i = 0; i < tr.s.size();) {
        const int n = static_cast<int>(std::min<size_t>(1024, tr.s.size() - i));
        float** buf = vorbis_analysis_buffer(&vd, n);
        for (int j = 0; j < n; ++j) buf[0][j] = static_cast<float>(tr.s[i + static_cast<size_t>(j)]);
        vorbis_analysis_wrote(&vd, n);
        drain();
        i += static_cast<size_t>(n);
    }
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    drain();
    pages(true);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Reads a written clip back as the game will hear it.
bool Decode(const std::filesystem::path& path, Track& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    const vorbis_info* vi = ov_info(&vf, -1);
    out.rate = vi ? static_cast<int>(vi->rate) : 0;
    out.s.clear();
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        out.s.insert(out.s.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out.rate > 0;
}

// How the decoded clip differs from what was encoded: the worst error near the ends against the
// worst in the middle, and for a loop the step across the loop point against the largest step
// within 20 ms either side of it (a seam that clicks stands out of its neighbourhood).
struct Check {
    double edgeErrDb = 0, midErrDb = 0, seamStep = 0, nearStep = 0;
};
Check Compare(const Track& src, const Track& got) {
    Check c;
    const size_t n = std::min(src.s.size(), got.s.size()), edge = std::min<size_t>(2048, n / 4);
    const size_t near = static_cast<size_t>(0.02 * got.rate);
    double edgeErr = 0.0, midErr = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double e = std::abs(src.s[i] - got.s[i]);
        double& worst = i < edge || i >= n - edge ? edgeErr : midErr;
        worst = std::max(worst, e);
        if (i > 0 && (i < near || i + near >= n)) c.nearStep = std::max(c.nearStep, std::abs(got.s[i] - got.s[i - 1]));
    }
    if (n > 1) c.seamStep = std::abs(got.s[0] - got.s[n - 1]);
    c.edgeErrDb = Db(edgeErr);
    c.midErrDb = Db(midErr);
    return c;
}

// Turns a loop round so that it starts (and wraps) at its quietest 10 ms. The encoder codes the two
// ends as if silence lay beyond them, and the error it leaves there is in proportion to the sound:
// where the loop is quietest, the seam stays clean. Listening, nobody can tell where a hum begins.
void StartAtQuietest(Track& tr) {
    const size_t n = tr.s.size(), win = static_cast<size_t>(0.01 * tr.rate), hop = win / 2;
    if (n < 4 * win) return;
    size_t best = 0;
    double least = 1e300;
    for (size_t i = 0; i < n; i += hop) {
        double e = 0.0;
        for (size_t k = 0; k < win; ++k) e += tr.s[(i + k) % n] * tr.s[(i + k) % n];
        if (e < least) least = e, best = (i + win / 2) % n;
    }
    std::rotate(tr.s.begin(), tr.s.begin() + static_cast<long>(best), tr.s.end());
}

struct Clip {
    const char* name;
    Track (*make)(Rng&);
    double rmsDb;
    int options = 0;
};
// A loop without a beginning of its own (see StartAtQuietest).
constexpr int kStartAnywhere = 1;
// Nothing above 9 kHz in it: stored at half the rate (22050 Hz), which halves what it costs.
constexpr int kHalfRate = 2;

const Clip kClips[] = {
    // shell and splash
    {"click", Click, kClick},
    {"toast", Toast, kSoft},
    {"blink", Blink, kSoft},
    {"bounce", Bounce, kFeedback},
    {"whoosh", Whoosh, kFeedback},
    {"sparkle", Sparkle, kReward},
    {"success", Success, kReward},
    {"music", Music, -18.0},  // its template plays it at 0.55 (-5 dB) besides
    // items
    {"pickup", Pickup, kFeedback},
    {"drop", Drop, kFeedback},
    {"slide_in", SlideIn, kFeedback},
    {"slide_out", SlideOut, kFeedback},
    // ingredients
    {"flour", Flour, kReward, kHalfRate},
    {"sugar", Sugar, kReward, kHalfRate},
    {"salt", Salt, kReward},
    {"baking_powder", BakingPowder, kReward, kHalfRate},
    {"milk", Milk, kReward, kHalfRate},
    {"egg_crack", EggCrack, kReward},
    {"butter", Butter, kReward},
    {"essence", Essence, kReward},
    // mixing and pouring
    {"mixing", Mixing, -19.0, kStartAnywhere | kHalfRate},
    {"pour_batter", PourBatter, kReward, kHalfRate},
    // baking
    {"cake_in", CakeIn, kFeedback},
    {"cake_place", CakePlace, kReward},
    {"lid_open", LidOpen, kFeedback},
    {"lid_close", LidClose, kFeedback},
    {"knob", Knob, kFeedback},
    {"oven", Oven, -21.0},
    {"baking", Baking, -22.0, kStartAnywhere | kHalfRate},
    {"ding", Ding, kReward},
    // decoration
    {"deco_bg", DecoBg, kReward},
    {"deco_cream", DecoCream, kReward},
    {"deco_fruit", DecoFruit, kReward},
    {"deco_sweets", DecoSweets, kReward},
    {"deco_candles", DecoCandles, kReward},
    {"deco_toppers", DecoToppers, kReward},
    {"deco_sprinkles", DecoSprinkles, kReward},
    {"pop", Pop, kReward},
    {"delete", Delete, kFeedback},
    {"rotate", Rotate, kFeedback},
    {"zoom_in", ZoomIn, kFeedback},
    {"zoom_out", ZoomOut, kFeedback},
    // final scene, snapshot
    {"chime", Chime, kReward},
    {"applause", Applause, kReward, kHalfRate},
    {"camera", Camera, -18.5},  // two sharp clicks: lifting them to the others would blunt them
    // parental gate
    {"gate_retry", GateRetry, kFeedback},
    {"gate_open", GateOpen, kFeedback},
};

}  // namespace

int main(int argc, char** argv) {
    bool wav = argc == 3 && std::string_view(argv[1]) == "--wav";
    if ((argc != 2 && !wav) || std::string_view(argv[1]) == "--help") {
        std::fprintf(stderr,
                     "usage: soundgen [--wav] OUTDIR\n  writes every game sound as a mono OGG Vorbis (or WAV) into OUTDIR\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path dir = argv[argc - 1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    uintmax_t total = 0;
    for (const Clip& clip : kClips) {
        Rng rng(SeedOf(clip.name));
        Track tr = clip.make(rng);
        const double least = Finish(tr, clip.rmsDb, clip.options & kHalfRate);
        if (tr.loop && (clip.options & kStartAnywhere)) StartAtQuietest(tr);
        const auto path = dir / (std::string(clip.name) + (wav ? ".wav" : ".ogg"));
        if (!(wav ? WriteWav(path, tr) : WriteOgg(path, tr, static_cast<uint32_t>(SeedOf(clip.name))))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failed;
            continue;
        }
        std::printf("%-14s %6.2f s  %5d Hz  rms %6.1f  peak %5.1f dBFS", clip.name, tr.Seconds(), tr.rate,
                    Db(Rms(tr)), Db(Peak(tr)));
        if (least < 1.0) std::printf("  limited %.1f dB", Db(least));
        if (Db(Rms(tr)) < clip.rmsDb - 0.5) std::printf("  QUIETER by %.1f dB", clip.rmsDb - Db(Rms(tr)));
        if (tr.loop) std::printf("  loop");
        if (!wav) {
            // The encoder's noise can push a peak past full scale: then the clip goes in a little
            // quieter, as often as needed.
            Track back(0.0, tr.loop, tr.rate);
            double lowered = 0.0;
            bool ok = true;
            for (int pass = 0; ok && pass < 4; ++pass) {
                ok = Decode(path, back) && back.s.size() == tr.s.size();
                double over = Db(Peak(back)) - kDecodedCeilingDb;
                if (!ok || over <= 0.0 || pass == 3) break;
                for (double& v : tr.s) v *= std::pow(10.0, -(over + 0.1) / 20.0);
                lowered += over + 0.1;
                ok = WriteOgg(path, tr, static_cast<uint32_t>(SeedOf(clip.name)));
            }
            if (!ok) {
                std::fprintf(stderr, "\nsoundgen: %s does not decode to its %zu samples\n", path.c_str(), tr.s.size());
                ++failed;
                continue;
            }
            Check c = Compare(tr, back);
            std::printf("\n    ogg %6.1f kB  rms %6.1f  peak %5.1f  error ends %5.1f mid %5.1f dB",
                        static_cast<double>(std::filesystem::file_size(path, ec)) / 1024.0, Db(Rms(back)),
                        Db(Peak(back)), c.edgeErrDb, c.midErrDb);
            if (lowered > 0.0) std::printf("  lowered %.1f dB for the encoder", lowered);
            if (tr.loop) std::printf("  seam step %.4f (largest near it %.4f)", c.seamStep, c.nearStep);
        }
        std::printf("\n");
        total += std::filesystem::file_size(path, ec);
    }
    std::printf("total %.1f KiB\n", static_cast<double>(total) / 1024.0);
    return failed == 0 ? 0 : 1;
}
