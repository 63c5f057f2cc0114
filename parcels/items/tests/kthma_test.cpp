// Land parcels and their parts: defaults, names of the parts, the trigona
// and their debtors, the sums of areas, printing with fills and layers and
// the record form.
#include "parcels/items/kthma.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "graphics/polygon_pattern_library.h"
#include "parcels/items/kthm_print_options.h"
#include "parcels/kernel/kernel_streams.h"
#include "core/translate.h"
#include "inspector_test_support.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVertexList* Square(TPolySet& Set, double x, double y, double s)
{
    TVertexList* l = Set.NewLine(true);
    for (const TVector2& p : {TVector2{x, y}, TVector2{x + s, y}, TVector2{x + s, y + s}, TVector2{x, y + s}})
        l->AddAfterLast(p);
    return l;
}

TVertexList* FreeSquare(double x, double y, double s)
{
    auto* l = new TVertexList();
    l->Closed = true;
    for (const TVector2& p : {TVector2{x, y}, TVector2{x + s, y}, TVector2{x + s, y + s}, TVector2{x, y + s}})
        l->AddAfterLast(p);
    return l;
}

class TLogOutput final : public TGenericOutput {
public:
    TLogOutput() : TGenericOutput(nullptr) {}
    void PrnSetPen(int32_t AColor, double, int32_t, double, bool) override { Log += "pen " + std::to_string(AColor) + ";"; }
    void PrnSetBrush(int32_t AColor, TPolygonPattern* Pattern, double, double, double, double) override
    {
        Log += std::string(Pattern == &SolidPolygonPattern() ? "fill " : "brush ") + std::to_string(AColor) + ";";
    }
    void SetLayer(const std::string& aLayer) override { Log += "layer " + aLayer + ";"; }
    void PrnPolylineBegin(bool) override { Log += "["; }
    void PrnPolyPoint(double, double) override { Log += "."; }
    void PrnPolylineEnd(double) override { Log += "]"; }
    void PrnPolygonBegin() override { Log += "{"; }
    void PrnPolygonEnd() override { Log += "}"; }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&, polyra::vcTFontStyles,
                   int32_t, double, double, double, double, double) override
    {
        Log += "text " + Text + " " + std::to_string(Align) + ";";
    }
    polyra::vcTVector2 PrnStringSize(const std::string&, const std::string&, polyra::vcTFontStyles, double,
                                     double) override
    {
        return {10, 1};
    }
    void PrnEllipse(double, double, double RadiusX, double, double, bool Filled) override
    {
        Log += "ellipse " + std::to_string(static_cast<int>(RadiusX)) + (Filled ? " filled;" : ";");
    }
    std::string Log;
};

}  // namespace

TEST(Kthma, ANewParcelHasNoNameNoIdAndTwelveEmptyTables)
{
    TKthma k;
    EXPECT_EQ(k.KthmaName(), "");
    EXPECT_EQ(k.Name(), "");
    EXPECT_EQ(k.ID(), NoKthmaID);
    EXPECT_FALSE(k.IsPublic());
    EXPECT_TRUE(k.HalfEpsilon() && k.ShowInTable() && k.SplitbyAxis() && k.Closed() && k.Undoable());
    EXPECT_EQ(k.KthmPinData.size(), 12u);
    EXPECT_EQ(k.GetHelpId(), 2252);
    EXPECT_TRUE(std::isnan(k.NamePos().X));
    TFloatData fd;
    k.SetKthmaName("4");
    EXPECT_EQ(k.ObjectName(false, fd), "Κτήμα 4");
    EXPECT_EQ(k.ObjectName(true, fd), "Κτήματα");
    EXPECT_EQ(k.ActBeginStr(0), "Εισαγωγή κτήματος");
    EXPECT_EQ(k.ActBeginStr(1), "");
    TKthmaRemPart* r = k.NewRemPart();
    EXPECT_EQ(r->Side(), NoSide);
    EXPECT_EQ(r->SelMode(), 1);
    TKthmaApalPart* a = k.NewApalPart();
    EXPECT_EQ(a->Side(), 0u);
    EXPECT_EQ(a->ViewSettings.fAreaColor, (std::array<double, 4>{0.3, 0.7, 0.1, 0.4}));
    EXPECT_EQ(a->EpivPart()->ViewSettings.fAreaColor, (std::array<double, 4>{1, 0, 0, 0.1}));
    EXPECT_EQ(a->Trigono()->GetHelpId(), 2256);
}

