#pragma once

// References to a vertex or edge of a part that survive regeneration: they
// name where the topology came from (the outline vertex or edge of a flat,
// the generation of the piece, the sheet side) and find the generated vertex
// or edge again through the maps every regeneration puts on it
// (mapping_attribs.h). The owner writes the three values into its record as
// pointer, generation, side.

#include "platform/kernel/math/spa_position.h"

class EDGE;
class ENTITY_LIST;
class VERTEX;
class feature;
class flat_object;

class VERTEX_REFERENCE {
public:
    // Lookup results of find_vertex and get_Position.
    static constexpr int not_found = 0;
    static constexpr int found_in_outline = 1;
    static constexpr int found_in_2d = 2;

    VERTEX_REFERENCE() = default;
    VERTEX_REFERENCE(VERTEX* vertex, int generation, int side) : vertex_(vertex), generation_(generation), side_(side)
    {}
    virtual ~VERTEX_REFERENCE() = default;

    bool is_set() const { return vertex_ != nullptr; }
    bool is_equal(const VERTEX_REFERENCE& other) const
    {
        return vertex_ == other.vertex_ && generation_ == other.generation_ && side_ == other.side_;
    }
    VERTEX* get_Vertex() const { return vertex_; }
    int get_GenerationCount() const { return generation_; }
    int get_Side() const { return side_; }

    // The vertex in the flat's Body 2D (found_in_2d), else in the 2D bodies
    // of earlier features for a split-off generation, else the outline vertex
    // itself (found_in_outline). A reference that is not set finds nothing.
    int find_vertex(VERTEX*& found) const;
    // The found vertex's point and find_vertex's result; not_found (and the
    // origin) for a reference that is not set.
    int get_Position(SPAposition& position) const;
    // Whether the vertex is found in a 2D body and is still a live vertex
    // with a live point: a reference that only falls back to its outline
    // vertex names nothing the part has now.
    bool is_valid() const;
    // Whether a feature of the list owns an edge at the found vertex (the
    // feature a pick of that edge stands for); false when not set. What a
    // flat placed by this reference depends on.
    bool touches_any(const ENTITY_LIST& list) const;
    // The vertex in the solids: earlier features' first, then the flat's own.
    bool find_current_vertex(VERTEX*& found) const;
    // The current vertex's point in model space.
    bool get_ModelPosition(SPAposition& position) const;

    flat_object* get_FlatObject() const;
    feature* get_Feature() const;
    // Adds the feature of the referenced flat, when set.
    virtual void add_feature_to(ENTITY_LIST& list) const;

private:
    VERTEX* vertex_ = nullptr;
    int generation_ = 0;
    int side_ = 0;
};

class EDGE_REFERENCE {
public:
    EDGE_REFERENCE() = default;
    EDGE_REFERENCE(EDGE* edge, int generation, int side) : edge_(edge), generation_(generation), side_(side) {}

    bool is_set() const { return edge_ != nullptr; }
    EDGE* get_Edge() const { return edge_; }
    int get_GenerationCount() const { return generation_; }
    int get_Side() const { return side_; }

    // The edge in the flat's Body 2D, else (for a split-off generation) in
    // the earlier features' 2D bodies; none when not found.
    EDGE* find_edge() const;
    // The edge in the solids: for a cut in the earlier features' first; then
    // the flat's own, by generation and side, else by side alone.
    EDGE* find_current_edge() const;

    flat_object* get_FlatObject() const;
    // The fillet whose mark the edge carries (an arc the fillet made), else
    // the feature owning the flat.
    feature* get_Feature() const;

private:
    EDGE* edge_ = nullptr;
    int generation_ = 0;
    int side_ = 0;
};
