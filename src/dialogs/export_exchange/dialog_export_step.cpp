/*
 * Lets the user choose STEP options and a target file, then gathers the bodies of the view's parts
 * and hands them to the translator. run_export_step_dialog fills the dialog's public members from
 * the view before exec loads the saved options and starts the modal loop. Check boxes write to the
 * working members as they change, while the author, company and schema are read from their widgets
 * during the export. m_strExportedFile carries the result: it holds the path after a successful
 * export and is empty otherwise. The dialog also returns Accepted after a failed export, so
 * callers have to test that path as well.
 */
#include "dialogs/export_exchange/dialog_export_step.h"

#include "dialogs/export_exchange/curve_conversion_values.h"
#include "dialogs/export_exchange/dialog_export_file.h"
#include "dialogs/export_exchange/exchange_export_run.h"
#include "dialogs/export_exchange/export_view_source.h"
#include "dialogs/shell/window_position.h"
#include "exchange/export/view_bodies.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {
namespace {

constexpr int ids_no_part_to_export = 41548;
constexpr int export_step_help_topic = 131297;

// Pairs each working member of the dialog with its General option once, so that loading and saving
// share one list. The Pass callable decides the direction: LoadOptions assigns option to member
// and SaveOptions assigns member to option. A new option added here is therefore both loaded and
// saved; one that is left out keeps its default from the header at every start.
template <class Pass>
void pass_export_step_options(CDialogExportStep& d, COptionsGeneral& g, Pass pass)
{
    pass(d.m_intExportStepStepVersion, g.m_intExportStepStepVersion);
    pass(d.m_blnExportStepWriteLogFile, g.m_blnExportStepWriteLogFile);
    pass(d.m_strExportStepAuthorName, g.m_strExportStepAuthorName);
    pass(d.m_strExportStepSendingCompany, g.m_strExportStepSendingCompany);
    pass(d.m_intExportStepFlatPatternOutputType, g.m_intExportStepFlatPatternOutputType);
    pass(d.m_blnExportStepIncludeBendLines, g.m_blnExportStepIncludeBendLines);
    pass(d.m_dblExportStepBendLineCylinder, g.m_dblExportStepBendLineCylinder);
    pass(d.m_blnExportStepIncludeRadiusLines, g.m_blnExportStepIncludeRadiusLines);
    pass(d.m_dblExportStepRadiusLineCylinder, g.m_dblExportStepRadiusLineCylinder);
    pass(d.m_blnExportStepConvertCurves, g.m_blnExportStepConvertCurves);
    pass(d.m_intExportStepEllipseNumberOfArcs, g.m_intExportStepEllipseNumberOfArcs);
    pass(d.m_intExportStepEllipseNumberOfArcsSnap, g.m_intExportStepEllipseNumberOfArcsSnap);
    pass(d.m_intExportStepSplineConversionType, g.m_intExportStepSplineConversionType);
    pass(d.m_intExportStepSplineControlPoints, g.m_intExportStepSplineControlPoints);
    pass(d.m_intExportStepSplineControlPointsSnap, g.m_intExportStepSplineControlPointsSnap);
    pass(d.m_dblExportStepSplineTolerance, g.m_dblExportStepSplineTolerance);
    pass(d.m_dblExportStepSplineToleranceSnap, g.m_dblExportStepSplineToleranceSnap);
    pass(d.m_dblExportStepSplineMaxRadius, g.m_dblExportStepSplineMaxRadius);
    pass(d.m_dblExportStepSplineMaxRadiusSnap, g.m_dblExportStepSplineMaxRadiusSnap);
}

}  // namespace

