/*
 * Loads and saves a model as the chunks of one form, with a load and a save method for each kind
 * of chunk. Each loader searches again from the first chunk, so the chunks may come in any order
 * and a missing one leaves its list empty. Points, names and polygons come from the first chunk of
 * their kind, whereas surfaces come from every SURF chunk. Saving stops at the first write that
 * fails.
 */
#include "engine/resources/formats/LWO.h"

#include <algorithm>

#include "engine/resources/formats/IFFFile.h"
#include "engine/resources/formats/LWOSurface.h"

namespace {

constexpr uint32_t kObjectForm = FChunkID("LWOB");
constexpr uint32_t kPointsChunk = FChunkID("PNTS");
constexpr uint32_t kSurfaceNamesChunk = FChunkID("SRFS");
constexpr uint32_t kPolygonsChunk = FChunkID("POLS");
constexpr uint32_t kSurfaceChunk = FChunkID("SURF");

constexpr uint32_t kPointSize = 3 * sizeof(float);

/// One chunk for all the items; none when there are none.
template <typename T>
bool WriteChunk(FcIFFFile& iff, uint32_t id, const FcArray<T>& items, auto write_item) {
    // An empty list counts as success without a chunk, because WriteChunkEnd refuses a chunk that
    // holds no data.
    return items.IsEmpty() ||
           (iff.WriteChunkStart(id) && std::ranges::all_of(items, write_item) && iff.WriteChunkEnd());
}

}  // namespace

bool FcLWO::LoadLWO(FiFile& file) {
    file.SeekTo(0);
    FcIFFFile iff(&file);
    iff.Open();  // False for a form without chunks too, which is an empty object.
    if (!iff.IsOpen() || iff.Format() != kObjectForm)
        return false;

    *this = {};
    LoadLWO_PNTS(iff);
    LoadLWO_SRFS(iff);
    LoadLWO_POLS(iff);
    LoadLWO_SURF(iff);
    return true;
}

void FcLWO::LoadLWO_PNTS(FcIFFFile& iff) {
    if (!iff.SeekFirstChunk(kPointsChunk))
        return;
    // Bytes short of a full point are ignored: 30 bytes give two points of 12.
    m_points.SetSize(iff.ChunkRemaining() / kPointSize);
    for (FcVector& point : m_points) {
        point.x = iff.ReadFloat32();
        point.y = iff.ReadFloat32();
        point.z = iff.ReadFloat32();
    }
}

void FcLWO::LoadLWO_SRFS(FcIFFFile& iff) {
    if (!iff.SeekFirstChunk(kSurfaceNamesChunk))
        return;
    while (iff.ChunkRemaining() > 0)
        m_surface_names.Add(FReadLWOString(iff));
}

void FcLWO::LoadLWO_POLS(FcIFFFile& iff) {
    if (!iff.SeekFirstChunk(kPolygonsChunk))
        return;
    while (iff.ChunkRemaining() >= sizeof(uint16_t)) {
        const uint32_t vertex_count = iff.ReadNat16();
        // A triangle needs 3 * 2 bytes of indices and 2 for the surface, so 8 must be left. A
        // record cut short ends the list and keeps the polygons before it.
        if (iff.ChunkRemaining() < vertex_count * sizeof(uint16_t) + sizeof(sPolygon::surface))
            return;

        sPolygon& polygon = m_polygons.Add({});
        polygon.indices.SetSize(vertex_count);
        for (uint16_t& index : polygon.indices)
            index = iff.ReadNat16();
        polygon.surface = iff.ReadInt16();
    }
}

void FcLWO::LoadLWO_SURF(FcIFFFile& iff) {
    for (bool found = iff.SeekFirstChunk(kSurfaceChunk); found; found = iff.SeekNextChunk(kSurfaceChunk))
        m_surfaces.Add(FReadLWOSurface(iff));
}

bool FcLWO::SaveLWO(FiFile& file) const {
    FcIFFFile iff(&file);
    // The stream must be at its start. IsWriting is tested first, because Open would otherwise
    // take the reading path.
    return file.IsWriting() && iff.Open(kObjectForm) && SaveLWO_PNTS(iff) && SaveLWO_SRFS(iff) && SaveLWO_POLS(iff) &&
           SaveLWO_SURF(iff) && iff.Close();
}

bool FcLWO::SaveLWO_PNTS(FcIFFFile& iff) const {
    return WriteChunk(iff, kPointsChunk, m_points, [&iff](const FcVector& point) {
        return iff.WriteFloat32(point.x) && iff.WriteFloat32(point.y) && iff.WriteFloat32(point.z);
    });
}

bool FcLWO::SaveLWO_SRFS(FcIFFFile& iff) const {
    return WriteChunk(iff, kSurfaceNamesChunk, m_surface_names,
                      [&iff](const FcString& name) { return FWriteLWOString(iff, name); });
}

bool FcLWO::SaveLWO_POLS(FcIFFFile& iff) const {
    return WriteChunk(iff, kPolygonsChunk, m_polygons, [&iff](const sPolygon& polygon) {
        // Polygons come only from LoadLWO, which reads a 16-bit count, so the cast loses nothing.
        return iff.WriteNat16(static_cast<uint16_t>(polygon.indices.Count())) &&
               std::ranges::all_of(polygon.indices, [&iff](uint16_t index) { return iff.WriteNat16(index); }) &&
               iff.WriteInt16(polygon.surface);
    });
}

bool FcLWO::SaveLWO_SURF(FcIFFFile& iff) const {
    return std::ranges::all_of(m_surfaces, [&iff](const sSurface& surface) {
        // The chunk is not empty even for a surface without sub-chunks, since the name writes at
        // least its zero byte.
        return iff.WriteChunkStart(kSurfaceChunk) && FWriteLWOSurface(iff, surface) && iff.WriteChunkEnd();
    });
}
