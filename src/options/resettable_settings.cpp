/*
 * Resets dialogs that keep settings from two fixed tables and a registry of factories keyed by
 * dialog class. Registration checks a class against the first table, so the registry holds no
 * class that a reset would pass over. The reset walks that table, not the registry, so its order
 * does not depend on who registered first. The second table is only handed out here; its reader
 * clears those positions itself.
 */
#include "options/resettable_settings.h"

#include <array>
#include <map>
#include <string>

#include "platform/services/settings_profile.h"

namespace options {

namespace {

// The twelve pipe rows share one settings section but each has its own position name. The size is
// spelled out: a row added without raising it fails to compile, and a size set too high leaves
// blank rows at the end.
constexpr std::array<ResettableDialog, 18> dialogs = {{
    {"CDialogExportDXF", "Export DXF", "ExportDXFDialog"},
    {"CDialogCreateFlangeSettings", "DialogCreateFlangeSettings", "CreateFlangeSettingsNew"},
    {"CDialogExportGeo", "Export GEO", "ExportGEODialog"},
    {"CDialogMoveObject", "", "TransformDialog"},
    {"CDialogReferenceDimension", "DialogReferenceDimension", "ReferenceDimension"},
    {"CDialogPipeObject01", "DialogCreatePipe", "PipeObject01"},
    {"CDialogPipeObject02", "DialogCreatePipe", "PipeObject02"},
    {"CDialogPipeObject03", "DialogCreatePipe", "PipeObject03"},
    {"CDialogPipeObject04", "DialogCreatePipe", "PipeObject04"},
    {"CDialogPipeObject05", "DialogCreatePipe", "PipeObject05"},
    {"CDialogPipeObject06", "DialogCreatePipe", "PipeObject06"},
    {"CDialogPipeObject07", "DialogCreatePipe", "PipeObject07"},
    {"CDialogPipeObject08", "DialogCreatePipe", "PipeObject08"},
    {"CDialogPipeObject09", "DialogCreatePipe", "PipeObject09"},
    {"CDialogPipeObject10", "DialogCreatePipe", "PipeObject10"},
    {"CDialogPipeObject11", "DialogCreatePipe", "PipeObject11"},
    {"CDialogPipeObject12", "DialogCreatePipe", "PipeObject12"},
    {"CDialogMaterials", "DialogMaterials", "Materials"},
}};

constexpr std::array<std::string_view, 24> position_names = {
    "UnfoldDialogSheet",
    "EditBendDialog",
    "ExportSATDialog",
    "ExportStepDialog",
    "BendToolsSettings",
    "ExportViewsDialog",
    "ViewFilterDialog",
    "DocumentPropertiesDialog",
    "AboutDlg",
    "OptionsSheet",
    "CreateFlangeSettings",
    "SketchCreateDialog",
    "EditAngularLineDialog",
    "EditOffsetLine",
    "ProjectEdge3DDialog",
    "PartChangeInnerRadius",
    "PartPropertiesDialog",
    "ChangeValue",
    "JoinCorner",
    "DuplicateDialog",
    "SketchPlaneDefinitionDialog",
    "SplitFaceDialog",
    "SnapPointsFilter",
    "EditOffsetLineBend",
};

std::map<std::string, ResettableSettingsFactory, std::less<>>& factories()
{
    // Built on the first call, so a registration made during static initialization still finds a
    // live map. The transparent comparator lets find take a string_view without building a string.
    static std::map<std::string, ResettableSettingsFactory, std::less<>> registered;
    return registered;
}

}  // namespace

std::span<const ResettableDialog> resettable_dialogs() { return dialogs; }

std::span<const std::string_view> reset_position_names() { return position_names; }

bool register_resettable_settings(std::string_view dialog_class, ResettableSettingsFactory factory)
{
    bool listed = false;
    for (const auto& dialog : dialogs)
        listed = listed || dialog.dialog_class == dialog_class;
    if (!listed)
        return false;
    // A second registration replaces the first; removing a class that has no factory changes
    // nothing and still returns true.
    if (factory)
        factories()[std::string(dialog_class)] = std::move(factory);
    else
        factories().erase(std::string(dialog_class));
    return true;
}

void reset_resettable_dialogs()
{
    for (const auto& dialog : dialogs) {
        const auto found = factories().find(dialog.dialog_class);
        std::unique_ptr<ResettableSettings> settings = found != factories().end() ? found->second() : nullptr;
        // Also reached when a registered factory returns null. For example, CDialogMoveObject
        // without an object just has the TransformDialog position cleared.
        if (!settings) {
            services::clear_dialog_position(dialog.position_name);
            continue;
        }
        // Defaults must be loaded before saving, since the save writes what the object holds.
        settings->LoadSettings(true);
        settings->SaveSettings();
        settings->SaveWindowPosition(true);
    }
}

}  // namespace options
