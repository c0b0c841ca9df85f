#pragma once
// The Export DXF dialog's preview in a document window: the camera is
// remembered, the view turned to the top and fitted, and the export's
// bounding box and bend lines drawn over the flat patterns as a display
// object of the view. Ending the preview removes the drawing and, unless an
// origin is to be picked in that top view, puts the camera back exactly.

#include "dialogs/export_dxf/export_dxf_preview.h"
#include "platform/vm/com/interface_ptr.h"
#include "platform/vm/math/vec3.h"

#include <vector>

class CPlakenorView;
struct IVMDisplayObject;

namespace shell {

class ViewDxfPreview : public dialogs::ExportDxfPreviewHost {
public:
    explicit ViewDxfPreview(CPlakenorView& view);
    ~ViewDxfPreview() override;
    ViewDxfPreview(const ViewDxfPreview&) = delete;
    ViewDxfPreview& operator=(const ViewDxfPreview&) = delete;

    void begin() override;
    void show(const dialogs::ExportDxfPreviewLines& lines) override;
    void end(bool restore_camera) override;
    void redraw() override;

    // The end points the view draws, in pairs (for the tests).
    const std::vector<vm_vec3>& drawn_lines() const;
    bool is_drawing() const { return drawing_added_; }

private:
    void remove_drawing();

    CPlakenorView& view_;
    InterfacePtr<IVMDisplayObject> drawing_;
    bool drawing_added_ = false;
    bool begun_ = false;
    vm_vec3 position_{}, target_{}, up_{};
    double field_width_ = 0, field_height_ = 0;
};

}  // namespace shell
