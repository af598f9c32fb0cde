/*
 * Draws the HUD block that shows the player's current target: a lit model with health bars, a
 * cargo scan, a place with its icon, or whoever is speaking over the comms. Draw takes a fresh
 * snapshot from State every frame and lets an open conversation override the target. Otherwise it
 * calls ChooseMode only when the target or sub-target has been flagged as changed, or when a
 * conversation has just ended. The Show methods set the mode, words, icon and block size, and the
 * Draw...View methods paint from those. DrawModel borrows the sim's avatar for the picture and
 * hands DrawLockOn the point to close in on. Fades, scrolling, the lock-on and the hit flash live
 * in members that advance by game time.
 */
#include "game/presentation/hud/pages/TargetDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/device/Surface.h"
#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Value.h"
#include "game/career/Comms.h"
#include "game/career/Inventory.h"
#include "game/pilots/Pilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/director/cameras/Camera.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icHUDTargetMFD);

// Shared by every instance and filled by the constructor, so nothing may read a caption before an
// instance has been built.
std::array<FcString, icHUDTargetMFD::TX_Count> icHUDTargetMFD::m_texts;

namespace {

// LocaliseTable gets these keys and m_texts by position, so the order has to match the TX_
// enumerators. The array is sized by TX_Count: a new enumerator without a key here would still
// compile and leave a null pointer at the end.
constexpr const char* kTextKeys[icHUDTargetMFD::TX_Count] = {
    "hud_target_ucp_scan_mode",     "hud_target_target_mode",     "hud_target_waypoint_mode",
    "hud_target_comm_channel_open", "hud_target_no_target",       "hud_target_unknown_target",
    "hud_target_waypoint_details",  "hud_target_empty_pod",       "hud_target_trade_item",
    "hud_target_customs_value",     "hud_target_waybill",         "hud_target_shipper",
    "hud_target_unknown_shipper",   "hud_target_registered_to",   "hud_target_unregistered",
    "hud_target_unknown_class",     "hud_target_receiving_video", "hud_target_no_video_feed",
};
constexpr const char* kScanTexture = "texture:/images/hud/ucp";
constexpr float kLineInset = 124;
constexpr float kIconX = 16, kIconY = 32;
constexpr uint32_t kIconBackdrop = 51, kLockSprite = 3;
constexpr float kBarX = 1, kBarWidth = 29, kFirstBarY = 152, kSecondBarY = 168;
constexpr float kShaderAlpha = 0.99f;
constexpr float kLightRange = 100;
constexpr float kCargoGhostAlpha = 0.5f;
constexpr float kScanAlpha = 0.25f;
constexpr float kScanSpeed = 0.2f;
constexpr float kSweepSeconds = 3;
// The sweep's upper edge travels 124 pixels and its band is 4 tall, so at the end of a run its
// lower edge is 128 pixels below the top of the view.
constexpr float kSweepTravel = 124, kSweepEdge = 4;
constexpr float kSweepShade = 0.3f, kScanLineShade = 0.4f;
/// The scan lines over the comms view flicker between these, fainter over a speaker's video than over a model.
constexpr float kLeastVideoFlicker = 0.1f, kMostVideoFlicker = 0.3f;
constexpr float kLeastModelFlicker = 0.3f, kMostModelFlicker = 0.7f;
/// The lock-on cross-hair's.
constexpr float kLockAlpha = 0.25f;
constexpr float kTextLeft = 160;
constexpr uint32_t kOutsideCommsCamera = icDirector::CAM_WIDE_ANGLE_ORBIT;
constexpr uint32_t kCommsCamera = icDirector::CAM_ORBIT;

/// The compact icon of a waypoint or a Lagrange point carries a frame over it, and an unknown contact a mark of its
/// own.
constexpr uint32_t kWaypointIcon = iiHUDElement::SP_WaypointIcon,
                   kLagrangePointIcon = iiHUDElement::SP_LagrangePointIcon;
constexpr uint32_t kWaypointOverlay = 46, kUnknownOverlay = 48;

/// Where the display puts its parts inside its block, in pixels from the block's top left.
struct sTargetLayout {
    float title_inset = 3;
    /// The lines are narrower than the inset by the room of the compact icon and a gap, the second by more.
    float first_line_cut = 36;
    float second_line_cut = 52;
    /// Where the lines start beside the icon, a few pixels clear of its 32; the cargo and comms views have none
    /// and start at the edge.
    float lines_beside_icon = 36;
    /// From the block's bottom margin the first line rises two line heights, which leaves it just under the title's
    /// band of the compact block (a little more and its letters stood on the band), and the second one less a little.
    float lines_bottom_margin = 4;
    float first_line_rise = 0;
    float second_line_drop = 2;
    /// The cargo view's blinking "trade item" caption.
    float trade_caption_x = 2;
    float trade_caption_y = 130;
    /// The cargo view's two scan bands, one below the other.
    float scan_band_height = 16;
    /// The speaker's video, and the sweep that runs down the comms view.
    float portrait_left = 2;
    float portrait_top = 19;
    float portrait_right = 127;
    float portrait_bottom = 143;
    float sweep_left = 2;
    float sweep_right = 127;
    /// What the speaker says stands right of the view, from under its caption to its bottom.
    float comms_text_top = 24;
    float comms_text_bottom = 144;
};
constexpr sTargetLayout kLayout;

/// The middle of the view, where the lock-on cross-hair rests while no sub-target shows.
constexpr FcVector kViewCentre{icHUDTargetMFD::kWidth / 2, icHUDTargetMFD::kViewTop + icHUDTargetMFD::kWidth / 2, 0};

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

// The division by 1000 is done in double and only the result is narrowed to float, so the fraction
// of a second that the blink and the sweep depend on loses as little as possible.
float GameTimeSeconds() {
    return float(double(FnTimeWin32::GameTime()) / 1000);
}

FcString Upper(FcString text) {
    text.MakeUpperCase();
    return text;
}

FcString Localised(const FcString& key) {
    return FcLocalisedText::Instance().Field(key);
}

// Null when there is no player pilot, so callers have to test it before taking positions relative
// to the ship.
const iiSim* PlayerShip() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    return pilot ? pilot->Ship() : nullptr;
}

