/*
 * Carries an export from the stored options to the written file. exec loads the options into the
 * members and sets the controls from them, and the check boxes write each change back to the
 * members. accept then asks for a path, and export_to gathers the bodies by those members, writes
 * the file and stores the options. The SAT version alone is read from its control at export time.
 * The view and the parts must be set before exec, because the controls' initial state depends on
 * both.
 */
#include "dialogs/export_exchange/dialog_export_file.h"

#include "dialogs/export_exchange/curve_conversion_values.h"
#include "dialogs/export_exchange/exchange_export_run.h"
#include "dialogs/export_exchange/export_view_source.h"
#include "dialogs/shell/window_position.h"
#include "exchange/export/view_bodies.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/modeling/modeling_options.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {
namespace {

// Ids of the success messages, one for each format; export_to picks among them.
constexpr int ids_sat_exported = 41467;
constexpr int ids_step_exported = 41546;
constexpr int ids_iges_exported = 61631;
constexpr int export_file_help_topic = 131267;

// The sixteen values and their General options, one list for both ways.
template <class Pass>
void pass_export_file_options(CDialogExportFile& d, COptionsGeneral& g, Pass pass)
{
    // Each line hands over the dialog's member first and the option second, both by reference.
    // LoadOptions copies from second to first and SaveOptions from first to second, so swapping
    // the two in a line would reverse both directions for that value.
    pass(d.m_intExportSatAcisVersionSel, g.m_intExportSatAcisVersionSel);
    pass(d.m_intExportSatFlatPatternMode, g.m_intExportSatFlatPatternMode);
    pass(d.m_blnExportSatDrawBendLines, g.m_blnExportSatDrawBendLines);
    pass(d.m_dblExportSatBendLineCylinderRadius, g.m_dblExportSatBendLineCylinderRadius);
    pass(d.m_blnExportSatDrawRadiusLines, g.m_blnExportSatDrawRadiusLines);
    pass(d.m_dblExportSatRadiusLineCylinderRadius, g.m_dblExportSatRadiusLineCylinderRadius);
    pass(d.m_blnExportSatCurveConversion, g.m_blnExportSatCurveConversion);
    pass(d.m_intExportSatNbSegmentsForEllipse, g.m_intExportSatNbSegmentsForEllipse);
    pass(d.m_intExportSatSplineConverteringType, g.m_intExportSatSplineConverteringType);
    pass(d.m_intExportSatNbPointsForSplines, g.m_intExportSatNbPointsForSplines);
    pass(d.m_dblExportSatSplineTolerance, g.m_dblExportSatSplineTolerance);
    pass(d.m_dblExportSatMaxRadiusForArcs, g.m_dblExportSatMaxRadiusForArcs);
    pass(d.m_intExportSatEllipseConversionNbArcsSnap, g.m_intExportSatEllipseConversionNbArcsSnap);
    pass(d.m_intExportSatSplineConversionNbPointsSnap, g.m_intExportSatSplineConversionNbPointsSnap);
    pass(d.m_dblExportSatSplineConversionToleranceSnap, g.m_dblExportSatSplineConversionToleranceSnap);
    pass(d.m_dblExportSatSplineConversionMaxRadiusSnap, g.m_dblExportSatSplineConversionMaxRadiusSnap);
}

// The version list and the row selected in it must be computed from the same number, so both calls
// take it from here.
int kernel_major() { return AcisVersion().major_version(); }

}  // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// Each group box must stay declared before its check boxes and button, which take it as their
// parent. The chooser and the translator are defaults that the setters can replace before the
// export.
CDialogExportFile::CDialogExportFile(QWidget* parent)
    : QDialog(parent), choose_file_(ask_export_file), translator_(default_translator_program()),
      include_(new QGroupBox("Include", this)), bend_lines_(new QCheckBox("Bend lines", include_)),
      radius_lines_(new QCheckBox("Radius lines", include_)), conversion_(new QGroupBox("Curve Conversion", this)),
      convert_curves_(new QCheckBox("Convert curves", conversion_)),
      curve_settings_(new QPushButton("Curve Conversion Settings...", conversion_)), versions_(new QComboBox(this))
{
    setWindowTitle("Export File");
    // Without General options the tolerance keeps the 0.001 set in the header.
    if (COptionsHolder::HasGeneral())
        m_dblConnectionTolerance = COptionsHolder::GetUnfolder().GetToleranceToConection();
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* include_layout = new QVBoxLayout(include_);
    include_layout->addWidget(bend_lines_);
    include_layout->addWidget(radius_lines_);
    left->addWidget(include_);
    auto* conversion_layout = new QVBoxLayout(conversion_);
    conversion_layout->addWidget(convert_curves_);
    conversion_layout->addWidget(curve_settings_);
    left->addWidget(conversion_);
    auto* version_group = new QGroupBox("ACIS Output Version", this);
    (new QVBoxLayout(version_group))->addWidget(versions_);
    left->addWidget(version_group);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* export_button = new QPushButton("Export...", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help...", this);
    export_button->setDefault(true);
    right->addWidget(export_button);
    right->addWidget(cancel);
    right->addWidget(help);
    right->addStretch();
    layout->addLayout(right);
    // The button leads to the overridden accept, so a click starts the file question and does not
    // close the dialog by itself.
    connect(export_button, &QPushButton::clicked, this, &CDialogExportFile::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogExportFile::reject);
    connect(help, &QPushButton::clicked, this, [] { show_export_help(export_file_help_topic); });
    // The members follow the boxes at once, so export_to and SaveOptions read the members and need
    // not ask the boxes.
    connect(bend_lines_, &QCheckBox::toggled, this, [this](bool on) { m_blnExportSatDrawBendLines = on; });
    connect(radius_lines_, &QCheckBox::toggled, this, [this](bool on) { m_blnExportSatDrawRadiusLines = on; });
    connect(convert_curves_, &QCheckBox::toggled, this, [this](bool on) {
        m_blnExportSatCurveConversion = on;
        curve_settings_->setEnabled(on);
    });
    connect(curve_settings_, &QPushButton::clicked, this, [this] { OnCurveConversionSettings(); });
}

void CDialogExportFile::SetParts(const ENTITY_LIST& parts)
{
    // A second call replaces the earlier parts instead of adding to them.
    parts_.clear();
    for (ENTITY* e : parts)
        if (is_smpart(e) && static_cast<smpart*>(e)->get_FirstFeature() != nullptr)
            parts_.push_back(static_cast<smpart*>(e));
}

void CDialogExportFile::LoadOptions()
{
    // Without General options the members keep the values they already have, at first the header's
    // defaults.
    if (COptionsHolder::HasGeneral())
        pass_export_file_options(*this, COptionsHolder::GetGeneral(),
                                 [](auto& member, auto& option) { member = option; });
}

void CDialogExportFile::SaveOptions()
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    pass_export_file_options(*this, general, [](auto& member, auto& option) { option = member; });
    // The copy above changes only the options in memory; this call has them saved.
    general.SaveSettings();
}

