#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/object/Ptr.h"
#include "engine/utils/text/String.h"

class iiHUDMenuElement;

/// A place in the HUD's directional menu. A level offers up to four choices, one in each direction; the menu
/// command of a direction takes the choice that lies there. A choice is another level, a page of the HUD, or an
/// action that runs and closes the menu. Captions are keys of the HUD's text tables.
///
/// Nodes are counted: a level holds its children, and the HUD holds each tree's root. Where a child offers the
/// way back to its parent, that link does not count, so that a tree is freed with its root.
class iiHUDMenuNode : public FcReferenceTracker {
public:
    /// The child slots, indexed as the HUD numbers its menu commands.
    enum eSlot : uint32_t { SL_Up, SL_Down, SL_Left, SL_Right, SL_Count = 6 };
    /// The menu commands a node is given.
    enum eCommand : uint32_t { MC_Up, MC_Down, MC_Left, MC_Right, MC_Select, MC_Cancel };

    const FcString& CaptionKey() const { return m_caption_key; }
    /// A page may rename its node while it shows, and name it back as it goes.
    void SetCaptionKey(const FcString& key) { m_caption_key = key; }
    bool IsAction() const { return m_is_action != 0; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    /// What the menu reticle shows for the node: a sprite (0 for none) and a colour.
    virtual uint32_t Icon() const { return 0; }
    virtual FcColour Colour() const;
    /// The node in that slot, owned or a link back; null for an empty slot and for every slot of an action.
    virtual iiHUDMenuNode* Child(uint32_t /*slot*/) const { return nullptr; }

    /// This node or one below it with that caption key; `skip` is the node the search came from, so that links
    /// back are not followed.
    virtual iiHUDMenuNode* FindNode(const FcString& key, const iiHUDMenuNode* skip);
    /// The node was chosen.
    virtual void Activate() = 0;
    /// The node stops being current.
    virtual void Leave() {}
    virtual void Command(uint32_t /*command*/) {}
    /// Once a frame while the node or its parent is current.
    virtual void Refresh() {}

protected:
    iiHUDMenuNode(FcString caption_key, bool is_action)
        : m_caption_key(std::move(caption_key)), m_is_action(is_action ? 1 : 0) {}

    FcString m_caption_key;
    uint32_t m_is_action = 0;
    bool m_enabled = true;
};

/// A level of the menu, with a choice in each direction.
class icHUDSubmenuNode : public iiHUDMenuNode {
public:
    explicit icHUDSubmenuNode(FcString caption_key) : iiHUDMenuNode(std::move(caption_key), false) {}

    iiHUDMenuNode* Child(uint32_t slot) const override;
    /// Puts the node in the slot and holds it; null empties the slot.
    void SetChild(uint32_t slot, FcPtr<iiHUDMenuNode> child);
    /// Puts in the slot the way back to a node that holds this one; the link does not hold it.
    void SetBackLink(uint32_t slot, iiHUDMenuNode* parent);

    iiHUDMenuNode* FindNode(const FcString& key, const iiHUDMenuNode* skip) override;
    /// Becomes the HUD's current node.
    void Activate() override;
    /// A direction takes the enabled node in its slot; select and cancel close the menu.
    void Command(uint32_t command) override;

protected:
    /// The directional step, which the scrolling menus fall back on.
    void Step(uint32_t command);

private:
    struct sChild {
        FcPtr<iiHUDMenuNode> owned;
        iiHUDMenuNode* back = nullptr;  ///< Not owned.
    };
    std::array<sChild, SL_Count> m_children;
};

/// A level that shows a page of the HUD, which takes the menu's commands while the node is current. The node
/// and its page point at each other; the page lets go of the node as it goes, and the node of the page.
class icHUDPageNode : public icHUDSubmenuNode {
public:
    /// Named after the page's object name, and bound to it.
    explicit icHUDPageNode(iiHUDMenuElement& element);
    ~icHUDPageNode() override;

    iiHUDMenuElement* Element() const { return m_p_element; }
    /// The page's side of the unbinding.
    void ForgetElement() { m_p_element = nullptr; }

    /// Becomes current, then opens the page.
    void Activate() override;
    void Leave() override;
    void Command(uint32_t command) override;

private:
    iiHUDMenuElement* m_p_element = nullptr;  ///< Not owned.
};
