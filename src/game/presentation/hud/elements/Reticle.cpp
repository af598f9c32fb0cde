#include "game/presentation/hud/elements/Reticle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <tuple>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/WeaponLink.h"

ZELK_REGISTER(icHUDReticle);

namespace {

constexpr uint32_t kRing = 90;
constexpr uint32_t kWedge = 95;  ///< A quarter of the ring's area, whose hot spot is the centre.
constexpr uint32_t kThrottleMarker = 19;
constexpr uint32_t kSubTargetMarker = 3;
constexpr uint32_t kPointer = 35;
constexpr uint32_t kCentreMarker = 92;
constexpr uint32_t kCentreNavigationMarker = 94;
constexpr uint32_t kCentreSpinningMarker = 93;
constexpr uint32_t kUnknownIcon = 49;
constexpr uint32_t kUnknownFrame = 48;
constexpr uint32_t kWaypointIcon = 47;
constexpr uint32_t kLagrangeIcon = 60;
constexpr uint32_t kNavigationFrame = 46;
constexpr uint32_t kHostileEdgeMarker = 45;
constexpr uint32_t kFriendlyEdgeMarker = 44;
constexpr uint32_t kFriendlyDisposition = 3;  ///< Dispositions from this one up are friends.
constexpr float kHullAlpha = 0.65f;
constexpr float kClosingScale = 0.0002f;  ///< Per metre a second: a quarter turn a second at 5000 m/s.
constexpr float kSpeedTextX = -100;
constexpr float kOutOfRangeFlash = 1.4f;  ///< Seconds.
constexpr float kArrowsInArc = 20;
constexpr float kArrowsSeeking = 30;
constexpr float kArrowTurnMilliseconds = 3000;
constexpr float kNameCaptionX = 14;
constexpr float kNameCaptionY = -4;
constexpr float kNameClearance = 4;            ///< Between the readout's name and a panel beyond it.
constexpr float kReadoutClearance = 2;         ///< Between the readout and a mark of the target that it moves from.
constexpr float kMostEdgeSlideRadians = 0.2f;  ///< How far a marker at the edge slides aside, as seen from the centre.
constexpr uint32_t kSensorCraft = 1;           ///< The sensor types aimed at: craft and the like.
constexpr uint32_t kSensorInert = 2;
const FcColour kPureRed{1, 0, 0};

/// How the reticle lays itself out round the screen's centre, in pixels unless said otherwise.
struct sReticleLayout {
    /// The gauges are wedges of a quarter of the ring: the hull fills the whole quarter on the right, speeds fill
    /// half of one on the left, above for ahead and below for astern.
    float quarter_degrees = 90;
    float half_quarter_degrees = 45;
    /// The speed gauge brightens from its least with the speed; the LDS gauge likewise.
    float speed_least_alpha = 0.3f;
    float speed_alpha_span = 0.4f;
    float lds_least_alpha = 0.4f;
    float lds_alpha_span = 0.6f;
    /// A sprite turned by the marker's angle reads a quarter turn over the gauge's full range.
    float marker_turn = kPi / 4;
    /// The pointer to a target off the reticle sits this far inside the ring.
    float pointer_inset = 10;
    /// The captions hold this many characters of the small font, enough for the names of the act's ships and
    /// stations; a longer name is shortened.
    float caption_characters = 16;
    /// The target readout: its hull bar starts above the first line, the text stands clear of the bar, and the
    /// name and the LDS speed stand after four characters (the hull's "100" and a space, the LDS sign).
    float readout_bar_rise = 4;
    float readout_text_indent = 9;
    float readout_name_characters = 4;
    float readout_lds_characters = 4;
    /// The range is in the larger font, whose digits stand a pixel further left to line up.
    float readout_range_nudge = 1;
};
constexpr sReticleLayout kLayout;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

void BeginSprites(uint32_t texture, bool linear) {
    FcGraphicsEngine& engine = Engine();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(iiHUDElement::m_textures[texture]);
    engine.SetTextureFilter(linear ? FcGraphicsEngine::TF_Linear : FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
}

void AddSpriteAlone(float x, float y, uint32_t sprite, uint32_t texture, bool linear, float angle = 0) {
    BeginSprites(texture, linear);
    iiHUDElement::AddSprite(x, y, sprite, 0, angle);
    Engine().End();
}

/// A point turned about the origin as sprites are turned about their hot spots.
std::pair<float, float> Turned(float x, float y, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {x * c + y * s, -x * s + y * c};
}

/// A wedge of the ring's quarter from the centre, opening from the left by `degrees` (up to 90) upward; the
/// mirrors put it on the right or below. The texture keeps its place, so the ring's image is cut, not turned.
void AddWedge(float degrees, bool mirror_x, bool mirror_y) {
    const iiHUDElement::sSprite& sprite = iiHUDElement::m_sprites[kWedge];
    const float side = sprite.width;
    const float u_per_pixel = (sprite.right - sprite.left) / sprite.width;
    const float v_per_pixel = (sprite.bottom - sprite.top) / sprite.height;
    FcGraphicsEngine& engine = Engine();
    const auto vertex = [&](float x, float y) {
        engine.SetTexCoord(sprite.right + x * u_per_pixel, sprite.bottom + y * v_per_pixel);
        engine.AddVertex(mirror_x ? -x : x, mirror_y ? -y : y, iiHUDElement::kDepth);
    };
    // The far corners lie on the quarter's square: along its left side up to 45 degrees, then along its top.
    const auto edge = [&](float angle) -> std::pair<float, float> {
        if (angle <= kLayout.half_quarter_degrees)
            return {-side, -side * std::tan(angle * kPi / 180)};
        return {-side + side * std::tan((angle - kLayout.half_quarter_degrees) * kPi / 180), -side};
    };
    degrees = std::clamp(degrees, 0.0f, kLayout.quarter_degrees);
    if (degrees <= 0)
        return;
    const auto [x1, y1] = edge(std::min(degrees, kLayout.half_quarter_degrees));
    vertex(0, 0);
    vertex(-side, 0);
    vertex(x1, y1);
    if (degrees > kLayout.half_quarter_degrees) {
        const auto [x2, y2] = edge(degrees);
        vertex(0, 0);
        vertex(-side, -side);
        vertex(x2, y2);
    }
}

bool IsNavigation(uint32_t type) {
    return type == iiSim::T_Waypoint || type == iiSim::T_LagrangePoint;
}

uint32_t Disposition(const icHUD::sContact& record) {
    return record.m_p_contact ? record.m_p_contact->feeling : 0;
}

}  // namespace

icHUDReticle::icHUDReticle()
    : m_name_caption(F_Small, kLayout.caption_characters * m_fonts[F_Small].advance),
      m_destination_caption(F_Small, kLayout.caption_characters * m_fonts[F_Small].advance) {
    m_mode_mask = kShownInEveryFlight;
    m_name_caption.Restart();
    m_destination_caption.Restart();
    m_lds_text = FcLocalisedText::Instance().Field("hud_lds");
    m_icons = {{
        {-0.125f, 70, 21, kOrange, 11},
        {-0.1875f, 70, 22, kOrange, 11},
        {-0.25f, 70, 23, kOrange, 11},
        {-0.3125f, 70, 24, kOrange, 11},
        {-0.125f, 30, 25, kGreen, 11},
        {-0.375f, 30, 27, kOrange, 13},
        {0.125f, 30, 30, kGreen, 11},
        {1.0f, 30, 62, kOrange, 9},
        {0.875f, 30, 63, kOrange, 9},
        {0.75f, 30, 64, kOrange, 9},
        {0.375f, 30, 78, kRed, 9},
        {1.125f, 30, 86, kGreen, 9},
        {1.125f, 30, 87, kGreen, 9},
        {1.25f, 30, 88, kGreen, 13},
        {1.25f, 30, 89, kGreen, 13},
    }};
}

FcString icHUDReticle::FormatRange(double metres) {
    // Metres below a kilometre, kilometres to a tenth below a thousand of them, and whole kilometres beyond, their
    // digits grouped in threes.
    constexpr double kMetresPerKilometre = 1000;
    constexpr double kTenthsBelowKilometres = 1000;
    constexpr size_t kDigitGroup = 3;
    if (metres < kMetresPerKilometre)
        return FcString::Formatted("%.1fm", metres);
    const double kilometres = metres / kMetresPerKilometre;
    if (kilometres < kTenthsBelowKilometres)
        return FcString::Formatted("%.1fkm", kilometres);
    char digits[1024];
    std::snprintf(digits, sizeof(digits), "%.0f", kilometres);
    const std::string_view plain(digits);
    FcString grouped;
    const size_t lead = plain.size() % kDigitGroup == 0 ? kDigitGroup : plain.size() % kDigitGroup;
    grouped += FcString(std::string(plain.substr(0, lead)).c_str());
    for (size_t i = lead; i < plain.size(); i += kDigitGroup)
        grouped += FcString(("," + std::string(plain.substr(i, kDigitGroup))).c_str());
    return grouped + "km";
}

FcString icHUDReticle::FormatSpeed(float metres_per_second) {
    return FcString::Formatted("%+04dm/s", std::clamp(FTruncate(metres_per_second), -kFastestShown, kFastestShown));
}

float icHUDReticle::SpeedFraction(float speed, float top_speed, bool& in_range) {
    const float f = ReadoutFraction(speed, top_speed);
    in_range = f >= -kSpeedInRange && f <= kSpeedInRange;
    return std::clamp(f, -1.0f, 1.0f);
}

float icHUDReticle::LDSFraction(float speed, float maximum) {
    return std::clamp(FiniteOrZero(std::log(speed - kLDSFloor) / std::log(maximum - kLDSFloor)), 0.0f, 1.0f);
}

FcVector icHUDReticle::AveragedAim() const {
    FcVector sum;
    for (const FcVector& sample : m_aim_history)
        sum = sum + sample;
    return sum * m_aim_weight;
}

void icHUDReticle::Update() {
    m_world_to_screen = Engine().WorldToScreen();
}

void icHUDReticle::Draw() {
    if (!m_p_hud || m_p_hud->IsMenuOpen())
        return;
    const icHUD::sContact* target = m_p_hud->Target();
    if (m_new_target) {
        m_new_target = false;
        m_name_caption.SetText(target && target->m_p_sim ? target->m_name : FcString());
    }
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icShip* ship = pilot ? pilot->Ship() : nullptr;
    FcGraphicsEngine& engine = Engine();
    engine.Push(FcGraphicsEngine::kStateAll);
    engine.ConcatenateTransform(FcMatrix4x4::FromTranslation({m_p_hud->Width() / 2, m_p_hud->Height() / 2, 0}));
    DrawReticle(ship, pilot, FnTimeWin32::GameDeltaTimeSeconds());
    engine.Pop();
}

void icHUDReticle::DrawReticle(const icShip* ship, const icPlayerPilot* pilot, float frame_seconds) {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    AddSpriteAlone(0, 0, kRing, TX_Reticle, true);
    DrawHullArc();
    if (ship) {
        const icLDSDrive* lds = ship->LDSDrive();
        if (lds && lds->State() == icLDSDrive::Running)
            DrawLDSSpeedGauge(*ship);
        else
            DrawSpeedGauge(*ship, pilot);
    }
    if (const icHUD::sContact* target = m_p_hud->Target(); target && target->m_p_sim)
        DrawTargetParts(*target, ship, pilot, frame_seconds);
    UpdateStatusIcons(ship, pilot, frame_seconds);
}

void icHUDReticle::DrawHullArc() const {
    const float hull = m_p_hud->Hull();
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(StatusColour(hull));
    engine.SetAlpha(kHullAlpha);
    BeginSprites(TX_Reticle, true);
    // On the right of the ring, rising from three o'clock to the top as the hull fills.
    AddWedge(std::clamp(FiniteOrZero(hull), 0.0f, 1.0f) * kLayout.quarter_degrees, true, false);
    engine.End();
}

void icHUDReticle::DrawSpeedGauge(const icShip& ship, const icPlayerPilot* pilot) const {
    FcGraphicsEngine& engine = Engine();
    const float speed = FDotProduct(ship.Velocity(), ship.OrientationMatrix().Row(2));
    const float top_speed = ship.BaseSpeed().z;
    bool in_range = true;
    const float f = SpeedFraction(speed, top_speed, in_range);
    engine.SetAlpha(std::abs(f) * kLayout.speed_alpha_span + kLayout.speed_least_alpha);
    engine.SetColour(in_range || FractionalPart(GameSeconds() / kOutOfRangeFlash) <= 0.5f ? kOrange : kPureRed);
    BeginSprites(TX_Reticle, true);
    AddWedge(std::abs(f) * kLayout.half_quarter_degrees, false, f < 0);
    engine.End();
    engine.SetAlpha(1);
    DrawText(F_Small, S_Bright, kSpeedTextX, 0, FormatSpeed(speed), H_Right, V_Centre);

    // The throttle's marker, while the player flies the ship.
    if (!pilot || pilot->Ship() != &ship || ship.AIPilot())
        return;
    engine.SetColour(kOrange);
    float value = 0;
    const icLDSDrive* lds = ship.LDSDrive();
    if (lds && lds->State() == icLDSDrive::WarmingUp) {
        engine.SetColour(kGreen);
        value = top_speed;
    } else {
        const iiPilot::sYoke& yoke = pilot->Yoke();
        if (std::abs(yoke.lateral.z) >= kTolerance) {
            engine.SetColour(kPureRed);
            value = yoke.lateral.z > 0 ? top_speed : -top_speed;
        } else {
            value = top_speed * yoke.throttle;
        }
    }
    const float marker = std::clamp(ReadoutFraction(value, top_speed), -1.0f, 1.0f);
    const float angle = -marker * kLayout.marker_turn;
    const auto [x, y] = Turned(-kMarkerRadius, 0, angle);
    AddSpriteAlone(x, y, kThrottleMarker, TX_Sprites, true, angle);
}

void icHUDReticle::DrawLDSSpeedGauge(const icShip& ship) const {
    const icLDSDrive& lds = *ship.LDSDrive();
    FcGraphicsEngine& engine = Engine();
    const float f = LDSFraction(lds.Speed(), lds.MaximumSpeed());
    engine.SetColour(kGreen);
    engine.SetAlpha(f * kLayout.lds_alpha_span + kLayout.lds_least_alpha);
    BeginSprites(TX_Reticle, true);
    AddWedge((1 - f) * kLayout.half_quarter_degrees, false, false);
    engine.End();
    const float target = LDSFraction(lds.TargetSpeed(), lds.MaximumSpeed());
    engine.SetAlpha(1);
    const float angle = (-1 - target) * kLayout.marker_turn;
    const auto [x, y] = Turned(-kMarkerRadius, 0, angle);
    AddSpriteAlone(x, y, kThrottleMarker, TX_Sprites, true, angle);
}

void icHUDReticle::DrawTargetParts(const icHUD::sContact& record, const icShip* ship, const icPlayerPilot* pilot,
                                   float frame_seconds) {
    const float half_width = m_p_hud->Width() / 2;
    const float half_height = m_p_hud->Height() / 2;
    const float dx = record.m_screen.x - half_width;
    const float dy = record.m_screen.y - half_height;

    FcVector sample;
    bool in_range = false;
    bool in_arc = false;
    const uint32_t sensor_type = uint32_t(record.m_p_sim->SensorType());
    if (ship && pilot && (sensor_type == kSensorCraft || sensor_type == kSensorInert)) {
        const FcObject* aimed = m_p_hud->SubTarget();
        if (!FindAimPoint(*pilot, *ship, aimed ? *aimed : *record.m_p_sim, sample, in_range, in_arc)) {
            sample = {};
            in_range = in_arc = false;
        }
    }
    // Frames without an aim point count as the origin, so the arrows drift for a few frames once it is lost.
    m_aim_history[m_aim_index] = sample;
    m_aim_index = (m_aim_index + 1) % kAimSamples;
    FcVector aim = AveragedAim();
    const bool aim_on_screen = ProjectAimPoint(aim);

    FcGraphicsEngine& engine = Engine();
    engine.SetColour(record.m_colour);
    if (m_p_hud->SubTarget() && m_p_hud->IsSubTargetOnScreen())
        DrawSubTargetMarker(m_p_hud->SubTargetScreen().x - half_width, m_p_hud->SubTargetScreen().y - half_height);

    bool caption = false;
    const bool central = record.m_on_screen && dx * dx + dy * dy <= kCentralRadius * kCentralRadius;
    if (central) {
        DrawCentreTargetMarker(record, ship, frame_seconds);
        engine.SetColour(record.m_colour);
        if (record.m_unknown)
            AddSpriteAlone(dx, dy, kUnknownIcon, TX_Sprites, true);
        else if (record.m_type == iiSim::T_Waypoint)
            AddSpriteAlone(dx, dy, kWaypointIcon, TX_Sprites, false);
        else if (record.m_type == iiSim::T_LagrangePoint)
            AddSpriteAlone(dx, dy, kLagrangeIcon, TX_Sprites, false);
        caption = true;
    } else {
        DrawTargetPointer(dx, dy, record.m_screen.z < 0);
        DrawTargetMarker(record, dx, dy);
    }
    DrawTargetReadout(record, ship, kReadoutX, ReadoutClearOf(MarkBox(record, dx, dy, central)), caption);

    if (aim_on_screen) {
        const float x = aim.x - half_width;
        const float y = aim.y - half_height;
        engine.SetColour(record.m_colour);
        if (in_arc)
            DrawFourArrows(x, y, 0, kArrowsInArc, !in_range);
        else
            DrawFourArrows(x, y, 2 * kPi * FractionalPart(float(FnTimeWin32::GameTime()) / kArrowTurnMilliseconds),
                           kArrowsSeeking, !in_range);
    }
}

uint32_t icHUDReticle::MarkIcon(const icHUD::sContact& record) {
    if (record.m_unknown)
        return kUnknownIcon;
    if (record.m_type == iiSim::T_Waypoint)
        return kWaypointIcon;
    if (record.m_type == iiSim::T_LagrangePoint)
        return kLagrangeIcon;
    return 0;
}

std::optional<FcRect<float>> icHUDReticle::IconExtent(const icHUD::sContact& record) {
    const uint32_t icon = MarkIcon(record);
    if (icon == 0)
        return std::nullopt;
    // The icon and the frame drawn over it, about the target's place.
    FcRect<float> extent{0, 0, 0, 0};
    for (const uint32_t sprite : {icon, record.m_unknown ? kUnknownFrame : kNavigationFrame}) {
        const sSprite& s = m_sprites[sprite];
        extent = {std::min(extent.left, -s.hot_x), std::min(extent.top, -s.hot_y),
                  std::max(extent.right, s.width - s.hot_x), std::max(extent.bottom, s.height - s.hot_y)};
    }
    return extent;
}

FcRect<float> icHUDReticle::MarkerExtent(const icHUD::sContact& record) {
    if (const std::optional<FcRect<float>> icon = IconExtent(record))
        return *icon;
    const sSprite& s = m_sprites[Disposition(record) < kFriendlyDisposition ? kHostileEdgeMarker : kFriendlyEdgeMarker];
    return {-s.hot_x, -s.hot_y, s.width - s.hot_x, s.height - s.hot_y};
}

std::pair<float, float> icHUDReticle::EdgeClearOfPanels(float x, float y, const FcRect<float>& extent) const {
    // Towards a corner the edge runs under its panels. A marker just reaching one slides along its edge, away from
    // the corner, and keeps to the edge; one further in under the panels, or with no room along the edge for it,
    // as on the right at 640 by 480, comes in towards the centre on the line to the target until it is clear of
    // them, so that it still shows the way to turn.
    constexpr uint32_t kAllCorners = (1u << iiHUDBlockElement::C_Count) - 1;
    const float half_width = m_p_hud->Width() / 2;
    const float half_height = m_p_hud->Height() / 2;
    const auto clear = [&](float at_x, float at_y) {
        const FcRect<float> box{
            half_width + at_x + extent.left - kNameClearance, half_height + at_y + extent.top - kNameClearance,
            half_width + at_x + extent.right + kNameClearance, half_height + at_y + extent.bottom + kNameClearance};
        return m_p_hud->BlocksMeeting(kAllCorners, box).empty();
    };
    if (clear(x, y))
        return {x, y};

    const bool upright_edge = std::fabs(x) >= half_width;
    const float length = std::sqrt(x * x + y * y);
    const float most_slide = length * std::tan(kMostEdgeSlideRadians);
    for (float slide = 1; slide <= most_slide; ++slide) {
        // Away from the corner is towards the middle of the edge.
        const float along_x = upright_edge ? x : x - std::copysign(slide, x);
        const float along_y = upright_edge ? y - std::copysign(slide, y) : y;
        if (clear(along_x, along_y))
            return {along_x, along_y};
    }
    for (float inward = 1; inward < length; ++inward) {
        const float scale = (length - inward) / length;
        if (clear(x * scale, y * scale))
            return {x * scale, y * scale};
    }
    return {x, y};
}

float icHUDReticle::NameCaptionX(const icHUD::sContact& record) {
    // Beside an icon the name starts clear of its right edge, which lies further out than beside a ship's brackets.
    const std::optional<FcRect<float>> icon = IconExtent(record);
    return icon ? std::max(kNameCaptionX, icon->right + kNameClearance) : kNameCaptionX;
}

std::optional<FcRect<float>> icHUDReticle::MarkBox(const icHUD::sContact& record, float dx, float dy,
                                                   bool central) const {
    // Only a mark on the screen can meet the readout: one at the edge stands far beyond the ring.
    if (!record.m_on_screen)
        return std::nullopt;
    std::optional<FcRect<float>> box;
    const auto add = [&box](const FcRect<float>& part) {
        box = box ? FcRect<float>{std::min(box->left, part.left), std::min(box->top, part.top),
                                  std::max(box->right, part.right), std::max(box->bottom, part.bottom)}
                  : part;
    };
    if (const std::optional<FcRect<float>> icon = IconExtent(record))
        add({dx + icon->left, dy + icon->top, dx + icon->right, dy + icon->bottom});
    // Away from the centre the target's name stands beside its mark.
    if (!central && !m_name_caption.Text().IsEmpty()) {
        const float left = std::floor(dx) + NameCaptionX(record);
        const float top = std::floor(dy) + kNameCaptionY;
        const float width =
            std::min(float(m_name_caption.Text().Length()) * m_fonts[F_Small].advance, m_name_caption.BoxWidth());
        add({left, top, left + width, top + m_fonts[F_Small].line_height});
    }
    return box;
}

float icHUDReticle::ReadoutClearOf(const std::optional<FcRect<float>>& mark) const {
    if (!mark)
        return 0;
    const sFont& small = m_fonts[F_Small];
    const float height = ReadoutHeight();
    const float width =
        kLayout.readout_text_indent + (kLayout.readout_name_characters + kLayout.caption_characters) * small.advance;
    const FcRect<float> readout{kReadoutX, -height / 2, kReadoutX + width, height / 2};
    if (mark->right <= readout.left || mark->left >= readout.right || mark->bottom <= readout.top ||
        mark->top >= readout.bottom)
        return 0;
    // The readout keeps beside the ring, on the side of the mark nearer the centre's level.
    const float middle = (mark->top + mark->bottom) / 2;
    const float y =
        middle >= 0 ? mark->top - kReadoutClearance - height / 2 : mark->bottom + kReadoutClearance + height / 2;
    const float half_height = m_p_hud->Height() / 2;
    return std::clamp(y, -half_height + height / 2, half_height - height / 2);
}

float icHUDReticle::ReadoutHeight() const {
    return 2 * m_fonts[F_Small].line_height + m_fonts[F_Medium].line_height;
}

void icHUDReticle::DrawCentreTargetMarker(const icHUD::sContact& record, const icShip* ship, float frame_seconds) {
    FcGraphicsEngine& engine = Engine();
    engine.SetAlpha(1);
    if (!record.m_unknown && (IsNavigation(record.m_type) || Disposition(record) >= kFriendlyDisposition)) {
        BeginSprites(TX_Reticle, true);
        AddMirroredSprite(0, 0, IsNavigation(record.m_type) ? kCentreNavigationMarker : kCentreMarker);
        engine.End();
        return;
    }
    // Spins with the rate at which the target closes: a quarter turn a second at 5000 m/s.
    if (ship && record.m_p_contact) {
        FcVector direction = record.m_p_contact->offset;
        if (const float length = direction.Length(); length > 0)
            direction = direction / length;
        const float closing =
            std::clamp((FDotProduct(direction, ship->Velocity()) - FDotProduct(direction, record.m_p_sim->Velocity())) *
                           kClosingScale,
                       -1.0f, 1.0f);
        m_spin -= closing * frame_seconds * kPi / 2;
    }
    BeginSprites(TX_Reticle, true);
    for (int32_t k = 0; k < 4; ++k)
        AddSprite(0, 0, kCentreSpinningMarker, 0, m_spin + float(k) * kPi / 2);
    engine.End();
}

void icHUDReticle::DrawTargetPointer(float dx, float dy, bool behind) const {
    const float px = behind ? -dx : dx;
    const float py = behind ? -dy : dy;
    const float angle = std::atan2(-py, px);
    const auto [x, y] = Turned(kRingRadius - kLayout.pointer_inset, 0, angle);
    AddSpriteAlone(x, y, kPointer, TX_Sprites, true, angle);
}

void icHUDReticle::DrawTargetMarker(const icHUD::sContact& record, float dx, float dy) {
    const float half_width = m_p_hud->Width() / 2;
    const float half_height = m_p_hud->Height() / 2;
    float x = dx;
    float y = dy;
    if (!record.m_on_screen) {
        // Off screen the marker stands on the screen's edge, in the target's direction.
        const float sign = record.m_screen.z < 0 ? -1.0f : 1.0f;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float scale = length > 0 ? std::numbers::sqrt2_v<float> * half_width / length : 0;
        x = std::clamp(sign * dx * scale, -half_width, half_width);
        y = std::clamp(sign * dy * scale, -half_height, half_height);
        std::tie(x, y) = EdgeClearOfPanels(x, y, MarkerExtent(record));
    } else {
        m_name_caption.DrawBacked(S_Normal, std::floor(dx) + NameCaptionX(record), std::floor(dy) + kNameCaptionY);
    }
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(record.m_colour);
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, true);
    if (record.m_unknown) {
        AddSprite(x, y, kUnknownIcon);
        AddSprite(x, y, kUnknownFrame);
    } else if (record.m_type == iiSim::T_Waypoint) {
        AddSprite(x, y, kWaypointIcon);
        AddSprite(x, y, kNavigationFrame);
    } else if (record.m_type == iiSim::T_LagrangePoint) {
        AddSprite(x, y, kLagrangeIcon);
        AddSprite(x, y, kNavigationFrame);
    } else if (!record.m_on_screen) {
        AddSprite(x, y, Disposition(record) < kFriendlyDisposition ? kHostileEdgeMarker : kFriendlyEdgeMarker);
    }
    engine.End();
}

