#include "exchange/land_xml_import.h"

#include "core/beep.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "geometry/kor_element.h"
#include "document/project.h"
#include "document/project_models.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "road/alignment_elements.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_services.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/text_line_reader.h"
#include "updates/section_ground.h"

#include <pugixml.hpp>

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <queue>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

using pugi::xml_node;
using TPairs = std::vector<std::pair<double, double>>;

// ---- what the document holds, read and checked before anything is made ----

struct TLxPoint {
    double X = 0, Y = 0, Z = 0;
};

struct TLxSurface {
    std::string Name;
    bool Tin = false;
    std::vector<TLxPoint> Points;
    // Faces as positions in Points, in file order.
    std::vector<std::array<int32_t, 3>> Faces;
    // The faces marked invisible, which are not read.
    int64_t Invisible = 0;
};

// Whether a face is marked invisible: its attribute "i" true ("1" or
// "true", as XML writes a true value).
bool InvisibleFace(const xml_node& face)
{
    const std::string_view i = face.attribute("i").value();
    return i == "1" || i == "true";
}

// A vertex of a grade line: a plain PVI, one with a circular curve of the
// given radius, or one with a parabolic curve of the given length.
enum class TLxCurve { None, Circular, Parabolic };

struct TLxVertex {
    double X = 0, Y = 0;
    TLxCurve Curve = TLxCurve::None;
    double Radius = 0;
    double Length = 0;
    // An unsymmetric parabola's lengths before and after the vertex (their
    // sum is Length); 0 for a symmetric one.
    double LengthIn = 0, LengthOut = 0;
};

struct TLxProfileItem {
    bool Grade = true;  // a grade line; else a ground line
    bool HasName = false;
    std::string Name;
    std::vector<TLxVertex> Vertices;
    // A ground line's point lists in the file's order, each a stretch of
    // ground; the stations between two stretches have none.
    std::vector<TPairs> Lists;
};

struct TLxSectionSurface {
    std::string Name;
    TPairs Pairs;
};

struct TLxCrossSection {
    double Station = 0;
    std::string Name;
    std::vector<TLxSectionSurface> Surfaces;
};

struct TLxAlignment {
    std::string Name, Description;
    double StaStart = 0;
    bool HasCoordGeom = false;
    TAlignmentElements Elements;
    bool HasProfile = false;
    std::vector<TLxProfileItem> Profile;
    bool HasCrossSects = false;
    std::vector<TLxCrossSection> Sections;
};

// The units the file names, as factors to metres (lengths and heights)
// and to radians (angles).
struct TLxUnits {
    double Length = 1, Height = 1;
    // The file's own names of its units of length and height, empty when
    // it names none.
    std::string LengthName, HeightName;
    enum class TAngle { Radians, Grads, Degrees, DegreesMinutesSeconds } Angle = TAngle::Radians;
};

struct TLxDocument {
    TLxUnits Units;
    std::vector<TLxSurface> Surfaces;
    std::vector<TLxAlignment> Alignments;
};

struct TLxUnitName {
    const char* Name;
    double Factor;
};

// The units of length LandXML names, in metres; "feet" as some files write
// their elevations.
constexpr TLxUnitName LengthUnits[] = {
    {"meter", 1},       {"millimeter", 0.001}, {"centimeter", 0.01}, {"kilometer", 1000},
    {"foot", 0.3048},   {"feet", 0.3048},      {"USSurveyFoot", 1200.0 / 3937.0},
    {"inch", 0.0254},   {"mile", 1609.344},
};

// The units of area LandXML names. No area is read from the file, so they
// only have to be known.
constexpr const char* AreaUnits[] = {"squareMeter", "hectare",    "squareMillimeter", "squareCentimeter",
                                     "squareFoot",  "squareInch", "acre",             "squareMiles"};

constexpr const char* AngleUnits[] = {"radians", "grads", "decimal degrees", "decimal dd.mm.ss"};

// An angle of the file in radians.
double AngleInRadians(double value, TLxUnits::TAngle unit)
{
    constexpr double pi = 3.14159265358979323846;
    switch (unit) {
    case TLxUnits::TAngle::Radians: return value;
    case TLxUnits::TAngle::Grads: return value * pi / 200;
    case TLxUnits::TAngle::Degrees: return value * pi / 180;
    case TLxUnits::TAngle::DegreesMinutesSeconds: {
        // d.mmss: whole degrees, then two digits of minutes and the seconds.
        const double a = std::abs(value), d = std::floor(a), m = std::floor((a - d) * 100 + 1e-9);
        const double sec = ((a - d) * 100 - m) * 100;
        return std::copysign((d + m / 60 + sec / 3600) * pi / 180, value);
    }
    }
    return value;
}

// Every length, station and height of the document in metres, every angle
// in radians.
void ConvertUnits(TLxDocument& doc)
{
    const TLxUnits& u = doc.Units;
    const double l = u.Length, h = u.Height;
    const auto pairs = [&](TPairs& list) {
        for (auto& [x, y] : list) {
            x *= l;
            y *= h;
        }
    };
    for (TLxSurface& s : doc.Surfaces)
        for (TLxPoint& p : s.Points) {
            p.X *= l;
            p.Y *= l;
            p.Z *= h;
        }
    for (TLxAlignment& a : doc.Alignments) {
        a.StaStart *= l;
        for (const auto& e : a.Elements) {
            e->StartX *= l;
            e->StartY *= l;
            e->EndX *= l;
            e->EndY *= l;
            if (auto* c = dynamic_cast<TAlignmentCurve*>(e.get())) {
                c->Radius *= l;
                c->CenterX *= l;
                c->CenterY *= l;
            } else if (auto* sp = dynamic_cast<TAlignmentSpiral*>(e.get())) {
                for (double* v : {&sp->Length, &sp->RadiusEnd, &sp->RadiusStart, &sp->TotalY, &sp->TotalX,
                                  &sp->TanLong, &sp->TanShort, &sp->PIX, &sp->PIY})
                    *v *= l;
                sp->Theta = AngleInRadians(sp->Theta, u.Angle);
            }
        }
        for (TLxProfileItem& item : a.Profile) {
            for (TLxVertex& v : item.Vertices) {
                v.X *= l;
                v.Y *= h;
                v.Radius *= l;
                v.Length *= l;
                v.LengthIn *= l;
                v.LengthOut *= l;
            }
            for (TPairs& list : item.Lists)
                pairs(list);
        }
        for (TLxCrossSection& c : a.Sections) {
            c.Station *= l;
            for (TLxSectionSurface& surface : c.Surfaces)
                pairs(surface.Pairs);
        }
    }
}

// ---- reading ----

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string_view LocalName(const xml_node& node)
{
    std::string_view name = node.name();
    if (const size_t colon = name.rfind(':'); colon != std::string_view::npos)
        name.remove_prefix(colon + 1);
    return name;
}

