/*
 * Edits the line, bend-angle text and marker settings of a DXF export in a modal dialog.
 * OnInitDialog fills the widgets from m_values and, for the direct switches and the greying, from
 * the live settings behind m_pLive; without that pointer m_values serves for both. Update greys
 * dependent fields and enables OK only while the enabled fields pass their checks, and accept then
 * writes the fields into m_values. The direct switches write through ToggleDirect at once, and
 * reject undoes them in the live settings. handlers_active_ keeps these handlers idle until the
 * widgets are filled.
 */
#include "dialogs/export_dxf/dialog_lines_and_text_settings.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_common/export_color_combo_box.h"
#include "dialogs/export_dxf/layer_name_rule.h"
#include "dialogs/shell/dialog_value.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/string_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

constexpr int ids_invalid_layer_characters = 61476;
constexpr int ids_layer_name_too_long = 61477;
constexpr int ids_offset_from_line = 41534;
// Refusals 10, 20, 30 and so on show a message, so typing a bad layer name does not raise a box at
// each key.
constexpr int layer_message_every = 10;
constexpr double smallest_positive_value = 1e-8;
constexpr int fewest_lines_per_circle = 3;
// An entry index, not a colour number: entry 6 stands for colour 7.
constexpr int black_position = 6;

// Pointers to the settings members of one line kind, so that OnInitDialog and accept can treat the
// five kinds in one loop.
struct LineMembers {
    const char* title;
    int ExportDxfSettings::*colour;
    std::string ExportDxfSettings::*line_type;
    std::string ExportDxfSettings::*layer;
    std::string ExportDxfSettings::*text;
    const char* fallback_line_type;
};

using S = ExportDxfSettings;
// Indexed by LineKind, so the rows must keep the order of that enum: outer, inner, bend up, bend
// down, radius.
const LineMembers line_groups[] = {
    {"Outer contour lines", &S::m_intContourColor, &S::m_strContourLineType, &S::m_strContourLayer,
     &S::m_strContourText, "CONTINUOUS"},
    {"Inner contour lines", &S::m_intInnerContourColor, &S::m_strInnerContourLineType, &S::m_strInnerContourLayer,
     &S::m_strInnerContourText, "CONTINUOUS"},
    {"Bend lines up", &S::m_intBendUpColor, &S::m_strBendUpLineType, &S::m_strBendUpLayer, &S::m_strBendUpLinesText,
     "HIDDEN"},
    {"Bend lines down", &S::m_intBendDownColor, &S::m_strBendDownLineType, &S::m_strBendDownLayer,
     &S::m_strBendDownLinesText, "HIDDEN"},
    {"Radius lines", &S::m_intRadiusColor, &S::m_strRadiusLineType, &S::m_strRadiusLayer, &S::m_strRadiusLinesText,
     "CENTER"},
};

// The fallback types in line_groups must be spelled exactly as here; findText would otherwise give
// -1 and leave the box without a selection.
const char* const dxf_line_types[] = {"CONTINUOUS", "HIDDEN", "CENTER"};

// Colours 1 to 7 are entries 0 to 6, and accept adds the 1 back: colour 3 selects entry 2 and is
// stored as 3 again. A number outside the range, such as 0, selects entry 6 and so comes back as 7
// after OK.
void select_colour(QComboBox& combo, int colour)
{
    combo.setCurrentIndex(colour >= 1 && colour <= 7 ? colour - 1 : black_position);
}

// The first entry that begins with the stored type, ignoring case; else the fallback.
void select_line_type(QComboBox& combo, const std::string& stored, const char* fallback)
{
    const QString wanted = QString::fromStdString(stored);
    // The entry must begin with the stored text, not the reverse: "hid" finds HIDDEN, while
    // "HIDDEN2" finds nothing and takes the fallback. An empty text is ruled out because each
    // entry begins with it, which would always select the first.
    for (int i = 0; i < combo.count(); ++i)
        if (!wanted.isEmpty() && combo.itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
            combo.setCurrentIndex(i);
            return;
        }
    combo.setCurrentIndex(combo.findText(fallback));
}

