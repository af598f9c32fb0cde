/*
 * Keeps a fixed set of trail slots, each a ring of sampled positions, and draws them as lines in
 * space with dots on top. UpdateFor ages the trails, frees and refills slots and takes samples on
 * one countdown shared by the whole set; DrawFor then draws the lines in the world and the dots in
 * pixels. Trails hold pointers into the HUD's records that UpdateFor looks up afresh, so drawing
 * must follow an update made with the same records. The countdown also drives the growth of the
 * target's newest rung.
 */
#include "game/presentation/hud/elements/Contrails.h"

#include <algorithm>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"

ZELK_REGISTER(icHUDContrails);

namespace {

constexpr uint32_t kMarker = 5;
constexpr iiSim::eSensorType kShipSensorType = iiSim::eSensorType(2);

/// The graphics focus of the sim's world.
FcDoubleVector FocusOf(const FiSim& sim) {
    return sim.World() ? sim.World()->GraphicsFocus() : FcDoubleVector{};
}

/// Walks a trail from its oldest point to its newest, calling `step` with each pair of neighbours.
template <typename Step>
void WalkSegments(const icHUDContrails::sTrail& trail, Step step) {
    // In a full ring the head is the next point to be overwritten and so the oldest; before that
    // the oldest is at 0. With three points the steps are 0 to 1 and 1 to 2, the second flagged as
    // last.
    uint32_t i = trail.count == icHUDContrails::kPoints ? trail.head : 0;
    // Written as n + 1 < count because count is unsigned: count - 1 would wrap to a huge number
    // for an empty trail.
    for (uint32_t n = 0; n + 1 < trail.count; ++n) {
        const uint32_t j = (i + 1) % icHUDContrails::kPoints;
        step(trail.points[i], trail.points[j], n + 2 == trail.count);
        i = j;
    }
}

const icHUDContrails::sTrailPoint& Newest(const icHUDContrails::sTrail& trail) {
    // The head is one past the newest point; with the head at 0 this gives 15. The trail must hold
    // a point, which the callers make sure of by returning early below two.
    return trail.points[(trail.head + icHUDContrails::kPoints - 1) % icHUDContrails::kPoints];
}

float Fade(const icHUDContrails::sTrail& trail) {
    // Half a second after the loss this is 0.75. It does not go below zero, since UpdateTrail
    // frees the slot once lost_time passes the limit.
    return trail.lost ? 1 - trail.lost_time / icHUDContrails::kLostSeconds : 1;
}

}  // namespace

icHUDContrails::icHUDContrails() {
    m_mode_mask = kShownInEveryFlight;
    ResetTrails();
}

void icHUDContrails::ResetTrails() {
    for (sTrail& trail : m_trails)
        trail = sTrail();
}

bool icHUDContrails::Qualifies(const icHUD::sContact& record) {
    if (!record.m_p_sim || record.m_p_sim->Velocity().Length() < kSlowest)
        return false;
    const bool on_lds = record.m_p_ship && record.m_p_ship->IsLDSEngaged();
    return record.m_distance <= (on_lds ? kFarthestOnLDS : kFarthest);
}

bool icHUDContrails::IsEligible(const icHUD::sContact& record) const {
    // Qualifies comes first because it turns away a record without a sim, which the sensor type is
    // then read from.
    if (!Qualifies(record) || record.m_p_sim->SensorType() != kShipSensorType)
        return false;
    // Lost trails count too, so a contact that speeds up again gets its old trail back from
    // UpdateTrail and not a second one.
    return std::ranges::none_of(m_trails, [&](const sTrail& trail) { return trail.sim == record.m_sim_id; });
}

void icHUDContrails::StartTrail(sTrail& trail, const icHUD::sContact& record) {
    trail = sTrail();
    trail.sim = record.m_sim_id;
    trail.record = &record;
    trail.width = record.m_p_ship ? record.m_p_ship->Width() : record.m_p_sim->Radius();
}

void icHUDContrails::UpdateTrail(sTrail& trail, const icHUD& hud, const FcVector& shift, float frame_seconds) {
    for (sTrailPoint& point : trail.points) {
        // Points are stored relative to the graphics focus, so they are shifted as it moves to
        // keep their place in the world.
        point.position += shift;
        point.intensity = std::max(0.0f, point.intensity - frame_seconds * kFadePerSecond);
    }
    trail.record = hud.FindContactRecord(trail.sim);
    const bool alive = trail.record && trail.record->m_p_sim->World() && Qualifies(*trail.record);
    // Losing a contact starts the timer, and regaining it in time clears the timer but keeps the
    // points. When the time runs out the whole slot is reset, and its sim of 0 marks it as free.
    if (!trail.lost && !alive) {
        trail.lost = true;
        trail.lost_time = 0;
    } else if (trail.lost && alive) {
        trail.lost = false;
        trail.lost_time = 0;
    } else if (trail.lost) {
        trail.lost_time += frame_seconds;
        if (trail.lost_time > kLostSeconds)
            trail = sTrail();
    }
}