bool IsLocal(const xml_node& node, std::string_view name)
{
    return node.type() == pugi::node_element && SameTextIgnoringCase(LocalName(node), name);
}

xml_node LocalChild(const xml_node& node, std::string_view name)
{
    for (xml_node c = node.first_child(); c; c = c.next_sibling())
        if (IsLocal(c, name))
            return c;
    return {};
}

// The values of an XML list: the pieces between runs of XML white space
// (blanks, tabs, line breaks), leading and trailing runs ignored.
void SplitAtXmlSpace(std::string_view s, std::vector<std::string_view>& out)
{
    out.clear();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        while (i < n && space(s[i]))
            ++i;
        const size_t start = i;
        while (i < n && !space(s[i]))
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
}

// Point ids to positions. Ids that are all plain decimal numbers of no
// great spread (as most files write them) index a table directly; any other
// set of ids goes through open addressing over a power-of-two table with
// linear probing, the keys the document's own zero-ended attribute texts.
class TIdIndex {
public:
    // Chooses the form from every id the surface holds.
    void Build(const std::vector<std::pair<const char*, int32_t>>& ids)
    {
        Dense = true;
        int64_t largest = -1;
        for (const auto& [text, at] : ids) {
            const int64_t n = Decimal(std::string_view(text));
            if (n < 0) {
                Dense = false;
                break;
            }
            largest = std::max(largest, n);
        }
        if (Dense && largest > 4 * static_cast<int64_t>(ids.size()) + 64)
            Dense = false;
        if (Dense) {
            Table.assign(static_cast<size_t>(largest + 1), -1);
            for (const auto& [text, at] : ids)
                Table[static_cast<size_t>(Decimal(std::string_view(text)))] = at;
            return;
        }
        size_t capacity = 16;
        while (capacity < 2 * ids.size())
            capacity *= 2;
        Slots.assign(capacity, TSlot{});
        Mask = capacity - 1;
        for (const auto& [text, at] : ids)
            Set(text, at);
    }
    // The position of the id; -1 when none.
    int32_t Find(std::string_view id) const
    {
        if (Dense) {
            const int64_t n = Decimal(id);
            return n >= 0 && static_cast<size_t>(n) < Table.size() ? Table[static_cast<size_t>(n)] : -1;
        }
        if (Slots.empty())
            return -1;
        const uint32_t h = Hash(id);
        for (size_t i = h & Mask;; i = (i + 1) & Mask) {
            const TSlot& s = Slots[i];
            if (!s.Text)
                return -1;
            if (s.Hash == h && std::memcmp(s.Text, id.data(), id.size()) == 0 && s.Text[id.size()] == 0)
                return s.Value;
        }
    }

private:
    struct TSlot {
        const char* Text = nullptr;
        uint32_t Hash = 0;
        int32_t Value = -1;
    };
    // The value of a plain decimal text (digits, no sign, no leading zero
    // but for "0" itself, below 2^31); -1 for any other text.
    static int64_t Decimal(std::string_view s)
    {
        if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0'))
            return -1;
        int64_t n = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return n < (int64_t{1} << 31) ? n : -1;
    }
    static uint32_t Hash(std::string_view s)
    {
        uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        uint64_t w = 0;
        std::memcpy(&w, s.data() + i, s.size() - i);
        h = (h ^ w) * 0x94D049BB133111EBull;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // A repeated id takes the later position.
    void Set(const char* text, int32_t value)
    {
        const std::string_view id(text);
        const uint32_t h = Hash(id);
        for (size_t i = h & Mask;; i = (i + 1) & Mask) {
            TSlot& s = Slots[i];
            if (!s.Text) {
                s = TSlot{text, h, value};
                return;
            }
            if (s.Hash == h && id == s.Text) {
                s.Value = value;
                return;
            }
        }
    }
    bool Dense = false;
    std::vector<int32_t> Table;
    std::vector<TSlot> Slots;
    size_t Mask = 0;
};

// The line of a place in the text: line feeds and lone carriage returns
// counted before it.
int64_t LineAt(std::string_view text, ptrdiff_t at)
{
    int64_t line = 1;
    const size_t end = at > 0 ? std::min(static_cast<size_t>(at), text.size()) : 0;
    for (size_t i = 0; i < end; ++i)
        line += text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    return line;
}

class TLxReader {
public:
    TLxReader(std::string_view text, const std::string& fileName, TLandXmlSummary& summary)
        : Text(text), FileName(fileName), Summary(summary)
    {
    }

    // An element not read: it and every element it holds are counted by
    // name. The walk keeps no stack of its own, so any depth is bounded by
    // the document.
    void Leave(const xml_node& top)
    {
        if (top.type() != pugi::node_element)
            return;
        xml_node n = top;
        for (;;) {
            if (n.type() == pugi::node_element)
                Summary.Leave(LocalName(n));
            if (xml_node c = n.first_child()) {
                n = c;
                continue;
            }
            while (n != top && !n.next_sibling())
                n = n.parent();
            if (n == top)
                return;
            n = n.next_sibling();
        }
    }
    // Every child element of node but those given.
    void LeaveOthers(const xml_node& node, std::initializer_list<xml_node> read)
    {
        for (xml_node c = node.first_child(); c; c = c.next_sibling())
            if (std::find(read.begin(), read.end(), c) == read.end())
                Leave(c);
    }

    [[noreturn]] void Fail(const xml_node& node, const std::string& what) const
    {
        const int64_t line = LineAt(Text, node ? node.offset_debug() : -1);
        throw ELandXmlError(
            TranslateTextFmt("Αρχείο LandXML %s, γραμμή %d: %s", {FileName, static_cast<long long>(line), what}));
    }

    double Number(const xml_node& node, std::string_view piece) const
    {
        if (const std::optional<double> v = ReadTextNumber(piece))
            return *v;
        Fail(node, TranslateTextFmt("Ο αριθμός \"%s\" δεν είναι έγκυρος.", {std::string(piece)}));
    }

    std::string RequiredAttribute(const xml_node& node, const char* name) const
    {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a)
            Fail(node, TranslateTextFmt("Λείπει η ιδιότητα \"%s\" του στοιχείου \"%s\".", {name, node.name()}));
        return a.value();
    }

    // 0 when absent, +infinity for "INF" in any case.
    double NumberAttribute(const xml_node& node, const char* name) const
    {
        const pugi::xml_attribute a = node.attribute(name);
        if (!a)
            return 0;
        const std::string_view v = a.value();
        if (SameTextIgnoringCase(v, "INF"))
            return std::numeric_limits<double>::infinity();
        return Number(node, v);
    }

