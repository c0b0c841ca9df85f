#pragma once
// Tools Settings: the punch (name, radius Rp) and die (name, radius Rd,
// opening width W, angle A) of a bend, typed or picked from the punch and die
// catalogue files, which the dialog also edits (Add and Remove in memory,
// written by Save As...). Every caller uses the same API: it sets the flags
// and, with loading from the options off, the six values before showing the
// dialog, and reads the six values and m_intDeleteTool after it was
// accepted. OK stores the values, both catalogue paths and the user values
// in the General options; Cancel stores nothing.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace dialogs {

class CDialogBendToolsSettings : public QDialog {
public:
    // Asks for a catalogue file: save (true) or open, the initial path and
    // the extension without dot ("pun", "die"); an empty answer is Cancel.
    using CatalogueFileChooser =
        std::function<std::string(bool save, const std::string& initial, const std::string& extension)>;

    explicit CDialogBendToolsSettings(QWidget* parent = nullptr);

    void SetOkAllowed(bool allowed) { m_blnOkAllowed = allowed; }
    void SetRestorePosition(bool restore) { m_blnRestorePosition = restore; }
    void SetLoadFromOptions(bool load) { m_blnLoadFromOptions = load; }
    // The Delete tool button stays disabled unless a caller enables it here.
    void SetDeleteToolEnabled(bool enabled) { m_blnDeleteToolEnabled = enabled; }
    void set_file_chooser(CatalogueFileChooser chooser) { choose_file_ = std::move(chooser); }

    // The six values: set before showing (after SetLoadFromOptions(false)),
    // read after OK. The angle is in degrees.
    std::string m_strDieName;
    double m_dblDieWidth = 0.0;
    double m_dblDieRadius = 0.0;
    double m_dblDieAngle = 0.0;
    std::string m_strPunchName;
    double m_dblPunchRadius = 0.0;
    // 0 after OK, 1 after Delete tool.
    int m_intDeleteTool = 0;

    const std::string& punch_file() const { return m_strPunchFile; }
    const std::string& die_file() const { return m_strDieFile; }
    bool punch_modified() const { return m_blnPunchModified; }
    bool die_modified() const { return m_blnDieModified; }
    const std::vector<std::string>& punch_lines() const { return m_arrPunchLines; }
    const std::vector<std::string>& die_lines() const { return m_arrDieLines; }

    int exec() override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Group;

    void OnInitDialog();
    void LoadSettings();
    void SaveSettings();
    bool LoadCatalogue(Group& group, const std::string& path, const std::string& display_name);
    void ShowCatalogueTitle(Group& group, const std::string& path);
    void UpdateControls();
    void OnSelect(Group& group);
    void OnAdd(Group& group);
    void OnRemove(Group& group);
    void OnOpen(Group& group);
    void OnSaveAs(Group& group);
    void OnDeleteTool();
    std::vector<std::string> value_texts(const Group& group) const;
    bool values_valid(const Group& group) const;

    struct Group {
        bool punch = true;
        QGroupBox* box = nullptr;
        QComboBox* list = nullptr;
        QLineEdit* name = nullptr;
        std::vector<QLineEdit*> values;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
        std::string caption;
        std::string* file = nullptr;
        std::vector<std::string>* lines = nullptr;
        bool* modified = nullptr;
    };

    std::string m_strPunchFile;
    std::string m_strDieFile;
    std::vector<std::string> m_arrPunchLines;
    std::vector<std::string> m_arrDieLines;
    bool m_blnActive = true;
    bool m_blnPunchModified = false;
    bool m_blnDieModified = false;
    bool m_blnOkAllowed = true;
    bool m_blnDeleteToolEnabled = false;
    bool m_blnRestorePosition = false;
    bool m_blnLoadFromOptions = true;
    bool initialised_ = false;

    int user_ints_[5] = {};
    double user_doubles_[5] = {};
    std::string user_texts_[5];

    Group punch_;
    Group die_;
    QPushButton* ok_ = nullptr;
    QPushButton* delete_tool_ = nullptr;
    CatalogueFileChooser choose_file_;
};

}  // namespace dialogs
