#pragma once
// Contour Settings: the colour and line type of every contour element of the
// GEO file. The opener sets the members and reads them back after Accepted.

#include <QDialog>

class QComboBox;

namespace dialogs {

class CExportColorComboBox;

class CDialogContourSettings : public QDialog {
public:
    explicit CDialogContourSettings(QWidget* parent = nullptr);

    int m_intContourLineColor = 1;
    int m_intContourLineType = 0;

    int exec() override;
    void accept() override;
    void OnInitDialog();

    CExportColorComboBox* colour_list() const { return colours_; }
    QComboBox* line_type_list() const { return line_types_; }

private:
    CExportColorComboBox* colours_;
    QComboBox* line_types_;
};

}  // namespace dialogs
