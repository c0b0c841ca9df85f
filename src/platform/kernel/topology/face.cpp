// Records (after ⟨E⟩⟨P⟩):
//   face  $next $loop $shell $subshell $surface forward|reversed
//         [single|double, from 105; out|in after double] box [uv box, from 1000]
//   loop  $next $coedge $face box [type word, from 1000; "periphery $surface F"
//         in newer files]

#include "platform/kernel/topology/face.h"

#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/sat_fields.h"
#include "platform/kernel/topology/surface_entity.h"

#include <vector>

// ---- FACE -----------------------------------------------------------------

KERNEL_ENTITY_DEF(FACE, "face")

bool is_FACE(const ENTITY* e) { return is_type<FACE>(e); }

// Takes a use of the surface and makes itself the face of the loops in the ring, so the caller
// need not call set_face() on them. The shell and subshell links stay null until set.
FACE::FACE(LOOP* first_loop, FACE* next, SURFACE* geometry, REVBIT sense)
    : next_(next), loop_(first_loop), surface_(geometry), sense_(sense)
{
    if (surface_ != nullptr)
        surface_->add_use();
    for_each_in_ring(first_loop, [&](LOOP* l) { l->set_face(this); });
}

void FACE::save_common(ENTITY_LIST& list) const
{
    write_id_level("face", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(loop_, list);
    write_ptr(shell_, list);
    write_ptr(subshell_, list);
    write_ptr(surface_, list);
    write_revbit(sense_);
    if (get_save_version_number() >= 105) {
        // write_logical() writes its first word for false and its second for true. The containment
        // word follows only "double", and restore_common() relies on the same condition to know
        // whether to read it. Below version 105 neither word is written.
        write_logical(sides_ == DOUBLE_SIDED, "single", "double");
        if (sides_ == DOUBLE_SIDED)
            write_logical(cont_ == BOTH_INSIDE, "out", "in");
    }
    write_no_box();
    write_no_uv_box();
}

void FACE::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(loop_);
    read_ptr(shell_);
    read_ptr(subshell_);
    read_ptr(surface_);
    sense_ = read_revbit();
    if (restore_version_number() >= 105) {
        sides_ = read_logical("single", "double") ? DOUBLE_SIDED : SINGLE_SIDED;
        // For a single-sided face the record has no such word, and cont_ keeps the value it had.
        if (sides_ == DOUBLE_SIDED)
            cont_ = read_logical("out", "in") ? BOTH_INSIDE : BOTH_OUTSIDE;
    }
    read_skip_box();
    read_skip_uv_box();
}

// Copies the plain values only; the surface and the topology links are not handled here.
void FACE::copy_fields(const FACE& from)
{
    sense_ = from.sense_;
    sides_ = from.sides_;
    cont_ = from.cont_;
}

void FACE::set_next(FACE* f) { set_field(next_, f); }

void FACE::set_loop(LOOP* l) { set_field(loop_, l); }

void FACE::set_shell(SHELL* s) { set_field(shell_, s); }

void FACE::set_subshell(SUBSHELL* s) { set_field(subshell_, s); }

void FACE::set_geometry(SURFACE* s) { set_counted_link(*this, surface_, s); }

void FACE::set_sense(REVBIT s) { set_field(sense_, s); }

// Both values change under one backup(). cont is stored for a single-sided face too, though
// save_common() writes it only for a double-sided one.
void FACE::set_sides(FACE_SIDES sides, FACE_CONT cont)
{
    backup();
    sides_ = sides;
    cont_ = cont;
}

void FACE::lose()
{
    if (is_lost())
        return;
    // The loops are gathered before the first one is lost, so the walk does not depend on the
    // links of a loop that is already gone. The surface's use is released after them, and the
    // surface is lost with its last user.
    std::vector<LOOP*> loops;
    for_each_in_ring(loop_, [&](LOOP* l) { loops.push_back(l); });
    for (LOOP* l : loops)
        l->lose();
    if (surface_ != nullptr)
        surface_->remove_use();
    ENTITY::lose();
}

// ---- LOOP -----------------------------------------------------------------

KERNEL_ENTITY_DEF(LOOP, "loop")

bool is_LOOP(const ENTITY* e) { return is_type<LOOP>(e); }

// Makes itself the owner of the coedges in the ring, while next is only stored.
LOOP::LOOP(COEDGE* start, LOOP* next) : next_(next), start_(start)
{
    for_each_in_ring(start, [&](COEDGE* c) { c->set_loop(this); });
}

void LOOP::save_common(ENTITY_LIST& list) const
{
    write_id_level("loop", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(start_, list);
    write_ptr(face_, list);
    write_no_box();
    // The loop type is not kept in memory, so "unknown" is written, a word that restore_common()
    // accepts and discards.
    if (get_save_version_number() >= 1000)
        write_enum("unknown");
}

void LOOP::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(start_);
    read_ptr(face_);
    read_skip_box();
    if (restore_version_number() >= 1000) {
        // The type is recomputed when needed; newer writers follow
        // "periphery" with the face's surface and a logical.
        (void)read_enum({"unknown", "periphery", "hole", "separation", "u_separation", "v_separation"});
        // The extra fields must be consumed even though their values are dropped, otherwise
        // reading would stop in the middle of the record.
        if (!read_at_record_end()) {
            (void)read_ptr();
            (void)read_logical();
        }
    }
}

void LOOP::set_next(LOOP* l) { set_field(next_, l); }

// Unlike the constructor, this makes no set_loop() calls on the coedges of c's ring.
void LOOP::set_start(COEDGE* c) { set_field(start_, c); }

void LOOP::set_face(FACE* f) { set_field(face_, f); }

void LOOP::lose()
{
    if (is_lost())
        return;
    // As in FACE::lose(), the ring is copied out first, because losing a coedge may alter the
    // links that the walk follows.
    std::vector<COEDGE*> coedges;
    for_each_in_ring(start_, [&](COEDGE* c) { coedges.push_back(c); });
    for (COEDGE* c : coedges)
        c->lose();
    ENTITY::lose();
}
