#pragma once
// TDXFin: reads an ASCII DXF file into one drawing (the plan drawing, a
// profile's drawing or the drawing of a scratch project) and, when asked,
// into the project's current terrain: POINT entities with heights and names
// taken from nearby texts, 3DFACE triangles and breaklines from lines and
// polylines of chosen layers.
//
// One streaming pass reads the file line by line: group code, value, in
// the sections HEADER ($LTSCALE), TABLES (LAYER, STYLE, LTYPE), BLOCKS and
// ENTITIES. Files of version AC1021 and later are UTF-8, older ones
// windows-1253. A pre-processing pass only counts, per layer, what could
// become terrain data (the import dialog lists it); the import pass makes
// the items. Entities without their essential data produce nothing. A file
// that is not a text DXF (a binary DXF, a line where a group code belongs),
// a number that does not read whole, is not finite or lies beyond the
// project's limits, and a file that ends inside a section stop the pass
// with EVialtroError naming the line; an import pass stopped so takes out
// of the drawing whatever it had put there, and gives the terrain nothing.
// Memory grows with what is read, never with a count the file announces.
#include "core/text_helpers.h"
#include "document/project_models.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TDrawing;
class TDrawingItem;
class TDrawingLayer;
class TDrawingString;
class TProject;
class TTerrain;

struct TPoint3f {
    double X = 0, Y = 0, Z = 0;
};

// A layer seen by the pre-processing pass and its hint counters (points,
// height texts, name texts, faces, lines).
struct TDxfLayer {
    bool Valid = false;
    std::string Name;
    std::array<int32_t, 5> Value{};
};

// The data classes: indexes of ExistsClass, ImportClass, ImportClassLayer
// and of the hint counters.
enum TDxfDataClass : int32_t {
    dxcPoints = 0,
    dxcHeights = 1,
    dxcNames = 2,
    dxcTriangles = 3,
    dxcBreaklines = 4,
    dxcLand = 5,
};

struct TDxfIndex {
    int32_t ItemClass = 0;  // 0 point, 1 text
    int32_t ItemIndex = 0;
};

struct TDxfTerrainPoint {
    bool Accepted = false;
    std::string LayerSelf, LayerParent;
    double X = 0, Y = 0, Z = 0;
    int32_t IndexH = -1, IndexN = -1;
};

struct TDxfText {
    int32_t Accepted = 0;  // 0 not used, 1 height, 2 name
    bool Assigned = false;
    std::string LayerSelf, LayerParent;
    double X = 0, Y = 0;
    std::string Text;
    std::unique_ptr<TDrawingString> Item;
};

struct TDxf3DFace {
    std::array<int32_t, 3> Point{-1, -1, -1};
    std::array<TPoint3f, 3> Vertex{};
};

class TDxfBreakline {
public:
    std::vector<TPoint3f> Point;
    std::vector<TPoint3f> FilteredPoint;
    int32_t PointCount() const { return static_cast<int32_t>(Point.size()); }
    int32_t FilteredPointCount() const { return static_cast<int32_t>(FilteredPoint.size()); }
    void AddPoint(double X, double Y, double Z) { Point.push_back({X, Y, Z}); }
    void AddFilteredPoint(double X, double Y, double Z) { FilteredPoint.push_back({X, Y, Z}); }
};

// A POINT inside a block definition.
class TBlockPoint {
public:
    std::string Layer;
    double X = 0, Y = 0, Z = 0;
};

// One insertion of a block; Owner is the insertion that holds this one.
// Its place, scale and rotation lie in its own plane, whose axes (the
// columns Ax, Ay, N, row-major) its extrusion gives; a MINSERT repeats it
// in Columns x Rows, the spacings along the rotated axes of that plane.
class TInsert {
public:
    double X = 0, Y = 0, Z = 0;
    double ScaleX = 1, ScaleY = 1;
    double Angle = 0;  // degrees
    std::array<double, 9> Axes{1, 0, 0, 0, 1, 0, 0, 0, 1};
    int32_t Columns = 1, Rows = 1;
    double ColumnSpacing = 0, RowSpacing = 0;
    // A copy of a MINSERT's grid.
    bool Grid = false;
    // The base point of the block it inserts, taken off its items first.
    double BaseX = 0, BaseY = 0, BaseZ = 0;
    std::string Layer;
    std::string BlockName;
    const TInsert* Owner = nullptr;
};

