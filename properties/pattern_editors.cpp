/*
 * Lets the user pick a hatch pattern from a drawn list and passes the pick on as a full name.
 * GetListValue maps list positions to names and FindPattern maps names back to patterns; drawing
 * and measuring both use that lookup, so a cell is measured for the text it shows. One translated
 * text acts as a marker entry, which SetValue, ListDrawValue and CustomDrawWidthOf test for before
 * they treat a value as a pattern name. Samples are drawn through shared engine state, so the
 * pattern set for a sample is cleared again after its fill.
 */
#include "properties/pattern_editors.h"

#include "core/translate.h"
#include "document/cloneable.h"
#include "document/project.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/viewport.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "properties/engine_sample.h"
#include "properties/prop_paint_canvas.h"
#include "properties/typed_editor_services.h"
#include "properties/typed_editors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

constexpr uint32_t Black = 0x000000, Silver = 0xC0C0C0;
// A value's name begins NameInset pixels after the sample; its namespace
// follows NamespaceGap pixels after the name.
constexpr int NameInset = 4, NamespaceGap = 8;

std::string NamespaceText(const std::string& ns) { return "(" + UpperText(ns) + ")"; }

// On a paint canvas the text is centred vertically, so the font has to be set before TextHeight is
// asked: a text 11 high in a rect 27 high starts 8 below the top. The colour is put back
// afterwards, while the 8 point font stays set, and ListDrawValue measures with it.
void WriteText(IPropCanvas& canvas, const TPropRect& rect, int x, const std::string& text, uint32_t color)
{
    int y = rect.Top + 1;
    if (auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas)) {
        TPropFont font = p->Font();
        font.SizePt = 8;
        font.Bold = false;
        p->SetFont(font);
        y = rect.Top + (rect.Bottom - rect.Top - p->TextHeight(text)) / 2;
    }
    const uint32_t old = canvas.FontColor();
    canvas.SetFontColor(color);
    canvas.TextRect(rect, x, y, text);
    canvas.SetFontColor(old);
}

// One UTF-8 code point at s[i], i moved past it; -1 for a broken sequence.
int32_t NextCodePoint(std::string_view s, size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // Two bytes carry 5 + 6 bits: CE AC gives (0x0E << 6) | 0x2C = 0x3AC. Longer sequences are not
    // decoded; their lead byte returns -1 and i moves by one byte only.
    if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
        const int32_t cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
        i += 2;
        return cp;
    }
    ++i;
    return -1;
}

// Writes one or two bytes, so cp must be below 0x800; UpperText copies everything else unchanged.
// 0x391 becomes CE 91.
void AppendCodePoint(std::string& out, int32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Accented letters and the final sigma are listed one by one because the fixed distance of 0x20
// does not hold for them: 0x3C2 would land on 0x3A2, which is no letter. They must be handled
// before the range test. Anything not matched is returned as it is.
int32_t GreekCapital(int32_t cp)
{
    switch (cp) {
    case 0x3AC: return 0x391;  // ά
    case 0x3AD: return 0x395;  // έ
    case 0x3AE: return 0x397;  // ή
    case 0x3AF: case 0x3CA: case 0x390: return 0x399;  // ί ϊ ΐ
    case 0x3CC: return 0x39F;  // ό
    case 0x3CD: case 0x3CB: case 0x3B0: return 0x3A5;  // ύ ϋ ΰ
    case 0x3CE: return 0x3A9;  // ώ
    case 0x3C2: return 0x3A3;  // ς
    case 0x386: return 0x391;
    case 0x388: return 0x395;
    case 0x389: return 0x397;
    case 0x38A: return 0x399;
    case 0x38C: return 0x39F;
    case 0x38E: return 0x3A5;
    case 0x38F: return 0x3A9;
    default: break;
    }
    if (cp >= 0x3B1 && cp <= 0x3C9)
        return cp - 0x20;
    return cp;
}

}  // namespace

std::string OtherPatternText() { return TranslateText("Άλλη διαγράμμιση") + "..."; }

std::string UpperText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const int32_t cp = NextCodePoint(text, i);
        if (cp < 0 || cp >= 0x800) {
            // Other sequences are copied as they are.
            size_t end = i;
            // The decoder stopped after the lead byte, so the continuation bytes (10xxxxxx) are
            // gathered here and the sequence is copied in one piece, for example all three bytes
            // of E2 82 AC.
            if (cp < 0) {
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
            }
            out.append(text.substr(start, end - start));
            i = end;
            continue;
        }
        if (cp >= 'a' && cp <= 'z')
            AppendCodePoint(out, cp - 32);
        else
            AppendCodePoint(out, GreekCapital(cp));
    }
    return out;
}

