/*
 * Runs the home base: it loads the dioramas, picks the one behind the current page, draws it with
 * fog and lighting, and pauses and resumes the base. The constructor only reads settings and
 * creates the bars; the first unpaused Tick does the loading and asks for the first page. After
 * that Tick decides which diorama is shown and Render draws it, the two sharing m_diorama and the
 * interference clock. Pause and Resume must undo each other step by step, and the destructor
 * undoes a pause that is still on.
 */
#include "game/app/screens/PlayerBaseScreen.h"

#include <algorithm>

#include "engine/frame/app/AlwaysHeard.h"
#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/Package.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/BaseScreens.h"
#include "game/app/screens/PixelDrawing.h"
#include "game/app/session/Game.h"
#include "game/app/skin/ShadyBar.h"
#include "game/career/Comms.h"
#include "game/career/Inventory.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

ZELK_REGISTER(icSPPlayerBaseScreen, StaticProperty("fritz_delay", &icSPPlayerBaseScreen::m_fritz_delay),
              StaticProperty("diorama_delay", &icSPPlayerBaseScreen::m_diorama_delay),
              StaticProperty("main_bay_url", &icSPPlayerBaseScreen::m_main_bay_url),
              StaticProperty("office_interior_url", &icSPPlayerBaseScreen::m_office_interior_url),
              StaticProperty("tovik_url", &icSPPlayerBaseScreen::m_tovik_url),
              StaticProperty("harl_url", &icSPPlayerBaseScreen::m_harl_url),
              StaticProperty("gunners_url", &icSPPlayerBaseScreen::m_gunners_url),
              StaticProperty("normal_fog_colour", &icSPPlayerBaseScreen::m_normal_fog_colour),
              StaticProperty("emergency_fog_colour", &icSPPlayerBaseScreen::m_emergency_fog_colour),
              StaticProperty("normal_fog_start", &icSPPlayerBaseScreen::m_normal_fog_start),
              StaticProperty("emergency_fog_start", &icSPPlayerBaseScreen::m_emergency_fog_start),
              StaticProperty("normal_fog_end", &icSPPlayerBaseScreen::m_normal_fog_end),
              StaticProperty("emergency_fog_end", &icSPPlayerBaseScreen::m_emergency_fog_end),
              StaticProperty("glow_channels", &icSPPlayerBaseScreen::m_glow_channels),
              StaticProperty("normal_light_channel", &icSPPlayerBaseScreen::m_normal_light_channel),
              StaticProperty("emergency_light_channel", &icSPPlayerBaseScreen::m_emergency_light_channel),
              StaticProperty("lights_global", &icSPPlayerBaseScreen::m_lights_global),
              StaticProperty("dioramas_global", &icSPPlayerBaseScreen::m_dioramas_global));

// These defaults stand until the constructor calls LoadConfiguration. The emergency fog values
// apply at a lighting blend of 0 and the normal ones at 1.
float icSPPlayerBaseScreen::m_fritz_delay = 0.5f;
float icSPPlayerBaseScreen::m_diorama_delay = 30.0f;
FcString icSPPlayerBaseScreen::m_main_bay_url;
FcString icSPPlayerBaseScreen::m_office_interior_url;
FcString icSPPlayerBaseScreen::m_tovik_url;
FcString icSPPlayerBaseScreen::m_harl_url;
FcString icSPPlayerBaseScreen::m_gunners_url;
FcColour icSPPlayerBaseScreen::m_normal_fog_colour{0.25f, 0.2f, 0.1f};
FcColour icSPPlayerBaseScreen::m_emergency_fog_colour{0.5f, 0.05f, 0.05f};
float icSPPlayerBaseScreen::m_normal_fog_start = 400.0f;
float icSPPlayerBaseScreen::m_emergency_fog_start = 100.0f;
float icSPPlayerBaseScreen::m_normal_fog_end = 3000.0f;
float icSPPlayerBaseScreen::m_emergency_fog_end = 1500.0f;
FcArray<FcString> icSPPlayerBaseScreen::m_glow_channels;
FcString icSPPlayerBaseScreen::m_normal_light_channel{"baselights_normal"};
FcString icSPPlayerBaseScreen::m_emergency_light_channel{"baselights_emergency"};
FcString icSPPlayerBaseScreen::m_lights_global;
FcString icSPPlayerBaseScreen::m_dioramas_global;
std::array<FcString, icSPPlayerBaseScreen::DIORAMA_COUNT> icSPPlayerBaseScreen::m_urls;
// Not an owner: the constructor sets it last and the destructor clears it first, so Instance never
// hands out a base that is being taken down.
icSPPlayerBaseScreen* icSPPlayerBaseScreen::m_p_instance = nullptr;

