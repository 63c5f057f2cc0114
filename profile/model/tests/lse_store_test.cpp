// The profile's blocks in the project file: a round trip of every part,
// the header's layout, older and shorter records, the diagrams of older
// files, styles kept by older files among the band styles, the structures
// block, and stored profiles that are damaged or hold parts not read here.
#include "profile/model/lse.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"

#include "profile/model/curve_point.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/lse_stations_state.h"
#include "profile/model/lse_project_model.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "platform/work_pieces.h"
#include "profile_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Offsets of header fields in the block: the record's packed size, then the
// fields in order.
constexpr int OffBuildInfo = 4 + 96;
constexpr int OffLseMode = 4 + 160;
constexpr int OffMassHaulFlag = 4 + 464;
constexpr int HeaderFixedBytes = 497;  // without the description's bytes

struct TTempFolder {
    fs::path Path;
    TTempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-lse-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TTempFolder() { fs::remove_all(Path); }
};

// A project with one road set whose profile is built by the test.
struct TProfileProject {
    TProject Project;
    TRoadSet* Set;
    TProfileProject() : Set(Project.Manager->AddRoadSet(3)) {}
    std::unique_ptr<TLse> NewProfile()
    {
        auto lse = std::make_unique<TLse>(&Project);
        lse->SetRoadSetId(Set->Id);
        return lse;
    }
};

// Stations every 20 m, two ground lines, a grade line with two curves, a
// mandatory point, options away from their defaults.
void FillProfile(TLse& lse)
{
    TMhkoLine* ground = lse.NewMLine();
    TMhkoLine* other = lse.NewMLine();
    for (int i = 0; i <= 10; ++i) {
        TSection* s = lse.NewSection(-1);
        s->x = 20.0 * i;
        s->Name = "Σ" + std::to_string(i);
        ground->Addpoint(-1, 100 + std::sin(i) * 3, true);
        other->Addpoint(-1, 99 + i * 0.1, i != 4);
    }
    TPolyLine* grade = lse.NewPLine();
    grade->Addpoint(-1, 0, 100);
    grade->Addpoint(-1, 70, 104);
    grade->Addpoint(-1, 140, 101);
    grade->Addpoint(-1, 200, 102);
    grade->PIList[1]->SetRadius(1500);
    grade->PIList[2]->SetRadius(2000);
    grade->PIList[3]->SetRadius(-1);  // no curve, as every end vertex
    grade->CalcAllPIs();
    lse.MandatoryPoints.Insert(0, 90 + lse.StartKilometer(), 103);
    lse.Options.Description = "Κεντρικός άξονας";
    lse.Options.DesignSpeed = 80;
    lse.Options.CorridorType = 1;
    lse.Options.PerMilSlopes = true;
    lse.Interpolate = true;
    lse.Interp_Interval = 5;
    lse.HideSameValues = false;
    lse.StartPlotXth = 20;
    lse.StopPlotXth = 180;
    lse.FlagR = 0.4;
    lse.Printing.PrintScaleX = 2000;
    lse.Printing.PrintScaleY = 200;
    lse.Printing.PaperInPm = {0.42, 0.297};
    lse.Printing.HRef = 95;
    lse.BuildInfo.LseBuildNo = 41;
    lse.BuildInfo.LseBuildDate = 46000.5;
    lse.Stripes = std::make_unique<TLseStripes>(&lse);
    lse.Stripes->SetState();
    lse.Stripes->StripeByCode(10)->Visible = true;
    lse.Stripes->StripeByCode(3)->Visible = false;
}

void SaveProfile(TLse& lse, const fs::path& file)
{
    auto container = TKesFile::Rewrite(file);
    lse.Save(*container);
    container->Close();
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string BlockBytes(const fs::path& file, const std::string& name)
{
    auto container = TKesFile::CreateRead(file);
    TBlockStream b(*container, name);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A container holding only the profile block, of these bytes.
void WriteBlock(const fs::path& file, const std::string& name, const std::string& bytes)
{
    auto container = TKesFile::Rewrite(file);
    TBlockStream b = TBlockStream::CreateNew(*container, name);
    b.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    b.Close();
    container->Close();
}

// The container's main header: ProgVersion at byte 40, FileVersion at 48.
void SetHeaderVersion(const fs::path& file, int offset, double version)
{
    std::string bytes = ReadFile(file);
    std::memcpy(bytes.data() + offset, &version, 8);
    std::ofstream(file, std::ios::binary) << bytes;
}

template <class T>
void Put(std::string& bytes, int offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Loads the file into a new profile; the messages shown land in messages.
struct TLoaded {
    std::unique_ptr<TLse> Lse;
    bool Result = false;
    bool Corrupt = false;
    std::vector<std::string> Messages;
};

TLoaded LoadProfile(TProfileProject& p, const fs::path& file)
{
    TLoaded out;
    auto previous = SetMessageBoxHandler([&](const TMessageRequest& r) {
        out.Messages.push_back(r.Text);
        return 0;
    });
    out.Lse = p.NewProfile();
    auto container = TKesFile::CreateRead(file);
    out.Result = out.Lse->Load(*container);
    out.Corrupt = container->Corrupt();
    SetMessageBoxHandler(previous);
    return out;
}

// Records which diagram blocks the road set was asked to read.
class TDiagramsRecorder : public TRoadSetDiagrams {
public:
    TDiagramsRecorder() : TRoadSetDiagrams(nullptr) {}
    void SetRoadSetId(int32_t) override {}
    void Clear() override {}
    void Load(TKesFile& archive, const std::string& blockName) override
    {
        if (archive.FindEntry(blockName) >= 0)
            Loaded.push_back(blockName);
    }
    void Save(TKesFile& archive, const std::string& blockName) override
    {
        TBlockStream b = TBlockStream::CreateNew(archive, blockName);
        const int32_t zero = 0;
        b.Write(&zero, 4);
        b.Close();
    }
    std::vector<std::string> Loaded;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable*) const override { return std::make_unique<TDiagramsRecorder>(); }
};

// A filled profile of a project and the file it is saved in.
struct TStoredProfile {
    TTempFolder Folder;
    TProfileProject P;
    std::unique_ptr<TLse> Lse = P.NewProfile();
    fs::path File = Folder.Path / "a.qzw";
    TStoredProfile() { FillProfile(*Lse); }
    std::tuple<TProfileProject&, std::unique_ptr<TLse>&, fs::path&> Parts() { return {P, Lse, File}; }
};

}  // namespace

TEST(ProfileStorage, RoundTripKeepsEveryPartAndComesBackInModeZero)
{
    TTempFolder folder;
    const fs::path file = folder.Path / "a.qzw";
    TProfileProject p;
    p.Set->Options.StartKilometer = 1200;
    auto lse = p.NewProfile();
    FillProfile(*lse);
    lse->Sections[5]->BreakPoint = true;
    ASSERT_TRUE(lse->SetMode(1));  // print mode: break PIs added
    lse->LseMode = 1;
    SaveProfile(*lse, file);
    // The original leaves print mode too, for the comparisons below.
    ASSERT_TRUE(lse->SetMode(0));

    p.Set->Options.StartKilometer = 0;
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result) << (b.Messages.empty() ? "" : b.Messages[0]);
    EXPECT_TRUE(b.Messages.empty());
    TLse& l = *b.Lse;
    EXPECT_EQ(l.LseMode, 0);
    EXPECT_EQ(p.Set->Options.StartKilometer, 1200);
    ASSERT_EQ(l.Sections.Count(), 11);
    EXPECT_EQ(l.Sections[10]->x, 200);
    EXPECT_EQ(l.Sections[3]->Name, "Σ3");
    ASSERT_EQ(l.MLines.Count(), 2);
    EXPECT_FALSE(l.MLines[1]->Points[4]->Valid);
    EXPECT_DOUBLE_EQ(l.MLines[0]->Points[2]->y, 100 + std::sin(2) * 3);
    ASSERT_EQ(l.PLines.Count(), 1);
    // Leaving print mode took the break PI out again.
    ASSERT_EQ(l.PLines[0]->PIList.Count(), 4);
    EXPECT_EQ(l.PLines[0]->PIList[2]->Radius(), 2000);
    EXPECT_EQ(l.PLines[0]->PIList[3]->Radius(), -1);
    EXPECT_EQ(l.PLines[0]->Curve.Count(), lse->PLines[0]->Curve.Count());
    ASSERT_EQ(l.MandatoryPoints.Count(), 1);
    EXPECT_EQ(l.MandatoryPoints[0]->X(), 90);
    EXPECT_EQ(l.Options.Description, "Κεντρικός άξονας");
    EXPECT_EQ(l.Options.DesignSpeed, 80);
    EXPECT_EQ(l.Options.CorridorType, 1);
    EXPECT_TRUE(l.Options.PerMilSlopes);
    EXPECT_TRUE(l.Interpolate);
    EXPECT_EQ(l.Interp_Interval, 5);
    EXPECT_FALSE(l.HideSameValues);
    EXPECT_EQ(l.StopPlotXth, 180);
    // The flags' size is laid out by the save from the print styles, as the
    // open and the first drawing lay it out: no value set by hand survives.
    EXPECT_EQ(l.FlagR, lse->FlagR);
    EXPECT_NE(l.FlagR, 0.4);
    EXPECT_EQ(l.Printing.PrintScaleX, 2000);
    EXPECT_EQ(l.Printing.PaperInPm.H, 0.297);
    EXPECT_EQ(l.Printing.HRef, 95);
    EXPECT_EQ(l.Printing.DefAxes.Count(), lse->Printing.DefAxes.Count());
    EXPECT_EQ(l.BuildInfo.LseBuildNo, lse->BuildInfo.LseBuildNo);
    EXPECT_EQ(l.BuildInfo.LseBuildDate, lse->BuildInfo.LseBuildDate);
    EXPECT_TRUE(l.StoredParts.MandatoryPoints);
    ASSERT_TRUE(l.Stripes);
    EXPECT_TRUE(l.Stripes->StripeByCode(10)->Visible);
    EXPECT_FALSE(l.Stripes->StripeByCode(3)->Visible);
    EXPECT_FALSE(l.StoredParts.Structures);

    // Written again, the block is the bytes of the original out of print
    // mode.
    SaveProfile(l, file);
    const std::string again = BlockBytes(file, l.LseDescriptor);
    SaveProfile(*lse, file);
    EXPECT_TRUE(again == BlockBytes(file, lse->LseDescriptor));
}

