// The named-object dictionary tree of the OBJECTS section, written breadth
// first through the document's queue.
#include "graphics/dxf/dxf.h"

namespace vialtro {

namespace {

bool After14(const TDXF& d) { return d.AcadVersion > TAcadVersion::AutoCadv14; }

}  // namespace

TDXF_DictionaryItem::TDXF_DictionaryItem(TDXF_Dictionary* aOwnerDict, TDXF& aOwnerDXF, std::string aName)
    : OwnerDict(aOwnerDict), OwnerDXF(&aOwnerDXF), OwnerHandle(aOwnerDict ? aOwnerDict->Handle : 0),
      Handle(aOwnerDXF.AssignHandleNo()), Name(std::move(aName))
{
}

void TDXF_DictionaryItem::DictionaryEntry(TFileStringList& aStrings) const
{
    const std::string name = DxfSingleLineText(Name);
    aStrings.Add(" 3", After14(*OwnerDXF) ? name : DxfUpper(name));
    aStrings.Add(" 350", DxfHandleText(Handle));
}

void TDXF_DictionaryItem::Reactors(TFileStringList& aStrings) const
{
    const std::string owner = DxfHandleText(OwnerHandle);
    aStrings.Add(" 102", "{ACAD_REACTORS");
    aStrings.Add(" 330", owner);
    aStrings.Add(" 102", "}");
    aStrings.Add(" 330", owner);
}

void TDXF_Dictionary::WriteEntries(TFileStringList& aStrings)
{
    for (const auto& e : Items) {
        e->DictionaryEntry(aStrings);
        OwnerDXF->Temporary.push_back(e.get());
    }
}

void TDXF_Dictionary::AsText(TFileStringList& aStrings)
{
    aStrings.Add(" 0", "DICTIONARY");
    aStrings.Add(" 5", DxfHandleText(Handle));
    if (OwnerHandle != 0)
        Reactors(aStrings);
    else
        aStrings.Add(" 330", "0");
    aStrings.Add(" 100", "AcDbDictionary");
    if (After14(*OwnerDXF))
        aStrings.Add(" 281", "1");
    WriteEntries(aStrings);
}

void TDXF_DictionaryWDFLT::AsText(TFileStringList& aStrings)
{
    if (!After14(*OwnerDXF))
        return;
    aStrings.Add(" 0", "ACDBDICTIONARYWDFLT");
    aStrings.Add(" 5", DxfHandleText(Handle));
    Reactors(aStrings);
    aStrings.Add(" 100", "AcDbDictionary");
    aStrings.Add(" 281", "1");
    WriteEntries(aStrings);
    aStrings.Add(" 100", "AcDbDictionaryWithDefault");
    aStrings.Add(" 340", Items.empty() ? std::string() : DxfHandleText(Items.front()->Handle));
}

TDXF_Dictionary_Layout::TDXF_Dictionary_Layout(TDXF_Dictionary* aOwnerDict, TDXF& aOwnerDXF, std::string aName,
                                               std::string aPaperSpaceBlockRecord)
    : TDXF_DictionaryItem(aOwnerDict, aOwnerDXF, std::move(aName)),
      LayoutDesc(aOwnerDXF.ProfileDXF.GetLayoutDesc(Name)), PaperSpaceBlockRecord(std::move(aPaperSpaceBlockRecord))
{
    if (!LayoutDesc)
        throw EDxfError("The DXF template holds no layout");
}

void TDXF_Dictionary_Layout::AsText(TFileStringList& aStrings)
{
    if (!After14(*OwnerDXF))
        return;
    std::string record = "0";
    if (OwnerDXF->BlockRecords)
        for (const auto& r : OwnerDXF->BlockRecords->Items)
            if (r->Name == PaperSpaceBlockRecord)
                record = DxfHandleText(r->Handle);
    const auto& lines = LayoutDesc->Desctiption;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const auto p = static_cast<int32_t>(i + 2);
        aStrings.Add(lines[i]);
        if (p == LayoutDesc->HandlePos)
            aStrings.Add(DxfHandleText(Handle));
        else if (p == LayoutDesc->OwnerPointerPos || p == LayoutDesc->OwnerPointerPos2)
            aStrings.Add(DxfHandleText(OwnerHandle));
        else if (p == LayoutDesc->PaperSpaceBlockRecord)
            aStrings.Add(record);
        else
            aStrings.Add(lines[i + 1]);
    }
}

void TDXF_Dictionary_MLineStyle::AsText(TFileStringList& aStrings)
{
    const std::string name = DxfSingleLineText(Name);
    aStrings.Add(" 0", "MLINESTYLE");
    aStrings.Add(" 5", DxfHandleText(Handle));
    Reactors(aStrings);
    aStrings.Add(" 100", "AcDbMlineStyle");
    aStrings.Add(" 2", After14(*OwnerDXF) ? name : DxfUpper(name));
    aStrings.Add(" 70", "0");
    aStrings.Add(" 3", "");
    aStrings.Add(" 62", "256");
    aStrings.Add(" 51", "90.0");
    aStrings.Add(" 52", "90.0");
    aStrings.Add(" 71", "2");
    for (const char* offset : {"0.5", "-0.5"}) {
        aStrings.Add(" 49", offset);
        aStrings.Add(" 62", "256");
        aStrings.Add(" 6", "BYLAYER");
    }
}

void TDXF_Dictionary_AcDbPlaceHolder::AsText(TFileStringList& aStrings)
{
    aStrings.Add(" 0", "ACDBPLACEHOLDER");
    aStrings.Add(" 5", DxfHandleText(Handle));
    Reactors(aStrings);
    if (!After14(*OwnerDXF)) {
        aStrings.Add(" 100", "AcDbPlaceHolder");
        aStrings.Add(" 280", "0");
    }
}

}  // namespace vialtro
