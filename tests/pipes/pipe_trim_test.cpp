#include "pipe_test_document.h"

#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/trim/pipe_trim.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace pipes {
namespace {

// A round tube wall from `from` to `to`, outer radius r, wall t, held by
// the first segment of a new pipe of thicken side `side`.
pipe* tube_pipe(const SPAposition& from, const SPAposition& to, double r, double t, int side)
{
    BODY* outer = nullptr;
    BODY* bore = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r, r, r, nullptr, outer).ok());
    EXPECT_TRUE(api_solid_cylinder_cone(from, to, r - t, r - t, r - t, nullptr, bore).ok());
    EXPECT_TRUE(api_subtract(bore, outer).ok());
    pipe* made = nullptr;
    EXPECT_TRUE(api_qvl_create_pipe(&made).ok());
    pipe_segment* segment = nullptr;
    EXPECT_TRUE(api_qvl_create_pipe_segment(made, outer, &segment).ok());
    made->set_Thickness(t);
    made->set_ThickenSide(side);
    made->set_Flag(true);
    pipe_document_neighbour().add_to_active_part(made);
    made->on_created(1);
    return made;
}

double volume_of(BODY* body)
{
    double v = 0.0;
    EXPECT_TRUE(api_body_volume(body, v).ok());
    return v;
}

double area_of(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 1e-12, area, accuracy).ok());
    return area;
}

int lumps_of(BODY* body)
{
    ENTITY_LIST lumps;
    EXPECT_TRUE(api_get_lumps(body, lumps).ok());
    return lumps.iteration_count();
}

// The source cut by a copy of the cutter, alone: keep_inside keeps what
// lies within the cutter's wall, else what lies outside it.
BODY* cut_alone(pipe* source, pipe* cutter, bool keep_inside)
{
    BODY* blank = nullptr;
    BODY* tool = nullptr;
    EXPECT_TRUE(api_copy_body(trimmed_body_of(source), blank).ok());
    EXPECT_TRUE(api_copy_body(trimmed_body_of(cutter), tool).ok());
    EXPECT_TRUE((keep_inside ? api_intersect(tool, blank) : api_subtract(tool, blank)).ok());
    return blank;
}

struct TrimTest : ::testing::Test {
    pipes_test::RecordingPipeDocument document;
    // D 100, t 2, 300 long along x; crossed upright by D 60, t 2.
    pipe* source = tube_pipe(SPAposition(-150, 0, 0), SPAposition(150, 0, 0), 50, 2, thicken_sides::against_normal);
    pipe* cutter = tube_pipe(SPAposition(0, 0, -100), SPAposition(0, 0, 100), 30, 2, thicken_sides::along_normal);
};

TEST_F(TrimTest, AFaceOfASegmentBodyFindsItsSegmentAndPipe)
{
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(trimmed_body_of(source), faces).ok());
    ASSERT_GT(faces.count(), 0);
    EXPECT_EQ(find_pipe_segment_of(faces[0]), source->get_FirstSegment());
    EXPECT_EQ(find_pipe_of(faces[0]), source);
    EXPECT_EQ(find_pipe_of(trimmed_body_of(cutter)), cutter);
    BODY* loose = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), loose).ok());
    EXPECT_EQ(find_pipe_of(loose), nullptr);
    EXPECT_EQ(find_pipe_of(nullptr), nullptr);
    (void)api_del_entity(loose);
}

TEST_F(TrimTest, TheCrossedTubeFallsIntoClosedPiecesWhoseVolumesAddUp)
{
    const double source_volume = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * 300.0;
    ASSERT_NEAR(volume_of(trimmed_body_of(source)), source_volume, 1e-6 * source_volume);
    std::vector<pipe*> pieces;
    ASSERT_TRUE(trim_pipe_with_pipe(source, cutter, pieces));
    // The wall with two holes, the two patches inside the cutter's bore and
    // the two rings within its wall.
    ASSERT_EQ(pieces.size(), 5u);
    double total = 0.0;
    for (pipe* piece : pieces) {
        ASSERT_NE(trimmed_body_of(piece), nullptr);
        const double v = volume_of(trimmed_body_of(piece));
        EXPECT_GT(v, 0.0);  // closed: a sheet would enclose nothing
        total += v;
        EXPECT_EQ(piece->get_Thickness(), 2.0);
        EXPECT_EQ(piece->get_ThickenSide(), thicken_sides::against_normal);
        EXPECT_TRUE(piece->get_Flag());
        EXPECT_EQ(find_pipe_of(trimmed_body_of(piece)), piece);
    }
    EXPECT_NEAR(total, source_volume, 1e-6 * source_volume);
    // The source and the cutter are left to the caller.
    EXPECT_NEAR(volume_of(trimmed_body_of(source)), source_volume, 1e-6 * source_volume);
}