bool IsBusy() {
    const icComms* comms = icComms::Instance();
    return comms && comms->IsBusy();
}

}  // namespace

icHUDTargetMFD::icHUDTargetMFD() : iiHUDBlockElement(C_TopLeft) {
    m_scan_texture =
        FcRenderTypes::sTexture(kScanTexture, "", FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile,
                                FcRenderTypes::TT_ColourAlpha, FcRenderTypes::TF_Linear, FcRenderTypes::TQ_High, false);
    m_hit_flash = 0;
    m_icon = 0;
    SetSize(kWidth, kFullHeight);
    // The captions have to be loaded before ShowNoTarget at the end of the constructor, which
    // already reads one of them for the title.
    LocaliseTable(TX_Count, kTextKeys, m_texts.data());
    m_p_shader = FiShader::Create();
    // The shader may be missing, and its other users test for that too. The layer added here is
    // Layer(0), the one DrawModel tints with the target's colour and DrawCargoView fades.
    if (m_p_shader) {
        m_p_shader->AddFlags(FiShader::kNoZTest);
        m_p_shader->SetAlpha(kShaderAlpha);
        m_p_shader->AddLayer(std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Add));
    }
    m_mode_mask = kShownInEveryFlight;
    ShowNoTarget();
}

// The global shader is a plain pointer to an object this element owns. It is cleared here, before
// the member is released, so that surfaces drawn later do not go through a dead shader.
icHUDTargetMFD::~icHUDTargetMFD() {
    if (FiSurface::GlobalShader() == m_p_shader.get())
        FiSurface::SetGlobalShader(nullptr);
}

// Looks the target up by its id on each call, so no sim pointer is kept from one frame to the
// next. Whenever target is set, record is set as well, which is why the views read the record
// after testing only the target. Without a HUD the default state comes back and the display falls
// to its no-target form.
icHUDTargetMFD::sState icHUDTargetMFD::State() const {
    sState state;
    const icHUD* hud = m_p_hud ? m_p_hud : icHUD::Instance();
    if (!hud)
        return state;
    state.record = &hud->LastTarget();
    state.target = FFind<iiSim>(state.record->m_sim_id);
    // A sub-target counts only together with its target: once the target is gone, a sub-target id
    // the HUD still holds is ignored.
    if (state.target) {
        state.subtarget = FFind<FcObject>(hud->SubTargetID());
        state.subtarget_sim = FCast<iiSim>(state.subtarget);
        state.subtarget_system = FCast<iiShipSystem>(state.subtarget);
    }
    state.hull = hud->TargetHull();
    state.faction = hud->TargetFaction();
    return state;
}

// Both layouts give the lines the same widths, 124 - 36 = 88 and 124 - 52 = 72 pixels, and differ
// in height and icon. This one leaves m_icon as the caller set it, and Draw shows an icon only at
// this height.
void icHUDTargetMFD::CompactLayout() {
    SetSize(kWidth, kCompactHeight);
    m_line1.SetWidth(kLineInset - kLayout.first_line_cut);
    m_line2.SetWidth(kLineInset - kLayout.second_line_cut);
}

void icHUDTargetMFD::FullLayout() {
    SetSize(kWidth, kFullHeight);
    m_line1.SetWidth(kLineInset - kLayout.first_line_cut);
    m_line2.SetWidth(kLineInset - kLayout.second_line_cut);
    m_icon = 0;
}

