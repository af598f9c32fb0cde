#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/utils/maths/Plane.h"

/// The records and masks that make up the graphics engine's state, beyond those it shares with the device.
/// Callers spell them as members of FcGraphicsEngine.
struct FcRenderState : FcRenderTypes {
    /// One bit for each piece of state. They make up the masks for Push, and tell the engine what has changed.
    enum eStateBit : uint32_t {
        kStateTransform = 0x1,
        kStateView = 0x2,
        kStateProjection = 0x4,
        kStateCamera = 0x8,
        kStateClipPlanes = 0x10,
        kStateAddressPixels = 0x20,
        kStateViewport = 0x40,
        kStateLights = 0x80,
        kStateCull = 0x100,
        kStateBlend = 0x200,
        kStateZTest = 0x400,
        kStateZWrite = 0x800,
        kStateTextureImage = 0x2000,
        kStateTextureFilter = 0x4000,
        kStateTextureAddressU = 0x8000,
        kStateTextureAddressV = 0x10000,
        kStateUseTextureAlpha = 0x20000,
        kStateGlobalAlpha = 0x40000,
        kStateFogParameters = 0x80000,
        kStateFogEnabled = 0x100000,
        kStateFill = 0x200000,

        kStateGeometry = 0x7F,  ///< From the transform to the viewport.
        kStateTextureAddress = kStateTextureAddressU | kStateTextureAddressV,
        kStateTexture = kStateTextureImage | kStateTextureFilter | kStateTextureAddress,
        kStatePolygon = 0x3FF00,  ///< All of sPolygonState. To Push, any one of these bits means all of them.
        kStateFog = kStateFogParameters | kStateFogEnabled,
        kStateAll = 0x3FFFFF,
    };

    enum eDerivedTransform : uint32_t {
        DT_LocalToCamera,
        DT_LocalToScreen,
        DT_WorldToScreen,
        DT_WorldToLocal,
        DT_CameraToWorld,
        DT_CameraToLocal,
    };

    enum eTextAlignment : uint32_t { AL_Left, AL_Centre, AL_Right };

    struct sCamera {
        static constexpr float kDefaultFieldOfView = 0.7f;

        sCamera() { SetFieldOfView(kDefaultFieldOfView); }

        /// Also sets the three values that follow from it.
        void SetFieldOfView(float radians) {
            m_field_of_view = radians;
            m_tan_half_fov = std::tan(radians / 2);
            m_cot_half_fov = 1 / m_tan_half_fov;
            m_sec_half_fov = 1 / std::cos(radians / 2);
        }

        FcVector m_position;
        FcGenericMatrix3x3<float> m_orientation;  ///< Its rows are the right, up and forward axes.
        float m_field_of_view = 0;                ///< Horizontal. For an orthographic camera, the view's width.
        float m_tan_half_fov = 0;
        float m_cot_half_fov = 0;
        float m_sec_half_fov = 0;
        bool m_orthographic = false;
        bool m_address_pixels = false;  ///< Vertices drawn with this camera are pixel addresses.
    };

    struct sClipPlanes {
        /// Leaves `m_enabled` out.
        bool operator==(const sClipPlanes& other) const;

        float m_near = 0.1f;
        float m_far = 10000;
        FcPlane m_plane;  ///< An extra plane in world space, which the device clips surfaces against.
        bool m_enabled = false;
    };

    struct sLightList {
        static constexpr uint32_t kCapacity = 128;

        sLightList() = default;
        sLightList(const sLightList& other) { *this = other; }
        /// Copies only the lights that are in use.
        sLightList& operator=(const sLightList& other) {
            if (this != &other)
                std::copy(other.begin(), other.end(), m_lights.begin());
            m_count = other.m_count;
            return *this;
        }

        const sLight* begin() const { return m_lights.data(); }
        const sLight* end() const { return begin() + m_count; }

        std::array<sLight, kCapacity> m_lights;
        uint32_t m_count = 0;
    };

protected:
    struct sState {
        FcMatrix4x4 m_transform;
        FcMatrix4x4 m_world_to_camera;
        FcMatrix4x4 m_camera_to_screen;
        sCamera m_camera;
        sClipPlanes m_clip_planes;
        sViewport m_viewport;
        float m_aspect = 1;  ///< Of the viewport, as are the next three.
        float m_inverse_aspect = 1;
        float m_half_width = 0;
        float m_half_height = 0;
        sPolygonState m_polygon_state;
        sVertexState m_vertex_state;
        float m_global_alpha = 1;
        sFogParameters m_fog;
        eRenderFill m_fill = RF_Solid;
        bool m_fog_enabled = false;
        bool m_address_pixels = false;
        sLightList m_lights;
    };
};