// Raises the changed flag but never lowers it, so one flag can collect the result of a whole
// series of calls.
template <class T>
void store_value(T& member, const T& value, bool& changed)
{
    if (member != value)
        changed = true;
    member = value;
}

std::string line_edit_text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A number text of at least 1e-8.
bool positive_number(const QLineEdit* edit, double& value)
{
    std::string text = line_edit_text(edit);
    // The form of the text is judged before it is parsed. With the lower limit, 0 and 0.000000001
    // are refused and 0.001 passes.
    return services::is_number_text(text) && services::parse_double(text, value) && value >= 0 &&
           value >= smallest_positive_value;
}

}  // namespace

// Builds the widgets and connects them, but loads no settings. Since handlers_active_ is still
// false here, Update and ToggleDirect return at once until OnInitDialog has run.
CDialogLinesAndTextSettings::CDialogLinesAndTextSettings(QWidget* parent)
    : QDialog(parent), precision_(new QComboBox(this)), up_text_(new QLineEdit(this)), down_text_(new QLineEdit(this)),
      angle_colour_(new CExportColorComboBox(false, this)), angle_layer_(new QLineEdit(this)),
      internal_angle_(new QCheckBox("Internal angle", this)),
      along_bend_line_(new QCheckBox("Place along bendline", this)),
      markers_(new QCheckBox("Bend lines as markers", this)), marker_length_(new QLineEdit(this)),
      circles_as_lines_(new QCheckBox("Circles and arcs as lines", this)), circle_lines_(new QLineEdit(this)),
      bend_waist_(new QCheckBox("Bend waist", this)), reduction_(new QLineEdit(this)),
      box_only_(new QCheckBox("Bounding box only", this)),
      extend_lines_(new QCheckBox("Extend bend lines to bounding box", this))
{
    setWindowTitle("Lines and Text Settings");
    auto* layout = new QVBoxLayout(this);
    auto* lines = new QGridLayout;
    lines->addWidget(new QLabel("Color", this), 0, 1);
    lines->addWidget(new QLabel("Line type", this), 0, 2);
    lines->addWidget(new QLabel("Layer", this), 0, 3);
    lines->addWidget(new QLabel("Text", this), 0, 4);
    for (int k = 0; k < line_kind_count; ++k) {
        colours_[k] = new CExportColorComboBox(false, this);
        line_types_[k] = new QComboBox(this);
        for (const char* type : dxf_line_types)
            line_types_[k]->addItem(type);
        layers_[k] = new QLineEdit(this);
        texts_[k] = new QLineEdit(this);
        lines->addWidget(new QLabel(line_groups[k].title, this), k + 1, 0);
        lines->addWidget(colours_[k], k + 1, 1);
        lines->addWidget(line_types_[k], k + 1, 2);
        lines->addWidget(layers_[k], k + 1, 3);
        lines->addWidget(texts_[k], k + 1, 4);
        // Each edit of a layer name is judged at once, which is also what advances the refusal
        // count in IsValidLayerName.
        connect(layers_[k], &QLineEdit::textChanged, this, [this] { Update(); });
    }
    layout->addLayout(lines);

    auto* angles = new QGroupBox("Bend angle text", this);
    auto* angle_grid = new QGridLayout(angles);
    // The entry index equals the number of decimals, and accept stores that index as the
    // precision.
    for (const char* decimals : {"0", "0.0", "0.00", "0.000", "0.0000"})
        precision_->addItem(decimals);
    // The captions are flat buttons because a click on them asks for the text offset, which has no
    // field of its own in the dialog.
    auto* up_label = new QPushButton("Up", this);
    auto* down_label = new QPushButton("Down", this);
    up_label->setFlat(true);
    down_label->setFlat(true);
    angle_grid->addWidget(new QLabel("Precision", this), 0, 0);
    angle_grid->addWidget(precision_, 0, 1);
    angle_grid->addWidget(up_label, 1, 0);
    angle_grid->addWidget(up_text_, 1, 1);
    angle_grid->addWidget(down_label, 2, 0);
    angle_grid->addWidget(down_text_, 2, 1);
    angle_grid->addWidget(new QLabel("Color", this), 3, 0);
    angle_grid->addWidget(angle_colour_, 3, 1);
    angle_grid->addWidget(new QLabel("Layer", this), 4, 0);
    angle_grid->addWidget(angle_layer_, 4, 1);
    angle_grid->addWidget(internal_angle_, 5, 0);
    angle_grid->addWidget(along_bend_line_, 5, 1);
    layout->addWidget(angles);

    auto* switches = new QGridLayout;
    switches->addWidget(markers_, 0, 0);
    switches->addWidget(new QLabel("Marker length", this), 0, 1);
    switches->addWidget(marker_length_, 0, 2);
    switches->addWidget(circles_as_lines_, 1, 0);
    switches->addWidget(new QLabel("Number of lines", this), 1, 1);
    switches->addWidget(circle_lines_, 1, 2);
    switches->addWidget(bend_waist_, 2, 0);
    switches->addWidget(new QLabel("Reduction", this), 2, 1);
    switches->addWidget(reduction_, 2, 2);
    switches->addWidget(box_only_, 3, 0);
    switches->addWidget(extend_lines_, 4, 0);
    layout->addLayout(switches);
    ok_ = add_ok_cancel_buttons(*this, *layout);

    for (QLineEdit* edit : {up_text_, down_text_, angle_layer_, marker_length_, circle_lines_, reduction_})
        connect(edit, &QLineEdit::textChanged, this, [this] { Update(); });
    // These switches decide whether the number field beside them is enabled and therefore checked,
    // so a toggle needs a new Update.
    for (QCheckBox* box : {markers_, circles_as_lines_, bend_waist_})
        connect(box, &QCheckBox::toggled, this, [this] { Update(); });
    connect(box_only_, &QCheckBox::toggled, this,
            [this](bool on) { ToggleDirect(&ExportDxfSettings::m_blnBoundingBoxOnly, on); });
    connect(extend_lines_, &QCheckBox::toggled, this,
            [this](bool on) { ToggleDirect(&ExportDxfSettings::m_blnExtendBendLines, on); });
    // Aligning the text with the line has no control of its own and follows this switch. It is
    // written before ToggleDirect, because that calls on_live_change and the listener should find
    // both values already in place.
    connect(along_bend_line_, &QCheckBox::toggled, this, [this](bool on) {
        // ToggleDirect tests handlers_active_ only for its own writes, so the test is needed here
        // as well; filling the box would otherwise change the live settings.
        if (handlers_active_ && m_pLive != nullptr) {
            m_pLive->m_blnAlignTextWithLine = on;
            m_values.m_blnAlignTextWithLine = on;
        }
        ToggleDirect(&ExportDxfSettings::m_blnPlaceTextAlongBendLine, on);
    });
    // Captured by value below, since the click handlers outlive this constructor.
    const std::string offset_prompt = services::load_string(ids_offset_from_line);
    connect(up_label, &QPushButton::clicked, this,
            [this, offset_prompt] { ask_offset(this, m_values.m_dblBendUpTextOffset, offset_prompt); });
    connect(down_label, &QPushButton::clicked, this,
            [this, offset_prompt] { ask_offset(this, m_values.m_dblBendDownTextOffset, offset_prompt); });
}

