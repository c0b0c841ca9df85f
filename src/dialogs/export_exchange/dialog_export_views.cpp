/*
 * Lets the user compose a drawing of several model views by dragging icons into a grid of cells,
 * and passes the result to export_views. settings_ holds the layout, scale, spacing and switches:
 * LoadSettings fills it, mouse drops and base rotation change its layout, and take_controls copies
 * the other controls back when the export run asks for them. The dialog handles the mouse itself,
 * since its pictures let mouse events through, and works in its own coordinates. Showing a cell or
 * an axis icon turns the camera of the view, so exec saves the camera beforehand and the
 * destructor restores it.
 */
#include "dialogs/export_exchange/dialog_export_views.h"

#include "dialogs/export_exchange/export_file_chooser.h"
#include "dialogs/export_exchange/export_view_source.h"
#include "dialogs/export_exchange/views_icons.h"
#include "dialogs/shell/window_position.h"
#include "features/display_switches.h"
#include "model/part/smpart.h"
#include "model/root/attrib_export_views.h"
#include "model/root/smpart_manager.h"
#include "platform/services/settings_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {
namespace {

constexpr int export_views_help_topic = 131229;

// A run of consecutive icon numbers drawn side by side as one picture. The three strips cover
// icons 0 to 5, 6 to 9 and 10 to 11. Entry i here describes the label strips_[i], so both arrays
// must keep the same order.
struct Strip {
    int first_icon;
    int count;
    const char* tip;
};
constexpr Strip strips[3] = {
    {0, 6, "Parallell Views. Drag to Base"}, {6, 4, "Isometric Views"}, {10, 2, "Projections (A,E)"}};

// The fixed size stops the layout from stretching the label beyond its picture. Hit tests use the
// label's size and divide positions by the icon size, so extra space would give wrong icon
// numbers.
QLabel* picture_label(QWidget* parent, const QPixmap& picture)
{
    auto* label = new QLabel(parent);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    // The dialog itself follows the mouse over its pictures.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QPixmap strip_picture(const Strip& strip)
{
    QPixmap picture(views_icon_size * strip.count, views_icon_size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int i = 0; i < strip.count; ++i)
        painter.drawPixmap(i * views_icon_size, 0, views_icon_picture(strip.first_icon + i));
    return picture;
}

// The box is editable, so a scale outside this list can be typed, and a stored one can be shown
// with setCurrentText.
QComboBox* scale_box(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->addItems({"1", "2", "4", "5", "10", "20", "50"});
    return box;
}

}  // namespace

CDialogExportViews::CDialogExportViews(QWidget* parent)
    : QDialog(parent), drag_picture_(new QLabel(this)), scale_from_(scale_box(this)), scale_to_(scale_box(this)),
      spacing_(new QLineEdit(this)), hidden_lines_(new QCheckBox("Hidden Lines", this)),
      flat_pattern_(new QCheckBox("Flat Pattern", this)), parts_(new QListWidget(this)),
      export_(new QPushButton("Export...", this))
{
    setWindowTitle("Export Views");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    auto* icons = new QGroupBox("Views && Projections - Drag to Layout", this);
    auto* icons_layout = new QVBoxLayout(icons);
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        strips_[i] = picture_label(icons, strip_picture(strips[i]));
        strips_[i]->setToolTip(strips[i].tip);
        icons_layout->addWidget(strips_[i]);
    }
    left->addWidget(icons);

    auto* drawing = new QGroupBox("Drawing Layout", this);
    auto* grid = new QGridLayout(drawing);
    // Cells are numbered row by row from the top left: cell 5 goes to row 5 / 3 = 1 and column 5 %
    // 3 = 2, the right end of the middle row.
    for (int c = 0; c < export_views::layout_cells; ++c) {
        cells_[static_cast<std::size_t>(c)] = picture_label(drawing, views_icon_picture(export_views::empty_icon));
        grid->addWidget(cells_[static_cast<std::size_t>(c)], c / 3, c % 3);
    }
    cells_[export_views::base_cell]->setToolTip("Base Layout");
    left->addWidget(drawing);

