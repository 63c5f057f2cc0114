#pragma once
// TRoad: one road alignment of the plan, a chain of vertices (TRoadPI)
// whose curve groups make up the axis, with what hangs on the axis, the
// road's design options, the settings of a roundabout road, its print
// options and the messages of its last calculation.
//
// The calculation (Calculate) fixes every vertex's station and curve group;
// the stationing queries give the axis point and direction at a station
// and the station and signed offset (positive to the right) of a plan
// point. Stations are metres from 0 at the first vertex.
#include "core/real_point.h"
#include "engine/vector_types.h"
#include "core/road_options.h"
#include "geometry/stationed_axis.h"
#include "graphics/grx_item.h"
#include "road/texniko.h"
#include "properties/inspectable.h"
#include "road/road_print_options.h"
#include "road/slope_tesselation.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

class TDiaPlace;
class TDiaplat;
class TDrawingLayer;
class TDrawingLine;
class TMsgEvent;
class TObjectInspector;
class TParLine;
class TParPoint;
class TRoad;
class TRoadPrintRecord;
class TIntersection;
class TRoadPI;
class TRoadSafetyTable;
class TRoadSet;
class TRoadSightCurve;
class TRoadSweptPath;
class TRoadTexnikaBasis;
class TStationIndex;
class TKorElement;
struct TCubicVars;
struct TEggVars;
struct TKanistrVars;
struct TKorVars;
struct TQuarterRec;

// The settings of a roundabout road and the centre of a closed road.
struct TGradeOptions {
    bool RoundAbout = false;
    TRealPoint Center{Undefined, Undefined};
    double Height = 0;
    double Direction1 = 0;
    double Direction2 = 180;
    double Slope1 = 0;
    double Slope2 = 0;
    uint8_t SlopeCount = 1;
    double ICD = 0;
    double Apron = 1.5;
    double InnMargin = 0;
    double RingWidth = 5.5;
    double Margin = 1;
    double Shoulder = 0.75;
    double StationStep = 5;
};

// One message of the road's list: its text and its event.
struct TRoadMessage {
    std::string Text;
    std::unique_ptr<TMsgEvent> Event;
};

// The options of a new road: road set -1, the built-in options, then the
// road preset that the "Road Template" setting names, when it exists.
void InitRoadOptions(TRoad& road);

class TRoad : public TBoundedGrxItem, public TStationedAxis, public IInspectable {
public:
    explicit TRoad(TCloneable* aOwner = nullptr);
    ~TRoad() override;

    bool Undoable() const override { return true; }
    // A deleted road takes its road set along when nothing else holds it,
    // so that undo brings both back as they were.
    TCloneable* UndoCompanion(int actType) override;
    std::string ObjectIdentifier() const override { return "Road"; }
    // "Δρόμοι", or "Δρόμος (name)" with the vertex picked.
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    void ReCalcLimits() override;
    // The axis point at half the road's length.
    TRealPoint GetBarycenter() const override;
    // The road itself registers nothing; selected alone with a current
    // sub-item it is read as that sub-item: the station of that index in
    // sub-item mode 1, else the vertex (road_pi_inspector.cpp).
    void RegisterProperties(TObjectInspector&) override {}
    TGrxItem* InspectedSubItem(int selMode, int item) override;

    // ---- vertices ----
    int PICount() const { return static_cast<int>(PIList.size()); }
    // Vertex i; negative indexes count from the end; nothing outside.
    TRoadPI* iPI(int i) const;
    // A new vertex appended (i < 0) or inserted at i, labelled with the
    // prefix and its index + 1.
    TRoadPI* NewPI(int i = -1);
    // The position of a vertex in the list, -1 when it is not there.
    int IndexOfPI(const TRoadPI* pi, int hint = -1) const;
    // The vertex where a reverse curve turns; -1 when there is none.
    int KoryfhofDoubleS();
    // Renames vertices iKor and after with running numbers (asking first
    // unless DontAsk).
    void RenumberTopLabels(int iKor, bool DontAsk);
    // The angles of vertex iKor from its neighbours.
    void GetKorAngles(int iKor, double& Alpha, double& Delta, double& Beta, double& Lamda) const;

    // ---- plan print (road/print/) ----
    // The road on its view's output driver as its print options say:
    // fills, slope ticks, PI polygon and labels, radii, widenings, station
    // names and distances, chainage marks, PI tables and structures;
    // nothing at all when PrintOptions.Print is off.
    void Print() override;
    void PrintRoadFilled();
    void PrintRadii();
    void PrintPIRadii(int iKor);
    // A radius line from a curve point towards its centre, cut at
    // MaxRadLength (then without the centre point); Radius > 0 adds "R=".
    void PrintRadiusLine(double X, double Y, double XC, double YC, double Radius);
    void PrintDiaplats();
    void PrintDiaplaceNames();
    void PrintDiaplaceDistances();
    void PrintChainages();
    void PrintTexnika();
    // The angle of the print page whose frame holds the point (0 when none
    // or on DXF output).
    double PrintPageAngleAt(double X, double Y) const;

    // ---- PI tables (road/print/pinakakia.cpp) ----
    // The sizes of the tables of one family (0 ordinary, 1 over two
    // vertices, 2 basket curves) in world units; SplitOffset -999 when the
    // family shows no transition rows.
    struct TPinakakiMetrics {
        double Width = 0, Height = 0, SplitOffset = -999, RowHeight = 0, LabelWidth = 0, ValueWidth = 0;
    };
    std::array<TPinakakiMetrics, 3> PinakakiMetrics{};
    // Measures the tables of family aType in the table font, in the
    // engine's text state, or by the output driver while a page prints
    // without an engine viewport; nothing (the metrics stay not ready)
    // with neither.
    void PreCalcPinakakia(int aType);
    // Measures the three families when the metrics are not ready.
    void PreparePinakakiMetrics();
    // Every vertex's table: Mode 0 drawn on the output, Mode 3 one DXF
    // block each, inserted at the table.
    void PrintPinakakia(int Mode);
    std::string PinakakiBlockName(int Family, bool IsDouble, bool FirstOrLast) const;
    void BeginPinakakiBlock(const std::string& Name);
    void EndPinakakiBlock();
    // A vertex's table size: the widest family's width, so that every
    // table of the road is one width or twice it (two columns), and the
    // vertex's family's height (header and two rows at the road's ends).
    double PinakakiWidth(int iKor) const;
    double PinakakiHeight(int iKor) const;
    // Two columns: the entering and leaving transitions differ, and always
    // for basket curves and curves over two vertices.
    bool PinakakiIsDouble(int iKor) const;
    bool PinakakiIsFirstOrLast(int iKor) const;

    // ---- PI table value texts (road/print/pi_value_text.cpp) ----
    // The text of a table row of vertex iKor, by its curve family; "0" for
    // a vertex without a curve kind of its own, empty for a row the family
    // does not have. Nothing in the road changes.
    std::string PIValueText(int iKor, int Row) const;
    std::string PIValueTextClassic(int iKor, int Row) const;
    std::string PIValueTextCubic(int iKor, int Row) const;
    std::string PIValueTextBasket(int iKor, int Row) const;
    std::string PIValueTextEgg(int iKor, int Row) const;
    // An angle (degrees) in the project's print units: "°" or grads "g".
    std::string AngleText(double Degrees) const;

    // ---- KML (road/files/road_kml.cpp) ----
    // The pavement, the shoulders and the side slopes as KML 2.2 polygons
    // and outlines, in geographic coordinates when the "Project CRS" can be
    // transformed to them (else plan coordinates), written (safely) to
    // FileName with the extension ".kml". Raises EVialtroError naming the
    // file when it cannot be written.
    void ExportToKML(const std::string& FileName, bool TransformCoords);
    // One placemark of the area between two lines, appended: a Polygon, or
    // a LineString when the area has two corners only, or nothing when it
    // has fewer. The line placemark is the same area under a line style,
    // which draws its outline without fill.
    void AddKmlPolygonPlacemark(std::vector<std::string>& Lines, TParLine* Line1, TParLine* Line2,
                                const std::string& StyleUrl, const std::string& Name);
    void AddKmlLinePlacemark(std::vector<std::string>& Lines, TParLine* Line1, TParLine* Line2,
                             const std::string& StyleUrl, const std::string& Name);
    // The KML document's lines.
    std::vector<std::string> KmlLines();

