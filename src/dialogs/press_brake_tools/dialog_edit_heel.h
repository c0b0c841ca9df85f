#pragma once
// The heel tool of a punch folder: angle, height, width and radius, read from
// the folder's "heel.txt" when the dialog opens and written on OK. Values are
// checked before anything is written (a decimal comma counts as a point); a
// refused value or Cancel leaves the file exactly as it was. A drawing of the
// heel beside the edits names the four dimensions.

#include <QDialog>

#include <array>
#include <string>

class QLineEdit;
class QPushButton;

namespace dialogs {

class ToolKindDrawingWidget;

class CDialogEditHeel : public QDialog {
public:
    explicit CDialogEditHeel(QWidget* parent = nullptr);

    // The folder of "heel.txt"; set before showing.
    std::string m_strHeelFolder;
    double m_dblHeelAngle = 0.0;
    double m_dblHeelHeight = 0.0;
    double m_dblHeelRadius = 0.0;
    double m_dblHeelWidth = 0.0;

    int exec() override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnValueChange();
    std::array<std::string, 4> edit_texts() const;

    // angle, height, width, radius
    std::array<QLineEdit*, 4> edits_{};
    QPushButton* ok_ = nullptr;
    ToolKindDrawingWidget* drawing_ = nullptr;
    bool initialised_ = false;
};

}  // namespace dialogs
