#include "sections/sec_set.h"

#include "block_files.h"
#include "core/message_box.h"
#include "document/field_stream.h"

#include "document/cached_file_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A section with curves, splitters of each kind, berm points, an area kept
// as stored and a computed column.
TDiatomh* FilledSection(TSec& set)
{
    TDiatomh* d = nullptr;
    set.NewDiatByKmAA("Δ1", 120.5, DiaMode::dmIndexed, d);
    TCurve* ground = d->Fys();
    for (int i = 0; i < 5; ++i)
        ground->NewPoint(-1, spPoint, -20 + 10 * i, 100 + i * 0.1, 0);
    TCurve* layer = d->NewCurveByEKS(5, klLeft, 1);
    layer->NewPoint(-1, spPoint, -3, 100, 0);
    layer->NewPoint(-1, spCircle, 0, 100.2, 1.5);
    layer->id = 17;
    d->Curves.FixIdMaxAfterLoad();
    d->OdoLid = 1;
    d->OdoRid = 2;
    d->OdoLesid = 3;
    d->OdoResid = 4;
    d->Gonia = 60;
    d->SetWithObliqueData(true);
    d->Mso[1] = {4, true, 2.5, 101};
    for (int32_t kind : {skGround, skBelowDesign, skAboveDesign, skAboveDesign}) {
        auto* s = new TSplitterItem(d);
        s->Kind = kind;
        s->Setx(kind * 2.5);
        d->AddItem(std::unique_ptr<TCloneable>(s));
    }
    d->PaginesL = {{-12, 98, 1}};
    d->PaginesR = {{12, 97, 2}, {14, 96, 3}};
    TEmbado* area = d->NewEmbado(ekUserDrawn);
    area->SeteCode(2);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}})
        area->NewPoint(-1, spPoint, x, y, 0);
    area->NewPoint(-1, spCircle, 0.5, 0.5, 0.25);
    area->CalcEmbado();
    auto column = std::make_unique<TCalcedSthlh>();
    column->sCode = 3;
    column->Embado = 12.5;
    d->CalcedSthles.Add(std::move(column));
    auto zero = std::make_unique<TCalcedSthlh>();
    zero->sCode = 4;
    d->CalcedSthles.Add(std::move(zero));
    return d;
}

}  // namespace

