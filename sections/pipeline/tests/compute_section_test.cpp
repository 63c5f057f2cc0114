// The order of the stages of a section's computation, and what the
// computation itself keeps: the build number, the user's areas, the
// one-point ground and the sections computed by a composite road.
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/sec_set.h"
#include "sections/works/works_closing.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Every stage of the table records its name and succeeds, except the one
// named in failAt.
struct Recorder {
    std::vector<std::string> calls;
    std::string failAt;
    TSectionStages stages;

    // The name is noted before the comparison, so a stage that fails still appears in calls as the
    // last thing that ran.
    bool Hit(const std::string& name)
    {
        calls.push_back(name);
        return name != failAt;
    }

    // The lambdas capture this, so a Recorder must stay where it was built: stages in a copy would
    // go on writing to the calls of the original.
    Recorder()
    {
// Fits only the stages whose sole argument is the computation; the ones with further parameters
// are written out below. The stage's name becomes both the member that is set and the text that is
// recorded.
#define VIALTRO_RECORD(name) stages.name = [this](TSectionComputation&) { return Hit(#name); };
        VIALTRO_RECORD(CalcTex)
        VIALTRO_RECORD(CalcTexSingleComposite)
        VIALTRO_RECORD(CalcTexAndKStrosTMultiComposite)
        VIALTRO_RECORD(CalcFytika)
        VIALTRO_RECORD(CalcSkafes)
        VIALTRO_RECORD(CalcSek)
        VIALTRO_RECORD(CalcKStrosT)
        VIALTRO_RECORD(CalcFytikaComposite)
        VIALTRO_RECORD(CalcKStrosTCompositeOneTex)
        VIALTRO_RECORD(CalcSekCompositeOneTex)
        VIALTRO_RECORD(AddFytika)
        VIALTRO_RECORD(FixFytikaApoPranh)
        VIALTRO_RECORD(RoundSlopes)
        VIALTRO_RECORD(MakeUnifiedLayers)
        VIALTRO_RECORD(MarkToixia)
        VIALTRO_RECORD(AddToixiaEpix)
        VIALTRO_RECORD(CalcPlhroseis)
        VIALTRO_RECORD(CalcThemOryg)
        VIALTRO_RECORD(CalcPlirToixOryg)
        VIALTRO_RECORD(AddShapeSnapCurvesToTexPer)
        VIALTRO_RECORD(CalcSxedia)
        VIALTRO_RECORD(CalcAnabs)
        VIALTRO_RECORD(CalcAnabsComposite)
        VIALTRO_RECORD(CalcToixiaEmb)
        VIALTRO_RECORD(CalcMSO)
        VIALTRO_RECORD(CalcYfistamenh)
        VIALTRO_RECORD(FillDimPoints)
        VIALTRO_RECORD(SendFysikoToOthers)
        VIALTRO_RECORD(SendGuideToOthers)
        VIALTRO_RECORD(FixOdostrosiaSides)
        VIALTRO_RECORD(JoinTexComposite)
#undef VIALTRO_RECORD
        stages.AutoOdostrosiaPranhNew = [this](TSectionComputation&, bool) { return Hit("AutoOdostrosiaPranhNew"); };
        stages.AutoOdostrosiaPranh2KladoiNew = [this](TSectionComputation&, bool) {
            return Hit("AutoOdostrosiaPranh2KladoiNew");
        };
        // The family is part of the recorded name, so failAt has to be spelled with it, as in
        // CalcGenCurves(21).
        stages.CalcGenCurves = [this](TSectionComputation&, int32_t f) {
            return Hit("CalcGenCurves(" + std::to_string(f) + ")");
        };
        // The two limits are left as the caller set them.
        stages.CalcOdostrosia = [this](TSectionComputation&, double&, double&) { return Hit("CalcOdostrosia"); };
        stages.CalcEpendysh = [this](TSectionComputation&, bool) { return Hit("CalcEpendysh"); };
        stages.CalcOdostrosiaComposite = [this](TSectionComputation&, TCurve&) {
            return Hit("CalcOdostrosiaComposite");
        };
        stages.CalcEpendyseisComposite = [this](TSectionComputation&, TCurve&) {
            return Hit("CalcEpendyseisComposite");
        };
        // Only the side enters the name; the last argument is dropped.
        stages.AddMSOCurve = [this](TSectionComputation&, int32_t side, int32_t) {
            return Hit("AddMSOCurve(" + std::to_string(side) + ")");
        };
    }
};

