#pragma once

#include "platform/kernel/bb/outcome.h"

#include <memory>
#include <unordered_map>
#include <vector>

class ENTITY;
class BODY;
class FACE;
class EDGE;
class VERTEX;

// A shape of the OpenCASCADE engine made from one of our bodies, or to be
// turned into one, with the two-way map between our faces, edges and
// vertices and the shape's own. The shape's sub-shapes are numbered as the
// engine's indexed maps number them (TopExp::MapShapes, from 1).
//
// The shape itself is held opaquely so that no engine type appears in a
// header; kernel .cpp files reach it through native() / set_native(), which
// hold a TopoDS_Shape.
class occ_shape {
public:
    bool empty() const { return native_ == nullptr; }
    const void* native() const { return native_.get(); }
    // Takes a shape (a TopoDS_Shape allocated by kernel code) and clears the maps.
    void set_native(std::shared_ptr<const void> shape);

    int face_count() const { return static_cast<int>(faces_.size()) - 1; }
    int edge_count() const { return static_cast<int>(edges_.size()) - 1; }
    int vertex_count() const { return static_cast<int>(vertices_.size()) - 1; }

    // Our entity for sub-shape i (null when it has none, e.g. a seam edge
    // the engine added), and the index of our entity (0 when unmapped).
    FACE* face(int i) const;
    EDGE* edge(int i) const;
    VERTEX* vertex(int i) const;
    int index_of(const ENTITY* e) const;

    // How many faces a conversion from our body left to the engine's face
    // healing (curved faces it could not give exact parameter curves).
    int healed_face_count() const { return healed_faces_; }
    void set_healed_face_count(int n) { healed_faces_ = n; }

    // Used by the conversions: sizes the maps and records one pair. The
    // engine's indexed maps behind the numbering stay (occ_sub_index).
    void reset_maps(int faces, int edges, int vertices);
    void map_face(int i, FACE* f);
    void map_edge(int i, EDGE* e);
    void map_vertex(int i, VERTEX* v);

    // The engine's indexed maps of the shape's faces, edges and vertices,
    // held opaquely (occ_convert.h reads them): worked out once per shape
    // and shared by every copy, as the conversions, the input check and the
    // carrying of attributes all number the same sub-shapes.
    const std::shared_ptr<const void>& sub_shape_maps() const { return sub_shape_maps_; }
    void keep_sub_shape_maps(std::shared_ptr<const void> maps) const { sub_shape_maps_ = std::move(maps); }

private:
    std::shared_ptr<const void> native_;
    mutable std::shared_ptr<const void> sub_shape_maps_;  // derived from native_ alone
    std::vector<FACE*> faces_ = {nullptr};
    std::vector<EDGE*> edges_ = {nullptr};
    std::vector<VERTEX*> vertices_ = {nullptr};
    std::unordered_map<const ENTITY*, int> index_;
    int healed_faces_ = 0;
};

// Our body as a shape, in the body's own coordinates (with_transform: in
// model space). A closed body of one-sided faces becomes a solid, others
// shells. The engine adds what it needs (parameter curves, seam edges on
// periodic faces); those additions have no counterpart in the map.
outcome api_body_to_occ(const BODY* body, occ_shape& shape, bool with_transform = false);

// One face with its loops as a shape (a face of the engine), in the body's
// own coordinates; the map covers the face, its edges and vertices.
outcome api_face_to_occ(const FACE* face, occ_shape& shape);

// Some faces of one body as a compound of the engine's faces, in the body's
// own coordinates, built exactly as api_body_to_occ builds them: faces that
// share an edge share it here too. The map covers the faces, their edges
// and vertices.
outcome api_faces_to_occ(const std::vector<const FACE*>& faces, occ_shape& shape);

// A new body from the shape (solids become lumps, free shells and faces
// sheet lumps), filling the shape's map with the new entities.
outcome api_occ_to_body(occ_shape& shape, BODY*& body);
