#pragma once
// What the export dialogs see of a document window: the view's model (all
// parts of the document, its imported bodies), the names of document and
// window and the camera of its OpenGL view.

#include "dialogs/export_exchange/export_view_source.h"

class CPlakenorView;

namespace shell {

class ViewExportSource : public dialogs::ExportViewSource {
public:
    explicit ViewExportSource(CPlakenorView& view) : view_(view) {}

    // Always the 3D model, whatever kind the window shows: the view's own
    // display type is not consulted.
    int display_type() const override { return dialogs::view_model_3d; }
    std::vector<smpart*> viewed_parts() const override;
    bool is_part_viewed(const smpart* part) const override;
    std::vector<ENTITY*> shown_imported_entities() const override;
    std::vector<BODY*> shown_pipe_bodies() const override;
    smpart_manager* model_root() const override;
    std::string document_path() const override;
    std::string document_title() const override;
    std::string frame_title() const override;
    void get_view_direction(SPAunit_vector& direction, SPAunit_vector& up) const override;
    void set_view_direction(const SPAunit_vector& direction, const SPAunit_vector& up, bool one_step) override;
    void zoom_extents() override;
    void repaint() override;
    void regenerate_parts() override;

private:
    CPlakenorView& view_;
};

}  // namespace shell
