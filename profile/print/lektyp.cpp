/*
 * Keeps a profile's print pages and paper record, stored as one header record followed by one
 * record per page. Load and RestoreOwnState both go through LoadFromStream, which hands the pages
 * it read to TakePages. Page objects are reused by position: spare ones wait in FPagesAside, and
 * NewPrintingPage and TakePages draw on them before using new objects, so the undo history's
 * pointers to pages stay valid.
 */
#include "profile/print/lektyp.h"

#include "core/log.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "graphics/generic_output.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "profile/model/lse.h"
#include "profile/print/printing_page.h"

#include <algorithm>

namespace vialtro {

using profileprint::PageRecordBytes;
using profileprint::TPrintingPage;

TLEktyp::TLEktyp(TLse& aOwner) : TUndoClient(&aOwner), FLse(aOwner) {}

// Defined here, where TPrintingPage is complete: the header only declares it, and the unique_ptr
// members need the full type to delete pages.
TLEktyp::~TLEktyp() = default;

TPrintingPage* TLEktyp::PrintingPage(int32_t i) const
{
    return i >= 0 && i < Count() ? PlaisiaList[static_cast<size_t>(i)].get() : nullptr;
}

TGrxItem* TLEktyp::PageItem(int32_t i) const { return PrintingPage(i); }

double TLEktyp::PageCentreY(int32_t i) const
{
    const TPrintingPage* page = PrintingPage(i);
    return page ? page->Yc() : Undefined;
}

void TLEktyp::SetPageCentreY(int32_t i, double y)
{
    if (TPrintingPage* page = PrintingPage(i))
        page->SetYc(y);
}

double TLEktyp::PageDatum(int32_t i) const
{
    const TPrintingPage* page = PrintingPage(i);
    return page ? page->AxisH : Undefined;
}

TPrintingPage* TLEktyp::NewPrintingPage()
{
    if (FPagesAside.empty()) {
        PlaisiaList.push_back(std::make_unique<TPrintingPage>(this));
    } else {
        // CloneObject copies into its argument, so a default page overwrites the old contents
        // while the object keeps its address. Taking the front one first keeps the objects in
        // their page order.
        TPrintingPage(this).CloneObject(*FPagesAside.front());
        PlaisiaList.push_back(std::move(FPagesAside.front()));
        FPagesAside.erase(FPagesAside.begin());
    }
    TPrintingPage* page = PlaisiaList.back().get();
    // Converts the paper record's sizes to centimetres: a W of 210000 makes a page 21 cm wide.
    page->SetWidth(PrnRec.W / 10000.0);
    page->SetHeight(PrnRec.H / 10000.0);
    page->Index = Count() - 1;
    return page;
}

std::unique_ptr<TCloneable> TLEktyp::AddItem(std::unique_ptr<TCloneable> item)
{
    auto* page = dynamic_cast<TPrintingPage*>(item.get());
    // An item that is not a page goes back to the caller, who still owns it; nullptr means the job
    // took it.
    if (!page)
        return item;
    item.release();
    page->Owner = this;
    PlaisiaList.emplace_back(page);
    page->SetLimitsInvalidated(true);
    return nullptr;
}

std::unique_ptr<TCloneable> TLEktyp::ExtractItem(TCloneable* item)
{
    for (auto it = PlaisiaList.begin(); it != PlaisiaList.end(); ++it)
        if (it->get() == item) {
            std::unique_ptr<TCloneable> taken(it->release());
            PlaisiaList.erase(it);
            if (TProject* project = Project())
                project->Change();
            return taken;
        }
    return nullptr;
}

std::string TLEktyp::BlockName() const { return FLse.LseDescriptor + "_Print"; }

void TLEktyp::SaveToStream(TStream& s) const
{
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(Count());
    WritePrinterInfoRec(w, PrnRec);
    w.Bool(NarrowFlags);
    StreamEndRecord(s);
    for (const auto& page : PlaisiaList)
        page->SaveToStream(s);
}

bool TLEktyp::LoadFromStream(TStream& s)
{
    const int32_t length = StreamReadRecord(s);
    if (length < 0)
        return false;
    TFieldReader r(s, length);
    int32_t count = r.Int32();
    PrinterInfoRec rec;
    ReadPrinterInfoRec(r, rec);
    const bool narrow = r.Bool();
    const bool whole = r.Complete();
    StreamEndRecord(s);
    if (!whole)
        return false;
    // Paper and flag form change only once the header has been read whole. A count of 0 then
    // leaves the present pages alone, and a negative one returns false with these settings already
    // taken.
    PrnRec = std::move(rec);
    NarrowFlags = narrow;
    if (count <= 0)
        return count == 0;
    // No more pages than the bytes left can hold.
    const int64_t left = s.Size() - s.Position();
    bool sound = true;
    // A count of 8 with bytes for only 5 is cut to 5; those pages are still loaded, but the result
    // is false.
    if (count > left / PageRecordBytes) {
        LogLine("Profile print job: " + std::to_string(count) + " pages stored in " + std::to_string(left) +
                " bytes");
        count = static_cast<int32_t>(left / PageRecordBytes);
        sound = false;
    }
    std::vector<std::unique_ptr<TPrintingPage>> read;
    bool complete = true;
    for (int32_t i = 0; i < count && complete; ++i) {
        auto page = std::make_unique<TPrintingPage>(this);
        page->LoadFromStream(s);
        complete = page->ReadComplete;
        if (complete)
            read.push_back(std::move(page));
    }
    TakePages(std::move(read));
    return complete && sound;
}

void TLEktyp::TakePages(std::vector<std::unique_ptr<TPrintingPage>> Read)
{
    // Objects in use come first, then those aside, so each index keeps its page place. With 5
    // objects and 3 pages read, the last 2 go aside; a later read of 5 brings them back as fourth
    // and fifth.
    std::vector<std::unique_ptr<TPrintingPage>> objects = std::move(PlaisiaList);
    PlaisiaList.clear();
    for (auto& aside : FPagesAside)
        objects.push_back(std::move(aside));
    FPagesAside.clear();
    for (size_t i = 0; i < Read.size(); ++i) {
        if (i < objects.size()) {
            Read[i]->CloneObject(*objects[i]);
            PlaisiaList.push_back(std::move(objects[i]));
        } else {
            PlaisiaList.push_back(std::move(Read[i]));
        }
    }
    for (size_t i = Read.size(); i < objects.size(); ++i)
        FPagesAside.push_back(std::move(objects[i]));
}

void TLEktyp::SetPagesAside() { TakePages({}); }

void TLEktyp::RestoreOwnState(TStream& s)
{
    // A record without pages gives none back (a load keeps the pages there
    // are): the pages wait aside until the record's take them back.
    SetPagesAside();
    LoadFromStream(s);
}

void TLEktyp::Save(TKesFile& AF) const
{
    TRecordStream s = TRecordStream::CreateNew(AF, BlockName());
    SaveToStream(s);
    s.Close();
}

void TLEktyp::Load(TKesFile& AF)
{
    TRecordStream s(AF, BlockName());
    if (!s.HasBlock())
        return;
    // A failed read may already have replaced paper and pages; they stay, and the file is marked
    // corrupt.
    if (!LoadFromStream(s)) {
        LogLine("Profile print job " + BlockName() + " damaged");
        AF.SetCorrupt();
    }
}

void RegisterProfilePrintJob()
{
    TLse::NewPrintJob = [](TLse& lse) -> std::unique_ptr<TLsePrinting> { return std::make_unique<TLEktyp>(lse); };
}

}  // namespace vialtro
