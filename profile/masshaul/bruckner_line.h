#pragma once
// The mass-haul (Bruckner) curve of a road set's profile: the cut and fill
// areas of the sections, with sections inserted where an area starts or
// stops and where cut minus fill changes sign, accumulated station by
// station into the mass-haul ordinates; the construction lines derived from
// the curve, the balancing lines placed on it and its earth-movement table.
#include "core/error.h"
#include "geometry/line.h"
#include "profile/masshaul/bruckner_bands.h"
#include "profile/masshaul/distribution_line.h"
#include "profile/masshaul/movement_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

class IMassHaulSections;
class TStream;

// Input the curve cannot be built from (non-finite values, sections sharing
// a station) and the internal error of the build.
class EMassHaulError : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// v rounded to two and to three decimals, halves to the even neighbour.
double Round2(double v);
double Round3(double v);

class TBrucknerLine {
public:
    TBrucknerLine();
    ~TBrucknerLine();
    TBrucknerLine(const TBrucknerLine&) = delete;
    TBrucknerLine& operator=(const TBrucknerLine&) = delete;

    // One point per station (m); cut and fill areas (m²), names (Y 0, the
    // caption the section's name). The same stations in the same order in
    // the three, ExtraFlag marking an inserted section.
    std::unique_ptr<TLine> Epixomata;
    std::unique_ptr<TLine> Origmata;
    std::unique_ptr<TLine> Bruckner;  // the mass-haul ordinates (m³)
    std::unique_ptr<TLine> Names;
    TDistributionLines DistrLines;
    std::unique_ptr<TLineList> FreeDistances;
    std::unique_ptr<TLineList> HelpDistrLines;
    std::unique_ptr<TLineList> Perimeters;
    std::unique_ptr<TLine> SingleLine;  // the key points of the balancing constructions
    TMovementTable MovementTable{*this};
    TBrucknerBandList Stripes;  // the bands under the diagrams

    double Option_Lf = 100;    // free-haul distance (m)
    double Option_Cf = 2;      // excavation cost (EURO/m³)
    double Option_m = 0.5;     // haul cost (EURO per m³ and km)
    double Option_Lap = 1200;  // haul distance to deposits (m)
    double Option_Ldan = 2000; // haul distance from borrow pits (m)
    double Option_x0 = 0;      // limit haul distance (m), derived
    int32_t SecBuildNo = -1;
    // The road set's start chainage, added where a station is tabulated;
    // kept by the owning profile.
    double StartKilometer = 0;

    // Builds the curve from the computed sections (one not computed adds no
    // row): false, the curve left as it was, when there are none.
    // EMassHaulError (the curve left as it was) for a
    // non-finite station or area or two sections at one station.
    bool LoadFromSections(const IMassHaulSections& Sections);
    // Whether the two curves have the same stations and cut and fill areas
    // at them, as two builds from unchanged sections have.
    bool SameAreas(const TBrucknerLine& Other) const;
    // The two build steps, also used by the text-file reader.
    void InsertExtraSections();
    void CalcBruckner();
    void CalcX0();
    // The curve's help lines, free-haul chords and perimeters anew.
    void RebuildConstructions();
    void FindFreeDistances();
    void FillSingleLine();
    double SumOrigmata() const;
    double SumEpixomata() const;

    // A balancing line at the level between crossings Left and Right of the
    // curve's crossings there (in either order). 0 when added; 1 when
    // Left equals Right (the second crossing is to be chosen again); -1
    // with a message for fewer than two crossings or an overlap with
    // another line.
    int InsertDistributionLine(double Level, int32_t Left, int32_t Right);
    // Moves line n to the level and crossings, with the same answers; the
    // line keeps its place when refused.
    int MoveDistributionLine(int32_t n, double Level, int32_t Left, int32_t Right);
    void DeleteDistributionLine(int32_t n);

    // A vertical step at X0: the side dir moved by DY. False with a message,
    // nothing changed, when X0 lies within a balancing line's span.
    bool InsertStep(double X0, double DY, TDirection dir);

    // ---- the record ----
    // One record: the five options, the curve, cut, fill and name lines,
    // the balancing lines (level, Left, Right), the flags of the cut and
    // curve points and SecBuildNo.
    void SaveToStream(TStream& st) const;
    // Reads the record and rebuilds everything derived from it. EMassHaulError,
    // the curve left as it was, for a record without its fields whole, a
    // count beyond the bytes left, a value that is not finite or not in the
    // project's range, lines of areas that disagree, or a balancing line
    // whose crossings the curve does not have.
    void LoadFromStream(TStream& st);

    // ---- text files ----
    // The file of the curve: a header, then a line a curve point with
    // station, name, cut and fill area and ordinate; a CSV file with the
    // program's separator and its header behind the comment mark. Inserted
    // sections only with withInserted.
    std::string AsciiFileBytes(bool csv, bool withInserted) const;
    // Writes the curve to the file (asking whether to replace an existing
    // one and whether to write the inserted sections); false when the user
    // declined. EVialtroError when the file cannot be written.
    bool SaveToAscii(const std::string& FileName);
    // Builds the curve from a file's stations, names and areas (the
    // ordinates are recomputed; a .CSV file is split by the program's
    // separator). False with a message naming the file and line, the curve
    // left as it was, for a line that is short or holds no finite number,
    // and for a file without data lines.
    bool LoadFromAsciiBytes(const std::string& bytes, const std::string& FileName);
    bool LoadFromAscii(const std::string& FileName);
    // The vertices of a grade line copied from the curve: (station,
    // ordinate / 1000), one metre for 1000 m³.
    std::vector<std::pair<double, double>> PolyVertices(bool withInserted) const;

private:
    struct TAreaRow {
        double X, Cut, Fill;
        std::string Name;
    };
    // Replaces the areas by the rows (rounded already) and builds the curve
    // anew, without balancing lines. False, nothing changed, when rows at
    // one station differ (they would step one line and not the others).
    bool BuildFromRows(const std::vector<TAreaRow>& rows, int32_t buildNo);
    // The inserted sections (in station order, each strictly between two
    // stations) merged into the cut, fill and name lines.
    void MergeExtraSections(const std::vector<TAreaRow>& extras);
    int PlaceLine(TDistributionLine& line, double Level, int32_t Left, int32_t Right, bool isNew);
};

}  // namespace vialtro
