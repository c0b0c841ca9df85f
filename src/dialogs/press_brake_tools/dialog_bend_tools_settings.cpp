/*
 * Lets the user pick or type the measures of a punch and a die, and edit the two catalogue files
 * they come from. Both sides run through the same handlers, which reach the side's file, lines and
 * modified flag through the pointers in its Group. Catalogue edits change the lines in memory
 * until Save As writes them, and OK is refused while either side has unsaved ones. Handlers clear
 * m_blnActive while they fill widgets, so that the signals this raises do not start other
 * handlers, and then call UpdateControls once. The options are written only by OK.
 */
#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"

#include "dialogs/shell/window_position.h"
#include "options/options_holder.h"
#include "platform/services/c_locale.h"
#include "platform/services/messages.h"
#include "platform/services/number_text.h"
#include "platform/services/program_files.h"
#include "platform/services/string_table.h"
#include "press_brake_tools/tool_catalogue.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace dialogs {

namespace {

constexpr std::string_view tools_settings_position = "BendToolsSettings";

std::string text_of_edit(const QLineEdit* edit) { return edit->text().toStdString(); }

// A radius or width below this is no value: shown empty, refused by OK.
constexpr double smallest_tool_length = 1e-8;

// A stored 0 gives an empty field, and that keeps OK disabled through values_valid until a length
// is entered.
std::string tool_length_text(double value)
{
    return value >= smallest_tool_length ? services::format_number(value, 8, true) : std::string();
}

// Unlike a length, an angle of 0 is a value and is shown; -1 gives an empty field. The limit
// matches the one in values_valid.
std::string tool_angle_text(double value)
{
    return value > -smallest_tool_length ? services::format_number(value, 8, true) : std::string();
}

// The number of a value edit, or nothing when it is not a number text.
std::optional<double> tool_edit_number(const QLineEdit* edit)
{
    // The text is tested first because an atof reading reports no failure: text that is no number
    // would come back as 0, which is a valid angle.
    std::string text = text_of_edit(edit);
    if (!services::is_number_text(text))
        return std::nullopt;
    return services::c_atof(text);
}

// Where Save As... proposes to write: a catalogue of the program's read-only
// folder is offered in the user's own Tools folder under the same name.
std::string proposed_save_path(const std::string& current)
{
    if (current.empty())
        return current;
    const std::filesystem::path path(current);
    const auto program = services::program_data_folder();
    // The comparison is by path text alone. With the program folder /app, /app/Tools/a.pun gives
    // "Tools/a.pun" and is redirected, while /home/a.pun gives a result starting with ".." and is
    // kept. An empty result means that the paths cannot be related.
    const auto relative = path.lexically_relative(program);
    if (relative.empty() || relative.native().starts_with(".."))
        return current;
    const auto user_tools = services::user_data_folder() / "Tools";
    // A folder that cannot be created is not reported here; the write in OnSaveAs then fails and
    // tells the user.
    std::error_code ignored;
    std::filesystem::create_directories(user_tools, ignored);
    return (user_tools / path.filename()).string();
}

// The constructor puts this function into choose_file_, through which OnOpen and OnSaveAs ask for
// a path. The extension comes without its dot, and an empty result means that the user cancelled.
std::string ask_catalogue_file(bool save, const std::string& initial, const std::string& extension)
{
    const QString filter =
        QString::fromStdString(services::load_string(extension == "pun" ? 41560 : 41561) + " (*." + extension + ")");
    const QString chosen =
        save ? QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(initial), filter)
             : QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(initial), filter);
    std::string path = chosen.toStdString();
    // A name typed without the extension gets it, so "set1" becomes "set1.pun". The test for an
    // empty path keeps a cancelled dialog from turning into a file named ".pun".
    if (save && !path.empty() && !path.ends_with("." + extension))
        path += "." + extension;
    return path;
}

}  // namespace

