#pragma once

#include <array>
#include <memory>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Colour.h"

class icNebula;

/// The cloud of a nebula seen from afar: a fixed puff at its centre and thirty-one scattered round it, each drawn
/// twice, once glowing and once as blended gas, from the planet settings' cloud particle. Being far and huge, it is
/// drawn inside the planets pass, scaled down to a unit set round the camera like the planets.
class icGasBallAvatar : public FiSceneNode {
    ZELK_CLASS(icGasBallAvatar, FiSceneNode)

public:
    static constexpr uint32_t kPuffCount = 32;
    static constexpr float kLocalRadius = 1.7f;

    struct sPuff {
        FcVector offset;  ///< In units of the nebula's radius.
        float additive_size = 0;
        float blended_size = 0;
        float additive_angle = 0;
        float blended_angle = 0;
    };

    /// Made by class name: a default nebula of its own, and no puffs, colour or scale.
    icGasBallAvatar();
    /// The cloud of a nebula, which joins the planets pass at once.
    explicit icGasBallAvatar(icNebula& nebula);
    /// A copy takes the same nebula and puffs; one whose nebula is its own makes another of its own.
    icGasBallAvatar(const icGasBallAvatar& other);
    icGasBallAvatar& operator=(const icGasBallAvatar&) = delete;
    ~icGasBallAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    const std::array<sPuff, kPuffCount>& Puffs() const { return m_puffs; }
    const FcColour& Colour() const { return m_colour; }
    icNebula* Nebula() const { return m_p_nebula; }
    /// The puffs' indices, farthest from the camera first, as the blended pass draws them.
    std::array<uint32_t, kPuffCount> BackToFront(const FcMatrix4x4& world_to_camera) const;

    void Prepare() override;
    /// Only inside the planets pass.
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    std::unique_ptr<icNebula> m_p_own_nebula;
    icNebula* m_p_nebula = nullptr;
    FcColour m_colour{0, 0, 0};
    std::array<sPuff, kPuffCount> m_puffs{};
};
