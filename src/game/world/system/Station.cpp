/*
 * Runs a station's life in its world: filling it from its record, building its visuals, collision
 * and systems when it becomes interesting, and taking them down again afterwards. Load leaves
 * collisions off and may fit a pod spewer; OnBecomeInteresting and OnBecomeUninteresting then
 * switch collisions, the avatar and m_interesting together. While out of range, the avatar's node
 * is lent to the planets pass, so the code that destroys the avatar or the station withdraws the
 * node first. Destruction is held in m_state, with the former value kept in m_saved_state.
 */
#include "game/world/system/Station.h"

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/collision/Collider.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/File.h"
#include "game/career/SaveGame.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/systems/DockPort.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/FieldSphere.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/Region.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icStation);

namespace {}  // namespace

const FcINIFile& icStation::SceneINI() {
    // Read on first use, and kept while the resource manager reaches the same files: a new start of the manager
    // or new roots may bring another table, or none. The flag is set before the read, so that a table that is
    // missing is looked for once only.
    static FcINIFile m_scene_ini;
    static bool m_ini_loaded = false;
    static uint32_t m_ini_generation = 0;
    const uint32_t generation = FcResourceManager::Instance().Generation();
    if (!m_ini_loaded || m_ini_generation != generation) {
        m_ini_loaded = true;
        m_ini_generation = generation;
        // Emptied before the read, because LoadSceneINI leaves its argument untouched when the
        // table isn't found; otherwise rows from the earlier generation would remain.
        m_scene_ini = FcINIFile();
        LoadSceneINI(m_scene_ini);
    }
    return m_scene_ini;
}

void icStation::LoadSceneINI(FcINIFile& table) {
    std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(kSceneTable);
    if (!stream)
        return;
    table = FcINIFile();
    table.Load(stream.get());
    stream->Close();
}

FcString icStation::Scene(uint32_t index) {
    return SceneINI().NumberedString("Stations", "Scene", index, {});
}

// One script function name shared by all stations. Being a local static, it is constructed on
// first use, whichever of the setter or ApplyWeaponDamage comes first.
FcString& icStation::DamageFunction() {
    static FcString m_damage_function;
    return m_damage_function;
}

icStation::icStation() {
    SetSensorType(eSensorType{3});
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
    SetType(T_Station);
}

// m_interesting and m_saved_state aren't copied either: the copy starts uninteresting, with no
// saved state, even if the source is active.
icStation::icStation(const icStation& other)
    : icGeography(other), m_state(other.m_state), m_scene(other.m_scene), m_population(other.m_population) {}

icStation& icStation::operator=(const icStation& other) {
    m_state = other.m_state;
    m_scene = other.m_scene;
    m_population = other.m_population;
    return *this;
}

// The node must leave the planets pass here, while Avatar() can still reach it. The sphere is
// looked up by identifier, so one that has already gone from the registry isn't deleted again.
icStation::~icStation() {
    WithdrawFromPlanetsPass();
    if (FiSim* sphere = FCast<FiSim>(FcRegistry::Instance().FindInstance(m_field_sphere)))
        FiSim::Delete(sphere);
}

std::unique_ptr<FcObject> icStation::Clone() const {
    return std::make_unique<icStation>(*this);
}

bool icStation::Load(const FcINIFile& file) {
    if (!iiSim::Load(file))
        return false;
    std::unique_ptr<FiCollider> collider = FiCollider::Create(this, file, 1);
    // The radius is read before the move below, which empties the pointer. A template that yields
    // no collider still loads successfully.
    if (const auto* hull = FCast<FcHullCollider>(collider.get()))
        SetRadius(hull->Radius());
    if (collider)
        AttachCollider(std::move(collider));
    return true;
}

