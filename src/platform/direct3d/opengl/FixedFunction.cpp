/*
 * Turns the render states, stages, lights and matrices of a Direct3D 7 device into one sDrawState.
 * Translate begins with the raster state, then fills in the texture stages, lighting, normals,
 * fog, alpha test and nudge, each step writing the program key, the constants or both. The order
 * matters: whether normals are needed depends on the lit flag and the coordinate sources, and the
 * alpha test looks at the blending and depth settings. Nothing is kept between calls.
 */
#include "platform/direct3d/opengl/FixedFunction.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr float kFullChannel = 255;

/// Fog whose start is its end sets in within this distance.
constexpr float kThinnestFog = 1e-6f;

/// Whole coordinates lie on the borders between pixels, where the rules for lines and points differ from one chip to
/// the next. Moved almost to the centre above and to the left, they take the pixels that a triangle's edge would.
constexpr float kLineNudgePixels = -7.0f / 16;

/// Sums in double precision: a camera and an object may both be far from the origin, and close to each other.
Float4 Transform(const Float4& vector, const Matrix4& matrix) {
    // The vector is a row on the left of the matrix, so a translation sits in row 3 and is scaled
    // by the vector's w. A direction with w = 0 is therefore only rotated and scaled.
    Float4 result;
    for (size_t column = 0; column < 4; ++column) {
        double sum = 0;
        for (size_t row = 0; row < 4; ++row)
            sum += double{vector[row]} * matrix[row][column];
        result[column] = static_cast<float>(sum);
    }
    return result;
}

// Transforming by the result equals transforming by `first` and then by `second`, as each row of
// the product is a row of `first` sent through `second`. Swapping the arguments would change the
// meaning.
Matrix4 Concatenate(const Matrix4& first, const Matrix4& second) {
    return {Transform(first[0], second), Transform(first[1], second), Transform(first[2], second),
            Transform(first[3], second)};
}

/// The inverse transpose of the upper 3 x 3, scaled so that no element exceeds 1. Normals are renormalised anyway,
/// and this form survives a flattened or planet-sized object.
Matrix4 NormalMatrix(const Matrix4& m) {
    double cofactors[3][3];
    double largest = 0;
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            // Taking the next two rows and columns cyclically builds the sign into the cofactor.
            // For row 0, column 1 this gives m[1][2] * m[2][0] - m[1][0] * m[2][2], with no
            // separate factor of -1.
            const size_t r1 = (row + 1) % 3, r2 = (row + 2) % 3, c1 = (column + 1) % 3, c2 = (column + 2) % 3;
            cofactors[row][column] = double{m[r1][c1]} * m[r2][c2] - double{m[r1][c2]} * m[r2][c1];
            largest = std::max(largest, std::abs(cofactors[row][column]));
        }
    }
    const double determinant = m[0][0] * cofactors[0][0] + m[0][1] * cofactors[0][1] + m[0][2] * cofactors[0][2];
    // The inverse transpose is the cofactors over the determinant, but only the determinant's sign
    // matters once normals are renormalised. So nothing is divided by a determinant of 0: scaling
    // by (1, 1, 0) leaves a single cofactor, 1 in z, and the normals of the flattened object point
    // along z. The sign keeps a mirrored object's normals from turning inside out. If all
    // cofactors are 0, so is the result.
    const double scale = largest > 0 ? (determinant < 0 ? -1 : 1) / largest : 0;

    Matrix4 result{};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column)
            result[row][column] = static_cast<float>(cofactors[row][column] * scale);
    }
    return result;
}

// When these three elements are 0, w after the projection is the same for every vertex and says
// nothing about distance, so it cannot serve for a w-buffer.
bool IsPerspective(const Matrix4& projection) {
    return projection[0][3] != 0 || projection[1][3] != 0 || projection[2][3] != 0;
}

GLenum BlendFactor(uint32_t factor) {
    switch (factor) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        default: return GL_ONE;
    }
}

/// The depth buffer holds nearness, so each comparison is turned round.
GLenum NearnessFunction(uint32_t comparison) {
    switch (comparison) {
        case D3DCMP_LESS: return GL_GREATER;
        case D3DCMP_LESSEQUAL: return GL_GEQUAL;
        case D3DCMP_GREATER: return GL_LESS;
        case D3DCMP_GREATEREQUAL: return GL_LEQUAL;
        default: return GL_ALWAYS;
    }
}

/// The picture is drawn upside down, so a face that is seen clockwise is one of OpenGL's front faces.
GLenum CulledFace(uint32_t mode) {
    switch (mode) {
        case D3DCULL_CW: return GL_FRONT;
        case D3DCULL_CCW: return GL_BACK;
        default: return GL_NONE;
    }
}

GLenum PolygonMode(uint32_t mode) {
    switch (mode) {
        case D3DFILL_POINT: return GL_POINT;
        case D3DFILL_WIREFRAME: return GL_LINE;
        default: return GL_FILL;
    }
}

GLint MinifyFilter(bool smooth, uint32_t mip_filter) {
    switch (mip_filter) {
        case D3DTFP_POINT: return smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        case D3DTFP_LINEAR: return smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        default: return smooth ? GL_LINEAR : GL_NEAREST;
    }
}

