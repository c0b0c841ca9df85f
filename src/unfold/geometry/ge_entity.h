#pragma once
// The base of every Ge object with identity (curves, loops, surfaces, bend
// data): colour, active flag, mark, tag and id, and the virtual interface
// shared by all entities (GeEntity) and all curves (GeCurve) with their
// default behaviour. Class tests use dynamic_cast; GetClassName gives the
// class's name for messages and tests.
//
// DXF: WriteDxf appends bare DXF entities (no header, no sections) to a text
// buffer, each with a handle taken from the caller's running counter.

#include <memory>
#include <string>

#include "unfold/geometry/ge_color.h"
#include "unfold/geometry/ge_matrix4.h"
#include "unfold/geometry/ge_point_array.h"

class EDGE;

// The union of the boxes of several entities, in the order they are added:
// the first box is copied (weights included), every later one widens it.
struct GeBoxUnion {
    GePoint4 minimum;
    GePoint4 maximum;
    bool empty = true;

    void Add(const GePoint4& lo, const GePoint4& hi);
    // Writes the union out; false (outputs untouched) when nothing was added.
    bool CopyTo(GePoint4& lo, GePoint4& hi) const;
};

class GeEntity {
public:
    GeEntity() = default;
    virtual ~GeEntity() = default;

    virtual const char* GetClassName() const { return "GeEntity"; }
    // A new default entity: nothing is copied (subclasses say what they copy).
    virtual std::unique_ptr<GeEntity> Clone() const;
    virtual void Reserved(int) {}
    virtual int WriteDxf(std::string& /*file*/, int /*reserved*/, int& /*handle*/) const { return 1; }
    // Leaves the out-parameters as they are.
    virtual void GetBoundingBox(GePoint4& /*minimum*/, GePoint4& /*maximum*/) const {}

    void SetColor(GeColor c) { color_ = c; }
    GeColor GetColor() const { return color_; }
    void SetMark(int m) { mark_ = m; }
    int GetMark() const { return mark_; }
    void SetTag(int t) { tag_ = t; }
    int GetTag() const { return tag_; }
    void SetActive(bool a) { active_ = a ? 1 : 0; }
    bool IsActive() const { return active_ != 0; }

    int m_id = -1;  // a surface's place in its database (GeDatabase::RenumberIds)

protected:
    GeEntity(const GeEntity&) = default;
    GeEntity& operator=(const GeEntity&) = default;
    // Colour, active flag, mark and tag (not the id).
    void CopyAppearance(const GeEntity& from);

private:
    GeColor color_;
    int active_ = 1;
    int mark_ = 0;
    int tag_ = 0;
};

// One point as an entity; nothing in the system makes one.
class GePoint : public GeEntity {
public:
    const char* GetClassName() const override { return "GePoint"; }
    GePoint4 point;
};

class GeCurve : public GeEntity {
public:
    const char* GetClassName() const override { return "GeCurve"; }
    std::unique_ptr<GeEntity> Clone() const final { return CloneCurve(); }
    virtual std::unique_ptr<GeCurve> CloneCurve() const { return std::make_unique<GeCurve>(); }
    // The box of the tessellation (pi/8), or of 24 points for a spline.
    void GetBoundingBox(GePoint4& minimum, GePoint4& maximum) const override;

    virtual void Translate(const GeVector3&) {}
    // False when the transform reversed the curve's turning sense (a mirror);
    // the curve then swaps its ends so that it covers the same points.
    virtual bool Transform(const GeMatrix4&, bool /*flatten_z*/) { return true; }
    virtual GePointArray Tessellate(double /*step*/) const { return {}; }
    virtual bool GetStartPoint(GePoint4&) const { return false; }
    virtual bool GetEndPoint(GePoint4&) const { return false; }
    virtual bool IsStraight(double) const { return false; }
    // Appends the crossings with the ray from origin along direction; the
    // number of points appended.
    virtual int IntersectLine(const GePoint4& /*origin*/, const GeVector3& /*direction*/, GePointArray&) const
    {
        return 0;
    }
    // Makes the kernel edge of the curve and keeps it (not owned). With
    // only_active an inactive curve makes nothing and answers false.
    virtual bool MakeAcisEdge(bool /*only_active*/, double /*minimum_size*/) { return false; }
    virtual EDGE* GetAcisEdge() const { return nullptr; }

protected:
    // The points the default bounding box is taken over.
    virtual GePointArray BoundingPoints() const;
    // Appends the ray crossings of the chords of points (duplicates within
    // 1e-7 removed) and returns how many were appended. With the normal of a
    // plane holding the points and the ray, chords that lie wholly on one
    // side of the ray, beyond the end tolerance, are skipped unexamined.
    static int IntersectChords(const GePointArray& points, const GePoint4& origin, const GeVector3& direction,
                               GePointArray& out, const GeVector3* plane_normal = nullptr);
};
