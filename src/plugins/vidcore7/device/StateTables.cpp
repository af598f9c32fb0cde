/*
 * Translates the engine's enumerations into Direct3D values that the driver supports and stores
 * them in m_tables, so that the setters need only an array lookup. For each capability-dependent
 * entry a cOptionChooser takes the first supported option from a list of best cases, then from a
 * list of fallbacks, and its two flags gather the outcome over all tables. BuildRenderStateTables
 * turns the flags into a verdict: an entry without any option rejects the driver, a fallback only
 * logs a warning. An entry's position is the engine's enumerator, so the order in each table must
 * follow its enumeration.
 */
#include <initializer_list>

#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"

namespace {

/// A Direct3D value, and the capability bit that a device must report for it.
struct sOption {
    uint32_t value = 0;
    const char* name = nullptr;
    uint32_t capability = 0;
};

constexpr sOption kWrap{D3DTADDRESS_WRAP, "D3DTADDRESS_WRAP", D3DPTADDRESSCAPS_WRAP};
constexpr sOption kClamp{D3DTADDRESS_CLAMP, "D3DTADDRESS_CLAMP", D3DPTADDRESSCAPS_CLAMP};
constexpr sOption kBorder{D3DTADDRESS_BORDER, "D3DTADDRESS_BORDER", D3DPTADDRESSCAPS_BORDER};

constexpr sOption kMagPoint{D3DTFG_POINT, "D3DTFG_POINT", D3DPTFILTERCAPS_MAGFPOINT};
constexpr sOption kMagLinear{D3DTFG_LINEAR, "D3DTFG_LINEAR", D3DPTFILTERCAPS_MAGFLINEAR};
constexpr sOption kMagAnisotropic{D3DTFG_ANISOTROPIC, "D3DTFG_ANISOTROPIC", D3DPTFILTERCAPS_MAGFANISOTROPIC};
constexpr sOption kMinPoint{D3DTFN_POINT, "D3DTFN_POINT", D3DPTFILTERCAPS_MINFPOINT};
constexpr sOption kMinLinear{D3DTFN_LINEAR, "D3DTFN_LINEAR", D3DPTFILTERCAPS_MINFLINEAR};
constexpr sOption kMinAnisotropic{D3DTFN_ANISOTROPIC, "D3DTFN_ANISOTROPIC", D3DPTFILTERCAPS_MINFANISOTROPIC};
constexpr sOption kMipPoint{D3DTFP_POINT, "D3DTFP_POINT", D3DPTFILTERCAPS_MIPFPOINT};
constexpr sOption kMipLinear{D3DTFP_LINEAR, "D3DTFP_LINEAR", D3DPTFILTERCAPS_MIPFLINEAR};

constexpr sOption kLess{D3DCMP_LESS, "D3DCMP_LESS", D3DPCMPCAPS_LESS};
constexpr sOption kLessEqual{D3DCMP_LESSEQUAL, "D3DCMP_LESSEQUAL", D3DPCMPCAPS_LESSEQUAL};
constexpr sOption kGreater{D3DCMP_GREATER, "D3DCMP_GREATER", D3DPCMPCAPS_GREATER};
constexpr sOption kGreaterEqual{D3DCMP_GREATEREQUAL, "D3DCMP_GREATEREQUAL", D3DPCMPCAPS_GREATEREQUAL};

constexpr sOption kOne{D3DBLEND_ONE, "D3DBLEND_ONE", D3DPBLENDCAPS_ONE};
constexpr sOption kAlpha{D3DBLEND_SRCALPHA, "D3DBLEND_SRCALPHA", D3DPBLENDCAPS_SRCALPHA};
constexpr sOption kInverseAlpha{D3DBLEND_INVSRCALPHA, "D3DBLEND_INVSRCALPHA", D3DPBLENDCAPS_INVSRCALPHA};

constexpr sOption kCullNone{D3DCULL_NONE, "D3DCULL_NONE", D3DPMISCCAPS_CULLNONE};
constexpr sOption kCullClockwise{D3DCULL_CW, "D3DCULL_CW", D3DPMISCCAPS_CULLCW};
constexpr sOption kCullAnticlockwise{D3DCULL_CCW, "D3DCULL_CCW", D3DPMISCCAPS_CULLCCW};

/// Chooses table entries by a device's capabilities, and remembers the worst it had to settle for.
class cOptionChooser {
public:
    using FtOptions = std::initializer_list<sOption>;

    // Choose tests against this mask until the next BeginTable, so it must be the capability field
    // to which the options' bits belong. The two flags are not reset, because they speak for all
    // tables together.
    void BeginTable(const char* subject, uint32_t capabilities) {
        FTraceVidcore(kLogConfiguration, "Building %s lookup table...\n", subject);
        m_capabilities = capabilities;
    }

    /// The first option that the device has; 0 when it has none.
    uint32_t Choose(const char* entry, FtOptions best, FtOptions fallbacks = {}) {
        if (const sOption* option = FirstSupported(best)) {
            FTraceVidcore(kLogDetail, "Driver supports best case (%s) for %s\n", option->name, entry);
            return option->value;
        }
        if (const sOption* option = FirstSupported(fallbacks)) {
            FTraceVidcore(kLogConfiguration, "QUALITY WARNING: Driver supports fallback case (%s) for %s\n",
                          option->name, entry);
            m_fell_back = true;
            return option->value;
        }
        FTraceVidcore(kLogConfiguration, "QUALITY WARNING: Driver supports no options for %s\n", entry);
        m_failed = true;
        // None of the options above has the value 0 in Direct3D, so it cannot be taken for a real
        // choice.
        return 0;
    }

