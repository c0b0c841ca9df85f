#pragma once
// The Export STEP dialog: exports the bodies of a view as a STEP file
// through the translator, with its own set of STEP options (schema, log,
// author and company, bend and radius lines, flat-pattern solids, curve
// conversion). It shows no success message, saves its options only after a
// successful export, remembers its file as "LastExportStepFile" and closes
// after every export attempt that passed the file dialog.

#include "dialogs/export_exchange/export_file_chooser.h"
#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class smpart;

namespace dialogs {

class ExportViewSource;

inline constexpr const char* export_step_position_name = "ExportStepDialog";

class CDialogExportStep : public QDialog {
public:
    explicit CDialogExportStep(QWidget* parent = nullptr);

    ExportViewSource* m_pView = nullptr;
    bool m_blnModelView = false;
    std::vector<smpart*> m_listParts;
    std::string m_strExportedFile;  // emptied when nothing was exported
    bool m_blnHasEnabledBendinfo = false;
    double m_dblStraightTolerance = 0.05;
    double m_dblConnectionTolerance = 0.001;
    outcome m_ExportOutcome;

    // Working copies of the General options' STEP export values.
    int m_intExportStepStepVersion = 0;
    bool m_blnExportStepWriteLogFile = false;
    std::string m_strExportStepAuthorName;
    std::string m_strExportStepSendingCompany;
    int m_intExportStepFlatPatternOutputType = 2;
    bool m_blnExportStepIncludeBendLines = true;
    double m_dblExportStepBendLineCylinder = 0.001;
    bool m_blnExportStepIncludeRadiusLines = true;
    double m_dblExportStepRadiusLineCylinder = 0.001;
    bool m_blnExportStepConvertCurves = true;
    int m_intExportStepEllipseNumberOfArcs = 32;
    int m_intExportStepEllipseNumberOfArcsSnap = 2;
    int m_intExportStepSplineConversionType = 2;
    int m_intExportStepSplineControlPoints = 100;
    int m_intExportStepSplineControlPointsSnap = 1;
    double m_dblExportStepSplineTolerance = 0.05;
    double m_dblExportStepSplineToleranceSnap = 0.05;
    double m_dblExportStepSplineMaxRadius = 999999.0;
    double m_dblExportStepSplineMaxRadiusSnap = 10.0;

    void LoadOptions();
    void SaveOptions();

    int exec() override;
    void OnInitDialog();
    // Export...: see the file comment. Cancel changes nothing.
    void accept() override;

    void set_file_chooser(ExportFileChooser chooser) { choose_file_ = std::move(chooser); }
    void set_translator(std::filesystem::path program) { translator_ = std::move(program); }

    QCheckBox* write_log_check() const { return write_log_; }
    QCheckBox* bend_lines_check() const { return bend_lines_; }
    QCheckBox* radius_lines_check() const { return radius_lines_; }
    QCheckBox* convert_curves_check() const { return convert_curves_; }
    QPushButton* curve_settings_button() const { return curve_settings_; }
    QComboBox* schema_list() const { return schemas_; }
    QLineEdit* author_edit() const { return author_; }
    QLineEdit* company_edit() const { return company_; }

private:
    void OnCurveConversionSettings();
    void export_to(const std::string& path);

    ExportFileChooser choose_file_;
    std::filesystem::path translator_;
    QLineEdit* author_;
    QLineEdit* company_;
    QComboBox* schemas_;
    QCheckBox* bend_lines_;
    QCheckBox* radius_lines_;
    QCheckBox* convert_curves_;
    QPushButton* curve_settings_;
    QCheckBox* write_log_;
};

// The entry point of the Export STEP command: the dialog over the view's
// parts. True when a file was written.
bool run_export_step_dialog(QWidget* parent, ExportViewSource& view);

}  // namespace dialogs
