// FcBitmap: ILBM and PBM images.

#include <algorithm>
#include <array>
#include <optional>

#include "engine/resources/Errors.h"
#include "engine/resources/formats/IFFFile.h"
#include "engine/resources/media/Bitmap.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

using FtBytes = std::vector<uint8_t>;
using FtPalette = std::array<uint8_t, 256 * FcBitmap::kBytesPerPixel>;

constexpr uint32_t kInterleavedForm = FChunkID("ILBM");
constexpr uint32_t kChunkyForm = FChunkID("PBM ");
constexpr uint32_t kHeaderChunk = FChunkID("BMHD");
constexpr uint32_t kPaletteChunk = FChunkID("CMAP");
constexpr uint32_t kBodyChunk = FChunkID("BODY");

constexpr uint8_t kPalettePlanes = 8;
constexpr uint8_t kTrueColourPlanes = 24;
constexpr uint8_t kHasMaskPlane = 1;

enum class eCompression : uint8_t { None = 0, ByteRun1 = 1 };
constexpr int8_t kByteRunNoOperation = -128;
/// At best, two bytes stand for 128.
constexpr size_t kMaxByteRunRatio = 64;

struct sImageHeader {
    size_t BytesPerPixel() const { return planes / 8; }
    size_t RowSize() const { return width * BytesPerPixel(); }
    /// One bit for each pixel, in whole 16-bit words.
    size_t PlaneRowSize() const { return (width + 15) / 16 * 2; }
    /// A row as the body has it, once unpacked.
    size_t LineSize() const { return interleaved ? PlaneRowSize() * planes : RowSize(); }
    bool IsCompressed() const { return compression != eCompression::None; }
    bool IsDecodable() const {
        return compression <= eCompression::ByteRun1 && !(interleaved && masking == kHasMaskPlane);
    }

    bool interleaved = false;  ///< A line is one row of bits for each plane, and not whole pixels.
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t planes = 0;
    uint8_t masking = 0;
    eCompression compression = eCompression::None;
};

bool ReadHeader(FcIFFFile& iff, sImageHeader& header) {
    if (!iff.Open() || (iff.Format() != kInterleavedForm && iff.Format() != kChunkyForm) ||
        !iff.SeekFirstChunk(kHeaderChunk))
        return FDebugFail(ResourceError::kBadFormat);

    header.interleaved = iff.Format() == kInterleavedForm;
    header.width = iff.ReadNat16();
    header.height = iff.ReadNat16();
    iff.ReadNat32();  // The origin.
    header.planes = iff.ReadNat8();
    header.masking = iff.ReadNat8();
    header.compression = static_cast<eCompression>(iff.ReadNat8());
    return header.planes == kPalettePlanes || header.planes == kTrueColourPlanes ||
           FDebugFail(ResourceError::kUnsupportedFormat);
}

/// Entries that the file lacks are left alone.
bool ReadPalette(FcIFFFile& iff, FtPalette& palette) {
    if (!iff.SeekFirstChunk(kPaletteChunk))
        return FDebugFail(ResourceError::kBadFormat);
    return iff.Read(palette.data(), std::min<uint32_t>(iff.ChunkSize(), sizeof palette));
}

bool ReadBody(FcIFFFile& iff, const sImageHeader& header, FtBytes& body) {
    if (!iff.SeekFirstChunk(kBodyChunk))
        return FDebugFail(ResourceError::kBadFormat);
    if (!header.IsDecodable())
        return FDebugFail(ResourceError::kUnsupportedFormat);

    // A body of plain pixels may be cut off anywhere after the last of them; any other must be whole.
    const uint32_t present = iff.ChunkRemaining();
    if (present < iff.ChunkSize() && (header.interleaved || header.IsCompressed()))
        return false;
    body.resize(present);
    return iff.Read(body.data(), present);
}

// These two fill a line from the front of the source and move past what they used. False when it runs out.

