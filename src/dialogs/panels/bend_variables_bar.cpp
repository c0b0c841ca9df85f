/*
 * Keeps three copies of a bend's values in step: the feature's parameters, the panel's members and
 * the field texts. LoadFromFeature and WriteFields carry them from the feature to the screen;
 * ReadFields, AnyChange and SaveToFeature carry them back and record the differences for undo. A
 * handler that rebuilds the part takes NewestUndoEvent before it records anything, so that a
 * refused change can be taken back to that point. The rebuild may leave feature_ null, so it has
 * to be checked again afterwards. loading_ mutes the text handlers while the code itself fills the
 * fields.
 */
#include "dialogs/panels/bend_variables_bar.h"
#include "dialogs/panels/panel_field_rows.h"
#include "sketch/flange_reliefs_to_sketch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/flange/tooling_undo.h"
#include "dialogs/panels/variables_edit.h"
#include "dialogs/shell/number_field.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "model/history/event_recorders.h"
#include "model/history/history_step.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"

namespace dialogs {

namespace {

// Pi / 180. The panel holds angles in degrees; only the trigonometry and the tooling lookup need
// radians.
constexpr double radians_of_degree = 0.017453292519943295;
// These ids name the feature's parameters both in the get and set calls and in the recorded undo
// events. The two uses must agree, or undo would restore a different parameter from the one that
// was changed.
constexpr int bend_radius_id = 4;
constexpr int bend_angle_id = 5;
constexpr int bend_method_id = 53;
constexpr int bend_flip_id = 54;
constexpr int bend_use_part_id = 55;
constexpr int bend_relief1_id = 48;
constexpr int bend_relief2_id = 49;
// Handed to dimension_mode_fields, which answers which parameter ids the first and second width
// fields stand for in a given mode.
constexpr ZoneParameterIds bend_zone_ids{45, 46, 47};

// With format set the number is shown as the options want it, possibly rounded; without it the
// text comes from number_field_text.
QString value_text(double value, bool angle, bool format)
{
    return QString::fromStdString(format ? COptionsHolder::FormatValue(value, angle, true) : number_field_text(value));
}

// A field's number, or the member unchanged when the text is none or still
// the one the panel wrote: a value shown rounded must not come back as a
// change nobody made.
void read_into(const QLineEdit& edit, double& member)
{
    if (edit.property("shown").toString() == edit.text())
        return;
    // Parsing goes into a local first, so a text that is no number cannot touch the member.
    double typed = 0.0;
    if (read_number_field(edit.text().toStdString(), typed))
        member = typed;
}

// Remembers the written text in the "shown" property, which read_into compares with later. A plain
// setText leaves the property alone, and the new text then counts as typed if it differs.
void show_text(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    edit.setProperty("shown", text);
}

// Exact on purpose of use: an untouched field leaves its member exactly as loaded, so no tolerance
// is needed and even a tiny typed change counts.
bool differs(double a, double b) { return a != b; }

}  // namespace

// For R = 2, T = 1, K = 0.5 and 90 degrees the neutral length is 2.25 * 1.5708 = 3.534 and the
// result 2 * 3 - 3.534 = 2.466. At 60 degrees the opening is 120, so the setback is 6 * tan(30) =
// 3.464, the neutral length 2.356 and the result 1.108.
double bend_allowance_readout(double angle_degrees, double radius, double thickness, double k)
{
    const double neutral_length = (radius + k * thickness / 2.0) * angle_degrees * radians_of_degree;
    const double opening = 180.0 - angle_degrees;
    // The small margin sends angles that miss 90 only by rounding to the right-angle formula. The
    // two formulas meet there, since tan(45 degrees) is 1, so the read-out does not jump.
    if (opening > 90.0 && std::fabs(opening - 90.0) >= 1e-8)
        return 2.0 * (radius + thickness) * std::tan(angle_degrees / 2.0 * radians_of_degree) - neutral_length;
    return 2.0 * (radius + thickness) - neutral_length;
}

// The tools dialog is reached through a replaceable runner; run_program_tools_settings serves
// until set_tools_runner puts another in its place.
CBendVariablesBar::CBendVariablesBar(QWidget* parent) : CVariablesBar(parent), run_tools_(run_program_tools_settings)
{
    BuildControls();
}

// Builds the three groups and the buttons, and connects signals only at the end, when every widget
// a handler touches exists. The object names are how the controls can be found from outside the
// class.
void CBendVariablesBar::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto edit = [this](QWidget* parent, const char* name) { return make_panel_field(this, parent, name); };
    // Each arrow pair carries its Spin value into OnSpin, so one handler serves all six fields.
    auto arrows = [this](QWidget* parent, const char* name, Spin spin) {
        return make_panel_spin(parent, name, [this, spin](int delta) { OnSpin(spin, delta); });
    };

