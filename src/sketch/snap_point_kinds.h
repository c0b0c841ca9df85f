#pragma once

#include "model/objects/topology_references.h"
#include "sketch/snap_point.h"

class VERTEX;
class EDGE;
class bend_line;
class construction_line;
class flat_object;

// The kinds of snap point, each naming its position through its own
// source. Every record is the base record followed by the kind's fields.

// Start, mid or end of a flat's bend line (its edge's end positions).
class snap_point_bend_line_2d : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_bend_line_2d, snap_point)
public:
    snap_point_bend_line_2d() = default;
    snap_point_bend_line_2d(ENTITY* owner, feature* in_feature, bool flag, bend_line* line, int code);
    int get_SnapType() const override { return code_; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override { return get_LocalPosition(p); }
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    bend_line* line_ = nullptr;
    int code_ = 1;
    static auto own_links()
    {
        return link_table<snap_point_bend_line_2d>(model_link(&snap_point_bend_line_2d::line_, "get_SourceLine"));
    }
    static auto own_fields()
    {
        using S = snap_point_bend_line_2d;
        return model_record<S>(record_link(&S::line_), record_int(&S::code_));
    }
};

// Start (1), mid (2) or end (4) of a construction line.
class snap_point_construction_line : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_construction_line, snap_point)
public:
    snap_point_construction_line() = default;
    snap_point_construction_line(ENTITY* owner, feature* in_feature, bool flag, construction_line* line, int code);
    construction_line* get_SourceLine() const { return line_; }
    int get_SnapType() const override { return code_; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    sketch_plane* get_SourceSketchPlane() const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    construction_line* line_ = nullptr;
    int code_ = 1;
    static auto own_links()
    {
        return link_table<snap_point_construction_line>(
            model_link(&snap_point_construction_line::line_, "get_SourceLine"));
    }
    static auto own_fields()
    {
        using S = snap_point_construction_line;
        return model_record<S>(record_link(&S::line_), record_int(&S::code_));
    }
};

// The mid point of a straight edge, the centre or a quadrant of a circular
// one, of a flat's outline.
class snap_point_edge : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_edge, snap_point)
public:
    snap_point_edge() = default;
    snap_point_edge(ENTITY* owner, feature* in_feature, bool flag, const EDGE_REFERENCE& edge, int code);
    EDGE_REFERENCE get_EdgeReference() const { return {edge_, generation_, side_}; }
    int get_SnapType() const override { return code_; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    sketch_plane* get_SourceSketchPlane() const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    EDGE* edge_ = nullptr;
    int generation_ = 0;
    int side_ = 0;
    int code_ = 2;
    static auto own_links() { return link_table<snap_point_edge>(kernel_link(&snap_point_edge::edge_, "Edge")); }
    static auto own_fields()
    {
        using S = snap_point_edge;
        return model_record<S>(record_link(&S::edge_), record_int(&S::generation_), record_int(&S::side_),
                               record_int(&S::code_));
    }
};

// Where two construction lines cross (the point of the first closest to
// the second).
class snap_point_intersection : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_intersection, snap_point)
public:
    snap_point_intersection() = default;
    snap_point_intersection(ENTITY* owner, feature* in_feature, bool flag, construction_line* first,
                            construction_line* second);
    construction_line* get_SourceLine1() const { return first_; }
    construction_line* get_SourceLine2() const { return second_; }
    int get_SnapType() const override { return 8; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    sketch_plane* get_SourceSketchPlane() const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    construction_line* first_ = nullptr;
    construction_line* second_ = nullptr;
    static auto own_links()
    {
        using S = snap_point_intersection;
        return link_table<S>(model_link(&S::first_, "get_SourceLine1"), model_link(&S::second_, "get_SourceLine2"));
    }
    static auto own_fields()
    {
        using S = snap_point_intersection;
        return model_record<S>(record_link(&S::first_), record_link(&S::second_));
    }
};

