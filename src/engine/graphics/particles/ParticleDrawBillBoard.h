#pragma once

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/particles/ParticleDraw.h"

class FcGraphicsEngine;

/// Draws each particle as a glowing square that faces the camera or, with "motion_blurred", as a streak back to where
/// it was a frame ago. Size and colour run through their ranges over the last "max_age" seconds of its life.
class FcParticleDrawBillBoard : public FiParticleDraw {
    ZELK_CLASS(FcParticleDrawBillBoard, FiParticleDraw)

public:
    std::unique_ptr<FcObject> Clone() const override;
    /// Effects are not saved.
    void Serialise(FcArchive&) override {}
    void OnPropertiesChanged() override;

    float Radius() const override { return std::max(m_scale_on_birth, m_scale_on_death); }
    /// The first of the table, or black.
    FcColour Colour() const override { return m_colours.IsEmpty() ? FcColour::Black() : m_colours[0]; }
    void OnDisplay(std::span<const FcParticleBasic> particles) override;

private:
    struct sLook {
        FcVector position;  ///< In the world.
        float size = 0;
        FcColour colour;
    };

    sLook Setup(const FcParticleBasic& particle) const;
    void DrawSquares(FcGraphicsEngine& engine, std::span<const FcParticleBasic> particles) const;
    void DrawMotionParticle(FcGraphicsEngine& engine, const FcParticleBasic& particle) const;

    FcPtr<FiTextureImage> m_p_image;
    FcString m_texture;  ///< A path below "texture:/".
    float m_max_age = 1;
    float m_inverse_max_age = 1;
    float m_scale_on_birth = 1;
    float m_scale_on_death = 1;
    FcArray<FcColour> m_colours;
    FcArray<float> m_colour_positions;
    bool m_render = true;  ///< Templates may set it, to no effect.
    bool m_fade_on_emitter_age = false;
    bool m_scale_by_emitter = false;
    bool m_motion_blurred = false;
    float m_motion_taper = 0.6f;          ///< The width of a streak's tail against that of its head.
    float m_white_centre_size_ratio = 0;  ///< The size of a white streak inside it; 0 for none.
};
