// The instruments of the sequencer: each voice renders one note into mono samples, its tail included.
#pragma once

#include <cstdint>
#include <vector>

#include "content/music/Sequencer.h"

namespace music {

// A small, fast noise source; the same seed gives the same noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1u) {}
    float Next();  // −1 … 1

private:
    uint32_t m_state = 1;
};

// A state-variable filter in trapezoidal form: stable at any cutoff, so sweeps need no care. The caller keeps the
// cutoff in range and gives the damping (1 / resonance).
class Svf {
public:
    struct Out {
        double low = 0.0;
        double band = 0.0;
        double high = 0.0;
    };
    Out Step(double in, double cutoffHz, double damping, int sampleRate);

private:
    double m_ic1 = 0.0;
    double m_ic2 = 0.0;
};

double PitchToHz(double pitch);

// Samples of one note of `voice`, from its start to the end of its release.
std::vector<float> RenderNote(Voice voice, const Note& note, double secondsPerBeat, int sampleRate, Noise& noise);

}  // namespace music
