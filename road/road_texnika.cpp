// A road's structures: the list and its record, look-ups by id and by
// station, the bracket that keeps the slope and land-take lines right while
// a structure changes, the recalculation and clearing of all of them, the
// repairs after loading, and their text exchange file.
#include "core/codepage.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/horiz.h"
#include "road/intersection_side_slopes.h"
#include "road/plan_junctions.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/road_stream.h"
#include "road/texniko.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace vialtro {

namespace {

// A structures file larger than this is no structures file.
constexpr std::streamoff MaxTexnikaFile = 64 * 1024 * 1024;

std::unique_ptr<TOrzTexniko> MakeTexniko(TRoad& road, bool AllocateID)
{
    if (const auto& make = RoadServices().NewTexniko)
        if (auto t = make(road, AllocateID))
            return t;
    return std::make_unique<TRoadKeptTexniko>(&road, AllocateID);
}

THoriz* PlanOf(const TRoad& road) { return dynamic_cast<THoriz*>(road.Owner); }

std::string Fixed3(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A number with "." as the decimal separator and nothing else around it
// but blanks.
bool ReadNumber(std::string_view text, double& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = line.find(';');
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return fields;
        line.remove_prefix(at + 1);
    }
}

// The file's text as UTF-8: by its byte-order mark; without one, bytes that
// are valid UTF-8 are taken as such (a file saved as UTF-8 by an editor, or by
// a program of any language), else they are read in the ANSI code page.
std::string TextOfFile(const std::string& bytes)
{
    const std::string_view b(bytes);
    if (!b.starts_with(Utf8ByteOrderMark) && !b.starts_with("\xFF\xFE") && !b.starts_with("\xFE\xFF") &&
        IsValidUtf8(b))
        return bytes;
    return TextFileBytesToUtf8(b);
}

// The number of a diameter field: the field is the diameter sign of the
// interface that wrote it ("Φ", "Ø", one character of any script) and the
// number, or the number alone; a field that starts with a digit, a sign or
// a point has no diameter sign to take off.
std::string_view DiameterNumber(std::string_view s)
{
    if (s.empty() || (s[0] >= '0' && s[0] <= '9') || s[0] == '+' || s[0] == '-' || s[0] == '.')
        return s;
    size_t n = 1;
    while (n < s.size() && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80)
        ++n;
    return Trim(s.substr(n));
}

// One structure of the file, checked.
double RoadEnd(const TRoad& road)
{
    const TRoadPI* last = road.iPI(-1);
    return last ? last->KKiloPos + last->AVDVA : 0.0;
}

[[noreturn]] void RefuseLine(size_t lineNo, const std::string& why)
{
    throw EVialtroError(TranslateText("Γραμμή") + " " + std::to_string(lineNo) + ": " + why);
}

}  // namespace

// ---- the list and its record ----

void TRoad::SaveTexnika(TStream& St) const
{
    StreamBeginRecord(St);
    StreamBeginRecord(St);
    TFieldWriter(St).Int32(static_cast<int32_t>(Texnika.size()));
    StreamEndRecord(St);
    for (const auto& t : Texnika)
        t->SaveToStream(St);
    StreamEndRecord(St);
}

void TRoad::LoadTexnika(TStream& St)
{
    TexnikaBasis.reset();  // the stored geometry was not computed here
    if (StreamReadRecord(St) < 0) {
        MarkBlockCorrupt(St);
        return;
    }
    int32_t count = 0;
    if (StreamReadRecord(St) >= 0) {
        TRecordReader r(St, RecordRemaining(St));
        r.Int32(count);
        StreamEndRecord(St);
    }
    // Each structure is a record of at least its packed size.
    const int64_t left = RecordRemaining(St);
    if (count < 0 || (left >= 0 && count > left / 4))
        count = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (RecordRemaining(St) == 0)
            break;
        std::unique_ptr<TOrzTexniko> t = MakeTexniko(*this, false);
        if (auto* kept = dynamic_cast<TRoadKeptTexniko*>(t.get())) {
            if (!kept->Load(St)) {
                MarkBlockCorrupt(St);
                break;
            }
        } else {
            t->LoadFromStream(St);
        }
        Texnika.push_back(std::move(t));
    }
    StreamEndRecord(St);
}

