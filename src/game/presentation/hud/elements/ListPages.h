#pragma once

#include "engine/utils/containers/Array.h"
#include "game/career/ScoreTable.h"
#include "game/presentation/hud/core/ElementBases.h"

/// The event log's history, newest last, each entry after its game time.
class icHUDLog : public iiHUDList {
    ZELK_CLASS(icHUDLog, iiHUDList)

public:
    icHUDLog();
    uint32_t Count() const override;
    void Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const override;
};

/// The player's objectives, by act and by mission, each with its state. The lines are made as the page opens.
class icHUDObjectives : public iiHUDList {
    ZELK_CLASS(icHUDObjectives, iiHUDList)

public:
    static constexpr uint32_t kActs = 5;
    static constexpr uint32_t kSharedAct = 4;  ///< Its objectives are listed with the current act's.
    static constexpr uint32_t kMissions = 61;
    static inline const FcColour kIncompleteColour{1, 0.8f, 0};
    static inline const FcColour kFailedColour{1, 0, 0};

    struct sLine {
        FcString text;
        FcColour colour;
        FcString first_column;
    };

    icHUDObjectives();
    void OnActivate() override;
    uint32_t Count() const override { return m_lines_list.Count(); }
    void Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const override;
    /// Makes the lines from the objectives of the act that the script says is current.
    void Rebuild();
    /// The act the script keeps in "g_current_act", 0 when it keeps no integer there.
    static int32_t CurrentAct();

private:
    void AddLine(const FcString& text, const FcColour& colour, const FcString& first_column = {});
    void AddObjectives(uint32_t act, int32_t mission);
    void AddAct(uint32_t act);

    FcArray<sLine> m_lines_list;
    static std::array<FcString, 3> m_status_texts;
    static std::array<FcColour, 3> m_status_colours;
    static std::array<FcString, kActs> m_act_titles;
};

/// The player's statistics for this flight (since the last launch) and for the game so far, with the rating that
/// the score earns. What was shot down is counted by kind, ordnance and decoys as well as ships. While it
/// is shown the HUD's hit and scan-line effects are off; at the end of play it asks for the key that goes on.
class icHUDScore : public iiHUDList {
    ZELK_CLASS(icHUDScore, iiHUDList)

public:
    static constexpr uint32_t kRowsWithoutKills = 12;
    static constexpr uint32_t kCellWidth = 20;  ///< Characters of a column, and one space after it.
    static constexpr float kPressSpaceWidth = 0.75f;
    static constexpr float kPressSpaceMargin = 8;

    icHUDScore();
    ~icHUDScore() override;

    void OnActivate() override;
    void OnDeactivate() override;
    void DrawPage() override;
    uint32_t Count() const override;
    void Entry(uint32_t index, FcColour& colour, FcString& text, FcString& first_column) const override;

    /// The flight's record and the sum of it and the earlier flights' of the game, which each draw works out again.
    void RecomputeTotals();
    const icScoreTable::cStats& Totals() const { return m_totals; }

private:
    enum eSheetRow : uint32_t {
        R_Heading,
        R_Kills = 2,
        R_KillTypes = 4,  ///< Where the kill rows come in, when there are any.
        R_ShotAccuracy = 5,
        R_MissileAccuracy = 6,
        R_PodsPirated = 8,
        R_PiratedValue = 9,
        R_Score = 11,
        R_Rating = 12,
    };
    /// The local player's record in one of the table's maps, or the table's default one.
    static const icScoreTable::cStats& Record(icScoreTable& table, FcMap<uint32_t, icScoreTable::cStats>& map);
    void Cells(uint32_t row, FcString& label, FcString& current, FcString& total) const;
    /// The category of the k-th kill row.
    uint32_t KillCategory(uint32_t k) const;

    uint32_t m_kill_types = 0;
    icScoreTable::cStats m_current;
    icScoreTable::cStats m_totals;
    icHUDTypewriterText m_press_space{F_Medium, 100};
};
