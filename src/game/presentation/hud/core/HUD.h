#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/Ptr.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

class icPlayerContactList;
class icShip;
class iiHUDElement;
class iiShipSystem;
class iiSim;
struct icContact;
class iiHUDMenuElement;
class iiHUDMenuNode;
class FmBase;

/// The head-up display of a flight: it owns the HUD's elements and menus, runs their update and draw passes and
/// keeps the readouts of the player's ship. There is one while a world is built; the ship, the pilot and the
/// script natives reach it through Instance, which is null otherwise.
///
/// The elements are made by class name from the "elements" setting and filed by kind: underlays are drawn first,
/// in the world's camera, then the panels stacked in the four corners, then the overlays; while a menu page is
/// shown it is drawn in their place. Over everything the HUD lays its screen effects: the shake and dimming of a
/// hit, the scan lines and the darkened edges.
class icHUD : public iiSingleton<icHUD> {
    ZELK_CLASS(icHUD, iiSingleton<icHUD>)

public:
    /// A mask of the element sets that are updated and drawn.
    enum eMode : uint32_t {
        MODE_FLIGHT = 1,
        MODE_REMOTE_LINK = 2,  ///< The player flies another ship by remote link.
    };

    static constexpr float kHitSeconds = 0.5f;  ///< How long a hit shakes and dims the display.
    static constexpr float kHeatScale = 0.75f;
    static constexpr float kHighReadout = 0.75f;
    static constexpr float kLowReactor = 0.25f;
    static constexpr int32_t kCriticalHullPercent = 11;
    static constexpr float kFlashAlpha = 0.3f;
    static constexpr float kBeepNear = 500;       ///< Metres at which the missile beep is fastest,
    static constexpr float kBeepFar = 25000;      ///< and beyond which it is slowest.
    static constexpr float kFastestBeep = 0.15f;  ///< Seconds between beeps.
    static constexpr float kSlowestBeep = 2.0f;
    static constexpr float kBlockMargin = 6;
    static constexpr float kBlockInset = 8;  ///< A panel's frame reaches this far outside it.
    static constexpr float kBlockGap = 11;   ///< From one panel's edge to the next one's, frames included.

    icHUD();
    ~icHUD() override;
    icHUD(const icHUD&) = delete;
    icHUD& operator=(const icHUD&) = delete;

    /// Whether bright lines in the world are drawn wide and feathered, or all one pixel wide.
    static bool UseThickLines() { return m_use_thick_lines; }
    /// The class names of the elements that a new HUD makes, as the "elements" setting lists them.
    static void SetElementNames(FcArray<FcString> names) { m_element_names = std::move(names); }

    void Update();
    void Draw();

    /// Takes the element, and files it by its kind. An element of no kind that the HUD draws is deleted.
    void AddElement(std::unique_ptr<iiHUDElement> element);
    iiHUDElement* FindElement(uint32_t class_id) const;
    /// Dims the elements of that class on and off for a while.
    void FlashElement(const FcString& class_name);
    bool IsFlashDimmed() const { return m_flash_on; }

    uint32_t Mode() const { return m_mode; }
    void SetMode(uint32_t mode) { m_mode = mode; }
    bool Effects() const { return m_effects; }
    void SetEffects(bool on) { m_effects = on; }

    // The menu. It opens at the root of the tree that applies (MenuRoot) and steps from node to node; a page node
    // shows its page. It closes on a null node, on cancel at a level, when it waits at its root for
    // "menu_timeout" seconds, when the applicable root changes, and while comms waits for the player's answer.

