/*
 * Holds the catalogue of families, works and mass-table columns, with its lookups, sorting,
 * copying and storage. Works refer to a family by code and to columns through factors, so the
 * lists are joined by codes rather than pointers, and a lookup that finds nothing gives a default
 * item. Each item writes one record followed by its nested lists, and loading reads them in the
 * same order. Load completes the lists through InitAfterLoad, while ReadListsAgain takes them as
 * they are in the stream. CalcOrder is derived from the families and must be rebuilt with
 * FixCalcOrder after their orders change.
 */
#include "sections/works_catalogue.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <algorithm>
#include <utility>

namespace vialtro {

namespace {

// Frames the fields written by the callback as one record. The fields carry no names here, so each
// SaveToStream and its LoadFromStream must list them in the same order and with the same types; a
// change on one side shifts everything after it.
template <class F>
void WriteFields(TStream& St, F&& write)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    write(w);
    StreamEndRecord(St);
}

// The text after the first blank, trimmed; the whole text when it has none.
std::string_view AfterFirstBlank(std::string_view value)
{
    // Trimming first means the blank found lies between two words: " Walls Left side " gives "Left
    // side", and "Walls" gives "Walls". The result is a view into the caller's text and must not
    // outlive it.
    std::string_view s = TrimBlanks(value);
    const size_t blank = s.find(' ');
    if (blank != std::string_view::npos)
        s = TrimBlanks(s.substr(blank + 1));
    return s;
}

int Sign(int v) { return (v > 0) - (v < 0); }
// Comparing instead of subtracting avoids overflow for codes far apart.
int CompareInts(int32_t a, int32_t b) { return (a > b) - (a < b); }
int CompareNames(std::string_view a, std::string_view b) { return Sign(FoldCase(a).compare(FoldCase(b))); }

template <class T>
int32_t NewCode(const TKeyedList<T>& list)
{
    // New codes start above 100: an empty list or one whose largest code is 7 gives 101, and a
    // largest code of 140 gives 141.
    int32_t largest = 100;
    for (const T* item : list)
        largest = std::max(largest, TKeyedList<T>::KeyOf(*item));
    return largest + 1;
}

}  // namespace

// Items.

void TCodeItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) { w.Int32(Code); });
}

bool TCodeItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [&](TRecordReader& r) { r.Int32(Code); });
}

void TFactorItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(sCode);
        w.Double(Factor);
    });
}

bool TFactorItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(sCode);
        r.Double(Factor);
    });
}

void TYposthlhItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(ypCode);
        // An item in code form writes the code alone, so the record has two layouts. AsCode is not
        // stored in it and has to be set before reading; the list does that from the class name.
        if (!AsCode)
            w.Double(ypTotal);
    });
}

bool TYposthlhItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(ypCode);
        if (!AsCode)
            r.Double(ypTotal);
    });
}

int32_t TYposthlhList::NewYposthlh(int32_t idx, int32_t aypCode)
{
    auto item = std::make_unique<TYposthlhItem>();
    item->ypCode = aypCode;
    // The item takes its form from the list, so the list's class has to be settled before items
    // are added.
    item->AsCode = CodeItems();
    return Insert(idx, std::move(item));
}

void TYposthlhList::DelYposthlh(int32_t aypCode) { Delete(IndexOf(aypCode)); }

// Copies the codes without the totals and turns the target into a list of code items. The target
// must be another list, because it is cleared before the source is read.
void TYposthlhList::CopyCodesTo(TYposthlhList& target) const
{
    target.Clear();
    target.ClassName = "TCodeItem";
    for (const auto& item : *this)
        target.NewYposthlh(-1, item->ypCode);
}

void TYposthlhList::SaveToStream(TStream& St) const { SaveKeyedList(*this, St); }

bool TYposthlhList::LoadFromStream(TStream& St)
{
    // A list that holds nothing keeps the class it had.
    return LoadKeyedList(*this, St, {"TYposthlhItem", "TCodeItem"}, [this](std::string_view cls) {
        // Keeping the class name read from the stream lets a later save write the items in the
        // form they came in.
        ClassName = std::string(cls);
        auto item = std::make_unique<TYposthlhItem>();
        item->AsCode = cls == "TCodeItem";
        return item;
    });
}

