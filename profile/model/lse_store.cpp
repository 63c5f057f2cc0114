// The profile's blocks in the project file: the record with its header of
// fifty fields, the stations, lines and styles after it, the optional parts
// by their presence flags, and the structures block.
#include "profile/model/lse.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "graphics/drawing.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/curve_point.h"
#include "profile/model/lse_poly_pi.h"
#include "road/record_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// Files of this program version and older keep the old layout of the
// record's tail.
constexpr double LastOldLayoutVersion = 1.05;

void WriteZeros(TFieldWriter& w, int32_t count)
{
    static const char zeros[64] = {};
    while (count > 0) {
        const int32_t n = count < 64 ? count : 64;
        w.Bytes(zeros, n);
        count -= n;
    }
}

void WriteBox(TFieldWriter& w, const TLseBox& box)
{
    w.Double(box.W);
    w.Double(box.H);
}

void ReadBox(TRecordReader& r, TLseBox& box)
{
    r.Double(box.W);
    r.Double(box.H);
}

bool IsStation(double x) { return TSection::IsStation(x); }

// The number of bytes of the block not yet read.
int64_t BytesLeft(TStream& s) { return s.Size() - s.Position(); }

}  // namespace

// What a profile holds right after it was created, to go back to when a
// stored profile is refused.
struct TLse::TLoadState {
    explicit TLoadState(const TLse& lse)
        : Build(lse.BuildInfo), Options(lse.Options), DefaultArcRadius(lse.DefaultArcRadius),
          AbsolutePLineCount(lse.AbsolutePLineCount), CurrentMhko(lse.CurrentMhko), CurrentPoly(lse._CurrentPoly),
          Interpolate(lse.Interpolate), Interp_Interval(lse.Interp_Interval), HideSameValues(lse.HideSameValues),
          LseMode(lse.LseMode), PlotAllMhko(lse.PlotAllMhko), StartPlotXth(lse.StartPlotXth),
          StopPlotXth(lse.StopPlotXth), PlotLabelsInEveryPage(lse.PlotLabelsInEveryPage),
          Flags{lse.FlagR, lse.FlagRx, lse.FlagRy, lse.FlagLRLen, lse.FlagTopLen},
          PrintScaleX(lse.Printing.PrintScaleX), PrintScaleY(lse.Printing.PrintScaleY),
          Boxes{lse.Printing.AxesNamesBox, lse.Printing.InfoBox, lse.Printing.MarginsInPcm, lse.Printing.PaperInPm},
          HRef(lse.Printing.HRef), Epikl41cm(lse.Printing.Epikl41cm)
    {
        lse.TexnikaProps.CopyTo(TexnikaProps);
        lse.MandatoryPoints.LineHeader.CopyTo(MandatoryProps);
    }
    TBuildInfo Build;
    TLseRoadOptions Options;
    double DefaultArcRadius;
    int32_t AbsolutePLineCount, CurrentMhko, CurrentPoly;
    bool Interpolate;
    double Interp_Interval;
    bool HideSameValues;
    uint8_t LseMode;
    bool PlotAllMhko;
    double StartPlotXth, StopPlotXth;
    bool PlotLabelsInEveryPage;
    double Flags[5];
    int32_t PrintScaleX, PrintScaleY;
    TLseBox Boxes[4];
    double HRef, Epikl41cm;
    TLineHeader TexnikaProps, MandatoryProps;
};