// The structures' style of a profile without structures, which Save
// writes with their record, was not read back (the record was read only
// when it held structures): a layer, colour or name given to the
// structures before there were any went back to the defaults on opening.
// A ground line and a grade line being drawn have no point yet: the file
// holds the lines the reader keeps, so the profile read back saves as it
// was saved (the empty lines were written and then left out by the reader,
// the current line's number with them).
TEST(ProfileStorage, LinesBeingDrawnAreNotWrittenAndTheProfileReadBackSavesTheSame)
{
    TStoredProfile stored;
    auto [p, lse, file] = stored.Parts();
    SaveProfile(*lse, file);
    const std::string whole = BlockBytes(file, lse->LseDescriptor);
    lse->NewMLine();
    lse->NewPLine();
    lse->CurrentMhko = 2;
    lse->SetCurrentPoly(1);
    SaveProfile(*lse, file);
    const std::string drawing = BlockBytes(file, lse->LseDescriptor);
    EXPECT_EQ(drawing.size(), whole.size());
    TLoaded loaded = LoadProfile(p, file);
    ASSERT_EQ(loaded.Lse->MLines.Count(), 2);
    ASSERT_EQ(loaded.Lse->PLines.Count(), 1);
    const fs::path again = stored.Folder.Path / "b.qzw";
    SaveProfile(*loaded.Lse, again);
    EXPECT_EQ(BlockBytes(again, loaded.Lse->LseDescriptor), drawing);
}

TEST(ProfileStorage, TheStructuresStyleOfAProfileWithoutStructuresComesBack)
{
    TTempFolder folder;
    const fs::path file = folder.Path / "a.qzw";
    TProfileProject p;
    auto lse = p.NewProfile();
    FillProfile(*lse);
    ASSERT_TRUE(lse->Texnika.Empty());
    lse->TexnikaProps.Layer = "CULVERTS";
    lse->TexnikaProps.AxisLayer = "CULVERT_AXES";
    lse->TexnikaProps.Color = 0x123456;
    SaveProfile(*lse, file);
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result) << (b.Messages.empty() ? "" : b.Messages[0]);
    EXPECT_TRUE(b.Messages.empty());
    EXPECT_FALSE(b.Lse->StoredParts.Structures);
    EXPECT_EQ(b.Lse->TexnikaProps.Layer, "CULVERTS");
    EXPECT_EQ(b.Lse->TexnikaProps.AxisLayer, "CULVERT_AXES");
    EXPECT_EQ(b.Lse->TexnikaProps.Color, 0x123456);
    // Written again, the block is the original's.
    SaveProfile(*b.Lse, file);
    const std::string again = BlockBytes(file, b.Lse->LseDescriptor);
    SaveProfile(*lse, file);
    EXPECT_TRUE(again == BlockBytes(file, lse->LseDescriptor));
}

TEST(ProfileStorage, HeaderLayoutBuildRecordAndStructuresBlockOfCountZero)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    lse->BuildInfo = {7, 41, -1, 1.5, 2.5, 3.5};
    SaveProfile(*lse, file);
    const std::string bytes = BlockBytes(file, lse->LseDescriptor);
    int32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    // The description in the ANSI code page: 16 bytes.
    EXPECT_EQ(size, HeaderFixedBytes + 16);
    int32_t counts[3];
    std::memcpy(counts, bytes.data() + 4, 12);
    EXPECT_EQ(counts[0], 11);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(counts[2], 1);
    // The build record: three numbers, four bytes of padding, three dates.
    int32_t nums[4];
    double dates[3];
    std::memcpy(nums, bytes.data() + OffBuildInfo, 16);
    std::memcpy(dates, bytes.data() + OffBuildInfo + 16, 24);
    EXPECT_EQ(nums[0], 7);
    EXPECT_EQ(nums[1], 41);
    EXPECT_EQ(nums[2], -1);
    EXPECT_EQ(nums[3], 0);
    EXPECT_EQ(dates[2], 3.5);
    EXPECT_EQ(bytes[OffMassHaulFlag], 0);      // no mass-haul line
    EXPECT_EQ(bytes[OffMassHaulFlag + 2], 1);  // mandatory points
    EXPECT_EQ(bytes[OffMassHaulFlag + 5], 0);  // no structures

    // The block ends with the structures block: count 0 and the style.
    vialtro::testing::TTempContainer c;
    const std::string tail = c.Write([&](TRecordStream& s) { lse->SaveTexnika(s); });
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    int32_t count = -1;
    std::memcpy(&count, tail.data() + 8, 4);
    EXPECT_EQ(count, 0);
}