    // ---- polygon files (road/files/road_polygon_file.cpp) ----
    // The road polygon file: a header of comment lines ("//", or '#' in the
    // CSV layout), then one row a vertex: curve code, name, X, Y and the
    // given curve values of its kind, fields joined by ',' (the program's
    // CSV separator in the CSV layout), numbers with three decimals, names
    // in the 8-bit code page, CR LF. The stored values are written as they
    // stand. A name that holds the separator, which would not read back,
    // raises EVialtroError naming the vertex.
    std::string ASCIIPolyText(bool Csv) const;
    // Written (safely) to FileName, the CSV layout for a ".csv" name.
    void SaveToASCIIPoly(const std::string& FileName) const;
    // The older layout: name (DOS Greek code page), X, Y, and for a
    // clothoid curve of three elements the arc's radius and the entering
    // clothoid's length and shift, else zeros.
    std::string ASCIIPolyV3Text() const;
    void SaveToASCIIPolyV3(const std::string& FileName) const;
    // The names of the vertices whose curve that layout cannot hold as it
    // stands: a clothoid curve whose leaving clothoid differs from its
    // entering one (read back with the entering one twice), or a curve of
    // another kind (read back as none).
    std::vector<std::string> ASCIIPolyV3Unheld() const;
    // The S01 file: the start chainage, then the first vertex (X, Y, name),
    // each inner vertex (X, Y, R, entering L, 1, leaving L, 1, name) and the
    // last vertex. An inner vertex whose curve is not clothoid, arc,
    // clothoid raises EVialtroError naming it, and so does a name with a
    // blank; nothing is written then.
    std::string S01PolyText() const;
    void SaveToS01Poly(const std::string& FileName) const;
    // Sets the start chainage and appends the vertices of an S01 file: end
    // vertices (three fields) take a default clothoid curve, the others
    // their radius and transition values by the kind of the fifth field (1
    // lengths, 2 parameters, 3 shifts of clothoids, 4 lengths and 5 shifts
    // of cubic parabolas), any other kind no curve. The whole text is read
    // first: a field that is no finite number (or no integer) raises
    // EVialtroError naming the file and the line, and nothing is changed.
    // The project's transition edit type is the same after as before. The
    // road is left uncalculated.
    void LoadFromS01PolyText(const std::string& Text, const std::string& FileName);
    void LoadFromS01Poly(const std::string& FileName);

    // ---- superelevation and ground-by-section files (road/files/road_data_files.cpp) ----
    // The superelevation diagrams (LeftRight 0 both, 1 the left one, 2 the
    // right one) as rows of chainage and value, separated by a blank or, with
    // Csv, the program's CSV separator; without Csv the row "0 0" ends the
    // left block. Missing holds the names of asked diagrams the road set
    // lacks; with none of them EVialtroError is raised.
    std::string AsciiEpiklText(bool Csv, int LeftRight, std::vector<std::string>& Missing) const;
    // Written (safely) to FileName; what is written when a diagram is
    // missing is said in a warning naming it; with none of them, nothing is
    // written and EVialtroError is raised.
    void SaveToAsciiEpikl(const std::string& FileName, bool Csv, int LeftRight) const;
    // The diagrams asked for renewed from the file's rows (chainages less the
    // road set's start); the road then no longer computes its
    // superelevation, and its stations take theirs from the diagrams. Fields
    // by CsvName ? the CSV separator : a blank, or a tab; comment lines '#'.
    // The whole text is read first: a field that is no finite number or a
    // chainage before the one above it raises EVialtroError naming the file
    // and the line, and nothing is changed.
    void LoadFromAsciiEpiklText(const std::string& Text, bool CsvName, bool Csv, int LeftRight,
                                const std::string& FileName);
    void LoadFromAsciiEpikl(const std::string& FileName, bool Csv, int LeftRight);
    // Stations from a ground-by-section file: after the first marker line
    // ("*" and the separator), blocks of a station line (name, chainage),
    // point lines (offset, height) and a marker line. Each station on the
    // road is added with its name (a chainage less than 0.01 past the end
    // goes to the end) in one undo step, and with AddGroundPoints its points
    // go to the current terrain, named after the station and numbered; then
    // the stations' widths and superelevation are recomputed. The whole text
    // is read first: a file without marker line or a field that is no finite
    // number raises EVialtroError naming the file (and the line), and
    // nothing is added.
    void LoadFromAsciiGrdText(const std::string& Text, bool Csv, bool AddGroundPoints, const std::string& FileName);
    void LoadFromAsciiGrd(const std::string& FileName, bool AddGroundPoints);

    // ---- widening file (road/files/road_widening_file.cpp) ----
    // The widenings in groups by line: -51, 51, -250, 250, -101, 101,
    // -245, 245, a row of six zeros between groups; each row start and end
    // chainage, first and second radius, width (three decimals) and the
    // type. Separated by blanks, or by the CSV separator (Csv).
    std::string AsciiDiaplatText(bool Csv) const;
    // Written (safely) to FileName, the CSV layout for a ".csv" name;
    // raises EVialtroError naming the file when it cannot be written.
    void SaveToAsciiDiaplat(const std::string& FileName) const;
    // The widenings of a widening file added to the road's, in one undo
    // step, then the widenings, lines and stations recomputed. The whole
    // text is read first: a bad row (a short row, a field that is not a
    // finite number, an end before its start, a byte-order mark) raises
    // EVialtroError naming the file and the line, and nothing is added.
    void LoadFromAsciiDiaplatText(const std::string& Text, bool Csv, const std::string& FileName);
    void LoadFromAsciiDiaplat(const std::string& FileName);

    // ---- section-station table, read (road/files/road_station_file.cpp) ----
    // Stations from a section-station table, added at their chainages less
    // the road set's start with their names (those off the road are left
    // out), in one undo step; the stations' widths and superelevation are
    // then recomputed. CSV: fields by ';', comments '#'; else by blanks,
    // comments '-', the rows after the dash line. The whole text is read
    // first: a fixed table without its dash line, or a chainage that is no
    // finite number, raises EVialtroError naming the file (and the line),
    // and nothing is added.
    void LoadFromAsciiDiaplacesText(const std::string& Text, bool Csv, const std::string& FileName);
    void LoadFromAsciiDiaplaces(const std::string& FileName);
    // The section-station table: a header, then one row a station with its
    // name, chainage, distance from the one before, superelevation, widths,
    // plan point, ground and design heights (-98765.00 where none), section
    // azimuth, distance from its vertex and running number; fixed columns
    // under a line of 154 dashes, or fields each ended by ';' in the CSV
    // layout. CR LF; in UTF-8 with a byte-order mark, or with the setting
    // "OEM Character Set" 2 in the DOS Greek code page without one.
    std::string AsciiDiaplacesText(bool Csv, const std::string& FileName) const;
    void SaveToASCIIDiaplaces(const std::string& FileName) const;

    // ---- print options ----
    // The road's print options := the program-wide defaults (its vertex
    // tables are measured again).
    void CopyFromGeneralPrintOptions();
    // The program-wide defaults := the road's print options.
    void CopyToGeneralPrintOptions() const;
    // A layer name with the road's name after it ("AXIS_R1").
    std::string LayerWithSuffix(const std::string& mainString) const;
    // The layer name printing and DXF output use: with the road's name in
    // front or after it when the print options ask for it; characters a DXF
    // layer name may not hold become '_'.
    std::string LayerWithSuffixDxf(const std::string& mainString) const;

    // ---- road set ----
    std::string Name() const;
    TRoadSet* GetRoadSet() const;

    // ---- per-vertex values for the multi-object grid ----
    // Vertex i's label and position; negative indexes count from the end.
    // The setters store the value and nothing else (no renumbering, no
    // recalculation). i must lie within -PICount() .. PICount() - 1.
    std::string GetKorName(int i) const;
    void SetKorName(int i, const std::string& value);
    double GetKorX(int i) const;
    void SetKorX(int i, double value);
    double GetKorY(int i) const;
    void SetKorY(int i, double value);
    // Lists the vertices as rows of the multi-object grid: the columns
    // "Όνομα", "X Κορυφής" and "Y Κορυφής" on the accessors above. The
    // number of rows.
    int RegisterMultiProperties(TObjectInspector& inspector);

    // ---- messages ----
    // Adds a message with its kind prefix (1 information, 2 error, 3
    // warning); a new event is made when none is given.
    void SaveRoadMessage(int aType, const std::string& str, std::unique_ptr<TMsgEvent> MsgEvent = nullptr);
    void ClearRoadMsg();
    // The road's messages in its plan's message pane; a road left
    // uncalculated gives the reason in the status bar as well.
    void ShowRoadMessages() const;
    // Why the road is not calculated: its first error, else that it cannot
    // be calculated; empty when it is calculated.
    std::string UncalculatedReason() const;

    // ---- chain helpers ----
    void EndofPrevKor(int aNPoint, double& Xth, double& X, double& Y) const;
    void StartofNextKor(int aNPoint, double& Xth) const;
    TRoadPI* PrevKorPI(int aNPoint) const;
    TRoadPI* KorEndPI(int index) const;
    double KorEndXth(int index) const;