// A set of sections with one section of a level ground.
struct ComputeFixture {
    // The set owns the message list that the tests read, so it has to live as long as the section
    // is computed.
    TSec set;
    TDiatomh* dia = nullptr;

    ComputeFixture()
    {
        set.NewDiatByKmAA("0+100", 100, DiaMode::dmIndexed, dia);
        // Connects the section to the set's messages; the tests look for its errors there.
        dia->Errors = set.Errors.get();
        // Two points make the shortest ground that the computation accepts, as the test with one
        // point and none shows.
        for (double x : {-20.0, 20.0})
            dia->Fys()->NewPoint(-1, spPoint, x, 100, 0);
    }
};

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The length is compared first, because the sizes are unsigned: a text of 3 and a tail of 5
    // would give a huge start position instead of -2.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The families in the default catalogue's order of calculation.
std::vector<int32_t> DefaultOrder()
{
    std::vector<int32_t> order;
    // Read from the catalogue and not written out, so the tests follow a change in the order of
    // families.
    for (const TOrderItem& item : BuiltInErgasies().CalcOrder)
        order.push_back(item.fCode);
    return order;
}

// What each pass calls for a family of the default catalogue, by the
// rules of the computation.
std::vector<std::string> Expected(int32_t meTypikh)
{
    // Walks the order three times, as the computation does: once for added items, then for a first
    // and a second closing pass. The walls are marked before all of them.
    std::vector<std::string> want{"MarkToixia"};
    for (int32_t f : DefaultOrder()) {
        switch (f) {
        case 1:
            // The automatic pavement and slopes belong to a typical computation only, so this is
            // the one place where the two expected lists differ.
            if (meTypikh == 1)
                want.push_back("AutoOdostrosiaPranhNew");
            break;
        case 3: want.push_back("AddFytika"); break;
        case 4: want.push_back("CalcSkafes"); break;
        case 12: want.push_back("AddToixiaEpix"); break;
        case 17: want.push_back("CalcPlhroseis"); break;
        default: break;
        }
    }
    // The first closing pass leaves out families such as 5, 9, 10, 14 and 23, which wait for the
    // second. Family 21 is the only one it sends to the general closing.
    for (int32_t f : DefaultOrder()) {
        switch (f) {
        case 1: want.push_back("CalcTex"); break;
        case 3: want.push_back("CalcFytika"); break;
        case 4: want.push_back("CalcSkafes"); break;
        case 6: want.push_back("CalcOdostrosia"); break;
        case 12: want.push_back("AddToixiaEpix"); break;
        case 13: want.push_back("CalcEpendysh"); break;
        case 17: want.push_back("CalcPlhroseis"); break;
        case 20: want.push_back("CalcThemOryg"); break;
        case 21: want.push_back("CalcGenCurves(21)"); break;
        case 22:
            // The two calls form a pair in this order, here and in the second pass.
            want.push_back("CalcPlirToixOryg");
            want.push_back("AddShapeSnapCurvesToTexPer");
            break;
        default: break;
        }
    }
    // Stands between the passes, so that the second one closes the topsoil again after this step.
    want.push_back("FixFytikaApoPranh");
    for (int32_t f : DefaultOrder()) {
        switch (f) {
        case 1: want.push_back("CalcTex"); break;
        case 2:
        case 16:
        // These families call nothing in any pass.
        case 19: break;
        case 3: want.push_back("CalcFytika"); break;
        case 4: want.push_back("CalcSkafes"); break;
        case 5: want.push_back("CalcSxedia"); break;
        case 6: want.push_back("CalcOdostrosia"); break;
        case 9: want.push_back("CalcKStrosT"); break;
        case 10: want.push_back("CalcAnabs"); break;
        case 12:
            want.push_back("AddToixiaEpix");
            // The areas of the walls are worked out in the second pass only, right after the wall
            // items are added again.
            want.push_back("CalcToixiaEmb");
            break;
        case 13: want.push_back("CalcEpendysh"); break;
        case 14: want.push_back("CalcMSO"); break;
        case 17: want.push_back("CalcPlhroseis"); break;
        case 20: want.push_back("CalcThemOryg"); break;
        case 22:
            want.push_back("CalcPlirToixOryg");
            want.push_back("AddShapeSnapCurvesToTexPer");
            break;
        case 23: want.push_back("CalcSek"); break;
        default:
            // Families without a case of their own, such as 8, 11, 15, 18 and 21, go to the
            // general closing. A code of 0 or less calls nothing.
            if (f > 0)
                want.push_back("CalcGenCurves(" + std::to_string(f) + ")");
            break;
        }
    }
    want.push_back("FillDimPoints");
    return want;
}

}  // namespace