namespace {

/// The indices of the commands the base takes.
constexpr uint32_t kPause = 0;
constexpr uint32_t kUndock = 1;
constexpr uint32_t kMapBuckets = 17;

// Indexed by eDiorama, so the order must follow the enum.
constexpr const char* kCaptionKeys[icSPPlayerBaseScreen::DIORAMA_COUNT] = {
    "diorama_main_bay", "diorama_office_interior", "diorama_tovik", "diorama_harl", "diorama_gunners"};

struct sPageDiorama {
    const char* page;
    icSPPlayerBaseScreen::eDiorama diorama;
};

// Keyed by the class name that a page reports through ClassName, so a renamed page class needs its
// entry changed too. A page without an entry gets the main bay.
constexpr sPageDiorama kPageDioramas[] = {
    {"icSPBaseScreen", icSPPlayerBaseScreen::MAIN_BAY},
    {"icSPCommsMainMenuScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPComputerCommsScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPInboxScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPArchiveScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPMessagesScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPEncyclopaediaScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPComputerPuzzleScreen", icSPPlayerBaseScreen::OFFICE_INTERIOR},
    {"icSPComputerTradingScreen", icSPPlayerBaseScreen::TOVIK},
    {"icSPInventoryScreen", icSPPlayerBaseScreen::TOVIK},
    {"icSPAddCargoScreen", icSPPlayerBaseScreen::TOVIK},
    {"icSPRecyclingScreen", icSPPlayerBaseScreen::TOVIK},
    {"icSPManufacturingScreen", icSPPlayerBaseScreen::TOVIK},
    {"icSPHangarScreen", icSPPlayerBaseScreen::HARL},
    {"icSPLoadoutScreen", icSPPlayerBaseScreen::HARL},
    {"icSPManifestScreen", icSPPlayerBaseScreen::HARL},
    {"icSPShipTypeScreen", icSPPlayerBaseScreen::HARL},
    {"icSPCustomiseScreen", icSPPlayerBaseScreen::GUNNERS},
    {"icSPStatisticsScreen", icSPPlayerBaseScreen::GUNNERS},
};

/// The hangar models of the ships that the player may own.
struct sShipChannel {
    const char* channel;
    // The inventory's test for this ship, called through the pointer in SetShipChannels.
    bool (icInventory::*owned)() const;
};

constexpr sShipChannel kShipChannels[] = {
    {"heavy_corvette", &icInventory::GotHeavyCorvette},
    {"command_section", &icInventory::GotCommandSection},
    {"grey_skua", &icInventory::GotGreySkua},
    {"fast_attack", &icInventory::GotFastAttackShip},
    {"tug", &icInventory::GotTug},
};

constexpr FcColour kOverlayColour{0.4f, 0.29960784f, 0.0f};

// Carries the base's identifier in the listener's context pointer. It is compared and never
// dereferenced, and the same value must be given to add and to remove the listener.
void* AsContext(uint32_t id) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(id));
}

// Linear and unclamped, so the share must lie from 0 to 1. Halfway from the default emergency fog
// colour (0.5, 0.05, 0.05) to the normal one (0.25, 0.2, 0.1) is (0.375, 0.125, 0.075).
FcColour Blend(const FcColour& from, const FcColour& to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share};
}

}  // namespace

