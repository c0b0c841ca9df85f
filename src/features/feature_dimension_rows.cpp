/*
 * Keeps a feature's dimension rows, one per view type, parameter and copy, in a list with an index
 * from a packed key to the position in it. A regeneration of the dimensions goes through
 * unplace_all, then place or place_angle for the rows that still apply, then publish, which passes
 * every row on with whether it should show. Hidden and derived marks live in the same rows but are
 * set separately, so placing again does not disturb them.
 */
#include "features/feature_dimension_rows.h"

#include "options/options_holder.h"

FeatureDimensionRows::FeatureDimensionRows(const std::vector<ParameterId>& parameters)
{
    // Rows are ordered by view first: parameters A and B give flat A, flat B, model A, model B.
    for (int view_type : {flat_pattern_view, model_view})
        for (ParameterId parameter : parameters) {
            FeatureDimension d;
            d.parameter = parameter;
            d.view_type = view_type;
            append(d);
        }
}

std::uint64_t FeatureDimensionRows::key_of(int view_type, ParameterId parameter, int copy)
{
    // The view type takes the top 16 bits, the parameter the next 16 and the copy the low 32: view
    // 1, parameter 74, copy 2 gives 0x0001004A00000002. The unsigned casts stop a negative value
    // from spilling into its neighbours, and view types and parameters must fit 16 bits to stay
    // distinct.
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(view_type)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(parameter)) << 32) |
           static_cast<std::uint32_t>(copy);
}

void FeatureDimensionRows::append(const FeatureDimension& row)
{
    // The size before push_back is the new row's position, so the index entry has to be made
    // first. emplace keeps an existing entry, so a repeated key would go on finding the older row.
    index_.emplace(key_of(row.view_type, row.parameter, row.copy), dimensions_.size());
    dimensions_.push_back(row);
}

void FeatureDimensionRows::show_all()
{
    for (FeatureDimension& d : dimensions_)
        d.hidden = false;
}

FeatureDimension* FeatureDimensionRows::find_mutable(int view_type, ParameterId parameter, int copy)
{
    const auto found = index_.find(key_of(view_type, parameter, copy));
    return found == index_.end() ? nullptr : &dimensions_[found->second];
}

const FeatureDimension* FeatureDimensionRows::find(int view_type, ParameterId parameter, int copy) const
{
    const auto found = index_.find(key_of(view_type, parameter, copy));
    return found == index_.end() ? nullptr : &dimensions_[found->second];
}

// Every copy of the row: a value a view shows twice is one dimension to the
// user, hidden or derived on both faces alike.
void FeatureDimensionRows::set_hidden(int view_type, ParameterId parameter, bool hidden)
{
    // Walks the rows rather than the index, since a key finds a single copy.
    for (FeatureDimension& d : dimensions_)
        if (d.view_type == view_type && d.parameter == parameter)
            d.hidden = hidden;
}

void FeatureDimensionRows::set_derived(int view_type, ParameterId parameter, bool derived)
{
    for (FeatureDimension& d : dimensions_)
        if (d.view_type == view_type && d.parameter == parameter)
            d.derived = derived;
}

void FeatureDimensionRows::set_derived_copy(int view_type, ParameterId parameter, int copy, bool derived)
{
    // Marks one copy alone, unlike set_derived; a row that does not exist is ignored.
    if (FeatureDimension* d = find_mutable(view_type, parameter, copy))
        d->derived = derived;
}

void FeatureDimensionRows::unplace_all()
{
    // Only the placed mark is cleared. The old geometry stays in the row but does not show until
    // the row is placed again.
    for (FeatureDimension& d : dimensions_)
        d.placed = false;
}

void FeatureDimensionRows::place(int view_type, ParameterId parameter, const SPAposition& from, const SPAposition& to,
                                 const SPAvector& offset_direction, const SPAvector& plane_normal, double offset,
                                 int copy)
{
    FeatureDimension* d = find_mutable(view_type, parameter, copy);
    // A parameter without a row is skipped, so a caller may place values this feature does not
    // list.
    if (d == nullptr)
        return;
    d->placed = true;
    // The same row may have been placed as an angle before; its legs keep their old values.
    d->angular = false;
    d->from = from;
    d->to = to;
    d->offset_direction = offset_direction;
    d->plane_normal = plane_normal;
    d->offset = offset;
}

void FeatureDimensionRows::place_angle(int view_type, ParameterId parameter, const DimensionLeg& first,
                                       const DimensionLeg& second, const SPAposition& reference_position,
                                       const SPAvector& in_plane_direction, const SPAvector& plane_normal,
                                       double offset, int copy)
{
    FeatureDimension* d = find_mutable(view_type, parameter, copy);
    if (d == nullptr)
        return;
    d->placed = true;
    d->angular = true;
    d->first_leg = first;
    d->second_leg = second;
    // An angle has one reference position, stored in both ends so that neither keeps a point from
    // an earlier linear placement.
    d->from = reference_position;
    d->to = reference_position;
    d->offset_direction = in_plane_direction;
    d->plane_normal = plane_normal;
    d->offset = offset;
}

void FeatureDimensionRows::add(ParameterId parameter)
{
    for (int view_type : {flat_pattern_view, model_view})
        if (find(view_type, parameter) == nullptr) {
            FeatureDimension d;
            d.parameter = parameter;
            d.view_type = view_type;
            append(d);
        }
}

void FeatureDimensionRows::add_copy(int view_type, ParameterId parameter, int copy)
{
    if (find(view_type, parameter, copy) != nullptr)
        return;
    FeatureDimension d;
    d.parameter = parameter;
    d.view_type = view_type;
    d.copy = copy;
    append(d);
}

int FeatureDimensionRows::placed_count() const
{
    int count = 0;
    for (const FeatureDimension& d : dimensions_)
        count += d.placed ? 1 : 0;
    return count;
}

bool FeatureDimensionRows::publish(ENTITY* owner) const
{
    bool all_taken = true;
    // The call stands left of && so that it runs for every row even after one was not taken. Rows
    // that are hidden or unplaced are passed on too, with false, as is every row while shown_ is
    // off.
    for (const FeatureDimension& d : dimensions_)
        all_taken =
            dimensions_neighbour().show_feature_dimension(owner, d, shown_ && d.placed && !d.hidden) && all_taken;
    return all_taken;
}

double feature_dimension_offset()
{
    // Without options the distance is 13.25; with them it is the sum of the two Designer values.
    if (!COptionsHolder::HasGeneral())
        return 12.0 + 1.25;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    return designer.m_dblOffsetFromContour + designer.m_dblExtendBeyondDimLines;
}