TEST(ProfileStorage, HeaderEndingAfterFieldThirtySevenKeepsTheNewProfilesValues)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    SaveProfile(*lse, file);
    std::string bytes = BlockBytes(file, lse->LseDescriptor);
    int32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    const int32_t cut = 464;  // fields 1 to 37
    std::string shorter = bytes.substr(0, 4 + cut) + bytes.substr(4 + static_cast<size_t>(size));
    Put(shorter, 0, cut);
    WriteBlock(file, lse->LseDescriptor, shorter);

    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    const TLse fresh(&p.Project);
    EXPECT_FALSE(b.Lse->StoredParts.MassHaul || b.Lse->StoredParts.SuperElevationPrint ||
                 b.Lse->StoredParts.MandatoryPoints || b.Lse->StoredParts.Stripes ||
                 b.Lse->StoredParts.MassHaulStripes || b.Lse->StoredParts.Structures);
    EXPECT_EQ(b.Lse->Options.CorridorType, 0);
    EXPECT_FALSE(b.Lse->Options.PerMilSlopes);
    EXPECT_EQ(b.Lse->Options.Description, "");
    EXPECT_EQ(b.Lse->StartPlotXth, fresh.StartPlotXth);
    EXPECT_EQ(b.Lse->StopPlotXth, fresh.StopPlotXth);
    EXPECT_EQ(b.Lse->PlotAllMhko, fresh.PlotAllMhko);
    EXPECT_TRUE(b.Lse->MandatoryPoints.Empty());
    // Fields up to 37 were read.
    EXPECT_EQ(b.Lse->Sections.Count(), 11);
    EXPECT_EQ(b.Lse->Interp_Interval, 5);
}

// The road set's diagrams as the profile writes them: the grade diagram
// as a list of points.
class TGradeDiagramRecorder final : public TDiagramsRecorder, public ILseDiagrams {
public:
    bool HasDiagram(int code) const override { return code == 0; }
    void ResetDiagram(int code, const std::string&) override
    {
        if (code == 0)
            Grade.clear();
    }
    void AddDiagramPoint(int code, double x, double, double) override
    {
        if (code == 0)
            Grade.push_back(x);
    }
    int PolySlopeAt(int, double, double&) const override { return -1; }
    double ValueAt(int, double) const override { return 0; }
    std::vector<double> Grade;
};

TEST(ProfileStorage, ReadingTheGradeLinesLeavesTheRoadSetsGradeDiagramAsItWasRead)
{
    TTempFolder folder;
    const fs::path file = folder.Path / "grade.qzw";
    TProfileProject p;
    auto* diagrams = new TGradeDiagramRecorder;
    p.Set->Diagrammata.reset(diagrams);
    auto lse = p.NewProfile();
    FillProfile(*lse);
    const std::vector<double> made = diagrams->Grade;
    ASSERT_GE(made.size(), 3u) << "the grade line went into the road set's diagram";
    SaveProfile(*lse, file);
    lse.reset();
    // The road set's diagrams are read before or after the profile; either
    // way the profile's first grade line, while it is still empty, does not
    // wipe the grade diagram.
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    EXPECT_EQ(diagrams->Grade, made);
}

TEST(ProfileStorage, OnlyFilesBeforeVersionOneOhTwoReadTheProfilesDiagrams)
{
    TTempFolder folder;
    const fs::path file = folder.Path / "a.qzw";
    TProfileProject p;
    auto* diagrams = new TDiagramsRecorder;
    p.Set->Diagrammata.reset(diagrams);
    auto lse = p.NewProfile();
    FillProfile(*lse);
    SaveProfile(*lse, file);
    // Every save writes them.
    EXPECT_FALSE(BlockBytes(file, lse->LseDescriptor + "_Diagrammata").empty());
    for (double version : {1.02, 1.01}) {
        SetHeaderVersion(file, 48, version);
        diagrams->Loaded.clear();
        TLoaded b = LoadProfile(p, file);
        EXPECT_TRUE(b.Result);
        if (version < 1.02)
            EXPECT_EQ(diagrams->Loaded, std::vector<std::string>{lse->LseDescriptor + "_Diagrammata"});
        else
            EXPECT_TRUE(diagrams->Loaded.empty());
    }
}

TEST(ProfileStorage, SlopeStylesAmongTheBandStylesGoToEveryGradeLine)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    lse->NewPLine()->Addpoint(-1, 0, 90);
    lse->PLines[1]->Addpoint(-1, 200, 91);
    for (int code : {33, 4}) {
        auto h = std::make_unique<TLineHeader>(lse.get());
        h->code = code;
        h->Name = "Κλίση " + std::to_string(code);
        lse->Printing.DefAxes.Add(std::move(h));
    }
    SaveProfile(*lse, file);
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    ASSERT_EQ(b.Lse->PLines.Count(), 2);
    for (const auto& line : b.Lse->PLines) {
        EXPECT_EQ(line->TangentSlopeProps.Name, "Κλίση 33");
        EXPECT_EQ(line->SlopeProps.Name, "Κλίση 4");
    }
    EXPECT_EQ(b.Lse->Printing.DefAxes.ByCode(33), nullptr);
    EXPECT_EQ(b.Lse->Printing.DefAxes.ByCode(4), nullptr);
    // The band styles a file lacks come back with their defaults.
    EXPECT_NE(b.Lse->Printing.DefAxes.ByCode(38), nullptr);
}

TEST(ProfileStorage, LoadingKeepsTheStoredBuildStampWhateverLineIsCurrent)
{
    // Making the stored current line current again advanced the stamp, so
    // an opened road set looked out of date against its plan road.
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    for (int k = 0; k < 2; ++k) {
        TPolyLine* line = lse->NewPLine();
        line->Addpoint(-1, 0, 95 + k);
        line->Addpoint(-1, 200, 96 + k);
    }
    for (int current : {0, 2}) {
        lse->SetCurrentPoly(current);
        lse->BuildInfo.LseBuildNo = 500;
        SaveProfile(*lse, file);
        TLoaded b = LoadProfile(p, file);
        ASSERT_TRUE(b.Result);
        EXPECT_EQ(b.Lse->CurrentPoly(), current);
        EXPECT_EQ(b.Lse->BuildInfo.LseBuildNo, 500);
    }
}

TEST(ProfileStorage, WorkModeAboveFourLoadsAsZero)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    SaveProfile(*lse, file);
    std::string bytes = BlockBytes(file, lse->LseDescriptor);
    bytes[OffLseMode] = 9;
    WriteBlock(file, lse->LseDescriptor, bytes);
    TLoaded b = LoadProfile(p, file);
    EXPECT_TRUE(b.Result);
    EXPECT_EQ(b.Lse->LseMode, 0);
    EXPECT_EQ(b.Lse->Sections.Count(), 11);
}