    auto* scale = new QGroupBox("Scale", this);
    auto* scale_layout = new QHBoxLayout(scale);
    scale_layout->addWidget(scale_from_);
    scale_layout->addWidget(new QLabel(":", scale));
    scale_layout->addWidget(scale_to_);
    left->addWidget(scale);
    auto* spacing = new QGroupBox("View Spacing", this);
    (new QVBoxLayout(spacing))->addWidget(spacing_);
    spacing_->setToolTip("Spacing between views");
    left->addWidget(spacing);
    hidden_lines_->setToolTip("Include Hidden lines in output");
    left->addWidget(hidden_lines_);
    left->addWidget(flat_pattern_);
    left->addWidget(parts_);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* close = new QPushButton("Close", this);
    auto* zoom = new QPushButton("Zoom Extents", this);
    auto* rotate = new QPushButton("Rotate Base", this);
    auto* help = new QPushButton("Help...", this);
    rotate->setToolTip("Rotate Base Layout");
    export_->setDefault(true);
    for (QPushButton* b : {export_, close, zoom, rotate, help})
        right->addWidget(b);
    right->addStretch();
    layout->addLayout(right);

    // The picture travels under the pointer, so it has to let mouse events through to the dialog
    // that handles the drag.
    drag_picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag_picture_->hide();

    connect(export_, &QPushButton::clicked, this, &CDialogExportViews::accept);
    connect(close, &QPushButton::clicked, this, &CDialogExportViews::reject);
    connect(zoom, &QPushButton::clicked, this, [this] {
        if (view_ != nullptr) {
            view_->zoom_extents();
            view_->repaint();
        }
    });
    connect(rotate, &QPushButton::clicked, this, [this] { OnRotateBase(); });
    connect(help, &QPushButton::clicked, this, [] { show_export_help(export_views_help_topic); });
    // The part list can be used only while the flat pattern is switched on.
    connect(flat_pattern_, &QCheckBox::toggled, parts_, &QWidget::setEnabled);
}

// Restoring happens when the object is destroyed, not when its window closes, so the view must
// outlive the dialog. If exec never ran, no camera was saved and nothing is restored.
CDialogExportViews::~CDialogExportViews()
{
    // The camera goes back to where the user left it.
    if (camera_saved_ && view_ != nullptr)
        view_->set_view_direction(saved_direction_, saved_up_, false);
}

// Exports without a window only if silent is set, a view is present and its model carries stored
// settings. Every other case falls through to exec, which loads the settings itself.
int CDialogExportViews::Run(bool silent)
{
    if (silent && view_ != nullptr) {
        // A document without a path is named by its title.
        const std::string path = view_->document_path().empty() ? view_->document_title() : view_->document_path();
        file_name_ = without_extension(path) + "_views.dxf";
        if (view_->model_root() != nullptr && find_attrib_export_views(view_->model_root()) != nullptr) {
            LoadSettings(true);
            // LoadSettings has just replaced file_name_ with its own proposal, so the name for the
            // silent export is set again.
            file_name_ = without_extension(path) + "_views.dxf";
            ExportViews(true);
            return QDialog::Accepted;
        }
    }
    return exec();
}

int CDialogExportViews::exec()
{
    // Must come before OnInitDialog, which turns the camera to the base view. The flag keeps the
    // first saved direction if exec runs again, so the destructor returns to the camera from
    // before the first run.
    if (view_ != nullptr && !camera_saved_) {
        view_->get_view_direction(saved_direction_, saved_up_);
        camera_saved_ = true;
    }
    // The dimension widgets and other display objects would stand in the
    // views being composed; they stay hidden after the dialog, as after a tool.
    set_all_display_objects(false);
    OnInitDialog();
    return QDialog::exec();
}

