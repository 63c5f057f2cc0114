#pragma once
// TLse: the longitudinal profile of one road set. It owns the profile
// stations, the ground lines measured at them, the grade lines, the
// provisional grade line shown while one is entered, the mandatory points
// and the styles of the structures; it keeps an undo history of its own,
// switches between its work modes and feeds the road set's grade-line
// diagram and the plan road's build stamp.
#include "core/real_point.h"
#include "document/undo_client.h"
#include "profile/model/line_header.h"
#include "profile/model/lse_grade_state.h"
#include "profile/model/lse_structures_state.h"
#include "profile/model/lse_mass_haul_state.h"
#include "profile/model/lse_printing.h"
#include "profile/model/lse_print_state.h"
#include "profile/model/lse_stations_state.h"
#include "profile/model/lse_stripes.h"
#include "profile/model/lse_texniko.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "profile/model/owning_list.h"
#include "profile/model/poly_line.h"
#include "profile/model/section.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IMassHaulSections;
class TBrucknerLine;
class TDrawing;
class TMassHaulItems;
class TGrx;
class TKesFile;
class TStream;
class TRoad;
class TRoadSet;
class TUndo;

struct TLseRoadOptions {
    std::string Description;
    double PlatosCircLeft = 3.75;
    double PlatosCircRight = 3.75;
    double EpNormLeft = 2.5;
    double EpNormRight = 2.5;
    double EpErismaLeft = 4.0;
    double EpErismaRight = 4.0;
    double DesignSpeed = 60.0;
    double V85Speed = 60.0;
    double Ha = 1.0;  // eye height
    int32_t CorridorType = 0;
    bool PerMilSlopes = false;

    bool operator==(const TLseRoadOptions&) const = default;
};

// The diagrams of a road set as the profile reads and fills them, found by
// code: 0 the grade-line diagram, -4 and 4 the cross slopes of the left and
// the right side. The diagram model implements it.
class ILseDiagrams {
public:
    virtual ~ILseDiagrams() = default;
    virtual bool HasDiagram(int code) const = 0;
    // Empties the diagram of the code, creating it under the name when it
    // is missing.
    virtual void ResetDiagram(int code, const std::string& name) = 0;
    virtual void AddDiagramPoint(int code, double x, double y, double r) = 0;
    // The gradient of the diagram's polygon at x: 1, or -1 when none.
    virtual int PolySlopeAt(int code, double x, double& slope) const = 0;
    // The diagram's value at x, -98765 when none.
    virtual double ValueAt(int code, double x) const = 0;
    // The diagram's points (station, value) in station order; none when
    // there is no such diagram.
    virtual std::vector<TRealPoint> DiagramPoints(int code) const { return {}; }
    // Its break points: consecutive entries bound a straight run. By
    // default the points where the gradient changes, with both ends.
    virtual std::vector<TRealPoint> StraightLines(int code) const;
};

using TMhkoLineList = TOwningList<TMhkoLine>;
using TPolyLineList = TOwningList<TPolyLine>;

class TLse : public TUndoClient {
public:
    explicit TLse(TCloneable* aOwner = nullptr);
    ~TLse() override;

    // The StartKilometer of the road set of the profile that owner lies
    // under; 0 when there is none.
    static double StartKilometerOf(const TCloneable* owner);
    // The profile that obj lies under, nothing when none.
    static TLse* Of(const TCloneable* obj);

    int32_t RoadSetId() const { return _RoadSetId; }
    void SetRoadSetId(int32_t aVal);
    int32_t RoadVer() const { return _RoadVer; }
    void SetRoadVer(int32_t aVal);
    TRoadSet* GetRoadSet() const;
    double StartKilometer() const;
    int32_t CurrentPoly() const { return _CurrentPoly; }
    void SetCurrentPoly(int32_t aVal);
    bool ShowFlags() const { return _ShowFlags; }
    void SetShowFlags(bool Value);