void TCodeList::AddCode(int32_t code)
{
    auto item = std::make_unique<TCodeItem>();
    item->Code = code;
    Add(std::move(item));
}

// Adds to what the target already holds; the family's clone passes lists of a newly made item.
void TCodeList::CopyTo(TCodeList& target) const
{
    for (const auto& item : *this)
        target.AddCode(item->Code);
}

bool TCodeList::LoadFromStream(TStream& St)
{
    return LoadKeyedList(*this, St, {"TCodeItem"}, [](std::string_view) { return std::make_unique<TCodeItem>(); });
}

// Key holds the address of this item's own code. For that reason clone() makes a new item and
// copies field by field, which leaves each Key pointing at its own object.
TFamilyItem::TFamilyItem() : Name(TranslateText("???#CSEC New Family Name#")) { Key = &_fCode; }

std::unique_ptr<TFamilyItem> TFamilyItem::clone() const
{
    // The master mark is not carried over to the copy.
    auto c = std::make_unique<TFamilyItem>();
    c->ScreenOrder = ScreenOrder;
    c->CalcOrder = CalcOrder;
    c->CalcPerRoad = CalcPerRoad;
    c->Expanded = Expanded;
    c->SortBy = SortBy;
    c->SetfCode(_fCode);
    c->Name = Name;
    c->TSSide = TSSide;
    c->FTSOrder = FTSOrder;
    c->LTSOrder = LTSOrder;
    c->FTScope = FTScope;
    c->LTScope = LTScope;
    c->ShapedByfCode = ShapedByfCode;
    c->TargetTrimFunction = TargetTrimFunction;
    c->TargetJoinWay = TargetJoinWay;
    c->TargetfCode = TargetfCode;
    c->BoundaryfCode = BoundaryfCode;
    InValidTomes.CopyTo(c->InValidTomes);
    SplitTomes.CopyTo(c->SplitTomes);
    return c;
}

void TFamilyItem::SaveToStream(TStream& St) const
{
    // CalcPerRoad is not among the written fields, so a loaded family keeps the value it had until
    // other code sets it.
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(_fCode);
        w.AnsiText(Name);
        w.Bool(_Master);
        for (int32_t v : {TargetfCode, TargetTrimFunction, TargetJoinWay, SortBy, TSSide, FTSOrder, LTSOrder,
                          FTScope, LTScope, ShapedByfCode})
            w.Int32(v);
        // Whether the works window showed the family open: no data of the
        // project, left aside when the project compares itself with its
        // file.
        w.Bool(Expanded && !TProject::WritingForComparison());
        w.Int32(CalcOrder);
        w.Int32(BoundaryfCode);
        w.Int32(ScreenOrder);
    });
    InValidTomes.SaveToStream(St);
    SplitTomes.SaveToStream(St);
}

bool TFamilyItem::LoadFromStream(TStream& St)
{
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(_fCode);
        r.Text(Name);
        r.Bool(_Master);
        for (int32_t* v : {&TargetfCode, &TargetTrimFunction, &TargetJoinWay, &SortBy, &TSSide, &FTSOrder,
                           &LTSOrder, &FTScope, &LTScope, &ShapedByfCode})
            r.Int32(*v);
        r.Bool(Expanded);
        r.Int32(CalcOrder);
        r.Int32(BoundaryfCode);
        r.Int32(ScreenOrder);
    });
    // The two code lists follow the record in the stream and are read only when the record was
    // read, first InValidTomes and then SplitTomes, as they were saved.
    return read && InValidTomes.LoadFromStream(St) && SplitTomes.LoadFromStream(St);
}

TErgasiaItem::TErgasiaItem()
    : Name(TranslateText("???#CSEC New Task Name#")), Layer(TranslateText("Default#Layer Name#"))
{
    Key = &_eCode;
}

std::string TErgasiaItem::NameBig(const TErgasies& catalogue) const
{
    // A work whose family code is unknown gets the default family's name in front.
    return catalogue.Family(_fCode).Name + " " + Name;
}

// Undoes NameBig when the family's name is a single word: "Walls Left side" stores "Left side".
void TErgasiaItem::SetNameBig(std::string_view value) { Name = std::string(AfterFirstBlank(value)); }

