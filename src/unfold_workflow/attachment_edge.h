#pragma once
// Where a flat face of the unfold result hangs from the part built so far:
// the outline edge of an earlier flat that overlaps an edge of the face's
// outer loop in the flat pattern. Its two vertices, named by references that
// survive regeneration, place the new feature; the loop edge gives the
// position and direction of a bend's axis.

#include "model/objects/topology_references.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point_array.h"

#include <vector>

class BODY;
class EDGE;
class ENTITY_LIST;
class GePlaneSurface;
class feature;
class flat_object;
class smpart;
class VERTEX;

namespace unfold_workflow {

struct Attachment {
    feature* attached_to = nullptr;  // none: nothing found
    flat_object* flat = nullptr;
    VERTEX_REFERENCE ref_a;  // the flat edge's first vertex
    VERTEX_REFERENCE ref_b;  // its second vertex
    GePoint4 position;       // start of the matching loop edge
    GeVector3 direction;     // unit vector from that edge's end to its start
};

// The edges of an edge list (anything else left out), in order.
std::vector<EDGE*> loop_edges(const ENTITY_LIST& list);

// The loop's corner points: both ends of each edge in order, a point within
// 1e-7 of the one before merged with it.
GePointArray loop_points(const ENTITY_LIST& edges);

// The longest edge of a flat's closed outline (corner k to corner k + 1,
// the last to the first) that shares a stretch with a side of the loop;
// of equally long ones the first. With an attachment line only outline
// edges along it count. k is -1 when none overlaps.
struct OverlappingEdge {
    int k = -1;
    double length = 0.0;
    GePoint4 position;    // start of the overlapping loop side
    GeVector3 direction;  // unit vector from that side's end to its start
};
OverlappingEdge FindOverlappingEdge(const std::vector<GePoint4>& corners, const std::vector<GeLine>& loop_sides,
                                    const GeLine* attach_line, double connection_tolerance);

// The polygon's sides, the last point joined to the first.
std::vector<GeLine> polygon_sides(const GePointArray& polygon);

// The corners of the flats' outlines as the search reads them, kept over
// one build: a build asks for every new face, and listing every earlier
// outline's vertices again each time grows with the square of the faces.
// An entry is read again when its flat has another outline body.
//
// The part's flats are listed in feature order as far as they were seen;
// a later search lists only the features added after the last one seen, so
// it takes a part that grows only at its end between searches, as a build
// makes it (a part with another first feature is listed anew).
class OutlineCorners {
public:
    struct Outline {
        const BODY* body = nullptr;
        std::vector<VERTEX*> vertices;
        std::vector<GePoint4> corners;
        double low[3] = {0.0, 0.0, 0.0};
        double high[3] = {0.0, 0.0, 0.0};
    };
    struct ListedFlat {
        feature* owner = nullptr;
        flat_object* flat = nullptr;
        Outline outline;
    };
    // The part's flats in feature order, each feature's in the order it
    // gives them; their outlines are read by outline_of.
    std::vector<ListedFlat>& flats_of(smpart* part);
    // The listed flat's outline as it stands; null when the flat has no
    // outline of at least two vertices.
    static const Outline* outline_of(ListedFlat& listed);

private:
    smpart* part_ = nullptr;
    feature* first_feature_ = nullptr;
    feature* last_feature_ = nullptr;
    std::vector<ListedFlat> listed_;
};

// Searches the part's flats in feature order; the first flat with an
// overlapping edge wins, and within it the longest such edge. A surface with
// a stored attachment line takes only flat edges along that line. The
// outlines are read through kept, when given (the same answer).
Attachment FindAttachmentEdge(smpart* part, const GePlaneSurface& surface, const ENTITY_LIST& outer_loop,
                              double connection_tolerance, OutlineCorners* kept = nullptr);

}  // namespace unfold_workflow
