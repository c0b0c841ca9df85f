// The erase and properties tools on a 40 x 20 plate sketched in the
// harness: erasing by a click on the plate's face and by "Delete Part",
// each one undo step that undo reverses with every feature, and the
// properties dialog reached through its seam. The harness's view shows no
// part bodies to pick, so the plate's top face stands in for the
// manager's pick under the cursor.

#include <gtest/gtest.h>

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/operations/erase_entities.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/erase_tool.h"
#include "tools/properties_tool.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace {

namespace ids = services::ids;

// Stands in for the user at the create-sketch dialog: run writes a 40 x 20 rectangle, 2.0 thick,
// into the caller's choices and answers ok, so the sketch command goes through without a window.
struct ErasePlateDialog : CreateSketchDialog {
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 40;
        choices.width = 20;
        choices.thickness = 2.0;
        return CreateSketchAnswer::ok;
    }
};

// Records each opening of the properties dialog instead of showing one. A test reads runs to see
// how often it was opened and compares shown with the part it expects; shown is a bare pointer to
// the part last passed in.
struct CountingPropertiesDialog : PartPropertiesDialog {
    PartPropertiesAnswer answer = PartPropertiesAnswer::ok;
    smpart* shown = nullptr;
    int runs = 0;
    PartPropertiesAnswer run(smpart& part) override
    {
        ++runs;
        shown = &part;
        return answer;
    }
};

// Names come in the order of the part's feature list, so comparing two results checks order and
// count as well as names. Comparing names rather than pointers lets the check hold even if undo
// were to give back different objects. A null part gives an empty list.
std::vector<std::string> feature_names(const smpart* part)
{
    std::vector<std::string> names;
    for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        names.push_back(f->get_FeatureName());
    return names;
}

// Every test starts with the plate already sketched: the constructor adds the three tools and then
// runs the sketch command, whose undo step is therefore on the history before the test body
// begins.
class EraseTool : public ::testing::Test {
protected:
    EraseTool()
    {
        harness.tools().add_tool(tool_sketch, std::make_unique<vm_qvl_sketch_tool>());
        auto erase = std::make_unique<vm_qvl_erase_tool>();
        // The bare pointer is taken before the move, as the unique_ptr is null afterwards. The
        // tool manager then owns the tool, so eraser is good only while harness lives.
        eraser = erase.get();
        harness.tools().add_tool(tool_erase, std::move(erase));
        auto properties = std::make_unique<vm_qvl_properties_tool>();
        inspector = properties.get();
        harness.tools().add_tool(tool_properties, std::move(properties));
        // The default member initialisers have run by now, so plate_installed already answers the
        // dialog this command opens.
        EXPECT_TRUE(harness.command(ids::ID_CREATE_SKETCH));
    }

    // Looked up afresh on each call, since erase, undo and redo change which part comes first. It
    // is null once the only part is erased.
    smpart* part() const { return harness.root()->get_FirstSMPart(); }
    sketch_feature* sketch() const
    {
        // Starting from null when there is no part skips the loop, so the caller gets null rather
        // than a crash.
        for (feature* f = part() == nullptr ? nullptr : part()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                return static_cast<sketch_feature*>(f);
        return nullptr;
    }
    // The plate's top: a plane face that stands for the sketch.
    FACE* top_face() const
    {
        ENTITY_LIST faces;
        if (sketch() == nullptr || !api_get_faces(sketch()->get_FlatObject()->get_Body3D(), faces).ok())
            return nullptr;
        // Being plane is not enough: a face is taken only if find_picked_feature also traces it to
        // a feature, as a click on it must lead the tool to something to erase.
        for (ENTITY* e : faces) {
            auto* face = static_cast<FACE*>(e);
            if (is_PLANE(face->geometry()) && find_picked_feature(face) != nullptr)
                return face;
        }
        return nullptr;
    }
    EDGE* an_edge() const
    {
        ENTITY_LIST edges;
        if (sketch() == nullptr || !api_get_edges(sketch()->get_FlatObject()->get_Body3D(), edges).ok())
            return nullptr;
        // Edges that belong to no feature are passed over, as the properties tool has to get from
        // the edge to its part.
        for (ENTITY* e : edges)
            if (find_owner_feature(e) != nullptr)
                return static_cast<EDGE*>(e);
        return nullptr;
    }

    tool_harness::ToolHarness harness;
    ErasePlateDialog plate;
    // Declared after plate, so it is destroyed first and the dialog is withdrawn before the object
    // it points to goes.
    ScopedNeighbour<CreateSketchDialog> plate_installed{&plate};
    vm_qvl_erase_tool* eraser = nullptr;
    vm_qvl_properties_tool* inspector = nullptr;
};

TEST_F(EraseTool, AClickOnAFeatureFaceErasesThatFeatureInOneUndoStepAfterConfirmation)
{
    ASSERT_NE(part(), nullptr);
    const std::vector<std::string> features = feature_names(part());
    ASSERT_GE(features.size(), 2u);
    harness.tools().ActivateTool(tool_erase, true);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(20, 10)), "Pick a model to Erase");
    const int markers = harness.undo_markers();

    // Cancelled: nothing changes.
    harness.tools().set_PickedEntity(top_face());
    // The answer is queued before the click because OnClick asks its question and acts on the
    // reply within the one call.
    harness.messages().queue_answer(services::MessageResult::no);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(20, 10)));
    EXPECT_EQ(feature_names(part()), features);
    EXPECT_EQ(harness.undo_markers(), markers);

    harness.tools().set_PickedEntity(top_face());
    // The cancelled click left no feature held in the tool, so the next click has to find its
    // feature from the pick.
    EXPECT_EQ(eraser->picked_feature(), nullptr);
    harness.messages().queue_answer(services::MessageResult::yes);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(20, 10)));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    // The sketch was the part's first real feature: the part went with it.
    EXPECT_EQ(part(), nullptr);
    // The model's text after the erase is the reference for redo, which must arrive at exactly
    // this state.
    const std::string erased = harness.model_text();

    ASSERT_TRUE(harness.undo());
    ASSERT_NE(part(), nullptr);
    EXPECT_EQ(feature_names(part()), features);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), erased);
}

