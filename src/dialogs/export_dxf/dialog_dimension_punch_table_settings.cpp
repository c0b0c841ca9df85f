/*
 * Edits the dimension, origin marker and punch table part of the DXF export settings held in
 * m_values. exec() fills the controls from m_values, and accept() reads them into a copy that
 * replaces m_values only when every check has passed. The length mode, the sort order, the
 * prefixes and the suffixes take another path: their handlers write m_values directly, and
 * accept() carries them along in its copy. Update() derives the enabled states and the checked
 * radio buttons from m_values and the two governing checkboxes.
 */
#include "dialogs/export_dxf/dialog_dimension_punch_table_settings.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_dxf/dialog_punch_texts.h"
#include "dialogs/export_dxf/layer_name_rule.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

using S = ExportDxfSettings;
constexpr int longest_column_title = 128;
constexpr double smallest_dimension_value = 0.0001;
constexpr double largest_dimension_value = 999999;
// Stored values of the radio buttons by position: the button at index 1 stands for 20. The order
// must match length_labels in the constructor, and Update() relies on index 0 being the maximum
// length and index 1 the maximum rows.
constexpr int length_mode_values[] = {10, 20, 30, 40};
// Same pairing with sort_labels: 10 is "From Top" and 20 is "From Bottom".
constexpr int sort_values[] = {10, 20};

// Ties a table row's label to the two settings it edits. The pointers to members let the
// constructor, OnInitDialog() and accept() share one loop over the columns, each applying them to
// its own settings object.
struct ColumnMembers {
    const char* title;
    std::string S::*text;
    double S::*width;
};
// The order gives the rows on screen and the index into titles_ and widths_, so the number of
// entries must agree with column_count.
const ColumnMembers table_columns[] = {
    {"Position", &S::m_strTitlePosition, &S::m_dblWidthFactorPosition},
    {"X center point", &S::m_strTitleX, &S::m_dblWidthFactorX},
    {"Y center point", &S::m_strTitleY, &S::m_dblWidthFactorY},
    {"Dimension", &S::m_strTitleDimension, &S::m_dblWidthFactorDimension},
    {"Angle", &S::m_strTitleAngle, &S::m_dblWidthFactorAngle},
};

std::string table_edit_text(const QLineEdit* edit) { return edit->text().toStdString(); }

void set_number(QLineEdit* edit, double value)
{
    edit->setText(QString::fromStdString(services::ddx_double_to_text(value)));
}

