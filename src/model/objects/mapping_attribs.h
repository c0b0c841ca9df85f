#pragma once

// The attributes that tie generated bodies back to the model. Bodies of
// flats, bends and bend lines are thrown away on every regeneration; these
// maps say which program entity a body stands for (entitymap), which outline
// vertex or edge of a flat a generated vertex or edge was made from, which
// generation it is and on which side of the sheet it lies (vertexmap,
// edgemap), and what kind of face, edge or body it is (entity_type).
//
// The outline's own vertices and edges carry a map naming themselves (the
// self-map, generation 0): it also counts the generations handed out to the
// pieces split off later (NextGeneration, not saved, starts at 0 after a
// read and at every placement regeneration of the flat).
//
// Records after attrib_qvl's: entitymap: entity; vertexmap: Vertex1D
// (below version 116 two dropped pointers follow), generation, side, XConst,
// YConst; edgemap: Edge1D (below 110 two dropped pointers), generation, side;
// entity_type: code.

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"

class EDGE;
class VERTEX;

// Codes of entity_type.
namespace entity_type_codes {
constexpr int side_face = 4;
constexpr int main_face = 8;
constexpr int bend_line_body = 16;
constexpr int thickness_edge = 2048;
}  // namespace entity_type_codes

class entitymap : public attrib_qvl {
    KERNEL_ENTITY_DECL(entitymap, attrib_qvl)
public:
    explicit entitymap(ENTITY* owner = nullptr, ENTITY* entity = nullptr);
    ENTITY* get_EntityPointer() const { return entity_; }

private:
    ENTITY* entity_ = nullptr;

    static auto own_links() { return link_table<entitymap>(model_link(&entitymap::entity_, "Entity Pointer")); }
    static auto own_fields() { return model_record<entitymap>(record_link(&entitymap::entity_)); }
};

class vertexmap : public attrib_qvl {
    KERNEL_ENTITY_DECL(vertexmap, attrib_qvl)
public:
    explicit vertexmap(ENTITY* owner = nullptr, VERTEX* vertex1d = nullptr, int generation = 0, int side = 0);

    VERTEX* get_Vertex1D() const { return vertex1d_; }
    int get_GenerationCounter() const { return generation_; }
    int get_Side3D() const { return side_; }
    int get_XConst() const { return x_const_; }
    int get_YConst() const { return y_const_; }
    void set_XConst(int on) { set_field(x_const_, on); }
    void set_YConst(int on) { set_field(y_const_, on); }
    int get_NextGeneration() const { return next_generation_; }
    void set_NextGeneration(int n) { set_field(next_generation_, n); }
    // Hands out the next generation number of this self-map.
    int take_Generation();
    // The reference that finds this vertex again: outline vertex,
    // generation, side.
    VERTEX_REFERENCE get_VertexReference() const { return {vertex1d_, generation_, side_}; }

    // The new piece gets a fresh generation of the same outline vertex.
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    VERTEX* vertex1d_ = nullptr;
    int x_const_ = 0;
    int y_const_ = 0;
    int generation_ = 0;
    int next_generation_ = 0;
    int side_ = 0;

    static auto own_links() { return link_table<vertexmap>(model_link(&vertexmap::vertex1d_, "Vertex1D")); }
    static auto own_fields()
    {
        using M = vertexmap;
        return model_record<M>(record_link(&M::vertex1d_), dropped_link_before(116), dropped_link_before(116),
                               record_int(&M::generation_), record_int(&M::side_), record_int(&M::x_const_),
                               record_int(&M::y_const_));
    }
    // The debug lines keep their own order, constants first.
    void debug_fields(FILE* fp) const;
};

class edgemap : public attrib_qvl {
    KERNEL_ENTITY_DECL(edgemap, attrib_qvl)
public:
    explicit edgemap(ENTITY* owner = nullptr, EDGE* edge1d = nullptr, int generation = 0, int side = 0);

    EDGE* get_Edge1D() const { return edge1d_; }
    void set_Edge1D(EDGE* e) { set_field(edge1d_, e); }
    int get_GenerationCounter() const { return generation_; }
    int get_Side3D() const { return side_; }
    int get_NextGeneration() const { return next_generation_; }
    void set_NextGeneration(int n) { set_field(next_generation_, n); }
    int take_Generation();
    EDGE_REFERENCE get_EdgeReference() const { return {edge1d_, generation_, side_}; }

    // Both pieces get fresh generations of the same outline edge; a new edge
    // piece whose start vertex has no map gets one. A piece that is not an
    // edge is reported as a warning of the running operation.
    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    EDGE* edge1d_ = nullptr;
    int generation_ = 0;
    int next_generation_ = 0;
    int side_ = 0;

    static auto own_links() { return link_table<edgemap>(model_link(&edgemap::edge1d_, "Edge1D")); }
    static auto own_fields()
    {
        return model_record<edgemap>(record_link(&edgemap::edge1d_), dropped_link_before(110), dropped_link_before(110),
                                     record_int(&edgemap::generation_), record_int(&edgemap::side_, "Side 3D"));
    }
};

class entity_type : public attrib_qvl {
    KERNEL_ENTITY_DECL(entity_type, attrib_qvl)
public:
    explicit entity_type(ENTITY* owner = nullptr, int code = 0);
    int get_TypeOfEntity() const { return code_; }

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    int code_ = 0;

    static auto own_fields() { return model_record<entity_type>(record_int(&entity_type::code_, "TypeOfEntity")); }
};

// The first attribute of the class on the entity, or none.
entitymap* find_entitymap(const ENTITY* e);
vertexmap* find_vertexmap(const ENTITY* e);
edgemap* find_edgemap(const ENTITY* e);
entity_type* find_entity_type(const ENTITY* e);
// The code of the entity's entity_type; 0 for none.
int get_entity_type_code(const ENTITY* e);

bool is_entitymap(const ENTITY* e);
bool is_vertexmap(const ENTITY* e);
bool is_edgemap(const ENTITY* e);
bool is_entity_type(const ENTITY* e);
