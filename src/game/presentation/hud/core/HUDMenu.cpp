// The HUD's menu: opening and closing it, stepping from node to node, and the input commands that drive it.

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/object/Registry.h"
#include "game/career/Comms.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/MenuReticle.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/sims/ship/Ship.h"

namespace {

struct sCommand {
    const char* name;
    uint32_t number;
    uint32_t events;
};

constexpr uint32_t kPress = FcInputMapper::PRESSED;
constexpr uint32_t kPressRelease = FcInputMapper::PRESSED | FcInputMapper::RELEASED;
constexpr uint32_t kRepeating = kPressRelease | FcInputMapper::REPEAT;

/// In the order they are registered.
constexpr sCommand kCommands[] = {
    {"HUD.MenuLeft", icHUD::CMD_MenuLeft, kRepeating},
    {"HUD.MenuRight", icHUD::CMD_MenuRight, kRepeating},
    {"HUD.MenuUp", icHUD::CMD_MenuUp, kRepeating},
    {"HUD.MenuDown", icHUD::CMD_MenuDown, kRepeating},
    {"HUD.MenuSelect", icHUD::CMD_MenuSelect, kPressRelease},
    {"HUD.MenuCancel", icHUD::CMD_MenuCancel, kPressRelease},
    {"HUD.Objectives", icHUD::CMD_Objectives, kPress},
    {"HUD.Log", icHUD::CMD_Log, kPress},
    {"HUD.Starmap", icHUD::CMD_Starmap, kPress},
    {"HUD.Engineering", icHUD::CMD_Engineering, kPress},
    {"HUD.Statistics", icHUD::CMD_Statistics, kPress},
};

/// The page class that each page command toggles, from CMD_Objectives on.
constexpr const char* kPageClasses[] = {"icHUDObjectives", "icHUDEngineering", "icHUDStarmap", "icHUDLog",
                                        "icHUDScore"};

icPlayerPilot* PlayerPilot() {
    return dynamic_cast<icPlayerPilot*>(iiSim::PlayerPilot());
}

bool IsCommsAwaitingAnswer() {
    const icComms* comms = icComms::Instance();
    return comms && comms->IsResponding();
}

/// The keys belong to comms while the player answers them, and while the player's pilot hands its input to them,
/// as it does whenever its input is disabled: paused, in a cut-scene, on the PDA or in a capsule jump's effect.
bool AreKeysWithComms() {
    const icPlayerPilot* pilot = PlayerPilot();
    return IsCommsAwaitingAnswer() || (pilot && pilot->IsInputDisabled());
}

/// The first live page of the class.
iiHUDMenuElement* FirstPage(const char* class_name) {
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    if (!record)
        return nullptr;
    for (auto it = record->InstanceIterator(); !it.IsDone(); it.Next()) {
        if (auto* page = FCast<iiHUDMenuElement>(it.Value()))
            return page;
    }
    return nullptr;
}

}  // namespace

void icHUD::RegisterCommands() {
    FcInputMapper& mapper = FcInputMapper::Instance();
    const FiNetworkDevice* network = FiNetworkDevice::Instance();
    for (const sCommand& command : kCommands) {
        // A client of a network game keeps no score sheet of its own.
        if (command.number == CMD_Statistics && network && network->IsClientSession())
            continue;
        mapper.Register(ID(), command.name, command.number, command.events);
    }
}

iiHUDMenuNode* icHUD::MenuRoot() const {
    const icPlayerPilot* pilot = PlayerPilot();
    if (!pilot || !pilot->IsRemotePiloting())
        return m_p_main_root.Get();
    const icShip* linked = pilot->Ship();
    // A guided missile flown by link has no menu of its own.
    const FcClass* missile = FcRegistry::Instance().ClassFromName("icRemoteMissile");
    if (!linked || (missile && linked->IsKindOf(missile)))
        return nullptr;
    return m_p_remote_root.Get();
}