TEST(SectionComputationOrder, DefaultCatalogueRunsEveryFamilyInItsPass)
{
    // The default catalogue holds every family the passes name.
    const std::vector<int32_t> order = DefaultOrder();
    // Needed because Expected is built from the same order: a family missing from the catalogue
    // would drop out of both lists and the comparison would still pass.
    for (int32_t f : {1, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 20, 21, 22, 23})
        EXPECT_NE(std::find(order.begin(), order.end(), f), order.end()) << f;

    for (int32_t meTypikh : {0, 1}) {
        ComputeFixture fx;
        fx.dia->MeTypikh = meTypikh;
        fx.dia->FytType = 3;
        fx.dia->AxesRef[2].YApoDiag = 0;
        fx.dia->AxesRef[2].Dy = 100;
        Recorder r;
        TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
        EXPECT_TRUE(c.ComputeSection(false, false, true));
        // Turns each message of the section into a failure with its text, which explains a wrong
        // list of calls better than the list alone.
        for (int32_t i = 0; i < fx.set.Errors->Count(); ++i)
            ADD_FAILURE() << fx.set.Errors->Item(i)->Msg.Mess;
        EXPECT_EQ(r.calls, Expected(meTypikh)) << meTypikh;
    }
}

TEST(SectionComputationOrder, AFailedStageEndsItsPassAndSkipsTheLaterOnes)
{
    // An add-items failure skips the closing and the dimension points.
    {
        ComputeFixture fx;
        Recorder r;
        r.failAt = "AddFytika";
        TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
        EXPECT_FALSE(c.ComputeSection(false, false, true));
        EXPECT_FALSE(fx.dia->CalcOk);
        // Nothing follows the failed stage, neither the other added items nor a closing pass. The
        // list also rests on family 3 coming before 4, 12 and 17 in the default order.
        EXPECT_EQ(r.calls, (std::vector<std::string>{"MarkToixia", "AddFytika"}));
    }
    // A failed design line in the first pass: the sweep, the topsoil zone
    // and the columns still run, the second pass does not.
    {
        ComputeFixture fx;
        Recorder r;
        r.failAt = "CalcTex";
        TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
        EXPECT_FALSE(c.ComputeSection(false, false, true));
        const std::vector<std::string>& got = r.calls;
        ASSERT_FALSE(got.empty());
        // Each closing pass calls the design line once, so a count of 1 means that the second pass
        // did not start.
        EXPECT_EQ(std::count(got.begin(), got.end(), "CalcTex"), 1);
        // As the last call, it also rules out the dimension points, which would come after it.
        EXPECT_EQ(got.back(), "FixFytikaApoPranh");
    }
}

