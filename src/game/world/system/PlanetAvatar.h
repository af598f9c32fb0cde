#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/device/Shader.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"

class icPlanet;

/// The node of one planet, drawn in the planets pass at unit size. It builds the planet's material from the planet's
/// looks and the shared planet settings, picks one of three sphere models by its size on the screen, turns the sphere
/// about its axis, draws an atmospheric halo lit by the system's lights, and draws a ringed planet's rings in two
/// halves, the far one behind the sphere and the near one in front.
///
/// What the settings lack (a texture index past a list's end, a missing model level) is left out, not guessed.
class icPlanetAvatar : public FiSceneNode {
    ZELK_CLASS(icPlanetAvatar, FiSceneNode)

public:
    struct sRing {
        FcColour colour;
        float radius = 0;  ///< In planet radii.
    };

    /// Turning faster than this looks wrong, whatever the planet's size: radians per second.
    static constexpr float kRotationLimit = 3.14159265f * 0.1f;
    /// A node smaller on the screen than this share of the view is not drawn.
    static constexpr float kSmallestDrawn = 0.0025f;
    static constexpr float kRingMinRadius = 1.75f;
    static constexpr float kRingMaxRadius = 2.44f;
    /// Makes the planets pulse and the rings wobble.
    static inline bool m_3rfts_mode = false;

    /// The detail level for a node of the pass by its size on the screen: 0 to 2, or -1 when it is too small.
    static int32_t DetailLevel(const FiSceneNode& node);
    /// The level for a screen size (already divided by the tangent of half the field of view).
    static int32_t DetailLevelForSize(float size);

    /// For a node made by name: it draws a default planet of its own.
    icPlanetAvatar();
    explicit icPlanetAvatar(icPlanet* planet);
    icPlanetAvatar(const icPlanetAvatar&) = delete;
    icPlanetAvatar& operator=(const icPlanetAvatar&) = delete;
    ~icPlanetAvatar() override;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

    const FiShader* Shader() const { return m_p_shader.get(); }
    const FcArray<sRing>& Rings() const { return m_rings; }

private:
    static void DrawRingHalf(FcGraphicsEngine& engine, const FcVector& a, const FcVector& b);
    /// The device's shadowing pass for the rings, shared; null when the device has none.
    static FiShader*& RayTraceShadow();

    void Initialise();
    void BuildShader();
    void BuildRings();
    void AddBumpLayer(int32_t index);
    void AddLayer(FiTextureImage* texture, const FcColour& tint, bool surface_map);
    void RenderRings(FcGraphicsEngine& engine, const FcVector& a, const FcVector& b, float fade, bool near_half);
    void RenderHalo(FcGraphicsEngine& engine);
    void RenderSphere(FcGraphicsEngine& engine, int32_t level);

    icPlanet* m_p_planet = nullptr;
    std::unique_ptr<icPlanet> m_p_own_planet;  ///< Only for a node made by name.
    std::unique_ptr<FiShader> m_p_shader;
    bool m_bumpy = false;
    FcArray<sRing> m_rings;
};