void icHUD::OpenMenu() {
    if (m_menu_open)
        return;
    m_p_open_root = MenuRoot();
    if (!m_p_open_root) {
        iiHUDElement::PlaySound(iiHUDElement::AC_InvalidInput);
        return;
    }
    m_menu_open = true;
    SetCurrentNode(m_p_open_root.Get());
    m_command_held = false;
    m_menu_time_left = m_menu_timeout;
}

void icHUD::CloseMenu() {
    // The node is let go of before it is told, so that a Leave that closes the menu again finds nothing to leave.
    const FcPtr<iiHUDMenuNode> left = std::exchange(m_p_current_node, nullptr);
    m_p_page = nullptr;
    m_menu_open = false;
    if (left)
        left->Leave();
}

void icHUD::SetCurrentNode(iiHUDMenuNode* node) {
    OpenMenu();
    if (node == m_p_current_node.Get())
        return;
    const FcPtr<iiHUDMenuNode> old = std::exchange(m_p_current_node, nullptr);
    if (old)
        old->Leave();
    m_menu_time_left = m_menu_timeout;
    m_p_previous_node = old;
    if (!node) {
        CloseMenu();
        return;
    }
    m_p_current_node = node;
    m_p_page = nullptr;
    for (iiHUDElement* element : m_menus) {
        auto* page = static_cast<iiHUDMenuElement*>(element);
        if (page->Node() == node) {
            m_p_page = page;
            break;
        }
    }
}

void icHUD::GoBack() {
    SetCurrentNode(m_p_previous_node.Get());
    m_p_previous_node = nullptr;
}

void icHUD::MenuCommand(uint32_t command) {
    if (m_p_current_node && !m_menu_locked) {
        const FcPtr<iiHUDMenuNode> node = m_p_current_node;
        node->Command(command);
    }
}

std::vector<FcRect<float>> icHUD::MenuLabelBoxes() const {
    // The menu reticle writes the current node's caption in the large lettering at the centre of the screen, and
    // the caption of each enabled child on a tab round it.
    const iiHUDMenuNode* node = m_menu_open ? m_p_current_node.Get() : nullptr;
    if (!node)
        return {};
    FcLocalisedText& texts = FcLocalisedText::Instance();
    const float x = m_width / 2;
    const float y = m_height / 2;
    std::vector<FcRect<float>> boxes{iiHUDElement::TextBox(iiHUDElement::F_Large, x, y, texts.Field(node->CaptionKey()),
                                                           iiHUDElement::H_Centre, iiHUDElement::V_Centre)};
    for (uint32_t slot = 0; slot < icHUDMenuReticle::kSlots; ++slot) {
        const iiHUDMenuNode* child = node->Child(slot);
        if (!child || !child->IsEnabled())
            continue;
        const FcVector& offset = icHUDMenuReticle::m_item_offsets[slot];
        boxes.push_back(iiHUDElement::TabBox(x + offset.x, y + offset.y, texts.Field(child->CaptionKey()),
                                             child->IsAction() ? child->Icon() : 0,
                                             icHUDMenuReticle::m_tab_alignments[slot]));
    }
    return boxes;
}

void icHUD::SetMenuNodeEnabled(const FcString& key, bool enabled) {
    if (!m_p_main_root)
        return;
    if (iiHUDMenuNode* node = m_p_main_root->FindNode(key, nullptr))
        node->SetEnabled(enabled);
}

bool icHUD::IsScoreSheetShown() const {
    const FcClass* score = FcRegistry::Instance().ClassFromName("icHUDScore");
    return m_p_page && score && m_p_page->IsKindOf(score);
}

void icHUD::ForgetPage(const iiHUDMenuElement& page) {
    if (m_p_page == &page)
        m_p_page = nullptr;
}

void icHUD::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message.Get());
    if (!button)
        return;
    if (AreKeysWithComms())
        return;
    if (button->Command() <= CMD_MenuCancel)
        MenuInput(button->Command(), button->Event());
    else if (button->Command() < CMD_Count)
        PageInput(button->Command());
}

