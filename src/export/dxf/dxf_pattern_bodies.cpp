/*
 * Turns the planar faces of flat-pattern bodies into DXF lines, arcs and circles, and gathers the
 * box, bend lines and radius lines that go with them. Collect fills the collection without
 * drawing; the geometry functions walk from body to face to loop. A loop either goes to the punch
 * records as a recognised hole or is converted to temporary edges, which are written through the
 * drawing's writer and then deleted. Written edges also join drawing.elements for the dimensions.
 * The drawing's transform must be set before geometry is written, because every coordinate passes
 * through it.
 */
#include "export/dxf/dxf_pattern_bodies.h"

#include "export/contours_geo/export_contour.h"
#include "export/contours_geo/punch_record_sets.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/number_text.h"
#include "export/contours/face_contours.h"
#include "unfold/geometry/ge_kernel.h"

#include <cmath>

namespace export_dxf {

namespace {

// Degrees counter-clockwise from +X about +Z, 0..360.
double xy_degrees(const SPAvector& v)
{
    // atan2 gives -180 to 180, so the lower half plane is shifted: the vector (0, -1) gives -90
    // and becomes 270.
    double a = services::rad_to_deg(std::atan2(v.y(), v.x()));
    if (a < 0)
        a += 360.0;
    return a;
}

// The two names are references into the writer's settings, so a style must not outlive them. low
// and high count only when inner is true.
struct LoopStyle {
    int colour;
    const std::string& line_type;
    const std::string& layer;
    bool inner;
    SPAposition low, high;
};

// Returns the DXF text and lists one element for each edge written. A curve that is neither
// straight nor elliptic is left out of both, so the contour conversion has to come first.
std::string write_edges(DxfFlatPatternDrawing& drawing, const ENTITY_LIST& edges, const LoopStyle& style)
{
    DxfR12Writer& w = drawing.writer;
    const SPAunit_vector plus_z(0, 0, 1);
    std::string out;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        const auto* edge = static_cast<const EDGE*>(e);
        const SPAposition start = edge->start_pos();
        const SPAposition end = edge->end_pos();
        DrawnElement element{start, end, SPAposition(0, 0, 0), "LINE", style.inner, style.low, style.high};
        const CURVE* curve = edge->geometry();
        if (curve != nullptr && is_STRAIGHT(curve)) {
            out += w.WriteDxfLine(start, end, style.colour, style.line_type, style.layer);
        } else if (curve != nullptr && is_ELLIPSE(curve)) {
            const auto* ellipse = static_cast<const ELLIPSE*>(curve);
            const SPAposition centre = ellipse->centre();
            // The major axis length serves as the radius, which fits circular curves only.
            const double radius = ellipse->major_axis().len();
            element.centre = centre;
            // An edge that closes on itself is a full circle. Its element takes the centre for
            // both end points, so dimensions go to the centre and not to the point where the edge
            // happens to start.
            if (is_equal(start, end)) {
                out += w.WriteDxfCircle(centre, radius, plus_z, style.colour, style.line_type, style.layer);
                element.start = element.end = centre;
                element.kind = "CIRCLE";
            } else {
                double a0 = xy_degrees(start - centre);
                double a1 = xy_degrees(end - centre);
                // The normal gives the curve's turning direction; a reversed edge runs against its
                // curve, so the normal is flipped.
                SPAunit_vector normal = ellipse->normal();
                if (edge->sense() == REVERSED)
                    normal = SPAunit_vector(-normal.x(), -normal.y(), -normal.z());
                // The arc is written about +Z, so a clockwise one swaps its ends. Clockwise from
                // (1, 0) to (0, 1) about the origin, the angles 0 and 90 become 90 and 0, the same
                // 270-degree sweep; unswapped, the other 90 degrees would be drawn.
                if (normal.z() < 0) {
                    std::swap(a0, a1);
                    std::swap(element.start, element.end);
                }
                out += w.WriteDxfArc(centre, radius, a0, a1, plus_z, style.colour, style.line_type, style.layer);
                element.kind = "ARC";
            }
        } else {
            continue;
        }
        drawing.elements.push_back(element);
    }
    return out;
}

// A hole of a punch shape goes to the punch records instead of the
// contours: a hole a punch record covers is that punch; any other is
// numbered and listed as a punch of its own. True when the loop was taken.
bool take_recognised_hole(DxfFlatPatternDrawing& drawing, const ENTITY_LIST& loop)
{
    if (drawing.punches == nullptr)
        return false;
    GeLoopShape shape;
    // The tolerance has to be set before Classify runs. Without options, or with a value of 0, the
    // shape keeps its own.
    const double arc_tolerance =
        COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetSplineArcTolerance() : 0.0;
    if (arc_tolerance > 0.0)
        shape.SetTolerance(arc_tolerance);
    // Classify works on a copy, so the caller's loop is intact when the hole is refused and must
    // be drawn.
    ENTITY_LIST edges = loop;
    // The range test relies on the order of the shape constants from round to polygon.
    if (!shape.Classify(edges, SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), drawing.m_trfDrawing) ||
        shape.shape < ge_shape_round || shape.shape > ge_shape_polygon)
        return false;
    // Only an unmatched hole is added; adding a matched one too would list the same punch twice.
    if (!drawing.punches->MatchRecognisedHole(shape))
        drawing.punches->AddRecognisedHole(std::make_unique<GeLoopShape>(shape));
    return true;
}

