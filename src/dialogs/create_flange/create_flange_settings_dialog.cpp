/*
 * Wraps the flange settings it inherits in a modeless Qt window: widgets write into the stored
 * values, and the stored values are written back into the widgets. An edit goes from the widget's
 * signal into a setter or read_choices and ends in update_controls, which works out what is
 * enabled and why Apply is off. Changes that replace several values at once pass through
 * members_to_controls first. The notifications_ flag mutes the handlers during that fill. Apply,
 * Undo and closing share the list of applied flanges and the in_use_ flag, which Show sets and
 * close_steps clears.
 */
#include "dialogs/create_flange/create_flange_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>

#include "model/history/event_qvl.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/neighbours/tool_manager_interface.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/flange_pictures/flange_pictures.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/shell/field_check_line.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

// A text that a spin arrow or a "t" box puts into a field through here is read back by
// typed_number, so the stored value is the one the formatted text gives, not the unformatted
// number.
QString number_text(double value, bool angle)
{
    return QString::fromStdString(COptionsHolder::FormatValue(value, angle, true));
}

// The typed text as a number; none for a text that is no number.
bool typed_number(const QLineEdit* edit, double& value)
{
    // The text test comes first and short-circuits the parse, so value is left alone when the text
    // is not accepted as a number. Callers start it at 0 and use it only on true.
    std::string text = edit->text().toStdString();
    return COptionsHolder::IsNumberText(text) && services::parse_double(text, value);
}

// The edit has no parent yet. The layout it is added to later hands it to that layout's widget,
// which then owns and deletes it; the other builders below rely on the same Qt rule.
QLineEdit* number_edit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// The order of the items matters: the combo's index is stored as the method number. In the align
// list "Distance" is third, so choosing it stores 2, which is align_distance.
QComboBox* choice(const char* name, std::initializer_list<const char*> items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    for (const char* item : items)
        combo->addItem(item);
    return combo;
}

// An edit with its spin arrows on one row.
QWidget* with_spin(QLineEdit* edit, SpinArrows* arrows)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // No margins and no spacing, so that the edit and its arrows read as one control in the grid
    // cell.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
    layout->addWidget(arrows);
    return row;
}

// The id is the number that gets stored and later looked up again, so it must match the meaning of
// the stored value: "From outside" has id 1 and stores origin type 1.
QRadioButton* radio(QButtonGroup* group, const char* name, const char* text, int id)
{
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

}  // namespace

CDialogCreateFlangeSettings::CDialogCreateFlangeSettings(FlangeApplier* tool, QWidget* parent)
    : QDialog(parent, Qt::Tool), tool_(tool)
{
    // Kept as a replaceable function instead of a direct call, so the question for a step can be
    // answered without opening a window; ask_step does nothing when it is empty.
    ask_step_ = [](QWidget* owner, const std::string& step) { return ask_value_text(owner, "Snap Value", step); };
    setWindowTitle("Create Flange Settings");
    setModal(false);
    build_controls();
    // The loading comes after the controls exist and before members_to_controls, which copies the
    // loaded values into them. With false the profile's values are read over the defaults.
    LoadSettings(false);
    const services::DialogPosition position = services::load_dialog_position(position_name);
    // Without a stored position the window is not moved, and its placement is left to Qt and the
    // window system.
    if (position.stored())
        move(position.x, position.y);
    members_to_controls();
    // Handlers act from here on. Had they run during the first fill, a half-filled dialog would
    // have been read back over the values just loaded.
    notifications_ = true;
    // The expanded state is not part of members_to_controls; it is applied here and in OnExpand,
    // so the two places must agree on the button's text.
    right_column_->setVisible(stored().m_blnIsExpanded);
    expand_->setText(stored().m_blnIsExpanded ? "<<" : ">>");
    update_controls();
}