// A block definition: its items in file order (drawing items, points and
// nested insertions), held until the end of the pass.
class TBlock {
public:
    struct TItem {
        std::unique_ptr<TDrawingItem> Drawing;
        std::unique_ptr<TBlockPoint> Point;
        std::unique_ptr<TInsert> Insert;
    };
    std::string Name;
    std::string Handle;
    std::vector<TItem> Items;
    double BaseX = 0, BaseY = 0, BaseZ = 0;
    bool SkipMe = false;  // a paper-space block, never inserted
    // The entities of the block the drawing has no item for, by kind: left
    // out once more by each insertion.
    std::map<std::string, int64_t> LeftOut;
    TBlock();
    ~TBlock();
};

// Plain MTEXT content: formatting codes removed, paragraph breaks kept as
// the two characters backslash and P, the first colour code and the last
// font name kept apart.
class TMTextParser {
public:
    std::string PlainText;
    int32_t Color = -1;
    int32_t Bold = -1, Italics = -1;
    std::string FontName;
    void ParseMText(std::string_view str);

private:
    void ParseCommand(std::string_view s, size_t& i);
    void ParseColor(std::string_view s, size_t& i);
    void SkipTrueColor(std::string_view s, size_t& i);
    void ParseFontName(std::string_view s, size_t& i);
    void SkipFontOption(std::string_view s, size_t& i);
    void ParseUnicodeChar(std::string_view s, size_t& i);
};

class TDXFin {
public:
    // For a project and the view whose limits are recomputed after each
    // pass (may be null); the settings from the program's.
    TDXFin(TProject* aErgo, TProjectView* aGrx);
    ~TDXFin();
    TDXFin(const TDXFin&) = delete;
    TDXFin& operator=(const TDXFin&) = delete;

    void SetFileName(const std::string& AFileName) { FileName = AFileName; }
    // The import pass over FileName.
    void ImportDXF();
    // One pass in the mode PreProcessing gives. A file that cannot be opened
    // raises EVialtroError.
    void ImportDXFInner(const std::string& AFileName);

    std::unique_ptr<TTerrain> GroundBase;
    std::string FileName;
    bool PreProcessed = false;
    bool PreProcessing = false;
    int64_t LineCounter = 0;
    std::vector<TDxfLayer> DxfLayer;
    int32_t DxfLayerIndex = -1;
    std::vector<TDxfIndex> DxfIndex;
    std::vector<TDxfTerrainPoint> DxfPoint;
    std::vector<TDxfText> DxfText;
    std::vector<TDxf3DFace> Dxf3DFace;
    std::vector<std::unique_ptr<TDxfBreakline>> DxfBreakline;
    std::vector<TPoint3f> UniqueVertex;
    std::array<bool, 5> ExistsClass{};
    std::array<bool, 6> ImportClass{};
    std::array<std::string, 6> ImportClassLayer{};
    int32_t PointTextMatching = 0;
    TAcadVersion AcadVersion = TAcadVersion::AutoCadv14;
    int64_t myFSize = 0;
    TProject* Ergo;
    TProjectView* Grx;
    // The progress of a pass, 0 to 1100, every 16384 lines.
    std::function<void(int32_t Position)> OnProgress;
    TDrawing* Drawing = nullptr;
    int32_t Code = -1;
    std::string Value;
    bool ImportDrawing = true;
    bool LoadPOB = false;
    std::string CurrentLayer;
    int32_t CurrentLineType = 0;
    int32_t CurrentColor = -1;
    int32_t CurrentLineWidth = 10;
    double CurrentLineFactor = 1;
    double GlobalLineFactor = 1;
    std::string CurrentSection;
    std::array<std::vector<std::string>, 2> Styles;
    std::vector<std::unique_ptr<TBlock>> Blocks;
    bool BlockStarted = false;
    TBlock* CurrentBlock = nullptr;
    bool cbLand_Checked = false;
    std::string coLayerLand_Text;
    // The settings of the "AutoCAD DXF Settings" section used by a pass;
    // the program's values when the reader is made.
    bool MaxTextDistanceUsed, MinPointAngleUsed, ImportViewports;
    double MaxTextDistance, MinPointAngle;

    // ---- shared by the readers ----
    bool lReadEntry();
    bool CheckCommon();
    TDrawingLayer* ReNewLayer(const std::string& LayerName);
    TDrawingLayer* CreateNewLayerIndirect(const std::string& aName);
    // Lenient: what the leading characters give, 0 when none or not finite.
    static double ToReal(std::string_view s);
    // The current group's value as a real number: the whole value, finite
    // and within the project's limits, else EVialtroError naming the line.
    double Real() const;
    static int32_t ToInt(std::string_view s);
    static int32_t DxfColorToKesColor(int32_t c);
    void AddHint(int32_t LayerHint);
    void RegisterLayer(const std::string& Name);
    std::string GetFontFromStyle(const std::string& Style) const;
    static std::string DecodeDxfString(std::string_view s);
    // The columns Ax, Ay, N of the object coordinate system of extrusion N
    // (row-major 3 x 3).
    static std::array<double, 9> ArbitraryAxisMatrix(double Nx, double Ny, double Nz);
    static void MapPoint(const std::array<double, 9>& M, double& X, double& Y, double& Z);
    double PrintScaleX() const;
    double PrintScaleY() const;

