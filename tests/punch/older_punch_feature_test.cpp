// The older punch on a 100 x 100 x 2 plate, as the part building from an
// unfold result places it: the material each kind takes from the sheet,
// where the outline lies, its record through a save and a reopen (damaged
// insertion points included) and the limits of its parameters.

#include "punch/punch_feature.h"
#include "punch/punch_feature_create_operations.h"

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/plate_cut_batch.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "root/model_test_support.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "united_sheet_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using flat_pattern_measure::united_sheet_area;

// The plate covers 100 x 100, so its flat area is 10000 and its volume 20000. With this thickness
// each expected volume taken by a punch is twice the expected area.
constexpr double older_plate_thickness = 2.0;

// Gives each test a regenerated plate with its corner at (0, 0) and the helpers to punch it and to
// measure the result. Sheet area and solid volume are measured apart, so a cut that reaches the
// flat sheet but not the solid shows up.
class OlderPunchFeatureTest : public ::testing::Test {
protected:
    // Builds from the outside in: manager, part, flat feature, flat object, outline, and then a
    // regeneration. Each step uses what the one before it created, and a failed ASSERT here ends
    // the setup and keeps the test body from running.
    void SetUp() override
    {
        register_punch_feature_classes();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, older_plate_thickness, 1.0, "").ok());
        ASSERT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        ASSERT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        ASSERT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0, 0, 100, 100)).ok());
        ASSERT_FALSE(regenerate_part(part).status.is_error());
    }

    // As the part building places a hole: kind and sizes, the measure origin
    // on the plate's corner (0, 0), the distances, then the outline.
    punch_feature* place(punch_feature::Kind kind, double a, double b, double degrees, int insertion, double d1,
                         double d2)
    {
        punch_feature* punch = nullptr;
        // EXPECT is used because ASSERT can only stand in a function that returns void. A failed
        // creation therefore comes back as null, and callers that go on to use the punch check for
        // that first.
        EXPECT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
        if (punch == nullptr)
            return nullptr;
        punch->set_Kind(kind);
        // For a circle only a counts, as the diameter; b, degrees and insertion are ignored, so
        // the 4 that the circular tests pass has no effect. The other kinds take a and b as their
        // two sizes.
        if (kind == punch_feature::Kind::circular) {
            punch->set_Diameter(a);
        } else {
            punch->set_SizeX(a);
            punch->set_SizeY(b);
            punch->set_Rotation(degrees);
            punch->set_Insertion(insertion);
        }
        VERTEX_REFERENCE corner;
        VERTEX* vertex = nullptr;
        // The measure origin is given as a reference to the plate's vertex and not as bare
        // coordinates. The found vertex itself is only an output the call asks for and is not used
        // further.
        EXPECT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
        EXPECT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
        // The distances count from the origin set just above. With the corner at (0, 0), distances
        // of 50 and 30 put the insertion point at (50, 30).
        punch->set_Distances(d1, d2);
        // The outline comes last because it is drawn from the kind, sizes, origin and distances. A
        // change to any of these after this call would need another regeneration to show in the
        // plate.
        const outcome built = punch->build_Outline();
        EXPECT_TRUE(built.ok()) << built.message();
        EXPECT_NE(punch->get_OutlineObject(), nullptr);
        // This regeneration cuts the outline out of the plate. Callers measure area and volume
        // straight after place returns, so it has to happen here.
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        return punch;
    }

    // Unites the part's bodies into one solid and measures that. If the uniting fails the volume
    // stays 0, which also fails the caller's comparison.
    static double part_volume(smpart* p)
    {
        BODY* solid = p->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            // The united solid is made for this measurement alone, so it is deleted here and does
            // not stay behind in the model.
            api_delent(solid);
        }
        return volume;
    }

    // Returns the corner positions in the order the kernel lists them. Callers should not rely on
    // that order, which is why the rectangle test looks only at the lowest and highest
    // coordinates.
    static std::vector<SPAposition> outline_vertices(const punch_feature* punch)
    {
        ENTITY_LIST listed;
        EXPECT_TRUE(api_get_vertices(punch->get_OutlineObject()->get_Body1D(), listed).ok());
        std::vector<SPAposition> out;
        for (ENTITY* e : listed)
            out.push_back(static_cast<VERTEX*>(e)->position());
        return out;
    }

    // Relies on the plate being the first feature and the punch the one created right after it.
    // The class is checked before the cast, so another feature in that place gives null. The
    // reopening tests need this because the fixture's own pointers belong to the model that was
    // saved, not to the one read back.
    static punch_feature* punch_after_plate(smpart* p)
    {
        feature* f = p->get_FirstFeature()->get_NextFeature();
        return is_punch_feature(f) ? static_cast<punch_feature*>(f) : nullptr;
    }

    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// A hole of diameter 10 takes 25 pi from the sheet and, through a thickness of 2, 50 pi from the
