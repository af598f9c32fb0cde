#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/renderer/Sprite.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

class FcWindow;
class FcWindowFrameAvatar;
class FcWindowManager;

/// One root of a GUI: a rectangle with an optional background image, and an invisible top window that all the
/// frame's other windows are placed in. FcWindowManager::CreateWindowFrame makes them.
class FcWindowFrameSim : public FcObject {
    ZELK_CLASS(FcWindowFrameSim, FcObject)

public:
    FcWindowFrameSim();
    /// The top window becomes the manager's active window.
    FcWindowFrameSim(FcWindowManager* manager, const FcRect<int>& rect);
    /// A frame without a size, whose top window is asked to build itself from `contents`.
    FcWindowFrameSim(FcWindowManager* manager, const FcString& name, const FcString& contents);
    /// The copy has copies of the windows, and no background image.
    FcWindowFrameSim(const FcWindowFrameSim& other);
    FcWindowFrameSim& operator=(const FcWindowFrameSim&) = delete;
    ~FcWindowFrameSim() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Null if it has been deleted.
    FcWindow* TopWindow() const;
    FcWindowFrameAvatar* WindowFrameAvatar() const { return m_p_avatar.get(); }
    FcWindowManager* WindowManager() const { return m_p_manager; }

    const FcRect<int>& Size() const { return m_size; }
    int32_t Width() const { return m_size.Width(); }
    int32_t Height() const { return m_size.Height(); }

    /// The image is stretched over the frame, and with `dim` darkened.
    void SetBackgroundImage(const FcString& request, bool dim);
    FcSprite* Sprite() const { return m_p_sprite.get(); }
    bool Dim() const { return m_dim; }

    /// Places the frame in space by three of its corners.
    void SetPlacement(FcVector top_left, FcVector top_right, FcVector bottom_left);

private:
    FcWindowFrameSim(FcWindowManager* manager, std::unique_ptr<FcWindow> top_window);

    FcWindowManager* m_p_manager = nullptr;
    std::unique_ptr<FcWindowFrameAvatar> m_p_avatar;
    std::unique_ptr<FcSprite> m_p_sprite;
    uint32_t m_top_window = 0;  ///< Owned, but a script or the manager may delete it first.
    FcRect<int> m_size;
    bool m_dim = false;
};
