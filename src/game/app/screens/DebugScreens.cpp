/*
 * Draws two developers' overlays over the game: text about the player's target, and the shapes of
 * the active world's sims. icDebugScreen pushes both, and both time their drawing with the one
 * timer from RenderTimer. The text follows the game's debug mode and needs developer mode, while
 * the shapes follow m_flags, which OnMessage steps each time the toggle command arrives. The
 * toggle is registered only between OnActivate and OnDeactivate, but m_flags keeps its value
 * across them.
 */
#include "game/app/screens/DebugScreens.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "game/app/screens/PixelDrawing.h"
#include "game/app/session/Game.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icDebugScreen);
ZELK_REGISTER(icDebugScreenShip);
ZELK_REGISTER(icDebugScreenBounds);

namespace {

/// The toggle's command index.
constexpr uint32_t kToggle = 0;
constexpr FcPoint<float> kNameAt{350, 20};
constexpr FcPoint<float> kInfoAt{5, 32};
constexpr FcColour kAxisColour{0, 0, 1};

// The timer is made at the first call, not at program start, so the statistic registry is not
// asked for its user timer during static initialisation.
FcStatisticTimer& RenderTimer() {
    static FcStatisticTimer timer("Debug Screen Render", FcStatisticRegistry::Instance().UserTimer());
    return timer;
}

FcPtr<FcFont> LoadFont(const char* request) {
    return FcPtr<FcFont>(FCast<FcFont>(FcResourceManager::Instance().Load(request)));
}

/// The player's target, when there is a live one and the developer asked to see it.
iiSim* InspectedTarget() {
    const icGame* game = icGame::Instance();
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    // Debug mode 0 means that nothing is shown. The order matters: each pointer is tested before
    // it is used.
    if (!FcDeveloperMode::IsEnabled() || !game || game->DebugMode() == 0 || !contacts || !contacts->Target())
        return nullptr;
    // The contact names its sim by identifier, so a sim that no longer exists comes back as null.
    return FFind<iiSim>(contacts->Target()->sim);
}

void DrawLineAxes(FcGraphicsEngine& graphics, FiSim& sim, const FcLineCollider& line) {
    // The focus is subtracted in double precision before the result is narrowed. A sim at
    // 1,000,000,000.5 with the focus at 1,000,000,000 keeps its 0.5, which a float of the full
    // position could not hold. A sim in no world is taken relative to zero.
    const FcVector centre(sim.Position() - (sim.World() ? sim.World()->GraphicsFocus() : FcDoubleVector{}));
    graphics.SetTransform(FcMatrix4x4(centre, sim.OrientationMatrix()));
    const float half = line.HalfLength();
    if (graphics.OutsideViewFrustrum(centre, half))
        return;
    graphics.SetTextureImage(nullptr);
    graphics.SetColour(kAxisColour);
    graphics.SetAlpha(1);
    graphics.Begin(FcRenderState::PT_Lines);
    // Each row is one line, as two end points of x, y and z in the sim's own space, which the
    // transform above sets up. With a half length of 50 the first line ends at z = 100; the other
    // three form a small cross two units wide.
    const float segments[4][6] = {
        {0, 0, 0, 0, 0, 2 * half}, {-1, 0, 0, 1, 0, 0}, {0, -1, 0, 0, 1, 0}, {0, 0, -1, 0, 0, 1}};
    for (const auto& segment : segments) {
        graphics.AddVertex(segment[0], segment[1], segment[2]);
        graphics.AddVertex(segment[3], segment[4], segment[5]);
    }
    graphics.End();
}

}  // namespace

icDebugScreen::icDebugScreen() {
    Push(std::make_unique<icDebugScreenShip>());
    Push(std::make_unique<icDebugScreenBounds>());
}

icDebugScreenShip::icDebugScreenShip() : m_p_font(LoadFont(kFont)) {}