bool icSPPlayerBaseScreen::IsScriptGlobalTrue(const FcString& name) {
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    // Existence is tested before the value is read. Only the lowest byte counts: 1 is true, but
    // 256 is false.
    return globals.Exists(name) && (globals.Access(name).Unsigned() & 0xFF) != 0;
}

icSPPlayerBaseScreen::icSPPlayerBaseScreen() : m_diorama_of_screen(kMapBuckets) {
    StaticClass()->LoadConfiguration();
    // Must follow LoadConfiguration, since it copies the configured URLs into m_urls.
    OnPropertiesChanged();
    FcLocalisedText::Instance().Add(kCaptionText);
    icShadyBar::Create();
    m_p_instance = this;
}

icSPPlayerBaseScreen::~icSPPlayerBaseScreen() {
    m_p_instance = nullptr;
    UndoPause();
    for (auto& diorama : m_p_dioramas)
        diorama.reset();
    m_p_camera_change_sound.reset();
    FcLocalisedText::Instance().Remove(kCaptionText);
    // The bar has to be shut before icShadyBar::Destroy, as ShutCaptionBar still uses it.
    ShutCaptionBar();
    icShadyBar::Destroy();
    if (icComms* comms = icComms::Instance())
        comms->CreateHeads(0);
    FcGraphicsEngine::Instance().EnableFog(false);
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

// The destructor's form of Resume: it takes the message filter off and starts bindings, sound and
// the game timer again, but leaves the overlay screens alone.
void icSPPlayerBaseScreen::UndoPause() {
    // The base may go while paused: the game must not stay deaf, silent or frozen, and no screen is asked for.
    if (!m_paused)
        return;
    if (m_pause_overlay)
        FcRegistry::Instance().MessageListenerRemove(&PausedMessageFilter, AsContext(ID()));
    m_paused = false;
    m_pause_overlay = false;
    FcScriptableBindings::Instance().Resume();
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
    FnTimeWin32::GameTimerStart();
}

void icSPPlayerBaseScreen::OnPropertiesChanged() {
    // In the order of eDiorama. LoadEverything reads these URLs just once, so a URL changed later
    // does not replace a diorama that is already loaded.
    m_urls = {m_main_bay_url, m_office_interior_url, m_tovik_url, m_harl_url, m_gunners_url};
    m_diorama_of_screen.RemoveAll();
    for (const sPageDiorama& entry : kPageDioramas)
        m_diorama_of_screen[entry.page] = entry.diorama;
}

void icSPPlayerBaseScreen::OnActivate() {
    // The index given here comes back as the button's Command in OnMessage, and PRESSED asks for
    // the press of the key. OnDeactivate takes both registrations away together.
    FcInputMapper::Instance().Register(ID(), kPauseCommand, kPause, FcInputMapper::PRESSED);
    FcInputMapper::Instance().Register(ID(), kUndockCommand, kUndock, FcInputMapper::PRESSED);
    Super::OnActivate();
}

void icSPPlayerBaseScreen::OnDeactivate() {
    FcInputMapper::Instance().UnregisterRecipient(ID());
    Super::OnDeactivate();
}

void icSPPlayerBaseScreen::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    // One key both pauses and resumes. While the base is paused this message still arrives,
    // because PausedMessageFilter passes it on directly.
    if (button && button->Command() == kPause) {
        if (m_paused)
            Resume();
        else
            Pause();
        return;
    }
    if (button && button->Command() == kUndock) {
        LaunchFromTheRoom();
        return;
    }
    FcObject::OnMessage(std::move(message));
}

void icSPPlayerBaseScreen::LaunchFromTheRoom() {
    // Only from the room itself, as its Launch button, and not over a page or the pause.
    const FiScreen* top = Top();
    if (m_paused || m_launched || !top || !top->IsKindOf(icSPBaseScreen::StaticClass()))
        return;
    // Keeps the result of the call, so a launch that returned false can be tried again with the
    // next press, while one that returned true blocks every later press.
    m_launched = FcScriptEngine::Instance().CallFunction(kLaunchFunction);
}