// The framework's range check: a number within [low, high] or the message
// and the field focused.
bool read_in_range(QLineEdit* edit, double low, double high, double& value, bool integer)
{
    // value is written only when the text is a number inside the range, both ends included. On
    // failure the message names the limits and the text is selected for retyping; the caller only
    // has to stop.
    std::string text = table_edit_text(edit);
    const bool number = integer ? services::is_integer_text(text) : services::is_number_text(text);
    double read = 0;
    if (number && services::parse_double(text, read) && read >= low && read <= high) {
        value = read;
        return true;
    }
    services::message_box(std::string(integer ? "Please enter an integer between " : "Please enter a number between ") +
                          services::format_number(low, 8, true) + " and " + services::format_number(high, 8, true) +
                          ".");
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

CDialogDimensionPunchTableSettings::CDialogDimensionPunchTableSettings(QWidget* parent)
    : QDialog(parent), origin_marker_(new QCheckBox("Draw Origin Marker", this)), layer_(new QLineEdit(this)),
      offset_(new QLineEdit(this)), marker_size_(new QLineEdit(this)), max_length_(new QLineEdit(this)),
      max_rows_(new QLineEdit(this)), line_colour_(new CExportColorComboBox(false, this)),
      text_colour_(new CExportColorComboBox(false, this)), marker_colour_(new CExportColorComboBox(false, this)),
      outer_only_(new QCheckBox("Dimensions only for outer contour", this)),
      outside_(new QCheckBox("Place all dimensions outside the outer contour", this)),
      prefix_(new QPushButton("Prefix...", this)), suffix_(new QPushButton("Suffix...", this))
{
    setWindowTitle("Dimension and Punch Table Settings");
    auto* layout = new QVBoxLayout(this);

    auto* dimensions = new QGroupBox("Dimensions", this);
    auto* d = new QGridLayout(dimensions);
    d->addWidget(new QLabel("Line color", this), 0, 0);
    d->addWidget(line_colour_, 0, 1);
    d->addWidget(new QLabel("Text color", this), 1, 0);
    d->addWidget(text_colour_, 1, 1);
    d->addWidget(new QLabel("Layer", this), 2, 0);
    d->addWidget(layer_, 2, 1);
    d->addWidget(new QLabel("Offset from contour", this), 3, 0);
    d->addWidget(offset_, 3, 1);
    d->addWidget(outer_only_, 4, 0, 1, 2);
    d->addWidget(outside_, 5, 0, 1, 2);
    layout->addWidget(dimensions);

    auto* marker = new QGroupBox("Origin marker", this);
    auto* m = new QGridLayout(marker);
    m->addWidget(origin_marker_, 0, 0, 1, 2);
    m->addWidget(new QLabel("Color", this), 1, 0);
    m->addWidget(marker_colour_, 1, 1);
    m->addWidget(new QLabel("Size", this), 2, 0);
    m->addWidget(marker_size_, 2, 1);
    layout->addWidget(marker);

    auto* table = new QGroupBox("Punch table", this);
    auto* t = new QGridLayout(table);
    t->addWidget(new QLabel("Column title", this), 0, 1);
    t->addWidget(new QLabel("Width factor", this), 0, 2);
    for (int c = 0; c < column_count; ++c) {
        titles_[c] = new QLineEdit(this);
        widths_[c] = new QLineEdit(this);
        // The Position title is the one title without the length limit.
        if (table_columns[c].text != &S::m_strTitlePosition)
            titles_[c]->setMaxLength(longest_column_title);
        // Row 0 holds the headings, so column c sits in row c + 1 and the length modes start at
        // column_count + 1.
        t->addWidget(new QLabel(table_columns[c].title, this), c + 1, 0);
        t->addWidget(titles_[c], c + 1, 1);
        t->addWidget(widths_[c], c + 1, 2);
    }
    const char* const length_labels[] = {"Max. table length", "Max. number of rows", "All rows",
                                         "Automatic table length"};
    for (int i = 0; i < 4; ++i) {
        length_modes_[i] = new QRadioButton(length_labels[i], this);
        t->addWidget(length_modes_[i], column_count + 1 + i, 0);
        connect(length_modes_[i], &QRadioButton::clicked, this, [this, i] {
            // The choice goes into m_values at once because Update() decides from there which of
            // the two limit edits is enabled. accept() does not read the radio buttons again.
            m_values.m_intPunchTableLengthMode = length_mode_values[i];
            Update();
        });
    }
    // These two edits share the rows of the first and second length mode, the ones that use them.
    t->addWidget(max_length_, column_count + 1, 1);
    t->addWidget(max_rows_, column_count + 2, 1);
    // Radio buttons exclude each other among siblings of one parent. The group box of their own
    // keeps the sort buttons from unchecking the length mode.
    auto* sort_group = new QGroupBox("Sort", this);
    auto* sort_layout = new QHBoxLayout(sort_group);
    const char* const sort_labels[] = {"From Top", "From Bottom"};
    for (int i = 0; i < 2; ++i) {
        sorts_[i] = new QRadioButton(sort_labels[i], sort_group);
        sort_layout->addWidget(sorts_[i]);
        connect(sorts_[i], &QRadioButton::clicked, this, [this, i] {
            m_values.m_intPunchTableSort = sort_values[i];
            Update();
        });
    }
    t->addWidget(sort_group, column_count + 5, 0, 1, 3);
    t->addWidget(prefix_, column_count + 6, 0);
    t->addWidget(suffix_, column_count + 6, 1);
    layout->addWidget(table);
    add_ok_cancel_buttons(*this, *layout);

    // toggled also fires from setChecked, so Update() may run while OnInitDialog() is still
    // filling. It reads only m_values and these two checkboxes, and OnInitDialog() calls it once
    // more at the end.
    connect(outer_only_, &QCheckBox::toggled, this, [this] { Update(); });
    connect(origin_marker_, &QCheckBox::toggled, this, [this] { Update(); });
    connect(prefix_, &QPushButton::clicked, this, [this] { OnPrefix(); });
    connect(suffix_, &QPushButton::clicked, this, [this] { OnSuffix(); });
}

int CDialogDimensionPunchTableSettings::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogDimensionPunchTableSettings::OnInitDialog()
{
    const S& v = m_values;
    origin_marker_->setChecked(v.m_blnDrawOriginMarker);
    layer_->setText(QString::fromStdString(v.m_strDimensionLayer));
    set_number(offset_, v.m_dblDimensionOffset);
    set_number(marker_size_, v.m_dblOriginMarkerSize);
    set_number(max_length_, v.m_dblPunchTableMaxLength);
    max_rows_->setText(QString::fromStdString(services::ddx_int_to_text(v.m_intPunchTableMaxRows)));
    for (int c = 0; c < column_count; ++c) {
        titles_[c]->setText(QString::fromStdString(v.*table_columns[c].text));
        set_number(widths_[c], v.*table_columns[c].width);
    }
    // Colours are stored from 1 and the list counts from 0: a stored 1 selects the first entry,
    // red. accept() adds the 1 again.
    line_colour_->setCurrentIndex(v.m_intDimensionLineColor - 1);
    text_colour_->setCurrentIndex(v.m_intDimensionTextColor - 1);
    marker_colour_->setCurrentIndex(v.m_intOriginMarkerColor - 1);
    outer_only_->setChecked(v.m_blnDimensionsOuterContourOnly);
    outside_->setChecked(v.m_blnDimensionsOutside);
    Update();
}

// Brings the controls in line with the present choices and changes no setting. It may run any
// number of times, since setChecked does not emit the clicked signal that the radio buttons are
// connected to.
void CDialogDimensionPunchTableSettings::Update()
{
    outside_->setEnabled(!outer_only_->isChecked());
    marker_colour_->setEnabled(origin_marker_->isChecked());
    marker_size_->setEnabled(origin_marker_->isChecked());
    for (int i = 0; i < 4; ++i)
        if (m_values.m_intPunchTableLengthMode == length_mode_values[i]) {
            length_modes_[i]->setChecked(true);
            max_length_->setEnabled(i == 0);
            max_rows_->setEnabled(i == 1);
        }
    for (int i = 0; i < 2; ++i)
        if (m_values.m_intPunchTableSort == sort_values[i])
            sorts_[i]->setChecked(true);
}

// Lends the punch prefixes to a dialog of its own: copied in before exec() and copied back only
// after OK, so Cancel there changes nothing.
void CDialogDimensionPunchTableSettings::OnPrefix()
{
    CDialogPrefixForPunch dialog(this);
    S& v = m_values;
    // settings and members are paired by position alone. A new prefix must go into the same place
    // in both arrays, otherwise one punch type would receive the text of another.
    std::string* settings[] = {&v.m_strPrefixCircular,   &v.m_strPrefixRectangular,     &v.m_strPrefixSquare,
                               &v.m_strPrefixObround,    &v.m_strPrefixPolygon,         &v.m_strPrefixEmbossRound,
                               &v.m_strPrefixEmbossOval, &v.m_strPrefixLouverClosedEnd, &v.m_strPrefixLouverOpenEnd,
                               &v.m_strPrefixWeldBoss,   &v.m_strPrefixExtrusion,       &v.m_strPrefixCountersink};
    std::string* members[] = {
        &dialog.m_strPrefixCircular,   &dialog.m_strPrefixRectangular,     &dialog.m_strPrefixSquare,
        &dialog.m_strPrefixObround,    &dialog.m_strPrefixPolygon,         &dialog.m_strPrefixEmbossRound,
        &dialog.m_strPrefixEmbossOval, &dialog.m_strPrefixLouverClosedEnd, &dialog.m_strPrefixLouverOpenEnd,
        &dialog.m_strPrefixWeldBoss,   &dialog.m_strPrefixExtrusion,       &dialog.m_strPrefixCountersink};
    for (std::size_t i = 0; i < std::size(members); ++i)
        *members[i] = *settings[i];
    if (dialog.exec() == QDialog::Accepted)
        for (std::size_t i = 0; i < std::size(members); ++i)
            *settings[i] = *members[i];
}

// Works as OnPrefix() does, with four suffixes; here too the two arrays must keep the same order.
void CDialogDimensionPunchTableSettings::OnSuffix()
{
    CDialogSuffix dialog(this);
    S& v = m_values;
    std::string* settings[] = {&v.m_strSuffixPopDown, &v.m_strSuffixPopUp, &v.m_strSuffixPolygonIn,
                               &v.m_strSuffixPolygonOut};
    std::string* members[] = {&dialog.m_strSuffixPopDown, &dialog.m_strSuffixPopUp, &dialog.m_strSuffixPolygonIn,
                              &dialog.m_strSuffixPolygonOut};
    for (std::size_t i = 0; i < std::size(members); ++i)
        *members[i] = *settings[i];
    if (dialog.exec() == QDialog::Accepted)
        for (std::size_t i = 0; i < std::size(members); ++i)
            *settings[i] = *members[i];
}

void CDialogDimensionPunchTableSettings::accept()
{
    // Starting from m_values keeps the settings this dialog does not show, and those its handlers
    // have already written. Each early return below drops the copy, so a refused OK leaves
    // m_values unchanged and the dialog open.
    S read = m_values;
    read.m_blnDrawOriginMarker = origin_marker_->isChecked();
    read.m_blnDimensionsOuterContourOnly = outer_only_->isChecked();
    read.m_blnDimensionsOutside = outside_->isChecked();
    read.m_strDimensionLayer = table_edit_text(layer_);
    read.m_intDimensionLineColor = line_colour_->currentIndex() + 1;
    read.m_intDimensionTextColor = text_colour_->currentIndex() + 1;
    read.m_intOriginMarkerColor = marker_colour_->currentIndex() + 1;
    const double low = smallest_dimension_value, high = largest_dimension_value;
    double rows = 0;
    // The || chain stops at the first bad field, so the user gets one message at a time. Disabled
    // edits are read as well: the marker size must be in range even with the origin marker
    // switched off.
    if (!read_in_range(offset_, low, high, read.m_dblDimensionOffset, false) ||
        !read_in_range(marker_size_, low, high, read.m_dblOriginMarkerSize, false) ||
        !read_in_range(max_length_, low, high, read.m_dblPunchTableMaxLength, false))
        return;
    for (int c = 0; c < column_count; ++c) {
        read.*table_columns[c].text = table_edit_text(titles_[c]);
        if (!read_in_range(widths_[c], low, high, read.*table_columns[c].width, false))
            return;
    }
    // Row counts run from 1 to 999999. The integer check rules out fractions and the upper limit
    // fits an int, so the cast below loses nothing.
    if (!read_in_range(max_rows_, 1, high, rows, true))
        return;
    read.m_intPunchTableMaxRows = static_cast<int>(rows);
    if (read.m_strDimensionLayer.empty())
        return;
    // Each title must be non-empty and pass is_storable_setting_text; otherwise the dialog stays
    // open.
    for (int c = 0; c < column_count; ++c)
        if ((read.*table_columns[c].text).empty() || !is_storable_setting_text(read.*table_columns[c].text))
            return;
    // The layer name is judged last, once every other field has passed, and its message quotes the
    // name as typed.
    if (judge_layer_name(read.m_strDimensionLayer) != LayerNameVerdict::valid) {
        services::message_box("The dimension layer name \"" + read.m_strDimensionLayer +
                              "\" is not a valid layer name.");
        layer_->setFocus();
        return;
    }
    // The only place where the values read from the controls reach m_values, in one assignment
    // just before the dialog closes.
    m_values = read;
    QDialog::accept();
}

}  // namespace dialogs