    TMhkoLine* Fys() const;
    TPolyLine* Tex() const;
    int32_t SectionsCount() const { return static_cast<int32_t>(Sections.Count()); }
    TSection* NewSection(int Idx);
    TMhkoLine* NewMLine();
    TPolyLine* NewPLine();
    // Changes the work mode; false when the profile cannot enter it.
    // Raises "Invalid mode" for a value above 4.
    bool SetMode(int NewMode);
    // Entering print mode adds the break PIs and, when the print job has
    // no pages yet, lays them out on the current printer's paper and lines
    // them up; leaving it removes every interpolation PI.
    void SetPrintMode(bool Mode);
    // Every page after the first takes the first page's centre y.
    void LineupPrintPages();
    // Every print page of Printing, in page order, as a frame in the view
    // being drawn.
    void DrawPrinterPages();

    TUndo* GetUndo() override { return LseUndo.get(); }
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> Item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* Item) override;
    void RemoveItem(TCloneable* Item);

    void FixIntegrity();
    void FixMLines();
    void FixPLines();
    void UpdateBuildInfo();
    void UpdateRoadLseInfo();
    void CalculateDiagrams();
    int Calc_maxDS(double x, double& DS) const;
    int Calc_ObliqueSlope(double x, int option, int Poly, double& obl_slope) const;
    void ReCalcLimitsMP(double& aMinX, double& aMinY, double& aMaxX, double& aMaxY);
    void DefaultOptions();

    // Ground points of the other lines when a station is added or removed.
    void AddSectionPoint(int Idx);
    void RemoveSectionPoint(int Idx);

    // ---- editing operations ----
    // A station at chainage xth with a point of elevation h on mmLine (the
    // result; nothing without mmLine); with Add2MLines every other ground
    // line gets an interpolated point there. Nothing when a station lies
    // within 0.0005 of xth.
    TMhkoPoint* AddSecMhkoPoint(bool Add2MLines, TMhkoLine* mmLine, double xth, double h);
    // Station Idx and point Idx of every ground line; an index outside the
    // stations changes nothing.
    void RemoveSecMhkoPoint(int Idx);
    // The first station at chainage Xth (within 0.0005), when there is one.
    void RemoveSecMhkoPoint(double Xth);
    // PIs n and n + 1 become one at the meeting point of the tangents
    // arriving at n and leaving n + 1, with their mean radius, in one undo
    // block; false, with nothing changed, when n is not between 1 and the
    // PI count - 3 or the tangents do not meet between the two PIs.
    bool MergePolyPoints(TPolyLine* Poly, int n);
    // Mirrors the current grade line about EndKmPos; false without one.
    bool InvertLines(double EndKmPos);
    // A new grade line with a PI at every section station of this road set's
    // plan road, of the elevation across from it on another profile's
    // current grade line (ALse, a profile) or on the grade-line diagram of
    // another plan road's road set (Dromos, a plan road); radii 0. Nothing,
    // after a warning, when a road, the grade line or the diagram is missing.
    TPolyLine* NewPLineFromLseRoad(TCloneable* ALse);
    TPolyLine* NewPLineFromOrzRoad(TCloneable* Dromos);
    // The two pavement-edge ground lines ("_Left", "_Right") made again
    // from Poly at the section stations of Road, a plan road.
    void UpdateOdostrLinesForHorizRoad(TPolyLine* Poly, TCloneable* Road);
    // The same for this road set's plan road, in one undo block that
    // records the lines deleted, the lines made and Poly.
    void UpdateOdostrLines(TPolyLine* Poly);
    TMandatoryPoint* NewMandatoryPoint();
    TMandatoryPoint* ReNewMandatoryPoint(const std::string& s);
    void DelMandatoryPointsWithCaption(const std::string& s);
    void DelAllMandatoryPoints();

    // ---- drawing breaks and print mode ----
    void Lock(int PntIdx);
    void UnLock(int PntIdx);
    void UnLockAll();
    void MoveUpDown(double v);
    bool HasKatarrakth() const;
    void AddBreakInterpolationPoints();
    void RemoveBreakInterpolationPoints();

    // The text files of the lines: a ground line as a table of stations, a
    // grade line as a table of PIs (fixed columns, or CSV for a ".csv"
    // name) or in the short ".S02" form. The writers write nothing and
    // return false when the profile has no current line of that kind, the
    // index names no line or the line is empty. The readers change the line
    // only when the whole file has been read; false when nothing changed.
    // A file that cannot be opened, or is larger than MaxLineFileSize,
    // raises an error.
    static constexpr size_t MaxLineFileSize = 64u << 20;
    bool SavePolyToFile(const std::string& FileName, int32_t lineIndex);
    bool SavePolyToFileS02(const std::string& FileName, int32_t lineIndex);
    bool SaveMhkoToFile(const std::string& FileName, int32_t lineIndex);
    bool LoadPolyFromFile(const std::string& FileName, int32_t lineIndex);
    bool LoadMhkoFromFile(const std::string& FileName, int32_t lineIndex);
    // The same on the bytes of a file; Kind 0 a fixed-column table, 1 CSV,
    // 2 ".S02" (PI files only). The writers give no bytes when they would
    // write nothing.
    enum TLineFileKind { lfTable = 0, lfCsv = 1, lfS02 = 2 };
    std::string PolyFileBytes(int32_t lineIndex, TLineFileKind Kind);
    std::string MhkoFileBytes(int32_t lineIndex, TLineFileKind Kind);
    bool LoadPolyFromBytes(const std::string& Bytes, TLineFileKind Kind, int32_t lineIndex);
    bool LoadMhkoFromBytes(const std::string& Bytes, TLineFileKind Kind, int32_t lineIndex);
    // The flag sizes from the texts of the print styles; flags without an
    // offset yet get the default height above their PI.
    void UpdateFlags();
    // The provisional grade line while one is entered.
    void DrawPrePolyLine(TGrx* Grx);
    // The height of the band rows a view of these settings shows in the
    // current mode (no band rows of the mass-haul line here).
    double CarpetHeight(const TGrxLseViewVars& viewVars) const;
    // The band rows, made in their default state when the profile has none,
    // as every load and the first drawing make them.
    TLseStripes& MadeStripes();
    // Draws the band rows in screen units, with the settings of the view
    // being drawn, making them on first use.
    void DrawCarpet(const TGrxLseViewVars& viewVars);

    // Marks the project changed (nothing without a project).
    void Change();

    // ---- storage in the project file ----
    // Writes the profile's blocks: the road set's diagrams in
    // LseDescriptor + "_Diagrammata", the profile record in LseDescriptor,
    // the drawing in LseDescriptor + "_Drawing".
    void Save(TKesFile& AF);
    // Reads them back into a profile just created and given its road-set
    // id; a missing block leaves the new profile. A stored profile that is
    // damaged, or holds parts this program does not read, is refused with
    // a message: the profile stays as it was created (false). Refused
    // bytes of parts not read are kept and written back by Save while the
    // profile stays empty. After a load the profile is in mode 0 and keeps
    // the build stamp it was stored with.
    bool Load(TKesFile& AF);
    // The structures block: an outer record holding a nested record with
    // the structure count and TexnikaProps, then the structures.
    void SaveTexnika(TStream& st) const;
    // Appends the structures of the block (each with the id of its record),
    // then drops those without a level. False, with no structure added,
    // when the block or one of its structures cannot be read: the block is
    // then kept as it was stored.
    bool LoadTexnika(TStream& st);

    // ---- structures ----
    // A new structure named "Τεχνικό <count + 1>", with an id of its own
    // (without AllocateID it takes one when it is placed).
    TLseTexniko* NewTexniko(bool AllocateID = true);
    TLseTexniko* TexnikoByID(int64_t ID) const;
    void DellAllTexnika();
    // Deletes every structure whose level is not a number.
    void FixTexnikaIntegrity();
    TOwningList<TLseTexniko> Texnika;

    std::string LseDescriptor;
    TBuildInfo BuildInfo;
    bool PlotAllMhko = true;
    double StartPlotXth = 0, StopPlotXth = 0;
    bool PlotLabelsInEveryPage = false;
    double FlagR = 0, FlagRx = 0, FlagRy = 0, FlagLRLen = 0, FlagTopLen = 0, TFlagLen = 0, DyLen = 0;
    TLseRoadOptions Options;
    TSectionList Sections;
    TMhkoLineList MLines;
    TPolyLineList PLines;
    std::unique_ptr<TPolyLine> PrePolyLine;
    // The profile's own 2D drawing, in the block LseDescriptor + "_Drawing".
    std::unique_ptr<TDrawing> Drawing;
    ILseDiagrams* Diagrammata = nullptr;  // the road set's, not owned
    // The profile's print job, made by NewPrintJob when one is registered;
    // Printing is it, always there.
    std::unique_ptr<TLsePrinting> PrintJob;
    TLsePrinting& Printing;
    // Makes the print job of a new profile (the print library registers
    // it); unset, the profile keeps the model's print settings alone.
    static std::function<std::unique_ptr<TLsePrinting>(TLse&)> NewPrintJob;
    // The superelevation print job, made after Printing by
    // NewSuperElevationPrint when one is registered (else none), made anew
    // by every load, its record kept in the profile's record.
    std::unique_ptr<TLsePrinting> SuperElevationPrint;
    static std::function<std::unique_ptr<TLsePrinting>(TLse&)> NewSuperElevationPrint;
    double DefaultArcRadius = 300.0;
    int32_t AbsolutePLineCount = -1;
    std::unique_ptr<TUndo> LseUndo;
    // The stations and the ground lines' points as one object of LseUndo.
    TLseStationsState StationsState{this};
    // The mass-haul curve as one object of LseUndo.
    TLseMassHaulState MassHaulState{this};
    // The current grade line's version and what follows it (the road's
    // copy, the road set's diagrams) as one object of LseUndo.
    TLseGradeState GradeState{this};
    // The structures and the project's structure counter as one object of
    // LseUndo.
    TLseStructuresState StructuresState{this};
    // The print settings and the print jobs' records (the pages laid out
    // with them) as one object of LseUndo.
    TLsePrintState PrintState{this};
    // The curve's state before an edit, for RecordMassHaulEdit (nothing
    // without a history).
    std::unique_ptr<TCloneable> MassHaulBefore() const;
    // The edit that changed the curve since Before was taken, as one step
    // of the history with the caption; none when the curve and its print
    // settings are as they were. Whether a step was recorded.
    bool RecordMassHaulEdit(const std::string& Caption, std::unique_ptr<TCloneable> Before);
    int32_t CurrentMhko = -1;
    bool Interpolate = false;
    double Interp_Interval = 20.0;
    bool HideSameValues = true;
    bool SuperElevationPrinting = false;
    uint8_t LseMode = 0;
    TMandatoryPointList MandatoryPoints;
    TLineHeader TexnikaProps;
    // The band rows, made by the first view that draws them or by a load.
    std::unique_ptr<TLseStripes> Stripes;
    // The mass-haul curve, when one was built, imported or read.
    std::unique_ptr<TBrucknerLine> BrucknerLine;
    // Frees the curve (and its print job's record) and builds a new one
    // from the sections of the profile's road set (nullptr: the road set
    // has none); the curve is kept only when it has a point. Whether one
    // is kept. A build that fails leaves no curve.
    bool GenerateBrucknerFromSections(const IMassHaulSections* sections);
    // Appends a grade line of the curve's points (station, ordinate / 1000)
    // without vertical curves, after asking whether the inserted sections
    // go too; nullptr without a curve.
    TPolyLine* BrucknerToPoly();
    // The record of the curve's print job as stored, written back after the
    // curve while no print job is registered (empty: an empty record).
    std::string BrucknerPrintRecord;
    // The curve's print job, made by NewBrucknerPrint with the curve when
    // one is registered (RenewBrucknerPrint), read and written after the
    // curve.
    std::unique_ptr<TLsePrinting> BrucknerPrint;
    static std::function<std::unique_ptr<TLsePrinting>(TLse&)> NewBrucknerPrint;
    // A new print job for the curve (none without a curve), its old record
    // dropped.
    void RenewBrucknerPrint();
    // The sections of the profile's road set the curve is built from;
    // nullptr when the road set has none with computed areas. The section
    // set answers it when it is part of the program.
    static std::function<const IMassHaulSections*(const TLse&)> MassHaulSections;
    // Computes the sections of the profile's road set that are not
    // computed; set by the program's section computation. The words that
    // tell which stay not computed and why (a road without a grade line, a
    // section without ground...), or empty when all are computed.
    static std::function<std::string(const TLse&)> ComputeMassHaulSections;
    // Whether a curve may be built from these sections: when some are not
    // computed they are counted and named, and the user computes them
    // first (Yes, then those that still are not are named with the reason),
    // builds without them (No) or builds nothing (Cancel). The curve leaves
    // out the sections not computed: with none computed nothing may be
    // built, and the user is told so.
    bool MassHaulSectionsReady(const IMassHaulSections* sections) const;
    // Whether the curve has the areas the sections give now; when it has,
    // it takes their build number and keeps its balancing lines.
    bool SameAreasAsSections(const IMassHaulSections& sections);
    // Before the curve is shown, printed or exported: a curve whose areas
    // the sections no longer give (whatever their build numbers) is rebuilt
    // from them when the user accepts (its balancing lines go).
    // False when a rebuild left no curve; true otherwise, also when the
    // user kept the curve.
    bool OfferMassHaulRebuild();
    // What the views draw and pick in modes 2 and 3, made for the curve
    // (nullptr without one); follows the curve's balancing lines.
    std::unique_ptr<TMassHaulItems> MassHaulItems;
    // Makes or drops MassHaulItems to match BrucknerLine and its lines; call
    // after the curve is replaced or its lines change.
    TMassHaulItems* SyncMassHaulItems();
    // The height of the curve's bands (0 without a curve).
    double MassHaulCarpetHeight() const;

    // Told after the plan road took this profile's build number, so that
    // the plan can place the grade-line diagram and hear of the change.
    static std::function<void(TCloneable& road, TLse& lse)> RoadLseChanged;

    // The presence flags of the optional parts of the record, as last
    // read (all false for a new profile).
    struct TStoredParts {
        bool MassHaul = false;
        bool SuperElevationPrint = false;
        bool MandatoryPoints = false;
        bool Stripes = false;
        bool MassHaulStripes = false;
        bool Structures = false;
    } StoredParts;

private:
    void RechooseCurrent(TMhkoLine* F, TPolyLine* T);
    void SetDescriptors();
    struct TLoadState;
    // Reads the record; an empty text when it was read, else why not.
    std::string LoadRecord(TKesFile& AF, bool& unsupported);
    // The grade lines just read lose their damaged vertices, each line with
    // one a message naming them.
    void LeaveOutDamagedVertices();
    void RestoreNew(const TLoadState& state);
    // A new grade line of the values valueAt gives (-98765 for none) at the
    // stations of other across from road's section stations.
    TPolyLine* ProjectedPLine(const TRoad& road, const TRoad& other, const std::function<double(double)>& valueAt);
    // The bytes of a refused record, written back unchanged while the
    // profile stays empty.
    struct TKeptRecord {
        std::string Bytes;
        int32_t FileVersion = 0;
        int32_t BlockVersion = 0;
    };
    std::unique_ptr<TKeptRecord> FKeptRecord;

    int32_t _RoadSetId = -1;
    int32_t _RoadVer = 0;
    bool _ShowFlags = true;
    int32_t _CurrentPoly = 0;
};

}  // namespace vialtro
