// Records (after ⟨E⟩⟨P⟩; boxes "F" from 800):
//   body      [flag, from 2700] $lump $wire $transform box
//   lump      $next $shell $body box
//   shell     $next $subshell $face [$wire, from 107] $lump box
//   subshell  $parent $next $child $face [$wire, from 107]
//   wire      $next $coedge $owner [$subshell out|in, from 107] box

#include "platform/kernel/topology/body.h"

#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/sat_fields.h"
#include "platform/kernel/topology/transform.h"

#include <vector>

namespace {

// Loses every member of a chain; collected first because lose may delete.
template <class T>
void lose_chain(T* first)
{
    // Each member's own lose takes down what hangs below it, so one call on a chain clears the
    // whole subtree.
    std::vector<T*> members;
    for_each_in_ring(first, [&](T* x) { members.push_back(x); });
    for (T* x : members)
        x->lose();
}

}  // namespace

// ---- BODY -----------------------------------------------------------------

KERNEL_ENTITY_DEF(BODY, "body")

bool is_BODY(const ENTITY* e) { return is_type<BODY>(e); }

// Every lump of the chain gets its back pointer set to this body. The wire and transform stay null
// until they are set.
BODY::BODY(LUMP* first_lump) : lump_(first_lump)
{
    for_each_in_ring(first_lump, [&](LUMP* l) { l->set_body(this); });
}

// The order of the fields is the file format: restore_common must read them in the same order and
// switch on the same version numbers, or every later field of the record shifts by one.
void BODY::save_common(ENTITY_LIST& list) const
{
    write_id_level("body", LEVEL);
    ENTITY::save_common(list);
    if (get_save_version_number() >= 2700)
        write_int(0);
    write_ptr(lump_, list);
    write_ptr(wire_, list);
    write_ptr(transform_, list);
    write_no_box();
}

void BODY::restore_common()
{
    ENTITY::restore_common();
    // The flag is read only to step over it; its value is not kept, and save_common writes 0 in
    // its place.
    if (restore_version_number() >= 2700)
        (void)read_int();
    read_ptr(lump_);
    read_ptr(wire_);
    read_ptr(transform_);
    read_skip_box();
}

// Changes this pointer alone. Unlike the constructor it leaves the back pointers of the lumps as
// they are, so the caller sets those with set_body.
void BODY::set_lump(LUMP* l) { set_field(lump_, l); }

void BODY::set_wire(WIRE* w) { set_field(wire_, w); }

void BODY::set_transform(TRANSFORM* t)
{
    // Setting the same transform again must stop here, or the code below would lose the very
    // entity the body goes on using.
    if (t == transform_)
        return;
    // Comes before transform_ is overwritten, so that the backup still sees the old value. A null
    // argument leaves the body with no transform.
    backup();
    if (transform_ != nullptr)
        transform_->lose();
    transform_ = t;
}

void BODY::lose()
{
    // A second call does nothing. The parts go first and ENTITY::lose comes last, because the
    // links are still needed to reach them.
    if (is_lost())
        return;
    lose_chain(lump_);
    lose_chain(wire_);
    if (transform_ != nullptr)
        transform_->lose();
    ENTITY::lose();
}

// ---- LUMP -----------------------------------------------------------------

KERNEL_ENTITY_DEF(LUMP, "lump")

bool is_LUMP(const ENTITY* e) { return is_type<LUMP>(e); }

// The new lump goes in front of the chain given as next. Its shells are pointed back at it, while
// its own body stays null until a body takes it.
LUMP::LUMP(SHELL* first_shell, LUMP* next) : next_(next), shell_(first_shell)
{
    for_each_in_ring(first_shell, [&](SHELL* s) { s->set_lump(this); });
}

void LUMP::save_common(ENTITY_LIST& list) const
{
    write_id_level("lump", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(shell_, list);
    // Writing the back pointer pulls the body into the save list, so saving a single lump also
    // saves the body it belongs to.
    write_ptr(body_, list);
    write_no_box();
}

void LUMP::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(shell_);
    read_ptr(body_);
    read_skip_box();
}

void LUMP::set_next(LUMP* l) { set_field(next_, l); }

void LUMP::set_shell(SHELL* s) { set_field(shell_, s); }

void LUMP::set_body(BODY* b) { set_field(body_, b); }

// Takes the shells down but does not unhook the lump from its neighbours or its body; a caller
// that keeps those has to relink them.
void LUMP::lose()
{
    if (is_lost())
        return;
    lose_chain(shell_);
    ENTITY::lose();
}

// ---- SHELL ----------------------------------------------------------------

KERNEL_ENTITY_DEF(SHELL, "shell")

bool is_SHELL(const ENTITY* e) { return is_type<SHELL>(e); }

// Only the faces are pointed back at the shell. The subshell is stored as given, without touching
// its parent.
SHELL::SHELL(FACE* first_face, SUBSHELL* first_subshell, SHELL* next)
    : next_(next), subshell_(first_subshell), face_(first_face)
{
    for_each_in_ring(first_face, [&](FACE* f) { f->set_shell(this); });
}