// Builds the widgets first and connects them last. Adding the first item to a combo already
// changes its current index, and the handlers reach widgets in all the groups, so an earlier
// connection could meet controls that do not exist yet.
void CDialogCreateFlangeSettings::build_controls()
{
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);

    auto* bend = new QGroupBox("Bend");
    auto* bend_grid = new QGridLayout(bend);
    angle_ = number_edit("edit1000");
    flip_ = new QCheckBox("Flip");
    flip_->setObjectName("check1104");
    flip_->setIcon(flange_pictures::picture_pixmap(flange_pictures::flip_bend_button));
    inner_radius_ = new QLabel;
    inner_radius_->setObjectName("label1592");
    // The caption is itself a button: clicking it asks for the step that the arrows beside the
    // field use. Label and arrows must therefore name the same step member.
    bend_grid->addWidget(step_label("label1844", "Angle", &StoredFlangeSettings::m_dblBendAngleDegreesSnap), 0, 0);
    bend_grid->addWidget(
        with_spin(angle_, add_spin(angle_, "spin1845", &StoredFlangeSettings::m_dblBendAngleDegreesSnap,
                                   flange_spin::Bound::whole_turns, true)),
        0, 1);
    bend_grid->addWidget(flip_, 0, 2);
    bend_grid->addWidget(inner_radius_, 1, 0, 1, 3);
    left->addWidget(bend);

    auto* position = new QGroupBox("Position");
    auto* position_grid = new QGridLayout(position);
    position_method_ = choice("combo1570", {"Dist. & Width", "Width", "2 Distances"});
    // Both position fields share one step.
    distance1_label_ = step_label("label1847", "Distance 1", &StoredFlangeSettings::m_dblPositionDist1AndDist2Snap);
    distance2_label_ = step_label("label1849", "Distance 2", &StoredFlangeSettings::m_dblPositionDist1AndDist2Snap);
    distance1_ = number_edit("edit1002");
    distance2_ = number_edit("edit1003");
    position_flip_ = new QCheckBox("Swap");
    position_flip_->setObjectName("check1105");
    position_flip_->setIcon(flange_pictures::picture_pixmap(flange_pictures::flip_position_button));
    edge_length_ = new QLabel;
    edge_length_->setObjectName("label1812");
    position_grid->addWidget(new QLabel("Method"), 0, 0);
    position_grid->addWidget(position_method_, 0, 1);
    position_grid->addWidget(distance1_label_, 1, 0);
    position_grid->addWidget(
        with_spin(distance1_, add_spin(distance1_, "spin1848", &StoredFlangeSettings::m_dblPositionDist1AndDist2Snap,
                                       flange_spin::Bound::none, false)),
        1, 1);
    position_grid->addWidget(distance2_label_, 2, 0);
    position_grid->addWidget(
        with_spin(distance2_, add_spin(distance2_, "spin1850", &StoredFlangeSettings::m_dblPositionDist1AndDist2Snap,
                                       flange_spin::Bound::none, false)),
        2, 1);
    position_grid->addWidget(position_flip_, 2, 2);
    position_grid->addWidget(edge_length_, 3, 0, 1, 3);
    left->addWidget(position);

    auto* flange = new QGroupBox("Flange");
    auto* flange_grid = new QGridLayout(flange);
    // A button group is no widget and is not adopted by a layout, so it gets the dialog as its
    // parent to be deleted with it.
    origin_type_ = new QButtonGroup(this);
    target_type_ = new QButtonGroup(this);
    flange_picture_label_ = new QLabel;
    flange_picture_label_->setObjectName("picture1858");
    flange_grid->addWidget(flange_picture_label_, 0, 2, 2, 1);
    flange_grid->addWidget(radio(origin_type_, "radio1862", "From inside", 0), 0, 0);
    flange_grid->addWidget(radio(origin_type_, "radio1861", "From outside", 1), 0, 1);
    flange_grid->addWidget(radio(target_type_, "radio1860", "To inside", 0), 1, 0);
    flange_grid->addWidget(radio(target_type_, "radio1859", "To outside", 1), 1, 1);
    flange_method_ = choice("combo1851", {"Horizontal", "Vertical", "Along"});
    length_ = number_edit("edit1853");
    recommended_ = new QLabel;
    recommended_->setObjectName("label1856");
    user_origin_ = new QCheckBox("User def. origin");
    user_origin_->setObjectName("check1945");
    select_ = new QPushButton("Select");
    select_->setObjectName("check1944");
    // Checkable, so the button stays down while the origin is being chosen. read_choices takes its
    // state as the selecting flag, and Hide and OnDone release it.
    select_->setCheckable(true);
    flange_grid->addWidget(new QLabel("Method"), 2, 0);
    flange_grid->addWidget(flange_method_, 2, 1);
    flange_grid->addWidget(step_label("label1854", "Length", &StoredFlangeSettings::m_dblFlangeLengthSnap), 3, 0);
    flange_grid->addWidget(
        with_spin(length_, add_spin(length_, "spin1855", &StoredFlangeSettings::m_dblFlangeLengthSnap,
                                    flange_spin::Bound::none, false)),
        3, 1);
    flange_grid->addWidget(recommended_, 4, 0, 1, 2);
    flange_grid->addWidget(user_origin_, 5, 0);
    flange_grid->addWidget(select_, 5, 1);
    left->addWidget(flange);

    auto* align = new QGroupBox("Align");
    auto* align_grid = new QGridLayout(align);
    align_method_ = choice("combo1863", {"Outside", "Inside", "Distance", "Zero"});
    align_distance_ = number_edit("edit1001");
    align_picture_label_ = new QLabel;
    align_picture_label_->setObjectName("picture1866");
    align_grid->addWidget(align_picture_label_, 0, 2, 2, 1);
    align_grid->addWidget(new QLabel("Method"), 0, 0);
    align_grid->addWidget(align_method_, 0, 1);
    align_grid->addWidget(step_label("label1864", "Distance", &StoredFlangeSettings::m_dblAlignDistanceSnap), 1, 0);
    align_grid->addWidget(
        with_spin(align_distance_, add_spin(align_distance_, "spin1865", &StoredFlangeSettings::m_dblAlignDistanceSnap,
                                            flange_spin::Bound::not_negative, false)),
        1, 1);
    left->addWidget(align);

    auto* buttons = new QHBoxLayout;
    apply_ = new QPushButton("Apply");
    apply_->setObjectName("button1576");
    // Enter in a field presses Apply through QDialog's default button; while the button is
    // disabled, Enter does nothing.
    apply_->setDefault(true);
    undo_ = new QPushButton("Undo");
    undo_->setObjectName("button1885");
    undo_->setIcon(flange_pictures::picture_pixmap(flange_pictures::undo_button));
    done_ = new QPushButton("Done");
    done_->setObjectName("button1891");
    expand_ = new QPushButton(">>");
    expand_->setObjectName("button1033");
    for (QPushButton* b : {apply_, undo_, done_, expand_})
        buttons->addWidget(b);
    left->addLayout(buttons);
    select_edge_ = new QLabel("Select edge");
    select_edge_->setObjectName("label1892");
    left->addWidget(select_edge_);
    // Why Apply is greyed, under the buttons.
    field_check_ = new FieldCheckLine;
    left->addWidget(field_check_);

    // The relief and sketch groups sit in a widget of their own so that one setVisible call folds
    // them away together.
    right_column_ = new QWidget;
    auto* right = new QVBoxLayout(right_column_);
    columns->addWidget(right_column_);
    auto* relief = new QGroupBox("Relief");
    auto* relief_grid = new QGridLayout(relief);
    relief_method_ = choice("combo1867", {"Circular", "Rectangular", "None"});
    gap_ = number_edit("edit1869");
    depth_ = number_edit("edit1870");
    gap_follows_ = new QCheckBox("t");
    gap_follows_->setObjectName("check1874");
    depth_follows_ = new QCheckBox("t");
    depth_follows_->setObjectName("check1875");
    relief_picture_label_ = new QLabel;
    relief_picture_label_->setObjectName("picture1876");
    relief_grid->addWidget(relief_picture_label_, 0, 3, 3, 1);
    relief_grid->addWidget(new QLabel("Method"), 0, 0);
    relief_grid->addWidget(relief_method_, 0, 1);
    relief_grid->addWidget(step_label("label1871", "Gap", &StoredFlangeSettings::m_dblReliefGapSnap), 1, 0);
    relief_grid->addWidget(with_spin(gap_, add_spin(gap_, "spin1873", &StoredFlangeSettings::m_dblReliefGapSnap,
                                                    flange_spin::Bound::not_negative, false)),
                           1, 1);
    relief_grid->addWidget(gap_follows_, 1, 2);
    relief_grid->addWidget(step_label("label1872", "Depth", &StoredFlangeSettings::m_dblReliefDepthSnap), 2, 0);
    relief_grid->addWidget(with_spin(depth_, add_spin(depth_, "spin1877", &StoredFlangeSettings::m_dblReliefDepthSnap,
                                                      flange_spin::Bound::not_negative, false)),
                           2, 1);
    relief_grid->addWidget(depth_follows_, 2, 2);
    right->addWidget(relief);
    auto* sketch = new QGroupBox("Sketch");
    auto* sketch_grid = new QGridLayout(sketch);
    sketch_type_ = new QButtonGroup(this);
    sketch_origin_ = new QButtonGroup(this);
    sketch_grid->addWidget(radio(sketch_type_, "radio1878", "Rectangle", 0), 0, 0);
    sketch_grid->addWidget(radio(sketch_type_, "radio1879", "Freeform", 1), 0, 1);
    // The three origins the radios choose between are marked on the sketch.
    auto* origins_picture = new QLabel;
    origins_picture->setObjectName("picture1934");
    origins_picture->setPixmap(flange_pictures::picture_pixmap(flange_pictures::sketch_origins));
    sketch_grid->addWidget(origins_picture, 5, 0, 1, 3);
    sketch_grid->addWidget(radio(sketch_origin_, "radio1931", "End", 0), 1, 0);
    sketch_grid->addWidget(radio(sketch_origin_, "radio1932", "Middle", 1), 1, 1);
    sketch_grid->addWidget(radio(sketch_origin_, "radio1933", "Start", 2), 1, 2);
    auto_attach_ = new QCheckBox("Auto Attach To Bend");
    auto_attach_->setObjectName("check1941");
    offset_line_ = new QCheckBox("Create Offset Line");
    offset_line_->setObjectName("check1942");
    sketch_grid->addWidget(new QLabel("Freeform Options"), 2, 0, 1, 3);
    sketch_grid->addWidget(auto_attach_, 3, 0, 1, 3);
    sketch_grid->addWidget(offset_line_, 4, 0, 1, 3);
    right->addWidget(sketch);

    // Connects to textChanged, not textEdited, because the signal must also come for texts set by
    // code: that is how a spin step or a thickness filled in by a "t" box reaches the stored
    // value.
    const auto edited = [this](QLineEdit* edit, void (CDialogCreateFlangeSettings::*store)(double)) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, store] { on_number_edited(edit, store); });
    };
    edited(angle_, &CDialogCreateFlangeSettings::store_angle);
    edited(distance1_, &CDialogCreateFlangeSettings::store_distance1);
    edited(distance2_, &CDialogCreateFlangeSettings::store_distance2);
    edited(length_, &CDialogCreateFlangeSettings::store_length);
    edited(align_distance_, &CDialogCreateFlangeSettings::store_align_distance);
    edited(gap_, &CDialogCreateFlangeSettings::store_gap);
    edited(depth_, &CDialogCreateFlangeSettings::store_depth);
    connect(position_method_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!notifications_)
            return;
        // The setter loads the new method's own two values, so both distance fields have to be
        // rewritten before the enabled states are worked out.
        set_position_method(index);
        members_to_controls();
        update_controls();
    });
    connect(flange_method_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!notifications_)
            return;
        // The setter keeps the present length under the old method before it takes the new one's.
        // It must therefore run while the old method is still stored, and read_choices leaves the
        // flange method out for that reason.
        set_flange_method(index);
        members_to_controls();
        update_controls();
    });
    const auto relief_check = [this](int) {
        if (!notifications_)
            return;
        read_choices();
        update_controls();
        // Both combos share this check, since either can complete the refused pair. On an edge
        // that needs a relief, "None" with "Zero" stays quiet, but a later change from "Zero" to
        // "Outside" brings the message.
        if (is_relief_required() && GetReliefMethod() == relief_none && GetAlignMethod() != align_zero)
            services::message_box(services::load_string(relief_none_refused_string));
    };
    connect(align_method_, &QComboBox::currentIndexChanged, this, relief_check);
    connect(relief_method_, &QComboBox::currentIndexChanged, this, relief_check);
    // The casts give the mixed check boxes and the push button one common type; a braced list of
    // different pointer types could not be looped over.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(flip_), static_cast<QAbstractButton*>(position_flip_),
                               static_cast<QAbstractButton*>(auto_attach_), static_cast<QAbstractButton*>(offset_line_),
                               static_cast<QAbstractButton*>(select_)})
        connect(b, &QAbstractButton::toggled, this, [this] {
            if (!notifications_)
                return;
            read_choices();
            update_controls();
        });
    // idClicked comes from a click and not from setChecked, so the radios that members_to_controls
    // sets do not lead back here.
    for (QButtonGroup* g : {origin_type_, target_type_, sketch_type_, sketch_origin_})
        connect(g, &QButtonGroup::idClicked, this, [this] {
            if (!notifications_)
                return;
            read_choices();
            if (GetFlangeMethod() == along)
                stored().m_intFlangeTargetType = stored().m_intFlangeOriginType;
            // Needed because "Along" may just have changed the target type as well: a click on
            // "From outside" stores 1 for both, and the "To outside" radio has to follow.
            members_to_controls();
            update_controls();
        });
    const auto follows = [this](QCheckBox* check, QLineEdit* edit) {
        connect(check, &QCheckBox::toggled, this, [this, check, edit](bool on) {
            if (!notifications_)
                return;
            read_choices();
            // The thickness is known only with an edge picked; without one the old text stays. The
            // flag has been stored by now, so the update set off by this setText already sees the
            // field as following the thickness.
            if (on && GetEdge() != nullptr)
                edit->setText(number_text(GetThickness(), false));
            update_controls();
            (void)check;
        });
    };
    follows(gap_follows_, gap_);
    follows(depth_follows_, depth_);
    connect(user_origin_, &QCheckBox::toggled, this, [this](bool on) {
        if (!notifications_)
            return;
        // Has its own handler because the flat length is kept separately for the default and the
        // user-defined origin: the switch changes the length too, and the field must show it.
        set_user_origin(on);
        members_to_controls();
        update_controls();
    });
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(undo_, &QPushButton::clicked, this, [this] { OnUndo(); });
    connect(done_, &QPushButton::clicked, this, [this] { OnDone(); });
    connect(expand_, &QPushButton::clicked, this, [this] { OnExpand(); });
}