    auto* bend = new QGroupBox("Bend", this);
    auto* bend_layout = new QGridLayout(bend);
    angle_edit_ = edit(bend, "angle");
    radius_edit_ = edit(bend, "radius");
    add_field_row(bend_layout, 0, new QLabel("Angle", bend), angle_edit_, arrows(bend, "angle_spin", Spin::angle));
    bend_layout->addWidget(new QLabel("Radius", bend), 1, 0);
    bend_layout->addWidget(radius_edit_, 1, 1);
    // These arrows are kept in a member, as are those of the second width field, because
    // SetLabelsAndEnabling switches them on and off together with their fields.
    radius_spin_ = arrows(bend, "radius_spin", Spin::radius);
    bend_layout->addWidget(radius_spin_, 1, 2);
    use_part_default_box_ = new QCheckBox("Use part default", bend);
    use_part_default_box_->setObjectName("use_part_default");
    own_tooling_box_ = new QCheckBox(bend);
    own_tooling_box_->setObjectName("own_tooling");
    tools_ = new QPushButton("Tools...", bend);
    tools_->setObjectName("tools");
    auto* flip = new QPushButton("Flip", bend);
    flip->setObjectName("flip");
    flip->setVisible(false);
    // The two read-out texts are placeholders until the first RefreshReadout clears or replaces
    // them.
    k_label_ = new QLabel("K   = 1.00", bend);
    k_label_->setObjectName("k_factor");
    k_label_->setEnabled(false);
    ba_label_ = new QLabel("BA = 1.00", bend);
    ba_label_->setObjectName("bend_allowance");
    ba_label_->setEnabled(false);
    bend_layout->addWidget(use_part_default_box_, 2, 0, 1, 3);
    bend_layout->addWidget(own_tooling_box_, 3, 0);
    bend_layout->addWidget(tools_, 3, 1, 1, 2);
    bend_layout->addWidget(k_label_, 4, 0, 1, 3);
    bend_layout->addWidget(ba_label_, 5, 0, 1, 3);
    layout->addWidget(bend);

    auto* width = new QGroupBox("Bend Width Dimension", this);
    auto* width_layout = new QGridLayout(width);
    method_list_ = new QComboBox(width);
    method_list_->setObjectName("width_method");
    first_label_ = new QLabel("Dist", width);
    first_label_->setObjectName("first_label");
    second_label_ = new QLabel("Width", width);
    second_label_->setObjectName("second_label");
    first_edit_ = edit(width, "first");
    second_edit_ = edit(width, "second");
    second_spin_ = arrows(width, "second_spin", Spin::second);
    width_layout->addWidget(method_list_, 0, 0, 1, 3);
    add_field_row(width_layout, 1, first_label_, first_edit_, arrows(width, "first_spin", Spin::first));
    add_field_row(width_layout, 2, second_label_, second_edit_, second_spin_);
    layout->addWidget(width);

    auto* reliefs = new QGroupBox("Bend Relief", this);
    auto* relief_layout = new QGridLayout(reliefs);
    relief1_edit_ = edit(reliefs, "relief1");
    relief2_edit_ = edit(reliefs, "relief2");
    add_field_row(relief_layout, 0, new QLabel("Relief 1", reliefs), relief1_edit_,
                  arrows(reliefs, "relief1_spin", Spin::relief1));
    add_field_row(relief_layout, 1, new QLabel("Relief2", reliefs), relief2_edit_,
                  arrows(reliefs, "relief2_spin", Spin::relief2));
    layout->addWidget(reliefs);