// Fills the widgets anew on each run, so values put into m_values between two runs are shown.
int CDialogLinesAndTextSettings::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogLinesAndTextSettings::OnInitDialog()
{
    // Setting texts and check boxes emits the same signals as the user's edits. With the handlers
    // on, loading would write half-filled state to the live settings and judge fields not yet set.
    handlers_active_ = false;
    ExportDxfSettings own;
    // Without live settings a local copy of m_values takes their place, so the code below needs no
    // further null tests.
    const ExportDxfSettings& live = m_pLive != nullptr ? *m_pLive : (own = m_values);
    // Remembered before any switch can move; reject writes these four values back.
    opened_box_only_ = live.m_blnBoundingBoxOnly;
    opened_extend_ = live.m_blnExtendBendLines;
    opened_along_ = live.m_blnPlaceTextAlongBendLine;
    opened_align_ = live.m_blnAlignTextWithLine;

    const ExportDxfSettings& v = m_values;
    for (int k = 0; k < line_kind_count; ++k) {
        const LineMembers& g = line_groups[k];
        select_colour(*colours_[k], v.*g.colour);
        select_line_type(*line_types_[k], v.*g.line_type, g.fallback_line_type);
        layers_[k]->setText(QString::fromStdString(v.*g.layer));
        texts_[k]->setText(QString::fromStdString(v.*g.text));
    }
    // A precision of 2 selects "0.00"; one outside 0 to 4 selects "0".
    precision_->setCurrentIndex(
        v.m_intBendAnglePrecision >= 0 && v.m_intBendAnglePrecision <= 4 ? v.m_intBendAnglePrecision : 0);
    up_text_->setText(QString::fromStdString(v.m_strBendUpText));
    down_text_->setText(QString::fromStdString(v.m_strBendDownText));
    select_colour(*angle_colour_, v.m_intBendAngleColor);
    angle_layer_->setText(QString::fromStdString(v.m_strBendAngleLayer));
    internal_angle_->setChecked(v.m_blnInternalAngle);
    // These three come from the live settings, not from m_values, because they are the ones
    // ToggleDirect changes there.
    along_bend_line_->setChecked(live.m_blnPlaceTextAlongBendLine);
    box_only_->setChecked(live.m_blnBoundingBoxOnly);
    extend_lines_->setChecked(live.m_blnExtendBendLines);
    markers_->setChecked(v.m_blnBendLinesAsMarkers);
    marker_length_->setText(QString::fromStdString(services::ddx_double_to_text(v.m_dblMarkerLength)));
    circles_as_lines_->setChecked(v.m_blnCirclesAsLines);
    circle_lines_->setText(QString::fromStdString(services::ddx_int_to_text(v.m_intCircleLines)));
    bend_waist_->setChecked(v.m_blnBendWaist);
    reduction_->setText(QString::fromStdString(services::ddx_double_to_text(v.m_dblBendWaistReduction)));

    // Groups the drawing leaves out are greyed, their colour shown as black.
    auto enable_group = [&](int kind, bool on) {
        for (QWidget* w : {static_cast<QWidget*>(colours_[kind]), static_cast<QWidget*>(line_types_[kind]),
                           static_cast<QWidget*>(layers_[kind]), static_cast<QWidget*>(texts_[kind])})
            w->setEnabled(on);
        // The black is for display only: accept skips the groups greyed here, so their stored
        // colour survives.
        if (!on)
            colours_[kind]->setCurrentIndex(black_position);
    };
    // The conditions must match the skips in accept. The two contour groups have no include switch
    // here and stay enabled.
    enable_group(radius, live.m_blnIncludeRadiusLines);
    enable_group(bend_up, live.m_blnIncludeBendLines);
    enable_group(bend_down, live.m_blnIncludeBendLines);
    // Angle texts belong to bend lines, so both switches must be on; accept tests the same pair
    // before it stores these fields.
    const bool angles = live.m_blnIncludeBendAngles && live.m_blnIncludeBendLines;
    for (QWidget* w :
         {static_cast<QWidget*>(precision_), static_cast<QWidget*>(up_text_), static_cast<QWidget*>(down_text_),
          static_cast<QWidget*>(angle_colour_), static_cast<QWidget*>(angle_layer_),
          static_cast<QWidget*>(internal_angle_), static_cast<QWidget*>(along_bend_line_)})
        w->setEnabled(angles);
    if (!angles)
        angle_colour_->setCurrentIndex(black_position);
    // Both switches refer to the bounding box, and the second needs bend lines to extend as well.
    box_only_->setEnabled(live.m_blnIncludeBoundingBox);
    extend_lines_->setEnabled(live.m_blnIncludeBoundingBox && live.m_blnIncludeBendLines);
    // From here on edits count. The explicit Update does the greying and checking that the muted
    // signals did not.
    handlers_active_ = true;
    Update();
}