    /// While it is open the player's pilot holds its menu lock.
    bool IsMenuOpen() const { return m_menu_open; }
    /// While locked, menu commands do nothing and an open menu does not time out.
    bool IsMenuLocked() const { return m_menu_locked; }
    void LockMenu(bool locked) { m_menu_locked = locked; }
    /// The main tree, or during a remote link the remote tree; null while linked to a missile or to nothing.
    iiHUDMenuNode* MenuRoot() const;
    iiHUDMenuNode* MainRoot() const { return m_p_main_root.Get(); }
    iiHUDMenuNode* RemoteRoot() const { return m_p_remote_root.Get(); }
    iiHUDMenuNode* CurrentNode() const { return m_p_current_node.Get(); }
    /// The root the menu was opened at, where it times out.
    iiHUDMenuNode* OpenRoot() const { return m_p_open_root.Get(); }
    /// Seconds before a menu waiting at its root closes by itself.
    float MenuTimeLeft() const { return m_menu_time_left; }
    iiHUDMenuElement* Page() const { return m_p_page; }
    /// Opens the menu at the applicable root; without one it refuses with the invalid-input cue.
    void OpenMenu();
    /// Leaves the current node and closes the menu.
    void CloseMenu();
    /// Leaves the current node for this one, opening the menu first; null closes it.
    void SetCurrentNode(iiHUDMenuNode* node);
    /// Returns to the node that was current before this one, or closes the menu when there was none. The way back
    /// is taken once: the node left is not remembered, so that a page's key pressed again on the page returned to
    /// closes it rather than flipping between the two.
    void GoBack();
    /// Hands a menu command to the current node, unless the menu is locked.
    void MenuCommand(uint32_t command);
    /// Where the open menu's words stand, in screen pixels as last drawn: the caption at the centre, then the tab of
    /// each choice round it; none while the menu is shut. The marks of contacts keep off them, so that each reads
    /// alone.
    std::vector<FcRect<float>> MenuLabelBoxes() const;
    /// Enables or disables the node of the main tree with that caption key.
    void SetMenuNodeEnabled(const FcString& key, bool enabled);
    bool IsScoreSheetShown() const;
    /// Whether a direction is held down, and which (the menu reticle lights it).
    bool IsCommandHeld() const { return m_command_held; }
    uint32_t HeldCommand() const { return m_held_command; }
    /// A page going away lets go of its node and of the HUD.
    void ForgetPage(const iiHUDMenuElement& page);

    /// The HUD's input commands, in the order the mapper numbers them.
    enum eCommand : uint32_t {
        CMD_MenuUp,
        CMD_MenuDown,
        CMD_MenuLeft,
        CMD_MenuRight,
        CMD_MenuSelect,
        CMD_MenuCancel,
        CMD_Objectives,
        CMD_Engineering,
        CMD_Starmap,
        CMD_Log,
        CMD_Statistics,
        CMD_Count
    };
    /// Takes the HUD's input commands.
    void OnMessage(FcPtr<FmBase> message) override;

    // The mouse pointer, for pages that use it.
    bool IsPointerActive() const { return m_pointer_active; }
    int32_t PointerX() const { return m_pointer_position[0]; }
    int32_t PointerY() const { return m_pointer_position[1]; }
    /// Centres the pointer and forgets the buttons; it shows again once the mouse moves.
    void ResetPointer();

    /// The player's ship was struck at a point given relative to the ship in the camera's axes; the hit
    /// indicator shows it from the next update on.
    void SignalHit(const FcGenericVector<float>& direction) {
        m_hit_vector = direction;
        m_hit_pending = true;
        m_hit_time = 0;
    }

    // What the elements read.
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Hull() const { return m_hull; }
    int32_t HullPercent() const { return m_hull_percent; }
    bool IsHullCritical() const { return m_hull_critical; }
    float Heat() const { return m_heat; }
    bool IsHeatHigh() const { return m_heat_high; }
    float ReactorOutput() const { return m_reactor; }
    bool IsReactorLow() const { return m_reactor_low; }
    float Brightness() const { return m_brightness; }
    bool IsBrightnessHigh() const { return m_brightness_high; }
    /// Nine intensities by rows, from the top left: where on the screen the last hit shows.
    const std::array<float, 9>& HitZones() const { return m_hit_zones; }
    /// Pixels by which this frame's hit shakes the display.
    const FcGenericVector<float>& Shake() const { return m_shake; }
    const std::vector<iiHUDElement*>& Underlays() const { return m_underlays; }
    const std::vector<iiHUDElement*>& Overlays() const { return m_overlays; }
    const std::vector<iiHUDElement*>& Blocks(uint32_t corner) const { return m_blocks[corner]; }
    /// The corner panels of the corners given as a mask of their bits (1 << corner) that this frame shows and that
    /// share some area with the box, in screen pixels as last placed: an overlay keeps its words off them.
    std::vector<FcRect<float>> BlocksMeeting(uint32_t corners, const FcRect<float>& box) const;
    const std::vector<iiHUDElement*>& Menus() const { return m_menus; }

