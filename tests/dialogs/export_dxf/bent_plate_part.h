#pragma once
// The part the Export DXF dialog's tests export: one flat plate from
// (x0, y0) to (x1, y1), 2 thick, with a 90 degree bend line (inner radius 1,
// K-factor 0.5) from a to b on it, made in the given root; and the dialog
// opened on such a part.

#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "model/objects/bend_line.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "../../model/objects/objects_test_support.h"

namespace export_dxf_test {

struct PlateRect {
    double x0, y0, x1, y1;
};

inline smpart* bent_plate_part(smpart_manager* root, const char* name, PlateRect plate, const SPAposition& a,
                               const SPAposition& b)
{
    smpart* part = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, name).ok());
    auto* plates = new objects_test::plate_feature(part, "Plates");
    flat_object* flat = objects_test::add_flat(plates, true, plate.x0, plate.y0, plate.x1, plate.y1);
    regenerate_part(part);
    bend_line* line = nullptr;
    EXPECT_TRUE(api_qvl_create_bend_line(flat, &line).ok());
    line->set_EndPositions(a, b);
    line->set_Angle(std::numbers::pi / 2);
    line->set_InnerRadius(1.0);
    line->set_KFactor(0.5);
    return part;
}

// The dialog holding the part, opened after the presets file exists, as
// after any earlier export.
inline std::unique_ptr<dialogs::CDialogExportDXF> dialog_on(smpart* part)
{
    {
        export_dxf::DxfSettingsHolder first;
        first.LoadSettings(false);
    }
    auto dialog = std::make_unique<dialogs::CDialogExportDXF>();
    dialog->AddParts(std::vector<smpart*>{part});
    return dialog;
}

}  // namespace export_dxf_test
