// How the star map draws itself: the two layers with their zoom and pan, the icons, labels, orbits, Lagrange-point
// axes and routes, the autopilot's route and the marked contacts, and the records that the mouse picks from.

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/native/Time.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/MenuReticle.h"
#include "game/presentation/hud/pages/Starmap.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

namespace {

constexpr float kScreenShare = 0.45f;  ///< Of the smaller side of the screen that the extent fills.
// The zoom's step per second is this many times the extent above its least value, so a wide view
// zooms by large steps and a close one by small ones.
constexpr float kZoomSpeed = 5;
// A pan covers this many times the remaining distance per second: at 60 frames a second, a twelfth
// of the gap in each frame.
constexpr float kPanSpeed = 5;
constexpr float kPanSnapPixels = 1.5f;
constexpr float kEdgeScrollShare = 0.75f;  ///< Of the screen's width per second.
constexpr float kEdgePixels = 3;
/// A view's extent and centre have settled when they are as near their targets as a double can tell apart from
/// nothing.
constexpr double kSystemSettled = FcDoubleVector::kShortestLength;
constexpr float kIndicatorX = 36, kPanIndicatorX = 72, kIndicatorY = 126;
constexpr uint32_t kIndicatorBackdrop = 53, kZoomOutSprite = 36, kZoomInSprite = 37, kPanSprite = 29;
constexpr float kLine1Y = 60, kLine2Y = 80, kLineX = 20;
constexpr float kLabelDrop = 16;
constexpr float kHighlightedAlpha = 1.0f, kVisitedIconAlpha = 0.7f, kOtherAlpha = 0.3f;
constexpr float kAxisAlpha = 0.3f;
constexpr float kAxisReach = 2.1f;  ///< Half screen diagonals.
// Radii in pixels. An orbit of 15 or less is left out, and one between 15 and 25 is drawn fainter.
constexpr float kSmallestOrbit = 15, kFullOrbit = 25;
constexpr float kLargestCircle = 12;  ///< Half screen diagonals; beyond, an orbit is drawn as its tangent.
// Pixels by which two radii round one centre may differ and still share a circle.
constexpr float kSameOrbit = 2;
constexpr float kSelectedOrbitAlpha = 0.7f, kOrbitAlpha = 0.2f;
constexpr float kRouteAlpha = 0.3f;
/// An orbit drawn as its tangent runs this much past the view's reach.
constexpr float kTangentReach = 1.1f;

/// How wide the map's lines are drawn, and how far their edges fade, in pixels.
struct sLineStyle {
    float fade = 0;
    float width = 0;
};
/// Orbits and the layer's circles; the routes and the axes; the planned route.
constexpr sLineStyle kFineLines{1.5f, 0.5f}, kLines{2, 1}, kPlannedRouteLine{2, 2};
/// How far a circle's chords may stray from it, in pixels.
constexpr float kChordTolerance = 1.5f;
/// The blink runs down from its brightest to its faintest and back in this many seconds.
constexpr float kBlinkSeconds = 2;
constexpr float kBlinkFaintest = 0.1f, kBlinkRange = 0.9f;
constexpr uint32_t kShipSprite = 66;
constexpr uint32_t kSensorStation = 3, kSensorGeography = 4;
constexpr float kArrowDistance = 25;
constexpr float kArrowTurnSeconds = 3;
// Distances from the parent in pixels. An icon starts to show at 27 and is full at 50; a label
// starts at 35 and is full at 60.
constexpr float kIconHidden = 27, kIconFade = 23, kLabelHidden = 35, kLabelFade = 25;
constexpr uint32_t kHighlightSprite = 51;
// Multiplies the system's radius to give the length, in pixels, of the lines that lead to other
// systems.
constexpr double kOffSystemReach = 10000;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

float ViewportWidth() {
    return float(Engine().Viewport().m_width);
}

float ViewportHeight() {
    return float(Engine().Viewport().m_height);
}

// The product is formed in double and narrowed to float only at the end.
float MapSeconds() {
    return float(double(FnTimeWin32::GameTime()) * 0.001);
}

/// A triangle wave from its brightest to its faintest and back.
float Blink() {
    // At 0 s the fraction is 0 and the result 0.5 * 1.8 + 0.1 = 1. At 1 s the fraction is 0.5 and
    // the result 0.1, and by 2 s it is back at 1.
    const float t = MapSeconds() / kBlinkSeconds;
    return std::fabs(FractionalPart(t) - 0.5f) * (2 * kBlinkRange) + kBlinkFaintest;
}

FcString Localised(const FcString& key) {
    return FcLocalisedText::Instance().Field(key);
}

void LineStyle(const sLineStyle& style) {
    FcGraphicsEngine& engine = Engine();
    engine.SetLineFadeWidth(style.fade);
    engine.SetLineWidth(style.width);
}

// Both layers begin with this, because DrawSystemView leaves wider lines and a red colour behind
// and, during a zoom, DrawClusterView follows it in the same frame. Colour is not set here, so
// each layer has to choose its own.
void LayerStyle() {
    FcGraphicsEngine& engine = Engine();
    engine.SetAlpha(1);
    LineStyle(kFineLines);
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetChordTolerance(kChordTolerance);
}

// Indices are unsigned, but any value with the top bit set, kNone among them, stands for no index.
bool IsIndexed(uint32_t index) {
    return static_cast<int32_t>(index) >= 0;
}

// With no save game, every system counts as unvisited.
bool IsVisited(const FcString& name) {
    icSaveGame* save = icSaveGame::Instance();
    return save && save->SystemsVisited().Contains(name);
}

}  // namespace

