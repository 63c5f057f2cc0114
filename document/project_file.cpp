// The project's load and save: the block order, the project's own blocks,
// the thumbnail, the views, partial documents and the file lock.
#include "document/project.h"

#include "core/codepage.h"
#include "core/digest.h"
#include "core/file_error_text.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/thumbnail_cache.h"
#include "core/translate.h"
#include "document/backups.h"
#include "document/block_stream.h"
#include "document/color_scale.h"
#include "document/field_stream.h"
#include "document/manager.h"
#include "document/prefs.h"
#include "document/project_window.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/safe_save.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "platform/atomic_file.h"
#include "platform/work_pieces.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <numeric>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

// The bytes of a whole plain block, at most limit; nothing when the block
// is missing or larger.
std::optional<std::string> ReadWholeBlock(TBlockStream& block, int64_t limit)
{
    if (!block.HasBlock())
        return std::nullopt;
    const int64_t size = block.Size();
    if (size < 0 || size > limit)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && block.Read(bytes.data(), static_cast<int32_t>(size)) != size)
        return std::nullopt;
    return bytes;
}

bool FileIsReadOnly(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // No write permission bit at all, or none for this process.
    return (st.st_mode & 0222) == 0 || (::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
}

// Thumbnails are kept within this many bytes in a file.
constexpr int64_t MaxThumbnailBytes = 32 * 1024 * 1024;

// The thumbnail's and the views' blocks: a picture and where each work
// window looks, no data of the project.
bool IsViewBlock(const std::string& name)
{
    const std::vector<std::string>& shared = ProjectModelRegistry().SharedViewBlocks;
    return name.rfind("Grx", 0) == 0 || name.rfind("Thumbnail", 0) == 0 ||
           name.rfind(TProject::OldThumbnailBlock, 0) == 0 ||
           std::find(shared.begin(), shared.end(), name) != shared.end();
}

std::string MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::to_string(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// While the project writes its blocks for the comparison with its file.
thread_local bool WritingComparedBlocks = false;

// The digest of every named block of a container in memory but the
// thumbnail's and the views', in the container's order. The blocks are
// digested at once on the work threads, the largest first, from where their
// bytes lie.
std::vector<TProject::TSavedBlock> DigestBlocks(TKesFile& archive)
{
    std::vector<TProject::TSavedBlock> blocks;
    std::vector<std::vector<std::span<const uint8_t>>> bytes;
    const auto& directory = archive.Directory();
    for (int32_t i = 0; i < static_cast<int32_t>(directory.size()); ++i) {
        if (directory[i].Status != 1)
            continue;
        TProject::TSavedBlock block;
        block.Name = archive.GetBlockName(i);
        if (IsViewBlock(block.Name))
            continue;
        block.Index = directory[i].Index;
        bytes.push_back(archive.BlockBytesInMemory(i));
        for (const auto& piece : bytes.back())
            block.Size += static_cast<int64_t>(piece.size());
        blocks.push_back(std::move(block));
    }
    std::vector<size_t> largestFirst(blocks.size());
    std::iota(largestFirst.begin(), largestFirst.end(), size_t{0});
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [&](size_t a, size_t b) { return blocks[a].Size > blocks[b].Size; });
    platform::RunPieces(largestFirst.size(), [&](size_t k) {
        const size_t b = largestFirst[k];
        TSha256 sha;
        for (const auto& piece : bytes[b])
            sha.Add(piece.data(), piece.size());
        blocks[b].Digest = sha.Finish();
    });
    return blocks;
}

}  // namespace

// ---------------------------------------------------------------------------
// Loading

