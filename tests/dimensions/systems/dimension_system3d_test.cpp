// A dimension system drives a plate's length until the plate's corner,
// measured in the system's frame, reads the wanted value.

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_solving.h"
#include "../../model/root/model_test_support.h"
#include "driven_plate.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/framework/model_version.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"
#include "platform/kernel/sat/sat_file.h"
#include "reference_dimension_test_support.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

#include "platform/services/messages.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using namespace dimensions;
using DimensionSystem3d = dimensions_test::ActiveModel;

using dimensions_test::plate_length;
using dimensions_test::test_plate_corner;
using dimensions_test::test_plate_feature;

// Holds plain pointers and deletes nothing, so copying it or letting it go out of scope leaves the
// entities alone.
struct driven_plate {
    dimension_system3d* system = nullptr;
    test_plate_feature* plate = nullptr;
};

// A system at the model origin whose x axis is turned by `angle` about z,
// measuring the plate's corner (or a fixed point when `fixed`).
driven_plate make_driven_plate(double angle, bool fixed = false, smpart* part = nullptr)
{
    driven_plate made;
    // EXPECT, not ASSERT, because a gtest ASSERT returns without a value and this helper has to
    // return the pair.
    EXPECT_TRUE(api_run([&] {
        made.plate = part != nullptr ? new test_plate_feature(part, "Plate") : new test_plate_feature();
        made.system = new dimension_system3d(dimension_system_name);
        dimension_system3d* s = made.system;
        // Each reference gets its own fixed point, built with the system as its feature, so the
        // frame does not depend on the plate.
        const auto place = [s](ParameterId id, const SPAposition& p) {
            s->set_SnapPointParameter(id, new snap_point_position(s, nullptr, false, p), 0);
        };
        // Each axis runs from a start point to an end point, and the two stay perpendicular for
        // any angle. At 60° the x axis ends at (0.5, 0.866, 0) and the y axis at (-0.866, 0.5, 0),
        // so a corner at (100, 0, 0) reads x = 50 and y = -86.6.
        place(system_origin, SPAposition(0.0, 0.0, 0.0));
        place(system_major_start, SPAposition(0.0, 0.0, 0.0));
        place(system_major_end, SPAposition(std::cos(angle), std::sin(angle), 0.0));
        place(system_minor_start, SPAposition(0.0, 0.0, 0.0));
        place(system_minor_end, SPAposition(-std::sin(angle), std::cos(angle), 0.0));
        if (fixed)
            place(system_measure_point, SPAposition(5.0, 0.0, 0.0));
        else
            s->set_SnapPointParameter(system_measure_point, new test_plate_corner(s, made.plate), 0);
        // The length is what the solver may change. With `fixed` the measure point ignores it,
        // which gives a system that has no way to approach its wanted value.
        s->set_DrivenEntity(made.plate, plate_length);
    }).ok());
    return made;
}

// The part's regeneration as it runs a stored system: begin the solve,
// then a step after every pass while a step asks for another.
int regenerate(dimension_system3d* system)
{
    (void)system->begin_Solve(true);
    // The cap of 32 stops a solver that keeps asking for another pass from hanging the test. The
    // count includes the last pass, the one that asks for no repeat.
    int passes = 0;
    while (passes < 32) {
        ++passes;
        if (!system->regenerate_end().is_repeat()) break;
    }
    return passes;
}

TEST_F(DimensionSystem3d, ANewSystemMeasuresXWantsFiftyAndShowsSystemDimensionsAndMeasureWidgets)
{
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    EXPECT_EQ(system->get_MeasuredParameter(), measured_x);
    EXPECT_EQ(system->get_WantedValue(), 50.0);
    EXPECT_EQ(system->get_DisplayFlags(), 19);
    // A new system belongs to no part; only store_Constraint puts it into one.
    EXPECT_FALSE(system->is_stored_in_part());
    EXPECT_EQ(system->get_FeatureName(), "Dimension System");
}