CDialogExportStep::CDialogExportStep(QWidget* parent)
    : QDialog(parent), choose_file_(ask_export_file), translator_(default_translator_program()),
      author_(new QLineEdit(this)), company_(new QLineEdit(this)), schemas_(new QComboBox(this)),
      bend_lines_(new QCheckBox("Bend Lines", this)), radius_lines_(new QCheckBox("Radius Lines", this)),
      convert_curves_(new QCheckBox("Convert curves", this)),
      curve_settings_(new QPushButton("Curve Conversion Settings...", this)),
      write_log_(new QCheckBox("Write log. file", this))
{
    setWindowTitle("Export STEP");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* author = new QGroupBox("Author", this);
    auto* author_form = new QFormLayout(author);
    author_form->addRow("Name", author_);
    author_form->addRow("Company", company_);
    left->addWidget(author);
    auto* description = new QGroupBox("Description", this);
    auto* description_form = new QFormLayout(description);
    for (const char* row : {"Row 1", "Row 2", "Row 3"})
        description_form->addRow(row, new QLineEdit(description));
    left->addWidget(description);
    auto* version = new QGroupBox("STEP File Version", this);
    (new QVBoxLayout(version))->addWidget(schemas_);
    // The position in this list is the schema number that is stored in the options and sent to the
    // translator run, so the order must not change. Choosing the second entry, for example, saves
    // and sends 1.
    schemas_->addItems({"AP203 (CONFIG_CONTROL_DESIGN)", "AP214 (AUTOMOTIVE_DESIGN_CC2)", "AP214 (AUTOMOTIVE_DESIGN)"});
    left->addWidget(version);
    auto* include = new QGroupBox("Include", this);
    auto* include_layout = new QVBoxLayout(include);
    include_layout->addWidget(bend_lines_);
    include_layout->addWidget(radius_lines_);
    left->addWidget(include);
    auto* conversion = new QGroupBox("Curve Conversion", this);
    auto* conversion_layout = new QVBoxLayout(conversion);
    conversion_layout->addWidget(convert_curves_);
    conversion_layout->addWidget(curve_settings_);
    left->addWidget(conversion);
    left->addWidget(write_log_);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* export_button = new QPushButton("Export...", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help...", this);
    // Enter in the dialog triggers this button.
    export_button->setDefault(true);
    right->addWidget(export_button);
    right->addWidget(cancel);
    right->addWidget(help);
    right->addStretch();
    layout->addLayout(right);
    connect(export_button, &QPushButton::clicked, this, &CDialogExportStep::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogExportStep::reject);
    connect(help, &QPushButton::clicked, this, [] { show_export_help(export_step_help_topic); });
    // The check boxes copy their state into the members at once, so export_to and SaveOptions can
    // use the members without reading these widgets. Cancelling drops the changes with the dialog,
    // because SaveOptions runs only after a successful export.
    connect(write_log_, &QCheckBox::toggled, this, [this](bool on) { m_blnExportStepWriteLogFile = on; });
    connect(bend_lines_, &QCheckBox::toggled, this, [this](bool on) { m_blnExportStepIncludeBendLines = on; });
    connect(radius_lines_, &QCheckBox::toggled, this, [this](bool on) { m_blnExportStepIncludeRadiusLines = on; });
    connect(convert_curves_, &QCheckBox::toggled, this, [this](bool on) {
        m_blnExportStepConvertCurves = on;
        curve_settings_->setEnabled(on);
    });
    connect(curve_settings_, &QPushButton::clicked, this, [this] { OnCurveConversionSettings(); });
}

// Without General options the members keep the defaults from the class declaration, and the dialog
// still works with them.
void CDialogExportStep::LoadOptions()
{
    if (COptionsHolder::HasGeneral())
        pass_export_step_options(*this, COptionsHolder::GetGeneral(),
                                 [](auto& member, auto& option) { member = option; });
}

// Copies the members, not the widgets, so the author, company and schema must have been taken from
// their controls first, as export_to does. SaveSettings then writes the whole General set, not
// just the STEP values.
void CDialogExportStep::SaveOptions()
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    pass_export_step_options(*this, general, [](auto& member, auto& option) { option = member; });
    general.SaveSettings();
}

