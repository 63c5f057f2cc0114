/*
 * Stores a table of walls, finds the wall for a given offset of a section and draws the walls as
 * outlines. The choice first reads the levels of ground and design at the offset, decides between
 * cut and fill and from that takes the height to retain. It then tries the walls from the lowest
 * upwards, which relies on the list being sorted by Hact. The result structure is filled along the
 * way, so it can tell about the section even when no wall is returned.
 */
#include "sections/libraries/toixio_matrix.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/curve.h"
#include "sections/libraries/lib_gfx.h"

#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

// Stands for a level or height that was not found; the same number as the defaults of
// RToixioChoice.
constexpr double NotFound = -98765;

// A real in general format with up to 12 significant digits.
std::string GeneralText(double v)
{
    char buf[64];
    // Trailing zeros are left out, so 2 gives "2" and 2.5 gives "2.5", and the decimal sign is a
    // point whatever the locale.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

bool TToixioItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [this](TRecordReader& r) {
        // The order is the stored format and has to match the list in SaveToStream().
        for (double* v : {&Hact, &h1, &b0, &bu, &b1, &b2, &d1, &d2})
            r.Double(*v);
    });
}

void TToixioItem::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (const double v : {Hact, h1, b0, bu, b1, b2, d1, d2})
        w.Double(v);
    StreamEndRecord(St);
}

std::string TToixioMatrix::GetName() const
{
    return TranslateTextFmt("Κλίση πρανούς %s", {GeneralText(yota)}) + " -  " +
           TranslateTextFmt("Τάση εδάφους %s", {GeneralText(sigma)});
}

TToixioItem* TToixioMatrix::NewToixioItem(double aHact, double ah1, double ab0, double abu, double ab1, double ab2,
                                          double ad1, double ad2)
{
    // All values are set before the wall goes into the list, because the list places it by Hact.
    // The address is taken before the move, which leaves t empty; the list owns the wall from then
    // on.
    auto t = std::make_unique<TToixioItem>();
    t->Hact = aHact;
    t->h1 = ah1;
    t->b0 = ab0;
    t->bu = abu;
    t->b1 = ab1;
    t->b2 = ab2;
    t->d1 = ad1;
    t->d2 = ad2;
    TToixioItem* at = t.get();
    Toixia.Add(std::move(t));
    return at;
}

bool TToixioMatrix::LoadFromStream(TStream& St, bool* Complete)
{
    int32_t count = 0;
    if (!ReadRecordFields(St, [&](TRecordReader& r) {
            r.Double(yota);
            r.Double(sigma);
            r.Int32(count);
        }))
        return false;
    int32_t i = 0;
    for (; i < count; ++i) {
        auto t = std::make_unique<TToixioItem>();
        if (!t->LoadFromStream(St))
            break;
        // Added only after its record was read, when Hact is known and the wall can take its
        // sorted place.
        Toixia.Add(std::move(t));
    }
    if (Complete)
        *Complete = i >= count;
    return true;
}

void TToixioMatrix::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Double(yota);
    w.Double(sigma);
    // The reader knows from this count how many of the following records are walls of this table.
    w.Int32(Toixia.Count());
    StreamEndRecord(St);
    for (int32_t i = 0; i < Toixia.Count(); ++i)
        Toixia.GetItem(i)->SaveToStream(St);
}