void TErgasiaItem::CopyTo(TErgasiaItem& cln) const
{
    cln.Name = Name;
    cln.OrderInFamily = OrderInFamily;
    cln.LType = LType;
    cln.Invert = Invert;
    cln.Visible = Visible;
    cln.PrintLine = PrintLine;
    cln.PrintCoords = PrintCoords;
    cln.Used = Used;
    cln.PrintAxisOrder = PrintAxisOrder;
    cln.LWidth = LWidth;
    cln.Color = Color;
    cln.Layer = Layer;
    cln._eCode = _eCode;
    cln._fCode = _fCode;
    cln._eCodePlus = _eCodePlus;
    cln._eCodeMinus = _eCodeMinus;
    // A copy of a master work is an ordinary work.
    cln._Master = false;
    // The factors are replaced, not merged. The target must be another item, or the clearing would
    // empty the source before the loop.
    cln.SeSthlh.Clear();
    for (const auto& f : SeSthlh)
        cln.AddFactor(f->sCode, f->Factor);
}

std::unique_ptr<TErgasiaItem> TErgasiaItem::clone() const
{
    auto c = std::make_unique<TErgasiaItem>();
    CopyTo(*c);
    return c;
}

void TErgasiaItem::AddFactor(int32_t sCode, double factor)
{
    auto f = std::make_unique<TFactorItem>();
    f->sCode = sCode;
    f->Factor = factor;
    SeSthlh.Add(std::move(f));
}

void TErgasiaItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(_eCode);
        w.AnsiText(Name);
        w.Bool(_Master);
        w.Int32(_fCode);
        w.Int32(_eCodePlus);
        w.Int32(_eCodeMinus);
        w.Int32(LType);
        w.Bool(Invert);
        w.Bool(Visible);
        w.Bool(PrintLine);
        w.Bool(PrintCoords);
        w.Int32(0);  // the fill pattern's slot
        w.Int32(LWidth);
        w.Int32(Color);
        w.Int32(PrintAxisOrder);
        w.AnsiText(Layer);
        w.Int32(OrderInFamily);
    });
    SaveKeyedList(SeSthlh, St);
}

bool TErgasiaItem::LoadFromStream(TStream& St)
{
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(_eCode);
        r.Text(Name);
        r.Bool(_Master);
        r.Int32(_fCode);
        r.Int32(_eCodePlus);
        r.Int32(_eCodeMinus);
        r.Int32(LType);
        r.Bool(Invert);
        r.Bool(Visible);
        r.Bool(PrintLine);
        r.Bool(PrintCoords);
        // The four bytes match the Int32 zero written in this place and keep the following fields
        // aligned.
        r.Skip(4);  // the fill pattern stays the default one
        r.Int32(LWidth);
        r.Int32(Color);
        r.Int32(PrintAxisOrder);
        r.Text(Layer);
        r.Int32(OrderInFamily);
    });
    // A line type of zero or below, such as 0 or -3, becomes 1.
    if (LType <= 0)
        LType = 1;
    return read && LoadKeyedList(SeSthlh, St, {"TFactorItem"},
                                 [](std::string_view) { return std::make_unique<TFactorItem>(); });
}

// XomatName1 copies Name, so Name has to be declared before it in the class: members are
// initialised in the order of declaration, not in the order written here.
TSthlhItem::TSthlhItem() : Name(TranslateText("Νέα")), XomatName1(Name) { Key = &sCode; }

void TSthlhItem::CopyTo(TSthlhItem& cln) const
{
    cln.sCode = sCode;
    cln.Name = Name;
    cln.YpomnhmaShow = YpomnhmaShow;
    cln.YpomnhmaKind = YpomnhmaKind;
    cln.YpomnhmaOrder = YpomnhmaOrder;
    cln.XomatName1 = XomatName1;
    cln.XomatName2 = XomatName2;
    cln.SynPlin = SynPlin;
    cln.Expanded = Expanded;
    cln.ScreenOrder = ScreenOrder;
    // Only the codes of the sub-columns are copied, so the copy holds no totals.
    Yposthles.CopyCodesTo(cln.Yposthles);
}

