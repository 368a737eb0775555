#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dul {

// A channel's gain that follows its target a little every sample (one pole, time constant `tau`),
// so that a volume the game changes once a frame (a fade, the music's dip) never steps: a step in
// gain is a click. Used by a sound device on the audio thread; the target comes from the game.
class GainRamp {
public:
    void SetRate(int sampleRate, double tau = 0.005) {
        k_ = float(1.0 - std::exp(-1.0 / (tau * std::max(sampleRate, 1))));
    }
    void Reset(float gain) { gain_ = gain; }
    float gain() const { return gain_; }

    // Interleaved frames of `channels` samples each, scaled in place.
    void Apply(int16_t* s, int frames, int channels, float target) {
        if (Settled(target) && target == 1.f) return;
        for (int f = 0; f < frames; ++f) {
            gain_ += (target - gain_) * k_;
            for (int c = 0; c < channels; ++c, ++s)
                *s = int16_t(std::clamp(std::lround(*s * gain_), -32768L, 32767L));
        }
    }
    void Apply(float* s, int frames, int channels, float target) {
        if (Settled(target) && target == 1.f) return;
        for (int f = 0; f < frames; ++f) {
            gain_ += (target - gain_) * k_;
            for (int c = 0; c < channels; ++c, ++s) *s *= gain_;
        }
    }

private:
    bool Settled(float target) {
        if (std::abs(target - gain_) < 1e-5f) gain_ = target;
        return gain_ == target;
    }
    float k_ = 1;
    float gain_ = 1;
};

}  // namespace dul
