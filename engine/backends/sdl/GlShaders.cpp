/*
 * Holds the GLSL bodies the renderer draws with and turns a pair of them into a linked GL program.
 * BuildProgram joins dialect header, defines and body for each stage, sends both through Compile
 * and links the result; either step throws with the driver's log on failure. Stages meet by name:
 * each `in` of a fragment shader needs the same name and type as an `out` of the vertex shader it
 * is paired with. Vertex attributes meet by location number, so a changed layout here also changes
 * what the vertex arrays must supply.
 */
#include "engine/backends/sdl/GlShaders.h"

#include <stdexcept>
#include <vector>

namespace engine::sdl {

// The result has to open the source, since GLSL accepts nothing but comments and white space
// before #version; defines therefore follow it. The ES header sets a float precision because ES
// fragment shaders have no default one.
std::string ShaderHeader(GlslDialect dialect) {
    return dialect == GlslDialect::Gl33Core
               ? "#version 330 core\n"
               : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// A matrix attribute takes one location per column: a_model fills 3 to 6 and a_normalMatrix 7 to
// 9. Normals have their own matrix because the model matrix would tilt them under uneven scale.
// v_objectPosition is passed on untransformed, so effects based on it stick to the mesh as it
// moves.
const std::string_view kMeshVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;  // per instance
layout(location = 7) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec3 v_worldPosition;
out vec3 v_objectPosition;
out vec2 v_uv;
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_objectPosition = a_position;
    v_normal = a_normalMatrix * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * world;
}
)";

// Without MODE_LIT, MODE_GLOW or MODE_CRACK the output is just texture times colour. softLight
// squares a wrapped cosine: facing the light gives 1, side-on 0.5 * 0.5 = 0.25, facing away leaves
// ambient alone. Two-tone blends by object height, all u_color2 below -0.05. Glow adds emission
// again, by 0.5 of its strength face-on and 1.5 at the silhouette. Cracks spread as u_cutoff falls
// from 1: at 0.5 with u_radiusInner 0.3, reach is 0.9 and width 0.09, so lines fade out between
// radius 0.8 and 0.9, where 1 is the middle of a UV edge.
const std::string_view kMeshFragmentShader = R"(
in vec3 v_normal;
in vec3 v_worldPosition;
in vec3 v_objectPosition;
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
uniform vec4 u_color2;
uniform float u_twoTone;
uniform vec4 u_emission;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_glowStrength;
uniform float u_radiusInner;
uniform float u_cutoff;
layout(location = 0) out vec4 o_color;

vec2 hash2(vec2 p) {
    p = vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)));
    return fract(sin(p) * 43758.5453);
}

// Distance to the nearest cell border of a jittered grid: thin lines where it is small.
float cellBorder(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    float d1 = 8.0;
    float d2 = 8.0;
    for (int j = -1; j <= 1; j++) {
        for (int i = -1; i <= 1; i++) {
            vec2 o = vec2(float(i), float(j));
            vec2 r = o + hash2(cell + o) - f;
            float d = dot(r, r);
            if (d < d1) { d2 = d1; d1 = d; } else if (d < d2) { d2 = d; }
        }
    }
    return sqrt(d2) - sqrt(d1);
}

vec3 softLight(vec3 n) {
    // Half-Lambert, squared: soft shading that never goes fully dark on the shadow side.
    float wrap = dot(n, -u_lightDirection) * 0.5 + 0.5;
    return u_ambient + u_lightColor * (wrap * wrap);
}

void main() {
    vec4 base = u_color * texture(u_mainTex, v_uv);
#if defined(MODE_LIT) || defined(MODE_GLOW) || defined(MODE_CRACK)
    if (u_twoTone > 0.5) {
        base.rgb = mix(u_color2.rgb, base.rgb, smoothstep(-0.05, 0.05, v_objectPosition.y));
    }
    vec3 n = normalize(v_normal);
    vec3 rgb = base.rgb * softLight(n) + u_emission.rgb;
#else
    vec3 rgb = base.rgb;
#endif
#ifdef MODE_GLOW
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    rgb += u_emission.rgb * u_glowStrength * (0.5 + rim);
#endif
#ifdef MODE_CRACK
    if (u_cutoff < 1.0) {
        float reach = mix(u_radiusInner, 1.5, 1.0 - u_cutoff);
        float r = length(v_uv - vec2(0.5)) * 2.0;
        float width = 0.04 + 0.1 * (1.0 - u_cutoff);
        float border = cellBorder(v_uv * 5.0 + v_objectPosition.xy * 2.0);
        float crack = (1.0 - smoothstep(width * 0.5, width, border)) * (1.0 - smoothstep(reach - 0.1, reach, r));
        rgb = mix(rgb, base.rgb * 0.12, crack);
    }
#endif
    o_color = vec4(rgb, base.a);
}
)";

