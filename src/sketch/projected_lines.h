#pragma once

#include "model/objects/topology_references.h"
#include "sketch/construction_line.h"

class EDGE;

// Lines brought onto a sketch plane from elsewhere. View type 2: made in the
// flat-pattern view, the source points are sketch coordinates; view type 3:
// made in a 3D view, the source points are model positions projected onto
// the plane (projection 0 straight, 1 along the source's plane normal, 2
// onto the line where the source's plane meets this one). A source or
// projection that fails reports missing input and leaves the line.
//
// Record after construction_line's: view type, projection.

// The view types and projections by name, as the record stores them.
inline constexpr int projected_in_flat_view = 2;
inline constexpr int projected_in_model_view = 3;
inline constexpr int projection_straight = 0;
inline constexpr int projection_along_source_normal = 1;
inline constexpr int projection_onto_plane_meeting = 2;

class projected_line : public construction_line {
    KERNEL_ENTITY_DECL(projected_line, construction_line)
public:
    projected_line() = default;
    projected_line(sketch_plane* plane, int view_type, int projection);
    int get_ViewType() const { return view_type_; }
    int get_Projection() const { return projection_; }

    regen_status regenerate_placement() override;
    regen_status regenerate_end() override;
    bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag) override;

protected:
    // The kinds fill the source points; false: missing input.
    virtual bool fill_Points() { return false; }
    SPAposition first_{0.0, 0.0, 0.0};
    SPAposition second_{0.0, 0.0, 0.0};
    SPAvector source_direction_{0.0, 0.0, 1.0};
    // Runs the kind's filling and the base stage; marks a new line invalid
    // when that fails.
    void finish_Construction();

private:
    regen_status project();
    int view_type_ = 2;
    int projection_ = 0;
    static auto own_fields()
    {
        return model_record<projected_line>(record_int(&projected_line::view_type_, "ViewType"),
                                            record_int(&projected_line::projection_, "Projection"));
    }
};

// A model edge of a flat, found again through its edge and vertex
// references: a straight edge gives a line, an elliptical one its centre.
// Record: edge reference, start and end vertex references, curve kind.
class projected_edge : public projected_line {
    KERNEL_ENTITY_DECL(projected_edge, projected_line)
public:
    projected_edge() = default;
    projected_edge(sketch_plane* plane, int view_type, int projection, const EDGE_REFERENCE& edge);
    int get_CurveKind() const { return curve_kind_; }
    // The outline edge this one follows.
    const EDGE* get_SourceEdge() const { return edge_; }
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

protected:
    bool fill_Points() override;

private:
    EDGE* edge_ = nullptr;
    int edge_generation_ = 0;
    int edge_side_ = 0;
    VERTEX* start_vertex_ = nullptr;
    int start_generation_ = 0;
    int start_side_ = 0;
    VERTEX* end_vertex_ = nullptr;
    int end_generation_ = 0;
    int end_side_ = 0;
    int curve_kind_ = 0;
    static auto own_links()
    {
        using P = projected_edge;
        return link_table<P>(kernel_link(&P::edge_, "Edge"), kernel_link(&P::start_vertex_, "Start Vertex"),
                             kernel_link(&P::end_vertex_, "End Vertex"));
    }
    static auto own_fields()
    {
        using P = projected_edge;
        return model_record<P>(record_link(&P::edge_), record_int(&P::edge_generation_), record_int(&P::edge_side_),
                               record_link(&P::start_vertex_), record_int(&P::start_generation_),
                               record_int(&P::start_side_), record_link(&P::end_vertex_),
                               record_int(&P::end_generation_), record_int(&P::end_side_),
                               record_int(&P::curve_kind_, "CurveKind"));
    }
};

// A construction line of another plane. Record: source line.
class projected_construction_line : public projected_line {
    KERNEL_ENTITY_DECL(projected_construction_line, projected_line)
public:
    projected_construction_line() = default;
    projected_construction_line(sketch_plane* plane, int view_type, int projection, construction_line* source);
    construction_line* get_SourceLine() const { return source_; }
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;

protected:
    bool fill_Points() override;

private:
    construction_line* source_ = nullptr;
    static auto own_links()
    {
        using P = projected_construction_line;
        return link_table<P>(model_link(&P::source_, "get_SourceLine"));
    }
    static auto own_fields()
    {
        using P = projected_construction_line;
        return model_record<P>(record_link(&P::source_));
    }
};

// Two fixed model positions. Record: first and second position.
class projected_positions : public projected_line {
    KERNEL_ENTITY_DECL(projected_positions, projected_line)
public:
    projected_positions() = default;
    projected_positions(sketch_plane* plane, int view_type, int projection, const SPAposition& first,
                        const SPAposition& second);

protected:
    bool fill_Points() override;

private:
    void check_Positions(int version);
    SPAposition stored_first_{0.0, 0.0, 0.0};
    SPAposition stored_second_{0.0, 0.0, 0.0};
    static auto own_fields()
    {
        using P = projected_positions;
        return model_record<P>(record_position(&P::stored_first_), record_position(&P::stored_second_),
                               record_hook(nullptr, &P::check_Positions));
    }
};

// A projected edge made in a journalled operation (the construction line
// tool's "Add Project Edge 3D"); refused without a plane or an edge.
outcome api_qvl_create_projected_edge(sketch_plane* plane, int view_type, int projection, const EDGE_REFERENCE& edge,
                                      projected_edge** out);