bool TProject::LoadFromFile(const fs::path& fileName)
{
    bool loaded = false;
    try {
        loaded = ReadDocument(fileName);
    } catch (const std::exception& e) {
        // A document that breaks a reader is refused like any damaged file.
        LogLine(std::string("Load failed: ") + e.what());
    }
    const bool essential =
        std::any_of(UnreadParts.begin(), UnreadParts.end(), [](const TUnreadPart& p) { return p.Essential; });
    if (!loaded) {
        if (FSharingViolation)
            ShowMessageBox(TranslateText("Το αρχείο χρησιμοποιείται"), TMsgKind::Warning);
        else if (essential)
            ShowMessageListBox(TranslateText("Πρόβλημα κατά την ανάγνωση του αρχείου.") + "\n" +
                                   TranslateText("Το έργο δεν ανοίγει χωρίς αυτά τα μέρη του αρχείου, "
                                                 "που δεν διαβάστηκαν:"),
                               UnreadPartLines(), TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
        else
            ShowMessageBox(UnreadText(fileName), TMsgKind::Warning);
    } else if (!UnreadParts.empty()) {
        ShowMessageListBox(TranslateText("Το έργο άνοιξε χωρίς αυτά τα μέρη του αρχείου, που δεν διαβάστηκαν:"),
                           UnreadPartLines(), TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
    }
    if (loaded && !RoadSetsMadeAtOpen.empty()) {
        std::vector<std::string> names;
        for (int32_t id : RoadSetsMadeAtOpen)
            names.push_back(RoadSetWords(id));
        ShowMessageListBox(TranslateText("Ο κατάλογος των οδών του αρχείου δεν είχε αυτούς τους δρόμους της "
                                         "οριζοντιογραφίας. Προστέθηκαν με όνομα και ρυθμίσεις εξ ορισμού· το "
                                         "έργο σημειώθηκε αλλαγμένο, ώστε η αποθήκευση να κρατήσει τη διόρθωση:"),
                           names, TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
    }
    return loaded;
}

std::string TProject::RoadSetWords(int32_t roadSetId) const
{
    // Without the road sets' block the sets the open made for the plan's
    // roads carry names of their own, not the file's: the road is named by
    // its number, counted from 1 as those names count.
    const bool setsRead = std::none_of(UnreadParts.begin(), UnreadParts.end(),
                                       [](const TUnreadPart& p) { return p.Block == TManager::Block; });
    if (const TRoadSet* set = Manager && setsRead ? Manager->RoadSetById(roadSetId) : nullptr;
        set && !set->Name.empty())
        return set->Name;
    return TranslateTextFmt("αρ. %s", {std::to_string(int64_t{roadSetId} + 1)});
}

std::string TProject::BlockPartWords(const std::string& blockName) const
{
    // The project's own blocks.
    if (blockName == TManager::Block)
        return TranslateText("Ο κατάλογος των οδών");
    if (blockName == CustomColorsBlock)
        return TranslateText("Τα χρώματα του χρήστη");
    if (blockName == CustomLineWidthsBlock)
        return TranslateText("Τα πάχη γραμμών του χρήστη");
    if (blockName == ColorScalesBlock)
        return TranslateText("Οι κλίμακες χρωμάτων");
    if (blockName == TPrefs::BlockName)
        return TranslateText("Οι επιλογές του έργου");
    for (const auto& parts : ProjectModelRegistry().BlockParts)
        if (parts)
            if (std::string words = parts(*this, blockName); !words.empty())
                return words;
    return {};
}

std::vector<std::string> TProject::UnreadPartLines() const
{
    std::vector<std::string> lines;
    // The blocks of one part (the set of sections whose own block is
    // missing, and the sections it holds) make one line, the first one's.
    std::vector<std::string> named;
    int32_t unnamed = 0;
    for (const TUnreadPart& part : UnreadParts) {
        const std::string words = BlockPartWords(part.Block);
        if (words.empty()) {
            ++unnamed;
            continue;
        }
        if (std::find(named.begin(), named.end(), words) != named.end())
            continue;
        named.push_back(words);
        if (part.Kind == TUnreadPart::Missing)
            lines.push_back(TranslateTextFmt("%s: τα δεδομένα λείπουν από το αρχείο.", {words}));
        else if (part.Kind == TUnreadPart::NotRead)
            lines.push_back(TranslateTextFmt("%s: τα δεδομένα δεν διαβάστηκαν.", {words}));
        else
            lines.push_back(TranslateTextFmt("%s: τα δεδομένα είναι της έκδοσης %s, που το πρόγραμμα δεν διαβάζει.",
                                             {words, std::to_string(part.Version)}));
    }
    if (unnamed == 1)
        lines.push_back(TranslateText("Ένα μέρος του αρχείου που δεν το διαβάζει κανένα μέρος του προγράμματος "
                                      "(το όνομά του είναι στο ημερολόγιο του προγράμματος)."));
    else if (unnamed > 1)
        lines.push_back(TranslateTextFmt("%s μέρη του αρχείου που δεν τα διαβάζει κανένα μέρος του προγράμματος "
                                         "(τα ονόματά τους είναι στο ημερολόγιο του προγράμματος).",
                                         {std::to_string(unnamed)}));
    return lines;
}

std::string TProject::UnreadText(const fs::path& fileName)
{
    std::string text = TranslateText("Πρόβλημα κατά την ανάγνωση του αρχείου.");
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec))
        return text;
    // What the file begins with tells an empty file, another program's file
    // and a project cut short or damaged apart.
    std::ifstream in(fileName, std::ios::binary);
    std::array<char, 40> start{};
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    const char* why = "Το αρχείο είναι κομμένο ή κατεστραμμένο.";
    if (got == 0)
        why = "Το αρχείο είναι κενό.";
    else if (!TKesFile::StartsAsSignature(reinterpret_cast<const uint8_t*>(start.data()), got))
        why = "Το αρχείο δεν είναι αρχείο έργου.";
    return text + "\n" + TranslateText(why);
}

bool TProject::ReadDocument(const fs::path& fileName)
{
    FSharingViolation = false;
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec))
        return false;
    FName = fs::absolute(fileName, ec).lexically_normal();
    if (OnStartLoad)
        OnStartLoad(*this);

    std::unique_ptr<TKesFile> archive;
    try {
        archive = TKesFile::CreateRead(fileName);
    } catch (const EOldQZWOpenError_Locked& e) {
        FSharingViolation = true;
        LogLine(std::string("Project file held: ") + e.what());
    } catch (const EOldQZWOpenError& e) {
        LogLine(std::string("Not a project file: ") + e.what());
    }
    if (!archive || archive->Corrupt()) {
        archive.reset();
        if (OnEndLoad)
            OnEndLoad(*this);
        return false;
    }
    BindEvents(*archive, false);
    UnreadParts.clear();
    RoadSetsMadeAtOpen.clear();
    OpenedWithoutParts = false;
    // A block of a version that the streams do not read would be read as
    // something else: no model sees it, and it is kept unread.
    for (int32_t e = 1; e < archive->DirEntries(); ++e) {
        const RBlockHeader& entry = archive->Directory()[static_cast<size_t>(e)];
        if (entry.Status == 1 && !TKesFile::ReadsBlockVersions(entry.FileVersion, entry.BlockVersion))
            archive->HideEntry(e);
    }
    TOpenedBlocks opened(*archive);

    ReadBlocks(*archive);

    // The links between the models, in their fixed order.
    if (Horiz)
        Horiz->FixIntegrity();
    for (auto& lse : LseList)
        lse->FixIntegrity();
    if (Horiz)
        for (int32_t id : Horiz->RoadSetIds())
            if (!Manager->RoadSetById(id))
                RoadSetsMadeAtOpen.push_back(id);
    Manager->FixIntegrity();
    // What the repair made is written by the next save, not by the file.
    if (!RoadSetsMadeAtOpen.empty())
        MarkChanged();
    if (TerrainSet)
        TerrainSet->FixIntegrity();
    if (PlanDrawing)
        PlanDrawing->FixIntegrity();
    if (KthmErgo)
        KthmErgo->FixIntegrity();

    LoadGrx(*archive);
    Prefs->Load(*archive);
    ForeignBlocks = opened.Collect();
    // Copies for older readers and blocks of spoilt names go: a save would
    // write them back, unchanged, forever.
    const auto& outdated = ProjectModelRegistry().OutdatedBlocks;
    const size_t unread = ForeignBlocks.size();
    std::erase_if(ForeignBlocks, [&outdated](const TForeignBlock& b) {
        return std::any_of(outdated.begin(), outdated.end(), [&b](const auto& is) { return is && is(b.Name); });
    });
    if (ForeignBlocks.size() != unread)
        LogLine("Outdated blocks dropped: " + std::to_string(unread - ForeignBlocks.size()));
    if (!ForeignBlocks.empty())
        LogLine("Blocks kept for saving unread: " + std::to_string(ForeignBlocks.size()));
    // What the file held and no model read: the blocks its other blocks
    // name and that are not there, then those kept unread.
    // A block its reader looked for and did not find because it is of a
    // version the reader does not read is named once, by its version.
    const auto otherVersion = [this](const std::string& name) {
        return std::find_if(ForeignBlocks.begin(), ForeignBlocks.end(), [&name](const TForeignBlock& b) {
            return b.Name == name && !TKesFile::ReadsBlockVersions(b.FileVersion, b.BlockVersion);
        });
    };
    for (const TKesFile::TMissingBlock& missing : archive->MissingBlocks()) {
        if (const auto block = otherVersion(missing.Name); block != ForeignBlocks.end())
            UnreadParts.push_back({missing.Name, TUnreadPart::OtherVersion, block->BlockVersion, missing.Essential});
        else
            UnreadParts.push_back({missing.Name, TUnreadPart::Missing, 0, missing.Essential});
    }
    for (const TForeignBlock& block : ForeignBlocks) {
        if (IsViewBlock(block.Name))
            continue;
        if (TKesFile::ReadsBlockVersions(block.FileVersion, block.BlockVersion)) {
            if (ProjectModelRegistry().EveryModel)
                UnreadParts.push_back({block.Name, TUnreadPart::NotRead, 0, false});
        } else if (std::none_of(UnreadParts.begin(), UnreadParts.end(),
                                [&block](const TUnreadPart& p) { return p.Block == block.Name; })) {
            UnreadParts.push_back({block.Name, TUnreadPart::OtherVersion, block.BlockVersion, false});
        }
    }
    // The message names the parts in words; the blocks are named here.
    for (const TUnreadPart& part : UnreadParts)
        LogLine("Part of the file not read: " + part.Block + " (" +
                (part.Kind == TUnreadPart::Missing   ? std::string("missing")
                 : part.Kind == TUnreadPart::NotRead ? std::string("no model reads it")
                                                     : "of version " + std::to_string(part.Version) + ", not read") +
                (part.Essential ? ", essential" : "") + ")");
    const bool essential =
        std::any_of(UnreadParts.begin(), UnreadParts.end(), [](const TUnreadPart& p) { return p.Essential; });
    OpenedWithoutParts = !UnreadParts.empty() && !essential;

    const bool corrupt = archive->Corrupt();
    archive->Close();
    archive.reset();
    if (corrupt)
        LogLine("Damaged project file: " + FName.string());

    if (PolygonPatterns)
        PolygonPatterns->EndLoad();
    if (OnEndLoad)
        OnEndLoad(*this);
    OpenedOn = DateTimeNow();
    if (LockFiles)
        DoLockFile(fileName);
    return !corrupt && !essential;
}

