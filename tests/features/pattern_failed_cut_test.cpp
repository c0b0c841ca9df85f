// A pattern whose cut fails: the flat stage answers geometry failed, the
// mapping attributes no longer see a cut in progress, and neither the hole
// copies nor the cut body are left behind; the plate keeps the holes of the
// last good regeneration.

#include "features/instance_copies.h"
#include "features/pattern_create_operations.h"
#include "features/rectangular_array_feature.h"
#include "model/objects/flat_object.h"
#include "pattern_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/entity/entity.h"

namespace {

// What the failing subtraction saw when it was called.
struct SeenAtCut {
    int calls = 0;
    bool cut_in_progress = false;
};
SeenAtCut seen;

outcome failing_subtraction(BODY* /*tool*/, BODY* /*blank*/)
{
    ++seen.calls;
    seen.cut_in_progress = flat_object::is_CutInProgress();
    return api_run([] { sys_error(KERN_BAD_ARGUMENT, "the subtraction was made to fail"); });
}

class PatternFailedCutTest : public pattern_test::PlateWithHoleTest {
protected:
    void SetUp() override
    {
        PlateWithHoleTest::SetUp();
        make_plate_with_hole(0.0, 100.0, 10.0, 10.0, 2.0);
        ENTITY_LIST sources;
        sources.add(hole);
        ASSERT_TRUE(api_qvl_create_rectangular_array_feature(part, sources, 3, 2, 30.0, 20.0, 0.0, 90.0, false,
                                                             false, &pattern)
                        .ok());
        regenerate();
        seen = {};
    }
    void TearDown() override { instance_copies::replace_subtraction(nullptr); }

    rectangular_array_feature* pattern = nullptr;
};

TEST_F(PatternFailedCutTest, AFailedSubtractionLowersTheFlagAndLeavesNoBodiesBehind)
{
    const double holed = area_of(sheet());
    EXPECT_NEAR(holed, 10000.0 - 6.0 * 16.0, 1e-6);
    const int before = live_entity_count();
    instance_copies::replace_subtraction(&failing_subtraction);
    const regen_status failed = pattern->regenerate_flat();
    EXPECT_TRUE(failed.is_error());
    EXPECT_EQ(failed.get_Entity(), pattern);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.cut_in_progress) << "the mapping attributes saw the cut while it ran";
    EXPECT_FALSE(flat_object::is_CutInProgress());
    EXPECT_EQ(live_entity_count(), before) << "a copy or the cut body was left behind";
    EXPECT_TRUE(pattern->get_Bodies2D().empty());
    EXPECT_NEAR(area_of(sheet()), holed, 1e-6);

    // Once the kernel's subtraction is back the pattern cuts again.
    instance_copies::replace_subtraction(nullptr);
    EXPECT_TRUE(pattern->regenerate_flat().is_done());
    EXPECT_FALSE(flat_object::is_CutInProgress());
    EXPECT_EQ(live_entity_count(), before);
}

}  // namespace
