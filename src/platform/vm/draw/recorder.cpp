/*
 * Turns draw calls into a list of primitives instead of pixels. The 3D and 2D calls pass through
 * add_3d and add_2d, which drop empty input and otherwise let add() copy the current look, object,
 * entity and pass into a new entry. Callers then fill in what is particular to their kind through
 * primitives_.back(), which is right only when an entry was really added. begin_frame empties the
 * list, so it holds one frame at a time unless frames are not begun.
 */
#include "platform/vm/draw/recorder.h"

#include <algorithm>

#include "platform/vm/display/mesh.h"

vm_draw_recorder::vm_draw_recorder(const vm_camera& camera, int width, int height, bool picking)
    : vm_render_backend(camera, width, height), picking_(picking)
{}

void vm_draw_recorder::begin_frame(const vm_rendering_settings& settings, vm_render_mode mode)
{
    settings_ = settings;
    mode_ = mode;
    primitives_.clear();
}

vm_recorded_primitive& vm_draw_recorder::add(vm_primitive_kind kind)
{
    // The reference is good only until the next primitive is added, since the vector may then move
    // its elements.
    vm_recorded_primitive& p = primitives_.emplace_back();
    p.kind = kind;
    p.look = current_look();
    p.object = current_object();
    p.entity = current_entity();
    p.pass = pass_;
    return p;
}

void vm_draw_recorder::add_3d(vm_primitive_kind kind, const vm_vec3* points, std::size_t count)
{
    if (!points || count == 0)
        return;
    vm_recorded_primitive& p = add(kind);
    // The transform is applied now because the stack may have changed by the time the list is
    // read.
    const vm_mat4& t = get_Transform();
    p.points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        p.points.push_back(t.transform_point(points[i]));
}

void vm_draw_recorder::add_2d(vm_primitive_kind kind, const double* xy, std::size_t count)
{
    if (!xy || count == 0)
        return;
    vm_recorded_primitive& p = add(kind);
    for (std::size_t i = 0; i < count; ++i)
        p.points.push_back({xy[2 * i], xy[2 * i + 1], 0});
}

void vm_draw_recorder::Lines(const vm_vec3* points, std::size_t count)
{
    // An unpaired last point is dropped: 5 points are recorded as 4.
    add_3d(vm_primitive_kind::lines, points, count - count % 2);
}
void vm_draw_recorder::Polyline(const vm_vec3* points, std::size_t count)
{
    add_3d(vm_primitive_kind::polyline, points, count);
}
void vm_draw_recorder::Points(const vm_vec3* points, std::size_t count)
{
    add_3d(vm_primitive_kind::points, points, count);
}
void vm_draw_recorder::Polygon(const vm_vec3* points, std::size_t count)
{
    if (count >= 3)
        add_3d(vm_primitive_kind::polygon, points, count);
}
void vm_draw_recorder::Triangles(const vm_vec3* points, const vm_vec3* normals, std::size_t count)
{
    // Only whole triangles are kept, so 8 points become 6. The same test as in add_3d is made here
    // first, because the normals below go to primitives_.back(), which must be the entry just
    // added.
    const std::size_t whole = count - count % 3;
    if (!points || whole == 0)
        return;
    add_3d(vm_primitive_kind::triangles, points, whole);
    if (normals) {
        // Normals are directions: the transform's translation does not apply.
        const vm_mat4& t = get_Transform();
        auto& kept = primitives_.back().normals;
        kept.reserve(whole);
        for (std::size_t i = 0; i < whole; ++i)
            kept.push_back(t.transform_vector(normals[i]));
    }
}

