/*
 * Sorts the texture formats that a device enumerates into one slot for each known format, then
 * settles which of them serves each texture quality and type. BuildTextureFormatTables() empties
 * the slots, has the callback fill them, and lets a cFormatChooser walk preference lists over
 * them. The chooser gathers fallbacks and failures along the way, and these decide at the end
 * whether the device is usable. TextureFormat() only reads the finished table, so the build has to
 * come first.
 */
#include <algorithm>
#include <bit>
#include <span>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"

namespace {

using eTextureFormat = fcGraphicsDeviceD3D::eTextureFormat;
using FtTextureFormats = fcGraphicsDeviceD3D::FtTextureFormats;
using enum fcGraphicsDeviceD3D::eTextureFormat;

/// The bits of a pixel in all, and of its red, green, blue and alpha.
using FtBitCounts = std::array<int, 5>;

// An entry is matched by its bit counts alone. TF_DXT1 has none and is recognised by its FourCC
// code instead.
struct sKnownFormat {
    const char* name = nullptr;
    FtBitCounts bits{};
};

/// In the order of eTextureFormat.
constexpr sKnownFormat kKnownFormats[] = {
    {"TF_RGB16_555", {16, 5, 5, 5, 0}},
    {"TF_RGB16_565", {16, 5, 6, 5, 0}},
    {"TF_RGB24_888", {24, 8, 8, 8, 0}},
    {"TF_RGB32_888", {32, 8, 8, 8, 0}},
    {"TF_RGBA16_4444", {16, 4, 4, 4, 4}},
    {"TF_RGBA32_8888", {32, 8, 8, 8, 8}},
    {"TF_DXT1", {}},
};

/// Formats from the most wanted to the least. Those after the first `best_cases` are fallbacks.
struct sPreference {
    // Only a view, so the array behind it must outlive the preference. Here they are all namespace
    // constants.
    std::span<const eTextureFormat> order;
    size_t best_cases = 0;
};

constexpr eTextureFormat kSmallColourOrder[] = {TF_RGB16_565, TF_RGB16_555, TF_RGB24_888, TF_RGB32_888};
constexpr eTextureFormat kCompressedOrder[] = {TF_DXT1, TF_RGB16_565, TF_RGB16_555, TF_RGB24_888, TF_RGB32_888};
constexpr eTextureFormat kSmallAlphaOrder[] = {TF_RGBA16_4444, TF_RGBA32_8888};
constexpr eTextureFormat kFineColourOrder[] = {TF_RGB24_888, TF_RGB32_888, TF_RGB16_565, TF_RGB16_555};
constexpr eTextureFormat kFineAlphaOrder[] = {TF_RGBA32_8888, TF_RGBA16_4444};

// Either 16-bit format is a best case here. With 24 or 32 bits the textures still work but take
// more memory, so that counts as falling back.
constexpr sPreference kSmallColour{kSmallColourOrder, 2};
// Only TF_DXT1 is a best case. A device without it gets the same order as kSmallColourOrder, and
// even TF_RGB16_565 is then reported as a fallback.
constexpr sPreference kCompressedColour{kCompressedOrder, 1};
constexpr sPreference kSmallAlpha{kSmallAlphaOrder, 1};
constexpr sPreference kFineColour{kFineColourOrder, 2};
constexpr sPreference kFineAlpha{kFineAlphaOrder, 1};

/// Chooses among the formats that a device offers, and remembers the worst it had to settle for.
class cFormatChooser {
public:
    /// The format for each texture type. None is ever chosen for bump maps.
    using FtChoices = std::array<eTextureFormat, FcRenderTypes::TT_BumpMap + 1>;

    explicit cFormatChooser(const FtTextureFormats& offered) : m_offered(offered) {}

    // The initialisers go by position, colour first and then colour with alpha. Entries after
    // those two, the bump map's among them, are value-initialised and mean no choice.
    FtChoices ChooseNormal(bool compressed) {
        return {Choose("TQ_Normal/TT_Colour", compressed ? kCompressedColour : kSmallColour),
                Choose("TQ_Normal/TT_ColourAlpha", kSmallAlpha)};
    }

    FtChoices ChooseHigh() {
        return {Choose("TQ_High/TT_Colour", kFineColour), Choose("TQ_High/TT_ColourAlpha", kFineAlpha)};
    }

