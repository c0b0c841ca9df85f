/*
 * Edits one flange offset line through a set of member values that stand between the controls and
 * the model. SetLine copies the line's parameters into those members and into a second, opening
 * set, then fills the controls. A handler for method, side or origin updates its member, sets
 * dirty_, calls Apply(false) to write the line and regenerate the part, and ends with
 * UpdateControls. A typed length only waits in length_ until the next Apply(false). Cancelling
 * runs Apply(true), which writes the opening set back.
 */
#include "dialogs/flange/dialog_edit_offset_line_bend.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/flange_pictures/flange_pictures.h"
#include "dialogs/shell/dialog_value.h"
#include "dialogs/shell/number_field.h"
#include "dialogs/shell/window_position.h"
#include "features/flange_bend_feature.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"
#include "sketch/offset_line_bend_xy.h"
#include "sketch/sketch_plane.h"

namespace dialogs {

namespace {

// OnInitDialog reads the spin step under this section and value, and accept writes it there, so
// both must keep using the same pair.
constexpr std::string_view snap_section = "DialogEditOffsetLineBendXY";
constexpr std::string_view snap_value = "m_dblFlangeLengthSnap";
constexpr std::string_view flange_position_name = "EditOffsetLineBend";
constexpr int distance_parameter = 0;

// Compares without wrapping round the circle: 360 is not near 0, which is why the vertical test
// below names both.
bool near_angle(double angle, double target) { return std::fabs(angle - target) < 1e-8; }

// The measuring picture by method and the two sides.
int picture_of(int method, int first_side, int second_side)
{
    // Rows are methods; the column is 2 for a set first side plus 1 for a set second side. Method
    // 1 with first side 1 and second side 0 gives column 2, bitmap 382. In the last row the second
    // side makes no difference.
    static constexpr int bitmaps[3][4] = {{376, 377, 378, 379}, {380, 381, 382, 373}, {374, 374, 375, 375}};
    // Keeps a method outside the three rows from reading past the table; such a method gets bitmap
    // 0.
    if (method < 0 || method > 2)
        return 0;
    return bitmaps[method][(first_side != 0 ? 2 : 0) + (second_side != 0 ? 1 : 0)];
}

std::string length_text(double value) { return COptionsHolder::FormatValue(value, false, true); }

}  // namespace

bool flange_method_applies(int method, double bend_angle_degrees)
{
    if (method == offset_line_bend_xy::horizontal)
        return !near_angle(bend_angle_degrees, 90.0) && !near_angle(bend_angle_degrees, 270.0);
    if (method == offset_line_bend_xy::vertical)
        return !near_angle(bend_angle_degrees, 0.0) && !near_angle(bend_angle_degrees, 180.0) &&
               !near_angle(bend_angle_degrees, 360.0);
    // An index that is none of the three methods ends here as false, so an empty selection of -1
    // is refused like an unsuitable method.
    return method == offset_line_bend_xy::along;
}

CDialogEditOffsetLineBend::CDialogEditOffsetLineBend(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Edit Flange");
    setWindowIcon(QApplication::windowIcon());
    ask_step_ = [](QWidget* owner, const std::string& step) { return ask_value_text(owner, "Snap Value", step); };
    auto* layout = new QGridLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName("picture");
    layout->addWidget(picture_, 0, 0, 1, 4);
    const char* first_names[2] = {"first_side_0", "first_side_1"};
    const char* second_names[2] = {"second_side_0", "second_side_1"};
    // Each pair needs its own group: radio buttons under one parent are otherwise exclusive
    // together, and choosing a second side would clear the first. The ids match the side values 0
    // and 1.
    auto* first_group = new QButtonGroup(this);
    auto* second_group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        first_pair_[i] = new QRadioButton(this);
        first_pair_[i]->setObjectName(first_names[i]);
        first_group->addButton(first_pair_[i], i);
        second_pair_[i] = new QRadioButton(this);
        second_pair_[i]->setObjectName(second_names[i]);
        second_group->addButton(second_pair_[i], i);
        layout->addWidget(first_pair_[i], 1, i);
        layout->addWidget(second_pair_[i], 1, 2 + i);
        // clicked comes only from the user, not from setChecked, so LoadControls and the handlers
        // can set these buttons without starting another Apply.
        connect(first_pair_[i], &QRadioButton::clicked, this, [this] { OnFirstSide(); });
        connect(second_pair_[i], &QRadioButton::clicked, this, [this] { OnSecondSide(); });
    }
    user_origin_ = new QCheckBox("User def. origin", this);
    user_origin_->setObjectName("user_origin");
    layout->addWidget(user_origin_, 2, 0, 1, 4);
    layout->addWidget(new QLabel("Method", this), 3, 0);
    method_list_ = new QComboBox(this);
    method_list_->setObjectName("method");
    method_list_->addItems({"Horizontal", "Vertical", "Along"});
    layout->addWidget(method_list_, 3, 1, 1, 3);
    length_label_ = new QPushButton("Length", this);
    length_label_->setObjectName("length_label");
    length_label_->setFlat(true);
    length_edit_ = new QLineEdit(this);
    length_edit_->setObjectName("length");
    spin_ = new SpinArrows(this);
    spin_->setObjectName("length_spin");
    // The sign is turned because OnSpin raises the length for a negative delta: direction 1
    // arrives as -1 and adds one step.
    spin_->on_step = [this](int direction) { OnSpin(-direction); };
    layout->addWidget(length_label_, 4, 0);
    layout->addWidget(length_edit_, 4, 1, 1, 2);
    layout->addWidget(spin_, 4, 3);
    minimum_ = new QLabel("Min", this);
    minimum_->setObjectName("minimum");
    minimum_->setEnabled(false);
    recommended_ = new QLabel("Rec. min", this);
    recommended_->setObjectName("recommended_minimum");
    layout->addWidget(minimum_, 5, 0, 1, 2);
    layout->addWidget(recommended_, 5, 2, 1, 2);
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("apply");
    done_ = new QPushButton("Done", this);
    done_->setObjectName("done");
    done_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    layout->addWidget(apply_, 6, 1);
    layout->addWidget(done_, 6, 2);
    layout->addWidget(cancel, 6, 3);

