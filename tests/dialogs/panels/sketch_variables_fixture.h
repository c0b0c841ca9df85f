#pragma once
// A document with the sketch tool and the Sketch Variables panel installed
// over it, as the main frame installs them, and the 60 x 40 outline the
// panel tests work on.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/panels/sketch_variables_bar.h"
#include "dialogs/panels/sketch_variables_seams.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "named_child.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "qt_test_application.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/sketch_tool.h"

namespace sketch_variables_test {

struct FreeformDialog : CreateSketchDialog {
    // The plane also gets the lines x = 60 and y = 40 (their crossings with
    // the axes and each other are snap points).
    bool offset_lines = false;
    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices.sketch_type = vm_qvl_sketch_tool::sketch_freeform;
        choices.thickness = 2.0;
        choices.length = 60.0;
        choices.width = 40.0;
        choices.offset_lines = offset_lines;
        return CreateSketchAnswer::ok;
    }
};

class SketchVariables : public TestApplication, public ::testing::Test {
protected:
    SketchVariables()
    {
        auto made = std::make_unique<vm_qvl_sketch_tool>();
        tool = made.get();
        harness.tools().add_tool(tool_sketch, std::move(made));
        panel.Create();
    }

    // The part of a 60 x 40 outline clicked from (0, 0).
    sketch_feature* draw_outline()
    {
        harness.command(services::ids::ID_CREATE_SKETCH);
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {60.0, 0.0}, {60.0, 40.0}, {0.0, 40.0}, {0.0, 0.0}})
            harness.click_model(x, y);
        smpart* part = harness.root()->get_FirstSMPart();
        for (feature* f = part == nullptr ? nullptr : part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                return static_cast<sketch_feature*>(f);
        return nullptr;
    }
    double area(const sketch_feature* sketch) const
    {
        double volume = 0.0;
        BODY* solid = sketch->get_FlatObject()->get_Body3D();
        EXPECT_TRUE(solid != nullptr && api_body_volume(solid, volume).ok());
        return volume / 2.0;
    }
    // Picks the vertex's row (vertex + 1, below the heading) and types the
    // second value, then Apply.
    void type_second_value(int vertex, const char* text)
    {
        child<QTableWidget>(panel, "grid").selectRow(vertex + 1);
        child<QLineEdit>(panel, "value_2").setText(text);
        child<QPushButton>(panel, "apply").click();
    }

    tool_harness::ToolHarness harness;
    FreeformDialog dialog;
    ScopedNeighbour<CreateSketchDialog> dialog_installed{&dialog};
    dialogs::CSketchVariablesBar panel;
    dialogs::SketchVariablesSeams seams{panel};
    ScopedNeighbour<SketchVariablesPanel> panel_installed{&seams};
    ScopedNeighbour<SketchEditors> editors_installed{&seams};
    vm_qvl_sketch_tool* tool = nullptr;
};

}  // namespace sketch_variables_test