void vm_draw_recorder::MeshFaces(const vm_mesh& mesh, std::size_t first_face, std::size_t count)
{
    const vm_mat4& t = get_Transform();
    for (std::size_t face = first_face; face < first_face + count && face < mesh.faces().size(); ++face) {
        const vm_mesh_face& f = mesh.faces()[face];
        if (f.triangle_count == 0)
            continue;
        vm_recorded_primitive& p = add(vm_primitive_kind::mesh_face);
        // The face's own entity replaces the context's current one that add() filled in.
        p.entity = f.entity;
        p.mesh = &mesh;
        p.face = face;
        p.triangle_count = f.triangle_count;
        p.points.reserve(3 * static_cast<std::size_t>(f.triangle_count));
        // A face with first_triangle 4 and triangle_count 2 reads indices 12 to 17, giving six
        // points. The indices already refer to the whole mesh's positions.
        for (std::uint32_t i = 3 * f.first_triangle; i < 3 * (f.first_triangle + f.triangle_count); ++i)
            p.points.push_back(t.transform_point(mesh.positions()[mesh.indices()[i]]));
    }
}

void vm_draw_recorder::MeshEdges(const vm_mesh& mesh, std::size_t first_edge, std::size_t count)
{
    for (std::size_t edge = first_edge; edge < first_edge + count && edge < mesh.edges().size(); ++edge) {
        const vm_mesh_edge& e = mesh.edges()[edge];
        // Besides skipping dropped edges, this makes sure that add_3d adds an entry for the lines
        // below to tag.
        if (e.points.size() < 2)
            continue;
        add_3d(vm_primitive_kind::polyline, e.points.data(), e.points.size());
        primitives_.back().entity = e.entity;
        primitives_.back().mesh = &mesh;
        // For an edge this field holds the edge's index, not a face's.
        primitives_.back().face = edge;
    }
}

void vm_draw_recorder::Text(const vm_vec3& anchor, std::string_view text)
{
    // One point at a non-null address is never dropped, so back() is this text's entry.
    add_3d(vm_primitive_kind::text, &anchor, 1);
    primitives_.back().text = std::string(text);
}

void vm_draw_recorder::Lines2D(const double* xy, std::size_t count)
{
    add_2d(vm_primitive_kind::lines_2d, xy, count - count % 2);
}
void vm_draw_recorder::Polyline2D(const double* xy, std::size_t count)
{
    add_2d(vm_primitive_kind::polyline_2d, xy, count);
}
void vm_draw_recorder::Polygon2D(const double* xy, std::size_t count)
{
    if (count >= 3)
        add_2d(vm_primitive_kind::polygon_2d, xy, count);
}
void vm_draw_recorder::Text2D(double x, double y, std::string_view text)
{
    const double xy[2] = {x, y};
    add_2d(vm_primitive_kind::text_2d, xy, 1);
    primitives_.back().text = std::string(text);
}

void vm_draw_recorder::BackgroundQuad(const rgb_color& top_left, const rgb_color& top_right,
                                      const rgb_color& bottom_left, const rgb_color& bottom_right)
{
    const double w = get_ViewWidth(), h = get_ViewHeight();
    const double xy[8] = {0, 0, w, 0, w, h, 0, h};
    add_2d(vm_primitive_kind::background_quad, xy, 4);
    // The corner points run clockwise from the top left, so the bottom colours change places
    // compared with the parameter order.
    primitives_.back().colors = {top_left, top_right, bottom_right, bottom_left};
}

std::vector<IVMDisplayObject*> vm_draw_recorder::drawn_objects() const
{
    std::vector<IVMDisplayObject*> objects;
    // The linear search keeps the order of first drawing; an object drawn in several separate runs
    // is still listed once.
    for (const auto& p : primitives_)
        if (p.object && std::find(objects.begin(), objects.end(), p.object) == objects.end())
            objects.push_back(p.object);
    return objects;
}

std::vector<const vm_recorded_primitive*> vm_draw_recorder::primitives_of(const ENTITY* entity) const
{
    // The pointers lead into primitives_ and are void once more is recorded or the list is cleared
    // or taken. A null entity finds the primitives drawn with no entity set.
    std::vector<const vm_recorded_primitive*> found;
    for (const auto& p : primitives_)
        if (p.entity == entity)
            found.push_back(&p);
    return found;
}