// A text that is no number is not stored, so the member keeps its last good value: "abc" pasted
// over 90 leaves 90. The update still runs, and typed_refusal then turns Apply off because of the
// text itself.
void CDialogCreateFlangeSettings::on_number_edited(QLineEdit* edit, void (CDialogCreateFlangeSettings::*store)(double))
{
    if (!notifications_)
        return;
    if (double value = 0.0; typed_number(edit, value))
        (this->*store)(value);
    update_controls();
}

// Copies the check boxes, radios and the align and relief combos into the members in one go. The
// position method, flange method and user origin are left out, as their setters also exchange the
// values that belong to them. The typed numbers arrive through on_number_edited.
void CDialogCreateFlangeSettings::read_choices()
{
    StoredFlangeSettings& s = stored();
    s.m_blnFlipBendAngle = flip_->isChecked();
    s.m_blnPositionFlip = position_flip_->isChecked();
    // checkedId is -1 while no radio of the group is checked. The stored type is then kept, so
    // that -1 never reaches the settings; the two sketch groups below fall back to their defaults
    // 0 and 1 instead.
    s.m_intFlangeOriginType = origin_type_->checkedId() < 0 ? s.m_intFlangeOriginType : origin_type_->checkedId();
    s.m_intFlangeTargetType = target_type_->checkedId() < 0 ? s.m_intFlangeTargetType : target_type_->checkedId();
    s.m_intFlangeAlignMethod = align_method_->currentIndex();
    s.m_intReliefMethod = relief_method_->currentIndex();
    s.m_blnSetDefaultReliefGap = gap_follows_->isChecked();
    s.m_blnSetDefaultReliefDepth = depth_follows_->isChecked();
    s.m_intSketchRectangle = sketch_type_->checkedId() < 0 ? 0 : sketch_type_->checkedId();
    s.m_intRadioSketchOrigin = sketch_origin_->checkedId() < 0 ? 1 : sketch_origin_->checkedId();
    s.m_blnFreeformAutoAttachToBend = auto_attach_->isChecked();
    s.m_blnFreeformCreateOffsetLine = offset_line_->isChecked();
    set_select_origin(select_->isChecked());
}