int CDialogExportFile::exec()
{
    // Runs before the window shows, at every exec. Option values set on the members beforehand are
    // therefore overwritten when General options exist.
    OnInitDialog();
    return QDialog::exec();
}

void CDialogExportFile::OnInitDialog()
{
    restore_window_position(*this, export_file_position_name);
    // Must come before the controls are set, since they show the loaded values.
    LoadOptions();
    bend_lines_->setChecked(m_blnExportSatDrawBendLines);
    radius_lines_->setChecked(m_blnExportSatDrawRadiusLines);
    convert_curves_->setChecked(m_blnExportSatCurveConversion);
    // Needed besides the toggled handler: a box that is already unchecked sends no signal when it
    // is unchecked again, and the button would stay enabled.
    curve_settings_->setEnabled(m_blnExportSatCurveConversion);
    // Emptied first, so that a second exec does not list the versions twice.
    versions_->clear();
    for (const std::string& version : sat_version_list(kernel_major()))
        versions_->addItem(QString::fromStdString(version));
    // The stored selection is not used as a row directly; it is translated for the current
    // kernel's list, and stored_index_of_sat_version translates back after an export.
    versions_->setCurrentIndex(sat_version_row_of_stored(m_intExportSatAcisVersionSel, kernel_major()));
    if (m_pView != nullptr && m_pView->display_type() == view_model_3d) {
        // A 3D view exports the models as they are: only the version applies.
        for (QWidget* w : {static_cast<QWidget*>(conversion_), static_cast<QWidget*>(convert_curves_),
                           static_cast<QWidget*>(curve_settings_), static_cast<QWidget*>(include_),
                           static_cast<QWidget*>(bend_lines_), static_cast<QWidget*>(radius_lines_)})
            w->setEnabled(false);
    } else if (exchange::has_enabled_bendinfo(parts_)) {
        // Kept for export_to, which passes it on with the settings. Disabling the box does not
        // uncheck it, so the stored radius line option survives.
        m_blnHasEnabledBendinfo = true;
        radius_lines_->setEnabled(false);
    }
}

