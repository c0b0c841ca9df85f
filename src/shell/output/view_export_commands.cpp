#include "shell/output/view_export_commands.h"
#include "shell/view/view_conditions.h"

#include "dialogs/export_dxf/dialog_export_dxf.h"
#include "dialogs/export_exchange/dialog_export_file.h"
#include "dialogs/export_exchange/dialog_export_views.h"
#include "dialogs/export_geo/dialog_export_geo.h"
#include "exchange/export/cad_links.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/output/print_view.h"
#include "shell/output/dxf_dialog_overlay_source.h"
#include "shell/output/view_dxf_preview.h"
#include "shell/output/view_export_handover.h"
#include "shell/output/view_export_source.h"
#include "shell/view/view_kinds.h"
#include "tools/coordinate_system_tool.h"
#include "tools/plane_overlay_tool.h"
#include "tools/tool_manager.h"

namespace shell {
namespace ids = services::ids;

namespace {

bool is_exportable(ENTITY* entity)
{
    const auto* part = dynamic_cast<smpart*>(entity);
    return part != nullptr && part->get_FirstFeature() != nullptr;
}

bool shows_flat_pattern(CPlakenorView& view) { return view.GetDisplayType() == view_flat_pattern; }

// Ends the active tool before a dialog opens, and clears the pick after it.
// The unfold pick tool stays: ending it would close the Unfolder panel and
// throw away the user's analysis for an export that does not touch it.
struct ToolsAroundDialog {
    explicit ToolsAroundDialog(CPlakenorView& view) : view_(view)
    {
        if (!view_.tool_manager().IsToolActive(tool_unfold_pick))
            view_.tool_manager().ActivateTool(0, true);
    }
    ~ToolsAroundDialog() { view_.tool_manager().single_pick().Reset(); }
    ToolsAroundDialog(const ToolsAroundDialog&) = delete;
    ToolsAroundDialog& operator=(const ToolsAroundDialog&) = delete;
    CPlakenorView& view_;
};

// The Export DXF dialog runs with the plane overlay tool active, so that a
// click in a view picks nothing while it is open; until the dialog exists
// the tool holds a source that shows nothing, and it lets go when the
// dialog closes. An unfold pick in progress keeps its tool.
class OverlayAroundDxfDialog {
public:
    explicit OverlayAroundDxfDialog(CPlakenorView& view) : view_(view), tools_(view)
    {
        if (view_.tool_manager().IsToolActive(tool_unfold_pick))
            return;
        overlay_ = dynamic_cast<vm_qvl_plane_overlay_tool*>(view_.tool_manager().tool(tool_plane_overlay));
        if (overlay_ == nullptr)
            return;
        view_.tool_manager().ActivateTool(tool_plane_overlay, true);
        overlay_->set_ExportDialog(&aids_);
    }
    ~OverlayAroundDxfDialog()
    {
        if (overlay_ == nullptr)
            return;
        overlay_->set_ExportDialog(nullptr);
        if (view_.tool_manager().IsToolActive(tool_plane_overlay))
            view_.tool_manager().ActivateTool(tool_none, true);
    }
    OverlayAroundDxfDialog(const OverlayAroundDxfDialog&) = delete;
    OverlayAroundDxfDialog& operator=(const OverlayAroundDxfDialog&) = delete;

private:
    CPlakenorView& view_;
    ToolsAroundDialog tools_;
    DxfDialogOverlaySource aids_;
    vm_qvl_plane_overlay_tool* overlay_ = nullptr;
};

const char* cad_name(int kind) { return kind == export_to_inventor ? "Autodesk Inventor" : "SolidWorks"; }

// With a wait cursor; the message only when the program took the file.
void send_to_cad(int kind, const std::string& path, const char* what)
{
    ViewExportServices& links = view_export_services();
    if (path.empty() || !links.is_cad_available(kind) || !links.is_cad_running(kind))
        return;
    bool sent = false;
    {
        const services::WaitCursor waiting;
        sent = links.send_file_to_cad(kind, path);
    }
    if (sent)
        services::message_box(std::string(what) + " exported to " + cad_name(kind));
}

// The send commands: the CAD program must be installed and running.
void send_command(CPlakenorView& view, int kind, bool pattern)
{
    ViewExportServices& links = view_export_services();
    if (!links.is_cad_available(kind)) {
        services::message_box(std::string("Requires ") + cad_name(kind));
        return;
    }
    if (!links.is_cad_running(kind)) {
        services::message_box(std::string("Launch ") + cad_name(kind) + " and then try again");
        return;
    }
    std::string written;
    if (pattern)
        ExportDxf(view, written, kind);
    else
        ExportModel(view, written, kind);
}

bool export_views(CPlakenorView& view)
{
    if (view_has_model(view)) {
        const ToolsAroundDialog tools(view);
        view_export_services().run_export_views(view);
    }
    return true;
}

}  // namespace

// The Export File dialog keeps the view's own exportable parts.
ExportDialogResult ViewExportServices::run_export_file(CPlakenorView& view, const ENTITY_LIST&, int kind)
{
    ViewExportSource source(view);
    const std::string written =
        dialogs::run_export_file_dialog(&view, source, kind == export_to_inventor, kind == export_to_solidworks);
    if (written.empty())
        return {};
    return {.result = services::Result::success(), .path = written, .pick_origin = false};
}

void ViewExportServices::run_export_views(CPlakenorView& view)
{
    ViewExportSource source(view);
    dialogs::CDialogExportViews dialog(&view);
    dialog.SetView(&source);
    dialog.Run(false);
}

// The dialog over the view's flat patterns, previewed in the view. Mode 4
// (the AutoCAD update) exports at once with the stored settings where it
// can; the partner hand-over exports at once when its preset exists.
ExportDialogResult ViewExportServices::run_export_dxf(CPlakenorView& view, const ENTITY_LIST& parts, int mode,
                                                      const std::optional<SPAposition>& picked_origin)
{
    // The preview outlives the dialog, which ends it when it goes.
    ViewDxfPreview preview(view);
    dialogs::CDialogExportDXF dialog(&view);
    dialog.AddParts(parts);
    dialog.SetExportMode(mode);
    dialog.LoadSettings(false);
    dialog.SetFrameTitle(ViewExportSource(view).frame_title());
    dialog.SetDocumentPath(view.document().path_name().string());
    dialog.set_preview_host(&preview);
    if (picked_origin)
        dialog.SetPickedOrigin(*picked_origin);
    const OverlayHoldsDxfDialog aids(view.tool_manager(), [&dialog] { return dialog.ViewAids(); });
    const int answer = dialog.Run(mode == dxf_mode_autocad_update);
    if (dialog.m_blnPickOriginRequested)
        return {.result = services::Result::cancelled(), .path = {}, .pick_origin = true};
    if (answer != QDialog::Accepted)
        return {};
    return {.result = services::Result::success(), .path = dialog.output_file(), .pick_origin = false};
}

ExportDialogResult ViewExportServices::run_export_geo(CPlakenorView& view, const ENTITY_LIST& parts)
{
    dialogs::CDialogExportGeo dialog(&view);
    dialog.SetParts(parts);
    dialogs::ExportGeoContext context;
    context.has_document_and_view = true;
    context.frame_title = ViewExportSource(view).frame_title();
    context.document_title = view.document().title();
    dialog.SetContext(context);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {.result = services::Result::success(), .path = dialog.m_strFileName, .pick_origin = false};
}

bool ViewExportServices::is_cad_available(int kind)
{
    return kind == export_to_inventor ? exchange::is_inventor_available() : exchange::is_solidworks_available();
}

bool ViewExportServices::is_cad_running(int kind)
{
    return kind == export_to_inventor ? exchange::is_inventor_running() : exchange::is_solidworks_running();
}

bool ViewExportServices::send_file_to_cad(int kind, const std::string& path)
{
    return kind == export_to_inventor ? exchange::send_file_to_inventor(path) : exchange::send_file_to_solidworks(path);
}

void ViewExportServices::send_to_partner(const std::string& dxf_path) { SendToWelvarn(dxf_path); }

ViewExportServices& view_export_services() { return NeighbourSlot<ViewExportServices>::get(); }

ENTITY_LIST exportable_parts(CPlakenorView& view)
{
    ENTITY_LIST parts;
    if (smpart_manager* root = view.document().root())
        for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
            if (is_exportable(part))
                parts.add(part);
    return parts;
}

bool ExportModel(CPlakenorView& view, std::string& out, int kind)
{
    out.clear();
    const ENTITY_LIST parts = exportable_parts(view);
    if (shows_flat_pattern(view) && parts.count() == 0)
        return false;
    ExportDialogResult result;
    {
        const ToolsAroundDialog tools(view);
        result = view_export_services().run_export_file(view, parts, kind);
    }
    if (!result.result.ok())
        return false;
    out = result.path;
    if (kind != export_to_file)
        send_to_cad(kind, out, "Model");
    return !out.empty();
}

bool ExportGeo(CPlakenorView& view, std::string& out)
{
    out.clear();
    if (!view_has_flat_pattern(view))
        return false;
    ExportDialogResult result;
    {
        const ToolsAroundDialog tools(view);
        result = view_export_services().run_export_geo(view, exportable_parts(view));
    }
    if (!result.result.ok())
        return false;
    out = result.path;
    services::message_box("GEO file exported successfully.");
    return true;
}

bool ExportDxf(CPlakenorView& view, std::string& out, int mode)
{
    out.clear();
    if (!view_has_flat_pattern(view))
        return false;
    auto* placer = dynamic_cast<IQVLCoordinateSystemTool*>(view.tool_manager().tool(tool_coordinate_system));
    std::optional<SPAposition> picked_origin;
    if (view.tool_manager().get_ActiveToolKind() == tool_coordinate_system) {
        const int pending = placer == nullptr ? 0 : placer->get_OriginPickMode();
        // An export waiting for its origin is not started a second time.
        if (mode != 0 && (placer == nullptr || pending != 0))
            return false;
        // The tool's click resumes the export that waits: its mode and the
        // origin picked. They are read before the dialog ends the tool.
        if (mode == 0 && pending != 0) {
            mode = pending;
            picked_origin = placer->get_Origin();
        }
    }
    ExportDialogResult result;
    // The dialog comes back once after an origin pick the tools cannot
    // serve; asking again ends the export, as Close would.
    for (int round = 0; round < 2; ++round) {
        {
            const OverlayAroundDxfDialog tools(view);
            result = view_export_services().run_export_dxf(view, exportable_parts(view), mode, picked_origin);
        }
        if (!result.pick_origin)
            break;
        // The coordinate-system tool picks the origin and resumes the export
        // from its click (ExportDxf with mode 0). Where nothing can resume it
        // the user is told so and the export goes on without a picked origin.
        if (placer != nullptr && NeighbourSlot<DxfOriginPickClient>::installed() != nullptr) {
            view.tool_manager().ActivateTool(tool_coordinate_system, true);
            placer->set_OriginPickMode(mode);
            return false;
        }
        services::message_box("Picking the DXF export's origin is not available in this version.");
    }
    if (!result.result.ok() || result.pick_origin)
        return false;
    out = result.path;
    switch (mode) {
    case 1:
        services::message_box("DXF file exported successfully.");
        break;
    case export_to_inventor:
    case export_to_solidworks:
        send_to_cad(mode, out, "Pattern");
        break;
    case dxf_mode_partner:
        view_export_services().send_to_partner(out);
        break;
    default:
        break;
    }
    return !out.empty();
}

bool on_view_output_command(CPlakenorView& view, int id)
{
    std::string written;
    switch (id) {
    case ids::ID_EXPORT:
        if (view_has_model(view))
            ExportModel(view, written, export_to_file);
        return true;
    case ids::ID_EXPORT_VIEWS:
        return export_views(view);
    case ids::ID_EXPORT_DXF:
        ExportDxf(view, written, 1);
        return true;
    case ids::ID_EXPORT_GEO:
        ExportGeo(view, written);
        return true;
    case ids::ID_EXPORT_TO_WELVARN:
        ExportDxf(view, written, dxf_mode_partner);
        return true;
    case ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR:
    case ids::ID_SEND_FLAT_PATTERN_TO_SOLIDWORKS:
        if (view_has_flat_pattern(view))
            send_command(view, id == ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR ? export_to_inventor : export_to_solidworks,
                         true);
        return true;
    case ids::ID_SEND_MODEL_TO_INVENTOR:
    case ids::ID_SEND_MODEL_TO_SOLIDWORKS:
        send_command(view, id == ids::ID_SEND_MODEL_TO_INVENTOR ? export_to_inventor : export_to_solidworks, false);
        return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        DoFilePrint(view, &view, id == ID_FILE_PRINT);
        return true;
    case ID_FILE_PRINT_PREVIEW:
        DoFilePrintPreview(view, &view);
        // Back from the preview the view shows everything again.
        view.on_command(ids::ID_ZOOM_EXTENTS);
        return true;
    default:
        return false;
    }
}

std::optional<CommandState> view_output_command_state(CPlakenorView& view, int id)
{
    switch (id) {
    case ids::ID_EXPORT:
    case ids::ID_EXPORT_VIEWS:
        return CommandState{.enabled = view_has_model(view), .checked = false};
    case ids::ID_EXPORT_DXF:
    case ids::ID_EXPORT_GEO:
    case ids::ID_EXPORT_TO_WELVARN:
    case ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR:
    case ids::ID_SEND_FLAT_PATTERN_TO_SOLIDWORKS:
        return CommandState{.enabled = shows_flat_pattern(view), .checked = false};
    case ids::ID_SEND_MODEL_TO_INVENTOR:
    case ids::ID_SEND_MODEL_TO_SOLIDWORKS:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return CommandState{};
    default:
        return std::nullopt;
    }
}

}  // namespace shell