TEST(SectionStream, SavedSectionReadsBackWholeAndWritesTheSameBytes)
{
    TSec set;
    set.SetRoadSetId(12);
    TDiatomh* d = FilledSection(set);
    EXPECT_EQ(d->DiaDescriptor(), "Sec12_v0_Diatomh1");
    TBlockFile file;
    file.Write("A", [&](TRecordStream& s) { d->SaveToStream(s); });

    TSec other;
    other.SetRoadSetId(12);
    TDiatomh* e = nullptr;
    other.NewDiatByKmAA("??", 5, DiaMode::dmIndexed, e);  // id 1 as well
    auto r = file.Read("A");
    ASSERT_TRUE(e->LoadFromStream(*r.Stream));
    EXPECT_EQ(e->Name(), "Δ1");
    EXPECT_EQ(e->KmAA(), 120.5);
    int32_t at = -1;
    ASSERT_NE(e->CurveByEKS(0, at, 5, 0, 0), nullptr);
    EXPECT_EQ(e->CurveByEKS(0, at, 5, 0, 0)->id, 17);
    EXPECT_EQ(e->CurveByEKS(0, at, 5, 0, 0)->GetR(1), 1.5);
    EXPECT_EQ(e->Curves.idMax, 18);
    EXPECT_EQ(e->Curves.Count(), 2);  // the empty outlines are gone
    EXPECT_EQ(e->FysSplitter.Count(), 1);
    EXPECT_EQ(e->BelowTexSplitter.Count(), 1);
    ASSERT_EQ(e->AboveTexSplitter.Count(), 2);
    EXPECT_EQ(e->AboveTexSplitter.GetItem(1)->x(), 5);
    EXPECT_EQ(e->AboveTexSplitter.GetItem(1)->Kind, skAboveDesign);
    EXPECT_EQ(e->PaginesR.size(), 2u);
    EXPECT_EQ(e->PaginesL[0].code, 1);
    ASSERT_EQ(e->Embada.Count(), 1);
    const TEmbado& read = *e->Embada.GetItem(0);
    EXPECT_EQ(read.Kind, ekUserDrawn);
    EXPECT_EQ(read.eCode(), 2);
    EXPECT_EQ(read.Road, 12);
    EXPECT_EQ(read.Embado(), d->Embada.GetItem(0)->Embado());
    ASSERT_EQ(read.Count(), d->Embada.GetItem(0)->Count());
    EXPECT_EQ(read.PList.GetItem(4)->Typos(), spCircle);
    EXPECT_EQ(e->CalcedSthles.Count(), 1);  // the all-zero column dropped
    EXPECT_EQ((std::array{e->OdoLid, e->OdoRid, e->OdoLesid, e->OdoResid}), (std::array{1, 2, 3, 4}));
    EXPECT_TRUE(e->WithObliqueData());
    EXPECT_NEAR(e->KlisiFactor, 0.5, 1e-12);
    EXPECT_EQ(e->Mso[1].CurveId, 4);

    // Saved again, the same bytes but for the dropped column and the
    // curves without points.
    d->CalcedSthles.Delete(1);
    d->RemoveCurvesWith01Points();
    TBlockFile first, second;
    first.Write("A", [&](TRecordStream& s) { d->SaveToStream(s); });
    second.Write("A", [&](TRecordStream& s) { e->SaveToStream(s); });
    EXPECT_EQ(first.Bytes("A"), second.Bytes("A"));
}

TEST(SectionStream, HeaderKeepsItsByteLayout)
{
    TSec set;
    set.SetRoadSetId(3);
    TDiatomh* d = FilledSection(set);
    d->RemoveCurvesWith01Points();
    TBlockFile file;
    file.Write("Header", [&](TRecordStream& s) { d->SaveToStream(s); });
    const std::string bytes = file.Bytes("Header");
    uint32_t packed = 0;
    std::memcpy(&packed, bytes.data(), 4);
    const std::string header = bytes.substr(0, 4 + (packed & 0x0FFFFFFF));
    // 38 fields, the name "Δ1" two bytes in Windows-1253.
    EXPECT_EQ(header.size(), 4u + 522u);
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "section_header.bin";
    if (!std::filesystem::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << header;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(header, ReadAll(golden));
    // The legacy pair is written as -98765 twice, after the four ids.
    int32_t legacy[2];
    const size_t at = 4 + 4 + (4 + 2) + 8 + 4 + 4 + 4 + 4 + 3 + 16 + 1 + 16;
    std::memcpy(legacy, header.data() + at, 8);
    EXPECT_EQ(legacy[0], -98765);
    EXPECT_EQ(legacy[1], -98765);
}

TEST(SectionStream, OlderLayoutsAndStrangers)
{
    TBlockFile file;
    file.Write("Old", [](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(1);
        w.AnsiText("Π");
        w.Double(-1e12);
        w.Int32(1);  // one curve
        w.Int32(0);
        w.Int32(-1);
        w.Int32(0);
        for (int i = 0; i < 3; ++i)
            w.Bool(false);
        for (int i = 0; i < 4; ++i)
            w.Int32(-1);
        w.Bool(false);
        for (int32_t v : {1, 2, 3, 4, 5, 6})
            w.Int32(v);
        s.EndRecord();  // ends before the earthwork states
        TCurve c;
        c.NewPoint(-1, spPoint, 0, 0, 0);  // a single point: dropped
        c.SaveToStream(s);
    });
    TSec set;
    TDiatomh* d = nullptr;
    set.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, d);
    auto r = file.Read("Old");
    ASSERT_TRUE(d->LoadFromStream(*r.Stream));
    EXPECT_EQ((std::array{d->OdoLid, d->OdoRid, d->OdoLesid, d->OdoResid}), (std::array{5, 6, 2, 3}));
    EXPECT_EQ(d->KmAA(), -1e10);
    EXPECT_EQ(d->Name(), "Π");
    EXPECT_FALSE(d->WithObliqueData());
    EXPECT_EQ(d->FysSplitter.Count(), 0);
    EXPECT_EQ(d->Curves.Count(), 0);

    // The block of another section: a message and nothing more read.
    TDiatomh* e = nullptr;
    set.NewDiatByKmAA("y", 2, DiaMode::dmIndexed, e);
    set.Options.RoadDescription = "Οδός";
    std::vector<std::string> shown;
    auto old = SetMessageBoxHandler([&shown](const TMessageRequest& m) {
        shown.push_back(m.Text);
        return 1;
    });
    auto again = file.Read("Old");
    EXPECT_FALSE(e->LoadFromStream(*again.Stream));
    SetMessageBoxHandler(old);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Δρόμος \"Οδός\" No 1. Σφάλμα ανάγνωσης διατομής Π. Η διατομή θα αγνοηθεί."}));
    EXPECT_EQ(e->Name(), "Π");
    // Left as a new section: its ground line and outlines, none of the
    // stranger's curves.
    EXPECT_EQ(e->Curves.Count(), 4);
    int32_t at = -1;
    EXPECT_NE(e->CurveByEKS(0, at, 1, 0, 0), nullptr);
}

