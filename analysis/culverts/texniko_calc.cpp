/*
 * Builds a culvert's geometry in one pass, each step reading what the earlier ones stored in the
 * data record. Placing comes first, then the ground and embankment curves, the invert where they
 * allow it, the top above it, and last the heads and wings. A failing step adds one message and
 * ends the pass, leaving the results of the earlier steps in the record.
 */
#include "analysis/culverts/texniko_calc.h"

#include "analysis/culverts/culvert_geometry.h"
#include "analysis/culverts/texniko_outline.h"
#include "analysis/culverts/texniko_placing.h"
#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section.h"
#include "core/translate.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/sight/sight_curve.h"

namespace vialtro {

bool CalcTexnikoGeometry(TOrzTexnikoData& d, const TRoad& road, TTerrain* terrain, TTexnikoSizes& sizes,
                         std::vector<std::string>& Errors, bool FromSection)
{
    if (!road.Calculated)
        return false;
    const auto error = [&](const char* text) {
        Errors.push_back(TexnikoMessagePrefix(d.fName, d.fKmPos + road.StartKilometer()) + " " +
                         TranslateText(text));
        return false;
    };
    TexnikoSizes(d, sizes.HeightCalc, sizes.WidthCalc);
    if (!PlaceOnRoad(d, road, sizes.WidthCalc))
        return error("Ο δρόμος δεν έχει άκρα καταστρώματος στη θέση του τεχνικού");
    if (!CalcGround(d, road, terrain, &sizes.GroundSeed))
        return error("Δεν ήταν δυνατή η λήψη εδάφους");
    // The sources are tried in order and the first that succeeds ends the search;
    // PranesFromDiagrams comes last.
    if (!(FromSection && PranesFromSection(d, road)) && !PranesFromParLines(d, road, terrain) &&
        !PranesFromComputedSections(d, road) &&
        !PranesFromDiagrams(d, road, terrain, sizes.HeightCalc))
        return error("Δεν βρέθηκαν πρανή");
    auto pranes = SectionCurve(d.fPranes);
    auto ground = SectionCurve(d.fGround);
    // X is the signed distance from the culvert's centre along its axis, negative on the left, and
    // Y the altitude.
    vcTVector2 L{}, R{};
    if (!BottomFromGround(*pranes, *ground, d.fH0, d.fState.fLeftSideType, d.fState.fRightSideType, L, R))
        return error("Η γραμμή του τεχνικού δεν συναντά το έδαφος κάτω από τα πρανή επιχώματος (ο δρόμος είναι σε όρυγμα εκεί)");
    if (!StoreBottom(d, road, L, R))
        return error("Δεν ήταν δυνατός ο υπολογισμός της βάσης του τεχνικού");
    vcTVector2 TL{}, TR{};
    if (!CalcTop(*pranes, sizes.HeightCalc, L, R, TL, TR))
        return error("Πολύ μεγάλο ύψος για το πάνω μέρος του τεχνικού");
    StoreTop(d, TL, TR);
    if (!CalcHeads(d, sizes.WidthCalc, EdgeLine(road, -102, -101), EdgeLine(road, 102, 101)) || !CalcWings(d))
        return error("Δεν ήταν δυνατός ο υπολογισμός των μετώπων και των πτερυγότοιχων του τεχνικού");
    // Reached only after heads and wings both succeeded, so level 3 vouches for the whole outline.
    d.fState.fCalcLevel = 3;
    return true;
}

}  // namespace vialtro
