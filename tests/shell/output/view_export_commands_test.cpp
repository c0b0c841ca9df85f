/*
 * Drives the view's export, print and send commands with recorded dialogs in place of real ones. A
 * command goes from the view through the export functions to whatever ViewExportServices sits in a
 * shared slot; the fixture installs its recorder there and restores the former entry afterwards.
 * The tests then compare the recorded calls, the path handed back and the message boxes shown.
 * Further tests put the built-in services back, or add an origin pick client so that an export can
 * wait for a click and resume.
 */
#include "shell/output/view_export_commands.h"

#include "output_test_support.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include "tools/plane_overlay_tool.h"
#include "tools/tool_manager.h"

#include <filesystem>

#include "export/dxf/dxf_settings_holder.h"
#include "model/design/feature.h"
#include "platform/services/program_files.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/output/print_view.h"
#include "shell/frame/measure_panel_of_main_frame.h"
#include "shell/view/view_kinds.h"
#include "tools/coordinate_system_tool.h"
#include "tools/tool_manager.h"

using namespace shell;
namespace ids = services::ids;

namespace {

// Dialogs that answer as told and remember what they were given.
struct RecordingExports : ViewExportServices {
    // By default a dialog succeeds with this path. Tests change the answer before a command to
    // play a cancelled dialog or another file.
    ExportDialogResult answer{.result = services::Result::success(), .path = "/out/part.file", .pick_origin = false};
    std::vector<std::string> calls;
    // Starts at -1 so that a dialog that was not opened differs from one opened with zero parts.
    int parts_given = -1;
    bool available = true, running = true, accepts = true;
    std::string sent_to_partner, sent_to_cad;

    ExportDialogResult run_export_file(CPlakenorView&, const ENTITY_LIST& parts, int kind) override
    {
        calls.push_back("file " + std::to_string(kind));
        parts_given = parts.count();
        return answer;
    }
    void run_export_views(CPlakenorView&) override { calls.push_back("views"); }
    // The active tool has to be noted during the call, because it has already ended by the time
    // the export returns to the test.
    int tool_during_dxf = -1;
    bool overlay_had_dialog = false;
    // Besides recording its arguments, this looks at the view's tools while the dialog counts as
    // open. It then either asks for an origin pick or gives the prepared answer.
    ExportDialogResult run_export_dxf(CPlakenorView& view, const ENTITY_LIST& parts, int mode,
                                      const std::optional<SPAposition>& picked_origin) override
    {
        calls.push_back("dxf " + std::to_string(mode));
        origin_given = picked_origin;
        parts_given = parts.count();
        tool_during_dxf = view.tool_manager().get_ActiveToolKind();
        auto* overlay = dynamic_cast<vm_qvl_plane_overlay_tool*>(view.tool_manager().tool(tool_plane_overlay));
        overlay_had_dialog = overlay != nullptr && overlay->get_ExportDialog() != nullptr;
        // Counts down the calls that answer with an origin pick. With 1, the first call returns
        // cancelled with pick_origin set and the second returns the normal answer; with 2, both
        // calls ask.
        if (pick_origin_answers > 0) {
            --pick_origin_answers;
            return {.result = services::Result::cancelled(), .path = {}, .pick_origin = true};
        }
        return answer;
    }
    int pick_origin_answers = 0;
    // Holds what the latest DXF call received, so after a resumed export it shows the second
    // call's origin and not the first one's.
    std::optional<SPAposition> origin_given;
    ExportDialogResult run_export_geo(CPlakenorView&, const ENTITY_LIST& parts) override
    {
        calls.push_back("geo");
        parts_given = parts.count();
        return answer;
    }
    bool is_cad_available(int) override { return available; }
    bool is_cad_running(int) override { return running; }
    // Kind and path are joined into one string, such as "2 /out/part.file". It is recorded even
    // when the answer is a refusal.
    bool send_file_to_cad(int kind, const std::string& path) override
    {
        sent_to_cad = std::to_string(kind) + " " + path;
        return accepts;
    }
    void send_to_partner(const std::string& path) override { sent_to_partner = path; }
};

// Gives each test a document with two parts, one with a feature and one without, shown in a view
// whose export services are the recorder.
class ViewExports : public ::testing::Test {
protected:
    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
    RecordingExports exports_;
    ViewExportServices* previous_ = nullptr;
    CPlakenorView* view_ = nullptr;