    // ---- station to point ----
    int WhichTop(double kPos, int& iElement, int KoryfiHint = 0) const;
    double ItemsofAxis(double CurKilo) const;
    double ItemsofAxis(double CurKilo, TRealPoint& AxPoint) const override;
    double ItemsofAxis(double CurKilo, TRealPoint& AxPoint, int& Koryfi) const;
    // The full form: the point, the vertex whose group holds the station
    // and the element (-1 on a straight). A station farther than 1e-6
    // beyond an end gives the vertex -1, an undefined point and the
    // azimuth Undefined: every caller checks the azimuth (or the vertex).
    double ItemsofAxis(double CurKilo, double& xAxis, double& yAxis, int& Koryfi, int& Element,
                       int KoryfiHint) const;
    // The vertex whose point is the axis at the station when the group of
    // vertex Koryfi ends in a corner without a curve there; -1 otherwise.
    int CornerAtStation(int Koryfi, double CurKilo) const;
    // As ItemsofAxis, with the first and last tangents prolonged.
    double ExtItemsofAxis(double CurKilo, TRealPoint& AxPoint) const;
    double ExtItemsofAxis(double CurKilo, double& xAxis, double& yAxis, int& Koryfi, int& Element,
                          int KoryfiHint) const;

    // ---- points beside the axis (the axis prolonged beyond both ends) ----
    // The azimuth at CurKilo; x, y become the point at offset Dist (positive
    // to the right) from the axis there. With no vertex for the station or
    // an undefined azimuth, x and y are left as they were.
    double ExtPointPerpToAxis(double CurKilo, double Dist, double& x, double& y) const;
    double PointPerpToAxis(double CurKilo, double Dist, double& x, double& y, int& Koryfi, int& Element,
                           int KoryfiHint) const;
    double PointPerpToAxis(double CurKilo, double Dist, TRealPoint& P, int& Koryfi) const;
    // The unit right normal of the axis at the station; false, with xN, yN
    // untouched, when the axis gives none there.
    bool ExtNormalOfAxis(double CurKilo, double& xN, double& yN) const;

    // ---- point to station ----
    double KmPosOfPoint(TRealPoint P) const override;
    double KmPosOfPoint(TRealPoint P, double& AxisDist) const;
    // The station of the point (-98765 when none) and its signed offset
    // (1e100 when none). Flag < 0 takes the first element that accepts the
    // point, Flag > 0 widens the tolerance with each candidate.
    double KmPosOfPoint(double XPoint, double YPoint, double& AxisDist, int Flag) const;
    // The answer of KmPosOfPoint found by asking every vertex in turn,
    // without the cells that let KmPosOfPoint ask only the vertices near
    // the point: the reference that the cells are checked against.
    double KmPosOfPointByScan(double XPoint, double YPoint, double& AxisDist, int Flag) const;
    // As KmPosOfPoint; when that finds no station, a search along the
    // prolonged axis from CurKilo, which stops (answering -98765) as soon as
    // a step does not shrink.
    double KmPosOfPointNear(double XPoint, double YPoint, double CurKilo, double& AxisDist, int Flag) const;

    // ---- shape ----
    double EndXth() const;
    bool IsRoadClosed() const;
    // Whether some station of Other depends on this road (its main road
    // is this road's road set).
    bool IsMainOf(const TRoad& Other) const;
    bool IsCircularRoad(TRealPoint& Center) const;
    // The ring dimensions of GradeOptions from the road's width options: the
    // inner side is the left one under right-hand traffic, the right one
    // otherwise. False, with nothing written, when the road is no ring.
    bool DefaultRoundAboutData();
    // Appends the vertices of a road polygon file (a ".csv" file is read
    // with the program's CSV separator, any other with ','): each row a
    // curve code, name, X, Y and the curve values of its kind, an empty
    // value keeping that of the row before. The whole text is checked
    // first: a number that cannot be read raises EVialtroError naming the
    // line, and no vertex is added. The road is left uncalculated.
    // A file in the version-3 layout (which the version-3 export writes
    // under the same extension) is read as such.
    void LoadFromASCIIPoly(const std::string& FileName);
    void LoadFromASCIIPolyText(const std::string& Text, bool Csv, const std::string& FileName = {});
    // Appends the vertices of a version-3 file: a vertex with a radius
    // becomes a clothoid curve whose two clothoids take the entering one's
    // length (or shift, without a length), any other a vertex without
    // curve. The whole text is checked first: a row of another shape or a
    // number that cannot be read raises EVialtroError naming the line, and
    // no vertex is added.
    void LoadFromASCIIPolyV3Text(const std::string& Text, const std::string& FileName = {});
    // Whether the first row of a text has the version-3 shape: five
    // blank-separated numbers after an optional name.
    static bool IsASCIIPolyV3Text(std::string_view Text);
    // When not every station took its values from the sections (Updated of
    // Total), a warning naming the road in the plan window's messages,
    // shown with the pane; whether it was given.
    bool ReportSectionUpdate(int Updated, int Total);
    bool IsClosedRoadImperial();
    double GetMinRadiusOnKoryfh(int K) const;

    // ---- the profile of a roundabout ring (road_round_about_profile.cpp) ----
    // The ring's ground line and grade line in the road set's profile from
    // the grade options; nothing without a centre, a message without a
    // profile or for two planes that do not meet in a usable line.
    void UpdateRoundAboutProfile();
    // The grade line alone, from the dividing direction and the planes.
    void UpdateRoundAboutProfilePoly(double PhiK, double Theta1, double Theta2, double Slope1, double Slope2,
                                     bool SingleGrade);

    // ---- painting in the plan (road_draw.cpp) ----
    // In order: the filled road or its slope colouring, the direction and
    // grade arrows, the side-slope ticks, the vertex polygon with its curve
    // lines and labels, the axis, the section stations, the vertex marks and
    // profile diagram ticks, the mandatory points and the free-space lines.
    void Draw() override;
    // The picked vertex with its neighbours' curve lines, or the picked
    // station; the polygon and labels in blue; the arrows selected.
    void DrawSelected() override;
    // Draw under a rotation and scale (or a move) about (XOff, YOff); an
    // angle or scale of -98765 is not given.
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    // The dashed axis through its curves: arcs by the view's pixel radius,
    // transitions a vertex a metre (cubics every 0.2 m), broken at vertices
    // with a calculation error. The vertices are kept until the road is
    // recalculated or the view's scale changes; curves outside the current
    // scissor (ShownAxisStretches) are passed over by their ends.
    void DrawAxis();
    // The construction lines of vertex i's curve group; Mode 0 faint (all
    // vertices), 1 the picked vertex's neighbours, 2 the picked vertex with
    // its tangent feet and sight rays.
    void DrawPICurve(int i, int Mode);
    void DrawArcCentres();
    // The profile's mandatory points beside the axis with their captions,
    // and the profile diagram's points as numbered ticks across it.
    void DrawMandatoryPoints();
    void DrawLseDiagramPoints();
    // The needed free space (its curves, when computed) and the available
    // one (the stations' offsets) beside the road.
    void DrawNeededFreeSpace();
    void DrawDirectionArrow(bool isSelected);
    // The direction arrows: where each is put, its direction in degrees and
    // the signed radius it bends to (0 on a straight).
    struct TDirectionArrow {
        double X = 0, Y = 0, Direction = 0, Radius = 0;
        bool Curved = false;
    };
    std::vector<TDirectionArrow> DirectionArrows() const;
    // The box the direction arrows cover; false when there are none. They
    // sit half way along the road and move with its length.
    bool DirectionArrowsBox(double& X1, double& Y1, double& X2, double& Y2) const;
    void DrawGradeCircleAndArrow(bool isSelected);
    void DrawAvailableFreeSpace();
    // The free-space lines as drawing lines of the plan drawing's
    // visibility layer (made when missing); false when the road is in no
    // plan with a drawing. The available lines break where a station has
    // no value.
    bool ConvertAvailFreeSpaceToDrawing();
    bool ConvertNeededFreeSpaceToDrawing();
    // The profile diagram's points as ticks across the axis, a print
    // scale's millimetre long, with their numbers, into Layer; how many.
    int LseDiagrammataToDrawing(TDrawingLayer& Layer);
    // The view's scale (pixels a metre); without a view the current
    // transform's.
    double ViewPixelsPerMetre() const;
    // Every parallel line rebuilds its drawing state on its next paint.
    void ResetParlinesDraw();
    // The position in the plan container's road list; -1 when the road is
    // in none (its owner is not a plan).
    int Index() const;
    // The axis polyline runs DrawAxis draws, as they stand for the current
    // view scale; for the tests and the benchmark.
    struct TAxisDrawPiece {
        double From = 0, To = 0;  // the stations the piece covers
        std::vector<TRealPoint> Points;
    };
    struct TAxisDrawRun {
        std::vector<TAxisDrawPiece> Pieces;
    };
    const std::vector<TAxisDrawRun>& AxisDrawRuns();

