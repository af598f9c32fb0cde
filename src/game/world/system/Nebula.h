#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/model/Model.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/text/String.h"
#include "game/world/system/Geography.h"

class icGasBallAvatar;

/// A cloud of gas. Inside it the system fogs the view in the nebula's colour, the more so towards its centre: full
/// in the inner three quarters of its radius, fading to nothing at its rim. It carries a field sphere of asteroids.
class icNebula : public icGeography {
    ZELK_CLASS(icNebula, icGeography)

public:
    /// The share of the radius within which the fog is full.
    static constexpr float kCore = 0.75f;

    /// The fog's strength at a point, from 0 outside to 1 in the core.
    static float Opacity(const FcGenericVector<double>& point, const FcGenericVector<double>& centre, float radius);
    /// How many nebulae the camera is in.
    static uint32_t InsideCount() { return m_inside_count; }

    icNebula();
    /// Copies the looks; the copy is outside and visible to sensors.
    icNebula(const icNebula& other);
    /// Leaves when still inside.
    ~icNebula() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Where a nebula's record in the system file holds its radius. The system reads it and gives the nebula a
    /// field sphere of asteroids of the same size as a child.
    static constexpr uint32_t kRadiusOffset = 308;

    float Depth() const { return m_depth; }
    const FcColour& Colour() const { return m_colour; }
    bool IsInside() const { return m_inside; }
    /// At the world's graphics focus.
    float Opacity() const;

    void Think(float seconds) override;
    /// The cloud seen from afar, which the planets pass draws; it is the nebula's own and no sim's avatar.
    void CreateAvatar() override;
    /// Its system stops being active: the cloud and the fog go with it.
    void DestroyAvatar() override;
    /// Keeps the cloud where the nebula is, seen from the graphics focus.
    void UpdateAvatar() override;
    icGasBallAvatar* GasBall() const { return m_p_gas_ball.get(); }
    void Enter();
    void Leave();

private:
    static inline uint32_t m_inside_count = 0;
    float m_depth = 30000;
    FcColour m_colour{0.6745098f, 0.2784314f, 0.0823529f};
    FcString m_texture_url = "texture:/images/sfx/cloud";
    bool m_inside = false;
    std::unique_ptr<icGasBallAvatar> m_p_gas_ball;
};

/// One model drawn see-through, for the gas of nebulae in backdrop scenes, which name it with its "url".
class icNebulaAvatar : public FiSceneNode {
    ZELK_CLASS(icNebulaAvatar, FiSceneNode)

public:
    static constexpr uint32_t kDisplayList = 2;
    static constexpr float kShaderValue = 0.99f;

    icNebulaAvatar();
    icNebulaAvatar(const icNebulaAvatar& other);
    icNebulaAvatar& operator=(const icNebulaAvatar&) = delete;
    ~icNebulaAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

    const FcModel* Model() const { return m_p_model.Get(); }

private:
    FcString m_url;
    FcPtr<FcModel> m_p_model;
};