TToixioItem* TToixioMatrix::FindToixioByHact(double margin, double x, double dxFactor, int32_t aSide, TCurve& ff,
                                             TCurve& tt, TCurve& fp, TCurve& tp, RToixioChoice& out) const
{
    const bool R = WallsReversed;
    out.aEpixOryg = -1;
    fp.ReCalcLimits();
    tt.ReCalcLimits();
    tp.ReCalcLimits();
    ff.ReCalcLimits();

    double yT = NotFound, yGP = NotFound, yTP = NotFound;
    int32_t index = -1;
    // Only the lookup on the design line depends on the side: side 1 uses mode 2 and side 2 mode
    // 1, the other way round when WallsReversed is set. The outlines are read with mode 1.
    const bool fromEnd = (aSide == 1 && !R) || (aSide == 2 && R);
    const bool foundT = tt.YatX(x, yT, index, fromEnd ? 2 : 1);
    const bool foundGP = fp.YatX(x, yGP, index, 1);
    const bool foundTP = tp.YatX(x, yTP, index, 1);
    // Reset before the early return, so a structure used again does not keep the heights of the
    // previous call.
    out.dy = NotFound;
    out.dyp = NotFound;
    out.dfree = 0;
    if (!foundT || !foundGP || !foundTP)
        return nullptr;

    // A cut when the ground outline is above the design line, otherwise a fill, equal levels
    // included. In a cut the height runs from the design line up to the higher of the two
    // outlines: with the line at 0 and ground at 3 it is 3, or 4 if the design outline is at 4. In
    // a fill it is the distance between the two outlines.
    if (yGP > yT) {
        out.aEpixOryg = 0;
        out.dyp = std::fabs(yGP - yTP);
        out.dy = yTP > yGP ? std::fabs(yTP - yT) : std::fabs(yGP - yT);
    } else {
        out.aEpixOryg = 1;
        out.dy = std::fabs(yTP - yGP);
    }
    // Direction and height are already in out at this point, so the caller can tell this case from
    // an offset where nothing was found.
    if (out.dy < 0.01)
        return nullptr;

    const double dy = out.dy;
    const double dyp = out.dyp;
    // The ground outline at a footing end lies above the footing's bottom,
    // or is not there.
    const auto onGround = [&](double xe, double zf) {
        double y = NotFound;
        int32_t i = -1;
        return !fp.YatX(xe, y, i, 1) || y > zf;
    };
    TToixioItem* result = nullptr;
    for (int32_t k = 0; k < Toixia.Count(); ++k) {
        TToixioItem* t = Toixia.GetItem(k);
        // The ratios below take the stem height as divisor.
        if (!(t->h1 != 0) || !std::isfinite(t->h1))
            continue;
        // Set before the tests, so when no wall passes them the loop ends with the last usable one
        // as the result.
        result = t;
        const double width = (t->b1 + t->bu + t->b2) * dxFactor;
        double xa = 0, xb = 0;
        if (out.aEpixOryg == 1) {
            // The stem widens from b0 to bu over its height h1; g is the part of that widening
            // which falls on the margin, e.g. 0.2 * 0.5 / 2.6 = 0.038. Unless reversed, x lies on
            // the sloping face, so the way to the near footing end is stem, g and b1; reversed, x
            // lies on the vertical face and b1 is enough.
            const double g = std::fabs(t->bu - t->b0) * margin / t->h1;
            const double w = R ? t->b1 : t->b0 + t->b1 + g;
            if (aSide == 1) {
                xa = x - w * dxFactor;
                xb = xa + width;
            } else {
                xb = x + w * dxFactor;
                xa = xb - width;
            }
            // The top of the wall is at the design outline plus margin; stem and footing rise are
            // taken off. Design at 2.5 with the stem 2.6 and rise 0.1 gives -0.2.
            const double zf = yTP - t->h1 - t->d2 + margin;
            if (t->Hact - margin >= dy && onGround(xa, zf) && onGround(xb, zf))
                break;
        } else {
            // Height left over once margin and retained height are covered. The negated test also
            // turns away a value that is not a number.
            const double s = t->Hact - margin - dy;
            if (!(s >= 0))
                continue;
            // Widening of the stem over the cut depth, limited to the full bu - b0 at its base: a
            // depth of 3 on a stem of 2.6 would give 0.23 and is held at 0.2.
            double h = (dyp + margin) * (t->bu - t->b0) / t->h1 * dxFactor;
            if (h > (t->bu - t->b0) * dxFactor)
                h = (t->bu - t->b0) * dxFactor;
            // Against the fill, the wall faces the other way: the reversed case is now the one
            // measured from the sloping face, and the two sides swap their directions from x.
            const double w = R ? t->b0 + t->b1 + h : t->b1;
            if (aSide == 2) {
                xa = x - w * dxFactor;
                xb = xa + width;
            } else {
                xb = x + w * dxFactor;
                xa = xb - width;
            }
            // Footing level when the wall's top is Hact above the design line: with the line at 0,
            // Hact 4, stem 3.5 and rise 0.1 give 0.4.
            const double zt = yT - (t->h1 - t->Hact) - t->d2;
            // Unless reversed, this picks the footing end b1 beyond the vertical face; reversed,
            // the end beyond b2.
            const double xq = (aSide == 2 && R) || (aSide == 1 && !R) ? xb : xa;
            double yq = NotFound;
            int32_t i = -1;
            const bool foundQ = tt.YatX(xq, yq, i, 1);
            // The footing may lie above the design line by no more than the spare height s.
            // Whenever dfree is set, the test below ends the loop too, so walls passed over leave
            // it at 0.
            if (foundQ && zt > yq && yq - zt >= -s)
                out.dfree = zt - yq;
            // Where the design line does not reach the footing end there is nothing to compare,
            // and the wall is accepted.
            if (!foundQ || yq - zt >= -s)
                break;
        }
    }
    return result;
}

void TToixioMatrix::ConvertToSxedia(TLibGfx& sLib) const
{
    for (int32_t k = 0; k < Toixia.Count(); ++k) {
        const TToixioItem& t = *Toixia.GetItem(k);
        auto c = TLibGfx::NewCurve();
        // The part between the # signs does not show in the name, which reads like "Ι= 2.00 σ=
        // 150.00 H=1.85m". H is the total height with the footing, not Hact.
        c->Name = TranslateTextFmt("Ι= %0.2f σ= %0.2f H=%0.2fm#s, gt#", {yota, sigma, t.GetH()});
        const double top = t.d1 + t.d2 + t.h1;
        // From the footing's bottom corner on the vertical side up, over the top of the stem and
        // down its sloping face to the other bottom corner. The eight points do not return to the
        // first, so the underside is not drawn.
        const double pts[8][2] = {
            {0, 0},
            {0, t.d1},
            {t.b1, t.d1 + t.d2},
            {t.b1, top},
            {t.b1 + t.b0, top},
            {t.b1 + t.bu, t.d1 + t.d2},
            {t.b1 + t.bu + t.b2, t.d1},
            {t.b1 + t.bu + t.b2, 0},
        };
        for (const auto& p : pts)
            c->NewPoint(-1, p[0], p[1]);
        sLib.Append(std::move(c));
    }
}

}  // namespace vialtro
