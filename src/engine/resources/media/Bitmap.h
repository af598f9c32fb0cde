#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/resources/manager/Resource.h"

struct FcColour;

/// A plain image, the resource type "bitmap". Its pixels are three bytes each, red, green and blue, in unpadded rows
/// from the top down. It reads 24-bit BMP files and ILBM and PBM images of 8 or 24 planes, telling them apart by
/// their first bytes, and writes BMP.
class FcBitmap : public FiResource {
    ZELK_CLASS(FcBitmap, FiResource)

public:
    static constexpr uint32_t kBytesPerPixel = 3;

    FcBitmap() = default;
    /// Copies `size` bytes of pixels.
    FcBitmap(uint32_t width, uint32_t height, const uint8_t* data, uint32_t size);
    FcBitmap& operator=(const FcBitmap&) = default;

    /// May run a frame first (FnSystem::ProgressTick). A failure leaves the bitmap empty.
    bool Load(FiFile* stream) override;
    /// A 32 x 32 image: a green and blue checkerboard in developer mode, and otherwise grey.
    void Default() override;
    bool Save(FiFile* stream) const { return stream && SaveBMP(*stream); }

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    /// In bytes.
    uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }
    /// Null while empty.
    const uint8_t* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
    std::span<const uint8_t> Bytes() const { return m_data; }

protected:
    FcBitmap(const FcBitmap&) = default;

private:
    /// The stream stands after the signature.
    bool LoadBMP(FiFile& stream);
    bool SaveBMP(FiFile& stream) const;
    bool LoadIFF(FiFile& stream);

    void SetImage(uint32_t width, uint32_t height, std::vector<uint8_t> pixels);
    static void SetPixel(uint8_t* pixel, const FcColour& colour);
    static void SwapRedAndBlue(std::span<uint8_t> pixels);

    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<uint8_t> m_data;
};