    // An element's text: all of its character data, comments (and any
    // other markup inside it) left out, as XML reads it. Pieces and views of
    // it last until the next call.
    std::string_view WholeText(const xml_node& node)
    {
        xml_node first{};
        int runs = 0;
        for (xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                if (!runs++)
                    first = c;
            }
        if (runs <= 1)
            return first ? std::string_view(first.value()) : std::string_view();
        JoinedText.clear();
        for (xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                JoinedText += c.value();
        return JoinedText;
    }

    // The numbers of an element's text.
    void Numbers(const xml_node& node, std::vector<double>& out)
    {
        out.clear();
        SplitAtXmlSpace(WholeText(node), Pieces);
        out.reserve(Pieces.size());
        for (const std::string_view p : Pieces)
            out.push_back(Number(node, p));
    }

    // Consecutive pairs of the element's numbers; an odd last one dropped.
    TPairs Pairs(const xml_node& node)
    {
        Numbers(node, Values);
        TPairs pairs;
        pairs.reserve(Values.size() / 2);
        for (size_t i = 0; i + 1 < Values.size(); i += 2)
            pairs.emplace_back(Values[i], Values[i + 1]);
        return pairs;
    }

    // A plane point of a geometry element: the named child's text, northing
    // first. A missing child or fewer than two numbers is refused rather
    // than read past.
    void PlanePoint(const xml_node& element, const char* child, double& x, double& y)
    {
        const xml_node c = LocalChild(element, child);
        if (c)
            Numbers(c, Values);
        if (!c || Values.size() < 2)
            Fail(c ? c : element, TranslateTextFmt("Το στοιχείο \"%s\" δεν έχει συντεταγμένες \"%s\".",
                                                   {std::string(LocalName(element)), child}));
        y = Values[0];
        x = Values[1];
    }

    void ReadSurface(const xml_node& node, TLxSurface& s)
    {
        s.Name = RequiredAttribute(node, "name");
        const xml_node def = LocalChild(node, "Definition");
        if (!def)
            Fail(node, TranslateTextFmt("Η επιφάνεια \"%s\" δεν έχει ορισμό (Definition).", {s.Name}));
        LeaveOthers(node, {def});
        s.Tin = RequiredAttribute(def, "surfType") == "TIN";
        if (!s.Tin) {
            LeaveOthers(def, {});
            return;
        }
        const xml_node pnts = LocalChild(def, "Pnts"), faces = LocalChild(def, "Faces");
        LeaveOthers(def, {pnts, faces});
        size_t expected = 0;
        for (xml_node p = pnts.first_child(); p; p = p.next_sibling())
            ++expected;
        std::vector<std::pair<const char*, int32_t>> ids;
        ids.reserve(expected);
        s.Points.reserve(expected);
        for (xml_node p = pnts.first_child(); p; p = p.next_sibling()) {
            if (p.type() != pugi::node_element)
                continue;
            const pugi::xml_attribute id = p.attribute("id");
            if (!id)
                Fail(p, TranslateTextFmt("Λείπει η ιδιότητα \"%s\" του στοιχείου \"%s\".", {"id", p.name()}));
            SplitAtXmlSpace(WholeText(p), Pieces);
            if (Pieces.size() < 3) {
                Summary.Leave(LocalName(p));
                continue;
            }
            TLxPoint pt;
            pt.Y = Number(p, Pieces[0]);
            pt.X = Number(p, Pieces[1]);
            pt.Z = Number(p, Pieces[2]);
            const int32_t at = static_cast<int32_t>(s.Points.size());
            s.Points.push_back(pt);
            if (*id.value())
                ids.emplace_back(id.value(), at);
        }
        TIdIndex index;
        index.Build(ids);
        ids = {};
        for (xml_node f = faces.first_child(); f; f = f.next_sibling()) {
            if (f.type() != pugi::node_element)
                continue;
            if (InvisibleFace(f)) {
                ++s.Invisible;
                continue;
            }
            SplitAtXmlSpace(WholeText(f), Pieces);
            std::array<int32_t, 3> face{};
            bool found = Pieces.size() >= 3;
            for (size_t k = 0; k < 3 && found; ++k) {
                face[k] = index.Find(Pieces[k]);
                found = face[k] >= 0;
            }
            if (found)
                s.Faces.push_back(face);
            else
                Summary.Leave(LocalName(f));
        }
    }

    void ReadCoordGeom(const xml_node& geom, TLxAlignment& a)
    {
        for (xml_node e = geom.first_child(); e; e = e.next_sibling()) {
            if (e.type() != pugi::node_element)
                continue;
            if (IsLocal(e, "Line")) {
                auto line = std::make_unique<TAlignmentLine>();
                PlanePoint(e, "Start", line->StartX, line->StartY);
                PlanePoint(e, "End", line->EndX, line->EndY);
                a.Elements.push_back(std::move(line));
            } else if (IsLocal(e, "Curve")) {
                auto curve = std::make_unique<TAlignmentCurve>();
                PlanePoint(e, "Start", curve->StartX, curve->StartY);
                PlanePoint(e, "Center", curve->CenterX, curve->CenterY);
                PlanePoint(e, "End", curve->EndX, curve->EndY);
                curve->Ccw = SameTextIgnoringCase(RequiredAttribute(e, "rot"), "ccw");
                curve->Radius = e.attribute("radius")
                                    ? NumberAttribute(e, "radius")
                                    : std::hypot(curve->StartX - curve->CenterX, curve->StartY - curve->CenterY);
                a.Elements.push_back(std::move(curve));
            } else if (IsLocal(e, "Spiral")) {
                auto s = std::make_unique<TAlignmentSpiral>();
                PlanePoint(e, "Start", s->StartX, s->StartY);
                PlanePoint(e, "PI", s->PIX, s->PIY);
                PlanePoint(e, "End", s->EndX, s->EndY);
                s->Length = NumberAttribute(e, "length");
                s->RadiusEnd = NumberAttribute(e, "radiusEnd");
                s->RadiusStart = NumberAttribute(e, "radiusStart");
                s->Ccw = SameTextIgnoringCase(RequiredAttribute(e, "rot"), "ccw");
                const std::string type = RequiredAttribute(e, "spiType");
                if (type == "cubic")
                    s->SpiType = TSpiralType::stCubic;
                else if (type == "bloss")
                    s->SpiType = TSpiralType::stBloss;
                else
                    s->SpiType = TSpiralType::stClothoid;
                s->Theta = NumberAttribute(e, "theta");
                s->TotalY = NumberAttribute(e, "totalY");
                s->TotalX = NumberAttribute(e, "totalX");
                s->TanLong = NumberAttribute(e, "tanLong");
                s->TanShort = NumberAttribute(e, "tanShort");
                a.Elements.push_back(std::move(s));
            } else if (IsLocal(e, "IrregularLine")) {
                std::vector<std::pair<double, double>> points;  // (x, y)
                if (const xml_node start = LocalChild(e, "Start")) {
                    Numbers(start, Values);
                    if (Values.size() >= 2)
                        points.emplace_back(Values[1], Values[0]);
                }
                if (const xml_node list = LocalChild(e, "PntList"))
                    for (const auto& [y, x] : Pairs(list))
                        points.emplace_back(x, y);
                if (const xml_node end = LocalChild(e, "End")) {
                    Numbers(end, Values);
                    if (Values.size() >= 2)
                        points.emplace_back(Values[1], Values[0]);
                }
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    auto line = std::make_unique<TAlignmentLine>();
                    line->StartX = points[i].first;
                    line->StartY = points[i].second;
                    line->EndX = points[i + 1].first;
                    line->EndY = points[i + 1].second;
                    a.Elements.push_back(std::move(line));
                }
            } else {
                Leave(e);
            }
        }
    }

