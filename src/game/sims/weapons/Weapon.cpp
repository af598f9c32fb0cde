/*
 * Carries a weapon from its attempt each tick through to a finished shot. An attempt runs the
 * trigger test, which also picks the target, then the ship test, then asks the derived class for
 * an aim, and it ends at the first answer that forbids a shot. Between these steps FR_Fired means
 * "go on". A flag raised when another machine reports a shot bypasses the pilot and the mode, and
 * it is lowered before the shot goes out so that the shot is not sent back. Aiming and the visible
 * model share one muzzle offset and rotation.
 */
#include "game/sims/weapons/Weapon.h"

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/streams/INIFile.h"
#include "game/career/Log.h"
#include "game/career/ScoreTable.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/weapons/WeaponLink.h"

ZELK_REGISTER_ABSTRACT(iiWeapon, Property("fire_position_translation", &iiWeapon::m_fire_position_translation),
                       Property("fire_position_rotation", &iiWeapon::m_fire_position_rotation));

const FcString iiWeapon::m_fire_channel_name("fire");

namespace {

/// The contact's feeling band above which an AI-less automatic weapon leaves it alone: neutral or friendlier.
constexpr int32_t kMaxEngagedFeeling = 1;

bool IsClass(const FcObject* object, const char* class_name) {
    const FcClass* type = FcRegistry::Instance().FindClass(class_name);
    return object && type && object->IsKindOf(type);
}

}  // namespace

iiWeapon::iiWeapon() {
    SetType(TRI_Weapons);
    SetPriority(2);
}

// The mode goes back to M_Player whatever the source had, whereas assignment carries the mode over
// along with the target and the link.
iiWeapon::iiWeapon(const iiWeapon& other)
    : iiShipSystem(other),
      m_mode(M_Player),
      m_fire_channel(other.m_fire_channel),
      m_fire_position_translation(other.m_fire_position_translation),
      m_fire_position_rotation(other.m_fire_position_rotation),
      m_use_fire_position_transformation(other.m_use_fire_position_transformation) {}

iiWeapon& iiWeapon::operator=(const iiWeapon& other) {
    if (this == &other)
        return *this;
    m_mode = other.m_mode;
    m_fire_channel = other.m_fire_channel;
    m_target = other.m_target;
    m_fire_position_translation = other.m_fire_position_translation;
    m_fire_position_rotation = other.m_fire_position_rotation;
    m_use_fire_position_transformation = other.m_use_fire_position_transformation;
    m_p_link = other.m_p_link;
    m_explicit_network_firing = other.m_explicit_network_firing;
    return *this;
}

bool iiWeapon::Load(const FcINIFile& file) {
    if (!iiShipSystem::Load(file))
        return false;
    if (FiSceneNode* avatar = Avatar())
        avatar->AddChannel(m_fire_channel_name, 0);
    // FireRotation needs radians, so 90 in the file becomes about 1.571. This has to follow the
    // base load and come before MakeVisible, which places the old avatar with the converted
    // angles.
    m_fire_position_rotation = m_fire_position_rotation * FDegreesToRadians(1);
    if (Avatar() && file.ContainsKey("Avatar", "model_name")) {
        const FcString model = file.String("Avatar", "model_name");
        if (!model.IsEmpty())
            MakeVisible(model);
    }
    if (FiSceneNode* avatar = Avatar(); avatar && avatar->FindChildByClass(FcModelNode::StaticClassID()))
        m_use_fire_position_transformation = true;
    return true;
}

FcUnitQuaternion iiWeapon::FireRotation() const {
    return FcUnitQuaternion::FromEulerAngles(m_fire_position_rotation.x, m_fire_position_rotation.y,
                                             m_fire_position_rotation.z);
}

void iiWeapon::MakeVisible(const FcString& model_name) {
    if (model_name.IsEmpty())
        return;
    // Loading comes before the old avatar is detached, so a model that fails to load leaves the
    // weapon as it was.
    std::unique_ptr<FiSceneNode> model = FcAvatarLoader().Load(model_name, false, false, true);
    if (!model)
        return;
    std::unique_ptr<FiSceneNode> old = DetachAvatar();
    // The flash channel moves to the new top node because the weapon drives it through Avatar().
    // The old avatar gives its own up and becomes a child of the model, set at the muzzle offset.
    model->AddChannel(m_fire_channel_name, 0);
    if (old) {
        old->RemoveChannel(m_fire_channel_name);
        old->SetTransform(m_fire_position_translation, FireRotation(), {1, 1, 1});
        model->Adopt(std::move(old));
    }
    AttachAvatar(std::move(model));
    m_use_fire_position_transformation = true;
}