// solid.
TEST_F(OlderPunchFeatureTest, ACircularPunchHolesThePlateAtItsDistancesAndIsNamedAfterItsKind)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->get_FeatureName(), "Circular 1");
    ENTITY_LIST edges;
    ASSERT_TRUE(api_get_edges(punch->get_OutlineObject()->get_Body1D(), edges).ok());
    SPAposition centre, start;
    // A circular outline is read through its first edge. The distance from the centre to the
    // edge's start point is the radius, 5 for a diameter of 10.
    ASSERT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
    EXPECT_TRUE(is_equal(centre, SPAposition(50.0, 30.0, 0.0)));
    EXPECT_NEAR((start - centre).len(), 5.0, 1e-9);
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 25.0 * std::numbers::pi, 1e-6);
    EXPECT_NEAR(part_volume(part), 20000.0 - 50.0 * std::numbers::pi, 1e-6);

    // A new distance moves the hole at the next regeneration.
    double taken = 0.0;
    // Parameter 16 is the first distance, so 50 becomes 70 while the second distance stays at 30.
    // The call only stores the value; the outline follows in the regeneration below.
    ASSERT_TRUE(punch->set_DoubleParameter(static_cast<ParameterId>(16), 70.0, taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The edge listed before the change is read again, so this also relies on the regeneration
    // moving the outline's edge and not replacing it with another.
    ASSERT_TRUE(api_qvl_get_circle_edge(static_cast<EDGE*>(edges[0]), centre, start).ok());
    EXPECT_TRUE(is_equal(centre, SPAposition(70.0, 30.0, 0.0)));
    // The area must equal the one before the move. If the hole at the old place had stayed open,
    // 50 pi would be gone instead of 25 pi.
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 25.0 * std::numbers::pi, 1e-6);
}

TEST_F(OlderPunchFeatureTest, ARectangleTurnedAboutItsTopLeftCornerCutsItsAreaThere)
{
    // 20 x 10, insertion 0 (top-left) at (30, 40), turned by 90 degrees:
    // the rectangle spans x 30..40 and y 40..60.
    punch_feature* punch = place(punch_feature::Kind::rectangular, 20.0, 10.0, 90.0, 0, 30.0, 40.0);
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->get_FeatureName(), "Rectangular 1");
    const std::vector<SPAposition> corners = outline_vertices(punch);
    ASSERT_EQ(corners.size(), 4u);
    // The corners are reduced to a bounding box. Unturned, the corner opposite the top-left one
    // lies at (+20, -10) from it; a quarter turn makes that (+10, +20), so from (30, 40) the box
    // reaches (40, 60).
    double low_x = 1e9, high_x = -1e9, low_y = 1e9, high_y = -1e9;
    for (const SPAposition& p : corners) {
        low_x = std::min(low_x, p.x());
        high_x = std::max(high_x, p.x());
        low_y = std::min(low_y, p.y());
        high_y = std::max(high_y, p.y());
    }
    EXPECT_NEAR(low_x, 30.0, 1e-9);
    EXPECT_NEAR(high_x, 40.0, 1e-9);
    EXPECT_NEAR(low_y, 40.0, 1e-9);
    EXPECT_NEAR(high_y, 60.0, 1e-9);
    // The area would be 200 at any angle, so it proves the cut but not the turn; the box above
    // proves the turn.
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 200.0, 1e-6);
    EXPECT_NEAR(part_volume(part), 20000.0 - 400.0, 1e-6);
}

// The first size is the length of the straight sides, not the overall length. The body takes 20 x
// 10 = 200, and the two half circles of diameter 10 add one full circle of 25 pi.
TEST_F(OlderPunchFeatureTest, AnObroundCutsItsSidesAndBothHalfCircles)
{
    punch_feature* punch = place(punch_feature::Kind::obround, 20.0, 10.0, 0.0, 4, 50.0, 50.0);
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->get_FeatureName(), "Obround 1");
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - (200.0 + 25.0 * std::numbers::pi), 1e-6);
}