    void SetUp() override
    {
        ensure_test_application();
        auto document = std::make_unique<CPlakenorDoc>();
        ASSERT_TRUE(document->OnNewDocument("Korvane1"));
        smpart_manager* root = document->root();
        smpart* with_feature = nullptr;
        smpart* without_feature = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &with_feature, 2.0, 2.0, "Bracket").ok());
        ASSERT_TRUE(api_qvl_create_smpart(root, &without_feature, 2.0, 2.0, "Empty").ok());
        // The feature is what sets the two parts apart, and the expected count of one exportable
        // part rests on it.
        new feature(with_feature, "Flat 1");
        view_ = new CPlakenorView(std::move(document));
        // The former entry is kept for TearDown, which has to put it back while exports_ still
        // exists.
        previous_ = NeighbourSlot<shell::ViewExportServices>::install(&exports_);
    }
    void TearDown() override
    {
        NeighbourSlot<shell::ViewExportServices>::install(previous_);
        delete view_;
    }
    // Returns an empty text when no box was shown, so a test can expect "" for silence.
    std::string last_message()
    {
        const auto boxes = messages_->message_boxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
};

// Checks the ten commands in three kinds of view, 30 combinations. The view is switched before the
// state is asked for, since the same command can be enabled in one kind and disabled in another.
TEST_F(ViewExports, CommandsByViewKind)
{
    const struct {
        int command;
        bool model, flat_pattern, bend_simulator;
    } cases[] = {
        {ids::ID_EXPORT, true, true, false},
        {ids::ID_EXPORT_VIEWS, true, true, false},
        {ids::ID_EXPORT_DXF, false, true, false},
        {ids::ID_EXPORT_GEO, false, true, false},
        {ids::ID_EXPORT_TO_WELVARN, false, true, false},
        {ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR, false, true, false},
        {ids::ID_SEND_FLAT_PATTERN_TO_SOLIDWORKS, false, true, false},
        {ids::ID_SEND_MODEL_TO_INVENTOR, true, true, true},
        {ID_FILE_PRINT, true, true, true},
        {ID_FILE_PRINT_PREVIEW, true, true, true},
    };
    for (const auto& c : cases) {
        const std::pair<int, bool> kinds[] = {
            {view_model, c.model}, {view_flat_pattern, c.flat_pattern}, {view_bend_simulator, c.bend_simulator}};
        for (const auto& [kind, enabled] : kinds) {
            view_->SetDisplayType(kind);
            const auto state = view_->command_state(c.command);
            // The state is optional, and a command without one has to stop the test before the
            // state is read below.
            ASSERT_TRUE(state) << c.command;
            EXPECT_EQ(state->enabled, enabled) << c.command << " in view kind " << kind;
        }
    }
}

TEST_F(ViewExports, FlatPatternExportsDoNothingOutsideAFlatPatternView)
{
    // The commands still return true here: they count as handled although no dialog opens and no
    // message appears.
    for (int kind : {int(view_model), int(view_bend_simulator)}) {
        view_->SetDisplayType(kind);
        for (int command : {ids::ID_EXPORT_DXF, ids::ID_EXPORT_GEO, ids::ID_EXPORT_TO_WELVARN})
            EXPECT_TRUE(view_->on_command(command));
    }
    EXPECT_TRUE(exports_.calls.empty());
    EXPECT_EQ(messages_->message_box_count(), 0u);

    view_->SetDisplayType(view_flat_pattern);
    EXPECT_TRUE(view_->on_command(ids::ID_EXPORT_GEO));
    ASSERT_EQ(exports_.calls, std::vector<std::string>{"geo"});
    // The document has two parts, so a count of 1 shows that the list was filtered before it
    // reached the dialog.
    EXPECT_EQ(exports_.parts_given, 1);  // the part without a feature is not exportable
    EXPECT_EQ(last_message(), "GEO file exported successfully.");
    EXPECT_TRUE(view_->on_command(ids::ID_EXPORT_DXF));
    EXPECT_EQ(last_message(), "DXF file exported successfully.");
}

