/*
 * Turns image files into rows of red, green and blue bytes, and writes such rows out as 24-bit
 * BMP. Load empties the bitmap, looks at the first two bytes and passes the stream to LoadBMP or
 * LoadIFF. Both build the pixels in a local vector and hand them to SetImage as their last step,
 * so a failure part of the way through leaves the bitmap empty. BMP keeps its rows bottom up, blue
 * first and padded, so LoadBMP and SaveBMP each flip, swap and adjust every row.
 */
#include "engine/resources/media/Bitmap.h"

#include <array>

#include "engine/resources/Errors.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/System.h"

namespace {

constexpr uint32_t kDefaultSide = 32;
constexpr uint32_t kDefaultSquareSide = 4;

// The shift binds before the '|', giving 0x4D42, which is the bytes 'B', 'M' read as a
// little-endian number.
constexpr uint16_t kBMPSignature = 'B' | 'M' << 8;
// Two bytes of signature and the 52 that sBMPHeader transfers.
constexpr uint32_t kBMPHeaderSize = 54;
constexpr uint16_t kBMPBitsPerPixel = 24;

/// What follows the signature.
struct sBMPHeader {
    /// Hands every field to the function, in file order.
    bool Transfer(auto transfer) {
        // The fields are passed as lvalues, so LoadBMP's function can take references and fill
        // them, while SaveBMP's takes copies. Reading and writing thus share one order.
        return transfer(file_size, reserved, pixel_offset, info_size, width, height, planes, bits_per_pixel,
                        compression, image_size, x_resolution, y_resolution, colours_used, colours_important);
    }

    uint32_t file_size = 0;
    uint32_t reserved = 0;
    uint32_t pixel_offset = kBMPHeaderSize;
    uint32_t info_size = 40;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t planes = 1;
    uint16_t bits_per_pixel = kBMPBitsPerPixel;
    uint32_t compression = 0;
    uint32_t image_size = 0;
    uint32_t x_resolution = 0;
    uint32_t y_resolution = 0;
    uint32_t colours_used = 0;
    uint32_t colours_important = 0;
};

/// A row of a BMP file is padded to a multiple of four bytes.
constexpr size_t BMPStride(size_t row_size) {
    // A row of 10 pixels has 30 bytes and takes 32; a row of 32 bytes stays at 32.
    return (row_size + 3) / 4 * 4;
}

}  // namespace

ZELK_REGISTER(FcBitmap);
// A BMP image under one of these extensions loads too, because Load goes by the content and not by
// the name.
ZELK_RESOURCE_TYPE(FcBitmap, "bitmap", "iff;lbm");

// The size is not compared with the width and height here; SaveBMP does that before it reads any
// rows.
FcBitmap::FcBitmap(uint32_t width, uint32_t height, const uint8_t* data, uint32_t size)
    : m_width(width), m_height(height), m_data(data, data + size) {}

bool FcBitmap::Load(FiFile* stream) {
    static FcStatisticTimer timer("Bitmap load time", FcStatisticRegistry::Instance().LoadTimer());
    // Comes before the null test and the tick, so a missing stream also leaves the bitmap empty,
    // and a frame run by the tick finds no old image.
    SetImage(0, 0, {});
    if (!stream)
        return false;
    FnSystem::ProgressTick();

    // Started after the tick, so that a frame run there is not counted as loading time.
    const FcScopedTimer timing(timer);
    uint16_t signature = 0;
    if (stream->ReadLittleEndian(signature) && signature == kBMPSignature)
        return LoadBMP(*stream);
    // The test used up two bytes, and the IFF reader needs the form from its start.
    stream->SeekTo(0);
    return LoadIFF(*stream);
}

void FcBitmap::Default() {
    const std::array<FcColour, 2> colours = FcDeveloperMode::m_enabled ? std::array{FcColour::Green(), FcColour::Blue()}
                                                                       : std::array{FcColour::Grey(), FcColour::Grey()};
    std::vector<uint8_t> pixels(kDefaultSide * kDefaultSide * kBytesPerPixel);
    for (uint32_t y = 0; y < kDefaultSide; ++y) {
        for (uint32_t x = 0; x < kDefaultSide; ++x) {
            // Squares alternate along both axes: x = 5, y = 9 gives 1 + 2 = 3, which is odd and
            // takes the second colour.
            const uint32_t square = x / kDefaultSquareSide + y / kDefaultSquareSide;
            SetPixel(&pixels[(y * kDefaultSide + x) * kBytesPerPixel], colours[square % 2]);
        }
    }
    SetImage(kDefaultSide, kDefaultSide, std::move(pixels));
}

