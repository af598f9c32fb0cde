// The text operations of the developers' panels.

#include <cmath>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/pilots/steering/AITargetLabels.h"

namespace {

// Draws the steering state as rows of text, all placed by one shared cursor point. DisplayTitle
// opens a row and leaves the cursor at the value column; DisplayText moves it on, while vectors
// and quaternions leave it where it was. Debug chooses the description and the level of detail,
// DisplayTargetData prints that description, and DisplayControllerRows adds the controller's
// working values when the description is the active one. Nothing here changes the steering state.
constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;
// Values start this far right of the margin, at x = 160, however long the title is.
constexpr float kTitleWidth = 150;
// Three columns take 420, which is where the second part of a row begins. A fourth column, as a
// quaternion has, would be drawn over it.
constexpr float kColumnWidth = 140;
constexpr float kTextGap = 20;
/// The width of a character when the font has no "A" to measure.
constexpr float kDefaultCharacterWidth = 10;
/// From here on a number is shown with an exponent.
constexpr float kLargeValue = 1000000;
/// The flag grids: the width of a cell and the right edge of the panel.
constexpr float kFlagCellWidth = 180;
constexpr float kPanelRight = 800;
/// Where the second part of a long row starts.
constexpr float kRowSecondPart = 420;

char Star(bool on) {
    return on ? '*' : ' ';
}

// Packs yaw, pitch and roll into x, y and z, the order DisplayVector expects when its euler
// argument is true.
FcGenericVector<float> EulerVector(const icEuler& e) {
    return {e.yaw, e.pitch, e.roll};
}

/// Lays the cells out left to right, starting a new line wherever a cell would pass the panel's edge.
class cFlagGrid {
public:
    // Keeps a reference to the caller's point, so after the last cell the cursor stays on the
    // grid's last line and the next title lands below it.
    cFlagGrid(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point)
        : m_engine(engine), m_font(font), m_point(point) {
        m_point.x = kLeftMargin;
        m_point.y += kLineHeight;
    }
    void Cell(const char* label, bool on) {
        // Tested before drawing, so a cell is never split. Cells start at 10, 190, 370 and 550; a
        // fifth at 730 would end at 910, past 800, and wraps, giving four to a line.
        if (m_point.x + kFlagCellWidth > kPanelRight) {
            m_point.x = kLeftMargin;
            m_point.y += kLineHeight;
        }
        m_engine.DrawText(m_point, FcString::Formatted("[%c]%s", Star(on), label), m_font);
        m_point.x += kFlagCellWidth;
    }

private:
    FcGraphicsEngine& m_engine;
    const FcFont* m_font;
    FcPoint<float>& m_point;
};

// One letter's width stands for every character, so the advance in DisplayText is exact only for a
// fixed-width font. A null font or a missing glyph gives the default.
float CharacterWidth(const FcFont* font) {
    const FcGlyph* glyph = font ? font->GetGlyph('A') : nullptr;
    return glyph ? float(glyph->CharacterCell().Width()) : kDefaultCharacterWidth;
}

// Takes the point by value, so the caller's cursor does not move and further text on the row needs
// its own offset.
void DisplayColumns(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float> point,
                    std::initializer_list<std::pair<float, char>> columns) {
    for (const auto& [value, label] : columns) {
        engine.DrawText(point, icAITarget::FloatToString(value, label), font);
        point.x += kColumnWidth;
    }
}

}  // namespace

// A label of 0 leaves the prefix out. With label 'X', 2.5 gives "X : 2.50000" and 1234567 gives "X
// : 1.23457e+06"; the size test ignores the sign.
FcString icAITarget::FloatToString(float value, char label) {
    const FcString prefix = label ? FcString::Formatted("%c : ", label) : FcString();
    if (std::fabs(value) >= kLargeValue)
        return prefix + FcString::Formatted("%.5e", double(value));
    return prefix + FcString::Formatted("%.5f", double(value));
}

void icAITarget::DisplayTitle(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point,
                              const FcString& text) {
    point.x = kLeftMargin;
    // Moves down before drawing, so the first row appears one line below the point passed in.
    point.y += kLineHeight;
    engine.DrawText(point, text, font);
    point.x += kTitleWidth;
}

void icAITarget::DisplayText(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point,
                             const FcString& text) {
    engine.DrawText(point, text, font);
    // Seven characters of width 10 move the cursor by 90, gap included, so several texts can
    // follow one another on a row.
    point.x += float(text.Length()) * CharacterWidth(font) + kTextGap;
}

