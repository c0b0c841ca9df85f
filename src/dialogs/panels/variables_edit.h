#pragma once
// The value field of the docked panels: every key released in it is told to
// its panel first (Return applies in some panels, which have no default
// button), then the field handles it as any edit does.

#include <QLineEdit>

namespace dialogs {

class CVariablesBar;

class CVariablesEdit : public QLineEdit {
public:
    explicit CVariablesEdit(QWidget* parent = nullptr);
    // The panel that hears the released keys; not owned. Without one the
    // field is a plain edit.
    void set_owner(CVariablesBar* owner) { owner_ = owner; }
    CVariablesBar* owner() const { return owner_; }

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    CVariablesBar* owner_ = nullptr;
};

// The Windows key code of a Qt key: Return and Enter 13, Escape 27, Tab 9,
// Backspace 8; digits and capital letters as they are.
int windows_key_code(int qt_key);

}  // namespace dialogs
