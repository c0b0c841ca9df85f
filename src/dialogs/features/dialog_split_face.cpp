/*
 * Lets the user choose snap points for splitting a face and passes each usable change on to the
 * running tool. The dialog's own settings_ is the master copy: handlers change it, then publish()
 * copies it into the attached target and notifies the client. The loading_ flag keeps the widgets'
 * signals from running the handlers while the dialog fills its own controls. The profile is read
 * once at construction and written on every hide or close. A small panel class creates the dialog
 * when it is first needed and attaches the tool's settings before each showing.
 */
#include "dialogs/features/dialog_split_face.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "dialogs/shell/window_position.h"
#include "options/options_holder.h"
#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

// Section and key names must stay the same between LoadSettings and SaveSettings, letter for
// letter, or values stored earlier are no longer found.
constexpr std::string_view split_face_section = "SplitFace";
constexpr std::string_view split_face_position = "SplitFaceDialog";

// The integer a count edit holds; false for anything else.
bool count_in(const QLineEdit& edit, int& value)
{
    // The whole text must pass as an integer before atoi runs, since atoi alone would read "12x"
    // as 12 and an empty field as 0.
    const std::string text = edit.text().toStdString();
    if (text.empty() || !COptionsHolder::IsIntegerText(text))
        return false;
    value = std::atoi(text.c_str());
    return true;
}

QToolButton* spin_arrow(Qt::ArrowType type, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    return button;
}

}  // namespace

CDialogSplitFace::CDialogSplitFace(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Split Face");
    // Modeless, so the main window still takes input while the dialog is open.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* types = new QGroupBox("Types", this);
    auto* grid = new QGridLayout(types);
    end_ = new QCheckBox("End", types);
    middle_ = new QCheckBox("Mid", types);
    centre_ = new QCheckBox("Cen", types);
    perpendicular_ = new QCheckBox("Perp", types);
    quadrant_ = new QCheckBox("Qua", types);
    on_curve_ = new QCheckBox("On Curve", types);
    quadrant_edit_ = new QLineEdit(types);
    quadrant_edit_->setObjectName("quadrant_count");
    on_curve_edit_ = new QLineEdit(types);
    on_curve_edit_->setObjectName("on_curve_count");
    quadrant_up_ = spin_arrow(Qt::UpArrow, types);
    quadrant_down_ = spin_arrow(Qt::DownArrow, types);
    on_curve_up_ = spin_arrow(Qt::UpArrow, types);
    on_curve_down_ = spin_arrow(Qt::DownArrow, types);
    grid->addWidget(end_, 0, 0);
    grid->addWidget(middle_, 0, 1);
    grid->addWidget(centre_, 1, 0);
    grid->addWidget(perpendicular_, 1, 1);
    grid->addWidget(quadrant_, 2, 0);
    grid->addWidget(quadrant_edit_, 2, 1);
    grid->addWidget(quadrant_up_, 2, 2);
    grid->addWidget(quadrant_down_, 2, 3);
    grid->addWidget(on_curve_, 3, 0);
    grid->addWidget(on_curve_edit_, 3, 1);
    grid->addWidget(on_curve_up_, 3, 2);
    grid->addWidget(on_curve_down_, 3, 3);
    layout->addWidget(types);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The foot of a perpendicular is computed but not offered to the user.
    perpendicular_->hide();

    // Pairs each box with its bit so that one lambda serves all six; the bit is captured by value
    // because the array is gone once the constructor returns.
    const std::pair<QCheckBox*, int> checks[] = {
        {end_, split_snap::end},           {middle_, split_snap::middle},
        {centre_, split_snap::centre},     {perpendicular_, split_snap::perpendicular},
        {quadrant_, split_snap::quadrant}, {on_curve_, split_snap::on_curve},
    };
    for (const auto& [box, bit] : checks)
        connect(box, &QCheckBox::toggled, this, [this, bit](bool on) {
            if (!loading_)
                OnSnapCheck(bit, on);
        });
    // The text handlers run on each keystroke, so they must tolerate half-typed numbers. The spins
    // below need no loading_ test, as clicked comes from a button press and not from setText or
    // setChecked.
    connect(on_curve_edit_, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            OnOnCurveText();
    });
    connect(quadrant_edit_, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            OnQuadrantText();
    });
    connect(on_curve_up_, &QToolButton::clicked, this, [this] { OnOnCurveSpin(1); });
    connect(on_curve_down_, &QToolButton::clicked, this, [this] { OnOnCurveSpin(-1); });
    connect(quadrant_up_, &QToolButton::clicked, this, [this] { OnQuadrantSpin(1); });
    connect(quadrant_down_, &QToolButton::clicked, this, [this] { OnQuadrantSpin(-1); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Settings come before controls, because load_controls() shows whatever settings_ holds.
    LoadSettings();
    load_controls();
}

void CDialogSplitFace::LoadSettings()
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    // A default-constructed SplitFaceSettings supplies the fallback for each key the profile
    // lacks. The result goes through corrected() as a whole before it reaches settings_, so the
    // controls and the tool never get the raw profile values.
    const SplitFaceSettings defaults;
    SplitFaceSettings stored;
    stored.snap_bits = profile.get_int(split_face_section, "m_intCurOsnapMode", defaults.snap_bits);
    stored.on_curve_count = profile.get_int(split_face_section, "m_intEditOnCurve", defaults.on_curve_count);
    stored.quadrant_count = profile.get_int(split_face_section, "m_intEditQua", defaults.quadrant_count);
    stored.draw_points = profile.get_bool(split_face_section, "m_blnDrawPoints", defaults.draw_points);
    stored.curved_tolerance =
        profile.get_double(split_face_section, "m_dblSingelCurvedTolerance", defaults.curved_tolerance);
    settings_ = corrected(stored);
}