CDialogBendToolsSettings::CDialogBendToolsSettings(QWidget* parent) : QDialog(parent), choose_file_(ask_catalogue_file)
{
    setWindowTitle("Tools Settings");
    setObjectName("tools_settings");
    auto* layout = new QVBoxLayout(this);
    // Builds one side's box and ties its Group to the members of that side. It must run for both
    // groups before OnInitDialog, which indexes the value edits directly.
    const auto make_group = [&](Group& group, bool punch) {
        group.punch = punch;
        group.caption = punch ? "Punch" : "Die";
        group.file = punch ? &m_strPunchFile : &m_strDieFile;
        group.lines = punch ? &m_arrPunchLines : &m_arrDieLines;
        group.modified = punch ? &m_blnPunchModified : &m_blnDieModified;
        const std::string prefix = punch ? "punch_" : "die_";
        group.box = new QGroupBox(QString::fromStdString(group.caption), this);
        group.box->setObjectName(QString::fromStdString(prefix + "group"));
        auto* grid = new QGridLayout(group.box);
        const auto edit = [&](const char* label, const std::string& name, int row) {
            grid->addWidget(new QLabel(label, group.box), row, 0);
            auto* field = new QLineEdit(group.box);
            field->setObjectName(QString::fromStdString(prefix + name));
            grid->addWidget(field, row, 1);
            // Typing re-evaluates the buttons at once; texts set by code while m_blnActive is
            // false do not.
            connect(field, &QLineEdit::textChanged, this, [this] {
                if (m_blnActive)
                    UpdateControls();
            });
            return field;
        };
        int row = 0;
        if (punch) {
            group.values.push_back(edit("Radius Rp", "radius", row++));
        } else {
            // The order of these edits is a contract: radius, width, angle is also the order of
            // the values in a catalogue record, of the texts set in OnInitDialog and of the
            // targets in accept. values_valid takes index 2 of the die as the angle.
            group.values.push_back(edit("Radius Rd", "radius", row++));
            group.values.push_back(edit("Width W", "width", row++));
            group.values.push_back(edit("Angle A", "angle", row++));
        }
        group.name = edit("Name", "name", row++);
        group.list = new QComboBox(group.box);
        group.list->setObjectName(QString::fromStdString(prefix + "list"));
        grid->addWidget(group.list, row++, 0, 1, 2);
        // The captured reference names the member punch_ or die_, not something local to the
        // lambda, so it stays good as long as the dialog does.
        connect(group.list, &QComboBox::currentIndexChanged, this, [this, &group] { OnSelect(group); });
        auto* buttons = new QHBoxLayout;
        const auto button = [&](const char* text, const std::string& name) {
            auto* b = new QPushButton(text, group.box);
            b->setObjectName(QString::fromStdString(prefix + name));
            // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then
            // press this one instead of OK.
            b->setAutoDefault(false);
            buttons->addWidget(b);
            return b;
        };
        connect(button("Open...", "open"), &QPushButton::clicked, this, [this, &group] { OnOpen(group); });
        connect(button("Save As...", "save_as"), &QPushButton::clicked, this, [this, &group] { OnSaveAs(group); });
        group.add = button("Add", "add");
        group.remove = button("Remove", "remove");
        connect(group.add, &QPushButton::clicked, this, [this, &group] { OnAdd(group); });
        connect(group.remove, &QPushButton::clicked, this, [this, &group] { OnRemove(group); });
        grid->addLayout(buttons, row, 0, 1, 2);
        layout->addWidget(group.box);
    };
    make_group(punch_, true);
    make_group(die_, false);

    auto* bottom = new QHBoxLayout;
    delete_tool_ = new QPushButton("Delete tool", this);
    delete_tool_->setObjectName("delete_tool");
    delete_tool_->setAutoDefault(false);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("ok");
    ok_->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    cancel->setAutoDefault(false);
    bottom->addWidget(delete_tool_);
    bottom->addStretch();
    bottom->addWidget(ok_);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok_, &QPushButton::clicked, this, &CDialogBendToolsSettings::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(delete_tool_, &QPushButton::clicked, this, [this] { OnDeleteTool(); });
}