void TProject::BindEvents(TKesFile& archive, bool writing)
{
    archive.OnBlockOpen = OnFileBlockOpen;
    archive.OnBlockClose = OnFileBlockClose;
    if (writing)
        archive.OnWrite = OnFileWrite;
    else
        archive.OnRead = OnFileRead;
}

void TProject::ReadBlocks(TKesFile& archive)
{
    LoadThumbnail(archive, ThumbnailCacheFileName(FName));
    if (ImageSet)
        ImageSet->Load(archive);
    if (PolygonPatterns)
        PolygonPatterns->Load(archive);
    LoadCustomColors(archive);
    LoadCustomLineWidths(archive);
    LoadColorScales(archive);
    Manager->Load(archive);
    std::vector<int32_t> listed;
    for (const auto& set : Manager->RoadSets)
        listed.push_back(set->Id);
    if (DrawingLineTypes)
        DrawingLineTypes->Load(archive);
    if (PlanDrawing)
        PlanDrawing->Load(archive);
    if (TerrainSet)
        TerrainSet->Load(archive);
    if (Horiz) {
        Horiz->Load(archive);
        // Roads without the road sets they belong to are dropped: a file
        // whose plan holds roads keeps their road sets.
        if (archive.FindEntry(TManager::Block) < 0 && !Horiz->RoadSetIds().empty())
            archive.NoteMissingBlock(TManager::Block, true);
    }
    // A road record that names no road set was given one as it was read.
    RoadSetsMadeAtOpen.clear();
    for (const auto& set : Manager->RoadSets)
        if (std::find(listed.begin(), listed.end(), set->Id) == listed.end())
            RoadSetsMadeAtOpen.push_back(set->Id);
    if (Printing)
        Printing->Load(archive);
    // The parcels work: a file without its block gives an empty work.
    if (KthmErgo)
        KthmErgo->Load(archive);

    // The section sets and profiles of the road sets the manager lists, by
    // the flags just read.
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    for (bool composite : {false, true}) {
        for (const auto& rs : Manager->RoadSets) {
            if (!(composite ? rs->CompSecExists : rs->SecExists) || !registry.SectionSet)
                continue;
            std::unique_ptr<TSectionSetModel> sec = registry.SectionSet(*this);
            if (!sec)
                continue;
            sec->SetComposite(composite);
            sec->SetRoadSetId(rs->Id);
            SecList.push_back(std::move(sec));
            SecList.back()->Load(archive);
            if (composite)
                SecList.back()->FixCompositeStructure();
        }
    }
    for (const auto& rs : Manager->RoadSets) {
        if (!rs->LseExists || !registry.Profile)
            continue;
        std::unique_ptr<TProfileModel> lse = registry.Profile(*this);
        if (!lse)
            continue;
        lse->SetRoadSetId(rs->Id);
        LseList.push_back(std::move(lse));
        LseList.back()->Load(archive);
    }
    if (Vialtro3d)
        Vialtro3d->Load(archive);
}

