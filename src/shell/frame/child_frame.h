#pragma once
// The frame of one document window inside the main window's window area:
// its own title rule and the Tile Left and Tile Top arrangements.

#include <QMdiSubWindow>

#include "shell/frame/frame_tiling.h"

class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // A title of the view's own choosing, shown as it stands in place of the
    // document's.
    void SetCustomTitle(const QString& title);
    bool HasCustomTitle() const { return has_custom_title_; }
    const QString& CustomTitle() const { return custom_title_; }
    void UpdateTitle();

    // This window takes two thirds of the area (left or top), the others
    // share the rest; then every view zooms to extents.
    void OnTileLeft();
    void OnTileTop();
    // Tile Left with the views zoomed in one step instead of animated.
    void TileLeftInstant(bool instant);
    // Every document window of the area, minimized ones included.
    int CountSiblingWindows() const;
    void ZoomAllViews(bool instant);

protected:
    // The window shows its view's title as it changes, unless it has a
    // title of its own.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The last window of a modified document asks first (frame_document_close.cpp).
    void closeEvent(QCloseEvent* event) override;

private:
    void tile(shell::TileSide side);

    bool instant_zoom_ = false;
    bool has_custom_title_ = false;
    QString custom_title_;
};

// The document window frame that holds widget, or null.
CChildFrame* child_frame_of(QWidget* widget);
