#pragma once

class icShip;
struct icContact;

/// The contact list of a ship, which its sensor fills. Each sensor pass calls PreProcess, then Process once
/// for every object sensed, then PostProcess; a list keeps what it needs of the pass and answers which
/// contact the ship should go for.
class iiContactList {
public:
    explicit iiContactList(icShip* ship = nullptr) : m_p_ship(ship) {}
    virtual ~iiContactList() = default;

    /// The contact of the present target, or null.
    virtual const icContact* Target() const = 0;
    /// A sensor pass begins.
    virtual void PreProcess() = 0;
    /// One contact of the pass; the list copies what it keeps.
    virtual void Process(const icContact& contact) = 0;
    /// The pass is over.
    virtual void PostProcess() = 0;

    /// The ship whose sensor feeds the list; not owned.
    icShip* Ship() const { return m_p_ship; }
    void SetShip(icShip* ship) { m_p_ship = ship; }

protected:
    iiContactList(const iiContactList&) = default;
    iiContactList& operator=(const iiContactList&) = default;

private:
    icShip* m_p_ship = nullptr;
};