// Picks the view from the snapshot and restarts the lock-on. The order matters: an unknown contact
// is caught before its type is looked at, so its name and kind are not shown.
void icHUDTargetMFD::ChooseMode(const sState& state) {
    if (!state.target) {
        ShowNoTarget();
    } else if (state.record->m_unknown) {
        ShowUnknownTarget();
    } else {
        // The sub-target's type wins over the target's, so picking out a cargo pod that belongs to
        // a larger target opens the cargo view rather than the target view.
        const iiSim* sim = state.subtarget_sim ? state.subtarget_sim : state.target;
        if (sim->Type() == iiSim::T_Waypoint)
            ShowWaypoint(state);
        else if (sim->Type() == iiSim::T_CargoPod)
            ShowCargo(state);
        else
            ShowTarget(state);
    }
    // Starts the cross-hair at the edges of the view, from where DrawLockOn closes it. Clearing
    // the flash keeps a hit on the previous target from lighting up the new one.
    m_lock = 1;
    m_hit_flash = 0;
}

void icHUDTargetMFD::ShowNoTarget() {
    m_mode = MFD_NoTarget;
    m_title.SetText(m_texts[TX_NoTarget]);
    m_line1.SetText({});
    m_line2.SetText({});
    m_icon = 0;
    CompactLayout();
}

void icHUDTargetMFD::ShowUnknownTarget() {
    m_mode = MFD_UnknownTarget;
    m_title.SetText(m_texts[TX_UnknownTarget]);
    m_line1.SetText({});
    m_line2.SetText({});
    m_icon = kUnknownIcon;
    CompactLayout();
}

void icHUDTargetMFD::ShowWaypoint(const sState& state) {
    m_mode = MFD_Waypoint;
    m_title.SetText(m_texts[TX_WaypointMode]);
    m_line1.SetText(state.record->m_name);
    m_line2.SetText(m_texts[TX_WaypointDetails]);
    m_icon = state.target ? SimIconSprite(*state.target) : 0;
    CompactLayout();
}

// Also the fallback of ShowCargo, and itself hands over to ShowWaypoint when the target has an
// icon sprite. Only a target without one gets the full-height view with a model.
void icHUDTargetMFD::ShowTarget(const sState& state) {
    m_icon = state.target ? SimIconSprite(*state.target) : 0;
    // Stars, planets, stations and the like are places rather than targets.
    if (m_icon != 0) {
        ShowWaypoint(state);
        return;
    }
    if (m_mode != MFD_Target) {
        m_title.SetText(m_texts[TX_TargetMode]);
        m_mode = MFD_Target;
    }
    // With a sub-target the first line names the part and the second the target it belongs to.
    // Without one the target's name moves up and the second line gives its type and registration.
    if (state.subtarget) {
        m_line1.SetText(Upper(Localised(state.subtarget->Name())));
        m_line2.SetText(state.record->m_name);
    } else {
        m_line1.SetText(state.record->m_name);
        FcString line = state.record->m_type_text;
        if (!state.record->m_faction_text.IsEmpty()) {
            line += m_texts[TX_RegisteredTo];
            line += state.faction;
        } else {
            line += m_texts[TX_Unregistered];
        }
        m_line2.SetText(Upper(line));
    }
    FullLayout();
}

// Builds the cargo words once, when the view is chosen, and keeps the trade answer in m_trade_item
// for DrawCargoView to read each frame.
void icHUDTargetMFD::ShowCargo(const sState& state) {
    m_mode = MFD_Cargo;
    m_trade_item = false;
    m_title.SetText(m_texts[TX_ScanMode]);
    // The target itself is tried first and the sub-target second. If both are pods, the words
    // describe the target.
    const icCargoPod* pod = FCast<icCargoPod>(state.target);
    if (!pod)
        pod = FCast<icCargoPod>(state.subtarget_sim);
    // The mode and title are already those of the cargo view here. ShowTarget replaces them,
    // because its test for a mode other than MFD_Target holds.
    if (!pod) {
        ShowTarget(state);
        return;
    }
    const icInventory* inventory = icInventory::Instance();
    const icCargo* cargo = inventory ? inventory->FindCargoType(pod->CargoType()) : nullptr;
    if (cargo) {
        m_line1.SetText(Upper(Localised(cargo->Name())));
        m_trade_item = IsTradeItem(pod->CargoType());
    } else {
        m_line1.SetText(m_type_texts[iiSim::T_None]);
    }
    // The pieces are joined without separators, so any spacing between them has to come from the
    // localised captions. The value is multiplied by 1000 for display: a cargo of value 12 reads
    // 12000.
    FcString line;
    if (cargo)
        line.Format("%s%d", m_texts[TX_CustomsValue].CString(), cargo->Value() * 1000);
    const icFaction* faction = nullptr;
    // The shipper is an optional property of the pod holding an allegiance number. If the
    // property, the faction table or a match is missing, the line says the shipper is unknown.
    if (pod->IsProperty("cargo_faction")) {
        icFactions* factions = icFactions::Instance();
        faction =
            factions ? factions->FindFactionByAllegiance(uint32_t(pod->Property("cargo_faction").Int())) : nullptr;
    }
    if (faction) {
        line += m_texts[TX_Shipper];
        line += Localised(faction->Name());
    } else {
        line += m_texts[TX_UnknownShipper];
    }
    if (cargo) {
        line += m_texts[TX_Waybill];
        // The waybill is allegiance, cargo type and pod id. Allegiance 3, type 41 and pod 900 give
        // 3.41.900, and the same pod without a known faction gives 0.41.900.
        line.AppendFormat("%d.%d.%d", faction ? int(faction->Allegiance()) : 0, int(cargo->Type()), int(pod->ID()));
    }
    m_line2.SetText(Upper(line));
    FullLayout();
}

