// This frame's records of the player's contacts, and what the HUD keeps of the target between frames.

#include <cfloat>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/factions/Faction.h"
#include "game/world/system/Station.h"

namespace {

/// Other sims are framed by a square of this part of their radius.
constexpr float kRadiusShown = 0.7f;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

/// Projects the point to the viewport; false when it lies behind the near plane or outside the view.
bool Project(const FcVector& point, FcVector& screen) {
    screen = point;
    return Engine().TransformWorldToViewport(screen);
}

/// The rectangle that bounds the projections of a box about the point, of those sizes along the ship's axes.
FcRect<float> ProjectedBox(const FcVector& centre, const icShip& ship) {
    const FcMatrix3x3 axes(ship.Orientation());
    const FcVector half{ship.Width() / 2, ship.Height() / 2, ship.Length() / 2};
    FcRect<float> box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        const FcVector local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                             corner & 4 ? half.z : -half.z};
        FcVector screen = centre + local * axes;
        Engine().TransformWorldToViewport(screen);
        box = {std::min(box.left, screen.x), std::min(box.top, screen.y), std::max(box.right, screen.x),
               std::max(box.bottom, screen.y)};
    }
    return box;
}

}  // namespace

icHUD::sContact icHUD::MakeRecord(const icContact& contact, iiSim& sim, const icShip& player,
                                  const FcVector& player_offset, bool is_target) const {
    sContact record;
    record.contact = &contact;
    record.sim_id = sim.ID();
    record.sim = &sim;
    record.ship = FCast<icShip>(&sim);
    record.type = sim.Type();
    const iiHUDElement::sDescription description = iiHUDElement::DescribeContact(contact, &sim);
    record.name = description.name;
    record.faction_text = description.faction;
    record.type_text = description.type;
    record.colour = description.colour;
    record.unknown = description.unidentified;
    record.distance = sim.World() == player.World() ? FcVector(contact.offset).Length() : FLT_MAX;
    record.position = player_offset + FcVector(contact.offset);
    if (is_target) {
        record.screen = record.position;
        Engine().TransformWorldToViewport(record.screen);
        const auto& viewport = Engine().Viewport();
        record.on_screen = record.screen.z >= Engine().NearClipPlane() && record.screen.x >= 0 &&
                           record.screen.y >= 0 && record.screen.x <= float(viewport.m_width) &&
                           record.screen.y <= float(viewport.m_height);
    } else {
        record.on_screen = Project(record.position, record.screen);
    }
    if (!record.on_screen)
        return record;
    if (record.type == iiSim::T_Waypoint || record.type == iiSim::T_LagrangePoint) {
        record.screen_box = {record.screen.x, record.screen.y, record.screen.x, record.screen.y};
    } else if (record.ship) {
        record.screen_box = ProjectedBox(record.position, *record.ship);
    } else {
        const float half = Engine().PixelRadius(record.position, kRadiusShown * sim.Radius());
        record.screen_box = {record.screen.x - half, record.screen.y - half, record.screen.x + half,
                             record.screen.y + half};
    }
    return record;
}

void icHUD::UpdateContacts(const icPlayerContactList& contacts, const icShip& ship) {
    const uint32_t old_target = m_target_index >= 0 ? m_target.sim_id : 0;
    const FcString old_name = m_target.name;
    const bool old_unknown = m_target.unknown;
    const uint32_t old_subtarget = m_subtarget_id;

    m_contacts.Clear();
    if (icDirector* director = icDirector::Instance())
        director->Apply(director->Camera());
    Engine().UpdateCamera();

    const FcVector player_offset(ship.Position() - (ship.World() ? ship.World()->GraphicsFocus() : FcDoubleVector{}));
    const icContact* target = contacts.Target();
    m_target_index = -1;
    FcRegistry& registry = FcRegistry::Instance();
    for (uint32_t i = 0; i < contacts.Count(); ++i) {
        const icContact& contact = contacts.Contact(i);
        auto* sim = FCast<iiSim>(registry.FindInstance(contact.sim));
        if (!sim)
            continue;
        const bool is_target = &contact == target;
        if (is_target)
            m_target_index = int32_t(m_contacts.Count());
        m_contacts.Add(MakeRecord(contact, *sim, ship, player_offset, is_target));
    }
    UpdateTargetState(contacts);

    const uint32_t new_target_id = m_target_index >= 0 ? m_target.sim_id : 0;
    const bool new_target = new_target_id != old_target || m_target.name != old_name || m_target.unknown != old_unknown;
    NotifyTargetChange(new_target, m_subtarget_id != old_subtarget);
}

