#include "graphics/dxf/dxf_profile.h"

#include "core/case_fold.h"
#include "core/codepage.h"

#include <algorithm>
#include <charconv>

namespace vialtro {

namespace {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool ReadCode(std::string_view line, int32_t& code)
{
    const std::string_view t = Trimmed(line);
    if (t.empty())
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), code);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// The layout's places and name from its pairs.
void FindLayoutPlaces(TLayoutObject_Desc& d)
{
    bool inReactors = false, afterReactors = false, inLayout = false;
    const auto& L = d.Desctiption;
    for (size_t i = 0; i + 1 < L.size(); i += 2) {
        int32_t code = 0;
        if (!ReadCode(L[i], code))
            continue;
        const std::string_view value = Trimmed(L[i + 1]);
        const auto place = static_cast<int32_t>(i + 2);
        if (code == 5 && d.HandlePos < 0)
            d.HandlePos = place;
        else if (code == 102 && value == "{ACAD_REACTORS")
            inReactors = true;
        else if (code == 102 && value == "}")
            inReactors = false, afterReactors = true;
        else if (code == 330 && inReactors && d.OwnerPointerPos < 0)
            d.OwnerPointerPos = place;
        else if (code == 330 && afterReactors && !inLayout && d.OwnerPointerPos2 < 0)
            d.OwnerPointerPos2 = place;
        else if (code == 100 && value == "AcDbLayout")
            inLayout = true;
        else if (code == 1 && inLayout && d.Name.empty())
            d.Name = std::string(value);
        else if (code == 330 && inLayout && d.PaperSpaceBlockRecord < 0)
            d.PaperSpaceBlockRecord = place;
    }
}

}  // namespace

void TDXF_File::AdvancePos()
{
    if (Pos < static_cast<int32_t>(Lines.size()) - 1)
        ++Pos;
}

std::string TDXF_File::ReadString()
{
    if (Lines.empty())
        return {};
    std::string s = Lines[static_cast<size_t>(Pos)];
    AdvancePos();
    return s;
}

int32_t TDXF_File::ReadInt()
{
    int32_t v = 0;
    const std::string s = ReadString();
    if (!ReadCode(s, v))
        throw EDxfError("DXF template: \"" + s.substr(0, 40) + "\" is not a group code");
    return v;
}

double TDXF_File::ReadReal() { return DxfRealValue(ReadString()); }

bool TDXF_File::FindSequence(std::string_view a, std::string_view b)
{
    while (Pos >= 0 && static_cast<size_t>(Pos) + 1 < Lines.size()) {
        const std::string& x = Lines[static_cast<size_t>(Pos)];
        const std::string& y = Lines[static_cast<size_t>(Pos) + 1];
        Pos = std::min<int32_t>(Pos + 2, static_cast<int32_t>(Lines.size()) - 1);
        if (SameTextIgnoringCase(Trimmed(x), Trimmed(a)) && SameTextIgnoringCase(Trimmed(y), Trimmed(b)))
            return true;
    }
    return false;
}

const TLayoutObject_Desc* TDXF_File::GetLayoutDesc(std::string_view aName) const
{
    if (Layouts.empty())
        return nullptr;
    for (const auto& d : Layouts)
        if (SameTextIgnoringCase(d->Name, aName))
            return d.get();
    const TLayoutObject_Desc* model = nullptr;
    for (const auto& d : Layouts)
        if (SameTextIgnoringCase(d->Name, "MODEL"))
            model = d.get();
    return model ? model : Layouts.front().get();
}

void TDXF_File::LoadFromFile(const std::filesystem::path& fName)
{
    LoadFromText(ReadDxfTextFile(fName, "DXF template"));
}

void TDXF_File::LoadFromText(std::string_view Text)
{
    Lines.clear();
    size_t at = 0;
    while (at < Text.size()) {
        size_t end = Text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = Text.size();
        Lines.emplace_back(Text.substr(at, end - at));
        at = end;
        if (at < Text.size() && Text[at] == '\r')
            ++at;
        if (at < Text.size() && Text[at] == '\n')
            ++at;
    }
    Load();
}

