// Punch features as the layers below the shell see them: a punch is a punch
// feature kind and a picked kind, its part's sheet stays holed, and the GEO
// export refuses its part while no punch collection is installed.

#include "export/contours_geo/punch_record_sets.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/services/neighbour_slot.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_create_operations.h"
#include "punch/punch_tool_library_entity.h"
#include "platform/services/program_files.h"
#include "session/punching_of_layers.h"
#include "session/feature_kinds_of_layers.h"
#include "sketch/snap_point_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// The same record sets object is asked before and after the punch is added, so the refusal at the
// end can only come from the punch and not from the plate or the part.
TEST(PunchFeatureKinds, APunchIsAPickedPunchKindItsSheetStaysHoledAndGeoRefusesItsPart)
{
    register_punch_feature_classes();
    session::LayerFeatureKinds kinds;
    // Declared after the kinds it points to, so it is destroyed first and its pointer never
    // outlives them.
    ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);

    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    flat_feature* plate = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    // One corner lies at the origin, where the punch's measure origin is looked up below, and the
    // area of 100 x 100 = 10000 is the base of the sheet check.
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    GeoPunchRecordSets sets;
    std::string message;
    EXPECT_TRUE(sets.CollectPunchRecords(part, message)) << "no punch yet";

    punch_feature_circular* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature_circular(part, &punch).ok());
    double taken = 0.0;
    // The 10 ends up as the hole's diameter: the sheet check below expects a circle of radius 5 to
    // be missing.
    punch->set_DoubleParameter(static_cast<ParameterId>(20), 10.0, taken, 0);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    // The lookup succeeds only if the plate has a vertex at exactly this point, so the plate must
    // be regenerated and its rectangle must start at the origin.
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    // Measured from the corner, the circle spans x 15 to 25 and y 25 to 35. It lies wholly inside
    // the plate, so its full area is cut away.
    punch->set_Distances(20.0, 30.0);
    // The outline comes last because it depends on the diameter, the origin and the distances set
    // above.
    ASSERT_TRUE(punch->update_Outline().ok());

    EXPECT_TRUE(kinds.is_punch_feature_kind(punch));
    EXPECT_TRUE(kinds.is_picked_feature_kind(punch));
    // The plate is the counterexample: a query that said yes to every feature would fail here.
    EXPECT_FALSE(kinds.is_punch_feature_kind(plate));

    BODY* sheet = part->unite_Bodies(false, 0.0);
    ASSERT_NE(sheet, nullptr);
    double area = 0.0, accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
    // 10000 less pi x 5 x 5 is about 9921.46. A sheet that lost its hole would measure 10000.
    EXPECT_NEAR(area, 10000.0 - 25.0 * std::numbers::pi, 1e-6);
    api_delent(sheet);

    EXPECT_FALSE(sets.CollectPunchRecords(part, message));
    // The name is read back from the part, so the expected text holds whatever name the part was
    // given.
    EXPECT_EQ(message, "Part \"" + part->get_SMPartName() + "\": the punch collection is not available");
    api_delent(root);
}

// The older punch the parametric unfold build makes counts as a punch too:
// the exports refuse its part while no punch collection is installed, a
// pick of its edge leads to it, and the sheet's 2D bodies take only the
// holed plate, never its cutting outline.
TEST(PunchFeatureKinds, TheOlderPunchIsAPickedPunchKindWhoseOutlineOnlyCuts)
{
    register_punch_feature_classes();
    session::LayerFeatureKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> installed(&kinds);

    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
    flat_feature* plate = nullptr;
    ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    punch_feature* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
    // This punch takes its diameter through its own setter and its outline through build_Outline,
    // where the circular punch above uses a numbered parameter and update_Outline.
    punch->set_Diameter(10.0);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    // The circle spans x 45 to 55 and y 25 to 35, again clear of the plate's edges.
    punch->set_Distances(50.0, 30.0);
    ASSERT_TRUE(punch->build_Outline().ok());

    EXPECT_TRUE(kinds.is_punch_feature_kind(punch));
    EXPECT_TRUE(kinds.is_picked_feature_kind(punch));
    // A punch must not also count as a pattern or a reference feature, so the kinds are checked
    // for exclusion as well as membership.
    EXPECT_FALSE(kinds.is_pattern_feature(punch));
    EXPECT_FALSE(kinds.is_reference_feature(punch));

    ENTITY_LIST bodies;
    // Asked directly, the punch gives no body, while the united sheet below still has the hole.
    // Were the outline united with the plate as a body, it would fill its own hole and the area
    // would be 10000 again.
    punch->collect_Bodies2D(bodies, false, 0.0);
    EXPECT_EQ(bodies.count(), 0) << "the cutting outline is no part of the sheet";
    BODY* sheet = part->unite_Bodies(false, 0.0);
    ASSERT_NE(sheet, nullptr);
    double area = 0.0, accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
    EXPECT_NEAR(area, 10000.0 - 25.0 * std::numbers::pi, 1e-6);
    api_delent(sheet);

    GeoPunchRecordSets sets;
    std::string message;
    EXPECT_FALSE(sets.CollectPunchRecords(part, message));
    EXPECT_EQ(message, "Part \"" + part->get_SMPartName() + "\": the punch collection is not available");
    api_delent(root);
}

}  // namespace

namespace {

TEST(PunchingOfLayers, EachDocumentGetsALibraryEntityCarryingTheLibraryFile)
{
    services::ScopedTestFolders folders;
    std::filesystem::create_directories(folders.program_folder() / "tools");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library is made. Binary mode keeps the line end exactly as written.
    std::ofstream(folders.program_folder() / "tools/PunchTools_mm.txt", std::ios::binary)
        << "0 10.0000000000000000 M10\r\n";
    session::PunchingOfLayers punching;
    ENTITY* made = punching.create_punch_tool_library();
    ASSERT_TRUE(is_punch_tool_library_entity(made));
    // The downcast is valid only because the assertion above has established the entity's kind.
    const auto& library = static_cast<punch_tool_library_entity*>(made)->library();
    // Stops the test on an empty library, which the index below would read past. Exactly one tool
    // also shows that nothing is added to the file's single line.
    ASSERT_EQ(library.tools().size(), 1u);
    EXPECT_EQ(library.tools()[0]->get_Name(), "M10");
    // The entity was never attached to a model root, so no root's deletion would take it along and
    // the test discards it itself.
    made->lose();
}

}  // namespace
