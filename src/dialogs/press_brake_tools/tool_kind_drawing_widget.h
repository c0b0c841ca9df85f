#pragma once
// The picture of a definition dialog (or of the heel dialog): the tool's
// outline with a dimension line for every value, labelled with the value's
// symbol, drawn from the values the dialog holds and redrawn as they change.

#include "press_brake_tools/tool_kind_drawing.h"

#include <QWidget>

namespace dialogs {

class ToolKindDrawingWidget : public QWidget {
public:
    explicit ToolKindDrawingWidget(QWidget* parent = nullptr);

    void set_values(const press_brake_tools::ToolValues& values, bool inches);
    void set_drawing(press_brake_tools::ToolDrawing drawing);
    const press_brake_tools::ToolDrawing& drawing() const { return drawing_; }

    QSize sizeHint() const override { return {260, 340}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    press_brake_tools::ToolDrawing drawing_;
};

}  // namespace dialogs