TEST(SectionComputationOrder, CompositePassesRunAroundTheDesignLinesOfTheRoads)
{
    // Built without a set, so the composite computation has to manage with no set behind the
    // section.
    TDiatomh dia(nullptr, true);
    for (double x : {-20.0, 20.0})
        dia.Fys()->NewPoint(-1, spPoint, x, 100, 0);
    // Both values are set only to be replaced: a composite section ends with topsoil type 4 and no
    // typical computation, as checked below.
    dia.FytType = 2;
    dia.MeTypikh = 1;
    Recorder r;
    TSectionComputation c(dia, nullptr, nullptr, &r.stages);
    EXPECT_TRUE(c.ComputeSection(false, false, true));
    EXPECT_EQ(dia.MeTypikh, 0);
    EXPECT_EQ(dia.FytType, 4);

    std::vector<std::string> want{"MarkToixia"};
    const std::vector<int32_t> order = DefaultOrder();
    // A family matches at most one of these tests, so the separate conditions add one call or none
    // for each.
    for (int32_t f : order) {
        if (f == 3)
            want.push_back("CalcFytikaComposite");
        if (f == 4)
            want.push_back("CalcSkafes");
        if (f == 12)
            want.push_back("AddToixiaEpix");
        if (f == 17)
            want.push_back("CalcPlhroseis");
    }
    // The design lines of the roads are computed once, after the added items and before the
    // closings that need them.
    want.push_back("CalcTexSingleComposite");
    // Compared with a single section, pavement, linings and excavation use their composite stages,
    // and there is one closing walk here instead of two.
    for (int32_t f : order) {
        switch (f) {
        case 6: want.push_back("CalcOdostrosiaComposite"); break;
        case 9: want.push_back("CalcKStrosTCompositeOneTex"); break;
        case 13: want.push_back("CalcEpendyseisComposite"); break;
        case 15:
        case 18:
        case 21: want.push_back("CalcGenCurves(" + std::to_string(f) + ")"); break;
        case 20: want.push_back("CalcThemOryg"); break;
        case 22:
            want.push_back("CalcPlirToixOryg");
            want.push_back("AddShapeSnapCurvesToTexPer");
            break;
        case 23: want.push_back("CalcSekCompositeOneTex"); break;
        default: break;
        }
    }
    want.push_back("CalcToixiaEmb");
    // A last walk handles the families that come after the wall areas, again in the order of the
    // catalogue.
    for (int32_t f : order) {
        if (f == 5)
            want.push_back("CalcSxedia");
        if (f == 8 || f == 11)
            want.push_back("CalcGenCurves(" + std::to_string(f) + ")");
        if (f == 10)
            want.push_back("CalcAnabsComposite");
        if (f == 14)
            want.push_back("CalcMSO");
    }
    want.push_back("FillDimPoints");
    // Comes last, after the dimension points; the list for a single section does not have it.
    want.push_back("SendFysikoToOthers");
    EXPECT_EQ(r.calls, want);
}

TEST(SectionComputation, ASectionOfACompositeRoadIsLeftUntouched)
{
    ComputeFixture fx;
    // With the value 3 the section counts as computed by a composite road, and the call returns
    // true without doing anything.
    fx.dia->MeTypikh = 3;
    // An earlier message is planted to show that this path does not clear the list.
    fx.set.Errors->AddMsg(secError, fx.dia, "earlier");
    fx.set.BuildInfo.SecBuildNo = 7;
    Recorder r;
    TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
    EXPECT_TRUE(c.ComputeSection(false, false, true));
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(fx.set.Errors->Count(), 1);
    // The build number does not move either, as no build took place.
    EXPECT_EQ(fx.set.BuildInfo.SecBuildNo, 7);
    EXPECT_EQ(fx.dia->Fys()->Count(), 2);
}

TEST(SectionComputation, BuildNumberWrapsToOneInsteadOfGoingNegative)
{
    ComputeFixture fx;
    // Adding 1 to the largest int32_t would overflow, so the next number has to start again at 1.
    fx.set.BuildInfo.SecBuildNo = std::numeric_limits<int32_t>::max();
    Recorder r;
    TSectionComputation(*fx.dia, nullptr, nullptr, &r.stages).ComputeSection(false, false, true);
    EXPECT_EQ(fx.set.BuildInfo.SecBuildNo, 1);
    // A second run shows that counting goes on normally from there.
    TSectionComputation(*fx.dia, nullptr, nullptr, &r.stages).ComputeSection(false, false, true);
    EXPECT_EQ(fx.set.BuildInfo.SecBuildNo, 2);
    EXPECT_GT(fx.set.BuildInfo.SecBuildDate, 0);
}

