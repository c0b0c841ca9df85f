#pragma once
// The Export File dialog: exports what the view shows as a SAT, STEP or
// IGES file. It chooses what the flat-pattern bodies contain (bend lines,
// radius lines, curve conversion) and the SAT version, asks for the file and
// its format, gathers the bodies of the view and writes them. In the
// hand-over modes (to Inventor, to SolidWorks) only SAT is offered and no
// success message is shown; the opener then hands the file over.

#include "dialogs/export_exchange/export_file_chooser.h"
#include "platform/kernel/entity/entity_list.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class smpart;

namespace dialogs {

class ExportViewSource;

inline constexpr const char* export_file_position_name = "ExportSATDialog";
inline constexpr const char* open_and_save_section = "Open And SaveAs Settings";

class CDialogExportFile : public QDialog {
public:
    explicit CDialogExportFile(QWidget* parent = nullptr);

    // Keeps the parts of the list that have a first feature.
    void SetParts(const ENTITY_LIST& parts);
    const std::vector<smpart*>& parts() const { return parts_; }

    ExportViewSource* m_pView = nullptr;
    // The file written; empty when nothing was written.
    std::string m_strExportedFile;
    bool m_blnToInventor = false;
    bool m_blnToSolidWorks = false;
    bool m_blnHasEnabledBendinfo = false;
    double m_dblStraightTolerance = 0.05;
    double m_dblConnectionTolerance = 0.001;

    // Working copies of the General options' SAT export values.
    int m_intExportSatAcisVersionSel = 2;
    int m_intExportSatFlatPatternMode = 1;
    bool m_blnExportSatDrawBendLines = true;
    double m_dblExportSatBendLineCylinderRadius = 0.001;
    bool m_blnExportSatDrawRadiusLines = true;
    double m_dblExportSatRadiusLineCylinderRadius = 0.001;
    bool m_blnExportSatCurveConversion = true;
    int m_intExportSatNbSegmentsForEllipse = 32;
    int m_intExportSatSplineConverteringType = 2;
    int m_intExportSatNbPointsForSplines = 100;
    double m_dblExportSatSplineTolerance = 0.05;
    double m_dblExportSatMaxRadiusForArcs = 99999.0;
    int m_intExportSatEllipseConversionNbArcsSnap = 2;
    int m_intExportSatSplineConversionNbPointsSnap = 1;
    double m_dblExportSatSplineConversionToleranceSnap = 0.05;
    double m_dblExportSatSplineConversionMaxRadiusSnap = 10.0;

    void LoadOptions();
    void SaveOptions();

    int exec() override;
    void OnInitDialog();
    // Export...: asks for the file until its extension is valid, exports and
    // closes with Accepted; a cancelled file dialog keeps the dialog open.
    void accept() override;

    void set_file_chooser(ExportFileChooser chooser) { choose_file_ = std::move(chooser); }
    void set_translator(std::filesystem::path program) { translator_ = std::move(program); }

    QCheckBox* bend_lines_check() const { return bend_lines_; }
    QCheckBox* radius_lines_check() const { return radius_lines_; }
    QCheckBox* convert_curves_check() const { return convert_curves_; }
    QPushButton* curve_settings_button() const { return curve_settings_; }
    QComboBox* version_list() const { return versions_; }
    QGroupBox* include_group() const { return include_; }
    QGroupBox* conversion_group() const { return conversion_; }

private:
    void OnCurveConversionSettings();
    void export_to(const std::string& path, const std::string& extension);

    std::vector<smpart*> parts_;
    ExportFileChooser choose_file_;
    std::filesystem::path translator_;
    QGroupBox* include_;
    QCheckBox* bend_lines_;
    QCheckBox* radius_lines_;
    QGroupBox* conversion_;
    QCheckBox* convert_curves_;
    QPushButton* curve_settings_;
    QComboBox* versions_;
};

// The entry point of the view's Export command: the dialog over the view's
// parts, in a hand-over mode when asked. The file written, or "" when none.
std::string run_export_file_dialog(QWidget* parent, ExportViewSource& view, bool to_inventor = false,
                                   bool to_solidworks = false);

}  // namespace dialogs