void CDialogExportViews::OnInitDialog()
{
    restore_window_position(*this, export_views_position_name);
    // The settings are loaded first because the next call needs the layout to know which view the
    // base cell holds.
    LoadSettings(false);
    ShowCellView(export_views::base_cell);
    // Cleared so that a second exec does not list the parts twice. Each part starts checked if the
    // view currently shows it.
    parts_->clear();
    if (view_ != nullptr && view_->model_root() != nullptr)
        for (smpart* part = view_->model_root()->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart()) {
            auto* item = new QListWidgetItem(QString::fromStdString(part->get_SMPartName()), parts_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(view_->is_part_viewed(part) ? Qt::Checked : Qt::Unchecked);
        }
    // Needed besides the signal connection, because toggled is not sent when the loaded value
    // equals the check box's present state.
    parts_->setEnabled(settings_.check_pattern);
}

// Reads the settings, proposes a file name and redraws the cells. With quiet set the other
// controls are left as they are, which suits a silent export. Without a model the file name also
// stays unchanged.
void CDialogExportViews::LoadSettings(bool quiet)
{
    load_views_settings(settings_, view_ != nullptr ? view_->model_root() : nullptr);
    if (view_ != nullptr && view_->model_root() != nullptr) {
        ViewsFileNameSources sources;
        sources.from_autocad = view_->started_from_autocad();
        sources.document_path = view_->document_path();
        sources.document_title = view_->document_title();
        sources.frame_title = view_->frame_title();
        sources.last_file =
            services::SettingsProfile::current().get_string("Open And SaveAs Settings", "LastExportViewsFile", "");
        // The stored file name is a source only when the model carries the attribute; otherwise
        // the flag and the name keep their initial values.
        if (const attrib_export_views* stored = find_attrib_export_views(view_->model_root())) {
            sources.model_keeps_settings = true;
            sources.stored_file_name = stored->get_FileName();
        }
        file_name_ = propose_views_file_name(sources);
    }
    refresh_cells();
    if (!quiet)
        show_controls();
}

// With quiet set, settings_ is saved as it stands; otherwise the controls are read first, so that
// typed values are included.
void CDialogExportViews::SaveSettings(bool quiet)
{
    if (!quiet)
        take_controls();
    save_views_settings(settings_, view_ != nullptr ? view_->model_root() : nullptr, file_name_);
}

void CDialogExportViews::show_controls()
{
    scale_from_->setCurrentText(QString::fromStdString(settings_.scale_from));
    scale_to_->setCurrentText(QString::fromStdString(settings_.scale_to));
    spacing_->setText(QString::fromStdString(settings_.spacing));
    hidden_lines_->setChecked(settings_.hidden_lines);
    flat_pattern_->setChecked(settings_.check_pattern);
}

// Scale and spacing are taken as typed text, with no check for a number at this point.
void CDialogExportViews::take_controls()
{
    settings_.scale_from = scale_from_->currentText().toStdString();
    settings_.scale_to = scale_to_->currentText().toStdString();
    settings_.spacing = spacing_->text().toStdString();
    settings_.hidden_lines = hidden_lines_->isChecked();
    settings_.check_pattern = flat_pattern_->isChecked();
}

// Returns whether the layout took the icon. The cells are redrawn either way, and the camera is
// not moved.
bool CDialogExportViews::SetCellView(int cell, int icon)
{
    const bool placed = settings_.layout.SetCellView(cell, icon);
    refresh_cells();
    return placed;
}

void CDialogExportViews::refresh_cells()
{
    for (int c = 0; c < export_views::layout_cells; ++c)
        cells_[static_cast<std::size_t>(c)]->setPixmap(views_icon_picture(settings_.layout.GetCellView(c)));
}

// An empty cell has no view to show, so the camera stays where it is.
void CDialogExportViews::ShowCellView(int cell)
{
    if (view_ == nullptr || settings_.layout.GetCellView(cell) == export_views::empty_icon)
        return;
    view_->set_view_direction(settings_.layout.cell(cell).direction, settings_.layout.cell(cell).up, false);
    view_->repaint();
}

// Icons 10 and 11 are projection marks without a viewing direction, so the camera follows only
// icons 0 to 9.
void CDialogExportViews::ShowIconView(int icon)
{
    if (view_ == nullptr || icon < 0 || icon > 9)
        return;
    const export_views::AxisView shown = icon_view(icon);
    view_->set_view_direction(shown.direction, shown.up, false);
    view_->repaint();
}

// If the layout reports that it could not rotate, the camera is left alone.
void CDialogExportViews::OnRotateBase()
{
    if (!settings_.layout.RotateBase())
        return;
    ShowCellView(export_views::base_cell);
}

// A part without a matching entry counts as chosen. This also covers a silent export from a new
// dialog, where OnInitDialog has not filled the list and each part is accepted.
bool CDialogExportViews::part_chosen(const smpart& part) const
{
    // The first entry that begins with the part's name, in any letter case.
    const QString name = QString::fromStdString(part.get_SMPartName());
    for (int i = 0; i < parts_->count(); ++i)
        if (parts_->item(i)->text().startsWith(name, Qt::CaseInsensitive))
            return parts_->item(i)->checkState() == Qt::Checked;
    return true;
}

// Returns -1 without a view, otherwise the result of export_views, where 1 is the value that
// closes the dialog and stores its position. The run works on the dialog's own settings and file
// name through pointers, so both must stay alive until it returns.
int CDialogExportViews::ExportViews(bool silent)
{
    if (view_ == nullptr)
        return -1;
    ViewsExportRun run;
    run.view = view_;
    run.settings = &settings_;
    run.file_name = &file_name_;
    run.silent = silent;
    run.pattern_part_chosen = [this](const smpart& part) { return part_chosen(part); };
    // Passed as a callback, so the export run decides when the controls are copied into settings_.
    run.take_controls = [this] { take_controls(); };
    run.choose_file = choose_file_;
    run.parent = this;
    const int result = export_views(run);
    if (result == 1 && !silent)
        store_window_position(*this, export_views_position_name);
    return result;
}

// With any result other than 1 the dialog stays open and the user can try again.
void CDialogExportViews::accept()
{
    if (ExportViews(false) == 1)
        done(QDialog::Accepted);
}

// Finds the strip that holds the icon and counts from its left edge. Icon 7 lies in the strip
// starting at 6, so its centre is one and a half icon widths from the left. An icon in no strip
// gives the point (0, 0).
QPoint CDialogExportViews::strip_icon_centre(int icon) const
{
    for (std::size_t i = 0; i < strips_.size(); ++i)
        if (icon >= strips[i].first_icon && icon < strips[i].first_icon + strips[i].count) {
            const QPoint local((icon - strips[i].first_icon) * views_icon_size + views_icon_size / 2,
                               views_icon_size / 2);
            return strips_[i]->mapTo(this, local);
        }
    return {};
}

QPoint CDialogExportViews::cell_centre(int cell) const
{
    return cells_[static_cast<std::size_t>(cell)]->mapTo(this, QPoint(views_icon_size / 2, views_icon_size / 2));
}

// The labels sit inside a group box, so their corners are mapped to the dialog before the
// comparison. A point between or outside the cells gives no_cell.
int CDialogExportViews::cell_at(const QPoint& point) const
{
    for (int c = 0; c < export_views::layout_cells; ++c) {
        const QLabel* label = cells_[static_cast<std::size_t>(c)];
        if (QRect(label->mapTo(this, QPoint(0, 0)), label->size()).contains(point))
            return c;
    }
    return no_cell;
}

// Records the drag and shows its picture. The source is the cell the icon came from, or no_cell
// for an icon from a strip. hot_spot is the pointer's offset from the picture's top left corner
// and stays the same during the drag.
void CDialogExportViews::start_drag(int icon, int source, const QPoint& point, const QPoint& hot_spot)
{
    dragging_ = true;
    drag_icon_ = icon;
    drag_source_ = source;
    hot_spot_ = hot_spot;
    drag_picture_->setPixmap(views_icon_picture(icon));
    drag_picture_->adjustSize();
    drag_picture_->move(point - hot_spot_);
    // The label was created before the group boxes and would otherwise lie beneath them.
    drag_picture_->raise();
    drag_picture_->show();
}

void CDialogExportViews::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        const QPoint corner = strips_[i]->mapTo(this, QPoint(0, 0));
        if (!QRect(corner, strips_[i]->size()).contains(point))
            continue;
        const int x = point.x() - corner.x();
        // x is less than the strip's width, so the division gives an icon within the strip. With x
        // at two and a half icon widths in the first strip, the result is icon 2.
        const int icon = strips[i].first_icon + x / views_icon_size;
        // The offsets place the picture 2 pixels right of and 22 below the icon's corner. A press
        // 10 pixels in from both edges gives a hot spot of (8, -12), and subtracting it from the
        // pointer leads to that place.
        start_drag(icon, no_cell, point, QPoint(x % views_icon_size - 2, point.y() - corner.y() - 22));
        ShowIconView(icon);
        return;
    }
    const int cell = cell_at(point);
    // A filled cell can be dragged too. The layout keeps its icon until the release, when Drop
    // receives this cell as the source.
    if (cell != no_cell && settings_.layout.GetCellView(cell) != export_views::empty_icon) {
        const QPoint corner = cells_[static_cast<std::size_t>(cell)]->mapTo(this, QPoint(0, 0));
        start_drag(settings_.layout.GetCellView(cell), cell, point,
                   QPoint(point.x() - corner.x() - 2, point.y() - corner.y() - 22));
        return;
    }
    QDialog::mousePressEvent(event);
}

void CDialogExportViews::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    drag_picture_->move(point - hot_spot_);
    const int cell = cell_at(point);
    // The forbidden cursor appears only over a cell that does not accept the icon. Outside the
    // cells the arrow stays.
    setCursor(cell != no_cell && !ViewsLayout::IsAllowed(cell, drag_icon_) ? Qt::ForbiddenCursor : Qt::ArrowCursor);
}

// Ends the drag before the layout changes. Drop gets the icon, its source and the cell under the
// pointer, which is no_cell for a release elsewhere, and returns the cell to show or no_cell. The
// cells must be redrawn in either case, as the layout may have changed without a view to show.
void CDialogExportViews::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    drag_picture_->hide();
    unsetCursor();
    const int shown = settings_.layout.Drop(drag_icon_, drag_source_, cell_at(event->position().toPoint()));
    refresh_cells();
    if (shown != no_cell)
        ShowCellView(shown);
}

}  // namespace dialogs