TEST_F(OlderPunchFeatureTest, TheRecordRoundTripsEachKindWithOnlyItsOwnSizes)
{
    // The sizes, rotation, insertion and distances are all different numbers, so two fields
    // swapped on writing or reading would show in the checks below.
    place(punch_feature::Kind::rectangular, 20.0, 10.0, 30.0, 2, 40.0, 60.0);
    const std::string text = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    punch_feature* read = punch_after_plate(read_part);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_Kind(), punch_feature::Kind::rectangular);
    EXPECT_DOUBLE_EQ(read->get_SizeX(), 20.0);
    EXPECT_DOUBLE_EQ(read->get_SizeY(), 10.0);
    EXPECT_DOUBLE_EQ(read->get_Rotation(), 30.0);
    EXPECT_EQ(read->get_Insertion(), 2);
    EXPECT_DOUBLE_EQ(read->get_Distance1(), 40.0);
    EXPECT_DOUBLE_EQ(read->get_Distance2(), 60.0);
    ASSERT_NE(read->get_OutlineObject(), nullptr);
    ASSERT_NE(read->get_MeasureOriginSnapPoint(), nullptr);
    // The part read back is regenerated before it is measured, so the area also proves that the
    // restored outline still cuts the plate.
    ASSERT_FALSE(regenerate_part(read_part).status.is_error());
    EXPECT_NEAR(united_sheet_area(read_part), 10000.0 - 200.0, 1e-6);
    // Saved again its record reads the same: no diameter slipped into it.
    const auto punch_line = [](const std::string& model) {
        // Finds the punch's record by its class name and returns an empty string if there is none.
        // The caller checks for that, since two empty strings would compare as equal.
        for (const std::string& line : model_test::lines_of(model))
            if (line.find(" punch_feature-") != std::string::npos)
                return line;
        return std::string();
    };
    const std::string written = punch_line(text);
    ASSERT_FALSE(written.empty());
    // Only the punch's own record is compared, not the whole text of the two models.
    EXPECT_EQ(punch_line(model_test::save_text(reopened)), written);
    // kind, size x, size y, rotation, insertion, origin, d1, d2, outline, plane, '#'
    const std::vector<std::string> tokens = model_test::record_tokens(written);
    // Fields are counted from the end of the record, so whatever stands before the kind does not
    // matter. The size has to be checked first, because subtracting 11 from a smaller unsigned
    // size would wrap to a huge index.
    ASSERT_GE(tokens.size(), 11u);
    // Eleven from the end is the kind, where 1 is written for the rectangle; seven from the end is
    // the insertion, 2 as placed above.
    EXPECT_EQ(tokens[tokens.size() - 11], "1");
    EXPECT_EQ(tokens[tokens.size() - 7], "2");
}

// Rewrites the insertion field in the saved text and opens the result. A number outside 0 to 8
// must neither stop the file from opening nor be kept as it is.
TEST_F(OlderPunchFeatureTest, ADamagedInsertionPointRestoresOnTheGrid)
{
    place(punch_feature::Kind::rectangular, 20.0, 10.0, 0.0, 4, 40.0, 60.0);
    const std::string text = model_test::save_text(root);
    struct Case {
        const char* written;
        int read;
    };
    // The grid has nine points, so values wrap by nine: -1 + 9 = 8, -8 + 9 = 1 and 13 - 9 = 4. The
    // 7 is already on the grid and stays.
    for (const Case c : {Case{"-1", 8}, Case{"-8", 1}, Case{"13", 4}, Case{"7", 7}}) {
        // Each case starts again from the text as saved, so one case's damage does not carry over
        // into the next.
        std::vector<std::string> lines = model_test::lines_of(text);
        bool changed = false;
        for (std::string& line : lines) {
            if (line.find(" punch_feature-") == std::string::npos)
                continue;
            std::vector<std::string> tokens = model_test::record_tokens(line);
            // kind, size x, size y, rotation, insertion, origin, d1, d2, outline, plane, '#'
            tokens[tokens.size() - 7] = c.written;
            // The tokens are copies, so the line can be emptied and joined again from them with
            // single spaces.
            line.clear();
            for (const std::string& token : tokens)
                line += (line.empty() ? "" : " ") + token;
            changed = true;
        }
        // Without this the case 13 could pass for the wrong reason: it expects 4, which is also
        // what the undamaged record holds.
        ASSERT_TRUE(changed);
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(model_test::join_lines(lines), reopened);
        ASSERT_TRUE(opened.ok()) << opened.message();
        punch_feature* read = punch_after_plate(reopened->get_FirstSMPart());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->get_Insertion(), c.read) << c.written;
        // The distance stands after the insertion in the record, so this shows that the fields
        // behind the damaged one are still read in step.
        EXPECT_DOUBLE_EQ(read->get_Distance1(), 40.0) << c.written;
    }
}