// Runs once, from the first unpaused Tick. The main bay is the only diorama loaded unless the
// script global named by m_dioramas_global is true; the others then stay null, and SelectDiorama
// falls back to the main bay for their pages. An empty URL also leaves its diorama null.
void icSPPlayerBaseScreen::LoadEverything() {
    icGame::RenderLoadingScreen();
    const bool all_dioramas = IsScriptGlobalTrue(m_dioramas_global);
    FcAvatarLoader loader;
    for (uint32_t i = 0; i < DIORAMA_COUNT; ++i) {
        if (i != MAIN_BAY && !all_dioramas)
            continue;
        m_p_dioramas[i] = m_urls[i].IsEmpty() ? nullptr : loader.Load(m_urls[i], true, true, true);
        m_captions[i] = FcLocalisedText::Instance().Field(kCaptionKeys[i]);
        if (FiSceneNode* node = m_p_dioramas[i].get()) {
            // Ships start hidden; SetShipChannels gives the real values whenever the diorama is
            // drawn.
            for (const sShipChannel& ship : kShipChannels)
                node->AddChannel(ship.channel, 0.0f);
        }
    }
    if (FcGame* game = FcGame::Instance())
        game->AddOverlayScreen(kFirstPage);
    OpenCaptionBar();
    if (icComms* comms = icComms::Instance()) {
        comms->SetDisplayMode(0);
        comms->CreateHeads(0);
    }
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        m_p_camera_change_sound = sound->CreateSound(FiSoundDevice::eKind::Plain, kCameraChangeSound);
    m_lights_on = IsScriptGlobalTrue(m_lights_global);
    // If the power is already on, the clock starts at its end, 5 seconds, so the blend is 1 at
    // once and the lights do not come up again on each visit.
    m_lights_time = m_lights_on ? kLightsSeconds : 0.0f;
    if (FiSceneNode* bay = m_p_dioramas[MAIN_BAY].get()) {
        bay->AddChannel(m_emergency_light_channel, m_lights_on ? 0.0f : 1.0f);
        bay->AddChannel(m_normal_light_channel, m_lights_on ? 1.0f : 0.0f);
    }
    FnTimeWin32::GameTimerStart();
}

void icSPPlayerBaseScreen::OpenCaptionBar() {
    icShadyBar& bar = icShadyBar::Vertical();
    bar.SetTargetWidth(kCaptionBarWidth);
    bar.SetTargetOpacity(1.0f);
}

void icSPPlayerBaseScreen::ShutCaptionBar() {
    // At once: the screens after the base have bars of their own, or none.
    icShadyBar& bar = icShadyBar::Vertical();
    bar.SetWidth(0);
    bar.SetTargetWidth(0);
    bar.SetOpacity(0);
    bar.SetTargetOpacity(0);
}

void icSPPlayerBaseScreen::Tick() {
    if (m_paused) {
        Super::Tick();
        return;
    }
    if (std::exchange(m_first_tick, false))
        LoadEverything();
    // Read after LoadEverything, which asks for the first page. It can be null, and the diorama is
    // then left as it is.
    const FcGUIScreen* page = FcGUIScreen::CurrentScreen();
    const icComms* comms = icComms::Instance();
    // A conversation overrides the page and holds the main bay. m_screen_class is not touched
    // meanwhile, so if the same page is up afterwards, the main bay stays until the diorama clock
    // runs out.
    if (comms && comms->IsInConversation()) {
        SelectDiorama(MAIN_BAY);
    } else if (page) {
        if (m_screen_class == page->ClassName()) {
            m_diorama_time -= FnTimeWin32::AppDeltaTimeSeconds();
            if (m_diorama_time < 0)
                NextDiorama();
        } else {
            m_screen_class = page->ClassName();
            // A page the base does not know shows the main bay.
            SelectDiorama(m_diorama_of_screen.Get(m_screen_class, MAIN_BAY));
        }
    }
    Super::Tick();
}

