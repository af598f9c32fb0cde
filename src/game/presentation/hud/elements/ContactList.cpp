#include "game/presentation/hud/elements/ContactList.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/Pilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"

ZELK_REGISTER(icHUDContactList);

namespace {

constexpr float kTrack = 74;  ///< The thumb's track: five rows less its ends.
constexpr float kThumbTop = 19;
constexpr float kThumbLeft = 3;
constexpr float kThumbRight = 13;
constexpr float kThumbAlpha = 0.3f;

}  // namespace

icHUDContactList::icHUDContactList()
    : iiHUDBlockElement(C_BottomRight), m_name_caption(m_font, float(kNameChars) * m_fonts[m_font].advance) {
    m_mode_mask = kShownInEveryFlight;
    m_name_caption.Restart();
    // The rows start under a head one row high, so the panel holds that and six rows; six rows alone would leave
    // the last one hanging below the panel, off the bottom of the screen.
    SetSize(m_fonts[m_font].advance * float(m_line_chars) + 16, m_line_height * (kRows + 1));
}

FcString icHUDContactList::RowText(const FcString& faction, const FcString& type, const FcString& range,
                                   const FcString& name, bool target) {
    // A column's text is cut to its width: a longer one, such as a faction's full name, would push the range under
    // the target's scrolling name and the rows past the panel's edge.
    const FcString faction_column = faction.Left(kColumnChars);
    const FcString type_column = type.Left(kColumnChars);
    const FcString range_column = range.Left(kColumnChars);
    // The target's name is drawn bright in a caption of its own, so its row leaves the name column blank.
    const FcString name_column = target ? FcString() : ShortenText(name, kNameChars);
    return FcString::Formatted("%-5s %-5s %-5s %-*s", faction_column.CString(), type_column.CString(),
                               range_column.CString(), int(kNameChars), name_column.CString());
}

void icHUDContactList::Draw() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    DrawFor(m_p_hud && pilot ? pilot->Ship() : nullptr);
}

void icHUDContactList::DrawFor(const icShip* ship) {
    if (!m_p_hud || !ship || !ship->Sensor() || !ship->Sensor()->IsWorking())
        return;
    DrawPanel();
    const FcArray<icHUD::sContact>& records = m_p_hud->Contacts();
    const uint32_t count = records.Count();
    UpdateSelection(count);
    if (count > kRows)
        DrawThumb(count);

    const icHUD::sContact* target = m_p_hud->Target();
    const uint32_t rows = std::min(kRows, count - std::min(m_first, count));
    for (uint32_t i = 0; i < rows; ++i) {
        const icHUD::sContact& record = records[m_first + i];
        const float y = kTop + float(i) * m_line_height;
        const bool is_target = &record == target;
        const uint32_t style = is_target ? S_Bright : S_Dim;
        FcGraphicsEngine::Instance().SetColour(record.m_colour);
        const bool here = record.m_p_sim && ship->World() && record.m_p_sim->World() == ship->World();
        const FcString range = here ? FormatDistance(record.m_distance) : m_contact_texts[CT_OutsystemRange5];
        DrawText(m_font, style, kLeft, y,
                 RowText(record.m_faction_text, record.m_type_text, range, record.m_name, is_target));
        if (is_target)
            m_name_caption.Draw(style, kLeft + float(kNameColumn) * m_fonts[m_font].advance, y);
    }
    EndPanel();
}

void icHUDContactList::DrawThumb(uint32_t count) const {
    const float length = std::clamp(std::ceil(kTrack * float(kRows) / float(count)), 0.0f, kTrack);
    const float top = std::floor(float(m_first) * kTrack / float(count)) + kThumbTop;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetAlpha(kThumbAlpha);
    DrawRectangle(kThumbLeft, top, kThumbRight, top + length);
    engine.SetAlpha(1);
}

void icHUDContactList::UpdateSelection(uint32_t count) {
    const bool new_target = m_new_target;
    m_new_target = false;
    const uint32_t previous = m_last_count;
    m_last_count = count;
    const int32_t index = m_p_hud->Target() ? int32_t(m_p_hud->Target() - m_p_hud->Contacts().begin()) : -1;
    const uint32_t target = uint32_t(index);
    if (m_selected == target && !new_target && previous == count)
        return;
    m_selected = target;
    if (count == 0) {
        m_selected = 0;
        m_first = 0;
        m_name_caption.SetText({});
    } else {
        // Unsigned, so that no target at all takes the last row.
        m_selected = std::min(m_selected, count - 1);
        if (new_target) {
            const icHUD::sContact* record = m_p_hud->Target();
            m_name_caption.SetText(record && record->m_p_sim ? record->m_name : FcString());
        }
    }
    const icHUD::sContact* record = m_p_hud->Target();
    if (!record || !record->m_p_sim) {
        m_first = 0;
        m_selected = kNoRow;
        return;
    }
    if (count >= kRows) {
        m_first = std::min(m_first, count - kRows);
        if (m_selected < m_first)
            m_first = m_selected;
        if (m_selected >= m_first + kRows)
            m_first = m_selected - kRows + 1;
    } else {
        m_first = 0;
    }
}
