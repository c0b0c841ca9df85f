#pragma once

// Exact parameter curves for exported faces on circular cylinders and
// cones, found while the face is built so that the engine's face healing
// (which otherwise projects every edge and searches each wire for
// self-intersections) is needed only for faces this cannot serve.
// Used only by the bridge's .cpp files; the engine's types stay there.

#include <memory>
#include <vector>

class TopoDS_Edge;
class TopoDS_Face;

class exact_pcurves {
public:
    // Finds every edge's curve on the face's surface, when the surface is
    // a circular cylinder or cone and every edge lies on it as a straight
    // line in its parameters (rulings and circles about the axis) or, on a
    // cylinder, is an ellipse that winds once round it (a plane's cut), the
    // loops close in the parameters and all fit into one turn; an edge met
    // twice (a seam) gets its two curves one turn apart. loops holds the
    // wires' edges oriented as the face (not yet reversed) uses them, in
    // the order they run (each starts where the one before it ends).
    // All or nothing: found() is false when any edge or loop falls outside
    // that, and the face is left to the engine's healing.
    exact_pcurves(const TopoDS_Face& face, const std::vector<std::vector<TopoDS_Edge>>& loops);
    ~exact_pcurves();
    exact_pcurves(exact_pcurves&&) noexcept;
    exact_pcurves& operator=(exact_pcurves&&) noexcept;

    bool found() const { return found_ != nullptr; }

    // Stores the curves on the face's edges. Best stored after the planes'
    // own curves: the engine's writers look an edge's curve up from its
    // planar faces far more often (for each edge of a face, all the face's
    // edges) and search an edge's curves in the order they were stored.
    void store() const;

private:
    struct face_curves;
    std::unique_ptr<face_curves> found_;  // null when not found
};

// Replaces, on a healed face of a circular cylinder or cone, each edge's
// curve on the face that strays from the edge by more than the edge's
// tolerance with a fresh projection of the edge (kept in the turn the old
// curve ran in). Healing builds the curve of a closed plane section (a cut
// tube's rim) as much as 0.03 mm off it on a 400 mm tube, which measures
// the tube's volume 8e-5 of it out. An edge that lies off the surface by
// more than its tolerance (a rim the engine offset) takes the stray of its
// new curve as its tolerance, so the engine's checker accepts the face.
// Seams and other faces are left alone.
void true_up_pcurves(const TopoDS_Face& face);
