/*
 * Builds a form from a list of field descriptions and moves values between its widgets and one
 * feature. load() fills the widgets from the feature's getters, and save() hands each control to
 * apply_field(), which sets and records a value only when it differs. Apply runs save, regenerate
 * and load in that order, so the fields end up showing what the feature holds afterwards. loading_
 * is raised while load() runs, so that the signals it causes are not taken for user input. Without
 * a feature the panel is disabled and saves nothing.
 */
#include "dialogs/panels/feature_parameters_bar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/panels/panel_field_rows.h"
#include "dialogs/panels/variables_edit.h"
#include "model/design/feature.h"
#include "model/history/event_recorders.h"
#include "model/objects/part_regeneration.h"

namespace dialogs {
namespace {

// This is the carriage return character code, not Qt::Key_Return, so callers of OnEditKeyUp() have
// to pass character codes.
constexpr int return_key = 13;

std::optional<double> number_in(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Fifteen significant digits show 0.1 as "0.1" instead of 0.10000000000000001, and 50.0 as "50".
QString parameter_text(double value) { return QString::number(value, 'g', 15); }

}  // namespace

CFeatureParametersBar::CFeatureParametersBar(std::vector<PanelField> fields, QWidget* parent) : CVariablesBar(parent)
{
    for (const PanelField& f : fields)
        controls_.push_back({f, nullptr, nullptr});
    build();
}

void CFeatureParametersBar::build()
{
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName("caption");
    layout->addWidget(caption_);
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Control& c = controls_[i];
        const QString label = QString::fromUtf8(c.field.label);
        if (c.field.kind == PanelField::Kind::flag) {
            c.box = new QCheckBox(label, this);
            c.box->setObjectName(label);
            // toggled also fires when load() calls setChecked(), hence the loading_ test. The
            // lambda keeps the index and looks the control up at click time.
            connect(c.box, &QCheckBox::toggled, this, [this, i] {
                if (!loading_)
                    on_box_clicked(controls_[i]);
            });
            form->addRow(c.box);
            continue;
        }
        c.edit = make_panel_field(this, this, c.field.label);
        if (!c.field.spin.shown) {
            form->addRow(label, c.edit);
            continue;
        }
        const std::string spin_name = std::string(c.field.label) + " spin";
        const int parameter = c.field.parameter;
        c.spin = make_panel_spin(this, spin_name.c_str(), [this, parameter](int delta) { OnSpin(parameter, delta); });
        auto* row = new QHBoxLayout;
        row->addWidget(c.edit);
        row->addWidget(c.spin);
        form->addRow(label, row);
    }
    layout->addLayout(form);
    apply_ = new QPushButton("Apply", this);
    apply_->setObjectName("apply");
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    layout->addWidget(apply_);
    layout->addStretch();
    // The panel stays disabled until load() finds a feature.
    setEnabled(false);
}

bool CFeatureParametersBar::OnInitBar()
{
    load();
    return true;
}

bool CFeatureParametersBar::UpdateData(bool saving)
{
    // Saving does not refresh the fields; OnApply() and on_box_clicked() call load() themselves
    // afterwards. The result is true whether or not a value changed.
    if (saving)
        (void)save();
    else
        load();
    return true;
}

void CFeatureParametersBar::SetFeature(feature* shown)
{
    // An entity that accepts() turns down is treated like null, so the panel empties instead of
    // keeping the previous feature.
    feature_ = shown != nullptr && accepts(shown) ? shown : nullptr;
    load();
}

// Needs a feature: load() and save() test feature_ before they get here, and an override can rely
// on that too.
bool CFeatureParametersBar::flag_value(int parameter) const
{
    return feature_->get_BooleanParameter(static_cast<ParameterId>(parameter));
}

bool CFeatureParametersBar::set_flag_value(int parameter, bool on)
{
    // Starts as the requested value, so a setter that leaves it alone reports the request as kept.
    bool taken = on;
    (void)feature_->set_BooleanParameter(static_cast<ParameterId>(parameter), on, taken, 0);
    return taken;
}

void CFeatureParametersBar::load()
{
    loading_ = true;
    setEnabled(feature_ != nullptr);
    caption_->setText(feature_ != nullptr ? QString::fromStdString(caption()) : QString());
    for (Control& c : controls_) {
        const auto id = static_cast<ParameterId>(c.field.parameter);
        if (c.box != nullptr) {
            c.box->setChecked(feature_ != nullptr && flag_value(c.field.parameter));
            continue;
        }
        if (feature_ == nullptr)
            c.edit->clear();
        else if (c.field.kind == PanelField::Kind::integer)
            c.edit->setText(QString::number(feature_->get_IntegerParameter(id)));
        else
            c.edit->setText(parameter_text(feature_->get_DoubleParameter(id)));
    }
    // Runs after the widgets are filled and while loading_ is still set, so a box that an override
    // changes does not count as a click.
    if (feature_ != nullptr)
        refresh_enabling();
    loading_ = false;
}

// group_open is shared by all controls of one save(). The first change opens the undo group and
// later ones join it: three changed values give one record_delta_state_event() and three change
// records. With no change, no group is opened.
bool CFeatureParametersBar::apply_field(const Control& c, bool& group_open)
{
    const auto id = static_cast<ParameterId>(c.field.parameter);
    const auto open_group = [&] {
        if (!group_open)
            record_delta_state_event();
        group_open = true;
    };
    if (c.box != nullptr) {
        const bool before = flag_value(c.field.parameter);
        const bool wanted = c.box->isChecked();
        if (wanted == before)
            return false;
        open_group();
        const bool taken = set_flag_value(c.field.parameter, wanted);
        record_change_boolean_event(feature_, c.field.parameter, before, taken);
        return true;
    }
    // A field disabled through enable_parameter() is not written, whatever text it still shows.
    if (!c.edit->isEnabled())
        return false;
    const std::optional<double> typed = number_in(c.edit->text());
    if (!typed)
        return false;
    if (c.field.kind == PanelField::Kind::integer) {
        const int before = feature_->get_IntegerParameter(id);
        const double rounded = std::round(*typed);
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined. Typed 2.6 rounds to 3; typed 3.2 over a stored 3 counts as no change.
        if (rounded < -1e9 || rounded > 1e9 || static_cast<int>(rounded) == before)
            return false;
        open_group();
        int taken = static_cast<int>(rounded);
        (void)feature_->set_IntegerParameter(id, taken, taken, c.field.setter_flag);
        record_change_integer_event(feature_, c.field.parameter, before, taken);
        return true;
    }
    const double before = feature_->get_DoubleParameter(id);
    if (*typed == before)
        return false;
    open_group();
    double taken = *typed;
    (void)feature_->set_DoubleParameter(id, *typed, taken, c.field.setter_flag);
    // Records the value the setter left in taken, not the typed one, so redoing the step gives
    // what the feature really held.
    record_change_double_event(feature_, c.field.parameter, before, taken);
    return true;
}

bool CFeatureParametersBar::save()
{
    if (feature_ == nullptr || loading_)
        return false;
    bool group_open = false;
    bool changed = false;
    // apply_field() stands left of || on purpose: the other way round, the first change would
    // short-circuit the rest and leave later fields unwritten.
    for (const Control& c : controls_)
        changed = apply_field(c, group_open) || changed;
    return changed;
}

void CFeatureParametersBar::regenerate()
{
    // A feature that belongs to no part keeps its new values without a rebuild.
    if (smpart* part = feature_->get_SMPart())
        (void)regenerate_part(part);
}

void CFeatureParametersBar::OnApply()
{
    if (feature_ == nullptr || loading_)
        return;
    (void)save();
    regenerate();
    load();
}

// Apply and save both write the whole panel, so numbers typed but not yet applied go to the
// feature with the click. With wait, the box just keeps its state until the next save.
void CFeatureParametersBar::on_box_clicked(const Control& c)
{
    if (feature_ == nullptr)
        return;
    switch (c.field.click) {
    case PanelField::Click::apply:
        OnApply();
        break;
    case PanelField::Click::save:
        (void)save();
        load();
        break;
    case PanelField::Click::wait:
        break;
    }
}

void CFeatureParametersBar::OnSpin(int parameter, int delta)
{
    for (const Control& c : controls_) {
        if (c.field.parameter != parameter || c.spin == nullptr)
            continue;
        const PanelSpin& s = c.field.spin;
        if (c.field.kind == PanelField::Kind::integer) {
            // The stepped value is not used here; the helper works on the edit itself. The limits
            // are stored as doubles for both kinds and narrowed for the integer one.
            int stepped = 0;
            SpinIntEdit(stepped, *c.edit, delta, s.store, static_cast<int>(s.minimum), static_cast<int>(s.maximum));
        } else {
            double stepped = 0.0;
            SpinSnapEdit(stepped, *c.edit, delta, s.store, s.angle, s.minimum, s.maximum);
        }
        return;
    }
}

void CFeatureParametersBar::OnEditKeyUp(int key)
{
    if (key == return_key)
        OnApply();
}

QLineEdit* CFeatureParametersBar::field(int parameter) const
{
    for (const Control& c : controls_)
        if (c.field.parameter == parameter && c.edit != nullptr)
            return c.edit;
    return nullptr;
}

void CFeatureParametersBar::enable_parameter(int parameter, bool on)
{
    // Goes through all controls without stopping at the first match, and skips the widgets a
    // control does not have.
    for (const Control& c : controls_) {
        if (c.field.parameter != parameter)
            continue;
        for (QWidget* w : {static_cast<QWidget*>(c.edit), static_cast<QWidget*>(c.box), c.spin})
            if (w != nullptr)
                w->setEnabled(on);
    }
}

QWidget* CFeatureParametersBar::spin(int parameter) const
{
    for (const Control& c : controls_)
        if (c.field.parameter == parameter && c.spin != nullptr)
            return c.spin;
    return nullptr;
}

QCheckBox* CFeatureParametersBar::box(int parameter) const
{
    for (const Control& c : controls_)
        if (c.field.parameter == parameter && c.box != nullptr)
            return c.box;
    return nullptr;
}

// Defined here because converting to the base pointer needs the full feature type, which the
// header only declares.
ENTITY* CFeatureParametersBar::shown_entity() const { return feature_; }

}  // namespace dialogs