// Writes one switch to the live settings and to m_values together, so the copy the opener takes
// back after OK agrees with what the preview showed. The callback comes after both writes.
void CDialogLinesAndTextSettings::ToggleDirect(bool ExportDxfSettings::*member, bool checked)
{
    if (!handlers_active_)
        return;
    if (m_pLive != nullptr)
        m_pLive->*member = checked;
    m_values.*member = checked;
    if (on_live_change)
        on_live_change();
    Update();
}

// Has a side effect: a name that is too long or holds a forbidden character adds to one shared
// count, and each tenth such refusal shows the message for its own cause. An empty name is refused
// without counting. The count is not reset when the dialog is filled again.
bool CDialogLinesAndTextSettings::IsValidLayerName(const std::string& name)
{
    switch (judge_layer_name(name)) {
    case LayerNameVerdict::valid:
        return true;
    case LayerNameVerdict::empty:
        return false;
    case LayerNameVerdict::too_long:
        if (++layer_failures_ % layer_message_every == 0)
            services::message_box(ids_layer_name_too_long);
        return false;
    case LayerNameVerdict::invalid_character:
        if (++layer_failures_ % layer_message_every == 0)
            services::message_box(services::load_string(ids_invalid_layer_characters) +
                                  std::string(forbidden_layer_name_characters()));
        return false;
    }
    return false;
}

