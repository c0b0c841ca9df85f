// The bend line of a flat shown on its sketch plane: it follows the bend
// line, is registered with it while attached, meets only other bend lines,
// stays out of the 3D model view and survives the model file.

#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_line.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "sketch/construction_bend_line.h"
#include "sketch/sketch_display_seam.h"
#include "sketch/snap_types.h"
#include "sketch_test_support.h"

#include <string>

namespace {

using sketch_test::expect_position_near;

// The active view's kind as the bend lines ask it.
struct ViewOfKind : SketchDisplayObjects {
    // With 2 the bend lines are shown and can be snapped to; a test sets 3 to stand in the 3D
    // model view.
    int kind = 2;
    int active_view_display_type() override { return kind; }
};

class ConstructionBendLines : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        // The base comes first, because the plate is added to the part it prepares.
        SketchPart::SetUp();
        flat = add_plate(100.0, 60.0);
    }

    bend_line* bend_on_flat(const SPAposition& first, const SPAposition& second)
    {
        bend_line* bend = nullptr;
        // A helper that returns a value cannot use the ASSERT macros, which return without one. A
        // failed run is therefore only recorded, and the test goes on with the pointer as it
        // stands.
        EXPECT_TRUE(api_run([&] {
                        bend = new bend_line(flat);
                        bend->set_EndPositions(first, second);
                    }).ok());
        return bend;
    }

    // A null bend line is accepted and gives a line without a source, which the missing-input case
    // relies on.
    construction_bend_line* shown_on_plane(bend_line* bend)
    {
        construction_bend_line* line = nullptr;
        EXPECT_TRUE(api_run([&] { line = new construction_bend_line(plane, bend); }).ok());
        return line;
    }

    std::size_t snap_point_count()
    {
        // The points are rebuilt at each call, so the count reflects the view kind set at that
        // moment and not the one in force when the lines were made.
        plane->update_SnapPoints(snap_every_kind, nullptr);
        return plane->get_SnapPoints().size();
    }

    ViewOfKind view;
    // Declared after `view`, whose address it holds. Members are destroyed in reverse order, so
    // this scope ends while the view still exists.
    ScopedNeighbour<SketchDisplayObjects> installed_view{&view};
    flat_object* flat = nullptr;
};

TEST_F(ConstructionBendLines, ItRunsBetweenTheBendLinesEndsAndFollowsThem)
{
    bend_line* bend = bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0});
    construction_bend_line* line = shown_on_plane(bend);
    EXPECT_FALSE(line->is_Infinite());
    EXPECT_EQ(line->get_BendLine(), bend);
    // The link runs both ways: the line knows its bend line, and the bend line knows the line that
    // shows it.
    EXPECT_EQ(bend->get_ConstructionBendLine(), line);
    expect_position_near(line->get_StartPosition(), 30.0, 0.0);
    expect_position_near(line->get_EndPosition(), 30.0, 60.0);
    std::string text;
    ASSERT_TRUE(line->get_DisplayText(nullptr, text, 0));
    EXPECT_EQ(text, "Bend Line (2D)");

    ASSERT_TRUE(api_run([&] { bend->set_EndPositions({45.0, 0.0, 0.0}, {45.0, 60.0, 0.0}); }).ok());
    // Moving the bend line is followed by a regeneration, which brings the new ends over. The
    // flags are compared whole, so anything reported besides DONE would fail.
    ASSERT_EQ(line->regenerate_placement().get_Flags(), regen_status::DONE);
    expect_position_near(line->get_StartPosition(), 45.0, 0.0);
    expect_position_near(line->get_EndPosition(), 45.0, 60.0);

    // Without its bend line it reports missing input and stays where it was.
    construction_bend_line* orphan = shown_on_plane(nullptr);
    EXPECT_EQ(orphan->regenerate_placement().get_Flags(), regen_status::MISSING_INPUT);
    // It never had ends to copy, so the place it keeps is the origin.
    expect_position_near(orphan->get_EndPosition(), 0.0, 0.0);
}

TEST_F(ConstructionBendLines, BendLinesMeetOnlyBendLines)
{
    construction_bend_line* down = shown_on_plane(bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0}));
    construction_bend_line* across = shown_on_plane(bend_on_flat({0.0, 20.0, 0.0}, {100.0, 20.0, 0.0}));
    construction_line* plain = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // This line runs along y = 40 and would cross the upright one at (30, 40). The
                    // refusal therefore comes from the kind of line and not from the geometry, and
                    // it has to hold whichever of the two is asked.
                    plain = new construction_line(plane, false);
                    plain->set_StartPosition({0.0, 40.0, 0.0});
                    plain->set_EndPosition({100.0, 40.0, 0.0});
                }).ok());
    SPAposition at;
    ASSERT_TRUE(down->get_Intersection(across, at));
    expect_position_near(at, 30.0, 20.0);
    EXPECT_FALSE(down->get_Intersection(plain, at));
    EXPECT_FALSE(plain->get_Intersection(down, at));
}

