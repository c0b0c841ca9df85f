#pragma once
// The flat-pattern producer of an unfold run. The unfold sheet keeps one for
// its lifetime and prepares it anew for every run: Prepare with the input
// and output databases, then the order of development and the partner face
// of each surface, then ProduceFlatPatern, which develops the surfaces in
// that order and attaches every flat face to the flat face of the surface
// before it along their shared edge. Failures leave an error text and a
// result of 0; nothing is shown.
//
// Surface ids equal their positions in the input database: every
// per-surface list below is indexed by id, so the input database must not
// change between Prepare and the end of the run.

#include <string>
#include <vector>

#include "unfold/engine/endpoint_grid.h"
#include "unfold/engine/thickness_survey_memo.h"
#include "unfold/geometry/ge_database.h"

class FACE;
class UnfoldSheetLink;

class GeUnfold {
public:
    GeUnfold() = default;
    GeUnfold(const GeUnfold&) = delete;
    GeUnfold& operator=(const GeUnfold&) = delete;

    // Stores the databases (not owned) and gathers each input surface's
    // straight-curve end points once; resets the run's state.
    void Prepare(GeDatabase* input, GeDatabase* output, GeFlatPattern* pattern,
                 std::vector<GeSurfacePoint>* surface_points = nullptr);
    void SetUnfoldOrder(const std::vector<int>& order);
    // Per order position: the partner face's id at sheet thickness (0 or
    // more), or minus an explicit measure side (1, 2 or 3).
    void SetPartners(const std::vector<int>& partners);
    void SetUnfoldSheet(UnfoldSheetLink* sheet) { unfoldSheet = sheet; }
    void SetThickness(double t) { thickness = t; }
    double GetThickness() const { return thickness; }
    void SetStartPoint(const GePoint4& point)
    {
        startPoint = point;
        hasStartPoint = true;
    }

    // The input surface of the first order entry; null without one.
    GeSurface* GetStartSurface() const;
    // The faces of the order (null entries kept) and the run's thickness;
    // false without an input database or with explicit measure sides.
    bool GetOrderedFaces(std::vector<FACE*>& faces, double& out_thickness) const;
    // The faces of the order that exist, in order.
    void CollectOrderedFaces(std::vector<FACE*>& faces) const;

    void SetErrorText(const std::string& text) { errorText = text; }
    std::string GetErrorText() const { return errorText; }
    bool UsesExplicitSides() const { return explicitSides; }

    // The shared-edge record of the last edge found.
    void SetConnection(const GePoint4& point_a, const GeVector3& dir_a, const GePoint4& point_b,
                       const GeVector3& dir_b);
    bool HasConnection() const { return connectionValid != 0; }
    GePoint4 GetConnectionPointA() const { return connectionPointA; }
    GePoint4 GetConnectionPointB() const { return connectionPointB; }

    // The straight edges current shares with neighbour. Per edge found, four
    // points go to connection_points (current's ends c0, c1 and the
    // neighbour's c2, c3) and the two ends of the common stretch to
    // overlap_points. With overlapping, edges that only partly cover each
    // other count too. Returns the number of edges (1 at the first with
    // stop_at_first); tolerance receives the distance tolerance used.
    int FindConnection(const GeSurface& current, const GeSurface& neighbour, GePointArray& connection_points,
                       GePointArray& overlap_points, double& tolerance, bool overlapping, bool stop_at_first);

    // Develops every surface of the order into the output database and the
    // run's thickness into the flat pattern. The reference line places the
    // first flat face (its edge on +X, the face above it); a zero-length one
    // leaves it where it was developed. 1 when every surface was developed
    // and attached; 0 with the error text set otherwise.
    int ProduceFlatPatern(const GePoint4& referenceStart, const GePoint4& referenceEnd);