TEST(SectionComputation, AGroundOfOnePointFailsBeforeAnyCurveIsSwept)
{
    // One ground to be refused: its number of points, the expected message, and whether the
    // message carries the line itself.
    struct Case {
        int32_t points;
        const char* text;
        bool withData;
    };
    for (const Case& k : {Case{1, "Η γραμμή \"%s\" έχει μόνο ένα σημείο.", true},
                          Case{0, "Η γραμμή \"%s\" δεν έχει κανένα σημείο.", false}}) {
        ComputeFixture fx;
        TCurve* g = fx.dia->Fys();
        g->ClearPoints();
        for (int32_t i = 0; i < k.points; ++i)
            g->NewPoint(-1, spPoint, 0, 100, 0);
        // A short work line stays: the sweep does not run.
        TCurve* shortLine = fx.dia->NewCurveByEKS(22, 3, 3);
        // Family 6 and a single point make this a line that the sweep would delete, as
        // ShortWorkLinesAreWarnedAndDeleted shows.
        shortLine->fCode = 6;
        shortLine->NewPoint(-1, spPoint, 1, 1, 0);
        Recorder r;
        TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
        EXPECT_FALSE(c.ComputeSection(false, false, true));
        EXPECT_FALSE(fx.dia->CalcOk);
        EXPECT_TRUE(r.calls.empty());
        // Still in the list, which proves that the refusal came before the sweep.
        EXPECT_GE(fx.dia->Curves.IndexOf(shortLine), 0);
        ASSERT_EQ(fx.set.Errors->Count(), 1);
        const TSecError* e = fx.set.Errors->Item(0);
        EXPECT_EQ(e->Kind, secError);
        // Only the end of the text is compared, so whatever stands in front of the message does
        // not matter. The name goes through the same translation as in the computation.
        EXPECT_TRUE(EndsWith(e->Msg.Mess, TranslateTextFmt(k.text, {g->GetName()}))) << e->Msg.Mess;
        // A ground with one point is attached to the message; an empty one is not.
        EXPECT_EQ(e->Msg.Data1, k.withData ? g : nullptr);
    }
}

// A ground point without a finite height (or offset) is refused before any
// step runs: no computed line takes it, and the one message names the
// ground line.
TEST(SectionComputation, ANonFiniteGroundIsRefusedBeforeAnyLineTakesIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The three cases are a NaN height, an infinite offset with a good height, and a height of
    // minus infinity, so both coordinates are covered.
    for (const auto& [x, y] : {std::pair{0.0, nan}, {inf, 95.0}, {0.0, -inf}}) {
        ComputeFixture fx;
        TCurve* g = fx.dia->Fys();
        g->ClearPoints();
        g->NewPoint(-1, spPoint, -40, 95, 0);
        // The bad point sits between two good ones, so a check of the ends alone would miss it.
        g->NewPoint(-1, spPoint, x, y, 0);
        g->NewPoint(-1, spPoint, 40, 95, 0);
        for (const auto& [tx, ty] : {std::pair{-10.0, 96.0}, {-4.0, 98.0}, {4.0, 98.0}, {10.0, 96.0}})
            fx.dia->Tex()->NewPoint(-1, spPoint, tx, ty, 0);
        fx.dia->FytType = 3;
        fx.dia->FytDepth = 0.3;
        // No stage table is passed, so the real steps would run here if the ground were let
        // through.
        TSectionComputation c(*fx.dia, nullptr, nullptr);
        EXPECT_FALSE(c.ComputeSection(false, false, true));
        EXPECT_FALSE(fx.dia->CalcOk);
        // The ground keeps its bad point and is skipped; each other line has to be finite
        // throughout.
        for (const TCurve* line : fx.dia->Curves) {
            if (line == g)
                continue;
            for (int32_t i = 0; i < line->Count(); ++i)
                EXPECT_TRUE(std::isfinite(line->GetX(i)) && std::isfinite(line->GetY(i))) << line->GetName();
        }
        ASSERT_EQ(fx.set.Errors->Count(), 1);
        const TSecError* e = fx.set.Errors->Item(0);
        EXPECT_EQ(e->Kind, secError);
        EXPECT_NE(e->Msg.Mess.find("\"" + g->GetName() + "\""), std::string::npos) << e->Msg.Mess;
        // Points are counted from 1 in the message: the bad one has index 1 and is named as 2.
        EXPECT_NE(e->Msg.Mess.find("(2)"), std::string::npos) << e->Msg.Mess;
        EXPECT_EQ(e->Msg.Data1, g);
    }
}

