#pragma once

// The frame arithmetic of the alignment stage: a plate S is laid against a
// neighbour O along the edge where their outlines meet. In the plane of the
// developed part O's edge runs A1 -> A2 and S's B1 -> B2; in the solids O's
// edge runs P1 -> P2 with the outward normal of its side face (both in O's
// body coordinates, which O's body transform takes into model space), S's
// edge Q1 -> Q2 with the outward normal of its side face (S's coordinates).
// The result takes S's solid so that its edge lies on O's with the side
// faces facing each other.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

struct joined_edges {
    SPAposition A1, A2;  // neighbour's outline edge
    SPAposition B1, B2;  // this plate's outline edge
    SPAposition P1, P2;  // neighbour's solid edge
    SPAvector neighbour_side_normal;
    SPAtransf neighbour_transf;  // the neighbour's body transform
    SPAposition Q1, Q2;          // this plate's solid edge
    SPAvector own_side_normal;
    // The side normals turned back into their outlines' plane where their
    // solid is bent (a bend zone's far end): which way an outline edge runs
    // is judged against these. Left zero, the solids' own normals are taken.
    SPAvector neighbour_outline_normal{0.0, 0.0, 0.0};
    SPAvector own_outline_normal{0.0, 0.0, 0.0};
};

// False when a frame of the outline edge or of this plate's solid edge
// cannot be inverted (a degenerate edge or side face: it would mirror or
// shear); the result is then left as it was.
bool compute_alignment_transf(joined_edges e, SPAtransf& result);

// Two straight outline edges meet along a stretch (not only end to end):
// parallel within 1e-5, on one line, their boxes overlapping, and together
// longer than the span of their ends.
bool outline_edges_join(const SPAposition& A1, const SPAposition& A2, const SPAposition& B1, const SPAposition& B2);

// While it lives (a pass's alignment stage, when no plate's outline
// changes), the plates' searches for the plate they join go through an
// index of the part's plates by where their outline boxes lie, built once:
// each search tries only the plates whose boxes meet its own, in the order
// it would try them without it, so the plate found is the same.
class AlignmentSearchScope {
public:
    AlignmentSearchScope();
    ~AlignmentSearchScope();
    AlignmentSearchScope(const AlignmentSearchScope&) = delete;
    AlignmentSearchScope& operator=(const AlignmentSearchScope&) = delete;

private:
    // The table of an enclosing scope, given back when this one ends.
    void* outer_;
};