// True when some current trade wants this cargo. Cargo marked as a player system is refused before
// the trades are looked at, whatever they ask for.
bool icHUDTargetMFD::IsTradeItem(int32_t cargo_type) {
    const icInventory* inventory = icInventory::Instance();
    if (!inventory)
        return false;
    if (const icCargo* cargo = inventory->FindCargoType(cargo_type); cargo && cargo->PlayerSystem())
        return false;
    const int32_t category = inventory->CategoryContaining(cargo_type);
    for (uint32_t i = 0; i < inventory->TradeCount(); ++i) {
        const icTrade* trade = inventory->NthTrade(i);
        if (!trade)
            continue;
        // The class decides what CargoWanted means: 0 is an exact cargo type, 1 a category and 2 a
        // superset of categories. A wanted value of 7 therefore matches cargo type 7 under class
        // 0, but any cargo in category 7 under class 1. Other classes match nothing.
        switch (trade->CargoClass()) {
            case 0:
                if (trade->CargoWanted() == cargo_type)
                    return true;
                break;
            case 1:
                if (trade->CargoWanted() == category)
                    return true;
                break;
            case 2:
                // The category is tested against -1 first, so that cargo without a category is not
                // looked up in the supersets.
                if (category != -1 && inventory->SuperSetContaining(category) == trade->CargoWanted())
                    return true;
                break;
            default: break;
        }
    }
    return false;
}

// Runs when a conversation takes over the display. The comms object is tested again because this
// method does not rely on Draw having found one.
void icHUDTargetMFD::ShowComms() {
    const icComms* comms = icComms::Instance();
    m_mode = MFD_Comms;
    m_title.SetText(m_texts[TX_CommsOpen]);
    m_line1.SetText(comms ? Upper(comms->Speaker()) : FcString());
    m_line2.SetText(m_texts[comms && comms->IsPortraitAvailable() ? TX_ReceivingVideo : TX_NoVideoFeed]);
    FullLayout();
}

// Hit points left as a share of the full number: 30 of 120 gives 0.25. Something with no maximum
// counts as whole, which also avoids dividing by zero, and an object that is neither a sim nor a
// ship system gives 0. The result is not limited to 0..1 here; DrawTargetView clamps it.
float icHUDTargetMFD::SubTargetFraction(const FcObject* subtarget) {
    if (const auto* sim = FCast<iiSim>(subtarget))
        return sim->MaxHitPoints() > 0 ? FiniteOrZero(sim->HitPoints() / sim->MaxHitPoints()) : 1;
    if (const auto* system = FCast<iiShipSystem>(subtarget))
        return system->MaxHitPoints() > 0 ? FiniteOrZero(system->HitPoints() / system->MaxHitPoints()) : 1;
    return 0;
}

