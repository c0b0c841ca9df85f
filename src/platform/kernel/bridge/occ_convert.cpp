/*
 * Translates values between the kernel and the engine by copying coordinates, and turns an engine
 * report into one line of text. Frames and transforms need more than copying: a frame's x
 * direction is first made perpendicular to its axis, and a matrix is transposed with its scale
 * multiplied in. Shapes travel as untyped shared pointers, which occ_hold makes and the occ_native
 * overloads cast back.
 */
#include "platform/kernel/bridge/occ_convert.h"

#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/math/tolerances.h"

#include <Message_Alert.hxx>
#include <Message_Report.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <Message_ListOfAlert.hxx>

#include <cstring>
#include <utility>
#include <vector>

gp_Pnt occ_point(const SPAposition& p) { return gp_Pnt(p.x(), p.y(), p.z()); }
gp_Vec occ_vector(const SPAvector& v) { return gp_Vec(v.x(), v.y(), v.z()); }
// gp_Dir normalises its input, so the length of v is lost, and it raises an engine exception for a
// zero vector.
gp_Dir occ_direction(const SPAvector& v) { return gp_Dir(v.x(), v.y(), v.z()); }

SPAposition kernel_position(const gp_Pnt& p) { return SPAposition(p.X(), p.Y(), p.Z()); }
SPAvector kernel_vector(const gp_Vec& v) { return SPAvector(v.X(), v.Y(), v.Z()); }
SPAvector kernel_vector(const gp_Dir& d) { return SPAvector(d.X(), d.Y(), d.Z()); }
SPAunit_vector kernel_direction(const gp_Dir& d) { return SPAunit_vector(d.X(), d.Y(), d.Z()); }

gp_Ax3 occ_frame(const SPAposition& origin, const SPAvector& axis, const SPAvector& x_hint)
{
    const SPAunit_vector z = normalise(axis);
    // Subtracts the hint's component along z: with axis (0,0,2) and hint (3,0,4), z is (0,0,1),
    // the dot product 4 and in_plane (3,0,0). Its length does not matter, as occ_direction
    // normalises it.
    SPAvector in_plane = x_hint - (x_hint % z) * z;
    if (in_plane.len() < SPAresnor)
        in_plane = perpendicular_direction(z);
    return gp_Ax3(occ_point(origin), occ_direction(z), occ_direction(in_plane));
}

gp_Trsf occ_transform(const SPAtransf& t)
{
    const SPAmatrix m = t.affine();
    const SPAvector d = t.translation();
    const double s = t.scaling();
    gp_Trsf out;
    // SetValues takes its coefficients row by row, so reading element(column, row) transposes the
    // matrix. The translation is not scaled: with no rotation, scale 2 and translation (5,0,0),
    // the point (1,0,0) goes to (7,0,0).
    out.SetValues(m.element(0, 0) * s, m.element(1, 0) * s, m.element(2, 0) * s, d.x(), m.element(0, 1) * s,
                  m.element(1, 1) * s, m.element(2, 1) * s, d.y(), m.element(0, 2) * s, m.element(1, 2) * s,
                  m.element(2, 2) * s, d.z());
    return out;
}

// The cast is unchecked: s must not be empty, and the reference is good only while something still
// holds the shape.
const TopoDS_Shape& occ_native(const occ_shape& s) { return *static_cast<const TopoDS_Shape*>(s.native()); }
const TopoDS_Shape& occ_native(const std::shared_ptr<const void>& held)
{
    return *static_cast<const TopoDS_Shape*>(held.get());
}
// Copies only the light TopoDS_Shape; the geometry beneath stays shared. The shared pointer
// remembers the real type, so it destroys the shape properly even through void.
std::shared_ptr<const void> occ_hold(const TopoDS_Shape& s) { return std::make_shared<const TopoDS_Shape>(s); }

namespace {

// The engine's alert kinds that users meet, in the kernel's words. Kinds
// not listed read as the general sentence.
const std::pair<const char*, const char*> alert_words[] = {
    {"BOPAlgo_AlertBOPNotAllowed", "the operation does not apply to bodies of these kinds (a solid and a sheet?)"},
    {"BOPAlgo_AlertTooFewArguments", "an operand is missing"},
    {"BOPAlgo_AlertNullInputShapes", "an operand is empty"},
    {"BOPAlgo_AlertEmptyShape", "an operand is empty"},
    {"BOPAlgo_AlertIntersectionFailed", "the bodies could not be intersected"},
    {"BOPAlgo_AlertIntersectionOfPairOfShapesFailed", "two faces could not be intersected"},
    {"BOPAlgo_AlertBuilderFailed", "the result could not be built"},
    {"BOPAlgo_AlertSolidBuilderFailed", "the result's solids could not be built"},
    {"BOPAlgo_AlertPostTreatFF", "the curves where the faces meet could not be joined"},
    {"BOPAlgo_AlertSelfInterferingShape", "an operand intersects itself"},
    {"BOPAlgo_AlertAcquiredSelfIntersection", "the result would intersect itself"},
    {"BOPAlgo_AlertTooSmallEdge", "the bodies meet in edges too short to build"},
    {"BOPAlgo_AlertNotSplittableEdge", "the bodies meet in edges too short to build"},
    {"BOPAlgo_AlertBadPositioning", "the bodies meet in edges too short to build"},
    {"BOPAlgo_AlertBuildingPCurveFailed", "an edge could not be placed on its face"},
    {"BOPAlgo_AlertUnsupportedType", "an operand holds a kind of shape the operation does not take"},
    {"BOPAlgo_AlertUserBreak", "the operation was interrupted"},
};

const char* words_for(const char* alert)
{
    for (const auto& [name, words] : alert_words)
        if (std::strcmp(name, alert) == 0)
            return words;
    return "the engine could not compute the result";
}

}  // namespace

void cannot_convert(const std::string& what) { sys_error(KERN_NOT_AVAILABLE, "cannot convert: " + what); }

std::string engine_errors_in_words(const Handle(Message_Report) & report)
{
    std::vector<std::string> sentences;
    // Only alerts of failure gravity are read, so warnings never reach the text.
    if (!report.IsNull())
        for (const Handle(Message_Alert) & alert : report->GetAlerts(Message_Fail)) {
            const std::string s = words_for(alert->DynamicType()->Name());
            bool seen = false;
            // Duplicates are judged by sentence, not alert kind, because several kinds share one:
            // AlertTooSmallEdge and AlertBadPositioning together give a single sentence.
            for (const std::string& t : sentences)
                seen = seen || t == s;
            if (!seen)
                sentences.push_back(s);
        }
    // Reached for a null report or one without failures; an unlisted failure gets the general
    // sentence from words_for instead.
    if (sentences.empty())
        return "the engine gave no reason";
    std::string text = sentences.front();
    for (std::size_t i = 1; i < sentences.size(); ++i)
        text += "; " + sentences[i];
    return text;
}