std::unique_ptr<TSthlhItem> TSthlhItem::clone() const
{
    auto c = std::make_unique<TSthlhItem>();
    CopyTo(*c);
    return c;
}

void TSthlhItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(sCode);
        w.AnsiText(Name);
        w.Bool(YpomnhmaShow);
        w.Int32(YpomnhmaKind);
        w.AnsiText(XomatName1);
        w.AnsiText(XomatName2);
        w.Int32(YpomnhmaOrder);
        w.Int32(SynPlin);
        w.Bool(Expanded && !TProject::WritingForComparison());  // as the family's
        w.Int32(ScreenOrder);
    });
    Yposthles.SaveToStream(St);
}

bool TSthlhItem::LoadFromStream(TStream& St)
{
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(sCode);
        r.Text(Name);
        r.Bool(YpomnhmaShow);
        r.Int32(YpomnhmaKind);
        r.Text(XomatName1);
        r.Text(XomatName2);
        r.Int32(YpomnhmaOrder);
        r.Int32(SynPlin);
        r.Bool(Expanded);
        r.Int32(ScreenOrder);
    });
    return read && Yposthles.LoadFromStream(St);
}

std::unique_ptr<TXomSthlhItem> TXomSthlhItem::clone() const
{
    auto c = std::make_unique<TXomSthlhItem>();
    c->sCode = sCode;
    c->SynPlin = SynPlin;
    Yposthles.CopyCodesTo(c->Yposthles);
    return c;
}

void TXomSthlhItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(sCode);
        w.Int32(SynPlin);
    });
    Yposthles.SaveToStream(St);
}

bool TXomSthlhItem::LoadFromStream(TStream& St)
{
    const bool read = ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(sCode);
        r.Int32(SynPlin);
    });
    return read && Yposthles.LoadFromStream(St);
}

void TOrderItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(fCode);
        w.Int32(Order);
    });
}

bool TOrderItem::LoadFromStream(TStream& St)
{
    return ReadRecordFields(St, [&](TRecordReader& r) {
        r.Int32(fCode);
        r.Int32(Order);
    });
}

void TConvertItem::SaveToStream(TStream& St) const
{
    WriteFields(St, [&](TFieldWriter& w) {
        w.Int32(RoadId);
        // Each table is written as its length and then its values. With eConv holding 5 and 7 and
        // sConv empty, the record is RoadId, 2, 5, 7, 0.
        for (const std::vector<int32_t>* conv : {&eConv, &sConv}) {
            w.Int32(static_cast<int32_t>(conv->size()));
            for (int32_t v : *conv)
                w.Int32(v);
        }
    });
}

bool TConvertItem::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    // With no record to read, the item stays as it was.
    if (length < 0)
        return false;
    // The reader is bound to the length of the record, so a wrong count cannot run into the next
    // one.
    TFieldReader r(St, length);
    RoadId = r.Int32();
    for (std::vector<int32_t>* conv : {&eConv, &sConv}) {
        // A table no longer than the record's bytes can hold.
        const int32_t n = r.Count(4);
        conv->clear();
        for (int32_t i = 0; i < n && r.Complete(); ++i)
            conv->push_back(r.Int32());
        // The value that broke the loop was taken past the end of the record, so it is dropped.
        // The values before it stay, and a record cut short still counts as loaded.
        if (!r.Complete() && !conv->empty())
            conv->pop_back();
    }
    StreamEndRecord(St);
    return true;
}

// The catalogue.

TErgasies::TErgasies(TCloneable* aOwner) : TCloneable(aOwner)
{
    // The default items are marked as masters and serve as the answer for unknown codes.
    DefFam.SetfCode(0);
    DefFam.Name = TranslateText("Οικογένεια");
    DefFam.SetMaster();
    DefErg.Name = TranslateText("Εργασία");
    DefErg.Color = 11053224;
    DefErg.Visible = true;
    DefErg.PrintLine = false;
    DefErg.PrintCoords = false;
    DefErg.SetMaster();
    DefSthlh.Name = TranslateText("Στήλη#Mass Table Column#");
    DefSthlh.XomatName1 = DefSthlh.Name;
    DefSthlh.YpomnhmaOrder = 15;
    DefSthlh.SynPlin = 0;
    DefSthlh.YpomnhmaShow = false;
    // The current pointers start at the default items, so they can be followed even while the
    // lists are empty.
    cFam = &DefFam;
    cErg = &DefErg;
    cSthl = &DefSthlh;
}

