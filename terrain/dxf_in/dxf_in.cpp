// The DXF reader: file, entries, sections, tables, shared group codes,
// layers, colours, numbers, strings and the end of a pass.
#include "terrain/dxf_in/dxf_in.h"
#include "terrain/dxf_in/dxf_in_map.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/codepage.h"
#include "core/error.h"
#include "core/log.h"
#include "core/program_settings.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "graphics/drivers/aci_colors.h"
#include "graphics/line_type.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

namespace vialtro {

namespace {

// Only a to z change. A Greek letter in UTF-8 consists of bytes from 0x80 up, so it keeps its case
// and its bytes stay whole.
std::string Upper(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Writes one to three bytes, which covers what DecodeDxfString can pass: four hex digits, or a
// decimal code of up to three digits. For 0x3A9 the second branch gives 0xC0 | 0x0E = 0xCE, then
// 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A character code below 256 of the ANSI code page, as UTF-8.
void AppendAnsiCode(std::string& out, uint32_t code)
{
    // A zero would put a NUL inside the text, so it adds nothing.
    if (code == 0)
        return;
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    // Codes 128 to 255 depend on the code page: 225 is the byte 0xE1, which becomes the Greek
    // alpha. ASCII is the same in both encodings and was dealt with above.
    if (code < 256) {
        const char byte = static_cast<char>(code);
        out += Cp1253ToUtf8(std::string_view(&byte, 1));
        return;
    }
    // Codes from 256 up, such as 937 from "%%937", are taken as Unicode code points.
    AppendUtf8(out, code);
}

// The value of one hex digit, or -1 for any other character, by which DecodeDxfString tells a real
// \U+ code from plain text.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------

TBlock::TBlock() = default;
TBlock::~TBlock() = default;

// ---------------------------------------------------------------------------

TDXFin::TDXFin(TProject* aErgo, TProjectView* aGrx)
    : Ergo(aErgo),
      Grx(aGrx),
      MaxTextDistanceUsed(DxfMaxTextDistanceUsed),
      MinPointAngleUsed(DxfMinPointAngleUsed),
      ImportViewports(DxfImportViewports),
      MaxTextDistance(DxfMaxTextDistance),
      MinPointAngle(DxfMinPointAngle)
{
}

TDXFin::~TDXFin() = default;

// Without a project or its preferences the scale is 1000, so the factor PrintScaleX() / 1000 used
// for line patterns becomes 1.
double TDXFin::PrintScaleX() const { return Ergo && Ergo->Prefs ? Ergo->Prefs->PrintScaleX() : 1000.0; }

double TDXFin::PrintScaleY() const { return Ergo && Ergo->Prefs ? Ergo->Prefs->PrintScaleY() : 1000.0; }

void TDXFin::ImportDXF()
{
    // A pre-processing pass may have left this flag set. With it set, ImportLayer, ImportStyle and
    // ImportLType would store nothing in the drawing or the style lists.
    PreProcessing = false;
    ImportDXFInner(FileName);
}

// ---- file and entries ----

bool TDXFin::lReadLine(std::string& line)
{
    line.clear();
    if (!FileStream.is_open() || !std::getline(FileStream, line)) {
        line.clear();
        return false;
    }
    // The file is opened in binary mode, so the carriage return of a CR LF ending is still there.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // Older files are in the ANSI code page. A pure ASCII line is the same in UTF-8, so only a
    // line with a high byte is converted.
    if (!FUtf8) {
        bool high = false;
        for (char c : line)
            if (static_cast<unsigned char>(c) >= 0x80) {
                high = true;
                break;
            }
        if (high)
            line = Cp1253ToUtf8(line);
    }
    // Reports a percentage every 16384 lines, estimated at eleven bytes a line because the number
    // of lines is not known beforehand: 32768 lines of a file of 720896 bytes give 50. A size of
    // zero or -1 turns the report off.
    if (LineCounter % 16384 == 0 && OnProgress && myFSize > 0)
        OnProgress(static_cast<int32_t>(
            std::lround(static_cast<double>(LineCounter) * 1100.0 / static_cast<double>(myFSize))));
    ++LineCounter;
    return true;
}

// Reads one pair of lines, the group code and its value, into Code and Value. At the end of the
// file it returns false with Code -1 and an empty Value, which ReadSections does not mistake for a
// waiting entry.
bool TDXFin::lReadEntry()
{
    std::string line;
    if (!lReadLine(line)) {
        Code = -1;
        Value.clear();
        return false;
    }
    // A group code is a whole integer between blanks (a byte-order mark
    // before the first one).
    std::string_view s = line;
    if (LineCounter == 1 && s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    s = TrimBlanks(s);
    std::string_view digits = s;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    int32_t code = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // The whole line must be the number, so "12a" and "0.5" are refused. Once a pair is out of
    // step, values would be read as codes, so reading ends here with the line number.
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        std::string shown(s.substr(0, 40));
        if (s.size() > 40)
            shown += "...";
        throw EVialtroError(TranslateTextFmt(
            "Η γραμμή %d του αρχείου %s έχει «%s» εκεί όπου χρειάζεται κωδικός ομάδας DXF: το αρχείο δεν είναι "
            "αρχείο DXF κειμένου ή είναι κατεστραμμένο.",
            {LineCounter, FPassFileName, shown}));
    }
    if (!s.empty() && s.front() == '-')
        code = -code;
    // The code was there but its value was not. FCutInsidePair lets ReadSections report a
    // cut-short file even when no section is open.
    if (!lReadLine(Value)) {
        Code = -1;
        Value.clear();
        FCutInsidePair = true;
        return false;
    }
    Code = code;
    return true;
}

void TDXFin::lOpenFile(const std::string& AFileName)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(AFileName, ec);
    // An unknown size is no error here; -1 just means no progress reports. A file that is really
    // absent fails at the open below.
    myFSize = ec ? -1 : static_cast<int64_t>(size);
    FileStream.close();
    // A pass that read to the end of the file leaves the end and fail flags on the stream, so they
    // are reset before it is used again.
    FileStream.clear();
    FBuffer.resize(1 << 16);
    // The buffer is handed over before the open, because a stream that is already open may ignore
    // it. The stream reads through FBuffer, so FBuffer must not be resized or freed while the file
    // is open.
    FileStream.rdbuf()->pubsetbuf(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
    FileStream.open(AFileName, std::ios::binary);
    if (!FileStream.is_open())
        throw EVialtroError(TranslateTextFmt("Το αρχείο %s δεν βρέθηκε", {AFileName}));
    // A binary DXF opens with its sentinel.
    char head[18] = {};
    FileStream.read(head, sizeof head);
    if (FileStream.gcount() == sizeof head && std::string_view(head, sizeof head) == "AutoCAD Binary DXF")
        throw EVialtroError(TranslateTextFmt(
            "Το αρχείο %s είναι δυαδικό αρχείο DXF: το πρόγραμμα διαβάζει αρχεία DXF κειμένου (ASCII). "
            "Αποθηκεύστε το σχέδιο ως DXF ASCII.",
            {AFileName}));
    // A file shorter than the 18 bytes of the sentinel sets the fail flag, and seekg does nothing
    // while that is set.
    FileStream.clear();
    FileStream.seekg(0);
    // Must come before GetAcadVersion, which reads through lReadLine before the encoding is known
    // and then sets the flag itself.
    FUtf8 = false;
    GetAcadVersion();
}

void TDXFin::GetAcadVersion()
{
    // Stays the answer for a file that does not have the version in its usual place.
    AcadVersion = TAcadVersion::AutoCadv14;
    std::string line, seventh;
    const int64_t counter = LineCounter;
    bool complete = true;
    // The usual start of a file is 0, SECTION, 2, HEADER, 9, $ACADVER, 1 and then the version
    // code, one to a line. So the seventh line must be "1", and the eighth is handed to
    // AcadVersionFromCode.
    for (int i = 1; i <= 7 && complete; ++i) {
        complete = lReadLine(line);
        if (i == 7)
            seventh = line;
    }
    if (complete && TrimBlanks(seventh) == "1" && lReadLine(line))
        AcadVersion = AcadVersionFromCode(TrimBlanks(line));
    // Back to the first line, also after a file of fewer than eight lines. The line counter goes
    // back too, so that messages give the true line number.
    FileStream.clear();
    FileStream.seekg(0);
    LineCounter = counter;
    // From the 2007 format on, text DXF files are written in UTF-8, so lReadLine leaves their
    // lines as they are.
    FUtf8 = AcadVersion >= TAcadVersion::AutoCadv2007;
}

void TDXFin::ResetAttributes()
{
    // What holds for an entity that states nothing itself. The width 10 and the factor 1 are also
    // what CheckCommon puts in place of a zero.
    CurrentLayer = Drawing ? Drawing->GetDefaultLayerName() : std::string();
    CurrentLineType = 0;
    CurrentColor = -1;
    CurrentLineWidth = 10;
    CurrentLineFactor = 1;
}

void TDXFin::SkipToNextEntity()
{
    Value.clear();
    // Stops with the next code 0 entry still in Value, where ReadSections finds it and does not
    // read past it.
    while (lReadEntry())
        if (Code == 0)
            return;
}

// ---- the main loop ----

void TDXFin::ImportDXFInner(const std::string& AFileName)
{
    DxfIndex.clear();
    DxfPoint.clear();
    DxfText.clear();
    Dxf3DFace.clear();
    DxfBreakline.clear();
    UniqueVertex.clear();
    // The layer list of the pre-processing pass stays for the dialog.
    if (PreProcessing) {
        DxfLayer.clear();
        DxfLayerIndex = -1;
    } else {
        ItemsCreated = 0;
        LeftOut.clear();
    }
    FInsertCopies = 0;
    LineCounter = 0;
    Code = -1;
    // ReadSections takes a non-empty Value for an entry still to be handled, so a leftover from an
    // earlier pass has to go.
    Value.clear();
    FPassFileName = AFileName;
    // ReNewLayer remembers its last layer by plain pointer, and that layer may have been deleted
    // since the previous pass.
    FLastLayer = nullptr;
    FLastLayerDrawing = nullptr;
    FLastLayerName.clear();
    // Holds until the header gives $LTSCALE, and equals what a $LTSCALE of 100 would give: at a
    // print scale of 1000 both are 100.
    GlobalLineFactor = PrintScaleX() / 10.0;
    lOpenFile(AFileName);
    Blocks.clear();
    BlockStarted = false;
    CurrentBlock = nullptr;
    CurrentSection.clear();
    ResetAttributes();
    // The mark is taken before the first record is read, so it holds the drawing as it was before
    // the pass. The pre-processing pass is not rolled back and needs only an empty mark.
    const TDrawingMark mark = PreProcessing ? TDrawingMark() : MarkDrawing();
    try {
        ReadSections();
    } catch (...) {
        // After an error while reading, the drawing goes back to the mark, the views recalculate
        // their limits, and the error travels on to the caller.
        FileStream.close();
        Blocks.clear();
        BlockStarted = false;
        CurrentBlock = nullptr;
        DxfText.clear();
        if (!PreProcessing)
            BackToMark(mark);
        if (Grx)
            Grx->ReCalcLimits(true);
        throw;
    }
    FileStream.close();
    if (!PreProcessing)
        EndOfPass();
    else
        Blocks.clear();
    if (Grx)
        Grx->ReCalcLimits(true);
}

void TDXFin::ReadSections()
{
    bool stop = false;
    bool ended = false;
    FCutInsidePair = false;
    // An importer reads until it meets the next code 0 and leaves that entry in Code and Value. A
    // non-empty Value is therefore handled before anything new is read, and each branch that is
    // finished with an entry must clear it, or the loop would meet the same entry again.
    while (!stop && (!Value.empty() || lReadEntry())) {
        const std::string v(TrimBlanks(Value));
        if (Code == 0 && v == "EOF") {
            ended = true;
            break;
        }
        if (Code == 0 && v == "ENDSEC") {
            CurrentSection.clear();
            Value.clear();
            continue;
        }
        if (v == "SECTION") {
            if (!lReadEntry())
                break;
            // If the entry after SECTION is not a name, its Value is kept and the next round
            // handles it as an ordinary entry.
            if (Code == 2) {
                const std::string name(TrimBlanks(Value));
                if (name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS" ||
                    name == "ENTITIES")
                    CurrentSection = name;
                else
                    CurrentSection = "UNKNOWN";
                Value.clear();
            }
            continue;
        }
        if (CurrentSection == "HEADER") {
            // The value of a header variable is in the entry after its name. A $LTSCALE of 0.5 at
            // a print scale of 500 gives 0.5 * 500 / 1000 = 0.25.
            if (Code == 9 && v == "$LTSCALE") {
                Value.clear();
                if (!lReadEntry())
                    break;
                GlobalLineFactor = Real() * PrintScaleX() / 1000.0;
            }
            Value.clear();
        } else if (CurrentSection == "TABLES") {
            // The code is not looked at, so the "2 LAYER" entry that opens the table also comes
            // here. ImportLayer then reads to the first real record, finds no name and adds no
            // layer.
            if (v == "LAYER")
                ImportLayer();
            else if (v == "STYLE")
                ImportStyle();
            else if (v == "LTYPE")
                ImportLType();
            else
                Value.clear();
        } else if (CurrentSection == "ENTITIES" || CurrentSection == "BLOCKS") {
            // The group codes of an entity that was not imported, or the rest of one left early,
            // are passed over here until the next code 0.
            if (Code != 0) {
                Value.clear();
                continue;
            }
            // With viewports switched off, the first one among the entities ends the reading:
            // nothing after it is looked at, and stop also skips the cut-short check below. Inside
            // a block it is merely passed over.
            if (v == "VIEWPORT") {
                Value.clear();
                if (CurrentSection == "ENTITIES" && !ImportViewports)
                    stop = true;
            } else if (v == "BLOCK") {
                ImportBlock();
            } else if (v == "ENDBLK") {
                // Until the next BLOCK there is no block to take a count, so CountLeftOut ignores
                // what it is given in the BLOCKS section.
                BlockStarted = false;
                CurrentBlock = nullptr;
                Value.clear();
            } else if (v == "INSERT") {
                ImportInsert();
            } else if (v == "LWPOLYLINE") {
                ImportLWPolyline();
            } else if (v == "POLYLINE") {
                ImportPolyline();
            } else if (v == "LINE") {
                ImportLine();
            } else if (v == "CIRCLE") {
                ImportCircle();
            } else if (v == "ARC") {
                ImportArc();
            } else if (v == "ELLIPSE") {
                ImportEllipse();
            } else if (v == "MTEXT") {
                ImportMText();
            } else if (v == "TEXT" || v == "ATTRIB") {
                ImportText();
            } else if (v == "POINT") {
                ImportPoint();
            } else if (v == "3DFACE") {
                Import3DFace();
            } else {
                // A kind the drawing has no item for is told, not lost unsaid.
                if (v != "SEQEND" && v != "VERTEX" && v != "ATTDEF")
                    CountLeftOut(v);
                Value.clear();
            }
        } else {
            Value.clear();
        }
    }
    // A file cut short: inside a section, or between a group code and its
    // value. One that closed its last section and only lacks EOF is whole.
    if (!stop && !ended && (FCutInsidePair || !CurrentSection.empty())) {
        if (LineCounter == 0)
            throw EVialtroError(TranslateTextFmt("Το αρχείο %s είναι κενό.", {FPassFileName}));
        throw EVialtroError(TranslateTextFmt(
            "Το αρχείο %s τελειώνει στη γραμμή %d, μέσα στην ενότητα %s: είναι ελλιπές και δεν εισήχθη τίποτα από αυτό.",
            {FPassFileName, LineCounter, CurrentSection.empty() ? std::string("?") : CurrentSection}));
    }
    // An empty file opens no section and breaks no pair, so the check above lets it through and it
    // needs its own message.
    if (LineCounter == 0)
        throw EVialtroError(TranslateTextFmt("Το αρχείο %s είναι κενό.", {FPassFileName}));
}

// Remembers, for each layer, its number of items and the settings that a pass may change, plus the
// number of line types. That is enough for BackToMark, as a pass adds at the end and the layer
// pointers stay valid. Without a view every layer is noted as visible.
TDXFin::TDrawingMark TDXFin::MarkDrawing() const
{
    TDrawingMark mark;
    mark.LineTypes = LineTypeCount();
    if (!Drawing)
        return mark;
    mark.Layers.reserve(Drawing->LayerList.size());
    for (const auto& layer : Drawing->LayerList)
        mark.Layers.push_back({layer.get(), layer->List.size(), layer->Color, layer->LWidth, layer->LType,
                               Grx ? layer->GetVisible(Grx) : true});
    return mark;
}

void TDXFin::BackToMark(const TDrawingMark& Mark)
{
    // These go first, because the layer they point to may be one of those deleted below.
    FLastLayer = nullptr;
    FLastLayerDrawing = nullptr;
    FLastLayerName.clear();
    ItemsCreated = 0;
    LeftOut.clear();
    if (Drawing) {
        // The views let go of what they may hold of the pass's items.
        if (Ergo)
            Ergo->AllGrxItemsLeaving();
        // The pass only appends: layers at the end of the list, items at the
        // end of a layer's.
        std::vector<TDrawingLayer*> added;
        // The new layers are collected before any is deleted, since DeleteLayer changes the list
        // this loop walks through.
        for (const auto& layer : Drawing->LayerList)
            if (std::none_of(Mark.Layers.begin(), Mark.Layers.end(),
                             [&](const TDrawingMark::TLayer& l) { return l.Layer == layer.get(); }))
                added.push_back(layer.get());
        for (TDrawingLayer* layer : added)
            Drawing->DeleteLayer(layer);
        // A layer that had 12 items at the mark and has 20 now is cut back to 12. Its settings are
        // restored as well, because ImportLayer also rewrites the layers that were already in the
        // drawing.
        for (const TDrawingMark::TLayer& l : Mark.Layers) {
            if (l.Layer->List.size() > l.Items)
                l.Layer->List.resize(l.Items);
            l.Layer->Color = l.Color;
            l.Layer->LWidth = l.LWidth;
            l.Layer->LType = l.LType;
            if (Grx)
                l.Layer->SetVisible(l.Visible, Grx);
        }
    }
    // Comes after the layers, so that none of them still has a line type number from this pass
    // when those types go.
    TakeLineTypesFrom(Mark.LineTypes + 1);
}

void TDXFin::EndOfPass()
{
    TTerrainSet* set = Ergo ? dynamic_cast<TTerrainSet*>(Ergo->TerrainSet.get()) : nullptr;
    // The terrain data is first gathered in a terrain of its own and reaches the user's terrain in
    // a single merge. The set is null without a project, and then the data ends in a log line.
    GroundBase = std::make_unique<TTerrain>(set);
    GroundBase->Settings.PointNaming = false;
    GroundBase->CurrentLayer = GroundBase->NewLayer();
    PostProcess1();
    PostProcess2();
    PostProcess3();
    PostProcess4();
    PostProcess5();
    if (GroundBase->PointCount() > 0) {
        if (set && !set->CurrentTerrain) {
            // Without a current terrain the data would be lost: a new one
            // in the set receives it.
            set->CurrentTerrain = set->NewTerrain();
            LogLine("DxfIn: a new terrain receives the terrain data of " + FileName);
        }
        if (set && set->CurrentTerrain) {
            TTerrain& target = *set->CurrentTerrain;
            // The target's own merge modes are set aside for this one merge and put back after it,
            // so the import does not change how the terrain merges later.
            const auto name = target.MergePointName;
            const auto z = target.MergePointZ;
            target.MergePointName = TTerrainMergePointName::mnReplaceOnEmpty;
            target.MergePointZ = TTerrainMergePointZ::mzKeep;
            target.MergeWith(*GroundBase);
            target.MergePointName = name;
            target.MergePointZ = z;
        } else {
            LogLine("DxfIn: no terrain set, the terrain data of " + FileName + " is dropped");
        }
    }
    GroundBase.reset();
    DxfText.clear();
    DxfBreakline.clear();
    DxfIndex.clear();
    DxfPoint.clear();
    Dxf3DFace.clear();
    // The two lists belong together by position, so they are emptied together.
    Styles[0].clear();
    Styles[1].clear();
    Blocks.clear();
    BlockStarted = false;
    CurrentBlock = nullptr;
}

// ---- tables ----

int32_t TDXFin::ImportLayer()
{
    // Returns 1 for a record without a name, 2 when the file ended inside a named one, and
    // otherwise 0, also when the layer is not wanted.
    CurrentColor = -1;
    CurrentLineWidth = 10;
    CurrentLineFactor = 1;
    // These hold for a record that gives no line type or colour of its own.
    std::string name, ltype = "CONTINUOUS";
    int32_t color = 7, flags = 0;
    bool off = false;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 2:
            name = DecodeDxfString(Value);
            break;
        case 6:
            ltype = std::string(TrimBlanks(Value));
            break;
        case 62: {
            // A negative colour means that the layer is off: -5 gives off with colour 5. The
            // smallest int32 has no positive counterpart, so it becomes 0 and then 7 below.
            const int32_t c = ToInt(Value);
            off = c < 0;
            color = c < 0 ? (c == std::numeric_limits<int32_t>::min() ? 0 : -c) : c;
            break;
        }
        case 70:
            flags = ToInt(Value);
            break;
        default:
            break;
        }
    }
    if (PreProcessing || name.empty())
        return name.empty() ? 1 : (ended ? 0 : 2);
    // DEFPOINTS holds AutoCAD's dimension points, and a bar in the name, as in "PLAN|WALLS", marks
    // a layer of an external reference. Neither gets a layer in the drawing.
    if (Upper(name) == "DEFPOINTS" || name.find('|') != std::string::npos)
        return ended ? 0 : 2;
    if (!Drawing)
        return ended ? 0 : 2;
    TDrawingLayer* layer = ReNewLayer(name);
    if (!layer)
        return ended ? 0 : 2;
    // Colour numbers outside 1..255 (0 is "by block") give white.
    if (color < 1 || color > 255)
        color = 7;
    layer->SetColor(DxfColorToKesColor(color));
    layer->SetLWidth(1);
    // Bit 1 of the flags means frozen, which is treated like off. Visibility belongs to a view, so
    // without one there is nothing to set.
    if ((off || (flags & 1)) && Grx)
        layer->SetVisible(false, Grx);
    // Only types known by now are found, so the LTYPE records of the file count if they came
    // earlier. An unknown name gives type 1.
    const int32_t lt = LineTypeIndexByName(ltype);
    layer->SetLType(lt <= 0 ? 1 : lt);
    return ended ? 0 : 2;
}

int32_t TDXFin::ImportStyle()
{
    std::string name, font;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        if (Code == 2) {
            name = std::string(TrimBlanks(Value));
        } else if (Code == 3) {
            std::string f(TrimBlanks(Value));
            // Only the bare font name is kept: "C:\Fonts\romans.shx" becomes "ROMANS.SHX" and then
            // "ROMANS".
            const size_t slash = f.find_last_of("/\\");
            if (slash != std::string::npos)
                f = f.substr(slash + 1);
            f = Upper(f);
            const size_t dot = f.rfind('.');
            if (dot != std::string::npos)
                f = f.substr(0, dot);
            font = f;
        } else if (Code == 1000) {
            // A font name in the extended data replaces the one from code 3 when it comes later in
            // the record, for the last one read stays.
            font = std::string(TrimBlanks(Value));
        }
    }
    if (!name.empty() && !font.empty()) {
        // Styles with these names get Arial Narrow whatever font file they give. A style without
        // any font was already passed over.
        if (SameTextIgnoringAsciiCase(name, "GREEKSS") || SameTextIgnoringAsciiCase(name, "GREEKS") || SameTextIgnoringAsciiCase(name, "GREEKC"))
            font = "Arial Narrow";
        if (!PreProcessing) {
            // Name and font go to the same position of two lists, as GetFontFromStyle expects.
            Styles[0].push_back(name);
            Styles[1].push_back(font);
        }
    }
    return ended ? 0 : 2;
}