void SHELL::save_common(ENTITY_LIST& list) const
{
    write_id_level("shell", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(subshell_, list);
    write_ptr(face_, list);
    // The wire pointer sits between face and lump, so a file of version 106 goes straight from one
    // to the other.
    if (get_save_version_number() >= 107)
        write_ptr(wire_, list);
    write_ptr(lump_, list);
    write_no_box();
}

void SHELL::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(subshell_);
    read_ptr(face_);
    // For older files wire_ keeps the value it was constructed with, which is null.
    if (restore_version_number() >= 107)
        read_ptr(wire_);
    read_ptr(lump_);
    read_skip_box();
}

void SHELL::set_next(SHELL* s) { set_field(next_, s); }

void SHELL::set_subshell(SUBSHELL* s) { set_field(subshell_, s); }

void SHELL::set_face(FACE* f) { set_field(face_, f); }

void SHELL::set_wire(WIRE* w) { set_field(wire_, w); }

void SHELL::set_lump(LUMP* l) { set_field(lump_, l); }

void SHELL::lose()
{
    if (is_lost())
        return;
    lose_chain(face_);
    lose_chain(wire_);
    // The subshells go after the faces and wires they group; their own lose leaves both alone, so
    // nothing is lost through two paths.
    lose_chain(subshell_);
    ENTITY::lose();
}

// ---- SUBSHELL -------------------------------------------------------------

KERNEL_ENTITY_DEF(SUBSHELL, "subshell")

bool is_SUBSHELL(const ENTITY* e) { return is_type<SUBSHELL>(e); }

// No box is written for a subshell, unlike the other records here; the reader copes with both
// forms.
void SUBSHELL::save_common(ENTITY_LIST& list) const
{
    write_id_level("subshell", LEVEL);
    ENTITY::save_common(list);
    write_ptr(parent_, list);
    write_ptr(next_, list);
    write_ptr(child_, list);
    write_ptr(face_, list);
    if (get_save_version_number() >= 107)
        write_ptr(wire_, list);
}

void SUBSHELL::restore_common()
{
    ENTITY::restore_common();
    read_ptr(parent_);
    read_ptr(next_);
    read_ptr(child_);
    read_ptr(face_);
    if (restore_version_number() >= 107)
        read_ptr(wire_);
    // Whether a box follows is not settled; take one when present.
    if (!read_at_record_end())
        read_skip_box();
}

void SUBSHELL::lose()
{
    if (is_lost())
        return;
    // Faces and wires belong to the shell; only the grouping goes.
    lose_chain(child_);
    ENTITY::lose();
}

// ---- WIRE -----------------------------------------------------------------

KERNEL_ENTITY_DEF(WIRE, "wire")

bool is_WIRE(const ENTITY* e) { return is_type<WIRE>(e); }

// set_wire makes this wire the owner of each coedge, replacing any loop that owned it before. The
// wire's own owner is set separately.
WIRE::WIRE(COEDGE* first_coedge, WIRE* next) : next_(next), coedge_(first_coedge)
{
    for_each_in_ring(first_coedge, [&](COEDGE* c) { c->set_wire(this); });
}

// One owner field serves both kinds, so at most one of body() and shell() gives a result.
BODY* WIRE::body() const { return is_BODY(owner_) ? static_cast<BODY*>(owner_) : nullptr; }

SHELL* WIRE::shell() const { return is_SHELL(owner_) ? static_cast<SHELL*>(owner_) : nullptr; }

void WIRE::save_common(ENTITY_LIST& list) const
{
    write_id_level("wire", LEVEL);
    ENTITY::save_common(list);
    write_ptr(next_, list);
    write_ptr(coedge_, list);
    write_ptr(owner_, list);
    if (get_save_version_number() >= 107) {
        write_ptr(subshell_, list);
        // Any value other than BOTH_INSIDE is written as "out" and comes back as BOTH_OUTSIDE.
        // Before 107 nothing is stored, and the reader is left with the default BOTH_OUTSIDE.
        write_logical(cont_ == BOTH_INSIDE, "out", "in");
    }
    write_no_box();
}

void WIRE::restore_common()
{
    ENTITY::restore_common();
    read_ptr(next_);
    read_ptr(coedge_);
    read_ptr(owner_);
    if (restore_version_number() >= 107) {
        read_ptr(subshell_);
        cont_ = read_logical("out", "in") ? BOTH_INSIDE : BOTH_OUTSIDE;
    }
    read_skip_box();
}

// Only the plain value is copied here; the pointers are described by own_links instead.
void WIRE::copy_fields(const WIRE& from) { cont_ = from.cont_; }

void WIRE::set_next(WIRE* w) { set_field(next_, w); }

void WIRE::set_coedge(COEDGE* c) { set_field(coedge_, c); }

void WIRE::set_owner(ENTITY* body_or_shell) { set_field(owner_, body_or_shell); }

void WIRE::set_body(BODY* b) { set_owner(b); }

void WIRE::lose()
{
    if (is_lost())
        return;
    // Losing the coedges also loses each edge whose last coedge goes with this wire.
    lose_chain(coedge_);
    ENTITY::lose();
}
