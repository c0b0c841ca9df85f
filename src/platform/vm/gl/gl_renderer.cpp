/*
 * Draws a view's frame with OpenGL. After initialize() has built the programs, each frame runs
 * begin_frame, then passes with their draw calls, then end_frame. A surface, line or point call
 * goes through apply_look, which picks a program and loads its uniforms, and then draws either
 * from the shared stream buffer or from a mesh's own buffers, kept between frames by mesh id.
 * Texts are only queued and are painted in end_frame over the finished picture. The GL work needs
 * the renderer's context to be current, and release_gl() must run while it still is.
 */
#include "platform/vm/gl/gl_renderer.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>
#include <QPainter>
#include <array>
#include <unordered_map>
#include <vector>

#include "platform/vm/camera/camera.h"
#include "platform/vm/com/vm_exception.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/gl/software_heap.h"

namespace {
// One source for every program; each kind of drawing defines what it needs
// (LIT: lit by the normals, TEXTURED: lit and textured, CORNER_COLOURS: a
// colour per vertex; none: one plain colour), so that a program does no work
// per vertex or pixel that its drawing does not need. The lit colour is worked
// out the same way in both lit programs.
const char* vertex_shader = R"(
attribute vec3 a_pos;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform float u_point_size;
#ifdef LIT
attribute vec3 a_normal;
varying vec3 v_normal;
#endif
#ifdef TEXTURED
uniform float u_tex_scale;
varying vec2 v_uv;
#endif
#ifdef CORNER_COLOURS
attribute vec3 a_color;
varying vec3 v_color;
#endif
void main() {
#ifdef TEXTURED
  v_uv = a_pos.xy / u_tex_scale;
#endif
  vec4 eye = u_view * u_model * vec4(a_pos, 1.0);
#ifdef LIT
  v_normal = (u_view * u_model * vec4(a_normal, 0.0)).xyz;
#endif
#ifdef CORNER_COLOURS
  v_color = a_color;
#endif
  gl_PointSize = u_point_size;
  gl_Position = u_proj * eye;
}
)";

// The light shines along the view direction in eye space, so diffuse is the z of the normal and
// the highlight depends on the z of the reflected ray. For n.z = 0.8, diffuse is 0.8 and r.z is 2
// * 0.64 - 1 = 0.28. Ambient and diffuse together are capped at 1 before they scale the base
// colour; the highlight is added after that in its own colour, untouched by the texture, and the
// sum is capped again.
const char* fragment_shader = R"(
uniform vec4 u_color;
#ifdef LIT
uniform int u_two_sided;
uniform vec3 u_specular_color;
uniform vec4 u_factors; // ambient, diffuse, specular, exponent
varying vec3 v_normal;
#endif
#ifdef TEXTURED
uniform sampler2D u_texture;
varying vec2 v_uv;
#endif
#ifdef CORNER_COLOURS
varying vec3 v_color;
#endif
void main() {
#if defined(CORNER_COLOURS)
  gl_FragColor = vec4(v_color, 1.0);
#elif defined(LIT)
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing && u_two_sided == 1) n = -n;
  vec3 l = vec3(0.0, 0.0, 1.0);
  float diffuse = max(dot(n, l), 0.0);
  vec3 r = reflect(-l, n);
  // An exponent of 0 spreads the highlight over all the face turned to the
  // light (pow(0, 0) is left undefined by the language).
  float spec = diffuse > 0.0 ? (u_factors.w > 0.0 ? pow(max(r.z, 0.0), u_factors.w) : 1.0) : 0.0;
#ifdef TEXTURED
  vec3 base = u_color.rgb * texture2D(u_texture, v_uv).rgb;
#else
  vec3 base = u_color.rgb;
#endif
  vec3 c = base * min(u_factors.x + u_factors.y * diffuse, 1.0) + u_factors.z * spec * u_specular_color;
  gl_FragColor = vec4(min(c, vec3(1.0)), u_color.a);
#else
  gl_FragColor = u_color;
#endif
}
)";

// The kinds of drawing, each with its own program.
enum class shading { plain, lit, textured, corner_colours };
// Must equal the number of shading values: it sizes the program array, which is indexed by them,
// and bounds the loop that compiles them.
constexpr std::size_t shading_count = 4;

// The text is put in front of both shader sources. TEXTURED comes with LIT because the fragment
// shader samples the texture inside its lit branch.
const char* defines_of(shading kind)
{
    switch (kind) {
    case shading::lit:
        return "#define LIT\n";
    case shading::textured:
        return "#define LIT\n#define TEXTURED\n";
    case shading::corner_colours:
        return "#define CORNER_COLOURS\n";
    case shading::plain:
        break;
    }
    return "";
}

// Fixed attribute slots, the same in every program.
constexpr GLuint slot_pos = 0, slot_normal = 1, slot_color = 2;

// Desktop OpenGL takes gl_PointSize from the vertex shader only while this is enabled; otherwise
// the size set by glPointSize applies.
constexpr unsigned gl_vertex_program_point_size = 0x8642;