TEST(ProfileStorage, DamagedProfilesAreRefusedWholeAndLeaveANewProfile)
{
    struct TCase {
        const char* name;
        std::function<void(TLse&)> model;               // a bad value stored
        std::function<void(std::string&, TLse&)> bytes;  // or bytes changed
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {"negative station", [](TLse& l) { l.Sections[3]->x = -1; }, nullptr},
        {"NaN station", [nan](TLse& l) { l.Sections[3]->x = nan; }, nullptr},
        {"infinite station", [](TLse& l) { l.Sections[10]->x = HUGE_VAL; }, nullptr},
        // A name too long for the stations' runs: the stations from it on are
        // read record by record.
        {"negative station read record by record",
         [](TLse& l) {
             l.Sections[2]->Name = std::string(5000, 'k');
             l.Sections[6]->x = -1;
         },
         nullptr},
        {"NaN interval", [nan](TLse& l) { l.Interp_Interval = nan; }, nullptr},
        {"negative interval", [](TLse& l) { l.Interp_Interval = -5; }, nullptr},
        {"station count past the block", nullptr, [](std::string& b, TLse&) { Put(b, 4, int32_t{1} << 28); }},
        {"negative ground-line count", nullptr, [](std::string& b, TLse&) { Put(b, 8, int32_t{-3}); }},
        {"grade-line count past the records", nullptr, [](std::string& b, TLse&) { Put(b, 12, int32_t{40}); }},
        {"block cut inside the lines", nullptr, [](std::string& b, TLse&) { b.resize(b.size() * 2 / 3); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStoredProfile t;
        auto [p, lse, file] = t.Parts();
        if (c.model)
            c.model(*lse);
        SaveProfile(*lse, file);
        if (c.bytes) {
            std::string bytes = BlockBytes(file, lse->LseDescriptor);
            c.bytes(bytes, *lse);
            WriteBlock(file, lse->LseDescriptor, bytes);
        }
        p.Set->Options.StartKilometer = 77;
        TLoaded b = LoadProfile(p, file);
        EXPECT_FALSE(b.Result);
        EXPECT_TRUE(b.Corrupt);
        EXPECT_EQ(b.Messages.size(), 1u);
        EXPECT_TRUE(b.Lse->Sections.Empty());
        EXPECT_TRUE(b.Lse->MLines.Empty());
        EXPECT_TRUE(b.Lse->PLines.Empty());
        EXPECT_TRUE(b.Lse->MandatoryPoints.Empty());
        EXPECT_EQ(b.Lse->CurrentPoly(), -1);
        EXPECT_EQ(b.Lse->Options.Description, "");
        EXPECT_EQ(b.Lse->Interp_Interval, 20);
        EXPECT_EQ(b.Lse->Printing.PrintScaleX, 1000);
        EXPECT_EQ(p.Set->Options.StartKilometer, 77);
    }
}

// A grade line drawn from the profile's "0m" mark starts a hair before the
// road (station -0.1507): the reader refused the whole profile as damaged
// ("bad grade line vertex") and the road lost its profile on opening and on
// every Undo that read its record. A vertex before the road or past its
// end is the editor's own and comes back as it was written; a vertex with
// no place, height or radius is left out alone, named in one message, and
// the rest of the profile is kept.
TEST(ProfileStorage, AGradeVertexOutsideTheRoadIsKeptAndOnlyADamagedVertexIsLeftOut)
{
    struct TCase {
        const char* name;
        std::function<void(TPolyLine&)> stored;
        std::vector<int64_t> leftOut;  // the indices of the vertices left out
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TCase cases[] = {
        {"first vertex at -0.1507", [](TPolyLine& g) { g.PIList[0]->x = -0.1507; }, {}},
        {"first vertex at 0", [](TPolyLine& g) { g.PIList[0]->x = 0; }, {}},
        {"last vertex past the road's end", [](TPolyLine& g) { g.PIList[3]->x = 260; }, {}},
        {"NaN station of vertex 3", [nan](TPolyLine& g) { g.PIList[2]->x = nan; }, {2}},
        {"infinite height of vertex 2", [](TPolyLine& g) { g.PIList[1]->y = HUGE_VAL; }, {1}},
        {"undefined station of vertex 1, NaN height of vertex 4",
         [nan](TPolyLine& g) {
             g.PIList[0]->x = Undefined;
             g.PIList[3]->y = nan;
         },
         {0, 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStoredProfile t;
        auto [p, lse, file] = t.Parts();
        TPolyLine& grade = *lse->PLines[0];
        c.stored(grade);
        std::vector<std::array<double, 2>> kept;
        std::string numbers;
        for (int64_t i = 0; i < grade.PIList.Count(); ++i)
            if (std::find(c.leftOut.begin(), c.leftOut.end(), i) == c.leftOut.end())
                kept.push_back({grade.PIList[i]->x, grade.PIList[i]->y});
            else
                numbers += (numbers.empty() ? "" : ", ") + std::to_string(i + 1);
        SaveProfile(*lse, file);
        const std::string written = BlockBytes(file, lse->LseDescriptor);
        TLoaded b = LoadProfile(p, file);
        ASSERT_TRUE(b.Result) << (b.Messages.empty() ? "" : b.Messages[0]);
        EXPECT_FALSE(b.Corrupt);
        ASSERT_EQ(b.Lse->PLines.Count(), 1);
        EXPECT_EQ(b.Lse->Sections.Count(), 11);
        EXPECT_EQ(b.Lse->MLines.Count(), 2);
        EXPECT_EQ(b.Lse->MandatoryPoints.Count(), 1);
        const TPolyLine& read = *b.Lse->PLines[0];
        ASSERT_EQ(read.PIList.Count(), static_cast<int64_t>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(read.PIList[static_cast<int64_t>(i)]->x, kept[i][0]) << i;
            EXPECT_EQ(read.PIList[static_cast<int64_t>(i)]->y, kept[i][1]) << i;
        }
        if (c.leftOut.empty()) {
            EXPECT_EQ(b.Messages, std::vector<std::string>{});
            // Written again, the block is the bytes read.
            SaveProfile(*b.Lse, file);
            EXPECT_TRUE(BlockBytes(file, lse->LseDescriptor) == written);
        } else {
            EXPECT_EQ(b.Messages,
                      std::vector<std::string>{TranslateTextFmt(
                          "Η πολυγωνική \"%s\" του δρόμου \"%s\" είχε κατεστραμμένες κορυφές (%s), που παραλείφθηκαν.",
                          {grade.KoryfesProps.Name, p.Set->Name, numbers})});
            // The line is drawn again from the vertices kept.
            ASSERT_GT(read.Curve.Count(), 0);
            EXPECT_EQ(read.Curve[0]->x, kept.front()[0]);
            for (int64_t i = 0; i < read.Curve.Count(); ++i)
                EXPECT_TRUE(std::isfinite(read.Curve[i]->x) && std::isfinite(read.Curve[i]->y)) << i;
        }
    }
}

TEST(ProfileStorage, PartsNotReadHereRefuseTheProfileAndAreWrittenBackUnchanged)
{
    struct TCase {
        const char* name;
        int flagOffset;        // a presence flag set, or -1
        double progVersion;    // the container's ProgVersion, 0 to keep it
    };
    const TCase cases[] = {
        {"superelevation print job", OffMassHaulFlag + 1, 0},
        {"structures", OffMassHaulFlag + 5, 0},
        {"old layout", -1, 1.05},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStoredProfile t;
        auto [p, lse, file] = t.Parts();
        SaveProfile(*lse, file);
        std::string bytes = BlockBytes(file, lse->LseDescriptor);
        if (c.flagOffset >= 0)
            bytes[static_cast<size_t>(c.flagOffset)] = 1;
        if (c.name == std::string("structures")) {
            // A structure counted in the structures block.
            vialtro::testing::TTempContainer t;
            const std::string tail = t.Write([&](TRecordStream& s) { lse->SaveTexnika(s); });
            Put(bytes, static_cast<int>(bytes.size() - tail.size()) + 8, int32_t{1});
        }
        WriteBlock(file, lse->LseDescriptor, bytes);
        if (c.progVersion > 0)
            SetHeaderVersion(file, 40, c.progVersion);
        TLoaded b = LoadProfile(p, file);
        EXPECT_FALSE(b.Result);
        EXPECT_FALSE(b.Corrupt);
        EXPECT_EQ(b.Messages.size(), 1u);
        EXPECT_TRUE(b.Lse->Sections.Empty());
        EXPECT_TRUE(b.Lse->PLines.Empty());

        // Saved untouched, the stored profile goes back byte for byte.
        const fs::path out = t.Folder.Path / "b.qzw";
        SaveProfile(*b.Lse, out);
        EXPECT_EQ(BlockBytes(out, lse->LseDescriptor), bytes);
        // Once the user fills the profile, the new one is written.
        b.Lse->NewSection(-1)->x = 0;
        SaveProfile(*b.Lse, out);
        EXPECT_NE(BlockBytes(out, lse->LseDescriptor), bytes);
    }
}

namespace {

// Sections A to E at 0 to 80 by 20 with cut 10, 6, 1, 0, 0 and fill 0, 2,
// 5, 6, 0.
class TFixtureSections : public IMassHaulSections {
public:
    int32_t SectionCount() const override { return 5; }
    double SectionStation(int32_t i) const override { return 20.0 * i; }
    std::string SectionName(int32_t i) const override { return std::string(1, static_cast<char>('A' + i)); }
    double SectionCut(int32_t i) const override { return std::array<double, 5>{10, 6, 1, 0, 0}[static_cast<size_t>(i)]; }
    double SectionFill(int32_t i) const override { return std::array<double, 5>{0, 2, 5, 6, 0}[static_cast<size_t>(i)]; }
    int32_t SecBuildNo() const override { return 4; }
};

}  // namespace

TEST(ProfileStorage, MassHaulCurveItsJobRecordAndBandsSaveAndReload)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    lse->BrucknerLine = std::make_unique<TBrucknerLine>();
    TBrucknerLine& c = *lse->BrucknerLine;
    ASSERT_TRUE(c.LoadFromSections(TFixtureSections()));
    ASSERT_EQ(c.InsertDistributionLine(100, 0, 1), 0);
    c.Option_Lf = 60;
    // Band 9 first, band 0 hidden: a complete list comes back as it went.
    c.Stripes.SetState();
    std::rotate(c.Stripes.Bands.begin(), c.Stripes.Bands.end() - 1, c.Stripes.Bands.end());
    c.Stripes.Bands[1].Visible = false;
    for (size_t i = 0; i < c.Stripes.Bands.size(); ++i)
        c.Stripes.Bands[i].DrawProjections = i == 0;
    lse->BrucknerPrintRecord = std::string("\x07\x00\x00\x00job", 7);
    SaveProfile(*lse, file);

    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result) << (b.Messages.empty() ? "" : b.Messages[0]);
    ASSERT_NE(b.Lse->BrucknerLine, nullptr);
    const TBrucknerLine& r = *b.Lse->BrucknerLine;
    ASSERT_EQ(r.Bruckner->Count(), 9);
    EXPECT_EQ(r.Bruckner->getpoint(3)->Y, 170);
    EXPECT_EQ(r.Option_Lf, 60);
    EXPECT_EQ(r.SecBuildNo, 4);
    ASSERT_EQ(r.DistrLines.Count(), 1);
    EXPECT_EQ(r.MovementTable.RowCount(), 3);
    ASSERT_EQ(r.Stripes.Bands.size(), 10u);
    EXPECT_EQ(r.Stripes.Bands[0].Mode, 9);
    EXPECT_EQ(r.Stripes.Bands[1].Mode, 0);
    EXPECT_FALSE(r.Stripes.Bands[1].Visible);
    EXPECT_EQ(b.Lse->BrucknerPrintRecord, lse->BrucknerPrintRecord);
    // Written again, the profile's block is the same.
    const fs::path again = t.Folder.Path / "again.qzw";
    SaveProfile(*b.Lse, again);
    EXPECT_EQ(BlockBytes(again, lse->LseDescriptor), BlockBytes(file, lse->LseDescriptor));

    // Without a curve, no curve is read back.
    lse->BrucknerLine.reset();
    SaveProfile(*lse, file);
    TLoaded n = LoadProfile(p, file);
    ASSERT_TRUE(n.Result);
    EXPECT_EQ(n.Lse->BrucknerLine, nullptr);
}

TEST(ProfileStorage, MassHaulFlagWithoutItsRecordRefusesTheProfileAsDamaged)
{
    for (int flag : {OffMassHaulFlag, OffMassHaulFlag + 4}) {
        SCOPED_TRACE(flag);
        TStoredProfile t;
        auto [p, lse, file] = t.Parts();
        SaveProfile(*lse, file);
        std::string bytes = BlockBytes(file, lse->LseDescriptor);
        bytes[static_cast<size_t>(flag)] = 1;
        WriteBlock(file, lse->LseDescriptor, bytes);
        TLoaded b = LoadProfile(p, file);
        EXPECT_FALSE(b.Result);
        EXPECT_EQ(b.Messages.size(), 1u);
        EXPECT_TRUE(b.Lse->Sections.Empty());
        EXPECT_EQ(b.Lse->BrucknerLine, nullptr);
    }
}

TEST(ProfileStorage, ProjectMakesReadsAndWritesTheProfileOfEachRoadSet)
{
    TTempFolder folder;
    const fs::path file = folder.Path / "p.qzw";
    TProjectModelRegistry& registry = ProjectModelRegistry();
    const TProjectModelRegistry saved = registry;
    RegisterProfileModel(registry);
    {
        TProject project;
        TRoadSet* set = project.Manager->AddRoadSet(-1);
        set->LseExists = true;
        auto model = registry.Profile(project);
        model->SetRoadSetId(set->Id);
        auto* lse = dynamic_cast<TLse*>(model.get());
        ASSERT_NE(lse, nullptr);
        FillProfile(*lse);
        project.LseList.push_back(std::move(model));
        ASSERT_TRUE(project.SaveToFile(file, true, nullptr));
    }
    {
        TProject project;
        ASSERT_TRUE(project.LoadFromFile(file));
        ASSERT_EQ(project.LseList.size(), 1u);
        auto* lse = dynamic_cast<TLse*>(project.LseList[0].get());
        ASSERT_NE(lse, nullptr);
        EXPECT_EQ(lse->Sections.Count(), 11);
        EXPECT_EQ(lse->PLines.Count(), 1);
        const auto stations = project.LseList[0]->SectionStations();
        ASSERT_EQ(stations.size(), 11u);
        EXPECT_EQ(stations[2].Name, "Σ2");
        EXPECT_EQ(stations[2].Station, 40);
        EXPECT_EQ(project.LseList[0]->BuildInfo().LseBuildNo, 41);
    }
    registry = saved;
}

TEST(ProfileStorage, SampleProfileBlockIsTheGoldenAndIsWrittenAgainByteForByte)
{
    const fs::path sample = fs::path(VIALTRO_SOURCE_DIR) / "samples" / "Sample.qzw";
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / "golden" / "sample_profile.bin";
    TProjectModelRegistry& registry = ProjectModelRegistry();
    const TProjectModelRegistry saved = registry;
    RegisterProfileModel(registry);
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(sample));
    ASSERT_EQ(project.LseList.size(), 1u);
    auto& lse = dynamic_cast<TLse&>(*project.LseList[0]);
    EXPECT_EQ(lse.RoadSetId(), project.Manager->RoadSets.front()->Id);
    const std::string stored = BlockBytes(sample, lse.LseDescriptor);
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << stored;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_TRUE(stored == ReadFile(golden));

    // What the sample maker put in it.
    EXPECT_GT(lse.Sections.Count(), 10);
    ASSERT_EQ(lse.MLines.Count(), 2);
    EXPECT_EQ(lse.MLines[1]->Points.Count(), lse.Sections.Count());
    ASSERT_EQ(lse.PLines.Count(), 1);
    const TPolyLine& grade = *lse.PLines[0];
    ASSERT_EQ(grade.PIList.Count(), 4);
    int arcs = 0;
    for (int64_t i = 0; i < grade.Curve.Count(); ++i)
        arcs += grade.Curve[i]->isArc ? 1 : 0;
    EXPECT_EQ(arcs, 2);
    EXPECT_EQ(lse.MandatoryPoints.Count(), 1);
    EXPECT_EQ(lse.BuildInfo.LseBuildNo, 1);

    TTempFolder folder;
    SaveProfile(lse, folder.Path / "again.qzw");
    EXPECT_TRUE(BlockBytes(folder.Path / "again.qzw", lse.LseDescriptor) == stored);
    registry = saved;
}

// Ground points are read in runs of plain records; a point record of another
// size (a later writer's) or a block that ends inside the points is read
// record by record from there, with the same result as reading every point
// one at a time.
TEST(ProfileStorage, GroundPointsOfAnotherRecordSizeOrCutShortReadAsRecordByRecord)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    const double marked = 1234.5678;
    lse->MLines[0]->Points[5]->y = marked;
    lse->MLines[1]->Points[2]->y = std::numeric_limits<double>::infinity();
    SaveProfile(*lse, file);
    std::string bytes = BlockBytes(file, lse->LseDescriptor);

    // Point 5 of the first line becomes a record of 13 bytes.
    std::string record(4 + 9, '\0');
    Put(record, 0, uint32_t{9});
    std::memcpy(&record[4], &marked, 8);
    record[12] = 1;
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    std::string longer = bytes;
    Put(longer, static_cast<int>(at), uint32_t{13});
    longer.insert(at + record.size(), std::string("\x7F\x7F\x7F\x7F", 4));
    WriteBlock(file, lse->LseDescriptor, longer);
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    EXPECT_FALSE(b.Corrupt);
    ASSERT_EQ(b.Lse->MLines.Count(), 2);
    for (int64_t g = 0; g < 2; ++g) {
        ASSERT_EQ(b.Lse->MLines[g]->Points.Count(), lse->MLines[g]->Points.Count()) << g;
        for (int64_t i = 0; i < lse->MLines[g]->Points.Count(); ++i) {
            const double want = std::isfinite(lse->MLines[g]->Points[i]->y) ? lse->MLines[g]->Points[i]->y : -98765.0;
            EXPECT_EQ(b.Lse->MLines[g]->Points[i]->y, want) << g << " " << i;
            EXPECT_EQ(b.Lse->MLines[g]->Points[i]->Valid, lse->MLines[g]->Points[i]->Valid) << g << " " << i;
        }
    }
    EXPECT_EQ(b.Lse->PLines.Count(), 1);
    EXPECT_EQ(b.Lse->MandatoryPoints.Count(), 1);

    // The block ends in the middle of point 5: the profile is refused whole.
    std::string cut = bytes.substr(0, at + 7);
    WriteBlock(file, lse->LseDescriptor, cut);
    TLoaded c = LoadProfile(p, file);
    EXPECT_FALSE(c.Result);
    EXPECT_TRUE(c.Corrupt);
    EXPECT_TRUE(c.Lse->MLines.Empty());
}

// A grade line's curve points go to the block as one run of the bytes each
// point's own record has; read back, a record of another size among them
// ends the run there, and the points from it on are read record by record
// with the same result.
TEST(ProfileStorage, CurvePointsGoAsOneRunOfTheirRecordsAndAnotherRecordSizeEndsIt)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    const TCurvePointList& curve = lse->PLines[0]->Curve;
    ASSERT_GE(curve.Count(), 5);
    curve[3]->cx = std::numeric_limits<double>::quiet_NaN();  // reads as undefined
    {
        auto container = TKesFile::Rewrite(file);
        TRecordStream run = TRecordStream::CreateNew(*container, "RUN");
        curve.SaveToStream(run);
        run.Close();
        TRecordStream each = TRecordStream::CreateNew(*container, "EACH");
        for (int64_t i = 0; i < curve.Count(); ++i)
            curve[i]->SaveToStream(each);
        each.Close();
        // Point 2 with a byte more than the layout written now.
        TRecordStream other = TRecordStream::CreateNew(*container, "OTHER");
        for (int64_t i = 0; i < curve.Count(); ++i) {
            if (i != 2) {
                curve[i]->SaveToStream(other);
                continue;
            }
            TFieldWriter w(other);
            StreamBeginRecord(other);
            w.Bool(curve[i]->isArc);
            for (double v : {curve[i]->f, curve[i]->cx, curve[i]->cy, curve[i]->x, curve[i]->y, curve[i]->Radious})
                w.Double(v);
            for (bool b : {curve[i]->Ok, curve[i]->isInterpolation, curve[i]->isBreak, curve[i]->isClockWise})
                w.Bool(b);
            w.Byte(7);
            StreamEndRecord(other);
        }
        other.Close();
        container->Close();
    }
    EXPECT_EQ(BlockBytes(file, "RUN"), BlockBytes(file, "EACH"));
    auto container = TKesFile::CreateRead(file);
    for (const char* block : {"RUN", "OTHER"}) {
        SCOPED_TRACE(block);
        TRecordStream s(*container, block);
        TPolyLine line(lse.get());
        const auto n = static_cast<int32_t>(curve.Count());
        int32_t i = line.Curve.LoadRun(s, n, &line);
        EXPECT_EQ(i, std::string_view(block) == "RUN" ? n : 2);
        for (; i < n; ++i) {
            auto point = std::make_unique<TCurvePoint>(&line);
            ASSERT_TRUE(point->LoadFromStream(s));
            line.Curve.Add(std::move(point));
        }
        ASSERT_EQ(line.Curve.Count(), curve.Count());
        for (int64_t k = 0; k < n; ++k) {
            const TCurvePoint& a = *curve[k];
            const TCurvePoint& b = *line.Curve[k];
            EXPECT_EQ(b.Owner, &line);
            EXPECT_EQ(b.isArc, a.isArc) << k;
            for (auto [got, want] : {std::pair{b.f, a.f}, {b.cx, k == 3 ? Undefined : a.cx}, {b.cy, a.cy}, {b.x, a.x},
                                     {b.y, a.y}, {b.Radious, a.Radious}})
                EXPECT_EQ(got, want) << k;
            EXPECT_EQ(b.Ok, a.Ok) << k;
            EXPECT_EQ(b.isInterpolation, a.isInterpolation) << k;
            EXPECT_EQ(b.isBreak, a.isBreak) << k;
            EXPECT_EQ(b.isClockWise, a.isClockWise) << k;
        }
    }
}