int32_t TDXFin::ImportLType()
{
    std::string name;
    double total = 0;
    int32_t count = 0;
    std::vector<double> elements;
    const double scale = PrintScaleX() / 1000.0;
    Value.clear();
    bool ended = true;
    while ((ended = lReadEntry())) {
        if (Code == 0)
            break;
        switch (Code) {
        case 2:
            name = std::string(TrimBlanks(Value));
            break;
        case 40:
            total = Real();
            break;
        case 73:
            count = ToInt(Value);
            break;
        case 49:
            // Never more elements than the file holds lines.
            elements.push_back(Real());
            break;
        case 74:
            // An element with a shape or text in it cannot be given as plain lengths, so the whole
            // type is dropped. With Value cleared, ReadSections reads on and passes over the rest
            // of the record.
            if (ToInt(Value) != 0) {
                Value.clear();
                return 1;
            }
            break;
        default:
            break;
        }
    }
    // The number announced in code 73 must match the elements read. A continuous type announces
    // none and adds nothing.
    if (name.empty() || count <= 0 || count != static_cast<int32_t>(elements.size()))
        return ended ? 0 : 2;
    // A type that already exists under this name is kept as it is.
    if (PreProcessing || LineTypeIndexByName(name) >= 0)
        return ended ? 0 : 2;
    std::vector<double> lengths;
    lengths.reserve(elements.size());
    for (double e : elements) {
        // DXF marks a gap by a negative length; here only the size is kept. A dot has length 0 and
        // gets a twentieth of the pattern: a total of 20 at scale 0.5 gives 20 * 0.05 * 0.5 = 0.5.
        double l = std::fabs(e * scale);
        if (l == 0)
            l = std::fabs(total * 0.05 * scale);
        if (!std::isfinite(l))
            l = 0;
        lengths.push_back(l);
    }
    AddLineType(name, NewCompositeLinePattern(lengths));
    return ended ? 0 : 2;
}

