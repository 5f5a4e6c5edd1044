#include <string>
#include <string_view>

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "base/failures.h"
#include "engine/render/atlas.h"
#include "engine/render/drawer.h"

namespace scorvex::engine {
namespace {

static_assert((Atlas::PageSide & (Atlas::PageSide - 1)) == 0, "pages are read wrapping round");

constexpr const char* VertexSource = R"(#version 300 es
uniform vec4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec4 inColor;
layout(location = 3) in float inGrey;
out vec2 uv;
COLOR out vec4 color;
flat out float grey;
RIMS_OUT
void main() {
    gl_Position = vec4(position * projection.xy + projection.zw, 0.0, 1.0);
    uv = inUv;
    color = inColor;
    grey = inGrey;
    RIMS_SET
})";
// What a part drawn over its rim takes from its corners, alike at all of them.
constexpr const char* RimsOut = R"(layout(location = 4) in vec4 inRim;
layout(location = 5) in vec2 inRimShift;
layout(location = 6) in vec4 inReads;
flat out vec4 rim;
flat out vec2 rimShift;
flat out vec2 facing;
flat out vec4 bounds;)";
// The polygon covers no more than the rectangle of the page that the part reads, `inReads`, and that rectangle moved by
// the rim's shift: a pixel lies beyond the part only past the sides that the shift moves towards, and beyond the rim
// only past the others. Across and down the page, `facing` is the way the shift goes, and `bounds` how far `uv`
// turned that way may go within the part, then how far `uv` turned back may go within the rim.
constexpr const char* RimsSet = R"(rim = inRim; rimShift = inRimShift;
    facing = vec2(inRimShift.x < 0.0 ? -1.0 : 1.0, inRimShift.y < 0.0 ? -1.0 : 1.0);
    bounds = vec4(max(facing * inReads.xy, facing * inReads.zw),
                  max(-facing * (inReads.xy + inRimShift), -facing * (inReads.zw + inRimShift)));)";

constexpr const char* FragmentStart = R"(#version 300 es
precision highp float;
uniform highp sampler2D pixels;
in vec2 uv;
COLOR in vec4 color;
flat in float grey;
out vec4 result;
)";
constexpr const char* Fading =
    "vec4 faded(vec4 c) { return vec4(mix(c.rgb, vec3(dot(c.rgb, vec3(0.3, 0.59, 0.11))), grey), c.a); }\n";
constexpr const char* NotFading = "vec4 faded(vec4 c) { return c; }\n";

constexpr const char* PlainBody = "void main() { result = faded(color); }";
constexpr const char* TexturedBody = "void main() { result = faded(texture(pixels, uv) * color); }";
// Colour blended beneath texels that the target already shows over what lies under it: with texels e over a pixel
// p, drawing c over p and then e gives e + (1 - e.a) (c + (1 - c.a) p), which is this blended over e + (1 - e.a) p.
constexpr const char* BeneathBody =
    "void main() { vec4 c = faded(color); vec4 e = texture(pixels, uv); result = vec4(c.a * e.rgb + (1.0 - e.a) * "
    "c.rgb, "
    "c.a); }";
// The texels over the rim, which is the rim's colour times the coverage `rimShift` back: blended, as drawing the rim
// and then the texels over it would give. Neither takes what it reads beyond the part's rectangle, where the texels of
// other pictures lie; each compares only the two sides of it that the polygon reaches past, all four in one step.
constexpr const char* RimmedBody = R"(flat in vec4 rim;
flat in vec2 rimShift;
flat in vec2 facing;
flat in vec4 bounds;
void main() {
    vec4 c = texture(pixels, uv) * color;
    float r = texture(pixels, uv - rimShift).a;
    vec2 toward = uv * facing;
    bvec4 inside = lessThanEqual(vec4(toward, -toward), bounds);
    c = inside.x && inside.y ? c : vec4(0.0);
    r = inside.z && inside.w ? r : 0.0;
    result = faded(c + (1.0 - c.a) * r * rim);
})";
// Plain colour over a convex shape whose edges fade over a pixel, the colour taken as far in as the pixel lies from the
// nearest edge, beneath the texels `e` of the end that the target shows over what lies under it, `p`: written whole,
// as drawing it blended beneath `e` over a target that held `e` over `p` would leave the pixel. What lies under comes
// from a texture that holds the end over it, or, where it is an opaque colour that changes evenly across the target,
// from the corners; there may be no end.
constexpr const char* ShapedVertex = R"(#version 300 es
uniform vec4 projection;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 inUnder;
layout(location = 2) in vec4 inColor;
layout(location = 5) in vec2 inUnderBlue;
layout(location = 6) in vec4 inInside;
flat out vec4 color;
out vec4 under;
out vec4 inside;
void main() {
    gl_Position = vec4(position * projection.xy + projection.zw, 0.0, 1.0);
    color = inColor;
    under = vec4(inUnder, inUnderBlue);
    inside = inInside;
})";
constexpr const char* ShapedFragment = R"(precision highp float;
uniform highp sampler2D pixels;
uniform highp sampler2D below;
flat in vec4 color;
in vec4 under;
in vec4 inside;
out vec4 result;
void main() {
    vec4 c = color * clamp(min(min(inside.x, inside.y), min(inside.z, inside.w)), 0.0, 1.0);
    ivec2 at = ivec2(gl_FragCoord.xy);
#ifdef END
    vec4 e = texelFetch(pixels, at, 0);
#ifdef BELOW
    vec4 p = texelFetch(below, at, 0);
    result = vec4(c.a * e.rgb + (1.0 - e.a) * c.rgb + (1.0 - c.a) * p.rgb, c.a + (1.0 - c.a) * p.a);
#else
    result = e + (1.0 - e.a) * (c + (1.0 - c.a) * under);
#endif
#else
#ifdef BELOW
    vec4 p = texelFetch(below, at, 0);
#else
    vec4 p = under;
#endif
    result = c + (1.0 - c.a) * p;
#endif
})";
constexpr const char* MaskingBody = "void main() { if (texture(pixels, uv).a < 0.5) discard; result = color; }";