void icHUDTargetMFD::Draw() {
    const sState state = State();
    const eMFDMode previous = m_mode;
    const bool busy = IsBusy();
    const bool in_comms = m_mode == MFD_Comms;
    // Comms come first. Entering a conversation replaces the view at once, and leaving it chooses
    // again from the present target. The change flags are not touched meanwhile, so one raised
    // during the talk is still handled in the frames after it.
    if (busy && !in_comms) {
        ShowComms();
    } else if (in_comms && !busy) {
        ChooseMode(state);
    } else if (!busy && !in_comms) {
        // A new target and a changed sub-target in one frame are taken one per frame.
        if (m_new_target) {
            m_new_target = false;
            ChooseMode(state);
        } else if (m_subtarget_changed) {
            m_subtarget_changed = false;
            ChooseMode(state);
        }
    }
    // Only a change of mode restarts the fade and the scan. Going from one ship to another in the
    // same mode swaps the picture without fading.
    if (m_mode != previous) {
        m_fade = 0;
        m_scan_offset = 0;
    }
    DrawPanel();
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    m_title.Draw(S_Bright, kLayout.title_inset, kLayout.title_inset);

    engine.Push(FcGraphicsEngine::kStateAll);
    // The alpha is applied before it is advanced, so the first frame of a new mode is drawn at 0
    // and full strength comes after one second of game time. The push and pop confine the fade to
    // the view; the title, icon and lines stay outside it.
    if (m_fade < 1) {
        engine.SetGlobalAlpha(m_fade);
        m_fade = std::min(m_fade + FnTimeWin32::GameDeltaTimeSeconds(), 1.0f);
    }
    if (m_mode == MFD_Target)
        DrawTargetView(state);
    else if (m_mode == MFD_Cargo)
        DrawCargoView(state);
    else if (m_mode == MFD_Comms)
        DrawCommsView(state);
    engine.Pop();

    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    // The height tells the two layouts apart here. In the full layout the model takes the icon's
    // place.
    if (Height() == kCompactHeight && m_icon != 0) {
        // The record is read only when the target still exists. Its sim may have gone while the
        // icon is still up, and then the icon falls back to green.
        engine.SetColour(state.record && state.target ? state.record->m_colour : kGreen);
        iiHUDMenuElement::BeginSprites(TX_Sprites, true);
        AddSprite(kIconX, kIconY, m_icon);
        if (m_icon == kWaypointIcon || m_icon == kLagrangePointIcon)
            AddSprite(kIconX, kIconY, kWaypointOverlay);
        else if (m_icon == kUnknownIcon)
            AddSprite(kIconX, kIconY, kUnknownOverlay);
        AddSprite(kIconX, kIconY, kIconBackdrop);
        engine.End();
    }
    engine.SetColour(kOrange);
    const float x = (m_mode == MFD_Cargo || m_mode == MFD_Comms) ? 0 : kLayout.lines_beside_icon;
    const float line_height = m_fonts[F_Small].line_height;
    const float bottom = Height() - kLayout.lines_bottom_margin;
    // With a line height of 10, the first line is placed 4 + 20 = 24 pixels above the bottom of
    // the block and the second 4 + 10 - 2 = 12 above it.
    m_line1.Draw(S_Normal, x, bottom - 2 * line_height - kLayout.first_line_rise);
    m_line2.Draw(S_Dim, x, bottom - line_height + kLayout.second_line_drop);
    EndPanel();
}

// Walks the scene tree depth first and draws every model below the node, but not the node itself.
// Material and fill style are the caller's business, which lets DrawModel run the same walk twice
// for an outline.
void icHUDTargetMFD::RenderNodeSurfaces(FiSceneNode& node) {
    FcGraphicsEngine& engine = Engine();
    for (FiSceneNode* child = node.FirstChildNode(); child; child = child->NextSiblingNode()) {
        if (const auto* detail = FCast<FcDetailLevelNode>(child)) {
            // Content gives ships a middle level; the nearest and the farthest are left out.
            if (detail->Min() != 0 && detail->Max() != 1)
                RenderNodeSurfaces(*child);
            continue;
        }
        if (auto* model_node = FCast<FcModelNode>(child); model_node && model_node->Model()) {
            FcMatrix4x4 transform;
            model_node->FindWorldTransform(transform);
            // Set for each model, so the engine is left with the last model's transform. DrawModel
            // resets it before projecting a point.
            engine.SetTransform(transform);
            const FcArray<FiSurface*>& surfaces = model_node->Model()->Surfaces();
            engine.RenderSurfaces(surfaces.begin(), surfaces.Count());
        }
        RenderNodeSurfaces(*child);
    }
}