    // ---- areas between lines (road_fill.cpp) ----
    // Pen runs (first and last drawing point with the pen down) of a line.
    struct TPenRun {
        int Start = 0, Stop = 0;
    };
    struct TPenRunLine {
        TDrawPntArray Points;
        std::vector<TPenRun> Runs;
    };
    // Both lines at the screen level of detail with their pen runs; Line1
    // passes over points within 0.001 of the next one when it looks for pen
    // changes.
    void ParLinesPenRuns(TParLine* Line1, TParLine* Line2, TPenRunLine& Runs1, TPenRunLine& Runs2);
    // The area between the lines to the view's output driver, or filled on
    // screen; the run forms one polygon per pen run, or the whole area once
    // when the lines have different numbers of runs.
    void PrintParLinesPolygon(TParLine* Line1, TParLine* Line2);
    void FillParLinesPolygon(TParLine* Line1, TParLine* Line2);
    void PrintParLinesPolygonRuns(TParLine* Line1, TParLine* Line2);
    void FillParLinesPolygonRuns(TParLine* Line1, TParLine* Line2);
    // The area's outline as a 4 pixel line with round joins and caps.
    void DrawParLinesOutline(TParLine* Line1, TParLine* Line2);
    // Pavement, shoulders and (with the slope ticks shown) side slopes.
    void DrawRoadFilled();
    // The slope colouring made anew (nothing for a road not calculated),
    // drawn (made first when missing), and dropped when the profile
    // changed, so that the next paint makes it again.
    void CalcSlopeTesselation();
    void DrawSlopeColouring();
    void NotifyLseChanged();
    // The outline of the road along its right outer edge and back along the
    // left (land take, else user pavement edge, else deck); the count.
    int BuildRoadPolygon(TDrawPntArray& Points);

    // ---- side-slope ticks (road_slope_ticks.cpp) ----
    struct TPranhTick {
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        int32_t Code = 0;  // 0 fill, 1 cut; 2 and 3 of intersections
    };
    // One tick: printed at once through the print options' slope pens, or
    // kept in the side's array for the screen.
    void AddPranTick(bool Left, bool Printing, double aX1, double aY1, double aX2, double aY2, int aCode);
    // The ticks of one side between the slope start and the land take,
    // long and short by turns every half spacing.
    void PreCalcPranh(bool Left, bool Printing);
    void DrawPranhTicks();
    const std::vector<TPranhTick>& PranhTicks(bool Left) const { return Left ? PranhTicksL : PranhTicksR; }

    // ---- slope lines (road_slope_arrows.cpp) ----
    // A three-vertex arrow (barb, tip, barb) in ArrowLayer pointing downhill
    // along a slope line, its tip near the line's middle (Direction 0: the
    // vertex before it); barbs 0.5 long, shorter below a step of 1.5.
    // nullptr without a layer or for a line of fewer than two vertices.
    TDrawingLine* AddSlopeArrow(const TDrawingLine* Line, int Direction, TDrawingLayer* ArrowLayer, double StepXth);
    // Joins the left half l1 and the right half l2 of a slope line (vertex
    // 0 of each at the axis) into one line, the shorter half put in front
    // of the longer, and gives it its arrows: one on each half when both
    // fall the same way, else one on the joined line. The far ends go to
    // lLeft and lRight and the axis end to lAxis (each when given); the
    // half put in front is deleted. The joined line, or nullptr when not
    // both halves were given (a lone half still gets its arrow).
    TDrawingLine* MergeAndAddArrows(TDrawingLine* l1, TDrawingLine* l2, TDrawingLine* lLeft, TDrawingLine* lRight,
                                    TDrawingLine* lAxis, TDrawingLayer* ArrowLayer, double StepXth,
                                    TDrawingLine*& Arrow1, TDrawingLine*& Arrow2);
    // The station (no hint) of the last vertex of a slope line; Fallback
    // without a line or a station. The second form asks A when UseA, else B.
    double LineEndXth(double Fallback, const TDrawingLine* Line) const;
    double LineEndXth(double Fallback, bool UseA, const TDrawingLine* A, const TDrawingLine* B) const;
    // The end station of LineA when (Quarter is 1 or 4) differs from Flag,
    // else of LineB: the line on the corner side of an access quarter. The
    // other form measures the station on another road.
    double SideLineEndXth(double Fallback, bool Flag, const TDrawingLine* LineA, const TDrawingLine* LineB,
                          int Quarter) const;
    static double OtherRoadSideLineEndXth(const TRoad& Other, double Fallback, bool Flag, const TDrawingLine* LineA,
                                          const TDrawingLine* LineB, int Quarter);
    // Deletes both lines from their layers (when there) and clears them.
    static void FreeDrawingLinePair(TDrawingLine*& A, TDrawingLine*& B);

    // ---- run-off lines (road_slope_lines.cpp) ----
    // The lines of steepest descent of the finished surface, StepXth apart
    // along the road and traced in steps of about StepW, into Layer, with
    // downhill arrows in ArrowLayer (none without it) and, with BkLayer, the
    // lines through their outer ends and their axis ends in it: for a closed
    // roundabout road the ring's lines, for the helper road of an access the
    // helper's lines, nothing for any other road. Steps below 0.01 count as
    // 0.01; a step that is no number draws nothing.
    void CreateDrawingSlopeLines(double StepXth, double StepW, TDrawingLayer* Layer, TDrawingLayer* BkLayer,
                                 TDrawingLayer* ArrowLayer);
    void CreateDrawingSlopeLines_Round(double StepXth, double StepW, TDrawingLayer* Layer, TDrawingLayer* BkLayer,
                                       TDrawingLayer* ArrowLayer);
    void CreateDrawingSlopeLines_Helper(double StepXth, double StepW, TDrawingLayer* Layer, TDrawingLayer* BkLayer,
                                        TDrawingLayer* ArrowLayer);
    // One slope line on side nSide (-1 left, +1 right) from the axis at Xth
    // out to the bounding line parID x nSide (51 x nSide when missing; 50 m
    // without either); RoadType 1 a ring, 2 a helper road of
    // HelperIntersection, whose quarter, corner record and flags set the
    // width. With AfterEdge or CheckXthOnRound, Xth is a station of the
    // intersection's main road (AfterEdge: the line starts there, on the
    // main road's axis or the ring line). nullptr when nothing was traced.
    TDrawingLine* CreateDrawingSlopeOnXth(const TIntersection* HelperIntersection, double Xth, double StepW,
                                          int RoadType, TDrawingLayer* Layer, TDrawingLayer* ArrowLayer, int nSide,
                                          int Quarter, bool OnStart, bool OnAxis, const TQuarterRec& R, int parID,
                                          bool AfterCorner, bool AfterEdge, bool CheckXthOnRound);

    // ---- section stations (road_dia_draw.cpp) ----
    // What the 3D view gives the road to draw its stations with: the
    // transform of a plan point and height into the view's object frame,
    // the road's switches there and the view's scale (pixels a metre).
    struct T3dStationView {
        std::function<polyra::vcTVector3(double X, double Y, double Z)> TransformVector;
        bool SecVisible = true;
        bool SecLinesVisible = true;
        double ViewScaleX = 1;
        bool Demonstration = false;
    };
    // The section line of station i in the current colour: in the plan a
    // segment, with the link of a dependent station to its main road's
    // section; given a 3D view, a segment on the design surface.
    void DrawDiaPlaceLine(int i, double Opacity, const T3dStationView* View = nullptr);
    void DrawDiaPlaces();
    // The stations' section lines and points on the design surface.
    void DrawDiaPlaces3d(const T3dStationView& View);
    // The road in the 3D view: its stations when the view shows them.
    void Draw3d(const T3dStationView& View);
    // The stations along the axis of station i's sampling zone: half the
    // zone length each way, meeting a neighbour's zone at the midpoint
    // where the two would overlap; -98765 for a station that is not there.
    void DiaZoneSpan(int i, double& s1, double& s2) const;
    // The stretches of the axis (from, to; ascending) that can reach the
    // current scissor's pixels; everything without a scissor.
    std::vector<std::pair<double, double>> ShownAxisStretches() const;
    // The points the axis is drawn through at a step (metres), ascending:
    // each curve group's ends and a grid of equal parts from its start of
    // about the step (at most one and a half of it), and the corners and
    // ends of the straights.
    // Shown: within a stretch ShownAxisStretches gives (a group outside
    // them keeps its ends only).
    struct TAxisSample {
        double Station = 0;
        bool Shown = false;
        double X = 0, Y = 0;
    };
    std::vector<TAxisSample> AxisSamples(double step) const;
    // Moves the ring centre (when set) and every vertex, parallel line,
    // station, widening and structure, then calculates the road again.
    void Translate(double XOff, double YOff, double ZOff) override;
    void Rotate(double XOff, double YOff, double aAngle) override;
    void Scale(double XOff, double YOff, double ScaleX, double ScaleY) override;