TEST(Kthma, RenamingAParcelRenamesEveryPart)
{
    TKthma k;
    k.SetKthmaName("7");
    k.NewApalPart();
    k.NewRemPart();
    k.SetKthmaName("9");
    TKthmaApalPart* a = k.ApalPart(0);
    EXPECT_EQ(a->Name(), "Συν. απαλλοτριούμενο (Κτήμα 9)");
    EXPECT_EQ(a->ApalEpivPart()->Name(), "Αυτοαποζημιούμενο (Κτήμα 9)");
    EXPECT_EQ(a->EpivPart()->Name(), "Από δημόσιο (Κτήμα 9)");
    EXPECT_EQ(a->Trigono()->Name(), "Από παρόδιους (Κτήμα 9)");
    EXPECT_EQ(k.RemPart(0)->Name(), "Μη απαλλοτριούμενο (Κτήμα 9)");
}

TEST(Kthma, TrigonoDebtorsFollowTheirRingsWhenRingsMove)
{
    TKthmaApalPart a;
    TVertexList* r0 = FreeSquare(0, 0, 1);
    a.AddTrigono(r0, 10);
    EXPECT_EQ(a.TrigonoDebtors().size(), 5u);
    TVertexList* r1 = FreeSquare(2, 0, 1);
    TVertexList* r2 = FreeSquare(4, 0, 1);
    a.AddTrigono(r1, 11);
    a.AddTrigono(r2, 12);
    // As after loading: one debtor per ring.
    std::vector<int64_t> stored{10, 11, 12};
    {
        vialtro::testing::TempFolder folder;
        {
            auto f = TKesFile::Rewrite(folder.Path / "a.qzw");
            TRecordStream s = TRecordStream::CreateNew(*f, "A");
            a.SaveToStream(s);
            s.Close();
            f->Close();
        }
        auto f = TKesFile::CreateRead(folder.Path / "a.qzw");
        TRecordStream s(*f, "A");
        TKthmaApalPart b;
        ASSERT_TRUE(b.LoadRecord(s));
        EXPECT_EQ(b.TrigonoDebtors(), stored);
        b.ConvertTrigonoToApalEpiv(b.Trigono()->PolySet()->Line(1));
        EXPECT_EQ(b.TrigonoDebtors(), (std::vector<int64_t>{10, 12, -1}));
        EXPECT_EQ(b.Trigono()->PolySet()->Count(), 2);
        ASSERT_EQ(b.ApalEpivPart()->PolySet()->Count(), 1);
        EXPECT_EQ(b.ApalEpivPart()->PolySet()->Line(0)->First()->X(), 2);
    }
    // A ring of another set changes nothing.
    TPolySet other;
    TVertexList* stray = Square(other, 9, 9, 1);
    a.ConvertEpivPartToTrigono(stray);
    a.ConvertTrigonoToEpiv(stray);
    EXPECT_EQ(a.Trigono()->PolySet()->Count(), 3);
    EXPECT_EQ(a.EpivPart()->PolySet()->Count(), 0);
    // Moved by hand into the trigona: the manual debtor.
    TVertexList* e = Square(*a.EpivPart()->PolySet(), 0, 5, 1);
    a.ConvertEpivPartToTrigono(e);
    EXPECT_EQ(a.GetTrigonoDebtor(3), ManualDebtor);
    EXPECT_EQ(a.EpivPart()->PolySet()->Count(), 0);
    a.ConvertTrigonoToEpiv(r0);
    EXPECT_EQ(a.GetTrigonoDebtor(0), 11);
    EXPECT_EQ(a.EpivPart()->PolySet()->Line(0), r0);
}