    void ReadProfile(const xml_node& profile, TLxAlignment& a)
    {
        for (xml_node c = profile.first_child(); c; c = c.next_sibling()) {
            if (IsLocal(c, "ProfAlign")) {
                TLxProfileItem item;
                item.Grade = true;
                if (const pugi::xml_attribute n = c.attribute("name")) {
                    item.HasName = true;
                    item.Name = n.value();
                }
                for (xml_node v = c.first_child(); v; v = v.next_sibling()) {
                    TLxVertex vertex;
                    if (IsLocal(v, "PVI")) {
                        vertex.Curve = TLxCurve::None;
                    } else if (IsLocal(v, "CircCurve")) {
                        // A crest's radius is often written negative: the
                        // curve's sense follows from the grades, its size
                        // is the magnitude. An infinite radius is no curve.
                        const double r = std::abs(NumberAttribute(v, "radius"));
                        vertex.Curve = std::isfinite(r) ? TLxCurve::Circular : TLxCurve::None;
                        vertex.Radius = std::isfinite(r) ? r : 0;
                    } else if (IsLocal(v, "ParaCurve")) {
                        vertex.Curve = TLxCurve::Parabolic;
                        vertex.Length = NumberAttribute(v, "length");
                    } else if (IsLocal(v, "UnsymParaCurve")) {
                        vertex.Curve = TLxCurve::Parabolic;
                        vertex.LengthIn = NumberAttribute(v, "lengthIn");
                        vertex.LengthOut = NumberAttribute(v, "lengthOut");
                        vertex.Length = vertex.LengthIn + vertex.LengthOut;
                    } else {
                        Leave(v);
                        continue;
                    }
                    Numbers(v, Values);
                    if (Values.size() < 2) {
                        Leave(v);
                        continue;
                    }
                    vertex.X = Values[0];
                    vertex.Y = Values[1];
                    item.Vertices.push_back(vertex);
                }
                a.Profile.push_back(std::move(item));
            } else if (IsLocal(c, "ProfSurf")) {
                // Every point list of the line, each a stretch of it.
                TLxProfileItem item;
                item.Grade = false;
                for (xml_node list = c.first_child(); list; list = list.next_sibling()) {
                    if (IsLocal(list, "PntList2D"))
                        item.Lists.push_back(Pairs(list));
                    else
                        Leave(list);
                }
                if (item.Lists.empty()) {
                    Leave(c);
                    continue;
                }
                if (const pugi::xml_attribute n = c.attribute("name")) {
                    item.HasName = true;
                    item.Name = n.value();
                }
                a.Profile.push_back(std::move(item));
            } else {
                Leave(c);
            }
        }
    }

    void ReadCrossSects(const xml_node& sects, TLxAlignment& a)
    {
        for (xml_node c = sects.first_child(); c; c = c.next_sibling()) {
            if (!IsLocal(c, "CrossSect")) {
                Leave(c);
                continue;
            }
            TLxCrossSection section;
            section.Station = NumberAttribute(c, "sta");
            section.Name = RequiredAttribute(c, "name");
            for (xml_node s = c.first_child(); s; s = s.next_sibling()) {
                if (!IsLocal(s, "CrossSectSurf")) {
                    Leave(s);
                    continue;
                }
                TLxSectionSurface surface;
                surface.Name = RequiredAttribute(s, "name");
                if (const xml_node list = LocalChild(s, "PntList2D"))
                    surface.Pairs = Pairs(list);
                section.Surfaces.push_back(std::move(surface));
            }
            a.Sections.push_back(std::move(section));
        }
    }

    void ReadAlignment(const xml_node& node, TLxAlignment& a)
    {
        a.Name = node.attribute("name").value();
        a.Description = node.attribute("desc").value();
        if (const pugi::xml_attribute s = node.attribute("staStart"))
            a.StaStart = Number(node, s.value());
        const xml_node geom = LocalChild(node, "CoordGeom");
        const xml_node profile = LocalChild(node, "Profile");
        const xml_node sects = LocalChild(node, "CrossSects");
        LeaveOthers(node, {geom, profile, sects});
        if (geom) {
            a.HasCoordGeom = true;
            ReadCoordGeom(geom, a);
        }
        if (profile) {
            a.HasProfile = true;
            ReadProfile(profile, a);
        }
        if (sects) {
            a.HasCrossSects = true;
            ReadCrossSects(sects, a);
        }
    }

    // The unit an attribute names, of those known; the file is refused for
    // any other. Absent, the first of the known ones.
    template <typename TName>
    size_t UnitAttribute(const xml_node& node, const char* attribute, const TName* known, size_t count) const
    {
        const auto nameOf = [](const TName& n) -> const char* {
            if constexpr (std::is_same_v<TName, TLxUnitName>)
                return n.Name;
            else
                return n;
        };
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return 0;
        for (size_t i = 0; i < count; ++i)
            if (SameTextIgnoringCase(a.value(), nameOf(known[i])))
                return i;
        std::string names;
        for (size_t i = 0; i < count; ++i)
            names += (i ? ", " : "") + std::string(nameOf(known[i]));
        Fail(node, TranslateTextFmt("Η μονάδα \"%s\" της ιδιότητας \"%s\" δεν είναι γνωστή· γνωστές είναι οι %s.",
                                    {a.value(), attribute, names}));
    }

    // The units of the file: those of its Metric or Imperial element.
    void ReadUnits(const xml_node& units, TLxUnits& out)
    {
        xml_node system{};
        for (xml_node c = units.first_child(); c; c = c.next_sibling())
            if (!system && (IsLocal(c, "Metric") || IsLocal(c, "Imperial")))
                system = c;
            else
                Leave(c);
        if (!system) {
            Summary.Leave(LocalName(units));
            return;
        }
        RequiredAttribute(system, "linearUnit");
        const TLxUnitName& length = LengthUnits[UnitAttribute(system, "linearUnit", LengthUnits, std::size(LengthUnits))];
        out.Length = length.Factor;
        out.LengthName = system.attribute("linearUnit").value();
        out.Height = out.Length;
        out.HeightName = out.LengthName;
        if (system.attribute("elevationUnit")) {
            out.Height = LengthUnits[UnitAttribute(system, "elevationUnit", LengthUnits, std::size(LengthUnits))].Factor;
            out.HeightName = system.attribute("elevationUnit").value();
        }
        UnitAttribute(system, "areaUnit", AreaUnits, std::size(AreaUnits));
        out.Angle = static_cast<TLxUnits::TAngle>(UnitAttribute(system, "angularUnit", AngleUnits, std::size(AngleUnits)));
    }