void TErgasies::Defaults()
{
    DefaultFamilies();
    DefaultErgasies();
    DefaultStiles();
}

const TErgasies& BuiltInErgasies()
{
    static TErgasies catalogue;
    // Static initialisation runs once, on the first call, and the comma expression uses that to
    // fill the catalogue a single time. All callers share the one object, which is why it is
    // returned as const.
    static const bool filled = (catalogue.Defaults(), true);
    (void)filled;
    return catalogue;
}

void TErgasies::InitAfterLoad()
{
    // The families are completed before the sort so that the sort covers them too; the defaults of
    // works and columns follow it.
    DefaultFamilies();
    SortForScreen();
    DefaultErgasies();
    DefaultStiles();
}

const TFamilyItem& TErgasies::Family(int32_t afCode) const
{
    const TFamilyItem* f = Families.Find(afCode);
    // Callers need no null test, but they cannot tell an unknown code from the result alone.
    // Families.Find serves when the difference matters.
    return f ? *f : DefFam;
}

const TErgasiaItem& TErgasies::Ergasia(int32_t aeCode) const
{
    const TErgasiaItem* e = Ergasies.Find(aeCode);
    return e ? *e : DefErg;
}

const TSthlhItem& TErgasies::Sthlh(int32_t asCode) const
{
    const TSthlhItem* s = Sthles.Find(asCode);
    return s ? *s : DefSthlh;
}

TFamilyItem& TErgasies::Family(int32_t afCode)
{
    // as_const picks the const overload; without it the call would come back here without end. The
    // cast is allowed because this object is not const. For an unknown code the reference is to
    // the shared default item, so a caller that means to write must know the code exists.
    cFam = const_cast<TFamilyItem*>(&std::as_const(*this).Family(afCode));
    return *cFam;
}

TErgasiaItem& TErgasies::Ergasia(int32_t aeCode)
{
    cErg = const_cast<TErgasiaItem*>(&std::as_const(*this).Ergasia(aeCode));
    return *cErg;
}

TSthlhItem& TErgasies::Sthlh(int32_t asCode)
{
    cSthl = const_cast<TSthlhItem*>(&std::as_const(*this).Sthlh(asCode));
    return *cSthl;
}

int32_t TErgasies::GetVTCode(int32_t f, int32_t i)
{
    // This goes through the non-const lookup, so reading a code also makes the family the current
    // one. An index with no item gives 0, as in the three getters below.
    const TCodeItem* c = Family(f).InValidTomes.Item(i);
    return c ? c->Code : 0;
}

int32_t TErgasies::GetSTCode(int32_t f, int32_t i)
{
    const TCodeItem* c = Family(f).SplitTomes.Item(i);
    return c ? c->Code : 0;
}

int32_t TErgasies::GetSCode(int32_t e, int32_t i)
{
    const TFactorItem* f = Ergasia(e).SeSthlh.Item(i);
    return f ? f->sCode : 0;
}

double TErgasies::GetSFactor(int32_t e, int32_t i)
{
    const TFactorItem* f = Ergasia(e).SeSthlh.Item(i);
    return f ? f->Factor : 0;
}

TErgasiaItem* TErgasies::ErgasiaByName(std::string_view name) const
{
    for (const auto& e : Ergasies)
        if (SameTextIgnoringCase(e->Name, name))
            return e;
    return nullptr;
}

TErgasiaItem* TErgasies::ErgasiaByNameBig(std::string_view name) const
{
    // The first word is taken as the family's name and dropped, so the search compares work names
    // alone: "Walls Left side" looks for "Left side". When two families have a work of the same
    // name, the first in the list wins.
    const std::string_view wanted = AfterFirstBlank(name);
    for (const auto& e : Ergasies)
        if (SameTextIgnoringCase(TrimBlanks(e->Name), wanted))
            return e;
    return nullptr;
}