// ---- shared group codes ----

bool TDXFin::CheckCommon()
{
    // Takes the codes that entities have in common and returns true for them; false leaves the
    // entry to the caller.
    switch (Code) {
    case 6: {
        const std::string_view n = TrimBlanks(Value);
        // The names known to the program, including those added by ImportLType, come before
        // DxfLineTypeNumber. A name that neither knows gives 0.
        int32_t lt = LineTypeIndexByName(n);
        if (lt < 0)
            lt = DxfLineTypeNumber(n);
        CurrentLineType = lt <= 0 ? 0 : lt;
        return true;
    }
    case 8:
        CurrentLayer = DecodeDxfString(Value);
        if (CurrentLayer.empty() && Drawing)
            CurrentLayer = Drawing->GetDefaultLayerName();
        // This also makes the layer the current one for AddHint, so the hints that follow count
        // for the layer of this entity.
        if (PreProcessing)
            RegisterLayer(CurrentLayer);
        return true;
    case 48: {
        const double f = Real();
        CurrentLineFactor = f == 0 ? 1 : f;
        return true;
    }
    case 62: {
        const int32_t c = ToInt(Value);
        // Numbers outside 1 to 255, such as 0 (by block) and 256 (by layer), leave the entity
        // without a colour of its own.
        CurrentColor = c >= 1 && c <= 255 ? DxfColorToKesColor(c) : -1;
        return true;
    }
    case 370: {
        const int32_t w = ToInt(Value);
        CurrentLineWidth = w == 0 ? 10 : w;
        return true;
    }
    case 420:
        // A true colour of 24 bits. It shares its field with code 62, so the later of the two in
        // an entity wins.
        CurrentColor = ToInt(Value) & 0xFFFFFF;
        return true;
    default:
        return false;
    }
}