void TProject::LoadThumbnail(TKesFile& archive, const fs::path& cacheFileName)
{
    std::error_code ec;
    if (!cacheFileName.empty() && fs::is_regular_file(cacheFileName, ec)) {
        // A cached thumbnail is kept fresh for the cache's clean-up.
        std::string bytes;
        if (fs::file_size(cacheFileName, ec) <= static_cast<uintmax_t>(MaxThumbnailBytes) && !ec) {
            std::ifstream in(cacheFileName, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (auto image = DecodeJpeg(bytes)) {
            Thumbnail = std::move(*image);
            fs::last_write_time(cacheFileName, fs::file_time_type::clock::now(), ec);
            return;
        }
    }

    Thumbnail = TRgbImage();
    {
        TBlockStream block(archive, ThumbnailBlock);
        if (block.HasBlock()) {
            TFieldReader r(block, block.Size());
            const int32_t length = r.Count(1);
            if (length > 0 && length <= MaxThumbnailBytes) {
                std::string jpeg(static_cast<size_t>(length), '\0');
                r.Bytes(jpeg.data(), length);
                if (r.Complete())
                    if (auto image = DecodeJpeg(jpeg))
                        Thumbnail = std::move(*image);
            }
            if (Thumbnail.Empty())
                LogLine("Thumbnail not read");
        } else {
            TBlockStream old(archive, OldThumbnailBlock);
            if (auto bytes = ReadWholeBlock(old, MaxThumbnailBytes))
                if (auto image = DecodeBmp(*bytes))
                    Thumbnail = std::move(*image);
        }
    }
    if (!cacheFileName.empty() && !Thumbnail.Empty()) {
        fs::create_directories(cacheFileName.parent_path(), ec);
        if (platform::WriteFileAtomically(cacheFileName, EncodeJpeg(Thumbnail, 90)))
            LogLine("Thumbnail cache not written: " + cacheFileName.string());
    }
}

void TProject::LoadCustomColors(TKesFile& archive)
{
    CustomColors.clear();
    TRecordStream rs(archive, CustomColorsBlock);
    if (!rs.HasBlock())
        return;
    const int32_t length = StreamReadRecord(rs);
    TFieldReader r(rs, length);
    const int32_t count = length < 0 ? -1 : r.Count(8);
    std::vector<TDrawingColor> colors;
    for (int32_t i = 0; i < count && r.Complete(); ++i) {
        TDrawingColor c;
        c.Name = r.AnsiText();
        c.RGB = r.UInt32();
        colors.push_back(std::move(c));
    }
    StreamEndRecord(rs);
    if (count < 0 || !r.Complete()) {
        archive.SetCorrupt();
        return;
    }
    CustomColors = std::move(colors);
}

void TProject::SaveCustomColors(TKesFile& archive)
{
    TRecordStream rs = TRecordStream::CreateNew(archive, CustomColorsBlock);
    TFieldWriter w(rs);
    StreamBeginRecord(rs);
    w.Int32(static_cast<int32_t>(CustomColors.size()));
    for (const TDrawingColor& c : CustomColors) {
        w.AnsiText(c.Name);
        w.UInt32(c.RGB);
    }
    StreamEndRecord(rs);
    rs.Close();
}

void TProject::LoadCustomLineWidths(TKesFile& archive)
{
    CustomLineWidths.clear();
    TRecordStream rs(archive, CustomLineWidthsBlock);
    if (!rs.HasBlock())
        return;
    const int32_t length = StreamReadRecord(rs);
    TFieldReader r(rs, length);
    const int32_t count = length < 0 ? -1 : r.Count(8);
    std::vector<double> widths;
    bool valid = true;
    for (int32_t i = 0; i < count && r.Complete(); ++i) {
        const double w = r.Double();
        valid = valid && std::isfinite(w) && w >= 0;
        widths.push_back(w);
    }
    StreamEndRecord(rs);
    if (count < 0 || !r.Complete() || !valid) {
        archive.SetCorrupt();
        return;
    }
    CustomLineWidths = std::move(widths);
}

void TProject::SaveCustomLineWidths(TKesFile& archive)
{
    TRecordStream rs = TRecordStream::CreateNew(archive, CustomLineWidthsBlock);
    TFieldWriter w(rs);
    StreamBeginRecord(rs);
    w.Int32(static_cast<int32_t>(CustomLineWidths.size()));
    for (double width : CustomLineWidths)
        w.Double(width);
    StreamEndRecord(rs);
    rs.Close();
}

void TProject::LoadColorScales(TKesFile& archive)
{
    TRecordStream rs(archive, ColorScalesBlock);
    if (!rs.HasBlock())
        return;  // the defaults stay
    const int32_t length = StreamReadRecord(rs);
    TFieldReader r(rs, length);
    const int32_t count = length < 0 ? -1 : r.Count(8);
    std::vector<TColorScale> scales;
    bool valid = count >= 0;
    for (int32_t i = 0; i < count && r.Complete() && valid; ++i) {
        TColorScale scale;
        scale.Name = r.AnsiText();
        const int32_t stops = r.Count(12);
        for (int32_t k = 0; k < stops && r.Complete(); ++k) {
            TColorScaleStop stop;
            stop.Value = r.Double();
            UnpackScaleColor(r.UInt32(), stop);
            valid = valid && std::isfinite(stop.Value);
            scale.Stops.push_back(stop);
        }
        scales.push_back(std::move(scale));
    }
    StreamEndRecord(rs);
    if (!valid || !r.Complete()) {
        archive.SetCorrupt();
        return;
    }
    ColorScales = std::move(scales);
    // Names written under another code page come back with "???" or "ß".
    for (const TColorScale& s : ColorScales)
        if (s.Name.find("???") != std::string::npos || s.Name.find("ß") != std::string::npos)
            FileLocaleMismatch = true;
}

void TProject::SaveColorScales(TKesFile& archive)
{
    TRecordStream rs = TRecordStream::CreateNew(archive, ColorScalesBlock);
    StreamBeginRecord(rs);
    SaveColorScaleFields(rs);
    StreamEndRecord(rs);
    rs.Close();
}

void TProject::SaveColorScaleFields(TStream& stream) const
{
    TFieldWriter w(stream);
    w.Int32(static_cast<int32_t>(ColorScales.size()));
    for (const TColorScale& scale : ColorScales) {
        w.AnsiText(scale.Name);
        w.Int32(static_cast<int32_t>(scale.Stops.size()));
        for (const TColorScaleStop& stop : scale.Stops) {
            w.Double(stop.Value);
            w.UInt32(PackScaleColor(stop));
        }
    }
}

void TProject::LoadGrx(TKesFile& archive)
{
    TRecordStream rs(archive, GrxMainBlock);
    if (!rs.HasBlock() || SafeOpenMode) {
        // One visible plan view, with the settings of the file's that are
        // the user's.
        if (TProjectView* plan = CreateWorkspaceView(ViewTypePlan, -1, false)) {
            plan->WorkspaceVisible = true;
            plan->LoadSharedSettings(archive);
        }
        return;
    }
    const int32_t length = StreamReadRecord(rs);
    TFieldReader(rs, length).Int32();  // the version, 0
    StreamEndRecord(rs);
    // One record per saved view with its type; a type without a view class
    // leaves a gap, so that the others still find their own blocks.
    const auto& factories = ProjectModelRegistry().Views;
    std::vector<std::unique_ptr<TProjectView>> views;
    const int32_t count = StreamReadMultiRecord(rs);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t n = StreamReadRecord(rs);
        if (n < 0)
            break;
        const int32_t type = TFieldReader(rs, n).Int32();
        StreamEndRecord(rs);
        std::unique_ptr<TProjectView> view;
        auto it = factories.find(type);
        if (type != 4 && it != factories.end() && it->second)
            view = it->second(*this, -1, false);
        if (view)
            view->Workspace = true;
        views.push_back(std::move(view));
    }
    StreamEndMultiRecord(rs);
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i] && views[i]->Load(archive, "Grx" + std::to_string(i)))
            ListOfGrx.push_back(std::move(views[i]));
}