// The fields are filled before the modal loop starts. The show event that follows calls
// OnInitDialog again, where initialised_ turns the second call into nothing; showEvent alone
// covers a dialog opened without exec.
int CDialogBendToolsSettings::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CDialogBendToolsSettings::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CDialogBendToolsSettings::OnInitDialog()
{
    if (initialised_)
        return;
    // Set before the work and not reset here, so showing the same dialog again keeps its texts and
    // does not reload the options.
    initialised_ = true;
    if (m_blnRestorePosition)
        restore_window_position(*this, tools_settings_position);
    LoadSettings();
    // With the handlers off, the entry that LoadCatalogue selects does not replace the loaded
    // measures with those of the catalogue.
    m_blnActive = false;
    punch_.values[0]->setText(QString::fromStdString(tool_length_text(m_dblPunchRadius)));
    // The name has to be in its edit before the catalogue is loaded, because LoadCatalogue selects
    // the list entry by that text.
    punch_.name->setText(QString::fromStdString(m_strPunchName));
    // The empty display name keeps a catalogue that cannot be read silent at opening; the list
    // then simply stays empty.
    LoadCatalogue(punch_, m_strPunchFile, {});
    die_.values[0]->setText(QString::fromStdString(tool_length_text(m_dblDieRadius)));
    die_.values[1]->setText(QString::fromStdString(tool_length_text(m_dblDieWidth)));
    die_.values[2]->setText(QString::fromStdString(tool_angle_text(m_dblDieAngle)));
    die_.name->setText(QString::fromStdString(m_strDieName));
    LoadCatalogue(die_, m_strDieFile, {});
    m_blnActive = true;
    UpdateControls();
}

void CDialogBendToolsSettings::LoadSettings()
{
    const COptionsGeneral& general = COptionsHolder::GetGeneral();
    m_strPunchFile = general.GetBendToolsPunchToolsFile();
    m_strDieFile = general.GetBendToolsDieToolsFile();
    // Without this flag the measures and names already in the members are kept and shown. The two
    // file paths above come from the options either way.
    if (m_blnLoadFromOptions) {
        m_dblDieRadius = general.m_dblBendToolsDieRadius;
        m_dblDieWidth = general.m_dblBendToolsDieWidth;
        m_dblDieAngle = general.m_dblBendToolsDieAngle;
        m_strDieName = general.m_strBendToolsDieName;
        m_dblPunchRadius = general.m_dblBendToolsPunchRadius;
        m_strPunchName = general.m_strBendToolsPunchName;
    }
    // The user values are not shown in the dialog. They are held in arrays so that SaveSettings
    // can write them back with the rest.
    const int ints[5] = {general.m_intBendToolsUser1, general.m_intBendToolsUser2, general.m_intBendToolsUser3,
                         general.m_intBendToolsUser4, general.m_intBendToolsUser5};
    const double doubles[5] = {general.m_dblBendToolsUser1, general.m_dblBendToolsUser2, general.m_dblBendToolsUser3,
                               general.m_dblBendToolsUser4, general.m_dblBendToolsUser5};
    const std::string texts[5] = {general.m_strBendToolsUser1, general.m_strBendToolsUser2, general.m_strBendToolsUser3,
                                  general.m_strBendToolsUser4, general.m_strBendToolsUser5};
    for (int i = 0; i < 5; ++i) {
        user_ints_[i] = ints[i];
        user_doubles_[i] = doubles[i];
        user_texts_[i] = texts[i];
    }
}