// Copies in memory order without transposing. Translation sits in row m[3], so it lands in
// elements 12 to 14, where OpenGL's column-major layout expects it.
void to_floats(const vm_mat4& m, float out[16])
{
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>((&m.m[0][0])[i]);
}

}  // namespace

// The GL objects the renderer keeps. A named namespace of their own, not the
// unnamed one: the renderer's impl, declared in a header, holds them as fields.
namespace vm_gl_renderer_state {

// One compiled program and its uniform locations (-1 for those it lacks),
// looked up once: a frame makes many thousands of calls.
struct gl_program {
    std::unique_ptr<QOpenGLShaderProgram> program;
    bool normals = false, colours = false;  // attributes it reads besides the position
    // OpenGL ignores a uniform set at location -1, so apply_look can set the common values without
    // asking which program has them.
    int u_model = -1, u_view = -1, u_proj = -1, u_color = -1, u_two_sided = -1, u_specular = -1, u_factors = -1,
        u_point_size = -1, u_tex_scale = -1, u_texture = -1;
    int camera_matrices = -1;  // which matrices are loaded: 0 the view's, 1 pixels, -1 none
};

struct mesh_buffers {
    std::uint64_t revision = 0;
    GLuint vbo = 0, ibo = 0, lines = 0;
    std::vector<GLint> edge_first;  // first line vertex of each edge, plus the end
    std::uint64_t last_frame = 0;
};

// Holds all that the painter needs, because by end_frame the look and transform stacks have moved
// on. x and y are view pixels.
struct text_item {
    double x, y;
    QString text;
    vm_font font;
    rgb_color color;
};
}  // namespace vm_gl_renderer_state

using vm_gl_renderer_state::gl_program;
using vm_gl_renderer_state::mesh_buffers;
using vm_gl_renderer_state::text_item;

struct vm_gl_renderer::impl {
    // Set by initialize() before the shaders are compiled and cleared by release_gl(). It can
    // therefore be non-null while nothing can be drawn; usable() is the test for drawing.
    QOpenGLFunctions* f = nullptr;
    std::array<gl_program, shading_count> programs;
    gl_program* current = nullptr;  // the program in use
    std::unique_ptr<QOpenGLVertexArrayObject> vao;
    GLuint stream = 0;
    // Keyed by vm_mesh::id() rather than by address, so a new mesh at a freed mesh's address
    // cannot pick up the old buffers.
    std::unordered_map<std::uint64_t, mesh_buffers> meshes;
    std::uint64_t frame = 0;
    std::uint64_t unused_mesh_frames = 240;
    vm_rendering_settings settings;
    vm_render_mode mode = vm_render_mode::shaded;
    vm_render_pass pass = vm_render_pass::opaque;
    std::vector<text_item> texts;
    // Vertex data of the streamed calls. It is shared to save an allocation per call, so each user
    // clears it before filling.
    std::vector<float> scratch;
    std::size_t triangles = 0;
    // Textures by resolved file name; 0 marks a file that would not load.
    std::unordered_map<std::string, GLuint> textures;
    vm_mat4 view, proj;

    // The first program can stand for all of them because initialize() either builds every one or
    // resets every one.
    bool usable() const { return programs[0].program != nullptr; }
    // Skips the bind when the program is already in use. This holds only while nothing else binds
    // a program, which is why begin_frame and end_frame forget the current one.
    gl_program& use(shading kind)
    {
        gl_program& p = programs[static_cast<std::size_t>(kind)];
        if (current != &p) {
            p.program->bind();
            current = &p;
        }
        return p;
    }
};

vm_gl_renderer::vm_gl_renderer(const vm_camera& camera, int width, int height)
    : vm_render_backend(camera, width, height), d_(std::make_unique<impl>())
{}

vm_gl_renderer::~vm_gl_renderer()
{
    // GPU objects need their context; the owner calls release_gl() while it is current.
    if (d_->f && QOpenGLContext::currentContext())
        release_gl();
}