// On a 1920 by 1080 viewport, an extent of 5 gives 1080 * 0.45 / 5 = 97.2 pixels per unit. A point
// one extent from the centre then lies 486 pixels out, inside the 540 to the nearer edge. The
// extent must be above zero, as it is the divisor.
double icHUDStarmap::SystemScale(double extent) {
    return double(std::min(ViewportWidth(), ViewportHeight())) * kScreenShare / extent;
}

float icHUDStarmap::ClusterScale(float extent) {
    return std::min(ViewportWidth(), ViewportHeight()) * kScreenShare / extent;
}

// The centre is stored as x, z, y, so its second entry goes with the position's z, and height
// plays no part. The subtraction is done in double before narrowing, because two large world
// coordinates that lie close together would lose their difference in float.
std::array<float, 2> icHUDStarmap::ScreenPoint(const FcDoubleVector& position) const {
    return {float((position.x - m_centre[0]) * m_scale), float((position.z - m_centre[1]) * m_scale)};
}

// The coordinates have a third component, which the flat map drops; OffSystemPoint does use it.
std::array<float, 2> icHUDStarmap::ClusterPoint(const icSolarSystem& system) const {
    const FcGenericVector<float>& coords = system.ClusterMapCoords();
    return {(coords.x - m_cluster_centre.x) * m_cluster_scale, (coords.y - m_cluster_centre.y) * m_cluster_scale};
}

// Gives a far point in the direction of another system as the cluster map has it, so that a line
// drawn to it leaves the view the right way. The cluster map's x and y are laid on the system
// view's x and z. With no target system it falls back to the point of a default position.
std::array<float, 2> icHUDStarmap::OffSystemPoint(const icSolarSystem& from, const icSolarSystem* to) const {
    if (!to)
        return ScreenPoint({});
    const FcGenericVector<float>& a = from.ClusterMapCoords();
    const FcGenericVector<float>& b = to->ClusterMapCoords();
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double dz = double(b.z) - a.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The length includes the difference in depth, so a system mostly above or below gets a
    // shorter line: differences of 3, 0 and 4 give a length of 5 and an x share of 0.6. Two
    // systems at one place are left undivided, which avoids a division by zero.
    if (length >= FcDoubleVector::kShortestLength) {
        dx /= length;
        dy /= length;
    }
    // Dividing by the scale here cancels the multiplication in the return, so the point stays the
    // system's radius times 10000 pixels from the system's origin at every zoom. Only the shift
    // for the view's centre changes with the scale.
    const double k = double(m_system_radius) * kOffSystemReach / m_scale;
    return {float((dx * k - m_centre[0]) * m_scale), float((dy * k - m_centre[1]) * m_scale)};
}

// Returns a shift in map units for this frame, or zero on an axis where the pointer is not within
// 3 pixels of an edge. Both axes use the width, so the map scrolls equally fast up and sideways.
std::array<float, 2> icHUDStarmap::ClusterEdgeScroll(float seconds) const {
    if (!m_p_hud)
        return {0, 0};
    const float x = float(m_p_hud->PointerX()), y = float(m_p_hud->PointerY());
    const float width = m_p_hud->Width(), height = m_p_hud->Height();
    // At a width of 1920 and 60 frames a second this is 0.75 * 1920 / 60 = 24 pixels, turned into
    // map units. The target extent is used instead of the current one, so the step does not vary
    // while a zoom is still running.
    const float s = kEdgeScrollShare * seconds * width / ClusterScale(m_cluster_target_extent);
    return {x < kEdgePixels ? -s : (x > width - kEdgePixels ? s : 0),
            y < kEdgePixels ? -s : (y > height - kEdgePixels ? s : 0)};
}

// The same for the system view, in metres along world x and z, and in double because those
// distances can be large.
std::array<double, 2> icHUDStarmap::SystemEdgeScroll(float seconds) const {
    if (!m_p_hud)
        return {0, 0};
    const double x = m_p_hud->PointerX(), y = m_p_hud->PointerY();
    const double width = m_p_hud->Width(), height = m_p_hud->Height();
    const double s = double(kEdgeScrollShare) * seconds * width / SystemScale(m_target_extent);
    return {x < kEdgePixels ? -s : (x > width - kEdgePixels ? s : 0),
            y < kEdgePixels ? -s : (y > height - kEdgePixels ? s : 0)};
}