TEST(Kthma, AreasAreSummedByPartKindAndSide)
{
    TKthma p, q;
    p.SetID(5);
    q.SetID(6);
    Square(*p.PolySet(), 0, 0, 10);
    TKthmaApalPart* left = p.NewApalPart();
    left->SetSide(1);
    Square(*left->PolySet(), 0, 0, 2);
    Square(*left->EpivPart()->PolySet(), 0, 0, 1);
    Square(*left->ApalEpivPart()->PolySet(), 1, 0, 1);
    TKthmaApalPart* right = p.NewApalPart();
    right->SetSide(0);
    Square(*right->PolySet(), 5, 0, 3);
    right->AddTrigono(FreeSquare(5, 0, 1), 6);
    TKthmaRemPart* r = p.NewRemPart();
    r->SetSide(1);
    Square(*r->PolySet(), 3, 3, 4);
    EXPECT_DOUBLE_EQ(p.CalcSurface(), 100);
    EXPECT_DOUBLE_EQ(p.CalcTotalApalSurface(), 13);
    EXPECT_DOUBLE_EQ(p.CalcTotalApalSurface(0), 9);
    EXPECT_DOUBLE_EQ(p.CalcTotalEpivSurface(1), 1);
    EXPECT_DOUBLE_EQ(p.CalcTotalApalEpivSurface(), 1);
    EXPECT_DOUBLE_EQ(p.CalcTotalTrigonoSurface(), 1);
    EXPECT_DOUBLE_EQ(p.CalcTotalRemSurface(1), 16);
    EXPECT_DOUBLE_EQ(p.CalcTotalRemSurface(0), 0);
    EXPECT_TRUE(p.HasSide(0) && p.HasSide(1) && !p.HasSide(2));
    EXPECT_TRUE(p.GetisCombinable(true));
    EXPECT_FALSE(p.GetisCombinable(false));
    p.NewApalPart()->SetSide(1);
    EXPECT_FALSE(p.GetisCombinable(true));
    // p's trigono is owed by q, on side 0 only.
    const std::vector<TKthma*> all{&p, &q};
    EXPECT_DOUBLE_EQ(q.CalcTotalTrigonaToOthers(all, 0), 1);
    EXPECT_DOUBLE_EQ(q.CalcTotalTrigonaToOthers(all, 1), 0);
    EXPECT_DOUBLE_EQ(p.CalcTotalTrigonaToOthers(all, 0), 0);
}

TEST(Kthma, PartsMadeFromASetTakeItsRingsOneEach)
{
    TKthma k;
    TPolySet set;
    Square(set, 0, 0, 1);
    Square(set, 2, 0, 1);
    k.AddApalPartsFromPolySet(set, 3);
    EXPECT_EQ(set.Count(), 0);
    EXPECT_TRUE(set.OwnsObjects());
    ASSERT_EQ(k.ApalPartCount(), 2);
    EXPECT_EQ(k.ApalPart(1)->Side(), 3u);
    EXPECT_EQ(k.ApalPart(1)->PolySet()->Count(), 1);
    Square(set, 4, 0, 1);
    k.AddRemPartsFromPolySet(set, 1);
    EXPECT_EQ(k.RemPart(0)->Side(), 1u);
    k.DelApalPart(0);
    EXPECT_EQ(k.ApalPartCount(), 2);
    k.PackApalParts();
    EXPECT_EQ(k.ApalPartCount(), 1);
}

TEST(Kthma, PrintingFillsTheAreasOnTheirLayersThenTheOutlineAndTheName)
{
    TKthma k;
    Square(*k.PolySet(), 0, 0, 10);
    k.SetKthmaName("3");
    k.SetNamePos(TVector2{5, 5});
    TKthmaApalPart* a = k.NewApalPart();
    Square(*a->PolySet(), 0, 0, 2);
    Square(*a->EpivPart()->PolySet(), 0, 0, 1);
    TLogOutput out;
    k.PrintTo(out);
    const TKthmPrintOptions o;
    const std::string pen = "pen " + std::to_string(o.Kthmata.LineColor) + ";brush " +
                            std::to_string(o.Kthmata.LineColor) + ";layer " + o.Kthmata.Layer + ";";
    const std::string expected = pen + "layer " + o.EpivArea.Layer + ";fill " + std::to_string(o.EpivArea.AreaColor) +
                                 ";{.....}layer " + o.ApalEpivArea.Layer + ";fill " +
                                 std::to_string(o.ApalEpivArea.AreaColor) + ";layer " + o.TrigonoArea.Layer +
                                 ";fill " + std::to_string(o.TrigonoArea.AreaColor) + ";" + pen + "[.....]layer " +
                                 o.KthmNames.Layer + ";text 3 4;ellipse 12;";
    EXPECT_EQ(out.Log, expected);
    // EpivArea prints blue: red lies in the low byte.
    EXPECT_EQ(o.EpivArea.AreaColor, 0xFF0000);
}

