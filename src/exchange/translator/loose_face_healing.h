#pragma once

#include "exchange/translator/translated_body.h"

#include <memory>

class TopoDS_Shape;
class TopoDS_Face;

// Sews the faces of a shape that holds faces but no solid (the usual IGES
// content) and makes each closed shell a solid. `face_after` maps a face of
// the input to the face that replaces it, so face colours can follow.
//
// Before sewing, surfaces of revolution and of linear extrusion (IGES
// writers use them for cylinders and cones) become the planes, cylinders,
// cones, spheres and tori they are; as spline approximations in SAT they
// would cost the body volume. This is done on the loose faces only: the
// engine's converter fails on faces that already share edges.
class LooseFaceHealing {
public:
    // True when the shape has faces and none of them belongs to a solid.
    static bool needed(const TopoDS_Shape& shape);

    explicit LooseFaceHealing(const TopoDS_Shape& shape);
    ~LooseFaceHealing();
    LooseFaceHealing(const LooseFaceHealing&) = delete;
    LooseFaceHealing& operator=(const LooseFaceHealing&) = delete;

    const TopoDS_Shape& result() const;
    TopoDS_Face face_after(const TopoDS_Face& face) const;
    int solids_made() const { return solids_made_; }
    int surfaces_made_analytic() const { return surfaces_made_analytic_; }

private:
    struct Data;
    std::unique_ptr<Data> data_;
    int solids_made_ = 0;
    int surfaces_made_analytic_ = 0;
};

// Heals a translated body the same way when it needs it, carrying its face
// colours to the faces that replace theirs. Answers the number of solids
// made (0: the body is unchanged).
int heal_loose_faces(TranslatedBody& body);