// ---- layers ----

void TDXFin::CountLeftOut(const std::string& Kind)
{
    // Nothing is counted in the pre-processing pass, so two passes over a file do not double the
    // numbers. What is left out inside a block is counted with that block.
    if (!ImportDrawing || !Drawing || PreProcessing)
        return;
    if (CurrentSection == "ENTITIES")
        ++LeftOut[Kind];
    else if (CurrentSection == "BLOCKS" && BlockStarted && CurrentBlock)
        ++CurrentBlock->LeftOut[Kind];
}

std::string TDXFin::LeftOutText() const
{
    if (LeftOut.empty())
        return {};
    // Each kind is followed by its count, as in "HATCH 3, SPLINE 1".
    std::string kinds;
    for (const auto& [kind, count] : LeftOut)
        kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    return TranslateTextFmt("Δεν εισήχθησαν από το DXF, γιατί το σχέδιο δεν έχει αντίστοιχο στοιχείο: %s", {kinds});
}

TDrawingLayer* TDXFin::ReNewLayer(const std::string& LayerName)
{
    if (!Drawing)
        return nullptr;
    // Entities of one layer often follow each other, and this saves the search by name. The
    // drawing is compared too, since the same name in another drawing is another layer.
    if (FLastLayer && FLastLayerDrawing == Drawing && FLastLayerName == LayerName)
        return FLastLayer;
    if (TDrawingLayer* l = Drawing->LayerByName(LayerName)) {
        FLastLayer = l;
        FLastLayerDrawing = Drawing;
        FLastLayerName = LayerName;
        return l;
    }
    // Reached only when the drawing has no layer of this name, so an existing DEFPOINTS layer is
    // still used.
    if (Upper(LayerName) == "DEFPOINTS" || LayerName.find('|') != std::string::npos || LayerName.empty())
        return Drawing->GetDefaultLayer();
    return CreateNewLayerIndirect(LayerName);
}