void CDialogExportFile::OnCurveConversionSettings()
{
    // The struct is filled by position and holds references, so OK in that dialog changes these
    // members directly. Each step follows the value it belongs to; two swapped ints would still
    // compile.
    edit_curve_conversion(this, {m_intExportSatNbSegmentsForEllipse, m_intExportSatEllipseConversionNbArcsSnap,
                                 m_intExportSatSplineConverteringType, m_intExportSatNbPointsForSplines,
                                 m_intExportSatSplineConversionNbPointsSnap, m_dblExportSatSplineTolerance,
                                 m_dblExportSatSplineConversionToleranceSnap, m_dblExportSatMaxRadiusForArcs,
                                 m_dblExportSatSplineConversionMaxRadiusSnap});
}

void CDialogExportFile::accept()
{
    // With no view there is nothing to export, and the dialog stays open.
    if (m_pView == nullptr)
        return;
    auto& profile = services::SettingsProfile::current();
    const bool hand_over = m_blnToInventor || m_blnToSolidWorks;
    // The format of the last export becomes the proposal, or "sat" when the profile has none.
    const std::string format = profile.get_string(open_and_save_section, "LastExportedFileFormat", "sat");
    const ExportFileChoices choices = export_file_choices(hand_over, format);
    const std::string remembered =
        choices.remembered_value.empty() ? "" : profile.get_string(open_and_save_section, choices.remembered_value, "");
    // The window title is preferred for the proposed name; the document's path stands in when the
    // title is empty.
    std::string base_name = m_pView->frame_title();
    if (base_name.empty())
        base_name = m_pView->document_path();
    ExportFileRequest request;
    request.title = "Export File";
    request.default_extension = format;
    request.proposal = m_pView->model_root() != nullptr ? propose_export_file_name(base_name, remembered, format) : "";
    request.filters = choices.filters;
    request.filter = choices.initial_filter;
    // Repeats until the extension is valid or the user gives up. An empty answer, or no chooser at
    // all, returns without calling done, so the export dialog stays open.
    for (;;) {
        const std::optional<ExportFileAnswer> answer = choose_file_ ? choose_file_(this, request) : std::nullopt;
        if (!answer || answer->path.empty())
            return;
        // Filters count from 1 and the vector from 0. With three filters an answer of 0 becomes 1
        // and reads element 0, and an answer of 5 becomes 3 and reads element 2.
        const int filter = std::clamp(answer->filter, 1, static_cast<int>(request.filters.size()));
        const CompletedExportPath chosen = complete_export_path(answer->path, request.filters[filter - 1].extension);
        if (is_valid_export_extension(chosen.extension, choices.step_offered, choices.iges_offered)) {
            export_to(chosen.path, chosen.extension);
            // Calls done because accept is this very method and would ask for a file again. The
            // result is Accepted even if nothing was written; the opener tells by the empty
            // m_strExportedFile.
            done(QDialog::Accepted);
            return;
        }
        services::message_box("Invalid file name.");
        // The next round opens with the filter just chosen and its extension, not with the first
        // proposal.
        request.filter = filter;
        request.default_extension = request.filters[filter - 1].extension;
    }
}

