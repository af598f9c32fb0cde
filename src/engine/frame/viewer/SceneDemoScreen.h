#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame/screens/Screen.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/utils/containers/List.h"

/// A viewer for LightWave scenes. It shows the first "Scene" of the configuration's "Demo" section, lit by two lights,
/// in front of a backdrop and a background scene. The user throws the model with the mouse so that it keeps spinning,
/// and the background spins with it. Only the background is animated.
///
/// The screen answers the "Demo." commands of the input scheme, and pops itself when there is no scene to show.
class FcSceneDemoScreen : public FiScreen {
    ZELK_CLASS(FcSceneDemoScreen, FiScreen)

public:
    /// The codes of the control messages that ask a graphics device to show off its shaders. It need not answer them.
    enum class eShaderControl : uint32_t {
        Default,
        BumpMapping,
        BumpMap,
        LightVector,
        BumpSpecular,
        OtherSpecular,
        MakingModels = 666,
    };

    /// Needs a graphics device.
    FcSceneDemoScreen();
    ~FcSceneDemoScreen() override;

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override {}
    void OnResume() override {}
    void Tick() override {}
    void Render() override;

    static bool m_no_logos;
    static bool m_no_stats;
    static float m_pan_per_mickey;
    static float m_tilt_per_mickey;
    static float m_roll_per_mickey;
    static float m_zoom_per_mickey;
    static float m_input_acceleration;  ///< Per second: how fast the smoothed input follows the raw one.
    static FcString m_backdrop;         ///< The path of a texture.
    static FcString m_back_ini;         ///< The request of the background scene.

    static constexpr float m_zoom_rate = 2.2f;
    static constexpr float m_min_zoom = 1;
    static constexpr float m_max_zoom = 10050;
    static constexpr float m_field_of_view = 1.1f;

protected:
    void RegisterCommands();
    void UnregisterCommands();

    /// Pulls `value` back to a step from `previous` towards it.
    static void DampInput(float frame_time, float previous, float& value);
    /// Uses up the frame's input, and places the camera and the lights.
    void CameraUpdate(float frame_time);
    /// Loads the scene, unless that has been done. There is one model however many are asked for.
    void MakeModels(uint32_t count);
    /// Tells the graphics devices, unless the mode is the current one.
    void ToggleShaderControl(eShaderControl mode);

    /// Draws with the caller's blend mode. A missing or empty image draws nothing.
    static void DrawImage(FiTextureImage* image, const FcPoint<float>& point, float width, float height);
    /// These two leave `point` below their text.
    void DrawStats(FcPoint<float>& point, float frame_time) const;
    void DrawHelp(FcPoint<float>& point) const;
    void RenderMessage(const FcString& text) const;

private:
    enum class ePhase { Load, Run, Leave };
    enum eModel : uint32_t { kBumpMappedModel, kPlainModel };
    enum class eCommand : uint32_t;

    struct sInput {
        float pan = 0;
        float tilt = 0;
        float roll = 0;
        float zoom = 0;
    };

    static void BroadcastShaderControl(eShaderControl control);
    void SetUpLights();
    void ReadSceneList();

    void OnButton(eCommand command, bool pressed);
    void OnMouseMovement(eCommand command, float mickeys);

    void Load();
    void Run();
    void Spin(float frame_time);
    FiSceneNode* ShownModel() const;
    void DrawBackground() const;
    void DrawModel();
    /// Returns where the statistics go.
    FcPoint<float> DrawLogos() const;
    void DrawLine(FcPoint<float>& point, const FcString& text) const;

    FcLightNode m_key_light;
    FcLightNode m_fill_light;
    ePhase m_phase = ePhase::Leave;

    FcList<FcString> m_scenes;
    FcArray<std::unique_ptr<FiSceneNode>> m_models;  ///< By eModel. A scene that did not load leaves null.
    eModel m_model_index = kBumpMappedModel;
    uint32_t m_model_count = 1;
    uint32_t m_background_id = 0;  ///< The node is owned, but a particle effect deletes itself when it has run out.

    FcPtr<FiTextureImage> m_p_backdrop;
    FcPtr<FiTextureImage> m_p_game_logo;
    FcPtr<FiTextureImage> m_p_maker_logo;
    FcPtr<FiTextureImage> m_p_partner_logo;
    FcPtr<FcFont> m_p_font;

    sInput m_input;  ///< Gathered since the last frame.
    sInput m_smoothed_input;
    bool m_roll_modifier = false;
    bool m_zoom_modifier = false;
    bool m_throw_mode = false;  ///< The mouse sets the spin.
    bool m_light_mode = false;  ///< The key light turns in place of the model.

    float m_zoom = 4;
    FcUnitQuaternion m_orientation;
    FcVector m_spin{0, 1, 0};  ///< Radians a second.

    eShaderControl m_shader_control = eShaderControl::Default;
    FcGraphicsEngine::eRenderFill m_fill_style = FcGraphicsEngine::RF_Solid;
    bool m_help_shown = false;
    bool m_stats_shown = false;
};