TEST(SectionStream, DuplicateCurveIdsAreNumberedAnew)
{
    TSec set;
    TDiatomh* d = nullptr;
    set.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, d);
    for (int i = 0; i < 2; ++i) {
        TCurve* c = d->NewCurve();
        c->NewPoint(-1, spPoint, 0, 0, 0);
        c->NewPoint(-1, spPoint, 1, 0, 0);
        c->id = 40;
    }
    TBlockFile file;
    file.Write("Dup", [&](TRecordStream& s) { d->SaveToStream(s); });
    auto r = file.Read("Dup");
    TDiatomh* e = nullptr;
    TSec other;
    other.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, e);
    ASSERT_TRUE(e->LoadFromStream(*r.Stream));
    ASSERT_EQ(e->Curves.Count(), 2);
    EXPECT_EQ(e->Curves.GetItem(0)->id, 40);
    EXPECT_EQ(e->Curves.GetItem(1)->id, 41);
    EXPECT_EQ(e->Curves.idMax, 42);
}

// A damaged file's curve id at the end of the range: no id can be counted
// past it (the sections' marks store an id plus one). The reader numbers such
// a curve anew, and curves added afterwards get ids of their own.
TEST(SectionStream, AStoredCurveIdNoIdCanFollowIsNumberedAnewAndNewCurvesStayApart)
{
    struct Row {
        const char* what;
        std::vector<int32_t> stored;
    };
    const Row rows[] = {
        {"the last id alone", {INT32_MAX}},
        {"the last id after others", {3, INT32_MAX}},
        {"the last id twice", {INT32_MAX, INT32_MAX}},
        {"the id before the last, then the last", {INT32_MAX - 1, INT32_MAX}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TSec set;
        TDiatomh* d = nullptr;
        set.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, d);
        d->Curves.Clear();
        for (int32_t id : row.stored) {
            TCurve* c = d->NewCurve();
            c->NewPoint(-1, spPoint, 0, 0, 0);
            c->NewPoint(-1, spPoint, 1, 0, 0);
            c->id = id;
        }
        TBlockFile file;
        file.Write("Last", [&](TRecordStream& s) { d->SaveToStream(s); });
        auto r = file.Read("Last");
        TDiatomh* e = nullptr;
        TSec other;
        other.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, e);
        ASSERT_TRUE(e->LoadFromStream(*r.Stream));
        ASSERT_EQ(e->Curves.Count(), static_cast<int32_t>(row.stored.size()));
        for (int i = 0; i < 3; ++i)
            e->NewCurve();
        std::set<int32_t> ids;
        for (const TCurve* c : e->Curves) {
            EXPECT_GE(c->id, 0);
            EXPECT_LT(c->id, TCurveList::LastCurveId);
            ids.insert(c->id);
        }
        EXPECT_EQ(ids.size(), static_cast<size_t>(e->Curves.Count()));
        EXPECT_LE(e->Curves.idMax, TCurveList::LastCurveId);
    }
}

