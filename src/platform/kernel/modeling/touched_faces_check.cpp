#include "platform/kernel/modeling/touched_faces_check.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/plain_shape_check.h"

#include <BOPAlgo_CheckerSI.hxx>
#include <BOPDS_DS.hxx>
#include <BOPDS_MapOfPair.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <optional>
#include <vector>

namespace {

// Boxes are widened by a little more than the engine's tolerances, so that
// faces that merely touch the tool count as met.
constexpr double touched_faces_box_gap = 1e-4;

Bnd_Box widened_box_of(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::Add(shape, box, false);
    box.Enlarge(touched_faces_box_gap);
    return box;
}

// The widened boxes of a shape's faces, by their number. A face of a plane,
// cylinder or cone lies within the boxes of its edges and vertices (each of
// its points is on a straight line between two points of its boundary), so
// its box is made of theirs, each edge's box made once for the two faces
// that share it; other faces take the engine's box of the whole face.
class blank_face_boxes {
public:
    explicit blank_face_boxes(const occ_shape& blank) : blank_(blank)
    {
        edge_boxes_.resize(static_cast<std::size_t>(occ_sub_count(blank, occ_sub_kind::edge)) + 1);
        const int faces = occ_sub_count(blank, occ_sub_kind::face);
        face_boxes_.reserve(static_cast<std::size_t>(faces));
        for (int i = 1; i <= faces; ++i)
            face_boxes_.push_back(box_of(TopoDS::Face(occ_sub_shape(blank, occ_sub_kind::face, i))));
    }

    const Bnd_Box& face(int i) const { return face_boxes_[static_cast<std::size_t>(i - 1)]; }
    std::size_t count() const { return face_boxes_.size(); }

private:
    Bnd_Box box_of(const TopoDS_Face& f)
    {
        const GeomAbs_SurfaceType kind = BRepAdaptor_Surface(f, false).GetType();
        if (kind != GeomAbs_Plane && kind != GeomAbs_Cylinder && kind != GeomAbs_Cone)
            return widened_box_of(f);
        Bnd_Box box;
        for (TopExp_Explorer e(f, TopAbs_EDGE); e.More(); e.Next())
            box.Add(edge_box(TopoDS::Edge(e.Current())));
        if (box.IsVoid())
            return widened_box_of(f);
        box.Enlarge(BRep_Tool::Tolerance(f) + touched_faces_box_gap);
        return box;
    }

    const Bnd_Box& edge_box(const TopoDS_Edge& edge)
    {
        std::optional<Bnd_Box>& slot =
            edge_boxes_[static_cast<std::size_t>(occ_sub_index(blank_, occ_sub_kind::edge, edge))];
        if (!slot) {
            Bnd_Box box;
            BRepBndLib::Add(edge, box, false);
            for (TopExp_Explorer v(edge, TopAbs_VERTEX); v.More(); v.Next())
                box.Add(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
            slot = box;
        }
        return *slot;
    }

    const occ_shape& blank_;
    std::vector<std::optional<Bnd_Box>> edge_boxes_;
    std::vector<Bnd_Box> face_boxes_;
};

// The pieces of the blank that can overlap one another: its solids, or its
// shells where it has no solid (an open body).
std::vector<TopoDS_Shape> blank_pieces(const TopoDS_Shape& blank)
{
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer e(blank, TopAbs_SOLID); e.More(); e.Next())
        pieces.push_back(e.Current());
    if (pieces.empty())
        for (TopExp_Explorer e(blank, TopAbs_SHELL); e.More(); e.Next())
            pieces.push_back(e.Current());
    return pieces;
}

// The checker files every interference it meets among the given faces,
// edges and vertices (not the pieces it made itself) as a pair.
bool has_interference_between_given_shapes(BOPAlgo_CheckerSI& checker)
{
    const BOPDS_DS& ds = *checker.PDS();
    for (BOPDS_MapIteratorOfMapOfPair it(ds.Interferences()); it.More(); it.Next()) {
        Standard_Integer first = 0, second = 0;
        it.Value().Indices(first, second);
        if (!ds.IsNewShape(first) && !ds.IsNewShape(second))
            return true;
    }
    return false;
}

}  // namespace

touched_faces_check_result check_faces_the_tool_touches(const occ_shape& blank, const occ_shape& tool)
{
    const TopoDS_Shape& blank_shape = occ_native(blank);
    const auto face = [&blank](int i) -> const TopoDS_Shape& { return occ_sub_shape(blank, occ_sub_kind::face, i); };
    const blank_face_boxes face_boxes(blank);

    std::vector<char> chosen(face_boxes.count(), 0);
    const Bnd_Box tool_box = widened_box_of(occ_native(tool));
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = !face_boxes.face(static_cast<int>(i) + 1).IsOut(tool_box);

    // Overlapping pieces: the faces of each that reach into the other. A
    // piece's box is that of its faces.
    const std::vector<TopoDS_Shape> pieces = blank_pieces(blank_shape);
    const auto face_number = [&blank](const TopoDS_Shape& f) { return occ_sub_index(blank, occ_sub_kind::face, f); };
    std::vector<Bnd_Box> piece_boxes(pieces.size() > 1 ? pieces.size() : 0);
    for (std::size_t a = 0; a < piece_boxes.size(); ++a)
        for (TopExp_Explorer e(pieces[a], TopAbs_FACE); e.More(); e.Next())
            if (const int i = face_number(e.Current()); i > 0)
                piece_boxes[a].Add(face_boxes.face(i));
    for (std::size_t a = 0; a < piece_boxes.size(); ++a)
        for (std::size_t b = 0; b < piece_boxes.size(); ++b) {
            if (a == b || piece_boxes[a].IsOut(piece_boxes[b]))
                continue;
            for (TopExp_Explorer e(pieces[a], TopAbs_FACE); e.More(); e.Next()) {
                const int i = face_number(e.Current());
                if (i > 0 && !face_boxes.face(i).IsOut(piece_boxes[b]))
                    chosen[static_cast<std::size_t>(i - 1)] = 1;
            }
        }

    touched_faces_check_result result;
    TopoDS_Compound checked;
    BRep_Builder builder;
    builder.MakeCompound(checked);
    std::size_t count = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i]) {
            builder.Add(checked, face(static_cast<int>(i) + 1));
            ++count;
        }
    result.whole_blank = count == chosen.size();
    if (count == 0)
        return result;
    occ_shape checked_faces;
    checked_faces.set_native(occ_hold(checked));
    if (are_plainly_simple_flat_faces(checked_faces))
        return result;

    // The faces keep the edges and vertices they share in the blank, so
    // the check sees only interferences that are not shared boundaries.
    BOPAlgo_CheckerSI checker;
    TopTools_ListOfShape arguments;
    arguments.Append(checked);
    checker.SetArguments(arguments);
    checker.SetNonDestructive(true);
    checker.SetRunParallel(false);
    checker.Perform();
    result.free_of_self_intersection = !checker.HasErrors() && !has_interference_between_given_shapes(checker);
    return result;
}
