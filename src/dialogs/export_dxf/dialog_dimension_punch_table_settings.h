#pragma once
// Dimension and Punch Table Settings: the ordinate dimensions (colours,
// layer, offset from the contour, which contours), the origin marker and the
// punch table (column titles and width factors, length mode, sort order,
// punch prefixes and suffixes). The opener copies the settings into
// m_values, runs the dialog and takes them back after Accepted. OK checks
// every number against its range with the usual message and keeps the dialog
// open on a failure, as it does for an empty layer or column title.

#include "model/root/export_dxf_settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dialogs {

class CExportColorComboBox;

class CDialogDimensionPunchTableSettings : public QDialog {
public:
    explicit CDialogDimensionPunchTableSettings(QWidget* parent = nullptr);

    // The edited copy: settings 44 to 82 are read and written.
    ExportDxfSettings m_values;
    // Carried through unchanged; the punch table places its texts by its own margin.
    double m_dblPunchTableTextOffsetFromColumn = 1.0;

    int exec() override;
    void OnInitDialog();
    void accept() override;

    QCheckBox* outer_only() const { return outer_only_; }
    QCheckBox* outside() const { return outside_; }
    QCheckBox* origin_marker() const { return origin_marker_; }
    QLineEdit* layer() const { return layer_; }
    QLineEdit* offset() const { return offset_; }
    QLineEdit* marker_size() const { return marker_size_; }
    QLineEdit* max_length() const { return max_length_; }
    QLineEdit* max_rows() const { return max_rows_; }
    QLineEdit* title(int column) const { return titles_[column]; }
    QLineEdit* width_factor(int column) const { return widths_[column]; }
    QRadioButton* length_mode(int index) const { return length_modes_[index]; }
    QRadioButton* sort_mode(int index) const { return sorts_[index]; }
    QPushButton* prefix_button() const { return prefix_; }
    QPushButton* suffix_button() const { return suffix_; }

    // Columns in the order of the table: position, x, y, dimension, angle.
    static constexpr int column_count = 5;

private:
    void Update();
    void OnPrefix();
    void OnSuffix();

    QCheckBox* origin_marker_;
    QLineEdit* layer_;
    QLineEdit* offset_;
    QLineEdit* marker_size_;
    QLineEdit* max_length_;
    QLineEdit* max_rows_;
    QLineEdit* titles_[column_count]{};
    QLineEdit* widths_[column_count]{};
    CExportColorComboBox* line_colour_;
    CExportColorComboBox* text_colour_;
    CExportColorComboBox* marker_colour_;
    QCheckBox* outer_only_;
    QCheckBox* outside_;
    QRadioButton* length_modes_[4]{};
    QRadioButton* sorts_[2]{};
    QPushButton* prefix_;
    QPushButton* suffix_;
};

}  // namespace dialogs
