#pragma once

#include <cstdint>

#include "engine/graphics/device/TextureImage.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"

/// The vocabulary that the graphics engine and the graphics device share. Both classes derive from it, so
/// callers spell these names `FcGraphicsEngine::sTexture`, `FcGraphicsEngine::B_None` and so on.
struct FcRenderTypes {
    /// The faces to leave out, by the way their vertices run on the screen.
    enum eCull : uint32_t { C_None, C_Clockwise, C_Anticlockwise };

    enum eBlend : uint32_t {
        B_None,
        B_OnePlusOne,         ///< source + destination
        B_AlphaPlusOne,       ///< source * alpha + destination
        B_AlphaPlusInvAlpha,  ///< source * alpha + destination * (1 - alpha)
    };

    enum eZTest : uint32_t { ZT_None, ZT_Less, ZT_LessEqual, ZT_Greater, ZT_GreaterEqual };

    enum eTextureAddress : uint32_t {
        TA_Tile,
        TA_Clamp,
        TA_Wrap,  ///< Coordinates are interpolated the short way round, across the texture's seam.
    };

    enum eTextureFilter : uint32_t { TF_None, TF_Linear };
    enum eTextureType : uint32_t { TT_Colour, TT_ColourAlpha, TT_BumpMap };
    /// The device picks the stored format by this.
    enum eTextureQuality : uint32_t { TQ_Normal, TQ_High };

    enum eRenderFill : uint32_t { RF_Points, RF_Solid, RF_Wireframe };

    enum ePrimitiveType : uint32_t {
        PT_Points,
        PT_Lines,
        PT_LineStrip,
        PT_Triangles,
        PT_TriangleFan,
        PT_TriangleStrip,
    };

    enum eTransformKind : uint32_t { TK_World = 1, TK_View = 2, TK_Projection = 4 };

    /// Both directional kinds are drawn alike. What other values mean is up to the device.
    enum eLightType : uint32_t { LT_Directional = 1, LT_Distant = 2, LT_Point = 4 };

    /// What a vertex carries besides its position.
    struct sVertexState {
        float r = 1;
        float g = 1;
        float b = 1;
        float alpha = 1;
        float u = 0;
        float v = 0;
    };

    /// A vertex of an immediate primitive: nine floats.
    struct sVertex {
        float x = 0;
        float y = 0;
        float z = 0;
        sVertexState state;

        constexpr FcVector Position() const { return {x, y, z}; }
    };

    /// An image with the way it is sampled. It holds one use of the image; without one it draws untextured.
    struct sTexture {
        sTexture() = default;
        sTexture(FiTextureImage* image, eTextureAddress u, eTextureAddress v, eTextureFilter filter)
            : m_p_image(image), m_address_u(u), m_address_v(v), m_filter(filter) {}
        /// Loads the image through the device, if there is one.
        sTexture(const FcString& request, const FcString& alpha_request, eTextureAddress u, eTextureAddress v,
                 eTextureType type, eTextureFilter filter, eTextureQuality quality, bool mipmaps);

        FiTextureImage* Image() const { return m_p_image.Get(); }
        void SetImage(FiTextureImage* image) { m_p_image = image; }

        FcPtr<FiTextureImage> m_p_image;
        eTextureAddress m_address_u = TA_Tile;
        eTextureAddress m_address_v = TA_Tile;
        eTextureFilter m_filter = TF_Linear;
    };

    /// How the triangles of immediate primitives are drawn. Surfaces take this from their shaders instead.
    struct sPolygonState {
        sPolygonState() = default;
        sPolygonState(eCull cull, eBlend blend, eZTest z_test, bool z_write, bool use_texture_alpha,
                      const sTexture& texture)
            : m_cull(cull),
              m_blend(blend),
              m_z_test(z_test),
              m_z_write(z_write),
              m_use_texture_alpha(use_texture_alpha),
              m_texture(texture) {}

        eCull m_cull = C_Anticlockwise;
        eBlend m_blend = B_None;
        eZTest m_z_test = ZT_LessEqual;
        bool m_z_write = true;
        bool m_use_texture_alpha = true;  ///< Whether the texture's alpha modulates that of the vertices.
        sTexture m_texture;
    };

    struct sFogParameters {
        FcColour m_colour = FcColour::White();
        float m_start = 0;
        float m_end = 1000;
    };

    struct sLight {
        uint32_t m_type = LT_Point;  ///< eLightType
        FcColour m_colour = FcColour::White();
        FcVector m_position;   ///< Of a point light.
        FcVector m_direction;  ///< Of a directional light.
        float m_range = 100;
    };

    /// In pixels of the render target.
    struct sViewport {
        int32_t m_x = 0;
        int32_t m_y = 0;
        int32_t m_width = 0;
        int32_t m_height = 0;

        bool operator==(const sViewport&) const = default;
    };
};
