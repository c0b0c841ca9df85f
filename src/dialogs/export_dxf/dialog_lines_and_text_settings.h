#pragma once
// Lines and Text Settings: colour, line type, layer and text of the outer
// and inner contours, the bend lines up and down and the radius lines; the
// bend-angle texts; bend lines as markers, circles as line segments and the
// bend waist. The opener copies the settings into m_values, runs the dialog
// and takes them back after Accepted. Three switches ("Bounding box only",
// "Extend bend lines to bounding box", "Place along bendline") change the
// opener's live settings at once, so its preview follows them; Cancel puts
// them back as they were, so Cancel changes nothing.

#include "model/root/export_dxf_settings.h"

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CExportColorComboBox;

class CDialogLinesAndTextSettings : public QDialog {
public:
    explicit CDialogLinesAndTextSettings(QWidget* parent = nullptr);

    // The edited copy; only the settings of this dialog are read or changed.
    ExportDxfSettings m_values;
    // The Export DXF dialog's live settings: its include switches are read
    // and the three direct switches written. Must be set before exec().
    ExportDxfSettings* m_pLive = nullptr;
    // Called after a direct switch changed the live settings (the preview).
    std::function<void()> on_live_change;
    // Set when OK stored a value different from the one it replaced.
    bool m_blnChanged = false;

    int exec() override;
    void OnInitDialog();
    void accept() override;
    void reject() override;

    // The layer-name rule with its counted messages: every tenth refusal
    // while the dialog is open tells the user why.
    bool IsValidLayerName(const std::string& name);
    int layer_name_failures() const { return layer_failures_; }

    // Kinds of line, in the order of the groups.
    enum LineKind { outer_contour, inner_contour, bend_up, bend_down, radius, line_kind_count };
    CExportColorComboBox* colour(int kind) const { return colours_[kind]; }
    QComboBox* line_type(int kind) const { return line_types_[kind]; }
    QLineEdit* layer(int kind) const { return layers_[kind]; }
    QLineEdit* text(int kind) const { return texts_[kind]; }
    QLineEdit* up_text() const { return up_text_; }
    QLineEdit* down_text() const { return down_text_; }
    QLineEdit* angle_layer() const { return angle_layer_; }
    CExportColorComboBox* angle_colour() const { return angle_colour_; }
    QCheckBox* markers() const { return markers_; }
    QLineEdit* marker_length() const { return marker_length_; }
    QCheckBox* circles_as_lines() const { return circles_as_lines_; }
    QLineEdit* circle_lines() const { return circle_lines_; }
    QCheckBox* bend_waist() const { return bend_waist_; }
    QLineEdit* reduction() const { return reduction_; }
    QCheckBox* box_only() const { return box_only_; }
    QCheckBox* extend_lines() const { return extend_lines_; }
    QCheckBox* along_bend_line() const { return along_bend_line_; }
    QPushButton* ok_button() const { return ok_; }

private:
    void Update();
    bool LayersPass();
    void ToggleDirect(bool ExportDxfSettings::*member, bool checked);

    CExportColorComboBox* colours_[line_kind_count]{};
    QComboBox* line_types_[line_kind_count]{};
    QLineEdit* layers_[line_kind_count]{};
    QLineEdit* texts_[line_kind_count]{};
    QComboBox* precision_;
    QLineEdit* up_text_;
    QLineEdit* down_text_;
    CExportColorComboBox* angle_colour_;
    QLineEdit* angle_layer_;
    QCheckBox* internal_angle_;
    QCheckBox* along_bend_line_;
    QCheckBox* markers_;
    QLineEdit* marker_length_;
    QCheckBox* circles_as_lines_;
    QLineEdit* circle_lines_;
    QCheckBox* bend_waist_;
    QLineEdit* reduction_;
    QCheckBox* box_only_;
    QCheckBox* extend_lines_;
    QPushButton* ok_ = nullptr;
    bool handlers_active_ = false;
    int layer_failures_ = 0;
    // The three direct switches as they were when the dialog opened.
    bool opened_box_only_ = false, opened_extend_ = false, opened_along_ = false, opened_align_ = false;
};

}  // namespace dialogs
