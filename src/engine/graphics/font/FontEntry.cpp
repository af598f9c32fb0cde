/*
 * Fetches the font from the shared resource manager, unless the request is empty.
 */
#include "engine/graphics/font/FontEntry.h"

#include "engine/resources/manager/ResourceManager.h"

FcFontEntry::FcFontEntry(const FcString& request, const FcColour& colour) : m_colour(colour) {
    if (!request.IsEmpty())
        m_p_font = FcResourceManager::Instance().Load<FcFont>(request);
}
