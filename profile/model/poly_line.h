#pragma once
// TPolyLine: a grade line of a profile. It owns its vertical PIs and the
// curve points computed from them, five line and axis styles, and the
// state that the profile window, the inspector and the undo history need.
// Every change of a PI ends in CalcAllPIs, which spaces the PIs, rounds
// each interior PI with a circular vertical curve (a true circle in the
// station-elevation plane), checks that neighbouring curves fit and
// rebuilds the curve points.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "profile/model/curve_point.h"
#include "profile/model/line_header.h"
#include "profile/model/lse_poly_pi.h"

#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TLse;

enum class flalMode { Km = 0, KmH = 1, KmDy = 2 };

class TGrx;
class TCurvePointList;
// The finished line of the editing modes: arcs that fit and lie in the
// view, tangents between fitting ends, and a handle at both ends of every
// arc (yellow where its side does not fit).
void DrawCurveWithHandles(const TCurvePointList& curve, TGrx* grx, const std::function<void()>& restoreColor);

class TPolyLine : public TBoundedGrxItem, public IInspectable {
public:
    explicit TPolyLine(TCloneable* aOwner = nullptr);
    ~TPolyLine() override;

    TLse* Lse() const;

    // ---- computation ----
    void CalcAllPIs();
    void CalcPI(int pnt);
    // Empty, or the message of an overlap with a neighbouring curve.
    std::string CheckPI(int p);
    void FillCurve();
    // Halves the radius of a PI whose curve does not fit, then drops it.
    void DecreasePIRadius(TLsePolyPI* CurPi);
    // After the user's edit of PIs from to to: each curve of them or of
    // their neighbours that does not fit between its neighbouring curves
    // (a radius too large to tell from its tangents included, when they
    // would not fit) takes the largest radius that does (none where nothing
    // does), the line recomputed; a message for each, naming the PI as
    // PIName does. A curve too long for its tangents left stations without
    // a grade elevation.
    std::vector<std::string> FitCurves(int from, int to);
    // Shows what FitCurves said, if anything, in one warning.
    static void TellFit(const std::vector<std::string>& Said);
    // The name of PI i (from 0) as the profile's status bar gives it: K0,
    // K1, ...
    static std::string PIName(int64_t i);
    // The minimum crest radius at PI n from the stopping sight distance
    // (-1 when it cannot be computed); raises for the first PI.
    double CalculateMinHk(int n) const;
    double CalculateMinHw(int n) const;
    // Whether PI i rounds its grades with a curve: an interior PI whose
    // radius makes a curve that can be told from its tangents (a curve that
    // cannot is the straight, or the bare PI where the grades differ).
    bool HasCurve(int i) const;
    // Whether the curve of PI n is a crest (its centre right of the chord).
    bool IsCrest(int n) const;
    void AddBreakPoint(double kmPos);
    void RemoveBreakPoint(double kmPos);
    void AllignFlags(flalMode Mode, double dy, double h);

    // ---- the PI list ----
    // A new PI (the profile's default radius) appended at -1 or inserted.
    TLsePolyPI* Addpoint(int Idx, double x, double y);
    void DeletePoint(int idx);
    void HideAllFlags();
    void ShowAllFlags();
    void SetActiveX(double v);
    void SetActiveY(double v);
    void SetActiveR(double v);
    void CopyToPrePolyLine();
    // Sets PI pnt of the profile's provisional line, recomputes and draws it.
    void PreDrawRed(int pnt, double nX, double nY, double nR);
    // The radius that puts the curve end of PI i at station X.
    double RadiusFromCurveEnd(int i, double X) const;
    // The drawing offset at a station (0 in the editing modes when asked).
    double SectionDy(double KmPos, bool ZeroInNormalMode) const;

    // ---- the drawable item ----
    bool Undoable() const override { return true; }
    // A change of the current line gives the profile a new version and
    // places the road set's profile diagram again: the profile's grade state
    // is recorded beside it, so that undo gives both back.
    TCloneable* UndoCompanion(int actType) override;
    // The editing modes draw the line at its elevations with the curve
    // handles; the print-pages mode shifts each piece by the drawing offset
    // at its end station.
    void Draw() override;
    // The move and scale preview; a turn is shown about (XOff, YOff).
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    double SnapOnPLine(double xi, double yi, double& sX, double& sY, int& SnapRes);
    double SnapOnRedLine(double xi, double yi, double& sX, double& sY, int& SnapRes);
    bool SelectItemAt(double xi, double yi) override;
    // The name and, for the view's selected PI, its chainage, elevation,
    // radius, minimum radius and label values.
    void RegisterProperties(TObjectInspector& oi) override;
    // The station and elevation of every PI for the point grid; the PIs.
    int RegisterMultiProperties(TObjectInspector& inspector);
    double GetPIX(int i) const;
    void SetPIX(int i, double v);
    double GetPIY(int i) const;
    void SetPIY(int i, double v);
    void SetName(const std::string& v);
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "TPolyLine"; }
    void Translate(double XOff, double YOff, double ZOff) override;
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    void DeleteItem() override;
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;
    // Prints the stretch between two stations on the print job's driver,
    // from the last point before FromX to the first beyond ToX.
    void PrintSegment(double FromX, double ToX);

    TLsePolyPointList PIList;
    TCurvePointList Curve;
    TLineHeader KoryfesProps;  // the PI polygon; its Name is the line's name
    TLineHeader CurveProps;    // the finished grade line
    TLineHeader SlopeProps;
    TLineHeader TangentSlopeProps;
    TLineHeader RealLengthProps;
    int ActivePoint = -1;
    double ActiveX = 0, ActiveY = 0, ActiveR = 0;
    int SnapMode = 0;  // 1 the PI polygon, 2 the finished line
    mutable double minHk = 0, minHw = 0;
    bool Visible = true;

    // Where the radius being dragged is shown (the profile window's
    // message line); nothing when no window listens.
    static std::function<void(const std::string&)> EditMessage;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // The base item, the active PI, every PI with all its fields and flag,
    // and the curve; the styles stay the clone's own.
    void AssignTo(TCloneable& clone) const override;

private:
    bool IsCurrent() const;
    // Clamps px strictly between the stations of PIs lo and hi (each when it
    // exists).
    double ClampBetween(double px, int lo, int hi) const;
};

}  // namespace vialtro