// Works out how strongly each layer shows, then lets the layers move their own zoom and pan as
// they draw. A change of view is therefore decided from the extents that the previous frame left.
void icHUDStarmap::DrawPage() {
    FcGraphicsEngine& engine = Engine();
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    // Its thin lines and small print would wash out over a bright view, as the other pages' do.
    DrawPageBacking(kTitleBottom);
    // Saves the global alpha, which the layers change, until the second Pop below. Each layer's
    // alpha is multiplied by the value found here, so the page's own fade still applies to both.
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    const float global = engine.GlobalAlpha();
    // Whatever value the fade was set to, it climbs by 1 per second and then stays at 1.
    if (m_fade < 1)
        m_fade = std::min(m_fade + seconds, 1.0f);
    float system_alpha = m_view == MV_Cluster ? 0 : 1;
    float cluster_alpha = m_view == MV_System ? 0 : 1;
    if (m_fade < 1) {
        system_alpha *= m_fade;
        cluster_alpha *= m_fade;
    }
    if (m_view == MV_ZoomingIn || m_view == MV_ZoomingOut) {
        // A zoom inwards ends when the cluster extent has arrived, and one outwards when the
        // system extent has. The menu's entries are changed only then. The alphas above were
        // chosen from the view before the switch, so the last frame of a zoom still blends by t
        // and does not jump.
        if (m_view == MV_ZoomingIn && std::fabs(m_cluster_extent - m_cluster_target_extent) < kTolerance) {
            m_view = MV_System;
            SetSystemEntries();
        }
        if (m_view == MV_ZoomingOut && std::fabs(m_extent - m_target_extent) < kSystemSettled) {
            m_view = MV_Cluster;
            SetClusterEntries();
        }
        // The cluster layer's share of the blend follows its extent from the least to the normal
        // one. At an extent of 2.5, t is 2.499 / 4.999, about a half, and both layers show
        // equally; at 5 or more only the cluster shows.
        float t = 0;
        if (m_cluster_extent > kClusterExtent)
            t = 1;
        else if (m_cluster_extent > kLeastClusterExtent)
            t = (m_cluster_extent - kLeastClusterExtent) / (kClusterExtent - kLeastClusterExtent);
        cluster_alpha *= t;
        system_alpha *= 1 - t;
    }
    engine.Push(FcGraphicsEngine::kStateTransform);
    FcMatrix4x4 centre;
    // Puts the origin in the middle of the screen, since ScreenPoint, ClusterPoint and the marks
    // all count pixels from there.
    centre.SetTranslation({ViewportWidth() / 2, ViewportHeight() / 2, 0});
    engine.SetTransform(centre);
    // A layer with no alpha is skipped altogether, so its extent and centre stand still and, for
    // the system view, the marks and orbits of its last drawing remain.
    if (system_alpha > 0) {
        engine.SetGlobalAlpha(system_alpha * global);
        DrawSystemView(seconds);
    }
    if (cluster_alpha > 0) {
        engine.SetGlobalAlpha(cluster_alpha * global);
        DrawClusterView(seconds);
    }
    // The first Pop restores the transform and the second the global alpha. The indicators and
    // text lines after them are placed from the corner again, not from the centre.
    engine.Pop();
    engine.Pop();
    DrawIndicators();
    BuildTextLines();
    engine.SetColour(kGreen);
    DrawText(F_Medium, S_Normal, kLineX, kLine1Y, m_line1);
    DrawText(F_Medium, S_Normal, kLineX, kLine2Y, m_line2);
    iiHUDMenuElement::DrawPage();
}

// Draws two steady backdrops and, over each, a symbol that blinks for as long as its movement
// lasts.
void icHUDStarmap::DrawIndicators() const {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, false);
    AddSprite(kIndicatorX, kIndicatorY, kIndicatorBackdrop);
    AddSprite(kPanIndicatorX, kIndicatorY, kIndicatorBackdrop);
    // Either extent counts, because a change between the views can move both.
    if (std::fabs(m_extent - m_target_extent) >= kSystemSettled ||
        std::fabs(m_cluster_extent - m_cluster_target_extent) >= kTolerance) {
        engine.SetAlpha(Blink());
        AddSprite(kIndicatorX, kIndicatorY, m_extent > m_target_extent ? kZoomOutSprite : kZoomInSprite);
    }
    bool panning = false;
    // The centre's height is compared too: it pans with the other two, although ScreenPoint does
    // not use it.
    for (uint32_t i = 0; i < 3; ++i)
        panning = panning || std::fabs(m_centre[i] - m_target_centre[i]) >= kSystemSettled;
    if (panning) {
        engine.SetAlpha(Blink());
        AddSprite(kPanIndicatorX, kIndicatorY, kPanSprite);
    }
    engine.End();
    engine.SetColour(kGreen);
    // The last symbol may have left a faint blinking alpha, and DrawPage draws its text next
    // without setting one.
    engine.SetAlpha(1);
}

