// The line where a flange ends, measured from its flange bend: placed by
// the regeneration, refused where the method does not fit the bend, its
// distance kept above the minimum, and its record saved and read back.

#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "flange_bend_test_support.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch_test_support.h"

namespace {

// Builds a flanged plate on the sketch part before each test, then drives one line through
// creation, measurement and parameter changes. Each test makes its line with make_line, and the
// placement tests follow with measure, whose status tells whether the line moved, settled or
// lacked input. The last test saves the model's text and reopens it.
class OffsetLineBend : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the bend
        // without checking it again.
        ASSERT_NE(made.bend, nullptr);
    }

    // Gives null when creation fails; ASSERT cannot be used in a function that returns a value, so
    // each caller asserts on the result.
    offset_line_bend_xy* make_line(double distance, int method)
    {
        offset_line_bend_xy* line = nullptr;
        EXPECT_TRUE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, distance, method, 0, 0, 0, &line).ok());
        return line;
    }

    // The outcome of api_run and the regeneration status are separate: a line with missing input
    // still expects an ok outcome here.
    regen_status measure(offset_line_bend_xy* line)
    {
        regen_status status;
        EXPECT_TRUE(api_run([&] { status = line->regenerate_end(); }).ok());
        return status;
    }

    // Declared first, so it is in place before SetUp builds the plate and is destroyed after the
    // members below.
    objects_test::constant_k_factor k_half{50};
    std::unique_ptr<model_test::active_root> active;
    flange_test::FlangedPlate made;
};

TEST_F(OffsetLineBend, VerticalLengthPlacesTheLineAlongTheBend)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::vertical);
    ASSERT_NE(line, nullptr);
    // The first measurement moves the line: another pass; then it stays.
    EXPECT_TRUE(measure(line).is_repeat());
    EXPECT_TRUE(measure(line).is_done());
    ASSERT_TRUE(line->is_Measured());
    // 10 up from the plate's upper face, the bend's inner radius 3 of it.
    EXPECT_NEAR(line->get_FlatLength(), 7.0, 1e-9);
    EXPECT_NEAR(line->get_MinimumDistance(), 3.0, 1e-9);
    EXPECT_NEAR(distance_to_point(line->get_StartPosition(), line->get_EndPosition()), 100.0, 1e-9);

    double taken = 0.0;
    // The minimum itself is refused: with a limit of 3, both 3 and 2 fail, while 3 + 1e-7 is taken
    // and stored exactly.
    EXPECT_FALSE(line->set_DoubleParameter(0, 3.0, taken, 1));
    EXPECT_FALSE(line->set_DoubleParameter(0, 2.0, taken, 1));
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(line->set_DoubleParameter(0, 3.0 + 1e-7, taken, 1)); }).ok());
    EXPECT_EQ(line->get_Distance(), 3.0 + 1e-7);
}

TEST_F(OffsetLineBend, HorizontalLengthOfAnUprightFlangeIsMissingInput)
{
    offset_line_bend_xy* line = make_line(10.0, offset_line_bend_xy::horizontal);
    ASSERT_NE(line, nullptr);
    // Copied before measuring, to show that a failed measurement leaves the line where it was.
    const SPAposition start = line->get_StartPosition();
    EXPECT_TRUE(measure(line).has_missing_input());
    EXPECT_FALSE(line->is_Measured());
    sketch_test::expect_position_near(line->get_StartPosition(), start.x(), start.y(), start.z());
    int taken = 0;
    // An id the line does not accept is refused when set and reads back as -1.
    EXPECT_FALSE(line->set_IntegerParameter(102, 1, taken, 1));
    EXPECT_EQ(line->get_IntegerParameter(102), -1);
    offset_line_bend_xy* refused = nullptr;
    // Here the argument after the method is out of range, in the next call the method itself;
    // neither may hand back a line.
    EXPECT_FALSE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, 10.0, 0, 3, 0, 0, &refused).ok());
    EXPECT_FALSE(api_qvl_create_offset_line_bend_xy(plane, made.bend, nullptr, 10.0, 3, 0, 0, 0, &refused).ok());
    EXPECT_EQ(refused, nullptr);
}

TEST_F(OffsetLineBend, RecordSavesAndReadsBack)
{
    offset_line_bend_xy* line = make_line(12.5, offset_line_bend_xy::along);
    ASSERT_NE(line, nullptr);
    int taken = 0;
    ASSERT_TRUE(api_run([&] { line->set_IntegerParameter(offset_line_bend_xy::second_side_parameter, 1, taken, 1); })
                    .ok());
    const std::string text = model_test::save_text(root);
    EXPECT_NE(text.find("offset_line_bend_xy-construction_line"), std::string::npos);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    // The save date is left out on both sides, since the two saves may differ in it.
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::without_save_date(text));
}

}  // namespace