void icSPPlayerBaseScreen::SelectDiorama(int32_t index) {
    // The range is tested before IsLoaded, which indexes the array unchecked. Index 7, or HARL
    // when it is not loaded, gives the main bay. The main bay itself may be null, which Render
    // allows for.
    const int32_t chosen = index >= 0 && index < DIORAMA_COUNT && IsLoaded(index) ? index : MAIN_BAY;
    // Choosing the diorama already shown has no effect: no interference, no sound, and its clock
    // is not reset.
    if (chosen == m_diorama)
        return;
    m_diorama = chosen;
    m_fritz_time = m_fritz_delay;
    m_diorama_time = m_diorama_delay;
    if (m_p_camera_change_sound)
        m_p_camera_change_sound->Play(false);
}

// Tries the following indices in turn, wrapping past the last. With only 0 and 2 loaded and 2
// shown, it tries 3 and 4, then takes 0. The last step comes back to the current diorama; its
// clock is reset here because SelectDiorama returns early for it and the search would otherwise
// run again every tick.
void icSPPlayerBaseScreen::NextDiorama() {
    for (int32_t step = 1; step <= DIORAMA_COUNT; ++step) {
        const int32_t next = (m_diorama + step) % DIORAMA_COUNT;
        if (IsLoaded(next)) {
            if (next == m_diorama)
                m_diorama_time = m_diorama_delay;  // The only one: nothing to change to.
            SelectDiorama(next);
            return;
        }
    }
    // Nothing loaded at all: the clock starts over rather than searching every frame.
    m_diorama_time = m_diorama_delay;
}

// Moves the clock on with each call, so it must be called once per frame; a second call would
// double the speed. The blend is taken before the time is added: the first frame after the power
// comes on gives 0, 2.5 seconds give 0.5, and from 5 seconds on it stays 1.
float icSPPlayerBaseScreen::LightingBlend() {
    if (!IsScriptGlobalTrue(m_lights_global))
        return 0;
    if (!m_lights_on) {
        m_lights_time = 0;
        m_lights_on = true;
    }
    const float blend = m_lights_time <= 0 ? 0.0f : std::min(m_lights_time / kLightsSeconds, 1.0f);
    m_lights_time += FnTimeWin32::GameDeltaTimeSeconds();
    return blend;
}

void icSPPlayerBaseScreen::SetShipChannels(FiSceneNode& node) const {
    const icInventory* inventory = icInventory::Instance();
    // Without an inventory the channels keep the values they had.
    if (!inventory)
        return;
    // Asked again for each frame drawn, so a change of ownership shows without reloading the
    // diorama.
    for (const sShipChannel& ship : kShipChannels)
        node.AddChannel(ship.channel, (inventory->*ship.owned)() ? 1.0f : 0.0f);
}