TEST_F(EraseTool, DeletePartAsksByNameAndUndoBringsThePartBackWithAllItsFeatures)
{
    ASSERT_NE(part(), nullptr);
    // Name and features are copied now, since the part is gone from the model by the time they are
    // compared.
    const std::string name = part()->get_SMPartName();
    const std::vector<std::string> features = feature_names(part());
    ASSERT_GE(features.size(), 2u);
    const int markers = harness.undo_markers();
    harness.tools().set_PickedEntity(top_face());
    harness.messages().queue_answer(services::MessageResult::ok);
    EXPECT_TRUE(eraser->OnCommand(ids::ID_DELETE_PART));
    const std::vector<std::string> texts = harness.message_box_texts();
    // Stops the test here if no box was shown, as back() on an empty vector is undefined.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Are you sure to Erase this Part?\nPart: " + name);
    EXPECT_EQ(harness.root()->get_FirstSMPart(), nullptr);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    const std::string erased = harness.model_text();

    ASSERT_TRUE(harness.undo());
    ASSERT_NE(part(), nullptr);
    EXPECT_EQ(part()->get_SMPartName(), name);
    EXPECT_EQ(feature_names(part()), features);
    // Matching names would not show a broken back link, so each restored feature must also point
    // to the restored part.
    for (feature* f = part()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        EXPECT_EQ(f->get_SMPart(), part());
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(harness.model_text(), erased);
    // A second undo after the redo shows that the step can be run both ways repeatedly, not just
    // once.
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(feature_names(part()), features);
}

TEST_F(EraseTool, ErasingAPartAloneStillRecordsItsFeaturesSoUndoBringsThemBack)
{
    ASSERT_NE(part(), nullptr);
    const std::vector<std::string> features = feature_names(part());
    // Only the part is listed, none of its features, and erase_entities is called directly without
    // the tool, so the features can come back only if the erase records them itself.
    ENTITY_LIST only_the_part;
    only_the_part.add(part());
    ASSERT_TRUE(erase_entities(only_the_part, false));
    ASSERT_EQ(harness.root()->get_FirstSMPart(), nullptr);
    ASSERT_TRUE(harness.undo());
    ASSERT_NE(part(), nullptr);
    EXPECT_EQ(feature_names(part()), features);
}

TEST_F(EraseTool, DeleteCommandsPickAfreshAndLeaveAPartAnUndoTookAway)
{
    harness.tools().set_PickedEntity(top_face());
    ASSERT_TRUE(eraser->Pick());
    ASSERT_NE(eraser->picked_part(), nullptr);
    // Undo takes the sketched part away again; the stale pick is not acted on.
    ASSERT_TRUE(harness.undo());
    ASSERT_EQ(harness.root()->get_FirstSMPart(), nullptr);
    // Counted beforehand so that the check below sees only boxes the two commands might add.
    const std::size_t boxes = harness.message_box_texts().size();
    EXPECT_FALSE(eraser->OnCommand(ids::ID_DELETE_PART));
    EXPECT_FALSE(eraser->OnCommand(ids::ID_DELETE_FEATURE));
    EXPECT_EQ(harness.message_box_texts().size(), boxes);
    EXPECT_EQ(eraser->picked_part(), nullptr);
    // Nothing picked at all: the commands are left to others.
    harness.tools().set_PickedEntity(nullptr);
    EXPECT_FALSE(eraser->OnCommand(ids::ID_DELETE_PART));
}

TEST_F(EraseTool, PropertiesOpenTheDialogForThePartOfAPickedEdge)
{
    // Declared here but installed only further down, so the first click runs without a dialog; it
    // also outlives the ScopedNeighbour that points to it.
    CountingPropertiesDialog dialog;
    {
        // Without the dialog the tool says so and changes nothing.
        harness.tools().set_PickedEntity(an_edge());
        EXPECT_TRUE(inspector->OnClick(harness.pixel_of(0, 10)));
        ASSERT_FALSE(harness.message_box_texts().empty());
        EXPECT_EQ(harness.message_box_texts().back(), "The Part Properties dialog is not available in this version.");
    }
    ScopedNeighbour<PartPropertiesDialog> installed(&dialog);
    harness.tools().set_PickedEntity(an_edge());
    ASSERT_TRUE(inspector->Pick());
    EXPECT_EQ(inspector->picked_part(), part());
    std::vector<ContextMenuItem> menu;
    EXPECT_TRUE(inspector->AddContextMenuItems(harness.pixel_of(0, 10), menu));
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu.front().text, "Edit Properties");
    EXPECT_EQ(menu.front().command, 32952);
    EXPECT_TRUE(inspector->OnCommand(32952));
    // Exactly one run: neither the click before installation, nor Pick, nor building the menu
    // opened the dialog, only the command did.
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_EQ(dialog.shown, part());
    // Nothing picked: no item, and a click is left to the manager.
    harness.tools().set_PickedEntity(nullptr);
    menu.clear();
    EXPECT_FALSE(inspector->AddContextMenuItems(harness.pixel_of(0, 10), menu));
    EXPECT_FALSE(inspector->OnClick(harness.pixel_of(0, 10)));
}

}  // namespace
