// The databases of an unfold run: ids, bend numbering, ownership, and the
// flat-pattern record.

#include <gtest/gtest.h>

#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_line.h"

namespace {

// A curve that counts its destructions.
class CountedLine : public GeLine {
public:
    // Only a reference is kept, so the counter must outlive the curves that report to it.
    explicit CountedLine(int& destroyed) : destroyed_(destroyed) {}
    ~CountedLine() override { ++destroyed_; }

private:
    int& destroyed_;
};

std::unique_ptr<GeSurface> surface_with_id(int id)
{
    auto s = std::make_unique<GePlaneSurface>();
    // The id is set before the surface is handed over, so a case can start with repeated or unset
    // ids.
    s->m_id = id;
    return s;
}

std::unique_ptr<GePlaneSurface> plane(bool bending)
{
    auto p = std::make_unique<GePlaneSurface>();
    if (bending)
        p->SetBendingInformation(std::make_unique<GeBendingInformation>());
    return p;
}

TEST(GeDatabase, FindByIdTakesTheFirstMatch)
{
    GeDatabase db;
    EXPECT_EQ(db.FindById(3), nullptr);
    db.AddSurface(surface_with_id(1));
    db.AddSurface(surface_with_id(3));
    db.AddSurface(surface_with_id(3));
    // Two surfaces carry id 3, at indices 1 and 2, and the search must stop at the first. An index
    // of -1 or one past the end gives null.
    EXPECT_EQ(db.FindById(3), db.GetAt(1));
    EXPECT_EQ(db.GetAt(3), nullptr);
    EXPECT_EQ(db.GetAt(-1), nullptr);
}

TEST(GeDatabase, RenumberIdsFollowsTheListOrder)
{
    GeDatabase db;
    for (int id : {-1, 7, -1})
        db.AddSurface(surface_with_id(id));
    // Old ids do not matter: -1, 7 and -1 become 0, 1 and 2, which also removes the duplicate.
    db.RenumberIds();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db.GetAt(i)->m_id, i);
}

TEST(GeDatabase, NumberBendsCountsPlanesWithBendingInformation)
{
    GeDatabase db;
    auto first = plane(true);
    auto last = plane(true);
    // These pointers are taken before the planes are moved away. They stay valid because the
    // database takes over the same objects, and the numbers are read through them later.
    GeBendingInformation* a = first->GetBendingInformation();
    GeBendingInformation* b = last->GetBendingInformation();
    db.AddSurface(std::move(first));
    db.AddSurface(std::make_unique<GeSurface>());  // another kind of surface
    db.AddSurface(plane(false));
    db.AddSurface(std::move(last));
    // The result equals the length of the list, 4, though just two planes receive a number. Bend
    // numbers start at 1 and skip the surfaces in between without leaving a gap.
    EXPECT_EQ(db.NumberBends(), 4);
    EXPECT_EQ(a->bend_number, 1);
    EXPECT_EQ(b->bend_number, 2);
}

TEST(GeDatabase, DestroyingItFreesEveryLoopAndCurve)
{
    services::ScopedTestProfile profile;
    int destroyed = 0;
    {
        // The inner block ends the database's life before the counter is read. Two surfaces with
        // two loops of three curves make 12, so a leak gives less and a double delete more.
        GeDatabase db;
        for (int s = 0; s < 2; ++s) {
            auto p = plane(false);
            for (int l = 0; l < 2; ++l) {
                auto loop = std::make_unique<GeBoundedCurve>();
                for (int c = 0; c < 3; ++c)
                    loop->AddCurve(std::make_unique<CountedLine>(destroyed));
                p->AddLoop(std::move(loop));
            }
            EXPECT_EQ(p->GetLoop(0)->GetSurfaceType(), 0);
            db.AddSurface(std::move(p));
        }
    }
    EXPECT_EQ(destroyed, 12);
}

TEST(GeSurface, LoopsOfAnUnknownKindAreKeptWithAWarning)
{
    services::ScopedTestProfile profile;
    // The recorder has to exist before AddLoop runs, or the warning would not be caught.
    services::ScopedMessageRecorder messages;
    GeSurface s;
    s.AddLoop(std::make_unique<GeBoundedCurve>());
    EXPECT_EQ(s.GetLoopCount(), 1);
    EXPECT_EQ(s.GetLoop(0)->GetSurfaceType(), -1);
    ASSERT_EQ(messages->message_boxes().size(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Wrong Surface Type!");
    // With no loops the count is 0 and the corner keeps its preset value, so callers must check
    // the count before they use the box.
    GePoint4 lo(5, 5, 5), hi(6, 6, 6);
    EXPECT_EQ(GeSurface().GetLoopsBoundingBox(lo, hi), 0);
    EXPECT_EQ(lo.x, 5.0);
}

TEST(GeFlatPattern, StartsEmpty)
{
    const GeFlatPattern fp;
    EXPECT_EQ(fp.m_sheet_thickness, 0.0);
    EXPECT_FALSE(fp.m_plane.HasBendingInformation());
    // A normal of length zero has no direction, so the plane must be set before anything is
    // measured against it.
    EXPECT_EQ(fp.m_plane.GetNormal().Length(), 0.0);
    EXPECT_TRUE(fp.m_objects.empty());
}

}  // namespace

namespace {

TEST(GeSurfacePoint, ClonesCopyEverythingAndTransformsFlatten)
{
    GeSurfacePoint p;
    p.values[0] = 3;
    p.values[4] = -7;
    p.point = {1, 2, 3, 1};
    const auto copy = p.Clone();
    EXPECT_EQ(copy->values[4], -7);
    EXPECT_EQ(copy->point.w, 1.0);
    GeMatrix4 up;
    up.SetTranslation({0, 0, 4});
    // The shift alone would take z from 3 to 7. With the flag set, z ends at 0 and w is cleared
    // too.
    copy->Transform(up, true);
    EXPECT_EQ(copy->point.z, 0.0);
    EXPECT_EQ(copy->point.w, 0.0);
    GeSurface s;
    // Points go in at the front, so the list reads in reverse order of adding.
    s.AddSurfacePoint(p.Clone());
    s.AddSurfacePoint(std::make_unique<GeSurfacePoint>());
    ASSERT_EQ(s.GetSurfacePointCount(), 2);
    EXPECT_EQ(s.GetSurfacePoint(1)->values[0], 3);  // added first, now second
    EXPECT_EQ(s.GetSurfacePoint(2), nullptr);
}

}  // namespace