// ---- creation and look-ups ----

TOrzTexniko* TRoad::NewTexniko(bool AllocateID)
{
    std::unique_ptr<TOrzTexniko> t = MakeTexniko(*this, AllocateID);
    t->Calculator().SetName(TOrzTexniko::DefaultName(t->TexType()));
    Texnika.push_back(std::move(t));
    return Texnika.back().get();
}

TOrzTexniko* TRoad::TexnikoByID(int64_t ID) const
{
    for (const auto& t : Texnika)
        if (t->ID() == ID)
            return t.get();
    return nullptr;
}

TOrzTexniko* TRoad::NextTexnikoByKmPos(double CurKmPos) const
{
    TOrzTexniko* best = nullptr;
    for (const auto& t : Texnika)
        if (t->KmPos() > CurKmPos && (!best || t->KmPos() < best->KmPos()))
            best = t.get();
    return best;
}

TOrzTexniko* TRoad::PrevTexnikoByKmPos(double CurKmPos) const
{
    TOrzTexniko* best = nullptr;
    for (const auto& t : Texnika)
        if (t->KmPos() < CurKmPos && (!best || t->KmPos() > best->KmPos()))
            best = t.get();
    return best;
}

// ---- the slope bracket ----

void TRoad::ResetPranhForTexnika()
{
    for (int id : {121, -121})
        if (ParLineByID(id))
            CalcKatalipsiFromSec(id);
    UpdatePranhOnIntersections();
    ResetPranh();
}

void TRoad::FixPranhForTexnika()
{
    if (fSkipPranhCut || !ParLineByID(121) || !ParLineByID(-121))
        return;
    // A cut may not change the list; walk a copy of its members.
    std::vector<TOrzTexniko*> structures;
    for (const auto& t : Texnika)
        structures.push_back(t.get());
    for (TOrzTexniko* t : structures)
        if (t->CalcLevel() == 3)
            t->Calculator().CutParLines();
}

