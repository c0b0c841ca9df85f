// Sketch planes and construction lines make their display objects when they
// are made, show and hide them through undo, redo and erase, and let them go
// when they end.

#include "display/sketch_display_object_maker.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/derived_lines.h"
#include "sketch_test_support.h"

namespace {

// Takes construction lines and their plane through making, showing, undo, redo, detach, erase and
// a failed transaction, and checks what display object each owner has afterwards. The maker stands
// in the display objects' place for the whole test, so the entities ask it for their objects, and
// the tests look the same objects up in it by owner. Visibility is therefore read from the display
// object and not from the entity. A line that has to be undone comes from recorded_line, which
// puts it in an undo group of its own.
class SketchDisplayLifecycle : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
    }

    // A line made as a tool makes it: one undo group.
    construction_line* recorded_line(double y)
    {
        construction_line* line = nullptr;
        EXPECT_TRUE(api_run([&] {
                        record_delta_state_event();
                        line = new construction_line(plane, false);
                        line->set_StartPosition({0.0, y, 0.0});
                        line->set_EndPosition({10.0, y, 0.0});
                        record_create_entity_event(line);
                    }).ok());
        return line;
    }

    // An owner without an object counts as not shown, so false alone does not tell a hidden object
    // from a missing one. Tests that need the difference ask object_of or owner_count.
    bool shown(const ENTITY* owner) const
    {
        EntityDisplayObject* object = maker.object_of(owner);
        return object != nullptr && object->get_Visible();
    }

    // Installed before the fixture's plane is made.
    display::SketchDisplayObjectMaker maker;
    // Declared after maker, so it is destroyed first and never points at a maker that has ended.
    ScopedNeighbour<SketchDisplayObjects> installed_maker{&maker};
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
};

TEST_F(SketchDisplayLifecycle, ANewPlaneAndANewLineHaveTheirObjectsFromTheStart)
{
    EntityDisplayObject* plane_object = maker.object_of(plane);
    ASSERT_NE(plane_object, nullptr);
    EXPECT_EQ(plane_object->get_Entity(), plane);
    // The object is there from construction but stays hidden until its owner is told to show it.
    EXPECT_FALSE(plane_object->get_Visible());
    plane->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(plane));

    construction_line* line = recorded_line(5.0);
    ASSERT_NE(maker.object_of(line), nullptr);
    EXPECT_EQ(maker.object_of(line)->get_Entity(), line);
    line->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(line));
    // Only the plane and the line own objects.
    EXPECT_EQ(maker.owner_count(), 2u);
}

TEST_F(SketchDisplayLifecycle, UndoHidesANewLineAndRedoShowsItAgain)
{
    construction_line* line = recorded_line(5.0);
    line->set_ShowDisplayObjects(true);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(shown(line));
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_TRUE(shown(line));
}

TEST_F(SketchDisplayLifecycle, AnUndonePlaneHidesItsObjectAndARedoneOneShowsIt)
{
    plane->set_ShowDisplayObjects(true);
    construction_line* line = recorded_line(5.0);
    line->set_ShowDisplayObjects(true);
    // The plane is detached and attached directly, without the history. Nothing asks for the
    // objects to be shown again, so both must come back by themselves.
    plane->detach();
    EXPECT_FALSE(shown(plane));
    EXPECT_FALSE(shown(line)) << "the plane's lines go with it";
    plane->attach(nullptr, 0);
    EXPECT_TRUE(shown(plane));
    EXPECT_TRUE(shown(line));
}

TEST_F(SketchDisplayLifecycle, ASuppressedLineIsNotDrawnAndShowAllClearsTheUsersHiding)
{
    construction_line* line = recorded_line(5.0);
    line->set_Suppressed(true);
    line->set_ShowDisplayObjects(true);
    // Suppression wins over the request to show; once it is cleared the line is asked again.
    EXPECT_FALSE(shown(line));
    line->set_Suppressed(false);
    line->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(line));

    maker.object_of(line)->set_HiddenByUser(true);
    maker.object_of(plane)->set_HiddenByUser(true);
    // The flag was set on the line and on the plane, and this one call on the plane must clear
    // both.
    plane->set_Hidden(true);
    EXPECT_FALSE(maker.object_of(line)->get_HiddenByUser());
    EXPECT_FALSE(maker.object_of(plane)->get_HiddenByUser());
    line->set_Highlighted(true);
    EXPECT_TRUE(maker.object_of(line)->get_Highlighted());
}

TEST_F(SketchDisplayLifecycle, AnErasedLineHidesItsObjectWhichGoesWhenTheLineEnds)
{
    construction_line* line = nullptr;
    ASSERT_TRUE(api_run([&] { line = new construction_line(plane, false); }).ok());
    line->set_ShowDisplayObjects(true);
    // This reference keeps the object alive after the maker has dropped it, so its last state can
    // still be read.
    InterfacePtr<EntityDisplayObject> kept(maker.object_of(line));
    ASSERT_TRUE(api_run([&] { line->erase(); }).ok());
    // The line ended with the erase's transaction: its object let go of it.
    EXPECT_EQ(maker.object_of(line), nullptr);
    EXPECT_FALSE(kept->get_Visible());
    EXPECT_EQ(kept->get_Entity(), nullptr);
    EXPECT_EQ(maker.owner_count(), 1u);
}

TEST_F(SketchDisplayLifecycle, ALineMadeInAFailedTransactionLeavesNoObject)
{
    const auto result = api_run([&] {
        // The constructor has already made the line's display object when the error ends the
        // transaction. The one owner left is the fixture's plane.
        new construction_line(plane, false);
        sys_error(KERN_BAD_ARGUMENT, "stop");
    });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(maker.owner_count(), 1u);
}

TEST_F(SketchDisplayLifecycle, ALineWithoutObjectGetsOneAtItsFirstShow)
{
    // A line read from a file is made without its constructor's object.
    construction_line* restored = nullptr;
    ASSERT_TRUE(api_run([&] {
                    restored = new construction_line();
                    plane->add_ConstructionEntity(restored);
                }).ok());
    EXPECT_EQ(maker.object_of(restored), nullptr);
    restored->set_ShowDisplayObjects(true);
    EXPECT_TRUE(shown(restored));
}

}  // namespace
