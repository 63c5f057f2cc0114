/*
 * Draws a calculated terrain volume in the plan through the engine's immediate calls. RenderVolume
 * keeps pointers to the volume and its settings, rebuilds the cached triangles through UpdateState
 * when the volume's iteration differs, lets PlaceLabels decide which labels fit, and then has
 * DrawTerrainVolumeSteps call the drawing methods through a small adapter. Those methods take no
 * settings themselves but read the stored pointers, so RenderVolume has to set these first. The
 * sets of hidden labels link PlaceLabels with the label drawing, and both must therefore choose
 * and key the labels alike.
 */
#include "plan/terrain_volume_renderer.h"

#include "plan/terrain_volume_drawing.h"

#include "core/translate.h"
#include "engine/colors.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/points.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "graphics/polygon_pattern.h"
#include "terrain/terrain_volume.h"
#include "terrain/text_grid.h"

#include <algorithm>
#include <set>

namespace vialtro {

namespace {

// Triangle and class colours are combined with this before use because the cached ones have a zero
// top byte: 0x00FF8000 becomes 0xFFFF8000.
constexpr uint32_t Opaque = 0xFF000000u;

const TTerrainVolumeClassSettings& ClassSettingsOf(const TTerrainSetViewSettingsVolume& S, const TTerrainVolume& V,
                                                   const TTerrainVolumeClass& C)
{
    // The class is told by its address, so C has to be the volume's own Cuttings or Fillings
    // member; a copy of Fillings would get the settings of the cuttings.
    return &C == &V.Fillings ? S.Fillings : S.Cuttings;
}

}  // namespace

// Reads the corners in V, so NewTriangle must have filled them; CalculateIntensity in turn needs
// the Normal found here.
void TTerrainVolumeRenderer2dTriangle::CalculateNormal() { Normal = TerrainVolumeNormal(V); }

void TTerrainVolumeRenderer2dTriangle::CalculateIntensity(const TTerrainSetShadingTriangleLighting& Lighting)
{
    // The lighting switch is read through the owner; while the owner has no settings yet, it
    // counts as off.
    Intensity = TerrainVolumeIntensity(Normal, Lighting, Owner->VolumeSettings && Owner->VolumeSettings->PrismLighting);
}

TTerrainVolumeRenderer2d::TTerrainVolumeRenderer2d() = default;
TTerrainVolumeRenderer2d::~TTerrainVolumeRenderer2d() = default;

// Each triangle is allocated on its own, so the returned reference survives later additions and
// ends only when UpdateState clears the list. The address of Item is kept, not a copy: the volume
// must outlive the triangle.
TTerrainVolumeRenderer2dTriangle& TTerrainVolumeRenderer2d::NewTriangle(const TTerrainVolumeTriangle& Item)
{
    Triangles.push_back(std::make_unique<TTerrainVolumeRenderer2dTriangle>(this));
    TTerrainVolumeRenderer2dTriangle& t = *Triangles.back();
    t.Item = &Item;
    const int32_t p[3] = {Item.P1, Item.P2, Item.P3};
    for (int k = 0; k < 3; ++k) {
        // A column number outside the list throws here; a negative one turns into a huge index
        // through the cast and throws too.
        const TTerrainVolumeColumn& c = Volume->Columns.at(static_cast<size_t>(p[k]));
        t.V[k] = polyra::vcTVector3{{{c.X, c.Y, c.Za}}};
    }
    return t;
}

TTerrainVolumeRenderer2dTriangle& TTerrainVolumeRenderer2d::GetTriangle(int32_t Index) const
{
    return *Triangles.at(static_cast<size_t>(Index));
}

void TTerrainVolumeRenderer2d::RenderVolume(const TTerrainVolume& AVolume,
                                            const TTerrainSetViewSettingsVolume& AVolumeSettings,
                                            const TTerrainSetShadingTriangleLighting& AVolumeSettingsLighting)
{
    // The volume and settings are kept by address after the return, while the lighting is copied.
    // They have to be stored before UpdateState and PlaceLabels, which work on them.
    Volume = &AVolume;
    VolumeSettings = &AVolumeSettings;
    VolumeSettingsLighting = AVolumeSettingsLighting;
    // Iteration starts at -1, so a volume numbered 0 or more is built on its first drawing. After
    // that an equal number keeps the triangles, however much the view moves.
    if (Volume->Iteration != Iteration)
        UpdateState();
    // Gives DrawTerrainVolumeSteps the step names it calls and passes each on to this renderer;
    // which steps run, and in what order, is settled there.
    struct TSteps {
        TTerrainVolumeRenderer2d& R;
        void Prisms() { R.RenderChunksAsPrisms(); }
        void PrismEdges(const TTerrainVolumeClass& C) { R.RenderVolumeClassPrismEdges(C); }
        void Polygons(const TTerrainVolumeClass& C) { R.RenderChunksAsPolygons(C); }
        void Boundaries(const TTerrainVolumeClass& C) { R.RenderVolumeClassBoundaries(C); }
        void Labels(const TTerrainVolumeClass& C) { R.RenderVolumeClassLabels(C); }
    } steps{*this};
    // Runs at every drawing, not only after a new iteration, since overlaps in pixels change with
    // the view. It has to precede the steps because the label step reads its result.
    PlaceLabels();
    DrawTerrainVolumeSteps(*Volume, *VolumeSettings, steps);
}

namespace {

// A label's box for the grid together with what is needed to sort it and to find it again: Key
// holds the class and the chunk's index.
struct TChunkLabel : TTextGridLabel {
    TTerrainVolumeRenderer2d::TLabelKey Key{};
    bool Centroid = false;
    double Volume = 0;
};

}  // namespace

// The labels of the chunks of both shown classes and those of their centres
// of gravity, in pixels as RenderVolumeClassLabels writes them, thinned
// together so that no two overlap: the chunks' quantities before the
// centres, the larger volumes first (a class's centre before its chunks').
void TTerrainVolumeRenderer2d::PlaceLabels()
{
    using namespace polyra;
    // Emptied first, or a label hidden at one zoom would stay hidden at the next.
    HiddenLabels.clear();
    HiddenCentroidLabels.clear();
    LabelBounds.clear();
    std::vector<TChunkLabel> labels;
    vcPushState(vcsmText | vcsmMatrix);
    vcSetTransformation(false);
    SetLabelText();
    const auto add = [&](TLabelKey Key, bool Centroid, double Volume, double X, double Y, double Height,
                         const std::string& Text) {
        TChunkLabel l;
        l.Key = Key;
        l.Centroid = Centroid;
        l.Volume = Volume;
        const double x = vcTransformX(X, Y), y = vcTransformY(X, Y);
        const vcTRectangle b = vcTextBounds(x, y, Height, Text);
        // The sides are put in rising order whichever way the text box runs: a top of 40 and a
        // bottom of 30 are stored as 30 and 40.
        l.Bounds = {{{std::min(b.Left, b.Right), std::min(b.Top, b.Bottom), std::max(b.Left, b.Right),
                      std::max(b.Top, b.Bottom)}}};
        labels.push_back(l);
    };
    for (const TTerrainVolumeClass* c : {&Volume->Cuttings, &Volume->Fillings}) {
        const TTerrainVolumeClassSettings& cs = ClassSettingsOf(*VolumeSettings, *Volume, *c);
        if (!cs.Visible)
            continue;
        const size_t chunks = c->Chunks.size();
        // The index is one past the last chunk, so it can't meet a chunk's key: with three chunks
        // these use 0 to 2 and the class uses 3. A class of one chunk gets no centre of its own,
        // as the chunk's label then names both.
        if (VolumeSettings->Centroids && chunks > 1)
            add({c, chunks}, true, c->Volume, c->Centroid.X, c->Centroid.Y, CentroidLabelHeight,
                CentroidLabel(std::string(), c->Name, c->Centroid.X, c->Centroid.Y, c->Centroid.Z, 1));
        for (size_t k = 0; k < chunks; ++k) {
            const TTerrainVolumeChunk& chunk = c->Chunks[k];
            // The same test as in RenderVolumeClassLabels; a label queued here but not drawn there
            // could push out a visible one.
            if (!cs.ChunkVisible(k) || !TerrainVolumeChunkCounts(chunk))
                continue;
            add({c, k}, false, chunk.Volume, chunk.PositionX, chunk.PositionY, LabelHeight,
                TerrainVolumeChunkLabel(chunk.Name, chunk.Volume, chunk.Surface, chunk.Area, VolumeSettings->Verbose));
            if (VolumeSettings->Centroids)
                add({c, k}, true, chunk.Volume, chunk.Centroid.X, chunk.Centroid.Y, CentroidLabelHeight,
                    CentroidLabel(chunk.Name, c->Name, chunk.Centroid.X, chunk.Centroid.Y, chunk.Centroid.Z,
                                  chunks == 1 ? 2 : 0));
        }
    }
    vcPopState();
    // Volumes are compared only within the same sort of label: quantities of 50 and 200 and a
    // centre of 900 come out as 200, 50, 900. Being stable, the sort leaves equal volumes in the
    // order queued, cuttings first.
    std::stable_sort(labels.begin(), labels.end(), [](const TChunkLabel& a, const TChunkLabel& b) {
        return a.Centroid != b.Centroid ? !a.Centroid : a.Volume > b.Volume;
    });
    // These pointers lead into the vector, so it must not grow or be sorted again from here on.
    std::vector<TTextGridLabel*> list;
    for (TChunkLabel& l : labels)
        list.push_back(&l);
    TTextGrid grid(4 * LabelHeight, 1);
    grid.ValidateLabels(list);
    // A chunk's quantity and its centre share one key, hence the two sets: hiding one leaves the
    // other alone.
    for (const TChunkLabel& l : labels)
        if (!l.Rejected)
            LabelBounds.push_back(l.Bounds);
        else if (l.Centroid)
            HiddenCentroidLabels.insert(l.Key);
        else
            HiddenLabels.insert(l.Key);
}

std::string TTerrainVolumeRenderer2d::CentroidLabel(const std::string& Name, const std::string& ClassName, double X,
                                                    double Y, double Z, int32_t Kind)
{
    // With Name "A" and ClassName "B", kind 0 gives "A", kind 1 gives "B" and any other kind "A /
    // B".
    const std::string text = Kind == 0 ? Name : Kind == 1 ? ClassName : Name + " / " + ClassName;
    return "(" + text + ") " + TranslateText("Κ.Β.") + " = (" + TerrainVolumeFixed2(X) + ", " +
           TerrainVolumeFixed2(Y) + ", " + TerrainVolumeFixed2(Z) + ")";
}

// Measuring and drawing both start from this state, so the boxes tested match the text written. It
// pushes nothing: the caller must have saved the text state.
void TTerrainVolumeRenderer2d::SetLabelText()
{
    using namespace polyra;
    vcSetTextAlignment(vcalBottomMiddle);
    vcSetTextDisplacement(8);
    vcSetTextHeight(LabelHeight);
}

void TTerrainVolumeRenderer2d::UpdateState()
{
    Triangles.clear();
    ForEachTerrainVolumePrism(*Volume, *VolumeSettings, [this](const TTerrainVolumeClassSettings& cs, size_t k,
                                                               const TTerrainVolumeTriangle& prism) {
        TTerrainVolumeRenderer2dTriangle& t = NewTriangle(prism);
        // Null when the settings hold fewer chunks than the volume; RenderChunksAsPrisms then goes
        // by the class's visibility alone. The pointer leads into the settings and is kept until
        // the next rebuild.
        t.ChunkSettings = k < cs.Chunks.size() ? cs.Chunks[k].get() : nullptr;
        ShadeTerrainVolumePrism(t, cs, VolumeSettingsLighting);
    });
    // Noted last, so a rebuild that throws halfway is tried again at the next drawing.
    Iteration = Volume->Iteration;
}

void TTerrainVolumeRenderer2d::RenderChunksAsPrisms()
{
    using namespace polyra;
    vcPushState(vcsmColor | vcsmSurfaceShader | vcsmTexture);
    vcSetSurfaceShaderOp(1);
    vcSetTextureShaderArg1(0);
    vcSetTextureShaderArg2(0);
    vcSetTextureShaderOp(0);
    const bool lit = VolumeSettings->PrismLighting;
    for (const auto& t : Triangles) {
        // Visibility is read at each drawing, so showing or hiding a chunk needs no rebuild.
        if (!t->ClassSettings->Visible || (t->ChunkSettings && !t->ChunkSettings->Visible))
            continue;
        // Lit triangles use the colour stored at the rebuild, given inside the begin as part of
        // the vertex format; unlit ones take the class's present colour, set before the begin.
        if (lit) {
            vcBeginFormat(vcpmTriangles, vcvfVertex2d | vcvfColor);
            vcSetColor(t->Color | Opaque);
        } else {
            vcSetColor(t->ClassSettings->Color | Opaque);
            vcBegin(vcpmTriangles);
        }
        for (const vcTVector3& v : t->V)
            vcVertex2(v.X, v.Y);
        vcEnd();
    }
    vcPopState();
}

void TTerrainVolumeRenderer2d::RenderVolumeClassPrismEdges(const TTerrainVolumeClass& VolumeClass)
{
    using namespace polyra;
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    // Set without pushing the state, so this colour stays current afterwards and the next step has
    // to set its own.
    vcSetColor4f(0, 0, 0, 0.2f);
    vcBegin(vcpmLines);
    for (const TTerrainVolumeChunk& chunk : VolumeClass.Chunks)
        for (const TTerrainVolumeEdge& e : chunk.Edges) {
            // Boundary edges belong to the outline, which RenderVolumeClassBoundaries draws.
            if (e.Boundary)
                continue;
            const TTerrainVolumeColumn& a = cols.at(static_cast<size_t>(e.P1));
            const TTerrainVolumeColumn& b = cols.at(static_cast<size_t>(e.P2));
            vcVertex2(a.X, a.Y);
            vcVertex2(b.X, b.Y);
        }
    vcEnd();
}

void TTerrainVolumeRenderer2d::RenderChunksAsPolygons(const TTerrainVolumeClass& VolumeClass)
{
    using namespace polyra;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(*VolumeSettings, *Volume, VolumeClass);
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    vcPushState(vcsmColor | vcsmPolygon);
    vcSetColor(cs.Color | Opaque);
    vcSetPolygonPattern(cs.Pattern ? cs.Pattern->Pattern.get() : nullptr);
    vcSetPolygonPatternScale(0.25);
    vcSetPolygonPatternCaching(true);
    for (size_t k = 0; k < VolumeClass.Chunks.size(); ++k) {
        if (!cs.ChunkVisible(k))
            continue;
        const TTerrainVolumeChunk& chunk = VolumeClass.Chunks[k];
        // All loops of a chunk go into one complex polygon and so form one area; the next chunk
        // opens its own.
        vcBeginComplexPolygon();
        for (const TTerrainVolumeBoundary& b : chunk.Boundaries) {
            // The pattern cache lives in the chunk and serves all its loops. The volume is const
            // here, but the engine wants a writable cache, hence the cast.
            vcSetPolygonPatternCache(const_cast<vcTPolygonPatternCache*>(&chunk.PatternCache));
            vcBegin(vcpmPolygonFilled);
            for (int32_t p : b.Points) {
                const TTerrainVolumeColumn& c = cols.at(static_cast<size_t>(p));
                vcVertex2(c.X, c.Y);
            }
            vcEnd();
        }
        vcEndComplexPolygon();
    }
    // Caching is ended by hand, and clearing the pointer keeps the engine from holding on to the
    // last chunk's cache.
    vcSetPolygonPatternCaching(false);
    vcSetPolygonPatternCache(nullptr);
    vcPopState();
}

void TTerrainVolumeRenderer2d::RenderVolumeClassBoundaries(const TTerrainVolumeClass& VolumeClass)
{
    using namespace polyra;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(*VolumeSettings, *Volume, VolumeClass);
    const std::vector<TTerrainVolumeColumn>& cols = Volume->Columns;
    vcPushState(vcsmLine | vcsmColor);
    vcSetLineFilter(2);
    vcSetColor4f(1, 1, 1, 1);
    for (size_t k = 0; k < VolumeClass.Chunks.size(); ++k) {
        if (!cs.ChunkVisible(k))
            continue;
        for (const TTerrainVolumeBoundary& b : VolumeClass.Chunks[k].Boundaries) {
            if (b.Degenerate)
                continue;
            // A line loop closes itself, so the points need not repeat the first one.
            vcBegin(vcpmLineLoop);
            for (int32_t p : b.Points) {
                const TTerrainVolumeColumn& c = cols.at(static_cast<size_t>(p));
                vcVertex2(c.X, c.Y);
            }
            vcEnd();
        }
    }
    vcPopState();
}

void TTerrainVolumeRenderer2d::RenderVolumeClassLabels(const TTerrainVolumeClass& VolumeClass)
{
    using namespace polyra;
    const TTerrainVolumeClassSettings& cs = ClassSettingsOf(*VolumeSettings, *Volume, VolumeClass);
    vcPushState(vcsmPoint | vcsmText | vcsmMatrix | vcsmColor);
    SetLabelText();
    // Text and points in pixels; places are mapped with the view's matrix.
    vcSetTransformation(false);
    vcSetPointSize(4);
    const size_t chunks = VolumeClass.Chunks.size();
    for (size_t k = 0; k < chunks; ++k) {
        const TTerrainVolumeChunk& chunk = VolumeClass.Chunks[k];
        if (!cs.ChunkVisible(k) || !TerrainVolumeChunkCounts(chunk))
            continue;
        const double x = vcTransformX(chunk.PositionX, chunk.PositionY);
        const double y = vcTransformY(chunk.PositionX, chunk.PositionY);
        vcSetColor4f(1, 1, 1, 1);
        vcPoint(x, y);
        // The key holds the class's address, so it is found only if PlaceLabels was given the same
        // volume object.
        if (!HiddenLabels.contains({&VolumeClass, k}))
            vcTextOut(x, y, TerrainVolumeChunkLabel(chunk.Name, chunk.Volume, chunk.Surface, chunk.Area,
                                                    VolumeSettings->Verbose));
        if (VolumeSettings->Centroids)
            RenderVolumeClassCentroid(chunk.Name, VolumeClass.Name,
                                      vcTVector3{{{chunk.Centroid.X, chunk.Centroid.Y, chunk.Centroid.Z}}},
                                      chunks == 1 ? 2 : 0, !HiddenCentroidLabels.contains({&VolumeClass, k}));
    }
    // Same condition and key as in PlaceLabels; drawn last, the class's mark lies over those of
    // its chunks.
    if (VolumeSettings->Centroids && chunks > 1) {
        RenderVolumeClassCentroid(
            std::string(), VolumeClass.Name,
            vcTVector3{{{VolumeClass.Centroid.X, VolumeClass.Centroid.Y, VolumeClass.Centroid.Z}}}, 1,
            !HiddenCentroidLabels.contains({&VolumeClass, chunks}));
    }
    vcPopState();
}

void TTerrainVolumeRenderer2d::RenderVolumeClassCentroid(const std::string& Name, const std::string& ClassName,
                                                         const polyra::vcTVector3& Centroid, int32_t Kind,
                                                         bool Labelled)
{
    using namespace polyra;
    // In pixels: a chunk's cross reaches 2 each way and its circle is drawn with 4, the larger
    // marks use 4 and 8. Since only the centre is mapped from the plan, the mark keeps its size at
    // every zoom.
    const double s = Kind == 0 ? 2 : 4;
    vcPushState(vcsmColor | vcsmMatrix | vcsmText);
    const double x = vcTransformX(Centroid.X, Centroid.Y), y = vcTransformY(Centroid.X, Centroid.Y);
    vcSetTransformation(false);
    vcSetColor4f(1, 1, 1, 0.5f);
    vcLine(x - s, y - s, x + s, y + s);
    vcLine(x + s, y - s, x - s, y + s);
    vcCircleOutline(x, y, 2 * s);
    // Only the height is set here; alignment and displacement are those the caller set with
    // SetLabelText.
    vcSetTextHeight(CentroidLabelHeight);
    if (Labelled)
        vcTextOut(x, y, CentroidLabel(Name, ClassName, Centroid.X, Centroid.Y, Centroid.Z, Kind));
    vcPopState();
}

}  // namespace vialtro