void icStation::Load(const icSystemFile::sEntity& entity, iiSim*) {
    m_state = entity.U8(kStateOffset);
    icFactions* factions = icFactions::Instance();
    icFaction* faction = factions ? factions->FindFactionByAllegiance(entity.U8(kAllegianceOffset)) : nullptr;
    SetFaction(icFactions::FactionOrNeutral(faction));
    // Kept as the raw byte and scaled on request: 50 gives a Population() of 50 * 200 = 10000 and
    // a RadiusOfInfluence() of 10000 * 50 = 500000.
    m_population = entity.U8(kPopulationOffset);

    icDockPort* base = nullptr;
    for (icDockPort* port : DockPorts()) {
        // Tests a single bit, so type flags of 6 match as well as 4. The first matching port wins,
        // and the spewer's own ports are added only after this search has ended.
        if (port->TypeFlags() & kSpewerBaseFlag) {
            base = port;
            break;
        }
    }
    // No collisions until the station becomes interesting.
    SetSimFlag(kNoCollision);
    ConfigureWeaponsForAI(nullptr);
    if (base)
        CreateSpewer(*base);
}

// Makes one port from a template and places it relative to the base port, using the given row of
// m_offsets. Returns false, adding nothing, if the template can't be made.
bool icStation::AddSpewerPort(const icDockPort& base, uint32_t row, const char* request, icDockPort** port) {
    std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(request);
    if (!subsim)
        return false;
    const auto& offset = cPodSpewer::m_offsets[row];
    const FcUnitQuaternion turn = FcUnitQuaternion::FromEulerAngles(
        FDegreesToRadians(offset[3]), FDegreesToRadians(offset[4]), FDegreesToRadians(offset[5]));
    // The row's turn is combined with the base's orientation, so the port keeps its angle to the
    // base however the base itself is turned.
    subsim->SetOrientation(base.Orientation() * turn);
    // The offset is rotated into the base's frame and then subtracted, so its signs are reversed
    // in the result. With an unrotated base, row 1 (0, 86, 60) lands at the base position plus (0,
    // -86, -60).
    const FcVector shift = FcVector(offset[0], offset[1], offset[2]) * FcMatrix3x3(base.Orientation());
    subsim->SetPosition(base.Position() - shift);
    // Taken while the unique_ptr still owns the subsim, as release() below gives it up to the
    // station.
    if (port)
        *port = FCast<icDockPort>(subsim.get());
    AddSubsim(subsim.release());
    return true;
}

// The spewer comes first because its handlers receive the ports. Resetting it on failure makes
// HasSpewer() false, so OnDock, Spew and Simulate skip it.
void icStation::CreateSpewer(icDockPort& base) {
    m_p_spewer = std::make_unique<cPodSpewer>(this);
    // Ports already added stay when a later one cannot be made; only the spewer goes.
    if (!AddSpewerPort(base, 0, kRefuelPort, nullptr)) {
        m_p_spewer.reset();
        return;
    }
    // Row 0 was the refuel port, which has no handler, hence the shift by one: handler 0 uses row
    // 1 and handler 3 uses row 4.
    for (uint32_t i = 0; i < cPodSpewer::kHandlerCount; ++i) {
        icDockPort* port = nullptr;
        if (!AddSpewerPort(base, i + 1, kCargoPort, &port)) {
            m_p_spewer.reset();
            return;
        }
        m_p_spewer->Handler(i).SetPort(port);
    }
}

icFieldSphere* icStation::FieldSphere() const {
    return FCast<icFieldSphere>(FcRegistry::Instance().FindInstance(m_field_sphere));
}

// The old state must be saved before it is overwritten: a state of 5 becomes m_saved_state 5 and
// m_state 1, from which OnBecomeInteresting can bring it back.
void icStation::MarkDestroyed() {
    m_saved_state = m_state;
    m_state = kDestroyedState;
    ClearSimFlag(kDestroyed);
    SetKilled(true);
}

void icStation::Destroy() {
    WithdrawFromPlanetsPass();
    icGeography::Destroy();
    SetDestroyed(true);
    MarkDestroyed();
    if (FcClient* client = FcClient::Instance())
        client->OnSimDestruction(this, 0);
    RemoveOwnRegions();
}