TErgasiaItem* TErgasies::ErgasiaByFamily(int32_t afCode, int32_t index) const
{
    for (const auto& e : Ergasies)
        if (e->fCode() == afCode && index-- == 0)
            return e;
    return nullptr;
}

int32_t TErgasies::ErgasiaByFamilyCount(int32_t afCode) const
{
    int32_t count = 0;
    for (const TErgasiaItem* e : Ergasies)
        count += e->fCode() == afCode ? 1 : 0;
    return count;
}

TErgasiaItem* TErgasies::ErgasiaByFamilyOrder(int32_t afCode, int32_t index) const
{
    // Unlike ErgasiaByFamily, this matches the stored OrderInFamily and not the position in the
    // list, so gaps in the numbering give nullptr.
    for (const auto& e : Ergasies)
        if (e->fCode() == afCode && e->OrderInFamily == index)
            return e;
    return nullptr;
}

TFamilyItem* TErgasies::FamilyByName(std::string_view name) const
{
    for (const auto& f : Families)
        if (SameTextIgnoringCase(f->Name, name))
            return f;
    return nullptr;
}

TFamilyItem* TErgasies::FamilyByOrder(int32_t index) const
{
    for (const auto& f : Families)
        if (f->ScreenOrder == index)
            return f;
    return nullptr;
}

TSthlhItem* TErgasies::SthlhByOrder(int32_t index) const
{
    for (const auto& s : Sthles)
        if (s->ScreenOrder == index)
            return s;
    return nullptr;
}

int32_t TErgasies::NewFamilyCode() const { return NewCode(Families); }
int32_t TErgasies::NewErgasiaCode() const { return NewCode(Ergasies); }
int32_t TErgasies::NewSthlhCode() const { return NewCode(Sthles); }

void TErgasies::FixCalcOrder()
{
    // Rebuilt from nothing each time. Orders 2, 1, 2 and 0 for families A, B, C and D give B, A,
    // C: equal orders keep the list order, and zero or less leaves a family out.
    CalcOrder.clear();
    for (const auto& f : Families) {
        if (f->CalcOrder <= 0)
            continue;
        TOrderItem item;
        item.fCode = f->fCode();
        item.Order = f->CalcOrder;
        item.CalcPerRoad = f->CalcPerRoad;
        // After every item of an equal or smaller order.
        const auto at = std::upper_bound(CalcOrder.begin(), CalcOrder.end(), item.Order,
                                         [](int32_t order, const TOrderItem& o) { return order < o.Order; });
        CalcOrder.insert(at, item);
    }
}

void TErgasies::ConvertCalcOrderOldToNew()
{
    int32_t n = 0;
    for (const auto& code : CalcOrderOld) {
        // The position is counted even for a code without a family: old codes 6, 99 and 12 with 99
        // unknown give family 6 the order 1 and family 12 the order 3.
        ++n;
        // An old code that names no family is passed over.
        if (TFamilyItem* f = Families.Find(code->Code))
            f->CalcOrder = n;
    }
    // Emptying the old list makes a second call do nothing. CalcOrder itself is not rebuilt here,
    // so FixCalcOrder has to follow for the new orders to show there.
    CalcOrderOld.Clear();
}

void TErgasies::FixErgasiesComposite()
{
    // The settings of these families are overwritten whatever they held before; a family that is
    // not in the list is skipped.
    if (TFamilyItem* f = Families.Find(3)) {
        f->TargetTrimFunction = 0;
        f->TargetJoinWay = 4;
    }
    for (int32_t code : {3, 1, 13})
        if (TFamilyItem* f = Families.Find(code))
            f->FTScope = f->LTScope = -1;
}

void TErgasies::FixErgasiesIntegrity()
{
    // Drops factors whose column no longer exists. The index runs downwards because a deletion
    // shifts the items after it, and an upward walk would skip one.
    for (const auto& e : Ergasies)
        for (int32_t i = e->SeSthlh.Count() - 1; i >= 0; --i)
            if (!Sthles.Find(e->SeSthlh.Item(i)->sCode))
                e->SeSthlh.Delete(i);
}

