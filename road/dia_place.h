#pragma once
// TDiaPlace: a cross-section station of a road: the chainage at which a
// cross section is taken, where its section line lies in plan (the axis
// point and the skew), the road's widths there, the user's own edge
// distances, the cross slopes, the slope, land-take and ditch distances the
// computed section gives back, the free space beside the carriageway and,
// for a station derived from another road's station, its dependence on it.
// Side values are non-negative distances from the axis in metres.
#include "core/real_point.h"
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "properties/preview_editors.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TRoad;
class TDrawingLine;

// The axis point of a dependent road's station that a composite section's
// ground path passes through, and the side of the main road it lies on.
struct TExtraPoint {
    double X = 0, Y = 0;
    bool Left = false;
};
using TExtraPoints = std::vector<TExtraPoint>;

class TDiaPlace : public TBoundedGrxItem, public IInspectable, public ISectionMarkerPreview {
public:
    explicit TDiaPlace(TRoad* aOwner);
    ~TDiaPlace() override;

    bool Undoable() const override { return true; }
    std::string ObjectIdentifier() const override { return "Cross section marker"; }
    // The translation of "Διατομή#HOR#", a blank and the name.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;
    void DeleteItem() override;
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;

    // ---- the station tools (dia_place_tools.cpp) ----
    // The tool station follows the pointer along its road: mode 0 a new
    // station, 1 a drawing line along the section line, 2 the flow lines
    // from a point, 3 a vehicle placement, 4 a new mandatory point.
    // PreCreate waits for points (1) in modes 0 to 4, finishes at once (0)
    // in others; PreInsert takes a chainage (py -98765) or a plan point and
    // keeps waiting (1) where the point does not project on the axis;
    // PreDone tells the work window to keep the station (-3, mode 0) or to
    // delete it (-2: the other tools, and any tool cancelled before a
    // point was given).
    int PreCreate(int mode) override;
    std::string PrePrompt() override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    // A line of the plan drawing's current layer across the road at the
    // station, over the section zone's widths: left end, axis point, right
    // end. The line made, nullptr without a drawing.
    TDrawingLine* CreateSectionLine();
    // A line of the plan drawing's current layer down the steepest fall of
    // the designed surface from the view's last pointer position (uphill
    // with Reverse), each vertex at the slope (%) of its step; it stops at
    // the axis, the pavement edges, where the surface has no fall, or after
    // 1000 steps. nullptr when not a single step was taken.
    TDrawingLine* CreateFlowLine(bool Reverse);
    // The same from a given point.
    TDrawingLine* CreateFlowLineFrom(double X0, double Y0, bool Reverse);
    // The station's hint in the 3D view, in the hint boxes' markup: the
    // road's name, the station's name, then a table of its chainage,
    // angle, cross slopes, user pavement and deck edges and the profile's
    // grade ("-" where the road set has no profile).
    std::string GetHintText() const;

    TRoad* Road() const;
    int Index() const;
    // The pages "Γενικά" (name, angle, heights, position, widths, cross
    // slopes, slopes) of the station; the heights only where the ground
    // and the profile give one.
    void RegisterProperties(TObjectInspector& oi) override;
    std::string RoadName() const;

    // The inspector's pictures of the station: the road's hooks give the
    // section set, the ground, the 3D model and the picture cache.
    double MarkerStation() const override { return KiloPos; }
    int32_t RoadBuildNo() const override;
    bool HasSectionSet() const override;
    int32_t SectionSetRoadBuildNo() const override;
    std::vector<double> SectionStations() const override;
    std::vector<TPreviewCurve> SectionCurves(int32_t i) const override;
    TPreviewCurve SampledGround() const override;
    TMarker3dState Preview3dState() const override;
    void Render3d(const TPreviewCamera& camera, polyra::vcTSurface& surface) override;
    TCachedImageList* CachedImages() const override;

