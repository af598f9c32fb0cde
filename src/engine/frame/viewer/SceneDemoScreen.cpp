/*
 * Holds the viewer's scene, background and lights, and moves them on by the frame. OnActivate
 * registers the commands, reads the scene list and picks the phase that Render acts on. Each frame
 * Spin turns m_spin into a new orientation, for the model and the background or for the key light,
 * and CameraUpdate damps the input gathered in m_input, applies it to the zoom and clears it for
 * the next frame.
 */
#include "engine/frame/viewer/SceneDemoScreen.h"

#include <cmath>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/Config.h"

bool FcSceneDemoScreen::m_no_logos = false;
bool FcSceneDemoScreen::m_no_stats = false;
float FcSceneDemoScreen::m_pan_per_mickey = 0.9f;
float FcSceneDemoScreen::m_tilt_per_mickey = 0.9f;
float FcSceneDemoScreen::m_roll_per_mickey = 0.1f;
float FcSceneDemoScreen::m_zoom_per_mickey = 7.5f;
float FcSceneDemoScreen::m_input_acceleration = 20.7f;
FcString FcSceneDemoScreen::m_backdrop;
FcString FcSceneDemoScreen::m_back_ini;

ZELK_REGISTER(FcSceneDemoScreen, StaticProperty("no_logos", &m_no_logos), StaticProperty("no_stats", &m_no_stats),
              StaticProperty("pan_per_mickey", &m_pan_per_mickey),
              StaticProperty("tilt_per_mickey", &m_tilt_per_mickey),
              StaticProperty("roll_per_mickey", &m_roll_per_mickey),
              StaticProperty("zoom_per_mickey", &m_zoom_per_mickey),
              StaticProperty("input_acceleration", &m_input_acceleration), StaticProperty("backdrop", &m_backdrop),
              StaticProperty("back_ini", &m_back_ini));

namespace {

constexpr const char* kFont = "font:/fonts/ocrb_10pt";
constexpr const char* kGameLogo = R"(texture:\images\watermark\mrv)";
constexpr const char* kMakerLogo = R"(texture:\images\watermark\qx)";
constexpr const char* kPartnerLogo = R"(texture:\images\watermark\nvidia2)";

constexpr float kNearClip = 0.1f;
constexpr float kFarClip = 100000;
constexpr float kDistancePerZoom = 10;

// How every scene is loaded.
constexpr bool kMakeCameras = false;
constexpr bool kMakeLights = false;
constexpr bool kAlwaysWrap = true;

FiTextureImage* LoadImage(const FcString& request, const FcString& alpha_request = {}) {
    return FiGraphicsDevice::Instance()->LoadTexture(request, alpha_request, FcGraphicsEngine::TT_Colour,
                                                     FcGraphicsEngine::TQ_High, true);
}

// The rotation that takes the Z axis to the direction, whose length does not matter as long as it
// is not zero.
FcUnitQuaternion Facing(const FcVector& direction) {
    return FRotationBetween(FcVector::AxisZ(), direction.Normalised());
}

}  // namespace

FcSceneDemoScreen::FcSceneDemoScreen()
    : m_p_backdrop(m_backdrop.IsEmpty() ? nullptr : LoadImage("texture:" + m_backdrop)),
      m_p_game_logo(LoadImage(kGameLogo, kGameLogo)),
      m_p_maker_logo(LoadImage(kMakerLogo)),
      m_p_partner_logo(LoadImage(kPartnerLogo)) {
    // The smart pointer gives up the node and only the ID is kept, so that a lookup can tell when
    // the node has deleted itself. The destructor deletes it if it is still there.
    if (auto background = FcAvatarLoader().Load(m_back_ini, kMakeCameras, kMakeLights, kAlwaysWrap))
        m_background_id = background.release()->ID();
    SetUpLights();
    // Sent directly, since the current mode starts as Default and ToggleShaderControl would send
    // nothing.
    BroadcastShaderControl(eShaderControl::Default);
    ToggleShaderControl(eShaderControl::BumpMapping);
}

FcSceneDemoScreen::~FcSceneDemoScreen() {
    delete FFind<FiSceneNode>(m_background_id);
}

void FcSceneDemoScreen::SetUpLights() {
    FcEnvelope steady;
    steady.AddKeyframe(0, 1, false);

    m_key_light.SetType(FcGraphicsEngine::LT_Distant);
    m_key_light.SetColour(FcColour::White());
    m_key_light.SetOrientation(Facing({0.2f, 1, -1}));
    m_key_light.SetIntensity(steady);

    m_fill_light.SetType(FcGraphicsEngine::LT_Directional);
    m_fill_light.SetColour({0, 0.3f, 0});
    m_fill_light.SetPosition({100, 0, -100});
    m_fill_light.SetOrientation(Facing(-FcVector::AxisZ()));
    m_fill_light.SetIntensity(steady);
}

void FcSceneDemoScreen::OnActivate() {
    RegisterCommands();
    ReadSceneList();
    m_phase = m_scenes.IsEmpty() ? ePhase::Leave : ePhase::Load;
    if (m_phase == ePhase::Leave)
        return;
    m_p_font = FcResourceManager::Instance().Load<FcFont>(kFont);
    FcGraphicsEngine::Instance().SetClipPlanes(kNearClip, kFarClip);
}

