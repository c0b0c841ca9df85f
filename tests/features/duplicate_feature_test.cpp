// The duplicate of a flanged plate onto the plate's own left edge: half a
// turn about the edge's midpoint, or with Mirror its reflection across the
// edge, bodies and bend lines alike; Swap leaves the flat copies alone; the
// record keeps a Mirror of 2 as set; cancelling the dialog of a new
// duplicate takes the creation back.

#include "corner_test_support.h"
#include "features/duplicate_dialog_seam.h"
#include "features/duplicate_feature.h"
#include "features/pattern_create_operations.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/objects/bend_line.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Map = std::function<SPAposition(const SPAposition&)>;

// The left edge of the 100 x 60 plate runs from (0, 60) to (0, 0).
SPAposition half_turn_about_left_edge(const SPAposition& p) { return {-p.x(), 60.0 - p.y(), p.z()}; }
SPAposition mirror_in_left_edge(const SPAposition& p) { return {-p.x(), p.y(), p.z()}; }

std::vector<SPAposition> vertices_of(const std::vector<ENTITY*>& bodies)
{
    std::vector<SPAposition> points;
    for (ENTITY* e : bodies) {
        ENTITY_LIST vertices;
        EXPECT_TRUE(api_get_vertices(e, vertices).ok());
        const SPAtransf to_plane = get_owner_body_transf(e);
        for (ENTITY* v : vertices)
            points.push_back(static_cast<VERTEX*>(v)->position() * to_plane);
    }
    return points;
}

// The lowest and highest z of the bodies' corners, in model space.
void z_range(const std::vector<ENTITY*>& bodies, double& low, double& high)
{
    const std::vector<SPAposition> points = vertices_of(bodies);
    ASSERT_FALSE(points.empty());
    low = points.front().z();
    high = low;
    for (const SPAposition& p : points) {
        low = std::min(low, p.z());
        high = std::max(high, p.z());
    }
}

bool contains(const std::vector<SPAposition>& points, const SPAposition& wanted)
{
    for (const SPAposition& p : points)
        if (std::fabs(p.x() - wanted.x()) < 1e-6 && std::fabs(p.y() - wanted.y()) < 1e-6 &&
            std::fabs(p.z() - wanted.z()) < 1e-6)
            return true;
    return false;
}

class DialogAnswer : public DuplicateDialog {
public:
    explicit DialogAnswer(Answer answer) : answer_(answer) {}
    Answer run(duplicate_feature& /*feature*/) override
    {
        ++shown;
        return answer_;
    }
    int shown = 0;

private:
    Answer answer_;
};

class DuplicateFeatureTest : public corner_test::CornerPartTest {
protected:
    objects_test::constant_k_factor k_half{50};

    void SetUp() override
    {
        CornerPartTest::SetUp();
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        ASSERT_NE(made.flange, nullptr);
    }

    ENTITY_LIST sources() const
    {
        ENTITY_LIST list;
        list.add(made.plate);
        list.add(made.bend);
        list.add(made.flange);
        return list;
    }

    // A duplicate on the plate's left edge, in an undo group as the tool
    // makes it, regenerated.
    duplicate_feature* duplicate(bool mirror, bool swap)
    {
        flat_object* flat = made.plate->get_FlatObject();
        const VERTEX_REFERENCE origin = flange_test::reference_at(flat, 0, 60);
        const VERTEX_REFERENCE direction = flange_test::reference_at(flat, 0, 0);
        record_delta_state_event();
        duplicate_feature* copy = nullptr;
        EXPECT_TRUE(api_qvl_create_duplicate_feature(part, sources(), origin, direction, mirror, swap, &copy).ok());
        if (copy == nullptr)
            return nullptr;
        record_create_entity_event(copy);
        regenerate();
        return copy;
    }

