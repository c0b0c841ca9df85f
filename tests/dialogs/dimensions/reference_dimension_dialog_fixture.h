/*
 * DialogTest puts its own ActiveDocument into the application accessor slot for the length of a
 * test, so the dialog finds its tool manager and view type there, while open() hands it the
 * RecordingTool directly. What the dialog asks for ends up in tool.calls and document.activated,
 * and tests compare those logs after driving widgets found by object name. open() must come before
 * child() or type_button(), because both search the dialog it created last.
 */
#pragma once

// The Reference Dimension dialog over an active model with reference
// dimensions, a stand-in for the tool that owns it (recording what the
// dialog asks of it) and a tool manager that records the tool it is told to
// activate; the active view's display type is the test's to choose.

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "model/neighbours/tool_manager_interface.h"
#include "platform/services/application_globals.h"
#include "qt_test_application.h"
#include "reference_dimension_test_support.h"
#include "tools/reference_dimension_tool_link.h"

namespace reference_dimension_dialog_test {

// Calls are kept in order with their argument spelled out, so a test can compare whole sequences
// or look at the last entry. get_DefinedSystem is answered without being recorded.
class RecordingTool : public ReferenceDimensionToolLink {
public:
    void update_Preview() override { calls.push_back("update_Preview"); }
    void update_PlaneDisplay() override { calls.push_back("update_PlaneDisplay"); }
    void reset_Picks(bool all) override { calls.push_back(all ? "reset_Picks(true)" : "reset_Picks(false)"); }
    void highlight_Picks(bool on) override { calls.push_back(on ? "highlight_Picks(true)" : "highlight_Picks(false)"); }
    dimensions::reference_dimension_coordinat_system* get_DefinedSystem() override { return defined; }
    // The comma expression records the call and then yields true, so the dialog sees each solve
    // succeed.
    bool solve_Constraint() override { return calls.push_back("solve_Constraint"), true; }
    bool store_Constraint() override { return calls.push_back("store_Constraint"), true; }

    std::vector<std::string> calls;
    dimensions::reference_dimension_coordinat_system* defined = nullptr;
};

// The active document's tool manager and view, as far as the dialog asks.
class ActiveDocument final : public IQVLToolManager, public services::ApplicationAccessors {
public:
    // One object plays both roles: the accessors hand out the same object as the tool manager.
    IQVLToolManager* active_tool_manager() override { return this; }
    // Read afresh at each call; a test sets display_type before open() so that the dialog sees it
    // from its construction on.
    int active_view_display_type() override { return display_type; }

    int ActivateTool(int kind, bool end_view_modes) override
    {
        // Only the request is recorded. get_ActiveToolKind keeps answering 0 whatever was
        // activated.
        activated.emplace_back(kind, end_view_modes);
        return 0;
    }
    // From here on the overrides only satisfy the interface: setters drop their argument and
    // getters answer null, 0 or false.
    void set_Document(CPlakenorDoc*) override {}
    CPlakenorDoc* get_Document() const override { return nullptr; }
    int get_ActiveToolKind() const override { return 0; }
    bool IsToolActive(int) const override { return false; }
    int ExitTool() override { return 0; }
    int ActivateNextTool() override { return 0; }
    bool OnCommand(int) override { return false; }
    bool OnKeyDown(int) override { return false; }
    void SetText(bool, const std::string&) override {}
    bool SuspendWidgets(bool) override { return false; }
    bool SuspendPicking(bool) override { return false; }
    int get_ButtonState() const override { return 0; }
    void set_ButtonState(int) override {}
    unsigned get_Flags() const override { return 0; }
    void set_Flags(unsigned) override {}
    ENTITY* get_PickedEntity(int) const override { return nullptr; }
    flat_object* set_PickedEntity(ENTITY*) override { return nullptr; }
    EDGE* get_PickedEdge() const override { return nullptr; }
    FACE* get_PickedBendFace() const override { return nullptr; }
    flat_object* get_PickedFlatObject() const override { return nullptr; }
    feature* get_PickedFeature() const override { return nullptr; }
    EntityDisplayObject* get_PickedDisplayObject() const override { return nullptr; }
    flat_object* get_LastClickedFlatObject() const override { return nullptr; }
    vm_qvl_single_pick* get_SinglePick() override { return nullptr; }
    IQVLPunchTool* get_PunchTool() const override { return nullptr; }