// Needs a current context. On failure it gives the reason through why, when that is not null, and
// the drawing calls then do nothing.
bool vm_gl_renderer::initialize(std::string* why)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !context->isValid()) {
        if (why)
            *why = "no current OpenGL context";
        return false;
    }
    d_->f = context->functions();
    if (const auto* name = reinterpret_cast<const char*>(d_->f->glGetString(GL_RENDERER));
        name && vm_is_software_rasteriser(name))
        vm_keep_freed_heap_for_software_rendering();
    for (std::size_t k = 0; k < shading_count; ++k) {
        const QByteArray defines = defines_of(static_cast<shading>(k));
        gl_program& g = d_->programs[k];
        g.program = std::make_unique<QOpenGLShaderProgram>();
        QOpenGLShaderProgram& p = *g.program;
        // Locations must be bound before linking to take effect. With the same slots in every
        // program, bind_layout can serve them all.
        p.bindAttributeLocation("a_pos", slot_pos);
        p.bindAttributeLocation("a_normal", slot_normal);
        p.bindAttributeLocation("a_color", slot_color);
        if (!p.addShaderFromSourceCode(QOpenGLShader::Vertex, defines + vertex_shader) ||
            !p.addShaderFromSourceCode(QOpenGLShader::Fragment, defines + fragment_shader) || !p.link()) {
            if (why)
                *why = "OpenGL shaders do not compile: " + p.log().toStdString();
            // A later program may fail after earlier ones succeeded; all are dropped so that
            // usable() answers false.
            for (auto& program : d_->programs)
                program.program.reset();
            return false;
        }
        // An attribute that the defines left out has location -1, which tells bind_layout not to
        // feed it.
        g.normals = p.attributeLocation("a_normal") >= 0;
        g.colours = p.attributeLocation("a_color") >= 0;
        g.u_model = p.uniformLocation("u_model");
        g.u_view = p.uniformLocation("u_view");
        g.u_proj = p.uniformLocation("u_proj");
        g.u_color = p.uniformLocation("u_color");
        g.u_two_sided = p.uniformLocation("u_two_sided");
        g.u_specular = p.uniformLocation("u_specular_color");
        g.u_factors = p.uniformLocation("u_factors");
        g.u_point_size = p.uniformLocation("u_point_size");
        g.u_tex_scale = p.uniformLocation("u_tex_scale");
        g.u_texture = p.uniformLocation("u_texture");
    }
    d_->vao = std::make_unique<QOpenGLVertexArrayObject>();
    d_->vao->create();  // absent in old contexts; attributes then use the default state
    // One buffer serves all streamed calls; each call replaces its whole content.
    d_->f->glGenBuffers(1, &d_->stream);
    return true;
}

// Deletes the GL objects and returns to the state before initialize(). A second call finds f null
// and does nothing. Meshes and textures are forgotten too, so after a new initialize() they are
// uploaded again on first use.
void vm_gl_renderer::release_gl()
{
    if (!d_->f)
        return;
    for (auto& [id, m] : d_->meshes) {
        d_->f->glDeleteBuffers(1, &m.vbo);
        d_->f->glDeleteBuffers(1, &m.ibo);
        d_->f->glDeleteBuffers(1, &m.lines);
    }
    d_->meshes.clear();
    for (auto& [name, id] : d_->textures)
        if (id)
            d_->f->glDeleteTextures(1, &id);
    d_->textures.clear();
    if (d_->stream)
        d_->f->glDeleteBuffers(1, &d_->stream);
    d_->stream = 0;
    d_->vao.reset();
    for (auto& program : d_->programs)
        program.program.reset();
    d_->current = nullptr;
    d_->f = nullptr;
}

// Counts since the last begin_frame, and still readable after end_frame.
std::size_t vm_gl_renderer::triangles_drawn() const { return d_->triangles; }

// A mesh is freed once it has gone more than this many frames undrawn; with 0, end_frame frees
// every mesh not drawn in the frame just ending.
void vm_gl_renderer::set_unused_mesh_frames(std::uint64_t frames) { d_->unused_mesh_frames = frames; }