bool CopyLine(std::span<const uint8_t>& source, std::span<uint8_t> line) {
    if (source.size() < line.size())
        return false;
    std::copy_n(source.begin(), line.size(), line.begin());
    source = source.subspan(line.size());
    return true;
}

bool UnpackLine(std::span<const uint8_t>& source, std::span<uint8_t> line) {
    while (!line.empty()) {
        if (source.empty())
            return false;
        const auto control = static_cast<int8_t>(source.front());
        source = source.subspan(1);
        if (control == kByteRunNoOperation)
            continue;

        const bool literal = control >= 0;
        const size_t length = literal ? control + 1 : 1 - control;
        const size_t stored = literal ? length : 1;
        if (source.size() < stored)
            return false;
        const size_t kept = std::min(length, line.size());
        if (literal)
            std::copy_n(source.begin(), kept, line.begin());
        else
            std::fill_n(line.begin(), kept, source.front());
        source = source.subspan(stored);
        line = line.subspan(kept);
    }
    return true;
}

/// Plane p holds bit p of every pixel, the leftmost pixel in the highest bit of a byte. The row starts as zeros.
void MergePlanes(const sImageHeader& header, std::span<const uint8_t> line, std::span<uint8_t> row) {
    for (size_t plane = 0; plane < header.planes; ++plane) {
        const std::span<const uint8_t> bits = line.subspan(plane * header.PlaneRowSize());
        for (size_t x = 0; x < header.width; ++x) {
            const int bit = bits[x / 8] >> (7 - x % 8) & 1;
            row[x * header.BytesPerPixel() + plane / 8] |= static_cast<uint8_t>(bit << plane % 8);
        }
    }
}

/// The bytes of every pixel, in the order of the planes; nothing when the body is too short for the image.
std::optional<FtBytes> DecodeImage(const sImageHeader& header, std::span<const uint8_t> body) {
    const size_t most_yielded = body.size() * (header.IsCompressed() ? kMaxByteRunRatio : 1);
    const size_t final_size = size_t{header.width} * header.height * FcBitmap::kBytesPerPixel;
    if (final_size == 0 || final_size > UINT32_MAX || header.LineSize() * header.height > most_yielded)
        return std::nullopt;

    FtBytes image(header.RowSize() * header.height);
    FtBytes line(header.LineSize());
    for (size_t y = 0; y < header.height; ++y) {
        if (!(header.IsCompressed() ? UnpackLine(body, line) : CopyLine(body, line)))
            return std::nullopt;
        const std::span row = std::span(image).subspan(y * header.RowSize(), header.RowSize());
        if (header.interleaved)
            MergePlanes(header, line, row);
        else
            std::ranges::copy(line, row.begin());
    }
    return image;
}

FtBytes ApplyPalette(const FtBytes& indices, const FtPalette& palette) {
    FtBytes pixels(indices.size() * FcBitmap::kBytesPerPixel);
    auto next = pixels.begin();
    for (const uint8_t index : indices)
        next = std::copy_n(&palette[index * FcBitmap::kBytesPerPixel], FcBitmap::kBytesPerPixel, next);
    return pixels;
}

}  // namespace

bool FcBitmap::LoadIFF(FiFile& stream) {
    FcIFFFile iff(&stream);
    sImageHeader header;
    FtPalette palette{};
    FtBytes body;
    if (!ReadHeader(iff, header) || (header.planes == kPalettePlanes && !ReadPalette(iff, palette)) ||
        !ReadBody(iff, header, body))
        return false;
    std::optional<FtBytes> pixels = DecodeImage(header, body);
    if (!pixels)
        return false;

    if (header.planes == kPalettePlanes)
        pixels = ApplyPalette(*pixels, palette);
    else if (!header.interleaved)
        SwapRedAndBlue(*pixels);
    SetImage(header.width, header.height, std::move(*pixels));
    return true;
}