TEST_F(DimensionSystem3d, DrivesThePlateLengthUntilTheCornerReadsTheWantedXInATurnedFrame)
{
    // In a frame turned by 60° the corner reads x = length · cos 60°, half the length. The plate
    // starts at 100 and reads 50, so a wanted 30 needs a length of 60.
    driven_plate d = make_driven_plate(std::numbers::pi / 3.0);
    d.system->set_WantedValue(30.0);
    const int passes = regenerate(d.system);

    EXPECT_NEAR(d.plate->length, 60.0, 1e-9);
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_x), 30.0, 1e-9);
    // The y axis is (-sin 60°, cos 60°, 0), so the corner at (60, 0, 0) reads -60 · sin 60°, about
    // -51.96. The negative sign shows that the frame is turned the right way.
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_y), -60.0 * std::sin(std::numbers::pi / 3.0), 1e-9);
    EXPECT_EQ(d.system->get_DoubleParameter(measured_z), 0.0);
    // Two changes of the length reach the value, and the third pass finds nothing left to do. A
    // solver that converges more slowly fails here even if it ends on the right length.
    EXPECT_EQ(d.plate->changes, 2);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(d.system->is_solving());
    EXPECT_EQ(d.system->get_Invalid(), 0);
}

TEST_F(DimensionSystem3d, ASystemThatCannotReachItsValueRestoresItAndIsMarkedInvalid)
{
    // The measure point stays at (5, 0, 0) whatever the length is, so x reads 5 and never 80.
    driven_plate d = make_driven_plate(0.0, true);
    d.system->set_WantedValue(80.0);
    regenerate(d.system);
    // Giving up must put back the length from before the solve, not leave the last one tried.
    EXPECT_EQ(d.plate->length, 100.0);
    // The exact count pins how long the solver keeps trying, so a new limit on its tries shows up
    // here.
    EXPECT_EQ(d.plate->changes, 12);
    EXPECT_NE(d.system->get_Invalid(), 0);
    // The next regeneration clears the mark before solving anew.
    d.system->set_WantedValue(5.0);
    // The fixed point already reads the wanted 5, so this solve succeeds, and a mark left over
    // from the failure would be seen.
    regenerate(d.system);
    EXPECT_EQ(d.system->get_Invalid(), 0);
}

TEST_F(DimensionSystem3d, TheMeasuredParameterTakesTheWantedValueAndAnswersTrueSoUndoReplaysIt)
{
    driven_plate d = make_driven_plate(0.0);
    double taken = 0.0;
    // Writing to the measured parameter sets the goal, not the reading: the wanted value becomes
    // 42, while x still reads 100 further down once the axes are updated.
    EXPECT_TRUE(d.system->set_DoubleParameter(measured_x, 42.0, taken, 0));
    EXPECT_EQ(taken, 42.0);
    EXPECT_EQ(d.system->get_WantedValue(), 42.0);
    // The system measures x, so a write to y is accepted but leaves the wanted value at 42. The
    // true answer matters because undo replays a change through this same call.
    EXPECT_TRUE(d.system->set_DoubleParameter(measured_y, 7.0, taken, 0));
    EXPECT_EQ(d.system->get_WantedValue(), 42.0);
    d.system->update_Axes();
    EXPECT_EQ(d.system->get_DoubleParameter(measured_x), 100.0);
    // Ids outside the measured values read as 0, and as the next check shows for 34, such an id
    // cannot be chosen as the measured one either.
    for (ParameterId outside : {30, 34, 35})
        EXPECT_EQ(d.system->get_DoubleParameter(outside), 0.0) << outside;
    EXPECT_FALSE(d.system->set_MeasuredParameter(34));
    EXPECT_TRUE(d.system->set_MeasuredParameter(measured_z));
}

TEST_F(DimensionSystem3d, MissingAxisReferencesKeepTheLastFrame)
{
    // Turned by 90°, the x axis points along (0, 1, 0) and the y axis along (-1, 0, 0), so the
    // corner at (100, 0, 0) reads y = -100.
    driven_plate d = make_driven_plate(std::numbers::pi / 2.0);
    d.system->update_Axes();
    ASSERT_TRUE(api_run([&] { d.system->set_SnapPointParameter(system_minor_end, nullptr, 0); }).ok());
    // The shorter plate makes a stale reading visible: measuring again would give -20 instead of
    // the kept -100.
    d.plate->length = 20.0;
    d.system->update_Axes();
    // The measure point is not re-read either: the system stays as it was drawn.
    EXPECT_NEAR(d.system->get_Axes().x.y(), 1.0, 1e-12);
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_y), -100.0, 1e-9);
}

class DimensionSystemInAPart : public DimensionSystem3d {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the part is created under its `root`.
        DimensionSystem3d::SetUp();
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    }
    smpart* part = nullptr;
};