    bool FellBack() const { return m_fell_back; }
    bool HasFailed() const { return m_failed; }

private:
    // The order of the list is the order of preference. The pointer leads into the caller's braced
    // list, which lives until the full expression with the Choose call ends; that is why the loop
    // binds by reference and Choose returns the value, not the pointer.
    const sOption* FirstSupported(FtOptions options) const {
        for (const sOption& option : options) {
            if (m_capabilities & option.capability)
                return &option;
        }
        return nullptr;
    }

    uint32_t m_capabilities = 0;
    bool m_fell_back = false;
    bool m_failed = false;
};

void BuildTextureTables(cOptionChooser& chooser, const D3DDEVICEDESC7& device,
                        fcGraphicsDeviceD3D::sStateTables& tables) {
    chooser.BeginTable("texture address", device.address_caps);
    // Tiling has no fallback, while clamping may settle for the border mode. The last entry is a
    // fixed 0 and not a choice: SetStageAddress does not look TA_Wrap up here.
    tables.address = {chooser.Choose("TA_Tile", {kWrap}), chooser.Choose("TA_Clamp", {kClamp}, {kBorder}), 0};

    chooser.BeginTable("texture magnification filter", device.filter_caps);
    tables.magnify = {chooser.Choose("TF_None", {kMagPoint}, {kMagLinear}),
                      chooser.Choose("TF_Linear", {kMagAnisotropic}, {kMagLinear, kMagPoint})};

    chooser.BeginTable("texture mipmap filter", device.filter_caps);
    // The index is the use_trilinear setting: false takes the nearest mip level, true blends
    // between two levels.
    tables.mip_filter = {chooser.Choose("FALSE", {kMipPoint}, {kMipLinear}),
                         chooser.Choose("TRUE", {kMipLinear}, {kMipPoint})};

    chooser.BeginTable("texture minification filter", device.filter_caps);
    // Linear counts as a best case here. A driver with linear but no anisotropic minification gets
    // D3DTFN_LINEAR without a warning; one that has only point filtering gets D3DTFN_POINT and
    // sets m_fell_back.
    tables.minify = {chooser.Choose("TF_None", {kMinPoint}, {kMinLinear}),
                     chooser.Choose("TF_Linear", {kMinAnisotropic, kMinLinear}, {kMinPoint})};
}

void BuildPolygonTables(cOptionChooser& chooser, const D3DDEVICEDESC7& device,
                        fcGraphicsDeviceD3D::sStateTables& tables) {
    chooser.BeginTable("z-test function", device.depth_compare_caps);
    // Entry 0 stays 0, which SetZTest reads as no test. Neighbouring comparisons stand in for each
    // other: without D3DPCMPCAPS_LESS, ZT_Less becomes D3DCMP_LESSEQUAL, which differs only where
    // the depths are equal.
    tables.depth_test = {0, chooser.Choose("ZT_Less", {kLess}, {kLessEqual}),
                         chooser.Choose("ZT_LessEqual", {kLessEqual}, {kLess}),
                         chooser.Choose("ZT_Greater", {kGreater}, {kGreaterEqual}),
                         chooser.Choose("ZT_GreaterEqual", {kGreaterEqual}, {kGreater})};

    chooser.BeginTable("source blend factor", device.source_blend_caps);
    // Entry 0 means no blending. The factors have no fallbacks, so a driver that lacks one of them
    // is rejected.
    tables.source_blend = {0, chooser.Choose("B_OnePlusOne", {kOne}), chooser.Choose("B_AlphaPlusOne", {kAlpha}),
                           chooser.Choose("B_AlphaPlusInvAlpha", {kAlpha})};

    chooser.BeginTable("destination blend factor", device.destination_blend_caps);
    // SetBlend reads this table at the same index as source_blend, so the two must stay parallel.
    // For B_AlphaPlusInvAlpha a source alpha of 0.25 gives 0.25 of the new colour plus 0.75 of the
    // one already there.
    tables.destination_blend = {0, chooser.Choose("B_OnePlusOne", {kOne}), chooser.Choose("B_AlphaPlusOne", {kOne}),
                                chooser.Choose("B_AlphaPlusInvAlpha", {kInverseAlpha})};

    chooser.BeginTable("cull mode", device.misc_caps);
    tables.cull = {chooser.Choose("C_None", {kCullNone}), chooser.Choose("C_Clockwise", {kCullClockwise}),
                   chooser.Choose("C_Anticlockwise", {kCullAnticlockwise})};
}

}  // namespace

bool fcGraphicsDeviceD3D::BuildRenderStateTables() {
    FTraceVidcore(kLogProgress, "Building render state translation tables...\n");
    // Primitive types depend on no capability bit, so they are filled in without the chooser.
    m_tables.primitive_type = {D3DPT_POINTLIST,    D3DPT_LINELIST,    D3DPT_LINESTRIP,
                               D3DPT_TRIANGLELIST, D3DPT_TRIANGLEFAN, D3DPT_TRIANGLESTRIP};
    cOptionChooser chooser;
    BuildTextureTables(chooser, m_description, m_tables);
    BuildPolygonTables(chooser, m_description, m_tables);

    // The verdict waits until all tables are built, so the log names every entry that the driver
    // cannot serve and not just the first.
    if (chooser.HasFailed()) {
        FTraceVidcore(kLogVerdict, "D3D Driver cannot support Zelk\n");
        return false;
    }
    if (chooser.FellBack()) {
        FTraceVidcore(kLogProgress,
                      "D3D Driver does not support Zelk correctly and may exhibit a loss of visual quality\n");
    }
    return true;
}