void TLse::RestoreNew(const TLoadState& state)
{
    BrucknerLine.reset();
    BrucknerPrintRecord.clear();
    BrucknerPrint.reset();
    Sections.Clear();
    MLines.Clear();
    PLines.Clear();
    MandatoryPoints.Clear();
    Stripes.reset();
    BuildInfo = state.Build;
    Options = state.Options;
    DefaultArcRadius = state.DefaultArcRadius;
    AbsolutePLineCount = state.AbsolutePLineCount;
    CurrentMhko = state.CurrentMhko;
    _CurrentPoly = state.CurrentPoly;
    Interpolate = state.Interpolate;
    Interp_Interval = state.Interp_Interval;
    HideSameValues = state.HideSameValues;
    LseMode = state.LseMode;
    PlotAllMhko = state.PlotAllMhko;
    StartPlotXth = state.StartPlotXth;
    StopPlotXth = state.StopPlotXth;
    PlotLabelsInEveryPage = state.PlotLabelsInEveryPage;
    FlagR = state.Flags[0];
    FlagRx = state.Flags[1];
    FlagRy = state.Flags[2];
    FlagLRLen = state.Flags[3];
    FlagTopLen = state.Flags[4];
    Printing.PrintScaleX = state.PrintScaleX;
    Printing.PrintScaleY = state.PrintScaleY;
    Printing.AxesNamesBox = state.Boxes[0];
    Printing.InfoBox = state.Boxes[1];
    Printing.MarginsInPcm = state.Boxes[2];
    Printing.PaperInPm = state.Boxes[3];
    Printing.HRef = state.HRef;
    Printing.Epikl41cm = state.Epikl41cm;
    Printing.DefPrints.Clear();
    Printing.DefPrintsDefaults();
    Printing.DefAxes.Clear();
    Printing.DefAxesDefaults();
    state.TexnikaProps.CopyTo(TexnikaProps);
    state.MandatoryProps.CopyTo(MandatoryPoints.LineHeader);
    StoredParts = {};
}

// ---- saving ----

namespace {

// A profile in the print layout (or any mode but 0) written for the
// comparison with its file is written as a load gives it back: in mode 0,
// without the drawing breaks' interpolation vertices and with no vertex
// marked a break. The vertices are set aside while the lines are written
// and put back in their places, untouched.
class TAsReadBack {
public:
    explicit TAsReadBack(TLse& Lse) : FLse(Lse)
    {
        if (!TProject::WritingForComparison() || Lse.LseMode == 0)
            return;
        FMode = Lse.LseMode;
        Lse.LseMode = 0;
        for (const auto& line : Lse.PLines) {
            TLine& kept = FLines.emplace_back();
            kept.Line = line.get();
            for (int64_t i = line->PIList.Count() - 1; i >= 0; --i) {
                TLsePolyPI* pi = line->PIList[i];
                if (pi->isInterpolation)
                    kept.PIs.emplace_back(i, line->PIList.Extract(pi));
                else if (pi->isBreak)
                    kept.BreakPIs.push_back(pi);
            }
            for (int64_t i = line->Curve.Count() - 1; i >= 0; --i) {
                TCurvePoint* p = line->Curve[i];
                if (p->isInterpolation)
                    kept.Points.emplace_back(i, line->Curve.Extract(i));
                else if (p->isBreak)
                    kept.BreakPoints.push_back(p);
            }
            for (TLsePolyPI* pi : kept.BreakPIs)
                pi->isBreak = false;
            for (TCurvePoint* p : kept.BreakPoints)
                p->isBreak = false;
        }
    }
    ~TAsReadBack()
    {
        if (FMode == 0)
            return;
        FLse.LseMode = FMode;
        for (TLine& kept : FLines) {
            // Back from the first place up, as they were taken from the last.
            for (auto it = kept.PIs.rbegin(); it != kept.PIs.rend(); ++it)
                kept.Line->PIList.Insert(it->first, std::move(it->second));
            for (auto it = kept.Points.rbegin(); it != kept.Points.rend(); ++it)
                kept.Line->Curve.Insert(it->first, std::move(it->second));
            for (TLsePolyPI* pi : kept.BreakPIs)
                pi->isBreak = true;
            for (TCurvePoint* p : kept.BreakPoints)
                p->isBreak = true;
        }
    }
    TAsReadBack(const TAsReadBack&) = delete;
    TAsReadBack& operator=(const TAsReadBack&) = delete;

private:
    struct TLine {
        TPolyLine* Line = nullptr;
        std::vector<std::pair<int64_t, std::unique_ptr<TLsePolyPI>>> PIs;
        std::vector<std::pair<int64_t, std::unique_ptr<TCurvePoint>>> Points;
        std::vector<TLsePolyPI*> BreakPIs;
        std::vector<TCurvePoint*> BreakPoints;
    };
    TLse& FLse;
    uint8_t FMode = 0;
    std::vector<TLine> FLines;
};

}  // namespace

