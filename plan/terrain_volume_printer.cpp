/*
 * Prints a terrain volume through the print job's output, in the plan coordinates of its columns.
 * PrintVolume stores the volume and its settings, prepares shaded prisms when the volume's
 * Iteration differs from the one last prepared, and then lets the shared drawing order call the
 * print methods back. These methods use the stored pointers and the output without testing them,
 * so they rely on PrintVolume having set and checked them first. Prisms, edges and boundaries hold
 * indices into the volume's columns, from which positions are looked up.
 */
#include "plan/terrain_volume_printer.h"

#include "plan/printing.h"
#include "plan/terrain_volume_drawing.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/colors.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "terrain/terrain_volume.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace vialtro {

namespace {

// Only the bold flag is carried over from the program's font style; its other bits have no effect
// on the print.
polyra::vcTFontStyles FixedFontStyles()
{
    polyra::vcTFontStyles s;
    if (FixedFontStyle & FontStyleBold)
        s.Include(polyra::vcfsBold);
    return s;
}

// Translation off and the display gamma on the driver while the volume
// prints; on and 1 again whatever leaves.
class TPrintColours {
public:
    explicit TPrintColours(TGenericOutput& Out) : FOut(Out)
    {
        FOut.SetColorTranslation(false);
        FOut.SetColorGamma(DisplayGamma);
    }
    ~TPrintColours()
    {
        FOut.SetColorTranslation(true);
        FOut.SetColorGamma(1);
    }
    // A copy would have its own destructor and switch translation back on while the volume is
    // still printing.
    TPrintColours(const TPrintColours&) = delete;
    TPrintColours& operator=(const TPrintColours&) = delete;

private:
    // Borrowed: the output must outlive this object, whose destructor still calls it.
    TGenericOutput& FOut;
};

}  // namespace

// ---- prepared prisms ----

void TTerrainVolumePrinter2dTriangle::CalculateNormal() { Normal = TerrainVolumeNormal(V); }

void TTerrainVolumePrinter2dTriangle::CalculateIntensity(const TTerrainSetShadingTriangleLighting& Lighting)
{
    // Without an owner's settings, prism lighting counts as off and the intensity is 1.
    Intensity = TerrainVolumeIntensity(Normal, Lighting, Owner->VolumeSettings && Owner->VolumeSettings->PrismLighting);
}

// ---- the printer ----

TTerrainVolumePrinter2d::TTerrainVolumePrinter2d(TPrinting* APrinting) : Printing(APrinting) {}
TTerrainVolumePrinter2d::~TTerrainVolumePrinter2d() = default;

// Appends a prism and fills its corners from the columns. Each prism is allocated on its own, so
// the returned reference stays valid when the vector grows. Item points into the volume, which
// must therefore outlive the prepared list. A corner index outside the columns throws from at().
TTerrainVolumePrinter2dTriangle& TTerrainVolumePrinter2d::NewTriangle(const TTerrainVolumeTriangle& Item)
{
    Triangles.push_back(std::make_unique<TTerrainVolumePrinter2dTriangle>(this));
    TTerrainVolumePrinter2dTriangle& t = *Triangles.back();
    t.Item = &Item;
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    const int32_t p[3] = {Item.P1, Item.P2, Item.P3};
    for (int k = 0; k < 3; ++k) {
        const TTerrainVolumeColumn& c = cols.at(static_cast<size_t>(p[k]));
        // The corners take the height Za, so the normal calculated from them belongs to the
        // surface at that height.
        t.V[k] = polyra::vcTVector3{{{c.X, c.Y, c.Za}}};
    }
    return t;
}

TTerrainVolumePrinter2dTriangle& TTerrainVolumePrinter2d::GetTriangle(int32_t Index) const
{
    // A negative index turns into a huge size_t, so at() throws for it just as for one past the
    // end.
    return *Triangles.at(static_cast<size_t>(Index));
}

const TTerrainVolumeClassSettings& TTerrainVolumePrinter2d::ClassSettingsOf(
    const TTerrainVolumeClass& VolumeClass) const
{
    // The class is recognised by its address, so it must be the volume's own member; a copy of the
    // fillings would get the settings of the cuttings.
    return &VolumeClass == &Volume->Fillings ? VolumeSettings->Fillings : VolumeSettings->Cuttings;
}