TEST_F(ConstructionBendLines, TheModelViewNeitherDrawsItNorSnapsToIt)
{
    // Counted before the line exists, so that later counts can be compared without knowing what
    // else on the plane offers snap points.
    const std::size_t without = snap_point_count();
    construction_bend_line* line = shown_on_plane(bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0}));
    // The line's own switch is turned on and stays on. When the getter answers false further down,
    // the view kind alone is the cause.
    line->set_ShowDisplayObjects(true);
    EXPECT_TRUE(line->get_ShowDisplayObjects());
    EXPECT_EQ(snap_point_count(), without + 3) << "start, mid point and end";

    view.kind = 3;
    EXPECT_FALSE(line->get_ShowDisplayObjects());
    EXPECT_EQ(snap_point_count(), without);
    // The two lines cross at (30, 20), a point that is found while the kind is 2. In the model
    // view even two bend lines do not meet.
    construction_bend_line* other = shown_on_plane(bend_on_flat({0.0, 20.0, 0.0}, {100.0, 20.0, 0.0}));
    SPAposition at;
    EXPECT_FALSE(line->get_Intersection(other, at));
}

TEST_F(ConstructionBendLines, UndoOfItsCreationUnregistersItAndRedoRegistersItAgain)
{
    model_test::active_root active(root);
    bend_line* bend = bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0});
    construction_bend_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // The state event opens the group before the line is made, and the creation is
                    // recorded once the line exists. One undo then takes back the whole group.
                    record_delta_state_event();
                    line = new construction_bend_line(plane, bend);
                    record_create_entity_event(line);
                }).ok());
    history_manager* history = root->get_HistoryManager();
    ASSERT_TRUE(history->undo_last_group());
    // The bend line was made without recording events, so it outlives the undo and can be asked
    // about its link.
    EXPECT_EQ(bend->get_ConstructionBendLine(), nullptr);
    EXPECT_TRUE(plane->get_ConstructionEntities().empty());
    ASSERT_TRUE(history->redo_last_group());
    // Redo brings back the same object, so pointers taken before the undo compare equal again.
    EXPECT_EQ(bend->get_ConstructionBendLine(), line);
    EXPECT_EQ(plane->get_ConstructionEntities(), (std::vector<construction_entity*>{line}));
}

TEST_F(ConstructionBendLines, ItDependsOnItsBendLineTheFlatAndTheFlatsFeature)
{
    bend_line* bend = bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0});
    construction_bend_line* line = shown_on_plane(bend);
    feature* owner = flat->get_OwningFeature();
    ASSERT_NE(owner, nullptr);
    for (ENTITY* source : {static_cast<ENTITY*>(bend), static_cast<ENTITY*>(flat), static_cast<ENTITY*>(owner)}) {
        // A fresh list for each source, so that each one is shown to be enough by itself.
        ENTITY_LIST list;
        list.add(source);
        EXPECT_TRUE(line->depends_on(list)) << source->type_name();
    }
    ENTITY_LIST features;
    features.add(owner);
    EXPECT_TRUE(line->references(features, 0));
    ENTITY_LIST bends;
    bends.add(bend);
    // References are narrower than dependencies: the owning feature counts as one, but the bend
    // line does not, although the line depends on both.
    EXPECT_FALSE(line->references(bends, 0));
}

TEST_F(ConstructionBendLines, ItSavesReopensAndSavesToTheSameText)
{
    construction_bend_line* line = shown_on_plane(bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0}));
    ASSERT_NE(line, nullptr);
    const std::string first = model_test::save_text(root);
    // The record is stored under the derived name followed by its base, which lets reopening
    // rebuild the derived class.
    EXPECT_NE(first.find("construction_bend_line-construction_line"), std::string::npos);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(first, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    // The date of saving differs between the two texts, so it is left out on both sides before
    // they are compared.
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::without_save_date(first));
    // The unchecked cast relies on the plane being the first feature of the first part.
    auto* back_plane = static_cast<sketch_plane*>(reopened->get_FirstSMPart()->get_FirstFeature());
    ASSERT_EQ(back_plane->get_ConstructionEntities().size(), 1u);
    auto* back = dynamic_cast<construction_bend_line*>(back_plane->get_ConstructionEntity());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->get_BendLine(), nullptr);
    // The link back from the bend line has to be restored as well, not only the one stored with
    // the line.
    EXPECT_EQ(back->get_BendLine()->get_ConstructionBendLine(), back);
    expect_position_near(back->get_EndPosition(), 30.0, 60.0);
}

}  // namespace

