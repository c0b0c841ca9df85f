/*
 * Shows one entity as a mesh whose faces and edges are display objects too, so that each can be
 * highlighted and picked alone. New geometry enters through set_mesh(), which replaces the mesh,
 * matches the parts to it and makes the caches stale. The slots of face_parts_ and edge_parts_ run
 * parallel to the faces and edges of the mesh, and drawing and picking rely on that shared index.
 * Parts draw, pick and measure through the body by kind and index.
 */
#include "platform/vm/display/entity_display_object.h"

#include <algorithm>
#include <limits>
#include <map>

#include "platform/vm/display/display_list.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/props/props.h"

namespace {
// Edges are drawn dark unless their own object carries a material.
IVMMaterialProps* default_edge_material()
{
    // Made on the first call and kept for the life of the process; callers get a pointer they do
    // not own and must not release.
    static IVMMaterialProps* material = [] {
        auto m = vm_make<vm_material_props>();
        m->set_BaseColor({0.05, 0.05, 0.05});
        return m.detach();
    }();
    return material;
}

// Asks about one type, not the object's whole set. Registering instead of looking up gives a valid
// id even if nobody has used the name yet.
bool type_shown(IVMDisplayObjectFilter* filter, std::string_view type)
{
    if (!filter)
        return true;
    const int id = vm_register_display_type(type);
    return filter->Passes(id) && !filter->Excludes(id);
}

// Gathers the point of least depth over the clipped pieces of one face or edge; the infinite start
// lets the first finite depth win. A point found under the cursor is preferred for reporting.
struct nearest_hit {
    double depth = std::numeric_limits<double>::infinity();
    vm_vec3 point;
    vm_cursor_point cursor;
    vm_vec3 under_cursor() const { return cursor.found() ? cursor.get() : point; }
};
}  // namespace

vm_entity_display_object::vm_entity_display_object(ENTITY* entity) : entity_(entity), mesh_(std::make_unique<vm_mesh>())
{}

vm_entity_display_object::~vm_entity_display_object()
{
    // Called while the parts are still in place, so find_part() still answers. Parts are counted
    // and may outlive the body through other holders, which is why each is detached afterwards.
    vm_entity_display_object_gone(this);
    // A lost face or edge left an empty slot behind (drop_part).
    for (auto* parts : {&face_parts_, &edge_parts_})
        for (auto& p : *parts)
            if (p)
                p->detach();
}

HRESULT vm_entity_display_object::QueryInterface(const vm_guid& iid, void** out)
{
    if (out && iid == IVMEntityDisplayObject::iid) {
        *out = static_cast<IVMEntityDisplayObject*>(this);
        AddRef();
        return S_OK;
    }
    return vm_display_object::QueryInterface(iid, out);
}

InterfacePtr<IVMDisplayObject> vm_entity_display_object::get_TopObject()
{
    return InterfacePtr<IVMDisplayObject>(static_cast<IVMDisplayObject*>(this));
}

void vm_entity_display_object::set_mesh(vm_mesh mesh)
{
    *mesh_ = std::move(mesh);
    // Every pick asks every body for its box (the view's clip range): taking
    // it with the mesh keeps the walk over the points out of the first pick.
    (void)mesh_->box();
    rebuild_parts();
    // Forces both caches to be rebuilt even if the new mesh carries the same revision number as
    // the old one.
    pick_revision_ = ~0ull;
    world_box_revision_ = ~0ull;
    vm_entity_parts_changed(this);
}