// Start, mid or end of the line where two planes of a reference dimension
// meet; it never takes part in snapping on a plane.
class snap_point_intersection_line_between_planes_3d : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_intersection_line_between_planes_3d, snap_point)
public:
    snap_point_intersection_line_between_planes_3d() = default;
    snap_point_intersection_line_between_planes_3d(ENTITY* owner, feature* in_feature, bool flag, ENTITY* source,
                                                   int code);
    int get_SnapType() const override { return code_; }
    // No local position: the reference dimensions' positions are not
    // available, so the model position is refused as well.
    bool get_LocalPosition(SPAposition&) const override { return false; }
    bool get_ModelPosition(SPAposition&) const override { return false; }
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    ENTITY* source_ = nullptr;
    int code_ = 1;
    static auto own_links()
    {
        using S = snap_point_intersection_line_between_planes_3d;
        return link_table<S>(model_link(&S::source_, "get_RefDimension"));
    }
    static auto own_fields()
    {
        using S = snap_point_intersection_line_between_planes_3d;
        return model_record<S>(record_link(&S::source_), record_int(&S::code_));
    }
};

// A stored position.
class snap_point_position : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_position, snap_point)
public:
    snap_point_position() = default;
    snap_point_position(ENTITY* owner, feature* in_feature, bool flag, const SPAposition& position);
    int get_SnapType() const override { return 16384; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;

private:
    void check_Position(int version);
    SPAposition position_{0.0, 0.0, 0.0};
    static auto own_fields()
    {
        using S = snap_point_position;
        return model_record<S>(record_position(&S::position_), record_hook(nullptr, &S::check_Position));
    }
};

// A vertex of a flat.
class snap_point_vertex : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_vertex, snap_point)
public:
    snap_point_vertex() = default;
    snap_point_vertex(ENTITY* owner, feature* in_feature, bool flag, const VERTEX_REFERENCE& vertex);
    VERTEX_REFERENCE get_VertexReference() const { return {vertex_, generation_, side_}; }
    int get_SnapType() const override { return 64; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    sketch_plane* get_SourceSketchPlane() const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    VERTEX* vertex_ = nullptr;
    int generation_ = 0;
    int side_ = 0;
    static auto own_links()
    {
        return link_table<snap_point_vertex>(kernel_link(&snap_point_vertex::vertex_, "Vertex"));
    }
    static auto own_fields()
    {
        using S = snap_point_vertex;
        return model_record<S>(record_link(&S::vertex_), record_int(&S::generation_), record_int(&S::side_));
    }
};

// Holds an outline vertex of a sketch on a join corner's line: its
// position is the place the join corner gives the vertex for this corner
// index (none while the join line is not valid, or when the source is no
// join corner or the owner no mapped vertex). update_Owner moves the
// vertex there.
class snap_point_join_corner : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_join_corner, snap_point)
public:
    snap_point_join_corner() = default;
    snap_point_join_corner(ENTITY* owner, feature* in_feature, feature* source, int corner);
    feature* get_Source() const { return source_; }
    int get_Corner() const { return corner_; }
    int get_SnapType() const override { return 8192; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    // The held place in the outline's coordinates and the flat it is on.
    bool held_Position(SPAposition& p, const flat_object*& flat) const;

    feature* source_ = nullptr;
    int corner_ = -1;
    static auto own_links()
    {
        return link_table<snap_point_join_corner>(model_link(&snap_point_join_corner::source_, "Source"));
    }
    static auto own_fields()
    {
        using S = snap_point_join_corner;
        return model_record<S>(record_link(&S::source_), record_int(&S::corner_));
    }
};

// The centre of a punch, as the punch gives it now (sketch/punch_centres.h):
// no position while the punching library has not answered, or when the
// punch's measure origin cannot be found.
class snap_point_punch_center : public snap_point {
    KERNEL_ENTITY_DECL(snap_point_punch_center, snap_point)
public:
    snap_point_punch_center() = default;
    snap_point_punch_center(ENTITY* owner, feature* in_feature, bool flag, feature* punch, int code);
    feature* get_Punch() const { return punch_; }
    int get_SnapType() const override { return code_; }
    bool get_LocalPosition(SPAposition& p) const override;
    bool get_ModelPosition(SPAposition& p) const override;
    // The plane the punch lies on.
    sketch_plane* get_SourceSketchPlane() const override;
    snap_point* copy_to_Feature(ENTITY* owner, feature* in_feature) const override;
    void add_Source_to_list(ENTITY_LIST& list) const override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

private:
    feature* punch_ = nullptr;
    int code_ = 256;
    static auto own_links()
    {
        return link_table<snap_point_punch_center>(model_link(&snap_point_punch_center::punch_, "Punch"));
    }
    static auto own_fields()
    {
        using S = snap_point_punch_center;
        return model_record<S>(record_link(&S::punch_), record_int(&S::code_));
    }
};
