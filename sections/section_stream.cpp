// The block of one cross section in the project file: the section's
// settings in one header record, then the records of its curves, areas,
// computed columns, join order, splitters and berm points.
#include "sections/diatomh.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/stream.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "sections/section_index.h"

#include <algorithm>
#include <memory>

namespace vialtro {

namespace {

constexpr int32_t LegacyPairMarker = -98765;

void RegisterCalcedColumns()
{
    static const bool registered = [] {
        RegisterKeyItemClass("TCalcedSthlh", [](const void*) { return std::make_unique<TCalcedSthlh>(); });
        return true;
    }();
    (void)registered;
}

}  // namespace

bool TCalcedSthlh::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    TRecordReader r(St, length);
    r.Int32(sCode);
    r.Double(Mhkos);
    r.Double(Embado);
    r.Double(ePlus);
    r.Double(mPlus);
    r.Int32(trMetra);
    StreamEndRecord(St);
    return true;
}

void TCalcedSthlh::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(sCode);
    w.Double(Mhkos);
    w.Double(Embado);
    w.Double(ePlus);
    w.Double(mPlus);
    w.Int32(trMetra);
    StreamEndRecord(St);
}

void TDiatomh::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.Int32(_id);
    w.AnsiText(_Name);
    w.Double(_KmAA);
    // A line of fewer than two points is dropped by every load: it is not
    // written, so that a section read back saves as it was saved.
    const auto kept = [](const TCurve* c) { return c->Count() >= 2; };
    w.Int32(static_cast<int32_t>(std::count_if(Curves.begin(), Curves.end(), kept)));
    w.Int32(Embada.Count());
    w.Int32(TypikhId);
    w.Int32(MeTypikh);
    w.Bool(DyoKladoi);
    w.Bool(ManKladoi);
    w.Bool(ManPranh);
    for (int32_t v : {PranhLid, PranhRid, PranhOLid, PranhORid})
        w.Int32(v);
    w.Bool(ManOdos);
    for (int32_t v : {OdoLid, OdoRid, OdoLesid, OdoResid})
        w.Int32(v);
    w.Int32(LegacyPairMarker);
    w.Int32(LegacyPairMarker);
    w.Int32(XomStateL);
    w.Int32(XomStateR);
    w.Bool(ManFytika);
    w.Double(FytDepth);
    w.Int32(FytType);
    for (double v : {FytEpixLeft, FytEpixRight, FytOrygLeft, FytOrygRight})
        w.Double(v);
    w.Bool(FytYfistamenosDel);
    w.Bool(OdoYfistamenosDel);
    for (const TDRealPoint& p : Axes) {
        w.Double(p.X);
        w.Double(p.Y);
    }
    for (const TDAxisRefRec& a : AxesRef) {
        w.Double(a.Dy);
        w.Int32(a.YDiag);
        w.Int32(a.YApoDiag);
        w.Double(a.Dx);
        w.Int32(a.XDiag);
        w.Int32(a.XApoDiag);
    }
    for (double v : Pososta)
        w.Double(v);
    w.Int32(FysSplitter.Count());
    w.Int32(BelowTexSplitter.Count());
    w.Int32(AboveTexSplitter.Count());
    w.Int32(0);
    for (double v : {Gonia, EgarsiaKlishF, HorX, HorY})
        w.Double(v);
    w.Bool(CalcOk);
    w.Double(Azimuth);
    w.Int32(MainRoadId);
    w.Double(DistFromMain);
    w.Double(KPosofMain);
    w.Bool(ReversedKPos);
    for (double v : {ObliqueOdoRight, XthOdoRight, ObliqueOdoLeft, XthOdoLeft, ObliqueKatRight, XthKatRight,
                     ObliqueKatLeft, XthKatLeft})
        w.Double(v);
    w.Bool(CompLocked);
    w.Bool(Composite);
    w.Int32(PranhELid);
    w.Int32(PranhERid);
    for (const TBarrierRec& m : Mso) {
        w.Int32(m.CurveId);
        w.Bool(m.Active);
        w.Double(m.X);
        w.Double(m.Y);
    }
    w.Bool(_WithObliqueData);
    w.Bool(EpilSxediaApplySingle);
    w.Bool(EpilSxediaApplyDouble);
    w.Int32(static_cast<int32_t>(PaginesL.size()));
    w.Int32(static_cast<int32_t>(PaginesR.size()));
    // The record of an edit by hand closes the header, only where there is
    // one: a section without it is written as before, and a header that
    // ends before it reads as a section not edited by hand.
    if (HandEdited)
        w.Bool(true);
    StreamEndRecord(St);

    for (const TCurve* c : Curves)
        if (kept(c))
            c->SaveToStream(St);
    for (const TEmbado* e : Embada)
        e->SaveToStream(St);
    CalcedSthles.SaveToStream(St, "TCalcedSthlh");
    if (Composite && SubDiats)
        SubDiats->SaveToStream(St);
    for (const auto* list : {&FysSplitter, &BelowTexSplitter, &AboveTexSplitter})
        for (const TSplitterItem* s : *list)
            s->SaveToStream(St);
    for (const auto* list : {&PaginesL, &PaginesR})
        for (const TXHPoint& p : *list) {
            StreamBeginRecord(St);
            w.Double(p.X);
            w.Double(p.H);
            w.Int32(p.code);
            StreamEndRecord(St);
        }
}

