// Block definitions of a DXF file and their insertions.
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/dxf_in/dxf_in_map.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/log.h"
#include "geometry/circle_geometry.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drivers/ellipse_arc.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Insertions nested deeper than this are not expanded.
constexpr size_t MaxInsertDepth = 32;

// The copies of one MINSERT beyond these are left out, and told; so are
// the copies of grids and nested insertions of a pass beyond the second
// bound (they multiply).
constexpr int64_t MaxInsertCopies = 10000;
constexpr int64_t MaxPassInsertCopies = 200000;

}  // namespace

// Reads a block's header up to the next group 0 and opens the block. From then on PlaceItem,
// ImportPoint and ImportInsert append to CurrentBlock instead of to the drawing. The result is 0
// when the reading stopped at a group 0 and 2 when lReadEntry gave no more; the other readers here
// return the same.
int32_t TDXFin::ImportBlock()
{
    std::string path, name, handle;
    double bx = 0, by = 0, bz = 0;
    int32_t space = 0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 1: path = std::string(TrimBlanks(Value)); break;
        // Both groups carry the name, so the one read later wins.
        case 2: case 3: name = std::string(TrimBlanks(Value)); break;
        case 5: handle = std::string(TrimBlanks(Value)); break;
        case 10: bx = Real(); break;
        case 20: by = Real(); break;
        case 30: bz = Real(); break;
        case 67: space = ToInt(Value); break;
        default: break;
        }
    }
    if (!PreProcessing && !name.empty()) {
        auto block = std::make_unique<TBlock>();
        block->Name = name;
        block->Handle = handle;
        block->BaseX = bx;
        block->BaseY = by;
        block->BaseZ = bz;
        block->SkipMe = space > 0;
        if (!path.empty() && path != "Acad:XRef")
            LogLine("ExtRef: " + path);
        // The raw pointer is taken before the move. It stays good because moving a unique_ptr, or
        // growing Blocks, does not move the TBlock itself.
        CurrentBlock = block.get();
        BlockStarted = true;
        Blocks.push_back(std::move(block));
    }
    return ended ? 0 : 2;
}

// Inside an open block the insertion is only stored and is expanded when that block is itself
// inserted; in ENTITIES it is expanded at once. The blocks must therefore have been read before
// the entities that insert them.
int32_t TDXFin::ImportInsert()
{
    ResetAttributes();
    TInsert insert;
    double nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 2: insert.BlockName = std::string(TrimBlanks(Value)); break;
        case 10: insert.X = Real(); break;
        case 20: insert.Y = Real(); break;
        case 30: insert.Z = Real(); break;
        case 41: insert.ScaleX = Real(); break;
        case 42: insert.ScaleY = Real(); break;
        case 44: insert.ColumnSpacing = Real(); break;
        case 45: insert.RowSpacing = Real(); break;
        case 50: insert.Angle = Real(); break;
        // A count of zero or less becomes 1, so an ordinary INSERT and one with an odd count are
        // both placed once.
        case 70: insert.Columns = std::max(1, ToInt(Value)); break;
        case 71: insert.Rows = std::max(1, ToInt(Value)); break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
    }
    if (PreProcessing || insert.BlockName.empty() || InBlocksOutsideBlock())
        return ended ? 0 : 2;
    insert.Axes = TPlaneMap::Axes(nx, ny, nz);
    insert.Layer = CurrentLayer;
    if (BlockStarted && CurrentBlock) {
        TBlock::TItem entry;
        // Owner is still null in the stored copy; ImportBlockItems2 sets it on a copy of its own
        // at each expansion.
        entry.Insert = std::make_unique<TInsert>(insert);
        CurrentBlock->Items.push_back(std::move(entry));
    } else if (CurrentSection == "ENTITIES") {
        ImportInsertCopies(insert);
    }
    return ended ? 0 : 2;
}

void TDXFin::ImportInsertCopies(const TInsert& Insert)
{
    // Multiplied in 64 bits, since two large 32-bit counts would overflow an int32_t.
    const int64_t copies = static_cast<int64_t>(Insert.Columns) * Insert.Rows;
    if (copies > MaxInsertCopies)
        LeftOut["MINSERT"] += copies - MaxInsertCopies;
    const double co = std::cos(DegToRad(Insert.Angle)), si = std::sin(DegToRad(Insert.Angle));
    int64_t made = 0;
    // Both loops test the bound, so a huge grid ends quickly. A grid of 200 columns and 100 rows
    // has 20000 copies: the first 50 rows are made and 10000 copies are counted as left out.
    for (int32_t row = 0; row < Insert.Rows && made < MaxInsertCopies; ++row)
        for (int32_t column = 0; column < Insert.Columns && made < MaxInsertCopies; ++column, ++made) {
            TInsert copy = Insert;
            const double dx = column * Insert.ColumnSpacing, dy = row * Insert.RowSpacing;
            // The spacings turn with the insertion. At an angle of 90 and a column spacing of 5,
            // the copy in column 2 has dx 10 and moves by 10 along Y.
            copy.X += dx * co - dy * si;
            copy.Y += dx * si + dy * co;
            // Grid makes ImportBlockItems2 count the copy against the bound of the pass. The
            // counts go back to 1 because the copy stands for a single place of the grid.
            copy.Grid = copies > 1;
            copy.Columns = copy.Rows = 1;
            ImportBlockItems2(copy.BlockName, copy.Layer, copy);
        }
}