// Greyed groups are passed over, since their names are not stored. The loop stops at the first bad
// name, so one call counts at most one refusal.
bool CDialogLinesAndTextSettings::LayersPass()
{
    for (int kind : {outer_contour, inner_contour, bend_down, bend_up, radius})
        if (layers_[kind]->isEnabled() && !IsValidLayerName(line_edit_text(layers_[kind])))
            return false;
    return true;
}

// Works in two steps: first it sets which fields are enabled, then it checks only the enabled
// ones. The order matters, because a field greyed in the first step must not block OK in the
// second.
void CDialogLinesAndTextSettings::Update()
{
    if (!handlers_active_)
        return;
    const bool bend_lines = m_pLive == nullptr || m_pLive->m_blnIncludeBendLines;
    // A box can be checked yet greyed, for instance when the bounding box is left out; it then has
    // no effect.
    const bool extending = extend_lines_->isEnabled() && extend_lines_->isChecked();
    if (extending && markers_->isChecked()) {
        // Markers and extended bend lines exclude each other, and extension wins. Without the
        // blocker the toggled signal would run Update inside itself and could count one bad layer
        // name twice.
        const QSignalBlocker quiet(markers_);
        markers_->setChecked(false);
    }
    markers_->setEnabled(bend_lines && !extending);
    // Relies on the state of the markers box set just above.
    marker_length_->setEnabled(markers_->isEnabled() && markers_->isChecked());
    // With only the bounding box drawn, the circle and bend waist settings are greyed, but their
    // check marks stay.
    const bool box_only = box_only_->isEnabled() && box_only_->isChecked();
    circles_as_lines_->setEnabled(!box_only);
    circle_lines_->setEnabled(!box_only && circles_as_lines_->isChecked());
    bend_waist_->setEnabled(!box_only);
    reduction_->setEnabled(!box_only && bend_waist_->isChecked());

    // Runs first so that layer names are judged on each pass; the checks after it are skipped once
    // one has failed.
    bool ok = LayersPass();
    for (QLineEdit* edit : {up_text_, down_text_, angle_layer_})
        ok = ok && (!edit->isEnabled() || !edit->text().isEmpty());
    double number = 0;
    ok = ok && (!marker_length_->isEnabled() || positive_number(marker_length_, number));
    // The text must be a whole number before it is converted; 2 is refused and 3 is the smallest
    // accepted.
    ok = ok && (!circle_lines_->isEnabled() ||
                (services::is_integer_text(line_edit_text(circle_lines_)) &&
                 services::ddx_text_to_int(line_edit_text(circle_lines_)) >= fewest_lines_per_circle));
    ok = ok && (!reduction_->isEnabled() || positive_number(reduction_, number));
    // A text the presets file could not hold again is refused too.
    for (QLineEdit* edit : {up_text_, down_text_, texts_[0], texts_[1], texts_[2], texts_[3], texts_[4]})
        ok = ok && (!edit->isEnabled() || is_storable_setting_text(line_edit_text(edit)));
    // Comes last and only if all else passed, so a single Update never counts more than one
    // refused layer name.
    ok = ok && (!angle_layer_->isEnabled() || IsValidLayerName(line_edit_text(angle_layer_)));
    ok_->setEnabled(ok);
}

