#pragma once
// One section of the cross-section print as a sheet: its printed curves at
// one scale with the ground trimmed to the preferences' limits, the axis
// lines with chainage and elevation, the reference-height line, the
// dimension line and slope labels, the coordinate bands under the drawing,
// the column of texts at the lower left (scale, percentages, quantities,
// chainage and name, road description) and the frame.
//
// The measuring pass (Draw false) works out the sheet's rectangles at the
// scale of Info without drawing; the drawing pass draws at the rectangles
// of a placed sheet. Both run the same steps so that their geometry agrees.
// The section itself is left as it was: the ground is trimmed on a copy.
#include "sections/print/coord_bands.h"
#include "sections/print/sheet_dimensions.h"

#include "geometry/section_constants.h"
#include "geometry/unique_list.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vialtro {

class IRoadSetDiagramsRead;
class TCurve;
class TDiatomh;
class TErgasies;
class TTypikh;

// What a sheet reads of its section set.
struct TSheetSet {
    const TPrintPrefs* Prefs = nullptr;
    const TErgasies* Works = nullptr;
    // The road's diagrams; nullptr for none.
    const IRoadSetDiagramsRead* Diagrams = nullptr;
    std::string RoadDescription;
    double MaxEpiklish = 10;
    TPosostaNameArray PosostaName{};
    bool CompositeSet = false;
    // The name and the diagrams of a road set by its id (composite
    // sections); nullptr diagrams for none.
    std::function<std::string(int32_t RoadSetId)> RoadSetName;
    std::function<const IRoadSetDiagramsRead*(int32_t RoadSetId)> RoadDiagrams;
    // Fills a copy of a section's land-take outline (when it has no point)
    // for the sheet; the section keeps its own.
    std::function<void(TDiatomh&, TCurve&)> FillLandTake;
    // The typical cross-section a section is built from; nullptr for none.
    std::function<const TTypikh*(const TDiatomh&)> TypicalOf;
};

class TSectionSheet {
public:
    // Measuring: Info's rectangles, dimension line and reference height at
    // Info's scale (an all-zero Rect when nothing is printable). Drawing:
    // the sheet through Output at Info.
    void PrintDiatomh(const TSheetSet& Set, TDiatomh& Section, PrintDiatPage& Info, bool Draw,
                      TGenericOutput* Output);
    // The typical-section sheet: the curves with the ground trimmed, the
    // axis lines without texts, dimensions and slope labels, a title block
    // naming the typical section and its carriageways, and the frame; no
    // reference line and no coordinate bands.
    void PrintTypikh(const TSheetSet& Set, TDiatomh& Section, PrintDiatPage& Info, bool Draw, TGenericOutput* Output);
    // The extent (world) of the lines a section's sheet draws, its ground
    // trimmed as the sheet trims it: the same at every scale and inside the
    // sheet's rectangle at each. False when the sheet would print nothing or
    // draws no line.
    bool LinesExtent(const TSheetSet& Set, TDiatomh& Section, TRealRect& Extent);
    // The coordinate-band rows of every section measured; freed with the
    // pages.
    std::map<const TDiatomh*, TCoordBands> BandRows;
    // The sheet's ground line of every section measured, trimmed.
    std::map<const TDiatomh*, std::unique_ptr<TCurve>> GroundCopies;
    // The land-take outline filled for the sheet of every section measured
    // whose own outline has no point.
    std::map<const TDiatomh*, std::unique_ptr<TCurve>> LandTakeCopies;
    // The widths of the texts measured, kept from sheet to sheet.
    std::unordered_map<std::string, double> WidthCache;
    // The layers the printed works need, by name.
    TUniqueList PrintLayers{ktString};

private:
    // The elevation of axis i (0, 1 branches, 2 main) of a section at X;
    // Undefined when none is known.
    double AxisElevation(const TSheetSet& Set, const IRoadSetDiagramsRead* Diagrams, TDiatomh& Section, int32_t i,
                         double X) const;
    // The axes of one road: shift moves its axes into the shown frame; the
    // room its upright texts need is returned.
    double RoadAxes(const TSheetSet& Set, const IRoadSetDiagramsRead* Diagrams, TDiatomh& Road, double shift,
                    bool composite, const std::string& RoadName);
    void PrintReferenceHeight();
    // Steps shared by both sheets up to the drawing area: false when the
    // section has nothing printable. mCurves gets the printed curves.
    bool PrepareCurves(const TSheetSet& Set, TDiatomh& Section, bool Draw, std::vector<TCurve*>& mCurves);
    void PrintTypicalAxes(TDiatomh& Section);
    void PrintTypicalTitle(const TSheetSet& Set, TDiatomh& Section, double& y);
    void Line(const TSecLayerItem& L, const std::string& Left, const std::string& Right, double& y) const;
    void PrintScaleText(double& y);
    void PrintPercentages(const TSheetSet& Set, TDiatomh& Section, double& y);
    void PrintQuantities(const TSheetSet& Set, TDiatomh& Section, double& y);
    void PrintSectionTitle(const TSheetSet& Set, TDiatomh& Section, double& y);
    void PrintRoadDescription(const TSheetSet& Set, double& y);

    TSheetPass P;
    // The extent of the printed lines found by the last measurement.
    TRealRect FCurvesExtent{};
    // The sheet being measured while drawing runs at the placed one.
    PrintDiatPage FScratch;
};

// The elevation text and the chainage text of an axis as the sheet writes
// them.
std::string SheetChainageLine(double Chainage);

}  // namespace vialtro
