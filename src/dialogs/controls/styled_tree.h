#pragma once
// A tree whose items may carry a text colour of their own (the Part Manager
// colours its parts, groups and history with it). Selected items keep the
// tree's selection colours; bold items stay bold.

#include <QTreeWidget>

#include <cstdint>
#include <optional>

namespace dialogs {

class CStyledTreeCtrl : public QTreeWidget {
public:
    // Packed 0x00BBGGRR; all bits set stands for the window's text colour.
    static constexpr std::uint32_t window_text = 0xFFFFFFFFu;

    explicit CStyledTreeCtrl(QWidget* parent = nullptr);

    // The colour lives with the item and goes with it.
    void SetItemColor(QTreeWidgetItem* item, std::uint32_t colour);
    static bool IsItemBold(const QTreeWidgetItem* item);
    // The text colour the item is drawn with when it differs from the
    // tree's own: none for items without a colour and for selected ones.
    std::optional<QColor> DrawnTextColour(const QTreeWidgetItem* item) const;
};

QColor colour_of_packed(std::uint32_t bgr);

}  // namespace dialogs