// Renders a sim into the square view with a director camera and puts the avatar and engine state
// back afterwards. It returns false, with nothing drawn and lock_point untouched, if there is no
// avatar or director or the sim is dead, so a caller that uses the point has to give it a value
// first.
bool icHUDTargetMFD::DrawModel(iiSim& sim, bool outline, const FcColour& colour, const sState& state,
                               FcVector& lock_point) {
    FiSceneNode* avatar = sim.Avatar();
    icDirector* director = icDirector::Instance();
    const iiSim* player = PlayerShip();
    if (!avatar || sim.IsKilled() || !director)
        return false;
    FcGraphicsEngine& engine = Engine();
    const bool comms = m_mode == MFD_Comms;
    // An opaque black square behind the speaker's model. It is drawn before the viewport changes,
    // while coordinates still count from the block's corner.
    if (comms) {
        engine.SetColour(FcColour(0, 0, 0));
        engine.SetAlpha(1);
        engine.SetTextureImage(nullptr);
        engine.SetBlend(FcGraphicsEngine::B_None);
        DrawRectangle(0, kViewTop, kWidth, kViewTop + kWidth);
    }
    engine.Push(FcGraphicsEngine::kStateAll);
    const FcGenericVector<float> shake = m_p_hud ? m_p_hud->Shake() : FcGenericVector<float>();
    FcRenderTypes::sViewport viewport;
    // The shake is truncated before it is doubled, so a shake of 1.7 moves the picture by 2
    // pixels, not 3. The same m_x and m_y are subtracted again when the sub-target is projected.
    viewport.m_x = FTruncate(X()) + 2 * FTruncate(shake.x);
    viewport.m_y = FTruncate(Y() + kViewTop) + 2 * FTruncate(shake.y);
    viewport.m_width = FTruncate(kWidth);
    viewport.m_height = FTruncate(kWidth);
    engine.SetViewport(viewport, false);
    const uint32_t camera = comms ? kCommsCamera : kOutsideCommsCamera;
    director->Apply(icDirector::eCamera(camera));
    // The avatar is the sim's own scene node, borrowed for this picture. Its position is saved
    // here and put back at the end; an early return added in between would leave it displaced.
    const FcVector saved_position = avatar->Position();
    if (comms) {
        // Outside the comms view the model is placed relative to the player's ship, and the
        // sub-target's point is taken relative to it too, so the mark and the model share one
        // frame. Without a player the avatar stays where it is.
        avatar->SetPosition(-director->Camera(icDirector::eCamera(camera)).Eye());
    } else if (player) {
        avatar->SetPosition(FcVector(sim.Position() - player->Position()));
    }
    // The tinted shader is global and applies to the target and cargo views only, so the speaker
    // is drawn without it. It is removed after the passes below, before anything else draws
    // surfaces.
    if (!comms && m_p_shader) {
        if (FiShader::cLayer* layer = m_p_shader->Layer(0))
            layer->SetTint(colour);
        FiSurface::SetGlobalShader(m_p_shader.get());
    }
    FcGraphicsEngine::sLight light;
    // A speaker is lit by the system's star when there is one. Everything else gets a grey light
    // along the camera's own axis, so the side facing the viewer is lit wherever the target is.
    if (comms) {
        const icCluster* cluster = icCluster::Instance();
        const icSolarSystem* system = cluster ? cluster->ActiveSystem() : nullptr;
        if (const FcLightNode* star = system ? system->StarLight() : nullptr)
            light = star->Light();
        else
            light = {FcGraphicsEngine::LT_Directional,
                     FcColour(kLightGrey, kLightGrey, kLightGrey),
                     {},
                     engine.Camera().m_orientation.Row(2),
                     kLightRange};
    } else {
        if (sim.IsSimFlagSet(FiSim::kCollided))
            m_hit_flash = kHitFlashSeconds;
        else
            m_hit_flash = std::max(m_hit_flash - FnTimeWin32::GameDeltaTimeSeconds(), 0.0f);
        // The flash adds twice the seconds that remain: with 0.1 s left the grey is 0.2 above its
        // resting level. It reaches that level exactly when the time runs out, so the light does
        // not jump at the end.
        const float grey = m_hit_flash > 0 ? 2 * m_hit_flash + kLightGrey : kLightGrey;
        light = {FcGraphicsEngine::LT_Directional,
                 FcColour(grey, grey, grey),
                 {},
                 engine.Camera().m_orientation.Row(2),
                 kLightRange};
    }
    engine.ClearLights();
    engine.AddLight(light);
    engine.ActivateLights(false);
    RenderNodeSurfaces(*avatar);
    // The same surfaces again as wireframe over the filled pass. The fill style goes back to solid
    // for whatever is drawn next.
    if (outline) {
        engine.SetRenderFillStyle(FcGraphicsEngine::RF_Wireframe);
        RenderNodeSurfaces(*avatar);
        engine.SetRenderFillStyle(FcGraphicsEngine::RF_Solid);
    }
    // Stays the answer for the comms view, for a target without a sub-target, and when the
    // projection fails.
    lock_point = kViewCentre;
    if (!comms) {
        FiSurface::SetGlobalShader(nullptr);
        if (state.subtarget && player) {
            FcDoubleVector world;
            if (state.subtarget_sim)
                world = state.subtarget_sim->Position();
            else if (state.subtarget_system)
                world = state.subtarget_system->WorldPosition();
            // The difference is taken before the conversion to FcVector, so large world
            // coordinates cancel out first and a nearby sub-target keeps its precision.
            FcVector point(world - player->Position());
            // The point is already relative to the player, so the transform left over from the
            // last model must not be applied to it.
            engine.SetIdentityTransform();
            if (engine.TransformWorldToViewport(point))
                lock_point = {point.x - float(viewport.m_x), point.y - float(viewport.m_y), 0};
        }
    }
    avatar->SetPosition(saved_position);
    engine.Pop();
    return true;
}

