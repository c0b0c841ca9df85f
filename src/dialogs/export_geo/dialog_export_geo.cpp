/*
 * Runs a GEO export from one dialog. SetParts and SetContext supply the parts and titles, exec()
 * loads the stored settings, and the three settings dialogs then edit m_settings in memory.
 * Export... goes through accept(), which asks for a file, hands settings and parts to a GeoWriter
 * and only then saves to the profile. The file and thickness questions are replaceable callbacks,
 * so the dialog can run without their windows.
 */
#include "dialogs/export_geo/dialog_export_geo.h"

#include "dialogs/export_common/dialog_curve_conversion_settings.h"
#include "dialogs/export_geo/dialog_bend_settings.h"
#include "dialogs/export_geo/dialog_contour_settings.h"
#include "dialogs/export_geo/dialog_enter_thickness.h"
#include "dialogs/export_geo/geo_file_name.h"
#include "dialogs/shell/window_position.h"
#include "dialogs/export_common/save_file_name.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

constexpr int ids_geo_file_filter = 61581;
constexpr int ids_geo_exported = 61583;

// The string table's filter ("GEO - File (*.geo)|*.geo|All Files (*.*)|*.*|")
// in the form of the file dialog ("GEO - File (*.geo);;All Files (*.*)").
QString file_filter()
{
    // Captions sit at even indices, each followed by its pattern. The example splits into five
    // parts, the last one empty because of the closing bar; i takes 0 and 2 and stops at 4, as 5 <
    // 5 fails. The patterns can be dropped because the captions repeat them in parentheses, where
    // the file dialog reads them.
    const QStringList parts = QString::fromStdString(services::load_string(ids_geo_file_filter)).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters.join(";;");
}

std::optional<std::string> save_as(QWidget* parent, const std::string& proposal)
{
    return ask_save_file_name(parent, proposal, file_filter().toStdString(), "geo");
}

bool ask_thickness(QWidget* parent, const std::vector<double>& thicknesses, double& thickness)
{
    CDialogEnterThickness dialog(parent);
    dialog.m_thicknesses = thicknesses;
    dialog.m_dblThickness = thickness;
    // On Cancel the caller's thickness stays untouched and false reports that nothing was chosen.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    thickness = dialog.m_dblThickness;
    return true;
}

}  // namespace

CDialogExportGeo::CDialogExportGeo(QWidget* parent)
    : QDialog(parent), choose_file_(save_as), bend_lines_(new QCheckBox("Bend lines", this)),
      contour_settings_(new QPushButton("Contour Settings...", this)),
      bend_settings_(new QPushButton("Bend Settings...", this)),
      curve_settings_(new QPushButton("Curve Conversion Settings...", this)),
      export_(new QPushButton("Export...", this))
{
    setWindowTitle("Export GEO");
    // Set here and not in the initialiser list's style of a plain function, because this default
    // needs the dialog itself as the parent of its question.
    choose_thickness_ = [this](const std::vector<double>& list, double& thickness) {
        return ask_thickness(this, list, thickness);
    };
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* include = new QGroupBox("Include", this);
    auto* include_layout = new QVBoxLayout(include);
    include_layout->addWidget(bend_lines_);
    left->addWidget(include);
    left->addWidget(contour_settings_);
    left->addWidget(bend_settings_);
    left->addWidget(curve_settings_);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    auto* close = new QPushButton("Close", this);
    export_->setDefault(true);
    right->addWidget(export_);
    right->addWidget(close);
    right->addStretch();
    layout->addLayout(right);
    connect(export_, &QPushButton::clicked, this, &CDialogExportGeo::accept);
    connect(close, &QPushButton::clicked, this, &CDialogExportGeo::reject);
    // The check box writes to m_settings at once, so accept() need not read it. The setChecked
    // call in OnInitDialog may come through here too and only writes back the value just loaded.
    connect(bend_lines_, &QCheckBox::toggled, this, [this](bool on) { m_settings.m_blnIncludeBendLines = on; });
    connect(contour_settings_, &QPushButton::clicked, this, [this] { OnContourSettings(); });
    connect(bend_settings_, &QPushButton::clicked, this, [this] { OnBendSettings(); });
    connect(curve_settings_, &QPushButton::clicked, this, [this] { OnCurveConversionSettings(); });
}

void CDialogExportGeo::SetParts(const ENTITY_LIST& parts)
{
    // A temporary writer makes the selection, so the dialog holds the same parts the real writer
    // would take. parts_ is not cleared first: a second call adds to the parts of the first.
    export_geo::GeoWriter taker;
    taker.SetParts(parts);
    for (ENTITY* e : taker.parts())
        parts_.add(e);
}

int CDialogExportGeo::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogExportGeo::OnInitDialog()
{
    restore_window_position(*this, export_geo_position_name);
    m_strFileName.clear();
    // Replaces all that LoadSettings covers in m_settings, so changes made to those settings
    // before exec() do not last. It must precede the check box, which shows a loaded value.
    m_settings.LoadSettings(export_geo::units_are_inches());
    bend_lines_->setChecked(m_settings.m_blnIncludeBendLines);
}