void TErgasies::SortForScreen()
{
    // The test below zero turns the three-way comparison into the strict ordering a sort needs,
    // with equal items never placed before each other.
    Families.Sort([](const TFamilyItem& a, const TFamilyItem& b) { return CompareFamiliesByScreenOrder(a, b) < 0; });
    for (const auto& f : Families)
        SortFamilyMembers(*f, [](const TErgasiaItem& a, const TErgasiaItem& b) {
            return CompareErgasiesByOrderInFamily(a, b) < 0;
        });
}

void TErgasies::SortFamiliesByName()
{
    Families.Sort([](const TFamilyItem& a, const TFamilyItem& b) { return CompareFamiliesByName(a, b) < 0; });
    for (const auto& f : Families)
        SortFamilyMembers(*f,
                          [](const TErgasiaItem& a, const TErgasiaItem& b) { return CompareErgasiesByName(a, b) < 0; });
}

void TErgasies::RefreshAllNames()
{
    // The text now stored is itself what is looked up for translation, and the result replaces it.
    for (const auto& f : Families)
        f->Name = TranslateText(f->Name);
    for (const auto& e : Ergasies)
        e->Name = TranslateText(e->Name);
    for (const auto& s : Sthles) {
        s->Name = TranslateText(s->Name);
        s->XomatName1 = TranslateText(s->XomatName1);
        s->XomatName2 = TranslateText(s->XomatName2);
    }
}

TErgasiaChoices TErgasies::ErgasiesChoices(int32_t defeCode, bool ShowHidden,
                                           const std::vector<int32_t>& fCodes) const
{
    TErgasiaChoices choices;
    const auto add = [&](const auto& wanted) {
        for (TErgasiaItem* e : Ergasies)
            if (wanted(*e))
                choices.Entries.push_back({e->NameBig(*this), e});
    };
    // Works of a negative family code are the hidden ones, and they are added apart from the
    // fCodes filter.
    if (ShowHidden)
        add([](const TErgasiaItem& e) { return e.fCode() < 0; });
    if (fCodes.empty())
        add([](const TErgasiaItem& e) { return e.fCode() >= 0; });
    else
        for (int32_t code : fCodes)
            add([code](const TErgasiaItem& e) { return e.fCode() == code; });
    // The folded texts are made once per entry instead of at every comparison. The entries are
    // moved out and back, so the vector keeps its size throughout, and entries of equal text stay
    // in the order they were added.
    std::vector<std::pair<std::string, TErgasiaChoice>> keyed;
    for (TErgasiaChoice& c : choices.Entries)
        keyed.emplace_back(FoldCase(c.Text), std::move(c));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        choices.Entries[i] = std::move(keyed[i].second);
    // Stops at the first entry of the wanted work; a choice already made ends the loop.
    for (size_t i = 0; i < choices.Entries.size() && choices.Selected < 0; ++i)
        if (choices.Entries[i].Work->eCode() == defeCode)
            choices.Selected = static_cast<int32_t>(i);
    // With the wanted work missing the last entry is selected, and an empty list gives -1.
    if (choices.Selected < 0)
        choices.Selected = static_cast<int32_t>(choices.Entries.size()) - 1;
    return choices;
}

std::string ErgasiesBlockName(std::string_view descriptor) { return std::string(descriptor) + "_TypErgasies"; }

void TErgasies::SaveToStream(TStream& St) const
{
    // LoadFromStream reads the four lists in this same order. CalcOrder is not written, as it can
    // be derived from the families.
    SaveKeyedList(CalcOrderOld, St);
    SaveKeyedList(Families, St);
    SaveKeyedList(Ergasies, St);
    SaveKeyedList(Sthles, St);
}

bool TErgasies::LoadFromStream(TStream& St)
{
    // The chain stops at the first list that fails, and the lists after it are not read.
    return CalcOrderOld.LoadFromStream(St) &&
           LoadKeyedList(Families, St, {"TFamilyItem"},
                         [](std::string_view) { return std::make_unique<TFamilyItem>(); }) &&
           LoadKeyedList(Ergasies, St, {"TErgasiaItem"},
                         [](std::string_view) { return std::make_unique<TErgasiaItem>(); }) &&
           LoadKeyedList(Sthles, St, {"TSthlhItem"}, [](std::string_view) { return std::make_unique<TSthlhItem>(); });
}

