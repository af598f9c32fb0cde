/*
 * Converts between the bits of a vertex format and the word offsets and sizes of its components,
 * using one table of size codes in both directions.
 */
#include "platform/direct3d/VertexFormat.h"

#include <algorithm>

namespace {

constexpr uint32_t kSetCountMask = 0xF;
constexpr uint32_t kSizeCodeMask = 3;
constexpr uint32_t kFloatsBySizeCode[] = {2, 3, 4, 1};

constexpr uint32_t SizeCodeShift(uint32_t set) {
    return 16 + 2 * set;
}

}  // namespace

uint32_t TexCoordSizeBits(uint32_t set, uint32_t floats) {
    // Set 1 with 3 floats has code 1 and shift 18, which gives 0x40000. A count outside 1 to 4
    // yields index 4, which the mask turns into code 0.
    const auto code = static_cast<uint32_t>(std::ranges::find(kFloatsBySizeCode, floats) - kFloatsBySizeCode);
    return (code & kSizeCodeMask) << SizeCodeShift(set);
}

VertexLayout::VertexLayout(uint32_t format) {
    const auto append = [this](bool present, uint32_t size) {
        if (!present)
            return Component{};
        stride += size;
        return Component{stride - size, size};
    };
    position = append(format & D3DFVF_XYZ, 3);
    // The result is dropped, but these words must still advance the stride, or the offsets after
    // them would be wrong.
    append(format & D3DFVF_XYZRHW, 4);
    normal = append(format & D3DFVF_NORMAL, 3);
    diffuse = append(format & D3DFVF_DIFFUSE, 1);
    append(format & D3DFVF_SPECULAR, 1);

    const uint32_t sets = (format / D3DFVF_TEX1) & kSetCountMask;
    for (uint32_t set = 0; set < kMaxTexCoordSets; ++set)
        tex_coords[set] = append(set < sets, kFloatsBySizeCode[(format >> SizeCodeShift(set)) & kSizeCodeMask]);
}
