#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device/Shader.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Colour.h"
#include "game/world/system/Geography.h"

class FcLensFlareNode;
class icSunAvatar;

/// A star of a system. Its class, 0 to 15, picks its colour between two of a table. It heats the player's ship ten
/// times as strongly as a planet does, and it is drawn two ways at once: as two lens flares between the camera and
/// the sun that fade with distance, and as a sun node (a textured sphere with two counter-turning halos) drawn by
/// the planets pass. Its system gives it a light record in its colour and avoids it in faster-than-light flight.
class icSun : public icGeography {
    ZELK_CLASS(icSun, icGeography)

public:
    enum eClass : uint32_t {};
    static constexpr uint32_t kClassCount = 16;
    static constexpr eClass kDefaultClass{6};
    /// A sun heats this many times as strongly as a planet.
    static constexpr float kHeatStrength = 10;
    /// How far in front of the camera the flare sits, towards the sun.
    static constexpr float kFlareDistance = 20;

    /// A fresh shade between the class's two colours. Out-of-range classes are taken as the last.
    static FcColour PickColour(eClass star_class);
    static const std::array<std::array<FcColour, 2>, kClassCount>& Colours();
    /// The main flare's strength at a distance of f radii.
    static float FlareIntensity(float f);
    /// The second flare's alpha and strength at f radii.
    static float GlowAlpha(float f);
    static float GlowIntensity(float f);
    /// Blue for classes 0 to 2, red from 7, yellow between.
    static FiTextureImage* Texture(eClass star_class);

    icSun();
    /// Copies the class; there is no sun node and both indices are unset.
    icSun(const icSun& other);
    ~icSun() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Where a sun's record in the system file holds its class and radius, which the system reads into it. The
    /// system gives every sun its own radius as it joins, whatever the file says.
    static constexpr uint32_t kClassOffset = 308;
    static constexpr uint32_t kRadiusOffset = 312;

    eClass Class() const { return m_class; }
    void SetClass(eClass star_class) { m_class = star_class; }
    icSunAvatar* SunAvatar() const { return m_p_sun_avatar.get(); }
    FcLensFlareNode* Flare() const;

    void Think(float seconds) override;
    void UpdateAvatar() override;
    void CreateAvatar() override;
    void DestroyAvatar() override;

private:
    eClass m_class = kDefaultClass;
    std::unique_ptr<icSunAvatar> m_p_sun_avatar;
};

/// The sphere of a sun with its two halos, drawn in the planets pass at unit size.
class icSunAvatar : public FiSceneNode {
    ZELK_CLASS(icSunAvatar, FiSceneNode)

public:
    /// Radians per second of the halos' turning.
    static constexpr double kHaloTurnRate = 3.14159265358979 / 300;
    static constexpr float kNodeRadius = 1.4f;
    static constexpr float kHaloSize = 1.3f;
    static constexpr float kOuterHaloSize = 1.05f;

    /// For a node made by name: it draws a default sun of its own.
    icSunAvatar();
    explicit icSunAvatar(icSun* sun);
    icSunAvatar(const icSunAvatar&) = delete;
    icSunAvatar& operator=(const icSunAvatar&) = delete;
    ~icSunAvatar() override;

    void Prepare() override;
    /// On the display list only during the planets pass.
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

    double Rotation() const { return m_rotation; }
    const FiShader* Shader() const { return m_p_shader.get(); }

private:
    void Initialise();

    icSun* m_p_sun = nullptr;
    std::unique_ptr<icSun> m_p_own_sun;  ///< Only for a node made by name.
    FcColour m_colour_a;
    FcColour m_colour_b;
    std::unique_ptr<FiShader> m_p_shader;
    double m_rotation = 0;
};