// The pieces outside the cutter's wall come first, then those within it,
// each group holding what a subtract, or an intersect, of copies of the two
// bodies holds, to the last digits.
TEST_F(TrimTest, ThePiecesHoldWhatASubtractAndAnIntersectOfCopiesHold)
{
    BODY* outside = cut_alone(source, cutter, false);
    BODY* inside = cut_alone(source, cutter, true);
    const int outside_lumps = lumps_of(outside);
    ASSERT_EQ(outside_lumps, 3);
    ASSERT_EQ(lumps_of(inside), 2);
    std::vector<pipe*> pieces;
    ASSERT_TRUE(trim_pipe_with_pipe(source, cutter, pieces));
    ASSERT_EQ(pieces.size(), 5u);
    double volumes[2] = {0.0, 0.0};
    double areas[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int group = static_cast<int>(i) < outside_lumps ? 0 : 1;
        volumes[group] += volume_of(trimmed_body_of(pieces[i]));
        areas[group] += area_of(trimmed_body_of(pieces[i]));
    }
    EXPECT_NEAR(volumes[0], volume_of(outside), 1e-9 * volume_of(outside));
    EXPECT_NEAR(volumes[1], volume_of(inside), 1e-9 * volume_of(inside));
    EXPECT_NEAR(areas[0], area_of(outside), 1e-9 * area_of(outside));
    EXPECT_NEAR(areas[1], area_of(inside), 1e-9 * area_of(inside));
    (void)api_del_entity(outside);
    (void)api_del_entity(inside);
}

TEST_F(TrimTest, ThePickRayChoosesThePieceItMeetsFirst)
{
    std::vector<pipe*> pieces;
    ASSERT_TRUE(trim_pipe_with_pipe(source, cutter, pieces));
    const SPAunit_vector down(0, 0, -1);
    pipe* wall = piece_hit_first(SPAposition(100, 0, 200), down, pieces);
    pipe* patch = piece_hit_first(SPAposition(0, 0, 200), down, pieces);
    pipe* ring = piece_hit_first(SPAposition(29, 0, 200), down, pieces);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(ring, nullptr);
    EXPECT_NE(wall, patch);
    EXPECT_NE(wall, ring);
    EXPECT_NE(patch, ring);
    // The wall with its two holes is the big piece.
    const double hole_free = std::numbers::pi * (50.0 * 50.0 - 48.0 * 48.0) * 300.0;
    EXPECT_GT(volume_of(trimmed_body_of(wall)), 0.9 * hole_free);
    EXPECT_EQ(piece_hit_first(SPAposition(300, 300, 200), down, pieces), nullptr);
}

// Faces, not crossings: the outer and the bore face are each met twice.
TEST_F(TrimTest, RayHitsCountTheWallFacesCrossed)
{
    const SPAunit_vector down(0, 0, -1);
    EXPECT_EQ(count_ray_hits(SPAposition(100, 0, 200), down, trimmed_body_of(source)), 2);
    EXPECT_EQ(count_ray_hits(SPAposition(100, 200, 200), down, trimmed_body_of(source)), 0);
    EXPECT_EQ(count_ray_hits(SPAposition(100, 0, 200), down, nullptr), 0);
}

TEST_F(TrimTest, NoCutWithoutTwoPiecesOrWithoutBodies)
{
    std::vector<pipe*> pieces;
    pipe* apart = tube_pipe(SPAposition(500, 0, 0), SPAposition(600, 0, 0), 20, 2, thicken_sides::along_normal);
    EXPECT_FALSE(trim_pipe_with_pipe(source, apart, pieces));
    EXPECT_TRUE(pieces.empty());
    pipe* empty = nullptr;
    ASSERT_TRUE(api_qvl_create_pipe(&empty).ok());
    EXPECT_FALSE(trim_pipe_with_pipe(empty, cutter, pieces));
    EXPECT_FALSE(trim_pipe_with_pipe(source, source, pieces));
    EXPECT_FALSE(trim_pipe_with_pipe(nullptr, cutter, pieces));
    EXPECT_TRUE(pieces.empty());
    empty->erase();
}

}  // namespace
}  // namespace pipes
