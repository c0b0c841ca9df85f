/*
 * Stores the triangles and polylines that the drawing backends read. Each added face appends to
 * shared position, normal and index arrays and is recorded as a run of triangles, while an edge
 * keeps its own points. Edits raise the revision, which the cached box here and the renderer's GPU
 * buffers compare with the one they were built from.
 */
#include "platform/vm/display/mesh.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> next_mesh_id{1};
}  // namespace

// Copying a mesh also comes through here, so the copy takes the next number; the atomic increment
// keeps ids distinct across threads.
vm_mesh::unique_id::unique_id() : value(next_mesh_id++) {}

std::size_t vm_mesh::add_face(ENTITY* entity, const std::vector<vm_vec3>& vertices, const std::vector<vm_vec3>& normals,
                              const std::vector<std::uint32_t>& triangles)
{
    // The caller's indices count from this face's first vertex, so they are shifted by the
    // vertices already stored: with 4 present, triangle 0, 1, 2 is kept as 4, 5, 6.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const auto first = static_cast<std::uint32_t>(triangle_count());
    std::uint32_t added = 0;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // Indices outside the face's vertices would read foreign memory later.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
            continue;
        indices_.insert(indices_.end(), {base + a, base + b, base + c});
        ++added;
    }
    positions_.insert(positions_.end(), vertices.begin(), vertices.end());
    // Both branches add one normal per vertex, so normals_ stays as long as positions_; the GPU
    // upload reads the two with one index.
    if (normals.size() == vertices.size()) {
        for (const auto& n : normals)
            normals_.push_back(normalized(n));
    } else {
        // One normal for the whole face, from its first non-degenerate triangle.
        vm_vec3 n{0, 0, 1};
        for (std::uint32_t t = first; t < first + added; ++t) {
            const vm_vec3 c = cross(positions_[indices_[3 * t + 1]] - positions_[indices_[3 * t]],
                                    positions_[indices_[3 * t + 2]] - positions_[indices_[3 * t]]);
            if (length(c) > 0) {
                n = normalized(c);
                break;
            }
        }
        normals_.insert(normals_.end(), vertices.size(), n);
    }
    faces_.push_back({entity, first, added});
    ++revision_;
    return faces_.size() - 1;
}

std::size_t vm_mesh::add_planar_polygon(ENTITY* entity, const std::vector<vm_vec3>& outline)
{
    std::vector<std::uint32_t> fan;
    // Five points give 0,1,2 then 0,2,3 then 0,3,4. Fewer than three give no triangle, yet the
    // face is still recorded and gets an index.
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i)
        fan.insert(fan.end(), {0u, i, i + 1});
    return add_face(entity, outline, {}, fan);
}

std::size_t vm_mesh::add_edge(ENTITY* entity, std::vector<vm_vec3> points)
{
    edges_.push_back({entity, std::move(points)});
    ++revision_;
    return edges_.size() - 1;
}

void vm_mesh::clear()
{
    positions_.clear();
    normals_.clear();
    indices_.clear();
    faces_.clear();
    edges_.clear();
    ++revision_;
}

void vm_mesh::drop_face(std::size_t index)
{
    if (index >= faces_.size())
        return;
    faces_[index].entity = nullptr;
    // The triangles stay in indices_, so the first_triangle of later faces remains right; the zero
    // count is what makes drawing and box() pass over this one.
    faces_[index].triangle_count = 0;
    ++revision_;
}

void vm_mesh::drop_edge(std::size_t index)
{
    if (index >= edges_.size())
        return;
    edges_[index].entity = nullptr;
    edges_[index].points.clear();
    ++revision_;
}

vm_box vm_mesh::box() const
{
    // box_revision_ starts with all bits set, so the first call computes the box even for an
    // untouched mesh at revision 0.
    if (box_revision_ == revision_)
        return box_;
    vm_box b;
    for (const auto& f : faces_)
        for (std::uint32_t i = 3 * f.first_triangle; i < 3 * (f.first_triangle + f.triangle_count); ++i)
            b.extend(positions_[indices_[i]]);
    for (const auto& e : edges_)
        for (const auto& p : e.points)
            b.extend(p);
    box_ = b;
    box_revision_ = revision_;
    return b;
}

vm_mesh_provider* vm_get_mesh_provider() { return NeighbourSlot<vm_mesh_provider>::installed(); }
