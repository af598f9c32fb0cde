/*
 * Builds a sprite by putting the Texture type before what follows a request's first token.
 */
#include "engine/gui/text/HtmlSprite.h"

fcHtmlSprite::fcHtmlSprite(FcTextWindow* window, eKind kind, const FcString& request)
    : fcHtmlEntity(window, kind), m_request(request) {
    FcString after_type = request;
    after_type.GetToken(":");
    m_sprite.SetTexturePage("Texture" + after_type);
    m_sprite.SetAdditive(true);
}