void icStation::RemoveOwnRegions() {
    icSolarSystem* system = System();
    if (!system)
        return;
    // Collected first, since removing one changes the system's list.
    FcCompactArray<iiRegion*> own;
    for (iiRegion* region : system->Regions()) {
        // The limit is squared, so it is about 4.47 units: a region 4 away (16) goes, one 5 away
        // (25) stays. Regions of other types stay even at the same centre.
        if (FCast<icLDSIRegion>(region) && FDistanceSquared(region->Position(), Position()) < kOwnRegionDistanceSquared)
            own.Add(region);
    }
    for (iiRegion* region : own)
        system->RemoveRegion(*region);
}

void icStation::RestoreSavedState() {
    icGeography::RestoreSavedState();
    const icSolarSystem* system = System();
    // The save game identifies a station by its system and its index there, so without either a
    // system or a save game the station keeps the state it was loaded with.
    if (!system || !icSaveGame::Instance() || !icSaveGame::Instance()->IsDestroyed(*system, GeographyIndex()))
        return;
    // What Destroy does, short of the save game, the avatar and the client, which a load must not reach.
    ApplyHidden(true, true);
    MarkDestroyed();
}

// Can be called at any time: it does nothing without a pass or an avatar, and callers don't check
// whether the node was ever handed over. The scale is reset because the node may go on being drawn
// as an ordinary one.
void icStation::WithdrawFromPlanetsPass() {
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance(); pass && Avatar()) {
        pass->RemoveNode(Avatar());
        Avatar()->SetScale({1, 1, 1});
    }
}

void icStation::OnBecomeInteresting() {
    if (!World() || World() != FcWorld::ActiveWorld())
        return;
    if (IsHidden() || IsDestroyed())
        return;
    // Reached only when the station is neither hidden nor destroyed, so a leftover destroyed state
    // is undone here. Zeroing m_saved_state makes this happen once per save.
    if (m_state == kDestroyedState && m_saved_state != 0) {
        m_state = m_saved_state;
        m_saved_state = 0;
    }
    ClearSimFlag(kNoCollision);
    if (!Avatar())
        CreateAvatar();
    UpdateAvatar();
    m_interesting = true;
}

void icStation::OnBecomeUninteresting() {
    if (!World() || World() != FcWorld::ActiveWorld())
        return;
    // Must precede DestroyAvatar's deletion of the node, or the pass would be left holding a dead
    // one.
    WithdrawFromPlanetsPass();
    m_interesting = false;
    if (Avatar())
        DestroyAvatar();
    SetSimFlag(kNoCollision);
}

void icStation::OnMovingOutOfRange() {
    // Killed stations and those without a radius are not handed to the pass, but they are still
    // flagged as out of range.
    if (!IsKilled() && Radius() > 0) {
        if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
            pass->AddNode(Avatar(), Radius());
    }
    SetSimFlag(kOutOfRange);
    iiSim::OnMovingOutOfRange();
}

void icStation::OnOutOfRange() {
    if (!Avatar())
        return;
    // The ordinary update runs first so that the pass's placement is the one that lasts.
    UpdateAvatar();
    icPlanetsAvatar::PlaceNode(Avatar(), this, false);
}

void icStation::OnMovingIntoRange() {
    WithdrawFromPlanetsPass();
    ClearSimFlag(kOutOfRange);
}

void icStation::Simulate(float seconds) {
    iiSim::Simulate(seconds);
    // Ship systems run only while the station is interesting. The spewer below depends on the
    // active world alone, so pods already on the spine keep moving when interest is lost.
    if (m_interesting) {
        for (FcSubsim* subsim : Subsims()) {
            if (auto* system = FCast<iiShipSystem>(subsim))
                system->Simulate(seconds);
        }
    }
    if (m_p_spewer && World() && World() == FcWorld::ActiveWorld())
        m_p_spewer->Simulate(seconds);
}

float icStation::ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                                   const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                                   eDamageSource source) {
    // The base applies the damage first. The script task then receives the incoming amount, not
    // the amount returned here.
    const float done = iiSim::ApplyWeaponDamage(damage, penetration, point, direction, weapon, aggressor, source);
    if (!DamageFunction().IsEmpty())
        FcScriptEngine::Instance().StartTask(DamageFunction(), FcArgs::Of(ID(), aggressor, damage));
    return done;
}

