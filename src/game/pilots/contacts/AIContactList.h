#pragma once

#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"

class iiSim;

/// The contact list of a ship flown by an AI pilot. Of each sensor pass it keeps the best target alone: the
/// nearest hostile craft, or the player's ship once the player has made this ship an enemy. On a network game's
/// server every player's ship is an enemy.
class icAIContactList : public iiContactList {
public:
    explicit icAIContactList(icShip* ship = nullptr) : iiContactList(ship) {}

    /// Null when nothing of the last pass would do.
    const icContact* Target() const override { return m_best_score > 0 ? &m_best_contact : nullptr; }
    void PreProcess() override;
    /// Scores the contact and keeps it when it is the best of the pass so far.
    void Process(const icContact& contact) override;
    void PostProcess() override {}

private:
    /// Whether the player has made the sim an enemy of this ship, or this ship an enemy of the player; on a server,
    /// whether the sim is a player's ship.
    bool IsExplicitHostile(const iiSim& sim) const;

    float m_best_score = 0;  ///< 0 is no target.
    icContact m_best_contact;
    /// Turrets take their enemies from the player's list; found out afresh at each pass.
    bool m_turret_ship = false;
};