    void Read(const pugi::xml_document& doc, TLxDocument& out)
    {
        const xml_node root = doc.document_element();
        const xml_node units = LocalChild(root, "Units");
        const xml_node surfaces = LocalChild(root, "Surfaces");
        const xml_node alignments = LocalChild(root, "Alignments");
        LeaveOthers(root, {units, surfaces, alignments});
        if (units)
            ReadUnits(units, out.Units);
        for (xml_node s = surfaces.first_child(); s; s = s.next_sibling()) {
            if (!IsLocal(s, "Surface")) {
                Leave(s);
                continue;
            }
            out.Surfaces.emplace_back();
            ReadSurface(s, out.Surfaces.back());
        }
        // The alignments from the first one on; what stands before it is
        // not read.
        const xml_node first = LocalChild(alignments, "Alignment");
        bool reading = false;
        for (xml_node a = alignments.first_child(); a; a = a.next_sibling()) {
            reading = reading || a == first;
            if (!reading || !IsLocal(a, "Alignment")) {
                Leave(a);
                continue;
            }
            out.Alignments.emplace_back();
            ReadAlignment(a, out.Alignments.back());
        }
    }

private:
    std::string_view Text;
    const std::string& FileName;
    TLandXmlSummary& Summary;
    std::vector<std::string_view> Pieces;
    std::vector<double> Values;
    std::string JoinedText;
};

// ---- placing what was read into the project ----

void Message(TProject& project, const std::string& text)
{
    if (RoadServices().ActiveFormMessage)
        RoadServices().ActiveFormMessage(project, text);
}

void PlaceSurface(TLandXmlImport& self, TTerrainSet& terrains, const TLxSurface& s, TLandXmlSummary& summary)
{
    TTerrain* target = terrains.CurrentTerrain;
    if (!target || !target->PointList.empty())
        target = terrains.NewTerrain();
    if (!terrains.CurrentTerrain)
        terrains.CurrentTerrain = target;
    self.NewTerrain = target;
    target->Name = s.Name;
    summary.Terrains.push_back(
        {target, s.Name, static_cast<int64_t>(s.Points.size()), static_cast<int64_t>(s.Faces.size()), s.Invisible});
    if (!s.Tin)
        return;
    const int32_t base = static_cast<int32_t>(target->PointList.size());
    target->PointList.reserve(target->PointList.size() + s.Points.size());
    for (const TLxPoint& p : s.Points) {
        TTerrainPoint& point = target->NewPoint();
        point.FX = p.X;
        point.FY = p.Y;
        point.FZ = p.Z;
    }
    target->TriangleList.reserve(target->TriangleList.size() + s.Faces.size());
    for (const auto& f : s.Faces)
        target->NewTriangle().Points = {base + f[0], base + f[1], base + f[2]};
    target->SetVertexOrder();
    target->LinkTriangles();
    target->LinkPointsToTriangles();
    target->InvalidateStreams();
    target->Change();
}

// The radius of the circular curve that stands for the parabolic curve of
// vertex k: the one of the same length between the same grades, L / |g2 -
// g1| (the parabola's own radius at its vertex), so that its tangent
// length R |g2 - g1| / 2 is half the parabola's. 0, no curve, at an end,
// between equal grades or for a length that is no positive number.
double ParabolaRadius(const std::vector<TLxVertex>& vertices, size_t k)
{
    const TLxVertex& v = vertices[k];
    if (k == 0 || k + 1 >= vertices.size() || !(v.Length > 0) || !std::isfinite(v.Length))
        return 0;
    const TLxVertex& p = vertices[k - 1];
    const TLxVertex& n = vertices[k + 1];
    if (!(v.X > p.X) || !(n.X > v.X))
        return 0;
    const double change = std::abs((n.Y - v.Y) / (n.X - v.X) - (v.Y - p.Y) / (v.X - p.X));
    const double r = v.Length / change;
    return change > 0 && std::isfinite(r) ? r : 0;
}

// The file's unsymmetric parabola at vertex k of the grade line (station X,
// from the file): the tangents outside it, and inside the two parabolas of
// lengths l1 and l2 that meet e = l1 l2 (g2 - g1) / (2 (l1 + l2)) above the
// vertex.
double UnsymmetricParabola(const std::vector<TLxVertex>& vertices, size_t k, double X)
{
    const TLxVertex& v = vertices[k];
    const TLxVertex& p = vertices[k - 1];
    const TLxVertex& n = vertices[k + 1];
    const double g1 = (v.Y - p.Y) / (v.X - p.X), g2 = (n.Y - v.Y) / (n.X - v.X);
    const double l1 = v.LengthIn, l2 = v.LengthOut, e = l1 * l2 * (g2 - g1) / (2 * (l1 + l2));
    if (X <= v.X - l1 || X >= v.X + l2)
        return v.Y + (X < v.X ? g1 : g2) * (X - v.X);
    if (X <= v.X) {
        const double x = X - (v.X - l1);
        return v.Y - g1 * l1 + g1 * x + e * x * x / (l1 * l1);
    }
    const double x = v.X + l2 - X;
    return v.Y + g2 * l2 - g2 * x + e * x * x / (l2 * l2);
}

// The largest vertical difference between the placed grade line and the
// file's unsymmetric parabola of vertex k, over both curves' spans, in
// steps of 0.1 m (at most a thousand steps a curve, however long).
double UnsymmetricDifference(TPolyLine& line, const std::vector<TLxVertex>& vertices, size_t k, double S0)
{
    const TLxVertex& v = vertices[k];
    const double half = v.Length / 2, from = v.X - std::max(v.LengthIn, half), to = v.X + std::max(v.LengthOut, half);
    const int steps = static_cast<int>(std::min(1000.0, std::ceil((to - from) / 0.1)));
    double largest = 0;
    for (int i = 0; i <= steps; ++i) {
        const double x = from + (to - from) * i / std::max(steps, 1);
        double y = 0;
        if (line.Curve.YatX(x - S0, y) >= 0)
            largest = std::max(largest, std::abs(y - UnsymmetricParabola(vertices, k, x)));
    }
    return largest;
}

