/*
 * Runs the dialog for a pipe through reference points: a grid of points beside fields for
 * thickness, diameter, measure and point count. Held values fill the widgets; on OK the widgets
 * are read into a copy, checked, and handed to the builder. The copy replaces the held values and
 * goes to the profile only once the build has succeeded, so a refused input leaves the dialog open
 * with nothing saved. The grid is redrawn from the held values, which is why a changed count must
 * be stored there before the redraw.
 */
#include "dialogs/pipes/reference_points_pipe_dialog.h"

#include "dialogs/pipes/pipe_parameter_dialog.h"
#include "dialogs/pipes/pipe_picture_layout.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "options/units_in_force.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

#include <QButtonGroup>
#include <QColor>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pipe_dialogs {
namespace {

// Point i stands in grid row i + header_rows; reading, filling and selecting cells all rely on
// this shift.
constexpr int header_rows = 1;
constexpr int grid_columns = 5;  // index, reference, X, Y, Z
constexpr std::string_view too_many_points_message = "At most 50 points";

// The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
QColor colour_of(unsigned rgb) { return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

// With ItemIsEnabled as the sole flag the cell looks normal but can be neither selected nor
// edited. The item has no owner until setItem hands it to the grid.
QTableWidgetItem* fixed_item(const QString& text, unsigned colour)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(colour_of(colour));
    return item;
}

// Point numbers start at 0, so with 4 points the message names the range 0 to 3.
std::string missing_reference_message(int point, int reference, int count)
{
    char text[128];
    std::snprintf(text, sizeof text, "Point %d refers to point %d, which is not one of the points 0 to %d", point,
                  reference, count - 1);
    return text;
}

}  // namespace

bool KernelReferencePointsPipeBuilder::build(const pipes::ReferencePointRows& points, double diameter,
                                             double thickness, int measure)
{
    return pipes::CreatePipeObject13(points, diameter, thickness, measure);
}

namespace {

// Turns a centre into the top left corner setGeometry expects, in the parent's coordinates. The 64
// by 21 thickness field centred at 150, 20 starts at 118, 10.
void place_on_picture(QWidget* widget, PicturePoint centre, int width, int height)
{
    widget->setGeometry(centre.x - width / 2, centre.y - height / 2, width, height);
}

}  // namespace