bool FcBitmap::LoadBMP(FiFile& stream) {
    sBMPHeader header;
    if (!header.Transfer([&stream](auto&... fields) { return stream.ReadLittleEndian(fields...); }))
        return false;
    if (header.bits_per_pixel != kBMPBitsPerPixel)
        return FDebugFail(ResourceError::kUnsupportedFormat);
    // The stream already stands at 54, so only a larger offset needs a seek. One that is smaller
    // or past the end is ignored, and the pixels are read from 54.
    if (header.pixel_offset > kBMPHeaderSize && header.pixel_offset < stream.Size())
        stream.SeekTo(header.pixel_offset);

    const size_t row_size = size_t{header.width} * kBytesPerPixel;
    const size_t stride = BMPStride(row_size);
    // The width is tested first because a zero stride must not reach the division. Dividing avoids
    // an overflowing product, and the test keeps the allocation below within what the stream
    // really holds. A negative height, BMP's mark for top-down rows, reads as a huge number and is
    // refused here.
    if (header.width == 0 || header.height == 0 || header.height > stream.Remaining() / stride)
        return false;

    std::vector<uint8_t> pixels(row_size * header.height);
    std::vector<uint8_t> row(stride);
    // Runs from height - 1 down to 0, as the file's first row is the bottom one.
    for (uint32_t y = header.height; y-- > 0;) {
        if (!stream.Read(row.data(), static_cast<uint32_t>(stride)))
            return false;
        std::copy_n(row.data(), row_size, &pixels[y * row_size]);
    }
    SwapRedAndBlue(pixels);
    SetImage(header.width, header.height, std::move(pixels));
    return true;
}

bool FcBitmap::SaveBMP(FiFile& stream) const {
    const size_t row_size = size_t{m_width} * kBytesPerPixel;
    // Surplus bytes are allowed and not written; too few would make the copy below read past the
    // end.
    if (m_data.size() < row_size * m_height)
        return false;

    const size_t stride = BMPStride(row_size);
    std::vector<uint8_t> rows(stride * m_height);
    for (uint32_t y = 0; y < m_height; ++y) {
        // With three rows, row 0 goes to slot 2. The span leaves out the padding, which stays zero
        // and is not swapped.
        const std::span row = std::span(rows).subspan((m_height - 1 - y) * stride, row_size);
        std::copy_n(m_data.data() + y * row_size, row_size, row.data());
        SwapRedAndBlue(row);
    }

    const auto size = static_cast<uint32_t>(rows.size());
    // For 10 x 20 pixels the rows take 32 * 20 = 640 bytes and the file 694.
    sBMPHeader header{.file_size = kBMPHeaderSize + size, .width = m_width, .height = m_height, .image_size = size};
    return header.Transfer([&stream](auto... fields) { return stream.WriteLittleEndian(kBMPSignature, fields...); }) &&
           stream.Write(rows.data(), size);
}

void FcBitmap::SetImage(uint32_t width, uint32_t height, std::vector<uint8_t> pixels) {
    m_width = width;
    m_height = height;
    m_data = std::move(pixels);
}

void FcBitmap::SetPixel(uint8_t* pixel, const FcColour& colour) {
    for (const float component : {colour.r, colour.g, colour.b})
        *pixel++ = FTruncate<uint8_t>(component * UINT8_MAX);
}

void FcBitmap::SwapRedAndBlue(std::span<uint8_t> pixels) {
    // The length must be a multiple of three, or the last swap would reach past the end. Swapping
    // twice restores the pixels, so this serves both reading and writing.
    for (size_t pixel = 0; pixel < pixels.size(); pixel += kBytesPerPixel)
        std::swap(pixels[pixel], pixels[pixel + 2]);
}
