#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/neighbour_slot.h"
#include "platform/vm/math/box.h"

class ENTITY;

// Triangles of the faces and polylines of the edges of one kernel entity, each
// group tagged with the kernel entity it shows. The layer never looks inside
// an ENTITY: the tag only travels back to callers through picks and lookups.
struct vm_mesh_face {
    ENTITY* entity = nullptr;
    std::uint32_t first_triangle = 0;
    std::uint32_t triangle_count = 0;
};

struct vm_mesh_edge {
    ENTITY* entity = nullptr;
    std::vector<vm_vec3> points;  // a connected polyline
};

class vm_mesh {
public:
    // Appends one face: its vertices (with one normal each, or none for flat
    // normals) and its triangles as index triples into those vertices.
    // Returns the face's index.
    std::size_t add_face(ENTITY* entity, const std::vector<vm_vec3>& vertices, const std::vector<vm_vec3>& normals,
                         const std::vector<std::uint32_t>& triangles);
    // Appends a planar convex polygon as a fan of triangles.
    std::size_t add_planar_polygon(ENTITY* entity, const std::vector<vm_vec3>& outline);
    std::size_t add_edge(ENTITY* entity, std::vector<vm_vec3> points);
    void clear();

    // Takes a face out of drawing and picking (its entity was lost); the face
    // keeps its index so that other faces' indices stay valid.
    void drop_face(std::size_t index);
    void drop_edge(std::size_t index);

    const std::vector<vm_vec3>& positions() const { return positions_; }
    const std::vector<vm_vec3>& normals() const { return normals_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<vm_mesh_face>& faces() const { return faces_; }
    const std::vector<vm_mesh_edge>& edges() const { return edges_; }
    std::size_t triangle_count() const { return indices_.size() / 3; }
    vm_box box() const;

    // Changes with every edit, so that caches (GPU buffers, pick trees) know
    // when to rebuild; the id is unique per mesh object for the process.
    std::uint64_t revision() const { return revision_; }
    std::uint64_t id() const { return id_.value; }

private:
    std::vector<vm_vec3> positions_, normals_;
    std::vector<std::uint32_t> indices_;
    std::vector<vm_mesh_face> faces_;
    std::vector<vm_mesh_edge> edges_;
    // A copy is a different mesh for every cache: it gets an id of its own.
    struct unique_id {
        std::uint64_t value;
        unique_id();
        unique_id(const unique_id&) : unique_id() {}
        unique_id& operator=(const unique_id&)
        {
            *this = unique_id();
            return *this;
        }
        unique_id& operator=(unique_id&&) = default;
    };
    std::uint64_t revision_ = 0;
    unique_id id_;
    mutable vm_box box_;
    mutable std::uint64_t box_revision_ = ~0ull;
};

// The seam through which the kernel's faceter fills the mesh of a body, face or
// edge, installed through NeighbourSlot. Until one is installed, entity
// display objects of kernel entities cannot be made ("not available").
struct vm_mesh_provider {
    virtual ~vm_mesh_provider() = default;
    // Fills mesh with the faces and edges of entity, each group tagged with its
    // face or edge. False (with a reason) when the entity cannot be faceted.
    virtual bool BuildMesh(ENTITY* entity, vm_mesh& mesh, std::string* why) = 0;
};

// The installed provider; null while none is.
vm_mesh_provider* vm_get_mesh_provider();
