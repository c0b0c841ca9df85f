// A program without windows has a punch tool library from the layers' start,
// as the application has one per document: a formed punch built with only
// the layers started gets its formed body. A library answered before the
// layers start (the application's) stays theirs.

#include <gtest/gtest.h>

#include "export_session_fixture.h"
#include "flange_bend_test_support.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/neighbour_slot.h"
#include "punch/active_punch_tool_library.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_tool_library.h"
#include "sketch/snap_point_kinds.h"

namespace {

class PunchLibraryWithoutWindows : public ExportSessionTest {
protected:
    PunchLibraryWithoutWindows() : ExportSessionTest("punch_library", "") {}
};

TEST_F(PunchLibraryWithoutWindows, ACircularDimpleGetsItsFormedBodyAtThePunch)
{
    flat_feature* plate = flange_test::make_plate(part, 100.0, 60.0);
    ASSERT_NE(plate, nullptr);
    punch_feature_dimple_circular* dimple = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_dimple_circular(part, &dimple).ok());
    double taken = 0.0;
    ASSERT_TRUE(dimple->set_DoubleParameter(static_cast<ParameterId>(punch_feature_ver2::diameter_id), 20.0, taken, 0));
    // The distances set next count from the plate's corner at the origin, so they are also the
    // punch centre's plate coordinates, (50, 30).
    ASSERT_TRUE(dimple->set_MeasureOriginSnapPoint(
        new snap_point_vertex(dimple, dimple, true, flange_test::reference_at(plate->get_FlatObject(), 0.0, 0.0))));
    dimple->set_Distances(50.0, 30.0);
    ASSERT_TRUE(dimple->update_Outline().ok());

    // The formed body is read only after this regeneration, which in turn needs the outline
    // updated above.
    const RegenerationResult regenerated = regenerate_part(part);

    EXPECT_FALSE(regenerated.status.is_error());
    // Checked before the body, so that a missing library is reported as such and not as a missing
    // formed body.
    ASSERT_NE(punch::ActivePunchToolLibrarySlot::get().get_punch_tool_library(), nullptr);
    ASSERT_EQ(dimple->get_FormedBodies().size(), 1u);
    const SPAbox box = get_entity_box(dimple->get_FormedBodies()[0]);
    // The midpoint of the box's two x limits is the body's centre and must equal the first
    // distance, 50. The next line does the same in y with 30.
    EXPECT_NEAR((box.low().x() + box.high().x()) / 2.0, 50.0, 1e-6);
    EXPECT_NEAR((box.low().y() + box.high().y()) / 2.0, 30.0, 1e-6);
    // The formed body has to reach beyond the punch's diameter of 20, so a plain cylinder of that
    // diameter would fail.
    EXPECT_GT(box.high().x() - box.low().x(), 20.0);
}

TEST_F(PunchLibraryWithoutWindows, AnsweredOnlyWhileAModelRootIsActive)
{
    punch::ActivePunchToolLibrary& libraries = punch::ActivePunchToolLibrarySlot::get();
    punch::punch_tool_library* library = libraries.get_punch_tool_library();
    ASSERT_NE(library, nullptr);
    // The list must hold the very same library once, so code walking all open libraries and code
    // asking for the active one meet the same object.
    EXPECT_EQ(libraries.open_punch_tool_libraries(), std::vector<punch::punch_tool_library*>{library});

    // Ends the active root while the layers keep running. The pointer fetched above is not used
    // after this.
    active.reset();

    // Without an active root the answer is null, so callers have to check it before use.
    EXPECT_EQ(libraries.get_punch_tool_library(), nullptr);
    EXPECT_TRUE(libraries.open_punch_tool_libraries().empty());
}

// The application's own library, installed before the layers start as the
// composition root installs it.
struct LibraryOfTheApplication : punch::ActivePunchToolLibrary {
    // Gives the address of a member: never null, the same on each call, and still owned by this
    // object.
    punch::punch_tool_library* get_punch_tool_library() override { return &library; }
    punch::punch_tool_library library;
};

class PunchLibraryOfTheApplication : public ExportSessionTest {
protected:
    PunchLibraryOfTheApplication() : ExportSessionTest("application_punch_library", "") {}

    // Declared before the installer, so it is built first and destroyed last. Both exist before
    // googletest calls SetUp.
    LibraryOfTheApplication application;
    ScopedNeighbour<punch::ActivePunchToolLibrary> installed{&application};
};

TEST_F(PunchLibraryOfTheApplication, StaysInstalledThroughTheLayersStartAndStop)
{
    // Comparing addresses catches a replaced library as well as a removed one.
    EXPECT_EQ(punch::ActivePunchToolLibrarySlot::installed(), &application);
    // Stopped here, inside the test, because the slot has to be examined while the fixture's
    // installer is still in scope.
    session::stop_layers();
    EXPECT_EQ(punch::ActivePunchToolLibrarySlot::installed(), &application);
}

}  // namespace