void CDialogSplitFace::SaveSettings() const
{
    services::SettingsProfile& profile = services::SettingsProfile::current();
    profile.set_int(split_face_section, "m_intCurOsnapMode", settings_.snap_bits);
    profile.set_int(split_face_section, "m_intEditOnCurve", settings_.on_curve_count);
    profile.set_int(split_face_section, "m_intEditQua", settings_.quadrant_count);
    profile.set_bool(split_face_section, "m_blnDrawPoints", settings_.draw_points);
    profile.set_double(split_face_section, "m_dblSingelCurvedTolerance", settings_.curved_tolerance);
}

// Keeps both raw pointers without owning them, so they must stay valid until the next attach() or
// until the dialog stops using them. The target receives the settings here, but the client is not
// told: SettingsChanged() comes only from publish().
void CDialogSplitFace::attach(SplitFaceSettings* settings, bool can_snap_centre, SplitFaceClient* client)
{
    target_ = settings;
    client_ = client;
    can_snap_centre_ = can_snap_centre;
    if (target_ != nullptr)
        *target_ = settings_;
    load_controls();
}

QCheckBox* CDialogSplitFace::check(int bit) const
{
    switch (bit) {
    case split_snap::end:
        return end_;
    case split_snap::middle:
        return middle_;
    case split_snap::centre:
        return centre_;
    case split_snap::perpendicular:
        return perpendicular_;
    case split_snap::quadrant:
        return quadrant_;
    case split_snap::on_curve:
        return on_curve_;
    default:
        return nullptr;
    }
}

void CDialogSplitFace::load_controls()
{
    // With loading_ set, setChecked and setText still emit their signals, but the handlers are
    // skipped. Otherwise the first box to change would publish while the other controls still
    // showed old values.
    loading_ = true;
    for (int bit : {split_snap::end, split_snap::middle, split_snap::centre, split_snap::perpendicular,
                    split_snap::quadrant, split_snap::on_curve})
        check(bit)->setChecked((settings_.snap_bits & bit) != 0);
    // Only the boxes are greyed; their bits stay in settings_, so the choice is still there when a
    // later face allows it.
    centre_->setEnabled(can_snap_centre_);
    perpendicular_->setEnabled(can_snap_centre_);
    on_curve_edit_->setText(QString::number(settings_.on_curve_count));
    quadrant_edit_->setText(QString::number(settings_.quadrant_count));
    // Called directly because OnSnapCheck, which normally does this after a toggle, is held off by
    // loading_.
    enable_counts();
    loading_ = false;
}

void CDialogSplitFace::enable_counts()
{
    const bool quadrants = quadrant_->isChecked();
    quadrant_edit_->setEnabled(quadrants);
    quadrant_up_->setEnabled(quadrants);
    quadrant_down_->setEnabled(quadrants);
    const bool on_curve = on_curve_->isChecked();
    on_curve_edit_->setEnabled(on_curve);
    on_curve_up_->setEnabled(on_curve);
    on_curve_down_->setEnabled(on_curve);
}

void CDialogSplitFace::publish()
{
    // The copy comes before the notification, so a client that reads its settings inside
    // SettingsChanged() finds the new values.
    if (target_ != nullptr)
        *target_ = settings_;
    if (client_ != nullptr)
        client_->SettingsChanged();
}