void icHUDReticle::DrawSubTargetMarker(float x, float y) const {
    AddSpriteAlone(x, y, kSubTargetMarker, TX_Sprites, false);
}

void icHUDReticle::DrawTargetReadout(const icHUD::sContact& record, const icShip* ship, float x, float y,
                                     bool caption) {
    // The words and figures stand on backings, so that a marker or an icon that the target's place puts under the
    // readout is not read into them; the hull bar comes after them, so that no backing cuts into it.
    const sFont& small = m_fonts[F_Small];
    const float height = ReadoutHeight();
    const float x0 = std::floor(x);
    const float y0 = std::floor(y - height / 2);
    float text_x = x0;
    float name_x = x0;
    FcGraphicsEngine& engine = Engine();
    const bool has_hull = record.m_p_sim->MaxHitPoints() > 0 && !record.m_unknown;
    const float hull = m_p_hud->TargetHull();
    if (has_hull) {
        engine.SetColour(StatusColour(hull));
        text_x = x0 + kLayout.readout_text_indent;
        DrawBackedText(F_Small, S_Bright, text_x, y0, FcString::Formatted("%03d", m_p_hud->TargetHullPercent()));
        name_x = text_x + kLayout.readout_name_characters * small.advance;
    }
    DrawReadoutLines(record, ship, text_x, name_x, y0, caption);
    if (has_hull) {
        engine.SetColour(StatusColour(hull));
        DrawVerticalSegmentBar(x0, y0 - kLayout.readout_bar_rise, height, hull);
    }
}