// A station keeps a name of up to 7 bytes of its text in place and a longer
// one apart: names on either side of that limit, Greek letters taking two
// bytes of text for one stored, a zero byte and a sign of three bytes, come
// back from the file and from the history's copy as they were written.
TEST(ProfileStorage, StationNamesOnEitherSideOfTheInPlaceLimitComeBackAsWritten)
{
    // As many as the profile has stations.
    const std::string names[] = {"",     "1234567", "12345678", "Σ99999", "Σ100000",   "ΣΤ12",
                                 "ΣΤΑΘΜΟΣ", "€",       "€€€",      std::string("a\0b", 3), "Αρχή έργου"};
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    ASSERT_EQ(lse->Sections.Count(), static_cast<int64_t>(std::size(names)));
    for (size_t i = 0; i < std::size(names); ++i)
        lse->Sections[static_cast<int64_t>(i)]->Name = names[i];
    TLseStationsState live(lse.get());
    const auto copy = live.CloneObject();
    SaveProfile(*lse, file);
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(b.Lse->Sections[static_cast<int64_t>(i)]->Name.str(), names[i]) << i;

    for (size_t i = 0; i < std::size(names); ++i)
        lse->Sections[static_cast<int64_t>(i)]->Name = "x";
    copy->CloneObject(live);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(lse->Sections[static_cast<int64_t>(i)]->Name.str(), names[i]) << i;
}

