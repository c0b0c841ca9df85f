#pragma once

#include "model/framework/model_links.h"
#include "model/history/event_qvl.h"

class EDGE;
class COEDGE;
class VERTEX;

// Events of a profile's topology: a vertex inserted into an edge (the edge
// split in two), a vertex removed (its two edges merged), an edge replaced by
// another between the same vertices. The editing code builds the new pieces
// and records the event; undo and redo only relink the pieces of the loop,
// no geometry is computed. Pieces out of the loop stay alive, held (and
// saved) by the event. The entity is the sketch feature whose profile was
// edited; after relinking it refreshes its own data.
//
// Insertion and removal strip the attributes of the pieces that leave the
// loop and give those that come in fresh mappings onto themselves;
// replacement carries the edge's attributes across.
//
// Records after event_qvl's: the members as pointers in declaration order.

class insert_vertex_event : public event_qvl {
    KERNEL_ENTITY_DECL(insert_vertex_event, event_qvl)
public:
    insert_vertex_event() = default;
    insert_vertex_event(history_manager* m, ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, VERTEX* new_vertex,
                        EDGE* new_edge1, COEDGE* new_coedge1, EDGE* new_edge2, COEDGE* new_coedge2);
    bool undo() override;
    bool redo() override;

    ENTITY* get_Entity() const { return entity_; }
    EDGE* get_OldEdge() const { return old_edge_; }
    COEDGE* get_OldCoEdge() const { return old_coedge_; }
    VERTEX* get_NewVertex() const { return new_vertex_; }
    EDGE* get_NewEdge1() const { return new_edge1_; }
    COEDGE* get_NewCoEdge1() const { return new_coedge1_; }
    EDGE* get_NewEdge2() const { return new_edge2_; }
    COEDGE* get_NewCoEdge2() const { return new_coedge2_; }

private:
    ENTITY* entity_ = nullptr;
    EDGE* old_edge_ = nullptr;
    COEDGE* old_coedge_ = nullptr;
    VERTEX* new_vertex_ = nullptr;
    EDGE* new_edge1_ = nullptr;
    COEDGE* new_coedge1_ = nullptr;
    EDGE* new_edge2_ = nullptr;
    COEDGE* new_coedge2_ = nullptr;

    static auto own_links()
    {
        using E = insert_vertex_event;
        return link_table<E>(model_link(&E::entity_, "get_Entity"), model_link(&E::old_edge_, "get_OldEdge"),
                             model_link(&E::old_coedge_, "get_OldCoEdge"), model_link(&E::new_vertex_, "get_NewVertex"),
                             model_link(&E::new_edge1_, "get_NewEdge1"), model_link(&E::new_coedge1_, "get_NewCoEdge1"),
                             model_link(&E::new_edge2_, "get_NewEdge2"),
                             model_link(&E::new_coedge2_, "get_NewCoEdge2"));
    }
};

class remove_vertex_event : public event_qvl {
    KERNEL_ENTITY_DECL(remove_vertex_event, event_qvl)
public:
    remove_vertex_event() = default;
    remove_vertex_event(history_manager* m, ENTITY* entity, VERTEX* old_vertex, EDGE* old_edge1, COEDGE* old_coedge1,
                        EDGE* old_edge2, COEDGE* old_coedge2, EDGE* new_edge, COEDGE* new_coedge);
    bool undo() override;
    bool redo() override;

    ENTITY* get_Entity() const { return entity_; }
    VERTEX* get_OldVertex() const { return old_vertex_; }
    EDGE* get_OldEdge1() const { return old_edge1_; }
    COEDGE* get_OldCoEdge1() const { return old_coedge1_; }
    EDGE* get_OldEdge2() const { return old_edge2_; }
    COEDGE* get_OldCoEdge2() const { return old_coedge2_; }
    EDGE* get_NewEdge() const { return new_edge_; }
    COEDGE* get_NewCoEdge() const { return new_coedge_; }

private:
    ENTITY* entity_ = nullptr;
    VERTEX* old_vertex_ = nullptr;
    EDGE* old_edge1_ = nullptr;
    COEDGE* old_coedge1_ = nullptr;
    EDGE* old_edge2_ = nullptr;
    COEDGE* old_coedge2_ = nullptr;
    EDGE* new_edge_ = nullptr;
    COEDGE* new_coedge_ = nullptr;

    static auto own_links()
    {
        using E = remove_vertex_event;
        return link_table<E>(model_link(&E::entity_, "get_Entity"), model_link(&E::old_vertex_, "get_OldVertex"),
                             model_link(&E::old_edge1_, "get_OldEdge1"), model_link(&E::old_coedge1_, "get_OldCoEdge1"),
                             model_link(&E::old_edge2_, "get_OldEdge2"), model_link(&E::old_coedge2_, "get_OldCoEdge2"),
                             model_link(&E::new_edge_, "get_NewEdge"), model_link(&E::new_coedge_, "get_NewCoEdge"));
    }
};

class replace_edge_event : public event_qvl {
    KERNEL_ENTITY_DECL(replace_edge_event, event_qvl)
public:
    replace_edge_event() = default;
    replace_edge_event(history_manager* m, ENTITY* entity, EDGE* old_edge, COEDGE* old_coedge, EDGE* new_edge,
                       COEDGE* new_coedge);
    bool undo() override;
    bool redo() override;

    ENTITY* get_Entity() const { return entity_; }
    EDGE* get_OldEdge() const { return old_edge_; }
    COEDGE* get_OldCoEdge() const { return old_coedge_; }
    EDGE* get_NewEdge() const { return new_edge_; }
    COEDGE* get_NewCoEdge() const { return new_coedge_; }

private:
    ENTITY* entity_ = nullptr;
    EDGE* old_edge_ = nullptr;
    COEDGE* old_coedge_ = nullptr;
    EDGE* new_edge_ = nullptr;
    COEDGE* new_coedge_ = nullptr;

    static auto own_links()
    {
        using E = replace_edge_event;
        return link_table<E>(model_link(&E::entity_, "get_Entity"), model_link(&E::old_edge_, "get_OldEdge"),
                             model_link(&E::old_coedge_, "get_OldCoEdge"), model_link(&E::new_edge_, "get_NewEdge"),
                             model_link(&E::new_coedge_, "get_NewCoEdge"));
    }
};