void icHUD::MenuInput(uint32_t command, uint32_t event) {
    // A tapped direction acts once, as it is let go; a held one also on every repeat.
    if (event & FcInputMapper::PRESSED) {
        if (!m_menu_open && !IsScoreSheetShown()) {
            if (command < CMD_MenuSelect) {
                OpenMenu();
                m_swallow_release = true;
            }
            return;
        }
        m_held_command = command;
        m_command_held = true;
        return;
    }
    if (m_swallow_release) {
        m_swallow_release = false;
        return;
    }
    if (event & FcInputMapper::RELEASED)
        m_command_held = false;
    MenuCommand(command);
}

void icHUD::PageInput(uint32_t command) {
    iiHUDMenuElement* page = FirstPage(kPageClasses[command - CMD_Objectives]);
    iiHUDMenuNode* node = page ? page->Node() : nullptr;
    iiHUDMenuNode* root = MenuRoot();
    if (!node || !node->IsEnabled() || !root)
        return;
    // The node that shows is in the tree even while its page has blanked its caption (the star map does).
    if (node != m_p_current_node.Get() && root->FindNode(node->CaptionKey(), nullptr) != node)
        return;
    if (node == m_p_current_node.Get()) {
        GoBack();
        return;
    }
    OpenPage(*page);
}

void icHUD::OpenPage(iiHUDMenuElement& page) {
    iiHUDMenuNode* node = page.Node();
    if (!node)
        return;
    // A page that is open already opens afresh, as it would had it been closed first.
    if (node == m_p_current_node.Get()) {
        node->Leave();
        page.OnActivate();
        return;
    }
    // Becoming current leaves the node that was, once, and remembers it, so that the next press goes back there.
    // A menu opened for the page remembers nothing, so that the next press closes it again.
    if (!m_menu_open) {
        OpenMenu();
        if (!m_menu_open)
            return;
        if (const FcPtr<iiHUDMenuNode> opened_at = std::exchange(m_p_current_node, nullptr))
            opened_at->Leave();
    }
    node->Activate();
}

void icHUD::ResetPointer() {
    m_pointer_position = {FTruncate(m_width) / 2, FTruncate(m_height) / 2};
    m_button_down = {};
    m_button_clicked = {};
    m_pointer_active = false;
    if (const FiInputDevice* device = FiInputDevice::Instance()) {
        device->GetState(FiInputDevice::MOUSE, kMouseAbsoluteX, m_mouse_position[0]);
        device->GetState(FiInputDevice::MOUSE, kMouseAbsoluteY, m_mouse_position[1]);
    }
}

void icHUD::UpdatePointer() {
    const FiInputDevice* device = FiInputDevice::Instance();
    if (!device) {
        ResetPointer();
        return;
    }
    std::array<int32_t, 2> mouse = m_mouse_position;
    device->GetState(FiInputDevice::MOUSE, kMouseAbsoluteX, mouse[0]);
    device->GetState(FiInputDevice::MOUSE, kMouseAbsoluteY, mouse[1]);
    if (mouse != m_mouse_position)
        m_pointer_active = true;
    if (!m_pointer_active)
        return;
    m_pointer_position = mouse;
    for (uint32_t button = 0; button < 2; ++button) {
        int32_t value = 0;
        device->GetState(FiInputDevice::MOUSE, kMouseButton1 + button, value);
        const bool down = FiInputDevice::IsDown(value);
        m_button_clicked[button] = down && !m_button_down[button];
        m_button_down[button] = down;
    }
}

void icHUD::UpdateMenu(float frame_seconds) {
    if (IsCommsAwaitingAnswer() || (m_menu_open && MenuRoot() != m_p_open_root.Get()))
        CloseMenu();
    if (const FcPtr<iiHUDMenuNode> node = m_p_current_node) {
        node->Refresh();
        for (uint32_t slot = 0; slot < iiHUDMenuNode::SL_Count; ++slot) {
            if (iiHUDMenuNode* child = node->Child(slot))
                child->Refresh();
        }
    }
    if (!m_menu_locked && m_p_current_node && m_p_current_node == m_p_open_root) {
        m_menu_time_left -= frame_seconds;
        if (m_menu_time_left < 0)
            CloseMenu();
    }
}