    // Every corner of the sources' flat bodies has its image under the map
    // among the copies' corners, and there are as many of them.
    void expect_flat_copies(const duplicate_feature& copy, const Map& map) const
    {
        std::vector<ENTITY*> originals;
        ENTITY_LIST objects = copy.get_SourceObjects();
        for (ENTITY* e : objects)
            if (is_flat_object(e) && static_cast<flat_object*>(e)->get_Operation())
                originals.push_back(static_cast<flat_object*>(e)->get_Body2D());
        const std::vector<SPAposition> source = vertices_of(originals);
        const std::vector<SPAposition> copies = vertices_of(copy.get_Bodies2D());
        ASSERT_EQ(copy.get_Bodies2D().size(), originals.size());
        EXPECT_EQ(copies.size(), source.size());
        for (const SPAposition& p : source)
            EXPECT_TRUE(contains(copies, map(p))) << "image of " << p.x() << ", " << p.y();
    }

    // The one bend line of the flange bend is copied with its ends under
    // the map and linked both ways.
    void expect_bend_line_copy(const duplicate_feature& copy, const Map& map) const
    {
        bend_line* source = made.bend->get_BendObject()->get_FirstBendLine();
        ASSERT_NE(source, nullptr);
        ENTITY_LIST lines;
        copy.get_BendLines(lines);
        ASSERT_EQ(lines.iteration_count(), 1);
        auto* line = static_cast<bend_line*>(lines.first());
        SPAposition a, b, ca, cb;
        source->get_EndPositions(a, b);
        line->get_EndPositions(ca, cb);
        for (const auto& [got, want] : {std::pair{ca, map(a)}, std::pair{cb, map(b)}}) {
            EXPECT_NEAR(got.x(), want.x(), 1e-9);
            EXPECT_NEAR(got.y(), want.y(), 1e-9);
        }
        EXPECT_EQ(line->get_OrginalBendLine(), source);
        EXPECT_EQ(source->get_CopyBendLine(), line);
        EXPECT_EQ(line->get_ReferenceFeature(), &copy);
        EXPECT_EQ(line->get_FlatObject(), source->get_FlatObject());
        EXPECT_DOUBLE_EQ(line->get_Angle(), source->get_Angle());
        EXPECT_DOUBLE_EQ(line->get_InnerRadius(), source->get_InnerRadius());
    }

    static double volume_of(const std::vector<ENTITY*>& bodies)
    {
        double total = 0.0;
        for (ENTITY* e : bodies) {
            double one = 0.0;
            EXPECT_TRUE(api_body_volume(static_cast<BODY*>(e), one).ok());
            total += one;
        }
        return total;
    }

    double sources_volume() const
    {
        ENTITY_LIST copies;
        for (ENTITY* f : sources())
            static_cast<feature*>(f)->collect_Bodies3D(copies);
        std::vector<ENTITY*> bodies;
        for (ENTITY* e : copies)
            bodies.push_back(e);
        const double total = volume_of(bodies);
        for (ENTITY* e : bodies)
            api_delent(e);
        return total;
    }

    flange_test::FlangedPlate made;
};

TEST_F(DuplicateFeatureTest, OnItsOwnEdgeTheCopyIsTheSourceTurnedHalfAboutTheEdgesMidpoint)
{
    duplicate_feature* copy = duplicate(false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_FeatureName(), "Duplicate Feature 1");
    EXPECT_TRUE(copy->is_origin_on_source());
    expect_flat_copies(*copy, half_turn_about_left_edge);
    expect_bend_line_copy(*copy, half_turn_about_left_edge);
    // The solids: as much material again, away from the sources.
    const double copied = volume_of(copy->get_Bodies3D());
    EXPECT_NEAR(copied, sources_volume(), 1e-4);
    EXPECT_GT(copied, 100.0 * 60.0 * corner_test::thickness);
    EXPECT_NEAR(part_volume(), 2.0 * copied, 1e-4) << "the copy overlaps its sources";
}