// The normal is normalized before the rotation because interpolation across a triangle shortens
// it. Packing maps -1..1 to 0..1, so a surface facing the camera, (0, 0, 1), is stored as (0.5,
// 0.5, 1).
const std::string_view kNormalsFragmentShader = R"(
in vec3 v_normal;
uniform mat3 u_viewRotation;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = normalize(u_viewRotation * normalize(v_normal));
    o_color = vec4(n * 0.5 + 0.5, 1.0);
}
)";

// There is no model matrix here: positions must arrive in world space, which lets particles from
// different places share one draw.
const std::string_view kParticleVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Texture, per-vertex colour and the draw-wide u_color multiply, so a zero alpha in any one of
// them makes the fragment's alpha zero.
const std::string_view kParticleFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_mainTex, v_uv) * v_color * u_color;
}
)";

// The five attributes add up to the 15 floats of a UI vertex. a_fill has to be equal on all
// corners of a quad, since it is interpolated like the rest, while a_local runs 0..1 across the
// quad to tell the fragment shader where it is. For a radial fill, the middle of the right edge,
// (1, 0.5), gives a turn of 0.25: it is drawn once the amount reaches 0.25, or 0.75 when filling
// from the end.
const std::string_view kUiVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_fill;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_fill;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_fill = a_fill;
    gl_Position = u_transform * vec4(a_position, 1.0);
}
)";

// v_fill: x = method (0 none, 1 horizontal, 2 vertical, 3 radial), y = amount, z = from the end, w =
// desaturate.
const std::string_view kUiFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_fill;
uniform sampler2D u_mainTex;
layout(location = 0) out vec4 o_color;
void main() {
    float method = v_fill.x;
    float amount = v_fill.y;
    bool fromEnd = v_fill.z > 0.5;
    if (method > 0.5 && method < 1.5) {
        float t = fromEnd ? 1.0 - v_local.x : v_local.x;
        if (t > amount) discard;
    } else if (method > 1.5 && method < 2.5) {
        float t = fromEnd ? 1.0 - v_local.y : v_local.y;
        if (t > amount) discard;
    } else if (method > 2.5) {
        vec2 d = v_local - vec2(0.5);
        float turn = atan(d.x, d.y) / 6.28318530718;  // 0 at the top, growing clockwise
        if (turn < 0.0) turn += 1.0;
        if (fromEnd) turn = 1.0 - turn;
        if (turn > amount) discard;
    }
    vec4 c = texture(u_mainTex, v_uv) * v_color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), v_fill.w);
    o_color = c;
}
)";

namespace {

// Takes a std::string because glShaderSource, given no lengths, reads up to the terminating zero.
// `name` serves only the error message.
GLuint Compile(std::string_view name, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a valid empty string even when the driver
        // reports no log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("shader \"" + std::string(name) + "\" (" +
                                 (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

// The caller owns the returned program. On each failure path the GL objects made so far are
// deleted before the exception leaves.
GLuint BuildProgram(std::string_view name, std::string_view defines, std::string_view vertex,
                    std::string_view fragment, GlslDialect dialect) {
    // Both stages get the same defines, so a variant switch is visible to the vertex shader as
    // well.
    const std::string prefix = ShaderHeader(dialect) + std::string(defines);
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, prefix + std::string(vertex));
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, prefix + std::string(fragment));
    } catch (...) {
        // Compile has already deleted its own failed shader; only the vertex shader is left to
        // release.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so nothing
    // else has to track the two stages.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        throw std::runtime_error("shader \"" + std::string(name) + "\" does not link: " + log.data());
    }
    return program;
}

}  // namespace engine::sdl
