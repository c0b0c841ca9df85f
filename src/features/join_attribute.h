#pragma once

// The attribute `join` names a vertex to join ("Vertex to join", a vertex
// reference: 1D vertex, generation, side). The system makes none itself:
// it comes into a model only from a file or a copy, and is kept as it was
// read. The reference travels through the copy list while a whole model is
// read or written; a plain copy keeps the same reference. A split owner's
// new piece gets a `join` with the same reference; a merged owner's moves
// to the survivor unless that has one already.
//
// Record after attrib_qvl's: the vertex reference.

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/objects/topology_references.h"

class join : public attrib_qvl {
    KERNEL_ENTITY_DECL(join, attrib_qvl)
public:
    join() = default;
    join(ENTITY* owner, const VERTEX_REFERENCE& vertex);

    VERTEX_REFERENCE get_VertexToJoin() const;

    void split_owner(ENTITY* new_entity) override;
    void merge_owner(ENTITY* other, bool owner_deleted) override;

private:
    ENTITY* vertex_ = nullptr;
    int generation_ = 0;
    int side_ = 0;

    static auto own_links() { return link_table<join>(model_link(&join::vertex_, "Vertex to join")); }
    static auto own_fields()
    {
        return model_record<join>(record_link(&join::vertex_), record_int(&join::generation_),
                                  record_int(&join::side_));
    }
};

join* find_join(const ENTITY* entity);