ReferencePointsPipeDialog::ReferencePointsPipeDialog(PipeUnits units, ReferencePointsPipeBuilder& builder,
                                                     QWidget* parent)
    : QDialog(parent), values_(load_reference_points_pipe_values(units)), builder_(builder)
{
    setWindowTitle(QString());
    grid_ = new QTableWidget(this);
    grid_->setObjectName("grid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    QPalette outside = grid_->palette();
    outside.setColor(QPalette::Base, colour_of(grid_outside_colour));
    grid_->setPalette(outside);

    // The thickness and the measure buttons stand on the wall section as in
    // the other pipe dialogs; a missing picture leaves them usable in place.
    auto* wall = new QLabel(this);
    wall->setObjectName(QStringLiteral("bitmap_%1").arg(wall_section_bitmap));
    wall->setFixedSize(wall_section_width, wall_section_height);
    wall->setPixmap(load_pipe_picture(wall_section_bitmap));
    // The field is a child of the picture label, as are the measure buttons, so the layout's
    // picture coordinates apply directly and the controls move with the picture.
    thickness_ = new QLineEdit(wall);
    thickness_->setObjectName("thickness");
    place_on_picture(thickness_, wall_thickness_field, picture_field_width, picture_field_height);
    // The group makes the three buttons exclusive; button m stands for measure m, the number the
    // builder receives.
    auto* group = new QButtonGroup(this);
    static const char* const measure_texts[] = {"Outside", "Mid-line", "Inside"};
    for (int m = 0; m < 3; ++m) {
        auto* button = new QRadioButton(wall);
        button->setToolTip(measure_texts[m]);
        place_on_picture(button, measure_button_point(m), 18, 18);
        group->addButton(button, m);
        measures_[static_cast<std::size_t>(m)] = button;
    }

    diameter_ = new QLineEdit(this);
    diameter_->setObjectName("diameter");
    count_ = new QLineEdit(this);
    count_->setObjectName("count");
    apply_ = new QPushButton(this);
    apply_->setObjectName("apply_count");
    const QPixmap arrow = load_pipe_picture(apply_count_bitmap);
    // Without the picture the button shows a return arrow as text, so it is never blank.
    if (arrow.isNull()) {
        apply_->setText(QString::fromUtf8("\u21b5"));
    } else {
        apply_->setIcon(QIcon(arrow));
        apply_->setIconSize(arrow.size());
    }
    connect(apply_, &QPushButton::clicked, this, [this] { apply_point_count(); });

    auto* side = new QFormLayout;
    side->addRow(wall);
    side->addRow(QString::fromUtf8("\u00f8"), diameter_);
    auto* count_row = new QHBoxLayout;
    count_row->addWidget(count_);
    count_row->addWidget(apply_);
    side->addRow("#", count_row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* right = new QVBoxLayout;
    right->addLayout(side);
    right->addStretch();
    right->addWidget(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(right);

    show_fields();
    fill_grid();
}

void ReferencePointsPipeDialog::show_fields()
{
    thickness_->setText(QString::fromStdString(dialogs::number_field_text(values_.thickness)));
    diameter_->setText(QString::fromStdString(dialogs::number_field_text(values_.diameter)));
    count_->setText(QString::number(values_.points.count));
    // A measure outside 0 to 2 leaves all buttons unchecked; the range test also guards the array
    // index.
    if (values_.measure >= 0 && values_.measure <= 2)
        measures_[static_cast<std::size_t>(values_.measure)]->setChecked(true);
}

// Rebuilds the whole grid from values_. clear() deletes the old items, so text typed in cells is
// lost unless the caller has copied it first, as accept() does.
void ReferencePointsPipeDialog::fill_grid()
{
    grid_->clear();
    const int count = values_.points.count;
    grid_->setColumnCount(grid_columns);
    grid_->setRowCount(count + header_rows);
    static const char* const headers[] = {"RefP", "X", "Y", "Z"};
    for (int c = 1; c < grid_columns; ++c)
        grid_->setItem(0, c, fixed_item(headers[c - 1], grid_header_colour));
    grid_->setItem(0, 0, fixed_item(QString(), grid_header_colour));
    for (int i = 0; i < count; ++i) {
        const int row = i + header_rows;
        const auto at = static_cast<std::size_t>(i);
        grid_->setItem(row, 0, fixed_item(QString::number(i), grid_index_colour));
        // The count may exceed the rows held; such points show reference 0 and zero coordinates
        // instead of reading past the end.
        QStringList texts{QString::number(at < values_.points.references.size() ? values_.points.references[at] : 0)};
        for (int c = 0; c < 3; ++c) {
            const double value =
                at < values_.points.references.size() ? values_.points.coordinates[static_cast<std::size_t>(c)][at] : 0.0;
            texts << QString::fromStdString(grid_coordinate_text(value, values_.length_precision));
        }
        // Column 0 holds the index, so column c takes texts[c - 1]: the reference first, then X, Y
        // and Z.
        for (int c = 1; c < grid_columns; ++c) {
            auto* item = new QTableWidgetItem(texts[c - 1]);
            item->setBackground(colour_of(grid_cell_colour));
            // The first point is where the others start from: it stays put.
            if (i == 0)
                item->setFlags(Qt::ItemIsEnabled);
            grid_->setItem(row, c, item);
        }
    }
    grid_->resizeColumnsToContents();
    grid_->resizeRowsToContents();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Reads the fields outside the grid into taken. At the first unreadable one it shows a message,
// selects the text and returns false; taken may then be half filled, so callers pass a copy and
// drop it on failure.
bool ReferencePointsPipeDialog::transfer_fields(ReferencePointsPipeValues& taken)
{
    for (auto [edit, value] : {std::pair{thickness_, &taken.thickness}, std::pair{diameter_, &taken.diameter}}) {
        if (!dialogs::read_number_field(edit->text().trimmed().toStdString(), *value)) {
            services::message_box(dialogs::number_field_message);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    const std::string count_text = count_->text().trimmed().toStdString();
    if (!services::is_integer_text(count_text)) {
        services::message_box("Please enter an integer.");
        count_->setFocus();
        count_->selectAll();
        return false;
    }
    // The count is merely known to be an integer here; its limits are checked by the callers.
    taken.points.count = services::ddx_text_to_int(count_text);
    for (int m = 0; m < 3; ++m)
        if (measures_[static_cast<std::size_t>(m)]->isChecked())
            taken.measure = m;
    return true;
}

// Reads the cells of the first taken.points.count points, bounded by the rows in the grid and by
// the largest number of points. The count must be set beforehand, since it decides how many rows
// are read.
void ReferencePointsPipeDialog::take_grid(ReferencePointsPipeValues& taken) const
{
    const int rows = std::min(grid_->rowCount() - header_rows, pipes::most_reference_points);
    const auto text_at = [this](int row, int column) {
        const QTableWidgetItem* item = grid_->item(row, column);
        return item != nullptr ? item->text().trimmed().toStdString() : std::string();
    };
    for (int i = 0; i < rows && i < taken.points.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double reference = services::ddx_text_to_double(text_at(i + header_rows, 1));
        // Converting a double beyond the range of int is undefined, so huge and non-finite numbers
        // become -1, which is no point number. A fraction is cut off: 2.7 refers to point 2.
        taken.points.references[at] = std::isfinite(reference) && std::abs(reference) < 1e9 ? int(reference) : -1;
        for (int c = 0; c < 3; ++c)
            taken.points.coordinates[static_cast<std::size_t>(c)][at] =
                services::ddx_text_to_double(text_at(i + header_rows, c + 2));
    }
}

void ReferencePointsPipeDialog::apply_point_count()
{
    ReferencePointsPipeValues taken = values_;
    if (!transfer_fields(taken))
        return;
    // The three fields are taken over before the count is judged, so they are held even when the
    // count is refused.
    values_.thickness = taken.thickness;
    values_.diameter = taken.diameter;
    values_.measure = taken.measure;
    const int count = taken.points.count;
    if (count == opened_count_)
        return;
    if (count > pipes::most_reference_points) {
        services::message_box(too_many_points_message);
        return;
    }
    if (count <= 1) {
        services::message_box(62002);
        return;
    }
    // fill_grid() takes its number of rows from values_, so the count has to be stored first.
    values_.points.count = count;
    fill_grid();
}

void ReferencePointsPipeDialog::accept()
{
    ReferencePointsPipeValues taken = values_;
    if (!transfer_fields(taken))
        return;
    // The tolerance refuses a zero diameter and also positive ones under 0.0001.
    if (taken.diameter < 0.0 || std::abs(taken.diameter) < 0.0001) {
        services::message_box(61673);
        return;
    }
    // Zero thickness is allowed, and a negative value within 1e-8 of zero passes as rounding
    // noise.
    if (taken.thickness < 0.0 && std::abs(taken.thickness) > 1e-8) {
        services::message_box(61666);
        return;
    }
    const int count = taken.points.count;
    if (count > pipes::most_reference_points) {
        services::message_box(too_many_points_message);
        return;
    }
    if (count <= 1) {
        services::message_box(62002);
        return;
    }
    // A number typed but not applied: the rows the grid shows keep what was
    // typed in them, the rows beyond are dropped or added with the values
    // held, so OK builds what the grid then shows.
    if (grid_->rowCount() - header_rows != count) {
        // With 5 rows shown and a count of 3, three rows are kept. With 3 shown and a count of 5,
        // three are kept and points 3 and 4 come from the held values.
        const int kept = std::min(grid_->rowCount() - header_rows, count);
        std::vector<QStringList> typed;
        for (int row = header_rows; row < kept + header_rows; ++row) {
            QStringList texts;
            for (int c = 1; c < grid_columns; ++c)
                texts << (grid_->item(row, c) != nullptr ? grid_->item(row, c)->text() : QString());
            typed.push_back(texts);
        }
        values_.points.count = count;
        fill_grid();
        // The refill has created new items, so the saved texts are written back into them. This
        // includes point 0, whose flags stop the user's editing but not setText.
        for (int i = 0; i < kept; ++i)
            for (int c = 1; c < grid_columns; ++c)
                grid_->item(i + header_rows, c)->setText(typed[static_cast<std::size_t>(i)][c - 1]);
    }
    // The grid now has exactly count rows, so each point of taken is read from its own row.
    take_grid(taken);
    if (const auto point = pipes::first_point_with_missing_reference(taken.points)) {
        services::message_box(missing_reference_message(
            *point, taken.points.references[static_cast<std::size_t>(*point)], count));
        // Selects the reference cell of the point named in the message.
        grid_->setCurrentCell(*point + header_rows, 1);
        return;
    }
    bool built = false;
    {
        // The inner block ends the wait cursor's lifetime before a failure message can appear.
        const services::WaitCursor wait;
        built = builder_.build(taken.points, taken.diameter, taken.thickness, taken.measure);
    }
    if (!built) {
        services::message_box(61697);
        return;
    }
    // Reached only after a successful build: position and values are stored before the base class
    // closes the dialog.
    const QPoint corner = pos();
    services::save_dialog_position(reference_points_pipe_position_name, {corner.x(), corner.y()});
    values_ = taken;
    save_reference_points_pipe_values(values_);
    QDialog::accept();
}

void ReferencePointsPipeDialog::showEvent(QShowEvent* event)
{
    // The stored position is applied at the first show only; a later show leaves the window where
    // the user moved it.
    if (!position_restored_) {
        position_restored_ = true;
        dialogs::restore_window_position(*this, reference_points_pipe_position_name);
    }
    QDialog::showEvent(event);
}

bool open_reference_points_pipe_dialog(QWidget* parent)
{
    // Declared before the dialog, so it is destroyed after it and stays valid for the whole run.
    KernelReferencePointsPipeBuilder builder;
    const PipeUnits units = options::units_in_force() == 0 ? PipeUnits::inches : PipeUnits::millimetres;
    ReferencePointsPipeDialog dialog(units, builder, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pipe_dialogs
