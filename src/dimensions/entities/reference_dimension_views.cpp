// Which views show which reference dimensions. The list belongs to each
// view, not to the dimensions: a dimension made in the flat pattern is not
// forced into the model view, so every refresh asks the views again.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"

namespace dimensions {

void reference_dimension_point::show_in_view(int view)
{
    if (view >= 0)
        reference_dimension_drawing().add_to_view(view, this);
}

void reference_dimension_point::hide_from_view(int view)
{
    if (view >= 0)
        reference_dimension_drawing().remove_from_view(view, this);
}

void reference_dimension_coordinat_system::show_in_view(int view)
{
    if (view >= 0)
        reference_dimension_drawing().add_to_view(view, this);
}

void reference_dimension_coordinat_system::hide_from_view(int view)
{
    if (view >= 0)
        reference_dimension_drawing().remove_from_view(view, this);
}

// The widgets go with the dimension, or a view would keep handles of a
// dimension it no longer shows.
void reference_dimension::show_in_view(int view)
{
    if (view < 0)
        return;
    reference_dimension_drawing().add_to_view(view, this);
    if (start_point_ != nullptr)
        start_point_->show_in_view(view);
    if (end_point_ != nullptr)
        end_point_->show_in_view(view);
    if (plane_ != nullptr)
        plane_->show_in_view(view);
}

void reference_dimension::hide_from_view(int view)
{
    if (view < 0)
        return;
    reference_dimension_drawing().remove_from_view(view, this);
    if (start_point_ != nullptr)
        start_point_->hide_from_view(view);
    if (end_point_ != nullptr)
        end_point_->hide_from_view(view);
    if (plane_ != nullptr)
        plane_->hide_from_view(view);
}

void reference_dimension_manager::update_views()
{
    if (first_ == nullptr)
        return;
    ReferenceDimensionDrawing& drawing = reference_dimension_drawing();
    const int views = drawing.view_count();
    for (int view = 0; view < views; ++view)
        for (reference_dimension* d = first_; d != nullptr; d = d->get_Next()) {
            if (drawing.view_lists_dimension(view, d))
                d->show_in_view(view);
            else
                d->hide_from_view(view);
        }
}

}  // namespace dimensions