// Matches parts to the mesh by entity pointer, so a face that survives keeps its object, with its
// materials and sinks, and only gets a new index. Slots {A, B, C} meeting a mesh {C, A, D} become
// C at 0, A at 1 and a new D at 2, while B leaves all lists and is detached.
void vm_entity_display_object::rebuild_parts()
{
    auto rebuild = [this](std::vector<InterfacePtr<vm_entity_part_display_object>>& parts, vm_entity_part kind,
                          auto entities) {
        std::map<const ENTITY*, InterfacePtr<vm_entity_part_display_object>> old;
        for (auto& p : parts)
            if (p->get_Entity())
                old[p->get_Entity()] = p;
        parts.clear();
        for (std::size_t i = 0; i < entities.size(); ++i) {
            ENTITY* e = entities[i];
            if (!e) {
                // An entry without entity still takes a slot, or later parts would stand beside
                // the wrong face or edge.
                parts.emplace_back();
                continue;
            }
            auto it = old.find(e);
            if (it != old.end()) {
                it->second->set_index(i);
                parts.push_back(it->second);
                old.erase(it);
            } else {
                auto part =
                    InterfacePtr<vm_entity_part_display_object>(new vm_entity_part_display_object(this, e, kind, i));
                part->set_DisplayType(
                    vm_register_display_type(kind == vm_entity_part::face ? vm_type_faces : vm_type_edges));
                parts.push_back(part);
            }
        }
        // Faces or edges that disappeared: nothing may keep showing them.
        for (auto& [entity, part] : old) {
            vm_remove_from_all_lists(part.get());
            part->detach();
        }
    };
    std::vector<ENTITY*> faces, edges;
    for (const auto& f : mesh_->faces())
        faces.push_back(f.entity);
    for (const auto& e : mesh_->edges())
        edges.push_back(e.entity);
    rebuild(face_parts_, vm_entity_part::face, faces);
    rebuild(edge_parts_, vm_entity_part::edge, edges);
    // Holds plain pointers, good only while a slot keeps the part alive, so it is refilled
    // whenever the slots change.
    part_by_entity_.clear();
    for (const auto* parts : {&face_parts_, &edge_parts_})
        for (const auto& p : *parts)
            if (p)
                part_by_entity_.emplace(p->get_Entity(), p.get());
}

vm_entity_part_display_object* vm_entity_display_object::find_part(const ENTITY* entity) const
{
    const auto it = part_by_entity_.find(entity);
    return it == part_by_entity_.end() ? nullptr : it->second;
}

std::vector<const ENTITY*> vm_entity_display_object::part_entities() const
{
    std::vector<const ENTITY*> entities;
    entities.reserve(part_by_entity_.size());
    for (const auto& [entity, part] : part_by_entity_)
        entities.push_back(entity);
    return entities;
}

// Parts leave the lists while their slots still hold a reference. Slots, lookup and mesh are
// emptied together so that the indices agree, and the null entity_ makes Draw, Pick and
// GenerateRenderingData() return early.
void vm_entity_display_object::detach_entities()
{
    for (auto* parts : {&face_parts_, &edge_parts_}) {
        for (auto& p : *parts) {
            if (!p)
                continue;
            vm_remove_from_all_lists(p.get());
            p->detach();
        }
        parts->clear();
    }
    part_by_entity_.clear();
    mesh_->clear();
    entity_ = nullptr;
}

// Empties the slot instead of erasing it: after dropping face 1 of three, the slots are 0, empty,
// 2, and part 2 keeps its index. The entity is only compared as a pointer, and an unknown one ends
// at the first test.
void vm_entity_display_object::drop_part(const ENTITY* entity)
{
    if (part_by_entity_.erase(entity) == 0)
        return;
    for (std::size_t i = 0; i < face_parts_.size(); ++i)
        if (face_parts_[i] && face_parts_[i]->get_Entity() == entity) {
            vm_remove_from_all_lists(face_parts_[i].get());
            face_parts_[i]->detach();
            face_parts_[i].reset();
            mesh_->drop_face(i);
        }
    for (std::size_t i = 0; i < edge_parts_.size(); ++i)
        if (edge_parts_[i] && edge_parts_[i]->get_Entity() == entity) {
            vm_remove_from_all_lists(edge_parts_[i].get());
            edge_parts_[i]->detach();
            edge_parts_[i].reset();
            mesh_->drop_edge(i);
        }
}

// A face without a material of its own keeps the one the context has in force; an edge gets its
// own or the dark default. Each push is matched by a pop, and the current entity is cleared after
// drawing, so the caller's material stack is unchanged.
void vm_entity_display_object::draw_part(vm_entity_part kind, std::size_t index, IVMDraw3D* draw3d,
                                         IVMDrawContext* context)
{
    if (kind == vm_entity_part::face) {
        if (index >= mesh_->faces().size() || mesh_->faces()[index].triangle_count == 0)
            return;
        const auto& part = face_parts_[index];
        const auto material = part ? part->get_TopMaterialProps() : InterfacePtr<IVMMaterialProps>();
        context->set_CurrentEntity(mesh_->faces()[index].entity);
        if (material)
            context->PushMaterialProps(material.get());
        draw3d->MeshFaces(*mesh_, index, 1);
        if (material)
            context->PopMaterialProps();
    } else if (kind == vm_entity_part::edge) {
        if (index >= mesh_->edges().size() || mesh_->edges()[index].points.size() < 2)
            return;
        const auto& part = edge_parts_[index];
        auto material = part ? part->get_TopMaterialProps() : InterfacePtr<IVMMaterialProps>();
        context->set_CurrentEntity(mesh_->edges()[index].entity);
        context->PushMaterialProps(material ? material.get() : default_edge_material());
        draw3d->MeshEdges(*mesh_, index, 1);
        context->PopMaterialProps();
    }
    context->set_CurrentEntity(nullptr);
}