// Writes the members into the widgets with the handlers muted. Otherwise the first setText would
// store its formatted text, and the first toggled box would make read_choices copy the not yet
// filled widgets over the members. Enabled states are not touched, so callers follow with
// update_controls.
void CDialogCreateFlangeSettings::members_to_controls()
{
    // The earlier state is restored at the end instead of plain true, so the constructor's first
    // fill does not switch the handlers on early.
    const bool was = notifications_;
    notifications_ = false;
    const StoredFlangeSettings& s = stored();
    angle_->setText(number_text(s.m_dblBendAngleDegrees, true));
    flip_->setChecked(s.m_blnFlipBendAngle);
    position_method_->setCurrentIndex(s.m_intPositionMethod);
    distance1_->setText(number_text(distance1(), false));
    distance2_->setText(number_text(distance2(), false));
    position_flip_->setChecked(s.m_blnPositionFlip);
    flange_method_->setCurrentIndex(s.m_intFlangeMethod);
    // button returns null for a number that has no radio; the group then keeps the radio it has.
    if (QAbstractButton* b = origin_type_->button(s.m_intFlangeOriginType))
        b->setChecked(true);
    if (QAbstractButton* b = target_type_->button(s.m_intFlangeTargetType))
        b->setChecked(true);
    length_->setText(number_text(GetFlatLength(), false));
    user_origin_->setChecked(IsUserOrigin());
    select_->setChecked(IsSelectingOrigin());
    align_method_->setCurrentIndex(s.m_intFlangeAlignMethod);
    align_distance_->setText(number_text(s.m_dblAlignDistance, false));
    relief_method_->setCurrentIndex(s.m_intReliefMethod);
    gap_->setText(number_text(s.m_dblReliefGap, false));
    depth_->setText(number_text(s.m_dblReliefDepth, false));
    gap_follows_->setChecked(s.m_blnSetDefaultReliefGap);
    depth_follows_->setChecked(s.m_blnSetDefaultReliefDepth);
    if (QAbstractButton* b = sketch_type_->button(s.m_intSketchRectangle))
        b->setChecked(true);
    if (QAbstractButton* b = sketch_origin_->button(s.m_intRadioSketchOrigin))
        b->setChecked(true);
    auto_attach_->setChecked(s.m_blnFreeformAutoAttachToBend);
    offset_line_->setChecked(s.m_blnFreeformCreateOffsetLine);
    notifications_ = was;
}