// Places the items of one block and calls ImportInsertCopies for the insertions nested in it,
// which comes back here one level deeper. An unknown block name places nothing; of several blocks
// with the same name the first one read is used.
void TDXFin::ImportBlockItems2(const std::string& BlockName, const std::string& Layer, const TInsert& Insert)
{
    const auto found = std::find_if(Blocks.begin(), Blocks.end(),
                                    [&](const std::unique_ptr<TBlock>& b) { return SameTextIgnoringAsciiCase(b->Name, BlockName); });
    if (found == Blocks.end() || (*found)->SkipMe)
        return;
    const TBlock& block = **found;
    // Copies of grids and nested insertions multiply; plain insertions of
    // the file's own grow with it alone.
    if ((Insert.Owner || Insert.Grid) &&
        ++FInsertCopies > MaxPassInsertCopies) {
        // One is counted for each insertion refused; what its block holds is not added.
        ++LeftOut["INSERT"];
        return;
    }
    // A block that inserts itself, directly or through others, and chains
    // deeper than the limit stop here.
    if (std::find(FExpanding.begin(), FExpanding.end(), &block) != FExpanding.end()) {
        LogLine("DxfIn: block " + block.Name + " inserts itself, the insertion stops");
        return;
    }
    if (FExpanding.size() >= MaxInsertDepth) {
        LogLine("DxfIn: insertions of block " + block.Name + " nest too deep, the insertion stops");
        return;
    }
    // Paired with the pop at the end. A return between the two would leave the block marked as
    // being expanded, and later insertions of it would be taken for a cycle.
    FExpanding.push_back(&block);
    for (const auto& [kind, count] : block.LeftOut)
        LeftOut[kind] += count;
    // This insertion with its block's base point: each level of a nested
    // insertion takes off the base point of the block it inserts.
    TInsert self = Insert;
    self.BaseX = block.BaseX;
    self.BaseY = block.BaseY;
    self.BaseZ = block.BaseZ;
    // The outermost insertion gives the parent layer under which texts and points are registered,
    // however deep they are nested.
    const TInsert* outer = &self;
    while (outer->Owner)
        outer = outer->Owner;
    // The steps are chained from the innermost insertion outwards, as each takes coordinates into
    // the plane of the next. The order matters because scaling, turning and shifting do not
    // commute.
    TPlaneMap map;
    for (const TInsert* in = &self; in; in = in->Owner)
        map.Then(*in);
    (void)Layer;
    for (const TBlock::TItem& item : block.Items) {
        if (item.Drawing) {
            auto* source = item.Drawing.get();
            auto* sourceLayer = dynamic_cast<TDrawingLayer*>(source->Owner);
            // An item of the block's layer "0" takes the layer of the
            // insertion that places it, the outer one's when that is on "0" too.
            std::string layer = sourceLayer ? sourceLayer->Name : std::string();
            // With an item on "0", an inner insertion on "0" and an outer one on "WALLS", the item
            // lands on "WALLS". If all of them are on "0" it stays there.
            for (const TInsert* in = &self; in && layer == "0"; in = in->Owner)
                layer = in->Layer;
            TDrawingLayer* target = ReNewLayer(layer);
            if (!target)
                continue;
            // The stored item stays in the block and a mapped one is placed, so the block can be
            // inserted again.
            std::unique_ptr<TDrawingItem> placed = MappedItem(map, *source, target);
            if (!placed)
                continue;
            if (auto* text = dynamic_cast<TDrawingString*>(placed.get())) {
                // Ownership passes to the new unique_ptr below; without the release two pointers
                // would delete the same text.
                placed.release();
                RegisterText(outer->Layer, std::unique_ptr<TDrawingString>(text));
            } else {
                target->List.push_back(std::move(placed));
                ++ItemsCreated;
            }
        } else if (item.Point) {
            const TBlockPoint& p = *item.Point;
            const TRealPoint q = map(p.X, p.Y, p.Z);
            const double z = map.Z(p.X, p.Y, p.Z);
            // A block's point is a terrain point or nothing: told then.
            if (ImportClass[dxcPoints])
                RegisterPoint(p.Layer, outer->Layer, q.xi, q.yi, z);
            else if (ImportDrawing)
                ++LeftOut["POINT"];
        } else if (item.Insert) {
            // The stored insertion is shared by all expansions, so Owner is set on a copy. It
            // points to self in this stack frame and holds only during the call below.
            TInsert nested = *item.Insert;
            nested.Owner = &self;
            ImportInsertCopies(nested);
        }
    }
    FExpanding.pop_back();
}

}  // namespace vialtro