// Rebuilds both lines from nothing on each frame. The two zooming views fall through to the
// default case, so the lines are empty while they last. Names are looked up as keys of the
// localised text.
void icHUDStarmap::BuildTextLines() {
    m_line1.MakeEmpty();
    m_line2.MakeEmpty();
    switch (m_view) {
        case MV_Cluster:
            m_line1 = m_texts[TX_ClusterView];
            m_line2 = m_texts[TX_Selected];
            // With no systems listed, the selection of 0 is outside the list and the line keeps
            // just its heading.
            if (m_selected_system < m_systems.Count())
                m_line2 += Localised(m_systems[m_selected_system]->Name());
            break;
        case MV_System:
            m_line1 = m_texts[TX_SystemView];
            if (m_p_system)
                m_line1 += Localised(m_p_system->Name());
            m_line2 = m_texts[TX_Selected];
            if (const icGeography* selected = SelectedBody())
                m_line2 += Localised(selected->Name());
            break;
        case MV_JumpDestination: {
            if (!m_p_jump_point)
                break;
            const bool interstellar = m_p_jump_point->IsInterstellar();
            m_line1 = m_texts[interstellar ? TX_InterstellarPoint : TX_LocalPoint];
            m_line1 += ": ";
            m_line1 += Localised(m_p_jump_point->Name());
            m_line2 = m_texts[TX_Selected];
            if (m_destination < m_destinations.Count()) {
                const icLagrangePointWaypoint* destination = m_destinations[m_destination].destination;
                m_line2 += Localised(destination->Name());
                // An interstellar destination also names its system, in the form "point (system)".
                // A destination that is in no world keeps its own name alone.
                if (interstellar && destination->World())
                    m_line2.AppendFormat(" (%s)", Localised(destination->World()->Name()).CString());
            }
            break;
        }
        default: break;
    }
}

// The order matters: the extent gives the scale, the scale gives the pan's snapping distance, and
// extent and centre together place everything drawn afterwards.
void icHUDStarmap::DrawClusterView(float seconds) {
    FcGraphicsEngine& engine = Engine();
    LayerStyle();
    // Keeps the extent above zero, as ClusterScale divides by it, and keeps the step below from
    // turning negative.
    m_cluster_extent = std::max(m_cluster_extent, kLeastClusterExtent);
    // At an extent of 5 and 60 frames a second the step is (4.999 * 5 + 0.001) / 60, about 0.42.
    // The added least extent leaves a small step even at the lower end, where the first term is
    // zero, so the zoom can start from there.
    m_cluster_extent =
        FApproach(m_cluster_extent, m_cluster_target_extent,
                  ((m_cluster_extent - kLeastClusterExtent) * kZoomSpeed + kLeastClusterExtent) * seconds);
    m_cluster_scale = ClusterScale(m_cluster_extent);
    const FcGenericVector<float> d = m_cluster_target_centre - m_cluster_centre;
    const float length = d.Length();
    const float step = kPanSpeed * length * seconds;
    // Snaps when less than 1.5 pixels remain, or when a frame longer than 0.2 s would overshoot. A
    // length of zero also ends here, so the division in the other branch does not meet it.
    if (length < kPanSnapPixels / m_cluster_scale || step > length)
        m_cluster_centre = m_cluster_target_centre;
    else
        m_cluster_centre += d * (step / length);
    // The pointer moves the target and not the centre, so the scroll is smoothed by the pan of the
    // following frames. During a zoom the target is left alone, so that the animation ends where
    // it was aimed.
    if (m_view != MV_ZoomingIn && m_view != MV_ZoomingOut) {
        const std::array<float, 2> scroll = ClusterEdgeScroll(seconds);
        m_cluster_target_centre.x += scroll[0];
        m_cluster_target_centre.y += scroll[1];
    }

    engine.SetColour(kOrange);
    const std::array<float, 2> pointer = Pointer();
    // Picked after the zoom and pan have moved, so that the highlight fits this frame's positions.
    const icSolarSystem* hovered = PickSystem(pointer[0], pointer[1]);
    for (uint32_t i = 0; i < m_systems.Count(); ++i) {
        const std::array<float, 2> p = ClusterPoint(*m_systems[i]);
        const bool highlighted = i == m_selected_system || m_systems[i] == hovered;
        const bool visited = IsVisited(m_systems[i]->Name());
        engine.SetColour(kOrange);
        engine.SetAlpha(highlighted ? kHighlightedAlpha : (visited ? kVisitedIconAlpha : kOtherAlpha));
        BeginSprites(TX_Sprites, false);
        // A system without an entry in the sprite list gets the ordinary system icon.
        AddSprite(p[0], p[1], i < m_system_sprites.Count() ? m_system_sprites[i] : kSystemSprite);
        engine.End();
        DrawText(F_Small, highlighted ? S_Bright : (visited ? S_Normal : S_Dim), p[0], p[1] + kLabelDrop,
                 ClearOfMenuRings(Localised(m_systems[i]->Name()), p[0], p[1] + kLabelDrop), H_Centre, V_Top);
    }
    // The loop leaves the alpha of its last icon and the sprites' texture in force, and the links
    // need neither.
    engine.SetAlpha(1);
    engine.SetColour(kOrange);
    engine.SetTextureImage(nullptr);
    // Links hold map coordinates, placed in the same way as in ClusterPoint. Each end has its own
    // alpha, so a line can fade along its length.
    for (const sLink& link : m_links) {
        engine.DrawLine((link.from.x - m_cluster_centre.x) * m_cluster_scale,
                        (link.from.y - m_cluster_centre.y) * m_cluster_scale,
                        (link.to.x - m_cluster_centre.x) * m_cluster_scale,
                        (link.to.y - m_cluster_centre.y) * m_cluster_scale, link.from_alpha, link.to_alpha);
    }
    if (const icCluster* cluster = icCluster::Instance()) {
        for (const icCluster::sLabel& label : cluster->MapLabels()) {
            engine.SetColour(kOrange);
            DrawText(F_Large, S_Dim, (label.coords.x - m_cluster_centre.x) * m_cluster_scale,
                     (label.coords.y - m_cluster_centre.y) * m_cluster_scale, Localised(label.text), H_Centre,
                     V_Centre);
        }
    }
}

