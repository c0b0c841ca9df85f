#pragma once
// The exports a document window offers of what it shows: the model to a file
// (Export...), several views as one DXF file (Export Views...), the flat
// patterns as DXF or GEO, the hand-over to the partner bending program, the
// files sent to a running CAD program, and printing. The dialogs and links
// belong to the export subsystems and are reached through ViewExportServices
// (Export File, Export Views, Export DXF, Export GEO and the CAD links).

#include <optional>
#include <string>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "shell/frame/command_routing.h"
#include "platform/services/result.h"
#include "platform/services/neighbour_slot.h"

class CPlakenorView;

namespace shell {

// What a dialog run gave: ok with the file written; cancelled when the
// dialog ended without one (it told the user of any failure itself); for
// the DXF export, whether the user asked to pick the export origin instead.
struct ExportDialogResult {
    services::Result result = services::Result::cancelled();
    std::string path;
    bool pick_origin = false;
};

// Model export kinds and DXF export modes, as their callers name them.
enum ExportTarget : int { export_to_file = 1, export_to_inventor = 2, export_to_solidworks = 3 };
inline constexpr int dxf_mode_autocad_update = 4;
inline constexpr int dxf_mode_partner = 5;

class ViewExportServices {
public:
    virtual ~ViewExportServices() = default;
    // The Export File dialog (SAT, STEP, IGES, ...) over the parts; kind is an ExportTarget.
    virtual ExportDialogResult run_export_file(CPlakenorView& view, const ENTITY_LIST& parts, int kind);
    // The Export Views dialog in its asking form.
    virtual void run_export_views(CPlakenorView& view);
    // The Export DXF dialog over the flat patterns; modes 4 and 5 export
    // with the stored settings where they can. An origin the user picked in
    // the view for this export is handed to the dialog.
    virtual ExportDialogResult run_export_dxf(CPlakenorView& view, const ENTITY_LIST& parts, int mode,
                                              const std::optional<SPAposition>& picked_origin);
    // The Export GEO dialog over the flat patterns.
    virtual ExportDialogResult run_export_geo(CPlakenorView& view, const ENTITY_LIST& parts);
    // The links to running CAD programs; kind export_to_inventor or export_to_solidworks.
    virtual bool is_cad_available(int kind);
    virtual bool is_cad_running(int kind);
    virtual bool send_file_to_cad(int kind, const std::string& path);
    // Hands a DXF file to the partner bending program.
    virtual void send_to_partner(const std::string& dxf_path);
};

// The services in force: the built-in ones unless others are installed.
ViewExportServices& view_export_services();

// The document's parts that can be exported: sheet-metal parts with at
// least one feature.
ENTITY_LIST exportable_parts(CPlakenorView& view);

// The exports of one view; each passes the file it wrote out through out
// (empty when nothing was exported) and returns true when a file was written.
// ExportDxf with mode 0 resumes an export that waits for its origin: the
// coordinate-system tool, active with the export's mode pending, gives the
// mode and the origin it picked.
bool ExportModel(CPlakenorView& view, std::string& out, int kind);
bool ExportDxf(CPlakenorView& view, std::string& out, int mode);
bool ExportGeo(CPlakenorView& view, std::string& out);

// The view's export, send and print commands; false for any other command.
bool on_view_output_command(CPlakenorView& view, int id);
std::optional<CommandState> view_output_command_state(CPlakenorView& view, int id);

}  // namespace shell