void CDialogExportFile::export_to(const std::string& path, const std::string& extension)
{
    auto& profile = services::SettingsProfile::current();
    const bool hand_over = m_blnToInventor || m_blnToSolidWorks;
    // Set ahead of the outcome and cleared below if the export fails.
    m_strExportedFile = path;
    bool exported = false;
    {
        const services::WaitCursor waiting;
        // A copy of the members for the gathering step. The four step values are left out, since
        // they serve only the settings dialog.
        exchange::ViewBodiesSettings settings;
        settings.three_d_view = m_pView->display_type() == view_model_3d;
        settings.draw_bend_lines = m_blnExportSatDrawBendLines;
        settings.bend_line_cylinder_radius = m_dblExportSatBendLineCylinderRadius;
        settings.draw_radius_lines = m_blnExportSatDrawRadiusLines;
        settings.radius_line_cylinder_radius = m_dblExportSatRadiusLineCylinderRadius;
        settings.has_enabled_bendinfo = m_blnHasEnabledBendinfo;
        settings.straight_tolerance = m_dblStraightTolerance;
        settings.connection_tolerance = m_dblConnectionTolerance;
        settings.curve_conversion = m_blnExportSatCurveConversion;
        settings.ellipse_arcs = m_intExportSatNbSegmentsForEllipse;
        settings.spline_mode = m_intExportSatSplineConverteringType;
        settings.spline_points = m_intExportSatNbPointsForSplines;
        settings.spline_tolerance = m_dblExportSatSplineTolerance;
        settings.max_arc_radius = m_dblExportSatMaxRadiusForArcs;
        settings.flat_pattern_mode = m_intExportSatFlatPatternMode;
        exchange::ViewModels models{m_pView->shown_imported_entities(), m_pView->shown_pipe_bodies()};
        exchange::ViewBodies bodies;
        std::string why;
        // Read as a number and written back below as 0 or 1, so the entry exists in the profile
        // after the first export and can be edited there.
        const bool write_log = profile.get_int(open_and_save_section, "WriteExportLogFile", 0) != 0;
        // On failure why holds the text for the user, no file is started and exported stays false.
        if (!exchange::gather_view_bodies(parts_, settings, bodies, why, models)) {
            services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
        } else {
            ExchangeExportRequest request;
            request.path = path;
            // The version goes to the writer as the list's text, not as a row number.
            request.sat_version = versions_->currentText().toStdString();
            request.write_log = write_log;
            request.inches = m_pView->inches();
            request.translator = translator_;
            request.progress_parent = this;
            exported = run_exchange_export(bodies.export_list(), request).ok();
        }
        // The picked version becomes the stored one only after a successful SAT export. After a
        // STEP or IGES export, or a failure, SaveOptions writes back the value that was loaded.
        if (exported && extension == "sat")
            m_intExportSatAcisVersionSel = stored_index_of_sat_version(versions_->currentText().toStdString());
        // The hand-over modes stay silent because the opener carries on with the file.
        if (exported && !hand_over)
            services::message_box(extension == "sat" ? ids_sat_exported
                                                     : (remembered_format_of(extension) == "stp" ? ids_step_exported
                                                                                                 : ids_iges_exported));
        // Reached after a failed gathering or writing as well as after a success.
        m_pView->regenerate_parts();
        profile.set_int(open_and_save_section, "WriteExportLogFile", write_log ? 1 : 0);
    }
    // A file that was not written must not be handed over.
    if (!exported)
        m_strExportedFile.clear();
    // Must follow the update of the version selection above, or the new version would not be
    // saved.
    SaveOptions();
    store_window_position(*this, export_file_position_name);
    // Each format has its own entry for the last path, so a STEP export leaves the remembered SAT
    // file alone. The format stored last is what the next accept starts from.
    const std::string remembered = remembered_format_of(extension);
    const char* value = remembered == "sat" ? "LastExportedSATFile"
                                            : (remembered == "stp" ? "LastExportedSTEPFile" : "LastExportedIGESFile");
    profile.set_string(open_and_save_section, value, path);
    profile.set_string(open_and_save_section, "LastExportedFileFormat", remembered);
}

std::string run_export_file_dialog(QWidget* parent, ExportViewSource& view, bool to_inventor, bool to_solidworks)
{
    CDialogExportFile dialog(parent);
    dialog.m_pView = &view;
    dialog.m_blnToInventor = to_inventor;
    dialog.m_blnToSolidWorks = to_solidworks;
    ENTITY_LIST parts;
    for (smpart* part : view.viewed_parts())
        parts.add(part);
    // Must come before exec, whose setup looks through the parts for enabled bend information.
    dialog.SetParts(parts);
    // Leaving without an export gives an empty string, the same result as an export that wrote
    // nothing.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.m_strExportedFile;
}

}  // namespace dialogs
