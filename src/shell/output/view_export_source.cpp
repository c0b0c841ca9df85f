/*
 * Lets the export dialogs read and steer one document window. Each answer is worked out from the
 * window and its document at the time of the call; the only state is the reference to the window,
 * which therefore has to outlive this object. The camera pair shares one convention: the direction
 * points from the target to the eye, so what get_view_direction returned can be handed to
 * set_view_direction to restore a view.
 */
#include "shell/output/view_export_source.h"

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace shell {

std::vector<smpart*> ViewExportSource::viewed_parts() const
{
    std::vector<smpart*> parts;
    // Follows the root's chain of parts rather than the window's own list, so a part the window
    // hides is still returned. A document without a root gives an empty list.
    if (smpart_manager* root = view_.document().root())
        for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
            parts.push_back(part);
    return parts;
}

bool ViewExportSource::is_part_viewed(const smpart* part) const
{
    const std::vector<smpart*> parts = viewed_parts();
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

std::vector<ENTITY*> ViewExportSource::shown_imported_entities() const
{
    const std::vector<BODY*> bodies = view_.document().GetImportedModelBodies();
    return {bodies.begin(), bodies.end()};
}

std::vector<BODY*> ViewExportSource::shown_pipe_bodies() const
{
    if (!view_.GetShowPipeModel())
        return {};
    return view_.document().GetPipeBodies();
}

smpart_manager* ViewExportSource::model_root() const { return view_.document().root(); }
std::string ViewExportSource::document_path() const { return view_.document().path_name().string(); }
std::string ViewExportSource::document_title() const { return view_.document().title(); }
std::string ViewExportSource::frame_title() const
{
    // The modified mark and the window's number ("Part1:2") belong to the
    // window, not to the names proposed from it.
    std::string title = view_.windowTitle().toStdString();
    // The mark goes first because it stands behind the number: "Part1:2*" becomes "Part1:2" and
    // then "Part1". The number is cut only when it is this window's own, so an only window titled
    // "Part:2" keeps its text.
    if (view_.document().is_modified() && !title.empty() && title.back() == '*')
        title.pop_back();
    if (const int number = view_.window_number(); number > 0) {
        const std::string numbered = ":" + std::to_string(number);
        if (title.ends_with(numbered))
            title.resize(title.size() - numbered.size());
    }
    return title;
}

void ViewExportSource::get_view_direction(SPAunit_vector& direction, SPAunit_vector& up) const
{
    // Set before the widget is tested, so that a window without OpenGL reports a view from above
    // with y up.
    direction = SPAunit_vector(0, 0, 1);
    up = SPAunit_vector(0, 1, 0);
    if (view_.gl_widget() == nullptr)
        return;
    vm_camera& camera = view_.gl_widget()->view().camera();
    const vm_vec3 eye = camera.get_Position() - camera.get_Target();
    const vm_vec3 u = camera.get_UpVector();
    direction = normalise(SPAvector(eye.x, eye.y, eye.z));
    up = normalise(SPAvector(u.x, u.y, u.z));
}

void ViewExportSource::set_view_direction(const SPAunit_vector& direction, const SPAunit_vector& up, bool)
{
    if (view_.gl_widget() == nullptr)
        return;
    vm_camera& camera = view_.gl_widget()->view().camera();
    const vm_vec3 target = camera.get_Target();
    const vm_vec3 to_eye = camera.get_Position() - target;
    const double distance = std::sqrt(to_eye.x * to_eye.x + to_eye.y * to_eye.y + to_eye.z * to_eye.z);
    // The eye moves on a sphere about the target, keeping its distance: 300 away from a target at
    // the origin, direction (1, 0, 0) puts it at (300, 0, 0).
    const vm_vec3 eye(target.x + direction.x() * distance, target.y + direction.y() * distance,
                      target.z + direction.z() * distance);
    camera.set_PositionTargetUp(eye, target, vm_vec3(up.x(), up.y(), up.z()));
    view_.gl_widget()->update();
}

void ViewExportSource::zoom_extents() { (void)view_.on_command(services::ids::ID_ZOOM_EXTENTS); }

void ViewExportSource::repaint()
{
    if (view_.gl_widget() != nullptr)
        view_.gl_widget()->update();
}

void ViewExportSource::regenerate_parts()
{
    if (smpart_manager* root = view_.document().root())
        root->regenerate(nullptr);
}

}  // namespace shell
