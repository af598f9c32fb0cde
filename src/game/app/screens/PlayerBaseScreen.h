#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/scene/SceneGraph.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/media/Sound.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/maths/Colour.h"
#include "game/app/screens/GUIOverlayManager.h"

/// The home base, where the single-player game goes between flights. Its pages are those of the base (the main
/// room first); behind them it renders one of five 3D dioramas of the base, chosen by the page that is up: the
/// main bay, the office, and the workshops of tovik, harl and the gunners. A change of diorama comes with a moment
/// of interference and a camera sound; a player who lingers on a page sees the dioramas cycle. The owned ships show
/// in the hangar models, the lights come back when a script says the power is on, and the pause command pauses the
/// whole base.
class icSPPlayerBaseScreen : public iiGUIOverlayManager {
    ZELK_CLASS(icSPPlayerBaseScreen, iiGUIOverlayManager)

public:
    enum eDiorama : int32_t { MAIN_BAY = 0, OFFICE_INTERIOR = 1, TOVIK = 2, HARL = 3, GUNNERS = 4, DIORAMA_COUNT = 5 };

    static inline const char* const kCaptionText = "csv:/text/dioramas";
    static inline const char* const kFirstPage = "icSPBaseScreen";
    static inline const char* const kPauseScreen = "icPauseScreen";
    static inline const char* const kPauseCommand = "SpaceFlight.Pause";
    /// The flight's undock key launches from the main room as its Launch does, through the room's script.
    static inline const char* const kUndockCommand = "icPlayerPilot.Undock";
    static inline const char* const kLaunchFunction = "iBaseGUI.Launch";
    static inline const char* const kCameraChangeSound = "sound:/audio/gui/camera_change";
    /// The base's own scripts, which a pause halts.
    static inline const char* const kBasePackage = "ibasegui";
    /// Seconds over which the lights come up.
    static constexpr float kLightsSeconds = 5.0f;
    /// The vertical bar opens to this width while the base is up, to hold the diorama's caption.
    static constexpr int32_t kCaptionBarWidth = 160;
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 6000.0f;

    icSPPlayerBaseScreen();
    /// Undoes a pause that is still on, without asking for any screen.
    ~icSPPlayerBaseScreen() override;
    icSPPlayerBaseScreen(const icSPPlayerBaseScreen&) = delete;
    icSPPlayerBaseScreen& operator=(const icSPPlayerBaseScreen&) = delete;

    /// Null unless the base is up.
    static icSPPlayerBaseScreen* Instance() { return m_p_instance; }
    /// False when no script global has that name, else whether its lowest byte is set.
    static bool IsScriptGlobalTrue(const FcString& name);

    void OnPropertiesChanged() override;
    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;
    void Render() override;

    /// Another diorama, or the main bay when that one is not loaded.
    void SelectDiorama(int32_t index);
    /// The next loaded diorama after the current one.
    void NextDiorama();
    void Pause();
    void Resume();

    int32_t Diorama() const { return m_diorama; }
    const FcString& Caption(int32_t index) const { return m_captions[static_cast<uint32_t>(index)]; }
    bool IsLoaded(int32_t index) const { return m_p_dioramas[static_cast<uint32_t>(index)] != nullptr; }
    bool IsPaused() const { return m_paused; }
    float FritzTime() const { return m_fritz_time; }

    /// While the base is paused only the base hears messages: they all stop here.
    static bool PausedMessageFilter(FcPtr<FmBase> message, FcObject* target, void* context);

    // Class settings.
    static float m_fritz_delay;
    static float m_diorama_delay;
    static FcString m_main_bay_url, m_office_interior_url, m_tovik_url, m_harl_url, m_gunners_url;
    static FcColour m_normal_fog_colour, m_emergency_fog_colour;
    static float m_normal_fog_start, m_emergency_fog_start, m_normal_fog_end, m_emergency_fog_end;
    static FcArray<FcString> m_glow_channels;
    static FcString m_normal_light_channel, m_emergency_light_channel;
    static FcString m_lights_global, m_dioramas_global;

    static std::array<FcString, DIORAMA_COUNT> m_urls;

private:
    void LoadEverything();
    /// The vertical bar, which prints the diorama's caption, slides open with the base and shuts as it goes.
    static void OpenCaptionBar();
    static void ShutCaptionBar();
    /// The lights' share of the way from emergency to normal, moving the lights' clock on.
    float LightingBlend();
    void SetShipChannels(FiSceneNode& node) const;
    void UndoPause();
    /// The undock key on the main room: its Launch, once.
    void LaunchFromTheRoom();

    static icSPPlayerBaseScreen* m_p_instance;

    std::array<std::unique_ptr<FiSceneNode>, DIORAMA_COUNT> m_p_dioramas;
    std::array<FcString, DIORAMA_COUNT> m_captions;
    FcMap<FcString, int32_t> m_diorama_of_screen;
    FcSceneGraph m_scene_graph;
    std::unique_ptr<FiSound> m_p_camera_change_sound;
    bool m_first_tick = true;
    bool m_skip_render = true;
    FcString m_screen_class;
    int32_t m_diorama = MAIN_BAY;
    float m_fritz_time = 0;
    float m_diorama_time = 0;
    float m_lights_time = 0;
    bool m_lights_on = false;
    bool m_paused = false;
    bool m_pause_overlay = false;
    bool m_launched = false;  ///< By the undock key, once: the base goes at the end of the frame.
};