void TTerrainVolumePrinter2d::PrintVolume(const TTerrainVolume& AVolume,
                                          const TTerrainSetViewSettingsVolume& AVolumeSettings,
                                          const TTerrainSetShadingTriangleLighting& AVolumeSettingsLighting)
{
    // The members are set before UpdateState because it reads them, and each prism asks its
    // owner's settings about lighting. Volume and settings are kept as pointers, the lighting is
    // assigned by value.
    Volume = &AVolume;
    VolumeSettings = &AVolumeSettings;
    VolumeSettingsLighting = AVolumeSettingsLighting;
    // Printing the same iteration again reuses the prepared prisms. This happens before the output
    // is tested, so they are prepared even when nothing can be printed.
    if (Volume->Iteration != Iteration)
        UpdateState();
    if (!Printing || !Printing->Output)
        return;
    // Comes after the null test since it dereferences the output, and must stay a named object: a
    // temporary would restore the colours before the first step.
    const TPrintColours colours(*Printing->Output);
    // Maps the step names that DrawTerrainVolumeSteps expects to this printer's methods.
    struct TSteps {
        TTerrainVolumePrinter2d& P;
        void Prisms() { P.PrintChunksAsPrisms(); }
        void PrismEdges(const TTerrainVolumeClass& C) { P.PrintVolumeClassPrismEdges(C); }
        void Polygons(const TTerrainVolumeClass& C) { P.PrintChunksAsPolygons(C); }
        void Boundaries(const TTerrainVolumeClass& C) { P.PrintVolumeClassBoundaries(C); }
        void Labels(const TTerrainVolumeClass& C) { P.PrintVolumeClassLabels(C); }
    } steps{*this};
    DrawTerrainVolumeSteps(*Volume, *VolumeSettings, steps);
}

void TTerrainVolumePrinter2d::UpdateState()
{
    Triangles.clear();
    ForEachTerrainVolumePrism(*Volume, *VolumeSettings, [this](const TTerrainVolumeClassSettings& cs, size_t k,
                                                               const TTerrainVolumeTriangle& prism) {
        TTerrainVolumePrinter2dTriangle& t = NewTriangle(prism);
        t.Chunk = static_cast<int32_t>(k);
        // Shading needs the corners that NewTriangle has just filled, as the normal comes from
        // them and the intensity from the normal.
        ShadeTerrainVolumePrism(t, cs, VolumeSettingsLighting);
    });
    // Set last: if a bad index throws above, the old number stays and the next print prepares the
    // prisms again.
    Iteration = Volume->Iteration;
}

void TTerrainVolumePrinter2d::PrintChunksAsPrisms()
{
    TGenericOutput& out = *Printing->Output;
    for (const auto& t : Triangles) {
        const TTerrainVolumeClassSettings& cs = *t->ClassSettings;
        // The list holds the prisms of both classes, hidden ones included. Visibility is asked
        // here through the settings pointer, so hiding a class or chunk needs no new preparation.
        if (!cs.Visible || !cs.ChunkVisible(static_cast<size_t>(t->Chunk)))
            continue;
        // Without lighting the class colour is used directly instead of the prepared one.
        const uint32_t color = VolumeSettings->PrismLighting ? t->Color : cs.Color;
        out.PrnSetBrush(static_cast<int32_t>(color), &SolidPolygonPattern());
        // Only X and Y are printed; the height has done its work in the shading.
        out.PrnTriangle(t->V[0].X, t->V[0].Y, t->V[1].X, t->V[1].Y, t->V[2].X, t->V[2].Y, true);
    }
}

void TTerrainVolumePrinter2d::PrintVolumeClassPrismEdges(const TTerrainVolumeClass& VolumeClass)
{
    TGenericOutput& out = *Printing->Output;
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    // The inner edges are white, to show against the prism colours already printed.
    out.PrnSetPen(0xFFFFFF, 10, 1, 1.0, false);
    for (const TTerrainVolumeChunk& chunk : VolumeClass.Chunks)
        for (const TTerrainVolumeEdge& e : chunk.Edges) {
            // Edges on a boundary are left to the outlines, which are printed in a later step.
            if (e.Boundary)
                continue;
            const TTerrainVolumeColumn& a = cols.at(static_cast<size_t>(e.P1));
            const TTerrainVolumeColumn& b = cols.at(static_cast<size_t>(e.P2));
            out.PrnLine(a.X, a.Y, b.X, b.Y);
        }
}

void TTerrainVolumePrinter2d::PrintChunksAsPolygons(const TTerrainVolumeClass& VolumeClass)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(VolumeClass);
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    // A missing pattern or one tagged ppNone falls back to a solid fill. The brush is the same for
    // the whole class, so it is set once before the chunks.
    out.PrnSetBrush(static_cast<int32_t>(cs.Color), cs.Pattern && cs.Pattern->Tag != ppNone ? cs.Pattern.get() : &SolidPolygonPattern(), 0, 0, 0,
                    0.25);
    for (size_t k = 0; k < VolumeClass.Chunks.size(); ++k) {
        if (!cs.ChunkVisible(k))
            continue;
        // All boundaries of a chunk are passed as polygons of a single area, not as areas of their
        // own, so they stay together as one fill.
        out.PrnAreaBegin();
        for (const TTerrainVolumeBoundary& b : VolumeClass.Chunks[k].Boundaries) {
            out.PrnPolygonBegin();
            for (int32_t p : b.Points) {
                const TTerrainVolumeColumn& c = cols.at(static_cast<size_t>(p));
                out.PrnPolyPoint(c.X, c.Y);
            }
            out.PrnPolygonEnd();
        }
        out.PrnAreaEnd();
    }
}

