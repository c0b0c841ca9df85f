#pragma once
// The window of one document inside the main window: a view of the model in
// the visualization manager's OpenGL widget.

#include <QWidget>

#include <memory>

#include "shell/command_routing.h"

class CPlakenorDoc;
class vm_qvl_tool_manager;
class vm_gl_widget;

class CPlakenorView : public QWidget, public shell::CommandTarget {
public:
    // The view owns its document: one window per document for now.
    CPlakenorView(std::unique_ptr<CPlakenorDoc> document, QWidget* parent = nullptr);
    ~CPlakenorView() override;

    CPlakenorDoc& document() { return *document_; }
    vm_qvl_tool_manager& tool_manager() { return *tools_; }
    // Null where the platform has no OpenGL (the window then says so).
    vm_gl_widget* gl_widget() { return gl_; }
    // Shows what the document holds now and fits the camera to it.
    void show_document();
    // The window title: the document's title, with "*" when modified.
    void update_title();

    bool on_command(int id) override;
    std::optional<shell::CommandState> command_state(int id) override;

private:
    std::unique_ptr<CPlakenorDoc> document_;
    std::unique_ptr<vm_qvl_tool_manager> tools_;
    vm_gl_widget* gl_ = nullptr;
};
