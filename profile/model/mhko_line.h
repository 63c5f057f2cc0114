#pragma once
// TMhkoLine: a ground line of a profile, one elevation per profile station.
// The stations belong to the profile: point k of every ground line lies at
// station k, so adding or deleting a station acts on every ground line and
// moving a point horizontally moves the station itself.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"
#include "profile/model/line_header.h"
#include "profile/model/mhko_point.h"

#include <string>
#include <vector>

namespace vialtro {

class TLse;

class TMhkoLine : public TBoundedGrxItem, public IInspectable {
public:
    explicit TMhkoLine(TCloneable* aOwner = nullptr);
    ~TMhkoLine() override;

    TLse* Lse() const;

    // A point appended at -1 (or an index past the end) or inserted; its
    // elevation set through SetY, then its validity as given. The stations
    // are not touched.
    TMhkoPoint* Addpoint(int Idx, double y, bool Valid);
    // Deletes point i, the profile's station i and point i of every other
    // ground line.
    void DeletePoint(int i);
    bool isEmptyLine() const;
    // Remembers the station and name of each point's station, for the line
    // to bring its stations back when it returns to a profile without any.
    void StoreX();
    void SetColor(int32_t aColor);
    // The drawing offset at point i: 0 when asked in a mode that draws
    // without offsets, the station's dy in the print-pages mode; raises
    // "Invalid mode" otherwise.
    double SectionDy(int i, bool ZeroInNormalMode) const;
    // The lowest and highest drawn elevation between two stations.
    void CalcYLimits(double FromX, double ToX, double& MinY, double& MaxY) const;
    // Prints the stretch between two stations on the print job's driver
    // (the profile is printed in the print-pages mode).
    void PrintSegment(double FromX, double ToX);

    bool Undoable() const override { return true; }
    // The valid points as strips (an invalid point interrupts the line) and
    // their markers; in the print-pages mode shifted by the drawing offsets,
    // with a step at every break.
    void Draw() override;
    // The move and scale preview; a turn is shown about (XOff, YOff).
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    bool SelectItemAt(double xi, double yi) override;
    // The name and colour and, for the view's current point, its chainage
    // and elevation.
    void RegisterProperties(TObjectInspector& oi) override;
    // The station and elevation of every point for the point grid; the
    // points.
    int RegisterMultiProperties(TObjectInspector& inspector);
    // Point i's station (Undefined when it has none) and chainage.
    double GetPointX(int i) const;
    double GetPointXS(int i) const;
    // Moves point i's station, clamped between its neighbours.
    void SetPointX(int i, double v);
    void SetPointXS(int i, double v);
    double GetPointY(int i) const;
    // Sets point i's elevation, marks it valid and the line's limits invalid.
    void SetPointY(int i, double v);
    double CurrentXS() const;
    void SetCurrentXS(double v);
    double CurrentY() const;
    void SetCurrentY(double v);
    void SetName(const std::string& v);
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Profile line"; }
    // Raises every elevation by YOff; every point becomes valid except those
    // that were not.
    void Translate(double XOff, double YOff, double ZOff) override;
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    void DeleteItem() override;
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    double _DistanceFirst = 0;
    TLineHeader Props;
    TMhkoPointList Points;
    struct TStoredStation {
        double x = 0;
        std::string Name;
    };
    // The stations of the points while the line is out of its profile, one
    // per point as StoreX found them.
    std::vector<TStoredStation> StoredStations;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // The base item, _DistanceFirst and the points' y and Valid.
    void AssignTo(TCloneable& clone) const override;

private:
    bool IsFirstLine() const;
    bool IsCurrentLine() const;
    void RefreshLimits();
    // Up to n point records read at once while they are plain 9-byte
    // records; the points read.
    int32_t LoadPointRun(TStream& St, int32_t n);
};

}  // namespace vialtro
