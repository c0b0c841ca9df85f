// The parameter stretch spline faces cover, on ruled sheets made by the
// kernel and split along known parameter lines.

#include "modeling_test_support.h"

#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/modeling/skinning.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/modeling/slicing.h"
#include "platform/kernel/queries/face_param_range.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

// Fits one spline edge through the points and wraps it as a wire body. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value; after a failure the test runs
// on, possibly with a null wire.
BODY* wire_through(const std::vector<SPAposition>& pts, bool periodic)
{
    EDGE* edges[1] = {};
    EXPECT_TRUE(
        api_curve_spline(static_cast<int>(pts.size()), pts.data(), nullptr, nullptr, edges[0], true, periodic).ok());
    BODY* wire = nullptr;
    EXPECT_TRUE(api_make_ewire(1, edges, wire).ok());
    return wire;
}

// A sheet ruled between two copies of a curve, 10 apart in z.
BODY* ruled_sheet(const std::vector<SPAposition>& pts, bool periodic)
{
    std::vector<SPAposition> raised = pts;
    for (SPAposition& p : raised)
        p = p + SPAvector(0, 0, 10);
    BODY* wires[] = {wire_through(pts, periodic), wire_through(raised, periodic)};
    BODY* sheet = nullptr;
    EXPECT_TRUE(api_skin_wires(2, wires, sheet, false, false, false, false, false, false).ok());
    // The wires were needed only for skinning; callers get the sheet alone and delete just that.
    api_del_entity(wires[0]);
    api_del_entity(wires[1]);
    return sheet;
}

// The cast relies on api_get_faces listing nothing but faces. The vector is a snapshot, so the
// tests collect it again after each split.
std::vector<FACE*> faces_of(BODY* body)
{
    ENTITY_LIST list;
    EXPECT_TRUE(api_get_faces(body, list).ok());
    std::vector<FACE*> faces;
    for (ENTITY* e : list)
        faces.push_back(static_cast<FACE*>(e));
    return faces;
}

// The y values swing to both sides of zero, so the ruled sheet is curved rather than plane.
const std::vector<SPAposition> wave{{0, 0, 0}, {3, 1, 0}, {6, -1, 0}, {10, 0, 0}};

TEST(SplineFaceParamRange, WholeSheetCoversItsSurface)
{
    BODY* sheet = ruled_sheet(wave, false);
    FACE* face = faces_of(sheet).front();
    ASSERT_TRUE(is_SPLINE(face->geometry()));
    const surface& s = face->geometry()->equation();
    FaceParamRange range;
    ASSERT_TRUE(get_spline_face_param_range(face, range));
    EXPECT_NEAR(range.u_start, s.param_range_u().start_pt(), 1e-7);
    EXPECT_NEAR(range.u_end, s.param_range_u().end_pt(), 1e-7);
    EXPECT_NEAR(range.v_start, s.param_range_v().start_pt(), 1e-7);
    EXPECT_NEAR(range.v_length, s.param_range_v().length(), 1e-7);
    api_del_entity(sheet);
}

TEST(SplineFaceParamRange, FacesOfACutCoverTheirOwnStretch)
{
    BODY* sheet = ruled_sheet(wave, false);
    FACE* face = faces_of(sheet).front();
    const surface& whole = face->geometry()->equation();
    // Cut across at a third of the surface's u range and of its v range.
    const SPAinterval ur = whole.param_range_u();
    // Both intervals are held by value before the split, and the later checks compare with them
    // rather than reading the surface again.
    const SPAinterval vr = whole.param_range_v();
    // A third, not the middle, gives pieces of unequal length (1/3 and 2/3 of the range), so
    // mixing up the two sides cannot pass unnoticed.
    const double u_cut = ur.start_pt() + ur.length() / 3;
    const double v_cut = vr.start_pt() + vr.length() / 3;
    ASSERT_TRUE(api_split_face(face, true, false, u_cut).ok());
    const std::vector<FACE*> cut_faces = faces_of(sheet);
    ASSERT_EQ(cut_faces.size(), 2u);
    double covered = 0;
    for (FACE* cut_face : cut_faces) {
        FaceParamRange range;
        ASSERT_TRUE(get_spline_face_param_range(cut_face, range));
        // Each cut_face runs from one end of the range to the cut.
        const bool first = range.u_start < u_cut - 1e-6;
        // For the piece before the cut, u_end must be the cut and u_start the surface's start; for
        // the other, u_start must be the cut and u_end the surface's end.
        EXPECT_NEAR(first ? range.u_end : range.u_start, u_cut, 1e-6);
        EXPECT_NEAR(first ? range.u_start : range.u_end, first ? ur.start_pt() : ur.end_pt(), 1e-6);
        EXPECT_NEAR(range.u_length, range.u_end - range.u_start, 1e-12);
        EXPECT_NEAR(range.v_length, vr.length(), 1e-6);
        covered += range.u_length;
    }
    // Together with the end checks, the sum shows that the two pieces fill the u range without gap
    // or overlap.
    EXPECT_NEAR(covered, ur.length(), 1e-6);

    // Whichever piece is listed first will do, since both still span the full v range.
    FACE* lower = cut_faces.front();
    ASSERT_TRUE(api_split_face(lower, false, false, v_cut).ok());
    int narrowed = 0;
    for (FACE* cut_face : faces_of(sheet)) {
        FaceParamRange range;
        ASSERT_TRUE(get_spline_face_param_range(cut_face, range));
        if (std::fabs(range.v_length - vr.length()) > 1e-6) {
            ++narrowed;
            // One of the two new pieces ends at the v cut and the other starts there; list order
            // is not assumed, so either is accepted.
            EXPECT_TRUE(std::fabs(range.v_end - v_cut) < 1e-6 || std::fabs(range.v_start - v_cut) < 1e-6);
        }
    }
    // Of the three faces now in the sheet, the one not split the second time keeps its full v
    // length and is not counted.
    EXPECT_EQ(narrowed, 2);
    api_del_entity(sheet);
}

TEST(SplineFaceParamRange, OtherFacesAreLeftAlone)
{
    BODY* block = box({0, 0, 0}, {1, 1, 1});
    FaceParamRange range;
    // A marker value: the calls below, for a block's face and for null, must return false without
    // writing to the range.
    range.u_start = 42;
    EXPECT_FALSE(get_spline_face_param_range(faces_of(block).front(), range));
    EXPECT_FALSE(get_spline_face_param_range(nullptr, range));
    EXPECT_EQ(range.u_start, 42);
    api_del_entity(block);
}

}  // namespace