TDrawingLayer* TDXFin::CreateNewLayerIndirect(const std::string& aName)
{
    return Drawing ? Drawing->NewLayer(aName) : nullptr;
}

void TDXFin::RegisterLayer(const std::string& Name)
{
    // Names that differ only in ASCII case are one layer, and the spelling met first stays. Either
    // way DxfLayerIndex ends on the layer.
    for (size_t i = 0; i < DxfLayer.size(); ++i)
        if (SameTextIgnoringAsciiCase(DxfLayer[i].Name, Name)) {
            DxfLayerIndex = static_cast<int32_t>(i);
            return;
        }
    TDxfLayer l;
    l.Name = Name;
    DxfLayer.push_back(std::move(l));
    DxfLayerIndex = static_cast<int32_t>(DxfLayer.size()) - 1;
}

void TDXFin::AddHint(int32_t LayerHint)
{
    // The index is -1 until a layer has been registered, and there are five kinds of hint, 0 to 4.
    // Anything else is ignored.
    if (DxfLayerIndex < 0 || DxfLayerIndex >= static_cast<int32_t>(DxfLayer.size()) || LayerHint < 0 ||
        LayerHint > 4)
        return;
    ++DxfLayer[static_cast<size_t>(DxfLayerIndex)].Value[static_cast<size_t>(LayerHint)];
}

