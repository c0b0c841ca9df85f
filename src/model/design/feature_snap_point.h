#pragma once

class ATTRIB;
class ENTITY_LIST;
class feature;

// What a feature needs of its snap points (attributes of the sketches and
// construction geometry): their chain links, their feature and the entities
// that use them. The snap-point attribute class implements it; an attribute
// that does not is treated as the end of the chain.
class feature_snap_point {
public:
    virtual ATTRIB* get_NextSnapPoint() const = 0;
    virtual ATTRIB* get_PreviousSnapPoint() const = 0;
    virtual void set_NextSnapPoint(ATTRIB* next) = 0;
    virtual void set_PreviousSnapPoint(ATTRIB* previous) = 0;
    virtual void set_Feature(feature* owner) = 0;
    // Adds the entities that use the snap point (flag as for references).
    virtual void collect_Users(ENTITY_LIST& list, int flag) = 0;

protected:
    ~feature_snap_point() = default;
};

// The snap-point side of an attribute, none when it has none.
feature_snap_point* as_feature_snap_point(ATTRIB* a);
