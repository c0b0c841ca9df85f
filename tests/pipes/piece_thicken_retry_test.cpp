// The second try at thickening a piece of a cut sheet, driven by a
// thickener that refuses where the test says, the kernel doing the rest.

#include "pipe_test_document.h"
#include "pipes/builder_frame.h"
#include "pipes/piece_thicken_retry.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using pipes_test::RecordingPipeDocument;

constexpr double tube_radius = 50.0;
constexpr double tube_height = 200.0;
constexpr double wall = 2.0;

const SPAunit_vector retry_x(1, 0, 0);
const SPAunit_vector retry_y(0, 1, 0);

// The tube of diameter 100 between z = 0 and z = 200 cut along two rulings
// into halves; skinned downwards its face normals turn the other way.
BODY* halved_tube(bool downwards)
{
    const SPAtransf bottom = coordinate_transf(SPAposition(0, 0, 0), retry_x, retry_y);
    const SPAtransf top = coordinate_transf(SPAposition(0, 0, tube_height), retry_x, retry_y);
    BODY* tube = downwards
                     ? pipes::skin_between_circles(top, bottom, 2.0 * tube_radius, 2.0 * tube_radius, 0.0, false)
                     : pipes::skin_between_circles(bottom, top, 2.0 * tube_radius, 2.0 * tube_radius, 0.0, false);
    EXPECT_NE(tube, nullptr);
    EXPECT_TRUE(pipes::split_face_along_ruling(tube, SPAposition(-tube_radius, 0, 100)));
    EXPECT_EQ(pipes::face_count(tube), 2);
    return tube;
}

// The side that grows the wall from the tube towards its axis.
int side_growing_to_axis(BODY* tube)
{
    return pipes::first_face_normal_points_outward(tube, SPAposition(0, 0, 0), SPAposition(0, 0, tube_height))
               ? pipes::thicken_sides::against_normal
               : pipes::thicken_sides::along_normal;
}

// Refuses every thickening to `refused_side`, as the kernel refuses one it
// cannot offset; the rest go to the kernel.
struct RefusingThickener {
    int refused_side = 0;
    std::vector<int> sides_asked;

    outcome operator()(BODY* sheet, double t, int side)
    {
        sides_asked.push_back(side);
        if (side == refused_side)
            return outcome(KERN_BAD_ARGUMENT);
        return pipes::thicken_sheet_outcome(sheet, t, side);
    }
};

struct RetryCase {
    const char* name;
    bool downwards;
};

// A piece refused from its sheet is thickened from the wall's other
// surface back towards the sheet: the wall still grows inwards from the
// tube, pi*(50^2 - 48^2)*200 = 123,150.43 in all (grown outwards it would
// hold 128,176.98 and reach radius 52), whichever way the normals point.
TEST(PieceThickenRetry, ARefusedPieceIsThickenedFromTheWallsOtherSurface)
{
    const double expected = std::numbers::pi * (tube_radius * tube_radius - (tube_radius - wall) * (tube_radius - wall)) *
                            tube_height;
    EXPECT_NEAR(expected, 123150.43, 0.01);
    std::vector<int> sides_seen;
    for (const RetryCase& c : {RetryCase{"upwards", false}, RetryCase{"downwards", true}}) {
        SCOPED_TRACE(c.name);
        RecordingPipeDocument document;
        RefusingThickener thickener;
        int side = 0;
        ASSERT_TRUE(pipes::run_pipe_build(
            [&](std::vector<pipes::pipe*>& pipes) {
                BODY* tube = halved_tube(c.downwards);
                side = side_growing_to_axis(tube);
                thickener.refused_side = side;
                pipes.push_back(pipes::wrap_sheet_pieces_into_pipe(tube, wall, side, true, [&](BODY*& piece) {
                    pipes::thicken_piece_or_retry_from_other_surface(piece, wall, side, std::ref(thickener));
                }));
            },
            [](const std::vector<pipes::pipe*>&) {}));
        sides_seen.push_back(side);
        const int back = side == pipes::thicken_sides::along_normal ? pipes::thicken_sides::against_normal
                                                                     : pipes::thicken_sides::along_normal;
        EXPECT_EQ(thickener.sides_asked, (std::vector<int>{side, back, side, back}));
        ASSERT_EQ(document.pipes().size(), 1u);
        const pipes::pipe* made = document.pipes()[0];
        EXPECT_EQ(made->get_ThickenSide(), side);
        double volume = 0.0;
        ASSERT_TRUE(api_body_volume(made->get_Body(), volume).ok());
        EXPECT_NEAR(volume, expected, 1e-6 * expected);
        const SPAbox box = get_body_box(made->get_Body());
        EXPECT_NEAR(box.high().x(), tube_radius, 1e-6);
        EXPECT_NEAR(box.low().x(), -tube_radius, 1e-6);
        EXPECT_NEAR(box.high().y(), tube_radius, 1e-6);
    }
    // Both ways the normals can point were met.
    ASSERT_EQ(sides_seen.size(), 2u);
    EXPECT_NE(sides_seen[0], sides_seen[1]);
}

