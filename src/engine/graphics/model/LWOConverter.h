#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"

class FcLWO;
class FcModel;
class FcTriangleMesh;

/// Turns the polygons of a LightWave object into triangles. Collision hulls are made this way.
class FcLWOConverter {
public:
    struct sTriangle {
        std::array<uint16_t, 3> points{};
        uint16_t surface = 0;
        FcVector normal;
        std::array<uint8_t, 3> edge_flags{};
    };

    /// Cuts each polygon into a fan about its first point. One that names a point the object lacks is left out.
    void Triangulate(const FcLWO& object);
    const FcArray<sTriangle>& Triangles() const { return m_triangles; }

    /// Gives the mesh all the object's points, and the triangles that have an area.
    bool ConvertToTriangleMesh(const FcLWO& object, FcTriangleMesh& mesh);
    /// Always false: LightWave objects are not drawn, they have to be exported as QXO first.
    bool ConvertToModel(const FcLWO&, FcModel&) { return false; }

private:
    FcArray<sTriangle> m_triangles;
};
