#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/topology/revbit.h"

class LUMP;
class SHELL;
class SUBSHELL;
class FACE;
class WIRE;
class COEDGE;
class TRANSFORM;

// The top of the B-rep: lumps (solid or sheet regions) and wires, in the
// body's own coordinates; the transform (null for the identity) carries
// them into model space. Losing a body loses everything below it.
class BODY : public ENTITY {
    KERNEL_ENTITY_DECL(BODY, ENTITY)
public:
    BODY() = default;
    explicit BODY(LUMP* first_lump);

    LUMP* lump() const { return lump_; }
    WIRE* wire() const { return wire_; }
    TRANSFORM* transform() const { return transform_; }

    void set_lump(LUMP* l);
    void set_wire(WIRE* w);
    // The body keeps the transform entity it is given; the old one is lost.
    void set_transform(TRANSFORM* t);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    LUMP* lump_ = nullptr;
    WIRE* wire_ = nullptr;
    TRANSFORM* transform_ = nullptr;

    static auto own_links()
    {
        return link_table<BODY>(kernel_link(&BODY::lump_, "Lump"), kernel_link(&BODY::wire_, "Wire"),
                                kernel_link(&BODY::transform_, "Transform"));
    }
};

// One connected region of a body: its shells (one outside, others voids).
class LUMP : public ENTITY {
    KERNEL_ENTITY_DECL(LUMP, ENTITY)
public:
    LUMP() = default;
    LUMP(SHELL* first_shell, LUMP* next);

    LUMP* next() const { return next_; }
    SHELL* shell() const { return shell_; }
    BODY* body() const { return body_; }

    void set_next(LUMP* l);
    void set_shell(SHELL* s);
    void set_body(BODY* b);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    LUMP* next_ = nullptr;
    SHELL* shell_ = nullptr;
    BODY* body_ = nullptr;

    static auto own_links()
    {
        return link_table<LUMP>(kernel_link(&LUMP::next_, "Next"), kernel_link(&LUMP::shell_, "Shell"),
                                kernel_link(&LUMP::body_, "Body"));
    }
};

// A connected set of faces (and wires) bounding a lump.
class SHELL : public ENTITY {
    KERNEL_ENTITY_DECL(SHELL, ENTITY)
public:
    SHELL() = default;
    SHELL(FACE* first_face, SUBSHELL* first_subshell, SHELL* next);

    SHELL* next() const { return next_; }
    SUBSHELL* subshell() const { return subshell_; }
    FACE* face() const { return face_; }
    WIRE* wire() const { return wire_; }
    LUMP* lump() const { return lump_; }

    void set_next(SHELL* s);
    void set_subshell(SUBSHELL* s);
    void set_face(FACE* f);
    void set_wire(WIRE* w);
    void set_lump(LUMP* l);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    SHELL* next_ = nullptr;
    SUBSHELL* subshell_ = nullptr;
    FACE* face_ = nullptr;
    WIRE* wire_ = nullptr;
    LUMP* lump_ = nullptr;

    static auto own_links()
    {
        return link_table<SHELL>(kernel_link(&SHELL::next_, "Next"), kernel_link(&SHELL::subshell_, "Subshell"),
                                 kernel_link(&SHELL::face_, "Face"), kernel_link(&SHELL::wire_, "Wire"),
                                 kernel_link(&SHELL::lump_, "Lump"));
    }
};

// A spatial grouping of the faces of a shell; read and written, never made.
class SUBSHELL : public ENTITY {
    KERNEL_ENTITY_DECL(SUBSHELL, ENTITY)
public:
    SUBSHELL() = default;

    ENTITY* parent() const { return parent_; }
    SUBSHELL* next() const { return next_; }
    SUBSHELL* child() const { return child_; }
    FACE* face() const { return face_; }
    WIRE* wire() const { return wire_; }

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    ENTITY* parent_ = nullptr;
    SUBSHELL* next_ = nullptr;
    SUBSHELL* child_ = nullptr;
    FACE* face_ = nullptr;
    WIRE* wire_ = nullptr;

    static auto own_links()
    {
        return link_table<SUBSHELL>(kernel_link(&SUBSHELL::parent_, "Parent"), kernel_link(&SUBSHELL::next_, "Next"),
                                    kernel_link(&SUBSHELL::child_, "Child"), kernel_link(&SUBSHELL::face_, "Face"),
                                    kernel_link(&SUBSHELL::wire_, "Wire"));
    }
};

// A chain of coedges not bounding a face (a wire body, or wires in a shell).
class WIRE : public ENTITY {
    KERNEL_ENTITY_DECL(WIRE, ENTITY)
public:
    WIRE() = default;
    WIRE(COEDGE* first_coedge, WIRE* next);

    WIRE* next() const { return next_; }
    COEDGE* coedge() const { return coedge_; }
    // The body or shell the wire hangs on.
    ENTITY* owner() const { return owner_; }
    BODY* body() const;
    SHELL* shell() const;
    FACE_CONT cont() const { return cont_; }

    void set_next(WIRE* w);
    void set_coedge(COEDGE* c);
    void set_owner(ENTITY* body_or_shell);
    void set_body(BODY* b);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    WIRE* next_ = nullptr;
    COEDGE* coedge_ = nullptr;
    ENTITY* owner_ = nullptr;
    SUBSHELL* subshell_ = nullptr;
    FACE_CONT cont_ = BOTH_OUTSIDE;

    static auto own_links()
    {
        return link_table<WIRE>(kernel_link(&WIRE::next_, "Next"), kernel_link(&WIRE::coedge_, "Coedge"),
                                kernel_link(&WIRE::owner_, "Owner"), kernel_link(&WIRE::subshell_, "Subshell"));
    }
    void copy_fields(const WIRE& from);
};

bool is_BODY(const ENTITY* e);
bool is_LUMP(const ENTITY* e);
bool is_SHELL(const ENTITY* e);
bool is_SUBSHELL(const ENTITY* e);
bool is_WIRE(const ENTITY* e);
