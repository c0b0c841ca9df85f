#pragma once
// The texts the punch table writes before a punch's size (one prefix per
// punch kind) and after it (one suffix per orientation). The opener fills
// the members, runs the dialog and reads them back after Accepted. A text
// the presets file could not hold again (a line break, "$$" at both ends)
// disables OK. Closing the prefix dialog by its close box keeps the edits;
// closing the suffix dialog that way discards them.

#include <array>
#include <string>
#include <vector>

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dialogs {

// A dialog of named text fields with OK and Cancel.
class PunchTextsDialog : public QDialog {
public:
    int exec() override;
    void accept() override;

    QLineEdit* field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    int field_count() const { return static_cast<int>(fields_.size()); }
    QPushButton* ok_button() const { return ok_; }

protected:
    PunchTextsDialog(QWidget* parent, const char* caption, const char* const* labels, int count);
    virtual std::string* member(int index) = 0;

private:
    void Update();

    std::vector<QLineEdit*> fields_;
    QPushButton* ok_ = nullptr;
};

class CDialogPrefixForPunch : public PunchTextsDialog {
public:
    explicit CDialogPrefixForPunch(QWidget* parent = nullptr);

    std::string m_strPrefixCircular, m_strPrefixRectangular, m_strPrefixSquare, m_strPrefixObround, m_strPrefixPolygon,
        m_strPrefixEmbossRound, m_strPrefixEmbossOval, m_strPrefixLouverClosedEnd, m_strPrefixLouverOpenEnd,
        m_strPrefixWeldBoss, m_strPrefixExtrusion, m_strPrefixCountersink;

protected:
    std::string* member(int index) override;
    void closeEvent(QCloseEvent* event) override;
};

class CDialogSuffix : public PunchTextsDialog {
public:
    explicit CDialogSuffix(QWidget* parent = nullptr);

    std::string m_strSuffixPopDown, m_strSuffixPopUp, m_strSuffixPolygonIn, m_strSuffixPolygonOut;

protected:
    std::string* member(int index) override;
};

}  // namespace dialogs