// "A.B.C" gives "A" and "B.C". The outputs must not be the same string as fullName, since ns is
// written before fullName is read for the last time.
void TPatternProperty::GetNamespaceAndName(const std::string& fullName, std::string& ns, std::string& name)
{
    const size_t dot = fullName.find('.');
    if (dot == std::string::npos) {
        ns.clear();
        name = fullName;
        return;
    }
    ns = fullName.substr(0, dot);
    name = fullName.substr(dot + 1);
}

// A mass property has no owner object and therefore ends at OwnerProject. The result is null when
// that is not a TProject either, and callers have to allow for it.
TProject* TPatternProperty::PatternProject() const
{
    if (TCloneable* owner = OwnerObject())
        if (TProject* p = owner->Project())
            return p;
    return dynamic_cast<TProject*>(OwnerProject);
}

TPolygonPattern* TPatternProperty::FindPattern(const std::string& fullName) const
{
    std::string ns, name;
    GetNamespaceAndName(fullName, ns, name);
    // When the project has a pattern table, its answer is final, null included. The system list is
    // searched here only without a project or without a table.
    if (TProject* project = PatternProject())
        if (TProjectPolygonPatterns* patterns = ProjectPolygonPatterns(*project))
            return patterns->GetDrawingPolygonPattern(ns, name);
    const std::vector<TPolygonPattern*>& system = SystemPolygonPatterns();
    return FindPolygonPattern(ns, name, std::span<TPolygonPattern* const>(system.data(), system.size()));
}

// The positions run through three ranges. With 10 system patterns, a SystemStart of 1 and 2 custom
// patterns, 0..8 are system patterns 1..9, 9..10 the custom ones and 11 the dialog entry; from 12
// on the result is empty.
std::string TPatternProperty::GetListValue(int i)
{
    if (i < 0)
        return {};
    const std::vector<TPolygonPattern*>& system = SystemPolygonPatterns();
    const int s = SystemStart();
    // The clamp keeps the count at zero when the system list is shorter than the start, so the
    // custom patterns still begin at position 0.
    const int systemCount = std::max(0, static_cast<int>(system.size()) - s);
    if (i < systemCount)
        return system[static_cast<size_t>(i + s)]->GetFullName();
    i -= systemCount;
    TProject* project = PatternProject();
    TProjectPolygonPatterns* own = project ? ProjectPolygonPatterns(*project) : nullptr;
    const int ownCount = own ? static_cast<int>(own->CustomPatterns.size()) : 0;
    if (i < ownCount)
        return own->CustomPatterns[static_cast<size_t>(i)]->GetFullName();
    if (i == ownCount)
        return OtherPatternText();
    return {};
}

// The marker entry is never stored: it opens the chooser, and the full name of the chosen pattern
// is stored instead. Without a chooser or a choice the method returns false before any value is
// set.
bool TPatternProperty::SetValue(int idx, const std::string& s)
{
    if (s != OtherPatternText())
        return TStringProperty::SetValue(idx, s);
    const auto& choose = TypedEditorServices().ChoosePattern;
    if (!choose)
        return false;
    // The current value is split so that the chooser receives the present pattern's namespace and
    // name.
    std::string ns, name;
    GetNamespaceAndName(GetValue(idx), ns, name);
    TPolygonPattern* chosen = choose(PatternProject(), ns, name);
    if (!chosen)
        return false;
    return TStringProperty::SetValue(idx, chosen->GetFullName());
}

TPatternLook LookOf(const TPolygonPattern& pattern)
{
    return {pattern.Scale, pattern.Angle, pattern.OffsetX, pattern.OffsetY};
}

// The engine takes the angle in radians, so 45 degrees is passed as about 0.785. It is handed a
// plain pointer that the pattern still owns; the pattern must outlive its use, which is why
// DrawPatternSample resets it to null after the fill.
void SetEnginePattern(const TPolygonPattern& pattern, const TPatternLook& look)
{
    polyra::vcSetPolygonPatternOffset(look.OffsetX, look.OffsetY);
    polyra::vcSetPolygonPatternAngle(look.Angle * std::numbers::pi / 180);
    polyra::vcSetPolygonPatternScale(look.Scale);
    polyra::vcSetPolygonPattern(pattern.Pattern.get());
}