bool TDiatomh::LoadFromStream(TStream& St)
{
    if (ReadRecords(St))
        return true;
    ShowWrongBlock();
    return false;
}

void TDiatomh::ShowWrongBlock() const
{
    const TSectionSetLink* set = Set();
    ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\" No %d. Σφάλμα ανάγνωσης διατομής %s. Η διατομή θα αγνοηθεί.",
                                    {set ? set->SetRoadDescription() : std::string(), (set ? set->SetRoadId() : 0) + 1,
                                     _Name}),
                   TMsgKind::Warning);
}

bool TDiatomh::ReadRecords(TStream& St)
{
    HandEdited = false;
    const int32_t length = StreamReadRecord(St);
    if (length < 0) {
        Reset(false);
        return true;
    }
    ResetForRead();
    TRecordReader r(St, length);
    int32_t storedId = _id;
    r.Int32(storedId);
    r.Text(_Name);
    r.Double(_KmAA);
    if (!(_KmAA >= UnsetKmAA))
        _KmAA = UnsetKmAA;
    if (storedId != _id) {
        StreamEndRecord(St);
        // Left as new, with its standard curves.
        Reset(false);
        return false;
    }
    int32_t curveCount = 0, areaCount = 0;
    r.Int32(curveCount);
    r.Int32(areaCount);
    r.Int32(TypikhId);
    r.Int32(MeTypikh);
    r.Bool(DyoKladoi);
    r.Bool(ManKladoi);
    r.Bool(ManPranh);
    for (int32_t* v : {&PranhLid, &PranhRid, &PranhOLid, &PranhORid})
        r.Int32(*v);
    r.Bool(ManOdos);
    for (int32_t* v : {&OdoLid, &OdoRid, &OdoLesid, &OdoResid})
        r.Int32(*v);
    int32_t legacy1 = LegacyPairMarker, legacy2 = LegacyPairMarker;
    r.Int32(legacy1);
    r.Int32(legacy2);
    if (legacy1 != LegacyPairMarker) {
        // An older layout: the four ids stood one place further on.
        OdoResid = OdoLesid;
        OdoLesid = OdoRid;
        OdoLid = legacy1;
        OdoRid = legacy2;
    }
    r.Int32(XomStateL);
    r.Int32(XomStateR);
    r.Bool(ManFytika);
    r.Double(FytDepth);
    r.Int32(FytType);
    for (double* v : {&FytEpixLeft, &FytEpixRight, &FytOrygLeft, &FytOrygRight})
        r.Double(*v);
    r.Bool(FytYfistamenosDel);
    r.Bool(OdoYfistamenosDel);
    for (TDRealPoint& p : Axes) {
        r.Double(p.X);
        r.Double(p.Y);
    }
    for (TDAxisRefRec& a : AxesRef) {
        r.Double(a.Dy);
        r.Int32(a.YDiag);
        r.Int32(a.YApoDiag);
        r.Double(a.Dx);
        r.Int32(a.XDiag);
        r.Int32(a.XApoDiag);
    }
    for (double& v : Pososta)
        r.Double(v);
    int32_t splitters[3] = {0, 0, 0};
    for (int32_t& n : splitters)
        r.Int32(n);
    r.Skip(4);
    for (double* v : {&Gonia, &EgarsiaKlishF, &HorX, &HorY})
        r.Double(*v);
    r.Bool(CalcOk);
    r.Double(Azimuth);
    r.Int32(MainRoadId);
    r.Double(DistFromMain);
    r.Double(KPosofMain);
    r.Bool(ReversedKPos);
    for (double* v : {&ObliqueOdoRight, &XthOdoRight, &ObliqueOdoLeft, &XthOdoLeft, &ObliqueKatRight, &XthKatRight,
                      &ObliqueKatLeft, &XthKatLeft})
        r.Double(*v);
    r.Bool(CompLocked);
    r.Bool(Composite);
    r.Int32(PranhELid);
    r.Int32(PranhERid);
    for (TBarrierRec& m : Mso) {
        r.Int32(m.CurveId);
        r.Bool(m.Active);
        r.Double(m.X);
        r.Double(m.Y);
    }
    bool oblique = false;
    r.Bool(oblique);
    r.Bool(EpilSxediaApplySingle);
    r.Bool(EpilSxediaApplyDouble);
    int32_t bermCounts[2] = {0, 0};
    r.Int32(bermCounts[0]);
    r.Int32(bermCounts[1]);
    r.Bool(HandEdited);
    StreamEndRecord(St);
    // A negative count is no count: the block is damaged.
    for (int32_t n : {curveCount, areaCount, splitters[0], splitters[1], splitters[2], bermCounts[0], bermCounts[1]})
        if (n < 0)
            MarkBlockCorrupt(St);

    if (const TSectionSetLink* set = Set()) {
        const std::optional<bool> has = TypikhId >= 0 ? set->HasTypikh(TypikhId) : std::optional<bool>(false);
        if (has && !*has) {
            TypikhId = -1;
            MeTypikh = 0;
        }
    }

    // Every count is bounded by the records the block holds: each item
    // reads a record of its own and the reading ends where they do.
    Curves.Clear();
    // Each curve's record names its road; a record cut short leaves the
    // section's.
    const int32_t road = CurveRoadId();
    for (int32_t i = 0; i < curveCount; ++i) {
        auto c = std::make_unique<TCurve>(this, road);
        if (!c->ReadFromStream(St)) {
            MarkBlockCorrupt(St);  // fewer curves than counted: the block is damaged
            break;
        }
        const int32_t storedCurveId = c->id;
        TCurve* raw = c.release();
        Curves.Add(raw);
        raw->id = storedCurveId;
    }
    // Stored ids that came twice, and an id at the end of the range that no
    // id can be counted past, are numbered anew.
    for (int32_t i = 0; i < Curves.Count(); ++i) {
        TCurve* c = Curves.GetItem(i);
        bool again = c->id >= TCurveList::LastCurveId;
        for (int32_t j = 0; j < i && !again; ++j)
            again = Curves.GetItem(j)->id == c->id;
        if (again) {
            c->id = -1;
            Curves.FixIdMaxAfterLoad();
            c->id = Curves.NewId();
        }
    }
    Curves.FixIdMaxAfterLoad();

    for (int32_t i = 0; i < areaCount; ++i) {
        auto e = std::make_unique<TEmbado>(this);
        if (!e->ReadFromStream(St)) {
            MarkBlockCorrupt(St);
            break;
        }
        Embada.InsertLast(e.release());
    }

    RegisterCalcedColumns();
    CalcedSthles.LoadFromStream(St, "TCalcedSthlh", this);
    CalcedSthlesPack();

    if (Composite) {
        if (!SubDiats)
            SubDiats = std::make_unique<TDiatJoinOrder>();
        SubDiats->Clear();
        SubDiats->LoadFromStream(St);
    }

    const int32_t kinds[3] = {skGround, skBelowDesign, skAboveDesign};
    for (int k = 0; k < 3; ++k)
        for (int32_t i = 0; i < splitters[k]; ++i) {
            auto s = std::make_unique<TSplitterItem>(this);
            if (!s->ReadFromStream(St)) {
                MarkBlockCorrupt(St);
                break;
            }
            s->Kind = kinds[k];
            SplittersOfKind(kinds[k]).InsertLast(s.release());
        }

    PaginesL.clear();
    PaginesR.clear();
    for (int k = 0; k < 2; ++k) {
        auto& list = k == 0 ? PaginesL : PaginesR;
        for (int32_t i = 0; i < bermCounts[k]; ++i) {
            const int32_t pointLength = StreamReadRecord(St);
            if (pointLength < 0) {
                MarkBlockCorrupt(St);
                break;
            }
            TRecordReader p(St, pointLength);
            TXHPoint point;
            p.Double(point.X);
            p.Double(point.H);
            p.Int32(point.code);
            StreamEndRecord(St);
            list.push_back(point);
        }
    }

    SetWithObliqueData(oblique);
    RemoveCurvesWith01Points();
    return true;
}

