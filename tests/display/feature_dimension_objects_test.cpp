// The features' own dimensions drawn through the model's dimensions: the
// older punch's rows on a 100 x 100 x 2 plate become dimension display
// objects, one per view type and parameter, that measure what the rows
// measure, tell their parameter back to the punch's texts, drag their value
// along the measured direction, hide with the punch's display objects and
// go with the punch. No options: the dimension offset is 12 + 1.25.

#include "dimensions/operations/dimensions_of_model.h"
#include "display/dimension_display_object.h"
#include "display/feature_dimension_object_maker.h"
#include "display_test_support.h"
#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/math/spa_convert.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"
#include "root/model_test_support.h"
#include "sketch/snap_point_kinds.h"

#include <string>

using namespace display_test;

namespace {

// Stands a round punch on a square plate and checks the dimension objects that the maker keeps for
// it. SetUp builds the part and the plate, shown_round adds the punch and switches its display on,
// and the tests then fetch objects by feature, view kind and parameter id. The maker and the
// model's dimensions are reached through neighbour slots, filled as the fixture is constructed and
// so before SetUp creates any feature.
class FeatureDimensionObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        const SPAposition corners[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
        std::vector<EDGE*> edges;
        // The modulo closes the loop: for i = 3 the edge runs from (0, 100, 0) back to (0, 0, 0).
        for (int i = 0; i < 4; ++i) {
            EDGE* e = nullptr;
            ASSERT_TRUE(api_curve_line(corners[i], corners[(i + 1) % 4], e).ok());
            edges.push_back(e);
        }
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // regenerated plate.
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // A round punch of diameter 10 at (50, 30) from the plate's corner, shown.
    punch_feature* shown_round()
    {
        punch_feature* punch = nullptr;
        // EXPECT and not ASSERT, as gtest's fatal macros need a function returning void; a failure
        // here is recorded and the function runs on.
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        punch->set_Diameter(10.0);
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        // The plate's corner vertex becomes the origin that both distances are measured from,
        // which puts the centre at (50, 30).
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        punch->set_Distances(50.0, 30.0);
        EXPECT_TRUE(punch->build_Outline().ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        // Switched on last, once the outline is built and the part regenerated with it.
        punch->set_ShowDisplayObjects(true);
        return punch;
    }

    static IVMDisplayObject* as_shown(EntityDisplayObject* object)
    {
        // The temporary pointers let go of their references on return, so the result owns nothing;
        // the object has to be kept alive elsewhere while it is used.
        return InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>().get();
    }

    static const DimensionShape& shape_of(EntityDisplayObject* object)
    {
        // The same holds for this reference: use it only while the object lives.
        return InterfacePtr<EntityDisplayObject>(object).query<IQVLDimension>()->get_Shape();
    }

    // Each object is declared before the slot entry that points to it, so it is constructed
    // earlier and destroyed later than that entry.
    display::FeatureDimensionObjectMaker maker;
    ScopedNeighbour<dimensions::FeatureDimensionDrawing> installed_maker{&maker};
    dimensions::DimensionsOfModel model_dimensions;
    ScopedNeighbour<DimensionsNeighbour> installed_dimensions{&model_dimensions};
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(FeatureDimensionObjects, ThePunchsRowsBecomeObjectsThatMeasureWhatTheRowsMeasure)
{
    punch_feature* punch = shown_round();
    // The ends follow from the punch's values: the distances run from the corner along x and y,
    // and the diameter spans the centre's x of 50 by 5 to each side, from 45 to 55.
    const struct {
        int parameter;
        SPAposition from, to;
        const char* text;
    } rows[] = {
        {punch_feature::distance1_id, {0, 0, 0}, {50, 0, 0}, "Distance 1 (50)"},
        {punch_feature::distance2_id, {0, 0, 0}, {0, 30, 0}, "Distance 2 (30)"},
        {punch_feature::diameter_id, {45, 30, 0}, {55, 30, 0}, "Diameter (10)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EntityDisplayObject* object = maker.object_of(punch, 2, row.parameter);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->get_Visible());
        EXPECT_EQ(object->get_Entity(), punch);
        EXPECT_EQ(object->get_ParameterId(), row.parameter);
        EXPECT_TRUE(is_equal(vm_to_position(object->get_DragOrigin()), row.from));
        // Comparing the tip of the drag direction also fixes its length at one: for the diameter
        // the tip must be (46, 30, 0).
        const SPAvector along = row.to - row.from;
        EXPECT_TRUE(is_equal(vm_to_position(object->get_DragOrigin() + object->get_DragDirection()),
                             row.from + along / along.len()))
            << "drags along what it measures";
        const DimensionShape& shape = shape_of(object);
        // Compares the length alone, not where the dimension is drawn: 50, 30 and 10 for the three
        // rows.
        EXPECT_NEAR(length(shape.l - shape.g), along.len(), 1e-9);
        std::string text;
        ASSERT_TRUE(punch->get_DisplayText(as_shown(object), text, 0));
        EXPECT_EQ(text, row.text);
        EXPECT_NE(maker.object_of(punch, 3, row.parameter), nullptr) << "and one in the model views";
    }
    EXPECT_EQ(maker.object_of(punch, 2, punch_feature::size_x_id), nullptr) << "a circle has no sizes";
    int parameter = 0;
    // The object is looked up under the punch while the question names the plate, so the owner
    // must match too.
    EXPECT_FALSE(model_dimensions.feature_dimension_parameter(plate, as_shown(maker.object_of(punch, 2, 16)),
                                                              parameter))
        << "another owner's object";
}

TEST_F(FeatureDimensionObjects, TheObjectsHideWithThePunchAndGoWithIt)
{
    punch_feature* punch = shown_round();
    // This reference keeps the object alive past the punch's erasure, so its state can still be
    // read at the end.
    InterfacePtr<EntityDisplayObject> kept(maker.object_of(punch, 3, punch_feature::distance1_id));
    ASSERT_TRUE(kept);
    punch->set_ShowDisplayObjects(false);
    EXPECT_FALSE(kept->get_Visible());
    // The same object must turn visible again, so switching the display off may not detach or
    // replace it.
    punch->set_ShowDisplayObjects(true);
    EXPECT_TRUE(kept->get_Visible());
    // Hides one parameter in view kind 3 only; the object for the same parameter in view kind 2
    // stays visible, as checked below.
    punch->hide_Dimension(3, static_cast<ParameterId>(punch_feature::distance1_id));
    EXPECT_FALSE(kept->get_Visible()) << "the user's Hide";
    EXPECT_TRUE(maker.object_of(punch, 2, punch_feature::distance1_id)->get_Visible());

    // Erasing the punch must hide the object, clear its entity pointer so that it does not dangle,
    // and remove the punch from the maker's owners.
    ASSERT_TRUE(api_run([&] { punch->erase(); }).ok());
    EXPECT_FALSE(kept->get_Visible());
    EXPECT_EQ(kept->get_Entity(), nullptr);
    EXPECT_EQ(maker.owner_count(), 0u);
}

}  // namespace
