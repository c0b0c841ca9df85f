#pragma once

// What the corner attributes of fillets and chamfers (ATTRIB_FILLETDATA,
// ATTRIB_CHAMFERDATA) share: one corner of their feature, named by the
// outline vertex with its generation and side, the features whose flats
// carry the corner's two edges, and the plate and model position the corner
// was last found at. Both find their corner the same way before one rounds
// it and the other cuts it, and both show one preview object.
//
// Not an entity class of its own: each corner attribute is recorded
// directly after attrib_qvl, and its record begins with the saved members
// here: corner vertex, generation, side, feature 1, feature 2.

#include "model/framework/attrib_qvl.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_position.h"

struct CornerWalk;
class feature;
class flat_object;
class VERTEX;

class corner_data_attrib : public attrib_qvl {
public:
    VERTEX_REFERENCE get_CornerReference() const;
    // The outline vertex the corner names, its generation and side kept:
    // the flat's outline was made again (corner_outline_follow.h). Null
    // lets go of a vertex that has no successor.
    void set_CornerVertex(VERTEX* vertex);
    // The entity the corner names, as stored: compared, never read.
    const ENTITY* get_CornerEntity() const { return corner_vertex_; }
    feature* get_Feature1() const { return feature1_; }
    feature* get_Feature2() const { return feature2_; }
    flat_object* get_FlatObject() const { return flat_; }
    // The corner in model space as last found.
    SPAposition get_CornerPosition() const { return corner_position_; }
    // The vertex the corner names in the current 2D bodies, found as
    // locate_Corner finds it but changing nothing; null when it is gone.
    VERTEX* find_CornerVertex() const;

    // Shows or hides the preview object; showing refreshes the preview.
    bool set_ShowDisplayObjects(bool on) override;
    bool depends_on(const ENTITY_LIST& list) const override;
    bool references(const ENTITY_LIST& list, int flag) const override;
    // Adds the two edge features and the feature of the corner reference.
    void get_Features(ENTITY_LIST& list) const;

protected:
    corner_data_attrib();
    corner_data_attrib(feature* owner, const VERTEX_REFERENCE& corner);

    // The feature owning the corner when it is of the attribute's own kind;
    // null otherwise, and the corner is then neither found nor shown.
    virtual const feature* corner_Owner() const = 0;

    // Finds the corner vertex again in the current 2D bodies: the plate
    // holding it becomes the corner's flat, its model point the corner
    // position, and the walk is the stretch of the face's loop through it.
    // Null when there is no owner, the vertex is gone or it does not join
    // exactly two edges.
    VERTEX* locate_Corner(CornerWalk& walk);

    // The computed members kept here, for the derived class's copy_fields.
    void copy_CornerFields(const corner_data_attrib& from);

    // A member of this class as a member of the derived class A: A's link
    // table lists the links of A's record, and these are part of it.
    template <class A, class T>
    static T A::*own_member(T corner_data_attrib::*member)
    {
        return member;
    }

    // Saved.
    ENTITY* corner_vertex_ = nullptr;
    int corner_generation_ = 0;
    int corner_side_ = 0;
    feature* feature1_ = nullptr;
    feature* feature2_ = nullptr;

private:
    // Computed; not saved.
    flat_object* flat_ = nullptr;
    SPAposition corner_position_;
};
