#pragma once
// What the tests of the lip and cutout tool with the real Create Lip/Cutout
// dialog share: the 100 x 50 x 2 plate made through Create Sketch in a
// harness's model, the tool, and the dialog typed into key by key as a user
// types, OK clicked with the mouse (Cancel when OK left it open). While the
// dialog is open the driver notes OK's state and the preview's colour.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/create_flange/create_lip_cutout_dialog.h"
#include "event_waits.h"
#include "lip_cutout_plate.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/kernel_mesh/kernel_mesh_provider.h"
#include "qt_test_application.h"
#include "tool_harness.h"
#include "tools/lip_cutout_tool.h"
#include "tools/tool_manager.h"
#include "widget_clicks.h"

namespace lip_dialog_test {

// What the user types into Create Lip/Cutout.
struct Typed {
    bool cut = false;
    bool distance_and_width = false;  // "Distance + Width", else "2 Distances"
    bool flip = false;                // Flip clicked once ("Distance + Width": the distance from the end)
    QString length;
    QString first;   // distance 1, or the distance
    QString second;  // distance 2, or the width
};

inline Typed two_distances(bool cut, const QString& length, const QString& first, const QString& second)
{
    return {cut, false, false, length, first, second};
}

inline Typed distance_and_width(bool cut, bool from_the_end, const QString& length, const QString& distance,
                                const QString& width)
{
    return {cut, true, from_the_end, length, distance, width};
}

// What the user saw while the dialog was open.
struct Seen {
    bool came = false;
    bool ok_enabled = false;
    std::optional<rgb_color> colour;
    bool accepted = false;
};

// The harness with the plate, the lip tool and the real dialog installed.
class LipDialogDriver : private TestApplication {
public:
    LipDialogDriver()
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

    // The plate's straight solid edge whose ends are the sketch's vertices
    // at `from` and `to`, as a click there leaves the manager's pick.
    EDGE* side_edge(const SPAposition& from, const SPAposition& to) const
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

    // Starts the tool, clicks the side and answers the dialog as it comes:
    // the typed values key by key, then OK clicked with the mouse; Cancel
    // clicked when OK left the dialog open.
    Seen type_into_the_dialog(EDGE* side, const Typed& typed)
    {
        Seen seen;
        harness.tools().ActivateTool(tool_lip_cutout, true);
        EXPECT_NE(side, nullptr);
        if (side == nullptr)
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
        harness.tools().set_PickedEntity(side);
        EXPECT_EQ(harness.tools().get_PickedEdge(), side);
        (void)harness.tools().GetCurrentTool()->OnClick(harness.pixel_of(50, 0));
        answering.stop();
        return seen;
    }

    // Side `side` bent as a user bends it: its middle dragged off the chord
    // towards where it is to bulge (out of the plate or into it), then its
    // radius typed, its ends kept (the centre moves). Call inside a kernel
    // block.
    void bend_side(int side, double radius, bool outward)
    {
        const SPAposition a = plate->get_VertexPosition(side);
        const SPAposition b = plate->get_VertexPosition((side + 1) % plate->get_VertexCount());
        const SPAvector chord = b - a;
        const SPAvector inward(-chord.y() / chord.len(), chord.x() / chord.len(), 0.0);
        const SPAposition dragged = a + 0.5 * chord + (outward ? -10.0 : 10.0) * inward;
        SPAposition taken;
        double radius_taken = 0.0;
        ASSERT_TRUE(plate->set_PositionParameter(~side, dragged, taken, 1, 1));
        ASSERT_TRUE(plate->set_DoubleParameter(sketch_feature::centre_handle_base + side, radius, radius_taken, 1));
        ASSERT_EQ(radius_taken, radius);
    }

    // The L: the top right corner brought down to (100, 20), letting go of
    // the construction lines' crossing that held it, and two corners put
    // into the top side: (0, 0), (100, 0), (100, 20), (40, 20), (40, 50),
    // (0, 50). Call inside a kernel block.
    void reshape_into_l()
    {
        (void)plate->set_VertexPosition(2, SPAposition(100, 20, 0), false, false, true);
        plate->update_VertexDimensions();
        EXPECT_TRUE(plate->apply_to_Body());
        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
        EXPECT_TRUE(plate->insert_Vertex(2, true, SPAposition(40, 20, 0)));
        EXPECT_TRUE(plate->insert_Vertex(3, true, SPAposition(40, 50, 0)));
    }

    // What the user saw agrees with whether OK builds: the dialog came, OK
    // on exactly when it builds, the preview drawn in one colour (the
    // widgets' colour when it builds, the highlight colour when not), OK
    // closing the dialog when it was on, and no message. The options'
    // materials must exist (lip_test::VisualOptionObjects).
    void expect_seen_agrees(const Seen& seen, bool builds) const
    {
        ASSERT_TRUE(seen.came) << "the dialog did not come";
        EXPECT_EQ(seen.ok_enabled, builds) << "OK";
        ASSERT_TRUE(seen.colour.has_value()) << "the preview is drawn, in one colour";
        const rgb_color widgets = lip_test::as_rgb(COptionsHolder::GetGeneral().GetWidgetsColor());
        const rgb_color refusing = lip_test::as_rgb(COptionsHolder::GetGeneral().GetHighlightColor());
        EXPECT_TRUE(*seen.colour == (builds ? widgets : refusing)) << "the preview's colour";
        EXPECT_EQ(seen.accepted, builds) << "OK closes the dialog when it is on";
        EXPECT_EQ(harness.message_box_texts(), std::vector<std::string>{}) << "no message";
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
        test_support::type_text(*length, typed.length);
        test_support::type_text(*first, typed.first);
        test_support::type_text(*second, typed.second);
        if (typed.flip)
            test_support::click_widget(*flip);
        seen.ok_enabled = ok->isEnabled();
        seen.colour = lip_test::preview_colour(harness.draw(), *tool);
        test_support::click_widget(*ok);
        seen.accepted = !dialog.isVisible();
        if (!seen.accepted)
            test_support::click_widget(*cancel);
    }
};

// The plate's solid is one lump whose topology hangs together.
inline void expect_one_valid_solid(const sketch_feature* plate)
{
    BODY* solid = plate->get_FlatObject()->get_Body3D();
    ASSERT_NE(solid, nullptr);
    ENTITY_LIST lumps;
    ASSERT_TRUE(api_get_lumps(solid, lumps).ok());
    EXPECT_EQ(lumps.count(), 1);
    std::string fault;
    EXPECT_TRUE(check_body_links(solid, fault)) << fault;
}

inline bool same_vertices(const std::vector<SPAposition>& a, const std::vector<SPAposition>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] - b[i]).len() > 1e-9)
            return false;
    return true;
}

}  // namespace lip_dialog_test
