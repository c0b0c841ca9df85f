// Turning a clockwise profile counterclockwise (rebuild_Wire does it before
// it builds the outline). Both reversals mirror the vertex indices: vertex
// j goes to (mirror - j) mod n, with mirror 0 when vertex 0 keeps its place
// and 1 when vertices 0 and 1 exchange, so that the side between them stays
// a side. The vertices exchange pair by pair, each taking its dimensions
// along; a vertex that keeps its index (vertex 0, or the one opposite the
// mirror) keeps its dimensions. Every reference to a vertex is renamed for
// the new order first, so that a dimension measures from the same point as
// before. Without that a dimension from "the vertex before" would measure
// from the vertex that stood after it, and one that names a vertex would
// measure from whichever vertex took that index.

#include "sketch/sketch_feature.h"

#include "sketch/sketch_vertex_dimensions.h"

#include <vector>

namespace {

int wrapped(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

void sketch_feature::reverse_Vertices_keep_first() { reverse_Vertices(0, true); }

void sketch_feature::reverse_Vertices_keep_first_segment() { reverse_Vertices(1, false); }

void sketch_feature::reverse_Vertices(int mirror, bool relative_allowed)
{
    const int n = count_;
    if (n < 2 || !arrays_exist_)
        return;
    backup();
    mirror_VertexReferences(mirror);
    for (int a = 0; a < n; ++a) {
        const int b = wrapped(mirror - a, n);
        if (a < b)
            swap_VertexDimensions(a, b, relative_allowed);
    }
    mirror_Segments(mirror);
}

// A relative dimension measures from the vertex it names, or from the
// vertex before its own when it names none (-1); it names that vertex by
// its new index. One that has no vertex to measure from (vertex 0 naming
// none, or an index past the profile) measures from the measure origin:
// it becomes absolute, which measures from the same point. An absolute
// dimension names no vertex.
void sketch_feature::mirror_VertexReferences(int mirror)
{
    const int n = count_;
    if (!dimensions_owned_ || n <= 0)
        return;
    for (int v = 0; v < n && v < static_cast<int>(dimensions_.size()); ++v) {
        sketch_vertex_dimensions* d = dimensions_[static_cast<std::size_t>(v)];
        if (d == nullptr)
            continue;
        const int named = d->get_ReferenceVertex();
        int measured_from = -1;
        if (d->get_Relative() && named >= 0 && named < n)
            measured_from = named;
        else if (d->get_Relative() && named == -1 && v > 0)
            measured_from = v - 1;
        if (measured_from < 0) {
            if (d->get_Relative())
                d->set_RelativeFlag(false);
            if (named != -1)
                d->set_ReferenceVertex(-1);
            continue;
        }
        d->set_ReferenceVertex(wrapped(mirror - measured_from, n));
    }
}

void sketch_feature::swap_VertexDimensions(int a, int b, bool relative_allowed)
{
    if (!valid_vertex(a) || !valid_vertex(b) || a == b)
        return;
    sketch_vertex_dimensions* at_a = get_VertexDimensions(a);
    sketch_vertex_dimensions* at_b = get_VertexDimensions(b);
    if (at_a != nullptr && at_b != nullptr)
        at_a->exchange_Dimensioning(*at_b);
    const SPAposition pa = get_VertexPosition(a);
    const SPAposition pb = get_VertexPosition(b);
    (void)set_VertexPosition(a, pb, false, false, false, 0xffff);
    (void)set_VertexPosition(b, pa, false, false, false, 0xffff);
    if (relative_allowed)
        return;
    // Measured from the origin now, from where it stands.
    sketch_vertex_dimensions* second = get_VertexDimensions(1);
    if (second != nullptr && (second->get_Relative() || second->get_ReferenceVertex() != -1)) {
        second->set_RelativeFlag(false);
        second->set_ReferenceVertex(-1);
        second->update_Values();
    }
}

// New segment i joins new vertices i and i + 1, the old vertices
// (mirror - i) and (mirror - i - 1): it runs where old segment
// (mirror - 1 - i) ran, the other way, with the same arc.
void sketch_feature::mirror_Segments(int mirror)
{
    const int n = count_;
    const std::vector<SPAposition> centres(centres_.begin(), centres_.begin() + n);
    const std::vector<SPAposition> mids(mid_points_.begin(), mid_points_.begin() + n);
    const std::vector<double> radii(radii_.begin(), radii_.begin() + n);
    for (int i = 0; i < n; ++i) {
        const auto from = static_cast<std::size_t>(wrapped(mirror - 1 - i, n));
        const auto to = static_cast<std::size_t>(i);
        centres_[to] = centres[from];
        mid_points_[to] = mids[from];
        radii_[to] = radii[from];
    }
}