TEST_F(DuplicateFeatureTest, MirrorReflectsAcrossTheEdgeAndClearingItGivesTheFirstPlacementBack)
{
    duplicate_feature* copy = duplicate(true, false);
    ASSERT_NE(copy, nullptr);
    expect_flat_copies(*copy, mirror_in_left_edge);
    expect_bend_line_copy(*copy, mirror_in_left_edge);
    bool taken = true;
    EXPECT_TRUE(copy->set_BooleanParameter(duplicate_feature::mirror_id, false, taken, 0));
    EXPECT_FALSE(taken);
    regenerate();
    expect_flat_copies(*copy, half_turn_about_left_edge);
    expect_bend_line_copy(*copy, half_turn_about_left_edge);
}

TEST_F(DuplicateFeatureTest, SwapLeavesTheFlatCopiesAndBendLinesAsTheyWere)
{
    duplicate_feature* copy = duplicate(false, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->get_BooleanParameter(duplicate_feature::swap_id));
    expect_flat_copies(*copy, half_turn_about_left_edge);
    expect_bend_line_copy(*copy, half_turn_about_left_edge);
    EXPECT_NEAR(volume_of(copy->get_Bodies3D()), sources_volume(), 1e-4) << "the 3D copies turned over are as large";
}

// Swap turns the copy over within the sheet: every corner of the 3D copies
// is the unswapped copy's corner reflected in the sheet's middle plane, so
// the plate's copy keeps the plate's own slab (2 thick) and the flange,
// which stood up from the plate, now hangs below it.
TEST_F(DuplicateFeatureTest, SwapTurnsTheCopyOverWithinTheSheetsThickness)
{
    duplicate_feature* copy = duplicate(false, false);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->get_Bodies3D().size(), 3u);
    const std::vector<SPAposition> unswapped = vertices_of(copy->get_Bodies3D());
    double plate_low = 0.0;
    double plate_high = 0.0;
    z_range({made.plate->get_FlatObject()->get_Body3D()}, plate_low, plate_high);
    EXPECT_NEAR(plate_high - plate_low, corner_test::thickness, 1e-9);
    const double middle = 0.5 * (plate_low + plate_high);

    bool taken = false;
    EXPECT_TRUE(copy->set_BooleanParameter(duplicate_feature::swap_id, true, taken, 0));
    EXPECT_TRUE(taken);
    regenerate();
    ASSERT_EQ(copy->get_Bodies3D().size(), 3u);
    const std::vector<SPAposition> swapped = vertices_of(copy->get_Bodies3D());
    ASSERT_EQ(swapped.size(), unswapped.size());
    for (const SPAposition& p : unswapped)
        EXPECT_TRUE(contains(swapped, SPAposition(p.x(), p.y(), 2.0 * middle - p.z())))
            << p.x() << ", " << p.y() << ", " << p.z();
    double low = 0.0;
    double high = 0.0;
    z_range({copy->get_Bodies3D()[0]}, low, high);
    EXPECT_NEAR(low, plate_low, 1e-6) << "the plate's copy stays in the sheet";
    EXPECT_NEAR(high, plate_high, 1e-6);
    double flange_low = 0.0;
    double flange_high = 0.0;
    z_range({made.flange->get_FlatObject()->get_Body3D()}, flange_low, flange_high);
    z_range({copy->get_Bodies3D()[2]}, low, high);
    EXPECT_GT(flange_high, plate_high + 20.0) << "the flange stands up";
    EXPECT_NEAR(low, 2.0 * middle - flange_high, 1e-6) << "its swapped copy hangs down as far";
    EXPECT_NEAR(high, 2.0 * middle - flange_low, 1e-6);
}