// Sets values in and out of range through the parameter numbers and checks that the value reported
// back and the value kept are the same one.
TEST_F(OlderPunchFeatureTest, ParametersHoldTheirLimitsAndReportWhatTheyStored)
{
    punch_feature* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
    // No kind has been set yet, so the name is the general one; the tests that go through place
    // see the name of the kind instead.
    EXPECT_EQ(punch->get_FeatureName(), "Punch 1");
    struct Case {
        int id;
        double value;
        double stored;
    };
    // Number 20 is the diameter, 21 and 22 are the two sizes and 23 is the rotation. Sizes are
    // raised to at least 0.0001, and the rotation is held between 0 and just under a full turn, so
    // 400 is cut off and not wrapped round to 40.
    for (const Case c : {Case{20, -5.0, 0.0001}, Case{21, 0.0, 0.0001}, Case{22, 7.5, 7.5}, Case{23, 400.0, 359.9999999999},
                         Case{23, -1.0, 0.0}, Case{18, 12.4, 12.4}}) {
        double taken = 0.0;
        // An out-of-range value still counts as set. The caller learns of the change only from
        // taken, which has to be read in place of the value passed in.
        ASSERT_TRUE(punch->set_DoubleParameter(static_cast<ParameterId>(c.id), c.value, taken, 0));
        EXPECT_DOUBLE_EQ(taken, c.stored) << c.id;
        EXPECT_DOUBLE_EQ(punch->get_DoubleParameter(static_cast<ParameterId>(c.id)), c.stored) << c.id;
    }
    double taken = 0.0;
    // A NaN leaves the old value alone, while the call still succeeds and reports what is kept.
    // The 7.5 expected here was stored by the third case of the loop above, so that case must stay
    // for this check to hold.
    ASSERT_TRUE(punch->set_DoubleParameter(static_cast<ParameterId>(22), std::numeric_limits<double>::quiet_NaN(),
                                           taken, 0));
    EXPECT_DOUBLE_EQ(taken, 7.5);
    EXPECT_DOUBLE_EQ(punch->get_SizeY(), 7.5);
    // Number 24 is the insertion, which wraps as it does on reading a file. An exact multiple such
    // as -9 has to give 0; adding nine to its remainder without a second wrap would give 9, which
    // is off the grid.
    for (const auto& [value, stored] : {std::pair{13, 4}, std::pair{-1, 8}, std::pair{-9, 0}}) {
        int stored_insertion = 0;
        ASSERT_TRUE(punch->set_IntegerParameter(static_cast<ParameterId>(24), value, stored_insertion, 0));
        EXPECT_EQ(stored_insertion, stored) << value;
        EXPECT_EQ(punch->get_Insertion(), stored) << value;
    }
}

// A punch fresh from its creation has no measure origin, so it cannot be placed. The stage is
// called directly to see that it answers with missing input.
TEST_F(OlderPunchFeatureTest, WithoutItsMeasureOriginThePlacementStageReportsMissingInput)
{
    punch_feature* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
    EXPECT_TRUE(punch->regenerate_placement().has_missing_input());
}

