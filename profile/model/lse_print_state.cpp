/*
 * Captures a profile's print settings as one byte string and puts them back. RecordStateBytes and
 * ReadRecordStateBytes run a caller's callback on a record stream over an in-memory archive, and
 * turn its block into a string and back. AssignTo uses them in both directions, told apart by
 * which side has a profile. The settings are written without field names, so each write in its
 * first half needs a read of the same type at the same place in the second; a field added to one
 * side alone shifts what follows.
 */
#include "profile/model/lse_print_state.h"

#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "graphics/drawing.h"
#include "profile/model/lse.h"

#include <type_traits>

namespace vialtro {

namespace {

// Copies the value's bytes as they lie in memory, which is why T must be trivially copyable: a
// type such as std::string would store its pointer, not its text.
template <class T>
void Put(TStream& s, const T& v)
{
    static_assert(std::is_trivially_copyable_v<T>);
    s.WriteBuffer(&v, static_cast<int32_t>(sizeof v));
}

template <class T>
void Get(TStream& s, T& v)
{
    static_assert(std::is_trivially_copyable_v<T>);
    s.ReadBuffer(&v, static_cast<int32_t>(sizeof v));
}

// The styles the print settings edit besides the jobs' own: each line's
// band and line styles, the mandatory points' and the structures'.
template <class TEach>
void EachLineStyle(TLse& Lse, const TEach& Each)
{
    // This visiting order is the order of the styles in the record; saving and restoring both
    // depend on it.
    for (int64_t i = 0; i < Lse.MLines.Count(); ++i)
        Each(Lse.MLines[i]->Props);
    for (int64_t i = 0; i < Lse.PLines.Count(); ++i) {
        TPolyLine& p = *Lse.PLines[i];
        for (TLineHeader* h : {&p.KoryfesProps, &p.CurveProps, &p.SlopeProps, &p.TangentSlopeProps, &p.RealLengthProps})
            Each(*h);
    }
    Each(Lse.MandatoryPoints.LineHeader);
    Each(Lse.TexnikaProps);
}

void PutStyles(TStream& s, const TLineAxesList& List)
{
    // The count goes first so that GetStyles can size its list before reading.
    Put(s, static_cast<int64_t>(List.Count()));
    for (size_t i = 0; i < List.Count(); ++i)
        List.GetItem(static_cast<int64_t>(i))->SaveToStream(s);
}

// Each style read back into the one of its place; a list of another length
// is made again.
void GetStyles(TStream& s, TLineAxesList& List, TCloneable* Owner)
{
    int64_t count = 0;
    Get(s, count);
    // With an equal count the existing style objects are kept and just refilled.
    if (count != static_cast<int64_t>(List.Count())) {
        List.Clear();
        for (int64_t i = 0; i < count; ++i)
            List.Add(std::make_unique<TLineHeader>(Owner));
    }
    for (int64_t i = 0; i < count; ++i)
        List.GetItem(i)->LoadFromStream(s);
}

constexpr const char* StateBlock = "State";

}  // namespace

std::string RecordStateBytes(const std::function<void(TStream&)>& Write)
{
    const std::unique_ptr<TKesFile> archive = TKesFile::CreateInMemory();
    {
        TRecordStream s = TRecordStream::CreateNew(*archive, StateBlock);
        Write(s);
        // The record is finished before the block is opened again as plain bytes.
        s.Close();
    }
    TBlockStream b(*archive, StateBlock);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Seek(0, TSeekOrigin::soBeginning);
    if (!bytes.empty())
        b.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

void ReadRecordStateBytes(const std::string& Bytes, const std::function<void(TStream&)>& Read)
{
    const std::unique_ptr<TKesFile> archive = TKesFile::CreateInMemory();
    {
        TBlockStream b = TBlockStream::CreateNew(*archive, StateBlock);
        // An empty string still leaves a block, so the record stream below has one to open.
        if (!Bytes.empty())
            b.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
        b.Close();
    }
    TRecordStream s(*archive, StateBlock);
    Read(s);
}

TLsePrintState::TLsePrintState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

std::unique_ptr<TCloneable> TLsePrintState::NewClone(TCloneable*) const { return std::make_unique<TLsePrintState>(); }

void TLsePrintState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLsePrintState&>(clone);
    if (FLse && !c.FLse) {
        TLse& lse = *FLse;
        TLsePrinting& p = lse.Printing;
        c.FRecord = RecordStateBytes([&](TStream& s) {
            Put(s, lse.PlotAllMhko);
            Put(s, lse.StartPlotXth);
            Put(s, lse.StopPlotXth);
            Put(s, lse.PlotLabelsInEveryPage);
            for (double v : {lse.FlagR, lse.FlagRx, lse.FlagRy, lse.FlagLRLen, lse.FlagTopLen, lse.TFlagLen, lse.DyLen})
                Put(s, v);
            // Without a drawing, false is written all the same, keeping the later fields in place.
            Put(s, lse.Drawing ? lse.Drawing->PrintOptions.Print : false);
            Put(s, p.PrintScaleX);
            Put(s, p.PrintScaleY);
            Put(s, p.PRatio);
            Put(s, p.NarrowFlags);
            for (const TLseBox& b : {p.AxesNamesBox, p.InfoBox, p.MarginsInPcm, p.PaperInPm})
                Put(s, b);
            Put(s, p.HRef);
            Put(s, p.Epikl41cm);
            PutStyles(s, p.DefPrints);
            PutStyles(s, p.DefAxes);
            // A first pass just counts, since the count must precede the styles: two MLines and
            // one PLines entry give 2 + 5 + 1 + 1 = 9.
            int64_t styles = 0;
            EachLineStyle(lse, [&styles](TLineHeader&) { ++styles; });
            Put(s, styles);
            EachLineStyle(lse, [&s](TLineHeader& h) { h.SaveToStream(s); });
            p.SaveOwnState(s);
            Put(s, lse.SuperElevationPrint != nullptr);
            if (lse.SuperElevationPrint)
                lse.SuperElevationPrint->SaveJobRecord(s);
        });
        return;
    }
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    TLsePrinting& p = lse.Printing;
    ReadRecordStateBytes(FRecord, [&](TStream& s) {
        Get(s, lse.PlotAllMhko);
        Get(s, lse.StartPlotXth);
        Get(s, lse.StopPlotXth);
        Get(s, lse.PlotLabelsInEveryPage);
        for (double* v : {&lse.FlagR, &lse.FlagRx, &lse.FlagRy, &lse.FlagLRLen, &lse.FlagTopLen, &lse.TFlagLen, &lse.DyLen})
            Get(s, *v);
        bool printDrawing = false;
        // Read even when there is no drawing to take it, so that the next read starts at the right
        // byte.
        Get(s, printDrawing);
        if (lse.Drawing)
            lse.Drawing->PrintOptions.Print = printDrawing;
        Get(s, p.PrintScaleX);
        Get(s, p.PrintScaleY);
        Get(s, p.PRatio);
        Get(s, p.NarrowFlags);
        for (TLseBox* b : {&p.AxesNamesBox, &p.InfoBox, &p.MarginsInPcm, &p.PaperInPm})
            Get(s, *b);
        Get(s, p.HRef);
        Get(s, p.Epikl41cm);
        GetStyles(s, p.DefPrints, &lse);
        GetStyles(s, p.DefAxes, &lse);
        int64_t styles = 0;
        Get(s, styles);
        // The lines are those the settings were taken with (their additions and
        // deletions are steps of their own); the styles go back in their order.
        int64_t n = 0;
        TLineHeader spare;
        EachLineStyle(lse, [&](TLineHeader& h) {
            if (n++ < styles)
                h.LoadFromStream(s);
        });
        // Styles recorded beyond those the profile now has are read into the spare and dropped,
        // since RestoreOwnState must start right after the last one. With 9 recorded and 8
        // visited, one is skipped this way; with more visited than recorded, the extra ones keep
        // their values.
        for (; n < styles; ++n)
            spare.LoadFromStream(s);
        p.RestoreOwnState(s);
        bool superElevation = false;
        Get(s, superElevation);
        // Last in the record, so it can stay unread when the profile has no such job.
        if (superElevation && lse.SuperElevationPrint)
            lse.SuperElevationPrint->LoadJobRecord(s);
    });
}

}  // namespace vialtro