void TLse::Save(TKesFile& AF)
{
    TRoadSet* rs = GetRoadSet();
    if (rs && rs->Diagrammata)
        rs->Diagrammata->Save(AF, LseDescriptor + "_Diagrammata");

    // A refused profile that nobody filled since goes back as it came; its
    // drawing was never read and is kept with the file's other unread blocks.
    if (FKeptRecord && Sections.Empty() && MLines.Empty() && PLines.Empty() && MandatoryPoints.Empty() &&
        Texnika.Empty()) {
        TBlockStream b = TBlockStream::CreateNew(AF, LseDescriptor);
        b.WriteBuffer(FKeptRecord->Bytes.data(), static_cast<int64_t>(FKeptRecord->Bytes.size()));
        b.Close();
        const int32_t entry = AF.FindEntry(LseDescriptor);
        if (entry >= 0)
            AF.SetBlockVersions(entry, FKeptRecord->FileVersion, FKeptRecord->BlockVersion);
        return;
    }
    if (FKeptRecord) {
        LogLine("Profile " + LseDescriptor + ": the stored profile that was not read is replaced by the new one");
        FKeptRecord.reset();
    }

    // The bands under the profile, which every load (and the first
    // drawing) makes when the profile has none: made here as they would be,
    // so that a profile read back saves as it was saved.
    MadeStripes();
    // The flags' sizes and the default place of a flag never placed, which
    // the open (and the first drawing) lays out: a profile never drawn (one
    // a road's calculation or a junction made) was saved with none, and
    // came back with them.
    UpdateFlags();
    const TAsReadBack asRead(*this);
    // A line being drawn has no point yet, and the reader leaves such lines
    // out (and the stations with the last ground line): the file holds the
    // lines it will read back, and the current lines as the reader then
    // has them.
    std::vector<const TMhkoLine*> ground;
    for (const auto& line : MLines)
        if (!line->Points.Empty())
            ground.push_back(line.get());
    std::vector<const TPolyLine*> grade;
    for (const auto& line : PLines)
        if (!line->PIList.Empty())
            grade.push_back(line.get());
    const int32_t groundCount = static_cast<int32_t>(ground.size());
    const int32_t gradeCount = static_cast<int32_t>(grade.size());
    const bool stations = groundCount > 0;
    TRecordStream s = TRecordStream::CreateNew(AF, LseDescriptor);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(stations ? static_cast<int32_t>(Sections.Count()) : 0);
    w.Int32(groundCount);
    w.Int32(gradeCount);
    WriteZeros(w, 8);
    WriteZeros(w, 16 * 4);
    WriteZeros(w, 8);
    WriteZeros(w, 4);
    w.Int32(BuildInfo.RoadBuildNo);
    w.Int32(BuildInfo.LseBuildNo);
    w.Int32(BuildInfo.SecBuildNo);
    w.Int32(0);  // padding
    w.Double(BuildInfo.RoadBuildDate);
    w.Double(BuildInfo.LseBuildDate);
    w.Double(BuildInfo.SecBuildDate);
    w.Double(DefaultArcRadius);
    w.Int32(Printing.PrintScaleX);
    WriteZeros(w, 4);
    w.Int32(Printing.PrintScaleY);
    WriteZeros(w, 4);
    // The window's mode: a load starts in the profile mode whatever the
    // file holds, so the mode is where the window was, as a view's place
    // is, which the comparison with the file leaves aside.
    w.Byte(TProject::WritingForComparison() ? uint8_t{0} : LseMode);
    WriteBox(w, Printing.AxesNamesBox);
    WriteBox(w, Printing.InfoBox);
    WriteBox(w, Printing.MarginsInPcm);
    WriteBox(w, Printing.PaperInPm);
    w.Int32(static_cast<int32_t>(Printing.DefPrints.Count()));
    w.Int32(static_cast<int32_t>(Printing.DefAxes.Count()));
    for (double v : {FlagR, FlagRx, FlagRy, FlagLRLen, FlagTopLen})
        w.Double(v);
    w.Double(Printing.HRef);
    w.Double(Printing.Epikl41cm);
    w.Double(StartKilometer());
    for (double v : {Options.PlatosCircLeft, Options.PlatosCircRight, Options.EpNormLeft, Options.EpNormRight,
                     Options.EpErismaLeft, Options.EpErismaRight})
        w.Double(v);
    w.Int32(-1);
    w.Int32(-1);
    w.Double(Options.DesignSpeed);
    w.Double(Options.V85Speed);
    w.Int32(-1);
    WriteZeros(w, 13 * 4);
    WriteZeros(w, 13);
    w.Int32(groundCount > 0 ? std::clamp(CurrentMhko, 0, groundCount - 1) : -1);
    w.Int32(gradeCount > 0 ? std::clamp(_CurrentPoly, 0, gradeCount - 1) : -1);
    w.Bool(Interpolate);
    w.Double(Interp_Interval);
    w.Bool(HideSameValues);
    w.Double(Options.Ha);
    const bool structures = !Texnika.Empty();
    w.Bool(BrucknerLine != nullptr);
    w.Bool(SuperElevationPrint != nullptr);
    w.Bool(true);  // mandatory points
    w.Bool(Stripes != nullptr);
    w.Bool(BrucknerLine != nullptr);
    w.Bool(structures);
    w.Int32(Options.CorridorType);
    w.Bool(Options.PerMilSlopes);
    w.AnsiText(Options.Description);
    w.Bool(PlotAllMhko);
    w.Double(StartPlotXth);
    w.Double(StopPlotXth);
    w.Bool(PlotLabelsInEveryPage);
    StreamEndRecord(s);

    if (stations)
        Sections.SaveToStream(s);
    for (const TMhkoLine* line : ground)
        line->SaveToStream(s);
    for (const TPolyLine* line : grade)
        line->SaveToStream(s);
    for (size_t i = 0; i < Printing.DefPrints.Count(); ++i)
        Printing.DefPrints.GetItem(static_cast<int64_t>(i))->SaveToStream(s);
    for (size_t i = 0; i < Printing.DefAxes.Count(); ++i)
        Printing.DefAxes.GetItem(static_cast<int64_t>(i))->SaveToStream(s);
    if (BrucknerLine) {
        BrucknerLine->SaveToStream(s);
        if (BrucknerPrint) {
            BrucknerPrint->SaveJobRecord(s);
        } else {
            StreamBeginRecord(s);
            s.WriteBuffer(BrucknerPrintRecord.data(), static_cast<int64_t>(BrucknerPrintRecord.size()));
            StreamEndRecord(s);
        }
    }
    if (SuperElevationPrint)
        SuperElevationPrint->SaveJobRecord(s);
    MandatoryPoints.SaveToStream(s);
    if (Stripes)
        Stripes->SaveToStream(s);
    if (BrucknerLine)
        BrucknerLine->Stripes.SaveToStream(s);
    SaveTexnika(s);
    s.Close();

    Drawing->Save(AF);
    Printing.Save(AF);
}