void TRoad::RecalcAllTexnika()
{
    if (!Calculated) {
        ShowMessageBox(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."), TMsgKind::Warning);
        return;
    }
    RecalcTexnikaInOrder(true);
}

void TRoad::RecalcTexnikaInOrder(bool Full)
{
    if (Texnika.empty()) {
        TexnikaBasis.reset();
        return;
    }
    if (const auto& batch = RoadServices().RecalcTexnika) {
        batch(*this, Full);
        return;
    }
    fSkipPranhCut = true;
    for (const auto& t : Texnika)
        t->Calculator().CalcTexnikoAuto();
    fSkipPranhCut = false;
    FixPranhForTexnika();
}

void TRoad::ClearTexnika()
{
    while (!Texnika.empty()) {
        const size_t before = Texnika.size();
        Texnika.back()->DeleteItem();
        if (Texnika.size() == before)  // a structure that does not leave by itself
            Texnika.pop_back();
    }
    FixPranhForTexnika();
}

// ---- slope segments of the junctions ----

void TRoad::UpdatePranhOnInterchanges()
{
    THoriz* plan = PlanOf(*this);
    if (!plan)
        return;
    for (const auto& ic : plan->InterChangeList) {
        if (ic->MainRoadId == RoadSetID)
            ic->UpdatePranhOnMain();
        else if (ic->DivergeRoadId == RoadSetID)
            ic->UpdatePranhOnSec();
    }
}

void TRoad::UpdatePranhOnIntersections()
{
    THoriz* plan = PlanOf(*this);
    if (!plan)
        return;
    for (const auto& is : plan->InterSectionList) {
        if (is->MainRoadId == RoadSetID)
            UpdatePranhOnMain(*is);
        else if (is->ConnectedRoad && (is->InRoadId == RoadSetID || is->OutRoadId == RoadSetID))
            UpdatePranhOnSec(*is, RoadSetID);
        else if (is->SecondaryRoadId == RoadSetID)
            UpdatePranhOnSec(*is, -1);
    }
}

TIntersection* TRoad::GetIntersectionOfHelper() const
{
    const THoriz* plan = PlanOf(*this);
    if (!plan)
        return nullptr;
    for (const auto& is : plan->InterSectionList)
        if (is->InRoadId == RoadSetID || is->OutRoadId == RoadSetID)
            return is.get();
    return nullptr;
}

// ---- repairs after loading ----

void TRoad::FixIntegrity()
{
    for (int end : {0, -1}) {
        TRoadPI* pi = iPI(end);
        if (pi && pi->KorType != 1) {
            pi->KorType = 1;
            pi->DefaultElements();
        }
    }
}

void TRoad::FixTexnikaIntegrity()
{
    const TRoadPI* last = iPI(-1);
    const double lastKm = last ? last->KKiloPos : 0.0;
    for (size_t i = Texnika.size(); i-- > 0;) {
        const double km = Texnika[i]->KmPos();
        if (km < 1e-6 || km > lastKm)
            Texnika.erase(Texnika.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// ---- the text file ----

void TRoad::ExportTexnikaToAscii(const std::string& FileName) const
{
    const std::string crlf = "\r\n";
    std::string text = "#" + TranslateText("Τεχνικά") + " - " + TranslateText("Δρόμος") + " " + Name() + crlf;
    text += "#";
    bool first = true;
    for (const char* title : {"Α/Α", "Χ.Θ.", "Τύπος", "Όνομα (Κιβωτοειδής)", "Όνομα (Σωληνωτός)",
                              "Διαστάσεις (κιβωτοειδής)", "Διαστάσεις (σωληνωτός)", "Μήκος επί του άξονα",
                              "Κλιση %", "Κεκλιμένο μήκος"}) {
        if (!first)
            text += ";";
        text += TranslateText(title);
        first = false;
    }
    text += crlf;
    // In order of station; structures at one station in list order.
    std::vector<const TOrzTexniko*> order;
    for (const auto& t : Texnika)
        order.push_back(t.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const TOrzTexniko* a, const TOrzTexniko* b) { return a->KmPos() < b->KmPos(); });
    const double start = StartKilometer();
    int n = 0;
    for (const TOrzTexniko* t : order) {
        const bool pipe = t->TexType() == 1;
        std::string line = std::to_string(++n) + ";" + ChainageText(t->KmPos() + start) + ";";
        line += TranslateText(pipe ? "Σωληνωτός" : "Κιβωτοειδής") + ";";
        line += (pipe ? std::string() : t->Name()) + ";" + (pipe ? t->Name() : std::string()) + ";";
        line += (pipe ? std::string() : Fixed3(t->Width()) + "x" + Fixed3(t->Height())) + ";";
        line += (pipe ? FinishText(TranslateText("Φ#Structure Diameter#")) + Fixed3(t->Diameter()) : std::string()) + ";";
        if (t->CalcLevel() == 3) {
            const TTexnikoPoint3 l = t->TopL(), r = t->TopR();
            const double plan = std::hypot(r.X - l.X, r.Y - l.Y);
            const double inclined = std::hypot(plan, r.Z - l.Z);
            line += Fixed3(plan) + ";" + Fixed3(t->Slope()) + "%;" + Fixed3(inclined);
        } else {
            line += TranslateText("Μη υπολογισμένο");
        }
        text += line + crlf;
    }
    // UTF-8 with its mark: the ANSI code page has no "Ø" of the English and
    // French diameter. The reader goes by the mark and still reads the
    // files in the ANSI code page that earlier versions wrote.
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    out.write(Utf8ByteOrderMark.data(), static_cast<std::streamsize>(Utf8ByteOrderMark.size()));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw EVialtroError(TranslateText("Αδύνατη η εγγραφή του αρχείου") + " " + FileName);
}

void TRoad::ImportTexnikaFromAscii(const std::string& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    if (!in)
        throw EVialtroError(TranslateText("Αδύνατο το άνοιγμα του αρχείου") + " " + FileName);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > MaxTexnikaFile)
        throw EVialtroError(TranslateText("Αδύνατο το άνοιγμα του αρχείου") + " " + FileName);
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    ImportTexnikaFromText(TextOfFile(bytes));
}

void TRoad::ImportTexnikaFromText(const std::string& Text)
{
    std::vector<std::string_view> lines;
    std::string_view rest(Text);
    while (!rest.empty()) {
        const size_t at = rest.find('\n');
        std::string_view line = rest.substr(0, at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (at == std::string_view::npos)
            break;
        rest.remove_prefix(at + 1);
    }
    // Two lines of headings, then one structure per line.
    const auto holdsNone = [] {
        throw EVialtroError(TranslateText("Το αρχείο δεν περιέχει τεχνικά: οι δύο πρώτες γραμμές του είναι "
                                          "επικεφαλίδες και ακολουθεί ένα τεχνικό σε κάθε γραμμή."));
    };
    if (lines.size() < 3)
        holdsNone();
    if (!Calculated)
        throw EVialtroError(TranslateText("Ο δρόμος δεν είναι υπολογισμένος."));
    // Every row is checked before any structure is made.
    // The type is the word of either kind in any language of the program, so
    // that a file written in one interface reads the same in another.
    const auto isKind = [](std::string_view word, const char* kind) {
        for (int i = 0; i < TranslationLanguageCount; ++i)
            if (TranslationLanguagePresent(i) && word == TranslateTextTo(kind, i))
                return true;
        return word == kind;
    };
    const double start = StartKilometer(), end = RoadEnd(*this);
    std::vector<TTexnikoDefinition> rows;
    for (size_t i = 2; i < lines.size(); ++i) {
        const size_t lineNo = i + 1;
        if (Trim(lines[i]).empty())
            continue;
        const std::vector<std::string_view> f = SplitFields(lines[i]);
        if (f.size() < 7)
            RefuseLine(lineNo, TranslateText("Λίγα πεδία"));
        TTexnikoDefinition row;
        row.Station = ParseLooseFloat(f[1]);
        if (row.Station == Undefined || !std::isfinite(row.Station) || row.Station < 0 || row.Station - start > end)
            RefuseLine(lineNo, TranslateText("Μη έγκυρη χιλιομετρική θέση"));
        const std::string_view type = Trim(f[2]);
        if (isKind(type, "Κιβωτοειδής"))
            row.Kind = 0;
        else if (isKind(type, "Σωληνωτός"))
            row.Kind = 1;
        else
            RefuseLine(lineNo, TranslateTextFmt("Άγνωστος τύπος τεχνικού \"%s\"", {std::string(type)}));
        if (row.Kind == 1) {
            row.Name = std::string(f[4]);
            // A pipe has a diameter: zero or less refuses the line.
            if (!ReadNumber(DiameterNumber(Trim(f[6])), row.Diameter) || !(row.Diameter > 0))
                RefuseLine(lineNo, TranslateText("Πρέπει να εισάγετε θετικό αριθμό."));
        } else {
            row.Name = std::string(f[3]);
            const std::string_view sizes = f[5];
            const size_t x = sizes.find('x');
            if (x == std::string_view::npos || !ReadNumber(sizes.substr(0, x), row.Width) ||
                !ReadNumber(sizes.substr(x + 1), row.Height) || row.Width <= 0 || row.Height < 0)
                RefuseLine(lineNo, TranslateText("Πρέπει να εισάγετε θετικό αριθμό."));
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        holdsNone();
    // Each structure is defined whole: made at its station as a default
    // box culvert first, it reported that culvert's errors.
    for (const TTexnikoDefinition& row : rows)
        NewTexniko()->Calculator().Define(row);
}

}  // namespace vialtro
