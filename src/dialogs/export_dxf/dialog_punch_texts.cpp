/*
 * Provides two dialogs of plain text fields, one for punch prefixes and one for suffixes, on a
 * shared base. The base builds one field per label, and the derived dialog's member() gives the
 * string behind each index. exec copies the strings into the fields, Update allows OK only while
 * all the texts can be stored, and accept copies them back.
 */
#include "dialogs/export_dxf/dialog_punch_texts.h"

#include "dialogs/export_common/dialog_buttons.h"
#include "dialogs/export_dxf/layer_name_rule.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

// The order must match the array in CDialogPrefixForPunch::member: index 3 is "Obround" here and
// m_strPrefixObround there. A label added without its member would make the loops read past that
// array.
constexpr const char* prefix_labels[] = {"Circular",        "Rectangular",  "Square",      "Obround",
                                         "Polygon",         "Emboss Round", "Emboss Oval", "Louver Closed End",
                                         "Louver Open End", "Weld Boss",    "Extrusion",   "Countersink"};
// Tied in the same way to CDialogSuffix::member.
constexpr const char* suffix_labels[] = {"Pop Down", "Pop Up", "Polygon In", "Polygon Out"};

}  // namespace

// No text changes in here, so Update does not run before ok_ is set at the end. The fields stay
// empty until exec.
PunchTextsDialog::PunchTextsDialog(QWidget* parent, const char* caption, const char* const* labels, int count)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int i = 0; i < count; ++i) {
        auto* edit = new QLineEdit(this);
        form->addRow(labels[i], edit);
        fields_.push_back(edit);
        connect(edit, &QLineEdit::textChanged, this, [this] { Update(); });
    }
    layout->addLayout(form);
    ok_ = add_ok_cancel_buttons(*this, *layout);
}

int PunchTextsDialog::exec()
{
    for (int i = 0; i < field_count(); ++i)
        fields_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(*member(i)));
    // Needed because setText emits nothing when the text stays the same, for example when all
    // strings are empty.
    Update();
    return QDialog::exec();
}

void PunchTextsDialog::Update()
{
    bool storable = true;
    for (QLineEdit* edit : fields_)
        storable = storable && is_storable_setting_text(edit->text().toStdString());
    ok_->setEnabled(storable);
}

// The only place here that writes the strings, so leaving by Cancel keeps the old ones.
void PunchTextsDialog::accept()
{
    if (!ok_->isEnabled())
        return;
    for (int i = 0; i < field_count(); ++i)
        *member(i) = fields_[static_cast<std::size_t>(i)]->text().toStdString();
    QDialog::accept();
}

CDialogPrefixForPunch::CDialogPrefixForPunch(QWidget* parent)
    : PunchTextsDialog(parent, "Prefix for Punch", prefix_labels, static_cast<int>(std::size(prefix_labels)))
{}

// The index is not checked; it must lie between 0 and the number of labels less one.
std::string* CDialogPrefixForPunch::member(int index)
{
    std::string* const members[] = {&m_strPrefixCircular,   &m_strPrefixRectangular,     &m_strPrefixSquare,
                                    &m_strPrefixObround,    &m_strPrefixPolygon,         &m_strPrefixEmbossRound,
                                    &m_strPrefixEmbossOval, &m_strPrefixLouverClosedEnd, &m_strPrefixLouverOpenEnd,
                                    &m_strPrefixWeldBoss,   &m_strPrefixExtrusion,       &m_strPrefixCountersink};
    return members[index];
}

// The close box takes the edits, as OK does (when they can be stored).
void CDialogPrefixForPunch::closeEvent(QCloseEvent* event)
{
    // With a text that cannot be stored, the base class handles the close as a rejection and the
    // edits are dropped.
    if (ok_button()->isEnabled()) {
        accept();
        event->accept();
        return;
    }
    QDialog::closeEvent(event);
}

CDialogSuffix::CDialogSuffix(QWidget* parent)
    : PunchTextsDialog(parent, "Suffix", suffix_labels, static_cast<int>(std::size(suffix_labels)))
{}

// Index 2 is "Polygon In" in suffix_labels and m_strSuffixPolygonIn here; a swap on one side would
// store texts under the wrong name.
std::string* CDialogSuffix::member(int index)
{
    std::string* const members[] = {&m_strSuffixPopDown, &m_strSuffixPopUp, &m_strSuffixPolygonIn,
                                    &m_strSuffixPolygonOut};
    return members[index];
}

}  // namespace dialogs