void DrawPatternSample(const TPolygonPattern* pattern, int32_t w, int32_t h)
{
    const int x1 = 8, y1 = 4, x2 = w - 4, y2 = h - 4;
    polyra::vcSetLineFilter(0);
    polyra::vcSetLinePatternIndex(0xFFFFFFFF);
    polyra::vcSetColor4f(0, 0, 0, 0.5f);
    if (pattern) {
        switch (pattern->Tag) {
        case ppByLayer: {
            // The strokes lean by the full box height, so their upper ends pass the right edge and
            // need the scissor. For w = 64 and h = 32 there are 53 / 6 = 8 strokes, their lower
            // ends running from x = 59 down to 38 in steps of 3. The scissor is then widened to
            // the whole surface for the outline.
            polyra::vcSetScissor(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
            for (int i = 0; i <= (x2 - x1 + 1) / 6 - 1; ++i)
                polyra::vcLine(x2 - 3 * i - 1 + (y2 - y1), y1, x2 - 3 * i - 1, y2);
            polyra::vcSetScissor(0, 0, w, h);
            break;
        }
        case ppSolid:
            polyra::vcSetPolygonPattern(nullptr);
            polyra::vcRectangleFilled(x1 + 1, y1 + 1, x2, y2);
            break;
        case ppGeometric:
        {
            // LookOf returns a copy, so halving the scale for the sample leaves the pattern itself
            // unchanged.
            TPatternLook look = LookOf(*pattern);
            look.Scale /= 2;
            SetEnginePattern(*pattern, look);
        }
            polyra::vcRectangleFilled(x1 + 1, y1 + 1, x2, y2);
            polyra::vcSetPolygonPattern(nullptr);
            break;
        case ppNone:
            break;
        }
    }
    // The frame is drawn for every tag and also for a null pattern, so an unknown value shows as
    // an empty box.
    polyra::vcSetColor4f(0, 0, 0, 1);
    polyra::vcRectangleOutline(x1, y1, x2, y2);
}

void TPatternProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect,
                                     bool selected, bool)
{
    auto* p = dynamic_cast<IPropPaintCanvas*>(&canvas);
    if (value == OtherPatternText()) {
        if (p)
            p->FillRect(rect, p->SystemColor(selected ? TPropSystemColor::Highlight : TPropSystemColor::ButtonFace));
        WriteText(canvas, rect, rect.Left + 8, value, Black);
        return;
    }
    const TPolygonPattern* pattern = FindPattern(value);
    const int sw = SampleWidth(rect);
    const TPropRect sample{rect.Left, rect.Top, rect.Left + sw, rect.Bottom};
    if (p)
        DrawEngineSample(*p, sample, [pattern](int32_t w, int32_t h, polyra::vcTViewport&) {
            DrawPatternSample(pattern, w, h);
        });
    // A cell narrower than its sample has no room left for the names.
    if (rect.Right - rect.Left < sw)
        return;
    std::string ns, name;
    ShownNames(value, pattern, ns, name);
    const TPropRect nameRect{sample.Right, rect.Top, rect.Right, rect.Bottom};
    WriteText(canvas, nameRect, nameRect.Left + NameInset, name, Black);
    if (ns.empty())
        return;
    // The name has to be written first: WriteText leaves its font on a paint canvas, so TextWidth
    // measures the name as it was drawn and the namespace starts right behind it.
    const int after = nameRect.Left + NameInset + canvas.TextWidth(name) + NamespaceGap;
    WriteText(canvas, nameRect, after, NamespaceText(ns), Silver);
}

void TPatternProperty::ShownNames(const std::string& value, const TPolygonPattern* pattern, std::string& ns,
                                  std::string& name) const
{
    GetNamespaceAndName(value, ns, name);
    if (pattern) {
        ns = pattern->Namespace;
        name = pattern->Name;
    }
}

int TPatternProperty::GetCustomDrawWidth(IPropCanvas& canvas, const TPropRect&)
{
    return CustomDrawWidthOf(canvas, GetValue(-1));
}

// Without a namespace, a name 40 wide gives a half of 4 + 40 + 4 = 48 and the minimum of 128
// applies. A namespace text 30 wide adds 8 + 30, which makes the half 86 and the result 172. The
// insets must stay in step with ListDrawValue.
int TPatternProperty::CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value)
{
    constexpr int Unmeasured = 128;
    if (value == OtherPatternText())
        return std::max(Unmeasured, 8 + ValueTextWidth(canvas, value) + 4);
    std::string ns, name;
    ShownNames(value, FindPattern(value), ns, name);
    // The name half holds the inset, the name, the gap and the namespace
    // (when the pattern has one) and a margin; the sample takes as much again.
    int half = NameInset + ValueTextWidth(canvas, name) + NameInset;
    if (!ns.empty())
        half += NamespaceGap + ValueTextWidth(canvas, NamespaceText(ns));
    return std::max(Unmeasured, 2 * half);
}

}  // namespace vialtro
