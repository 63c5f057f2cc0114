// Reading a road's vertices from a road polygon file: one row a vertex
// with its curve code, name, coordinates and curve values; comment lines
// start with '#' or "//".
#include "core/codepage.h"
#include "core/error.h"
#include "road/files/road_text_file.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/kor_element.h"
#include "geometry/transition_curve.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

namespace vialtro {

namespace {

// The largest polygon file read; a road has far fewer vertices.
constexpr size_t MaxPolyFileSize = 64 << 20;

struct TPolyRow {
    int32_t KorType = 0;
    std::string Name;
    double X = 0, Y = 0;
    std::array<double, 5> V{};
};

// The curve kind of a code; nothing for a text that is no code.
std::optional<int32_t> KindOfCode(std::string_view code)
{
    static constexpr std::pair<std::string_view, int32_t> kinds[] = {
        {"0", KorNone}, {"1", KorClassic}, {"2", KorCubic}, {"3", KorKanistr}, {"4", KorEgg},
        {"5", KorTwoClassic}, {"6", KorTwoArcs}, {"10", KorAuxiliary}};
    for (const auto& [text, kind] : kinds)
        if (code == text)
            return kind;
    return std::nullopt;
}

int ValueCount(int32_t kind)
{
    switch (kind) {
    case KorEgg:
    case KorTwoClassic:
    case KorTwoArcs: return 4;
    case KorKanistr: return 5;
    default: return 3;
    }
}

// The next field up to the separator, trimmed; rest moves past it.
std::string_view NextField(std::string_view& rest, char separator)
{
    const size_t at = rest.find(separator);
    const std::string_view field = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return TrimBlanks(field);
}

// Every row of the text, the whole text checked before a vertex is made.
std::vector<TPolyRow> ReadRows(std::string_view text, char separator, const std::string& FileName)
{
    if (text.substr(0, 3) == Utf8ByteOrderMark)
        RefuseRoadFileLine(FileName, 1, TranslateText("Το αρχείο δεν έχει την αναμενόμενη μορφή."));
    const auto RefuseLine = [&FileName](size_t lineNo, const std::string& field) {
        RefuseRoadFileNumber(FileName, lineNo, field);
    };
    std::vector<TPolyRow> rows;
    int32_t kind = KorClassic;
    std::array<double, 5> slots{};
    size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t at = text.find('\n');
        std::string_view line = text.substr(0, at);
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#' || line.substr(0, 2) == "//")
            continue;
        std::string_view rest = line;
        if (const auto k = KindOfCode(NextField(rest, separator)))
            kind = *k;
        const std::string_view name = NextField(rest, separator);
        const std::string_view xs = NextField(rest, separator);
        const std::string_view ys = NextField(rest, separator);
        if (xs.empty() || ys.empty())
            continue;
        TPolyRow row;
        row.KorType = kind;
        row.Name = AnsiToUtf8(name);
        if (!ReadExchangeNumber(xs, row.X))
            RefuseLine(lineNo, std::string(xs));
        if (!ReadExchangeNumber(ys, row.Y))
            RefuseLine(lineNo, std::string(ys));
        for (int k = 0; k < ValueCount(kind); ++k) {
            const std::string_view v = NextField(rest, separator);
            if (!v.empty() && !ReadExchangeNumber(v, slots[static_cast<size_t>(k)]))
                RefuseLine(lineNo, std::string(v));
        }
        row.V = slots;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The value of a transition or side arc that the edit type gives.
double* EditedTransitionValue(TTransitionFields& t, int editType)
{
    switch (editType) {
    case 0: return &t.A;
    case 1: return &t.L;
    case 2: return &t.e;
    default: return nullptr;
    }
}

}  // namespace

void TRoad::LoadFromASCIIPolyText(const std::string& Text, bool Csv, const std::string& FileName)
{
    const char separator = Csv ? CsvSeparator : ',';
    const std::vector<TPolyRow> rows = ReadRows(Text, separator, FileName);
    const TProject* project = Project();
    const TPrefs* prefs = project ? project->Prefs.get() : nullptr;
    const int klothEdit = prefs ? prefs->KlothEditType : 0;
    const int kanistrEdit = prefs ? prefs->KanistrEditType : 0;
    const int parabola = prefs ? prefs->DefaultParabolaType : 0;
    const auto* plan = dynamic_cast<const THoriz*>(Owner);
    const auto putKloth = [plan](TKorElement* e, double v) {
        if (plan && e)
            plan->PutToKloth(*e, v);
    };
    const auto putParabola = [&](TKorElement* e, double v, double r) {
        auto* t = dynamic_cast<TTransitionFields*>(e);
        double* value = t ? EditedTransitionValue(*t, klothEdit) : nullptr;
        if (!value)
            return;
        TTransitionFields c = *t;
        *EditedTransitionValue(c, klothEdit) = v;
        if (TransitionParams(r, c.A, c.L, c.e, klothEdit, parabola)) {
            t->A = c.A;
            t->L = c.L;
            t->e = c.e;
        } else {
            *value = v;
        }
    };
    const auto putSideArc = [kanistrEdit](TKorElement* e, double v) {
        auto* side = dynamic_cast<TCycleSideElement*>(e);
        if (!side)
            return;
        switch (kanistrEdit) {
        case 0: side->f = v; break;
        case 1: side->e = v; break;
        case 2: side->KA = v; break;
        default: break;
        }
    };
    const auto setR = [](TKorElement* e, double r) {
        if (auto* arc = dynamic_cast<TGeneralCycleElement*>(e))
            arc->R = r;
        else if (auto* t = dynamic_cast<TTransitionFields*>(e))
            t->R = r;
    };
    for (const TPolyRow& row : rows) {
        TRoadPI& pi = *NewPI();
        pi.KorType = row.KorType;
        pi.DefaultElements();
        pi.TopLabel = row.Name;
        pi.X = row.X;
        pi.Y = row.Y;
        const auto& v = row.V;
        switch (row.KorType) {
        case KorClassic: {
            setR(pi.Element(0), v[1]);
            putKloth(pi.Element(0), v[0]);
            auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1));
            auto* in = dynamic_cast<TTransitionFields*>(pi.Element(0));
            if (arc && in)
                arc->e1 = in->e;
            setR(pi.Element(1), v[1]);
            setR(pi.Element(2), v[1]);
            putKloth(pi.Element(2), v[2]);
            auto* out = dynamic_cast<TTransitionFields*>(pi.Element(2));
            if (arc && out)
                arc->e2 = out->e;
            break;
        }
        case KorCubic:
            putParabola(pi.Element(0), v[0], v[1]);
            setR(pi.Element(1), v[1]);
            putParabola(pi.Element(2), v[2], v[1]);
            break;
        case KorKanistr:
            putSideArc(pi.Element(0), v[0]);
            setR(pi.Element(0), v[1]);
            setR(pi.Element(1), v[2]);
            setR(pi.Element(2), v[3]);
            putSideArc(pi.Element(2), v[4]);
            break;
        case KorEgg:
        case KorTwoClassic:
        case KorTwoArcs:
            putKloth(pi.Element(0), v[0]);
            setR(pi.Element(1), v[1]);
            setR(pi.Element(3), v[2]);
            putKloth(pi.Element(4), v[3]);
            break;
        default: break;
        }
    }
}

void TRoad::LoadFromASCIIPoly(const std::string& FileName)
{
    const std::string text = ReadRoadTextFile(FileName, MaxPolyFileSize);
    // The version-3 export writes the same extension in its own layout.
    if (!IsCsvFile(FileName) && IsASCIIPolyV3Text(text))
        LoadFromASCIIPolyV3Text(text, FileName);
    else
        LoadFromASCIIPolyText(text, IsCsvFile(FileName), FileName);
}

}  // namespace vialtro
