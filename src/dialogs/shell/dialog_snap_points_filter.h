#pragma once
// "Snap Points Filter": which kinds of snap point the interactive tools
// offer. The ticked kinds make a mask of snap type bits that the active
// model root keeps; closing remembers it in the Designer options. The
// document makes the dialog hidden and shows it from the View menu.

#include <QDialog>

#include <array>

class QListWidget;
class QPushButton;

namespace dialogs {

class CDialogSnapPointsFilter : public QDialog {
public:
    static constexpr const char* position_name = "SnapPointsFilter";

    // The kinds in list order with the snap type bits each stands for.
    struct Kind {
        int string_id;
        const char* text;
        int mask;
    };
    static constexpr std::array<Kind, 6> kinds{{
        {61567, "End points", 5},
        {61568, "Mid points", 2},
        {61569, "Intersection points", 8},
        {61570, "VertexReference points", 64},
        {61571, "Center points", 256},
        {61572, "Quadrant points", 7680},
    }};

    explicit CDialogSnapPointsFilter(QWidget* parent = nullptr);

    // Ticks each kind sharing a bit with mask, then applies the ticks.
    void SetMask(int mask);
    // The ticks become the mask, which the active model root keeps.
    void ApplyFilter();
    void OnAllOn();
    void OnAllOff();
    int Mask() const { return mask_; }

    // Close: the position and the mask are remembered, the dialog hides.
    void accept() override;
    void reject() override { accept(); }

private:
    void SetAllChecked(bool on);
    void UpdateButtons();

    QListWidget* list_;
    QPushButton* all_on_;
    QPushButton* all_off_;
    int mask_ = 0;
    bool applying_ = false;
};

}  // namespace dialogs