TEST_F(DimensionSystemInAPart, SolvingOnceLeavesTheValueSolvedAndTheSystemFree)
{
    driven_plate d = make_driven_plate(std::numbers::pi / 3.0, false, part);
    d.system->set_WantedValue(30.0);
    bool solved = false;
    ASSERT_TRUE(api_run([&] { solved = d.system->solve_constraint(); }).ok());
    EXPECT_TRUE(solved);
    EXPECT_NEAR(d.plate->length, 60.0, 1e-9);
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_x), 30.0, 1e-9);
    EXPECT_FALSE(d.system->is_stored_in_part());
    EXPECT_FALSE(d.system->is_solving());
    // After a single solve the part's feature chain holds the plate alone, and the system is found
    // in the model's own list instead.
    EXPECT_EQ(part->get_FirstFeature(), d.plate);
    EXPECT_EQ(d.plate->get_NextFeature(), nullptr);
    EXPECT_EQ(root->get_FirstFeature(), d.system);
}

TEST_F(DimensionSystemInAPart, ASolveThatNeverGetsThereFailsAndRestoresTheValue)
{
    driven_plate d = make_driven_plate(0.0, true, part);
    d.system->set_WantedValue(80.0);
    // Starts as true so that only a real false from solve_constraint can pass the check below.
    bool solved = true;
    ASSERT_TRUE(api_run([&] { solved = d.system->solve_constraint(); }).ok());
    EXPECT_FALSE(solved);
    EXPECT_EQ(d.plate->length, 100.0);
    // Unlike a failed regeneration, a failed single solve leaves no invalid mark; the return value
    // alone reports it.
    EXPECT_EQ(d.system->get_Invalid(), 0);
}

TEST_F(DimensionSystemInAPart, StoringPutsTheSystemAfterItsDrivenFeatureWithANumberedNameAndRemovingFreesIt)
{
    driven_plate d = make_driven_plate(0.0, false, part);
    bool stored = false;
    ASSERT_TRUE(api_run([&] { stored = d.system->store_Constraint(); }).ok());
    EXPECT_TRUE(stored);
    EXPECT_TRUE(d.system->is_stored_in_part());
    EXPECT_EQ(d.plate->get_NextFeature(), d.system);
    EXPECT_EQ(d.system->get_FeatureName(), "Dimension System 1");
    // Once stored, the system refuses to be stored again or solved on its own. From here the
    // part's regeneration solves it, until remove_Constraint frees it.
    EXPECT_FALSE(d.system->store_Constraint());
    EXPECT_FALSE(d.system->solve_constraint());

    bool removed = false;
    ASSERT_TRUE(api_run([&] { removed = d.system->remove_Constraint(); }).ok());
    EXPECT_TRUE(removed);
    EXPECT_FALSE(d.system->is_stored_in_part());
    EXPECT_EQ(d.plate->get_NextFeature(), nullptr);
    // Removing also drops the number that storing added to the name, so a freed system looks like
    // a new one.
    EXPECT_EQ(d.system->get_FeatureName(), "Dimension System");
    EXPECT_FALSE(d.system->remove_Constraint());
}

// A construction entity's value is driven through its sketch plane: that
// is the feature the system follows in the part.
TEST_F(DimensionSystemInAPart, AConstructionEntityIsDrivenThroughItsSketchPlane)
{
    sketch_plane* plane = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_plane(part, {}, {}, 0, &plane).ok());
    // The plate is made without the part, so the part the system reports after storing can only
    // come from the sketch plane.
    driven_plate d = make_driven_plate(0.0, true);
    construction_entity* line = nullptr;
    ASSERT_TRUE(api_run([&] {
        line = new construction_entity(plane);
        d.system->set_DrivenEntity(line, plate_length);
    }).ok());
    EXPECT_EQ(d.system->get_DrivenFeature(), plane);
    ASSERT_TRUE(api_run([&] { EXPECT_TRUE(d.system->store_Constraint()); }).ok());
    EXPECT_EQ(d.system->get_SMPart(), part);
    EXPECT_EQ(plane->get_NextFeature(), d.system);
    // The followed feature is worked out from the current driven entity, so it changes at once
    // even though the system is already stored behind the plane.
    ASSERT_TRUE(api_run([&] { d.system->set_DrivenEntity(d.plate, plate_length); }).ok());
    EXPECT_EQ(d.system->get_DrivenFeature(), d.plate);
}