void Attach(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

/// Links the program of the shaders attached to it, or fails with what the driver says.
void LinkOrFail(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        throw InvalidOperationException(fmt::format("A shader does not build: {}", log));
    }
}

GLuint MakeSampler(GLint filter, GLint wrap = GL_CLAMP_TO_EDGE) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

void DescribeAttribute(GLuint index, GLint count, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
}

}  // namespace

Drawer::Drawer()
    : plain_(Link(PlainBody)),
      textured_(Link(TexturedBody)),
      masking_(Link(MaskingBody)),
      plainInColour_(Link(PlainBody, false)),
      texturedInColour_(Link(TexturedBody, false)),
      plainFlat_(Link(PlainBody, true, true)),
      texturedFlat_(Link(TexturedBody, true, true)),
      plainFlatInColour_(Link(PlainBody, false, true)),
      texturedFlatInColour_(Link(TexturedBody, false, true)),
      beneath_(Link(BeneathBody)),
      beneathInColour_(Link(BeneathBody, false)),
      beneathFlat_(Link(BeneathBody, true, true)),
      beneathFlatInColour_(Link(BeneathBody, false, true)),
      rimmed_(Link(RimmedBody, true, false, true)),
      rimmedInColour_(Link(RimmedBody, false, false, true)),
      rimmedFlat_(Link(RimmedBody, true, true, true)),
      rimmedFlatInColour_(Link(RimmedBody, false, true, true)),
      shaped_(LinkShaped(true, true)),
      shapedOverColour_(LinkShaped(true, false)),
      shapedUnder_(LinkShaped(false, true)),
      shapedOnColour_(LinkShaped(false, false)) {
    filtered_ = MakeSampler(GL_LINEAR);
    filteredPage_ = MakeSampler(GL_LINEAR, GL_REPEAT);
    unfiltered_ = MakeSampler(GL_NEAREST);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    DescribeAttribute(0, 2, GL_FLOAT, offsetof(Vertex, Position));
    DescribeAttribute(1, 2, GL_FLOAT, offsetof(Vertex, Uv));
    DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Rgba));
    DescribeAttribute(3, 1, GL_FLOAT, offsetof(Vertex, Grey));
    DescribeAttribute(4, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, Rim));
    DescribeAttribute(5, 2, GL_FLOAT, offsetof(Vertex, RimShift));
    DescribeAttribute(6, 4, GL_FLOAT, offsetof(Vertex, Reads));
    glDisable(GL_DITHER);
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    bgraTargets_ =
        extensions && std::string_view(extensions).find("GL_EXT_texture_format_BGRA8888") != std::string_view::npos;
}

Drawer::~Drawer() {
    for (auto& [texture, resident] : residents_) resident.Release();
    scrollCopy_.Release();
    for (const Program& program : {plain_,
                                   textured_,
                                   masking_,
                                   plainInColour_,
                                   texturedInColour_,
                                   plainFlat_,
                                   texturedFlat_,
                                   plainFlatInColour_,
                                   texturedFlatInColour_,
                                   beneath_,
                                   beneathInColour_,
                                   beneathFlat_,
                                   beneathFlatInColour_,
                                   rimmed_,
                                   rimmedInColour_,
                                   rimmedFlat_,
                                   rimmedFlatInColour_,
                                   shaped_,
                                   shapedOverColour_,
                                   shapedUnder_,
                                   shapedOnColour_}) {
        glDeleteProgram(program.Name);
    }
    glDeleteSamplers(1, &filtered_);
    glDeleteSamplers(1, &filteredPage_);
    glDeleteSamplers(1, &unfiltered_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

Drawer::Program Drawer::Link(const char* fragmentBody, bool greys, bool flat, bool rimmed) {
    const GLuint program = glCreateProgram();
    // A colour that is the same at every corner need not be mixed for each pixel, which costs a software renderer a
    // fifth of a battle's frame.
    const auto withColour = [&](std::string source) {
        return source.replace(source.find("COLOR"), 5, flat ? "flat" : "");
    };
    std::string vertex = withColour(VertexSource);
    vertex.replace(vertex.find("RIMS_OUT"), 8, rimmed ? RimsOut : "");
    vertex.replace(vertex.find("RIMS_SET"), 8, rimmed ? RimsSet : "");
    Attach(program, GL_VERTEX_SHADER, vertex);
    Attach(program, GL_FRAGMENT_SHADER,
           withColour(std::string(FragmentStart) + (greys ? Fading : NotFading) + fragmentBody));
    LinkOrFail(program);
    return {program, glGetUniformLocation(program, "projection")};
}

Drawer::Program Drawer::LinkShaped(bool end, bool below) {
    const GLuint program = glCreateProgram();
    Attach(program, GL_VERTEX_SHADER, ShapedVertex);
    Attach(program, GL_FRAGMENT_SHADER,
           std::string("#version 300 es\n") + (end ? "#define END\n" : "") + (below ? "#define BELOW\n" : "") +
               ShapedFragment);
    LinkOrFail(program);
    // What lies under the end reads from the second unit.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "below"), 1);
    glUseProgram(0);
    return {program, glGetUniformLocation(program, "projection")};
}

}  // namespace scorvex::engine