    connect(user_origin_, &QCheckBox::clicked, this, [this] { OnUserOrigin(); });
    // activated reports only the user's choice, so OnMethodChanged can put the list back with
    // setCurrentIndex without calling itself again.
    connect(method_list_, &QComboBox::activated, this, [this](int index) { OnMethodChanged(index); });
    // Unlike the signals above, textChanged also fires for setText. OnSpin relies on that, and
    // OnInitDialog has to suppress it with initialising_.
    connect(length_edit_, &QLineEdit::textChanged, this, [this] { OnLengthChanged(); });
    connect(length_label_, &QPushButton::clicked, this, [this] { OnLengthLabel(); });
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(done_, &QPushButton::clicked, this, &CDialogEditOffsetLineBend::accept);
    connect(cancel, &QPushButton::clicked, this, &CDialogEditOffsetLineBend::reject);
}

void CDialogEditOffsetLineBend::SetLine(offset_line_bend_xy* line)
{
    // A refused entity leaves the line and values already held as they were.
    if (line == nullptr || !is_offset_line_bend_xy(line))
        return;
    line_ = line;
    method_ = line->get_DirectionMode();
    origin_kind_ = line->get_OriginKind();
    first_side_ = line->get_IntegerParameter(offset_line_bend_xy::first_side_parameter);
    second_side_ = line->get_IntegerParameter(offset_line_bend_xy::second_side_parameter);
    length_ = line->get_Distance();
    // These copies are what Apply(true) writes back, so they must be taken before any handler can
    // change the line.
    opening_method_ = method_;
    opening_origin_kind_ = origin_kind_;
    opening_first_side_ = first_side_;
    opening_second_side_ = second_side_;
    opening_length_ = length_;
    method_applicable_ = MethodApplies();
    OnInitDialog();
}