namespace {
// Points the attributes the program reads at an interleaved buffer of
// position, normal and colour (the colour only with a stride of nine floats).
void bind_layout(QOpenGLFunctions* f, const gl_program& p, GLsizei stride)
{
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at that moment, so the
    // caller must bind the vertex buffer first. The stride is 24 bytes for position and normal, 36
    // with a colour.
    f->glEnableVertexAttribArray(slot_pos);
    f->glVertexAttribPointer(slot_pos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (p.normals) {
        f->glEnableVertexAttribArray(slot_normal);
        f->glVertexAttribPointer(slot_normal, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(3 * sizeof(float)));
    } else {
        // Enabled arrays stay enabled from one call to the next, so a slot this program does not
        // read is switched off rather than left pointing at an earlier buffer.
        f->glDisableVertexAttribArray(slot_normal);
    }
    if (p.colours && stride >= static_cast<GLsizei>(9 * sizeof(float))) {
        f->glEnableVertexAttribArray(slot_color);
        f->glVertexAttribPointer(slot_color, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
        f->glDisableVertexAttribArray(slot_color);
        if (p.colours)
            f->glVertexAttrib3f(slot_color, 0, 0, 0);
    }
}
}  // namespace

namespace {
// A quad over the whole viewport with a colour per corner; depth neither
// tested nor written. The camera matrices are reloaded by the next call.
void draw_corner_quad(vm_gl_renderer::impl& d, const rgb_color& top_left, const rgb_color& top_right,
                      const rgb_color& bottom_left, const rgb_color& bottom_right)
{
    QOpenGLFunctions* f = d.f;
    // Positions are given directly in clip coordinates, from -1 to 1, which is why all three
    // matrices are set to identity below. The three zeros fill the normal's place in the
    // nine-float layout.
    const auto corner = [](float x, float y, const rgb_color& c) {
        return std::array<float, 9>{x, y, 0, 0, 0, 0, float(c.red), float(c.green), float(c.blue)};
    };
    // Strip order: the first three corners make one triangle and the last three the other, so
    // bottom left must come before bottom right.
    const std::array<float, 9> quad[4] = {corner(-1, 1, top_left), corner(1, 1, top_right), corner(-1, -1, bottom_left),
                                          corner(1, -1, bottom_right)};
    float identity[16];
    to_floats(vm_mat4{}, identity);
    gl_program& p = d.use(shading::corner_colours);
    f->glUniformMatrix4fv(p.u_model, 1, GL_FALSE, identity);
    f->glUniformMatrix4fv(p.u_view, 1, GL_FALSE, identity);
    f->glUniformMatrix4fv(p.u_proj, 1, GL_FALSE, identity);
    // The quad can be asked for in the middle of a pass, so the depth state found here is put back
    // afterwards.
    GLboolean depth_test = f->glIsEnabled(GL_DEPTH_TEST);
    GLboolean depth_write = GL_TRUE;
    f->glGetBooleanv(GL_DEPTH_WRITEMASK, &depth_write);
    f->glDisable(GL_DEPTH_TEST);
    f->glDepthMask(GL_FALSE);
    f->glBindBuffer(GL_ARRAY_BUFFER, d.stream);
    f->glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    bind_layout(f, p, 9 * sizeof(float));
    f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    f->glDepthMask(depth_write);
    if (depth_test)
        f->glEnable(GL_DEPTH_TEST);
}
}  // namespace

void vm_gl_renderer::BackgroundQuad(const rgb_color& top_left, const rgb_color& top_right, const rgb_color& bottom_left,
                                    const rgb_color& bottom_right)
{
    if (!d_->usable())
        return;
    draw_corner_quad(*d_, top_left, top_right, bottom_left, bottom_right);
}

void vm_gl_renderer::begin_frame(const vm_rendering_settings& settings, vm_render_mode mode)
{
    impl& d = *d_;
    // The count goes up even when nothing can be drawn; upload() stamps meshes with it and
    // end_frame measures their age by it.
    ++d.frame;
    d.settings = settings;
    d.mode = mode;
    d.texts.clear();
    d.triangles = 0;
    if (!d.f || !d.usable())
        return;
    QOpenGLFunctions* f = d.f;
    f->glViewport(0, 0, get_ViewWidth(), get_ViewHeight());
    const rgb_color& bg = settings.background;
    f->glClearColor(static_cast<float>(bg.red), static_cast<float>(bg.green), static_cast<float>(bg.blue), 1.0f);
    f->glClearDepthf(1.0f);
    // Clearing depth obeys the depth mask. A transparent pass turns the mask off, and end_frame
    // turns it on again so that this clear works.
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Other code may have bound a program since the last frame, so the first use() must bind
    // again.
    d.current = nullptr;
    // The camera or view size may have changed; each program gets the new matrices when it is
    // first used in this frame.
    for (auto& program : d.programs)
        program.camera_matrices = -1;
    if (d.vao->isCreated())
        d.vao->bind();
    f->glEnable(gl_vertex_program_point_size);
    d.view = get_Camera().view_matrix();
    d.proj = get_Camera().projection_matrix(get_ViewWidth(), get_ViewHeight());

    if (settings.gradient) {
        const auto& c = settings.gradient_corners;
        // The settings list the corners clockwise, while the function takes bottom left before
        // bottom right, hence 3 before 2.
        draw_corner_quad(d, c[0], c[1], c[3], c[2]);
    }
    f->glEnable(GL_DEPTH_TEST);
    // With "less or equal", a line drawn after a face at the same depth still shows.
    f->glDepthFunc(GL_LEQUAL);
}

// Sets depth and blend state for a pass. The 2D calls also use it, with the pass already running,
// to undo their own change to the depth test.
void vm_gl_renderer::begin_pass(vm_render_pass pass)
{
    impl& d = *d_;
    d.pass = pass;
    if (!d.f)
        return;
    QOpenGLFunctions* f = d.f;
    switch (pass) {
    case vm_render_pass::background:
        f->glDisable(GL_DEPTH_TEST);
        f->glDisable(GL_BLEND);
        break;
    case vm_render_pass::opaque:
        f->glEnable(GL_DEPTH_TEST);
        f->glDepthMask(GL_TRUE);
        f->glDisable(GL_BLEND);
        break;
    case vm_render_pass::transparent:
        f->glEnable(GL_DEPTH_TEST);
        // Transparent surfaces are tested against the opaque depth but do not write their own, so
        // one does not hide another drawn after it; both are blended.
        f->glDepthMask(GL_FALSE);
        f->glEnable(GL_BLEND);
        f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case vm_render_pass::overlay:
        f->glDisable(GL_DEPTH_TEST);
        f->glDepthMask(GL_TRUE);
        f->glDisable(GL_BLEND);
        break;
    }
}

namespace {
// The file a texture names: the name itself, else the name inside the search
// folder, else the search path taken as the file.
QString texture_file(IVMTextureProps* t)
{
    const QString name = QString::fromStdString(t->get_FileName());
    const QString search = QString::fromStdString(t->get_SearchPath());
    for (const QString& candidate : {name, search + "/" + name, search})
        if (!candidate.isEmpty() && QFileInfo(candidate).isFile())
            return candidate;
    return name;
}

// Returns 0 when the image cannot be read. That result is stored as well, so a bad file is tried
// once and not at every draw call. Entries last until release_gl(), so a file changed on disk
// meanwhile is not read again.
GLuint texture_of(vm_gl_renderer::impl& d, IVMTextureProps* t)
{
    const QString file = texture_file(t);
    const auto it = d.textures.find(file.toStdString());
    if (it != d.textures.end())
        return it->second;
    GLuint id = 0;
    QImage image(file);
    if (image.isNull()) {
        // Said once per file; the surface is then drawn in its colour alone.
        vm_debug_output("texture image cannot be read: " + file.toStdString());
    } else {
        // QImage stores the top row first, whereas OpenGL takes the first row as the bottom of the
        // texture, hence the flip. Four bytes per pixel also keep each row on the 4-byte alignment
        // that OpenGL assumes by default.
        image = image.convertToFormat(QImage::Format_RGBA8888).mirrored();
        QOpenGLFunctions* f = d.f;
        f->glGenTextures(1, &id);
        f->glBindTexture(GL_TEXTURE_2D, id);
        f->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.constBits());
        // Only level 0 is uploaded. The default minifying filter needs mipmaps, and without this
        // line the texture would count as incomplete.
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Texture coordinates are model x and y divided by the scale, so they leave the range 0 to
        // 1: with a scale of 10, x = 25 gives 2.5, the middle of the third repeat.
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    d.textures[file.toStdString()] = id;
    return id;
}

// Chooses the program of one draw call and sets its uniforms from the look
// and the pass.
gl_program& apply_look(vm_gl_renderer::impl& d, const vm_look& look, const vm_mat4& model, bool surface, bool two_d,
                       int width, int height)
{
    QOpenGLFunctions* f = d.f;
    // In this mode opaque surfaces are filled with the background colour and no light. They still
    // write depth, and that is what hides the edges behind them.
    const bool hidden_fill = surface && d.mode == vm_render_mode::fake_hidden_line && d.pass == vm_render_pass::opaque;
    const bool lit = surface && !hidden_fill && !two_d;
    const GLuint texture = lit && look.texture ? texture_of(d, look.texture) : 0;
    // A texture that did not load has id 0 and falls back to the lit program, which shows the
    // surface in its plain colour.
    gl_program& p = d.use(!lit ? shading::plain : texture ? shading::textured : shading::lit);
    float m[16];
    const int wanted = two_d ? 1 : 0;
    // Uniform values stay with their program, so the view and projection are sent only when this
    // program last held the other kind, or none yet this frame.
    if (p.camera_matrices != wanted) {
        if (two_d) {
            vm_mat4 ortho;
            // Maps pixels to clip coordinates with y turned over. In an 800 by 600 view, x = 0
            // becomes -1 and x = 800 becomes 1, while y = 0 becomes 1 at the top and y = 600
            // becomes -1.
            ortho.m[0][0] = 2.0 / width;
            ortho.m[1][1] = -2.0 / height;
            ortho.m[3][0] = -1;
            ortho.m[3][1] = 1;
            to_floats(vm_mat4{}, m);
            f->glUniformMatrix4fv(p.u_view, 1, GL_FALSE, m);
            to_floats(ortho, m);
            f->glUniformMatrix4fv(p.u_proj, 1, GL_FALSE, m);
        } else {
            to_floats(d.view, m);
            f->glUniformMatrix4fv(p.u_view, 1, GL_FALSE, m);
            to_floats(d.proj, m);
            f->glUniformMatrix4fv(p.u_proj, 1, GL_FALSE, m);
        }
        p.camera_matrices = wanted;
    }
    to_floats(two_d ? vm_mat4{} : model, m);
    f->glUniformMatrix4fv(p.u_model, 1, GL_FALSE, m);
    rgb_color c = hidden_fill ? d.settings.background : look.color;
    // Opacity counts only in the transparent pass; elsewhere blending is off and alpha is fixed at
    // 1.
    const float alpha = d.pass == vm_render_pass::transparent ? static_cast<float>(look.opacity) : 1.0f;
    p.program->setUniformValue(p.u_color, float(c.red), float(c.green), float(c.blue), alpha);
    p.program->setUniformValue(p.u_point_size, float(look.point_size));
    const bool two_sided = look.sides == 2 || d.settings.two_sided_lighting;
    if (lit) {
        p.program->setUniformValue(p.u_two_sided, two_sided ? 1 : 0);
        if (look.material) {
            const rgb_color s = look.specular;
            p.program->setUniformValue(p.u_specular, float(s.red), float(s.green), float(s.blue));
            // A negative exponent is raised to 0, which the shader handles as a case of its own
            // instead of calling pow.
            p.program->setUniformValue(p.u_factors, float(look.material->get_Ambient()),
                                       float(look.material->get_Diffuse()), float(look.material->get_Specular()),
                                       float(std::max(0.0, look.material->get_Exponent())));
        } else {
            p.program->setUniformValue(p.u_specular, 1.0f, 1.0f, 1.0f);
            // Without a material, a face turned straight to the viewer gets 0.25 + 0.75 = 1, its
            // full colour, plus a highlight.
            p.program->setUniformValue(p.u_factors, 0.25f, 0.75f, 0.3f, 32.0f);
        }
    }
    if (texture) {
        f->glActiveTexture(GL_TEXTURE0);
        f->glBindTexture(GL_TEXTURE_2D, texture);
        // The sampler takes the number of the texture unit, not the texture id; the texture was
        // bound to unit 0 just above.
        p.program->setUniformValue(p.u_texture, 0);
        p.program->setUniformValue(p.u_tex_scale, float(look.texture->get_Scale()));
    }
    // Set in both directions at every call, because the previous call may have left culling on. A
    // surface with two sides, or lit on both, keeps its back faces.
    if (surface && d.settings.face_culling && !two_sided)
        f->glEnable(GL_CULL_FACE);
    else
        f->glDisable(GL_CULL_FACE);
    if (hidden_fill) {
        f->glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the fill slightly away from the viewer, so edges lying on the faces pass the
        // depth test instead of flickering through them.
        f->glPolygonOffset(1.0f, 1.0f);
    } else {
        f->glDisable(GL_POLYGON_OFFSET_FILL);
    }
    f->glLineWidth(static_cast<float>(look.line_width));
    return p;
}

// Sends interleaved position + normal vertices and draws them.
void stream_draw(vm_gl_renderer::impl& d, GLenum primitive, const std::vector<float>& data)
{
    // Relies on apply_look having been called just before, since the layout is taken from
    // d.current. The data must come in groups of six floats per vertex.
    if (data.empty())
        return;
    QOpenGLFunctions* f = d.f;
    f->glBindBuffer(GL_ARRAY_BUFFER, d.stream);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    bind_layout(f, *d.current, 6 * sizeof(float));
    f->glDrawArrays(primitive, 0, static_cast<GLsizei>(data.size() / 6));
}

void push_vertex(std::vector<float>& out, const vm_vec3& p, const vm_vec3& n)
{
    out.insert(out.end(), {float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z)});
}
}  // namespace

void vm_gl_renderer::Lines(const vm_vec3* points, std::size_t count)
{
    if (!d_->usable() || !points || count < 2)
        return;
    apply_look(*d_, current_look(), get_Transform(), false, false, get_ViewWidth(), get_ViewHeight());
    auto& data = d_->scratch;
    data.clear();
    // An odd last point has no partner and is left out, as in the recorder.
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        // The plain program reads no normal; the empty one only keeps the six-float layout that
        // stream_draw expects.
        push_vertex(data, points[i], {});
        push_vertex(data, points[i + 1], {});
    }
    stream_draw(*d_, GL_LINES, data);
}