// Records the line from a Lagrange point's parent to its second body, cut to about the size of the
// screen when the two are far apart. Nothing is recorded for other bodies, for an index of zero or
// below on either side, or when either body is missing from the table.
void icHUDStarmap::AddAxisLine(const icGeography& body, const sMark& mark, float radius) {
    const auto* point = FCast<icLagrangePointWaypoint>(&body);
    if (!point || !IsIndexed(body.GeographyParentIndex()) || body.GeographyParentIndex() == 0 ||
        point->SecondBodyIndex() <= 0)
        return;
    const icGeography* parent = BodyAtIndex(body.GeographyParentIndex());
    const icGeography* second = BodyAtIndex(uint32_t(point->SecondBodyIndex()));
    if (!parent || !second)
        return;
    const std::array<float, 2> p = ScreenPoint(parent->Position());
    const std::array<float, 2> q = ScreenPoint(second->Position());
    const float ex = q[0] - p[0], ey = q[1] - p[1];
    const float length = std::sqrt(ex * ex + ey * ey);
    const float reach = kAxisReach * radius;
    // A short axis is kept whole. This also catches two bodies at one point, before the division
    // by length below.
    if (length <= reach) {
        m_axis_lines.Add({p[0], p[1], q[0], q[1], kAxisAlpha});
        return;
    }
    // From an end on the screen the line runs 2.1 half diagonals towards the other. No two points
    // of the screen are more than 2 apart, so it always leaves the view. At 1920 by 1080 that is
    // about 2313 pixels. With both ends off the screen, it runs that far both ways from the
    // Lagrange point's own mark.
    const float ux = ex / length, uy = ey / length;
    const auto on_screen = [](const std::array<float, 2>& s) {
        return std::fabs(s[0]) <= ViewportWidth() / 2 && std::fabs(s[1]) <= ViewportHeight() / 2;
    };
    if (on_screen(p))
        m_axis_lines.Add({p[0], p[1], p[0] + reach * ux, p[1] + reach * uy, kAxisAlpha});
    else if (on_screen(q))
        m_axis_lines.Add({q[0], q[1], q[0] - reach * ux, q[1] - reach * uy, kAxisAlpha});
    else
        m_axis_lines.Add(
            {mark.x - reach * ux, mark.y - reach * uy, mark.x + reach * ux, mark.y + reach * uy, kAxisAlpha});
}

// Records a body's orbit as a circle round its parent, through the body's present place on the
// map. The selected body's entry is reported through whichever of the two index arguments fits,
// and neither changes if the orbit is left out.
void icHUDStarmap::AddOrbit(const sMark& mark, float radius, bool selected, int32_t& selected_orbit,
                            int32_t& selected_tangent) {
    const float r = std::sqrt(mark.offset_x * mark.offset_x + mark.offset_y * mark.offset_y);
    if (r <= kSmallestOrbit)
        return;
    // A radius of 20 gives (20 - 15) / 10 = 0.5.
    const float alpha = r > kFullOrbit ? 1 : (r - kSmallestOrbit) / (kFullOrbit - kSmallestOrbit);
    // Taking the offset from the mark gives the parent's point, which is the centre of the circle;
    // pd is how far that lies from the screen's centre.
    const float px = mark.x - mark.offset_x, py = mark.y - mark.offset_y;
    const float pd = std::sqrt(px * px + py * py);
    // Only orbits that can cross the circle round the screen are drawn.
    if (pd <= radius ? r > 2 * radius : (r < pd - radius || r > pd + radius))
        return;
    // A circle this large is nearly straight across the screen, so it is kept as a line through
    // the body at right angles to its parent's direction: an offset of (3, 4) gives the direction
    // (0.8, -0.6).
    if (r > kLargestCircle * radius) {
        m_orbit_tangents.Add({mark.x, mark.y, mark.offset_y / r, -mark.offset_x / r, alpha});
        if (selected)
            selected_tangent = int32_t(m_orbit_tangents.Count() - 1);
        return;
    }
    // Bodies at almost one distance from the same parent share a circle, which would otherwise be
    // drawn twice and look brighter. The first one's alpha stands, and a selected body that comes
    // later marks the circle already there.
    for (uint32_t i = 0; i < m_orbits.Count(); ++i) {
        const sOrbit& orbit = m_orbits[i];
        if (std::fabs(orbit.x - px) < kTolerance && std::fabs(orbit.y - py) < kTolerance &&
            std::fabs(orbit.radius - r) < kSameOrbit) {
            if (selected)
                selected_orbit = int32_t(i);
            return;
        }
    }
    m_orbits.Add({px, py, r, alpha});
    if (selected)
        selected_orbit = int32_t(m_orbits.Count() - 1);
}