TEST(SectionStream, FailedWriteFailsTheSaveAndKeepsTheSectionModified)
{
    TSec set;
    TDiatomh* d = set.Diatomh;
    ASSERT_TRUE(d->NeedSave);
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "p.qzw";
    TKesFile::Rewrite(path)->Close();
    auto readOnly = TKesFile::CreateRead(path);
    std::vector<std::string> shown;
    auto old = SetMessageBoxHandler([&shown](const TMessageRequest& m) {
        shown.push_back(m.Text);
        return 1;
    });
    // Told once, by the save that fails with it: the section's own message
    // named no cause and came before the save's.
    std::string error;
    try {
        d->Save(*readOnly);
    } catch (const EStreamError& e) {
        error = e.what();
    }
    EXPECT_TRUE(d->NeedSave);
    EXPECT_EQ(error.rfind("Δρόμος \"\" No 1. Σφάλμα αποθήκευσης διατομής ??. ", 0), 0u) << error;
    readOnly.reset();
    // A full disk: the cause is the system's reason.
    {
        auto full = TKesFile::Rewrite(path);
        SetFileWriteFaultHook([](const std::filesystem::path&, int64_t, int64_t) { return ENOSPC; });
        // More than the container's write cache holds: the disk is met
        // while the section is written.
        for (int i = 0; i < 30000; ++i)
            d->Fys()->NewPoint(-1, spPoint, i, i % 7, 0);
        error.clear();
        try {
            d->Save(*full);
        } catch (const EStreamError& e) {
            error = e.what();
        }
        SetFileWriteFaultHook(nullptr);
        EXPECT_EQ(error, "Δρόμος \"\" No 1. Σφάλμα αποθήκευσης διατομής ??. Δεν υπάρχει ελεύθερος χώρος στον δίσκο.");
        EXPECT_TRUE(d->NeedSave);
        full.reset();
        d->Fys()->ClearPoints();
    }
    SetMessageBoxHandler(old);
    EXPECT_TRUE(shown.empty()) << shown.front();

    auto writable = TKesFile::Rewrite(path);
    d->Save(*writable);
    EXPECT_FALSE(d->NeedSave);
    writable->Close();
    auto back = TKesFile::CreateRead(path);
    TSec other;
    TDiatomh* e = other.Diatomh;
    e->Fys()->NewPoint(-1, spPoint, 0, 0, 0);
    e->Load(*back);
    EXPECT_EQ(e->Fys()->Count(), 0);
}

TEST(SectionStream, NegativeCountsMarkTheContainerCorrupt)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "neg.qzw";
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Sec0_v0_Diatomh1");
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(1);
        w.AnsiText("N");
        w.Double(10);
        w.Int32(-3);  // curves
        s.EndRecord();
        s.Close();
        f->Close();
    }
    TSec set;
    TDiatomh* d = nullptr;
    set.NewDiatByKmAA("x", 1, DiaMode::dmIndexed, d);
    auto f = TKesFile::CreateRead(path);
    d->Load(*f);
    EXPECT_TRUE(f->Corrupt());
    EXPECT_EQ(d->Name(), "N");
    EXPECT_EQ(d->Curves.Count(), 0);
}