// Judges the texts, not the members: after a text that is no number the member still holds the
// last good value, and validate alone would let Apply build with a number the user no longer sees.
std::optional<FieldRefusal> CDialogCreateFlangeSettings::typed_refusal() const
{
    // In the dialog's order; a field's own range where it has one, the
    // rest judged by the settings once the value is taken.
    const NumberRule angle_range = NumberRule::between(0.0, 360.0);
    // The angle alone has a range here: 400 is refused by its rule, while a distance of 400 passes
    // and is left to validate.
    const std::pair<const QLineEdit*, NumberRule> fields[] = {
        {angle_, angle_range},        {distance1_, NumberRule::any()},      {distance2_, NumberRule::any()},
        {length_, NumberRule::any()}, {align_distance_, NumberRule::any()}, {gap_, NumberRule::any()},
        {depth_, NumberRule::any()}};
    for (const auto& [edit, rule] : fields) {
        // A disabled field cannot hold Apply back, whatever its text, for example the second
        // distance under "Width". The answer therefore depends on update_controls having set the
        // enabled states first.
        if (!edit->isEnabled())
            continue;
        FieldReading reading = read_field(field_label(edit), edit->text().toStdString(), rule);
        if (reading.refusal)
            return reading.refusal;
    }
    return std::nullopt;
}

