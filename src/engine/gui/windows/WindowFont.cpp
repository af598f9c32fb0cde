/*
 * Keeps one counted reference on a font for each holder: copying takes another, destroying gives
 * it back, and assignment swaps with a by-value copy whose destructor releases the old font.
 */
#include "engine/gui/windows/WindowFont.h"

#include "engine/graphics/font/Font.h"
#include "engine/resources/manager/ResourceManager.h"

FcWindowFont::FcWindowFont(const FcWindowFont& other) : m_id(other.m_id), m_request(other.m_request) {
    if (const FcFont* font = Get())
        font->IncRef();
}

FcWindowFont& FcWindowFont::operator=(FcWindowFont other) {
    std::swap(m_id, other.m_id);
    std::swap(m_request, other.m_request);
    return *this;
}

FcWindowFont::~FcWindowFont() {
    if (const FcFont* font = Get())
        font->DecRef();
}

void FcWindowFont::Load(const FcString& request) {
    const FcFont* font = request.IsEmpty() ? nullptr : FcResourceManager::Instance().Load<FcFont>(request);
    if (!font)
        return;
    // Taken before the old reference is dropped, so that loading the same font again cannot bring
    // its count to zero in between.
    font->IncRef();
    if (const FcFont* previous = Get())
        previous->DecRef();
    m_id = font->ID();
    m_request = request;
}

const FcFont* FcWindowFont::Get() const {
    return FFind<FcFont>(m_id);
}