void vm_gl_renderer::Polyline(const vm_vec3* points, std::size_t count)
{
    if (!d_->usable() || !points || count < 2)
        return;
    apply_look(*d_, current_look(), get_Transform(), false, false, get_ViewWidth(), get_ViewHeight());
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 0; i < count; ++i)
        push_vertex(data, points[i], {});
    stream_draw(*d_, GL_LINE_STRIP, data);
}

void vm_gl_renderer::Points(const vm_vec3* points, std::size_t count)
{
    if (!d_->usable() || !points || count == 0)
        return;
    apply_look(*d_, current_look(), get_Transform(), false, false, get_ViewWidth(), get_ViewHeight());
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 0; i < count; ++i)
        push_vertex(data, points[i], {});
    stream_draw(*d_, GL_POINTS, data);
}

void vm_gl_renderer::Polygon(const vm_vec3* points, std::size_t count)
{
    if (!d_->usable() || !points || count < 3)
        return;
    vm_vec3 normal;
    // Adds the cross products of all fan triangles, so one with three points in line adds nothing
    // and does not spoil the result. For a unit square each of the two gives length 1 along the
    // normal, and the sum of 2 is then normalized.
    for (std::size_t i = 1; i + 1 < count; ++i)
        normal += cross(points[i] - points[0], points[i + 1] - points[0]);
    normal = normalized(normal);
    apply_look(*d_, current_look(), get_Transform(), true, false, get_ViewWidth(), get_ViewHeight());
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 1; i + 1 < count; ++i) {
        push_vertex(data, points[0], normal);
        push_vertex(data, points[i], normal);
        push_vertex(data, points[i + 1], normal);
    }
    // A fan over n points has n - 2 triangles: 5 points give 3.
    d_->triangles += count - 2;
    stream_draw(*d_, GL_TRIANGLES, data);
}

