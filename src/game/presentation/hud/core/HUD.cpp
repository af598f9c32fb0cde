// The HUD's life: its settings, its elements and the readouts of the player's ship.

#include "game/presentation/hud/core/HUD.h"

#include <cmath>

#include "engine/frame/input/InputMapper.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/object/Registry.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Reactor.h"

// Builds the HUD from the class names in the "elements" setting, files each element in one list by
// its kind, and later tears it all down. The settings registered here are static, so they must be
// in place before a HUD is constructed. Each update takes the player's ship, refreshes the
// readouts and contact records first, and only then updates the elements, which read them. The
// lists hold raw pointers but own what they point to.
ZELK_REGISTER(icHUD, StaticProperty("use_thick_lines", &m_use_thick_lines),
              StaticProperty("flash_delay", &m_flash_delay), StaticProperty("flash_frequency", &m_flash_frequency),
              StaticProperty("elements", &m_element_names), StaticProperty("menu_timeout", &m_menu_timeout));

namespace {

constexpr const char* kTextTables[] = {"csv:/text/hud", "csv:/text/hud_addendum"};

}  // namespace

// The order matters: the element resources are loaded before the first element is made, and the
// menu comes last because its trees are built from the elements.
icHUD::icHUD() {
    RegisterCommands();
    ResetPointer();
    for (const char* table : kTextTables)
        FcLocalisedText::Instance().Add(table);
    iiHUDElement::LoadResources();
    CreateElements();
    BuildMenu();
}

icHUD::~icHUD() {
    // The pages go first, and unbind themselves from their nodes as they go.
    m_p_current_node = nullptr;
    m_p_previous_node = nullptr;
    m_p_open_root = nullptr;
    m_p_page = nullptr;
    m_p_menu_reticle = nullptr;
    for (auto* list : {&m_underlays, &m_overlays, &m_menus, &m_blocks[0], &m_blocks[1], &m_blocks[2], &m_blocks[3]}) {
        for (iiHUDElement* element : *list)
            delete element;
        list->clear();
    }
    // Released only after the last element is deleted, the reverse of the order in the
    // constructor.
    iiHUDElement::ReleaseResources();
    for (const char* table : kTextTables)
        FcLocalisedText::Instance().Remove(table);
    FcInputMapper::Instance().UnregisterRecipient(ID());
    // The roots are held until here because the pages deleted above still unbind themselves from
    // their nodes.
    m_p_main_root = nullptr;
    m_p_remote_root = nullptr;
}

void icHUD::CreateElements() {
    FcRegistry& registry = FcRegistry::Instance();
    const uint32_t base = iiHUDElement::StaticClassID();
    for (const FcString& name : m_element_names) {
        // The first empty name ends the list, so names after it are not read.
        if (name.IsEmpty())
            break;
        const uint32_t id = registry.IDFromName(name);
        // A name that is unknown or belongs to another sort of class costs only its own element;
        // the loop goes on.
        if (id == 0 || !registry.IsDerivedFrom(id, base))
            continue;
        std::unique_ptr<FcObject> object = registry.CreateInstance(id);
        if (auto* element = FCast<iiHUDElement>(object.get())) {
            // Ownership moves over only once the cast has succeeded; otherwise `object` still
            // deletes the instance.
            object.release();
            AddElement(std::unique_ptr<iiHUDElement>(element));
        }
    }
}

void icHUD::AddElement(std::unique_ptr<iiHUDElement> element) {
    if (!element)
        return;
    // The first kind that matches decides the list, and a corner beyond the last is held to the
    // last one.
    std::vector<iiHUDElement*>* list = nullptr;
    if (FCast<iiHUDUnderlayElement>(element.get()))
        list = &m_underlays;
    else if (FCast<iiHUDMenuElement>(element.get()))
        list = &m_menus;
    else if (FCast<iiHUDOverlayElement>(element.get()))
        list = &m_overlays;
    else if (auto* block = FCast<iiHUDBlockElement>(element.get()))
        list = &m_blocks[std::min<uint32_t>(block->Corner(), iiHUDBlockElement::C_Count - 1)];
    if (!list)
        return;
    // One the HUD holds already stays as it is, and stays the HUD's to delete.
    if (std::ranges::find(*list, element.get()) != list->end()) {
        (void)element.release();
        return;
    }
    element->SetHUD(this);
    if (list == &m_overlays && !m_p_menu_reticle && std::string_view(element->ClassName()) == "icHUDMenuReticle")
        m_p_menu_reticle = element.get();
    list->push_back(element.release());
}

// Matches the exact class only: an element of a derived class is not found by its base's
// identifier.
iiHUDElement* icHUD::FindElement(uint32_t class_id) const {
    for (const auto* list :
         {&m_underlays, &m_overlays, &m_blocks[0], &m_blocks[1], &m_blocks[2], &m_blocks[3], &m_menus}) {
        for (iiHUDElement* element : *list) {
            if (element->ClassID() == class_id)
                return element;
        }
    }
    return nullptr;
}

// One class flashes at a time: a second call replaces the first and starts the full delay again.
void icHUD::FlashElement(const FcString& class_name) {
    m_flash_class = class_name;
    m_flash_time = m_flash_delay;
}

// Null also for a ship that is in no world; Update then does nothing and the readouts keep their
// last values.
icShip* icHUD::PlayerShip() {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    icShip* ship = contacts ? contacts->Ship() : nullptr;
    return ship && ship->World() ? ship : nullptr;
}

void icHUD::Update() {
    if (const icShip* ship = PlayerShip())
        UpdateFor(*ship);
}

void icHUD::UpdateFor(const icShip& ship) {
    UpdateShipReadouts(ship);
    if (const icPlayerContactList* contacts = icPlayerContactList::Instance())
        UpdateContacts(*contacts, ship);
    for (iiHUDElement* element : m_underlays)
        element->Update();
    for (const uint32_t corner : {0u, 2u, 3u, 1u}) {
        for (iiHUDElement* element : m_blocks[corner])
            element->Update();
    }
    for (iiHUDElement* element : m_overlays)
        element->Update();
}

void icHUD::UpdateShipReadouts(const icShip& ship) {
    m_ship_name = FcLocalisedText::Instance().Field(ship.Name());
    // A ship without maximum hit points reads as whole, which avoids a division by zero.
    m_hull = ship.MaxHitPoints() > 0 ? ship.HitPoints() / ship.MaxHitPoints() : 1;
    // The fraction is dropped before the test: 119 of 1000 points gives 11, not critical, while
    // 108 gives 10, critical.
    m_hull_percent = FTruncate(m_hull * 100);
    m_hull_critical = m_hull_percent < kCriticalHullPercent;
    const float threshold = icShip::HeatDamageThreshold();
    // With a threshold of 100, a heat of 100 reads 0.75 and counts as high, and from about 134 on
    // it is held at 1.
    m_heat = threshold != 0 ? std::clamp(ship.TotalHeat() * kHeatScale / threshold, 0.0f, 1.0f) : 0;
    m_heat_high = m_heat >= kHighReadout;
    const icReactor* reactor = ship.Reactor();
    // Without a reactor, or with a maximum output near zero, this reads 1, so the low warning
    // stays off.
    m_reactor = reactor && std::abs(reactor->MaximumOutput()) >= kTolerance
                    ? std::clamp(reactor->OutputPower() / reactor->MaximumOutput(), 0.0f, 1.0f)
                    : 1;
    m_reactor_low = m_reactor < kLowReactor;
    m_brightness = std::clamp(ship.Brightness(), 0.0f, 1.0f);
    m_brightness_high = m_brightness >= kHighReadout;
}
