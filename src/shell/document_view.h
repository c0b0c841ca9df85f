#pragma once
// One window on a document: a view of its model of one kind (3D model, 2D
// flat pattern, bend simulator) in the visualization manager's OpenGL
// widget, with its own camera, shading and list of the parts it shows. A
// document may have any number of windows; each holds it, and it goes with
// its last window.

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

#include "shell/command_routing.h"
#include "shell/view_kinds.h"

class CPlakenorDoc;
class vm_qvl_tool_manager;
class vm_gl_widget;
class vm_view;

class CPlakenorView : public QWidget, public shell::CommandTarget {
public:
    // A window of kind (shell::ViewDisplayType) on the document.
    explicit CPlakenorView(std::shared_ptr<CPlakenorDoc> document, int kind = shell::view_model,
                           QWidget* parent = nullptr);
    // A first window on a document nobody else holds yet.
    explicit CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent = nullptr);
    ~CPlakenorView() override;

    CPlakenorDoc& document() { return *document_; }
    const std::shared_ptr<CPlakenorDoc>& shared_document() const { return document_; }
    vm_qvl_tool_manager& tool_manager();
    // Null where the platform has no OpenGL (the window then says so).
    vm_gl_widget* gl_widget() { return gl_; }
    // The visualization view: the widget's, or one of its own without OpenGL,
    // so that what the window shows is the same either way.
    vm_view& vis_view();

    int GetDisplayType() const { return display_type_; }
    // Switches what the window shows: registers the kind's display types and
    // picks the document's objects anew.
    void SetDisplayType(int kind);

    // Draws the view as it stands into an image of size pixels (thumbnails,
    // printing); false with the reason when no OpenGL context can be made.
    bool render_image(QSize size, QImage& image, std::string* why = nullptr);

    // Shows what the document holds now and fits the camera to it.
    void show_document();
    // The window title: the document's title, with "*" when modified.
    void update_title();

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

private:
    void build();

    std::shared_ptr<CPlakenorDoc> document_;
    std::unique_ptr<vm_qvl_tool_manager> tools_;
    vm_gl_widget* gl_ = nullptr;
    vm_view* own_view_ = nullptr;  // counted; only without OpenGL
    int display_type_ = shell::view_model;
};