// The first style of that name wins, without regard to ASCII case. An unknown style gives "Txt".
std::string TDXFin::GetFontFromStyle(const std::string& Style) const
{
    for (size_t i = 0; i < Styles[0].size() && i < Styles[1].size(); ++i)
        if (SameTextIgnoringAsciiCase(Styles[0][i], Style))
            return Styles[1][i];
    return "Txt";
}

// ---- colours, numbers, strings ----

int32_t TDXFin::DxfColorToKesColor(int32_t c)
{
    if (c < 1 || c > 255)
        return -1;
    return static_cast<int32_t>(AciPalette()[static_cast<size_t>(c)]);
}

// The lenient reader: it takes the number at the start and ignores what follows, so "12.5m" gives
// 12.5. Text without a leading number gives 0, where Real would throw.
double TDXFin::ToReal(std::string_view s)
{
    s = TrimBlanks(s);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t end = i;
    bool digits = false;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
        ++end;
        digits = true;
    }
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent belongs to the number only if it has digits: "3e" gives 3, and "3e2" gives 300.
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        size_t e = end + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-'))
            ++e;
        size_t f = e;
        while (f < s.size() && s[f] >= '0' && s[f] <= '9')
            ++f;
        if (f > e)
            end = f;
    }
    std::string text(s.substr(start, end - start));
    if (!text.empty() && text.front() == '.')
        text.insert(text.begin(), '0');
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number too large or too small for a double, such as "1e999", gives 0.
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