void iiWeapon::FindWorldMuzzle(FcDoubleVector& position, FcUnitQuaternion& orientation) const {
    position = WorldPosition();
    orientation = WorldOrientation() * InternalOrientation();
    if (m_use_fire_position_transformation) {
        // The offset is turned before the fire rotation is applied, so that rotation swings the
        // aim without moving the muzzle. With the two lines swapped, the muzzle's place would
        // depend on it.
        position += FcDoubleVector(orientation.Rotate(m_fire_position_translation));
        orientation = orientation * FireRotation();
    }
}

void iiWeapon::FindLocalTarget(const FcObject* target, FcVector& position, FcVector& velocity) const {
    FcDoubleVector muzzle;
    FcUnitQuaternion orientation;
    FindWorldMuzzle(muzzle, orientation);
    // Velocities are relative to the carrier: a target doing 20 and a ship doing 50 along the same
    // axis give -30. A weapon without a sim counts as standing still.
    const FcVector own_velocity = Sim() ? Sim()->Velocity() : FcVector();
    if (const auto* sim = FCast<iiSim>(target)) {
        position = FPositionSubtract(sim->Position(), muzzle);
        velocity = sim->Velocity() - own_velocity;
    } else if (const auto* subsim = FCast<FcSubsim>(target)) {
        position = FPositionSubtract(subsim->WorldPosition(), muzzle);
        velocity = (subsim->Sim() ? subsim->Sim()->Velocity() : FcVector()) - own_velocity;
    } else {
        position = {0, 0, 1};
        velocity = -own_velocity;
    }
    const FcUnitQuaternion inverse = FInverse(orientation);
    position = inverse.Rotate(position);
    velocity = inverse.Rotate(velocity);
}

void iiWeapon::SwitchOffFireChannel() {
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_fire_channel_name, 0);
}

void iiWeapon::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    icShip* ship = Ship();
    // Refreshed before the link test, or a linked weapon would keep a stale flag. It then returns,
    // because the link makes the attempts for its members and going on would try the weapon twice
    // in a tick.
    Flags().Set(Overheated, ship && ship->IsOverheated());
    if (IsLinked())
        return;
    SwitchOffFireChannel();
    const eFireResult result = AttemptToActivateWeapon(seconds);
    // Logging reads the failure flag left by the last tick, so the flag is updated after it.
    // FR_NotTriggered clears the flag, and letting go of the trigger therefore starts a new run of
    // failures.
    LogFireResult(this, result);
    SetTriedAndFailedToFire(result != FR_Fired && result != FR_NotTriggered);
}

// The order of the tests picks the reason when several flags are set: a weapon both underpowered
// and destroyed answers FR_UnderPowered. FR_OutOfAction is left for a weapon that is not working
// though none of these flags explains it.
iiWeapon::eFireResult iiWeapon::IsReadyToFire() const {
    if (IsWorking())
        return FR_Fired;
    const FcFlags& flags = Flags();
    if (flags.IsSet(UnderPowered))
        return FR_UnderPowered;
    if (flags.IsSet(BelowZero))
        return FR_Damaged;
    if (flags.IsSet(Disrupted))
        return FR_Disrupted;
    if (flags.IsSet(Destroyed))
        return FR_Damaged;
    if (flags.IsSet(SwitchedOff))
        return FR_SwitchedOff;
    return FR_OutOfAction;
}

bool iiWeapon::IsLockedOut() const {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    icShip* ship = Ship();
    if (!pilot || !pilot->IsInputDisabled() || !ship)
        return false;
    return IsClass(ship, "icTurretShip") || ship == pilot->Ship() || ship == pilot->TrueShip();
}

const FcObject* iiWeapon::ContactTarget() const {
    icShip* ship = Ship();
    iiContactList* list = ship ? ship->ContactList() : nullptr;
    if (!ship || m_fire_channel == FC_SelfTargeting || !list)
        return nullptr;
    // A subsystem the player has picked out wins over the contact itself and skips the feeling and
    // hidden tests below.
    if (const auto* player_list = dynamic_cast<const icPlayerContactList*>(list))
        if (const FcObject* sub_target = FFind(player_list->SubTarget()))
            return sub_target;
    const icContact* contact = list->Target();
    // Without an AI pilot, an automatic weapon engages a contact with a feeling of 1 and leaves
    // one of 2 alone. With one, or when the player fires, feeling does not matter.
    if (!contact || (!ship->AIPilot() && m_mode == M_Automatic && contact->feeling > kMaxEngagedFeeling))
        return nullptr;
    const auto* sim = FFind<iiSim>(contact->sim);
    return sim && !sim->IsSimFlagSet(FiSim::kHidden) ? sim : nullptr;
}