    // ---- setters ----
    // Renames, then (for an ordinary station, when the user agrees)
    // renumbers the stations after it.
    void SetName(const std::string& aName);
    // Renames only: for a caller that names many stations at once and
    // leaves the numbering of the others to the user.
    void Rename(const std::string& aName);
    // Moves the station to a chainage on the computed axis that no other
    // station holds (within 1e-5), keeping the list in order; a move from
    // the property page says why it was refused.
    void SetKilopos(double aKilo, bool FromProperty);
    void SetOdoUserLeft(double aValue);
    void SetOdoUserRight(double aValue);
    void SetKatUserLeft(double aValue);
    void SetKatUserRight(double aValue);
    void SetTexBeginLeft(double aValue);
    void SetTexBeginRight(double aValue);
    void SetTexEndLeft(double aValue);
    void SetTexEndRight(double aValue);
    void SetAngle(double value);
    // The chainage with the road set's start chainage.
    double GetChainage() const;
    void SetChainage(double value);
    double DistFromPrevious() const;

    // The widths from the road's widenings; the user edges become equal to them.
    void CalcDiaplaceWidth();

    // ---- directions ----
    // The axis azimuth at the station plus 90; -98765 when there is none.
    double DiaAngle() const;
    // The direction of the section line: AngleUnits 1 in grads, AngleAxis 1
    // measured clockwise from north.
    double Azimuth(int AngleUnits, int AngleAxis) const;
    TRealPoint LeftPoint() const;
    TRealPoint RightPoint() const;
    void GetLeftRight(TRealPoint& L, TRealPoint& R) const;
    TRealPoint GetEdgePoint(int ParId) const;
    // The ends of a composite section's ground path at this station of a
    // main road: the roads of the plan with a station that copies this one
    // may move the zone's left and right ends outwards (ordinary dependent
    // roads) or replace them by their intermediate point, their own zone's
    // end beyond it (LeftExt, RightExt) and their axis point between
    // (Extra). The extension ends stay -98765 where no dependent road
    // extends that side.
    void CompositeZoneEnds(double& LeftX, double& LeftY, double& RightX, double& RightY, double& LeftExtX,
                           double& LeftExtY, double& RightExtX, double& RightExtY, TExtraPoints& Extra) const;
    TRealPoint GetBreakEdgePoint(int ParId, int XthMainTafros, double InPlusWidth) const;

    // ---- distances by line id ----
    double DistFromAxis(int ParId) const;
    double DistFromOdoUser(int ParId) const;
    double DistFromProper(int ParId, bool OnlyPositive) const;
    // 1 fill, 2 cut.
    int PranColor(bool Left) const;
    int TafrosUsed(bool Left) const;

    int32_t Koryfh = 0;
    std::string DefaultName;
    std::string Name = "1";
    double KiloPos = 0;
    double X = 0, Y = 0;
    // The ground and grade line heights the file keeps for the station.
    double YGround = 0, YRoad = 0;
    // The heights the Properties panel shows, taken from the terrain and the
    // profile each time it lists the station: looking at a station changes
    // nothing Save writes. Neither saved nor copied.
    double ShownGroundHeight = 0, ShownProfileHeight = 0;
    double KPosofMain = 0;
    bool ReversedKPos = false;
    int32_t MainRoadId = -1;
    double DistFromMain = 0;
    int32_t Dependence = 0;
    double IntermedX = 0, IntermedY = 0;
    double Angle = 0;
    int32_t CurveType = 0;
    int32_t PranType = 0;
    int32_t Code = 0;
    double OdoEpiklLeft = 0, OdoEpiklRight = 0;
    double EriEpiklLeft = 0, EriEpiklRight = 0;
    double OdoPlatosLeft = 0, OdoPlatosRight = 0;
    double KatPlatosLeft = 0, KatPlatosRight = 0;
    double TexBeginLeft = 0, TexBeginRight = 0;
    double TexEndLeft = 0, TexEndRight = 0;
    double TafBiLeft = 0, TafBoLeft = 0, TafBiRight = 0, TafBoRight = 0;
    double TafLeft = 0, TafRight = 0;
    double OdoUserLeft = 0, OdoUserRight = 0;
    double KatUserLeft = 0, KatUserRight = 0;
    bool UseEpendTafrosL = false, UseEpendTafrosR = false;
    double FreeSpaceL = Undefined, FreeSpaceR = Undefined;
    bool IsInfiniteL = false, IsInfiniteR = false;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The side field of a line id (nothing for an id outside the table).
    const double* SideField(int ParId) const;
    TRealPoint PointAtDistance(int ParId, double d) const;
    void Changed() const;
};

}  // namespace vialtro