    auto* adjust = new QPushButton("Adjust to sketch", this);
    adjust->setObjectName("adjust_to_sketch");
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("apply");
    apply->setDefault(true);
    auto* edit_relief = new QPushButton("Edit relief", this);
    edit_relief->setObjectName("edit_relief");
    layout->addWidget(adjust);
    layout->addWidget(apply);
    layout->addWidget(edit_relief);
    layout->addStretch(1);

    // Skipped while loading_ is set: the other fields may still hold the previous bend's texts at
    // that moment, and the code that fills them refreshes the read-out itself where it is wanted.
    connect(radius_edit_, &QLineEdit::textChanged, this, [this] {
        if (feature_ != nullptr && !loading_)
            RefreshReadout();
    });
    connect(angle_edit_, &QLineEdit::textChanged, this, [this] {
        if (feature_ == nullptr || loading_)
            return;
        // The tooling's radius depends on the angle, so it has to be put in the radius field
        // before the read-out is computed from both texts.
        RadiusFromTooling();
        RefreshReadout();
    });
    connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // activated and clicked fire for the user's actions only, not for setCurrentIndex or
    // setChecked, so WriteFields can set these controls without starting an edit.
    connect(method_list_, &QComboBox::activated, this, [this] { OnWidthMethodChanged(); });
    connect(use_part_default_box_, &QCheckBox::clicked, this, [this] { OnUsePartDefault(); });
    connect(own_tooling_box_, &QCheckBox::clicked, this, [this] { OnOwnTooling(); });
    connect(tools_, &QPushButton::clicked, this, [this] { OnTools(); });
    connect(edit_relief, &QPushButton::clicked, this, [this] { OnEditRelief(); });
    connect(adjust, &QPushButton::clicked, this, [this] { OnAdjustToSketch(); });
    connect(flip, &QPushButton::clicked, this, [this] { OnFlip(); });
}

bool CBendVariablesBar::OnInitBar()
{
    // Loads before the list is filled, so method_ is known by the time an item is selected.
    // WriteFields leaves an empty list alone, which is why the index is set here once more.
    UpdateData(false);
    method_list_->clear();
    for (const char* item : dimension_mode_items)
        method_list_->addItem(item);
    // The list index is the mode number itself, so dimension_mode_items must stay in mode order. A
    // method_ of -1 selects nothing.
    method_list_->setCurrentIndex(method_);
    return true;
}

smpart* CBendVariablesBar::Part() const { return feature_ != nullptr ? feature_->get_SMPart() : nullptr; }

ENTITY* CBendVariablesBar::BendObject() const { return feature_ != nullptr ? feature_->get_BendObject() : nullptr; }

bool CBendVariablesBar::BendHasTooling() const
{
    // Looks for tooling attached to the bend object itself; tooling of the part does not count
    // here.
    return BendObject() != nullptr && find_bendinfo_designer(BendObject()) != nullptr;
}

bool CBendVariablesBar::PartHasTooling() const
{
    return Part() != nullptr && Part()->find_BendinfoDesigner() != nullptr;
}

void CBendVariablesBar::SetFeature(flange_bend_feature* feature)
{
    feature_ = feature;
    if (feature_ != nullptr)
        UpdateData(false);
    // Runs for a null feature too: the fields then keep their texts, but the K and BA labels are
    // emptied.
    RefreshReadout();
}

void CBendVariablesBar::reload_from_model()
{
    if (feature_ != nullptr)
        UpdateData(false);
    RefreshReadout();
}

// Without a feature this succeeds and does nothing. Saving opens its own undo step but does not
// regenerate the part; the button handlers do that themselves.
bool CBendVariablesBar::UpdateData(bool save)
{
    if (feature_ == nullptr)
        return true;
    if (save)
        SaveToFeature(false);
    else
        LoadFromFeature();
    SetLabelsAndEnabling();
    return true;
}