std::string text_saved_from(const std::vector<ENTITY*>& entities)
{
    ENTITY_LIST model;
    for (ENTITY* e : entities)
        model.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(model, text).ok());
    return text;
}

// A piece refused both ways fails the build after another pipe was already
// made in it: both go, and the model there before saves to the same text.
TEST(PieceThickenRetry, APieceRefusedBothWaysTakesTheWholeBuildBack)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::run_pipe_build(
        [](std::vector<pipes::pipe*>& pipes) {
            pipes.push_back(pipes::wrap_sheet_into_pipe(halved_tube(false), wall, pipes::thicken_sides::against_normal));
        },
        [](const std::vector<pipes::pipe*>&) {}));
    const std::vector<ENTITY*> model = document.added;
    const std::string before = text_saved_from(model);
    const int live_before = live_entity_count();
    int asked = 0;
    const pipes::SheetThickener refuse_all = [&asked](BODY*, double, int) {
        ++asked;
        return outcome(KERN_BAD_ARGUMENT);
    };
    EXPECT_FALSE(pipes::run_pipe_build(
        [&](std::vector<pipes::pipe*>& pipes) {
            pipes.push_back(pipes::wrap_sheet_into_pipe(halved_tube(false), wall, pipes::thicken_sides::against_normal));
            BODY* branch = halved_tube(true);
            const int side = side_growing_to_axis(branch);
            pipes.push_back(pipes::wrap_sheet_pieces_into_pipe(branch, wall, side, true, [&](BODY*& piece) {
                pipes::thicken_piece_or_retry_from_other_surface(piece, wall, side, refuse_all);
            }));
        },
        [](const std::vector<pipes::pipe*>&) {}));
    EXPECT_EQ(asked, 2);  // the first piece's two tries; the second piece is never reached
    EXPECT_EQ(document.added.size(), model.size());
    EXPECT_EQ(live_entity_count(), live_before);
    EXPECT_EQ(text_saved_from(model), before);
}

// Grown to both sides there is no other surface to start from: the refusal
// stands and fails the build.
TEST(PieceThickenRetry, BothSidesHaveNoSecondTry)
{
    RecordingPipeDocument document;
    int asked = 0;
    const pipes::SheetThickener refuse_all = [&asked](BODY*, double, int) {
        ++asked;
        return outcome(KERN_BAD_ARGUMENT);
    };
    EXPECT_FALSE(pipes::run_pipe_build(
        [&](std::vector<pipes::pipe*>& pipes) {
            pipes.push_back(pipes::wrap_sheet_pieces_into_pipe(
                halved_tube(false), wall, pipes::thicken_sides::both_sides, true, [&](BODY*& piece) {
                    pipes::thicken_piece_or_retry_from_other_surface(piece, wall, pipes::thicken_sides::both_sides,
                                                                     refuse_all);
                }));
        },
        [](const std::vector<pipes::pipe*>&) {}));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(document.pipes().empty());
}

}  // namespace