TEST_F(ViewExports, ExportToThePartnerHandsTheWrittenFileOver)
{
    view_->SetDisplayType(view_flat_pattern);
    exports_.answer.path = "/program/Temp/KvpToDv.dxf";
    EXPECT_TRUE(view_->on_command(ids::ID_EXPORT_TO_WELVARN));
    // The partner export goes through the same DXF dialog as the plain one and differs in the mode
    // passed to it, 5 here.
    EXPECT_EQ(exports_.calls, std::vector<std::string>{"dxf 5"});
    EXPECT_EQ(exports_.sent_to_partner, "/program/Temp/KvpToDv.dxf");
    // A cancelled dialog hands nothing over.
    exports_.sent_to_partner.clear();
    // An empty result replaces the successful one. The recorded path was cleared just before, so
    // the empty string below shows that nothing new was sent.
    exports_.answer = {};
    EXPECT_TRUE(view_->on_command(ids::ID_EXPORT_TO_WELVARN));
    EXPECT_EQ(exports_.sent_to_partner, "");
}

TEST_F(ViewExports, ModelExportNeedsAnExportablePartInAFlatPatternView)
{
    std::string written;
    view_->SetDisplayType(view_model);
    EXPECT_TRUE(ExportModel(*view_, written, export_to_file));
    EXPECT_EQ(written, "/out/part.file");
    // A flat-pattern view whose parts all lack features exports nothing.
    CPlakenorView empty_view(std::make_unique<CPlakenorDoc>());
    ASSERT_TRUE(empty_view.document().OnNewDocument("Korvane2"));
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(empty_view.document().root(), &part, 1.0, 1.0, "Bare").ok());
    empty_view.SetDisplayType(view_flat_pattern);
    // The model export above left a call in the list, which would spoil the check that no dialog
    // opens.
    exports_.calls.clear();
    EXPECT_FALSE(ExportModel(empty_view, written, export_to_file));
    // The string still held /out/part.file from the first export, so an empty value shows that a
    // failed export clears it.
    EXPECT_EQ(written, "");
    EXPECT_TRUE(exports_.calls.empty());
}

// Three questions are put in order: is the program there, is it running, does it accept the file.
// The first case fails the first two and expects the "Requires" text, which fixes their order.
TEST_F(ViewExports, SendingToACadProgram)
{
    const struct {
        bool available, running, accepts;
        std::string message;
        std::string sent;
    } cases[] = {
        {false, false, true, "Requires Autodesk Inventor", ""},
        {true, false, true, "Launch Autodesk Inventor and then try again", ""},
        {true, true, true, "Model exported to Autodesk Inventor", "2 /out/part.file"},
        {true, true, false, "", "2 /out/part.file"},  // refused: the file stays written, no message
    };
    view_->SetDisplayType(view_model);
    for (const auto& c : cases) {
        // Messages and the sent path are cleared for each case, as the last case expects no
        // message and would otherwise see the one from the case before.
        messages_->clear();
        exports_.sent_to_cad.clear();
        exports_.available = c.available;
        exports_.running = c.running;
        exports_.accepts = c.accepts;
        EXPECT_TRUE(view_->on_command(ids::ID_SEND_MODEL_TO_INVENTOR));
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(exports_.sent_to_cad, c.sent);
    }
    view_->SetDisplayType(view_flat_pattern);
    messages_->clear();
    exports_.available = exports_.running = exports_.accepts = true;
    EXPECT_TRUE(view_->on_command(ids::ID_SEND_FLAT_PATTERN_TO_SOLIDWORKS));
    // Sending a flat pattern writes it through the DXF dialog in mode 3, while the model was sent
    // with the general export's file.
    EXPECT_EQ(exports_.calls.back(), "dxf 3");
    EXPECT_EQ(last_message(), "Pattern exported to SolidWorks");
}