TEST_F(OlderPunchFeatureTest, TheCreationUndoesAndRedoesToTheSameText)
{
    PartRegeneration pass;
    // Stays installed for the whole test, because the volume is read right after undo and redo
    // with no call to regenerate_part in between. The pass is declared first so that it outlives
    // this registration.
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    // As the part building: one group for the punch, its origin and outline.
    record_delta_state_event();
    punch_feature* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
    // The creation is recorded before the punch is changed any further, inside the group opened
    // above.
    record_create_entity_event(punch);
    // The kind is left alone here: a new punch is circular, so a diameter is all it needs.
    punch->set_Diameter(8.0);
    VERTEX_REFERENCE corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(0, 0, 0), corner, vertex));
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, corner)));
    punch->set_Distances(25.0, 35.0);
    ASSERT_TRUE(punch->build_Outline().ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    const std::string after = model_test::save_text_undated(root);
    // If the punch left no trace in the text, the comparisons after undo and redo would prove
    // nothing.
    ASSERT_NE(after, before);
    // Diameter 8 gives an area of 16 pi, and through the thickness of 2 a volume of 32 pi.
    EXPECT_NEAR(part_volume(part), 20000.0 - 32.0 * std::numbers::pi, 1e-6);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_NEAR(part_volume(part), 20000.0, 1e-6);
    ASSERT_TRUE(history->redo_last_group());
    // The texts are compared inside EXPECT_TRUE, so a failure does not print two whole models.
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    EXPECT_NEAR(part_volume(part), 20000.0 - 32.0 * std::numbers::pi, 1e-6);
    ASSERT_TRUE(history->undo_last_group());
    // The first text was saved when nothing had been undone, so the redo entry left by this undo
    // is dropped before the two are compared.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// Exchanges the origin corner (0, 0) for (100, 100). The hole has to stay at (50, 30), so the
// distances are worked out anew as 50 - 100 = -50 and 30 - 100 = -70; negative distances are
// therefore valid.
TEST_F(OlderPunchFeatureTest, ANewMeasureOriginChangesTheDistancesButNotThePosition)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    VERTEX_REFERENCE far_corner;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 100, 0), far_corner, vertex));
    auto* origin = new snap_point_vertex(punch, punch, true, far_corner);
    ASSERT_TRUE(punch->set_SnapPointParameter(static_cast<ParameterId>(25), origin, 1));
    // Here the punch takes the very snap point it is given and not a copy of it.
    EXPECT_EQ(punch->get_MeasureOriginSnapPoint(), origin);
    EXPECT_NEAR(punch->get_Distance1(), -50.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance2(), -70.0, 1e-9);
    EXPECT_TRUE(is_equal(punch->get_Position(), SPAposition(50.0, 30.0, 0.0)));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 25.0 * std::numbers::pi, 1e-6);
}

TEST_F(OlderPunchFeatureTest, ASizeChangeIsOneUndoStepThatTakesTheHoleBack)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    punch_feature* punch = place(punch_feature::Kind::rectangular, 20.0, 10.0, 0.0, 4, 50.0, 50.0);
    ASSERT_NE(punch, nullptr);
    history_manager* history = root->get_HistoryManager();
    history->clear_RedoList();
    const std::string before = model_test::save_text_undated(root);

    record_delta_state_event();
    // The old size is read from the punch as an argument of this call, so the recording has to
    // come before the new size is set.
    record_change_double_event(punch, 21, punch->get_SizeX(), 30.0);
    double taken = 0.0;
    ASSERT_TRUE(punch->set_DoubleParameter(static_cast<ParameterId>(21), 30.0, taken, 0));
    ASSERT_FALSE(regenerate_part(part).status.is_error());
    // The new size takes 30 x 10 = 300 from the sheet; after the undo it is 20 x 10 = 200 again,
    // with no call to regenerate_part in this test.
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 300.0, 1e-6);

    ASSERT_TRUE(history->undo_last_group());
    EXPECT_DOUBLE_EQ(punch->get_SizeX(), 20.0);
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 200.0, 1e-6);
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