void icStation::CreateAvatar() {
    if (!CanHaveAvatar() || Avatar())
        return;
    // The prototype's avatar is cloned, so each station owns its own node and the template's stays
    // intact for the next one.
    if (const FiSim* prototype = FiSim::Prototype(TemplateName()); prototype && prototype->Avatar())
        AttachAvatar(FCast<FiSceneNode>(prototype->Avatar()->Clone()));
    for (FiSim* child : Children()) {
        auto* game_child = FCast<iiSim>(child);
        // Ships docked here are children too, but their avatars are not the station's to make.
        // DestroyAvatar skips them by the same test.
        if (game_child && game_child->IsDockedTo(this, true))
            continue;
        if (const FiSim* prototype = FiSim::Prototype(child->TemplateName()); prototype && prototype->Avatar())
            child->AttachAvatar(FCast<FiSceneNode>(prototype->Avatar()->Clone()));
    }
    for (FcSubsim* subsim : Subsims()) {
        if (const FcSubsim* prototype = FcSubsim::Prototype(subsim->TemplateName()); prototype && prototype->Avatar())
            subsim->AttachAvatar(FCast<FiSceneNode>(prototype->Avatar()->Clone()));
    }
    if (m_scene == kDebrisScene && !FieldSphere()) {
        auto* sphere = new icFieldSphere(false, true);
        sphere->SetPosition(Position());
        sphere->SetRadius(m_debris_field_radius);
        // Only the identifier is kept, since the world holds the sphere from the next line on.
        // FieldSphere() finds it again, which also prevents a second one.
        m_field_sphere = sphere->ID();
        World()->AddSim(sphere);
    }
}

void icStation::DestroyAvatar() {
    WithdrawFromPlanetsPass();
    for (FiSim* child : Children()) {
        auto* game_child = FCast<iiSim>(child);
        // The detached node is held by a local unique_ptr that ends with the statement, and this
        // is what deletes it. The same form is used for the subsims and the station itself.
        if (!(game_child && game_child->IsDockedTo(this, true)) && child->Avatar())
            std::unique_ptr<FiSceneNode> avatar = child->DetachAvatar();
    }
    for (FcSubsim* subsim : Subsims()) {
        if (subsim->Avatar())
            std::unique_ptr<FiSceneNode> avatar = subsim->DetachAvatar();
    }
    if (Avatar())
        std::unique_ptr<FiSceneNode> avatar = DetachAvatar();
    if (FiSim* sphere = FCast<FiSim>(FcRegistry::Instance().FindInstance(m_field_sphere)))
        FiSim::Delete(sphere);
    m_field_sphere = 0;
}

void icStation::OnDock(iiSim* sim) {
    if (!m_p_spewer || !sim)
        return;
    // The event names only the sim, so the handler concerned is found by asking whose port its own
    // is docked to.
    for (uint32_t i = 0; i < cPodSpewer::kHandlerCount; ++i) {
        cPodSpewer::cSpewHandler& handler = m_p_spewer->Handler(i);
        icDockPort* port = handler.Port();
        icDockPort* other = port && port->IsDocked() ? port->Partner() : nullptr;
        if (!other || other->Sim() != sim)
            continue;
        if (!handler.IsUnemployed()) {
            // The pod it pushed out has docked at its mouth.
            handler.SetUnemployed();
        } else if (auto* pod = FCast<icCargoPod>(sim)) {
            // Undocked first because Employ needs a free port on the pod. The mark is set only if
            // Employ accepts; otherwise the pod is simply left undocked.
            pod->Undock(true, false);
            if (handler.Employ(pod, cPodSpewer::cSpewHandler::D_In))
                pod->SetOnSpewer(true);
        }
    }
}

bool icStation::Spew(icCargoPod* pod) {
    // A null pod, a missing spewer and a lack of free handlers all end as a null handler, so one
    // test below covers them.
    cPodSpewer::cSpewHandler* handler = pod && m_p_spewer ? m_p_spewer->NextUnemployed() : nullptr;
    if (!handler || !handler->Employ(pod, cPodSpewer::cSpewHandler::D_Out))
        return false;
    pod->SetOnSpewer(true);
    return true;
}