// The profile's stations that a ground line does not reach, as a text:
// "from chainage A to chainage B (stations: n)".
std::string StationsOutside(const TLse& lse, int32_t from, int32_t to)
{
    const double s0 = lse.StartKilometer();
    return TranslateTextFmt("από τη Χ.Θ. %s έως τη Χ.Θ. %s (θέσεις: %d)",
                            {ChainageText(lse.Sections[from]->x + s0), ChainageText(lse.Sections[to]->x + s0),
                             static_cast<long long>(to - from + 1)});
}

// A ground line's points stand at their own stations: every station of
// the profile takes the line's height there, interpolated linearly between
// the two points about it in the stretch (point list) that holds it, the
// first such in the file's order (a station within 0.0005 of a stretch's
// end takes the end's). Stations before the first point, after the last or
// between two stretches have no ground, and the summary says which; a line
// that reaches no station is not placed.
void PlaceGroundLine(TLse& lse, const TLxAlignment& a, const TLxProfileItem& item,
                     TLandXmlSummary& summary)
{
    constexpr double Near = 0.0005;
    const double s0 = lse.StartKilometer();
    // Each stretch's points along the road (station less the start's), in
    // station order; points at one station keep the file's order.
    std::vector<TPairs> stretches;
    for (const TPairs& list : item.Lists) {
        if (list.empty())
            continue;
        TPairs& points = stretches.emplace_back();
        points.reserve(list.size());
        for (const auto& [station, elevation] : list)
            points.emplace_back(station - s0, elevation);
        std::stable_sort(points.begin(), points.end(),
                         [](const auto& p, const auto& q) { return p.first < q.first; });
    }
    const std::string name = item.HasName ? item.Name : std::string();
    if (stretches.empty()) {
        summary.Leave("ProfSurf");
        return;
    }
    double first = stretches.front().front().first, last = stretches.front().back().first;
    for (const TPairs& points : stretches) {
        first = std::min(first, points.front().first);
        last = std::max(last, points.back().first);
    }
    const int32_t n = lse.SectionsCount();
    // The stretch that holds each station, -1 for none: over the stations in
    // their (ascending) order, the stretches begun so far wait by their
    // order in the file, the first not yet ended answering.
    std::vector<int32_t> holder(static_cast<size_t>(std::max(n, 0)), -1);
    std::vector<int32_t> byStart(stretches.size());
    for (size_t k = 0; k < stretches.size(); ++k)
        byStart[k] = static_cast<int32_t>(k);
    std::stable_sort(byStart.begin(), byStart.end(), [&](int32_t p, int32_t q) {
        return stretches[static_cast<size_t>(p)].front().first < stretches[static_cast<size_t>(q)].front().first;
    });
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> begun;
    size_t next = 0;
    bool any = false;
    for (int32_t j = 0; j < n; ++j) {
        const double x = lse.Sections[j]->x;
        while (next < byStart.size() && stretches[static_cast<size_t>(byStart[next])].front().first - Near <= x)
            begun.push(byStart[next++]);
        while (!begun.empty() && stretches[static_cast<size_t>(begun.top())].back().first + Near < x)
            begun.pop();
        if (!begun.empty()) {
            holder[static_cast<size_t>(j)] = begun.top();
            any = true;
        }
    }
    if (!any) {
        summary.GroundLineNotes.push_back(
            TranslateTextFmt("Η γραμμή εδάφους \"%s\" του δρόμου %s (Χ.Θ. %s έως %s) δεν φτάνει σε καμία θέση της "
                             "μηκοτομής (Χ.Θ. %s έως %s)· δεν εισήχθη.",
                             {name, a.Name, ChainageText(first + s0), ChainageText(last + s0),
                              n > 0 ? ChainageText(lse.Sections[0]->x + s0) : std::string("-"),
                              n > 0 ? ChainageText(lse.Sections[n - 1]->x + s0) : std::string("-")}));
        summary.Leave("ProfSurf");
        return;
    }
    // Each station's height on the file's line, where a stretch holds it.
    std::vector<double> heights(static_cast<size_t>(n), 0);
    for (int32_t j = 0; j < n; ++j) {
        const int32_t k = holder[static_cast<size_t>(j)];
        if (k < 0)
            continue;
        const TPairs& points = stretches[static_cast<size_t>(k)];
        const double x = std::clamp(lse.Sections[j]->x, points.front().first, points.back().first);
        // The first point past x and the one before it.
        const auto after = std::upper_bound(points.begin(), points.end(), x,
                                            [](double v, const auto& p) { return v < p.first; });
        double y = 0;
        if (after == points.begin())
            y = after->second;
        else if (after == points.end())
            y = points.back().second;
        else {
            const auto& [x0, y0] = *(after - 1);
            const auto& [x1, y1] = *after;
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
        heights[static_cast<size_t>(j)] = y;
    }
    TMhkoLine* line = lse.Fys();
    int32_t fromTerrain = 0;
    if (line)
        for (int64_t i = 0; i < line->Points.Count(); ++i)
            fromTerrain += line->Points[i]->Valid ? 1 : 0;
    // The current line the terrain gave where it reaches: the file's line
    // gives it its heights where the terrain has none, and is placed
    // beside it as well, as the file has it.
    if (line && fromTerrain > 0 && fromTerrain < n && line->Points.Count() == n) {
        int32_t fromFile = 0;
        for (int32_t j = 0; j < n; ++j) {
            TMhkoPoint& point = *line->Points[j];
            if (point.Valid || holder[static_cast<size_t>(j)] < 0)
                continue;
            point.y = heights[static_cast<size_t>(j)];
            point.Valid = true;
            ++fromFile;
        }
        if (fromFile > 0)
            line->ReCalcLimits();
        summary.GroundLineNotes.push_back(TranslateTextFmt(
            "Η τρέχουσα γραμμή εδάφους \"%s\" του δρόμου %s: υψόμετρα από το έδαφος σε %d θέσεις, από τη γραμμή "
            "εδάφους \"%s\" του αρχείου σε %d θέσεις, χωρίς έδαφος %d θέσεις.",
            {line->Props.Name, a.Name, static_cast<long long>(fromTerrain), name, static_cast<long long>(fromFile),
             static_cast<long long>(n - fromTerrain - fromFile)}));
        line = nullptr;
    }
    bool reuse = line != nullptr;
    if (line)
        for (int64_t i = 0; i < line->Points.Count() && reuse; ++i)
            reuse = !line->Points[i]->Valid;
    if (reuse)
        line->Points.Clear();
    else
        line = lse.NewMLine();
    if (item.HasName)
        line->Props.Name = item.Name;
    double previous = 0;
    for (int32_t j = 0; j < n; ++j) {
        // A station without ground holds the last height before it (none
        // before the first point), as the lines the plan fills do.
        if (holder[static_cast<size_t>(j)] < 0) {
            line->Addpoint(-1, previous, false);
            continue;
        }
        previous = heights[static_cast<size_t>(j)];
        line->Addpoint(-1, previous, true);
    }
    line->ReCalcLimits();
    ++summary.GroundLines;
    // The runs of stations without ground, in order.
    std::string outside;
    for (int32_t j = 0; j < n;) {
        if (holder[static_cast<size_t>(j)] >= 0) {
            ++j;
            continue;
        }
        int32_t to = j;
        while (to + 1 < n && holder[static_cast<size_t>(to + 1)] < 0)
            ++to;
        outside += (outside.empty() ? "" : ", ") + StationsOutside(lse, j, to);
        j = to + 1;
    }
    if (outside.empty())
        return;
    summary.GroundLineNotes.push_back(
        TranslateTextFmt("Η γραμμή εδάφους \"%s\" του δρόμου %s έχει σημεία από τη Χ.Θ. %s έως τη Χ.Θ. %s.",
                         {name, a.Name, ChainageText(first + s0), ChainageText(last + s0)}));
    summary.GroundLineNotes.push_back(TranslateTextFmt("Θέσεις της μηκοτομής χωρίς έδαφος: %s.", {outside}));
}

void PlaceProfile(TProject& project, TLse& lse, const TLxAlignment& a, TLandXmlSummary& summary)
{
    const double s0 = lse.StartKilometer();
    for (const TLxProfileItem& item : a.Profile) {
        if (item.Grade) {
            TPolyLine* line = lse.NewPLine();
            if (item.HasName) {
                line->KoryfesProps.Name = item.Name;
                line->CurveProps.Name = item.Name;
            }
            for (size_t k = 0; k < item.Vertices.size(); ++k) {
                const TLxVertex& v = item.Vertices[k];
                TLsePolyPI* pi = line->Addpoint(-1, v.X - s0, v.Y);
                if (!pi)
                    continue;
                if (v.Curve == TLxCurve::Circular) {
                    pi->_ArcRadius = v.Radius;
                } else if (v.Curve == TLxCurve::Parabolic) {
                    pi->_ArcRadius = ParabolaRadius(item.Vertices, k);
                    ++summary.ParabolicCurves;
                } else {
                    pi->SetRadius(0);
                }
            }
            if (line->PIList.Count() > 0) {
                line->CalcAllPIs();
                ++summary.GradeLines;
                // A curve too long for its tangents takes the largest radius
                // that fits, as in the profile's editor: left as it came,
                // the stations it overruns had no grade elevation.
                const std::string lineName = line->KoryfesProps.Name;
                for (const std::string& said : line->FitCurves(1, static_cast<int>(line->PIList.Count()) - 2))
                    summary.FittedCurves.push_back(
                        TranslateTextFmt("Η πολυγωνική \"%s\" του δρόμου %s: %s", {lineName, a.Name, said}));
                // A vertex of the profile holds one curve symmetric about
                // it: an unsymmetric parabola stands as the curve of its
                // whole length, and the summary says how far that lies from
                // the file's.
                for (size_t k = 1; k + 1 < item.Vertices.size(); ++k) {
                    const TLxVertex& v = item.Vertices[k];
                    if (v.Curve != TLxCurve::Parabolic || !(v.LengthIn > 0) || !(v.LengthOut > 0) ||
                        v.LengthIn == v.LengthOut || ParabolaRadius(item.Vertices, k) <= 0)
                        continue;
                    summary.UnsymmetricCurves.push_back({item.Name, v.X, v.LengthIn, v.LengthOut,
                                                         ParabolaRadius(item.Vertices, k),
                                                         UnsymmetricDifference(*line, item.Vertices, k, s0)});
                }
            }
            continue;
        }
        PlaceGroundLine(lse, a, item, summary);
    }
    lse.FixPLines();
    lse.FixMLines();
}

void PlaceSections(TProject& project, TSec& sec, const TLxAlignment& a, TLandXmlSummary& summary)
{
    sec.ClearDiatomesFromMem();
    std::unordered_map<std::string, int32_t> numbers;
    for (const TLxCrossSection& cs : a.Sections) {
        TDiatomh* d = nullptr;
        // The file's stations run from the alignment's start station, as the
        // road set's chainages do.
        if (!sec.NewDiatByKmPos(cs.Name, cs.Station, DiaMode::dmIndexed, d) || !d) {
            summary.Leave("CrossSect");
            continue;
        }
        ++summary.Sections;
        // The file's section, which the plan's ground update would resample
        // or drop.
        d->HandEdited = true;
        for (const TLxSectionSurface& s : cs.Surfaces) {
            const auto [it, added] = numbers.try_emplace(s.Name, static_cast<int32_t>(numbers.size()) + 1);
            TCurve* curve = d->NewCurveByEKS(16, 0, 0);
            if (!curve)
                continue;
            curve->aa = it->second;
            project.AddStringAttribute(curve, "Name", s.Name);
            for (const auto& [offset, elevation] : s.Pairs)
                curve->NewPoint(-1, 1, offset, elevation, 0);
        }
    }
    if (sec.SecIndex.Count() > 0) {
        if (TDiatomh* first = sec.GetCSectionByIndex(0)) {
            sec.DiatomhId = first->id();
            sec.ReloadDiatomh();
        }
    }
}

// The sections the plan made where the terrain does not reach have no
// ground: each takes the profile's ground height at its station, which the
// file's ground line gave, level across its zone.
void GroundWhereTheTerrainEnds(TProject& project, int32_t id, TLandXmlSummary& summary)
{
    auto* sec = dynamic_cast<TSec*>(project.SecByRoadSetId(id, false));
    const TRoad* road = project.Horiz ? dynamic_cast<const TRoad*>(project.Horiz->RoadByRoadSetId(id)) : nullptr;
    if (!sec || !road)
        return;
    int32_t level = 0;
    std::string name;
    for (const auto& place : road->DiaPlaceList) {
        const int32_t at = sec->SecIndex.KmAAExist(place->KiloPos, StationTolerance);
        TDiatomh* d = at >= 0 ? sec->GetCSectionByIndex(at) : nullptr;
        TCurve* ground = d ? d->Fys() : nullptr;
        if (!ground || ground->Count() > 0 || !LevelGroundFromProfile(*place, *ground, &name))
            continue;
        d->NeedSave = true;
        ++level;
    }
    if (level > 0)
        summary.GroundLineNotes.push_back(LevelGroundText(level, name));
}

void PlaceAlignment(TProject& project, const TLxAlignment& a, TLandXmlSummary& summary)
{
    int32_t id = -1;
    if (!a.Elements.empty())
        id = BuildRoadFromAlignmentElements(project, a.Elements, a.Name, a.Description, a.StaStart);
    else if (a.HasCoordGeom)
        Message(project, TranslateTextFmt("Δεν βρέθηκε χαράξη για τον δρόμο %s.", {a.Name}));
    if (id < 0) {
        SystemBeep();
        summary.Leave("Alignment");
        return;
    }
    ++summary.Roads;
    if (a.HasProfile)
        if (auto* lse = dynamic_cast<TLse*>(project.LseByRoadSetId(id))) {
            PlaceProfile(project, *lse, a, summary);
            GroundWhereTheTerrainEnds(project, id, summary);
        }
    if (a.HasCrossSects)
        if (auto* sec = dynamic_cast<TSec*>(project.SecByRoadSetId(id, false)))
            PlaceSections(project, *sec, a, summary);
}

}  // namespace