// The strict reader for the current entry: the whole Value must be a number within the project's
// limits. Otherwise it throws with line and file, which makes ImportDXFInner undo the pass.
double TDXFin::Real() const
{
    std::string_view s = TrimBlanks(Value);
    std::string_view t = s;
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    std::string text(t);
    if (!text.empty() && text.front() == '.')
        text.insert(text.begin(), '0');
    else if (text.size() > 1 && text.front() == '-' && text[1] == '.')
        text.insert(text.begin() + 1, '0');
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool whole = !text.empty() && r.ptr == text.data() + text.size();
    // from_chars reports too large and too small alike, so the sign of the exponent decides below:
    // "1e-400" gives 0, while "1e400" is an error.
    const bool huge = whole && r.ec == std::errc::result_out_of_range;
    if (whole && r.ec == std::errc() && std::isfinite(v) && std::fabs(v) <= MaxProjectCoordinate)
        return v;
    // Too small for a double is nothing.
    if (huge && text.find_first_of("eE") != std::string::npos &&
        text[text.find_first_of("eE") + 1] == '-')
        return 0;
    std::string shown(s.substr(0, 40));
    if (s.size() > 40)
        shown += "...";
    // Two messages: one for a proper number beyond the limits, one for text that is no number.
    // "inf" and "nan" are read as numbers but are not finite, so they get the second.
    if (huge || (whole && r.ec == std::errc() && std::isfinite(v)))
        throw EVialtroError(TranslateTextFmt(
            "Η γραμμή %d του αρχείου %s έχει τον αριθμό %s, εκτός των ορίων του έργου (±1e9 m).",
            {LineCounter, FPassFileName, shown}));
    throw EVialtroError(TranslateTextFmt("Η γραμμή %d του αρχείου %s έχει «%s» εκεί όπου χρειάζεται αριθμός.",
                                         {LineCounter, FPassFileName, shown}));
}