void CDialogLinesAndTextSettings::accept()
{
    // Checks what the fields hold now, so that storing does not rest on the button state left by
    // an earlier edit.
    Update();
    if (!ok_->isEnabled())
        return;
    ExportDxfSettings& v = m_values;
    bool& changed = m_blnChanged;
    // Stands in for the live settings when there are none, as in OnInitDialog.
    const ExportDxfSettings own = v;
    const ExportDxfSettings& live = m_pLive != nullptr ? *m_pLive : own;
    if (live.m_blnIncludeBendAngles && live.m_blnIncludeBendLines) {
        store_value(v.m_intBendAnglePrecision, precision_->currentIndex(), changed);
        store_value(v.m_strBendUpText, line_edit_text(up_text_), changed);
        store_value(v.m_strBendDownText, line_edit_text(down_text_), changed);
        store_value(v.m_intBendAngleColor, angle_colour_->currentIndex() + 1, changed);
        store_value(v.m_strBendAngleLayer, line_edit_text(angle_layer_), changed);
        store_value(v.m_blnInternalAngle, internal_angle_->isChecked(), changed);
    }
    for (int k = 0; k < line_kind_count; ++k) {
        // Skipped groups show black instead of their own colour; storing them would overwrite the
        // real value.
        if ((k == bend_up || k == bend_down) && !live.m_blnIncludeBendLines)
            continue;
        if (k == radius && !live.m_blnIncludeRadiusLines)
            continue;
        const LineMembers& g = line_groups[k];
        store_value(v.*g.colour, colours_[k]->currentIndex() + 1, changed);
        // A stored "hidden" comes back as "HIDDEN" and counts as a change, even if the user
        // touched nothing.
        store_value(v.*g.line_type, line_types_[k]->currentText().toUpper().toStdString(), changed);
        store_value(v.*g.layer, line_edit_text(layers_[k]), changed);
        store_value(v.*g.text, line_edit_text(texts_[k]), changed);
    }
    store_value(v.m_blnBendLinesAsMarkers, markers_->isChecked(), changed);
    store_value(v.m_blnCirclesAsLines, circles_as_lines_->isChecked(), changed);
    store_value(v.m_blnBendWaist, bend_waist_->isChecked(), changed);
    // A greyed number field was not checked by Update and may hold any text, so the former value
    // is kept.
    if (marker_length_->isEnabled())
        store_value(v.m_dblMarkerLength, services::ddx_text_to_double(line_edit_text(marker_length_)), changed);
    if (circle_lines_->isEnabled())
        store_value(v.m_intCircleLines, services::ddx_text_to_int(line_edit_text(circle_lines_)), changed);
    if (reduction_->isEnabled())
        store_value(v.m_dblBendWaistReduction, services::ddx_text_to_double(line_edit_text(reduction_)), changed);
    QDialog::accept();
}

// Cancel takes back what the direct switches did, so the opener's settings
// are exactly as before the dialog.
void CDialogLinesAndTextSettings::reject()
{
    if (m_pLive != nullptr) {
        // Compared before the values are put back, as afterwards there would be no difference left
        // to find.
        const bool moved =
            m_pLive->m_blnBoundingBoxOnly != opened_box_only_ || m_pLive->m_blnExtendBendLines != opened_extend_ ||
            m_pLive->m_blnPlaceTextAlongBendLine != opened_along_ || m_pLive->m_blnAlignTextWithLine != opened_align_;
        m_pLive->m_blnBoundingBoxOnly = opened_box_only_;
        m_pLive->m_blnExtendBendLines = opened_extend_;
        m_pLive->m_blnPlaceTextAlongBendLine = opened_along_;
        m_pLive->m_blnAlignTextWithLine = opened_align_;
        // The preview is told only if a switch really moved. m_values keeps its edits, so it may
        // be taken back only after Accepted.
        if (moved && on_live_change)
            on_live_change();
    }
    QDialog::reject();
}

}  // namespace dialogs
