#pragma once

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"

/// Draws squares in world space that face the camera. A batch is Begin, any number of Add, then End; it goes to
/// the device as one primitive, with the engine's current texture, and the camera must not change during it.
class FcBillBoard {
public:
    FcBillBoard() = delete;

    /// Leaves the identity transform in force, and culling off.
    static void Begin();
    static void End();

    /// Adds a square 2 * `size` across in the current colour, unless it lies outside the clip distances.
    /// (u1, v1) is its bottom-left corner.
    static void Add(const FcVector& position, float size, float angle, float u1 = 0, float v1 = 0, float u2 = 1,
                    float v2 = 1);
    /// `uv` holds a pair for each corner: bottom left, bottom right, top left, top right.
    static void Add(const FcVector& position, float size, float angle, const float uv[8]);

    /// Draws one additive glow, outside any batch. The texture is a quarter of it, with the centre at (1, 1), and
    /// is mirrored into all four quadrants. `size` holds the half width and half height. With `clip`, a glow outside
    /// the clip distances is left out.
    static void Draw4x4(const FcVector& position, float angle, const FcVector& size, float brightness,
                        const FcColour& colour, bool fade_with_distance, bool clip);

private:
    static FcVector m_right;
    static FcVector m_up;
    static float m_near;
    static float m_far;
};
