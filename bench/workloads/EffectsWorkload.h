// A frame's worth of effects for the benchmark (effects_us), with every pool busy: the 30 emitter groups of the
// emitter pool holding all 40 emitters (tyre smoke, road dust, nitro flames, steam, sparks and streaks of the game
// folder's package, run until their particles fill the emitters), the 32 tyre-mark trails with all 60 points laid
// in sight, and the 300 pieces of spark debris in flight. A frame is the particle manager's step and pass, the
// trails' ageing and drawing, and the debris' step and drawing.
//
// The spark meshes are the race scene's objects: here the pieces fly but draw nothing.
#pragma once

#include <memory>

class Lib3D;

class EffectsWorkload {
public:
    // Needs the renderer on a current context and package 0 registered with the texture library and g_pObjLib.
    explicit EffectsWorkload(Lib3D& renderer);
    ~EffectsWorkload();
    EffectsWorkload(const EffectsWorkload&) = delete;
    EffectsWorkload& operator=(const EffectsWorkload&) = delete;

    // The groups, emitters, trail points and pieces at work; the benchmark checks them before timing.
    int Groups() const;
    int Emitters() const;
    int Particles() const;
    int TrailPoints() const;
    int Pieces() const;

    void Frame();

private:
    struct Effects;
    Lib3D& m_renderer;
    std::unique_ptr<Effects> m_fx;
};
