/*
 * Stores a raster in two parts, a plain header and a zlib stream of the heights, and reads them
 * back. The header must be loaded first, because the height reader takes its size from the counts
 * the header left. Either reader empties the raster when it refuses the data, so counts never
 * remain without their heights. The valid extents are not stored but recalculated once the heights
 * are in.
 */
#include "terrain/terrain_dem2.h"

#include "terrain/terrain_record.h"

#include "core/log.h"
#include "core/stream.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vialtro {

// Heights are written and read as raw memory, so another byte order would change the format.
static_assert(std::endian::native == std::endian::little, "heights are stored as little-endian float32");

void TTerrainDEM2::Empty()
{
    // Position, cell sizes and NoDataHeight keep their values.
    XCount = YCount = 0;
    Heights.clear();
    ValidXStart.clear();
    ValidXEnd.clear();
    ValidYStart.clear();
    ValidYEnd.clear();
}

void TTerrainDEM2::SaveToStream(TTerrainRecordOut& Out) const
{
    Out.Double(XPosition);
    Out.Double(YPosition);
    Out.Double(XDistance);
    Out.Double(YDistance);
    Out.Int32(XCount);
    Out.Int32(YCount);
    Out.Double(NoDataHeight);
    // The reader takes a nonzero value here as the height count; 0 sends it to the int64 at the
    // end.
    Out.Int32(0);
    Out.Byte(2);
    Out.Float(NoDataHeight);
    Out.Int64(static_cast<int64_t>(Heights.size()));
}

bool TTerrainDEM2::LoadFromStream(TTerrainRecordIn& In)
{
    In.Double(XPosition);
    In.Double(YPosition);
    In.Double(XDistance);
    In.Double(YDistance);
    In.Int32(XCount);
    In.Int32(YCount);
    double noData = NoDataHeight;
    if (In.Double(noData))
        NoDataHeight = static_cast<float>(noData);
    int32_t oldCount = 0;
    In.Int32(oldCount);
    uint8_t version = 1;
    In.Byte(version);
    In.Float(NoDataHeight);
    int64_t count = 0;
    In.Int64(count);
    if (oldCount != 0)
        count = oldCount;
    if (version <= 1) {
        // Needs the cell sizes read above: position 200 with distance -10 becomes 195.
        XPosition += XDistance / 2;
        YPosition += YDistance / 2;
    }
    Heights.clear();
    const int64_t cells = static_cast<int64_t>(XCount) * YCount;
    // The signs are tested separately because two negative counts have a positive product: -2 x -3
    // is 6.
    if (XCount < 0 || YCount < 0 || count != cells) {
        LogLine("Raster refused: " + std::to_string(count) + " heights for " + std::to_string(XCount) + " x " +
                std::to_string(YCount) + " nodes");
        Empty();
        return false;
    }
    return true;
}

void TTerrainDEM2::SaveToStreamEx(TStream& St) const
{
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw EStreamError("zlib: deflateInit failed");
    std::vector<uint8_t> out(1 << 16);
    const uint8_t* in = reinterpret_cast<const uint8_t*>(Heights.data());
    size_t left = Heights.size() * sizeof(float);
    int flush = Z_NO_FLUSH;
    try {
        do {
            const size_t piece = std::min<size_t>(left, 1u << 20);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(piece);
            in += piece;
            left -= piece;
            // An empty raster still makes one pass with Z_FINISH and so writes a complete, empty
            // zlib stream.
            flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
            do {
                // A completely filled buffer may mean that more output is pending, so deflate runs
                // again until it leaves room.
                z.next_out = out.data();
                z.avail_out = static_cast<uInt>(out.size());
                deflate(&z, flush);
                const size_t produced = out.size() - z.avail_out;
                if (produced > 0)
                    St.WriteBuffer(out.data(), static_cast<int32_t>(produced));
            } while (z.avail_out == 0);
        } while (flush != Z_FINISH);
    } catch (...) {
        // WriteBuffer may throw; zlib's state must be released before the error travels on.
        deflateEnd(&z);
        throw;
    }
    deflateEnd(&z);
}

bool TTerrainDEM2::LoadFromStreamEx(TStream& St)
{
    const int64_t cells = static_cast<int64_t>(XCount) * YCount;
    const int64_t available = std::max<int64_t>(0, St.Size() - St.Position());
    // Checked before allocating, so counts that the data cannot support reserve no memory: 1,000
    // bytes allow at most 1,032,000 heights.
    if (cells > MaxInflation * available) {
        LogLine("Raster refused: " + std::to_string(cells) + " heights in " + std::to_string(available) + " bytes");
        Empty();
        return false;
    }
    Heights.assign(static_cast<size_t>(cells), 0.0f);
    if (cells == 0)
        return true;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        Empty();
        return false;
    }
    std::vector<uint8_t> in(1 << 16);
    uint8_t* out = reinterpret_cast<uint8_t*>(Heights.data());
    size_t outLeft = Heights.size() * sizeof(float);
    bool ok = false;
    while (outLeft > 0) {
        if (z.avail_in == 0) {
            // Reads whole blocks, possibly past the end of the zlib stream, so nothing else can
            // follow it in St.
            const int32_t got = St.Read(in.data(), static_cast<int32_t>(in.size()));
            if (got <= 0)
                break;
            z.next_in = in.data();
            z.avail_in = static_cast<uInt>(got);
        }
        z.next_out = out;
        z.avail_out = static_cast<uInt>(std::min<size_t>(outLeft, 1u << 30));
        const int r = inflate(&z, Z_NO_FLUSH);
        const size_t produced = static_cast<size_t>(z.next_out - out);
        out += produced;
        outLeft -= produced;
        // Z_BUF_ERROR only means that inflate could not progress, so the loop goes back for more
        // input.
        if (r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR))
            break;
    }
    ok = outLeft == 0;
    inflateEnd(&z);
    if (!ok) {
        LogLine("Raster refused: the height stream ends before " + std::to_string(cells) + " heights");
        Empty();
        return false;
    }
    CalcExtents();
    return true;
}

}  // namespace vialtro