// Any integer but 0 reads as set; the references come back with the record.
TEST_F(DuplicateFeatureTest, ARecordWithMirrorTwoRestoresMirrorSet)
{
    duplicate_feature* copy = duplicate(false, false);
    ASSERT_NE(copy, nullptr);
    std::string text = model_test::save_text(root);
    // The record ends with Mirror and Swap: 0 0 before the terminator.
    const std::size_t at = text.find("duplicate_feature");
    ASSERT_NE(at, std::string::npos);
    const std::size_t end = text.find(" 0 0 #", at);
    ASSERT_NE(end, std::string::npos);
    text.replace(end, 6, " 2 0 #");
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    smpart* read_part = reopened->get_FirstSMPart();
    duplicate_feature* read = nullptr;
    for (feature* f = read_part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_duplicate_feature(f))
            read = static_cast<duplicate_feature*>(f);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->get_Mirror());
    EXPECT_FALSE(read->get_Swap());
    EXPECT_TRUE(read->is_origin_on_source());
    EXPECT_FALSE(regenerate_part(read_part).status.is_error());
    ENTITY_LIST lines;
    read->get_BendLines(lines);
    EXPECT_EQ(lines.iteration_count(), 1);
}

// A record whose origin names an entity that is no vertex restores with the
// origin unset, and the duplicate then answers missing input.
TEST_F(DuplicateFeatureTest, AnOriginThatIsNoVertexRestoresUnsetAndMissesInput)
{
    ASSERT_NE(duplicate(false, false), nullptr);
    std::string text = model_test::save_text(root);
    const std::size_t at = text.find("duplicate_feature");
    ASSERT_NE(at, std::string::npos);
    const std::size_t record_end = text.find(" #", at);
    // The record ends: origin (pointer, generation, side), direction, Mirror, Swap.
    std::vector<std::size_t> starts;
    for (std::size_t i = at; i < record_end; ++i)
        if (text[i] == ' ')
            starts.push_back(i + 1);
    ASSERT_GE(starts.size(), 8u);
    const std::size_t origin = starts[starts.size() - 8];
    ASSERT_EQ(text[origin], '$');
    const std::size_t origin_end = text.find(' ', origin);
    text.replace(origin, origin_end - origin, "$0");
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    duplicate_feature* read = nullptr;
    for (feature* f = reopened->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_duplicate_feature(f))
            read = static_cast<duplicate_feature*>(f);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->get_OriginReference().is_set());
    EXPECT_TRUE(read->get_DirectionReference().is_set());
    EXPECT_TRUE(read->regenerate_flat().has_missing_input());
    EXPECT_TRUE(read->get_Bodies2D().empty());
}

TEST_F(DuplicateFeatureTest, CancellingTheDialogOfANewDuplicateLeavesTheModelAsBefore)
{
    const std::string before = model_test::save_text_undated(root);
    duplicate_feature* copy = duplicate(false, false);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(model_test::save_text_undated(root), before);
    // Without the dialog nothing is taken back.
    EXPECT_FALSE(copy->edit(0));
    DialogAnswer cancel(DuplicateDialog::Answer::cancel);
    ScopedNeighbour<DuplicateDialog> dialog(&cancel);
    EXPECT_TRUE(copy->edit(0));
    EXPECT_EQ(cancel.shown, 1);
    const std::string after = model_test::save_text_undated(root);
    EXPECT_TRUE(after == before) << before << "\n----\n" << after;
}

TEST_F(DuplicateFeatureTest, WithoutItsFirstSourceTheStagesAnswerMissingInput)
{
    flat_object* flat = made.plate->get_FlatObject();
    duplicate_feature* copy = nullptr;
    ASSERT_TRUE(api_qvl_create_duplicate_feature(part, ENTITY_LIST(), flange_test::reference_at(flat, 0, 60),
                                                 flange_test::reference_at(flat, 0, 0), false, false, &copy)
                    .ok());
    EXPECT_TRUE(copy->regenerate_flat().has_missing_input());
    EXPECT_TRUE(copy->regenerate_alignment().has_missing_input());
    EXPECT_TRUE(copy->get_Bodies2D().empty());
}

}  // namespace
