/*
 * Writes a mesh as an LWOB form with points, one surface name, polygons and the surface itself.
 * The box version only supplies eight corners and six quads.
 */
#include "tools/writers/LWOWriter.h"

namespace {

constexpr std::string_view kSurfaceName = "Default";
constexpr uint16_t kFirstSurface = 1;

}  // namespace

FtBytes FWriteLWO(std::span<const FcVector> points, const std::vector<std::vector<uint16_t>>& polygons) {
    FcByteWriter writer;
    writer.BeginForm("LWOB").BeginChunk("PNTS");
    for (const FcVector& point : points)
        writer.Float(point.x).Float(point.y).Float(point.z);
    writer.EndChunk();

    writer.BeginChunk("SRFS").CString(kSurfaceName).PadToEven().EndChunk();

    writer.BeginChunk("POLS");
    for (const std::vector<uint16_t>& polygon : polygons) {
        writer.U16(static_cast<uint16_t>(polygon.size()));
        for (const uint16_t index : polygon)
            writer.U16(index);
        // Surfaces are numbered from 1 in the order of SRFS, so this picks the single name written
        // there.
        writer.U16(kFirstSurface);
    }
    writer.EndChunk();

    writer.BeginChunk("SURF").CString(kSurfaceName).PadToEven().EndChunk();
    return writer.EndChunk().Bytes();
}

FtBytes FWriteBoxLWO(const FcVector& half_extents) {
    const auto [x, y, z] = half_extents;
    // Bits 1, 2 and 4 of a corner's index choose positive x, y and z: corner 5 is (x, -y, z).
    const FcVector corners[] = {{-x, -y, -z}, {x, -y, -z}, {-x, y, -z}, {x, y, -z},
                                {-x, -y, z},  {x, -y, z},  {-x, y, z},  {x, y, z}};
    return FWriteLWO(corners, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}});
}