void CBendVariablesBar::LoadFromFeature()
{
    // An edit the part refused was taken back as an undo takes it, and the
    // panels let go of their features on the way: nothing to load then.
    if (feature_ == nullptr)
        return;
    angle_ = feature_->get_DoubleParameter(bend_angle_id);
    radius_ = feature_->get_DoubleParameter(bend_radius_id);
    method_ = feature_->get_DimensionMode();
    // A mode the panel does not know keeps the earlier field set, so ids, labels and limits still
    // belong together.
    fields_ = is_dimension_mode(method_) ? dimension_mode_fields(method_, bend_zone_ids) : fields_;
    // An id of 0 means the mode has no such parameter; the value is then 0 and the feature is not
    // asked.
    first_ = fields_.first_id != 0 ? feature_->get_DoubleParameter(fields_.first_id) : 0.0;
    second_ = fields_.second_id != 0 ? feature_->get_DoubleParameter(fields_.second_id) : 0.0;
    relief1_ = feature_->get_DoubleParameter(bend_relief1_id);
    relief2_ = feature_->get_DoubleParameter(bend_relief2_id);
    const bend_object* object = feature_->get_BendObject();
    use_part_default_ = object != nullptr && object->get_UsePartData();
    own_tooling_ = BendHasTooling();
    WriteFields();
    // Must follow WriteFields, because it reads the angle text and the part-default box and then
    // overwrites the radius text.
    RadiusFromTooling();
}

void CBendVariablesBar::WriteFields()
{
    // Keeps the textChanged handlers quiet, which would otherwise compute a radius and a read-out
    // from half-filled fields.
    loading_ = true;
    show_text(*angle_edit_, value_text(angle_, true, format_));
    show_text(*radius_edit_, value_text(radius_, false, format_));
    show_text(*first_edit_, value_text(first_, false, format_));
    show_text(*second_edit_, value_text(second_, false, format_));
    show_text(*relief1_edit_, value_text(relief1_, false, format_));
    show_text(*relief2_edit_, value_text(relief2_, false, format_));
    if (method_list_->count() > 0)
        method_list_->setCurrentIndex(method_);
    use_part_default_box_->setChecked(use_part_default_);
    own_tooling_box_->setChecked(own_tooling_);
    loading_ = false;
}

// Moves what the controls show into the members without touching the feature. A list with nothing
// selected leaves method_ as it was.
void CBendVariablesBar::ReadFields()
{
    read_into(*angle_edit_, angle_);
    read_into(*radius_edit_, radius_);
    read_into(*first_edit_, first_);
    read_into(*second_edit_, second_);
    read_into(*relief1_edit_, relief1_);
    read_into(*relief2_edit_, relief2_);
    if (method_list_->currentIndex() >= 0)
        method_ = method_list_->currentIndex();
    use_part_default_ = use_part_default_box_->isChecked();
    own_tooling_ = own_tooling_box_->isChecked();
}

// Needs a feature and the members fresh from ReadFields. The tooling box is not compared, since
// tooling is added and removed by its own handlers.
bool CBendVariablesBar::AnyChange() const
{
    const bend_object* object = feature_->get_BendObject();
    // The two width values are compared with the parameters of the mode now chosen, not of the one
    // the feature still has, because those are the ones SaveToFeature will write.
    const DimensionModeFields next =
        is_dimension_mode(method_) ? dimension_mode_fields(method_, bend_zone_ids) : fields_;
    return feature_->get_DimensionMode() != method_ ||
           (next.first_id != 0 && differs(feature_->get_DoubleParameter(next.first_id), first_)) ||
           (next.second_id != 0 && differs(feature_->get_DoubleParameter(next.second_id), second_)) ||
           differs(feature_->get_DoubleParameter(bend_angle_id), angle_) ||
           (object != nullptr && object->get_UsePartData() != use_part_default_) ||
           differs(feature_->get_DoubleParameter(bend_radius_id), radius_) ||
           differs(feature_->get_DoubleParameter(bend_relief1_id), relief1_) ||
           differs(feature_->get_DoubleParameter(bend_relief2_id), relief2_);
}

