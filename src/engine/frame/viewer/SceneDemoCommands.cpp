/*
 * Connects the viewer to the input scheme: named commands are registered with the input mapper,
 * and OnMessage sorts what comes back into button events and mouse movement. Buttons flip flags,
 * send shader controls or set state that later frames read, while movement is scaled and added to
 * m_input, which CameraUpdate empties once a frame. Registrations go by the screen's ID, so the
 * one call in UnregisterCommands takes back the whole table.
 */
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/viewer/SceneDemoScreen.h"
#include "engine/graphics/device/Surface.h"

// The values go to the mapper as plain numbers and OnMessage casts them back, so they must stay
// distinct. Where no number is given, a value follows the one above: Tilt is 7 and Quit is 37.
enum class FcSceneDemoScreen::eCommand : uint32_t {
    InternalCamera,
    TacticalCamera,
    ExternalCamera,
    DropCamera,
    DevCycleAllCameras,
    Pan = 6,
    Tilt,
    Roll,
    Zoom,
    ZoomToFit,
    MouseDeltaPan,
    MouseDeltaTilt,
    MouseDeltaZoom,
    MouseRollModifier,
    MouseZoomModifier,
    ShowOtherSpecular,
    AutoMode,
    Wireframe,
    Render,
    Skip,
    Next,
    Previous,
    Help,
    Stats,
    ZoomIn,
    ZoomOut,
    ShowDefault,
    ShowSpecular,
    ShowBumpMapping,
    ShowLightVector,
    ShowBumpMap,
    ShowBumpSpecular,
    Reset,
    MouseThrow = 35,
    MoveLight,
    Quit,
    Model0,
    Model1,
};

namespace {

// Zoom input, as a share of one step of the wheel.
constexpr float kZoomPerKeyFrame = 0.3f;
// With the default 7.5 zoom per mickey, a drag of 10 mickeys adds 10 * 7.5 * 0.03 = 2.25, as much
// as one call for a zoom key.
constexpr float kZoomPerDragMickey = 0.03f;

}  // namespace

void FcSceneDemoScreen::RegisterCommands() {
    constexpr uint32_t kPress = FcInputMapper::PRESSED;
    constexpr uint32_t kRelease = FcInputMapper::RELEASED;
    constexpr uint32_t kHold = FcInputMapper::HELD;
    constexpr uint32_t kAxis = FcInputMapper::AXIS;
    constexpr uint32_t kPosition = FcInputMapper::POSITION;

    // The event mask shapes how a case in OnButton behaves. A flag that lasts while a button is
    // down needs both press and release; a toggle registered for one of them flips once a click.
    static constexpr struct {
        const char* name;
        eCommand command;
        uint32_t events;
    } kCommands[] = {
        {"Demo.InternalCamera", eCommand::InternalCamera, kPress},
        {"Demo.TacticalCamera", eCommand::TacticalCamera, kPress},
        {"Demo.ExternalCamera", eCommand::ExternalCamera, kPress},
        {"Demo.DropCamera", eCommand::DropCamera, kPress},
        {"Demo.DevCycleAllCameras", eCommand::DevCycleAllCameras, kPress},
        {"Demo.Pan", eCommand::Pan, kAxis},
        {"Demo.Tilt", eCommand::Tilt, kAxis},
        {"Demo.Roll", eCommand::Roll, kAxis},
        {"Demo.Zoom", eCommand::Zoom, kAxis},
        {"Demo.ZoomToFit", eCommand::ZoomToFit, kPress},
        {"Demo.MouseDeltaPan", eCommand::MouseDeltaPan, kPosition},
        {"Demo.MouseDeltaTilt", eCommand::MouseDeltaTilt, kPosition},
        {"Demo.MouseDeltaZoom", eCommand::MouseDeltaZoom, kPosition},
        {"Demo.MouseRollModifier", eCommand::MouseRollModifier, kPress | kRelease},
        {"Demo.MouseZoomModifier", eCommand::MouseZoomModifier, kPress | kRelease},
        {"Demo.ShowOtherSpecular", eCommand::ShowOtherSpecular, kRelease},
        {"Demo.AutoMode", eCommand::AutoMode, kPress},
        {"Demo.Wireframe", eCommand::Wireframe, kRelease},
        {"Demo.Render", eCommand::Render, kPress | kRelease},
        {"Demo.Skip", eCommand::Skip, kPress | kRelease},
        {"Demo.Next", eCommand::Next, kRelease},
        {"Demo.Previous", eCommand::Previous, kRelease},
        {"Demo.Help", eCommand::Help, kRelease},
        {"Demo.Stats", eCommand::Stats, kRelease},
        {"Demo.ZoomIn", eCommand::ZoomIn, kHold},
        {"Demo.ZoomOut", eCommand::ZoomOut, kHold},
        {"Demo.ShowDefault", eCommand::ShowDefault, kRelease},
        {"Demo.ShowSpecular", eCommand::ShowSpecular, kRelease},
        {"Demo.ShowBumpMapping", eCommand::ShowBumpMapping, kRelease},
        {"Demo.ShowLightVector", eCommand::ShowLightVector, kRelease},
        {"Demo.ShowBumpMap", eCommand::ShowBumpMap, kRelease},
        {"Demo.ShowBumpSpecular", eCommand::ShowBumpSpecular, kRelease},
        {"Demo.Reset", eCommand::Reset, kRelease},
        {"Demo.MouseThrow", eCommand::MouseThrow, kPress | kRelease},
        {"Demo.MoveLight", eCommand::MoveLight, kRelease},
        {"Demo.Quit", eCommand::Quit, kRelease},
        {"Demo.Model0", eCommand::Model0, kPress},
        {"Demo.Model1", eCommand::Model1, kPress},
    };
    for (const auto& entry : kCommands)
        FcInputMapper::Instance().Register(ID(), entry.name, uint32_t(entry.command), entry.events);
}