void CDialogBendToolsSettings::SaveSettings()
{
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    general.SetBendToolsPunchToolsFile(m_strPunchFile);
    general.SetBendToolsDieToolsFile(m_strDieFile);
    general.SetBendToolsDieRadius(m_dblDieRadius);
    general.SetBendToolsDieWidth(m_dblDieWidth);
    general.SetBendToolsDieAngle(m_dblDieAngle);
    general.SetBendToolsDieName(m_strDieName);
    general.SetBendToolsPunchRadius(m_dblPunchRadius);
    general.SetBendToolsPunchName(m_strPunchName);
    general.SetIntBendToolsUser1(user_ints_[0]);
    general.SetIntBendToolsUser2(user_ints_[1]);
    general.SetIntBendToolsUser3(user_ints_[2]);
    general.SetIntBendToolsUser4(user_ints_[3]);
    general.SetIntBendToolsUser5(user_ints_[4]);
    general.SetDblBendToolsUser1(user_doubles_[0]);
    general.SetDblBendToolsUser2(user_doubles_[1]);
    general.SetDblBendToolsUser3(user_doubles_[2]);
    general.SetDblBendToolsUser4(user_doubles_[3]);
    general.SetDblBendToolsUser5(user_doubles_[4]);
    general.SetStrBendToolsUser1(user_texts_[0]);
    general.SetStrBendToolsUser2(user_texts_[1]);
    general.SetStrBendToolsUser3(user_texts_[2]);
    general.SetStrBendToolsUser4(user_texts_[3]);
    general.SetStrBendToolsUser5(user_texts_[4]);
    // The setters come first, since this call is what saves the options they have changed.
    general.SaveSettings();
}

// Replaces the group's lines and list with those of the file and clears its modified flag. On an
// empty path or a failed read it returns false and leaves all of these as they were; a message
// appears only for a failed read with a display name. The caller stores the new path and updates
// the buttons.
bool CDialogBendToolsSettings::LoadCatalogue(Group& group, const std::string& path, const std::string& display_name)
{
    if (path.empty())
        return false;
    // The earlier state is put back instead of plain true, because OnInitDialog calls this with
    // the handlers already off and needs them to stay off.
    const bool was_active = m_blnActive;
    m_blnActive = false;
    const auto lines = press_brake_tools::read_catalogue_file(path);
    if (!lines) {
        if (!display_name.empty())
            services::message_box(
                services::c_format("%s %s", display_name.c_str(), services::load_string(41537).c_str()));
        m_blnActive = was_active;
        return false;
    }
    *group.lines = *lines;
    group.list->clear();
    QStringList names;
    for (const std::string& name : press_brake_tools::catalogue_entry_names(*lines))
        names.push_back(QString::fromStdString(name));
    // OnAdd finds its insertion place by the same case-insensitive order, so the two must agree.
    names.sort(Qt::CaseInsensitive);
    group.list->addItems(names);
    // A combo box selects its first item by itself when it is filled, so the selection is cleared
    // before looking for the entry of the name edit. That search takes the first entry that starts
    // with the text, ignoring case, and gives -1 when there is none.
    group.list->setCurrentIndex(-1);
    if (!group.name->text().isEmpty())
        group.list->setCurrentIndex(group.list->findText(group.name->text(), Qt::MatchStartsWith));
    *group.modified = false;
    m_blnActive = was_active;
    ShowCatalogueTitle(group, path);
    return true;
}

void CDialogBendToolsSettings::ShowCatalogueTitle(Group& group, const std::string& path)
{
    const std::string title = press_brake_tools::catalogue_file_title(path, group.punch ? ".pun" : ".die");
    if (!title.empty())
        group.box->setTitle(QString::fromStdString(group.caption + " - " + title));
}

// Radius and width must be at least 1e-8, while the angle may be 0: 0 passes as a die's third
// value but not as its width, and -1 passes nowhere.
bool CDialogBendToolsSettings::values_valid(const Group& group) const
{
    for (std::size_t i = 0; i < group.values.size(); ++i) {
        const auto number = tool_edit_number(group.values[i]);
        const bool angle = !group.punch && i == 2;
        if (!number || (angle ? *number <= -smallest_tool_length : *number < smallest_tool_length))
            return false;
    }
    return true;
}

