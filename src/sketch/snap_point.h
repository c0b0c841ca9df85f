#pragma once

#include "model/design/feature_snap_point.h"
#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"

class feature;
class sketch_plane;

// A position named by reference to something in the model (a flat's vertex
// or edge, a construction line, the crossing of two lines, a stored
// position ...). It hangs on an owner: the sketch plane for the snapping
// set, or the entity it binds (a line's anchor, a sketch vertex), and then
// stands in its feature's chain of snap points. The kinds answer the
// position operations; the base knows no position.
//
// Record after attrib_qvl's: feature, next and previous snap point, flag.
class snap_point : public attrib_qvl, public feature_snap_point {
    KERNEL_ENTITY_DECL(snap_point, attrib_qvl)
public:
    snap_point() = default;
    // With a feature the snap point goes to the head of its chain.
    snap_point(ENTITY* owner, feature* in_feature, bool flag);

    feature* get_Feature() const { return feature_; }
    bool get_Flag() const { return flag_; }
    ATTRIB* get_NextSnapPoint() const override { return next_; }
    ATTRIB* get_PreviousSnapPoint() const override { return previous_; }
    void set_NextSnapPoint(ATTRIB* next) override;
    void set_PreviousSnapPoint(ATTRIB* previous) override;
    void set_Feature(feature* owner) override { set_field(feature_, owner); }
    void collect_Users(ENTITY_LIST& list, int flag) override;
    void collect_Users(ENTITY_LIST& list);

    virtual bool get_LocalPosition(SPAposition& p) const;
    virtual bool get_ModelPosition(SPAposition& p) const;
    virtual int get_SnapType() const { return 0; }
    // Moves a bound vertex of a flat's outline to the position, fixing the
    // coordinates not yet fixed.
    virtual bool update_Owner();
    virtual snap_point* copy_to_Feature(ENTITY* /*owner*/, feature* /*in_feature*/) const { return nullptr; }
    virtual void add_Source_to_list(ENTITY_LIST& list) const;
    virtual sketch_plane* get_SourceSketchPlane() const { return nullptr; }

    // Joins the owner's attribute chain after tail, its known last
    // attribute, without walking the chain; with a tail that is not the
    // owner's last it joins the end as any attribute does.
    void hook_after(snap_point* tail, ENTITY* owner);

    void erase() override;
    void detach() override;
    void attach(ENTITY* owner) override;
    bool depends_on(const ENTITY_LIST&) const override { return false; }
    bool references(const ENTITY_LIST& list, int flag) const override;
    void lose() override;

private:
    feature* feature_ = nullptr;
    snap_point* next_ = nullptr;
    snap_point* previous_ = nullptr;
    bool flag_ = true;

    static auto own_links()
    {
        return link_table<snap_point>(model_link(&snap_point::feature_, "get_Feature"),
                                      model_link(&snap_point::next_, "get_NextSnapPoint"),
                                      model_link(&snap_point::previous_, "get_PreviousSnapPoint"));
    }
    static auto own_fields()
    {
        return model_record<snap_point>(record_link(&snap_point::feature_), record_link(&snap_point::next_),
                                        record_link(&snap_point::previous_), record_flag(&snap_point::flag_, "Flag"));
    }
};

bool is_snap_point(const ENTITY* e);
snap_point* as_snap_point(ATTRIB* a);