// Deletes the kernel entities themselves, so the list must hold edges the caller owns. Clearing it
// leaves no dangling pointers behind.
void delete_edges(ENTITY_LIST& edges)
{
    for (ENTITY* e : edges)
        api_del_entity(e);
    edges.clear();
}

}  // namespace

double connection_tolerance()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetUnfolder().GetToleranceToConection() : 0.001;
}

std::string WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing, BODY* body)
{
    const ExportDxfSettings& s = drawing.writer.settings;
    std::string out;
    // Both flags are needed to suppress the contours; "Bounding box only" has no effect while the
    // box itself is off.
    if ((s.m_blnIncludeBoundingBox && s.m_blnBoundingBoxOnly) || body == nullptr)
        return out;
    ENTITY_LIST faces;
    if (!api_get_faces(body, faces).ok())
        return out;
    // Positions are multiplied from the left, so the body's own transform applies first and the
    // drawing's second.
    const SPAtransf T = ge_kernel::get_owner_transform(body) * drawing.m_trfDrawing;
    for (ENTITY* f : faces) {
        auto* face = static_cast<FACE*>(f);
        if (face->geometry() == nullptr || !is_PLANE(face->geometry()))
            continue;
        std::vector<ENTITY_LIST> loops;
        collect_face_contours(face, loops);
        for (std::size_t i = 0; i < loops.size(); ++i) {
            // Relies on collect_face_contours putting the outer loop first.
            const bool inner = i > 0;
            if (inner && take_recognised_hole(drawing, loops[i]))
                continue;
            // The style starts as not inner even for a hole: the flag promises a valid box, so it
            // is raised only once the box is found. Colour, line type and layer follow the loop's
            // position regardless.
            LoopStyle style{inner ? s.m_intInnerContourColor : s.m_intContourColor,
                            inner ? s.m_strInnerContourLineType : s.m_strContourLineType,
                            inner ? s.m_strInnerContourLayer : s.m_strContourLayer,
                            false,
                            {},
                            {}};
            if (inner && get_edges_box(loops[i], style.low, style.high)) {
                style.inner = true;
                style.low = style.low * drawing.m_trfDrawing;
                style.high = style.high * drawing.m_trfDrawing;
            }
            // The converted edges are temporary and already in drawing coordinates. They are
            // deleted after writing, or they would pile up in the kernel with every loop.
            ENTITY_LIST contour =
                BuildExportContour(loops[i], T, s.m_intEllipseArcs, s.m_intSplineConversion, s.m_intSplineControlPoints,
                                   s.m_dblSplineTolerance, s.m_dblMaxArcRadius);
            out += write_edges(drawing, contour, style);
            delete_edges(contour);
        }
    }
    return out;
}