    // The automatic start: finds the sheet thickness among the distances of
    // like surfaces, the start face among the surfaces holding both ends of
    // the reference line (or the given one) and its opposite face, then
    // walks the order. 1 on success; 0 with the error text set otherwise.
    int UnfoldAutomatic(const GePoint4& referenceStart, const GePoint4& referenceEnd, GeSurface* start = nullptr);
    // The automatic start from a picked curved face and a point on it; a
    // face without an opposite is unfolded alone with explicit sides.
    int StartFromFace(GeSurface* picked, const GePoint4& picked_point);
    // The closed start: the start surface must close on itself round its
    // axis; it is developed alone, cut along its ruling through the start
    // point. With its other skin in the input the thickness and the side
    // come from that skin; without, UsesExplicitSides() answers true and the
    // caller gives the side (SetPartners with minus 1 or 2) and thickness.
    // 1 on success; 0 with the error text naming the face otherwise.
    int AnalyseClosed(GeSurface* start, const GePoint4& start_point);
    // The distances between like surfaces, the most frequent one as the
    // thickness; the default thickness alone when there are none.
    int CollectThicknessCandidates();
    const std::vector<double>& GetThicknessCandidates() const { return thicknessCandidates; }
    int AssignSurfacePoints();
    // Marks the faces of the order and their partners (show) or takes the
    // marks off again.
    int ShowFaceMarks(bool show);
    int GetStartFaceId() const { return startFaceId; }
    int GetOppositeFaceId() const { return oppositeFaceId; }

    // The walk from pair to pair of opposite faces that writes the order
    // and the partners, starting at the start pair. Ends after at most one
    // step per input surface and pair; 1.
    int BuildUnfoldOrder(bool keepPlaneNeighbours);
    // The unvisited input surfaces sharing a straight edge with surface, in
    // database order.
    int FindNeighbours(const GeSurface& surface, std::vector<GeSurface*>& neighbours);
    // Surfaces in both lists are visited and dropped; the rest kept apart.
    int SplitCommonNeighbours(const std::vector<GeSurface*>& first, const std::vector<GeSurface*>& second,
                              std::vector<GeSurface*>& onlyFirst, std::vector<GeSurface*>& onlySecond);
    // Each surface of first with its opposite face in second at the
    // thickness, the nearest one when there are several.
    int PairOppositeFaces(const std::vector<GeSurface*>& first, const std::vector<GeSurface*>& second,
                          std::vector<GeSurface*>& pairedFirst, std::vector<GeSurface*>& pairedSecond);
    // Surfaces the last walk reached that have no opposite face at the
    // thickness, in the order met.
    const std::vector<int>& GetUnpairedIds() const { return unpairedIds; }

    const std::vector<GeSurface*>& GetMarkedSurfaces() const { return markedSurfaces; }

    const std::vector<int>& GetUnfoldOrder() const { return unfoldOrder; }
    const std::vector<int>& GetPartners() const { return partners; }
    const GePointArray& GetVertexPoints(int id) const;

private:
    // After the walk: refuses faces left without an opposite face and a
    // start face no wider than the thickness (a solid, not a sheet),
    // naming the face; 1 when the walk gave a sheet.
    int CheckWalkedSheet();
    // The walk's visited surfaces, kept as a list (in visiting order) and
    // as flags by id (for the neighbour search's test).
    void MarkVisited(int id);
    bool IsVisited(int id) const;
    void ClearVisited();
    // The surfaces that may share an edge with the given one, in database
    // order.
    std::vector<int> NeighbourCandidates(const GeSurface& surface) const;

    GeDatabase* inputDatabase = nullptr;
    GeDatabase* outputDatabase = nullptr;
    GeFlatPattern* flatPattern = nullptr;
    std::vector<GeSurfacePoint>* surfacePointList = nullptr;
    int startFaceId = 0;
    int oppositeFaceId = 0;
    std::vector<int> unfoldOrder;
    std::vector<int> partners;
    std::vector<int> visitedIds;
    std::vector<int> unpairedIds;
    bool hasStartPoint = false;
    bool explicitSides = false;
    GePoint4 startPoint;
    std::vector<GePointArray> vertexPoints;
    std::vector<GePointArray> edgeStartPoints;
    std::vector<GePointArray> edgeEndPoints;
    // The straight edge ends by place, and the surfaces that may match by
    // overlap rather than by ends: the walk's neighbour search asks these.
    EndpointGrid edgeEndGrid;
    std::vector<int> looseSurfaces;
    std::vector<char> visitedFlags;
    std::vector<double> thicknessCandidates;
    ThicknessSurveyMemo thicknessSurvey;
    GeMatrix4 splineFrame;
    int connectionValid = 0;
    GePoint4 connectionPointA;
    GePoint4 connectionPointB;
    GeVector3 connectionDirA;
    GeVector3 connectionDirB;
    double thickness = 0.0;
    UnfoldSheetLink* unfoldSheet = nullptr;
    std::string errorText;
    std::vector<GeSurface*> markedSurfaces;
};