// The stations are written and read in runs of their records: a name too
// long for a run, and a station whose record is longer than the layout
// written now, are read record by record from there with the same result;
// a block that ends inside a station refuses the profile whole.
TEST(ProfileStorage, StationsOfALongNameOrAnotherRecordSizeOrCutShortReadAsRecordByRecord)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    lse->Sections[3]->Name = std::string(5000, 'x');
    lse->Sections[6]->dy = 2.25;
    lse->Sections[6]->BreakPoint = true;
    lse->Sections[7]->Frozen = true;
    SaveProfile(*lse, file);
    const auto expectSameStations = [&](const TLse& b) {
        ASSERT_EQ(b.Sections.Count(), lse->Sections.Count());
        for (int64_t i = 0; i < lse->Sections.Count(); ++i) {
            const TSection& want = *lse->Sections[i];
            const TSection& got = *b.Sections[i];
            EXPECT_EQ(got.x, want.x) << i;
            EXPECT_EQ(got.Name, want.Name) << i;
            EXPECT_EQ(got.dy, want.dy) << i;
            EXPECT_EQ(got.BreakPoint, want.BreakPoint) << i;
            EXPECT_EQ(got.Frozen, want.Frozen) << i;
        }
        EXPECT_EQ(b.MLines.Count(), 2);
        EXPECT_EQ(b.PLines.Count(), 1);
    };
    TLoaded a = LoadProfile(p, file);
    ASSERT_TRUE(a.Result);
    EXPECT_FALSE(a.Corrupt);
    expectSameStations(*a.Lse);

    // Station 8 ("Σ8", 2 bytes in the ANSI code page) gets four bytes more.
    std::string bytes = BlockBytes(file, lse->LseDescriptor);
    std::string record(4 + 8 + 4, '\0');
    Put(record, 0, uint32_t{22 + 2});
    const double x8 = lse->Sections[8]->x;
    std::memcpy(&record[4], &x8, 8);
    Put(record, 12, uint32_t{2});
    const size_t at = bytes.find(record);
    ASSERT_NE(at, std::string::npos);
    std::string longer = bytes;
    Put(longer, static_cast<int>(at), uint32_t{22 + 2 + 4});
    longer.insert(at + 4 + 22 + 2, std::string("\x7F\x7F\x7F\x7F", 4));
    WriteBlock(file, lse->LseDescriptor, longer);
    TLoaded b = LoadProfile(p, file);
    ASSERT_TRUE(b.Result);
    EXPECT_FALSE(b.Corrupt);
    expectSameStations(*b.Lse);

    // The block ends in the middle of station 8.
    WriteBlock(file, lse->LseDescriptor, bytes.substr(0, at + 10));
    TLoaded c = LoadProfile(p, file);
    EXPECT_FALSE(c.Result);
    EXPECT_TRUE(c.Corrupt);
    EXPECT_TRUE(c.Lse->Sections.Empty());
}