bool BodiesPatternSource::Collect(const ExportDxfSettings& s, DxfPatternCollection& c, std::string& why)
{
    if (bodies_.empty()) {
        why = "There is no flat pattern to export.";
        return false;
    }
    c.thickness = thickness_;
    // The box starts inside out, so the first body replaces both corners. Bodies spanning x 0 to
    // 100 and 120 to 200 give 0 to 200.
    c.low = SPAposition(1e12, 1e12, 0);
    c.high = SPAposition(-1e12, -1e12, 0);
    for (BODY* body : bodies_) {
        const SPAtransf t = ge_kernel::get_owner_transform(body);
        const SPAbox box = get_body_box(body, &t);
        c.low = SPAposition(std::min(c.low.x(), box.low().x()), std::min(c.low.y(), box.low().y()), 0);
        c.high = SPAposition(std::max(c.high.x(), box.high().x()), std::max(c.high.y(), box.high().y()), 0);
    }
    SPAvector x_axis(1, 0, 0), y_axis(0, 1, 0);
    const bool single = bodies_.size() == 1;
    // A single body gets a box along its own axes: turned by 30 degrees, its x axis is about
    // (0.866, 0.5, 0). Several bodies share no such direction and get a box along the global axes.
    // c.low and c.high follow the global axes in both cases.
    if (single) {
        const SPAtransf t = ge_kernel::get_owner_transform(bodies_.front());
        x_axis = SPAvector(SPAunit_vector(SPAvector(1, 0, 0) * t));
        y_axis = SPAvector(SPAunit_vector(SPAvector(0, 1, 0) * t));
        // Measured without the transform, since box_corners gets the turned axes and the origin
        // separately.
        const SPAbox own = get_body_box(bodies_.front(), nullptr);
        const SPAposition origin = SPAposition(0, 0, 0) * t;
        c.corners = box_corners(SPAposition(own.low().x(), own.low().y(), 0),
                                SPAposition(own.high().x(), own.high().y(), 0), origin, x_axis, y_axis);
    } else {
        c.corners = box_corners(c.low, c.high, SPAposition(0, 0, 0), x_axis, y_axis);
    }
    c.box_x_axis = x_axis;
    const bool extend = s.m_blnIncludeBoundingBox && s.m_blnExtendBendLines;
    const BendLineTolerances tolerances = BendLineTolerances::from_registry();
    // The order matters: merging yields orientation_ok, which extending needs, and the radius
    // lines further down are collected against the finished table.
    c.bend_lines = CollectBendLineTable(s.m_blnIncludeBendLines, bend_lines_, thickness_, s.m_blnInternalAngle);
    c.orientation_ok = MergeCoaxialBendLines(c.bend_lines, x_axis, extend, single, tolerances);
    if (extend)
        ExtendBendLinesToBoundingBox(c.bend_lines, c.corners, x_axis, c.orientation_ok, tolerances);
    // Lines drawn across the whole box stand for the bend zones themselves.
    const bool box_only_lines = s.m_blnIncludeBoundingBox && s.m_blnBoundingBoxOnly && s.m_blnExtendBendLines &&
                                !c.bend_lines.lines.empty() && c.orientation_ok;
    if (s.m_blnIncludeRadiusLines && !box_only_lines)
        c.radius_lines = CollectRadiusLines(radius_line_candidates_, c.bend_lines, connection_tolerance(),
                                            copy_zone_borders(bend_lines_, thickness_));
    return true;
}

std::string BodiesPatternSource::WriteFlatPatternGeometry(DxfFlatPatternDrawing& drawing)
{
    std::string out;
    // The qualifier is needed because the member of the same name hides the free function.
    for (BODY* body : bodies_)
        out += export_dxf::WriteFlatPatternGeometry(drawing, body);
    return out;
}

}  // namespace export_dxf