    // ---- tables ----
    int32_t ImportLayer();
    int32_t ImportStyle();
    int32_t ImportLType();

    // ---- entities ----
    int32_t ImportLine();
    int32_t ImportLWPolyline();
    int32_t ImportPolyline();
    int32_t ImportCircle();
    int32_t ImportArc();
    int32_t ImportEllipse();
    int32_t ImportText();
    int32_t ImportMText();
    int32_t ImportPoint();
    int32_t Import3DFace();

    // ---- blocks ----
    int32_t ImportBlock();
    int32_t ImportInsert();
    void ImportBlockItems2(const std::string& BlockName, const std::string& Layer, const TInsert& Insert);
    // An insertion, each copy of a MINSERT's grid in turn.
    void ImportInsertCopies(const TInsert& Insert);

    // ---- terrain data ----
    void RegisterPoint(const std::string& LayerSelf, const std::string& LayerParent, double X, double Y, double Z);
    void RegisterText(const std::string& LayerParent, std::unique_ptr<TDrawingString> Item);
    void Register3DFace(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3,
                        double Z3);
    void RegisterBreakline(const std::vector<TPoint3f>& Points, bool Closed);
    void PostProcess1();
    void PostProcess2();
    void PostProcess3();
    void PostProcess4();
    void PostProcess5();
    void MatchTextToPoints1();
    void MatchTextToPoints2();
    bool TestHeight(const TDxfTerrainPoint& P, const TDxfText& T) const;
    bool TestName(const TDxfTerrainPoint& P, const TDxfText& T) const;

    // Drawing items placed in the drawing by the last import pass.
    int64_t ItemsCreated = 0;
    // The entities the drawing import left out, by kind (a block's once for
    // each insertion).
    std::map<std::string, int64_t> LeftOut;
    // What the import left out, a line for the user; empty when nothing was.
    std::string LeftOutText() const;

private:
    bool lReadLine(std::string& line);
    void lOpenFile(const std::string& AFileName);
    void GetAcadVersion();
    void EndOfPass();
    void ResetAttributes();
    void CountLeftOut(const std::string& Kind);
    bool InBlocksOutsideBlock() const { return CurrentSection == "BLOCKS" && !BlockStarted; }
    // An item made in its entity's own plane (extrusion N, at the elevation
    // given) as the world has it; the item itself when that plane is the
    // world's.
    static std::unique_ptr<TDrawingItem> ToWorld(std::unique_ptr<TDrawingItem> Item, double Nx, double Ny, double Nz,
                                                 double Elevation);
    // Applies the line attributes of the entity to an item.
    void SetLineAttributes(TDrawingItem& Item) const;
    // A new item of the kind for the current layer: into the open block or
    // into the layer's list.
    TDrawingItem* PlaceItem(std::unique_ptr<TDrawingItem> Item);
    bool IsBreaklineLayer() const;
    void SkipToNextEntity();
    // The pass's main loop over the file's sections.
    void ReadSections();
    // What the drawing held before an import pass, to take out again what
    // a stopped pass put there.
    struct TDrawingMark {
        struct TLayer {
            TDrawingLayer* Layer;
            size_t Items;
            int32_t Color, LWidth, LType;
            bool Visible;
        };
        std::vector<TLayer> Layers;
        int32_t LineTypes = 0;
    };
    TDrawingMark MarkDrawing() const;
    void BackToMark(const TDrawingMark& Mark);
    // The blocks being expanded, to stop at a cycle.
    std::vector<const TBlock*> FExpanding;
    // The copies of blocks the pass has placed, nested ones too: past a
    // bound the rest are left out, and told.
    int64_t FInsertCopies = 0;
    // The layer the last lookup found: entities come in runs on one layer.
    std::string FLastLayerName;
    TDrawingLayer* FLastLayer = nullptr;
    const TDrawing* FLastLayerDrawing = nullptr;

    std::ifstream FileStream;
    bool FUtf8 = false;
    // The file ended after a group code, before its value.
    bool FCutInsidePair = false;
    // The file the pass reads, for its messages.
    std::string FPassFileName;
    std::vector<char> FBuffer;
};

}  // namespace vialtro