// The options are loaded and shown before the modal loop starts. Opening the dialog by another
// route, such as show, would skip OnInitDialog and leave the controls empty.
int CDialogExportStep::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogExportStep::OnInitDialog()
{
    // Uses the same name under which export_to stores the position. Cancel does not store it, so a
    // window that was moved and then cancelled reopens at the earlier place.
    restore_window_position(*this, export_step_position_name);
    LoadOptions();
    author_->setText(QString::fromStdString(m_strExportStepAuthorName));
    company_->setText(QString::fromStdString(m_strExportStepSendingCompany));
    // A stored number outside the list falls back to the first schema: 2 selects the third entry,
    // while 3 or -1 selects entry 0.
    schemas_->setCurrentIndex(
        m_intExportStepStepVersion >= 0 && m_intExportStepStepVersion < 3 ? m_intExportStepStepVersion : 0);
    write_log_->setChecked(m_blnExportStepWriteLogFile);
    bend_lines_->setChecked(m_blnExportStepIncludeBendLines);
    radius_lines_->setChecked(m_blnExportStepIncludeRadiusLines);
    convert_curves_->setChecked(m_blnExportStepConvertCurves);
    // Set explicitly because toggled fires only on a change. A new check box is unchecked, so
    // setChecked(false) sends no signal and the button would stay enabled.
    curve_settings_->setEnabled(m_blnExportStepConvertCurves);
}

// Passes the ellipse and spline values by position, so the order of this list must match what
// edit_curve_conversion expects.
void CDialogExportStep::OnCurveConversionSettings()
{
    edit_curve_conversion(this, {m_intExportStepEllipseNumberOfArcs, m_intExportStepEllipseNumberOfArcsSnap,
                                 m_intExportStepSplineConversionType, m_intExportStepSplineControlPoints,
                                 m_intExportStepSplineControlPointsSnap, m_dblExportStepSplineTolerance,
                                 m_dblExportStepSplineToleranceSnap, m_dblExportStepSplineMaxRadius,
                                 m_dblExportStepSplineMaxRadiusSnap});
}

// Asks for the file first and starts the export only with a path. Once export_to has run, the
// dialog closes whether or not the export succeeded.
void CDialogExportStep::accept()
{
    ExportFileRequest request;
    request.title = "Export STEP";
    request.default_extension = "stp";
    request.filters = {{"STEP Files (*.stp)", "stp"}};
    // The dialog can run without a view; the request then simply carries no proposed name.
    if (m_pView != nullptr)
        request.proposal = propose_export_file_name(
            m_pView->frame_title(),
            services::SettingsProfile::current().get_string(open_and_save_section, "LastExportStepFile", ""), "stp");
    // An empty chooser function counts as a cancelled file dialog. In both cases, and for an empty
    // path, the method returns without closing, so the user can change options and try again.
    const std::optional<ExportFileAnswer> answer = choose_file_ ? choose_file_(this, request) : std::nullopt;
    if (!answer || answer->path.empty())
        return;
    export_to(answer->path);
    done(QDialog::Accepted);
}