// A plane anchored on the plate's corners (100, 0) and (100, 100) has its x
// axis along the plate's y and its y axis along the plate's -x; the part
// stands moved by (10, 20, 30). A punch measured from the corner (100, 0)
// by 30 and 20 holes the plate at (80, 30), and in the model its measure
// origin and its place lie over the corner and the hole, moved with the
// part.
TEST_F(OlderPunchFeatureTest, OnATurnedPlaneThePunchMeasuresAlongThePlanesAxesAndKeepsItsReferences)
{
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    part->set_AppliedTransf(translate_transf(SPAvector(10.0, 20.0, 30.0)));
    VERTEX_REFERENCE origin;
    VERTEX_REFERENCE axis;
    VERTEX* vertex = nullptr;
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 0, 0), origin, vertex));
    ASSERT_TRUE(find_vertex_reference_at(plate->get_FlatObject(), SPAposition(100, 100, 0), axis, vertex));
    sketch_plane* plane = nullptr;
    // The first reference is the plane's origin and the second lies on its x axis. The y axis is
    // the normal crossed with x: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, origin, axis, 0, &plane).ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    punch_feature* punch = nullptr;
    ASSERT_TRUE(api_qvl_create_punch_feature(part, &punch).ok());
    punch->set_Diameter(10.0);
    punch->set_SketchPlane(plane);
    // The punch measures from the same corner the plane starts at, so its measure origin in plane
    // coordinates is (0, 0, 0).
    ASSERT_TRUE(punch->set_MeasureOriginSnapPoint(new snap_point_vertex(punch, punch, true, origin)));
    punch->set_Distances(30.0, 20.0);
    ASSERT_TRUE(punch->build_Outline().ok());
    ASSERT_FALSE(regenerate_part(part).status.is_error());

    SPAvector x, y, z;
    punch->get_Axes(x, y, z);
    EXPECT_TRUE(is_equal(SPAposition(0, 0, 0) + x, SPAposition(0, 1, 0)));
    EXPECT_TRUE(is_equal(SPAposition(0, 0, 0) + y, SPAposition(-1, 0, 0)));
    EXPECT_TRUE(is_equal(punch->get_MeasureOrigin(), SPAposition(100, 0, 0)));
    EXPECT_TRUE(is_equal(punch->get_PlaneMeasureOrigin(), SPAposition(0, 0, 0)));
    EXPECT_TRUE(is_equal(punch->get_PlanePosition(), SPAposition(30, 20, 0)));
    // From the corner (100, 0), 30 along the plane's x adds (0, 30) and 20 along its y adds (-20,
    // 0), which gives (80, 30).
    EXPECT_TRUE(is_equal(punch->get_Position(), SPAposition(80, 30, 0)));
    // The part's transform lifts the sheet by its thickness besides the
    // applied move: the corner stands at (110, 20, 32) in the model.
    ASSERT_TRUE(is_equal(SPAposition(100, 0, 0) * part->get_PartTransf(), SPAposition(110, 20, 32)));
    EXPECT_TRUE(is_equal(punch->get_ModelMeasureOrigin(), SPAposition(110, 20, 32)));
    // The hole moves with the part by the same (10, 20, 32) as the corner: (80, 30, 0) becomes
    // (90, 50, 32).
    EXPECT_TRUE(is_equal(punch->get_PlacedPosition(), SPAposition(90, 50, 32)));
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 25.0 * std::numbers::pi, 1e-6);

    // The plane's references, as the outline builders take them.
    SPAposition at;
    ASSERT_NE(punch->get_SketchPlaneOriginReference().get_Position(at), VERTEX_REFERENCE::not_found);
    EXPECT_TRUE(is_equal(at, SPAposition(100, 0, 0)));
    ASSERT_NE(punch->get_SketchPlaneAxisDirectionReference().get_Position(at), VERTEX_REFERENCE::not_found);
    EXPECT_TRUE(is_equal(at, SPAposition(100, 100, 0)));
    punch->set_SketchPlane(nullptr);
    // Without a plane both references must read as unset and not keep the corners they gave
    // before.
    EXPECT_FALSE(punch->get_SketchPlaneOriginReference().is_set());
    EXPECT_FALSE(punch->get_SketchPlaneAxisDirectionReference().is_set());
    // The plane is put back, so the punch ends as it was when last regenerated.
    punch->set_SketchPlane(plane);
}

// The outline flat is one of the punch's objects and the pass runs its
// stages itself: were the punch's flat stage to run it too, every pass
// would cut each hole twice, the second time through the engine's general
// boolean on a plate that already has the hole.
TEST_F(OlderPunchFeatureTest, OnlyTheOutlinesOwnFlatStageQueuesTheHoleOnThePlate)
{
    punch_feature* punch = place(punch_feature::Kind::circular, 10.0, 0.0, 0.0, 4, 50.0, 30.0);
    ASSERT_NE(punch, nullptr);
    ENTITY_LIST objects;
    punch->get_Objects(objects);
    ASSERT_EQ(objects.count(), 1);
    EXPECT_EQ(objects[0], punch->get_OutlineObject());

    const flat_object* sheet = plate->get_FlatObject();
    {
        // Cuts are queued only while this batch is alive, and the inner block sets how long that
        // is. The stages are called by hand to see which of the two adds to the queue.
        plate_cut_batch cuts;
        EXPECT_FALSE(punch->regenerate_flat().is_error());
        // The punch's own stage must leave the plate's queue empty; only the outline's stage two
        // lines below may fill it.
        EXPECT_FALSE(plate_cut_batch::queued_reach(sheet, SPAbox()));
        EXPECT_FALSE(punch->get_OutlineObject()->regenerate_flat().is_error());
        EXPECT_TRUE(plate_cut_batch::queued_reach(sheet, SPAbox()));
    }
    EXPECT_FALSE(plate_cut_batch::queued_reach(sheet, SPAbox()));
    // The hole had already been cut by place, so running the outline's stage again must not change
    // the area.
    EXPECT_NEAR(united_sheet_area(part), 10000.0 - 25.0 * std::numbers::pi, 1e-6);
}

}  // namespace
