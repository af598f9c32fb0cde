#pragma once

#include <vector>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

/// Writes the template "ini:/<name>".
inline void WriteTemplate(const std::string& name, const std::string& class_name, const std::string& properties = "") {
    WriteFile(name + ".ini", "[Class]\nname=" + class_name + "\n[Properties]\n" + properties + "\n");
}

/// A turn about z that takes x to y, and one about y that takes z to x.
constexpr FcMatrix3x3 kXToY(0, 1, 0, -1, 0, 0, 0, 0, 1);
constexpr FcMatrix3x3 kZToX(0, 0, -1, 0, 1, 0, 1, 0, 0);

inline std::vector<FcParticleBasic> ParticlesOf(const FiParticleDynamics& dynamics) {
    struct Collector : FiParticleDraw {
        float Radius() const override { return 0; }
        FcColour Colour() const override { return {}; }
        void OnDisplay(std::span<const FcParticleBasic> run) override { all.insert(all.end(), run.begin(), run.end()); }

        std::vector<FcParticleBasic> all;
    } collector;
    dynamics.OnDisplay(collector);
    return collector.all;
}

/// An emitter that a test ticks by hand, a tenth of a second at a time.
class ParticleTest : public SceneTest {
protected:
    /// Unless the settings say otherwise, the particles leave along z.
    FiParticleDynamics& Spray(const FcObject::FtValueMap& settings) {
        FcObject::FtValueMap all = settings;
        all["cone_angle"] = settings.Get("cone_angle", 0);
        m_emitter.SetDynamics(std::make_unique<FcParticleDynamics>());
        m_emitter.Dynamics()->SetProperties(all);
        m_emitter.Begin();
        return *m_emitter.Dynamics();
    }

    template <typename Draw>
    FiParticleDraw& DrawWith(const FcObject::FtValueMap& settings) {
        m_emitter.SetDraw(std::make_unique<Draw>());
        m_emitter.Draw()->SetProperties(settings);
        return *m_emitter.Draw();
    }

    void Tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            RenderFrames();
            m_emitter.OnTick();
        }
    }

    FcParticleEmitter m_emitter;
};
