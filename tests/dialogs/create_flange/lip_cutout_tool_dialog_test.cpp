// The lip and cutout tool with the real Create Lip/Cutout dialog, typed into
// key by key as a user types, on the bottom side (0, 0)-(100, 0) of the
// 100 x 50 x 2 plate made through Create Sketch. While the dialog is open
// the preview's colour and the OK button tell the same: the widgets' colour
// and OK on exactly for what OK then builds, the highlight colour and OK off
// for everything else. "Distance + Width" whose width reaches an end of the
// side builds the outline "2 Distances" builds for the same lip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/create_flange/create_lip_cutout_dialog.h"
#include "event_waits.h"
#include "lip_cutout_plate.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_designer.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/services/command_ids.h"
#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"
#include "tools/tool_manager.h"
#include "widget_clicks.h"

namespace {

// What the user types into Create Lip/Cutout.
struct Typed {
    bool cut = false;
    bool distance_and_width = false;  // "Distance + Width", else "2 Distances"
    bool flip = false;                // Flip clicked once ("Distance + Width": the distance from the end)
    QString length;
    QString first;   // distance 1, or the distance
    QString second;  // distance 2, or the width
};

Typed two_distances(bool cut, const QString& length, const QString& first, const QString& second)
{
    return {cut, false, false, length, first, second};
}

Typed distance_and_width(bool cut, bool from_the_end, const QString& length, const QString& distance,
                         const QString& width)
{
    return {cut, true, from_the_end, length, distance, width};
}

struct DialogCase {
    const char* name;
    Typed typed;
    bool builds;
    // For what builds by width: the same lip typed as "2 Distances", which
    // must build the same outline.
    std::optional<Typed> twin;
    bool flange_on_the_side = false;
};

DialogCase builds(const char* name, const Typed& typed, const Typed& twin) { return {name, typed, true, twin, false}; }

DialogCase builds_on_a_flange(const char* name, const Typed& typed) { return {name, typed, true, std::nullopt, true}; }

DialogCase refused(const char* name, const Typed& typed, bool flange_on_the_side = false)
{
    return {name, typed, false, std::nullopt, flange_on_the_side};
}

// What the user saw while the dialog was open.
struct Seen {
    bool came = false;
    bool ok_enabled = false;
    std::optional<rgb_color> colour;
    bool accepted = false;
};

class LipCutoutToolWithTheDialog : public ::testing::TestWithParam<DialogCase>, private TestApplication {
protected:
    LipCutoutToolWithTheDialog()
    {
        plate = lip_test::sketch_plate(harness);
        auto made = std::make_unique<vm_qvl_lip_cutout_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_lip_cutout, std::move(made));
        vm_provide_kernel_mesh();
        // Each dialog opens as "2 Distances", a distance measured from the
        // start, a lip: what a test types starts from there.
        COptionsDesigner& designer = COptionsHolder::GetDesigner();
        designer.m_intCreateFlatDimensionMethod = 0;
        designer.m_blnCreateFlatUseDist1 = true;
        designer.m_blnCreateFlatFlipLength = false;
    }