// Moves the zoom and pan, rebuilds the records of marks, orbits and axes, and then draws from
// them. The marks stay in place after the frame, for the mouse and for those who read them.
void icHUDStarmap::DrawSystemView(float seconds) {
    FcGraphicsEngine& engine = Engine();
    LayerStyle();
    const float radius = std::sqrt(ViewportWidth() * ViewportWidth() / 4 + ViewportHeight() * ViewportHeight() / 4);
    // At an extent of 1,000,000 m and 60 frames a second the step is (999,000 * 5 + 1000) / 60,
    // about 83,000 m.
    m_extent = FApproach(m_extent, m_target_extent, ((m_extent - kLeastExtent) * kZoomSpeed + kLeastExtent) * seconds);
    m_scale = SystemScale(m_extent);
    std::array<double, 3> d{};
    double length = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        d[i] = m_target_centre[i] - m_centre[i];
        length += d[i] * d[i];
    }
    length = std::sqrt(length);
    const double step = kPanSpeed * length * seconds;
    // The same snapping as in the cluster view, with the 1.5 pixels turned into metres. It also
    // keeps a zero length out of the division below.
    if (length < kPanSnapPixels / m_scale || step > length) {
        m_centre = m_target_centre;
    } else {
        for (uint32_t i = 0; i < 3; ++i)
            m_centre[i] += d[i] / length * step;
    }
    if (m_view != MV_ZoomingIn && m_view != MV_ZoomingOut) {
        const std::array<double, 2> scroll = SystemEdgeScroll(seconds);
        m_target_centre[0] += scroll[0];
        m_target_centre[1] += scroll[1];
    }
    // Needed before any drawing, since the colours of the marks and the choice of routes below
    // both depend on it.
    BuildPlannedRoute();

    m_orbits.Clear();
    m_orbit_tangents.Clear();
    m_marks.Clear();
    m_axis_lines.Clear();
    // The two indices point into the lists just cleared, so they must be reset with them, or
    // another body's orbit would be brightened.
    m_selected_orbit = -1;
    m_selected_tangent = -1;
    const icGeography* selected = SelectedBody();
    const icGeography* root = BodyAtIndex(icGeography::kSystemCentreIndex);
    // Entry 0 is passed over, as are empty entries and bodies that do not show on the map.
    for (uint32_t i = 1; i < m_bodies.Count(); ++i) {
        icGeography* body = m_bodies[i];
        if (!body || !body->IsVisibleOnMap())
            continue;
        // A body without a parent in the table is measured from the system's root and, failing
        // that, from itself. The last gives a zero offset, for which AddOrbit records nothing.
        const icGeography* parent = BodyAtIndex(body->GeographyParentIndex());
        if (!parent)
            parent = root ? root : body;
        const std::array<float, 2> b = ScreenPoint(body->Position());
        // The offset is scaled from the difference of the world positions and not from two screen
        // points, which keeps it exact when both lie far off the screen. The label's place stays 0
        // until PlaceLabels sets it.
        const sMark mark{b[0],
                         b[1],
                         0,
                         float((body->Position().x - parent->Position().x) * m_scale),
                         float((body->Position().z - parent->Position().z) * m_scale),
                         0,
                         body};
        m_marks.Add(mark);
        if (body->Type() == iiSim::T_LagrangePoint)
            AddAxisLine(*body, mark, radius);
        else
            AddOrbit(mark, radius, body == selected, m_selected_orbit, m_selected_tangent);
    }
    // Hovering is tested once the marks are complete. The labels are then placed before any mark
    // is drawn, because a later mark may be highlighted and take precedence.
    const std::array<float, 2> pointer = Pointer();
    const icGeography* hovered = PickBody(pointer[0], pointer[1]);
    PlaceLabels(hovered);
    for (const sMark& mark : m_marks)
        DrawBodyMark(mark, IsHighlighted(mark, hovered));

    engine.SetColour(kOrange);
    engine.SetTextureImage(nullptr);
    // An index of -1 matches no entry, so without a selected orbit all are drawn at 0.2 of their
    // own alpha.
    for (uint32_t i = 0; i < m_orbits.Count(); ++i) {
        const sOrbit& orbit = m_orbits[i];
        engine.SetAlpha(orbit.alpha * (int32_t(i) == m_selected_orbit ? kSelectedOrbitAlpha : kOrbitAlpha));
        engine.DrawCircle(orbit.x, orbit.y, orbit.radius);
    }
    for (uint32_t i = 0; i < m_orbit_tangents.Count(); ++i) {
        const sOrbitTangent& tangent = m_orbit_tangents[i];
        engine.SetAlpha(tangent.alpha * (int32_t(i) == m_selected_tangent ? kSelectedOrbitAlpha : kOrbitAlpha));
        // Half the line's length. The body may be far off the screen, and its distance from the
        // centre plus the radius is enough to cross the view, so this reaches past it on both
        // sides.
        const float h = (2 * std::sqrt(tangent.x * tangent.x + tangent.y * tangent.y) + radius) * kTangentReach;
        engine.DrawLine(tangent.x - h * tangent.tx, tangent.y - h * tangent.ty, tangent.x + h * tangent.tx,
                        tangent.y + h * tangent.ty, 1, 1);
    }
    LineStyle(kLines);
    DrawRoutes();
    for (const sAxisLine& line : m_axis_lines) {
        engine.SetAlpha(line.alpha);
        engine.DrawLine(line.x1, line.y1, line.x2, line.y2, 1, 1);
    }
    LineStyle(kLines);
    engine.SetAlpha(1);
    engine.SetColour(kRed);
    const icShip* ship = PlayerShip();
    // The ship's icon appears only while the map shows the system that the ship is in.
    if (ship && m_p_system && ship->World() == m_p_system) {
        const std::array<float, 2> s = ScreenPoint(ship->Position());
        BeginSprites(TX_Sprites, false);
        AddSprite(s[0], s[1], kShipSprite);
        engine.End();
    }
    DrawPlannedRoute();
    DrawMarkedContacts();
}

