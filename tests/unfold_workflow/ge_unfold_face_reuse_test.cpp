// A face record that has analysed a surface's face and is then given
// another face keeps nothing of the old face's bend lines: re-analysed, it
// answers every bend line question as a fresh record given that face.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/ge_unfold_face.h"

using unfold_workflow::GeUnfoldFace;
using unfold_workflow::SnapKind;

namespace {

// Everything a record tells about its bend lines.
struct BendLineAnswers {
    bool valid = false;
    GePointArray starts, ends, directions;
    std::vector<double> angles;
    std::vector<unsigned char> flips, real, marks;
    bool has_real = false, has_marks = false;
    GeVector3 reference;
};

BendLineAnswers answers_of(GeUnfoldFace& record)
{
    BendLineAnswers a;
    a.valid = record.HasBendLines();
    record.GetBendLines(a.starts, a.ends, a.angles, a.flips);
    a.directions = record.GetBendLineDirections();
    a.has_real = record.GetBendLineRealFlags(a.real);
    a.has_marks = record.GetBendLineMarks(a.marks);
    a.reference = record.GetReferenceDirection();
    return a;
}

void expect_same_points(const GePointArray& a, const GePointArray& b, const char* what)
{
    ASSERT_EQ(a.GetSize(), b.GetSize()) << what;
    for (int i = 0; i < a.GetSize(); ++i)
        EXPECT_LT(a[i].DistanceTo(b[i]), 1e-12) << what << " " << i;
}

void expect_same_answers(const BendLineAnswers& reused, const BendLineAnswers& fresh)
{
    EXPECT_EQ(reused.valid, fresh.valid);
    expect_same_points(reused.starts, fresh.starts, "starts");
    expect_same_points(reused.ends, fresh.ends, "ends");
    expect_same_points(reused.directions, fresh.directions, "directions");
    EXPECT_EQ(reused.angles, fresh.angles);
    EXPECT_EQ(reused.flips, fresh.flips);
    EXPECT_EQ(reused.has_real, fresh.has_real);
    EXPECT_EQ(reused.real, fresh.real);
    EXPECT_EQ(reused.has_marks, fresh.has_marks);
    EXPECT_EQ(reused.marks, fresh.marks);
    EXPECT_EQ(reused.reference, fresh.reference);
}

FACE* first_face(BODY* body)
{
    ENTITY_LIST faces;
    api_get_faces(body, faces);
    return faces.count() > 0 ? static_cast<FACE*>(faces[0]) : nullptr;
}

}  // namespace

TEST(GeUnfoldFaceReuse, AnotherFaceStartsWithoutTheOldBendLines)
{
    const SheetPart part = make_sheet_part(bent_plate_shape());
    ASSERT_NE(part.body, nullptr);
    FACE* bend = face_at(part.body, part.left_skin_probes[1]);
    FACE* plate = face_at(part.body, part.left_skin_probes[0]);
    ASSERT_NE(bend, nullptr);
    ASSERT_NE(plate, nullptr);
    std::unique_ptr<GeSurface> surface;
    ASSERT_TRUE(CreateGeSurfaceFromFace(bend, surface, false));
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere(SPAposition(0, 0, 50), 5.0, ball).ok());
    FACE* sphere = first_face(ball);
    ASSERT_NE(sphere, nullptr);

    // The sphere is no face the analysis develops: it leaves its record's
    // bend lines as it finds them. The plate's flat face is analysed afresh.
    struct Case {
        const char* name;
        FACE* next;
    };
    for (const Case& c : {Case{"sphere", sphere}, Case{"plate", plate}}) {
        SCOPED_TRACE(c.name);
        GeUnfoldFace reused;
        reused.SetSurface(surface.get(), SnapKind::snap_on_face, 4, 2, 24);
        ASSERT_TRUE(reused.HasBendLines());
        ASSERT_GT(reused.GetBendLineDirections().GetSize(), 1);

        reused.SetFace(c.next, true);
        reused.Reanalyse();
        GeUnfoldFace fresh;
        fresh.SetFace(c.next, true);
        fresh.Reanalyse();
        expect_same_answers(answers_of(reused), answers_of(fresh));
    }
}