TEST(SectionComputation, ShortWorkLinesAreWarnedAndDeleted)
{
    ComputeFixture fx;
    TCurve* shortLine = fx.dia->NewCurveByEKS(22, 3, 3);
    shortLine->fCode = 6;
    shortLine->NewPoint(-1, spPoint, 1, 1, 0);
    // The name is copied now, because the line no longer exists when the message is checked.
    const std::string name = shortLine->GetName();
    Recorder r;
    TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
    // A deleted short line is only a warning, and the computation still succeeds.
    EXPECT_TRUE(c.ComputeSection(false, false, true));
    // The pointer serves here only as a value to look for and must not be followed any more.
    EXPECT_EQ(fx.dia->Curves.IndexOf(shortLine), -1);
    ASSERT_GE(fx.set.Errors->Count(), 1);
    EXPECT_EQ(fx.set.Errors->Item(0)->Kind, secWarning);
    EXPECT_TRUE(EndsWith(fx.set.Errors->Item(0)->Msg.Mess,
                         TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία και διαγράφεται.", {name})));
}

TEST(SectionComputation, UserAreasSurviveAndComputedOnesNeverAccumulate)
{
    ComputeFixture fx;
    TEmbado* user = fx.dia->NewEmbado(ekUserDrawn);
    user->SeteCode(101);
    // A stage that makes one computed area each time it runs.
    Recorder r;
    // Replaces the recording stage. In a single section this stage runs once per computation, in
    // the second pass, so each run adds exactly one computed area.
    r.stages.CalcSek = [&](TSectionComputation& c) {
        c.Dia.NewEmbado(ekComputed)->SeteCode(102);
        return true;
    };
    // If the computed areas were not removed between runs, their number would rise to 2, 3 and 4.
    for (int run = 0; run < 4; ++run) {
        TSectionComputation c(*fx.dia, nullptr, nullptr, &r.stages);
        ASSERT_TRUE(c.ComputeSection(false, false, true));
        int32_t users = 0, computed = 0;
        for (const TEmbado* e : fx.dia->Embada)
            (e->Kind == ekUserDrawn ? users : computed)++;
        EXPECT_EQ(users, 1);
        EXPECT_EQ(computed, 1);
    }
    // The same object has to survive, not a copy with the same code, since callers may hold a
    // pointer to it.
    EXPECT_GE(fx.dia->Embada.IndexOf(user), 0);
}

namespace vialtro {
namespace {

// The special works compute whole sections through the closing a
// computation lends them: its own section, or another one without the
// first's typical section.
TEST(SectionComputation, LentClosingComputesItsOwnAndAnotherSectionLikeADirectComputation)
{
    ComputeFixture f;
    TDiatomh* other = nullptr;
    f.set.NewDiatByKmAA("0+120", 120, DiaMode::dmIndexed, other);
    // The second section reports to the same list as the first.
    other->Errors = f.set.Errors.get();
    for (TDiatomh* d : {f.dia, other}) {
        for (double x : {-20.0, 20.0})
            d->Tex()->NewPoint(-1, spPoint, x, 99, 0);
    }
    TSectionComputation c(*f.dia, nullptr, nullptr);
    // The closing is built on the computation c, so c has to outlive it.
    const std::unique_ptr<TWorksClosing> closing = NewWorksClosing(c);
    const bool own = closing->ComputeSection(*f.dia);
    EXPECT_EQ(f.dia->CalcOk, own);
    // Turned to the opposite of the first result, so that a second computation of this section
    // would show by setting it back.
    f.dia->CalcOk = !own;
    const bool lent = closing->ComputeSection(*other);
    EXPECT_EQ(other->CalcOk, lent);
    EXPECT_EQ(f.dia->CalcOk, !own);  // the first section was left alone
    TSectionComputation direct(*other, nullptr, nullptr);
    // The direct run comes after the lent one on the same section, so this also asks that a
    // repeated computation give the same result.
    EXPECT_EQ(direct.ComputeSection(false, true, true), lent);
}

}  // namespace
}  // namespace vialtro