void TTerrainVolumePrinter2d::PrintVolumeClassBoundaries(const TTerrainVolumeClass& VolumeClass)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(VolumeClass);
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    out.PrnSetPen(0, 40, 1, 1.0, false);
    for (size_t k = 0; k < VolumeClass.Chunks.size(); ++k) {
        if (!cs.ChunkVisible(k))
            continue;
        for (const TTerrainVolumeBoundary& b : VolumeClass.Chunks[k].Boundaries) {
            // Degenerate boundaries get no outline, although the fill does receive them.
            if (b.Degenerate)
                continue;
            out.PrnPolylineBegin(true);
            for (int32_t p : b.Points) {
                const TTerrainVolumeColumn& c = cols.at(static_cast<size_t>(p));
                out.PrnPolyPoint(c.X, c.Y);
            }
            out.PrnPolylineEnd(0);
        }
    }
}

void TTerrainVolumePrinter2d::PrintLabelText(const std::string& Text, double X, double Y)
{
    // Converts radians to degrees and reverses the sign, turning the text against the page: a
    // PageRotation of pi / 2 gives -90.
    const double angle = -(Printing->PageRotation * 180 / std::numbers::pi);
    // The anchor is the bottom middle, so the text is centred on the point and stands above it.
    Printing->Output->PrnString(Text, polyra::vcalBottomMiddle, FixedFontName, FixedFontStyles(), 0, 0.1, angle, X,
                                Y, 0);
}

void TTerrainVolumePrinter2d::PrintVolumeClassLabels(const TTerrainVolumeClass& VolumeClass)
{
    TGenericOutput& out = *Printing->Output;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(VolumeClass);
    for (size_t k = 0; k < VolumeClass.Chunks.size(); ++k) {
        const TTerrainVolumeChunk& chunk = VolumeClass.Chunks[k];
        // A chunk that is hidden or under the minimum volume is skipped whole: it loses its marker
        // and centroid along with its label.
        if (!cs.ChunkVisible(k) || !TerrainVolumeChunkCounts(chunk))
            continue;
        out.PrnSetPen(0, 80, 1, 1.0, false);
        out.PrnPoint(chunk.PositionX, chunk.PositionY, 0, 1.0, psCircle);
        out.PrnCircle(chunk.PositionX, chunk.PositionY, 8, false);
        PrintLabelText(TerrainVolumeChunkLabel(chunk.Name, chunk.Volume, chunk.Surface, chunk.Area,
                                               VolumeSettings->Verbose),
                       chunk.PositionX, chunk.PositionY);
        if (VolumeSettings->Centroids)
            PrintVolumeClassCentroid(chunk.Name, chunk.Centroid, false);
    }
    // A class without counted volume has no centroid (it would stand at
    // the origin).
    if (VolumeSettings->Centroids && VolumeClass.Volume != 0)
        PrintVolumeClassCentroid(VolumeClass.Name, VolumeClass.Centroid, true);
}

// Marks a centroid with a cross in a circle and prints its coordinates. The class's mark is twice
// as large as a chunk's: around (100, 50) its cross runs from (99, 49) to (101, 51), a chunk's
// from (99.5, 49.5) to (100.5, 50.5). The height appears only in the text, as in "(A) Κ.Β. =
// (100.00, 50.00, 7.25)".
void TTerrainVolumePrinter2d::PrintVolumeClassCentroid(const std::string& Name, const TTerrainVolumeVec3& Centroid,
                                                       bool Global)
{
    TGenericOutput& out = *Printing->Output;
    const double c = Global ? 1.0 : 0.5;
    const double x = Centroid.X, y = Centroid.Y;
    out.PrnSetPen(0, 40, 1, 1.0, false);
    out.PrnLine(x - c, y - c, x + c, y + c);
    out.PrnLine(x + c, y - c, x - c, y + c);
    out.PrnCircle(x, y, 2 * c, false);
    PrintLabelText("(" + Name + ") " + TranslateText("Κ.Β.") + " = (" + TerrainVolumeFixed2(x) + ", " + TerrainVolumeFixed2(y) + ", " +
                       TerrainVolumeFixed2(Centroid.Z) + ")",
                   x, y);
}

}  // namespace vialtro