void TLse::SaveTexnika(TStream& st) const
{
    TFieldWriter w(st);
    StreamBeginRecord(st);
    StreamBeginRecord(st);
    w.Int32(static_cast<int32_t>(Texnika.Count()));
    TexnikaProps.SaveToStream(st);
    StreamEndRecord(st);
    for (const auto& t : Texnika)
        t->SaveToStream(st);
    StreamEndRecord(st);
}

bool TLse::LoadTexnika(TStream& st)
{
    const int32_t outer = StreamReadRecord(st);
    if (outer < 0)
        return false;
    const int32_t inner = StreamReadRecord(st);
    bool ok = inner >= 4;
    int32_t count = 0;
    TLineHeader props(this);
    TexnikaProps.CopyTo(props);
    if (inner >= 0) {
        TFieldReader r(st, inner);
        count = r.Int32();
        // Every structure takes at least the bytes of its record's frame.
        ok = ok && r.Complete() && count >= 0 && count <= outer / 4;
        if (ok)
            props.LoadFromStream(st);
        StreamEndRecord(st);
    }
    std::vector<std::unique_ptr<TLseTexniko>> loaded;
    for (int32_t i = 0; ok && i < count; ++i) {
        auto t = std::make_unique<TLseTexniko>(this, false);
        ok = t->LoadStructure(st);
        if (ok)
            loaded.push_back(std::move(t));
    }
    StreamEndRecord(st);
    if (!ok)
        return false;
    props.CopyTo(TexnikaProps);
    for (auto& t : loaded)
        Texnika.Add(std::move(t));
    FixTexnikaIntegrity();
    return true;
}