void icHUDContrails::AddPoint(sTrail& trail) {
    const icHUD::sContact& record = *trail.record;
    sTrailPoint& point = trail.points[trail.head];
    point.position = record.m_position;
    point.side = record.m_p_sim->OrientationMatrix().Row(0);
    const icLDSDrive* drive = record.m_p_ship ? record.m_p_ship->LDSDrive() : nullptr;
    const bool dashed = drive && (drive->State() == icLDSDrive::WarmingUp || drive->State() == icLDSDrive::Running);
    // The walkers test the gap of a segment's first point, so odd points leave out every other
    // segment. The pattern carries on across the ring's end because kPoints is even: 15 is a gap
    // and 0 is not.
    point.gap = dashed && trail.head % 2 == 1;
    point.colour = record.m_colour;
    point.intensity = kFreshIntensity;
    // The seventeenth point overwrites index 0 and leaves the head at 1, now the oldest, while the
    // count stays at 16.
    trail.head = (trail.head + 1) % kPoints;
    trail.count = std::min(trail.count + 1, kPoints);
}

void icHUDContrails::Update() {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    if (m_p_hud && contacts && contacts->Ship())
        UpdateFor(*m_p_hud, *contacts->Ship(), FnTimeWin32::GameDeltaTimeSeconds());
}

void icHUDContrails::UpdateFor(const icHUD& hud, const icShip& ship, float frame_seconds) {
    const FcVector shift = ship.World() ? ship.World()->GraphicsDeltaFocus() : FcVector{};
    bool offered_target = false;
    uint32_t scan = 0;
    const FcArray<icHUD::sContact>& records = hud.Contacts();
    for (sTrail& trail : m_trails) {
        if (trail.sim != 0)
            UpdateTrail(trail, hud, shift, frame_seconds);
        // A second test, not an else, because UpdateTrail may just have freed the slot, which can
        // then be refilled in the same pass.
        if (trail.sim != 0)
            continue;
        // The first free slot is kept for the target; the others take the next contacts that qualify.
        if (!offered_target) {
            // The slot is passed over even if the target is not eligible or already has a trail.
            // With a single slot free, no contact but the target can take it.
            offered_target = true;
            if (const icHUD::sContact* target = hud.Target(); target && target->m_p_sim && IsEligible(*target))
                StartTrail(trail, *target);
            continue;
        }
        for (; scan < records.Count(); ++scan) {
            if (IsEligible(records[scan])) {
                // The scan position is shared by the slots, so a record is looked at once per
                // update. The increment here is needed because the break skips the loop's own.
                StartTrail(trail, records[scan++]);
                break;
            }
        }
    }
    // It starts at zero, so the first update that passes any time takes a sample. A long frame
    // still takes a single one, since the countdown is set back to its full length.
    m_countdown -= frame_seconds;
    if (m_countdown < 0) {
        m_countdown = kSampleSeconds;
        for (sTrail& trail : m_trails) {
            // A lost trail whose contact is still listed goes on taking points, so it has no hole
            // if the contact qualifies again.
            if (trail.record)
                AddPoint(trail);
        }
    }
}

void icHUDContrails::Draw() {
    if (m_p_hud)
        DrawFor(*m_p_hud, FnTimeWin32::GameDeltaTimeSeconds());
}

void icHUDContrails::DrawTrail(const sTrail& trail) const {
    if (trail.count < 2)
        return;
    const float fade = Fade(trail);
    WalkSegments(trail, [&](const sTrailPoint& from, const sTrailPoint& to, bool) {
        SetLineColour(from.colour);
        if (!from.gap)
            AddLine3D(from.position, to.position, fade * from.intensity, fade * to.intensity);
    });
    // Joins the newest sample to where the sim is now; without this the trail would end up to a
    // sample's interval behind it. The world is checked because FocusOf gives zero without one,
    // and the position would not then be relative to the focus.
    if (trail.record && trail.record->m_p_sim && trail.record->m_p_sim->World()) {
        const FiSim& sim = *trail.record->m_p_sim;
        SetLineColour(trail.record->m_colour);
        AddLine3D(Newest(trail).position, FcVector(sim.Position() - FocusOf(sim)), fade * Newest(trail).intensity,
                  kFreshIntensity * fade);
    }
}

