#pragma once
// A small framed field filled with an option's colour; a click lets the user
// choose another one. The fill leaves the frame visible: the rectangle shrunk
// by 2 on the top-left and 3 on the bottom-right.

#include <functional>
#include <optional>

#include <QFrame>

#include "options/option_values.h"
#include "platform/services/neighbour_slot.h"

namespace dialogs {

// Asks the user for a colour, starting from initial; nothing on Cancel. The
// colour dialog unless another chooser is installed through NeighbourSlot
// (tests answer without a window).
class ColourChooser {
public:
    virtual ~ColourChooser() = default;
    virtual std::optional<options::PackedColor> choose(options::PackedColor initial);
};
std::optional<options::PackedColor> choose_colour(options::PackedColor initial);

class ColourSwatch : public QFrame {
public:
    // colour: the colour to show, read at every paint.
    ColourSwatch(std::function<options::PackedColor()> colour, QWidget* parent);

    // Called with the chosen colour after a click and an OK of the chooser.
    std::function<void(options::PackedColor)> on_chosen;
    // Runs before the chooser opens; false cancels the click.
    std::function<bool()> before_choose;

    // A click: asks for a colour and hands it to on_chosen.
    void Choose();
    // The fill area inside the frame.
    QRect FillRect() const;
    options::PackedColor Shown() const { return colour_(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<options::PackedColor()> colour_;
};

QColor to_qcolor(options::PackedColor packed);
options::PackedColor from_qcolor(const QColor& colour);

}  // namespace dialogs
