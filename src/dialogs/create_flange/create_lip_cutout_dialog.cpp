/*
 * Lets the user edit the length, two dimensions, direction and mode of a lip or cutout, and keeps
 * a caller's record in step with the controls. Values start from the designer options, go from
 * members to controls, and come back through the change handlers. Each handled change reads the
 * controls into the members, rebuilds the record and asks the caller's check whether it builds,
 * which decides whether OK is enabled. One notification flag keeps the dialog's own writes to the
 * controls from being taken as user edits. Options and window position are written back on OK, not
 * on Cancel.
 */
#include "dialogs/create_flange/create_lip_cutout_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <string>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/flange_pictures/flange_pictures.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr const char* lip_position_name = "CreateFlatDialog";

QString lip_text(double value) { return QString::fromStdString(COptionsHolder::FormatValue(value, false, true)); }

// Use the value only when this returns true; callers keep their old number otherwise.
bool lip_number(const QLineEdit* edit, double& value)
{
    std::string text = edit->text().toStdString();
    return COptionsHolder::IsNumberText(text) && services::parse_double(text, value);
}

}  // namespace

// The record is filled, and the check runs once, before the window is shown, so the caller must
// have both ready. The record must outlive the dialog, because each later edit writes to it again.
CDialogCreateLipCutout::CDialogCreateLipCutout(lip_cutout::Values& values, bool invert, Check check, QWidget* parent)
    : QDialog(parent), values_(values), invert_(invert), check_(std::move(check))
{
    setWindowTitle("Create Lip/Cutout");
    auto* grid = new QGridLayout(this);
    length_edit_ = new QLineEdit;
    length_edit_->setObjectName("edit1003");
    method_combo_ = new QComboBox;
    method_combo_->setObjectName("combo1570");
    method_combo_->addItems({"2 Distances", "Distance + Width"});
    first_label_ = new QLabel("Distance 1");
    first_label_->setObjectName("label1881");
    second_label_ = new QLabel("Distance 2");
    second_label_->setObjectName("label1880");
    first_edit_ = new QLineEdit;
    first_edit_->setObjectName("edit1000");
    second_edit_ = new QLineEdit;
    second_edit_->setObjectName("edit1001");
    cut_ = new QCheckBox("Cut");
    cut_->setObjectName("check1882");
    flip_ = new QPushButton("Flip");
    flip_->setIcon(flange_pictures::picture_pixmap(flange_pictures::flip_position_button));
    flip_->setObjectName("button1002");
    ok_ = new QPushButton("OK");
    ok_->setObjectName("button1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("button2");
    grid->addWidget(new QLabel("Length"), 0, 0);
    grid->addWidget(with_spin_arrows(length_edit_, "spin1032", flange_spin::Bound::positive_only), 0, 1);
    grid->addWidget(cut_, 0, 2);
    grid->addWidget(new QLabel("Dimension"), 1, 0);
    grid->addWidget(method_combo_, 1, 1);
    grid->addWidget(flip_, 1, 2);
    grid->addWidget(first_label_, 2, 0);
    grid->addWidget(with_spin_arrows(first_edit_, "spin1033", flange_spin::Bound::none), 2, 1);
    grid->addWidget(second_label_, 3, 0);
    grid->addWidget(with_spin_arrows(second_edit_, "spin1034", flange_spin::Bound::none), 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // The order matters: the options fill the members, the members fill the edits, and
    // update_record() then judges the text of those edits.
    load();
    members_to_controls();
    const services::DialogPosition position = services::load_dialog_position(lip_position_name);
    if (position.stored())
        move(position.x, position.y);
    notifications_ = true;
    update_record();

    for (QLineEdit* edit : {length_edit_, first_edit_, second_edit_})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!notifications_)
                return;
            controls_to_members();
            update_record();
        });
    connect(cut_, &QCheckBox::toggled, this, [this] {
        if (!notifications_)
            return;
        controls_to_members();
        update_record();
    });
    connect(method_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!notifications_)
            return;
        controls_to_members();
        method_ = index == 1 ? 1 : 0;
        // The edits still show the pair of the method just left. The pair remembered for the new
        // method must replace it before update_record() runs, or the old numbers would be stored
        // under the new method. With 5 and 8 as distances and 3 and 20 remembered for distance and
        // width, the switch shows 3 and 20, and switching back shows 5 and 8.
        const double* remembered = method_ == 0 ? two_distances_ : distance_width_;
        first_ = remembered[0];
        second_ = remembered[1];
        members_to_controls();
        update_record();
    });
    connect(flip_, &QPushButton::clicked, this, [this] { OnFlip(); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Puts the edit and its arrows into one row widget that becomes the parent of both, so the edit
// pointer held by the step handler stays good as long as the arrows exist.
QWidget* CDialogCreateLipCutout::with_spin_arrows(QLineEdit* edit, const char* name, flange_spin::Bound bound)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* arrows = new SpinArrows;
    arrows->setObjectName(name);
    // One unit a click; the edit's change handler takes the text over.
    arrows->on_step = [edit, bound](int direction) {
        std::string text = edit->text().toStdString();
        double value = 0.0;
        if (!COptionsHolder::IsNumberText(text) || !services::parse_double(text, value))
            return;
        // Without a next value the text stays as it is. Otherwise setText fires textChanged, which
        // updates the members and the record, so nothing more is called here.
        if (const std::optional<double> next = flange_spin::stepped(value, 1.0, direction, bound))
            edit->setText(QString::fromStdString(COptionsHolder::FormatValue(*next, false, true)));
    };
    layout->addWidget(edit);
    layout->addWidget(arrows);
    return row;
}

// Without general options the members keep their initial values. A stored method other than 1
// counts as two distances, so the method is a valid combo index and picks one of the two
// remembered pairs.
void CDialogCreateLipCutout::load()
{
    if (!COptionsHolder::HasGeneral())
        return;
    const COptionsDesigner& d = COptionsHolder::GetDesigner();
    method_ = d.m_intCreateFlatDimensionMethod == 1 ? 1 : 0;
    length_ = d.m_dblCreateFlatLength;
    flip_length_ = d.m_blnCreateFlatFlipLength;
    use_distance1_ = d.m_blnCreateFlatUseDist1;
    two_distances_[0] = d.m_dblCreateFlat2DimensionsDim1;
    two_distances_[1] = d.m_dblCreateFlat2DimensionsDim2;
    distance_width_[0] = d.m_dblCreateFlatDimensionWidthDim;
    distance_width_[1] = d.m_dblCreateFlatDimensionWidthWidth;
    const double* remembered = method_ == 0 ? two_distances_ : distance_width_;
    first_ = remembered[0];
    second_ = remembered[1];
}

void CDialogCreateLipCutout::members_to_controls()
{
    // Each setText or setChecked can fire a handler that reads all controls back, which would
    // overwrite members not yet shown with old text. The former state is restored rather than set
    // to true, since the constructor calls this before notifications are on.
    const bool was = notifications_;
    notifications_ = false;
    length_edit_->setText(lip_text(length_));
    method_combo_->setCurrentIndex(method_);
    first_edit_->setText(lip_text(first_));
    second_edit_->setText(lip_text(second_));
    // The box shows the flip flag, or its opposite when the caller inverts Cut;
    // controls_to_members() must mirror this line. Inverted, a checked Cut with length 10 gives a
    // record length of 10, and an unchecked one gives -10.
    cut_->setChecked(invert_ ? !flip_length_ : flip_length_);
    notifications_ = was;
}

// Text that is no number leaves its member at the last good value.
void CDialogCreateLipCutout::controls_to_members()
{
    double v = 0.0;
    if (lip_number(length_edit_, v))
        length_ = v;
    if (lip_number(first_edit_, v))
        first_ = v;
    if (lip_number(second_edit_, v))
        second_ = v;
    method_ = method_combo_->currentIndex() == 1 ? 1 : 0;
    flip_length_ = invert_ ? !cut_->isChecked() : cut_->isChecked();
}

// Rebuilds the record from the members and also remembers the current pair for its method, so
// first_ and second_ must already belong to method_ when this is called.
void CDialogCreateLipCutout::update_record()
{
    values_.length = flip_length_ ? -length_ : length_;
    if (method_ == 1) {
        first_label_->setText("Distance");
        second_label_->setText("Width");
        values_.width = second_;
        distance_width_[0] = first_;
        distance_width_[1] = second_;
        // The single distance goes to one side or the other. The distance on the unused side keeps
        // its earlier number in the record, so a reader must go by the mode.
        if (use_distance1_) {
            values_.distance1 = first_;
            values_.mode = lip_cutout::distance_and_width;
        } else {
            values_.distance2 = first_;
            values_.mode = lip_cutout::width_and_distance;
        }
    } else {
        first_label_->setText("Distance 1");
        second_label_->setText("Distance 2");
        values_.mode = lip_cutout::two_distances;
        values_.distance1 = first_;
        values_.distance2 = second_;
        two_distances_[0] = first_;
        two_distances_[1] = second_;
    }
    // A field that holds no number keeps OK off until it does; the tool is
    // told too, so that its preview shows the refusal while OK is off.
    double unused = 0.0;
    values_.numbers =
        lip_number(length_edit_, unused) && lip_number(first_edit_, unused) && lip_number(second_edit_, unused);
    // The check runs even when a text is no number, so it must look at the numbers flag itself. An
    // empty check keeps OK off.
    const bool builds = check_ && check_(values_);
    ok_->setEnabled(values_.numbers && builds);
}

bool CDialogCreateLipCutout::is_ok_enabled() const { return ok_->isEnabled(); }

// With two distances the numbers trade places, so 5 and 8 become 8 and 5. With distance and width
// the numbers stay and the distance moves to the other side. Pending text is read first, because
// members_to_controls() rewrites the edits; text that is no number is replaced by the last good
// value.
void CDialogCreateLipCutout::OnFlip()
{
    controls_to_members();
    if (method_ == 1)
        use_distance1_ = !use_distance1_;
    else
        std::swap(first_, second_);
    members_to_controls();
    update_record();
}

void CDialogCreateLipCutout::accept()
{
    // Guards calls that do not come through the OK button, so a record that fails the check is not
    // accepted.
    if (!is_ok_enabled())
        return;
    services::save_dialog_position(lip_position_name, {x(), y()});
    if (COptionsHolder::HasGeneral()) {
        COptionsDesigner& d = COptionsHolder::GetDesigner();
        // Only the pair of the method in use is saved; changes made to the other pair while the
        // dialog was open are dropped.
        if (method_ == 0) {
            d.SetCreateFlat2DimensionsDim1(first_);
            d.SetCreateFlat2DimensionsDim2(second_);
        } else {
            d.SetCreateFlatDimensionWidthDim(first_);
            d.SetCreateFlatDimensionWidthWidth(second_);
        }
        d.SetCreateFlatDimensionMethod(method_);
        // The length is stored without the flip's sign, and the flip separately, matching how
        // load() reads them.
        d.SetCreateFlatLength(length_);
        d.SetCreateFlatFlipLength(flip_length_);
        d.SetCreateFlatUseDist1(use_distance1_);
    }
    QDialog::accept();
}

LipCutoutAnswer LipCutoutDialogOfWindows::run(lip_cutout::Values& values, double, bool cut_inverted,
                                              const std::function<bool(const lip_cutout::Values&)>& check)
{
    // The dialog works on a copy, so Cancel leaves the caller's values untouched, though the check
    // has by then been called with the edited ones. The copy is declared before the dialog so that
    // it outlives it.
    lip_cutout::Values edited = values;
    CDialogCreateLipCutout dialog(edited, cut_inverted, check);
    if (dialog.exec() != QDialog::Accepted)
        return LipCutoutAnswer::cancelled;
    values = edited;
    return LipCutoutAnswer::ok;
}

}  // namespace dialogs