// Writes and records only if something differs, so an unchanged panel leaves no undo step. With
// group_open the caller has already called record_delta_state_event, and a second call here would
// split the user's action.
void CBendVariablesBar::SaveToFeature(bool group_open)
{
    ReadFields();
    if (!AnyChange())
        return;
    if (!group_open)
        record_delta_state_event();
    bend_object* object = feature_->get_BendObject();
    // The old values are read before the first write; the undo events below need them, and later
    // reads would already see the new ones.
    const int old_method = feature_->get_DimensionMode();
    const double old_angle = feature_->get_DoubleParameter(bend_angle_id);
    const double old_radius = feature_->get_DoubleParameter(bend_radius_id);
    const double old_relief1 = feature_->get_DoubleParameter(bend_relief1_id);
    const double old_relief2 = feature_->get_DoubleParameter(bend_relief2_id);
    const bool old_use_part = object != nullptr && object->get_UsePartData();

    double taken = 0.0;
    feature_->set_DoubleParameter(bend_radius_id, radius_, taken, 0);
    // The panel goes on with the value the call handed back, which is also the one the angle's
    // undo event will carry below.
    radius_ = taken;
    feature_->set_DoubleParameter(bend_angle_id, angle_, taken, 0);
    angle_ = taken;
    feature_->set_DimensionMode(method_);
    method_ = feature_->get_DimensionMode();
    // The field set must follow the mode before the old width values are read: they have to come
    // from the same parameters that are written next. With a changed mode these are the new mode's
    // parameters.
    fields_ = dimension_mode_fields(method_, bend_zone_ids);
    const double old_first = feature_->get_DoubleParameter(fields_.first_id);
    const double old_second = fields_.second_id != 0 ? feature_->get_DoubleParameter(fields_.second_id) : 0.0;
    feature_->set_DoubleParameter(fields_.first_id, first_, taken, 0);
    // A mode without a second dimension has nothing to write it to.
    if (fields_.second_id != 0)
        feature_->set_DoubleParameter(fields_.second_id, second_, taken, 0);
    feature_->set_DoubleParameter(bend_relief1_id, relief1_, taken, 0);
    feature_->set_DoubleParameter(bend_relief2_id, relief2_, taken, 0);
    bool taken_flag = false;
    if (object != nullptr && old_use_part != use_part_default_)
        feature_->set_BooleanParameter(bend_use_part_id, use_part_default_, taken_flag, 0);

    if (old_method != method_)
        record_change_integer_event(feature_, bend_method_id, old_method, method_);
    // The recorded new value is read back from the feature, so the event holds what was stored
    // even where that differs from the number typed.
    const double new_first = feature_->get_DoubleParameter(fields_.first_id);
    if (differs(old_first, new_first))
        record_change_double_event(feature_, fields_.first_id, old_first, new_first);
    if (fields_.second_id != 0) {
        const double new_second = feature_->get_DoubleParameter(fields_.second_id);
        if (differs(old_second, new_second))
            record_change_double_event(feature_, fields_.second_id, old_second, new_second);
    }
    if (differs(old_angle, angle_))
        record_change_double_event(feature_, bend_angle_id, old_angle, angle_);
    // The radius goes before the use-part flag: undo takes the flag back
    // first, so that the radius it then restores is not recomputed from
    // the part.
    RecordRadiusFollows(old_radius);
    if (object != nullptr && old_use_part != use_part_default_)
        record_change_boolean_event(feature_, bend_use_part_id, old_use_part, use_part_default_);
    const double new_relief1 = feature_->get_DoubleParameter(bend_relief1_id);
    if (differs(old_relief1, new_relief1))
        record_change_double_event(feature_, bend_relief1_id, old_relief1, new_relief1);
    const double new_relief2 = feature_->get_DoubleParameter(bend_relief2_id);
    if (differs(old_relief2, new_relief2))
        record_change_double_event(feature_, bend_relief2_id, old_relief2, new_relief2);
    feature_->update_display();
}

void CBendVariablesBar::RecordRadiusFollows(double radius_before)
{
    bend_object* object = feature_->get_BendObject();
    if (object == nullptr)
        return;
    // The radius follows the tooling or the part; undo must find it as it was.
    const double radius = object->calculate_InnerRadius();
    if (differs(radius_before, radius))
        record_change_double_event(feature_, bend_radius_id, radius_before, radius);
}