// The Export DXF dialog is built: the hand-over with its preset exports at
// once, and a part without a flat pattern is named instead of a file written.
TEST_F(ViewExports, TheBuiltInDxfExportNamesAPartWithoutFlatPatternAndWritesNothing)
{
    services::ScopedTestFolders folders;
    {
        // The holder lives in its own block and writes the preset to the settings file, so the
        // export further down has to find it there and not in this object.
        export_dxf::DxfSettingsHolder holder;
        holder.LoadSettings(false);
        ASSERT_TRUE(holder.presets.append(export_dxf::partner_settings_name, holder.settings));
        ASSERT_TRUE(holder.presets.write(holder.m_strDxfSettingsFile));
    }
    messages_->clear();
    // The return value can be dropped: previous_ already holds the entry that TearDown restores.
    NeighbourSlot<shell::ViewExportServices>::install(nullptr);  // the built-in services
    // Starts with a text so that the empty value expected afterwards proves the failed export
    // cleared it.
    std::string written = "stale";
    view_->SetDisplayType(view_flat_pattern);
    EXPECT_FALSE(ExportDxf(*view_, written, dxf_mode_partner));
    EXPECT_EQ(written, "");
    EXPECT_NE(last_message(), "Export DXF is not available in this version.");
    // A part of the text is searched for, and the whole message is printed if it is absent.
    EXPECT_NE(last_message().find("cannot be read"), std::string::npos) << last_message();
    EXPECT_FALSE(std::filesystem::exists(folders.user_folder() / "Temp" / "KvpToDv.dxf"));
    // No CAD link exists on this platform: sending says the program is required.
    EXPECT_TRUE(view_->on_command(ids::ID_SEND_MODEL_TO_SOLIDWORKS));
    EXPECT_EQ(last_message(), "Requires SolidWorks");
}

// While the Export DXF dialog is open the plane overlay tool is active and
// holds the dialog; both end with the dialog.
TEST_F(ViewExports, TheDxfDialogRunsWithThePlaneOverlayToolHoldingIt)
{
    view_->SetDisplayType(view_flat_pattern);
    exports_.answer.path = "/out/pattern.dxf";
    std::string written;
    EXPECT_TRUE(ExportDxf(*view_, written, 1));
    // Both values were noted inside the dialog call; the checks after them look at the state once
    // the export has returned.
    EXPECT_EQ(exports_.tool_during_dxf, tool_plane_overlay);
    EXPECT_TRUE(exports_.overlay_had_dialog);
    EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);
    // The tool manager still hands out the overlay tool after it has ended, so the test can see
    // that its pointer to the dialog was cleared.
    auto* overlay = dynamic_cast<vm_qvl_plane_overlay_tool*>(view_->tool_manager().tool(tool_plane_overlay));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->get_ExportDialog(), nullptr);
}

