#pragma once
// The Export DXF dialog's placement aids as the plane overlay tool reads
// them. The tool reads at every drawing, so the aids follow the dialog's
// switches at once; before the dialog exists (or without one) nothing is
// shown.

#include <functional>
#include <vector>

#include "dialogs/export_dxf/export_dxf_preview.h"
#include "tools/plane_overlay_tool.h"

class vm_qvl_tool_manager;

namespace shell {

class DxfDialogOverlaySource final : public PlaneOverlaySource {
public:
    using AidsReader = std::function<dialogs::ExportDxfViewAids()>;

    DxfDialogOverlaySource() = default;
    explicit DxfDialogOverlaySource(AidsReader read) : read_(std::move(read)) {}

    bool show_aids() const override { return aids().shown; }
    bool show_origin_marker() const override { return aids().origin_marker; }
    double origin_marker_size() const override { return aids().origin_marker_size; }
    bool origin(SPAposition& at) const override;
    bool show_outline() const override { return aids().outline; }
    std::vector<SPAposition> outline() const override { return aids().outline_corners; }
    bool show_connection_lines() const override { return aids().connection_lines; }
    std::vector<SPAposition> connection_starts() const override { return aids().connection_starts; }
    std::vector<SPAposition> connection_ends() const override { return aids().connection_ends; }

private:
    dialogs::ExportDxfViewAids aids() const { return read_ ? read_() : dialogs::ExportDxfViewAids{}; }

    AidsReader read_;
};

// Hands the plane overlay tool of the view the dialog's aids while the
// dialog runs, when the tool is the active one, and gives it back what it
// held before when the dialog is done.
class OverlayHoldsDxfDialog {
public:
    OverlayHoldsDxfDialog(vm_qvl_tool_manager& tools, DxfDialogOverlaySource::AidsReader read);
    ~OverlayHoldsDxfDialog();
    OverlayHoldsDxfDialog(const OverlayHoldsDxfDialog&) = delete;
    OverlayHoldsDxfDialog& operator=(const OverlayHoldsDxfDialog&) = delete;

private:
    vm_qvl_plane_overlay_tool* overlay_ = nullptr;
    const PlaneOverlaySource* before_ = nullptr;
    DxfDialogOverlaySource source_;
};

}  // namespace shell