void icHUD::UpdateTargetState(const icPlayerContactList& contacts) {
    m_subtarget_id = 0;
    m_subtarget_is_system = false;
    if (m_target_index < 0) {
        m_target.contact = nullptr;
        m_target.sim = nullptr;
        m_target.ship = nullptr;
        m_target.sim_id = 0;
        m_target.on_screen = false;
        m_subtarget_on_screen = false;
        return;
    }
    m_target = m_contacts[uint32_t(m_target_index)];
    const iiSim& sim = *m_target.sim;
    m_target_hull = sim.MaxHitPoints() > 0 ? sim.HitPoints() / sim.MaxHitPoints() : 1;
    m_target_hull_percent = FTruncate(m_target_hull * 100);
    m_target_faction = sim.Faction() ? FcLocalisedText::Instance().Field(sim.Faction()->Name()) : FcString();
    // A station built as a hollowed asteroid is named as the rock it looks like.
    uint32_t type = m_target.type;
    if (const auto* station = FCast<icStation>(&sim); station && type == iiSim::T_Station && station->IsAsteroid())
        type = iiSim::T_Asteroid;
    m_target_type = m_target.unknown
                        ? FcString()
                        : iiHUDElement::m_long_type_texts[std::min<uint32_t>(type, iiHUDElement::kTypeCount - 1)];

    m_subtarget_screen = m_target.screen;
    m_subtarget_on_screen = m_target.on_screen;
    FcObject* object = FcRegistry::Instance().FindInstance(contacts.SubTarget());
    FcDoubleVector where;
    if (auto* system = FCast<iiShipSystem>(object)) {
        m_subtarget_id = system->ID();
        m_subtarget_is_system = true;
        where = system->WorldPosition();
    } else if (auto* other = FCast<iiSim>(object)) {
        m_subtarget_id = other->ID();
        where = other->Position();
    } else {
        return;
    }
    const FcDoubleVector origin = sim.World() ? sim.World()->GraphicsFocus() : FcDoubleVector{};
    m_subtarget_on_screen = Project(FcVector(where - origin), m_subtarget_screen);
}

void icHUD::NotifyTargetChange(bool new_target, bool subtarget_changed) {
    if (!new_target && !subtarget_changed)
        return;
    iiHUDElement::PlaySound(iiHUDElement::AC_TargetChanged);
    const auto notify = [&](const std::vector<iiHUDElement*>& list) {
        for (iiHUDElement* element : list) {
            element->m_new_target = new_target;
            element->m_subtarget_changed = subtarget_changed;
        }
    };
    notify(m_underlays);
    for (const auto& corner : m_blocks)
        notify(corner);
    notify(m_overlays);
}

const icHUD::sContact* icHUD::FindContactRecord(uint32_t sim_id) const {
    for (const sContact& record : m_contacts) {
        if (record.sim_id == sim_id)
            return &record;
    }
    return nullptr;
}

const icHUD::sContact& icHUD::LastTarget() const {
    // The target may have gone since the records were made, by a world that ticked without a HUD update.
    m_target.sim = m_target.sim_id != 0 ? FCast<iiSim>(FcRegistry::Instance().FindInstance(m_target.sim_id)) : nullptr;
    m_target.ship = FCast<icShip>(m_target.sim);
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    m_target.contact = m_target.sim && contacts ? contacts->Find(m_target.sim_id) : nullptr;
    return m_target;
}