iiWeapon::eFireResult iiWeapon::CheckTrigger(const FcObject*& target, bool& ldsi_launch) {
    // A reported shot takes its target from m_target alone, and null is allowed. The flag stays up
    // when the weapon is ready, since CheckShip and the attempt still read it; otherwise the
    // report is dropped, or the weapon would fire it late.
    if (m_explicit_network_firing) {
        target = FFind(m_target);
        const eFireResult ready = IsReadyToFire();
        if (ready != FR_Fired)
            m_explicit_network_firing = false;
        return ready;
    }
    if (m_mode == M_Player) {
        icPlayerPilot* pilot = icPlayerPilot::Instance();
        if (!IsPlayer(true) || !pilot)
            return FR_NotTriggered;
        if (!pilot->CurrentWeaponFire()) {
            // With the ordinary trigger idle, a pending LDSI request still lets an LDSI magazine
            // through, even if it is not the selected weapon.
            if (IsClass(this, "icMagazine") && IsLDSI() && pilot->LDSIFire())
                ldsi_launch = true;
            else
                return FR_NotTriggered;
        }
        // The player selects a link as one weapon, so a member compares the link's identifier, not
        // its own.
        const uint32_t selected = IsLinked() ? m_p_link->ID() : ID();
        if (pilot->CurrentWeapon() != selected && !ldsi_launch)
            return FR_NotTriggered;
    } else if (m_target != 0) {
        target = FFind(m_target);
        // The stored target has gone. This attempt ends here, and with m_target at 0 the next one
        // falls back to the ship's contact.
        if (!target) {
            m_target = 0;
            return FR_NoTarget;
        }
    }
    // Readiness is asked after the trigger, so a broken weapon that the player is not firing
    // answers FR_NotTriggered and causes no log entry.
    if (const eFireResult ready = IsReadyToFire(); ready != FR_Fired)
        return ready;
    if (!target)
        target = ContactTarget();
    return FR_Fired;
}

iiWeapon::eFireResult iiWeapon::CheckShip() const {
    icShip* ship = Ship();
    if (ship && ship->IsAIDisabled())
        return FR_NoTarget;
    if (ship && ship->StrongParent() && !IsClass(ship, "icTurretShip"))
        return FR_Docked;
    // A reported shot is still held by the AI and docking tests above, but not by the mode or by
    // LDS.
    if (m_explicit_network_firing)
        return FR_Fired;
    if (m_mode == M_Inactive)
        return FR_Inactive;
    if (ship && !IsLDSI()) {
        // The drive at the root decides, so a turret ship holds fire while the ship carrying it is
        // in LDS. The ship's own drive counts when the root is not an icShip.
        const auto* root = FCast<icShip>(ship->StrongRoot());
        const icLDSDrive* drive = (root ? root : ship)->LDSDrive();
        if (drive && drive->IsEngaged())
            return FR_InLDS;
    }
    return FR_Fired;
}

iiWeapon::eFireResult iiWeapon::AttemptToActivateWeapon(float /*seconds*/) {
    const FcObject* target = nullptr;
    bool ldsi_launch = false;
    if (const eFireResult trigger = CheckTrigger(target, ldsi_launch); trigger != FR_Fired)
        return trigger;
    if (const eFireResult ship_check = CheckShip(); ship_check != FR_Fired)
        return ship_check;

    // An automatic weapon needs a live target and a valid aim. A player's shot or a reported one
    // goes straight ahead without them.
    const bool must_engage = m_mode == M_Automatic && !m_explicit_network_firing;
    FcVector direction(0, 0, 1);
    const auto* target_sim = FCast<iiSim>(target);
    if (target && !(target_sim && (target_sim->IsKilled() || target_sim->IsSimFlagSet(FiSim::kHidden)))) {
        if (!ComputeFiringSolution(target, direction)) {
            if (must_engage)
                return FR_NoTarget;
            direction = {0, 0, 1};
        }
    } else {
        if (must_engage)
            return FR_NoTarget;
        m_target = 0;
        target = nullptr;
        target_sim = nullptr;
    }

    const uint32_t fire_target = target ? target->ID() : 0;
    if (target) {
        icShip* ship = Ship();
        // Marked before the LDS test below, so an automatic weapon that then holds its fire has
        // still told the ship what it aimed at.
        if (ship && MarksShipFireTarget())
            ship->SetLastFireTarget(fire_target);
        if (m_mode == M_Automatic) {
            const auto* target_ship = FCast<icShip>(target);
            const icLDSDrive* drive = target_ship ? target_ship->LDSDrive() : nullptr;
            if (drive && drive->IsRunningOrWarmingUp() && !IsLDSI())
                return FR_Inactive;
        }
    }

    // Kept in a local because the flag has to come down with this shot, while the send below still
    // needs to know where the shot came from.
    const bool network_shot = m_explicit_network_firing;
    m_explicit_network_firing = false;
    Fire(direction, fire_target);
    if (ldsi_launch)
        if (icPlayerPilot* pilot = icPlayerPilot::Instance())
            pilot->ResetLDSIFire();
    CountShot();
    if (!network_shot)
        SendFireMessage(fire_target);
    if (icDirector* director = icDirector::Instance(); director && Sim())
        if (const auto* carrier = FCast<iiSim>(Sim()))
            director->Cue(icDirector::EV_WEAPON_FIRED, *carrier, FCast<iiSim>(target));
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_fire_channel_name, 1);
    return FR_Fired;
}