// ---- loading ----

bool TLse::Load(TKesFile& AF)
{
    TRoadSet* rs = GetRoadSet();
    Diagrammata = rs ? dynamic_cast<ILseDiagrams*>(rs->Diagrammata.get()) : nullptr;
    if (AF.Header().FileVersion < 1.02 - 1e-9 && rs && rs->Diagrammata) {
        // The diagrams interface has no choice of priority: read, they
        // replace the copies of the plan and the cross sections.
        if (DiagramLoadPriority != 2)
            LogLine("Diagrams of profile " + LseDescriptor + " read from the profile replace those of the road set");
        rs->Diagrammata->Load(AF, LseDescriptor + "_Diagrammata");
    }

    const TLoadState state(*this);
    const bool wasCorrupt = AF.Corrupt();
    bool unsupported = false;
    std::string why;
    try {
        why = LoadRecord(AF, unsupported);
    } catch (const EVialtroError& e) {
        why = e.what();
    }
    if (why.empty() && !wasCorrupt && AF.Corrupt())
        why = "damaged block";
    if (why.empty()) {
        if (LseMode != 0)
            SetMode(0);
        Drawing->Load(AF);
        Printing.Load(AF);
        return true;
    }

    RestoreNew(state);
    const std::string name = rs ? rs->Name : LseDescriptor;
    LogLine("Profile " + LseDescriptor + " not read: " + why);
    if (unsupported) {
        // Kept as stored, so that a save does not lose what was not read.
        TBlockStream b(AF, LseDescriptor);
        if (b.HasBlock() && b.Size() <= (int64_t{1} << 30)) {
            auto kept = std::make_unique<TKeptRecord>();
            kept->Bytes.resize(static_cast<size_t>(b.Size()));
            b.SetPosition(0);
            if (b.Read(kept->Bytes.data(), static_cast<int32_t>(kept->Bytes.size())) ==
                static_cast<int32_t>(kept->Bytes.size())) {
                const int32_t entry = AF.FindEntry(LseDescriptor);
                if (entry >= 0) {
                    kept->FileVersion = AF.Directory()[static_cast<size_t>(entry)].FileVersion;
                    kept->BlockVersion = AF.Directory()[static_cast<size_t>(entry)].BlockVersion;
                }
                FKeptRecord = std::move(kept);
            }
        }
        const std::string text =
            TranslateTextFmt("Η μηκοτομή του δρόμου \"%s\" δεν φορτώθηκε: έχει στοιχεία που δεν υποστηρίζονται.", {name});
        ShowMessageBox(text, TMsgKind::Warning);
    } else {
        AF.SetCorrupt();
        ShowMessageBox(TranslateTextFmt("Η μηκοτομή του δρόμου \"%s\" είναι κατεστραμμένη και δεν φορτώθηκε.", {name}),
                       TMsgKind::Error);
    }
    return false;
}

