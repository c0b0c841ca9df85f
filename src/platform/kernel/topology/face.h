/*
 * Declares the face and loop levels of the B-rep. A FACE sits in a singly linked list through
 * next(), points up to its shell and subshell, down to its first loop and across to its surface; a
 * LOOP is chained the same way, points up to its face and starts a ring of coedges. The
 * topological links are plain pointers, whereas the surface link carries a use count and so has to
 * change through set_geometry. Both classes list their links in own_links, one label per link.
 */
#pragma once

#include "platform/kernel/entity/entity_pattern.h"
#include "platform/kernel/topology/link_helpers.h"
#include "platform/kernel/topology/revbit.h"

class SHELL;
class SUBSHELL;
class LOOP;
class COEDGE;
class SURFACE;

// A bounded piece of a surface. Its normal is the surface normal, turned
// round when the sense is REVERSED.
class FACE : public ENTITY {
    KERNEL_ENTITY_DECL(FACE, ENTITY)
public:
    FACE() = default;
    // Takes a use of the surface.
    FACE(LOOP* first_loop, FACE* next, SURFACE* geometry, REVBIT sense);

    FACE* next() const { return next_; }
    LOOP* loop() const { return loop_; }
    SHELL* shell() const { return shell_; }
    SUBSHELL* subshell() const { return subshell_; }
    SURFACE* geometry() const { return surface_; }
    REVBIT sense() const { return sense_; }
    FACE_SIDES sides() const { return sides_; }
    FACE_CONT cont() const { return cont_; }

    void set_next(FACE* f);
    void set_loop(LOOP* l);
    void set_shell(SHELL* s);
    void set_subshell(SUBSHELL* s);
    // Replaces the surface, moving the use from the old one to the new.
    void set_geometry(SURFACE* s);
    void set_sense(REVBIT s);
    void set_sides(FACE_SIDES sides, FACE_CONT cont = BOTH_OUTSIDE);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    FACE* next_ = nullptr;
    LOOP* loop_ = nullptr;
    SHELL* shell_ = nullptr;
    SUBSHELL* subshell_ = nullptr;
    // Holds one use of the surface, so a direct assignment to it would leave the count wrong.
    SURFACE* surface_ = nullptr;
    REVBIT sense_ = FORWARD;
    FACE_SIDES sides_ = SINGLE_SIDED;
    // Tells two kinds of DOUBLE_SIDED face apart: free on both sides, or embedded in material.
    FACE_CONT cont_ = BOTH_OUTSIDE;

    static auto own_links()
    {
        // The surface is the one counted link here: the fix-up adds a use to it, or leaves a null
        // link alone.
        return link_table<FACE>(kernel_link(&FACE::next_, "Next"), kernel_link(&FACE::loop_, "Loop"),
                                kernel_link(&FACE::shell_, "Shell"), kernel_link(&FACE::subshell_, "Subshell"),
                                counted_link(&FACE::surface_, "Geometry"));
    }
    void copy_fields(const FACE& from);
};

// A closed boundary of a face: a ring of coedges from start().
class LOOP : public ENTITY {
    KERNEL_ENTITY_DECL(LOOP, ENTITY)
public:
    LOOP() = default;
    LOOP(COEDGE* start, LOOP* next);

    LOOP* next() const { return next_; }
    COEDGE* start() const { return start_; }
    FACE* face() const { return face_; }

    void set_next(LOOP* l);
    void set_start(COEDGE* c);
    void set_face(FACE* f);

    void lose() override;
    bool has_pattern_fields() const override { return true; }

private:
    LOOP* next_ = nullptr;
    COEDGE* start_ = nullptr;
    FACE* face_ = nullptr;

    static auto own_links()
    {
        return link_table<LOOP>(kernel_link(&LOOP::next_, "Next"), kernel_link(&LOOP::start_, "Coedge"),
                                kernel_link(&LOOP::face_, "Face"));
    }
};

bool is_FACE(const ENTITY* e);
bool is_LOOP(const ENTITY* e);