void vm_gl_renderer::Triangles(const vm_vec3* points, const vm_vec3* normals, std::size_t count)
{
    if (!d_->usable() || !points || count < 3)
        return;
    apply_look(*d_, current_look(), get_Transform(), true, false, get_ViewWidth(), get_ViewHeight());
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        // The flat normal follows the order of the points, so reversing a triangle turns it to
        // face the other way.
        const vm_vec3 flat = normalized(cross(points[i + 1] - points[i], points[i + 2] - points[i]));
        for (std::size_t k = 0; k < 3; ++k)
            push_vertex(data, points[i + k], normals ? normals[i + k] : flat);
    }
    d_->triangles += count / 3;
    stream_draw(*d_, GL_TRIANGLES, data);
}

namespace {
// The GPU copy of a mesh: vertices with normals, triangle indices, and the
// edges as line segments; uploaded again when the mesh changes.
mesh_buffers& upload(vm_gl_renderer::impl& d, const vm_mesh& mesh)
{
    QOpenGLFunctions* f = d.f;
    // Creates an empty entry for a mesh not seen before. References into an unordered_map survive
    // later insertions, so the one returned stays good until the entry is erased.
    mesh_buffers& b = d.meshes[mesh.id()];
    b.last_frame = d.frame;
    // The vbo test is needed as well, because a new entry's revision of 0 would match an untouched
    // mesh that has no buffers yet.
    if (b.vbo && b.revision == mesh.revision())
        return b;
    if (!b.vbo) {
        f->glGenBuffers(1, &b.vbo);
        f->glGenBuffers(1, &b.ibo);
        f->glGenBuffers(1, &b.lines);
    }
    std::vector<float> data;
    data.reserve(mesh.positions().size() * 6);
    // Reads normals with the index of the positions, relying on vm_mesh keeping both arrays the
    // same length.
    for (std::size_t i = 0; i < mesh.positions().size(); ++i)
        push_vertex(data, mesh.positions()[i], mesh.normals()[i]);
    f->glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    f->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                    mesh.indices().data(), GL_STATIC_DRAW);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    data.clear();
    // Edges of 3 and 2 points become 4 and 2 line vertices, so the list is 0, 4, 6. A dropped edge
    // adds none, and its start equals the next one's.
    b.edge_first.clear();
    GLint vertices = 0;
    for (const auto& e : mesh.edges()) {
        b.edge_first.push_back(vertices);
        // Polylines are split into separate segments so that many edges can go into one GL_LINES
        // call without being joined to each other; inner points are stored twice.
        for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
            push_vertex(data, e.points[i], {});
            push_vertex(data, e.points[i + 1], {});
            vertices += 2;
        }
    }
    b.edge_first.push_back(vertices);
    f->glBindBuffer(GL_ARRAY_BUFFER, b.lines);
    f->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    b.revision = mesh.revision();
    return b;
}
}  // namespace

