#pragma once

#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

/// The head-up display of a flight: it owns the HUD's elements and menus, runs their update and draw passes and
/// keeps the readouts of the player's ship. There is one while a world is built; the ship, the pilot and the
/// script natives reach it through Instance, which is null otherwise.
class icHUD : public iiSingleton<icHUD> {
    ZELK_CLASS(icHUD, iiSingleton<icHUD>)

public:
    /// A mask of the element sets that are updated and drawn.
    enum eMode : uint32_t {
        MODE_FLIGHT = 1,
        MODE_REMOTE_LINK = 2,  ///< The player flies another ship by remote link.
    };

    /// Whether bright lines in the world are drawn wide and feathered, or all one pixel wide.
    static bool UseThickLines() { return m_use_thick_lines != 0; }

    uint32_t Mode() const { return m_mode; }
    void SetMode(uint32_t mode) { m_mode = mode; }

    /// While it is open the player's pilot holds its menu lock.
    bool IsMenuOpen() const { return m_menu_open; }

    /// The player's ship was struck at a point given relative to the ship in the camera's axes; the hit
    /// indicator shows it from the next update on.
    void SignalHit(const FcGenericVector<float>& direction) {
        m_hit_vector = direction;
        m_hit_pending = true;
        m_hit_time = 0;
    }

private:
    static inline int32_t m_use_thick_lines = 1;

    float m_width = 0;
    float m_height = 0;
    uint32_t m_mode = MODE_FLIGHT;
    bool m_effects = true;
    float m_hit_time = 0;  ///< Seconds since the last hit, held at half a second.
    bool m_hit_restart = false;
    bool m_hit_pending = false;
    FcGenericVector<float> m_hit_vector;
    bool m_menu_open = false;
};
