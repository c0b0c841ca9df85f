// The modified mark of the document that holds a model: every regeneration
// of a part marks the document holding the part's model; a change taken
// back (refused by the model, or cancelled) goes as an undo takes it,
// leaves nothing to redo, puts the mark back to what it was when the
// change's first event was recorded, and holds the shown panel in place
// while the walk runs.

#include <gtest/gtest.h>

#include <algorithm>

#include "../root/model_test_support.h"
#include "model/history/change_value_events.h"
#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "probe_entity.h"

namespace {

// The documents of the shell as the model reaches them: each holds one
// model root and its mark.
struct Documents : ShellNeighbour {
    std::vector<const smpart_manager*> roots;
    std::vector<bool> marks;

    void open(const smpart_manager* root, bool modified)
    {
        roots.push_back(root);
        marks.push_back(modified);
    }
    bool set_document_modified(const smpart_manager* root, bool modified) override
    {
        const auto found = std::find(roots.begin(), roots.end(), root);
        if (found == roots.end())
            return false;
        marks[static_cast<std::size_t>(found - roots.begin())] = modified;
        return true;
    }
    bool is_document_modified(const smpart_manager* root) override
    {
        const auto found = std::find(roots.begin(), roots.end(), root);
        return found != roots.end() && marks[static_cast<std::size_t>(found - roots.begin())];
    }
};

// How deep the panels are held, and what was brought forward meanwhile.
struct HeldPanels : PanelsNeighbour {
    int depth = 0;
    int shown_while_held = 0;
    int shown = 0;
    void hold_shown_panel(bool held) override { depth += held ? 1 : -1; }
    void show_part_manager_bar() override
    {
        ++shown;
        shown_while_held += depth > 0 ? 1 : 0;
    }
};

class DocumentMark : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ASSERT_TRUE(api_qvl_create_smpart_manager(&other).ok());
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_NE(history, nullptr);
        documents.open(root, false);
        documents.open(other, false);
    }

    bool marked() { return documents.is_document_modified(root); }
    void set_marked(bool modified) { documents.set_document_modified(root, modified); }

    // Changes the probe's value as an action would and records it; the
    // change's regeneration marks the document.
    void change(probe_entity* p, double to)
    {
        const double from = p->value();
        double taken = 0;
        p->set_DoubleParameter(PROBE_VALUE, to, taken, 1);
        record_change_double_event(p, PROBE_VALUE, from, to);
        set_marked(true);
    }

    services::ScopedMessageRecorder messages;
    Documents documents;
    ScopedNeighbour<ShellNeighbour> documents_installed{&documents};
    HeldPanels panels;
    ScopedNeighbour<PanelsNeighbour> panels_installed{&panels};
    smpart_manager* root = nullptr;
    smpart_manager* other = nullptr;
    history_manager* history = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

TEST_F(DocumentMark, ARegenerationMarksTheDocumentHoldingThePartsModelOnly)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(other, &part, 2.0, 2.0, "").ok());
    ASSERT_FALSE(documents.is_document_modified(other));
    (void)regenerate_part(part);
    EXPECT_TRUE(documents.is_document_modified(other)) << "the model holding the part, though another is active";
    EXPECT_FALSE(marked()) << "the active model was not changed";
}

TEST_F(DocumentMark, ATakenBackChangeLeavesTheMarkAsItWasBeforeIt)
{
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "modified before" : "clean before");
        auto* probe = new probe_entity("P");
        set_marked(before);
        record_delta_state_event();
        change(probe, 5.0);
        ASSERT_TRUE(marked());

        ASSERT_TRUE(history->take_back_last_group());
        EXPECT_EQ(probe->value(), 0.0);
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr) << "nothing to redo";
        EXPECT_EQ(panels.depth, 0);
    }
}

// A change refused before it recorded anything (a drag's group, its value
// still to be recorded) changed nothing: taking it back leaves the mark as
// it stands, clean or not, and the step before it.
TEST_F(DocumentMark, AnEmptyGroupTakenBackLeavesTheMarkAndTheStepBeforeIt)
{
    auto* probe = new probe_entity("P");
    record_delta_state_event();
    change(probe, 5.0);
    const event_qvl* step_before = history->get_LastAddedUndoEvent();
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "modified before" : "clean before");
        set_marked(before);
        record_delta_state_event();
        ASSERT_TRUE(history->take_back_last_group());
        EXPECT_EQ(marked(), before);
        EXPECT_EQ(probe->value(), 5.0);
        EXPECT_EQ(history->get_LastAddedUndoEvent(), step_before);
        EXPECT_EQ(panels.shown, 0) << "no undo ran";
    }
}

// A marker left from before a save (a gesture that recorded nothing) takes
// the next change: the mark the change finds is the one put back.
TEST_F(DocumentMark, AMarkerFromBeforeASaveTakesTheMarkTheChangeFound)
{
    auto* probe = new probe_entity("P");
    set_marked(true);
    record_delta_state_event();
    set_marked(false);  // saved
    record_delta_state_event();
    change(probe, 5.0);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_FALSE(marked());
}

TEST_F(DocumentMark, TakingBackThroughAMarkerTakesEveryGroupSinceAndPutsThatGroupsMarkBack)
{
    auto* a = new probe_entity("A");
    auto* b = new probe_entity("B");
    record_delta_state_event();
    event_qvl* start = history->get_LastAddedUndoEvent();
    change(a, 1.0);
    record_delta_state_event();
    change(b, 2.0);

    ASSERT_TRUE(history->take_back_through(start));
    EXPECT_EQ(a->value(), 0.0);
    EXPECT_EQ(b->value(), 0.0);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), nullptr);
    EXPECT_EQ(history->get_LastAddedRedoEvent(), nullptr);
    EXPECT_FALSE(marked());
}

// The history's reset brings the Part Manager forward on an undo; a taking
// back holds the panel shown instead, and lets go after.
TEST_F(DocumentMark, ATakingBackHoldsTheShownPanelWhileAnUndoDoesNot)
{
    auto* probe = new probe_entity("P");
    record_delta_state_event();
    change(probe, 1.0);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(panels.shown, 1);
    EXPECT_EQ(panels.shown_while_held, 0);

    record_delta_state_event();
    change(probe, 2.0);
    ASSERT_TRUE(history->take_back_last_group());
    EXPECT_EQ(panels.shown, 2);
    EXPECT_EQ(panels.shown_while_held, 1);
    EXPECT_EQ(panels.depth, 0);
}

}  // namespace