// Follows the line to its bend feature and bend object; if a link is missing the angle is 0, at
// which horizontal and along suit but vertical does not.
double CDialogEditOffsetLineBend::BendAngle() const
{
    const flange_bend_feature* bend = line_ != nullptr ? line_->get_SourceFlangeBendFeature() : nullptr;
    const bend_object* object = bend != nullptr ? bend->get_BendObject() : nullptr;
    return object != nullptr ? object->get_Angle() : 0.0;
}

void CDialogEditOffsetLineBend::showEvent(QShowEvent* event)
{
    // A dialog gets a show event every time it is shown; the flag restores the stored position
    // only the first time, so a later show keeps the place the user moved it to.
    if (!initialised_) {
        initialised_ = true;
        restore_window_position(*this, flange_position_name);
    }
    QDialog::showEvent(event);
}

// Called by SetLine, not by the window system, so it runs again for each accepted line and reloads
// the spin step as well.
void CDialogEditOffsetLineBend::OnInitDialog()
{
    min_template_ = "Min";
    recommended_template_ = "Rec. min";
    const bool inches =
        COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetUnitsType() == options::units_inches;
    const double default_step = inches ? 0.0625 : 1.0;
    char default_text[64];
    std::snprintf(default_text, sizeof default_text, "%.16f", default_step);
    const std::string stored = services::SettingsProfile::current().get_string(snap_section, snap_value, default_text);
    double step = default_step;
    // A stored step that is no number, not finite or not above 1e-8 would
    // make the arrows useless: the unit's default stands instead.
    if (!read_number_field(stored, step) || !std::isfinite(step) || !(step > 1e-8))
        step = default_step;
    spin_step_ = step;
    dirty_ = false;
    change_source_ = false;
    // While this is set, OnLengthChanged ignores the setText below, so filling the field does not
    // mark the dialog dirty. It also makes UpdateControls draw the picture and enable the sides
    // for the first time.
    initialising_ = true;
    LoadControls();
    char length[64];
    // %g shows six significant digits, so 123.456789 appears as 123.457. length_ keeps the full
    // value until the user edits the text, because the change signal is ignored here.
    std::snprintf(length, sizeof length, "%g", length_);
    length_edit_->setText(QString::fromLatin1(length));
    UpdateControls();
    initialising_ = false;
}

void CDialogEditOffsetLineBend::LoadControls()
{
    method_list_->setCurrentIndex(method_);
    first_pair_[first_side_ != 0 ? 1 : 0]->setChecked(true);
    second_pair_[second_side_ != 0 ? 1 : 0]->setChecked(true);
    // Only kind 3 shows as checked; every other kind shows as unchecked.
    user_origin_->setChecked(origin_kind_ == 3);
}

void CDialogEditOffsetLineBend::UpdateControls()
{
    const bool origin_available = line_ != nullptr && line_->get_SourceReference() != nullptr;
    user_origin_->setEnabled(origin_available);
    // The picture and the side buttons depend on method, sides and origin, not on the length, so
    // typing a length skips this block. A handler that changes one of those must set
    // change_source_ first.
    if (change_source_ || initialising_) {
        picture_bitmap_ = picture_of(method_, first_side_, second_side_);
        picture_->setPixmap(flange_pictures::picture_pixmap(picture_bitmap_));
        const bool applies = MethodApplies();
        // A user defined origin takes the place of the first reference side, so that pair is
        // locked; the second pair stays choosable.
        const bool first_locked = user_origin_->isChecked() && origin_available;
        for (int i = 0; i < 2; ++i) {
            first_pair_[i]->setEnabled(applies && !first_locked);
            second_pair_[i]->setEnabled(applies);
        }
        change_source_ = false;
    }
    const double minimum = line_ != nullptr ? line_->get_MinimumDistance() : 0.0;
    minimum_->setText(QString::fromStdString(min_template_ + "=" + length_text(minimum)));
    double typed = 0.0;
    // The arrows need a number to step from; OnSpin does nothing on text that cannot be read.
    spin_->setEnabled(read_number_field(length_edit_->text().toStdString(), typed));
    // The length must exceed the minimum by at least 1e-8. With a minimum of 10, a length of
    // exactly 10 gives 0 and disables both Apply and Done.
    const bool long_enough = length_ - minimum >= 1e-8;
    apply_->setEnabled(long_enough && dirty_);
    done_->setEnabled(long_enough && MethodApplies());
    // The label is greyed while it only informs and enabled when it has to tell the user that the
    // method does not suit the bend.
    if (MethodApplies()) {
        recommended_->setEnabled(false);
        std::string text = recommended_template_;
        if (line_ != nullptr && line_->has_RecommendedMinimum())
            text += " = " + length_text(line_->get_RecommendedMinimum());
        recommended_->setText(QString::fromStdString(text));
    } else {
        recommended_->setEnabled(true);
        recommended_->setText("Not applicable!");
    }
}