    // ---- in the view (road_grx.cpp): creation, editing and picking ----
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    int PreDone() override;
    std::string PrePrompt() override;
    // The rubber lines of the insertion (mode 0 from the last vertex, 1 and
    // 2 from the neighbours of the new vertex, 3 from those of the moved
    // one; the circle and its square in mode 5) and the snap marker.
    void PreDraw() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    // The hover's part, counted among the vertices or the stations.
    void SelectPart(const TFloatData& Part) override;
    bool GetSubObjectCenter(double& xc, double& yc) const override;
    // The vertex being moved while the road's view previews an edit of it
    // (selection mode 0); -1 otherwise.
    int PreviewEditedVertex() const;

    // ---- the stored record (road_record.cpp) ----
    // The road record with its vertices, lines, stations, options, widenings
    // and print options, then the sight-distance print job and the slope
    // record; reading accepts the older layouts.
    void SaveToStream(TStream& St) const override;
    void LoadFromStream(TStream& St) override;
    // The sight-distance block and the structures block.
    void SaveVisibility(TStream& St) const;
    void LoadVisibility(TStream& St);
    // Copy's sight-distance results become this road's, as the block
    // stores them: a copy that Undo gives back keeps what was computed.
    void AssignVisibilityTo(TRoad& Copy) const;
    void SaveTexnika(TStream& St) const;
    void LoadTexnika(TStream& St);
    // ---- structures (road_texnika.cpp) ----
    // A new structure (a box culvert named by its kind, with a new id
    // unless AllocateID is false: one placed with the pointer takes its id
    // when it is placed) appended to Texnika.
    TOrzTexniko* NewTexniko(bool AllocateID = true);
    // The first structure with that id; nullptr when none.
    TOrzTexniko* TexnikoByID(int64_t ID) const;
    // The structure with the smallest station beyond CurKmPos (the first in
    // the list of equal ones), respectively the greatest before it.
    TOrzTexniko* NextTexnikoByKmPos(double CurKmPos) const;
    TOrzTexniko* PrevTexnikoByKmPos(double CurKmPos) const;
    // The bracket around a change of a structure: the land-take lines back
    // as the sections give them, the intersections' slope segments, no
    // slope ticks; then every calculated structure cuts the lines again
    // (nothing while fSkipPranhCut or without both land-take lines).
    void ResetPranhForTexnika();
    void FixPranhForTexnika();
    // Every structure computed again, the lines cut once at the end; a
    // warning and nothing else when the road is not calculated.
    void RecalcAllTexnika();
    // The same on a road known to be calculated, without the warning: what
    // every full calculation of the road ends with. Unless Full, the
    // culverts' batch computes again only the structures that the road's
    // change since the last batch reached, with the same results.
    void RecalcTexnikaInOrder(bool Full = false);
    // Deletes every structure, from the last.
    void ClearTexnika();
    // The slope segments of the interchanges and intersections of the plan
    // that this road belongs to.
    void UpdatePranhOnInterchanges();
    void UpdatePranhOnIntersections();
    // The first intersection of the plan whose in or out road this road is.
    TIntersection* GetIntersectionOfHelper() const;
    // Repairs after loading: both end vertices become plain ends (kind 1
    // with their default elements); structures at station 0 or beyond the
    // last vertex are dropped.
    void FixIntegrity();
    void FixTexnikaIntegrity();
    // The structures as a ";"-separated text file (CR LF, ANSI code page),
    // in order of station, every one of them; raises EVialtroError when
    // the file cannot be written.
    void ExportTexnikaToAscii(const std::string& FileName) const;
    // Reads such a file: every line from the third gives a structure. The
    // file is checked whole first: a road that is not calculated, a line
    // with too few fields or a number that cannot be read raise
    // EVialtroError naming the line, and no structure is made.
    void ImportTexnikaFromAscii(const std::string& FileName);
    // The same on the file's text, for the menu command and the tests.
    void ImportTexnikaFromText(const std::string& Text);

    // ---- calculation ----
    void Calculate(bool Preview = false);
    // A preview of vertex Item being moved, or its radius changed, as
    // Calculate(true) gives it. After a preview of the same road where only
    // that vertex has moved since, just the curve groups next to it are
    // calculated again, the later vertices' stations move by the change of
    // length and the standard lines are rebuilt along the changed groups
    // only. Otherwise (the first preview, widenings, stations, groups over
    // two vertices nearby, a failure) it is Calculate(true). Answers whether
    // only the groups near the vertex were calculated.
    bool CalculatePreviewOf(int Item);
    // The next CalculatePreviewOf calculates the whole road.
    void ForgetPreviewBase() { FPreviewBase.clear(); }
    int CalculateKorGeneral(int aNPoint);
    int CalculateKorClassic(int i);
    // The basket curve of vertex aNPoint: 0 when it fits, 3 when not.
    int CalculateKorKanistr(int aNPoint);
    // The cubic-parabola transition group of vertex i: 0, 1 (bad input) or 3.
    int CalculateKorCubic(int i);
    // The curve over vertices i and i + 1 (kinds 20, 22, 23): 0 or 3.
    int CalculateKorEgg(int i);
    void UnCalculate();
    // The calculation that ends every edit of the road's plan (a vertex,
    // a curve, a road's specifications): the road calculated, its
    // junctions built again on the new axis (in the undo block that is
    // open), then, once, what reads their widths -- their widenings in the
    // width diagrams, the diagrams brought to the new end, the automatic
    // updates of the profile and the sections.
    void CalculateWithJunctions();
    // While CalculateWithJunctions calculates the road, before the
    // junctions are built again: their widenings stand where the old axis
    // had them.
    bool JunctionWideningsStale() const { return FJunctionWideningsStale; }
    void UpdateBuildInfo();
    // The automatic updates of the road set's profile and sections from the
    // plan. MayMake false only brings up to date what the set has: a change
    // of the road's widths alone (a junction of it deleted or built) makes
    // no profile or section set, whatever stations the road stands on.
    void AutoUpdateLse(bool MayMake = true);
    void AutoUpdateSec(bool MayMake = true);
    // The calculated visibility results go; true when there were any.
    bool UncalculateVisibility();
    // The steps of the calculation that act on what hangs on the axis
    // (vertex pairs, widenings, parallel lines, diagrams, structures,
    // stations); each works on the road's lists.
    void CheckSlavery();
    void UpdateDiaplatKiloPos(bool Preview);
    void DiaplatChanged();
    // Between the two, a widening change only marks the road; the end
    // recomputes what DiaplatChanged does once, when anything changed.
    // Answers whether a batch was already open (then the end leaves it
    // open).
    bool BeginDiaplatBatch();
    void EndDiaplatBatch(bool wasOpen);
    // Removes the side lines that were built from the cross sections (the
    // user pavement and deck edges, slope start, land take and ditch
    // lines, both sides) and resets the slope drawing.
    void DeUpdateFromSec();
    // Whether the road has such lines.
    bool HasLinesFromSec() const;

    // ---- side lines from the cross-section stations ----
    // The user edge line parId (±52 from the pavement, ±102 from the deck)
    // as a copy of its base line bent through the user widths where the
    // stations give them.
    void CalcUserOdostromaFromSec(int parId);
    // The user deck edge (±102) from the stations; nullptr without stations.
    TParLine* CalcUserKatastromaFromSec(int parId);
    // The ditch edge (±141) or bottom (±142, ±143) from the stations;
    // nullptr without stations, or for a bottom line its twin already
    // gives when both bottoms coincide everywhere.
    TParLine* CalcTafroFromSec(int parId);
    // The slope-start line (±111) and the land-take line (±121), measured
    // from the deck line, with the fill (1) or cut (2) class of the slope in
    // each point's colour; they jump between fill and cut at the middle of
    // the interval. nullptr without stations (the lines stay as they were).
    TParLine* CalcBegPranesFromSec(int parId);
    TParLine* CalcKatalipsiFromSec(int parId);
    // Whether the outer ditch edge (the outermost of Tprev and Tcur, from
    // the axis) lies between the slope starts of stations i - 1 and i,
    // bounds included.
    bool DitchCrossesSlopeStart(int i, int parId, double Tprev, double Tcur) const;
    // ---- snapping, removal and renaming (road_snap.cpp) ----
    // With the plan view's vertex snap on: the nearest vertex within the
    // snap tolerance (152), or a vertex's curve feature (152, result 0);
    // then, with the station snap on and the stations shown, the ends of
    // the section lines and the stations' points (152) and the foot on a
    // section line within the click tolerance (151), never the station the
    // view is moving. The distance (max of |dx|, |dy|) of the snap taken;
    // -98765, with the outputs untouched, when nothing snaps.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    // The plan takes the road out of its list, which frees it.
    void DeleteItem() override;
    // Vertex i becomes the label prefix and i + 1; then ResetDiaLabels.
    void ResetTopLabels();
    // Every coded station is named by its code's prefix and its vertex's
    // label without the first character; uncoded stations, and codes
    // without a prefix, keep their names.
    void ResetDiaLabels();