void FcSceneDemoScreen::UnregisterCommands() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void FcSceneDemoScreen::OnMessage(FcPtr<FmBase> message) {
    // An event of 0 is not handled as a button. The flag tells a press from a release, and cases
    // that ignore it run on whatever events their command is registered for.
    if (const auto* button = FCast<FmInputButton>(message); button && button->Event() != 0)
        OnButton(eCommand(button->Command()), button->Event() & FcInputMapper::PRESSED);
    else if (const auto* position = FCast<FmInputPosition>(message))
        OnMouseMovement(eCommand(position->Command()), float(position->Value()));
}

void FcSceneDemoScreen::OnButton(eCommand command, bool pressed) {
    using Engine = FcGraphicsEngine;
    switch (command) {
        case eCommand::MouseRollModifier: m_roll_modifier = pressed; break;
        case eCommand::MouseZoomModifier: m_zoom_modifier = pressed; break;
        // Both press and release arrive here, so the mode lasts while the button is held: the
        // press turns it on and the release turns it off again.
        case eCommand::MouseThrow: m_throw_mode = !m_throw_mode; break;
        case eCommand::MoveLight: m_light_mode = !m_light_mode; break;
        case eCommand::ZoomIn: m_input.zoom -= m_zoom_per_mickey * kZoomPerKeyFrame; break;
        case eCommand::ZoomOut: m_input.zoom += m_zoom_per_mickey * kZoomPerKeyFrame; break;

        case eCommand::Help: m_help_shown = !m_help_shown; break;
        case eCommand::Stats: m_stats_shown = !m_stats_shown; break;
        case eCommand::Wireframe:
            m_fill_style = m_fill_style == Engine::RF_Solid ? Engine::RF_Wireframe : Engine::RF_Solid;
            break;
        case eCommand::Render: FiSurface::SetGlobalShader(nullptr); break;

        case eCommand::ShowDefault:
        case eCommand::ShowSpecular: ToggleShaderControl(eShaderControl::Default); break;
        case eCommand::ShowBumpMapping: ToggleShaderControl(eShaderControl::BumpMapping); break;
        case eCommand::ShowBumpMap: ToggleShaderControl(eShaderControl::BumpMap); break;
        case eCommand::ShowLightVector: ToggleShaderControl(eShaderControl::LightVector); break;
        // These three bypass the current mode, so they are sent on each release and leave
        // m_shader_control as it was.
        case eCommand::ShowBumpSpecular: BroadcastShaderControl(eShaderControl::BumpSpecular); break;
        case eCommand::ShowOtherSpecular: BroadcastShaderControl(eShaderControl::OtherSpecular); break;
        case eCommand::Reset: BroadcastShaderControl(eShaderControl::Default); break;

        case eCommand::Model0: m_model_index = kBumpMappedModel; break;
        case eCommand::Model1: m_model_index = kPlainModel; break;
        // Once the models exist MakeModels returns at once, so further steps change the count
        // alone.
        case eCommand::Next: MakeModels(++m_model_count); break;
        case eCommand::Previous:
            if (m_model_count > 1)
                MakeModels(--m_model_count);
            break;
        // Goes through Load again, which restarts the game timer but keeps the models.
        case eCommand::Skip: m_phase = ePhase::Load; break;
        case eCommand::Quit: Game()->PopScreen(); break;
        default: break;
    }
}

void FcSceneDemoScreen::OnMouseMovement(eCommand command, float mickeys) {
    // The cases with a modifier must stand before the plain ones, which would otherwise take their
    // movement. Each modifier takes over one axis: with the roll modifier held, tilt still tilts.
    if (command == eCommand::MouseDeltaZoom) {
        m_input.zoom += mickeys * m_zoom_per_mickey;
    } else if (command == eCommand::MouseDeltaPan && m_roll_modifier) {
        m_input.roll += mickeys * m_roll_per_mickey;
    } else if (command == eCommand::MouseDeltaTilt && m_zoom_modifier) {
        m_input.zoom += mickeys * m_zoom_per_mickey * kZoomPerDragMickey;
    } else if (command == eCommand::MouseDeltaPan) {
        // The spin is set from the sum since the last frame, not from one message. At 0.9 per
        // mickey, movements of 10 and 5 in one frame give a pan of -13.5 and a spin of 13.5.
        // Outside light mode the spin keeps its last value after the button is released, which
        // makes the throw.
        m_input.pan -= mickeys * m_pan_per_mickey;
        if (m_throw_mode)
            m_spin.y = -m_input.pan;
    } else if (command == eCommand::MouseDeltaTilt) {
        m_input.tilt += mickeys * m_tilt_per_mickey;
        if (m_throw_mode)
            m_spin.x = m_input.tilt;
    }
}