// Gives the name used in a refusal. The two distances take theirs from the caption, which changes
// with the position method: under "Dist. & Width" the second field is called "Width". "Depth" is
// the fallback, so a field added to typed_refusal needs its own test here.
std::string CDialogCreateFlangeSettings::field_label(const QLineEdit* edit) const
{
    if (edit == angle_)
        return "Angle";
    if (edit == distance1_)
        return distance1_label_->text().toStdString();
    if (edit == distance2_)
        return distance2_label_->text().toStdString();
    if (edit == length_)
        return "Length";
    if (edit == align_distance_)
        return "Align Distance";
    if (edit == gap_)
        return "Gap";
    return "Depth";
}

std::optional<FieldRefusal> CDialogCreateFlangeSettings::apply_refusal() const
{
    // The texts come first because validate sees only the members; with an unreadable text in a
    // field its reason would concern the older number.
    if (std::optional<FieldRefusal> typed = typed_refusal())
        return typed;
    return validate().refusal;
}

bool CDialogCreateFlangeSettings::IsApplyEnabled() const
{
    // The call names the base class on purpose, since an unqualified one would call this override
    // again without end. The override also adds the typed texts to the answer the flange tool
    // gets.
    return CreateFlangeSettings::IsApplyEnabled() && !typed_refusal();
}

bool CDialogCreateFlangeSettings::is_undo_enabled() const
{
    history_manager* history = get_active_history_manager();
    // The empty test must come first, as back() on an empty list is undefined. The flange counts
    // as undoable when the history's last step is the very object noted at Apply, compared by
    // pointer.
    return !applied_.empty() && history != nullptr &&
           static_cast<event_qvl*>(history->get_LastDeltaState()) == applied_.back();
}

// Derives the state of the controls from the members, so it runs after a setter, read_choices or a
// base call has changed them. The order inside matters: fields are enabled or disabled first, then
// Apply and its reason are worked out from them, then the arrows follow their fields.
void CDialogCreateFlangeSettings::update_controls()
{
    const StoredFlangeSettings& s = stored();
    const bool has_edge = GetEdge() != nullptr;
    const bool width_only_method = s.m_intPositionMethod == width_only;
    position_flip_->setEnabled(!width_only_method);
    distance2_->setEnabled(!width_only_method);
    distance2_label_->setEnabled(!width_only_method);
    // One row per position method, in the combo's order: method 0 shows "Distance" and "Width",
    // method 1 only "Width". The method indexes the table unchecked and must be 0 to 2.
    const char* labels[3][2] = {{"Distance", "Width"}, {"Width", ""}, {"Distance 1", "Distance 2"}};
    distance1_label_->setText(labels[s.m_intPositionMethod][0]);
    distance2_label_->setText(labels[s.m_intPositionMethod][1]);
    align_distance_->setEnabled(s.m_intFlangeAlignMethod == align_distance);
    align_method_->setEnabled(!is_edge_on_bend());
    // With "Zero" alignment the whole relief choice is closed; otherwise the sizes are open unless
    // the method is "None". Each size can be typed only while its "t" box is off.
    const bool relief_open = s.m_intFlangeAlignMethod != align_zero;
    relief_method_->setEnabled(relief_open);
    const bool relief_sizes = relief_open && s.m_intReliefMethod != relief_none;
    gap_->setEnabled(relief_sizes && !s.m_blnSetDefaultReliefGap);
    depth_->setEnabled(relief_sizes && !s.m_blnSetDefaultReliefDepth);
    // Without an edge there is no thickness to follow, so a ticked box may be cleared but not
    // ticked again until an edge is picked.
    gap_follows_->setEnabled(relief_sizes && (has_edge || s.m_blnSetDefaultReliefGap));
    depth_follows_->setEnabled(relief_sizes && (has_edge || s.m_blnSetDefaultReliefDepth));
    const bool freeform = s.m_intSketchRectangle == 1;
    auto_attach_->setEnabled(freeform);
    offset_line_->setEnabled(freeform);
    // When the angle does not suit the flange method, for example 90 degrees with "Horizontal",
    // the origin, target and length controls close. The angle and the method stay open, so either
    // can be changed to fit.
    const bool fits = angle_fits_method();
    for (QAbstractButton* b : origin_type_->buttons())
        b->setEnabled(fits && !IsUserOrigin());
    for (QAbstractButton* b : target_type_->buttons())
        b->setEnabled(fits && (IsUserOrigin() || s.m_intFlangeMethod != along));
    user_origin_->setEnabled(fits);
    select_->setEnabled(fits && IsUserOrigin() && has_edge);
    length_->setEnabled(fits);
    // Stands after the setEnabled calls above because the typed texts are checked for enabled
    // fields only; asked earlier, it would judge by the previous method's fields.
    apply_->setEnabled(IsApplyEnabled());
    field_check_->show_refusal(apply_refusal());
    undo_->setEnabled(is_undo_enabled());
    // A spin steps only a number in an enabled field; the depth's also
    // while the depth is refused, so it can be stepped back into range.
    const bool depth_refused = !validate().depth;
    for (const Spin& spin : spins_) {
        double value = 0.0;
        const bool number = typed_number(spin.edit, value);
        spin.arrows->setEnabled(spin.edit->isEnabled() && (number || (spin.edit == depth_ && depth_refused)));
    }
    update_pictures();
    select_edge_->setVisible(!has_edge);
    // The measured values are shown with an edge only and blanked without one, so the numbers of a
    // forgotten edge do not linger.
    edge_length_->setText(has_edge ? "Edge length = " + number_text(GetEdgeLength(), false) : QString());
    inner_radius_->setText(has_edge ? "Inner radius = " + number_text(GetInnerRadius(), false) : QString());
    const std::optional<double> recommended = GetRecommendedMinimum();
    recommended_->setText(recommended ? "Rec. min = " + number_text(*recommended, false) : QString());
}