void vm_entity_display_object::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context,
                                    IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    if (!draw3d || !context || !entity_)
        return;
    // Runs of faces or edges without a look of their own go in one call each;
    // a face or edge with its own material (a highlight) is drawn alone.
    auto has_own_look = [](const InterfacePtr<vm_entity_part_display_object>& part) {
        return part && part->get_TopMaterialProps();
    };
    if (type_shown(filter, vm_type_faces)) {
        const std::size_t n = mesh_->faces().size();
        for (std::size_t i = 0; i < n;) {
            if (has_own_look(face_parts_[i])) {
                draw_part(vm_entity_part::face, i++, draw3d, context);
                continue;
            }
            // Face i has no look of its own, so j ends at i + 1 or later and the loop advances.
            // With five faces and a highlight on face 2, the calls are MeshFaces for 0 and 1,
            // draw_part for 2, MeshFaces for 3 and 4.
            std::size_t j = i;
            while (j < n && !has_own_look(face_parts_[j]))
                ++j;
            draw3d->MeshFaces(*mesh_, i, j - i);
            i = j;
        }
    }
    if (type_shown(filter, vm_type_edges)) {
        const std::size_t n = mesh_->edges().size();
        for (std::size_t i = 0; i < n;) {
            if (has_own_look(edge_parts_[i])) {
                draw_part(vm_entity_part::edge, i++, draw3d, context);
                continue;
            }
            std::size_t j = i;
            while (j < n && !has_own_look(edge_parts_[j]))
                ++j;
            context->PushMaterialProps(default_edge_material());
            draw3d->MeshEdges(*mesh_, i, j - i);
            context->PopMaterialProps();
            i = j;
        }
    }
}

// Built on demand and kept until the mesh revision changes. The trees are in mesh coordinates, so
// a new transform leaves them valid.
void vm_entity_display_object::ensure_pick_trees()
{
    if (pick_revision_ == mesh_->revision())
        return;
    pick_revision_ = mesh_->revision();
    const auto& pos = mesh_->positions();
    const auto& idx = mesh_->indices();
    const auto& faces = mesh_->faces();
    const auto corner = [&](std::size_t f, std::size_t t, int k) -> const vm_vec3& {
        // Three indices per triangle: for a face starting at triangle 4, corner 2 of its triangle
        // 1 is entry 3 * (4 + 1) + 2 = 17.
        return pos[idx[3 * (faces[f].first_triangle + t) + static_cast<std::size_t>(k)]];
    };
    // Each face gives its triangle count, a hash of its corner positions and one box per triangle.
    // The boxes must follow triangle order, since pick_parts() adds the number it gets back to
    // first_triangle.
    face_trees_.rebuild(
        faces.size(), [&](std::size_t f) { return static_cast<std::size_t>(faces[f].triangle_count); },
        [&](std::size_t f) {
            vm_position_hash h;
            for (std::size_t t = 0; t < faces[f].triangle_count; ++t)
                for (int k = 0; k < 3; ++k)
                    h.add(corner(f, t, k));
            return h.value();
        },
        [&](std::size_t f, std::vector<vm_box>& boxes) {
            for (std::size_t t = 0; t < faces[f].triangle_count; ++t) {
                vm_box b;
                for (int k = 0; k < 3; ++k)
                    b.extend(corner(f, t, k));
                boxes.push_back(b);
            }
        });
    const auto& edges = mesh_->edges();
    edge_trees_.rebuild(
        edges.size(),
        [&](std::size_t e) { return edges[e].points.empty() ? std::size_t{0} : edges[e].points.size() - 1; },
        [&](std::size_t e) {
            vm_position_hash h;
            for (const vm_vec3& p : edges[e].points)
                h.add(p);
            return h.value();
        },
        [&](std::size_t e, std::vector<vm_box>& boxes) {
            const auto& pts = edges[e].points;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                vm_box b;
                b.extend(pts[i]);
                b.extend(pts[i + 1]);
                boxes.push_back(b);
            }
        });
}

