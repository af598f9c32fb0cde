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
#include "game/sims/base/InertSim.h"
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
    // The transform works in place, so the point is copied first and the caller's own is left
    // unchanged.
    screen = point;
    return Engine().TransformWorldToViewport(screen);
}

/// The rectangle that bounds the projections of a box about the point, of those sizes along the sim's axes.
FcRect<float> ProjectedBox(const FcVector& centre, const FiSim& sim, const FcVector& size) {
    const FcMatrix3x3 axes(sim.Orientation());
    const FcVector half = size * 0.5f;
    // Starts inside out, so that the first corner sets all four sides.
    FcRect<float> box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the corner's number picks the sign along one axis: corner 5 (binary 101) is
        // +x, -y, +z.
        const FcVector local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                             corner & 4 ? half.z : -half.z};
        FcVector screen = centre + local * axes;
        // The result is not tested: a corner outside the view still widens the box, which may
        // therefore reach past the screen's edges.
        Engine().TransformWorldToViewport(screen);
        box = {std::min(box.left, screen.x), std::min(box.top, screen.y), std::max(box.right, screen.x),
               std::max(box.bottom, screen.y)};
    }
    return box;
}

}  // namespace

// Fills one record from the contact and its sim, projects its position, and frames it only when it
// is on screen; otherwise the box keeps its default. The contact and sim are borrowed, not owned.
icHUD::sContact icHUD::MakeRecord(const icContact& contact, iiSim& sim, const icShip& player,
                                  const FcVector& player_offset, bool is_target) const {
    sContact record;
    record.m_p_contact = &contact;
    record.m_sim_id = sim.ID();
    record.m_p_sim = &sim;
    record.m_p_ship = FCast<icShip>(&sim);
    record.m_type = sim.Type();
    const iiHUDElement::sDescription description = iiHUDElement::DescribeContact(contact, &sim);
    record.m_name = description.name;
    record.m_faction_text = description.faction;
    record.m_type_text = description.type;
    record.m_colour = description.colour;
    record.m_unknown = description.unidentified;
    record.m_distance = sim.World() == player.World() ? FcVector(contact.offset).Length() : FLT_MAX;
    // The contact's offset is from the player's ship, so adding the ship's own offset gives a
    // position in the frame that the camera projects.
    record.m_position = player_offset + FcVector(contact.offset);
    // The target is judged by its projected point instead of the transform's result: it must be no
    // nearer than the near plane and within the viewport, edges included. On a viewport 1920 wide,
    // x = 1920 still counts.
    if (is_target) {
        record.m_screen = record.m_position;
        Engine().TransformWorldToViewport(record.m_screen);
        const auto& viewport = Engine().Viewport();
        record.m_on_screen = record.m_screen.z >= Engine().NearClipPlane() && record.m_screen.x >= 0 &&
                             record.m_screen.y >= 0 && record.m_screen.x <= float(viewport.m_width) &&
                             record.m_screen.y <= float(viewport.m_height);
    } else {
        record.m_on_screen = Project(record.m_position, record.m_screen);
    }
    if (!record.m_on_screen)
        return record;
    // These are points without a size, so their box has no area.
    if (record.m_type == iiSim::T_Waypoint || record.m_type == iiSim::T_LagrangePoint) {
        record.m_screen_box = {record.m_screen.x, record.m_screen.y, record.m_screen.x, record.m_screen.y};
    } else if (const icShip* ship = record.m_p_ship) {
        record.m_screen_box = ProjectedBox(record.m_position, sim, {ship->Width(), ship->Height(), ship->Length()});
    } else if (const auto* inert = FCast<icInertSim>(&sim)) {
        // Crates and rocks are framed by their own box, as a ship is.
        record.m_screen_box = ProjectedBox(record.m_position, sim, {inert->Width(), inert->Height(), inert->Length()});
    } else {
        // A sim of radius 100 is framed as if its radius were 70; that length, turned into pixels
        // at its position, is half the square's side.
        const float half = Engine().PixelRadius(record.m_position, kRadiusShown * sim.Radius());
        record.m_screen_box = {record.m_screen.x - half, record.m_screen.y - half, record.m_screen.x + half,
                               record.m_screen.y + half};
    }
    return record;
}