sSamplerState TranslateSampler(const sFixedFunctionState::sStage& stage) {
    const auto& states = stage.states;
    const auto address = [](uint32_t mode) { return mode == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT; };
    // Anisotropic filtering also counts as smooth below, because only D3DTFN_POINT selects the
    // nearest texel. The degree is raised to at least 1, and is 1 for the other filters whatever
    // the state holds, so that an unused setting does not make two samplers differ.
    const bool anisotropic = states[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC;
    return {.magnify = states[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR,
            .minify = MinifyFilter(states[D3DTSS_MINFILTER] != D3DTFN_POINT, states[D3DTSS_MIPFILTER]),
            .address_u = address(states[D3DTSS_ADDRESSU]),
            .address_v = address(states[D3DTSS_ADDRESSV]),
            .anisotropy = anisotropic ? std::max(states[D3DTSS_MAXANISOTROPY], 1u) : 1};
}

sRasterState TranslateRaster(const sFixedFunctionState& from) {
    const auto& states = from.states;
    sRasterState raster{.framebuffer = from.framebuffer,
                        .viewport = from.viewport,
                        .culled_face = CulledFace(states[D3DRENDERSTATE_CULLMODE]),
                        .polygon_mode = PolygonMode(states[D3DRENDERSTATE_FILLMODE])};
    // With depth off, the comparison and the write flag are not even read.
    if (states[D3DRENDERSTATE_ZENABLE] != D3DZB_FALSE) {
        raster.depth_function = NearnessFunction(states[D3DRENDERSTATE_ZFUNC]);
        raster.depth_write = states[D3DRENDERSTATE_ZWRITEENABLE];
    }
    // Without blending the factors stay GL_ONE and GL_ZERO, which amounts to the source replacing
    // the destination.
    if (states[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        raster.source_factor = BlendFactor(states[D3DRENDERSTATE_SRCBLEND]);
        raster.destination_factor = BlendFactor(states[D3DRENDERSTATE_DESTBLEND]);
    }
    return raster;
}

void TranslateStage(const sFixedFunctionState::sStage& stage, uint32_t index, const VertexLayout& layout,
                    sDrawState& to) {
    const auto byte = [&](StageState state) { return static_cast<uint8_t>(stage.states[state]); };
    sProgramKey::sStage& key = to.program.stages[index];
    key.textured = true;
    key.colour = {byte(D3DTSS_COLOROP), byte(D3DTSS_COLORARG1), byte(D3DTSS_COLORARG2)};
    key.alpha = {byte(D3DTSS_ALPHAOP), byte(D3DTSS_ALPHAARG1), byte(D3DTSS_ALPHAARG2)};
    to.textures[index] = {stage.texture->Name(), TranslateSampler(stage)};

    // The state holds two things: a set number in the masked low bits and a coordinate generator
    // in the bits above. A generator of 0 means that the coordinates come from the vertex.
    const uint32_t coordinates = stage.states[D3DTSS_TEXCOORDINDEX];
    if (const uint32_t generator = coordinates & ~kTexCoordSetMask) {
        const bool transformed = stage.states[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE;
        key.source =
            generator == D3DTSS_TCI_CAMERASPACEPOSITION ? eTexCoordSource::Position : eTexCoordSource::Reflection;
        // The stage's matrix is used for generated coordinates only; those from the vertex reach
        // the shader as they are.
        to.constants.texture_matrices[index] = transformed ? stage.transform : kIdentityMatrix;
    } else {
        to.attributes.tex_coords[index] = layout.TexCoords(coordinates);
        // A set that the vertex layout lacks has size 0, and the program then uses (0, 0) instead
        // of reading an attribute.
        key.source = to.attributes.tex_coords[index].size ? eTexCoordSource::Vertex : eTexCoordSource::Zero;
    }
}

void TranslateLighting(const sFixedFunctionState& from, sProgramConstants& to) {
    to.diffuse = from.material.diffuse;
    to.emissive = from.material.emissive;
    // Enabled lights are packed to the front, so the shader can loop to light_count without
    // testing for gaps. Both arrays hold kMaxLights, so the count cannot run past the end.
    for (const auto& [light, enabled] : from.lights) {
        if (!enabled || light.type == kNoLight)
            continue;
        // Direct3D's direction points away from the light while the shader wants the way towards
        // it, hence the minus signs. The w of 0 also keeps the camera's position out of the
        // transformed direction.
        const Float4 source = light.type == D3DLIGHT_POINT
                                  ? Float4{light.position[0], light.position[1], light.position[2], 1}
                                  : Float4{-light.direction[0], -light.direction[1], -light.direction[2], 0};
        to.lights[static_cast<size_t>(to.light_count++)] = {Transform(source, from.view), light.diffuse, light.range};
    }
}

void TranslateFog(const sFixedFunctionState& from, sDrawState& to) {
    const auto& states = from.states;
    to.program.fog = states[D3DRENDERSTATE_FOGENABLE] && states[D3DRENDERSTATE_FOGTABLEMODE] == D3DFOG_LINEAR;
    if (!to.program.fog)
        return;
    // The two distances are floats stored bit for bit in integer states, so converting the
    // integers by value would give nonsense.
    const float end = std::bit_cast<float>(states[D3DRENDERSTATE_FOGEND]);
    const float depth = end - std::bit_cast<float>(states[D3DRENDERSTATE_FOGSTART]);
    to.constants.fog_colour = FUnpackColour(states[D3DRENDERSTATE_FOGCOLOR]);
    to.constants.fog_end = end;
    // The shader computes (fog_end - distance) * fog_scale as the share of the unfogged colour.
    // With fog from 10 to 50 the scale is 1/40, and a pixel at 30 keeps (50 - 30) / 40 = 0.5 of
    // its colour. Equal start and end would divide by 0 without the minimum.
    to.constants.fog_scale = 1 / (std::abs(depth) < kThinnestFog ? kThinnestFog : depth);
}

void TranslateAlphaTest(const sFixedFunctionState& from, sDrawState& to) {
    const auto& states = from.states;
    if (!states[D3DRENDERSTATE_ALPHATESTENABLE] || states[D3DRENDERSTATE_ALPHAFUNC] != D3DCMP_GREATEREQUAL)
        return;
    // Rejecting only invisible pixels matters to nothing but the depth buffer.
    const sRasterState& raster = to.raster;
    // With these factors a source alpha of 0 adds nothing and leaves the destination as it was, so
    // discarding the pixel or blending it looks the same.
    const bool blends_by_alpha =
        raster.source_factor == GL_SRC_ALPHA &&
        (raster.destination_factor == GL_ONE || raster.destination_factor == GL_ONE_MINUS_SRC_ALPHA);
    if (states[D3DRENDERSTATE_ALPHAREF] <= 1 && blends_by_alpha && !raster.depth_write)
        return;
    to.program.alpha_test = true;
    // The limit lies half a step below the reference, so that rounding cannot reject an alpha
    // equal to it. For 128 it is 127.5 / 255 = 0.5: an alpha of 128 / 255 passes and one of 127 /
    // 255 does not.
    to.constants.least_alpha = (static_cast<float>(states[D3DRENDERSTATE_ALPHAREF]) - 0.5f) / kFullChannel;
}

// Normals that neither lighting nor a reflection uses are left out of the key and the attributes,
// which saves programs that differ in nothing visible.
bool NeedsNormals(const sProgramKey& program) {
    return program.lit || std::ranges::any_of(program.stages, [](const sProgramKey::sStage& stage) {
               return stage.source == eTexCoordSource::Reflection;
           });
}

}  // namespace

Float4 FUnpackColour(uint32_t colour) {
    const auto channel = [colour](int shift) { return static_cast<float>(colour >> shift & 0xFF) / kFullChannel; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

uint32_t sFixedFunctionState::EnabledStages() const {
    uint32_t count = 0;
    // D3DTOP_DISABLE is 1, so the comparison also stops at a stage whose operation is still the
    // initial 0.
    while (count < stages.size() && stages[count].states[D3DTSS_COLOROP] > D3DTOP_DISABLE)
        ++count;
    return count;
}

sDrawState sFixedFunctionState::Translate(const VertexLayout& layout, GLenum topology) const {
    // Must come first, since TranslateAlphaTest reads the finished raster state.
    sDrawState to{.topology = topology, .raster = TranslateRaster(*this)};
    to.attributes.stride = layout.stride;
    to.attributes.position = layout.position;
    to.constants.world_view = Concatenate(world, view);
    to.constants.projection = projection;
    to.program.w_buffer = states[D3DRENDERSTATE_ZENABLE] == D3DZB_USEW && IsPerspective(projection);

    // Stages beyond kBlendStages are dropped. An enabled stage without a texture is skipped but
    // does not end the loop; the shader hands the colour on to the next stage unchanged.
    for (uint32_t index = 0; index < std::min(EnabledStages(), kBlendStages); ++index) {
        if (stages[index].texture)
            TranslateStage(stages[index], index, layout, to);
    }

    to.program.lit = states[D3DRENDERSTATE_LIGHTING];
    if (to.program.lit) {
        TranslateLighting(*this, to.constants);
    } else if (layout.diffuse.size) {
        to.program.has_colour = true;
        to.attributes.colour = layout.diffuse;
    }
    if (layout.normal.size && NeedsNormals(to.program)) {
        to.program.has_normal = true;
        to.attributes.normal = layout.normal;
        to.constants.normal_matrix = NormalMatrix(to.constants.world_view);
    }

    TranslateFog(*this, to);
    TranslateAlphaTest(*this, to);
    if (topology != GL_TRIANGLES) {
        // Clip space is 2 units wide, so one pixel is 2 / side. At a width of 800 the nudge is 2 *
        // (-7 / 16) / 800, about -0.0011. An empty viewport is taken as 1 pixel, to avoid dividing
        // by 0.
        const auto nudge = [](int32_t side) { return 2 * kLineNudgePixels / static_cast<float>(std::max(side, 1)); };
        to.constants.nudge = {nudge(viewport.width), nudge(viewport.height)};
    }
    return to;
}