// The ordinary system view shows only routes that lead to another world. While a jump destination
// is being chosen, routes within the system show too, and the chosen one is bright. The viewed
// system must be set if any pair has a destination outside it.
void icHUDStarmap::DrawRoutes() const {
    FcGraphicsEngine& engine = Engine();
    const sDestination* chosen = m_view == MV_JumpDestination && m_destination < m_destinations.Count()
                                     ? &m_destinations[m_destination]
                                     : nullptr;
    engine.SetColour(kOrange);
    engine.SetTextureImage(nullptr);
    for (const sRoutePair& pair : m_route_pairs) {
        if (!pair.point || !pair.destination || !pair.point->IsVisibleOnMap() || !pair.destination->IsVisibleOnMap())
            continue;
        float alpha = kRouteAlpha;
        if (m_view == MV_JumpDestination) {
            // A route can be listed from either end, so the chosen one is matched in both
            // directions.
            const bool bright = chosen && ((pair.point == m_p_jump_point && pair.destination == chosen->destination) ||
                                           (pair.destination == m_p_jump_point && pair.point == chosen->destination));
            alpha = bright ? 1 : kRouteAlpha;
        } else if (pair.point->World() == pair.destination->World()) {
            continue;
        }
        // Routes that touch the planned route are left out, so that their orange does not mix with
        // its red.
        if (IsOnPlannedRoute(*pair.point) || IsOnPlannedRoute(*pair.destination))
            continue;
        const std::array<float, 2> from = ScreenPoint(pair.point->Position());
        const std::array<float, 2> to =
            pair.destination->World() == m_p_system
                ? ScreenPoint(pair.destination->Position())
                : OffSystemPoint(*m_p_system, FCast<icSolarSystem>(pair.destination->World()));
        engine.SetAlpha(alpha);
        engine.DrawLine(from[0], from[1], to[0], to[1], 1, 1);
    }
}

// Walks the route as legs, the first from the player's ship and each later one from the element
// before. The route must hold no null element.
void icHUDStarmap::DrawPlannedRoute() const {
    const iiSim* previous = PlayerShip();
    if (m_planned_route.IsEmpty() || !previous || !m_p_system)
        return;
    FcGraphicsEngine& engine = Engine();
    LineStyle(kPlannedRouteLine);
    engine.SetColour(kRed);
    engine.SetAlpha(1);
    engine.SetTextureImage(nullptr);
    for (const iiSim* element : m_planned_route) {
        // Say the ship and the first element are in another system, the next two in this one and
        // the last in a third. The first leg is not drawn, the second comes in from off the
        // screen, the third joins two points and the fourth goes out again. The previous element
        // advances even after a leg that is not drawn, or later legs would start from the wrong
        // place.
        const bool here = element->World() == m_p_system;
        const bool came_from_here = previous->World() == m_p_system;
        if (here && !came_from_here) {
            const std::array<float, 2> from = OffSystemPoint(*m_p_system, SystemOf(previous));
            const std::array<float, 2> to = ScreenPoint(element->Position());
            engine.DrawLine(from[0], from[1], to[0], to[1], 1, 1);
        } else if (here && came_from_here) {
            const std::array<float, 2> from = ScreenPoint(previous->Position());
            const std::array<float, 2> to = ScreenPoint(element->Position());
            engine.DrawLine(from[0], from[1], to[0], to[1], 1, 1);
        } else if (came_from_here) {
            const std::array<float, 2> from = ScreenPoint(previous->Position());
            const std::array<float, 2> to = OffSystemPoint(*m_p_system, SystemOf(element));
            engine.DrawLine(from[0], from[1], to[0], to[1], 1, 1);
        }
        previous = element;
    }
}

// Puts turning arrows round the contacts in the viewed system that are of the two sensor types
// named above. It sets no colour of its own; DrawSystemView has set red before the call.
void icHUDStarmap::DrawMarkedContacts() const {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    if (!contacts || !m_p_system)
        return;
    FcGraphicsEngine& engine = Engine();
    engine.SetAlpha(1);
    // One turn takes 3 s, and dropping the whole turns keeps the angle below a full circle: at 4
    // s, 1.33 turns leave 0.33, or about 2.1 radians.
    const float turn = MapSeconds() / kArrowTurnSeconds;
    const float angle = (turn - std::floor(turn)) * 2 * std::numbers::pi_v<float>;
    for (uint32_t i = 0; i < contacts->Count(); ++i) {
        // The contact's sim is looked up anew on each frame, and one that is not found is passed
        // over.
        const iiSim* sim = FFind<iiSim>(contacts->Contact(i).sim);
        if (!sim || sim->World() != m_p_system)
            continue;
        const uint32_t type = uint32_t(sim->SensorType());
        if (type != kSensorStation && type != kSensorGeography)
            continue;
        const std::array<float, 2> p = ScreenPoint(sim->Position());
        DrawFourArrows(p[0], p[1], angle, kArrowDistance, false);
    }
}

