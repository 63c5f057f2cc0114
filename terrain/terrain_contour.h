#pragma once
// TTerrainContour: an open polyline of plan vertices at one elevation, held
// in its terrain's ContourList. Besides its vertices it keeps the smooth
// form: per vertex a scaled bisector direction (Normal) and per segment i
// (vertex i to vertex i + 1) the two inner control points of a cubic Bezier
// piece (Control1[i], Control2[i]). The smooth form is valid after
// CalculateNormals and CalculateControlPoints; the terrain recomputes it
// whenever its contours change.
//
// TTerrainElevationBoundary: a light copy of a contour (elevation and
// vertices) that the view settings keep for their elevation colour scale.
#include "graphics/grx_item.h"

#include "engine/vector_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;
class TTerrainLabelView;
class TTerrainTextLabel;
class TTerrainViewSettings;

struct TTerrainContourPoint {
    double X = 0, Y = 0;
    // The elevation label of the segment starting here; owned by the
    // terrain's label list, valid until that list is next emptied.
    TTerrainTextLabel* TextLabel = nullptr;
};

class TTerrainContour : public TBoundedGrxItem {
public:
    // An empty white contour of the terrain (or of none, for a loose copy).
    explicit TTerrainContour(TTerrain* AOwner);

    bool Major = false;
    double Z = 0;
    uint32_t Color = 0xFFFFFF;
    // The producer's number: copied, not stored.
    int32_t Index = 0;
    std::vector<TTerrainContourPoint> PointList;
    std::vector<polyra::vcTVector2> Normal;
    std::vector<polyra::vcTVector2> Control1, Control2;
    // Width and height of the elevation text in view units.
    polyra::vcTVector2 TextSizeElevation{};

    TTerrain* Terrain() const;
    int32_t Count() const { return static_cast<int32_t>(PointList.size()); }
    // Appends when Index < 0, else inserts at Index (at most Count).
    TTerrainContourPoint& NewPoint(int32_t AIndex, double X, double Y);
    // std::out_of_range outside the list.
    TTerrainContourPoint& GetPoint(int32_t AIndex) { return PointList.at(static_cast<size_t>(AIndex)); }
    const TTerrainContourPoint& GetPoint(int32_t AIndex) const { return PointList.at(static_cast<size_t>(AIndex)); }
    // Copies Major, Z, Color and Index, appends copies of the vertices (no
    // labels) and invalidates the terrain's render streams.
    void CopyFrom(const TTerrainContour& AContour);
    // Moves the limits and every vertex, adds OffsetZ to Z, invalidates the
    // terrain's render streams.
    void Translate(double OffsetX, double OffsetY, double OffsetZ) override;
    // Widens the limits (not reset first) to hold every vertex.
    void ReCalcLimits() override;
    // Normal sized to the vertex count (entries 0 and the last keep their
    // values); inner vertex i gets SplineFactor (cos e, sin e), e the mean of
    // the direction angles of (i - 1 -> i) and (i + 1 -> i), plus pi when the
    // first is the larger.
    void CalculateNormals(double SplineFactor);
    // Control1[i] is the midpoint of segment i for the first segment, else
    // vertex i + h t(i); Control2[i] the midpoint for the last segment, else
    // vertex i + 1 - h t(i + 1); h half the segment's length, t(j) the
    // tangent (ny, -nx) of Normal[j] = (nx, ny).
    void CalculateControlPoints();
    // The cubic Bezier through P1 .. P4 at U.
    static polyra::vcTVector2 EvaluateBezier4(double X1, double Y1, double X2, double Y2, double X3, double Y3,
                                              double X4, double Y4, double U);
    // The parameter t at which the chord from B(t) to B(1 - t) is about
    // ReqLength long (within 0.5, or after the step falls below 0.0001): at
    // most 14 chords, the first from U 0.25 to 0.75.
    static double IterativeSolver(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4,
                                  double Y4, double ReqLength);
    // Places the elevation labels on the segments 0 .. Count - 3 in the view:
    // the first after Spacing1, the next ones Spacing2 (plan units) after
    // the previous, each on the first segment longer in the view than
    // Border + the text width (TextSizeElevation.X). A label is centred on
    // the segment (on its Bezier piece with the smooth form), turned along
    // it but never upside down, and takes its gap parameter U; it is
    // appended to the terrain's TextLabels and named by its vertex. The other
    // vertices of the range lose their labels.
    void GenerateTextLabels(const TTerrainLabelView& View, const TTerrainViewSettings& VS, double Spacing1,
                            double Spacing2, double Border);
    // The plan drawing into TerrainDrawGrx, in the colour the contour
    // source of its shading gives (alpha 0x80; nothing for a source other
    // than the terrain colour, the own colour or the elevation): straight
    // segments or, with the smooth form, Bezier pieces; a labelled segment
    // leaves the gap of its label while contour elevations are shown.
    void Draw() override;
    // The open polyline of the piece P1 .. P4 from U1 to U2 in 32 vertices.
    static void DrawBezier4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                            double U1, double U2);
    // Plural: "Ισοϋψείς"; singular: "Ισοϋψής" with the elevation (3 decimals).
    std::string ObjectName(bool Plural, const TFloatData& FloatData) const override;
    std::string ObjectIdentifier() const override { return "Terrain contour"; }

private:
    void InvalidateTerrainStreams() const;
};

class TTerrainElevationBoundary {
public:
    double Z = 0;
    std::vector<polyra::vcTVector2> Vertices;
    int32_t VertexCount = 0;
    std::vector<polyra::vcTVector3> VerticesT;

    void CopyFrom(const TTerrainElevationBoundary& Boundary);
    void CopyFrom(const TTerrainContour& Contour);
    // One open polyline through the vertices in the current colour and state.
    void Draw() const;
};

}  // namespace vialtro