// A long profile's stations and ground points go to the block in runs far
// larger than the file's write cache, straight to the file, the stations
// put in pieces on the work threads: the block holds exactly the bytes each
// record written one by one gives, on any number of threads, names in
// place, empty, long, too long for a run and of Greek letters among them.
TEST(ProfileStorage, RunsLargerThanTheWriteCacheWriteTheBytesOfTheRecordsOneByOne)
{
    TStoredProfile t;
    auto [p, lse, file] = t.Parts();
    TMhkoLine* ground = lse->MLines[0];
    const int count = 120000;  // about 4 MB of stations, 1.5 MB of points
    for (int i = 0; i < count; ++i) {
        TSection* s = lse->NewSection(-1);
        s->x = 300.0 + i * 5.0;
        s->Name = i % 7 == 0          ? std::string()
                  : i % 1000 == 5       ? std::string(3000, 'x')
                  : i % 40000 == 20001 ? std::string(5000, 'y')
                                        : "Σ" + std::to_string(i);
        s->dy = i % 3 == 0 ? 0.5 * i : 0;
        s->BreakPoint = i % 5 == 0;
        s->Frozen = i % 11 == 0;
        ground->Addpoint(-1, 100 + std::sin(i * 0.01), i % 13 != 0);
    }
    {
        auto container = TKesFile::Rewrite(file);
        for (const size_t threads : {1u, 3u, 8u}) {
            platform::SetWorkThreadLimit(threads);
            TRecordStream run = TRecordStream::CreateNew(*container, "RUN" + std::to_string(threads));
            lse->Sections.SaveToStream(run);
            ground->SaveToStream(run);
            run.Close();
        }
        platform::SetWorkThreadLimit(0);
        TRecordStream each = TRecordStream::CreateNew(*container, "EACH");
        for (const auto& s : lse->Sections)
            s->SaveToStream(each);
        each.Close();
        TRecordStream points = TRecordStream::CreateNew(*container, "POINTS");
        for (const auto& point : ground->Points)
            point->SaveToStream(points);
        points.Close();
        container->Close();
    }
    const std::string run = BlockBytes(file, "RUN1");
    EXPECT_TRUE(BlockBytes(file, "RUN3") == run);
    EXPECT_TRUE(BlockBytes(file, "RUN8") == run);
    const std::string stations = BlockBytes(file, "EACH");
    const std::string points = BlockBytes(file, "POINTS");
    ASSERT_GT(stations.size(), size_t{3} << 20);
    ASSERT_GT(run.size(), stations.size() + points.size());
    EXPECT_TRUE(run.compare(0, stations.size(), stations) == 0);
    EXPECT_TRUE(run.compare(run.size() - points.size(), points.size(), points) == 0);
    // Between them only the line's own record.
    int32_t header = 0;
    std::memcpy(&header, run.data() + stations.size(), 4);
    EXPECT_EQ(stations.size() + 4 + static_cast<size_t>(header) + points.size(), run.size());
}