// The models are kept, so a later activation passes through Load without reading them again.
void FcSceneDemoScreen::OnDeactivate() {
    UnregisterCommands();
    m_p_font = nullptr;
}

void FcSceneDemoScreen::ReadSceneList() {
    m_scenes.RemoveAll();
    for (uint32_t index = 0;; ++index) {
        const FcString scene = FcConfig::Instance().NumberedString("Demo", "Scene", index);
        // The first gap ends the list: with 0, 1 and 3 set, two scenes are read.
        if (scene.IsEmpty())
            return;
        m_scenes.AddTail(scene);
    }
}

void FcSceneDemoScreen::MakeModels(uint32_t) {
    if (!m_models.IsEmpty() || m_scenes.IsEmpty())
        return;
    BroadcastShaderControl(eShaderControl::MakingModels);

    // Loading runs whole frames, and those must find the work already in hand.
    m_models.Add(nullptr);
    // A frame run during loading finds these two empty slots, makes nothing, and draws no model
    // because ShownModel gives null.
    m_models.Add(nullptr);
    const FcString scene = m_scenes.Head();
    const FcString request = "lws:/" + scene;
    m_models[kBumpMappedModel] = FcAvatarLoader().LoadBumpMap(request, kMakeCameras, kMakeLights, kAlwaysWrap);
    m_models[kPlainModel] = FcAvatarLoader().Load(request, kMakeCameras, kMakeLights, kAlwaysWrap);
    if (!m_models[kBumpMappedModel])
        m_models[kBumpMappedModel] = FiSceneNode::Create(scene);
}

FiSceneNode* FcSceneDemoScreen::ShownModel() const {
    return m_model_index < m_models.Count() ? m_models[m_model_index].get() : nullptr;
}

void FcSceneDemoScreen::ToggleShaderControl(eShaderControl mode) {
    if (mode == m_shader_control)
        return;
    m_shader_control = mode;
    BroadcastShaderControl(mode);
}

void FcSceneDemoScreen::BroadcastShaderControl(eShaderControl control) {
    FiGraphicsDevice::StaticClass()->BroadcastMessage(new FiGraphicsDevice::mControl(uint32_t(control)), true);
}

void FcSceneDemoScreen::Spin(float frame_time) {
    // One step of dq/dt = spin * q / 2, with the spin as a quaternion without a real part. From no
    // rotation, 1 radian a second about Y for 0.02 seconds adds 0.01 to y, about the sine of half
    // the angle. The sum is slightly longer than 1, hence the normalising.
    m_orientation += FcQuaternion(0, m_spin) * m_orientation * (frame_time / 2);
    m_orientation.Normalise();

    // The light and the model share one orientation, so on leaving light mode the model takes up
    // the one the light had reached.
    if (m_light_mode) {
        m_key_light.SetOrientation(m_orientation);
        return;
    }
    if (auto* background = FFind<FiSceneNode>(m_background_id))
        background->SetOrientation(m_orientation);
    if (FiSceneNode* model = ShownModel())
        model->SetOrientation(m_orientation);
}

void FcSceneDemoScreen::DampInput(float frame_time, float previous, float& value) {
    // At 0.01 seconds and the default 20.7, the step covers 20.7% of the way: from 0 towards 10
    // the value becomes 2.07. Beyond about 0.048 seconds the step would overshoot, and the limit
    // holds it at the raw value.
    const float step = (value - previous) * m_input_acceleration * frame_time;
    value = step > 0 ? std::min(previous + step, value) : std::max(previous + step, value);
    // Otherwise released input would fade towards zero without quite getting there.
    if (std::abs(value) < kTolerance)
        value = 0;
}

void FcSceneDemoScreen::CameraUpdate(float frame_time) {
    for (const auto axis : {&sInput::pan, &sInput::tilt, &sInput::roll, &sInput::zoom})
        DampInput(frame_time, m_smoothed_input.*axis, m_input.*axis);
    m_smoothed_input = std::exchange(m_input, {});

    // The change is in proportion to the zoom itself, so the same input has the same relative
    // effect near and far. At zoom 4, 0.01 seconds and an input of 2.25, it is 2.2 * 4 * 0.01 *
    // 2.25 = 0.198.
    m_zoom = FClamped(m_zoom + m_zoom_rate * m_zoom * frame_time * m_smoothed_input.zoom, m_min_zoom, m_max_zoom);
    const FcVector eye(0, 0, kDistancePerZoom * m_zoom);
    FcGraphicsEngine::Instance().SetPinholeCamera(eye, {}, FcVector::AxisY(), m_field_of_view);
    m_key_light.SetPosition(eye);

    // In light mode the spin follows the damped input, so the light stops turning once the input
    // has died down. Otherwise both lights are pointed afresh each frame, which undoes any turn
    // the key light was given in light mode.
    if (m_light_mode) {
        m_spin = {m_smoothed_input.pan, m_smoothed_input.tilt, 0};
    } else {
        const FcUnitQuaternion from_above = Facing({0, -1, -1});
        m_key_light.SetOrientation(from_above);
        m_fill_light.SetOrientation(from_above);
    }
}