void TDXF_File::Load()
{
    enum Kind { None, HeaderSec, ClassesSec, ObjectsSec, TablesSec, Skipped };
    std::vector<std::string> header, objectsLayouts;
    std::vector<std::unique_ptr<TLayoutObject_Desc>> layouts;
    Kind section = None;
    bool seedNext = false;
    TLayoutObject_Desc* layout = nullptr;
    // Whole pairs only: an odd last line is a truncated pair.
    if (Lines.size() % 2 != 0)
        throw EDxfError("DXF template: the last group has no value");
    for (size_t i = 0; i + 1 < Lines.size(); i += 2) {
        int32_t code = 0;
        if (!ReadCode(Lines[i], code))
            throw EDxfError("DXF template: \"" + Lines[i].substr(0, 40) + "\" is not a group code");
        std::string value = Lines[i + 1];
        if (value == "$HANDSEED")
            seedNext = true;
        else if (seedNext && code == 5) {
            value = std::string(HandleSeedPlaceholder);
            seedNext = false;
        }
        if (code == 0 && value == "SECTION") {
            if (i + 3 >= Lines.size())
                throw EDxfError("DXF template: a section without a name");
            int32_t nameCode = 0;
            if (!ReadCode(Lines[i + 2], nameCode))
                throw EDxfError("DXF template: \"" + Lines[i + 2].substr(0, 40) + "\" is not a group code");
            const std::string name = DxfUpper(Trimmed(Lines[i + 3]));
            section = name == "HEADER"    ? HeaderSec
                      : name == "CLASSES" ? ClassesSec
                      : name == "OBJECTS" ? ObjectsSec
                      : name == "TABLES"  ? TablesSec
                                          : Skipped;
            if (section == HeaderSec) {
                header.insert(header.end(), {Lines[i], value, Lines[i + 2], Lines[i + 3]});
            }
            i += 2;
            layout = nullptr;
            continue;
        }
        if (code == 0 && Trimmed(value) == "ENDSEC") {
            section = None;
            layout = nullptr;
            continue;
        }
        if (section == HeaderSec) {
            header.push_back(Lines[i]);
            header.push_back(value);
        } else if (section == ObjectsSec) {
            if (code == 0) {
                layout = nullptr;
                if (Trimmed(value) == "LAYOUT") {
                    layouts.push_back(std::make_unique<TLayoutObject_Desc>());
                    layout = layouts.back().get();
                }
            }
            if (layout) {
                layout->Desctiption.push_back(Lines[i]);
                layout->Desctiption.push_back(value);
            }
        }
    }
    if (!header.empty()) {
        header.push_back(" 0");
        header.push_back("ENDSEC");
    }
    // The patches of the header, by searching it as the cursor does.
    const auto patch = [&](std::string_view name, const char* newValue) -> int32_t {
        for (size_t i = 0; i + 3 < header.size(); i += 2) {
            if (SameTextIgnoringCase(Trimmed(header[i]), "9") && SameTextIgnoringCase(Trimmed(header[i + 1]), name)) {
                if (newValue)
                    header[i + 3] = newValue;
                return static_cast<int32_t>(i + 3);
            }
        }
        return -1;
    };
    patch("$CLAYER", "0");
    patch("$INSUNITS", "     6");
    const int32_t seed = patch("$HANDSEED", nullptr);
    for (auto& d : layouts)
        FindLayoutPlaces(*d);
    // Only a value that holds the placeholder (a handle pair followed the
    // variable) is the handle seed.
    if (seed >= 0 && header[static_cast<size_t>(seed)] == HandleSeedPlaceholder)
        HandleSeedPos = static_cast<int32_t>(Header.size()) + seed;
    Header.insert(Header.end(), header.begin(), header.end());
    Classes.insert(Classes.end(), {" 0", "SECTION", " 2", "CLASSES", " 0", "ENDSEC"});
    for (auto& d : layouts)
        Layouts.push_back(std::move(d));
    Pos = 0;
}

bool TDXF_File::SetHeaderPoint(std::string_view Name, double X, double Y, double Z)
{
    for (size_t i = 0; i + 1 < Header.size(); i += 2) {
        if (Trimmed(Header[i]) != "9" || !SameTextIgnoringCase(Trimmed(Header[i + 1]), Name))
            continue;
        // Its coordinate groups, up to the next variable.
        for (size_t k = i + 2; k + 1 < Header.size() && Trimmed(Header[k]) != "9" && Trimmed(Header[k]) != "0";
             k += 2) {
            const std::string code(Trimmed(Header[k]));
            if (code == "10")
                Header[k + 1] = DxfRealText(X);
            else if (code == "20")
                Header[k + 1] = DxfRealText(Y);
            else if (code == "30")
                Header[k + 1] = DxfRealText(Z);
        }
        return true;
    }
    return false;
}

int64_t TDXF_File::WriteHeader(TFileStringList& aString, std::string_view HandleSeed) const
{
    int64_t position = -1;
    for (size_t i = 0; i < Header.size(); ++i) {
        if (static_cast<int32_t>(i) == HandleSeedPos && HandleSeedPos > 0 && Header[i] == HandleSeedPlaceholder &&
            !HandleSeed.empty()) {
            position = aString.FilestreamPosition();
            std::string padded(HandleSeedPlaceholder.size() - std::min(HandleSeed.size(), size_t(15)), ' ');
            padded += HandleSeed;
            aString.Add(padded);
        } else {
            aString.Add(Header[i]);
        }
    }
    return position;
}

void TDXF_File::WriteClasses(TFileStringList& aString) const
{
    for (const std::string& s : Classes)
        aString.Add(s);
}

}  // namespace vialtro
