#pragma once
// Split Face: the kinds of points the split face tool snaps to on the
// edges of the picked face ("End", "Mid", "Cen", "Qua" with the number of
// quadrant points per turn, "On Curve" with the number of evenly spaced
// points per edge) and "Cancel", which starts the tool over. At least one
// kind stays checked. The choices are the user's: kept in the profile's
// "SplitFace" section (values out of range corrected when read) and written
// back, with the dialog's position, whenever it is hidden or closed.

#include <QDialog>
#include <QPointer>

#include <functional>

#include "tools/split_face_tool.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace dialogs {

class CDialogSplitFace : public QDialog {
public:
    explicit CDialogSplitFace(QWidget* parent = nullptr);

    // The tool's settings the dialog edits while shown, and its callbacks.
    // The dialog's own settings go into them at once.
    void attach(SplitFaceSettings* settings, bool can_snap_centre, SplitFaceClient* client);

    // The controls' handlers, as the widgets call them.
    void OnSnapCheck(int bit, bool checked);
    void OnOnCurveText();
    void OnQuadrantText();
    // One spin notification: +1 the up arrow, -1 the down arrow.
    void OnOnCurveSpin(int direction);
    void OnQuadrantSpin(int direction);
    void OnCancel();

    const SplitFaceSettings& settings() const { return settings_; }
    // The check of a snap bit (split_snap), null for no such check.
    QCheckBox* check(int bit) const;
    QLineEdit& on_curve_edit() const { return *on_curve_edit_; }
    QLineEdit& quadrant_edit() const { return *quadrant_edit_; }
    QToolButton& on_curve_up() const { return *on_curve_up_; }
    QToolButton& on_curve_down() const { return *on_curve_down_; }
    QToolButton& quadrant_up() const { return *quadrant_up_; }
    QToolButton& quadrant_down() const { return *quadrant_down_; }

    void LoadSettings();
    void SaveSettings() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Settings to the controls, without their handlers running.
    void load_controls();
    void enable_counts();
    // The tool takes the new settings and shows their points.
    void publish();

    SplitFaceSettings settings_;
    SplitFaceSettings* target_ = nullptr;
    SplitFaceClient* client_ = nullptr;
    bool can_snap_centre_ = false;
    bool loading_ = false;
    QCheckBox* end_ = nullptr;
    QCheckBox* middle_ = nullptr;
    QCheckBox* centre_ = nullptr;
    QCheckBox* perpendicular_ = nullptr;
    QCheckBox* quadrant_ = nullptr;
    QCheckBox* on_curve_ = nullptr;
    QLineEdit* quadrant_edit_ = nullptr;
    QLineEdit* on_curve_edit_ = nullptr;
    QToolButton* quadrant_up_ = nullptr;
    QToolButton* quadrant_down_ = nullptr;
    QToolButton* on_curve_up_ = nullptr;
    QToolButton* on_curve_down_ = nullptr;
};

// The dialog behind the split face tool's seam, made modeless on first use.
// The main window may delete it with its other children before the panel
// goes: the panel then has nothing left to delete.
class SplitFacePanelOfWindows : public SplitFacePanel {
public:
    explicit SplitFacePanelOfWindows(std::function<QWidget*()> parent);
    ~SplitFacePanelOfWindows() override;
    void show(SplitFaceSettings& settings, bool can_snap_centre, SplitFaceClient* client) override;
    void hide() override;

    // The dialog, null before its first showing.
    CDialogSplitFace* dialog() const { return dialog_.data(); }

private:
    std::function<QWidget*()> parent_;
    QPointer<CDialogSplitFace> dialog_;
};

}  // namespace dialogs