// Clips each candidate triangle or segment to the aperture and keeps one hit per face or edge. The
// query is taken into mesh coordinates once, which spares transforming the points. With only set,
// everything but that part is skipped.
void vm_entity_display_object::pick_parts(const vm_pick_query& q, vm_hit_list& hits,
                                          const vm_entity_part_display_object* only)
{
    if (!entity_)
        return;
    const vm_mat4 transform = get_Transform();
    const vm_pick_frustum local = q.frustum.to_local(transform);
    // A body the aperture cannot reach needs no pick trees: over a part of
    // thousands of bodies the first pick then builds the trees of the few
    // under the cursor instead of all of them.
    if (!local.may_touch(mesh_->box()))
        return;
    ensure_pick_trees();
    const vm_plane depth = q.depth_plane.to_local(transform);
    const vm_pick_line line = q.line.to_local(transform);
    const auto& pos = mesh_->positions();
    const auto& idx = mesh_->indices();
    // A face or edge that was hit, with the surface point under the cursor
    // back in model coordinates.
    const auto add_hit = [&](vm_entity_part_display_object& part, const nearest_hit& n, vm_hit_kind kind) {
        vm_hit hit;
        // Stays the depth of the nearest clipped point even when the reported point is the one
        // under the cursor.
        hit.depth = n.depth;
        hit.point = transform.transform_point(n.under_cursor());
        hit.kind = kind;
        hit.display_object = InterfacePtr<IVMDisplayObject>(static_cast<IVMDisplayObject*>(&part));
        hit.top_object = get_TopObject();
        hit.entity = part.get_Entity();
        hit.top_entity = entity_;
        hits.add(std::move(hit));
    };

    if (q.pick_faces && type_shown(q.filter, vm_type_faces) && (!only || only->kind() == vm_entity_part::face)) {
        std::map<std::uint32_t, nearest_hit> faces;
        face_trees_.query(local, [&](std::uint32_t face, std::uint32_t local_triangle) {
            if (only && only->index() != face)
                return;
            const std::uint32_t t = mesh_->faces()[face].first_triangle + local_triangle;
            const vm_vec3 &p0 = pos[idx[3 * t]], &p1 = pos[idx[3 * t + 1]], &p2 = pos[idx[3 * t + 2]];
            // Depth is measured on what lies inside the aperture; the near corner of a large
            // triangle may be far outside it and must not count.
            const std::vector<vm_vec3> inside = vm_clip_polygon({p0, p1, p2}, local);
            if (inside.empty())
                return;
            // Made only once something survived clipping, so a face reached by its box alone
            // yields no hit. Pieces at depths 5 and 3 leave 3.
            auto& n = faces[face];
            for (const auto& p : inside) {
                const double d = depth.eval(p);
                if (d < n.depth) {
                    n.depth = d;
                    n.point = p;
                }
            }
            n.cursor.triangle(local, line, depth, p0, p1, p2);
        });
        for (const auto& [face, n] : faces) {
            const auto& part = face_parts_[face];
            if (!part)
                continue;
            add_hit(*part, n, vm_hit_kind::face);
        }
    }
    if (q.pick_edges && type_shown(q.filter, vm_type_edges) && (!only || only->kind() == vm_entity_part::edge)) {
        std::map<std::uint32_t, nearest_hit> edges;
        edge_trees_.query(local, [&](std::uint32_t edge, std::uint32_t first) {
            if (only && only->index() != edge)
                return;
            vm_vec3 a = mesh_->edges()[edge].points[first], b = mesh_->edges()[edge].points[first + 1];
            // Shortens a and b to the piece inside, so both ends tested below lie in the aperture.
            if (!vm_clip_segment(a, b, local))
                return;
            auto& n = edges[edge];
            for (const auto& p : {a, b}) {
                if (depth.eval(p) < n.depth) {
                    n.depth = depth.eval(p);
                    n.point = p;
                }
            }
            n.cursor.segment(line, a, b);
        });
        for (const auto& [edge, n] : edges) {
            const auto& part = edge_parts_[edge];
            if (!part)
                continue;
            add_hit(*part, n, vm_hit_kind::edge);
        }
    }
}

void vm_entity_display_object::Pick(const vm_pick_query& query, vm_hit_list& hits) { pick_parts(query, hits, nullptr); }

int vm_entity_display_object::get_NumberofPossiblePicks()
{
    // Counts filled slots: 6 faces and 12 edges give 18, and 17 after one edge is dropped.
    int n = 0;
    for (const auto* parts : {&face_parts_, &edge_parts_})
        for (const auto& p : *parts)
            n += p ? 1 : 0;
    return n;
}