void icHUDContrails::DrawTargetTrail(const sTrail& trail, const FcVector& centre, const FcVector& spread) const {
    if (trail.count < 2)
        return;
    const float fade = Fade(trail);
    // The points keep their own sampled sides and take just the length from the spread, so the
    // rails follow past turns while the whole trail widens together.
    const float half = spread.Length();
    const auto left = [&](const sTrailPoint& p) { return p.position - p.side * half; };
    const auto right = [&](const sTrailPoint& p) { return p.position + p.side * half; };
    WalkSegments(trail, [&](const sTrailPoint& from, const sTrailPoint& to, bool last) {
        SetLineColour(from.colour);
        const float a = fade * from.intensity;
        float b = fade * to.intensity;
        // A gap leaves out the rails but not the rung. Rungs stand at the second point of a pair,
        // so the oldest point has none.
        if (!from.gap) {
            AddLine3D(left(from), left(to), a, b);
            AddLine3D(right(from), right(to), a, b);
        }
        // Scaled after the rails are added, so they keep their full intensity. With 0.1 seconds
        // left on the countdown the factor is 0.75.
        if (last)
            b *= 1 - m_countdown / kSampleSeconds;  // the newest rung grows in until the next sample
        AddLine3D(left(to), right(to), b, b);
    });
    if (trail.record && trail.record->m_p_sim && trail.record->m_p_sim->World()) {
        SetLineColour(trail.record->m_colour);
        const sTrailPoint& newest = Newest(trail);
        AddLine3D(left(newest), centre - spread, fade * newest.intensity, kFreshIntensity * fade);
        AddLine3D(right(newest), centre + spread, fade * newest.intensity, kFreshIntensity * fade);
    }
}

void icHUDContrails::DrawFor(const icHUD& hud, float frame_seconds) {
    if (m_new_target) {
        m_new_target = false;
        // A new target's rails start together on the trail's middle line.
        m_grow_time = 0;
    } else {
        m_grow_time = std::min(m_grow_time + frame_seconds, kGrowSeconds);
    }
    const float grow = m_grow_time / kGrowSeconds;
    const icHUD::sContact* target = hud.Target();
    const sTrail* target_trail = nullptr;
    FcVector centre;
    FcVector spread;

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetIdentityTransform();
    BeginLines3D(0, kDeepest, 0, 1, 0, 1, false);
    for (const sTrail& trail : m_trails) {
        if (!trail.record)
            continue;
        if (target && target->m_p_sim && trail.sim == target->m_sim_id) {
            target_trail = &trail;
            const FiSim& sim = *target->m_p_sim;
            centre = FcVector(sim.Position() - FocusOf(sim));
            // For a width of 30, 0.07 seconds into the growth, this is 30 * 0.5 * 0.2, or 3 to
            // each side.
            spread = sim.OrientationMatrix().Row(0) * (trail.width * 0.5f * grow);
            DrawTargetTrail(trail, centre, spread);
        } else {
            DrawTrail(trail);
        }
    }
    EndLines3D();

    std::array<FcVector, 2> tips{centre - spread, centre + spread};
    std::array<bool, 2> tips_shown{false, false};
    if (target_trail) {
        // Has to come before the pixel camera is set, as it projects through the world's camera.
        // It overwrites the tips with the screen positions that the dots use below.
        for (uint32_t i = 0; i < tips.size(); ++i)
            tips_shown[i] = engine.TransformWorldToViewportChecked(tips[i]);
    }

    engine.Push(FcGraphicsEngine::kStateTransform | FcGraphicsEngine::kStateCamera);
    engine.SetIdentityTransform();
    engine.SetPixelCamera();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_Linear);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    // Like the brackets, the dots leave the open menu's caption and tabs to read alone.
    const std::vector<FcRect<float>> menu = hud.MenuLabelBoxes();
    const auto covers_menu = [&](float x, float y) {
        const iiHUDElement::sSprite& dot = m_sprites[kMarker];
        // The sprite's real extent about its hot spot, with no margin added.
        const FcRect<float> place{x - dot.hot_x, y - dot.hot_y, x - dot.hot_x + dot.width, y - dot.hot_y + dot.height};
        return std::ranges::any_of(menu, [&](const FcRect<float>& word) { return word.Overlaps(place); });
    };
    for (const sTrail& trail : m_trails) {
        // The target's trail is passed over because it gets a dot at each of its two tips further
        // down.
        if (!trail.record || &trail == target_trail || !trail.record->m_on_screen ||
            covers_menu(trail.record->m_screen.x, trail.record->m_screen.y))
            continue;
        // There is no need to test the lost flag: lost_time is zero while a trail is not lost,
        // which gives full alpha.
        engine.SetAlpha(1 - trail.lost_time / kLostSeconds);
        engine.SetColour(trail.record->m_colour);
        AddSprite(trail.record->m_screen.x, trail.record->m_screen.y, kMarker);
    }
    if (target_trail) {
        for (uint32_t i = 0; i < tips.size(); ++i) {
            if (!tips_shown[i] || covers_menu(tips[i].x, tips[i].y))
                continue;
            engine.SetAlpha(1 - target_trail->lost_time / kLostSeconds);
            engine.SetColour(target->m_colour);
            AddSprite(tips[i].x, tips[i].y, kMarker);
        }
    }
    engine.End();
    engine.Pop();
}
