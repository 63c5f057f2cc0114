/*
 * Copies, stores, reads back and looks up hatch patterns. SavePolygonPattern and
 * LoadPolygonPattern mirror each other field by field over nested records, so a change in one
 * needs the same change in the other. Reading closes each record it asked for, even one that was
 * absent, which keeps the stream's nesting level right for the caller. The lookups scan a list
 * from its start and rest on SameAs.
 */
#include "graphics/polygon_pattern.h"

#include "core/case_fold.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/polygon_pattern.h"

namespace vialtro {

TPolygonPattern::TPolygonPattern() = default;

TPolygonPattern::TPolygonPattern(TPolygonPatternTag ATag, std::string ANamespace, std::string AName,
                                 std::unique_ptr<polyra::vcTPolygonPattern> APattern)
    : Tag(ATag), Namespace(std::move(ANamespace)), Name(std::move(AName)), Pattern(std::move(APattern))
{
}

// The header only declares vcTPolygonPattern. Its full type is needed wherever the unique_ptr may
// delete it, so destructor and constructors are defined here, where the engine's header is
// included.
TPolygonPattern::~TPolygonPattern() = default;

// With an empty namespace the dot remains, as in ".IslandPattern".
std::string TPolygonPattern::GetFullName() const { return Namespace + "." + Name; }

void TPolygonPattern::CopyFrom(const TPolygonPattern& Source)
{
    // Copying a pattern onto itself leaves its definition, and pointers to it, untouched.
    if (&Source == this)
        return;
    Tag = Source.Tag;
    Namespace = Source.Namespace;
    Name = Source.Name;
    Scale = Source.Scale;
    Angle = Source.Angle;
    OffsetX = Source.OffsetX;
    OffsetY = Source.OffsetY;
    auto copy = std::make_unique<polyra::vcTPolygonPattern>();
    if (Source.Pattern)
        copy->CopyFrom(*Source.Pattern);
    // The old definition is released only now, after the copy is complete. Pointers to it taken
    // earlier are invalid from here on.
    Pattern = std::move(copy);
}

bool TPolygonPattern::SameAs(std::string_view ANamespace, std::string_view AName) const
{
    return SameTextIgnoringCase(Namespace, ANamespace) && SameTextIgnoringCase(Name, AName);
}

void SavePolygonPattern(TStream& Stream, const TPolygonPattern& Pattern)
{
    // Checked before the first record is begun, so a refused pattern leaves nothing in the stream.
    if (Pattern.Tag != ppGeometric)
        throw EPolygonPatternError("SavePolygonPattern: Pattern not ppGeometric");
    TFieldWriter w(Stream);
    StreamBeginRecord(Stream);
    // The first call opened the record around the whole pattern, this one the header inside it.
    StreamBeginRecord(Stream);
    w.AnsiText(Pattern.Namespace);
    w.AnsiText(Pattern.Name);
    w.Double(Pattern.Scale);
    w.Double(Pattern.Angle);
    w.Double(Pattern.OffsetX);
    w.Double(Pattern.OffsetY);
    StreamEndRecord(Stream);
    StreamBeginRecord(Stream);
    const polyra::vcTPolygonPattern* def = Pattern.Pattern.get();
    // The smaller of the counter and the vector's size is used, so the loop cannot index past the
    // end. A pattern without a definition is written with 0 lines.
    const int32_t lines = def ? std::min<int32_t>(def->LineCount, static_cast<int32_t>(def->Line.size())) : 0;
    w.Int32(lines);
    for (int32_t i = 0; i < lines; ++i) {
        const polyra::hpTLine& l = def->Line[static_cast<size_t>(i)];
        const int32_t dashes = std::min<int32_t>(l.SegmentCount, static_cast<int32_t>(l.Segment.size()));
        StreamBeginRecord(Stream);
        w.Double(l.Angle);
        w.Double(l.Origin.X);
        w.Double(l.Origin.Y);
        w.Double(l.Delta.X);
        w.Double(l.Delta.Y);
        w.Int32(dashes);
        for (int32_t k = 0; k < dashes; ++k)
            w.Double(l.Segment[static_cast<size_t>(k)]);
        StreamEndRecord(Stream);
    }
    // Closes the lines record, then the one around the pattern.
    StreamEndRecord(Stream);
    StreamEndRecord(Stream);
}

namespace {

// The smallest record of one line: its packed size, five doubles and the
// dash count.
constexpr int32_t MinLineRecordBytes = 4 + 5 * 8 + 4;

// Reads one line and adds it to def only when all its fields and dashes were there, so def never
// receives half a line.
bool LoadLine(TStream& Stream, polyra::vcTPolygonPattern& def)
{
    const int32_t length = StreamReadRecord(Stream);
    if (length < 0) {
        StreamEndRecord(Stream);
        return false;
    }
    TFieldReader r(Stream, length);
    // The initialisers of one declaration run from left to right, which matches the order of
    // writing. As arguments of a single call the reads would have no fixed order.
    const double angle = r.Double(), ox = r.Double(), oy = r.Double(), dx = r.Double(), dy = r.Double();
    // Each dash takes 8 bytes, the item size Count is given to hold the number against the record.
    const int32_t n = r.Count(8);
    std::vector<double> dashes;
    if (n > 0)
        dashes.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n && r.Complete(); ++k)
        dashes.push_back(r.Double());
    const bool ok = r.Complete();
    StreamEndRecord(Stream);
    if (ok)
        def.AddLine(angle, ox, oy, dx, dy, dashes);
    return ok;
}

}  // namespace