void icAITarget::DisplayVector(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                               const FcGenericVector<float>& vector, bool euler) {
    // The letter Y means yaw here but the y axis in the other branch.
    if (euler)
        DisplayColumns(engine, font, point, {{vector.x, 'Y'}, {vector.y, 'P'}, {vector.z, 'R'}});
    else
        DisplayColumns(engine, font, point, {{vector.x, 'X'}, {vector.y, 'Y'}, {vector.z, 'Z'}});
}

void icAITarget::DisplayQuaternion(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                                   const FcGenericQuaternion<float>& quaternion) {
    DisplayColumns(engine, font, point,
                   {{quaternion.w, 'W'}, {quaternion.x, 'X'}, {quaternion.y, 'Y'}, {quaternion.z, 'Z'}});
}

void icAITarget::DisplayOID(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, uint32_t id) {
    const FcObject* object = FFind<FcObject>(id);
    // An id that finds no object is still printed, in hexadecimal, so a stale reference can be
    // recognised: 26 shows as 0x1A.
    const FcString text =
        object ? icAIPilot::ResolveName(object, false) : FcString::Formatted("(non-existant [ID: 0x%X])", id);
    DisplayText(engine, font, point, text);
}

// Page 2 shows the main description while an auxiliary target is in force, or a notice when there
// is none. Every other page shows the active description, in full only on page 1.
void icAITarget::Debug(FcFont* font, FcPoint<float>& point, unsigned int page) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    if (page == 2) {
        if (IsAuxiliaryTarget())
            DisplayTargetData(engine, font, m_data, point, true);
        else
            DisplayTitle(engine, font, point, "-=[ No auxiliary target ]=-");
        return;
    }
    DisplayTargetData(engine, font, *m_p_data, point, page == 1);
}

void icAITarget::DisplayTargetData(FcGraphicsEngine& engine, const FcFont* font, const cData& data,
                                   FcPoint<float>& point, bool full) {
    // The main description is recognised by its address, not its contents. The other titles come
    // from the controller's state, and a capsule jump is tested before LDS avoidance.
    const char* title = &data == &m_data             ? "-=[ Main ]=-"
                        : IsCapsuleJumping()         ? "-=[ Capsule Jump ]=-"
                        : IsFlagSet(AvoidanceTarget) ? "-=[ LDS Avoidance ]=-"
                                                     : "-=[ Unknown Auxiliary Target ]=-";
    DisplayTitle(engine, font, point, title);
    // Each title ends in a box that is starred when the description holds the row's value.
    const auto star = [&](cData::eFlags flag) { return Star(data.IsFlagSet(flag)); };
    // The value is drawn whether or not the box is starred, so an unstarred row shows whatever the
    // field happens to hold.
    DisplayTitle(engine, font, point, FcString::Formatted("Sim             [%c]", star(cData::TargetSimSet)));
    DisplayOID(engine, font, point, data.m_target_sim);
    DisplayTitle(engine, font, point, FcString::Formatted("Target Group    [%c]", star(cData::TargetGroupSet)));
    DisplayOID(engine, font, point, data.m_target_group);
    DisplayTitle(engine, font, point, FcString::Formatted("Target Vector   [%c]", star(cData::TargetVectorSet)));
    DisplayVector(engine, font, point, data.m_target_vector, false);
    DisplayTitle(engine, font, point, FcString::Formatted("Target Orient.  [%c]", star(cData::TargetOrientationSet)));
    DisplayQuaternion(engine, font, point, data.m_target_orientation);
    DisplayTitle(engine, font, point, FcString::Formatted("Target Velocity [%c]", star(cData::TargetVelocitySet)));
    DisplayVector(engine, font, point, data.m_target_velocity, false);
    DisplayTitle(engine, font, point, FcString::Formatted("Ship Group      [%c]", star(cData::ShipGroupSet)));
    DisplayOID(engine, font, point, data.m_ship_group);
    DisplayTitle(engine, font, point, FcString::Formatted("Ship Vector     [%c]", star(cData::ShipVectorSet)));
    DisplayVector(engine, font, point, data.m_ship_vector, false);
    DisplayTitle(engine, font, point, FcString::Formatted("Ship Orient.    [%c]", star(cData::ShipOrientationSet)));
    DisplayQuaternion(engine, font, point, data.m_ship_orientation);
    DisplayTitle(engine, font, point, FcString::Formatted("Radius          [%c]", star(cData::RadiusSet)));
    DisplayText(engine, font, point, FloatToString(data.m_radius, 0));
    DisplayTitle(engine, font, point, "Termination Cond.");
    DisplayColumns(engine, font, point, {{data.m_completion_radius, 'R'}, {data.m_completion_velocity, 'V'}});

    // One grid serves both flag sets, so the second continues on the line where the first ends.
    // Each cast names the set its table's values belong to.
    cFlagGrid grid(engine, font, point);
    for (const icFlagLabel& label : kTargetDataFlagLabels)
        grid.Cell(label.label, data.IsFlagSet(cData::eFlags(label.flag)));
    for (const icFlagLabel& label : kTargetDataFlagExtLabels)
        grid.Cell(label.label, data.IsFlagSet(cData::eFlagsExt(label.flag)));

    if (full) {
        DisplayTitle(engine, font, point, "Miscellaneous");
        // An exception that finds no object leaves the name empty and the row shows a pair of
        // quotes with nothing between them.
        const FcObject* excepted = FFind<FcObject>(data.m_avoidance_exception);
        const FcString name = excepted ? icAIPilot::ResolveName(excepted, true) : FcString();
        DisplayText(engine, font, point,
                    FcString::Formatted("Order Flags [0x%X]   Poll [%.1f s]  Avoid. Except.: \"%s\"",
                                        data.m_order_flags, double(data.m_poll_time), name.CString()));
    }
    // The controller's rows describe work on the active description, so they would mislead beneath
    // any other. The comparison is again by address.
    if (&data == m_p_data)
        DisplayControllerRows(engine, font, point, full);
}