// The measure point dragged from the plate's corner onto a point at
// (5, 0, 0): the commit is one undo group, undo gives the corner back.
TEST_F(DimensionSystem3d, ADraggedMeasurePointCommitsAndUndoesInOneStep)
{
    driven_plate d = make_driven_plate(0.0);
    snap_point* target = nullptr;
    ASSERT_TRUE(api_run([&] { target = new snap_point_position(d.plate, nullptr, false, SPAposition(5, 0, 0)); }).ok());
    d.system->update_Axes();
    snap_point* corner = d.system->get_MeasurePoint();

    ASSERT_TRUE(api_run([&] {
        ASSERT_TRUE(d.system->begin_Drag(system_measure_point));
        // The pointer position and the snap target differ on purpose. The later reading of 5, not
        // 4, shows that the target decides where the point lands.
        d.system->drag_To(SPAposition(4, 1, 0), target);
        EXPECT_TRUE(d.system->end_Drag());
    }).ok());
    EXPECT_NE(d.system->get_MeasurePoint(), corner);
    // The target was built for the plate, yet the point now in place names the system as its
    // feature.
    EXPECT_EQ(static_cast<snap_point*>(d.system->get_MeasurePoint())->get_Feature(), d.system);
    d.system->update_Axes();
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_x), 5.0, 1e-12);

    ASSERT_TRUE(root->get_HistoryManager()->undo_last_group());
    // Undo has to bring back the very same corner object, not an equal one, so that the measure
    // point follows the plate again and reads 100.
    EXPECT_EQ(d.system->get_MeasurePoint(), corner);
    d.system->update_Axes();
    EXPECT_NEAR(d.system->get_DoubleParameter(measured_x), 100.0, 1e-12);
    EXPECT_FALSE(d.system->begin_Drag(measured_x)) << "31 is a measured value, no reference";
}

std::string saved(ENTITY* e)
{
    ENTITY_LIST list;
    list.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    return text;
}

dimension_system3d* restored_at(const std::string& text, int version)
{
    // The file version is global state. It is set only for the read and put back before anything
    // is checked, so a failed restore cannot change how later reads work. The version passed must
    // match the layout of the text.
    const int file_version = get_file_model_version();
    set_file_model_version(version);
    ENTITY_LIST read;
    const outcome done = api_restore_entity_list_from_text(text, read);
    set_file_model_version(file_version);
    EXPECT_TRUE(done.ok()) << done.message();
    // The list may hold other entities saved along with the system, so the first dimension system
    // is picked out; null means there was none.
    for (ENTITY* e : read)
        if (is_dimension_system3d(e)) return static_cast<dimension_system3d*>(e);
    return nullptr;
}

TEST_F(DimensionSystem3d, ItsRecordReadsBackEveryValue)
{
    driven_plate d = make_driven_plate(0.0, true);
    ASSERT_TRUE(api_run([&] {
        // The wanted value and measured parameter differ from a new system's 50 and x, so a field
        // the record skips cannot pass by its default. 3.5 and 12.25 are exact in binary, which
        // allows exact comparison after the trip through text.
        d.system->set_Size(3.5);
        d.system->set_WantedValue(12.25);
        d.system->set_MeasuredParameter(measured_y);
        d.system->set_MajorAxis(2);
        d.system->set_MinorSide(0);
    }).ok());
    const std::string text = saved(d.system);

    dimension_system3d* again = restored_at(text, get_current_model_version());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_Size(), 3.5);
    EXPECT_EQ(again->get_WantedValue(), 12.25);
    EXPECT_EQ(again->get_MeasuredParameter(), measured_y);
    EXPECT_EQ(again->get_MajorAxis(), 2);
    EXPECT_EQ(again->get_MinorSide(), 0);
    EXPECT_EQ(again->get_DrivenParameter(), plate_length);
    EXPECT_NE(again->get_MeasurePoint(), nullptr);
}