void vm_gl_renderer::MeshFaces(const vm_mesh& mesh, std::size_t first_face, std::size_t count)
{
    impl& d = *d_;
    const auto& faces = mesh.faces();
    if (!d.usable() || first_face >= faces.size())
        return;
    const std::size_t end = std::min(faces.size(), first_face + count);
    QOpenGLFunctions* f = d.f;
    // Must come before the binds below, because a fresh upload changes both buffer bindings.
    mesh_buffers& b = upload(d, mesh);
    const gl_program& p =
        apply_look(d, current_look(), get_Transform(), true, false, get_ViewWidth(), get_ViewHeight());
    f->glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    bind_layout(f, p, 6 * sizeof(float));
    // Neighbouring faces share one call; a dropped face (its triangles stay in
    // the buffer) splits the run.
    for (std::size_t i = first_face; i < end;) {
        if (faces[i].triangle_count == 0) {
            ++i;
            continue;
        }
        const std::uint32_t start = faces[i].first_triangle;
        std::uint32_t stop = start + faces[i].triangle_count;
        ++i;
        // With faces at triangles 0-1 and 2-4, the second starts at 2, where the first stops, so
        // one call draws 5 triangles, or 15 indices.
        while (i < end && faces[i].triangle_count > 0 && faces[i].first_triangle == stop)
            stop += faces[i++].triangle_count;
        f->glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(3 * (stop - start)), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(3 * start) * sizeof(std::uint32_t)));
        // Counts what is sent to OpenGL, so triangles culled or hidden by depth are included.
        d.triangles += stop - start;
    }
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void vm_gl_renderer::MeshEdges(const vm_mesh& mesh, std::size_t first_edge, std::size_t count)
{
    impl& d = *d_;
    if (!d.usable() || first_edge >= mesh.edges().size())
        return;
    const std::size_t end = std::min(mesh.edges().size(), first_edge + count);
    QOpenGLFunctions* f = d.f;
    mesh_buffers& b = upload(d, mesh);
    // The extra end entry makes edge_first[end] valid even when the run reaches the last edge. In
    // the 0, 4, 6 example, edge 1 alone covers vertices 4 and 5.
    const GLint from = b.edge_first[first_edge], to = b.edge_first[end];
    if (to <= from)
        return;
    const gl_program& p =
        apply_look(d, current_look(), get_Transform(), false, false, get_ViewWidth(), get_ViewHeight());
    f->glBindBuffer(GL_ARRAY_BUFFER, b.lines);
    bind_layout(f, p, 6 * sizeof(float));
    f->glDrawArrays(GL_LINES, from, to - from);
}