TEST(Kthma, TheRecordKeepsPartsDebtorsFlagsNameAndTables)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "k.qzw";
    {
        TKthma k;
        Square(*k.PolySet(), 0, 0, 10);
        k.SetKthmaName("12");
        k.SetNamePos(TVector2{4, 6});
        k.SetIsPublic(true);
        k.SetHalfEpsilon(false);
        k.SetShowInTable(false);
        k.SetSplitbyAxis(false);
        k.SetID(4294967296 + 7);  // only the low 32 bits are stored
        k.KthmPinData[3] = {"a", "b"};
        TKthmaApalPart* a = k.NewApalPart();
        a->SetSide(2);
        Square(*a->PolySet(), 0, 0, 3);
        a->AddTrigono(FreeSquare(0, 0, 1), 42);
        TKthmaRemPart* r = k.NewRemPart();
        r->SetSide(5);
        Square(*r->PolySet(), 5, 5, 5);
        Square(*k.NewUniApalPart()->PolySet(), 0, 0, 3);
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "K");
        k.SaveToStream(s);
        // A parcel whose table record claims 30 lists.
        TKthma m;
        StreamBeginRecord(s);
        m.TKthmPolygon::SaveToStream(s);
        const int32_t zero = 0;
        s.Write(&zero, 4);
        StreamBeginRecord(s);
        const uint8_t bytes[] = {0, 0};
        s.Write(bytes, 2);
        StreamEndRecord(s);
        const uint8_t flags[] = {0, 1};
        s.Write(flags, 2);
        StreamWriteAnsiText("M", s);
        WriteVector(s, TVector2{1, 1});
        s.Write(&zero, 4);
        const uint8_t table[] = {1, 1};
        s.Write(table, 2);
        StreamBeginRecord(s);
        const int32_t lists = 30;
        s.Write(&lists, 4);
        for (int i = 0; i < lists; ++i)
            SaveStringList({"x" + std::to_string(i)}, s);
        StreamEndRecord(s);
        const uint8_t split = 1;
        s.Write(&split, 1);
        s.Write(&zero, 4);
        StreamEndRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "K");
    TKthma k;
    ASSERT_TRUE(k.LoadRecord(s));
    EXPECT_EQ(k.KthmaName(), "12");
    EXPECT_EQ(k.Name(), "");
    EXPECT_EQ(k.NamePos().X, 4);
    EXPECT_EQ(k.NamePos().Y, 6);
    EXPECT_TRUE(k.IsPublic());
    EXPECT_FALSE(k.HalfEpsilon());
    EXPECT_FALSE(k.ShowInTable());
    EXPECT_TRUE(k.SplitbyAxis());
    EXPECT_EQ(k.ID(), 7);
    EXPECT_EQ(k.KthmPinData[3], (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(k.ApalPartCount(), 1);
    EXPECT_EQ(k.ApalPart(0)->Side(), 2u);
    EXPECT_EQ(k.ApalPart(0)->Name(), "Συν. απαλλοτριούμενο (Κτήμα 12)");
    EXPECT_EQ(k.ApalPart(0)->GetTrigonoDebtor(0), 42);
    ASSERT_EQ(k.RemPartCount(), 1);
    EXPECT_EQ(k.RemPart(0)->Side(), 5u);
    EXPECT_DOUBLE_EQ(k.RemPart(0)->GetSurface(), 25);
    EXPECT_EQ(k.UniApalPartCount(), 1);
    EXPECT_DOUBLE_EQ(k.CalcSurface(), 100);

    TKthma m;
    ASSERT_TRUE(m.LoadRecord(s));
    EXPECT_EQ(m.KthmaName(), "M");
    EXPECT_EQ(m.KthmPinData[11], (std::vector<std::string>{"x11"}));
    EXPECT_FALSE(f->Corrupt());
}

TEST(Kthma, TheEOver2CheckIsEditableOnlyForAPublicParcel)
{
    for (bool isPublic : {false, true}) {
        SCOPED_TRACE(isPublic);
        TKthma k;
        Square(*k.PolySet(), 0, 0, 10);
        k.SetIsPublic(isPublic);
        TObjectInspector oi;
        vialtro::testing::RegisterAlone(oi, k);
        auto item = vialtro::testing::Row;
        auto* page = dynamic_cast<TPropertyGroup*>(item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
        ASSERT_NE(page, nullptr);
        auto* basic = dynamic_cast<TPropertyGroup*>(item(*page, "Βασικά"));
        ASSERT_NE(basic, nullptr);
        auto* check = dynamic_cast<TGeneralProperty*>(item(*basic, "Έλεγχος Ε/2"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(static_cast<bool>(check->WriteP), isPublic);
        auto* area = dynamic_cast<TGeneralProperty*>(item(*basic, "Εμβαδό"));
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(static_cast<bool>(area->WriteP));
        EXPECT_NE(item(*basic, "Αποζ. από παρόδιους"), nullptr);
    }
}
