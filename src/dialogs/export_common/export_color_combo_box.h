#pragma once
// The drop-down list of export colours: "Red", "Yellow", "Green", "Cyan",
// "Blue", "Magenta", "Black" (names from the string table) each with its
// swatch and its screen colour as item data, and an eighth entry "White"
// when the owning dialog asks for it. Whether "White" is offered is the
// owner's decision, never a stored value a crash could leave behind.

#include <QComboBox>

namespace dialogs {

class CExportColorComboBox : public QComboBox {
public:
    explicit CExportColorComboBox(bool offer_white, QWidget* parent = nullptr);

    // Fills the list anew (names in the interface language).
    void FillColors();
    // Adds one entry; false when it could not be added.
    bool AddColor(const QString& name, QColor colour);

private:
    bool offer_white_;
};

}  // namespace dialogs