    // ---- areas and two-point lines (road_areas.cpp) ----
    // The drawing points of Line1 (at the print level of detail with Lod),
    // then those of Line2 backwards: the outline of the area between them.
    // A line with fewer than two drawing points adds nothing. The count.
    int ParLinesToPolygon(bool Lod, TParLine* Line1, TParLine* Line2, TDrawPntArray& Points) const;
    // Rows "name; land take; deck area" (m²) into AreaList and the corner
    // rows of both outlines under their headers into PointList; with
    // AddDrawings the outlines become filled closed lines of Layer,
    // simplified to Chord, with labels Prefix1/Prefix2 and the corner number
    // 4·TextDist resp. TextDist outside their corners. With AreaIsSimplified
    // (and drawings) the areas are those of the simplified lines.
    void CalcEmvadaKatalipsis(std::vector<std::string>& AreaList, std::vector<std::string>& PointList,
                              bool AddDrawings, bool AreaIsSimplified, TDrawingLayer* Layer, double Chord,
                              double TextDist, const std::string& Prefix1, const std::string& Prefix2);
    // A new line myId (always appended) at the constant width W1 from
    // myXth1 to myXth2, dashed; the point form takes the chainages and axis
    // distance of the two points, nullptr when the distances differ by more
    // than 0.01.
    TParLine* MakeParLineBetween(double myXth1, double myXth2, double W1, int myId);
    TParLine* MakeParLineBetween(TRealPoint P1, TRealPoint P2, int myId);
    // ---- station pointers and vertex labels (road_pointers.cpp) ----
    // A leader with a closed arrow head from 60 mm on paper right of the
    // axis to every station, and a label of its name and chainage, on the
    // station pointer layer of the plan drawing (made when missing). The
    // number of pointers added.
    int AddDiaplacePointers();
    // The vertex labels beside the vertices, outside the turns; nothing at
    // view scales up to 0.05 or with fewer than two vertices.
    void DrawTopLabels();
    // Empties the slope ticks drawn beside the slopes, so that the next
    // paint makes them anew.
    void ResetPranh();
    // Whether two slope types are in the same class (fill or cut) on the
    // side of the sign (negative left); false for sign 0.
    static bool SamePranes(int PranType1, int PranType2, int SignParId);
    // Whether the slope breaks between stations iDia - 1 and iDia.
    bool ChangePranesNeeded(int iDia, int SideSign) const;
    // Both values near 0 (below 0.01), or neither.
    static bool SameZeroState(double a, double b);
    // Whether the user deck edge meeting the user pavement edge changes
    // between stations i - 1 and i on the side of parId.
    bool UserDeckJoinChanges(int i, int parId) const;
    // The chainage limit of the intersection the road meets (see
    // RoadIntersectionZone); false when there is none.
    bool IntersectionZoneLimit(int parId, bool& OnStart, double& Xlimit) const;

    // ---- edge offsets by chainage, from the stations ----
    // The line an edge is measured from: 52 from 51; 102, 111, 121 from
    // 101; the ditch lines from 52; any other id from itself.
    static int ParIdofProperInner(int ParId);
    double DistProperInnerFromAxis(int ParId, double Xth) const;
    // The edge's distance from its inner line; the slope's colour class (1
    // fill, 2 cut) and the ditch flag of the station that applies, 0 for
    // none.
    double DistFromProperInner(int ParId, double Xth, int& XthPranType, int& XthMainTafros) const;
    double DistFromAxisByXth(int ParId, double Xth, TRealPoint& Point) const;
    double DistFromAxisByXth(int ParId, double Xth, TRealPoint& Point, int& XthPranType, int& XthMainTafros) const;
    double DistFromProperByXth(int ParId, double Xth, TRealPoint& Point) const;
    double DistFromProperByXth(int ParId, double Xth, TRealPoint& Point, int& XthPranType,
                               int& XthMainTafros) const;
    // The distance from the inner line, and the point ExtraPlatos beyond it.
    double PointofProperByXth(int ParId, double Xth, double ExtraPlatos, TRealPoint& Point) const;
    // The chainage of the break of the slope-start, land-take or ditch line
    // between stations i - 1 and i and the widths before and after it; the
    // ditch form answers -98765 when its line does not break there.
    double BreakBetweenDiaplacesBegP(int ParId, int i, double& W1, double& W2) const;
    double BreakBetweenDiaplacesEndP(int ParId, int i, double& W1, double& W2) const;
    double BreakBetweenDiaplacesTafros(int ParId, int i, double& W1, double& W2) const;
    // Whether a ditch bottom line is needed over stations i1..i2.
    bool CheckCreatePar(int ParId, int i1, int i2) const;
    // The slope colour class or ditch flag shared over (Xth1, Xth2].
    int SegmentPranColor(double Xth1, double Xth2, bool Left) const;
    int SegmentTafros(double Xth1, double Xth2, bool Left) const;

private:
    // A line, widening or station of the road leaves it: the project's
    // views drop what they list of its items.
    void PartLeaving() const;
    // The shifts of the break widths by the corner islands of a connected
    // intersection (L the length of the search beside the axis); the mean
    // user deck edge of the interval where none applies.
    void BreakCornerShifts(int ParId, int i, double L, double& ZA, double& ZD) const;

public:
    // Deletes the automatic widenings of vertex iKor and clears its flag;
    // nothing for an index that is no vertex.
    void DeleteBoundDiaplatsFromKor(int iKor);

    void CalculateLseDiagrams();
    void CalculateEpiklDiagrams(int mode);

    // ---- parallel lines (road_parallels.cpp) ----
    int ParLinesCount() const { return static_cast<int>(ParLinesList.size()); }
    TParLine* ParLine(int i) const;
    TParLine* ParLineByID(int aID) const;
    TParLine* NewParLine(int aID);
    void DelParLine(int aID);
    void DelParLine(const TParLine* line);
    double DefaultParPlatos(int id) const;
    // The offset of line ParId at Xth after the valid widenings; the active
    // widening (-1 none) and its transition code (2 none).
    double DiaplatWidth(double Xth, int ParId, int& iDiapl, int& idDiapl) const;
    double DiaplatBefore(double Xth, int ParId, int& iPrevDiapl, int& iDiapl, int& idDiapl) const;
    bool DiaplatBetween(int Side, double StartXth, double EndXth) const;
    bool NeedsLea(int parId) const;
    TParLine* UpdateParLine(int parId, TParLine* Parent = nullptr, bool Force = false);
    void CalculateParlines();
    // ---- the outline's check (road_outline_check.cpp) ----
    // The farthest from the axis the road's widest section reaches: the
    // typical offset of each of its lines with every widening of the line
    // (a junction's included) at its full width, or the widest width of its
    // cross sections.
    double OutlineReach() const;
    // What an outline point may lie beyond the reach (the drawing's step).
    static constexpr double OutlineMargin = 1.0;
    // Whether the point is a number and lies within Reach of the axis (of
    // its own station's axis point or of the nearest one), within the
    // corner of a vertex without a curve, or within a junction of the plan;
    // Distance is its distance from the axis, -98765 when it has none.
    bool OutlinePointWithinReach(const TParPoint& p, double Reach, double& Distance) const;
    // Takes out of the pavement, shoulder, emergency-lane, carriageway-axis,
    // island and swept-path lines every point that is not within the reach
    // and the margin, the line cut there, and reports each such run as a
    // fault with the line and the station; the count of points taken out.
    int DropRunawayOutlinePoints();
    // Off only to measure what the check adds to the road's calculation.
    static inline bool OutlineCheckOn = true;
    // A vertex from which the axis walk of a station gives the answer of a
    // walk from the first vertex (by bisection over the calculated curve ends).
    int AxisHintAt(double station) const;
    // PointPerpToAxis, answered from the axis points already found while
    // the standard lines are rebuilt (their points share stations).
    double PerpToAxisShared(double CurKilo, double Dist, double& x, double& y, int& Koryfi, int KoryfiHint) const;
    // While a hold is open, the axis points found for the road's lines and
    // widenings are kept from one rebuild to the next, until the axis
    // changes: a run of junction rebuilds on one road evaluates each station
    // of its axis once.
    class TAxisHold {
    public:
        explicit TAxisHold(TRoad& Road);
        ~TAxisHold();
        TAxisHold(const TAxisHold&) = delete;
        TAxisHold& operator=(const TAxisHold&) = delete;