// Copies the members into the settings for gathering, then takes one of three ways: gathering
// failed, nothing to export, or a translator run. All three end by storing the window position and
// the last file name.
void CDialogExportStep::export_to(const std::string& path)
{
    // Set in advance and cleared again on each way that writes no file, so the value left at the
    // end tells the caller whether the export succeeded.
    m_strExportedFile = path;
    {
        // The enclosing block limits the life of this object, which ends before the window
        // position is stored and the dialog closes.
        const services::WaitCursor waiting;
        exchange::ViewBodiesSettings settings;
        settings.three_d_view = m_blnModelView;
        settings.draw_bend_lines = m_blnExportStepIncludeBendLines;
        settings.bend_line_cylinder_radius = m_dblExportStepBendLineCylinder;
        settings.draw_radius_lines = m_blnExportStepIncludeRadiusLines;
        settings.radius_line_cylinder_radius = m_dblExportStepRadiusLineCylinder;
        settings.has_enabled_bendinfo = m_blnHasEnabledBendinfo;
        settings.straight_tolerance = m_dblStraightTolerance;
        settings.connection_tolerance = m_dblConnectionTolerance;
        settings.curve_conversion = m_blnExportStepConvertCurves;
        settings.ellipse_arcs = m_intExportStepEllipseNumberOfArcs;
        settings.spline_mode = m_intExportStepSplineConversionType;
        settings.spline_points = m_intExportStepSplineControlPoints;
        settings.spline_tolerance = m_dblExportStepSplineTolerance;
        settings.max_arc_radius = m_dblExportStepSplineMaxRadius;
        // The STEP options count the solid as output type 2.
        settings.flat_pattern_mode = m_intExportStepFlatPatternOutputType == 2 ? 1 : 0;
        exchange::ViewModels models;
        // Imported entities are added only for a 3D view; for another view the models stay empty.
        if (m_blnModelView && m_pView != nullptr)
            models.imported = m_pView->shown_imported_entities();  // pipe bodies are not exported here
        exchange::ViewBodies bodies;
        std::string why;
        const bool gathered = exchange::gather_view_bodies(m_listParts, settings, bodies, why, models);
        if (!gathered) {
            services::message_box(why, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
            m_ExportOutcome = outcome(API_FAILED);
        } else if (bodies.export_list().iteration_count() == 0) {
            if (m_pView != nullptr)
                m_pView->regenerate_parts();
            services::message_box(ids_no_part_to_export);
            // m_ExportOutcome is not set on this way and may still be ok, so the test further down
            // cannot be relied on to clear the path.
            m_strExportedFile.clear();
        } else {
            // These three controls have no change handlers, so their values are taken here, before
            // the request is built and before SaveOptions copies the members.
            m_strExportStepAuthorName = author_->text().toStdString();
            m_strExportStepSendingCompany = company_->text().toStdString();
            m_intExportStepStepVersion = schemas_->currentIndex();
            ExchangeExportRequest request;
            request.path = path;
            request.write_log = m_blnExportStepWriteLogFile;
            request.step_schema = m_intExportStepStepVersion;
            request.inches = m_pView != nullptr && m_pView->inches();
            request.translator = translator_;
            request.through_translator = true;
            request.progress_parent = this;
            m_ExportOutcome = run_exchange_export(bodies.export_list(), request);
            if (m_pView != nullptr)
                m_pView->regenerate_parts();
            if (m_ExportOutcome.ok()) {
                SaveOptions();
            } else if (m_ExportOutcome.error_number() != KERN_INTERRUPTED) {  // Cancel is no error
                char text[96];
                // The text needs at most 46 bytes for a 32-bit code: 26 up to the line break, 7
                // for "Code = ", 11 for the number, the full stop and the terminator.
                std::snprintf(text, sizeof text, "ERROR exporting STEP file\nCode = %d.",
                              m_ExportOutcome.error_number());
                services::message_box(text, "Korvane", services::MessageButtons::ok, services::MessageIcon::error);
            }
        }
        if (!gathered || !m_ExportOutcome.ok())
            m_strExportedFile.clear();
    }
    store_window_position(*this, export_step_position_name);
    // This value goes into the next file name proposal. After an unsuccessful run it is the empty
    // string, which replaces the earlier name.
    services::SettingsProfile::current().set_string(open_and_save_section, "LastExportStepFile", m_strExportedFile);
}

// Parts that are null or have no first feature are left out of the export. The list must be
// complete before has_enabled_bendinfo looks at it, and without General options the connection
// tolerance stays at its default of 0.001.
bool run_export_step_dialog(QWidget* parent, ExportViewSource& view)
{
    CDialogExportStep dialog(parent);
    dialog.m_pView = &view;
    dialog.m_blnModelView = view.display_type() == view_model_3d;
    for (smpart* part : view.viewed_parts())
        if (part != nullptr && part->get_FirstFeature() != nullptr)
            dialog.m_listParts.push_back(part);
    dialog.m_blnHasEnabledBendinfo = exchange::has_enabled_bendinfo(dialog.m_listParts);
    if (COptionsHolder::HasGeneral())
        dialog.m_dblConnectionTolerance = COptionsHolder::GetUnfolder().GetToleranceToConection();
    // Accepted alone only says that an export was tried, so the path decides whether a file was
    // written.
    return dialog.exec() == QDialog::Accepted && !dialog.m_strExportedFile.empty();
}

}  // namespace dialogs