void iiWeapon::CountShot() const {
    icShip* ship = Ship();
    icScoreTable* table = icScoreTable::Instance();
    if (!ship || !table || !table->LoggingEnabled())
        return;
    // Shots are booked to the strong root, so a turret ship's fire counts for the ship that
    // carries it.
    icScoreTable::cStats& stats = table->StatisticsFor(ship->StrongRoot()->ID());
    if (IsClass(this, "iiGun"))
        ++stats.shots_fired;
    else if (IsClass(this, "icMagazine") && !IsClass(this, "icCounterMeasureMagazine"))
        ++stats.missiles_fired;
}

void iiWeapon::SendFireMessage(uint32_t target) const {
    icShip* ship = Ship();
    // One message stands for a whole volley: in a salvo of four linked guns the first sends and
    // marks the link, and the other three return here. The link lowers the mark at the start of
    // its Simulate.
    if (!ship || (IsLinked() && m_p_link->HasSentThisTick()))
        return;
    const auto* subsim = FCast<FcSubsim>(FFind(target));
    const FiSim* carrier = subsim ? subsim->Sim() : nullptr;
    FcString target_name;
    if (subsim)
        target_name = subsim->Name();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (iiSim::IsClientSession() && pilot && pilot->Ship() == ship) {
        if (FcClient* client = FcClient::Instance()) {
            // The server is told of both sims by its own identifiers. A ship that it has not yet named, in the
            // moments after a respawn, goes by this machine's, which the server knows it by already.
            const uint32_t firer = ship->RemoteID() != 0 ? ship->RemoteID() : ship->ID();
            const uint32_t aimed = subsim ? (carrier ? carrier->RemoteID() : 0) : client->ResolveProxyID(target);
            client->AddFireMessage(firer, Name(), aimed, target_name);
        }
    } else if (iiSim::IsServerSession()) {
        const FcServerResolver* resolver = FcServerResolver::Instance();
        if (FcServer* server = resolver ? resolver->Server() : nullptr) {
            uint32_t id = target;
            if (subsim) {
                id = carrier ? resolver->ResolveProxyID(carrier->RemoteID()) : 0;
                if (id == 0 && carrier)
                    id = carrier->ID();
            }
            server->AddFireMessage(ship->ID(), Name(), id, target_name);
        }
    }
    if (IsLinked())
        m_p_link->MarkSentThisTick();
}

unsigned int iiWeapon::ChargePercent(float stored, float capacity) {
    // Truncates rather than rounds: 299 of 300 comes to 99.67 and shows as 99.
    return capacity > 0 ? FTruncate<uint32_t>(stored * 100 / capacity) : 0;
}

void iiWeapon::LogFireResult(iiShipSystem* system, eFireResult result) {
    if (!system)
        return;
    const icShip* ship = system->Ship();
    if (ship && ship->HasCooled())
        system->SetToldOfOverheat(false);
    // Relies on the order of eFireResult: values 2 to 11 go on, and those among them without a
    // case below, such as FR_NoTarget, log nothing.
    if (system->TriedAndFailedToFireLastTick() || result < FR_OutOfAction || result >= FR_Inactive)
        return;
    icLog* log = icLog::Instance();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    if (!log || !pilot || !ship || pilot->Ship() != ship)
        return;
    // A trigger held at the heat threshold fails, fires as the heat dips and fails again with every shot: the heat
    // takes the weapon offline once, until the ship has cooled clearly below the threshold.
    if (result == FR_OutOfAction && ship->IsOverheated()) {
        if (system->HasToldOfOverheat())
            return;
        system->SetToldOfOverheat(true);
    }
    // "SYSTEM OFFLINE:", "WEAPON DAMAGED:" and "WEAPON EMPTY:" name the weapon after them.
    switch (result) {
        case FR_OutOfAction:
        case FR_UnderPowered:
        case FR_Disrupted: log->LogEvent(icLog::E_WeaponShutdown, system->Name()); break;
        case FR_Damaged: log->LogEvent(icLog::E_WeaponDamaged, system->Name()); break;
        case FR_OutOfAmmunition: log->LogEvent(icLog::E_WeaponEmpty, system->Name()); break;
        case FR_Docked: log->LogEvent(icLog::E_ControlOverrideDocked); break;
        case FR_InLDS: log->LogEvent(icLog::E_CannotFireInLDS); break;
        default: break;
    }
}
