/*
 * Generates, compiles and caches the GLSL programs that stand in for the fixed-function pipeline.
 * Use looks a key up and builds its program the first time; Preamble turns the key into macros,
 * which are put in front of one of two fixed pairs of shaders, for ordinary drawing or for the
 * gamma pass. The names in the macros' values, such as texel or vertex_uv0, must match variables
 * in the shader texts.
 */
#include "platform/direct3d/opengl/Programs.h"

#include <cstdio>
#include <string>

namespace {

// The std140 offsets must agree with sProgramConstants. Each range fills up the 16 bytes begun by
// a vec3, and the four scalars from fog_end to light_count take 16 bytes together, so nudge starts
// on a vec4 boundary without padding. GLSL reads the matrices by columns where the C++ side
// indexes them by rows, so matrix * vector here is the same product as row vector * matrix there.
constexpr const char* kConstants = R"(
struct Light {
    vec4 source;
    vec3 colour;
    float range;
};

layout(std140) uniform Constants {
    mat4 world_view;
    mat4 projection;
    mat4 normal_matrix;
    mat4 texture_matrices[BLEND_STAGES];
    Light lights[MAX_LIGHTS];
    vec4 material_diffuse;
    vec4 material_emissive;
    vec4 fog_colour;
    float fog_end;
    float fog_scale;
    float least_alpha;
    int light_count;
    vec4 nudge;
};
)";

// Depth is stretched from 0..w to OpenGL's -w..w by 2 * z - w, and the nudge is multiplied by w so
// that the perspective division leaves it at a fixed size on the screen. Unit limits the squared
// length from below, so a zero vector stays zero instead of becoming NaN. Without normals the dot
// product is 0 and a lit vertex shows only its emissive colour. Range applies to lights with w = 1
// only.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 vertex_position;
layout(location = 1) in vec3 vertex_normal;
layout(location = 2) in vec4 vertex_colour;
layout(location = 3) in vec2 vertex_uv0;
layout(location = 4) in vec2 vertex_uv1;

out vec4 diffuse;
out vec2 uv0;
out vec2 uv1;
// The later passes of a surface must land on exactly the depths of the first.
invariant gl_Position;

vec3 Unit(vec3 v) {
    return v * inversesqrt(max(dot(v, v), 1e-30));
}

vec4 Lit(vec3 position, vec3 normal) {
    vec3 light = vec3(0);
    for (int i = 0; i < light_count; ++i) {
        vec3 to_light = lights[i].source.xyz - position * lights[i].source.w;
        if (lights[i].source.w == 0 || length(to_light) <= lights[i].range)
            light += lights[i].colour * max(dot(normal, Unit(to_light)), 0);
    }
    return clamp(vec4(material_emissive.rgb + material_diffuse.rgb * light, material_diffuse.a), 0, 1);
}

void main() {
    vec4 position = world_view * vec4(vertex_position, 1);
    vec3 normal = HAS_NORMAL ? Unit(mat3(normal_matrix) * vertex_normal) : vec3(0);
    vec4 reflection = vec4(reflect(Unit(position.xyz), normal), 1);

    // Clip z arrives between 0 and w, and the picture is drawn upside down.
    vec4 clip = projection * position;
    gl_Position = vec4(vec2(clip.x, -clip.y) + nudge.xy * clip.w, 2 * clip.z - clip.w, clip.w);

    diffuse = LIT ? Lit(position.xyz, normal) : HAS_COLOUR ? vertex_colour : vec4(1);
    uv0 = COORDINATES0;
    uv1 = COORDINATES1;
}
)";

// gl_FragCoord.w is 1 / w, so fog takes its reciprocal to get the distance back, and the
// w-buffer's depth is 1 / (1024 * w): 1 at w = 1/1024, and 1/1024 at w = 1. W_BUFFER is tested by
// the preprocessor, not by a constant condition, because a shader that contains a write to
// gl_FragDepth anywhere must perform it for each pixel.
constexpr const char* kFragmentShader = R"(
uniform sampler2D image0;
uniform sampler2D image1;

in vec4 diffuse;
in vec2 uv0;
in vec2 uv1;
out vec4 pixel;

// The distance at which nearness is 1.
const float kNearestW = 1.0 / 1024;

void main() {
    vec4 current = diffuse;
    if (TEXTURED0) {
        vec4 texel = texture(image0, uv0);
        current = COMBINE0;
    }
    if (TEXTURED1) {
        vec4 texel = texture(image1, uv1);
        current = COMBINE1;
    }
    if (ALPHA_TEST && current.a < least_alpha)
        discard;
    if (FOG)
        current.rgb = mix(fog_colour.rgb, current.rgb, clamp((fog_end - 1 / gl_FragCoord.w) * fog_scale, 0, 1));
    pixel = current;
#ifdef W_BUFFER
    gl_FragDepth = kNearestW * gl_FragCoord.w;
#endif
}
)";

// The window's top left corner (-1, 1) maps to (0, 0) and its bottom right to (1, 1), which turns
// the upside-down picture upright. The triangle's corner at x = 3 gets u = 2, so the part inside
// the window spans exactly 0 to 1.
constexpr const char* kGammaVertexShader = R"(
layout(location = 0) in vec2 corner;
out vec2 uv;

