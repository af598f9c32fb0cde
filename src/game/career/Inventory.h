#pragma once

#include <cstdint>
#include <utility>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

/// A kind of cargo.
class icCargo {
public:
    icCargo() = default;
    icCargo(FcString name, int32_t type, int32_t value, bool player_system)
        : m_name(std::move(name)), m_type(type), m_value(value), m_player_system(player_system) {}

    /// Its text key.
    const FcString& Name() const { return m_name; }
    int32_t Type() const { return m_type; }
    /// In thousands.
    int32_t Value() const { return m_value; }
    /// A ship system the player carries: never traded.
    bool PlayerSystem() const { return m_player_system; }

private:
    FcString m_name;
    int32_t m_type = 0;
    int32_t m_value = 0;
    bool m_player_system = false;
};

/// An offer to buy: the cargo type, category or superset that it asks for.
class icTrade {
public:
    enum eCargoClass : uint32_t { CC_Type = 0, CC_Category = 1, CC_SuperSet = 2 };

    icTrade() = default;
    icTrade(eCargoClass cargo_class, int32_t cargo_wanted) : m_cargo_class(cargo_class), m_cargo_wanted(cargo_wanted) {}

    eCargoClass CargoClass() const { return m_cargo_class; }
    /// A cargo type, a category index or a superset index, as the class says.
    int32_t CargoWanted() const { return m_cargo_wanted; }

private:
    eCargoClass m_cargo_class = CC_Type;
    int32_t m_cargo_wanted = 0;
};

/// The career's possessions: the ships the player has won (a flag word), the kinds of cargo grouped into
/// categories of types and supersets of categories, and the trade offers. A saved inventory begins with the
/// factions. This game does not trade yet: it knows no cargo and makes no offers until some are added.
class icInventory : public iiSingleton<icInventory> {
    ZELK_CLASS(icInventory, iiSingleton<icInventory>)

public:
    enum eShip : uint32_t {
        S_CommandSection = 1 << 0,
        S_Tug = 1 << 1,
        S_FastAttackShip = 1 << 2,
        S_HeavyCorvette = 1 << 3,
        S_GreySkua = 1 << 4,
    };

    /// A range of cargo types (for a category) or of category indices (for a superset), both ends included.
    struct sRange {
        int32_t first = 0;
        int32_t last = -1;
        bool Contains(int32_t value) const { return value >= first && value <= last; }
    };

    /// Becomes the instance.
    icInventory() = default;
    ~icInventory() override = default;

    /// Closes the inventory's windows; it shows none yet.
    void ResetWindows() {}

    bool GotCommandSection() const { return m_ships & S_CommandSection; }
    bool GotTug() const { return m_ships & S_Tug; }
    bool GotFastAttackShip() const { return m_ships & S_FastAttackShip; }
    bool GotHeavyCorvette() const { return m_ships & S_HeavyCorvette; }
    bool GotGreySkua() const { return m_ships & S_GreySkua; }
    void SetGot(eShip ship, bool got) { m_ships = got ? m_ships | ship : m_ships & ~ship; }

    void AddCargo(icCargo cargo) { m_cargo.Add(std::move(cargo)); }
    /// Null for a type that is not known.
    const icCargo* FindCargoType(int32_t type) const;
    void AddCategory(sRange types) { m_categories.Add(types); }
    void AddSuperSet(sRange categories) { m_super_sets.Add(categories); }
    /// The first category whose types include it, -1 for none.
    int32_t CategoryContaining(int32_t type) const { return FirstContaining(m_categories, type); }
    /// The first superset whose categories include that category, -1 for none.
    int32_t SuperSetContaining(int32_t category) const { return FirstContaining(m_super_sets, category); }

    void AddTrade(icTrade trade) { m_trades.Add(trade); }
    uint32_t TradeCount() const { return m_trades.Count(); }
    /// Null past the last offer.
    const icTrade* NthTrade(uint32_t index) const { return index < m_trades.Count() ? &m_trades[index] : nullptr; }

    /// The factions, when they exist, then the ships won.
    void Serialise(FcArchive& archive) override;

private:
    static int32_t FirstContaining(const FcArray<sRange>& ranges, int32_t value);

    uint32_t m_ships = 0;  ///< eShip flags.
    FcArray<icCargo> m_cargo;
    FcArray<sRange> m_categories;
    FcArray<sRange> m_super_sets;
    FcArray<icTrade> m_trades;
};