void CBendVariablesBar::SetLabelsAndEnabling()
{
    if (is_dimension_mode(method_))
        fields_ = dimension_mode_fields(method_, bend_zone_ids);
    first_label_->setText(fields_.first_label);
    second_label_->setText(fields_.second_label);
    // Mode 1 is the one whose second field is switched off, label and arrows included.
    const bool second = method_ != 1;
    second_label_->setEnabled(second);
    second_edit_->setEnabled(second);
    second_spin_->setEnabled(second);
    // The boxes are read rather than the members, so the state follows a click at once. With the
    // part default ticked, the radius, the own-tooling box and the Tools button are off. With only
    // own tooling ticked, Tools is on and the part-default box is off until own tooling is
    // unticked. A ticked part-default box always stays enabled, so it can be cleared.
    const bool own = own_tooling_box_->isChecked();
    const bool part_default = use_part_default_box_->isChecked();
    radius_edit_->setEnabled(!part_default && !BendHasTooling());
    radius_spin_->setEnabled(radius_edit_->isEnabled());
    own_tooling_box_->setEnabled(!part_default);
    tools_->setEnabled(!part_default && own);
    use_part_default_box_->setEnabled(part_default || !own);
}

// Puts the radius the tooling gives for the angle now in the field into the radius field. Nothing
// is written to the feature, and without tooling, or when the tooling has no answer, the radius
// text stays.
void CBendVariablesBar::RadiusFromTooling()
{
    smpart* part = Part();
    if (part == nullptr)
        return;
    const bendinfo_designer* part_tooling = part->find_BendinfoDesigner();
    const bendinfo_designer* bend_tooling = BendObject() != nullptr ? find_bendinfo_designer(BendObject()) : nullptr;
    // The part-default box decides whose tooling counts; a bend without its own does not fall back
    // to the part's.
    const bendinfo_designer* tooling =
        use_part_default_box_->isChecked() ? part_tooling : (bend_tooling != nullptr ? bend_tooling : nullptr);
    if (tooling == nullptr)
        return;
    // The typed angle wins over the loaded one, so the radius follows while the user types; an
    // empty field uses angle_.
    double angle = angle_;
    if (!angle_edit_->text().isEmpty())
        (void)read_number_field(angle_edit_->text().toStdString(), angle);
    double radius = 0.0;
    if (!tooling->get_InnerRadius(angle * radians_of_degree, part->get_Thickness(), part->get_MaterialName(), radius))
        return;
    // The earlier flag is put back instead of plain false, so a caller that is itself loading
    // stays muted.
    const bool was_loading = loading_;
    loading_ = true;
    // Set without show_text, so a radius that differs from the loaded text is picked up by the
    // next ReadFields like a typed one.
    radius_edit_->setText(value_text(radius, false, true));
    loading_ = was_loading;
}

void CBendVariablesBar::RefreshReadout()
{
    // Cleared first, so that each early return below leaves the read-out empty instead of showing
    // numbers for an earlier input.
    k_label_->clear();
    ba_label_->clear();
    smpart* part = Part();
    if (feature_ == nullptr || part == nullptr)
        return;
    double angle = 0.0;
    double radius = 0.0;
    // Angles within 1e-8 of 0 or 360 count as the limits themselves and give no read-out, so
    // 359.9999 is shown and 360 is not.
    if (!read_number_field(angle_edit_->text().toStdString(), angle) || angle < 0.0 || std::fabs(angle) < 1e-8 ||
        angle > 360.0 || std::fabs(angle - 360.0) < 1e-8)
        return;
    if (!read_number_field(radius_edit_->text().toStdString(), radius) || radius < 0.0 || std::fabs(radius) < 1e-8)
        return;
    const bend_object* object = feature_->get_BendObject();
    // A K-factor wanted by the bend itself wins if it is not negative; a negative one, as also set
    // here for a missing object, sends the question to the part.
    double k = object != nullptr ? object->get_WantedKFactor() : -1.0;
    // Without a K-factor from the options the read-out stays empty rather
    // than show a number nobody chose.
    if (k < 0.0 && !part->get_KFactor(angle, radius, k))
        return;
    const double ba = bend_allowance_readout(angle, radius, part->get_Thickness(), k);
    int decimals = 2;
    // At least two decimals: a length precision of 1 still shows 2, one of 4 shows 4.
    if (COptionsHolder::HasGeneral())
        decimals = std::max(decimals, COptionsHolder::GetGeneral().GetLengthPrecision());
    k_label_->setText(QString::fromStdString("K   = " + services::format_number(k, decimals, false)));
    ba_label_->setText(QString::fromStdString("BA = " + services::format_number(ba, decimals, false)));
}