void vm_gl_renderer::Text(const vm_vec3& anchor, std::string_view text)
{
    // The anchor is projected now, while its transform is still on the stack; the painter later
    // knows only pixels. Nothing is drawn here, so no GL state is needed.
    const vm_view_point p =
        get_Camera().project_to_view(get_Transform().transform_point(anchor), get_ViewWidth(), get_ViewHeight());
    const vm_look look = current_look();
    d_->texts.push_back(
        {p.x, p.y, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), look.font, look.color});
}

void vm_gl_renderer::Lines2D(const double* xy, std::size_t count)
{
    if (!d_->usable() || !xy || count < 2)
        return;
    apply_look(*d_, current_look(), {}, false, true, get_ViewWidth(), get_ViewHeight());
    // Overlay lines have no depth of their own to compare, so the test is switched off for them
    // whatever the pass.
    d_->f->glDisable(GL_DEPTH_TEST);
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        push_vertex(data, {xy[2 * i], xy[2 * i + 1], 0}, {});
        push_vertex(data, {xy[2 * i + 2], xy[2 * i + 3], 0}, {});
    }
    stream_draw(*d_, GL_LINES, data);
    // Starting the same pass again restores its depth and blend state for the 3D calls that may
    // follow.
    begin_pass(d_->pass);
}

void vm_gl_renderer::Polyline2D(const double* xy, std::size_t count)
{
    if (!d_->usable() || !xy || count < 2)
        return;
    apply_look(*d_, current_look(), {}, false, true, get_ViewWidth(), get_ViewHeight());
    // Switched off after apply_look and restored by begin_pass below, as in Lines2D.
    d_->f->glDisable(GL_DEPTH_TEST);
    auto& data = d_->scratch;
    data.clear();
    for (std::size_t i = 0; i < count; ++i)
        push_vertex(data, {xy[2 * i], xy[2 * i + 1], 0}, {});
    stream_draw(*d_, GL_LINE_STRIP, data);
    begin_pass(d_->pass);
}

void vm_gl_renderer::Polygon2D(const double* xy, std::size_t count)
{
    if (!d_->usable() || !xy || count < 3)
        return;
    apply_look(*d_, current_look(), {}, false, true, get_ViewWidth(), get_ViewHeight());
    d_->f->glDisable(GL_DEPTH_TEST);
    auto& data = d_->scratch;
    data.clear();
    // Splits the outline into a fan from its first point, which fills it correctly only when it is
    // convex. These triangles are not added to the triangle count.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        push_vertex(data, {xy[0], xy[1], 0}, {});
        push_vertex(data, {xy[2 * i], xy[2 * i + 1], 0}, {});
        push_vertex(data, {xy[2 * i + 2], xy[2 * i + 3], 0}, {});
    }
    stream_draw(*d_, GL_TRIANGLES, data);
    begin_pass(d_->pass);
}

void vm_gl_renderer::Text2D(double x, double y, std::string_view text)
{
    // The look is copied at once, since the properties may be popped before end_frame paints the
    // text.
    const vm_look look = current_look();
    d_->texts.push_back(
        {x, y, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), look.font, look.color});
}

void vm_gl_renderer::end_frame()
{
    impl& d = *d_;
    if (!d.f)
        return;
    QOpenGLFunctions* f = d.f;
    // Meshes not drawn for a while are gone or hidden: free their buffers.
    for (auto it = d.meshes.begin(); it != d.meshes.end();) {
        // With the default of 240, a mesh last drawn in frame 10 is kept through frame 250 and
        // freed at the end of frame 251. If it is drawn again later, upload() simply builds it
        // anew.
        if (d.frame - it->second.last_frame > d.unused_mesh_frames) {
            f->glDeleteBuffers(1, &it->second.vbo);
            f->glDeleteBuffers(1, &it->second.ibo);
            f->glDeleteBuffers(1, &it->second.lines);
            it = d.meshes.erase(it);
        } else {
            ++it;
        }
    }
    // From here the state is put back to neutral, for the painter below and for whatever uses the
    // context next.
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glDisable(GL_CULL_FACE);
    f->glDisable(GL_POLYGON_OFFSET_FILL);
    f->glDepthMask(GL_TRUE);
    // The vertex array object is null when initialize() failed after setting f, so it is checked
    // before use.
    if (d.vao && d.vao->isCreated())
        d.vao->release();
    f->glUseProgram(0);
    // The program was just unbound, and the painter binds its own, so the remembered one no longer
    // holds.
    d.current = nullptr;
    if (d.texts.empty())
        return;
    // Texts go through the painter, over the finished 3D picture.
    QOpenGLPaintDevice device(get_ViewWidth(), get_ViewHeight());
    QPainter painter(&device);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& t : d.texts) {
        QFont font(QString::fromStdString(t.font.family));
        // QFont accepts only sizes above zero; anything else becomes 10 points.
        font.setPointSizeF(t.font.point_size > 0 ? t.font.point_size : 10);
        font.setBold(t.font.bold);
        font.setItalic(t.font.italic);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(float(t.color.red), float(t.color.green), float(t.color.blue)));
        // QPainter takes the point as the left end of the base line, so letters stand above it and
        // descenders reach below.
        painter.drawText(QPointF(t.x, t.y), t.text);
    }
    painter.end();
}
