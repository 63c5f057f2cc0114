#include "profile/model/section.h"

#include "core/real_point.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "core/codepage.h"
#include "document/record_stream.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vialtro {

namespace {

// A station's record without its name: station, name length, dy and the
// two flags.
constexpr int32_t FixedRecordSize = 8 + 4 + 8 + 1 + 1;
// Records of longer names go one by one.
constexpr int32_t LongestRunName = 4096;
constexpr size_t RunBytes = 65536;

void PutUInt32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& out, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

uint32_t GetUInt32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

double GetDouble(const uint8_t* at)
{
    uint64_t bits = 0;
    for (int b = 7; b >= 0; --b)
        bits = bits << 8 | at[b];
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? v : Undefined;
}

}  // namespace

double TSection::xs() const { return x + TLse::StartKilometerOf(Owner); }

void TSection::Setxs(double v) { x = v - TLse::StartKilometerOf(Owner); }

std::unique_ptr<TCloneable> TSection::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TSection>(aOwner ? aOwner : Owner);
}

void TSection::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSection&>(clone);
    c.x = x;
    c.Name = Name;
    c.dy = dy;
    c.BreakPoint = BreakPoint;
    c.Frozen = Frozen;
}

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
        r.Text(Name);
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
    auto* rs = dynamic_cast<TRecordStream*>(&St);
    if (!rs || rs->rec || rs->BlockVersion() < 0) {
        for (const auto& s : *this)
            s->SaveToStream(St);
        return;
    }
    const int32_t version = rs->BlockVersion();
    std::vector<uint8_t> run;
    run.reserve(RunBytes + FixedRecordSize + LongestRunName + 4);
    const auto flush = [&] {
        if (!run.empty())
            St.WriteBuffer(run.data(), static_cast<int32_t>(run.size()));
        run.clear();
    };
    for (const auto& s : *this) {
        const std::string name = Utf8ToAnsi(s->Name);
        if (name.size() > static_cast<size_t>(LongestRunName)) {
            flush();
            s->SaveToStream(St);
            continue;
        }
        const auto length = static_cast<int32_t>(name.size());
        PutUInt32(run, TRecordStream::PackRecSize(FixedRecordSize + length, 0, version));
        PutDouble(run, s->x);
        PutUInt32(run, static_cast<uint32_t>(length));
        run.insert(run.end(), name.begin(), name.end());
        PutDouble(run, s->dy);
        run.push_back(s->BreakPoint ? 1 : 0);
        run.push_back(s->Frozen ? 1 : 0);
        if (run.size() >= RunBytes)
            flush();
    }
    flush();
}

int32_t TSectionList::LoadRun(TStream& St, int32_t n, TCloneable* owner)
{
    auto* rs = dynamic_cast<TRecordStream*>(&St);
    if (!rs || rs->rec || rs->BlockVersion() < 0 || n <= 0)
        return 0;
    const int32_t version = rs->BlockVersion();
    std::vector<uint8_t> run(RunBytes);
    int32_t done = 0;
    while (done < n) {
        const int32_t got = St.Read(run.data(), static_cast<int32_t>(run.size()));
        if (got <= 0)
            break;
        const uint8_t* at = run.data();
        const uint8_t* const end = at + got;
        bool other = false;
        while (done < n) {
            // A whole record of the layout written now, or the end of the run.
            if (end - at < 4 + FixedRecordSize)
                break;
            const uint32_t length = GetUInt32(at + 4 + 8);
            if (length > static_cast<uint32_t>(LongestRunName) ||
                GetUInt32(at) != TRecordStream::PackRecSize(FixedRecordSize + static_cast<int32_t>(length), 0, version)) {
                other = true;
                break;
            }
            if (end - at < 4 + FixedRecordSize + static_cast<int64_t>(length))
                break;
            const uint8_t* field = at + 4;
            TSection* s = Add(owner);
            s->x = GetDouble(field);
            field += 12;
            s->Name = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(field), length));
            field += length;
            s->dy = GetDouble(field);
            s->BreakPoint = field[8] != 0;
            s->Frozen = field[9] != 0;
            at = field + 10;
            ++done;
        }
        const auto unread = static_cast<int32_t>(end - at);
        // A short read is the end of the block: what is left of it, a cut
        // record, goes to the record reader.
        if (unread > 0)
            St.Seek(-unread, TSeekOrigin::soCurrent);
        if (other || got < static_cast<int32_t>(run.size()) || (unread > 0 && at == run.data()))
            break;
    }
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