const event_qvl* CBendVariablesBar::NewestUndoEvent() const { return newest_undo_event(Part()); }

void CBendVariablesBar::Regenerate(bool from_start, const event_qvl* before)
{
    smpart* part = Part();
    if (part == nullptr)
        return;
    // Either the whole part is rebuilt or only from this bend on. The result goes on together with
    // the mark in the undo list, which must date from before the edit's own events.
    answer_edit_regeneration(part, from_start ? regenerate_part(part) : regenerate_part(part, feature_), before);
}

void CBendVariablesBar::OnApply()
{
    if (feature_ == nullptr)
        return;
    // One step of the user's (history_step.h): a value the rebuild refuses
    // is taken back and leaves neither a step nor a lost redo list.
    const history_step step;
    // Taken before SaveToFeature, whose events would otherwise lie behind the mark and survive a
    // refused rebuild.
    const event_qvl* before = NewestUndoEvent();
    SaveToFeature(false);
    Regenerate(false, before);
    // The part's regeneration derives the dimensions the mode does not fix.
    LoadFromFeature();
    SetLabelsAndEnabling();
}

void CBendVariablesBar::OnWidthMethodChanged()
{
    if (feature_ == nullptr)
        return;
    // One step of the user's (history_step.h): a value the rebuild refuses
    // is taken back and leaves neither a step nor a lost redo list.
    const history_step step;
    const event_qvl* before = NewestUndoEvent();
    // The list already shows the new mode here. The numbers standing in the two width fields are
    // written to the new mode's parameters, and the load below then shows what the rebuild made of
    // them.
    SaveToFeature(false);
    Regenerate(false, before);
    LoadFromFeature();
    SetLabelsAndEnabling();
}

void CBendVariablesBar::OnUsePartDefault()
{
    if (feature_ == nullptr)
        return;
    const bool checked = use_part_default_box_->isChecked();
    const event_qvl* before = NewestUndoEvent();
    ReadFields();
    // Asked before anything is saved or removed, since the answer also decides whether an undo
    // step is opened at all.
    const bool removes_tooling = checked && BendHasTooling();
    if (removes_tooling || AnyChange()) {
        // Opened here so that the changed values and the removed tooling are undone together.
        record_delta_state_event();
        SaveToFeature(true);
        // The bend's own tooling gives way to the part's; undo brings it back.
        if (removes_tooling) {
            // Read after the save, so the event that follows covers only the move caused by losing
            // the tooling; a change made by the save is recorded there.
            const double radius_before = feature_->get_DoubleParameter(bend_radius_id);
            (void)remove_tooling_recorded(BendObject());
            RecordRadiusFollows(radius_before);
        }
    }
    // Ticking rebuilds the part from its start, unticking only from this bend.
    Regenerate(checked, before);
    LoadFromFeature();
    SetLabelsAndEnabling();
    RefreshReadout();
}

void CBendVariablesBar::OnOwnTooling()
{
    if (feature_ == nullptr)
        return;
    const bool checked = own_tooling_box_->isChecked();
    const event_qvl* before = NewestUndoEvent();
    ReadFields();
    if (!checked && BendHasTooling()) {
        record_delta_state_event();
        // Typed values are saved before the tooling goes, within the step just opened.
        SaveToFeature(true);
        const double radius_before = feature_->get_DoubleParameter(bend_radius_id);
        (void)remove_tooling_recorded(BendObject());
        RecordRadiusFollows(radius_before);
        Regenerate(false, before);
        LoadFromFeature();
    } else {
        SaveToFeature(false);
        // Ticked without tooling, the box leads straight to the tools dialog, which supplies it
        // and runs its own rebuild.
        if (checked && !BendHasTooling())
            OnTools();
    }
    SetLabelsAndEnabling();
    RefreshReadout();
}

