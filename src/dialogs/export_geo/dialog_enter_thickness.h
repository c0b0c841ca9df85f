#pragma once
// Enter thickness: which sheet thickness an export writes when its parts
// differ. The opener fills the list and the thickness it would use; after
// Accepted the thickness is the one picked or typed.

#include <vector>

#include <QDialog>

class QComboBox;
class QPushButton;

namespace dialogs {

class CDialogEnterThickness : public QDialog {
public:
    explicit CDialogEnterThickness(QWidget* parent = nullptr);

    std::vector<double> m_thicknesses;
    double m_dblThickness = 0.0;

    int exec() override;
    void accept() override;
    void OnInitDialog();

    QComboBox* thickness_list() const { return list_; }
    QPushButton* ok_button() const { return ok_; }

private:
    void Validate();

    QComboBox* list_;
    QPushButton* ok_;
};

}  // namespace dialogs