namespace {

// The flange bend reaches the sketch library through the sketches neighbour.
TEST_F(ConstructionBendLines, TheSketchesNeighbourShowsABendLineOnThePlane)
{
    bend_line* bend = bend_on_flat({30.0, 0.0, 0.0}, {30.0, 60.0, 0.0});
    ENTITY* made = nullptr;
    ASSERT_TRUE(api_run([&] { made = sketches_neighbour().add_construction_bend_line(plane, bend); }).ok());
    // Has to hold before the unchecked downcasts in the list comparison below.
    ASSERT_TRUE(is_construction_bend_line(made));
    EXPECT_EQ(bend->get_ConstructionBendLine(), made);
    EXPECT_EQ(plane->get_ConstructionEntities(),
              (std::vector<construction_entity*>{static_cast<construction_entity*>(
                  static_cast<construction_line*>(static_cast<construction_bend_line*>(made)))}));
    EXPECT_EQ(sketches_neighbour().add_construction_bend_line(flat, bend), nullptr) << "no sketch plane";
    // Without a bend line nothing is made, unlike the constructor, which accepts null.
    EXPECT_EQ(sketches_neighbour().add_construction_bend_line(plane, nullptr), nullptr);
}

}  // namespace

namespace {

// A flange bend made on the plate's edge of the plane: its bend line shows on
// the plane between the middles of the bend zone's ends, and leaves and
// comes back with the undo and redo of the bend's creation.
TEST_F(ConstructionBendLines, AFlangeBendShowsItsBendLineOnItsSketchPlane)
{
    register_feature_classes();
    objects_test::constant_k_factor k_half{50};
    PartRegeneration pass;
    ScopedNeighbour<RegenerationNeighbour> regeneration(&pass);
    model_test::active_root active(root);
    history_manager* history = root->get_HistoryManager();
    // Taken before anything is recorded, to be compared with the model once the creation has been
    // undone for good.
    const std::string before = model_test::save_text_undated(root);

    record_delta_state_event();
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    record_create_entity_event(bend);
    // The distances are measured from the two ends of the 100 long edge: 10 from the start and 20
    // from the end leave the width of 70.
    bend->set_Dimensions({flange_placement::two_distances, 10.0, 20.0, 70.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> corners;
    // The order of the references gives the edge its direction. With (100, 60) first, the distance
    // of 10 is taken from x = 100 and the bend starts at x = 90; swapped ends would mirror it.
    const outcome created = bend->create_on_edge(flat, plane, 3.0, 90.0, false, flange_test::reference_at(flat, 100, 60),
                                                 flange_test::reference_at(flat, 0, 60), corners);
    ASSERT_TRUE(created.ok()) << created.message();

    bend_line* line = bend->get_BendObject()->get_FirstBendLine();
    ASSERT_NE(line, nullptr);
    // A copy of the list, so it still holds the old pointers when the plane's own list is emptied
    // by undo and filled again by redo.
    const std::vector<construction_entity*> shown = plane->get_ConstructionEntities();
    ASSERT_EQ(shown.size(), 1u);
    auto* on_plane = dynamic_cast<construction_bend_line*>(shown.front());
    ASSERT_NE(on_plane, nullptr);
    EXPECT_EQ(on_plane->get_BendLine(), line);
    EXPECT_EQ(line->get_ConstructionBendLine(), on_plane);
    // The edge runs from x = 100 to 0 at y = 60: the bend from x = 90 to
    // 20, the line across the zone's middle (half the bend allowance out).
    const double middle_y = 60.0 + (bend->get_Corners()[1].y() - 60.0) / 2.0;
    EXPECT_GT(bend->get_Corners()[1].y(), 60.0);
    expect_position_near(on_plane->get_StartPosition(), 90.0, middle_y);
    expect_position_near(on_plane->get_EndPosition(), 20.0, middle_y);

    const std::string after = model_test::save_text_undated(root);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_TRUE(plane->get_ConstructionEntities().empty());
    // The bend line's object is still there after the undo, held for the redo, but no longer
    // points to a line on the plane.
    EXPECT_EQ(line->get_ConstructionBendLine(), nullptr);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(plane->get_ConstructionEntities(), shown);
    EXPECT_EQ(line->get_ConstructionBendLine(), on_plane);
    // Comparing inside EXPECT_TRUE reports a mismatch without printing both model texts.
    EXPECT_TRUE(model_test::save_text_undated(root) == after);
    ASSERT_TRUE(history->undo_last_group());
    // The redo list is emptied first, so the comparison sees the model with nothing left waiting
    // to be redone.
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

}  // namespace