    int display_type = 3;
    std::vector<std::pair<int, bool>> activated;
};

class DialogTest : public dimensions_test::ActiveModel {
protected:
    // Qt needs an application object before the first widget is constructed. At this point dialog_
    // is still an empty pointer, so the order holds.
    DialogTest() { ensure_test_application(); }

    void SetUp() override
    {
        dimensions_test::ActiveModel::SetUp();
        NeighbourSlot<services::ApplicationAccessors>::install(&document);
    }
    void TearDown() override
    {
        // The slot holds a plain pointer to a member of this fixture, so it is emptied before the
        // fixture goes away.
        NeighbourSlot<services::ApplicationAccessors>::install(nullptr);
        dimensions_test::ActiveModel::TearDown();
    }

    // A shown dialog of the tool.
    dialogs::CDialogReferenceDimension& open()
    {
        // The new dialog is constructed before the assignment destroys the previous one.
        // References obtained from an earlier open() or child() dangle afterwards.
        dialog_ = std::make_unique<dialogs::CDialogReferenceDimension>();
        dialog_->SetTool(&tool);
        dialog_->show();
        // Drops whatever attaching and showing recorded, so a test's log starts with its own
        // actions.
        tool.calls.clear();
        return *dialog_;
    }

    // A horizontal dimension from (10, 5, 0) to (110, 45, 0) in the XY plane: 100 long.
    dimensions::reference_dimension* horizontal(bool reversed = false)
    {
        // Horizontally the ends are 110 - 10 = 100 apart. Reversed swaps them, which makes the
        // computed value negative.
        const SPAposition a(10, 5, 0), b(110, 45, 0);
        EXPECT_TRUE(dimensions::create_reference_dimension(reversed ? b : a, reversed ? a : b, {50, 60, 0},
                                                           dimensions::horizontal_dimension, 0, 0.0, "<>"));
        return dynamic_cast<dimensions::reference_dimension_manager*>(root->get_ReferenceDimensionManager())
            ->get_LastReferenceDimension();
    }

    // A free version-2 dimension system driving through the dimension.
    dimensions::dimension_system3d_ver2* link_system(dimensions::reference_dimension* dimension)
    {
        // The link is set on both sides, system to dimension and back. No part is set here, which
        // is what makes the system free.
        dimensions::dimension_system3d_ver2* system = nullptr;
        EXPECT_TRUE(dimensions::api_qvl_create_dimension_system3d_ver2(nullptr, &system).ok());
        system->set_ReferenceDimension(dimension);
        dimension->set_ParametricDimension(system);
        return system;
    }

    template <class W>
    W& child(const char* name)
    {
        // The lookup needs both the object name and the widget class to match. A miss throws the
        // name, since a reference cannot stand for a missing widget.
        auto* widget = dialog_->findChild<W*>(name);
        if (widget == nullptr)
            throw std::runtime_error(name);
        return *widget;
    }
    // The buttons are named "type_" followed by the type's number. The temporary string outlives
    // the lookup, which ends within the same expression.
    QAbstractButton& type_button(int type) { return child<QToolButton>(("type_" + std::to_string(type)).c_str()); }

    RecordingTool tool;
    ActiveDocument document;
    // Declared last and therefore destroyed first, while the tool it was given still exists.
    std::unique_ptr<dialogs::CDialogReferenceDimension> dialog_;
};

}  // namespace reference_dimension_dialog_test
