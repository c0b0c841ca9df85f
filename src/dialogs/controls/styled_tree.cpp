/*
 * Keeps each item's colour in the item's own data and applies it at drawing time. SetItemColor
 * stores the packed value under a private role; the delegate asks DrawnTextColour for each item it
 * draws and changes the text colour only when it gets an answer.
 */
#include "dialogs/controls/styled_tree.h"

#include <QStyledItemDelegate>

namespace dialogs {
namespace {

constexpr int colour_role = Qt::UserRole + 0x5c01;

class ColouredItems : public QStyledItemDelegate {
public:
    explicit ColouredItems(CStyledTreeCtrl* tree) : QStyledItemDelegate(tree), tree_(tree) {}

protected:
    // The base class fills the option, palette included, so it has to run before the colour is
    // replaced.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (const std::optional<QColor> colour = tree_->DrawnTextColour(tree_->itemFromIndex(index)))
            option->palette.setColor(QPalette::Text, *colour);
    }

private:
    CStyledTreeCtrl* tree_;
};

}  // namespace

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is ignored.
QColor colour_of_packed(std::uint32_t bgr)
{
    return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF)};
}

CStyledTreeCtrl::CStyledTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setItemDelegate(new ColouredItems(this));
}

void CStyledTreeCtrl::SetItemColor(QTreeWidgetItem* item, std::uint32_t colour)
{
    if (item != nullptr)
        item->setData(0, colour_role, QVariant::fromValue(colour));
}

bool CStyledTreeCtrl::IsItemBold(const QTreeWidgetItem* item) { return item != nullptr && item->font(0).bold(); }

std::optional<QColor> CStyledTreeCtrl::DrawnTextColour(const QTreeWidgetItem* item) const
{
    if (item == nullptr || item->isSelected())
        return std::nullopt;
    const QVariant stored = item->data(0, colour_role);
    if (!stored.isValid())
        return std::nullopt;
    const auto colour = stored.value<std::uint32_t>();
    // Tested before unpacking, which would turn this value into white. Reading the palette here
    // lets the item follow a palette change.
    if (colour == window_text)
        return palette().color(QPalette::Text);
    return colour_of_packed(colour);
}

}  // namespace dialogs
