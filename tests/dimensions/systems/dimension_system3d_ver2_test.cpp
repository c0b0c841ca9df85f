// The newer dimension system drives a value through a reference dimension:
// it measures the dimension's end point in the dimension's plane, is stored
// after what the dimension follows, and is hooked into its dimension by the
// undo history.

#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "driven_plate.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/services/command_ids.h"
#include "reference_dimension_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <cmath>
#include <numbers>

namespace {

using namespace dimensions;
using dimensions_test::plate_length;
using dimensions_test::sixty_degrees;
using dimensions_test::test_plate_corner;
using dimensions_test::test_plate_feature;

class DimensionSystemVer2 : public dimensions_test::ActiveModel {
protected:
    void SetUp() override
    {
        dimensions_test::ActiveModel::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
        plate = new test_plate_feature(part, "Plate");
    }

    // A dimension of the type from the origin to the plate's corner, in a
    // plane defined by five points whose first axis is turned by `angle`
    // about z; and its system, free in the model, driving the plate's length.
    void make_system(int type, double angle)
    {
        ASSERT_TRUE(api_run([&] {
            dimension = make_dimension(type, 3, {SPAposition(0.0, 0.0, 0.0)}, {});
            dimension->get_EndPoint()->set_SnapPointParameter(parameter::snap_point_1,
                                                             new test_plate_corner(dimension->get_EndPoint(), plate), 0);
            reference_dimension_coordinat_system* plane = dimension->get_Plane();
            const auto place = [plane](ParameterId id, const SPAposition& p) {
                plane->set_SnapPointParameter(id, new snap_point_position(plane, nullptr, false, p), 0);
            };
            place(parameter::plane_origin, SPAposition(0.0, 0.0, 0.0));
            place(parameter::major_axis_start, SPAposition(0.0, 0.0, 0.0));
            place(parameter::major_axis_end, SPAposition(std::cos(angle), std::sin(angle), 0.0));
            place(parameter::minor_axis_start, SPAposition(0.0, 0.0, 0.0));
            place(parameter::minor_axis_end, SPAposition(-std::sin(angle), std::cos(angle), 0.0));
            ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(part, &system).ok());
            dimension->set_ParametricDimension(system);
            root->add_Feature(system);
            system->set_ReferenceDimension(dimension);
            system->set_DrivenEntity(plate, plate_length);
        }).ok());
    }

    smpart* part = nullptr;
    test_plate_feature* plate = nullptr;
    reference_dimension* dimension = nullptr;
    dimension_system3d_ver2* system = nullptr;
};

// A horizontal dimension in a plane turned 60° measures half the plate's
// length along the plane's first axis; a vertical one the other coordinate.
TEST_F(DimensionSystemVer2, AHorizontalDimensionMeasuresXAndAVerticalOneY)
{
    make_system(horizontal_dimension, sixty_degrees);
    EXPECT_EQ(system->get_MeasuredParameter(), measured_x);
    system->update_Axes();
    EXPECT_NEAR(system->get_DoubleParameter(measured_x), 50.0, 1e-9);
    EXPECT_NEAR(system->get_DoubleParameter(measured_y), -50.0 * std::sqrt(3.0), 1e-9);
    EXPECT_EQ(system->get_DoubleParameter(measured_distance), 0.0);

    dimension->set_Type(vertical_dimension);
    EXPECT_EQ(system->get_MeasuredParameter(), measured_y);
}

// Solved once, the length reaches the value the dimension wants (30 along
// the turned axis: 60) and the system stays free; stored, the part keeps the
// relation when the plate is edited.
TEST_F(DimensionSystemVer2, SolvesOnceAndAsAStoredConstraintHoldsThroughAnEdit)
{
    make_system(horizontal_dimension, sixty_degrees);
    system->set_WantedValue(30.0);
    bool solved = false;
    ASSERT_TRUE(api_run([&] { solved = system->solve_constraint(); }).ok());
    EXPECT_TRUE(solved);
    EXPECT_NEAR(plate->length, 60.0, 1e-9);
    EXPECT_FALSE(system->is_stored_in_part());
    EXPECT_EQ(root->get_FirstFeature(), system);

    bool stored = false;
    ASSERT_TRUE(api_run([&] { stored = system->store_Constraint(); }).ok());
    ASSERT_TRUE(stored);
    EXPECT_EQ(plate->get_NextFeature(), system);
    EXPECT_EQ(system->get_FeatureName(), "Dimension System 1");
    plate->length = 10.0;
    (void)regenerate_part(part, plate);
    EXPECT_NEAR(plate->length, 60.0, 1e-9);
    EXPECT_NEAR(system->get_DoubleParameter(measured_x), 30.0, 1e-9);

    bool removed = false;
    ASSERT_TRUE(api_run([&] { removed = system->remove_Constraint(); }).ok());
    EXPECT_TRUE(removed);
    EXPECT_EQ(system->get_FeatureName(), "Dimension System");
    EXPECT_EQ(plate->get_NextFeature(), nullptr);
}

// Stored, the system follows the later of the driven feature and the
// feature a point of its dimension comes from.
TEST_F(DimensionSystemVer2, StoringPlacesTheSystemAfterWhatItsDimensionFollows)
{
    make_system(horizontal_dimension, 0.0);
    auto* later = new test_plate_feature(part, "Later");
    ASSERT_TRUE(api_run([&] {
        dimension->get_StartPoint()->set_SnapPointParameter(
            parameter::snap_point_1,
            new snap_point_position(dimension->get_StartPoint(), later, false, SPAposition(0.0, 0.0, 0.0)), 0);
        EXPECT_TRUE(system->store_Constraint());
    }).ok());
    EXPECT_EQ(later->get_NextFeature(), system);
    EXPECT_EQ(plate->get_NextFeature(), later);
}

