#pragma once
// The construction lines that tie a flange's sketch to the flange bend it
// hangs from, made on the sketch's plane once the part stands: the bend
// zone's edge on the flat it hangs from ("near edge", projected from the
// model) and its edge on the flange's side ("far edge", projected from the
// flat pattern). When the flange is a rectangle standing on its bend, a
// line offset from the near edge by the flange's height and the bend's
// setback marks its far side, so that a later change of the bend or of the
// flat it hangs from has a line for the far side to follow.
//
// The near edge is wanted only when the bend hangs from a sketch or a flat
// (a bend on a bend has no flat edge of its own to measure from), and not
// for a bend folded flat back (180 degrees), whose projection has no
// length. A missing edge leaves its line out; the sketch is made all the
// same.
//
// The setback runs from the outer mould line, where the outer faces of the
// flat and the flange meet. A bend whose second direction is +z has its
// outer skin on the flat pattern's other face: the near edge is then taken
// from that face (the plane keeps its side, which places the flange's flat).
// The plane then stands on the flange's inner face, where the flat's outer
// face meets it t·cot β behind the outer mould line: the far side's line
// lies that much further out.

class ENTITY;
class flange_bend_feature;

namespace unfold_workflow {

// The signed distance of the far side's line from the projected near edge
// of a rectangular flange of the given height: −(height + tan(β/2)·(t + r))
// for a bend of β radians, thickness t and inner radius r.
double setback_offset(double height, double angle_radians, double thickness, double inner_radius);

struct SetbackLinkRequest {
    const flange_bend_feature* bend = nullptr;  // the bend the flange's flat hangs from
    bool near_edge_wanted = false;              // the bend hangs from a sketch or a flat
    bool rectangle = false;                     // the flange is a rectangle on its bend
    double height = 0.0;                        // the rectangle's height
};

struct SetbackLinkMade {
    bool near_edge = false;
    bool far_edge = false;
    bool offset_line = false;  // the far side's line was made
};

// Makes the lines on the plane (a sketch plane, else nothing is made).
SetbackLinkMade make_setback_link(ENTITY* plane, const SetbackLinkRequest& request);

}  // namespace unfold_workflow