    /// One contact of the player's sensor as the elements draw it. The pointers hold for the frame in which the
    /// record was made; across frames keep `m_sim_id`.
    struct sContact {
        const icContact* m_p_contact = nullptr;
        uint32_t m_sim_id = 0;
        iiSim* m_p_sim = nullptr;
        icShip* m_p_ship = nullptr;  ///< The sim, when it is a ship.
        uint32_t m_type = 0;         ///< The sim's type.
        FcString m_name;
        FcString m_faction_text;
        FcString m_type_text;  ///< Short, for the contact list's column.
        FcColour m_colour;
        bool m_unknown = false;  ///< Not yet identified: the texts and colour are the unknown ones.
        float m_distance = 0;    ///< From the player's ship; the largest float for a sim in another world.
        bool m_on_screen = false;
        FcVector m_position;  ///< From the world's origin.
        FcVector m_screen;    ///< Pixels, and depth.
        FcRect<float> m_screen_box;
    };

    /// Turns the contacts of the list into this frame's records, and tells the elements when the target or its
    /// sub-target changed.
    void UpdateContacts(const icPlayerContactList& contacts, const icShip& ship);
    const FcArray<sContact>& Contacts() const { return m_contacts; }
    const sContact* FindContactRecord(uint32_t sim_id) const;
    /// This frame's record of the target, or null.
    const sContact* Target() const { return m_target_index < 0 ? nullptr : &m_contacts[uint32_t(m_target_index)]; }
    /// The last target's record, kept while the target lasts. Only its identifier is kept from frame to frame: its
    /// pointers are looked up again at every call, and are null once the target is gone.
    const sContact& LastTarget() const;
    float TargetHull() const { return m_target_hull; }
    int32_t TargetHullPercent() const { return m_target_hull_percent; }
    const FcString& TargetFaction() const { return m_target_faction; }
    const FcString& TargetType() const { return m_target_type; }
    /// The part of the target that is aimed at: a system of its ship, or another sim; null for none. Like the
    /// records these hold for one frame; across frames keep SubTargetID, which is 0 for none.
    FcObject* SubTarget() const { return m_p_subtarget; }
    iiSim* SubTargetSim() const { return m_p_subtarget_sim; }
    iiShipSystem* SubTargetSystem() const { return m_p_subtarget_system; }
    uint32_t SubTargetID() const { return m_subtarget_id; }
    const FcVector& SubTargetScreen() const { return m_subtarget_screen; }
    bool IsSubTargetOnScreen() const { return m_subtarget_on_screen; }

    /// The update pass over a ship, which Update runs for the player's.
    void UpdateFor(const icShip& ship);
    /// The readouts of the ship, as Update takes them from the player's.
    void UpdateShipReadouts(const icShip& ship);
    /// Turns the pending hit into the zones that the scan lines light.
    void TakeHit(float width, float height, float length);
    /// The draw passes over a ship, which Draw runs for the player's; `frame_seconds` is the game's frame time.
    void DrawFor(const icShip& ship, float frame_seconds);
    /// Beeps faster as the nearest of the missiles coming for the player's ship closes in.
    void UpdateMissileBeep(uint32_t missiles, float nearest, float frame_seconds);
    bool IsMissileBlinkOn() const { return m_missile_blink; }
    /// Places the corner panels that the mode shows and draws them.
    void DrawBlocks();
    /// Shows the page in place of the elements; null shows them again.
    void ShowPage(iiHUDMenuElement* page) { m_p_page = page; }
    /// Opens the page as its key does: its node becomes the menu's current one, and the page opens afresh, even
    /// one that is open already. Nothing happens for a page without a node.
    void OpenPage(iiHUDMenuElement& page);
    /// Builds the main and the remote tree of the menu from the elements there are.
    void BuildMenu();

private:
    static icShip* PlayerShip();
    sContact MakeRecord(const icContact& contact, iiSim& sim, const icShip& player, const FcVector& player_offset,
                        bool is_target) const;
    void UpdateTargetState(const icPlayerContactList& contacts);
    void NotifyTargetChange(bool new_target, bool subtarget_changed);
    void CreateElements();
    void DrawElement(iiHUDElement& element);
    /// What DrawFor draws, in the graphics state that the HUD sets for itself.
    void DrawPasses(const icShip& ship, float frame_seconds);
    void DrawScreenEffects(const icShip& ship, float frame_seconds);
    void UpdateFlash(float frame_seconds);
    void UpdateShake(float frame_seconds);
    void RegisterCommands();
    void MenuInput(uint32_t command, uint32_t event);
    void PageInput(uint32_t command);
    void UpdatePointer();
    void UpdateMenu(float frame_seconds);