void CDialogBendToolsSettings::UpdateControls()
{
    for (Group* group : {&punch_, &die_}) {
        // A name counts as taken when an entry starts with it, ignoring case: with "P10" in the
        // list, "p1" cannot be added but "P11" can.
        const bool name_free =
            !group->name->text().isEmpty() && group->list->findText(group->name->text(), Qt::MatchStartsWith) < 0;
        group->add->setEnabled(values_valid(*group) && name_free);
        group->remove->setEnabled(group->list->currentIndex() >= 0);
    }
    // Both sides must be valid, even if the user changed only one, because accept stores them
    // together.
    ok_->setEnabled(values_valid(punch_) && values_valid(die_) && m_blnOkAllowed);
    delete_tool_->setEnabled(m_blnDeleteToolEnabled);
}

void CDialogBendToolsSettings::OnSelect(Group& group)
{
    // The signal also comes when the selection is cleared, with index -1, and while code fills the
    // list; neither may touch the edits.
    if (!m_blnActive || group.list->currentIndex() < 0)
        return;
    const std::string name = group.list->currentText().toStdString();
    const auto values = press_brake_tools::catalogue_record_values(*group.lines, name, group.values.size());
    if (!values)
        return;
    // The texts still go to the edits, where OK refuses them; the user learns
    // which file and line hold them.
    const auto numbers = press_brake_tools::catalogue_record_numbers(*group.lines, name, group.values.size(),
                                                                     group.file != nullptr ? *group.file : "");
    if (numbers && !numbers->problem.empty())
        services::message_box(numbers->problem, "Korvane", services::MessageButtons::ok,
                              services::MessageIcon::warning);
    m_blnActive = false;
    // The edits are indexed by the number of texts returned, so the catalogue call must not give
    // more than the group.values.size() it was asked for.
    for (std::size_t i = 0; i < values->size(); ++i)
        group.values[i]->setText(QString::fromStdString((*values)[i]));
    group.name->setText(QString::fromStdString(name));
    m_blnActive = true;
    UpdateControls();
}

// The texts go into the record as typed, in the order of the edits, without a round trip through
// double.
std::vector<std::string> CDialogBendToolsSettings::value_texts(const Group& group) const
{
    std::vector<std::string> texts;
    for (const QLineEdit* edit : group.values)
        texts.push_back(text_of_edit(edit));
    return texts;
}

// Relies on UpdateControls for its conditions: Add is enabled only with valid values and a free
// name, and neither is tested again here. The record goes to the lines in memory, not to the file.
void CDialogBendToolsSettings::OnAdd(Group& group)
{
    if (!m_blnActive)
        return;
    const QString name = group.name->text();
    press_brake_tools::append_catalogue_record(*group.lines, name.toStdString(), value_texts(group));
    m_blnActive = false;
    const int current = group.list->currentIndex();
    int at = 0;
    // The new name goes behind all entries that sort before or equal to it: "P15" into "P1", "P2"
    // stops at index 1.
    while (at < group.list->count() && group.list->itemText(at).compare(name, Qt::CaseInsensitive) <= 0)
        ++at;
    group.list->insertItem(at, name);
    // Keeps the same entry selected: with "P2" at index 1 and an insertion at 1, the selection
    // moves to 2. Without a selection it stays -1, also when a first item in an empty list would
    // be selected by itself.
    group.list->setCurrentIndex(current >= at ? current + 1 : current);
    m_blnActive = true;
    *group.modified = true;
    UpdateControls();
}