    // Picks the uncompressed format for DXT1 data whatever the settings say. It bypasses Choose(),
    // so a 24-bit or 32-bit result does not count as falling back, but finding nothing still
    // counts as a failure.
    eTextureFormat ChooseForDXT1Uploads() {
        const size_t rank = FirstOffered(kSmallColour);
        return rank < kSmallColour.order.size() ? kSmallColour.order[rank]
                                                : Missing("Failed to find format for DXT1 uploads");
    }

    bool FellBack() const { return m_fell_back; }
    bool HasFailed() const { return m_failed; }

private:
    // Takes the first offered format in the list and judges it by its position. If a device offers
    // only TF_RGB32_888 for kSmallColour, the rank is 3. That is not below best_cases, which is 2,
    // so the format is returned and m_fell_back is set.
    eTextureFormat Choose(const char* purpose, const sPreference& preference) {
        FTraceVidcore(kLogConfiguration, "Choosing texture format for %s...\n", purpose);
        const size_t rank = FirstOffered(preference);
        // A rank equal to the length of the list means that nothing in it was offered. It must be
        // caught before it is used as an index.
        if (rank == preference.order.size())
            return Missing("QUALITY WARNING: Driver supports no options for this format");

        const eTextureFormat format = preference.order[rank];
        if (rank < preference.best_cases) {
            FTraceVidcore(kLogDetail, "Driver supports best case format (%s)\n", kKnownFormats[format].name);
        } else {
            FTraceVidcore(kLogConfiguration, "QUALITY/PERFORMANCE WARNING: Device supports fallback format (%s)\n",
                          kKnownFormats[format].name);
            m_fell_back = true;
        }
        return format;
    }

    size_t FirstOffered(const sPreference& preference) const {
        // A slot that was never filled still has the zero flags it was cleared to, while a stored
        // format carries at least DDPF_RGB or DDPF_FOURCC.
        const auto is_offered = [this](eTextureFormat format) { return m_offered[format].flags != 0; };
        return static_cast<size_t>(std::ranges::find_if(preference.order, is_offered) - preference.order.begin());
    }

    // The value returned is an ordinary enumerator, so callers cannot tell a failure from it. Only
    // HasFailed() shows it.
    eTextureFormat Missing(const char* complaint) {
        FTraceVidcore(kLogConfiguration, "%s\n", complaint);
        m_failed = true;
        return {};
    }

    // Refers to the device's own table, which must be filled before the first choice and must
    // outlive the chooser.
    const FtTextureFormats& m_offered;
    bool m_fell_back = false;
    bool m_failed = false;
};

void SortRGBFormat(const DDPIXELFORMAT& format, FtTextureFormats& slots) {
    const bool has_alpha = format.flags & DDPF_ALPHAPIXELS;
    // Only the widths of the masks count, not their positions. Masks 0xF800, 0x07E0 and 0x001F in
    // a 16-bit pixel give {16, 5, 6, 5, 0}, which is TF_RGB16_565. The alpha mask is read only if
    // the flags say that there is one.
    const FtBitCounts bits{static_cast<int>(format.bit_count), std::popcount(format.red_mask),
                           std::popcount(format.green_mask), std::popcount(format.blue_mask),
                           has_alpha ? std::popcount(format.alpha_mask) : 0};
    const auto [total, red, green, blue, alpha] = bits;
    if (has_alpha)
        FTraceVidcore(kLogDetail, "Found %d bit RGBA%d%d%d%d format\n", total, red, green, blue, alpha);
    else
        FTraceVidcore(kLogDetail, "Found %d bit RGB%d%d%d format\n", total, red, green, blue);

    // Stops short of TF_DXT1, whose empty bit counts describe no uncompressed layout. This relies
    // on the uncompressed formats coming first in eTextureFormat.
    const auto uncompressed = std::span(kKnownFormats).first(TF_DXT1);
    const auto known = std::ranges::find(uncompressed, bits, &sKnownFormat::bits);
    // The second test turns away a format that claims alpha but has an empty alpha mask, since its
    // counts would equal those of a plain RGB format. If two formats have the same counts, the
    // later one stays in the slot.
    if (known != uncompressed.end() && has_alpha == (alpha > 0))
        slots[static_cast<size_t>(known - uncompressed.begin())] = format;
    else
        FTraceVidcore(kLogDetail, "Ignoring unknown %s format\n", has_alpha ? "RGBA" : "RGB");
}

void SortFourCCFormat(const DDPIXELFORMAT& format, FtTextureFormats& slots) {
    // The code is four characters with no terminating zero, so the precision in %.4s is what ends
    // the output.
    FTraceVidcore(kLogDetail, "Found FourCC format with code %.4s\n", format.four_cc.data());
    if (format.four_cc == kFormatDXT1.four_cc)
        slots[TF_DXT1] = format;
    else
        FTraceVidcore(kLogDetail, "Ignoring unknown FourCC format\n");
}

}  // namespace