void icAITarget::DisplayControllerRows(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point, bool full) {
    // Draws from a copy of the cursor, at 160 + 420 = 580. It fits only after a title and a
    // vector, which leave the cursor at the value column; after DisplayText it would land further
    // right.
    const auto second_part = [&](const FcString& text) {
        FcPoint<float> at = point;
        at.x += kRowSecondPart;
        engine.DrawText(at, text, font);
    };
    DisplayTitle(engine, font, point, "Vector To Target ");
    DisplayVector(engine, font, point, m_vector_to_target, false);
    second_part("Distance " + FloatToString(m_scalar_distance, 0));
    if (full) {
        DisplayTitle(engine, font, point, "Vector Direction ");
        DisplayVector(engine, font, point, m_direction_to_target, false);
        DisplayTitle(engine, font, point, "Target Velocity ");
        DisplayVector(engine, font, point, m_target_velocity, false);
    }
    DisplayTitle(engine, font, point, "Angles");
    // The angles are shown in radians, as stored: a quarter turn reads 1.57080.
    DisplayVector(engine, font, point, EulerVector(m_angles), true);
    second_part("Error DP " + FloatToString(m_direction_error, 0));
    if (full) {
        DisplayTitle(engine, font, point, "Lateral Vel. Req.");
        DisplayVector(engine, font, point, m_lateral_velocity_request, false);
        DisplayTitle(engine, font, point, "Lateral Yoke");
        DisplayVector(engine, font, point, m_lateral_yoke, false);
        DisplayTitle(engine, font, point, "Angular Vel. Req.");
        DisplayVector(engine, font, point, EulerVector(m_angular_velocity_request), true);
        DisplayTitle(engine, font, point, "Angular Yoke");
        DisplayVector(engine, font, point, EulerVector(m_angular_yoke), true);
        DisplayTitle(engine, font, point, "Target L-Point");
        const FcObject* lpoint = FFind<FcObject>(m_capsule_destination);
        const FcString name = lpoint ? icAIPilot::ResolveName(lpoint, true) : FcString();
        DisplayText(engine, font, point, FcString::Formatted("%s   Queue Pos. [%d]", name.CString(), m_queue_position));
    }
    // Reads the stored answer rather than calling IsAvoiding, which would run the check and set
    // AvoidanceChecked from within the display.
    DisplayTitle(engine, font, point, FcString::Formatted("Avoid?          [%c]", Star(m_avoiding)));
    // The reported body is shown even without a star, since a report can be held and still be
    // judged not to matter.
    DisplayOID(engine, font, point, m_avoidance_sim);
    if (full) {
        DisplayTitle(engine, font, point, "Avoidance Vector");
        DisplayVector(engine, font, point, m_avoidance_vector, false);
        // After ResetAvoidance these read as the longest avoidance time and zero urgency, which
        // means no report is held.
        second_part(FcString::Formatted("Int. [%.1f s]  Urg.[ %.1f]", double(m_best_smallest_collision_time),
                                        double(m_best_greatest_urgency)));
    }
    cFlagGrid grid(engine, font, point);
    for (const icFlagLabel& label : kSteeringFlagLabels) {
        // The short panel keeps just these three flags. A skipped label leaves no gap, because the
        // grid advances only when a cell is drawn.
        const bool brief_flag = label.flag == AvoidanceTarget || label.flag == LDS || label.flag == LDSTrolley;
        if (full || brief_flag)
            grid.Cell(label.label, IsFlagSet(eFlags(label.flag)));
    }
}