    // The plate's solid edge whose ends are the sketch's vertices at `from`
    // and `to`, as a click there leaves the manager's pick.
    EDGE* side_edge(const SPAposition& from, const SPAposition& to)
    {
        ENTITY_LIST edges;
        EXPECT_TRUE(api_get_edges(plate->get_FlatObject()->get_Body3D(), edges).ok());
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            VERTEX_REFERENCE a, b;
            if (!is_STRAIGHT(edge->geometry()) || !get_edge_vertex_references(edge, a, b))
                continue;
            SPAposition pa(0, 0, 0), pb(0, 0, 0);
            (void)a.get_Position(pa);
            (void)b.get_Position(pb);
            if (((pa - from).len() < 1e-9 && (pb - to).len() < 1e-9) ||
                ((pa - to).len() < 1e-9 && (pb - from).len() < 1e-9))
                return edge;
        }
        return nullptr;
    }

    // A flange of 20 along the whole bottom side, aligned "Zero": no relief
    // sets the side back, so the side is still the profile's side from
    // vertex 0 to 1, and the bend stands on all of it.
    void build_a_flange_on_the_bottom_side()
    {
        EDGE* bottom = side_edge(SPAposition(0, 0, 0), SPAposition(100, 0, 0));
        ASSERT_NE(bottom, nullptr);
        flange_creation::Request request;
        ASSERT_TRUE(flange_creation::request_edge(bottom, request));
        request.align_method = flange_creation::align_zero;
        request.flat_length = 20.0;
        const flange_creation::Result flange = flange_creation::apply(request);
        ASSERT_TRUE(flange.ok) << flange.why;
    }

    // Starts the tool, clicks the bottom side and answers the dialog as it
    // comes: the typed values key by key, then OK clicked with the mouse;
    // Cancel clicked when OK left the dialog open.
    Seen type_into_the_dialog(const Typed& typed)
    {
        Seen seen;
        harness.tools().ActivateTool(tool_lip_cutout, true);
        EDGE* bottom = side_edge(SPAposition(0, 0, 0), SPAposition(100, 0, 0));
        EXPECT_NE(bottom, nullptr);
        if (bottom == nullptr)
            return seen;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            answering.stop();
            answer(*dialog, typed, seen);
        });
        answering.start(10);
        harness.tools().set_PickedEntity(bottom);
        EXPECT_EQ(harness.tools().get_PickedEdge(), bottom);
        (void)harness.tools().GetCurrentTool()->OnClick(harness.pixel_of(50, 0));
        answering.stop();
        return seen;
    }

    // The profile's vertices.
    std::vector<SPAposition> outline() const
    {
        std::vector<SPAposition> vertices;
        for (int i = 0; i < plate->get_VertexCount(); ++i)
            vertices.push_back(plate->get_VertexPosition(i));
        return vertices;
    }

    tool_harness::ToolHarness harness;
    lip_test::HundredByFiftyDialog sketch_dialog;
    ScopedNeighbour<CreateSketchDialog> sketch_dialog_installed{&sketch_dialog};
    dialogs::LipCutoutDialogOfWindows lip_dialog;
    ScopedNeighbour<LipCutoutDialog> lip_dialog_installed{&lip_dialog};
    sketch_feature* plate = nullptr;
    vm_qvl_lip_cutout_tool* tool = nullptr;

private:
    void answer(QDialog& dialog, const Typed& typed, Seen& seen)
    {
        auto* length = dialog.findChild<QLineEdit*>("edit1003");
        auto* first = dialog.findChild<QLineEdit*>("edit1000");
        auto* second = dialog.findChild<QLineEdit*>("edit1001");
        auto* cut = dialog.findChild<QCheckBox*>("check1882");
        auto* method = dialog.findChild<QComboBox*>("combo1570");
        auto* flip = dialog.findChild<QPushButton*>("button1002");
        auto* ok = dialog.findChild<QPushButton*>("button1");
        auto* cancel = dialog.findChild<QPushButton*>("button2");
        if (length == nullptr || first == nullptr || second == nullptr || cut == nullptr || method == nullptr ||
            flip == nullptr || ok == nullptr || cancel == nullptr) {
            ADD_FAILURE() << "the dialog lacks a field or button";
            dialog.reject();
            return;
        }
        seen.came = true;
        // "2 Distances" is the list's first entry, "Distance + Width" its last.
        test_support::press_key(*method, typed.distance_and_width ? Qt::Key_End : Qt::Key_Home);
        if (cut->isChecked() != typed.cut)
            test_support::press_key(*cut, Qt::Key_Space);
        type_into(length, typed.length);
        type_into(first, typed.first);
        type_into(second, typed.second);
        if (typed.flip)
            test_support::click_widget(*flip);
        seen.ok_enabled = ok->isEnabled();
        seen.colour = lip_test::preview_colour(harness.draw(), *tool);
        test_support::click_widget(*ok);
        seen.accepted = !dialog.isVisible();
        if (!seen.accepted)
            test_support::click_widget(*cancel);
    }


    // Ctrl+A and the text key by key (Backspace for none), as a user types.
    static void type_into(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
        QApplication::sendEvent(field, &all);
        if (text.isEmpty()) {
            QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(field, &erase);
        }
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
        test_support::settle_events();
    }
};

bool same_vertices(const std::vector<SPAposition>& a, const std::vector<SPAposition>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] - b[i]).len() > 1e-9)
            return false;
    return true;
}

