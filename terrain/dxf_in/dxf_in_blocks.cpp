// Block definitions of a DXF file and their insertions.
#include "terrain/dxf_in/dxf_in.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/log.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Insertions nested deeper than this are not expanded.
constexpr size_t MaxInsertDepth = 32;

}  // namespace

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
        CurrentBlock = block.get();
        BlockStarted = true;
        Blocks.push_back(std::move(block));
    }
    return ended ? 0 : 2;
}

int32_t TDXFin::ImportInsert()
{
    ResetAttributes();
    std::string name;
    double x = 0, y = 0, z = 0, sx = 1, sy = 1, angle = 0, nx = 0, ny = 0, nz = 1;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 2: name = std::string(TrimBlanks(Value)); break;
        case 10: x = Real(); break;
        case 20: y = Real(); break;
        case 30: z = Real(); break;
        case 41: sx = Real(); break;
        case 42: sy = Real(); break;
        case 50: angle = Real(); break;
        case 210: nx = Real(); break;
        case 220: ny = Real(); break;
        case 230: nz = Real(); break;
        default: CheckCommon(); break;
        }
    }
    if (PreProcessing || name.empty() || InBlocksOutsideBlock())
        return ended ? 0 : 2;
    if (BlockStarted && CurrentBlock) {
        TBlock::TItem entry;
        entry.Insert = std::make_unique<TInsert>();
        entry.Insert->X = x;
        entry.Insert->Y = y;
        entry.Insert->ScaleX = sx;
        entry.Insert->ScaleY = sy;
        entry.Insert->Angle = angle;
        entry.Insert->BlockName = name;
        entry.Insert->Layer = CurrentLayer;
        CurrentBlock->Items.push_back(std::move(entry));
    } else if (CurrentSection == "ENTITIES") {
        const auto m = ArbitraryAxisMatrix(nx, ny, nz);
        MapPoint(m, x, y, z);
        TInsert insert;
        insert.X = x;
        insert.Y = y;
        insert.ScaleX = sx;
        insert.ScaleY = sy;
        insert.Angle = angle;
        insert.Layer = CurrentLayer;
        insert.BlockName = name;
        ImportBlockItems2(name, CurrentLayer, insert);
    }
    return ended ? 0 : 2;
}

void TDXFin::ImportBlockItems2(const std::string& BlockName, const std::string& Layer, const TInsert& Insert)
{
    const auto found = std::find_if(Blocks.begin(), Blocks.end(),
                                    [&](const std::unique_ptr<TBlock>& b) { return SameTextIgnoringAsciiCase(b->Name, BlockName); });
    if (found == Blocks.end() || (*found)->SkipMe)
        return;
    const TBlock& block = **found;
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
    FExpanding.push_back(&block);
    const TInsert* outer = &Insert;
    while (outer->Owner)
        outer = outer->Owner;
    (void)Layer;
    for (const TBlock::TItem& item : block.Items) {
        if (item.Drawing) {
            auto* source = item.Drawing.get();
            auto* sourceLayer = dynamic_cast<TDrawingLayer*>(source->Owner);
            // An item of the block's layer "0" takes the layer of the
            // insertion that places it, the outer one's when that is on "0" too.
            std::string layer = sourceLayer ? sourceLayer->Name : std::string();
            for (const TInsert* in = &Insert; in && layer == "0"; in = in->Owner)
                layer = in->Layer;
            TDrawingLayer* target = ReNewLayer(layer);
            if (!target)
                continue;
            std::unique_ptr<TCloneable> clone = source->CloneObject(target);
            auto* copy = dynamic_cast<TDrawingItem*>(clone.get());
            if (!copy)
                continue;
            clone.release();
            std::unique_ptr<TDrawingItem> owned(copy);
            owned->Owner = target;
            owned->Translate(-block.BaseX, -block.BaseY, 0);
            for (const TInsert* in = &Insert; in; in = in->Owner) {
                owned->Scale(0, 0, in->ScaleX, in->ScaleY);
                owned->Rotate(0, 0, in->Angle);
                owned->Translate(in->X, in->Y, 0);
            }
            if (auto* text = dynamic_cast<TDrawingString*>(owned.get())) {
                owned.release();
                RegisterText(outer->Layer, std::unique_ptr<TDrawingString>(text));
            } else {
                target->List.push_back(std::move(owned));
                ++ItemsCreated;
            }
        } else if (item.Point) {
            TBlockPoint p;
            p.Layer = item.Point->Layer;
            p.X = item.Point->X - block.BaseX;
            p.Y = item.Point->Y - block.BaseY;
            p.Z = item.Point->Z - block.BaseZ;
            for (const TInsert* in = &Insert; in; in = in->Owner) {
                p.Scale(in->ScaleX, in->ScaleY);
                p.Rotate(in->Angle);
                p.Translate(in->X, in->Y, in->Z);
            }
            if (ImportClass[dxcPoints])
                RegisterPoint(p.Layer, outer->Layer, p.X, p.Y, p.Z);
        } else if (item.Insert) {
            TInsert nested = *item.Insert;
            nested.Owner = &Insert;
            ImportBlockItems2(nested.BlockName, nested.Layer, nested);
        }
    }
    FExpanding.pop_back();
}

}  // namespace vialtro