void CDialogBendToolsSettings::OnRemove(Group& group)
{
    if (!m_blnActive || group.list->currentIndex() < 0)
        return;
    const std::string name = group.list->currentText().toStdString();
    if (name.empty())
        return;
    press_brake_tools::remove_catalogue_records(*group.lines, name);
    // Removing the selected item moves the selection to another one, which would otherwise run
    // OnSelect and load that entry's values.
    m_blnActive = false;
    // Every entry of the name goes: the file lost all its records.
    for (int i = group.list->count() - 1; i >= 0; --i)
        if (group.list->itemText(i).toStdString() == name)
            group.list->removeItem(i);
    group.list->setCurrentIndex(-1);
    // The measures stay in their edits, so typing a name is enough to add them again.
    group.name->clear();
    m_blnActive = true;
    *group.modified = true;
    UpdateControls();
}

void CDialogBendToolsSettings::OnOpen(Group& group)
{
    // Opening another file would replace the unsaved lines. Yes saves them and ends here, so the
    // user has to press Open again; any other answer goes on and drops the changes once a new file
    // has loaded.
    if (*group.modified) {
        const std::string question =
            services::load_string(group.punch ? 41562 : 41563) + "\n" + services::load_string(41465);
        if (services::message_box(question, services::load_string(57344), services::MessageButtons::yes_no,
                                  services::MessageIcon::information) == services::MessageResult::yes) {
            OnSaveAs(group);
            return;
        }
    }
    const std::string path = choose_file_(false, *group.file, group.punch ? "pun" : "die");
    if (path.empty())
        return;
    // The path is taken over only after a successful load, so a failed one leaves the group with
    // its old file and lines.
    if (LoadCatalogue(group, path, std::filesystem::path(path).filename().string())) {
        *group.file = path;
        UpdateControls();
    }
}

// Asks until the file is written or the user cancels. Success makes the path the group's file and
// clears the modified flag, which lets OK through. The options still learn of the new path only
// from accept, so Cancel in the dialog keeps the file but not the reference to it.
void CDialogBendToolsSettings::OnSaveAs(Group& group)
{
    std::string initial = proposed_save_path(*group.file);
    for (;;) {
        const std::string path = choose_file_(true, initial, group.punch ? "pun" : "die");
        if (path.empty())
            return;
        if (press_brake_tools::write_catalogue_file(path, *group.lines)) {
            *group.file = path;
            *group.modified = false;
            ShowCatalogueTitle(group, path);
            return;
        }
        services::message_box(services::c_format("%s %s", std::filesystem::path(path).filename().string().c_str(),
                                                 services::load_string(41537).c_str()));
        // The next round proposes the path that failed, so the user can correct it.
        initial = path;
    }
}

// Takes the fields over, saves the options and closes. Unsaved catalogue changes stop it with a
// message, the punch's first, and the dialog stays open.
void CDialogBendToolsSettings::accept()
{
    if (!m_blnActive)
        return;
    if (m_blnPunchModified) {
        services::message_box(41562);
        return;
    }
    if (m_blnDieModified) {
        services::message_box(41563);
        return;
    }
    const auto punch_radius = tool_edit_number(punch_.values[0]);
    if (!punch_radius)
        return;
    m_dblPunchRadius = *punch_radius;
    m_strPunchName = text_of_edit(punch_.name);
    // The targets follow the order of the die's edits.
    double* die_targets[] = {&m_dblDieRadius, &m_dblDieWidth, &m_dblDieAngle};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = tool_edit_number(die_.values[i]);
        if (!value)
            return;
        *die_targets[i] = *value;
    }
    m_strDieName = text_of_edit(die_.name);
    // Both OK and Delete tool end as accepted; this member tells the caller which it was.
    m_intDeleteTool = 0;
    SaveSettings();
    store_window_position(*this, tools_settings_position);
    QDialog::accept();
}

void CDialogBendToolsSettings::OnDeleteTool()
{
    // Calls the base accept, not the override, so unsaved catalogue changes do not hold it up and
    // neither the options nor the window position are stored.
    m_intDeleteTool = 1;
    QDialog::accept();
}

}  // namespace dialogs
