#pragma once

#include <cstdint>

#include "engine/graphics/device/TextureImage.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Object.h"

/// The panel that slides down from the top of the display when a conversation starts while a base page is up. It
/// frames the speaker's portrait, and comms draw the portrait and the lines into it. The pages drive it: they tick
/// and draw it, and freeze and dim while it is in view. There is one, made by the base's main page.
class icPopUpCommsScreen : public FcObject {
    ZELK_CLASS(icPopUpCommsScreen, FcObject)

public:
    enum eState : int32_t { HIDDEN = 0, SLIDING_IN = 1, SHOWN = 2, SLIDING_OUT = 3 };

    static constexpr int32_t kShownTop = 13;
    static constexpr int32_t kHeight = 200;
    static constexpr int32_t kPortraitWidth = 240;
    static constexpr int32_t kMargin = 20;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kBandOpacity = 0.8f;
    static constexpr int32_t kBorderWidth = 7;
    static inline const char* const kTexture = "texture:/images/gui/gui";

    icPopUpCommsScreen();
    ~icPopUpCommsScreen() override;
    icPopUpCommsScreen(const icPopUpCommsScreen&) = delete;
    icPopUpCommsScreen& operator=(const icPopUpCommsScreen&) = delete;

    /// Null unless the base's main page is up.
    static icPopUpCommsScreen* Instance() { return m_p_instance; }
    static void SetInstance(icPopUpCommsScreen* panel) { m_p_instance = panel; }

    /// Comms call these as their conversations begin and end. A conversation that begins while the panel slides
    /// away brings it back from where it is.
    void OnBeginConversation() { m_state = SLIDING_IN; }
    void OnEndConversation() { m_state = SLIDING_OUT; }

    virtual void Tick();
    virtual void Render();

    eState State() const { return m_state; }
    /// Whether any of the panel is in view.
    bool IsInView() const { return m_state != HIDDEN; }
    /// The top edge.
    int32_t Y() const { return m_y; }

    /// Where comms draw the portrait and the text; comms copy these when they are made.
    static FcRect<int> m_portrait_rect;
    static FcRect<int> m_text_rect;

private:
    void RenderFrame(int32_t display_width) const;

    static icPopUpCommsScreen* m_p_instance;

    eState m_state = HIDDEN;
    float m_slide_speed = (kShownTop + kHeight) / kSlideSeconds;
    int32_t m_y = -kHeight;
    int32_t m_height = kHeight;
    float m_slide_remainder = 0;  ///< What the whole pixels of earlier slides left over.
    FcPtr<FiTextureImage> m_p_texture;
};