// The record as a file of model version 109 or 110 holds it: the feature's
// group owner behind its links, no last snap point, no Hidden mark of any
// model entity; the system's size (token 31) only from 110.
std::string as_older_record(const std::string& current, int version)
{
    std::vector<std::string> lines = model_test::lines_of(current);
    for (std::string& line : lines) {
        const std::vector<std::string> tokens = model_test::record_tokens(line);
        // The size test comes first because it guards tokens[1] and the indexes up to 12 used
        // below. Records that are not features pass through unchanged.
        if (tokens.size() < 13 || tokens[1].find("-feature-design_entity-entity_qvl-") == std::string::npos) continue;
        const bool system = tokens[1].rfind("dimension_system3d-", 0) == 0;
        std::string rebuilt;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            // All indexes count tokens of the current record, not of the rebuilt one. The order
            // becomes 0 to 4, 7, 8, 9, 6, 10, 11, 13 and on; for a system at version 109, token 31
            // is left out too.
            if (i == 10) rebuilt += tokens[6] + " ";
            const bool dropped = i == 5 || i == 6 || i == 12 || (system && i == 31 && version < 110);
            if (!dropped) rebuilt += tokens[i] + " ";
        }
        // Removes the space after the last token. A record that gets here has at least 13 tokens,
        // so the string is not empty.
        rebuilt.pop_back();
        line = rebuilt;
    }
    return model_test::join_lines(lines);
}

// A file of model version 109 has no size in the record: the system takes
// the Designer option's size; from version 110 the saved size is read.
// Every other value comes back from either.
TEST_F(DimensionSystem3d, AVersion109RecordTakesTheOptionsSizeAndKeepsEveryOtherValue)
{
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    // Differs from the saved 3.5, so the size read back tells which source it came from.
    COptionsHolder::GetDesigner().m_dblEditDimSyst3DSize = 7.5;
    driven_plate d = make_driven_plate(0.0, true);
    ASSERT_TRUE(api_run([&] {
        d.system->set_Size(3.5);
        d.system->set_WantedValue(12.25);
        d.system->set_MeasuredParameter(measured_y);
        d.system->set_MajorAxis(2);
        d.system->set_MinorSide(0);
    }).ok());
    const std::string current = saved(d.system);

    const struct {
        int version;
        double size;
    } cases[] = {{109, 7.5}, {110, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string older = as_older_record(current, c.version);
        // Guards against a rewrite that matched no record, which would leave the current layout
        // under an old version number.
        ASSERT_NE(older, current);
        dimension_system3d* again = restored_at(older, c.version);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->get_Size(), c.size);
        EXPECT_EQ(again->get_FeatureName(), dimension_system_name);
        EXPECT_EQ(again->get_WantedValue(), 12.25);
        EXPECT_EQ(again->get_MeasuredParameter(), measured_y);
        EXPECT_EQ(again->get_MajorAxis(), 2);
        EXPECT_EQ(again->get_MinorSide(), 0);
        EXPECT_EQ(again->get_DrivenParameter(), plate_length);
        EXPECT_NE(again->get_DrivenEntity(), nullptr);
        EXPECT_EQ(again->get_DisplayFlags(), 19);
        // The null check comes before the call, so a lost measure point fails the test instead of
        // crashing it.
        const SPAposition measured = [&] {
            SPAposition p;
            EXPECT_TRUE(again->get_MeasurePoint() != nullptr && again->get_MeasurePoint()->get_ModelPosition(p));
            return p;
        }();
        EXPECT_EQ(measured.x(), 5.0);
        SPAposition major_end;
        ASSERT_NE(again->get_MajorAxisEnd(), nullptr);
        EXPECT_TRUE(again->get_MajorAxisEnd()->get_ModelPosition(major_end));
        // The frame was made with angle 0, so its x axis ends at (1, 0, 0); reading 1 shows that
        // the axis references came back with their positions.
        EXPECT_EQ(major_end.x(), 1.0);
    }
    COptionsHolder::Destroy();
}

TEST_F(DimensionSystem3d, SelectingItShowsItsTipOnceUntilTurnedOff)
{
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    dimension_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { system = new dimension_system3d(dimension_system_name); }).ok());
    // "Show this tip next time?" answered No.
    messages->queue_answer(services::MessageResult::no);
    EXPECT_TRUE(system->on_display_object_select(nullptr, nullptr));
    ASSERT_EQ(messages->message_box_count(), 1u);
    // Only the start of the text is compared, so whatever follows the tip in the box is left open.
    EXPECT_EQ(messages->message_boxes()[0].text.rfind("You have selected a Dimension System.\nUse your mouse to drag "
                                                      "and drop the system (or dimension point).\nThe system snaps "
                                                      "to snap points in the plane.",
                                                      0),
              0u);
    // The second selection still answers true but adds no box: the No given to the first one has
    // turned the tip off.
    EXPECT_TRUE(system->on_display_object_select(nullptr, nullptr));
    EXPECT_EQ(messages->message_box_count(), 1u);
}

}  // namespace