    private:
        TRoad& FRoad;
    };

    // ---- widenings (road_widenings.cpp) ----
    TDiaplat* iDiaplat(int i) const;
    int IndexOfDiaplat(const TDiaplat* d) const;
    TDiaplat* NewDiaplat(int ParId, int i = -1);
    TDiaplat* NewDiaplat(int ParId, double Xth, double Width, double Length, double R1, double R2,
                         int DiaplType, TDiaplat* Master);
    TDiaplat* NewDiaplatWithErisma(int Side, double Xth, double Width, double Length, double R1, double R2,
                                   int DiaplType);
    void DeleteDiaplat(const TDiaplat* d);
    // Puts a widening whose Xth changed back in order (after equal ones).
    void SortDiaplat(TDiaplat* d);
    // Turns the stored chain indexes of the widenings into links.
    void LinkDiaplats();
    void CalculateDiaplat();
    bool CalcDiaplatPoints(TDiaplat& Diapl, double& Xth1, double& Xth1T, double& W1, double& Xth2T, double& W2,
                           double& Xth2) const;
    bool CheckDiaplatsOrder() const;
    void CalcDiaplacesWidths();
    void CleanUpFromDependecies();
    int InvalidDiaplatsCount() const;
    bool NewAutoDiaplat(int iKor, double WidthThreshold);
    void FixAutoDiaplats();
    // The road set's start chainage (0 without a road set).
    double StartKilometer() const;

