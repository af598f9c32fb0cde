/*
 * Builds a window display on activation and deletes it on deactivation or destruction. The screen
 * owns the avatar factory and the window manager, while the frame is a plain pointer obtained from
 * the manager. Tick and Render pass through to the manager and do nothing without one, as when no
 * factory could be made.
 */
#include "engine/frame/app/GUIScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/screens/Errors.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/controls/WindowAvatarFactory.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcGUIScreen);

namespace {

constexpr const char* kDefaultFont = "font:/fonts/handelgothic bt_8pt";

std::unique_ptr<FiWindowAvatarFactory> CreateConfiguredFactory() {
    const FcString name = FcConfig::Instance().String("Game", "GUIAvatarFactory");
    const FcRegistry& registry = FcRegistry::Instance();
    // An empty setting picks the default factory, but an unknown or unsuitable name gives null,
    // not the default.
    const FcClass* record = name.IsEmpty() ? FcWindowAvatarFactory::StaticClass() : registry.FindClass(name);
    if (!record || !record->IsDerivedFrom(FiWindowAvatarFactory::StaticClass()))
        return nullptr;
    return FCast<FiWindowAvatarFactory>(registry.CreateInstance(record->ID()));
}

}  // namespace

// Defined here because the header only forward-declares the classes that the unique_ptr members
// must be able to delete.
FcGUIScreen::FcGUIScreen() = default;

FcGUIScreen::~FcGUIScreen() {
    TerminateDisplay();
}

FcGUIScreen* FcGUIScreen::CurrentScreen() {
    const FiScreen* current = Game() ? Game()->CurrentScreen() : nullptr;
    return current ? FFind<FcGUIScreen>(current->TopmostScreen()->ID()) : nullptr;
}

void FcGUIScreen::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    // Only the press is swallowed; other events of the same command go on to the base class.
    if (button && button->Command() == kCloseCommand && button->Event() == FcInputMapper::PRESSED)
        m_close_requested = true;
    else
        Super::OnMessage(std::move(message));
}

void FcGUIScreen::OnActivate() {
    m_close_requested = false;
    InitialiseDisplay();
    // The flag is set before Initialise runs and the result is ignored, so a failed Initialise
    // isn't tried again until the display has been terminated.
    if (!std::exchange(m_initialised, true))
        Initialise();
    if (m_p_window_manager)
        m_p_window_manager->OnActivate();
}

void FcGUIScreen::OnDeactivate() {
    TerminateDisplay();
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void FcGUIScreen::Tick() {
    if (m_p_window_manager)
        m_p_window_manager->Tick();
}

void FcGUIScreen::Render() {
    if (m_p_window_manager)
        m_p_window_manager->Render();
}

FcWindow* FcGUIScreen::TopWindow() const {
    return m_p_window_frame ? m_p_window_frame->TopWindow() : nullptr;
}

void FcGUIScreen::InitialiseDisplay() {
    if (m_p_window_manager)
        return;
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        device->SetClearColour(FcColour::Black());
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetPixelCamera();

    m_p_avatar_factory = CreateConfiguredFactory();
    if (!m_p_avatar_factory) {
        FDebugSignalError(FrameError::kNoAvatarFactory);
        return;
    }
    m_p_window_manager = std::make_unique<FcWindowManager>(m_p_avatar_factory.get(), kDefaultFont, FcColour::Red());
    m_p_window_frame =
        m_p_window_manager->CreateWindowFrame({0, 0, engine.Viewport().m_width, engine.Viewport().m_height});
    // A window makes its avatar when it is first asked for it.
    TopWindow()->Avatar();
}

void FcGUIScreen::TerminateDisplay() {
    // The manager was given the factory's raw pointer, so it goes before the factory. Clearing the
    // frame first makes TopWindow null while the manager is being deleted.
    m_p_window_frame = nullptr;
    m_p_window_manager.reset();
    m_p_avatar_factory.reset();
    m_initialised = false;
}

void FcGUIScreen::ResumeDisplay() {
    // The windows outlast a suspension, so only the camera is set again.
    FcGraphicsEngine::Instance().SetPixelCamera();
}