// Files one format by the first kind of flag that fits. RGB formats with an alpha channel carry
// DDPF_RGB too and go to SortRGBFormat(); DDPF_ALPHA marks those that hold nothing but alpha.
Enumeration fcGraphicsDeviceD3D::EnumTextureFormatCallback(const DDPIXELFORMAT& format, FtTextureFormats& slots) {
    if (format.flags & DDPF_RGB)
        SortRGBFormat(format, slots);
    else if (format.flags & DDPF_ALPHA)
        FTraceVidcore(kLogDetail, "Ignoring %d bit pure-alpha format\n", format.bit_count);
    else if (format.flags & DDPF_PALETTEINDEXED)
        FTraceVidcore(kLogDetail, "Ignoring paletted format\n");
    else if (format.flags & DDPF_FOURCC)
        SortFourCCFormat(format, slots);
    // Unknown formats do not stop the enumeration either, because a wanted one may still follow.
    return Enumeration::Continue;
}

bool fcGraphicsDeviceD3D::BuildTextureFormatTables() {
    FTraceVidcore(kLogProgress, "Enumerating texture formats...\n");
    // Slots left from an earlier build would otherwise pass as formats that this device offers.
    m_texture_formats = {};
    m_p_device->EnumTextureFormats(
        [this](const DDPIXELFORMAT& format) { return EnumTextureFormatCallback(format, m_texture_formats); });

    FTraceVidcore(kLogProgress, "Choosing formats for lookup tables...\n");
    cFormatChooser chooser(m_texture_formats);
    const bool compressed = m_settings.use_compressed_textures;
    if (m_settings.texture_quality <= sDeviceSettings::kLowQuality) {
        FTraceVidcore(kLogConfiguration, "Low texture quality set - 16-bit texture formats used for all textures\n");
        if (compressed)
            FTraceVidcore(kLogConfiguration, "Compression preferred for all textures\n");
        // One set of choices serves every quality, so the log speaks of TQ_Normal even for what
        // TQ_High textures will use.
        m_chosen_formats.fill(chooser.ChooseNormal(compressed));
    } else if (m_settings.texture_quality == sDeviceSettings::kNormalQuality) {
        FTraceVidcore(kLogConfiguration,
                      "Normal texture quality set - 32-bit texture formats preferred for TQ_High textures, 16-bit for "
                      "TQ_Normal\n");
        if (compressed)
            FTraceVidcore(kLogConfiguration, "Compressed textures preferred for TQ_Normal\n");
        m_chosen_formats[TQ_High] = chooser.ChooseHigh();
        m_chosen_formats[TQ_Normal] = chooser.ChooseNormal(compressed);
    } else {
        FTraceVidcore(kLogConfiguration,
                      "High texture quality set - 32-bit texture formats preferred for all textures\n");
        if (compressed)
            FTraceVidcore(kLogProgress, "Not using compressed textures in high quality mode\n");
        m_chosen_formats.fill(chooser.ChooseHigh());
    }
    // Has to come before the checks below, since a missing upload format also makes the device
    // unusable.
    m_dxt1_upload_format = chooser.ChooseForDXT1Uploads();

    if (chooser.HasFailed()) {
        FTraceVidcore(kLogVerdict, "D3D Drive cannot support Zelk - missing texture format\n");
        return false;
    }
    // A fallback costs quality or speed but is no reason to refuse the device, so this only leaves
    // a message.
    if (chooser.FellBack()) {
        FTraceVidcore(kLogProgress,
                      "D3D Driver does not provide the most appropriate texture formats for the desired quality "
                      "settings. Zelk may exhibit a loss of visual quality or performance on this driver\n");
    }
    return true;
}

fcGraphicsDeviceD3D::eTextureFormat fcGraphicsDeviceD3D::TextureFormat(eTextureType type,
                                                                       eTextureQuality quality) const {
    // Values beyond TQ_High or TT_BumpMap are clamped to the last entry, which keeps the lookup
    // inside the table.
    return m_chosen_formats[std::min(quality, TQ_High)][std::min(type, TT_BumpMap)];
}