void CBendVariablesBar::OnTools()
{
    smpart* part = Part();
    ENTITY* object = BendObject();
    if (feature_ == nullptr || part == nullptr || object == nullptr || !run_tools_)
        return;
    // The tooling belongs to the part while the part default is ticked, otherwise to this bend.
    ENTITY* owner = use_part_default_box_->isChecked() ? static_cast<ENTITY*>(part) : object;
    const bendinfo_designer* tooling = find_bendinfo_designer(owner);
    ToolingValues values = tooling != nullptr ? tooling_values(*tooling) : ToolingValues{};
    const ToolsSettingsAnswer answer = run_tools_(this, values, tooling != nullptr);
    // Leaves before a step is opened, so cancelling adds nothing to the undo list.
    if (answer == ToolsSettingsAnswer::cancelled)
        return;
    // Taken only after the dialog has closed, directly before the first record.
    const event_qvl* before = NewestUndoEvent();
    record_delta_state_event();
    if (answer == ToolsSettingsAnswer::accepted) {
        values.version = 1;
        values.punch_catalogue.clear();
        values.die_catalogue.clear();
        if (replace_tooling_recorded(owner, values)) {
            own_tooling_ = BendHasTooling();
            // Has to come before SaveToFeature: the new tooling's radius is put in the field, and
            // the save reads it from there.
            RadiusFromTooling();
        }
    }
    SaveToFeature(true);
    // The part's own tooling can affect more than this bend, so a change to it rebuilds from the
    // start.
    Regenerate(use_part_default_box_->isChecked(), before);
    LoadFromFeature();
    SetLabelsAndEnabling();
    RefreshReadout();
}

void CBendVariablesBar::OnEditRelief()
{
    if (feature_ == nullptr)
        return;
    // The relief at the start is preferred; the one at the end is opened only if there is none at
    // the start.
    relief_feature* relief = feature_->get_ReliefAtStart();
    if (relief == nullptr)
        relief = feature_->get_ReliefAtEnd();
    if (relief == nullptr)
        return;
    (void)feature_->set_ShowDisplayObjects(false);
    (void)relief->edit(1);
}

void CBendVariablesBar::OnAdjustToSketch()
{
    if (feature_ == nullptr)
        return;
    // A local copy, because release_entity would clear feature_ if the panel let go of the bend
    // during the adjustment.
    flange_bend_feature* bend = feature_;
    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(bend);
    // A bend without a sketch is left alone without a word; a refused fit
    // says why.
    if (!adjusted.ok && adjusted.why != flange_reliefs::no_sketch) {
        services::message_box(adjusted.why, "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
        return;
    }
    if (adjusted.ok)
        SetFeature(bend);
}

void CBendVariablesBar::OnFlip()
{
    if (feature_ == nullptr)
        return;
    const event_qvl* before = NewestUndoEvent();
    bool taken = false;
    feature_->set_BooleanParameter(bend_flip_id, true, taken, 0);
    record_delta_state_event();
    record_toggle_event(feature_, bend_flip_id);
    Regenerate(false, before);
}

void CBendVariablesBar::OnSpin(Spin spin, int delta)
{
    const bool was = format_;
    // Plain numbers while a step runs: a WriteFields reached from within it must not round the
    // values. The earlier setting is restored afterwards.
    format_ = false;
    switch (spin) {
    case Spin::radius:
        SpinSnapEdit(radius_, *radius_edit_, delta, false, false, 0.0001, 999999.0);
        break;
    case Spin::angle:
        // These limits keep the angle inside the open range from 0 to 360 degrees that
        // RefreshReadout accepts.
        SpinSnapEdit(angle_, *angle_edit_, delta, false, true, 0.0001, 359.9999);
        break;
    case Spin::first:
        // The limits of the two width fields come from the current mode's field set, so they
        // change with it.
        SpinSnapEdit(first_, *first_edit_, delta, false, false, fields_.first_minimum, fields_.first_maximum);
        break;
    case Spin::second:
        SpinSnapEdit(second_, *second_edit_, delta, false, false, fields_.second_minimum, fields_.second_maximum);
        break;
    case Spin::relief1:
        // Unlike the radius and the angle, a relief may be stepped below zero.
        SpinSnapEdit(relief1_, *relief1_edit_, delta, false, false, -999999.0, 999999.0);
        break;
    case Spin::relief2:
        SpinSnapEdit(relief2_, *relief2_edit_, delta, false, false, -999999.0, 999999.0);
        break;
    }
    format_ = was;
}

ENTITY* CBendVariablesBar::shown_entity() const { return feature_; }

}  // namespace dialogs