// ---- spins, steps and pictures ----------------------------------------------------------------

SpinArrows* CDialogCreateFlangeSettings::add_spin(QLineEdit* edit, const char* name, double StoredFlangeSettings::*step,
                                                  flange_spin::Bound bound, bool angle)
{
    auto* arrows = new SpinArrows;
    arrows->setObjectName(name);
    // The edit's change handler takes the new text over, as if typed.
    arrows->on_step = [this, edit, step, bound, angle](int direction) {
        // Steps from the text in the field rather than from the stored member, so it starts from
        // the number the user sees.
        double value = 0.0;
        if (!typed_number(edit, value))
            return;
        // The step is read through the member pointer at each click, so a step changed in ask_step
        // counts from the next click. When stepped gives no value the field stays as it is.
        if (const std::optional<double> next = flange_spin::stepped(value, stored().*step, direction, bound))
            edit->setText(number_text(*next, angle));
    };
    // Registers the pair so that update_controls can switch the arrows together with their field.
    spins_.push_back({arrows, edit});
    return arrows;
}

// Makes a caption that can be clicked: a flat button looks like plain text. Which step it asks for
// is fixed by the member pointer.
QPushButton* CDialogCreateFlangeSettings::step_label(const char* name, const char* text,
                                                     double StoredFlangeSettings::*step)
{
    auto* label = new QPushButton(text);
    label->setObjectName(name);
    label->setFlat(true);
    connect(label, &QPushButton::clicked, this, [this, step] { ask_step(step); });
    return label;
}

// Asks for a new step and keeps the old one, without a message, when there is no answer or it is
// not usable: "0", "-1" and "abc" all change nothing. No update follows, since no control shows
// the step.
void CDialogCreateFlangeSettings::ask_step(double StoredFlangeSettings::*step)
{
    if (!ask_step_)
        return;
    std::optional<std::string> typed = ask_step_(this, services::format_number(stored().*step, 8, true));
    double value = 0.0;
    // A step of nothing or less would leave the field where it is.
    if (typed && !typed->empty() && COptionsHolder::IsNumberText(*typed) && services::parse_double(*typed, value) &&
        std::isfinite(value) && value > 0.0 && value >= 1e-8)
        stored().*step = value;
}

// Chooses the pictures from the members and not from the widgets, so the members must be current
// when it is called. The chosen pictures are kept beside the pixmaps.
void CDialogCreateFlangeSettings::update_pictures()
{
    const StoredFlangeSettings& s = stored();
    flange_picture_ =
        flange_spin::flange_picture(s.m_intFlangeMethod, s.m_intFlangeOriginType, s.m_intFlangeTargetType);
    align_picture_ = flange_spin::align_picture(s.m_intFlangeAlignMethod);
    relief_picture_ = flange_spin::relief_picture(s.m_intReliefMethod);
    flange_picture_label_->setPixmap(flange_pictures::picture_pixmap(flange_picture_));
    align_picture_label_->setPixmap(flange_pictures::picture_pixmap(align_picture_));
    relief_picture_label_->setPixmap(flange_pictures::picture_pixmap(relief_picture_));
}

// ---- the window ---------------------------------------------------------------------------

void CDialogCreateFlangeSettings::Show()
{
    // Each showing starts with an empty list, so Undo reaches only flanges applied since then.
    applied_.clear();
    in_use_ = true;
    show();
    update_controls();
}

void CDialogCreateFlangeSettings::Hide()
{
    // Releasing the button goes through its toggled handler, which ends the choosing of an origin
    // in the settings as well.
    select_->setChecked(false);
    // The closing steps run once per showing; when they have already run, only the window is
    // hidden.
    if (in_use_)
        close_steps();
    hide();
}

void CDialogCreateFlangeSettings::close_steps()
{
    // Shared by Hide, OnDone and the window's close button. Forgetting the edge and the applied
    // flanges comes before the tool is ended.
    ClearEdge();
    applied_.clear();
    // Cleared before the tool is ended below, because ending the tool can hide this dialog again;
    // that nested Hide then skips these steps instead of repeating them.
    in_use_ = false;
    // Closing the dialog ends the flange tool it serves.
    constexpr int flange_tool_kind = 1;
    // The tool is ended only if the flange tool is still the active one; otherwise the dialog's
    // closing would put an end to a different tool.
    if (IQVLToolManager* tools = services::get_active_tool_manager();
        tools != nullptr && tools->get_ActiveToolKind() == flange_tool_kind)
        tools->ActivateTool(0, true);
    services::save_dialog_position(position_name, {x(), y()});
}