void TErgasies::Save(TKesFile& AF, std::string_view descriptor)
{
    // The old order list is written empty but keeps its place at the head of the block, where
    // loading expects it. This clearing is why Save is not const.
    CalcOrderOld.Clear();
    TRecordStream s = TRecordStream::CreateNew(AF, ErgasiesBlockName(descriptor));
    SaveToStream(s);
    s.Close();
}

void TErgasies::Load(TKesFile& AF, std::string_view descriptor)
{
    const std::string name(ErgasiesBlockName(descriptor));
    // Without a stored block the catalogue stays exactly as it was, and the completion below is
    // not run either.
    if (AF.FindEntry(name) < 0)
        return;
    TRecordStream s(AF, name);
    // A failed read marks the file as corrupt but does not stop here: InitAfterLoad still runs on
    // whatever was read.
    if (!LoadFromStream(s))
        AF.SetCorrupt();
    InitAfterLoad();
}

std::unique_ptr<TErgasies> TErgasies::Clone(TCloneable* aOwner) const
{
    // With no owner given, the copy gets the owner of this catalogue.
    auto c = std::make_unique<TErgasies>(aOwner ? aOwner : Owner);
    AssignTo(*c);
    return c;
}

std::unique_ptr<TCloneable> TErgasies::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TErgasies>(aOwner ? aOwner : Owner);
}

void TErgasies::ClearLists()
{
    Families.Clear();
    Ergasies.Clear();
    Sthles.Clear();
    // The current pointers may refer to items just destroyed, so they go back to the default
    // items, which live as long as the catalogue. CalcOrder is left alone and needs FixCalcOrder
    // afterwards.
    cFam = &DefFam;
    cErg = &DefErg;
    cSthl = &DefSthlh;
}

bool TErgasies::ReadListsAgain(TStream& St)
{
    CalcOrderOld.Clear();
    ClearLists();
    const bool read = LoadFromStream(St);
    // Run even after a failed read, so that the order matches the families now in the list. The
    // defaults are not filled in here, in contrast to Load.
    FixCalcOrder();
    return read;
}

void TErgasies::AssignTo(TCloneable& clone) const
{
    // A target of another type makes the reference cast throw std::bad_cast before anything is
    // changed.
    auto& c = dynamic_cast<TErgasies&>(clone);
    // Assigning a catalogue to itself must stop here, or ClearLists would destroy the items about
    // to be copied.
    if (&c == this)
        return;
    c.ClearLists();
    for (const auto& f : Families)
        c.Families.Add(f->clone());
    for (const auto& e : Ergasies) {
        auto copy = e->clone();
        copy->SetfCode(e->fCode());
        c.Ergasies.Add(std::move(copy));
    }
    for (const auto& s : Sthles)
        c.Sthles.Add(s->clone());
    // Comes last because it reads the copied families; the order list is derived anew rather than
    // copied.
    c.FixCalcOrder();
}

// The comparisons from here on give a negative, zero or positive result, and names are compared
// with their case folded.
int CompareFamiliesByScreenOrder(const TFamilyItem& a, const TFamilyItem& b)
{
    return CompareInts(a.ScreenOrder, b.ScreenOrder);
}
int CompareFamiliesByCalcOrder(const TFamilyItem& a, const TFamilyItem& b)
{
    return CompareInts(a.CalcOrder, b.CalcOrder);
}
int CompareFamiliesByName(const TFamilyItem& a, const TFamilyItem& b) { return CompareNames(a.Name, b.Name); }
int CompareErgasiesByOrderInFamily(const TErgasiaItem& a, const TErgasiaItem& b)
{
    return CompareInts(a.OrderInFamily, b.OrderInFamily);
}
int CompareErgasiesByPrintAxisOrder(const TErgasiaItem& a, const TErgasiaItem& b)
{
    return CompareInts(a.PrintAxisOrder, b.PrintAxisOrder);
}
int CompareErgasiesByName(const TErgasiaItem& a, const TErgasiaItem& b) { return CompareNames(a.Name, b.Name); }
int CompareSthlesByYpomnhmaOrder(const TSthlhItem& a, const TSthlhItem& b)
{
    return CompareInts(a.YpomnhmaOrder, b.YpomnhmaOrder);
}

}  // namespace vialtro