void TLandXmlSummary::Leave(std::string_view name, int64_t count)
{
    if (const auto it = Left.find(std::string(name)); it != Left.end())
        it->second += count;
    else if (Left.size() < MaxLeftNames)
        Left.emplace(std::string(name), count);
    else
        OtherLeft += count;
}

std::vector<std::string> TLandXmlSummary::Lines(const std::string& FileName) const
{
    const auto n = [](int64_t v) { return static_cast<long long>(v); };
    std::vector<std::string> lines;
    lines.push_back(TranslateTextFmt("Εισαγωγή LandXML από το %s: δρόμοι %d, πολυγωνικές %d, γραμμές εδάφους %d, "
                                     "διατομές %d.",
                                     {FileName, n(Roads), n(GradeLines), n(GroundLines), n(Sections)}));
    if (!LengthUnit.empty())
        lines.push_back(TranslateTextFmt("Μήκη του αρχείου σε %s και υψόμετρα σε %s: μετατράπηκαν σε μέτρα.",
                                         {LengthUnit, HeightUnit}));
    for (const TTerrainCount& t : Terrains) {
        lines.push_back(TranslateTextFmt("Έδαφος \"%s\": σημεία %d, τρίγωνα %d.", {t.Name, n(t.Points), n(t.Triangles)}));
        if (t.Invisible > 0)
            lines.push_back(TranslateTextFmt(
                "Έδαφος \"%s\": τρίγωνα σημειωμένα αόρατα στο αρχείο, που δεν εισήχθησαν: %d.", {t.Name, n(t.Invisible)}));
    }
    lines.insert(lines.end(), GroundLineNotes.begin(), GroundLineNotes.end());
    lines.insert(lines.end(), FittedCurves.begin(), FittedCurves.end());
    if (ParabolicCurves > 0)
        lines.push_back(TranslateTextFmt("Παραβολικές κατακόρυφες καμπύλες που έγιναν κυκλικές ίδιου μήκους: %d.",
                                         {n(ParabolicCurves)}));
    for (const TUnsymmetricCurve& c : UnsymmetricCurves)
        lines.push_back(TranslateTextFmt("Μη συμμετρική παραβολή της πολυγωνικής \"%s\" στη Χ.Θ. %s (μήκη %s και %s m): "
                                         "έγινε κυκλική R = %s, έως %s mm από την καμπύλη του αρχείου.",
                                         {c.Line, ChainageText(c.Station), FixedText(c.LengthIn, 3),
                                          FixedText(c.LengthOut, 3), FixedText(c.Radius, 3),
                                          FixedText(c.Difference * 1000, 1)}));
    if (!Left.empty() || OtherLeft > 0) {
        std::string names;
        for (const auto& [name, count] : Left)
            names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
        if (OtherLeft > 0)
            names += (names.empty() ? "" : ", ") + TranslateTextFmt("άλλα στοιχεία %d", {n(OtherLeft)});
        lines.push_back(TranslateTextFmt("Δεν διαβάστηκαν: %s.", {names}));
    }
    return lines;
}