void CDialogCreateFlangeSettings::closeEvent(QCloseEvent* event)
{
    // Runs before the base class, whose closeEvent calls reject on a visible dialog and so reaches
    // OnDone; by then in_use_ is false and the steps are not repeated.
    if (in_use_)
        close_steps();
    QDialog::closeEvent(event);
}

// Escape arrives here. Plain QDialog::reject would hide the window but leave the flange tool
// running and the edge picked.
void CDialogCreateFlangeSettings::reject() { OnDone(); }

// The base class may change more than the edge, such as the align method, so all widgets are
// rewritten. A text that was not accepted as a number is replaced by the stored value at the same
// time.
void CDialogCreateFlangeSettings::SetEdge(EDGE* edge)
{
    CreateFlangeSettings::SetEdge(edge);
    members_to_controls();
    update_controls();
}

// As with SetEdge, the settings take the origin first and the widgets are then filled from them.
void CDialogCreateFlangeSettings::SetUserOrigin(ENTITY* origin, const SPAposition& position, const SPAposition& offsets,
                                                bool recompute)
{
    CreateFlangeSettings::SetUserOrigin(origin, position, offsets, recompute);
    members_to_controls();
    update_controls();
}

void CDialogCreateFlangeSettings::ShowOriginOffsets(const SPAposition& offsets)
{
    // The fields are not rewritten here, so a text being typed survives the cursor's moves; the
    // enabled states, the refusal and the labels are refreshed.
    CreateFlangeSettings::ShowOriginOffsets(offsets);
    update_controls();
}

// ---- the buttons -------------------------------------------------------------------------------

void CDialogCreateFlangeSettings::OnApply()
{
    // Worked out anew at the click instead of trusting the button's state, which dates from the
    // last update. Without a tool there is nothing to build with.
    if (tool_ == nullptr || !IsApplyEnabled())
        return;
    if (tool_->ApplyFlange()) {
        // Noted straight after the build, while the flange's step is still the last one on the
        // history; is_undo_enabled later compares against this object.
        if (history_manager* history = get_active_history_manager())
            applied_.push_back(history->get_LastDeltaState());
        // The length typed is kept for the next flange: stored while the
        // edge still makes Apply possible, as storing asks.
        StoreFlatLength();
        ClearEdge();
        SaveSettings();
    }
    // Done after a failed build too: the user origin is dropped, while the edge and the list of
    // applied flanges stay as they were.
    set_user_origin(false);
    members_to_controls();
    update_controls();
}

// Takes back only the last flange this dialog applied, and only while it
// is the last step on the history: another step after it (an edit of
// something else) would otherwise be taken back in its place.
void CDialogCreateFlangeSettings::OnUndo()
{
    if (!is_undo_enabled())
        return;
    history_manager* history = get_active_history_manager();
    if (history == nullptr)
        return;
    // The history's undo ends the active tool, which hides this dialog and
    // forgets its flanges: the earlier ones are kept aside and the flange
    // tool goes on, so that Undo can take them back one after another.
    std::vector<event_qvl*> earlier(applied_.begin(), applied_.end() - 1);
    // If the history could not undo, the list is not replaced and the tool is not switched; only
    // the controls are refreshed.
    if (!history->undo_last_group()) {
        update_controls();
        return;
    }
    constexpr int flange_tool_kind = 1;
    if (IQVLToolManager* tools = services::get_active_tool_manager();
        tools != nullptr && tools->get_ActiveToolKind() != flange_tool_kind)
        tools->ActivateTool(flange_tool_kind, true);
    // Put back last, because both the closing steps and Show empty the list. With flanges A and B
    // applied, B is taken back and A alone remains, so Undo is open again once A's step is the
    // last on the history.
    applied_ = std::move(earlier);
    update_controls();
}

// Like Hide, but it also returns to the default origin and refills the widgets, so the next
// showing does not begin with a user origin ticked.
void CDialogCreateFlangeSettings::OnDone()
{
    select_->setChecked(false);
    if (in_use_)
        close_steps();
    set_user_origin(false);
    members_to_controls();
    hide();
}

void CDialogCreateFlangeSettings::OnExpand()
{
    StoredFlangeSettings& s = stored();
    s.m_blnIsExpanded = !s.m_blnIsExpanded;
    right_column_->setVisible(s.m_blnIsExpanded);
    expand_->setText(s.m_blnIsExpanded ? "<<" : ">>");
    // Qt does not shrink a window when part of it is hidden; without this, folding the right
    // column would leave its space empty.
    adjustSize();
}

// The caller owns the dialog. The dialog keeps a plain pointer to the tool and calls it in
// OnApply, so the tool has to live as long as the dialog is used.
std::unique_ptr<FlangeSettingsSource> FlangeSettingsDialogsOfWindows::make(FlangeApplier& tool)
{
    return std::make_unique<CDialogCreateFlangeSettings>(&tool);
}

}  // namespace dialogs