void TLse::LeaveOutDamagedVertices()
{
    // A grade line may start before the road and run past its end, as its
    // editor draws it: only a vertex with no place or height is damaged.
    // It is left out, the rest of its line kept and drawn again.
    const auto damaged = [](const TLsePolyPI& pi) {
        // A radius of 0 or less is a vertex without a curve.
        return !std::isfinite(pi.x) || pi.x == Undefined || !std::isfinite(pi.y) || pi.y == Undefined ||
               !std::isfinite(pi.Radius());
    };
    const TRoadSet* rs = GetRoadSet();
    const std::string road = rs ? rs->Name : LseDescriptor;
    for (const auto& line : PLines) {
        std::string numbers;
        for (int64_t i = line->PIList.Count() - 1; i >= 0; --i)
            if (damaged(*line->PIList[i])) {
                numbers = std::to_string(i + 1) + (numbers.empty() ? "" : ", ") + numbers;
                line->PIList.Delete(i);
            }
        if (numbers.empty())
            continue;
        LogLine("Profile " + LseDescriptor + ": damaged vertices " + numbers + " of grade line " +
                line->KoryfesProps.Name + " left out");
        if (!line->PIList.Empty())
            line->CalcAllPIs();
        ShowMessageBox(TranslateTextFmt("Η πολυγωνική \"%s\" του δρόμου \"%s\" είχε κατεστραμμένες κορυφές (%s), "
                                        "που παραλείφθηκαν.",
                                        {line->KoryfesProps.Name, road, numbers}),
                       TMsgKind::Warning);
    }
}