void TDiatomh::Save(TKesFile& AF)
{
    try {
        TRecordStream s = TRecordStream::CreateNew(AF, _DiaDescriptor);
        SaveToStream(s);
        s.Close();
    } catch (const std::exception& e) {
        // The project's save fails with it, told once: the road, the
        // section and the cause. The section is still to be saved.
        const TSectionSetLink* set = Set();
        const auto* stream = dynamic_cast<const EStreamError*>(&e);
        std::string cause = stream && stream->SystemError() != 0 ? FileErrorReason(stream->SystemError()) : e.what();
        while (!cause.empty() && (cause.back() == '.' || cause.back() == ' '))
            cause.pop_back();
        throw EStreamError(TranslateTextFmt("Δρόμος \"%s\" No %d. Σφάλμα αποθήκευσης διατομής %s.",
                                            {set ? set->SetRoadDescription() : std::string(),
                                             (set ? set->SetRoadId() : 0) + 1, _Name}) +
                               " " + cause + ".",
                           0, stream && stream->SharingViolation());
    }
    NeedSave = false;
}

void TDiatomh::Load(TKesFile& AF)
{
    TBlockBytes read;
    std::unique_ptr<char[]> bytes;
    try {
        TBlockStream block(AF, _DiaDescriptor);
        bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(block.WholeSize()) + 1);
        read = block.ReadWhole(bytes.get());
    } catch (...) {
        // Failed before its record was taken: as a new section.
        GiveStandardCurves();
        throw;
    }
    bool damaged = false;
    const bool own = LoadFromBytes(AF, read, damaged);
    if (damaged)
        AF.SetCorrupt();
    if (!own)
        ShowWrongBlock();
}

bool TDiatomh::LoadFromBytes(TKesFile& AF, const TBlockBytes& Bytes, bool& Damaged)
{
    Damaged = false;
    TRecordStream s(AF, Bytes);
    if (!s.HasBlock()) {
        GiveStandardCurves();
        return true;
    }
    try {
        const bool read = ReadRecords(s);
        Damaged = s.FoundDamage();
        return read;
    } catch (...) {
        // Failed before its record was taken: as a new section.
        GiveStandardCurves();
        Damaged = s.FoundDamage();
        throw;
    }
}

}  // namespace vialtro
