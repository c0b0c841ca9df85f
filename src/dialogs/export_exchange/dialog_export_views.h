#pragma once
// The Export Views dialog: composes a drawing of several views of the model
// shown in a 3D view by dragging icons into a 3 x 3 layout (axis views to
// the centre, isometric views to the corners, first- or third-angle marks
// beside the base view), with a scale, a spacing, hidden lines on or off and
// an optional flat-pattern view of chosen parts, and writes it as one DXF
// file. While icons are dragged or clicked the view turns its camera to
// show what a cell will hold; closing the dialog turns it back.

#include "dialogs/export_exchange/views_export_run.h"
#include "dialogs/export_exchange/views_settings.h"

#include <array>
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dialogs {

class ExportViewSource;

inline constexpr const char* export_views_position_name = "ExportViewsDialog";

class CDialogExportViews : public QDialog {
public:
    explicit CDialogExportViews(QWidget* parent = nullptr);
    ~CDialogExportViews() override;

    void SetView(ExportViewSource* view) { view_ = view; }
    ExportViewSource* GetView() const { return view_; }

    // Silent (from AutoCAD): exports at once with the settings the model
    // keeps, to the document's path + "_views.dxf"; without them, and
    // always otherwise, runs the dialog. Returns the dialog's result, or
    // Accepted after a silent export.
    int Run(bool silent);

    void LoadSettings(bool quiet);
    void SaveSettings(bool quiet);
    bool SetCellView(int cell, int icon);
    int GetCellView(int cell) const { return settings_.layout.GetCellView(cell); }
    void ShowCellView(int cell);
    void ShowIconView(int icon);
    void OnRotateBase();
    int ExportViews(bool silent);

    const ViewsSettings& settings() const { return settings_; }
    const std::string& file_name() const { return file_name_; }

    void set_file_chooser(ViewsFileChooser chooser) { choose_file_ = std::move(chooser); }

    // Where things are, in the dialog's coordinates, for the tests' mouse.
    QPoint strip_icon_centre(int icon) const;
    QPoint cell_centre(int cell) const;
    bool dragging() const { return dragging_; }

    QComboBox* scale_from_box() const { return scale_from_; }
    QComboBox* scale_to_box() const { return scale_to_; }
    QLineEdit* spacing_edit() const { return spacing_; }
    QCheckBox* hidden_lines_check() const { return hidden_lines_; }
    QCheckBox* flat_pattern_check() const { return flat_pattern_; }
    QListWidget* parts_list() const { return parts_; }
    QPushButton* export_button() const { return export_; }

    void OnInitDialog();
    int exec() override;
    void accept() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int cell_at(const QPoint& point) const;
    void start_drag(int icon, int source, const QPoint& point, const QPoint& hot_spot);
    void refresh_cells();
    void take_controls();
    void show_controls();
    bool part_chosen(const smpart& part) const;

    ExportViewSource* view_ = nullptr;
    ViewsSettings settings_;
    std::string file_name_;
    ViewsFileChooser choose_file_ = ask_views_file;
    bool camera_saved_ = false;
    SPAunit_vector saved_direction_;
    SPAunit_vector saved_up_;

    std::array<QLabel*, 3> strips_{};  // axis views, isometric views, projections
    std::array<QLabel*, export_views::layout_cells> cells_{};
    QLabel* drag_picture_;
    bool dragging_ = false;
    int drag_icon_ = export_views::empty_icon;
    int drag_source_ = no_cell;
    QPoint hot_spot_;

    QComboBox* scale_from_;
    QComboBox* scale_to_;
    QLineEdit* spacing_;
    QCheckBox* hidden_lines_;
    QCheckBox* flat_pattern_;
    QListWidget* parts_;
    QPushButton* export_;
};

}  // namespace dialogs
