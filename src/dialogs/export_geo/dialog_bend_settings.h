#pragma once
// Bend Settings: colours and line types of bend lines bending up and down,
// and the pre-angle of hem bends (0 up to but not including 180) with its
// spin step. The Z-bend values ride along unchanged. The opener sets the
// members and reads them back after Accepted.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CExportColorComboBox;
class SpinArrows;

class CDialogBendSettings : public QDialog {
public:
    explicit CDialogBendSettings(QWidget* parent = nullptr);

    int m_intBendLineUpColor = 4;
    int m_intBendLineUpLineType = 0;
    int m_intBendLineDownColor = 4;
    int m_intBendLineDownLineType = 1;
    double m_dblPreAngleForHemBend = 30.0;
    double m_dblPreAngleForHemBendSnap = 1.0;
    bool m_blnCheckZBend = true;
    double m_dblThicknessFactorForZBend = 6.0;

    int exec() override;
    void accept() override;
    void OnInitDialog();

    QLineEdit* pre_angle_edit() const { return pre_angle_; }
    SpinArrows* pre_angle_spin() const { return spin_; }
    QPushButton* ok_button() const { return ok_; }
    CExportColorComboBox* up_colours() const { return up_colours_; }
    CExportColorComboBox* down_colours() const { return down_colours_; }
    QComboBox* up_line_types() const { return up_types_; }
    QComboBox* down_line_types() const { return down_types_; }

private:
    void Validate();
    void Step(int direction);

    CExportColorComboBox* up_colours_;
    QComboBox* up_types_;
    CExportColorComboBox* down_colours_;
    QComboBox* down_types_;
    QLineEdit* pre_angle_;
    SpinArrows* spin_;
    QPushButton* ok_;
    // Off while the dialog writes the pre-angle itself.
    bool notifications_ = true;
};

}  // namespace dialogs