void TProject::SaveGrx(TKesFile& archive)
{
    std::vector<TProjectView*> saved;
    for (const auto& view : ListOfGrx) {
        if (!view->Workspace)
            continue;
        const int32_t type = view->ViewType();
        if (type != ViewTypePlan && type != ViewTypeSections && type != ViewTypeProfile && type != ViewType3d)
            throw EVialtroError("TProject.SaveGrx: Unknown Grx type");
        saved.push_back(view.get());
    }
    {
        TRecordStream rs = TRecordStream::CreateNew(archive, GrxMainBlock);
        TFieldWriter w(rs);
        StreamBeginRecord(rs);
        w.Int32(0);
        StreamEndRecord(rs);
        StreamBeginMultiRecord(rs);
        for (TProjectView* view : saved) {
            StreamBeginRecord(rs);
            w.Int32(view->ViewType());
            StreamEndRecord(rs);
        }
        StreamEndMultiRecord(rs);
        rs.Close();
    }
    for (size_t i = 0; i < saved.size(); ++i)
        saved[i]->Save(archive, "Grx" + std::to_string(i));
}

// ---------------------------------------------------------------------------
// Saving

void TProject::UpdateThumbnail(TProjectView* grx)
{
    if (!grx)
        return;
    if (std::optional<TRgbImage> picture = grx->ThumbnailPicture(ThumbnailWidth, ThumbnailHeight);
        picture && !picture->Empty() &&
        picture->Pixels.size() == static_cast<size_t>(picture->Width) * picture->Height * 3)
        Thumbnail = std::move(*picture);
}

