#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"

class FiSim;

/// A wireframe about a navigation object in space, drawn in the object's own frame so that it shows where the
/// object is and which way it lies, fading with depth.
class iiHUDNavigationIcon : public iiHUDUnderlayElement {
    ZELK_CLASS(iiHUDNavigationIcon, iiHUDUnderlayElement)

public:
    using FtEdge = std::pair<uint16_t, uint16_t>;

protected:
    iiHUDNavigationIcon() { m_mode_mask = kShownInEveryFlight; }

    /// The depth at which the object's centre lies, or a negative value when the icon is out of view or farther
    /// than `deepest`. `centre` is its place relative to the graphics focus.
    static float FarDepth(const FcVector& centre, float radius, float deepest);
    /// Sets the world transform to the object's frame; the caller pops the engine state.
    static void EnterFrame(const FiSim& sim, const FcVector& centre);
};

/// The nearest Lagrange point, in an hourglass 3000 metres tall: its waist green, the half below it blue and the
/// half above red.
class icHUDLagrangeIcon : public iiHUDNavigationIcon {
    ZELK_CLASS(icHUDLagrangeIcon, iiHUDNavigationIcon)

public:
    static constexpr uint32_t kDirections = 12;
    static constexpr uint32_t kRings = 7;
    static constexpr uint32_t kWaist = 3;
    static constexpr float kHeight = 3000;
    static constexpr float kWaistRadius = 375;
    static constexpr float kDeepest = 50000;
    static inline const float kCullRadius = std::sqrt(kHeight * kHeight * 0.5f);
    static constexpr uint32_t kFirstLowerEdge = 12;
    static constexpr uint32_t kFirstUpperEdge = 72;

    icHUDLagrangeIcon() { BuildMesh(); }

    void Draw() override;
    void DrawFor(const FiSim& point, const FcVector& centre);

    const std::array<FcVector, kDirections * kRings>& Vertices() const { return m_vertices; }
    const std::array<FtEdge, 132>& Edges() const { return m_edges; }

private:
    void BuildMesh();

    std::array<FcVector, kDirections * kRings> m_vertices;
    std::array<FtEdge, 132> m_edges;
};

/// The targeted waypoint, in a cube 300 metres across that brightens and thickens as it nears.
class icHUDWaypointIcon : public iiHUDNavigationIcon {
    ZELK_CLASS(icHUDWaypointIcon, iiHUDNavigationIcon)

public:
    static constexpr float kSize = 300;
    static constexpr float kDeepest = 15000;
    static inline const float kCullRadius = std::sqrt(kSize * kSize * 0.5f);

    icHUDWaypointIcon() { BuildMesh(); }

    void Draw() override;
    void DrawFor(const FiSim& waypoint, const FcVector& centre);

private:
    void BuildMesh();

    std::array<FcVector, 8> m_vertices;
    std::array<FtEdge, 12> m_edges;
};