float icHUDReticle::NameRoom(float x, float y) const {
    // On a narrow display the panels of the right-hand corners come in as far as the readout, the shields' at
    // 640 by 480: the name then ends short of the first that it would run into.
    constexpr uint32_t kRightCorners = (1u << iiHUDBlockElement::C_TopRight) | (1u << iiHUDBlockElement::C_BottomRight);
    const float room = m_name_caption.BoxWidth();
    const float left = m_p_hud->Width() / 2 + x;
    const float top = m_p_hud->Height() / 2 + y;
    const FcRect<float> box{left, top, left + room, top + m_fonts[F_Small].line_height};
    float right = box.right;
    for (const FcRect<float>& panel : m_p_hud->BlocksMeeting(kRightCorners, box))
        right = std::min(right, panel.left - kNameClearance);
    return std::max(0.0f, right - left);
}

void icHUDReticle::DrawReadoutLines(const icHUD::sContact& record, const icShip* ship, float text_x, float name_x,
                                    float y0, bool caption) {
    const sFont& small = m_fonts[F_Small];
    const sFont& medium = m_fonts[F_Medium];
    Engine().SetColour(record.m_colour);
    if (caption)
        DrawBackedText(F_Small, S_Bright, name_x, y0, FitText(F_Small, m_name_caption.Text(), NameRoom(name_x, y0)));
    const float y1 = y0 + small.line_height;
    if (!ship || record.m_p_sim->World() != ship->World()) {
        DrawBackedText(F_Medium, S_Bright, text_x, y1, m_contact_texts[CT_OutsystemRange]);
        return;
    }
    DrawBackedText(F_Medium, S_Bright, text_x - kLayout.readout_range_nudge, y1, FormatRange(record.m_distance));
    const float y2 = y1 + medium.line_height;
    float speed_x = text_x;
    if (record.m_p_ship && record.m_p_ship->LDSDrive() && record.m_p_ship->LDSDrive()->State() == icLDSDrive::Running) {
        DrawBackedText(F_Small, S_Bright, text_x, y2, m_lds_text);
        speed_x = text_x + kLayout.readout_lds_characters * small.advance;
    }
    const float speed = record.m_p_sim->Velocity().Length();
    if (speed > 0) {
        const FcString distance = FormatDistance(speed);
        const bool thousands = distance.Length() > 0 && distance.CString()[distance.Length() - 1] == 'k';
        DrawBackedText(F_Small, S_Bright, speed_x, y2, distance + (thousands ? "m/s" : "/s"));
    }
}

