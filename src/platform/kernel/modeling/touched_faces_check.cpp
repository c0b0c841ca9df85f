#include "platform/kernel/modeling/touched_faces_check.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/plain_shape_check.h"

#include <BOPAlgo_CheckerSI.hxx>
#include <BOPDS_DS.hxx>
#include <BOPDS_MapOfPair.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>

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
    const int face_count = occ_sub_count(blank, occ_sub_kind::face);
    const auto face = [&blank](int i) -> const TopoDS_Shape& { return occ_sub_shape(blank, occ_sub_kind::face, i); };
    std::vector<Bnd_Box> face_boxes;
    face_boxes.reserve(static_cast<std::size_t>(face_count));
    for (int i = 1; i <= face_count; ++i)
        face_boxes.push_back(widened_box_of(face(i)));

    std::vector<char> chosen(face_boxes.size(), 0);
    const Bnd_Box tool_box = widened_box_of(occ_native(tool));
    for (std::size_t i = 0; i < face_boxes.size(); ++i)
        chosen[i] = !face_boxes[i].IsOut(tool_box);

    // Overlapping pieces: the faces of each that reach into the other.
    const std::vector<TopoDS_Shape> pieces = blank_pieces(blank_shape);
    std::vector<Bnd_Box> piece_boxes;
    for (const TopoDS_Shape& p : pieces)
        piece_boxes.push_back(widened_box_of(p));
    for (std::size_t a = 0; a < pieces.size(); ++a)
        for (std::size_t b = 0; b < pieces.size(); ++b) {
            if (a == b || piece_boxes[a].IsOut(piece_boxes[b]))
                continue;
            for (TopExp_Explorer e(pieces[a], TopAbs_FACE); e.More(); e.Next()) {
                const int i = occ_sub_index(blank, occ_sub_kind::face, e.Current());
                if (i > 0 && !face_boxes[static_cast<std::size_t>(i - 1)].IsOut(piece_boxes[b]))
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