void main() {
    gl_Position = vec4(corner, 0, 1);
    uv = vec2(1 + corner.x, 1 - corner.y) / 2;
}
)";

// Adding 0.5 before the truncation rounds to the nearest level: 128 / 255 becomes 128.5 and then
// 128. Each channel is looked up by its own level, and texelFetch ignores filtering, so
// neighbouring ramp entries do not mix.
constexpr const char* kGammaFragmentShader = R"(
uniform sampler2D image0;
uniform sampler2D image1;

in vec2 uv;
out vec4 pixel;

vec4 Ramp(int level) {
    return texelFetch(image1, ivec2(level, 0), 0);
}

void main() {
    ivec3 levels = ivec3(texture(image0, uv).rgb * 255 + 0.5);
    pixel = vec4(Ramp(levels.r).r, Ramp(levels.g).g, Ramp(levels.b).b, 1);
}
)";

std::string Argument(uint8_t argument) {
    switch (argument) {
        case D3DTA_TEXTURE: return "texel";
        case D3DTA_DIFFUSE: return "diffuse";
        default: return "current";
    }
}

std::string Expression(const sCombiner& combiner) {
    const std::string product = Argument(combiner.first) + " * " + Argument(combiner.second);
    switch (combiner.operation) {
        case D3DTOP_SELECTARG2: return Argument(combiner.second);
        // The brackets are needed because Preamble appends .rgb or .a, which would otherwise apply
        // to the second factor alone.
        case D3DTOP_MODULATE: return "(" + product + ")";
        case D3DTOP_MODULATE2X: return "min(2 * " + product + ", 1)";
        default: return "current";
    }
}

// The stage number is pasted into the text, as the name of an attribute or the index of a matrix.
std::string Coordinates(eTexCoordSource source, const std::string& stage) {
    switch (source) {
        case eTexCoordSource::Vertex: return "vertex_uv" + stage;
        case eTexCoordSource::Position: return "(texture_matrices[" + stage + "] * position).xy";
        case eTexCoordSource::Reflection: return "(texture_matrices[" + stage + "] * reflection).xy";
        default: return "vec2(0)";
    }
}

/// The macros that specialise the shaders above, and the uniform block.
std::string Preamble(const sProgramKey& key) {
    // The version has to come before everything else in a GLSL source.
    std::string text = "#version 330 core\n";
    const auto define = [&](const std::string& name, const std::string& value) {
        text += "#define " + name + " " + value + "\n";
    };
    // These flags become constant conditions, so the compiler still checks the code behind a false
    // one. That is why an unused stage needs valid text for its COORDINATES and COMBINE too.
    const auto flag = [&](const std::string& name, bool value) { define(name, value ? "true" : "false"); };

    define("BLEND_STAGES", std::to_string(kBlendStages));
    define("MAX_LIGHTS", std::to_string(kMaxLights));
    flag("LIT", key.lit);
    flag("HAS_NORMAL", key.has_normal);
    flag("HAS_COLOUR", key.has_colour);
    flag("FOG", key.fog);
    flag("ALPHA_TEST", key.alpha_test);
    if (key.w_buffer)
        define("W_BUFFER", "");
    for (uint32_t index = 0; index < kBlendStages; ++index) {
        const sProgramKey::sStage& stage = key.stages[index];
        const std::string number = std::to_string(index);
        flag("TEXTURED" + number, stage.textured);
        define("COORDINATES" + number, Coordinates(stage.source, number));
        define("COMBINE" + number, "vec4(" + Expression(stage.colour) + ".rgb, " + Expression(stage.alpha) + ".a)");
    }
    return text + kConstants;
}

/// A shader that does not compile, or a program that does not link, draws nothing: at least say why.
void ReportRejection(GLuint object, GLenum status, PFNGLGETSHADERIVPROC query, PFNGLGETSHADERINFOLOGPROC read_log) {
    GLint accepted = GL_FALSE;
    query(object, status, &accepted);
    if (accepted)
        return;
    char log[1024] = "";
    read_log(object, sizeof log, nullptr, log);
    std::fprintf(stderr, "The OpenGL driver rejected a shader: %s\n", log);
}

void AttachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    ReportRejection(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog);
    glAttachShader(program, shader);
    // A shader that is still attached is only marked here, and goes when its program does.
    glDeleteShader(shader);
}

GLuint Build(const sProgramKey& key) {
    const std::string preamble = Preamble(key);
    const GLuint program = glCreateProgram();
    AttachShader(program, GL_VERTEX_SHADER, preamble + (key.gamma_pass ? kGammaVertexShader : kVertexShader));
    AttachShader(program, GL_FRAGMENT_SHADER, preamble + (key.gamma_pass ? kGammaFragmentShader : kFragmentShader));
    glLinkProgram(program);
    ReportRejection(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog);
    // glUniform1i acts on the current program, so it has to be bound first. Samplers start at unit
    // 0, which suits image0, and only image1 needs setting.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image1"), 1);
    return program;
}

}  // namespace

void fcProgramsGL::Use(const sProgramKey& key) {
    // A new entry holds 0 until Build fills it. A program that was rejected is cached as well, so
    // its error is reported once and not at each draw.
    const auto [entry, is_new] = m_programs.try_emplace(key);
    if (is_new)
        entry->second = Build(key);
    glUseProgram(entry->second);
}
