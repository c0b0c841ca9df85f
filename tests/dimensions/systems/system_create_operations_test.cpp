// The create operations of the systems, and the version-2 system that
// measures through a reference dimension.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "model/framework/model_version.h"
#include "model/part/smpart.h"
#include "platform/kernel/sat/sat_file.h"
#include "reference_dimension_test_support.h"

#include <string>

namespace {

using namespace dimensions;
using SystemCreateOperations = dimensions_test::ActiveModel;

// Both names depend on what is already taken. A system made without a part gets the bare
// "Dimension System", and one made for a part gets the first free number. The two systems made for
// the part end up with the same name, because neither creation stores its system among the part's
// features.
TEST_F(SystemCreateOperations, ACoordinateSystemKnowsItsOwnerAndSystemsGetNamesFreeInThePart)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* placing = nullptr;
    ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &placing).ok());
    ASSERT_NE(placing, nullptr);
    EXPECT_EQ(placing->get_OwnerEntity(), part);

    dimension_system3d* free_system = nullptr;
    ASSERT_TRUE(api_qvl_create_dimension_system3d(nullptr, &free_system).ok());
    EXPECT_EQ(free_system->get_FeatureName(), "Dimension System");
    dimension_system3d* in_part = nullptr;
    ASSERT_TRUE(api_qvl_create_dimension_system3d(part, &in_part).ok());
    EXPECT_EQ(in_part->get_FeatureName(), "Dimension System 1");
    EXPECT_FALSE(in_part->is_stored_in_part());
    // Number 1 is still free here: in_part was given that name but is not stored in the part, so
    // it does not block it.
    dimension_system3d_ver2* second = nullptr;
    ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(part, &second).ok());
    EXPECT_EQ(second->get_FeatureName(), "Dimension System 1");
}

// Returns whichever dimension the manager holds last, so call it straight after a create and keep
// the pointer before making the next one.
reference_dimension* last_dimension(smpart_manager* root)
{
    return dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager())
        ->get_LastReferenceDimension();
}

// Both dimensions span the same two points, (10, 5) and (110, 45), so the direction alone decides
// whether x or y is the measured parameter.
TEST_F(SystemCreateOperations, AVersion2SystemMeasuresTheEndPointAlongItsDimensionsDirection)
{
    ASSERT_TRUE(create_reference_dimension({10, 5, 0}, {110, 45, 0}, {50, 60, 0}, horizontal_dimension, 0, 0.0, "<>"));
    reference_dimension* horizontal = last_dimension(root);
    ASSERT_TRUE(create_reference_dimension({10, 5, 0}, {110, 45, 0}, {50, 60, 0}, vertical_dimension, 0, 0.0, "<>"));
    reference_dimension* vertical = last_dimension(root);

    dimension_system3d_ver2* system = nullptr;
    ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(nullptr, &system).ok());
    EXPECT_EQ(system->get_MeasuredParameter(), measured_x);  // without a dimension
    EXPECT_EQ(system->get_DoubleParameter(measured_x), 0.0);

    ASSERT_TRUE(api_run([&] { system->set_ReferenceDimension(horizontal); }).ok());
    // The readings below are taken after update_Axes, once the new dimension is set.
    system->update_Axes();
    EXPECT_EQ(system->get_MeasuredParameter(), measured_x);
    // x is 110 - 10 = 100 and y is 45 - 5 = 40. Both can be read, although the horizontal
    // dimension makes x the measured one.
    EXPECT_NEAR(system->get_DoubleParameter(measured_x), 100.0, 1e-9);
    EXPECT_NEAR(system->get_DoubleParameter(measured_y), 40.0, 1e-9);
    EXPECT_EQ(system->get_DoubleParameter(34), 0.0);

    ASSERT_TRUE(api_run([&] { system->set_ReferenceDimension(vertical); }).ok());
    system->update_Axes();
    EXPECT_EQ(system->get_MeasuredParameter(), measured_y);

    double taken = 0.0;
    // Writing the measured parameter stores the wanted value. Writing the other one is also
    // answered with true, but leaves the wanted value at 30, as the 99.0 below shows.
    EXPECT_TRUE(system->set_DoubleParameter(measured_y, 30.0, taken, 0));
    EXPECT_EQ(system->get_WantedValue(), 30.0);
    EXPECT_TRUE(system->set_DoubleParameter(measured_x, 99.0, taken, 0));
    EXPECT_EQ(system->get_WantedValue(), 30.0);
}

TEST_F(SystemCreateOperations, AVersion2RecordReadsBackItsWantedValueAndDrivenParameter)
{
    dimension_system3d_ver2* system = nullptr;
    ASSERT_TRUE(api_qvl_create_dimension_system3d_ver2(nullptr, &system).ok());
    ASSERT_TRUE(api_run([&] {
        system->set_WantedValue(-7.5);
        // The parameter number is kept even with no entity to drive, so the record has to carry it
        // on its own.
        system->set_DrivenEntity(nullptr, 18);
    }).ok());
    ENTITY_LIST list;
    list.add(system);
    std::string text;
    ASSERT_TRUE(api_save_entity_list_to_text(list, text).ok());

    // The file model version is shared state. It is put back before the first assertion on the
    // result, since a failing ASSERT leaves the test at once and would pass the changed version on
    // to later tests.
    const int file_version = get_file_model_version();
    set_file_model_version(get_current_model_version());
    ENTITY_LIST read;
    const outcome restored = api_restore_entity_list_from_text(text, read);
    set_file_model_version(file_version);
    ASSERT_TRUE(restored.ok()) << restored.message();
    ASSERT_EQ(read.count(), 1);
    // The type is checked before the static_cast below, which does no check itself.
    ASSERT_TRUE(is_dimension_system3d_ver2(read[0]));
    const auto* again = static_cast<dimension_system3d_ver2*>(read[0]);
    // -7.5 has an exact binary form, so the value must come back from the text without any
    // rounding.
    EXPECT_EQ(again->get_WantedValue(), -7.5);
    EXPECT_EQ(again->get_DrivenParameter(), 18);
    EXPECT_EQ(again->get_FeatureName(), "Dimension System");
}

}  // namespace