// Cached until the mesh revision or the transform changes. Boxing the eight transformed corners
// avoids a walk over the points but can be loose: a sphere of diameter 1 turned 45 degrees about z
// gets a box about 1.414 wide in x and y.
vm_box vm_entity_display_object::get_Box()
{
    const vm_mat4 t = get_Transform();
    if (world_box_revision_ == mesh_->revision() && world_box_transform_ == t)
        return world_box_;
    const vm_box local = mesh_->box();
    vm_box world;
    if (!local.empty())
        for (int i = 0; i < 8; ++i)
            world.extend(t.transform_point(local.corner(i)));
    world_box_ = world;
    world_box_revision_ = mesh_->revision();
    world_box_transform_ = t;
    return world;
}

// In mesh coordinates, before the transform. A face at triangle 4 with 2 triangles reads entries
// 12 to 17; a bad index or another kind gives an empty box.
vm_box vm_entity_display_object::part_box(vm_entity_part kind, std::size_t index) const
{
    vm_box b;
    if (kind == vm_entity_part::face && index < mesh_->faces().size()) {
        const auto& f = mesh_->faces()[index];
        for (std::uint32_t i = 3 * f.first_triangle; i < 3 * (f.first_triangle + f.triangle_count); ++i)
            b.extend(mesh_->positions()[mesh_->indices()[i]]);
    } else if (kind == vm_entity_part::edge && index < mesh_->edges().size()) {
        for (const auto& p : mesh_->edges()[index].points)
            b.extend(p);
    }
    return b;
}

// Drops nothing, so when UpdateDisplayObject() calls this and the build then fails, the old mesh
// stays on show.
void vm_entity_display_object::RemoveRenderingData() {}

void vm_entity_display_object::GenerateRenderingData()
{
    vm_mesh_provider* provider = vm_get_mesh_provider();
    if (!provider || !entity_)
        return;
    // Built into a local and handed over only on success, so a failure leaves mesh and parts as
    // they were.
    vm_mesh mesh;
    std::string why;
    if (provider->BuildMesh(entity_, mesh, &why))
        set_mesh(std::move(mesh));
}

// ---- face and edge objects ----

vm_entity_part_display_object::vm_entity_part_display_object(vm_entity_display_object* parent, ENTITY* entity,
                                                             vm_entity_part kind, std::size_t index)
    : parent_(parent), entity_(entity), kind_(kind), index_(index)
{}

HRESULT vm_entity_part_display_object::QueryInterface(const vm_guid& iid, void** out)
{
    if (out && iid == IVMEntityDisplayObject::iid) {
        *out = static_cast<IVMEntityDisplayObject*>(this);
        AddRef();
        return S_OK;
    }
    return vm_display_object::QueryInterface(iid, out);
}

InterfacePtr<IVMDisplayObject> vm_entity_part_display_object::get_TopObject()
{
    return parent_ ? parent_->get_TopObject() : InterfacePtr<IVMDisplayObject>();
}

// A part lies where its body lies: while it has a parent, a transform given to the part itself is
// stored but not used.
vm_mat4 vm_entity_part_display_object::get_Transform()
{
    return parent_ ? parent_->get_Transform() : vm_display_object::get_Transform();
}

// The filter is not consulted, so the caller decides beforehand whether the part shows.
void vm_entity_part_display_object::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context,
                                         IVMDisplayObjectFilter*, IVMDisplayObjectHost*)
{
    if (parent_ && entity_ && draw3d && context)
        parent_->draw_part(kind_, index_, draw3d, context);
}

void vm_entity_part_display_object::Pick(const vm_pick_query& query, vm_hit_list& hits)
{
    // Runs the body's search limited to this part, so the hit names the body as top object.
    if (parent_ && entity_)
        parent_->pick_parts(query, hits, this);
}

// The part's own sinks come first, then the body's, because a view holding only the body must
// redraw it to show a change on a face or edge. A sink registered with both is told twice.
void vm_entity_part_display_object::Redisplay()
{
    vm_display_object::Redisplay();
    if (parent_ != nullptr)
        parent_->Redisplay();
}

// Boxes the eight transformed corners like the body's get_Box(), but computes them on each call.
// Without parent or entity the box is empty.
vm_box vm_entity_part_display_object::get_Box()
{
    if (!parent_ || !entity_)
        return {};
    const vm_box local = parent_->part_box(kind_, index_);
    if (local.empty())
        return local;
    vm_box world;
    const vm_mat4 t = get_Transform();
    for (int i = 0; i < 8; ++i)
        world.extend(t.transform_point(local.corner(i)));
    return world;
}