void icDebugScreenShip::Render() {
    FcStatisticTimer& timer = RenderTimer();
    timer.Start();
    if (iiSim* target = InspectedTarget()) {
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        FBeginPixelDrawing(graphics);
        graphics.SetColour(1, 1, 1);
        graphics.SetAlpha(1);
        graphics.SetTextureImage(nullptr);
        graphics.SetLineWidth(1.0f);
        graphics.SetLineFadeWidth(0.0f);
        graphics.DrawText(kNameAt, target->Name(), m_p_font.Get());
        FcPoint<float> at = kInfoAt;
        // Modes 1 to 3 show pages 0 to 2, and mode 7 prints only for a ship; with other modes just
        // the name appears. The game needs no null test, as InspectedTarget gives a target only
        // when there is one.
        switch (icGame::Instance()->DebugMode()) {
            case 1: target->DrawDebugInfo(m_p_font.Get(), at, 0); break;
            case 2: target->DrawDebugInfo(m_p_font.Get(), at, 1); break;
            case 3: target->DrawDebugInfo(m_p_font.Get(), at, 2); break;
            case 4: target->DrawSystemsInfo(m_p_font.Get()); break;
            case 7:
                if (const auto* ship = FCast<icShip>(target))
                    ship->DrawFactionInfo(m_p_font.Get());
                break;
            default: break;
        }
        graphics.Pop();
    }
    timer.Stop();
}

icDebugScreenBounds::icDebugScreenBounds()
    : m_p_small_font(LoadFont(kSmallFont)), m_p_large_font(LoadFont(kLargeFont)) {}

// From 4, next is 5 and becomes 8; from 8, next is 9 and becomes 0. The value 3 shows colliders
// and line axes together, while 5 to 7, which would mix steering with the others, are left out.
int32_t icDebugScreenBounds::NextFlags(int32_t flags) {
    const int32_t next = flags + 1;
    if (next == 5)
        return SUBSIMS;
    return next == SUBSIMS + 1 ? 0 : next;
}

void icDebugScreenBounds::OnActivate() {
    FcInputMapper::Instance().Register(ID(), kToggleCommand, kToggle, FcInputMapper::PRESSED);
}

void icDebugScreenBounds::OnDeactivate() {
    // Uses the same identifier as the registration in OnActivate, so a hidden overlay does not go
    // on stepping its flags.
    FcInputMapper::Instance().UnregisterRecipient(ID());
}

void icDebugScreenBounds::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message);
    if (button && button->Command() == kToggle)
        m_flags = NextFlags(m_flags);
}

void icDebugScreenBounds::Render() {
    FcStatisticTimer& timer = RenderTimer();
    timer.Start();
    const FcWorld* world = FcWorld::ActiveWorld();
    // With the flags at 0 or no active world, no graphics state is touched and only the timer
    // runs.
    if (m_flags != 0 && world) {
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        graphics.Push(FcRenderState::kStateFog | FcRenderState::kStateGeometry | FcRenderState::kStatePolygon);
        graphics.EnableFog(false);
        icDirector* director = icDirector::Instance();
        if (director)
            director->Apply();
        FcArray<uint32_t> sims;
        for (FiSim* sim : world->Sims())
            sims.Add(sim->ID());
        // A debug drawing may not delete a sim, but the identifiers keep it safe if one does.
        for (const uint32_t id : sims) {
            FiSim* sim = FFind<FiSim>(id);
            if (!sim)
                continue;
            FiCollider* collider = sim->Collider();
            if ((m_flags & COLLIDERS) && collider)
                collider->DebugRender();
            if (m_flags & STEERING) {
                const auto* ship = FCast<icShip>(sim);
                // Only ships steered by an AI pilot have something to draw here; the player's own
                // ship or a plain sim gives null and is passed by.
                if (icAIPilot* pilot = ship ? ship->AIPilot() : nullptr)
                    pilot->Target().DebugRender();
            }
            // This mode draws the collider itself. NextFlags gives 8 alone, so the collider is not
            // drawn a second time by the COLLIDERS test above.
            if (m_flags & SUBSIMS) {
                if (collider)
                    collider->DebugRender();
                for (FcSubsim* subsim : sim->Subsims()) {
                    // The whole state is saved round each subsim, so that what one drawing changes
                    // does not carry over to the next.
                    graphics.Push(FcRenderState::kStateAll);
                    subsim->DebugRender();
                    graphics.Pop();
                }
            }
            if (m_flags & LINE_AXES) {
                if (director)
                    director->Apply();
                // The cast gives null for a null collider as well as for one of another shape, so
                // no separate test is needed.
                if (const auto* line = dynamic_cast<const FcLineCollider*>(collider))
                    DrawLineAxes(graphics, *sim, *line);
            }
        }
        graphics.Pop();
    }
    timer.Stop();
}