// Picking the origin needs the coordinate-system tool to resume the export
// from its click: until the export offers that, the user is told so and the
// dialog comes back to export without an origin.
TEST_F(ViewExports, PickOriginThatCannotResumeTheExportGoesOnWithoutAnOrigin)
{
    view_->SetDisplayType(view_flat_pattern);
    // One pick request: the first dialog asks for the origin, the second comes back with the file.
    exports_.pick_origin_answers = 1;
    exports_.answer.path = "/out/pattern.dxf";
    std::string written;
    EXPECT_TRUE(ExportDxf(*view_, written, 1));
    // The same mode appears twice, so the reopened dialog keeps the mode the export was started
    // with.
    EXPECT_EQ(exports_.calls, (std::vector<std::string>{"dxf 1", "dxf 1"}));
    const auto boxes = messages_->message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The order matters: the user is told about the pick before the second dialog writes the file.
    EXPECT_EQ(boxes[0].text, "Picking the DXF export's origin is not available in this version.");
    EXPECT_EQ(boxes[1].text, "DXF file exported successfully.");
    EXPECT_EQ(written, "/out/pattern.dxf");

    // Asking again ends the export.
    exports_.calls.clear();
    // Now the reopened dialog asks for a pick as well. The export gives up after these two calls
    // and does not open a third dialog.
    exports_.pick_origin_answers = 2;
    EXPECT_FALSE(ExportDxf(*view_, written, 1));
    EXPECT_EQ(exports_.calls.size(), 2u);
    EXPECT_EQ(written, "");
}

}  // namespace

namespace {

// With the origin pick served, "Pick Origin <<" leaves the export waiting
// in the coordinate-system tool; the tool's click resumes it with the mode
// and the origin picked, and a second export is not started meanwhile.
TEST_F(ViewExports, TheCoordinateSystemToolsClickResumesTheExportWithItsOrigin)
{
    // The client looks up the view through this function when it needs it. It is declared before
    // the slot guard, so the guard is destroyed first while the client still exists.
    DxfExportOfActiveView resume([this] { return view_; });
    const ScopedNeighbour<DxfOriginPickClient> served(&resume);
    view_->SetDisplayType(view_flat_pattern);
    vm_qvl_tool* tool = view_->tool_manager().tool(tool_coordinate_system);
    // The tool is used through two types: the base type receives the click, and this interface
    // shows the pick mode and the origin.
    auto* placer = dynamic_cast<IQVLCoordinateSystemTool*>(tool);
    ASSERT_NE(placer, nullptr);

    exports_.pick_origin_answers = 1;
    exports_.answer.path = "/out/pattern.dxf";
    std::string written;
    // False here means that no file has been written yet, not that something went wrong: the
    // export is waiting, so no message is shown and the path stays empty.
    EXPECT_FALSE(ExportDxf(*view_, written, 1));
    EXPECT_EQ(exports_.calls, (std::vector<std::string>{"dxf 1"}));
    EXPECT_FALSE(exports_.origin_given.has_value());
    EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_coordinate_system);
    // Pick mode 1 marks the tool as working for the export, and the finished click sets it back to
    // 0.
    EXPECT_EQ(placer->get_OriginPickMode(), 1);
    EXPECT_TRUE(messages_->message_boxes().empty());
    EXPECT_EQ(written, "");

    // Another export while this one waits does not start.
    EXPECT_FALSE(ExportDxf(*view_, written, 1));
    EXPECT_EQ(exports_.calls.size(), 1u);

    // The click: the export comes back in its own mode with the origin the
    // tool holds, writes, and the tool has ended.
    EXPECT_TRUE(tool->OnClick(ToolPoint{10, 10}));
    // The mode is not passed again with the click, so the second "dxf 1" shows that the waiting
    // export remembered it.
    EXPECT_EQ(exports_.calls, (std::vector<std::string>{"dxf 1", "dxf 1"}));
    ASSERT_TRUE(exports_.origin_given.has_value());
    // The expected value is read from the tool itself, so the test does not depend on where the
    // click at (10, 10) lands in the model.
    EXPECT_DOUBLE_EQ(exports_.origin_given->x(), placer->get_Origin().x());
    EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);
    EXPECT_EQ(placer->get_OriginPickMode(), 0);
    EXPECT_EQ(last_message(), "DXF file exported successfully.");
    // One box in total: the pick, the wait and the refused second export showed none.
    EXPECT_EQ(messages_->message_boxes().size(), 1u);
}

}  // namespace