bool LoadPolygonPattern(TStream& Stream, TPolygonPattern& Pattern)
{
    if (Pattern.Tag != ppGeometric)
        throw EPolygonPatternError("LoadPolygonPattern: Pattern not ppGeometric");
    // Without the outer record the pattern is left exactly as it was.
    if (StreamReadRecord(Stream) < 0) {
        StreamEndRecord(Stream);
        return false;
    }
    bool ok = false;
    // A record that is not there is still closed, as every read one is.
    const int32_t header = StreamReadRecord(Stream);
    if (header < 0)
        StreamEndRecord(Stream);
    if (header >= 0) {
        TFieldReader r(Stream, header);
        std::string ns = r.AnsiText(), name = r.AnsiText();
        const double scale = r.Double(), angle = r.Double(), ox = r.Double(), oy = r.Double();
        ok = r.Complete();
        StreamEndRecord(Stream);
        // The fields are taken over together or not at all, so a header cut short does not mix old
        // and new values.
        if (ok) {
            Pattern.Namespace = std::move(ns);
            Pattern.Name = std::move(name);
            Pattern.Scale = scale;
            Pattern.Angle = angle;
            Pattern.OffsetX = ox;
            Pattern.OffsetY = oy;
        }
    }
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    // Comes after the header was taken over, so the definition gets the name just read, or the old
    // name if the header failed.
    def->Name = Pattern.Name;
    if (ok) {
        const int32_t linesLength = StreamReadRecord(Stream);
        ok = linesLength >= 0;
        if (!ok)
            StreamEndRecord(Stream);
        if (ok) {
            TFieldReader r(Stream, linesLength);
            // A line takes at least 4 + 40 + 4 = 48 bytes, so a record of 96 bytes cannot hold
            // more than two.
            const int32_t count = r.Count(MinLineRecordBytes);
            ok = r.Complete();
            // Stops at the first incomplete line; the lines before it stay in def.
            for (int32_t i = 0; ok && i < count; ++i)
                ok = LoadLine(Stream, *def);
            StreamEndRecord(Stream);
        }
    }
    // Done on failure too: the former definition is gone and the new one may have few lines or
    // none.
    Pattern.Pattern = std::move(def);
    StreamEndRecord(Stream);
    return ok;
}

int32_t IndexOfPolygonPattern(std::string_view Namespace, std::string_view Name,
                              std::span<TPolygonPattern* const> List)
{
    // Null entries are skipped but still count as positions, so the result indexes the list as
    // given.
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i] && List[i]->SameAs(Namespace, Name))
            return static_cast<int32_t>(i);
    return -1;
}

int32_t IndexOfPolygonPattern(std::string_view Namespace, std::string_view Name,
                              const std::vector<std::unique_ptr<TPolygonPattern>>& List)
{
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i] && List[i]->SameAs(Namespace, Name))
            return static_cast<int32_t>(i);
    return -1;
}

TPolygonPattern* FindPolygonPattern(std::string_view Namespace, std::string_view Name,
                                    std::span<TPolygonPattern* const> List)
{
    const int32_t i = IndexOfPolygonPattern(Namespace, Name, List);
    return i < 0 ? nullptr : List[static_cast<size_t>(i)];
}

TPolygonPattern* FindPolygonPattern(std::string_view Namespace, std::string_view Name,
                                    const std::vector<std::unique_ptr<TPolygonPattern>>& List)
{
    // The pointer is only borrowed: the list goes on owning the pattern.
    const int32_t i = IndexOfPolygonPattern(Namespace, Name, List);
    return i < 0 ? nullptr : List[static_cast<size_t>(i)].get();
}

}  // namespace vialtro