// Animates four lines by m_lock, which ChooseMode sets to 1. With a sub-target it runs down to 0
// and stays, leaving a cross on the point. Without one it runs on to -1, so the lines meet, open
// out again and then vanish.
void icHUDTargetMFD::DrawLockOn(const sState& state, const FcVector& lock_point) {
    const float goal = state.subtarget ? 0.0f : -1.0f;
    if (m_lock > goal)
        m_lock = std::max(m_lock - kLockSpeed * FnTimeWin32::GameDeltaTimeSeconds(), goal);
    m_lock = std::min(m_lock, 1.0f);
    if (!state.subtarget && m_lock <= -1)
        return;
    const float k = std::fabs(m_lock);
    // A sub-target that the view frames near its edge, or below the model, is marked inside the view and above the
    // lines of words, so that neither the mark nor its cross covers them.
    const float half = m_sprites[kLockSprite].width / 2;
    const float lowest =
        Height() - kLayout.lines_bottom_margin - 2 * m_fonts[F_Small].line_height - kLayout.first_line_rise - half;
    const float px = std::clamp(lock_point.x, half, kWidth - half);
    // The inner max keeps the upper limit from falling below the lower one when the words leave
    // little room, because std::clamp has no defined result for crossed limits.
    const float py = std::clamp(lock_point.y + kViewTop, kViewTop + half,
                                std::max(kViewTop + half, std::min(lowest, kViewTop + kWidth - half)));
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    engine.SetAlpha(kLockAlpha);
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    // At k = 1 the lines lie on the four edges of the view and at k = 0 they all pass through the
    // point. At k = 0.5 each is halfway: with px = 40, left is at 20 and right at 20 plus half the
    // width.
    const float left = (1 - k) * px, right = (1 - k) * px + kWidth * k;
    const float top = (1 - k) * py + kViewTop * k, bottom = (1 - k) * py + (kViewTop + kWidth) * k;
    engine.AddVertex(left, kViewTop, kDepth);
    engine.AddVertex(left, kViewTop + kWidth, kDepth);
    engine.AddVertex(right, kViewTop, kDepth);
    engine.AddVertex(right, kViewTop + kWidth, kDepth);
    engine.AddVertex(0, top, kDepth);
    engine.AddVertex(kWidth, top, kDepth);
    engine.AddVertex(0, bottom, kDepth);
    engine.AddVertex(kWidth, bottom, kDepth);
    engine.End();
    // The exact comparison works because std::max stops m_lock at the goal itself rather than
    // stepping past it. The sprite therefore appears only once the lines have closed.
    if (state.subtarget && m_lock == 0) {
        engine.SetAlpha(1);
        iiHUDMenuElement::BeginSprites(TX_Sprites, true);
        AddSprite(px, py, kLockSprite);
        engine.End();
    }
}

void icHUDTargetMFD::DrawTargetView(const sState& state) {
    if (!state.target)
        return;
    // DrawModel may return without setting the point, and DrawLockOn runs regardless of its
    // result.
    FcVector lock_point = kViewCentre;
    DrawModel(*state.target, true, state.record->m_colour, state, lock_point);
    FcGraphicsEngine& engine = Engine();
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    DrawLockOn(state, lock_point);
    const float hull = FClamp01(state.hull);
    // The upper bar belongs to what is selected most closely. A sub-target takes it and pushes the
    // hull down to the second place.
    if (state.subtarget) {
        const float fraction = FClamp01(SubTargetFraction(state.subtarget));
        engine.SetColour(StatusColour(fraction));
        DrawSegmentBar(kBarX, kFirstBarY, kBarWidth, fraction, 1, false);
        engine.SetColour(StatusColour(hull));
        DrawSegmentBar(kBarX, kSecondBarY, kBarWidth, hull, 1, false);
    } else {
        engine.SetColour(StatusColour(hull));
        DrawSegmentBar(kBarX, kFirstBarY, kBarWidth, hull, 1, false);
    }
}