    static inline bool m_use_thick_lines = true;
    static inline float m_flash_delay = 6;
    static inline float m_flash_frequency = 0.75f;
    static inline FcArray<FcString> m_element_names;
    static inline float m_menu_timeout = 30;

    float m_width = 0;
    float m_height = 0;
    uint32_t m_mode = MODE_FLIGHT;
    bool m_effects = true;
    float m_hit_time = 0;  ///< Seconds since the last hit, held at half a second.
    bool m_hit_restart = false;
    bool m_hit_pending = false;
    FcGenericVector<float> m_hit_vector;
    std::array<float, 9> m_hit_zones{};
    FcGenericVector<float> m_shake;
    float m_missile_beep_time = 0;
    bool m_missile_blink = false;
    float m_page_fade = 0;
    bool m_page_shown = false;

    std::vector<iiHUDElement*> m_underlays;  ///< These four own their elements.
    std::vector<iiHUDElement*> m_overlays;
    std::array<std::vector<iiHUDElement*>, 4> m_blocks;
    std::vector<iiHUDElement*> m_menus;
    iiHUDMenuElement* m_p_page = nullptr;

    FcString m_flash_class;
    float m_flash_time = 0;
    bool m_flash_on = false;

    FcString m_ship_name;
    float m_hull = 1;
    int32_t m_hull_percent = 100;
    bool m_hull_critical = false;
    float m_heat = 0;
    bool m_heat_high = false;
    float m_reactor = 1;
    bool m_reactor_low = false;
    float m_brightness = 0;
    bool m_brightness_high = false;

    int32_t m_target_index = -1;
    mutable sContact m_target;
    FcObject* m_p_subtarget = nullptr;
    iiSim* m_p_subtarget_sim = nullptr;
    iiShipSystem* m_p_subtarget_system = nullptr;
    uint32_t m_subtarget_id = 0;  ///< Tells a new sub-target from the last, whose object may have gone.
    FcVector m_subtarget_screen;
    bool m_subtarget_on_screen = false;
    float m_target_hull = 1;
    int32_t m_target_hull_percent = 100;
    FcString m_target_faction;
    FcString m_target_type;
    FcArray<sContact> m_contacts;

    FcPtr<iiHUDMenuNode> m_p_open_root;
    FcPtr<iiHUDMenuNode> m_p_main_root;
    FcPtr<iiHUDMenuNode> m_p_remote_root;
    FcPtr<iiHUDMenuNode> m_p_current_node;
    FcPtr<iiHUDMenuNode> m_p_previous_node;
    iiHUDElement* m_p_menu_reticle = nullptr;
    bool m_menu_open = false;
    bool m_swallow_release = false;
    bool m_menu_locked = false;
    float m_menu_time_left = 0;
    bool m_command_held = false;
    uint32_t m_held_command = 0;

    bool m_pointer_active = false;
    std::array<int32_t, 2> m_mouse_position{};
    std::array<int32_t, 2> m_pointer_position{};
    std::array<bool, 2> m_button_down{};
    std::array<bool, 2> m_button_clicked{};
};