void CDialogEditOffsetLineBend::Apply(bool restore)
{
    smpart* part = nullptr;
    if (line_ != nullptr && line_->get_SourceFlangeBendFeature() != nullptr)
        part = line_->get_SourceFlangeBendFeature()->get_SMPart();
    // Without a line, its sketch plane or its part nothing can be written or regenerated, so the
    // pending state is dropped.
    if (line_ == nullptr || line_->get_SketchPlane() == nullptr || part == nullptr) {
        dirty_ = false;
        return;
    }
    const int values[4] = {restore ? opening_method_ : method_, restore ? opening_origin_kind_ : origin_kind_,
                           restore ? opening_first_side_ : first_side_, restore ? opening_second_side_ : second_side_};
    const double length = restore ? opening_length_ : length_;
    const int ids[4] = {offset_line_bend_xy::method_parameter, offset_line_bend_xy::origin_kind_parameter,
                        offset_line_bend_xy::first_side_parameter, offset_line_bend_xy::second_side_parameter};
    bool changed = false;
    // A restore must not depend on dirty_: earlier calls have already cleared it although they
    // changed the line.
    if (restore || dirty_) {
        const double difference = std::fabs(line_->get_Distance() - length);
        if (restore ? difference >= 1e-8 : difference > 1e-8) {
            double taken = 0.0;
            // The setter stands left of || so that it still runs once changed is true; the other
            // way round, a first change would skip the later ones. The same holds in the loop
            // below.
            changed = line_->set_DoubleParameter(distance_parameter, length, taken, 1) || changed;
        }
        for (int i = 0; i < 4; ++i) {
            // Equal parameters are skipped, so a call that alters nothing costs no regeneration.
            if (line_->get_IntegerParameter(ids[i]) == values[i])
                continue;
            int taken = 0;
            changed = line_->set_IntegerParameter(ids[i], values[i], taken, 1) || changed;
        }
    }
    // Regenerates once, after the length and all four parameters are in place, so the part is not
    // rebuilt from a half-written set.
    if (changed) {
        services::WaitCursor wait;
        (void)regenerate_part(part, line_);
        line_->get_SketchPlane()->update_display();
        (void)shell_neighbour().redraw_active_view();
    }
    // Cleared before the callers run UpdateControls, which then disables the Apply button until
    // the next edit.
    dirty_ = false;
}

void CDialogEditOffsetLineBend::OnMethodChanged(int index)
{
    // Tests the chosen index, not method_. A refused choice leaves method_ alone and sets the list
    // back to it, so the line never receives the unsuitable method.
    if (flange_method_applies(index, BendAngle())) {
        method_ = index;
        method_applicable_ = true;
    } else {
        method_applicable_ = false;
        method_list_->setCurrentIndex(method_);
    }
    change_source_ = true;
    // Along uses one side for both references, so the second follows the first.
    if (method_ == offset_line_bend_xy::along) {
        second_side_ = first_side_;
        second_pair_[second_side_ != 0 ? 1 : 0]->setChecked(true);
    }
    dirty_ = true;
    Apply(false);
    UpdateControls();
    // Must come after UpdateControls, which judges the method still held and may just have enabled
    // these controls.
    if (!method_applicable_) {
        // A refused method leaves the sides unchoosable until one that
        // suits the bend is chosen.
        for (int i = 0; i < 2; ++i) {
            first_pair_[i]->setEnabled(false);
            second_pair_[i]->setEnabled(false);
        }
        recommended_->setEnabled(true);
        recommended_->setText("Not applicable!");
        done_->setEnabled(false);
    }
}