    // ---- stations (road_stations.cpp) ----
    TDiaPlace* NewDiaPlace();
    // The station nearest to Xth, walking the list while the distance
    // shrinks (of two equally near the first); nothing when there is none
    // or, for MaxDist > 0, when it lies farther.
    TDiaPlace* DiaplaceNearXth(double Xth, double MaxDist) const;
    // +1 when the signed axis distance of (X2, Y2) is at least that of
    // (X1, Y1), else -1: going from the first point to the second moves to
    // the right of this road (+1) or to its left (-1).
    double CrossingSense(double X1, double Y1, double X2, double Y2) const;
    // The station of this road where the section line of a station of
    // another road (the main road) crosses it, found by walking along that
    // line from its nearer end; -98765 when the walk leaves this road.
    // SignDist is the sense in which the section line, from its left end to
    // its right end, crosses this road.
    double KmPosOfMainRoadDiaplace(const TDiaPlace& MainDiaplace, double& SignDist) const;
    // This road's station of the main station's point (by projection);
    // SignDist as above. A main station without a section direction has no
    // section line: -98765 for both forms, SignDist 1.
    double KmPosOfMainRoadDiaplaceNew(const TDiaPlace& MainDiaplace, double& SignDist) const;
    // The station at Xth within 0.005 m, nothing otherwise; iCount is its
    // index, or without one the index of the first station after Xth (-1
    // when none lies after it).
    TDiaPlace* DiaplaceOnXth(double Xth) const;
    TDiaPlace* DiaplaceOnXth(double Xth, int& iCount) const;
    // Station i for the first i with Xth before station i + 1 (station 0
    // before the second station), nothing with fewer than two stations or
    // at or beyond the last; the first station after Xth. iCount is the
    // index of the answer, -1 with none.
    TDiaPlace* DiaplaceBeforeXth(double Xth, int& iCount) const;
    TDiaPlace* DiaplaceAfterXth(double Xth, int& iCount) const;
    // The index of the first station beyond Xth, searched by halving the
    // list (its stations are in chainage order); the number of stations
    // when none lies beyond it (also for an Xth that is no number).
    int FirstDiaplaceAfter(double Xth) const;
    // A station that depends on a station of another road (the main road,
    // the main station's owner): where the main section line crosses this
    // road (a beep and nothing when it crosses outside it); through a
    // middle point; or through the crossing of the main section line with
    // this road's normal at CurXth, 100 m either side (nothing without one).
    // A main station without a section direction gives none.
    TDiaPlace* Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace);
    TDiaPlace* Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace, double MiddleX, double MiddleY);
    void Piknosi1DiaplaceFrom(const TDiaPlace& MainDiaplace, double CurXth);
    // The stations of [Xth1, Xth2] (every station for Xth1 -1) replaced by
    // stations that depend on MainRoad's: where its section lines cross this
    // road, through MiddleRoad's crossings when given, or (withDpKiloPos)
    // at the projections of its stations. Plain crossings that meet this
    // road's normal at more than MaxAngle degrees, or that do not advance
    // in the main road's sense, are left out, and so are main stations
    // without a section direction. Nothing for MainRoad being this road or
    // Xth2 before Xth1.
    void PiknosiFrom(const TRoad& MainRoad, const TRoad* MiddleRoad, double Xth1, double Xth2, bool withDpKiloPos,
                     double MaxAngle);
    TDiaPlace* iDiaPlace(int i) const;
    int IndexOfDiaPlace(const TDiaPlace* d) const;
    void DeleteDiaplace(int i);
    void DeleteDiaplacesXth(double FromXth, double ToXth);
    TDiaPlace* AddDiaPlace(double akiloPos);
    TDiaPlace* AddDiaPlace(double Xth1, double Xth2, double aKiloPos, double aX, double aY, int aCode,
                           int aCurveType, const std::string& aName, int idx);
    int AddDiaPlaceIdx(double Xth1, double Xth2, double aKiloPos, double aX, double aY, int aCode, int aCurveType,
                       const std::string& aName, int idx, double DiaFixedDist);
    // Takes a station out of the list and puts it back at its new chainage.
    void MoveDiaPlace(TDiaPlace* d, double aKilo);
    int KoryfhAtXth(double x) const;
    void RenumberDiaLabels(int iDia, int aCode, bool DontAsk);
    void Piknosi(double Xth1, double Xth2);
    void PiknosiRaw(double Xth1, double Xth2);
    // The part of the road between the roundabouts at its ends: where it
    // leaves the roundabout at its start (0 without one) and reaches the
    // one at its end (EndXth without one), from the connected intersections
    // whose secondary road it is (one or two of them).
    double StartXthBetweenRoundAbouts() const;
    double EndXthBetweenRoundAbouts() const;
    // The vertex taken out; the road calculated again (with AutoCalculate)
    // unless the caller calculates it once its edit is done.
    void DeletePI(int i, bool Recalculate = true);

    // ---- sight distances (road_sight.cpp) ----
    // The needed stopping sight distance left and right from the safety
    // table, every metre from the first station and at the last, simplified
    // to 0.01 m; nothing with fewer than two stations or without a safety
    // table. An error of the table propagates and leaves the former curves.
    void FindNeededVisLength();
    // The available sight distance on the plan, on the profile, and the
    // lower of the two with the shares of the road where it meets the
    // needed distance times NeededVisLengthMul; the needed free space. Each
    // fills new curves through the sight-distance subsystem and keeps them
    // only when it ends; without that subsystem nothing changes.
    void FindOrzAvailableVisLength();
    void FindLseAvailableVisLength();
    void FindTtlAvailableVisLength();
    void FindNeededFreeSpace();

    // ---- fields ----
    std::vector<std::unique_ptr<TRoadPI>> PIList;
    std::vector<std::unique_ptr<TParLine>> ParLinesList;
    std::vector<std::unique_ptr<TDiaPlace>> DiaPlaceList;
    std::vector<std::unique_ptr<TDiaplat>> DiaplatList;
    bool FDiaplat = false;
    int32_t OrizSession = 0;
    int32_t RoadSetID = -1;
    // Where the plan's list held the road when the history took it out,
    // so that Undo puts it back there; -1 otherwise.
    int32_t PlaceInPlan = -1;
    bool AutoCalculate = true;
    bool Calculated = false;
    bool AutoDiaPlace = true;
    bool AutoCalcEpikl = true;
    bool NeedRecalc = false;
    TRoadOptions Options;
    TGradeOptions GradeOptions;
    TRoadPrintOptions PrintOptions;
    // The cached measurements of the vertex tables are valid; cleared when
    // their symbols or the print preferences change.
    bool PinakakiMetricsReady = false;
    TBuildInfo BuildInfo;
    int32_t PranhTickCountL = 0, PranhTickCountR = 0;
    std::vector<TPranhTick> PranhTicksL, PranhTicksR;
    // The sides whose ticks were computed since ResetPranh (so that a side
    // without slope lines is not computed again on every paint).
    bool PranhDoneL = false, PranhDoneR = false;
    std::vector<TRoadMessage> RoadMsg;
    // The surface slope colouring, made on its first paint.
    std::unique_ptr<TSlopeTesselation> SlopeTesselation;
    std::unique_ptr<TRoadSafetyTable> SafetyTable;
    std::unique_ptr<TRoadSightCurve> NeededFreeSpaceL, NeededFreeSpaceR;
    std::unique_ptr<TRoadSightCurve> OrzAvailableVisLengthL, OrzAvailableVisLengthR;
    std::unique_ptr<TRoadSightCurve> LseAvailableVisLengthL, LseAvailableVisLengthR;
    std::unique_ptr<TRoadSightCurve> TtlAvailableVisLengthL, TtlAvailableVisLengthR;
    std::unique_ptr<TRoadSightCurve> NeededVisLengthL, NeededVisLengthR;
    double AvailToNeededRatioR = Undefined, AvailToNeededRatioL = Undefined;
    bool fSkipPranhCut = false;
    std::vector<std::unique_ptr<TOrzTexniko>> Texnika;
    // What the structures read when the last batch computed them (the
    // culverts keep it; none before the first batch and after a load).
    std::unique_ptr<TRoadTexnikaBasis> TexnikaBasis;
    int32_t zIndex = 0;
    bool PreviewDraw = false;
    std::unique_ptr<TRoadSweptPath> SweptPath;
    // The sight-distance print job, kept as stored.
    std::unique_ptr<TRoadPrintRecord> VisibilityPrint;
    // The sight-distance print job, made on first use.
    TRoadPrintRecord* GetVisibilityPrint();

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // A calculation of the road whose junctions are rebuilt after it, on
    // its new axis: while one lives, Calculate leaves what reads the
    // junctions' widths -- their widenings written into the width
    // diagrams, the diagrams brought to the road's new end, the automatic
    // updates of the profile and the sections -- to Release, which does it
    // once, on what the junctions' rebuild left (the destructor releases
    // too). The stations the design was made on are those before the
    // first calculation it held.
    // Held only by CalculateWithJunctions, so that no edit of the plan
    // brings the profile and the sections up to date before the junctions,
    // and by the plan when a junction command rebuilds its junctions
    // (THoriz::RebuildJunctionsThenDesign).
    friend class THoriz;
    class TJunctionsFirst {
    public:
        explicit TJunctionsFirst(TRoad& Road);
        ~TJunctionsFirst();
        TJunctionsFirst(const TJunctionsFirst&) = delete;
        TJunctionsFirst& operator=(const TJunctionsFirst&) = delete;
        // The junctions rebuilt under the hold changed the road's widths:
        // the release makes the design again though no calculation was held.
        void WidthsChanged();
        void Release();

    private:
        TRoad* FRoad;
    };
    void SaveParLines(TStream& St) const;
    void LoadParLines(TStream& St, int32_t count);
    void SaveDiaPlaces(TStream& St) const;
    void LoadDiaPlaces(TStream& St, int32_t count);
    void SaveDiaplats(TStream& St) const;
    void LoadDiaplats(TStream& St, int32_t count);
    // The stations of the densification.
    void PiknosiOnLine(int i, int& n, double Xth1, double Xth2);
    void PiknosiOnCurve(int i, int& n, double Xth1, double Xth2);
    void PiknosiOnElement(int mode, const TKorElement& e, int CT, int& n, double Xth1, double Xth2);
    // The points of one widening on a line being rebuilt.
    void AddDiaplatPoints(TParLine& line, TDiaplat& d, double& W) const;

    // The sampled distance of the point from the curve group of vertex i.
    double SampledGroupDistance(int i, double px, double py) const;
    // KmPosOfPoint, asking the vertices the cells list for the point
    // (indexed) or every vertex.
    double PointStation(double XPoint, double YPoint, double& AxisDist, int Flag, bool indexed) const;
    // The cells of the point search, made from the calculated road once a
    // few searches since the last change have asked every vertex (making
    // them costs some searches' time); nothing before.
    const TStationIndex* StationIndex() const;
    bool GeneralVarsClassic(TKorVars& v);
    bool GeneralVarsKanistr(TKanistrVars& v);
    bool GeneralVarsCubic(TCubicVars& v);
    void WriteBackCubic(const TCubicVars& v, TRoadPI& pi) const;
    bool GeneralVarsEgg(TEggVars& v);
    void WriteBackEgg(const TEggVars& v, TRoadPI& pi, TRoadPI& second) const;
    void WriteBackKanistr(const TKanistrVars& v, TRoadPI& pi) const;
    // Puts an end vertex's group onto the vertex point with no length.
    void CollapseEndGroup(TRoadPI& pi);
    void WriteBackClassic(const TKorVars& v, TRoadPI& pi) const;
    void LoadKorAngles(TKorVars& v) const;
    // The overlap checks, the run-off lengths and the warnings between
    // neighbouring groups.
    bool CheckOverlapPrev(TKorVars& v);
    bool CheckOverlapEnd(TKorVars& v);
    void CalcRunOff(TKorVars& v, int EpCalcType) const;
    // The warnings by curve family: their texts and kinds differ.
    enum { RunOffClothoid = 0, RunOffCubic = 1, RunOffTwoVertex = 2 };
    void RunOffWarnings(TKorVars& v, int family = RunOffClothoid);
    void AddOverlapError(int i1, int i2, double a, double b, double c, TRealPoint at);
    void VertexError(int i, const std::string& text);
    // The vertex's turning side on angles computed from its neighbours.
    bool TurnsLeft(int i) const;

    bool FPreviewing = false;  // a preview calculation runs: no messages
    // The vertices as the last preview calculation found them (empty when
    // the road's state is not one of a preview): what CalculatePreviewOf
    // builds on.
    struct TPreviewVertex {
        double X, Y;
        int32_t KorType;
    };
    std::vector<TPreviewVertex> FPreviewBase;
    // The station of the last station an uncalculation took away (the end
    // of the road as its diagrams know it while a drag is previewed).
    double FClearedStationsEnd = Undefined;
    // Open TJunctionsFirst holds; whether a calculation left them its
    // design, and the end its diagrams reached before it.
    int FJunctionsFirstHolds = 0;
    bool FJunctionWideningsStale = false;
    bool FDesignPending = false;
    // Whether a calculation of the road left the pending design (else its
    // widths alone changed under the hold).
    bool FPendingCalculated = false;
    double FPendingOldEnd = Undefined;
    // The design on the calculated axis: the junctions' widths in the width
    // diagrams, the diagrams that ended at OldEnd at the new end, the
    // automatic updates of the profile and the sections (which make what
    // the road set lacks only after a calculation, AxisCalculated).
    void DesignOnNewAxis(double OldEnd, bool AxisCalculated = true);
    void KeepPreviewBase();
    // CalculatePreviewOf's recalculation near Item; false, having changed
    // nothing that Calculate(true) does not make again, where it cannot.
    bool CalculateNear(int Item);
    // Line's points of the inner vertices From..To replaced by new ones, the
    // later points' stations moved by Delta; false (line untouched) when
    // the line's points at the stations Was (two per vertex) are not there.
    bool UpdateParLineSpan(TParLine& Line, const std::vector<double>& Was, int From, int To, double Delta,
                           bool Start, bool End);
    bool FDiaplatBatch = false;  // the automatic widenings are being re-created
    bool FBatchDirty = false;    // ... and a widening changed since the last refresh
    struct TAxisCache;
    std::unique_ptr<TAxisCache> FAxisCache;  // while the standard lines are rebuilt
    int FAxisHolds = 0;                      // open TAxisHolds: the cache outlives a rebuild
    struct TBuiltLines;
    std::unique_ptr<TBuiltLines> FBuiltLines;  // while held: the standard lines as last built
    bool FRebuildingLines = false;             // inside CalculateParlines
    mutable std::unique_ptr<TStationIndex> FStationIndex;
    mutable int FScansSinceChange = 0;
    // The axis as drawn, for the pixel scale and the vertices it was made at.
    std::vector<TAxisDrawRun> FAxisDraw;
    double FAxisDrawScale = 0;
    size_t FAxisDrawVertices = 0;
    uint64_t FAxisDrawKey = 0;
    bool FAxisDrawValid = false;

public:
    // The vertices or their curve groups changed: the cells of the point
    // search are made again when next needed.
    void ForgetStationIndex();
};

}  // namespace vialtro