std::string TLse::LoadRecord(TKesFile& AF, bool& unsupported)
{
    TRecordStream s(AF, LseDescriptor);
    if (!s.HasBlock()) {
        // The profile is read because its road set says it has one.
        AF.NoteMissingBlock(LseDescriptor, false);
        return {};
    }
    const int32_t length = StreamReadRecord(s);
    if (length < 0)
        return "no header record";

    int32_t S = 0, M = 0, P = 0, A = 0, B = 0;
    int32_t storedPoly = _CurrentPoly;
    double startKilometer = StartKilometer();
    TBuildInfo build = BuildInfo;
    {
        TRecordReader r(s, length);
        r.Int32(S);
        r.Int32(M);
        r.Int32(P);
        r.Skip(8 + 16 * 4 + 8 + 4);
        {
            TBuildInfo b = BuildInfo;
            r.Int32(b.RoadBuildNo);
            r.Int32(b.LseBuildNo);
            r.Int32(b.SecBuildNo);
            r.Skip(4);
            r.Double(b.RoadBuildDate);
            r.Double(b.LseBuildDate);
            r.Double(b.SecBuildDate);
            if (r.Complete())
                build = b;
        }
        r.Double(DefaultArcRadius);
        r.Int32(Printing.PrintScaleX);
        r.Skip(4);
        r.Int32(Printing.PrintScaleY);
        r.Skip(4);
        r.Byte(LseMode);
        ReadBox(r, Printing.AxesNamesBox);
        ReadBox(r, Printing.InfoBox);
        ReadBox(r, Printing.MarginsInPcm);
        ReadBox(r, Printing.PaperInPm);
        r.Int32(A);
        r.Int32(B);
        for (double* v : {&FlagR, &FlagRx, &FlagRy, &FlagLRLen, &FlagTopLen})
            r.Double(*v);
        r.Double(Printing.HRef);
        r.Double(Printing.Epikl41cm);
        r.Double(startKilometer);
        for (double* v : {&Options.PlatosCircLeft, &Options.PlatosCircRight, &Options.EpNormLeft,
                          &Options.EpNormRight, &Options.EpErismaLeft, &Options.EpErismaRight})
            r.Double(*v);
        r.Skip(4 + 4);
        r.Double(Options.DesignSpeed);
        r.Double(Options.V85Speed);
        r.Skip(4 + 13 * 4 + 13);
        r.Int32(CurrentMhko);
        r.Int32(storedPoly);
        r.Bool(Interpolate);
        r.Double(Interp_Interval);
        r.Bool(HideSameValues);
        r.Double(Options.Ha);
        StoredParts = {};
        r.Bool(StoredParts.MassHaul);
        r.Bool(StoredParts.SuperElevationPrint);
        r.Bool(StoredParts.MandatoryPoints);
        r.Bool(StoredParts.Stripes);
        r.Bool(StoredParts.MassHaulStripes);
        r.Bool(StoredParts.Structures);
        r.Int32(Options.CorridorType);
        r.Bool(Options.PerMilSlopes);
        r.Text(Options.Description);
        r.Bool(PlotAllMhko);
        r.Double(StartPlotXth);
        r.Double(StopPlotXth);
        r.Bool(PlotLabelsInEveryPage);
        StreamEndRecord(s);
    }
    if (LseMode > 4)
        LseMode = 0;
    if (S < 0 || M < 0 || P < 0 || A < 0 || B < 0)
        return "negative count";
    if (!(Interp_Interval >= 0) || Interp_Interval == Undefined)
        return "bad interpolation interval";
    if (Printing.PrintScaleX <= 0 || Printing.PrintScaleY <= 0)
        return "bad print scale";
    if (startKilometer == Undefined)
        return "bad start chainage";

    // Every element is at least a record's packed size: a count is believed
    // only as far as the block can hold it, and an element that reads
    // nothing ends the load.
    const auto fits = [&s](int32_t count) { return count <= BytesLeft(s) / 4; };
    const auto readEach = [&s](int32_t count, const auto& readOne) {
        for (int32_t i = 0; i < count; ++i) {
            const int64_t before = s.Position();
            readOne();
            if (s.Position() == before)
                return false;
        }
        return true;
    };
    if (fits(S))
        Sections.Reserve(std::min<int64_t>(S, BytesLeft(s) / TSectionList::EmptyNameRecordBytes));
    // Whether a station read is no station, noted as each is read.
    bool badStation = false;
    if (!fits(S) || !readEach(S - Sections.LoadRun(s, S, badStation), [&] {
            TSection* section = NewSection(-1);
            section->LoadFromStream(s);
            if (!IsStation(section->x))
                badStation = true;
        }))
        return "stations cut short";
    const int32_t currentMhko = CurrentMhko;
    if (!fits(M) || !readEach(M, [&] { NewMLine()->LoadFromStream(s); }))
        return "ground lines cut short";
    CurrentMhko = currentMhko;
    FixMLines();
    // The grade lines come in one by one: the road set's profile diagram,
    // read with the road set, is not remade from a line not read yet.
    ILseDiagrams* diagrams = std::exchange(Diagrammata, nullptr);
    const bool gradeLinesRead = fits(P) && readEach(P, [&] { NewPLine()->LoadFromStream(s); });
    Diagrammata = diagrams;
    if (!gradeLinesRead)
        return "grade lines cut short";
    LeaveOutDamagedVertices();
    SetCurrentPoly(storedPoly);
    FixPLines();

    Printing.DefPrints.Clear();
    if (!fits(A) || !readEach(A, [&] {
            auto h = std::make_unique<TLineHeader>(this);
            h->LoadFromStream(s);
            Printing.DefPrints.Add(std::move(h));
        }))
        return "print styles cut short";
    Printing.DefPrintsDefaults();
    Printing.DefAxes.Clear();
    if (!fits(B) || !readEach(B, [&] {
            auto h = std::make_unique<TLineHeader>(this);
            h->LoadFromStream(s);
            if (h->code == 4 || h->code == 33) {
                // Older files kept the grade lines' slope styles here.
                for (const auto& line : PLines)
                    h->CopyTo(h->code == 4 ? line->SlopeProps : line->TangentSlopeProps);
            } else {
                Printing.DefAxes.Add(std::move(h));
            }
        }))
        return "band styles cut short";
    Printing.DefAxesDefaults();

    // Only a profile without ground lines has given its stations up since.
    if (badStation && !Sections.Empty())
        return "bad station";

    std::unique_ptr<TBrucknerLine> curve;
    std::string curvePrintRecord;
    if (StoredParts.MassHaul) {
        curve = std::make_unique<TBrucknerLine>();
        curve->StartKilometer = startKilometer;
        curve->LoadFromStream(s);
    }
    std::unique_ptr<TLsePrinting> curveJob = StoredParts.MassHaul && NewBrucknerPrint ? NewBrucknerPrint(*this) : nullptr;
    if (curveJob) {
        // The job reads its own records.
        if (!curveJob->LoadJobRecord(s))
            return "mass-haul print job cut short";
    } else if (StoredParts.MassHaul) {
        // The print job's record, kept as it is.
        const int32_t job = StreamReadRecord(s);
        if (job < 0 || job > BytesLeft(s))
            return "mass-haul print job cut short";
        curvePrintRecord.resize(static_cast<size_t>(job));
        if (job > 0 && s.Read(curvePrintRecord.data(), job) != job)
            return "mass-haul print job cut short";
        StreamEndRecord(s);
    }
    if (AF.Header().ProgVersion <= LastOldLayoutVersion + 1e-9) {
        unsupported = true;
        return "old layout with a superelevation print job";
    }
    // The superelevation job is made anew, its settings from the profile
    // job just read, before its record is read.
    std::unique_ptr<TLsePrinting> superElevation = NewSuperElevationPrint ? NewSuperElevationPrint(*this) : nullptr;
    if (StoredParts.SuperElevationPrint) {
        if (!superElevation) {
            unsupported = true;
            return "superelevation print job";
        }
        if (!superElevation->LoadJobRecord(s))
            return "superelevation print job cut short";
    }
    if (StoredParts.MandatoryPoints) {
        MandatoryPoints.LoadFromStream(s);
        // A mandatory point may lie before the road's start.
        for (const auto& p : MandatoryPoints)
            if (!std::isfinite(p->X()) || p->X() == Undefined)
                return "bad mandatory point";
    }
    if (!Stripes)
        Stripes = std::make_unique<TLseStripes>(this);
    if (StoredParts.Stripes)
        Stripes->LoadFromStream(s);
    else
        Stripes->SetState();
    if (StoredParts.MassHaulStripes) {
        TBrucknerBandList bands;
        bands.LoadFromStream(s);
        if (curve)
            curve->Stripes = std::move(bands);
    }
    if (StoredParts.Structures && !LoadTexnika(s)) {
        unsupported = true;
        return "structures";
    }
    // A save writes the structures' record, their style with it, whether
    // there are structures or not, and marks it present only when there
    // are: the style of a profile without structures is read too. A file
    // that ends before it, or holds something else there, leaves the
    // style as it was.
    if (!StoredParts.Structures && BytesLeft(s) > 0)
        LoadTexnika(s);
    s.Close();
    BrucknerLine = std::move(curve);
    BrucknerPrintRecord = std::move(curvePrintRecord);
    BrucknerPrint = std::move(curveJob);
    SuperElevationPrint = std::move(superElevation);

    // The stamp stays as stored: making the stored line current is no
    // change of the profile, and the plan road compares against it.
    BuildInfo = build;
    if (TRoadSet* rs = GetRoadSet())
        rs->Options.StartKilometer = startKilometer;
    return {};
}

}  // namespace vialtro