TEST_P(LipCutoutToolWithTheDialog, ThePreviewAndOkAgreeWithWhatOkBuilds)
{
    const DialogCase& c = GetParam();
    ASSERT_NE(plate, nullptr);
    if (c.flange_on_the_side) {
        ASSERT_NO_FATAL_FAILURE(build_a_flange_on_the_bottom_side());
    }
    ASSERT_TRUE(COptionsHolder::HasGeneral());
    const lip_test::VisualOptionObjects materials;
    const rgb_color widgets = lip_test::as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
    const rgb_color refusing = lip_test::as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
    ASSERT_FALSE(widgets == refusing);
    const std::string before = harness.model_text();
    const std::vector<SPAposition> outline_before = outline();

    const Seen seen = type_into_the_dialog(c.typed);
    ASSERT_TRUE(seen.came) << "the dialog did not come";
    EXPECT_EQ(seen.ok_enabled, c.builds) << "OK";
    ASSERT_TRUE(seen.colour.has_value()) << "the preview is drawn, in one colour";
    EXPECT_TRUE(*seen.colour == (c.builds ? widgets : refusing)) << "the preview's colour";
    EXPECT_EQ(seen.accepted, c.builds);
    EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{}) << "no message for what OK offers";
    if (!c.builds) {
        EXPECT_TRUE(harness.model_text() == before) << "the model is as it was";
        EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_lip_cutout) << "the tool waits for another side";
        return;
    }
    const std::vector<SPAposition> built = outline();
    EXPECT_FALSE(same_vertices(built, outline_before)) << "the outline changed";
    EXPECT_EQ(harness.tools().get_ActiveToolKind(), tool_none) << "OK ends the tool";
    if (!c.twin)
        return;
    ASSERT_TRUE(harness.undo());
    ASSERT_EQ(outline().size(), outline_before.size());
    const Seen twin = type_into_the_dialog(*c.twin);
    ASSERT_TRUE(twin.accepted) << "\"2 Distances\" builds it";
    EXPECT_TRUE(same_vertices(outline(), built)) << "the outline \"2 Distances\" builds";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LipCutoutToolWithTheDialog,
    ::testing::Values(
        // A width reaching an end of the side: flush with it, built as
        // "2 Distances" builds it.
        builds("DistanceAndWidthFlushWithTheEnd", distance_and_width(false, false, "10", "40", "60"),
               two_distances(false, "10", "40", "0")),
        builds("WidthFromTheEndFlushWithTheStart", distance_and_width(false, true, "10", "40", "60"),
               two_distances(false, "10", "0", "40")),
        builds("ThirdsFlushWithTheEnd", distance_and_width(false, false, "10", "33.3", "66.7"),
               two_distances(false, "10", "33.3", "0")),
        builds("ThirdsFromTheEndFlushWithTheStart", distance_and_width(false, true, "10", "33.3", "66.7"),
               two_distances(false, "10", "0", "33.3")),
        builds("CutoutDistanceAndWidthFlushWithTheEnd", distance_and_width(true, false, "10", "40", "60"),
               two_distances(true, "10", "40", "0")),
        builds("CutoutWidthFromTheEndFlushWithTheStart", distance_and_width(true, true, "10", "33.3", "66.7"),
               two_distances(true, "10", "0", "33.3")),
        // A notch that reaches the plate's far side, or runs through it.
        refused("CutoutAsDeepAsThePlate", two_distances(true, "50", "20", "30")),
        refused("CutoutDeeperThanThePlate", two_distances(true, "60", "20", "30")),
        refused("WholeSideCutAsDeepAsThePlate", two_distances(true, "50", "0", "0")),
        refused("WholeSideCutDeeperThanThePlate", two_distances(true, "60", "0", "0")),
        // A field whose text the dialog takes for no number.
        refused("Letters", two_distances(false, "10", "20", "abc")),
        refused("ANumberFollowedByALetter", two_distances(false, "10", "20", "30x")),
        refused("Nothing", two_distances(false, "10", "20", "")),
        refused("ASeparatorLast", two_distances(false, "5.", "20", "30")),
        refused("AnExponent", two_distances(false, "10", "1e1", "30")),
        // The side a flange stands on takes no vertex; moved whole, the
        // flange goes with it.
        refused("LipOnASideCarryingAFlange", two_distances(false, "10", "20", "30"), true),
        refused("CutoutOnASideCarryingAFlange", distance_and_width(true, false, "10", "40", "60"), true),
        builds_on_a_flange("WholeSideLipOnASideCarryingAFlange", two_distances(false, "10", "0", "0"))),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
