#pragma once
// GLSL sources of the GL renderer. They are written in the common subset of GLSL 3.30 core and GLSL ES 3.00:
// `in`/`out`, layout(location) on vertex inputs and the fragment output, texture(), no implicit int/float
// conversions, every float literal with a point. The body carries no #version line; ShaderHeader() supplies
// "#version 330 core" here, and a GLES 3.0 port uses "#version 300 es" + "precision highp float;" with the
// same bodies.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::sdl {

enum class GlslDialect { Gl33Core, Gles30 };

std::string ShaderHeader(GlslDialect dialect);

// Mesh shaders are one source compiled once per variant, selected by a #define: MODE_LIT, MODE_UNLIT,
// MODE_GLOW, MODE_CRACK.
extern const std::string_view kMeshVertexShader;
extern const std::string_view kMeshFragmentShader;
// The normals pass of DepthNormals cameras: the mesh vertex shader with this fragment shader writes the
// surface's normal in the camera's frame (z towards the camera) as rgb = n * 0.5 + 0.5, alpha 1.
extern const std::string_view kNormalsFragmentShader;
extern const std::string_view kParticleVertexShader;
extern const std::string_view kParticleFragmentShader;
// Canvas and world-space UI: one program; fill and desaturation are per-vertex attributes, so UI/Default
// and UI/Desaturate quads batch together.
extern const std::string_view kUiVertexShader;
extern const std::string_view kUiFragmentShader;

// Compiles and links; throws std::runtime_error with the driver's log naming `name` on failure. Vertex
// inputs are bound by their layout(location) qualifiers.
GLuint BuildProgram(std::string_view name, std::string_view defines, std::string_view vertex,
                    std::string_view fragment, GlslDialect dialect = GlslDialect::Gl33Core);

}  // namespace engine::sdl
