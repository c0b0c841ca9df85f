#pragma once
// Edit Flange: how long a flange is and how its length is measured, on the
// flange's offset line (distance; method horizontal, vertical or along;
// origin kind; the two reference sides). Every change is applied to the
// line at once and the part regenerated, so that the user sees it; Cancel,
// and the window's close box alike, put the line back as it was at opening,
// so the model never keeps a change the line's edit does not record.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class offset_line_bend_xy;

namespace dialogs {

class SpinArrows;

// Whether a length method suits a bend of the angle (degrees): horizontal
// not at 90 or 270, vertical not at 0, 180 or 360, along always.
bool flange_method_applies(int method, double bend_angle_degrees);

class CDialogEditOffsetLineBend : public QDialog {
public:
    // Asks for a new spin step, starting from the given text; the typed text
    // or nothing. The default runs the value entry dialog.
    using StepAsker = std::function<std::optional<std::string>(QWidget* parent, const std::string& step)>;

    explicit CDialogEditOffsetLineBend(QWidget* parent = nullptr);

    // Ignored unless the entity is a flange's offset line.
    void SetLine(offset_line_bend_xy* line);
    void set_step_asker(StepAsker asker) { ask_step_ = std::move(asker); }

    int Method() const { return method_; }
    int FirstSide() const { return first_side_; }
    int SecondSide() const { return second_side_; }
    double Length() const { return length_; }
    double SpinStep() const { return spin_step_; }
    // The bitmap the measuring picture shows for the method and sides.
    int PictureBitmap() const { return picture_bitmap_; }

    void OnMethodChanged(int index);
    void OnFirstSide();
    void OnSecondSide();
    void OnUserOrigin();
    void OnLengthChanged();
    void OnSpin(int delta);
    void OnLengthLabel();
    void OnApply();
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void LoadControls();
    void UpdateControls();
    void Apply(bool restore);
    double BendAngle() const;
    bool MethodApplies() const { return flange_method_applies(method_, BendAngle()); }

    offset_line_bend_xy* line_ = nullptr;
    int method_ = 0;
    int origin_kind_ = 1;
    int first_side_ = 0;
    int second_side_ = 0;
    double length_ = 0.0;
    int opening_method_ = 0;
    int opening_origin_kind_ = 1;
    int opening_first_side_ = 0;
    int opening_second_side_ = 0;
    double opening_length_ = 0.0;
    double spin_step_ = 1.0;
    int picture_bitmap_ = 0;
    bool dirty_ = false;
    bool initialising_ = false;
    bool change_source_ = false;
    bool method_applicable_ = true;
    bool initialised_ = false;
    StepAsker ask_step_;
    std::string min_template_;
    std::string recommended_template_;

    QLabel* picture_ = nullptr;
    QRadioButton* first_pair_[2] = {};
    QRadioButton* second_pair_[2] = {};
    QCheckBox* user_origin_ = nullptr;
    QComboBox* method_list_ = nullptr;
    QPushButton* length_label_ = nullptr;
    QLineEdit* length_edit_ = nullptr;
    SpinArrows* spin_ = nullptr;
    QLabel* minimum_ = nullptr;
    QLabel* recommended_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace dialogs