// Rebuilds all the records, refreshes the kept target from them, then compares it with what was
// kept before. UpdateFor calls this ahead of the elements' updates, so they see the new records
// and change flags in the same pass.
void icHUD::UpdateContacts(const icPlayerContactList& contacts, const icShip& ship) {
    // The old values must be copied now, because UpdateTargetState overwrites them.
    const uint32_t old_target = m_target_index >= 0 ? m_target.m_sim_id : 0;
    const FcString old_name = m_target.m_name;
    const bool old_unknown = m_target.m_unknown;
    const uint32_t old_subtarget = m_subtarget_id;

    // Pointers to last frame's records, such as those from Target or FindContactRecord, end here.
    m_contacts.Clear();
    // The director sets the camera before it is updated, so that the projections below use this
    // frame's view.
    if (icDirector* director = icDirector::Instance())
        director->Apply(director->Camera());
    Engine().UpdateCamera();

    // The world's graphics focus is subtracted in double precision and only the small difference
    // is narrowed to float, which keeps positions far from the origin exact enough to draw.
    const FcVector player_offset(ship.Position() - (ship.World() ? ship.World()->GraphicsFocus() : FcDoubleVector{}));
    const icContact* target = contacts.Target();
    m_target_index = -1;
    FcRegistry& registry = FcRegistry::Instance();
    for (uint32_t i = 0; i < contacts.Count(); ++i) {
        const icContact& contact = contacts.Contact(i);
        // A contact whose sim no longer exists gets no record, so a record's index can differ from
        // its contact's.
        auto* sim = FCast<iiSim>(registry.FindInstance(contact.sim));
        if (!sim)
            continue;
        const bool is_target = &contact == target;
        // The count before the record is added is the index it will get. If contact 0 was skipped
        // and contact 1 is the target, the index is 0. It stays -1 when the target itself was
        // skipped.
        if (is_target)
            m_target_index = int32_t(m_contacts.Count());
        m_contacts.Add(MakeRecord(contact, *sim, ship, player_offset, is_target));
    }
    UpdateTargetState(contacts);

    // A changed name or identification counts as a new target too, so the elements are told when
    // the same sim becomes known.
    const uint32_t new_target_id = m_target_index >= 0 ? m_target.m_sim_id : 0;
    const bool new_target =
        new_target_id != old_target || m_target.m_name != old_name || m_target.m_unknown != old_unknown;
    NotifyTargetChange(new_target, m_subtarget_id != old_subtarget);
}

// Needs the finished records and m_target_index. The sub-target is cleared first, so every early
// return leaves it at none.
void icHUD::UpdateTargetState(const icPlayerContactList& contacts) {
    m_p_subtarget = nullptr;
    m_p_subtarget_sim = nullptr;
    m_p_subtarget_system = nullptr;
    m_subtarget_id = 0;
    // With no target the pointers and identifier go, but the name, hull and texts keep their last
    // values.
    if (m_target_index < 0) {
        m_target.m_p_contact = nullptr;
        m_target.m_p_sim = nullptr;
        m_target.m_p_ship = nullptr;
        m_target.m_sim_id = 0;
        m_target.m_on_screen = false;
        m_subtarget_on_screen = false;
        return;
    }
    // A copy, so that it outlasts the next clearing of the records.
    m_target = m_contacts[uint32_t(m_target_index)];
    const iiSim& sim = *m_target.m_p_sim;
    m_target_hull = sim.MaxHitPoints() > 0 ? sim.HitPoints() / sim.MaxHitPoints() : 1;
    m_target_hull_percent = FTruncate(m_target_hull * 100);
    m_target_faction = m_target.m_p_contact ? iiHUDElement::FactionText(*m_target.m_p_contact, sim) : FcString();
    // A station built as a hollowed asteroid is named as the rock it looks like.
    uint32_t type = m_target.m_type;
    if (const auto* station = FCast<icStation>(&sim); station && type == iiSim::T_Station && station->IsAsteroid())
        type = iiSim::T_Asteroid;
    // An unidentified target shows no type, and a type beyond the table takes its last text.
    m_target_type = m_target.m_unknown
                        ? FcString()
                        : iiHUDElement::m_long_type_texts[std::min<uint32_t>(type, iiHUDElement::kTypeCount - 1)];

    // Without a sub-target, its screen position is that of the target itself.
    m_subtarget_screen = m_target.m_screen;
    m_subtarget_on_screen = m_target.m_on_screen;
    FcObject* object = FcRegistry::Instance().FindInstance(contacts.SubTarget());
    FcDoubleVector where;
    if (auto* system = FCast<iiShipSystem>(object)) {
        m_p_subtarget_system = system;
        where = system->WorldPosition();
    } else if (auto* other = FCast<iiSim>(object)) {
        m_p_subtarget_sim = other;
        where = other->Position();
    } else {
        return;
    }
    // Set only once the object has proved to be a system or a sim, so it is non-null exactly when
    // one of the two typed pointers is.
    m_p_subtarget = object;
    m_subtarget_id = object->ID();
    // The sub-target is placed relative to the focus of the target's world, in doubles again
    // before narrowing.
    const FcDoubleVector origin = sim.World() ? sim.World()->GraphicsFocus() : FcDoubleVector{};
    m_subtarget_on_screen = Project(FcVector(where - origin), m_subtarget_screen);
}

// Plays one sound however much changed, then writes both flags to the underlays, panels and
// overlays; menu pages are not told. With no change the flags are left untouched.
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

// The pointer leads into m_contacts and holds only until the next UpdateContacts.
const icHUD::sContact* icHUD::FindContactRecord(uint32_t sim_id) const {
    for (const sContact& record : m_contacts) {
        if (record.m_sim_id == sim_id)
            return &record;
    }
    return nullptr;
}

// Refreshes the pointers in the mutable record and returns a reference to it, so a later call
// changes what an earlier caller holds. The identifier stays even when the sim is gone, so that
// the next UpdateContacts can still notice the loss.
const icHUD::sContact& icHUD::LastTarget() const {
    // The target may have gone since the records were made, by a world that ticked without a HUD update.
    m_target.m_p_sim =
        m_target.m_sim_id != 0 ? FCast<iiSim>(FcRegistry::Instance().FindInstance(m_target.m_sim_id)) : nullptr;
    m_target.m_p_ship = FCast<icShip>(m_target.m_p_sim);
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    m_target.m_p_contact = m_target.m_p_sim && contacts ? contacts->Find(m_target.m_sim_id) : nullptr;
    return m_target;
}