void TLandXmlImport::ImportLandXMLText(std::string_view Text, const std::string& FileName)
{
    std::string buffer(Text);
    ImportBuffer(buffer, FileName);
}

void TLandXmlImport::ImportBuffer(std::string& Buffer, const std::string& FileName)
{
    Summary = {};
    if (!Project)
        throw ELandXmlError(TranslateText("Δεν υπάρχει ανοικτό έργο."));
    pugi::xml_document doc;
    // Parsed in place: the texts the reader keeps view the buffer.
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(Buffer.data(), Buffer.size(), pugi::parse_default);
    const std::string_view Text(Buffer);
    TLandXmlSummary summary;
    TLxReader reader(Text, FileName, summary);
    if (!parsed) {
        const int64_t line = LineAt(Text, parsed.offset);
        throw ELandXmlError(TranslateTextFmt("Αρχείο LandXML %s, γραμμή %d: %s",
                                             {FileName, static_cast<long long>(line),
                                              TranslateTextFmt("Το αρχείο δεν είναι έγκυρο XML (%s).",
                                                               {parsed.description()})}));
    }
    TLxDocument content;
    reader.Read(doc, content);
    doc.reset();
    ConvertUnits(content);
    if (content.Units.Length != 1 || content.Units.Height != 1) {
        summary.LengthUnit = content.Units.LengthName;
        summary.HeightUnit = content.Units.HeightName;
    }
    // A document that gave nothing to place (another schema, elements of
    // other names) is refused: nothing changes, and the user is told what
    // was passed over.
    if (content.Surfaces.empty() && content.Alignments.empty()) {
        std::string text = TranslateTextFmt(
            "Το αρχείο LandXML %s δεν έχει επιφάνειες ή άξονες που να μπορούν να διαβαστούν.", {FileName});
        if (!summary.Left.empty() || summary.OtherLeft > 0)
            text += "\n" + summary.Lines(FileName).back();
        throw ELandXmlError(text);
    }

    if (!content.Surfaces.empty()) {
        auto* terrains = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
        if (!terrains)
            throw ELandXmlError(TranslateText("Το έργο δεν έχει εδάφη."));
        for (const TLxSurface& s : content.Surfaces)
            PlaceSurface(*this, *terrains, s, summary);
    }
    for (const TLxAlignment& a : content.Alignments)
        PlaceAlignment(*Project, a, summary);
    Summary = std::move(summary);
}

bool TLandXmlImport::ImportLandXML(const std::string& FileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FileName, ec))
        return false;
    std::string buffer;
    std::FILE* f = std::fopen(FileName.c_str(), "rb");
    bool read = f != nullptr;
    if (f) {
        const uintmax_t size = std::filesystem::file_size(FileName, ec);
        read = !ec && size < (uintmax_t{1} << 40);
        if (read) {
            buffer.resize(static_cast<size_t>(size));
            read = std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size();
        }
        std::fclose(f);
    }
    if (!read)
        throw ELandXmlError(TranslateText("Αδύνατο το άνοιγμα του αρχείου") + ": " + FileName);
    ImportBuffer(buffer, FileName);
    return true;
}

}  // namespace vialtro
