/*
 * Adjusts the device's settings and capabilities to the graphics chip that its PCI identifiers
 * name. ApplyWorkarounds() offers the identifiers to one method for each vendor until one accepts
 * them. That method first sets the vendor's pixel and texel offsets and then makes exceptions for
 * single chips, so m_identifier and the settings must be filled in beforehand.
 */
#include "plugins/vidcore7/device/Vendors.h"

#include <span>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"

namespace {

/// The listed vendors' chips put pixel centres on whole coordinates.
constexpr FcPoint<float> kVendorPixelOffset(-0.5f, -0.5f);
constexpr FcPoint<float> kVendorTexelOffset(1, 1);

/// A run of PCI device identifiers.
struct sChips {
    // Both ends belong to the run, so a single chip has the same number twice.
    uint32_t first = 0;
    uint32_t last = 0;
    const char* name = nullptr;
};

constexpr sChips kNVidiaChips[] = {
    {0x18, 0x19, "RIVA128"},           {0x20, 0x20, "RIVA TNT"},          {0x28, 0x2F, "RIVA TNT2"},
    {0x100, 0x100, "GeForce 256 SDR"}, {0x101, 0x101, "GeForce 256 DDR"}, {0x102, 0x102, "GeForce 256"},
    {0x103, 0x103, "Quadro"},          {0x110, 0x113, "GeForce 256"},     {0x150, 0x153, "GeForce 256"},
};
constexpr sChips kMatroxChips[] = {{0x525, 0x525, "G400"}};
constexpr sChips kRage128Chips[] = {{0x5246, 0x5246, "Rage 128 GL"}, {0x5041, 0x5058, "Rage 128 Pro"}};
constexpr sChips kRadeonChips[] = {{0x5144, 0x5144, "Radeon DDR/SDR"}};
constexpr sChips kVoodoo2Chips[] = {{kChipVoodoo2, kChipVoodoo2, "Voodoo2"}};
// Open at the top: every device number from 0x10 up goes by this name.
constexpr sChips kPowerVRChips[] = {{0x10, UINT32_MAX, "PowerVR 3"}};

/// Whether the device is among the chips. If so, the log gets its name.
bool RecogniseChip(uint32_t device, std::span<const sChips> chips) {
    // The first run that contains the device gives the name, so runs in one table should not
    // overlap.
    for (const sChips& run : chips) {
        if (device >= run.first && device <= run.last) {
            FTraceVidcore(kLogConfiguration, "Recognised device: %s\n", run.name);
            return true;
        }
    }
    return false;
}

}  // namespace

void fcGraphicsDeviceD3D::ApplyWorkarounds() {
    FTraceVidcore(kLogProgress, "Enabling workarounds for bad hardware/drivers...\n");
    const uint32_t vendor = m_identifier.vendor_id;
    const uint32_t device = m_identifier.device_id;
    // The chain stops at the first vendor that matches. A method answers true for its vendor even
    // if it does not know the chip, so the message below concerns only vendors.
    const bool known = RecogniseNVidia(vendor, device) || RecogniseMatrox(vendor, device) ||
                       RecogniseATI(vendor, device) || Recognise3Dfx(vendor, device) ||
                       RecogniseSTMicro(vendor, device);
    if (!known)
        FTraceVidcore(kLogConfiguration, "Unrecognised device vendor\n");
}

void fcGraphicsDeviceD3D::UseVendorOffsets(const char* vendor_name) {
    FTraceVidcore(kLogConfiguration, "Recognised device vendor: %s\n", vendor_name);
    // Offsets that the user has overridden stay as they are; the vendor is still logged.
    if (m_settings.override_pixel_texel_offsets)
        return;
    m_pixel_offset = kVendorPixelOffset;
    m_texel_offset = kVendorTexelOffset;
}

bool fcGraphicsDeviceD3D::RecogniseNVidia(uint32_t vendor, uint32_t device) {
    // NVidia chips appear under two vendor identifiers.
    if (vendor != kVendorNVidia && vendor != kVendorNVidiaSGS)
        return false;
    UseVendorOffsets("NVidia");
    if (!RecogniseChip(device, kNVidiaChips))
        FTraceVidcore(kLogConfiguration, "Unrecognised NVidia device\n");
    return true;
}

bool fcGraphicsDeviceD3D::RecogniseMatrox(uint32_t vendor, uint32_t device) {
    if (vendor != kVendorMatrox)
        return false;
    UseVendorOffsets("Matrox");
    if (!RecogniseChip(device, kMatroxChips))
        FTraceVidcore(kLogConfiguration, "Unrecognised Matrox device\n");
    return true;
}

bool fcGraphicsDeviceD3D::RecogniseATI(uint32_t vendor, uint32_t device) {
    if (vendor != kVendorATI)
        return false;
    UseVendorOffsets("ATI Technologies");
    // Must follow UseVendorOffsets(), which would set the texel offset back to (1, 1). The chip is
    // tested first so that its name is logged even when the offsets are overridden.
    if (RecogniseChip(device, kRage128Chips) && !m_settings.override_pixel_texel_offsets)
        m_texel_offset = {};
    // Withdraws the w-buffer capability in 32-bit modes only, so code that reads the capabilities
    // afterwards sees none. Without a current mode they are left alone.
    if (RecogniseChip(device, kRadeonChips) && m_p_mode && m_p_mode->m_depth == 32)
        m_description.raster_caps &= ~D3DPRASTERCAPS_WBUFFER;
    return true;
}

bool fcGraphicsDeviceD3D::Recognise3Dfx(uint32_t vendor, uint32_t device) {
    if (vendor != kVendor3Dfx)
        return false;
    UseVendorOffsets("3Dfx");
    // Changes the setting itself, so whatever reads it later finds multitexturing off.
    if (RecogniseChip(device, kVoodoo2Chips))
        m_settings.use_multitexture = false;
    return true;
}

bool fcGraphicsDeviceD3D::RecogniseSTMicro(uint32_t vendor, uint32_t device) {
    if (vendor != kVendorSTMicro)
        return false;
    UseVendorOffsets("ST Microelectronics");
    // The answer is not needed, as the call serves only to log the name.
    RecogniseChip(device, kPowerVRChips);
    return true;
}