// Undoing the tool's creation unhooks the system from its dimension and
// takes it out of the model; redoing puts both back.
TEST_F(DimensionSystemVer2, CreationUndoesAndRedoesWithItsLink)
{
    reference_dimension* d = make_dimension(horizontal_dimension, 0, {SPAposition(0.0, 0.0, 0.0)},
                                            {SPAposition(10.0, 0.0, 0.0)});
    dimension_system3d_ver2* made = nullptr;
    ASSERT_TRUE(api_run([&] {
        ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(part, &made).ok());
        d->set_ParametricDimension(made);
        record_delta_state_event();
        record_create_entity_event(made);
        root->add_Feature(made);
        made->set_ReferenceDimension(d);
    }).ok());
    history_manager* history = root->get_HistoryManager();

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(d->get_ParametricDimension(), nullptr);
    EXPECT_EQ(root->get_FirstFeature(), nullptr);

    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(d->get_ParametricDimension(), made);
    EXPECT_EQ(root->get_FirstFeature(), made);
}

// The wanted value changes through the measured parameter; undo replays
// the change through the same slot, and the rest of its group with it.
TEST_F(DimensionSystemVer2, UndoOfAWantedValueChangeReplaysWithoutRollingTheGroupBack)
{
    make_system(horizontal_dimension, 0.0);
    double taken = 0.0;
    ASSERT_TRUE(api_run([&] {
        record_delta_state_event();
        EXPECT_TRUE(system->set_DoubleParameter(measured_x, 42.0, taken, 0));
        record_change_double_event(system, measured_x, 50.0, 42.0);
        EXPECT_TRUE(plate->set_DoubleParameter(plate_length, 75.0, taken, 0));
        record_change_double_event(plate, plate_length, 100.0, 75.0);
    }).ok());
    EXPECT_EQ(system->get_WantedValue(), 42.0);
    history_manager* history = root->get_HistoryManager();

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(system->get_WantedValue(), 50.0);
    EXPECT_EQ(plate->length, 100.0);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(system->get_WantedValue(), 42.0);
    EXPECT_EQ(plate->length, 75.0);

    // Another id changes nothing but still answers.
    EXPECT_TRUE(system->set_DoubleParameter(measured_y, 7.0, taken, 0));
    EXPECT_EQ(system->get_WantedValue(), 42.0);
}

// Erasing the dimension takes its stored system out of the part and leaves
// the driven plate; undo puts the system back after the plate, hooked in.
TEST_F(DimensionSystemVer2, ErasingTheDimensionTakesItsStoredSystemAndUndoPutsItBack)
{
    make_system(horizontal_dimension, 0.0);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->store_Constraint()); }).ok());
    const DimensionSystemLinks links = collect_dimension_system_links(dimension);
    EXPECT_EQ(links.system, system);
    EXPECT_EQ(links.system_previous, plate);
    EXPECT_EQ(links.driven, plate);

    record_delta_state_event();
    ASSERT_TRUE(erase_reference_dimension(dimension, true));
    EXPECT_EQ(plate->get_NextFeature(), nullptr);
    EXPECT_EQ(part->get_FirstFeature(), plate);
    EXPECT_EQ(dimension->get_ParametricDimension(), nullptr);

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    EXPECT_EQ(plate->get_NextFeature(), system);
    EXPECT_EQ(dimension->get_ParametricDimension(), system);
}

// "Show All" shows the dimension the system measures through, with or
// without one; other commands are the feature's.
TEST_F(DimensionSystemVer2, ShowAllShowsItsReferenceDimension)
{
    make_system(horizontal_dimension, 0.0);
    ASSERT_TRUE(api_run([&] { (void)dimension->set_Hidden(true); }).ok());
    EXPECT_TRUE(system->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    EXPECT_FALSE(dimension->get_Hidden());
    system->set_ReferenceDimension(nullptr);
    EXPECT_TRUE(system->on_context_menu_command(nullptr, services::ids::ID_SHOW_ALL));
    EXPECT_TRUE(system->on_context_menu_command(nullptr, services::ids::ID_EDIT));
    EXPECT_FALSE(system->on_widget_release(nullptr, nullptr));
    EXPECT_EQ(system->get_MeasuredParameter(), measured_x) << "without a dimension it measures x";
    EXPECT_EQ(system->get_DoubleParameter(measured_x), 0.0);
}

// Dropping the dimension's start onto another place moves the frame's
// origin: a stored system solves again (the corner 10 further on), a free
// one is solved once.
TEST_F(DimensionSystemVer2, DroppingAnEndOfItsDimensionBringsTheSystemUpToDate)
{
    make_system(horizontal_dimension, 0.0);
    system->set_WantedValue(30.0);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->store_Constraint()); }).ok());
    (void)regenerate_part(part);
    ASSERT_NEAR(plate->length, 30.0, 1e-9);

    ASSERT_TRUE(api_run([&] {
        EXPECT_TRUE(dimension->get_StartPoint()->drop_widget(parameter::snap_point_1, plate, SPAposition(10, 0, 0)));
    }).ok());
    EXPECT_NEAR(plate->length, 40.0, 1e-9);

    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(system->remove_Constraint()); }).ok());
    ASSERT_TRUE(api_run([&] {
        EXPECT_TRUE(dimension->get_StartPoint()->drop_widget(parameter::snap_point_1, plate, SPAposition(-5, 0, 0)));
    }).ok());
    EXPECT_NEAR(plate->length, 25.0, 1e-9);
    EXPECT_FALSE(system->is_stored_in_part());
}

}  // namespace