void TProject::SaveThumbnail(TKesFile& archive)
{
    if (Thumbnail.Empty())
        return;
    const std::string jpeg = EncodeJpeg(Thumbnail, 100);
    TBlockStream block = TBlockStream::CreateNew(archive, ThumbnailBlock);
    TFieldWriter w(block);
    w.Int32(static_cast<int32_t>(jpeg.size()));
    w.Bytes(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    block.Close();
}

void TProject::RepairBeforeWriting()
{
    // The plan's repair drops a road without vertices (one a command is
    // still making) with its road set: it runs before anything is written,
    // so that the manager, written first, lists no road set the plan then
    // dropped. The comparison with the file writes the project as it is.
    if (Horiz && !WritingComparedBlocks)
        Horiz->FixIntegrity();
}

void TProject::WriteBlocks(TKesFile& archive, TProjectView* grx, bool views)
{
    RepairBeforeWriting();
    if (views) {
        if (MainForm)
            UpdateThumbnail(grx);
        SaveThumbnail(archive);
    }
    if (ImageSet)
        ImageSet->Save(archive);
    if (PolygonPatterns)
        PolygonPatterns->Save(archive);
    SaveCustomColors(archive);
    SaveCustomLineWidths(archive);
    SaveColorScales(archive);
    Manager->Save(archive);
    if (DrawingLineTypes)
        DrawingLineTypes->Save(archive);
    if (PlanDrawing)
        PlanDrawing->Save(archive);
    if (TerrainSet)
        TerrainSet->Save(archive);
    if (Horiz)
        Horiz->Save(archive);
    if (Vialtro3d)
        Vialtro3d->Save(archive);
    if (Printing)
        Printing->Save(archive);
    if (KthmErgo)
        KthmErgo->Save(archive);
    for (bool composite : {false, true}) {
        for (const auto& rs : Manager->RoadSets) {
            if (!(composite ? rs->CompSecExists : rs->SecExists))
                continue;
            if (TSectionSetModel* sec = SecByRoadSetId(rs->Id, composite))
                sec->Save(archive);
        }
    }
    for (const auto& rs : Manager->RoadSets)
        if (rs->LseExists)
            if (TProfileModel* lse = LseByRoadSetId(rs->Id))
                lse->Save(archive);
    // Without any view class in the program there are no views to store, and
    // a file without "GrxMain" opens with the default plan view.
    if (views && (!ProjectModelRegistry().Views.empty() || !ListOfGrx.empty()))
        SaveGrx(archive);
    Prefs->Save(archive);
}

bool TProject::SaveToFile(const fs::path& fileName, bool asCopy, TProjectView* grx)
{
    // The document's own lock is given up for its save and taken again on
    // the file written; a copy leaves it as it is.
    if (!asCopy && OpenedWithoutParts &&
        ShowMessageBoxEx(TranslateText("Το έργο άνοιξε χωρίς μέρη του αρχείου του. Να γραφτούν τα μοντέλα του "
                                       "χωρίς αυτά; Τα μπλοκ που δεν διαβάστηκαν κρατιούνται όπως ήταν."),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return false;
    const bool relock = !asCopy && LockFiles && HoldsLock();
    const fs::path lockedName = FName;
    if (relock)
        DoUnLockFile();
    std::error_code ec;
    if (!asCopy) {
        if (fs::exists(fileName, ec) && FileIsReadOnly(fileName)) {
            ShowMessageBox(
                TranslateText("Το αρχείο είναι μόνο για ανάγνωση. Για να σώσετε το αρχείο πατήστε Αποθήκευση ως."),
                TMsgKind::Warning);
            if (relock)
                DoLockFile(lockedName);
            return false;
        }
    } else {
        fs::create_directories(fileName.parent_path(), ec);
    }

    // The document's own save writes under its new name (a model may keep
    // paths beside it) and keeps the old one when nothing was written.
    const fs::path oldName = FName;
    if (!asCopy)
        FName = fileName;
    auto write = [&](const fs::path& temp) {
        std::unique_ptr<TKesFile> archive = TKesFile::Rewrite(temp);
        BindEvents(*archive, true);
        WriteBlocks(*archive, grx);
        WriteForeignBlocks(*archive, ForeignBlocks);
        archive->Close();
    };
    auto backup = [&](const fs::path& earlier) {
        return MakeNumberedBackup(fileName, MaxBackupFiles, BackupFilesWithQzwFile, earlier);
    };
    TSafeSaveResult result;
    try {
        result = SaveFileSafely(fileName, write, asCopy ? TSafeSaveBackup() : backup);
    } catch (...) {
        FName = oldName;
        if (relock)
            DoLockFile(lockedName);
        throw;
    }
    if (result.BackupFailed)
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η δημιουργία αντιγράφου."), TMsgKind::Warning);

    if (!asCopy) {
        MarkHistoriesSaved();
        ForceSave = false;
        OpenedWithoutParts = false;
        // What the file now holds, written as the comparison writes it.
        TakeFileState();
        if (LockFiles)
            DoLockFile(fileName);
    }
    SavedOn = DateTimeNow();
    return true;
}

bool TProject::SaveToFile(TProjectView* grx)
{
    if (FName.empty())
        return false;
    return SaveToFile(ChangeExtensionSafe(FName.string(), ".qzw"), false, grx);
}

std::vector<TProject::TSavedBlock> TProject::DigestsOf(const std::function<void(TKesFile&)>& Write)
{
    struct TWriting {
        TWriting() { WritingComparedBlocks = true; }
        ~TWriting() { WritingComparedBlocks = false; }
    } writing;
    std::unique_ptr<TKesFile> archive = TKesFile::CreateInMemory();
    Write(*archive);
    return DigestBlocks(*archive);
}

std::vector<TProject::TSavedBlock> TProject::SavedBlocks()
{
    return DigestsOf([this](TKesFile& archive) {
        WriteBlocks(archive, nullptr, false);
        WriteForeignBlocks(archive, ForeignBlocks);
    });
}

bool TProject::WritingForComparison() { return WritingComparedBlocks; }

bool TProject::MarkChangedSince(const std::vector<TSavedBlock>& Before)
{
    if (SavedBlocks() == Before)
        return false;
    MarkChanged();
    return true;
}

std::vector<TProject::TSavedBlock> TProject::ViewBlocks(TProjectView& View)
{
    // Under a name of its own: the blocks named as the file names the views'
    // are those the digests leave aside.
    return DigestsOf([&View](TKesFile& archive) { View.Save(archive, "View"); });
}

bool TProject::MarkViewChangedSince(TProjectView& View, const std::vector<TSavedBlock>& Before)
{
    if (ViewBlocks(View) == Before)
        return false;
    MarkChanged();
    return true;
}

void TProject::TakeFileState()
{
    const auto start = std::chrono::steady_clock::now();
    FFileState = SavedBlocks();
    FFileStateTaken = true;
    LogLine("File state taken in " + MillisecondsSince(start) + " ms, " +
            std::to_string(FFileState.size()) + " blocks");
}

std::vector<std::string> TProject::BlocksChangedSinceFile()
{
    if (!FFileStateTaken)
        return {};
    const auto start = std::chrono::steady_clock::now();
    const std::vector<TSavedBlock> now = SavedBlocks();
    std::vector<std::string> changed;
    const auto named = [](const TSavedBlock& b) { return b.Name + " " + std::to_string(b.Index); };
    // The blocks by name and part, so that a project of thousands of
    // blocks is compared in as many steps, not in their square: only a
    // block of the same name and part can be the same block.
    using TKey = std::pair<std::string_view, int32_t>;
    const auto byName = [](const std::vector<TSavedBlock>& blocks) {
        std::map<TKey, std::vector<const TSavedBlock*>> map;
        for (const TSavedBlock& b : blocks)
            map[{b.Name, b.Index}].push_back(&b);
        return map;
    };
    const auto file = byName(FFileState), held = byName(now);
    for (const TSavedBlock& b : now) {
        const auto same = file.find({b.Name, b.Index});
        if (same == file.end() ||
            std::none_of(same->second.begin(), same->second.end(), [&](const TSavedBlock* f) { return *f == b; }))
            changed.push_back(named(b));
    }
    for (const TSavedBlock& b : FFileState)
        if (!held.contains({b.Name, b.Index}))
            changed.push_back(named(b) + " (gone)");
    LogLine("Compared with the file in " + MillisecondsSince(start) + " ms: " +
            std::to_string(changed.size()) + " blocks changed");
    return changed;
}

// ---------------------------------------------------------------------------
// Partial documents, imports and the lock

bool TProject::LoadDemonstrationFile(const fs::path& fileName, TProjectFileSectionSet sections,
                                     TKesFile::TKesFileBlockEvent onBlockOpen)
{
    std::unique_ptr<TKesFile> archive;
    try {
        archive = TKesFile::CreateRead(fileName);
    } catch (const EOldQZWOpenError&) {
        return false;
    }
    if (!archive)
        return false;
    archive->OnBlockOpen = std::move(onBlockOpen);
    const bool road = sections.Road;
    const bool scene = sections.Editor3D || sections.Rendering3D;
    if (sections.Drawing && PlanDrawing)
        PlanDrawing->Load(*archive);
    if (TerrainSet)
        TerrainSet->Load(*archive);
    if (road) {
        Manager->Load(*archive);
        if (Horiz)
            Horiz->Load(*archive);
    }
    if (scene && Vialtro3d)
        Vialtro3d->Load(*archive);
    Prefs->Load(*archive);
    const bool corrupt = archive->Corrupt();
    archive->Close();
    return !corrupt;
}

void TProject::SaveDemonstrationFile(const fs::path& fileName, TProjectFileSectionSet sections)
{
    auto write = [&](const fs::path& temp) {
        std::unique_ptr<TKesFile> archive = TKesFile::Rewrite(temp);
        if (sections.Road) {
            RepairBeforeWriting();
            Manager->Save(*archive);
            if (Horiz)
                Horiz->Save(*archive);
        }
        if (TerrainSet)
            TerrainSet->Save(*archive);
        if ((sections.Editor3D || sections.Rendering3D) && Vialtro3d)
            Vialtro3d->Save(*archive);
        archive->Close();
    };
    SaveFileSafely(fileName, write, nullptr);
}

void TProject::SaveTemplate(const fs::path& fileName)
{
    auto write = [&](const fs::path& temp) {
        std::unique_ptr<TKesFile> archive = TKesFile::Rewrite(temp);
        TRecordStream rs = TRecordStream::CreateNew(*archive, SymbolComponentsBlock);
        const int32_t count = PlanDrawing ? PlanDrawing->SymbolComponentCount() : 0;
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(count);
        StreamEndRecord(rs);
        for (int32_t i = 0; i < count; ++i)
            PlanDrawing->SaveSymbolComponent(i, rs);
        rs.Close();
        archive->Close();
    };
    SaveFileSafely(fileName, write, nullptr);
}

bool TProject::LoadTemplate(const fs::path& fileName)
{
    std::error_code ec;
    const fs::path path = fs::absolute(fileName, ec).lexically_normal();
    std::unique_ptr<TKesFile> archive;
    try {
        archive = TKesFile::CreateRead(path);
    } catch (const EOldQZWOpenError& e) {
        LogLine(std::string("Not a template file: ") + e.what());
        return false;
    }
    if (!archive || archive->Corrupt())
        return false;
    bool whole = true;
    {
        TRecordStream rs(*archive, SymbolComponentsBlock);
        if (rs.HasBlock() && PlanDrawing) {
            const int32_t length = StreamReadRecord(rs);
            TFieldReader r(rs, length);
            const int32_t count = length < 0 ? -1 : r.Int32();
            StreamEndRecord(rs);
            whole = r.Complete() && count >= 0;
            // The stored number cannot promise more components than the
            // block holds: the first one that does not come whole ends it.
            for (int32_t i = 0; whole && i < count; ++i)
                whole = PlanDrawing->LoadNewSymbolComponent(rs);
        }
    }
    whole = whole && !archive->Corrupt();
    archive->Close();
    if (!whole)
        LogLine("Damaged template file: " + path.string());
    return whole;
}

TProjectHooks& ProjectHooks()
{
    static TProjectHooks hooks;
    return hooks;
}

bool TProject::ImportRoad(const fs::path& fileName)
{
    // Opened read-only; a file that is not a container raises here.
    std::unique_ptr<TKesFile> archive = TKesFile::CreateRead(fileName);
    TProject source;
    source.FName = fs::absolute(fileName).lexically_normal();
    source.Manager->Load(*archive);
    if (source.Horiz)
        source.Horiz->Load(*archive);
    archive->Close();
    archive.reset();
    if (!source.Horiz || source.Manager->HorRoadCount() == 0 || !Horiz) {
        ShowMessageBox(TranslateText("Δεν βρέθηκαν δρόμοι στο έργο."), TMsgKind::Warning);
        return false;
    }
    const auto& choose = ProjectHooks().ChooseImportedRoad;
    const int32_t chosenId = choose ? choose(source) : -1;
    const TCloneable* chosen = chosenId >= 0 ? source.Horiz->RoadByRoadSetId(chosenId) : nullptr;
    const TRoadSet* chosenSet = chosen ? source.Manager->RoadSetById(chosenId) : nullptr;
    if (!chosenSet)
        return false;
    if (OrizUndo)
        OrizUndo->NewBlock(TranslateText("Εισαγωγή Δρόμου από Έργο"));
    TCloneable* road = Horiz->AddCopyOfRoad(*chosen);
    int32_t newId = -1;
    for (int32_t id : Horiz->RoadSetIds())
        if (Horiz->RoadByRoadSetId(id) == road)
            newId = id;
    if (TRoadSet* target = road ? Manager->RoadSetById(newId) : nullptr) {
        chosenSet->CloneObject(*target);
        // The diagrams copied name the other project's set: they are this
        // set's now (an open gave them this id, so that Save and Open
        // differed).
        if (target->Diagrammata)
            target->Diagrammata->SetRoadSetId(newId);
    }
    if (OrizUndo)
        OrizUndo->BlockDone();
    if (!road)
        return false;
    Change();
    return true;
}

bool TProject::ValidForImportFromOldFileSys(const fs::path& fileName, std::unique_ptr<TKesFile>& archive)
{
    archive.reset();
    std::error_code ec;
    FName = fs::absolute(fileName, ec).lexically_normal();
    try {
        archive = TKesFile::CreateRead(fileName);
    } catch (const EOldQZWOpenError&) {
        // No container there: archive stays empty.
    }
    return archive != nullptr;
}

void TProject::DoLockFile(const fs::path& fileName)
{
    DoUnLockFile();
    // Held against every other open: a write lock where the file may be
    // written, else a read lock that still keeps writers out. Failures are
    // not reported.
    int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    short type = F_WRLCK;
    if (fd < 0) {
        fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
        type = F_RDLCK;
    }
    if (fd < 0)
        return;
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return;
    }
    LockHandle = fd;
    LockedName = fileName;
}

void TProject::DoUnLockFile()
{
    if (LockHandle < 0)
        return;
    struct flock lock {};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    const int rc = ::fcntl(LockHandle, F_OFD_SETLK, &lock);
    const int error = errno;
    ::close(LockHandle);
    LockHandle = -1;
    if (rc != 0)
        throw EVialtroError(
            TranslateTextFmt("Δεν είναι δυνατό το ξεκλείδωμα του αρχείου του έργου \"%s\".", {LockedName.string()}) +
            " " + FileErrorReason(error) + ".");
}

}  // namespace vialtro