void icHUDTargetMFD::DrawCargoView(const sState& state) {
    FcGraphicsEngine& engine = Engine();
    FcVector lock_point;
    if (state.target) {
        const FcColour colour = state.record->m_colour;
        // The target is drawn as a half-transparent ghost with the pod solid and outlined over it.
        // The layer's alpha must return to 1 between the two, or the pod and later target views
        // would be faded as well.
        if (state.subtarget_sim) {
            FiShader::cLayer* layer = m_p_shader ? m_p_shader->Layer(0) : nullptr;
            if (layer)
                layer->SetAlpha(kCargoGhostAlpha);
            DrawModel(*state.target, false, colour, state, lock_point);
            if (layer)
                layer->SetAlpha(1);
            DrawModel(*state.subtarget_sim, true, colour, state, lock_point);
        } else {
            DrawModel(*state.target, false, colour, state, lock_point);
        }
    }
    if (m_trade_item) {
        engine.SetColour(kOrange);
        // The fraction of the current second drives the blink: dim for the first half, bright for
        // the second.
        DrawText(F_Small, FractionalPart(GameTimeSeconds()) > 0.5f ? S_Bright : S_Dim, kLayout.trade_caption_x,
                 kLayout.trade_caption_y, m_texts[TX_TradeItem]);
    }
    engine.SetColour(kGreen);
    engine.SetUseTextureAlpha(true);
    engine.SetAlpha(kScanAlpha);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    // Grows by 0.2 a second and starts again at 0 with each change of mode. The texture was
    // created as tiling, which is what lets the coordinates run beyond 0..1.
    m_scan_offset += FnTimeWin32::GameDeltaTimeSeconds() * kScanSpeed;
    const FiTextureImage* image = m_scan_texture.Image();
    // Used to map one texel to one pixel across the view. If the image is missing or has no width,
    // the view's own width stands in and avoids a division by zero.
    const float texels = image && image->Width() > 0 ? float(image->Width()) : kWidth;
    const float s = m_scan_offset;
    const auto band = [&engine](float top, float u0, float u1, float v0, float v1) {
        engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
        engine.SetTexCoord(u0, v0);
        engine.AddVertex(0, top, kDepth);
        engine.SetTexCoord(u1, v0);
        engine.AddVertex(kWidth, top, kDepth);
        engine.SetTexCoord(u0, v1);
        engine.AddVertex(0, top + kLayout.scan_band_height, kDepth);
        engine.SetTexCoord(u1, v1);
        engine.AddVertex(kWidth, top + kLayout.scan_band_height, kDepth);
        engine.End();
    };
    engine.SetTexture(m_scan_texture);
    // The two bands show the lower and the upper half of one texture and slide in opposite
    // directions, the second twice as fast. After 5 seconds s is 1: the first has moved by half a
    // texture and the second by a whole one.
    band(kViewTop, -0.5f * s, kWidth / texels - 0.5f * s, 0.5f, 1.0f);
    engine.SetTexture(m_scan_texture);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    band(kViewTop + kLayout.scan_band_height, s, kWidth / texels + s, 0, 0.5f);
    engine.SetUseTextureAlpha(false);
}

// Shows the portrait video if there is one, else the speaker's ship as a model, else just the
// sweep and scan lines. The effects are drawn afterwards so that they lie over the picture.
void icHUDTargetMFD::DrawCommsView(const sState& state) {
    const icComms* comms = icComms::Instance();
    FcGraphicsEngine& engine = Engine();
    const float x = X(), y = Y();
    icShip* speaker = comms ? comms->SpeakerShip() : nullptr;
    const bool video = comms && comms->IsPortraitAvailable();
    if (video) {
        // The portrait is placed with the block's position added in, while the scan lines further
        // down use the same layout numbers relative to the block.
        comms->RenderPortrait(FTruncate(x + kLayout.portrait_left), FTruncate(y + kLayout.portrait_top),
                              FTruncate(x + kLayout.portrait_right), FTruncate(y + kLayout.portrait_bottom));
    } else if (speaker) {
        FcVector lock_point;
        DrawModel(*speaker, false, FcColour::White(), state, lock_point);
    }
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    const float f = FractionalPart(GameTimeSeconds() / kSweepSeconds);
    // One run takes 3 seconds: 1.5 seconds in, f is 0.5 and the band starts 62 pixels below the
    // top of the view.
    const float y0 = kViewTop + f * kSweepTravel;
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetColour(kGreen * kSweepShade);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    // The upper edge is transparent and the lower one full, so the band has a bright front with a
    // fading tail as it moves down.
    engine.SetAlpha(0);
    engine.AddVertex(kLayout.sweep_left, y0, kDepth);
    engine.AddVertex(kLayout.sweep_right, y0, kDepth);
    engine.SetAlpha(1);
    engine.AddVertex(kLayout.sweep_left, y0 + kSweepEdge, kDepth);
    engine.AddVertex(kLayout.sweep_right, y0 + kSweepEdge, kDepth);
    engine.End();
    // A speaker's ship that is being hit gets the scan lines at full strength. Otherwise the
    // strength is drawn at random each frame, which makes the flicker.
    float intensity = 1;
    if (!speaker || !speaker->IsSimFlagSet(FiSim::kCollided))
        intensity = video ? FnRandom::Uniform(kLeastVideoFlicker, kMostVideoFlicker)
                          : FnRandom::Uniform(kLeastModelFlicker, kMostModelFlicker);
    engine.SetColour(kGreen * kScanLineShade);
    DrawScanLines(kLayout.portrait_left, kLayout.portrait_top, kLayout.portrait_right, kLayout.portrait_bottom,
                  intensity);
    if (comms) {
        engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
        // Takes the spoken words out of the fade that Draw applies to the view, so they can be
        // read from the first frame.
        engine.SetGlobalAlpha(1);
        const float width = m_p_hud ? m_p_hud->Width() : m_screen_width;
        comms->RenderText(FTruncate(kTextLeft), FTruncate(y + kLayout.comms_text_top), FTruncate(width - kTextLeft),
                          FTruncate(y + kLayout.comms_text_bottom));
        engine.Pop();
    }
}
