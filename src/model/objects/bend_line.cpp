#include "model/objects/bend_line.h"

#include "model/design/feature.h"
#include "model/framework/model_version.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"

KERNEL_ENTITY_DEF(bend_line, "bend_line")

bend_line::bend_line(flat_object* flat)
{
    if (flat != nullptr)
        flat->add_BendLine(this);
}

void bend_line::save_common(ENTITY_LIST& list) const
{
    write_id_level("bend_line", LEVEL);
    design_entity::save_common(list);
    write_ptr(edge_, list);
    write_ptr(flat_, list);
    write_ptr(previous_, list);
    write_ptr(next_, list);
    write_real(angle_);
    write_int(direction_ ? 1 : 0);
    write_real(k_factor_);
    write_position(first_end_);
    write_position(second_end_);
    write_real(inner_radius_);
    write_ptr(bend_info_, list);
    write_ptr(construction_, list);
    write_ptr(original_, list);
    write_ptr(copy_, list);
    write_ptr(reference_feature_, list);
    write_transf(copy_transf_);
    write_ptr(nullptr, list);
}

void bend_line::restore_common()
{
    design_entity::restore_common();
    read_ptr(edge_);
    read_ptr(flat_);
    read_ptr(previous_);
    read_ptr(next_);
    angle_ = read_real();
    direction_ = read_int() != 0;
    k_factor_ = read_real();
    first_end_ = read_position();
    second_end_ = read_position();
    const int version = get_file_model_version();
    if (version >= 105)
        inner_radius_ = read_real();
    if (version >= 106)
        read_ptr(bend_info_);
    if (version >= 107)
        read_ptr(construction_);
    if (version >= 159) {
        read_ptr(original_);
        read_ptr(copy_);
        read_ptr(reference_feature_);
        copy_transf_ = read_transf();
        (void)read_ptr();
    }
}

void bend_line::copy_fields(const bend_line& from)
{
    angle_ = from.angle_;
    direction_ = from.direction_;
    k_factor_ = from.k_factor_;
    first_end_ = from.first_end_;
    second_end_ = from.second_end_;
    inner_radius_ = from.inner_radius_;
    copy_transf_ = from.copy_transf_;
}

void bend_line::set_EndPositions(const SPAposition& first, const SPAposition& second)
{
    set_field(first_end_, first);
    set_field(second_end_, second);
    rebuild_Edge(first, second);
}

void bend_line::get_EndPositions(SPAposition& first, SPAposition& second) const
{
    first = first_end_;
    second = second_end_;
}

bool bend_line::get_EdgeEndPositions(SPAposition& first, SPAposition& second) const
{
    if (edge_ == nullptr)
        return false;
    first = edge_->start_pos();
    second = edge_->end_pos();
    return true;
}

void bend_line::transform(const SPAtransf& t) { rebuild_Edge(first_end_ * t, second_end_ * t); }

// The line is made again on every move: it is a single straight edge whose
// only readers are its end points and its maps.
void bend_line::rebuild_Edge(const SPAposition& first, const SPAposition& second)
{
    delete_Edge();
    EDGE* edge = nullptr;
    if (!api_curve_line(first, second, edge).ok())
        return;
    EDGE* edges[] = {edge};
    BODY* wire = nullptr;
    if (!api_make_ewire(1, edges, wire).ok()) {
        (void)api_delent(edge);
        return;
    }
    new entitymap(wire, this);
    new entitymap(edge, this);
    new entity_type(edge, entity_type_codes::bend_line_body);
    set_field(edge_, edge);
}

void bend_line::delete_Edge()
{
    if (edge_ == nullptr)
        return;
    ENTITY* owner = nullptr;
    ENTITY* doomed = api_get_owner(edge_, owner).ok() && owner != nullptr ? owner : edge_;
    set_field(edge_, static_cast<EDGE*>(nullptr));
    (void)api_delent(doomed);
}

void bend_line::leave_copy_links()
{
    if (copy_ != nullptr && copy_->get_OrginalBendLine() == this)
        copy_->set_OrginalBendLine(nullptr);
    if (original_ != nullptr && original_->get_CopyBendLine() == this)
        original_->set_CopyBendLine(nullptr);
}

void bend_line::erase()
{
    delete_Edge();
    leave_copy_links();
    design_entity::erase();
}

void bend_line::detach()
{
    delete_Edge();
    leave_copy_links();
    design_entity::detach();
}

bool bend_line::depends_on(const ENTITY_LIST& list) const
{
    if (list.contains(this) || (flat_ != nullptr && flat_->depends_on(list)))
        return true;
    return design_entity::depends_on(list);
}

bool is_bend_line(const ENTITY* e) { return is_type<bend_line>(e); }