void CDialogEditOffsetLineBend::OnFirstSide()
{
    first_side_ = first_pair_[1]->isChecked() ? 1 : 0;
    change_source_ = true;
    if (method_ == offset_line_bend_xy::along) {
        second_side_ = first_side_;
        // Only the button's look changes here; OnSecondSide is not called, so the line is written
        // once, by the Apply below.
        second_pair_[second_side_ != 0 ? 1 : 0]->setChecked(true);
    }
    dirty_ = true;
    Apply(false);
    UpdateControls();
}

void CDialogEditOffsetLineBend::OnSecondSide()
{
    second_side_ = second_pair_[1]->isChecked() ? 1 : 0;
    change_source_ = true;
    dirty_ = true;
    Apply(false);
    UpdateControls();
}

void CDialogEditOffsetLineBend::OnUserOrigin()
{
    change_source_ = true;
    // Only kinds 3 and 1 are set from here; an opening kind that was neither can return only
    // through Apply(true).
    origin_kind_ = user_origin_->isChecked() ? 3 : 1;
    dirty_ = true;
    Apply(false);
    UpdateControls();
}

// Stores a readable length without touching the line; unreadable text leaves the last good length_
// in place and disables the arrows.
void CDialogEditOffsetLineBend::OnLengthChanged()
{
    if (initialising_)
        return;
    double typed = 0.0;
    if (read_number_field(length_edit_->text().toStdString(), typed)) {
        length_ = typed;
        dirty_ = true;
    }
    UpdateControls();
}

void CDialogEditOffsetLineBend::OnSpin(int delta)
{
    double value = 0.0;
    if (!read_number_field(length_edit_->text().toStdString(), value))
        return;
    value = delta < 0 ? value + spin_step_ : value - spin_step_;
    // setText leads to OnLengthChanged, which stores the length as the shown text reads back.
    // There is no clamp: a value stepped below the minimum disables Apply and Done instead.
    length_edit_->setText(QString::fromStdString(length_text(value)));
}

void CDialogEditOffsetLineBend::OnLengthLabel()
{
    if (!ask_step_)
        return;
    const std::optional<std::string> typed = ask_step_(this, services::format_number(spin_step_, 8, true));
    double step = 0.0;
    // A cancelled, empty or unreadable entry, or one not above 1e-8, keeps the old step. The new
    // step lives only in the member until accept stores it.
    if (typed && !typed->empty() && read_number_field(*typed, step) && step > 0.0 && step > 1e-8)
        spin_step_ = step;
}

void CDialogEditOffsetLineBend::OnApply()
{
    Apply(false);
    UpdateControls();
}

// Writes a length still pending, then stores the spin step and window position. Neither is stored
// on Cancel, so a step changed in a cancelled dialog is lost.
void CDialogEditOffsetLineBend::accept()
{
    Apply(false);
    char text[64];
    std::snprintf(text, sizeof text, "%.16f", spin_step_);
    services::SettingsProfile::current().set_string(snap_section, snap_value, text);
    store_window_position(*this, flange_position_name);
    QDialog::accept();
}

// Qt also comes here for the Escape key. Changes made with the Apply button are taken back too,
// since the opening values date from SetLine.
void CDialogEditOffsetLineBend::reject()
{
    Apply(true);
    QDialog::reject();
}

void CDialogEditOffsetLineBend::closeEvent(QCloseEvent* event)
{
    // The close box is a Cancel: what was applied goes back, since the
    // line's edit records nothing for a cancelled dialog.
    reject();
    // The base handler is not called, because reject has already restored the line and closed the
    // dialog.
    event->accept();
}

}  // namespace dialogs