// A null selection, level or hovered body matches nothing, because a mark always has a body.
// PlaceLabels and DrawBodyMark must be given the same answer in a frame, or a label would be
// placed by one rule and drawn by another.
bool icHUDStarmap::IsHighlighted(const sMark& mark, const icGeography* hovered) const {
    return mark.body == SelectedBody() || mark.body == m_p_level || mark.body == hovered;
}

namespace {

/// A body close to its parent on the screen fades out, and its label before its icon.
float LabelAlpha(const icHUDStarmap::sMark& mark, bool highlighted) {
    const float dist = std::sqrt(mark.offset_x * mark.offset_x + mark.offset_y * mark.offset_y);
    // At 47.5 pixels this is 12.5 / 25 = 0.5. At 33 it is 0, while the icon still has 6 / 23,
    // about a quarter.
    return highlighted ? 1.0f : std::clamp((dist - kLabelHidden) / kLabelFade, 0.0f, 1.0f);
}

}  // namespace

void icHUDStarmap::PlaceLabels(const icGeography* hovered) {
    // The highlighted bodies' labels keep their places, and the others give way below them and each other, so
    // that bodies close together (a Lagrange point and its destination) are still read apart.
    std::vector<FcRect<float>> placed;
    // Highlighted marks go first and so get the upper places. Within a pass, the order of the
    // marks decides.
    for (const bool highlighted_pass : {true, false}) {
        for (sMark& mark : m_marks) {
            const bool highlighted = IsHighlighted(mark, hovered);
            if (highlighted != highlighted_pass)
                continue;
            // Set ahead of the test below, so that a mark whose label is invisible has a place
            // too, though it takes no room from others.
            mark.label_y = mark.y + kLabelDrop;
            if (LabelAlpha(mark, highlighted) <= 0)
                continue;
            float width = 0, height = 0;
            // The full name is measured. Drawing may shorten it for the menu's rings, which only
            // leaves more space between labels.
            MeasureText(F_Small, Localised(mark.body->Name()), width, height);
            FcRect<float> label{mark.x - width / 2, mark.label_y, mark.x + width / 2, mark.label_y + height};
            // Each move goes down to the bottom of a label already placed, so the search ends.
            for (bool moved = true; moved;) {
                // After a move the whole list is gone through again, since the new place may cover
                // a label that was already passed.
                moved = false;
                for (const FcRect<float>& other : placed) {
                    // The comparisons are strict, so labels that just touch do not overlap. With
                    // one placed from 100 to 112, a label of the same height starting at 105 moves
                    // to 112 and no longer meets it.
                    if (label.left < other.right && other.left < label.right && label.top < other.bottom &&
                        other.top < label.bottom) {
                        label.top = other.bottom;
                        label.bottom = other.bottom + height;
                        moved = true;
                    }
                }
            }
            mark.label_y = label.top;
            placed.push_back(label);
        }
    }
}

void icHUDStarmap::DrawBodyMark(const sMark& mark, bool highlighted) const {
    FcGraphicsEngine& engine = Engine();
    const float dist = std::sqrt(mark.offset_x * mark.offset_x + mark.offset_y * mark.offset_y);
    float icon_alpha = 1;
    const float label_alpha = LabelAlpha(mark, highlighted);
    uint32_t style = S_Bright;
    if (!highlighted) {
        style = S_Dim;
        icon_alpha = std::clamp((dist - kIconHidden) / kIconFade, 0.0f, 1.0f);
    }
    const FcColour colour = IsOnPlannedRoute(*mark.body) ? kRed : kOrange;
    if (icon_alpha > 0) {
        engine.SetColour(colour);
        engine.SetAlpha(icon_alpha);
        // A body without an icon sprite gets none, but the highlight is still drawn if it applies.
        if (const uint32_t icon = SimIconSprite(*mark.body)) {
            BeginSprites(TX_Sprites, false);
            AddSprite(mark.x, mark.y, icon);
            engine.End();
        }
        if (highlighted) {
            BeginSprites(TX_Sprites, false);
            AddSprite(mark.x, mark.y, kHighlightSprite);
            engine.End();
        }
    }
    if (label_alpha > 0) {
        engine.SetAlpha(1);
        // The label fades by darkening its colour while the alpha stays at 1; the icon above fades
        // through its alpha.
        engine.SetColour(colour * label_alpha);
        DrawText(F_Small, style, mark.x, mark.label_y,
                 ClearOfMenuRings(Localised(mark.body->Name()), mark.x, mark.label_y), H_Centre, V_Top);
    }
}

FcString icHUDStarmap::ClearOfMenuRings(const FcString& text, float x, float y) const {
    // The menu's rings stand about the screen's centre, where the map's view is centred too.
    if (!m_p_hud || !m_p_hud->IsMenuOpen() || !ShowsMenuReticle())
        return text;
    // Measured with the same font and alignment as the callers' DrawText, so the box is the one
    // that will be covered. Text that fits in the room is returned unchanged.
    const FcRect<float> box = TextBox(F_Small, x, y, text, H_Centre, V_Top);
    const float width = box.right - box.left;
    const float room = icHUDMenuReticle::RoomInsideRings((box.left + box.right) / 2, box.top, box.bottom, width);
    return room < width ? FitText(F_Small, text, room) : text;
}
