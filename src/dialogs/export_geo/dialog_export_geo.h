#pragma once
// The Export GEO dialog: holds the GEO export settings, opens the Contour,
// Bend and Curve Conversion Settings dialogs on them, asks for the output
// file and runs the GEO writer over the parts its opener handed over.
// Settings changed here reach the profile only with an export; Close keeps
// the stored ones.

#include "export/contours_geo/writer/geo_export_settings.h"
#include "export/contours_geo/writer/geo_writer.h"
#include "platform/kernel/entity/entity_list.h"

#include <functional>
#include <optional>
#include <string>

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace dialogs {

// What the dialog needs of the active document and view.
struct ExportGeoContext {
    bool has_document_and_view = false;
    std::string frame_title;     // the window text of the view's frame, empty without one
    std::string document_title;  // the document's title (file name)
};

// Asks for the output file with the proposal as the name; nothing on Cancel.
using GeoFileChooser = std::function<std::optional<std::string>(QWidget* parent, const std::string& proposal)>;

inline constexpr const char* export_geo_position_name = "ExportGEODialog";
inline constexpr const char* last_export_geo_section = "Open And SaveAs Settings";
inline constexpr const char* last_export_geo_value = "LastExportGeoFile";

class CDialogExportGeo : public QDialog {
public:
    explicit CDialogExportGeo(QWidget* parent = nullptr);

    // Takes the sheet-metal parts of the list that have features.
    void SetParts(const ENTITY_LIST& parts);
    void SetContext(ExportGeoContext context) { context_ = std::move(context); }
    void set_file_chooser(GeoFileChooser chooser) { choose_file_ = std::move(chooser); }
    void set_thickness_chooser(export_geo::ThicknessChooser chooser) { choose_thickness_ = std::move(chooser); }

    export_geo::GeoExportSettings m_settings;
    std::string m_strFileName;

    int exec() override;
    void OnInitDialog();
    // Export...: asks for the file, writes it, stores the settings; ends with
    // Accepted when the file was written, Rejected when the writer failed.
    void accept() override;
    // Close: ends with Rejected and stores nothing.
    void reject() override;

    QCheckBox* bend_lines_check() const { return bend_lines_; }
    QPushButton* contour_settings_button() const { return contour_settings_; }
    QPushButton* bend_settings_button() const { return bend_settings_; }
    QPushButton* curve_settings_button() const { return curve_settings_; }
    QPushButton* export_button() const { return export_; }

private:
    void OnContourSettings();
    void OnBendSettings();
    void OnCurveConversionSettings();

    ENTITY_LIST parts_;
    ExportGeoContext context_;
    GeoFileChooser choose_file_;
    export_geo::ThicknessChooser choose_thickness_;
    QCheckBox* bend_lines_;
    QPushButton* contour_settings_;
    QPushButton* bend_settings_;
    QPushButton* curve_settings_;
    QPushButton* export_;
};

// The entry point of the view's Export GEO command: runs the dialog over the
// parts and, after a written file, shows "GEO file exported successfully.".
// True when a file was written.
bool run_export_geo_dialog(QWidget* parent, const ENTITY_LIST& parts, const ExportGeoContext& context);

}  // namespace dialogs