void icSPPlayerBaseScreen::Render() {
    // The first call only clears the flag. It returns before any Push, so the state stack stays
    // balanced.
    if (std::exchange(m_skip_render, false))
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetClipPlanes(kNearPlane, kFarPlane);
    graphics.SetViewportToWindow();

    const float blend = LightingBlend();
    FcRenderState::sFogParameters fog;
    fog.m_colour = Blend(m_emergency_fog_colour, m_normal_fog_colour, blend);
    // At a blend of 0.5 the default fog starts at 0.5 * 100 + 0.5 * 400 = 250 and ends at 0.5 *
    // 1500 + 0.5 * 3000 = 2250.
    fog.m_start = (1 - blend) * m_emergency_fog_start + blend * m_normal_fog_start;
    fog.m_end = (1 - blend) * m_emergency_fog_end + blend * m_normal_fog_end;
    graphics.Push(FcRenderState::kStateFog);
    graphics.SetFogParameters(fog);
    graphics.EnableFog(true);

    if (FiSceneNode* bay = m_p_dioramas[MAIN_BAY].get()) {
        for (const FcString& channel : m_glow_channels)
            bay->AddChannel(channel, blend);
        // The two light sets change over at once when the clock starts, while the fog and the glow
        // channels follow the blend over the full five seconds.
        if (m_lights_time > 0) {
            bay->SetChannelValue(m_normal_light_channel, 1.0f);
            bay->SetChannelValue(m_emergency_light_channel, 0.0f);
        }
    }
    // The scene graph is filled anew each frame with a borrowed pointer; m_p_dioramas keeps
    // ownership. With nothing loaded the 3D part is skipped and the pages are still drawn.
    if (FiSceneNode* shown = m_p_dioramas[static_cast<uint32_t>(m_diorama)].get()) {
        SetShipChannels(*shown);
        m_scene_graph.Begin();
        m_scene_graph.Add(shown);
        m_scene_graph.Render();
        m_scene_graph.End();
    }
    // Gives the caller's fog back before the pixel drawing saves its own state. That second save
    // is undone at the very end, after the pages of the base class have been drawn.
    graphics.Pop();

    FBeginPixelDrawing(graphics);
    graphics.SetTextureImage(nullptr);
    graphics.SetColour(kOverlayColour);
    // The scan lines fade as the clock runs down: with the default delay of 0.5, 0.25 seconds left
    // gives a strength of 0.5. A delay of 0 leaves the clock at 0, so the division is never
    // reached.
    if (m_fritz_time > 0) {
        const auto& viewport = graphics.Viewport();
        iiHUDElement::DrawScanLines(static_cast<float>(viewport.m_x), static_cast<float>(viewport.m_y),
                                    static_cast<float>(viewport.m_x + viewport.m_width),
                                    static_cast<float>(viewport.m_y + viewport.m_height), m_fritz_time / m_fritz_delay);
        m_fritz_time -= FnTimeWin32::AppDeltaTimeSeconds();
    }
    Super::Render();
    graphics.Pop();
}

void icSPPlayerBaseScreen::Pause() {
    if (m_paused)
        return;
    m_paused = true;
    if (!m_pause_overlay) {
        m_pause_overlay = true;
        FcRegistry::Instance().MessageListenerAdd(&PausedMessageFilter, AsContext(ID()));
        if (FcGame* game = FcGame::Instance())
            game->AddOverlayScreen(kPauseScreen);
        FcScriptableBindings::Instance().Suspend();
    }
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Pause();
    // A halted task stays listed until its next turn, so each is halted once, by identifier, and then given it.
    FcScriptEngine& scripts = FcScriptEngine::Instance();
    // Identifiers are gathered in a pass of their own, so the walk by position does not depend on
    // what HaltTask does to the list. The package name is lowered first because kBasePackage is in
    // lower case.
    FcArray<uint32_t> base_tasks;
    for (uint32_t position = 0; position < scripts.TaskCount(); ++position) {
        const FcScriptTask& task = scripts.Task(position);
        if (!task.IsHalted() && task.Package() && task.Package()->Name().ToLowerCase() == kBasePackage)
            base_tasks.Add(task.ID());
    }
    for (const uint32_t task : base_tasks)
        scripts.HaltTask(task);
    // The halted tasks get their turn before the engine itself is paused.
    scripts.Tick();
    scripts.Pause();
    FnTimeWin32::GameTimerStop();
}

void icSPPlayerBaseScreen::Resume() {
    if (!m_paused)
        return;
    if (m_pause_overlay) {
        FcRegistry::Instance().MessageListenerRemove(&PausedMessageFilter, AsContext(ID()));
        if (FcGame* game = FcGame::Instance())
            game->RemoveLastOverlay();
    }
    m_paused = false;
    m_pause_overlay = false;
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
    FcScriptableBindings::Instance().Resume();
    FnTimeWin32::GameTimerStart();
    // Scripts go on last, once sound, bindings and the game timer are running again.
    FcScriptEngine::Instance().Resume();
}

bool icSPPlayerBaseScreen::PausedMessageFilter(FcPtr<FmBase> message, FcObject* target, void* context) {
    // The base's own message is delivered here, and false keeps it from being delivered a second
    // time. That call may lead to Resume, which removes this very listener while it is still
    // running.
    if (target && AsContext(target->ID()) == context) {
        target->OnMessage(std::move(message));
        return false;
    }
    // Quitting and screenshots still work while the base is paused, as while the flight is.
    return FIsAlwaysHeard(target);
}