void CDialogSplitFace::OnSnapCheck(int bit, bool checked)
{
    // Sets or clears this one bit and leaves the others. Unchecking the only kind left gives 0,
    // which takes the branch that checks the box again.
    const int bits = checked ? settings_.snap_bits | bit : settings_.snap_bits & ~bit;
    if (bits <= 0) {
        // The last kind cannot go: the tool would have no point to offer.
        settings_.snap_bits = bit;
        // The guard stops setChecked(true) from entering this handler a second time through the
        // toggled signal.
        loading_ = true;
        check(bit)->setChecked(true);
        loading_ = false;
    } else {
        settings_.snap_bits = bits;
    }
    enable_counts();
    publish();
}

void CDialogSplitFace::OnOnCurveText()
{
    int count = 0;
    // Unusable text leaves settings_ at the last good count and publishes nothing. Typing "12"
    // passes through "1", which is ignored, and then takes 12.
    if (!count_in(*on_curve_edit_, count) || count <= 1)
        return;
    settings_.on_curve_count = count;
    publish();
}

void CDialogSplitFace::OnQuadrantText()
{
    int count = 0;
    // Only multiples of 4 from 4 upwards are taken: 8 and 12 pass, while 2, 6 and 10 are ignored
    // and the previous count stays in force.
    if (!count_in(*quadrant_edit_, count) || count <= 3 || count % 4 != 0)
        return;
    settings_.quadrant_count = count;
    publish();
}

void CDialogSplitFace::OnOnCurveSpin(int direction)
{
    int count = 0;
    if (!count_in(*on_curve_edit_, count))
        return;
    count += direction;
    // Below 2 the field is left alone, so the down arrow does nothing at 2. Writing the text fires
    // textChanged, and OnOnCurveText then stores and publishes the count.
    if (count > 1)
        on_curve_edit_->setText(QString::number(count));
}

void CDialogSplitFace::OnQuadrantSpin(int direction)
{
    int count = 0;
    if (!count_in(*quadrant_edit_, count))
        return;
    // Moves by 4, holds the result at 4 or more, then integer division drops it to a multiple of
    // 4. From 10, up gives 14 and so 12, down gives 6 and so 4; from 4, down gives 0 and is held
    // at 4.
    count = std::max(count + 4 * direction, 4) / 4 * 4;
    quadrant_edit_->setText(QString::number(count));
}

void CDialogSplitFace::OnCancel()
{
    // The client is read before hide(), so Restart() goes to the one attached when Cancel was
    // pressed, whatever hiding sets off. By then hideEvent has already saved the settings.
    SplitFaceClient* client = client_;
    hide();
    if (client != nullptr)
        client->Restart();
}

void CDialogSplitFace::showEvent(QShowEvent* event)
{
    restore_window_position(*this, split_face_position);
    // Refills the fields from settings_, which discards any unusable text left over from the last
    // showing.
    load_controls();
    QDialog::showEvent(event);
}

void CDialogSplitFace::hideEvent(QHideEvent* event)
{
    SaveSettings();
    store_window_position(*this, split_face_position);
    QDialog::hideEvent(event);
}

void CDialogSplitFace::closeEvent(QCloseEvent* event)
{
    // Closing a visible dialog also hides it, so hideEvent may write the same values again; the
    // second write changes nothing.
    SaveSettings();
    store_window_position(*this, split_face_position);
    QDialog::closeEvent(event);
}

// The parent is kept as a function and asked for only when a dialog is created, so the main window
// need not exist yet when the panel is made.
SplitFacePanelOfWindows::SplitFacePanelOfWindows(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

// The QPointer turns null if the parent window has already deleted the dialog, and deleting null
// does nothing.
SplitFacePanelOfWindows::~SplitFacePanelOfWindows() { delete dialog_.data(); }

void SplitFacePanelOfWindows::show(SplitFaceSettings& settings, bool can_snap_centre, SplitFaceClient* client)
{
    // Also true after the parent has deleted an earlier dialog; a new one then starts from the
    // profile.
    if (!dialog_)
        dialog_ = new CDialogSplitFace(parent_ ? parent_() : nullptr);
    // Attached before show(), so showEvent fills the controls with the right can_snap_centre.
    dialog_->attach(&settings, can_snap_centre, client);
    dialog_->show();
}

void SplitFacePanelOfWindows::hide()
{
    // Goes through hideEvent, so the settings are saved, but unlike Cancel it does not restart the
    // tool.
    if (dialog_ && dialog_->isVisible())
        dialog_->hide();
}

}  // namespace dialogs