int32_t TDXFin::ToInt(std::string_view s)
{
    s = TrimBlanks(s);
    int32_t v = 0;
    std::string_view t = s;
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty())
        return v;
    // What is not a plain int32 is read as a real and rounded: "7.0" gives 7. Halves go to the
    // even neighbour in the default rounding mode, so "2.5" gives 2.
    const double d = std::nearbyint(ToReal(s));
    // The limits are tested before the cast, which is undefined outside the int32 range.
    // 3000000000 becomes 2147483647.
    if (d >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}

std::string TDXFin::DecodeDxfString(std::string_view s)
{
    // Only blanks at the end go; those at the start are part of the text.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // A code is exactly seven characters, "\U+" and four hex digits. If a digit is wrong, the
        // backslash is copied like any other character and the rest follows as plain text.
        if (c == '\\' && s.size() - i >= 7 && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
            uint32_t cp = 0;
            bool ok = true;
            for (size_t k = 3; k < 7; ++k) {
                const int h = HexValue(s[i + k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                cp = cp * 16 + static_cast<uint32_t>(h);
            }
            if (ok) {
                if (cp != 0)
                    AppendUtf8(out, cp);
                i += 7;
                continue;
            }
        }
        // At least one character must follow the two signs, so a "%%" at the very end stays in the
        // text.
        if (c == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            const char n = s[i + 2];
            // "%%U" switches underlining on and off. It is formatting and leaves nothing in the
            // text.
            if (n == 'U' || n == 'u') {
                i += 3;
                continue;
            }
            size_t k = i + 2;
            uint32_t code = 0;
            int digits = 0;
            // At most three digits belong to the code: "%%1765" is the code 176, the degree sign,
            // followed by a plain 5.
            while (k < s.size() && k < i + 5 && s[k] >= '0' && s[k] <= '9') {
                code = code * 10 + static_cast<uint32_t>(s[k] - '0');
                ++digits;
                ++k;
            }
            if (digits > 0) {
                AppendAnsiCode(out, code);
                i = k;
                continue;
            }
            // A per-cent code of any other character leaves the character.
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::array<double, 9> TDXFin::ArbitraryAxisMatrix(double Nx, double Ny, double Nz)
{
    return TPlaneMap::Axes(Nx, Ny, Nz);
}

void TDXFin::MapPoint(const std::array<double, 9>& M, double& X, double& Y, double& Z)
{
    // The matrix is stored row by row. The three results wait in locals because X, Y and Z are
    // both input and output: writing X at once would spoil the other two rows.
    const double x = M[0] * X + M[1] * Y + M[2] * Z;
    const double y = M[3] * X + M[4] * Y + M[5] * Z;
    const double z = M[6] * X + M[7] * Y + M[8] * Z;
    X = x;
    Y = y;
    Z = z;
}

}  // namespace vialtro