// Each settings dialog edits a copy of some settings: `into` carries them to
// the dialog before it runs, `back` takes them over after OK. One list of
// pairs per dialog serves both ways.
template <class Dialog, class Pairs>
void edit_in(Dialog& dialog, Pairs pairs)
{
    // The copy in must come before exec(), because the settings dialogs fill their controls from
    // their members there. The lambdas take auto references since one list mixes int, double and
    // bool; in each pair the setting comes first and the dialog's member second, and swapping them
    // would reverse both copies.
    pairs([](auto& setting, auto& member) { member = setting; });
    if (dialog.exec() == QDialog::Accepted)
        pairs([](auto& setting, auto& member) { setting = member; });
}

void CDialogExportGeo::OnContourSettings()
{
    CDialogContourSettings dialog(this);
    auto& s = m_settings;
    edit_in(dialog, [&](auto pass) {
        pass(s.m_intContourLineColor, dialog.m_intContourLineColor);
        pass(s.m_intContourLineType, dialog.m_intContourLineType);
    });
}

void CDialogExportGeo::OnBendSettings()
{
    CDialogBendSettings dialog(this);
    auto& s = m_settings;
    edit_in(dialog, [&](auto pass) {
        pass(s.m_intBendLineUpColor, dialog.m_intBendLineUpColor);
        pass(s.m_intBendLineUpLineType, dialog.m_intBendLineUpLineType);
        pass(s.m_intBendLineDownColor, dialog.m_intBendLineDownColor);
        pass(s.m_intBendLineDownLineType, dialog.m_intBendLineDownLineType);
        // The angle travels with its spin step, so a changed step is also kept only after OK.
        pass(s.m_dblPreAngleForHemBend, dialog.m_dblPreAngleForHemBend);
        pass(s.m_dblPreAngleForHemBendSnap, dialog.m_dblPreAngleForHemBendSnap);
        pass(s.m_blnCheckZBend, dialog.m_blnCheckZBend);
        pass(s.m_dblThicknessFactorForZBend, dialog.m_dblThicknessFactorForZBend);
    });
}

void CDialogExportGeo::OnCurveConversionSettings()
{
    CDialogCurveConversionSettings dialog(this);
    auto& s = m_settings;
    edit_in(dialog, [&](auto pass) {
        // The names differ on the two sides, so the pairing rests on these lines alone: each Snap
        // setting belongs to a Step member.
        pass(s.m_intNbSegmentsForEllipse, dialog.m_intEllipseArcs);
        pass(s.m_intNbSegmentsForEllipseSnap, dialog.m_intEllipseArcsStep);
        pass(s.m_intSplineConverteringType, dialog.m_intSplineConversion);
        pass(s.m_intNbPointsForSplines, dialog.m_intSplineControlPoints);
        pass(s.m_intNbPointsForSplinesSnap, dialog.m_intSplineControlPointsStep);
        pass(s.m_dblSplineTolerance, dialog.m_dblSplineTolerance);
        pass(s.m_dblSplineToleranceSnap, dialog.m_dblSplineToleranceStep);
        pass(s.m_dblMaxRadiusForArcs, dialog.m_dblMaxArcRadius);
        pass(s.m_dblMaxRadiusForArcsSnap, dialog.m_dblMaxArcRadiusStep);
    });
}

void CDialogExportGeo::accept()
{
    // Without a document and view the button does nothing and the dialog stays open.
    if (!context_.has_document_and_view)
        return;
    auto& profile = services::SettingsProfile::current();
    const std::string proposal =
        propose_geo_file_name(profile.get_string(last_export_geo_section, last_export_geo_value, ""),
                              context_.frame_title, context_.document_title);
    // An unset chooser counts as Cancel. In both cases, and for an empty name, the dialog stays
    // open with its settings, and nothing is stored.
    const std::optional<std::string> chosen = choose_file_ ? choose_file_(this, proposal) : std::nullopt;
    if (!chosen || chosen->empty())
        return;
    m_strFileName = *chosen;
    export_geo::GeoWriter writer(m_settings);
    writer.SetParts(parts_);
    writer.set_thickness_chooser(choose_thickness_);
    // A failed write only changes the result code: settings, window position and the chosen path
    // are stored either way, so the next proposal can start from this path.
    const bool written = writer.WriteGeoFile(m_strFileName).ok();
    m_settings.SaveSettings();
    store_window_position(*this, export_geo_position_name);
    profile.set_string(last_export_geo_section, last_export_geo_value, m_strFileName);
    done(written ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close button also end here, so they skip the saving in accept() just as
// Close does.
void CDialogExportGeo::reject() { done(QDialog::Rejected); }

bool run_export_geo_dialog(QWidget* parent, const ENTITY_LIST& parts, const ExportGeoContext& context)
{
    CDialogExportGeo dialog(parent);
    dialog.SetParts(parts);
    dialog.SetContext(context);
    // False covers both Close and a failed write; the caller cannot tell them apart from the
    // result. The success message appears only after the dialog has closed.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    services::message_box(ids_geo_exported);
    return true;
}

}  // namespace dialogs
