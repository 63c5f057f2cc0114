#include "profile/model/section.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "core/codepage.h"
#include "document/record_stream.h"
#include "profile/model/record_bytes.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

// A station's record without its name: station, name length, dy and the
// two flags.
constexpr int32_t FixedRecordSize = 8 + 4 + 8 + 1 + 1;
// Records of longer names are read one by one.
constexpr int32_t LongestRunName = 4096;

using record_bytes::Get;
using record_bytes::GetReal;
using record_bytes::Put;

}  // namespace

static_assert(sizeof(TSection) <= 32, "a profile holds a station every few metres");

void TSection::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(x);
    w.AnsiText(Name);
    w.Double(dy);
    w.Bool(BreakPoint);
    w.Bool(Frozen);
    StreamEndRecord(St);
}

void TSection::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length >= 0) {
        TRecordReader r(St, length);
        r.Double(x);
        std::string name;
        r.Text(name);
        Name = name;
        r.Double(dy);
        r.Bool(BreakPoint);
        r.Bool(Frozen);
        StreamEndRecord(St);
    }
}

int TSectionList::SectionAfter(double ax) const
{
    const int n = static_cast<int>(Count());
    if (n == 0)
        return -1;
    if (First()->x > ax)
        return 0;
    if (ax > Last()->x)
        return -1;
    return FindInterval(n, ax, [this](int i) { return GetItem(i)->x; });
}

void TSectionList::SaveToStream(TStream& St) const
{
    auto* rs = TRecordStream::ForRecordRuns(St);
    if (!rs) {
        for (const auto& s : *this)
            s->SaveToStream(St);
        return;
    }
    TRecordRunWriter run(*rs);
    const int64_t count = Count();
    for (int64_t from = 0; from < count;) {
        // Put in pieces on the work threads for a long profile.
        from += run.RecordsUpToInPieces(count - from, FixedRecordSize + LongestRunName, [&](uint8_t* at, int64_t k) {
            const int64_t i = from + k;
            // The stations of a long profile are far more than the caches
            // hold: the ones a few places on are asked for while this one is
            // written. A station spans two cache lines, its name in the second.
            if (i + 40 < count) {
                const auto* ahead = reinterpret_cast<const char*>(GetItem(i + 40));
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(TSection) - 1);
            }
            const TSection* s = GetItem(i);
            // The name's bytes are never more than its text's.
            const std::string_view name = s->Name.View();
            if (name.size() > static_cast<size_t>(LongestRunName))
                return static_cast<uint8_t*>(nullptr);
            // The name goes to its place first: its length comes before it.
            const size_t length = Utf8ToAnsi(name, reinterpret_cast<char*>(at + 8 + 4));
            at = Put(at, s->x);
            at = Put(at, static_cast<uint32_t>(length));
            at = Put(at + length, s->dy);
            *at++ = s->BreakPoint ? 1 : 0;
            *at++ = s->Frozen ? 1 : 0;
            return at;
        });
        if (from < count) {
            // A name longer than a run's records take goes on its own.
            run.Flush();
            GetItem(from++)->SaveToStream(St);
        }
    }
    run.Flush();
}

int32_t TSectionList::LoadRun(TStream& St, int32_t n, bool& badStation)
{
    if (n <= 0)
        return 0;
    TRecordRunReader run(St, record_bytes::LoadRunBytes);
    // A name's text takes up to three bytes for each of its stored ones.
    const auto text = std::make_unique_for_overwrite<char[]>(3 * LongestRunName);
    bool bad = false;
    int32_t done = 0;
    while (done < n) {
        // The records of the layout written now from the next one on, then
        // the stations made from them in one go.
        const TRecordRunReader::RRecords records = run.Peek(n - done, [](const uint8_t* bytes, size_t size) {
            return size >= FixedRecordSize && size <= FixedRecordSize + LongestRunName &&
                   Get<uint32_t>(bytes + 8) == size - FixedRecordSize;
        });
        if (records.Count == 0)
            break;
        AddManyWith(
            records.Count,
            [record = records.Bytes, &bad, text = text.get()](TSection& s, int64_t) mutable {
                const uint8_t* field = record + 4;
                s.x = GetReal(field);
                bad |= !TSection::IsStation(s.x);
                const uint32_t length = Get<uint32_t>(field + 8);
                field += 12;
                // A short name gathered in a register; a longer one through
                // the room, which holds far more than 8 bytes.
                // (The record's two reals and flags follow the name: 8 bytes
                // can be read from its start.)
                uint64_t word = 0;
                size_t n = 0;
                if (length <= TShortName::InPlace &&
                    Cp1253WordToUtf8Word(Get<uint64_t>(field) & ((uint64_t{1} << (8 * length)) - 1), length, word, n))
                    s.Name.AssignWord(word, n);
                else
                    s.Name.AssignPadded(text, AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field), length), text));
                field += length;
                s.dy = GetReal(field);
                s.BreakPoint = field[8] != 0;
                s.Frozen = field[9] != 0;
                record = field + 10;
            });
        run.Take(records.End);
        done += records.Count;
    }
    if (bad)
        badStation = true;
    return done;
}

double TSectionList::SectionDy(double KmPos, bool) const
{
    double result = Undefined;
    for (const auto& s : *this) {
        result = s->dy;
        if (s->x > KmPos - 0.0005)
            break;
    }
    return result;
}

}  // namespace vialtro
