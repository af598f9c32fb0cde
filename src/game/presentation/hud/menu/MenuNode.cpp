/*
 * Holds the menu's tree and moves through it. A submenu has a fixed set of slots, each with an
 * owned child or a plain link back; a command picks a slot, and activating the child there either
 * makes it the HUD's current node or runs it. A page is a submenu tied to a HUD element, which
 * gets the page's commands and is told when it is entered and left.
 */
#include "game/presentation/hud/menu/MenuNode.h"

#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"

FcColour iiHUDMenuNode::Colour() const {
    return iiHUDElement::kGreen;
}

iiHUDMenuNode* iiHUDMenuNode::FindNode(const FcString& key, const iiHUDMenuNode* /*skip*/) {
    return m_caption_key == key ? this : nullptr;
}

iiHUDMenuNode* icHUDSubmenuNode::Child(uint32_t slot) const {
    if (slot >= SL_Count)
        return nullptr;
    // A link back wins over an owned child; the two setters each clear the other kind, so a slot
    // holds one at most.
    return m_children[slot].back ? m_children[slot].back : m_children[slot].owned.Get();
}

void icHUDSubmenuNode::SetChild(uint32_t slot, FcPtr<iiHUDMenuNode> child) {
    if (slot >= SL_Count)
        return;
    m_children[slot].owned = std::move(child);
    m_children[slot].back = nullptr;
}

void icHUDSubmenuNode::SetBackLink(uint32_t slot, iiHUDMenuNode* parent) {
    if (slot >= SL_Count)
        return;
    m_children[slot].owned = nullptr;
    // A plain pointer, because a parent owns its children and an owning link back would form a
    // cycle that is never freed. The parent has to outlive the link.
    m_children[slot].back = parent;
}

iiHUDMenuNode* icHUDSubmenuNode::FindNode(const FcString& key, const iiHUDMenuNode* skip) {
    if (m_caption_key == key)
        return this;
    // Links back lead to where the search came from; owned children are searched below.
    for (const sChild& child : m_children) {
        // The node passes itself on as the one to skip, so a child that also owns it does not send
        // the search straight back.
        if (!child.owned || child.owned.Get() == skip)
            continue;
        if (iiHUDMenuNode* found = child.owned->FindNode(key, this))
            return found;
    }
    return nullptr;
}

void icHUDSubmenuNode::Activate() {
    if (icHUD* hud = icHUD::Instance())
        hud->SetCurrentNode(this);
}

void icHUDSubmenuNode::Command(uint32_t command) {
    Step(command);
}

void icHUDSubmenuNode::Step(uint32_t command) {
    icHUD* hud = icHUD::Instance();
    if (command == MC_Select || command == MC_Cancel) {
        if (hud)
            hud->SetCurrentNode(nullptr);
        iiHUDElement::PlaySound(iiHUDElement::AC_ValidInput);
        return;
    }
    // The direction commands double as slot numbers, so their values must match the order of the
    // slots.
    iiHUDMenuNode* child = command <= MC_Right ? Child(command) : nullptr;
    if (!child || !child->IsEnabled()) {
        iiHUDElement::PlaySound(iiHUDElement::AC_InvalidInput);
        return;
    }
    // Held, so that a child that closes the menu behind it lives to the end of its own call.
    const FcPtr<iiHUDMenuNode> keep(child);
    child->Activate();
    iiHUDElement::PlaySound(iiHUDElement::AC_ValidInput);
}

icHUDPageNode::icHUDPageNode(iiHUDMenuElement& element) : icHUDSubmenuNode(element.Name()), m_p_element(&element) {
    // The link runs both ways: the element learns its node here, and the destructor undoes it.
    element.SetNode(this);
}

icHUDPageNode::~icHUDPageNode() {
    // Another page may have taken the element over since, and its link must not be cleared.
    if (m_p_element && m_p_element->Node() == this)
        m_p_element->SetNode(nullptr);
}

void icHUDPageNode::Activate() {
    // The page becomes the current node first, so the element's OnActivate already finds it in
    // place.
    icHUDSubmenuNode::Activate();
    if (m_p_element)
        m_p_element->OnActivate();
}

void icHUDPageNode::Leave() {
    if (m_p_element)
        m_p_element->OnDeactivate();
}

void icHUDPageNode::Command(uint32_t command) {
    // The element decides what a command means; only a page without one steps through its slots
    // like a plain submenu.
    if (m_p_element)
        m_p_element->OnCommand(command);
    else
        Step(command);
}