// The stations' and ground points' run readers read ahead of the records
// they take and seek back over the rest: the container's count of bytes
// read must see each byte of the block once, the bytes given back and read
// again included, or a project's load shows progress ahead of the file and
// the container's guard against reading a file over and over counts bytes
// that were never read twice.
TEST(ProfileStorage, RunReadersCountTheBytesTheyGiveBackOnlyOnce)
{
    struct RCase {
        const char* What;
        int LongNameAt;  // a station whose name no run takes, -1 none
        int OddPointAt;  // a record of another size before this point, -1 none
    };
    const RCase cases[] = {
        {"the stations' run reading on into the points", -1, -1},
        {"a station with a name too long for a run", 700, -1},
        {"a point record of another size", -1, 900},
    };
    const int count = 3000;
    constexpr size_t pointRecord = 4 + 9;
    for (const RCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTempFolder folder;
        TProfileProject p;
        const fs::path file = folder.Path / "runs.qzw";
        {
            auto lse = p.NewProfile();
            TMhkoLine* ground = lse->NewMLine();
            for (int i = 0; i < count; ++i) {
                TSection* s = lse->NewSection(-1);
                s->x = 5.0 * i;
                s->Name = i == c.LongNameAt ? std::string(5000, 'x') : "Σ" + std::to_string(i);
                ground->Addpoint(-1, 100 + i * 0.01, true);
            }
            auto container = TKesFile::Rewrite(file);
            TRecordStream run = TRecordStream::CreateNew(*container, "RUN");
            lse->Sections.SaveToStream(run);
            ground->SaveToStream(run);
            run.Close();
            container->Close();
        }
        std::string bytes = BlockBytes(file, "RUN");
        if (c.OddPointAt >= 0) {
            std::string odd(4 + 10, '\0');
            Put(odd, 0, TRecordStream::PackRecSize(10, 0));
            bytes.insert(bytes.size() - static_cast<size_t>(count - c.OddPointAt) * pointRecord, odd);
        }
        WriteBlock(file, "RUN", bytes);

        auto container = TKesFile::CreateRead(file);
        TRecordStream run(*container, "RUN");
        ASSERT_TRUE(run.HasBlock());
        const int64_t before = container->BytesRead;
        auto stations = p.NewProfile();
        bool badStation = false;
        for (int32_t i = stations->Sections.LoadRun(run, count, badStation); i < count; ++i) {
            TSection each;
            each.LoadFromStream(run);
        }
        auto lines = p.NewProfile();
        TMhkoLine* ground = lines->NewMLine();
        ground->LoadFromStream(run);
        EXPECT_FALSE(badStation);
        // The odd record is read as a point, its extra byte skipped, and
        // the last point's record is left in the block.
        EXPECT_EQ(ground->Points.Count(), count);
        EXPECT_EQ(run.Position(), static_cast<int64_t>(bytes.size()) - (c.OddPointAt >= 0 ? int64_t{pointRecord} : 0));
        EXPECT_EQ(container->BytesRead - before, run.Position());
        EXPECT_FALSE(container->Corrupt());
    }
}

// A loaded profile's stations and each ground line's points lie in one run
// of memory apiece, with no order of pointers, until an edit needs one.
// Adding a station between two others, deleting one line's point (and with
// it the station and every line's point there), the history bringing the
// stations back and forth, and a copy of a line must keep every line's
// elevations at its own stations, never another line's.
TEST(ProfileStorage, EditsOfALoadedProfileKeepEachLinesPointsAtTheirStations)
{
    TTempFolder folder;
    TProfileProject p;
    const fs::path file = folder.Path / "runs.qzw";
    const int count = 30000;  // blocks on huge pages
    std::vector<double> xs;
    std::vector<std::vector<double>> ys(3);
    {
        auto lse = p.NewProfile();
        std::vector<TMhkoLine*> lines;
        for (int g = 0; g < 3; ++g)
            lines.push_back(lse->NewMLine());
        for (int i = 0; i < count; ++i) {
            lse->NewSection(-1)->x = 5.0 * i;
            xs.push_back(5.0 * i);
            for (int g = 0; g < 3; ++g) {
                ys[static_cast<size_t>(g)].push_back(100 * g + i * 0.25);
                lines[static_cast<size_t>(g)]->Addpoint(-1, ys[static_cast<size_t>(g)].back(), true);
            }
        }
        auto container = TKesFile::Rewrite(file);
        lse->Save(*container);
        container->Close();
    }
    TLoaded loaded = LoadProfile(p, file);
    ASSERT_TRUE(loaded.Result);
    TLse& lse = *loaded.Lse;
    ASSERT_EQ(lse.MLines.Count(), 3);
    const auto expectAsModelled = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(lse.Sections.Count(), static_cast<int64_t>(xs.size()));
        for (int g = 0; g < 3; ++g) {
            const TMhkoLine& line = *lse.MLines[g];
            ASSERT_EQ(line.Points.Count(), static_cast<int64_t>(xs.size())) << g;
            for (int i = 0; i < static_cast<int>(xs.size()); ++i) {
                ASSERT_EQ(line.GetPointX(i), xs[static_cast<size_t>(i)]) << g << " " << i;
                ASSERT_EQ(line.Points[i]->y, ys[static_cast<size_t>(g)][static_cast<size_t>(i)]) << g << " " << i;
            }
            for (int i = 0; i < static_cast<int>(xs.size()); i += 997)
                ASSERT_EQ(line.Points.IndexOf(line.Points[i]), i) << g << " " << i;
        }
    };
    expectAsModelled("loaded");
    // Each list filled its one block in order.
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(lse.Sections[i], lse.Sections[0] + i) << i;
        for (int g = 0; g < 3; ++g)
            ASSERT_EQ(lse.MLines[g]->Points[i], lse.MLines[g]->Points[0] + i) << g << " " << i;
    }
    const auto before = TLseStationsState(&lse).CloneObject();
    const auto modelBefore = std::make_pair(xs, ys);

    // A station at 12.5 m, between stations 2 and 3: line 1 takes 7, the
    // others their elevation there.
    ASSERT_NE(lse.AddSecMhkoPoint(true, lse.MLines[1], 12.5, 7), nullptr);
    xs.insert(xs.begin() + 3, 12.5);
    for (int g = 0; g < 3; ++g) {
        auto& y = ys[static_cast<size_t>(g)];
        y.insert(y.begin() + 3, g == 1 ? 7 : y[2] + (12.5 - 10) * (y[3] - y[2]) / 5);
    }
    expectAsModelled("a station added");
    // Line 2's point 1000 goes, and the station and every line's point there.
    lse.MLines[2]->DeletePoint(1000);
    xs.erase(xs.begin() + 1000);
    for (auto& y : ys)
        y.erase(y.begin() + 1000);
    lse.MLines[0]->SetPointY(5, -3);
    ys[0][5] = -3;
    expectAsModelled("a point deleted");

    TLseStationsState live(&lse);
    const auto after = live.CloneObject();
    const auto modelAfter = std::make_pair(xs, ys);
    before->CloneObject(live);
    std::tie(xs, ys) = modelBefore;
    expectAsModelled("undone");
    after->CloneObject(live);
    std::tie(xs, ys) = modelAfter;
    expectAsModelled("redone");

    const auto copy = lse.MLines[0]->CloneObject();
    const auto& line = dynamic_cast<const TMhkoLine&>(*copy);
    ASSERT_EQ(line.Points.Count(), static_cast<int64_t>(xs.size()));
    for (int i = 0; i < static_cast<int>(xs.size()); i += 7)
        ASSERT_EQ(line.Points[i]->y, ys[0][static_cast<size_t>(i)]) << i;
}
