// Two section curves decoded from the bytes on a coarse grid (so that
// coincident, collinear, vertical and closed pieces are common), then
// crossed, trimmed by their family's rules and by explicit rules, cut for
// splitting, split, offset, and trimmed and shaped by family and as a design
// line. Nothing may crash or hang, every coordinate stays finite and
// splitting uses up no curve id of the section.
#include "core/message_box.h"
#include "sections/curve.h"
#include "sections/curve_trim_shape.h"
#include "sections/diatomh.h"
#include "sections/tomes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace vialtro;

struct TBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

// A count byte (at most 15 points), then one byte a point: X from its low
// four bits, Y from its high four, in half metres about 0; a closing point
// when the count byte's high bit is set.
void Decode(TBytes& b, TCurve& c)
{
    const uint8_t head = b.Next();
    const int n = head & 0x0f;
    for (int k = 0; k < n; ++k) {
        const uint8_t v = b.Next();
        c.NewPoint(-1, spPoint, ((v & 0x0f) - 8) * 0.5, ((v >> 4) - 8) * 0.5, 0);
    }
    if ((head & 0x80) != 0 && c.Count() > 0)
        c.NewPoint(-1, *c.PList.First());
    c.ReCalcLimits();
}

void CheckFinite(const TCurve& c)
{
    for (const TSecPoint* p : c.PList)
        if (!std::isfinite(p->X()) || !std::isfinite(p->Y()))
            std::abort();
}

void CheckFinite(const TTomes& t)
{
    for (int32_t k = 0; k < t.GetCount(); ++k) {
        const TTomhPoint* r = t.GetTomh(k, swId);
        if (!std::isfinite(r->X) || !std::isfinite(r->Y))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > 256)
        return 0;
    static const bool quiet = [] {
        SetMessageBoxHandler([](const TMessageRequest&) { return 0; });
        return true;
    }();
    (void)quiet;
    TBytes bytes{data, size};
    const uint8_t options = bytes.Next();
    const uint8_t orders = bytes.Next();
    TDiatomh section(nullptr);
    TCurve* a = section.NewCurve();
    TCurve* b = section.NewCurve();
    a->fCode = options & 0x0f;
    b->fCode = (options >> 4) & 0x0f;
    Decode(bytes, *a);
    Decode(bytes, *b);
    const int32_t idMax = section.Curves.idMax;
    const int32_t sides[] = {1, 2, 4, 3};
    const int32_t aSide = sides[orders & 3];

    TTomes tomes;
    a->FindTomes(*b, tomes);
    CheckFinite(tomes);
    TTomes all;
    FindTomesAllPairs(*a, *b, all);
    if (all.GetCount() != tomes.GetCount())
        std::abort();
    (void)a->isUpDownFrom(*b);

    TCurve byFamily(&section);
    a->CopyTo(&byFamily);
    byFamily.ExtentCurve(1e9, aSide);
    (void)byFamily.TrimCurve(*b, aSide);
    CheckFinite(byFamily);

    TCurve byRules(&section);
    a->CopyTo(&byRules);
    byRules.ExtentCurve(1e9, aSide);
    (void)byRules.TrimCurve(*b, aSide, (orders >> 2) % 6, (orders >> 4) % 6, (orders >> 6) - 1, 1, true);
    CheckFinite(byRules);

    TCurve reduced(&section);
    a->CopyTo(&reduced);
    reduced.ExtentReduceCurve(1e9, aSide, *b);
    CheckFinite(reduced);

    TCurve offset(&section);
    a->CopyTo(&offset);
    const double d = ((orders & 0x0f) - 8) * 0.25;
    (void)offset.Offset(d);
    CheckFinite(offset);
    offset.MakeClockWise();
    offset.Arrange();

    TCurve* forSplit = section.NewCurve();
    a->CopyTo(forSplit);
    forSplit->ExtentCurve(1e9, esBoth);
    (void)forSplit->TrimToCurveForSplit(*b);
    CheckFinite(*forSplit);
    const int32_t afterNew = section.Curves.idMax;
    TCurve* pieces = section.NewCurve();
    a->CopyTo(pieces);
    const int32_t beforeSplit = section.Curves.idMax;
    TCurveList made(false);
    (void)pieces->SplitInMany(b, made, 1 + (orders & 3));
    for (const TCurve* c : made) {
        CheckFinite(*c);
        if (c->id != pieces->id)
            std::abort();
    }
    if (section.Curves.idMax != beforeSplit || afterNew != idMax + 1)
        std::abort();

    // Trimmed and shaped against a copy of b, by the family's rules and as
    // the design line in its stages; the lines of the section stay finite
    // and no id is used up.
    TCurve* target = section.NewCurve();
    b->CopyTo(target);
    TCurve* shaped = section.NewCurve();
    a->CopyTo(shaped);
    const int32_t beforeShape = section.Curves.idMax;
    (void)TrimAndShapeCurve(*shaped, *target, (orders & 1) != 0, (orders & 2) != 0);
    TCurve* tex = section.NewCurve();
    a->CopyTo(tex);
    TCurve* outline = section.NewCurve();
    b->CopyTo(outline);
    const int32_t beforeTex = section.Curves.idMax;
    switch ((orders >> 2) % 3) {
    case 0: (void)TrimAndShapeTexFirstStage(*tex, *outline, false, true, false); break;
    case 1: (void)TrimAndShapeTexSecondStage(*tex, *outline, true, true, false); break;
    default: (void)TrimAndShapeTexComposite(*tex, *outline, true, true, false); break;
    }
    if (section.Curves.idMax != beforeTex || beforeTex != beforeShape + 2)
        std::abort();
    for (const TCurve* c : section.Curves)
        CheckFinite(*c);
    return 0;
}