bool icHUDReticle::FindAimPoint(const icPlayerPilot& pilot, const icShip& ship, const FcObject& target, FcVector& aim,
                                bool& in_range, bool& in_arc) {
    const int32_t index = pilot.CurrentWeaponIndex();
    if (index < 0 || uint32_t(index) >= pilot.Weapons().Count())
        return false;
    const FcObject* selected = FFind<FcObject>(pilot.Weapons()[uint32_t(index)]);
    const iiGun* gun = FCast<iiGun>(selected);
    if (const auto* link = FCast<icWeaponLink>(selected))
        gun = link->WeaponCount() > 0 ? FCast<iiGun>(link->Weapon(0)) : nullptr;
    if (!gun)
        return false;
    FcVector position;
    FcVector velocity;
    gun->FindLocalTarget(&target, position, velocity);
    const float distance_squared = position.LengthSquared();
    if (distance_squared > kFarthestAim * kFarthestAim)
        return false;
    in_range = distance_squared <= gun->Range() * gun->Range();
    float speed = gun->MuzzleSpeed();
    const FcVector lead = iiGun::FindAimPoint(position, velocity, speed);
    in_arc = in_range && pilot.AimAssist() && iiGun::IsInFireArc(lead, gun->HorizontalArc(), gun->VerticalArc());
    FcDoubleVector muzzle;
    FcUnitQuaternion orientation;
    gun->FindWorldMuzzle(muzzle, orientation);
    const FcDoubleVector origin = ship.World() ? ship.World()->GraphicsFocus() : FcDoubleVector{};
    aim = FcVector(muzzle + FcDoubleVector(orientation.Rotate(lead)) - origin);
    return true;
}

bool icHUDReticle::ProjectAimPoint(FcVector& point) const {
    FcGraphicsEngine& engine = Engine();
    engine.Push(FcGraphicsEngine::kStateAll);
    bool on_screen = false;
    if (icDirector* director = icDirector::Instance()) {
        director->Apply(director->Camera());
        engine.SetIdentityTransform();
        on_screen = engine.TransformToViewportChecked(engine.WorldToScreen(), point);
    } else {
        // Without a director the view is the one the contacts were projected with this frame.
        on_screen = engine.TransformToViewportChecked(m_world_to_screen, point);
    }
    engine.Pop();
    return on_screen;
}
