/*
 * Replaces a set's works catalogue and typical sections from archive files, and adds a section
 * line to its drawing library. Both ways of getting works, from a works file or from a road picked
 * in a project file, end in ReadErgasies, which refills the catalogue and then refits the typical
 * sections. LoadDefaults takes the works first, because typical sections read afterwards are
 * fitted to the catalogue the set holds at that moment. Standard exceptions raised while an
 * archive is read are caught in the loaders, so a caller learns of them only from the result.
 */
#include "sections/works/set_defaults.h"

#include "core/case_fold.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/record_stream.h"
#include "road/record_reader.h"
#include "sections/project/sec_project_model.h"
#include "sections/curve.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works/road_pick.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// The error_code form answers false for a path that is missing or cannot be queried, where the
// plain form would throw; a folder is false too.
bool IsFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The road as the messages name it: its description, else its road set's
// name (a road without a description was named "").
std::string RoadName(const TSecProjectModel& set) { return set.SetRoadDescription(); }

// The given extension must be in lower case with its dot. Only A to Z are folded, so ".QZW"
// matches ".qzw".
bool ExtensionIs(const std::filesystem::path& p, const char* ext)
{
    std::string e = p.extension().string();
    for (char& c : e)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return e == ext;
}

// The catalogue of the block descriptor + "_TypErgasies" in place of the
// set's, every typical section fitted to it; false, nothing changed, when
// the block is missing or damaged.
bool ReadErgasies(TSecProjectModel& set, TKesFile& archive, const std::string& descriptor)
{
    if (!set.Ergasies || archive.FindEntry(ErgasiesBlockName(descriptor)) < 0)
        return false;
    // A trial read first: a damaged block leaves the set's catalogue as it
    // was.
    TErgasies trial;
    trial.Load(archive, descriptor);
    if (archive.Corrupt())
        return false;
    // The catalogue object stays where it is and only its lists are emptied and refilled, so a
    // pointer to the set's catalogue remains good across the change.
    TErgasies& e = *set.Ergasies;
    e.CalcOrderOld.Clear();
    e.CalcOrder.clear();
    e.Families.Clear();
    e.Ergasies.Clear();
    e.Sthles.Clear();
    e.Load(archive, descriptor);
    // The missing defaults go in before the typical sections are fitted below, so that the fitting
    // sees the completed catalogue.
    e.Defaults();
    for (int32_t i = 0; i < set.TypikhCount(); ++i)
        set.TypikhAt(i)->CheckAndFixErgasies(e);
    return true;
}

// One warning serves several failures: no catalogue block, a damaged one, or a works file that
// could not be opened.
void TellOutcome(const TSecProjectModel& set, bool read, const std::string& file)
{
    if (read)
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Η ανάκτηση των Τυπ. Εργασιών έγινε με επιτυχία.", {RoadName(set)}),
                       TMsgKind::Information);
    else
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Το αρχείο %s δεν περιέχει Τυπ. Εργασίες. Δεν έγινε ανάκτηση.",
                                        {RoadName(set), file}),
                       TMsgKind::Warning);
}

// A road of another project file chosen by the user, its catalogue read.
bool LoadFromProject(TSecProjectModel& set, const std::filesystem::path& FileName, bool Silent)
{
    const std::string file = FileName.filename().string();
    TProject other;
    std::unique_ptr<TKesFile> archive;
    if (!other.ValidForImportFromOldFileSys(FileName, archive) || !archive)
        return false;
    // Loading the manager gives the road sets to choose from; the catalogue itself is read later,
    // straight from the archive, by block name.
    other.Manager->Load(*archive);
    TRoadPickRequest request;
    request.Title = TranslateText("Ανάκτηση Τυπ.Εργασιών");
    request.Text = TranslateText("Οι υπάρχουσες Τυπ. Εργασίες θα διαγραφούν.") + "\n" +
                   TranslateTextFmt("Αρχείο εισόδου : %s", {file});
    request.Label = TranslateText("Δρόμος από όπου θα γίνει ενημέρωση");
    // Runs parallel to request.Choices: each choice pushed has its block pushed with it, so the
    // picked index selects the block. A road set with Id 3 and both kinds of sections gives two
    // entries, "Sec3_v0" and "ComSec3_v0".
    std::vector<std::string> blocks;
    for (const auto& rs : other.Manager->RoadSets) {
        const std::string id = std::to_string(rs->Id);
        if (rs->SecExists) {
            request.Choices.push_back(rs->Name);
            blocks.push_back("Sec" + id + "_v0");
        }
        if (rs->CompSecExists) {
            request.Choices.push_back(TranslateTextFmt("Σύνθετος %s", {rs->Name}));
            blocks.push_back("ComSec" + id + "_v0");
        }
    }
    // The user is asked even when Silent, which here governs only the outcome message. A negative
    // answer ends the import before the set is touched.
    const int pick = PickRoad(request);
    if (pick < 0)
        return false;
    const bool read = ReadErgasies(set, *archive, blocks[static_cast<size_t>(pick)]);
    if (!Silent)
        TellOutcome(set, read, file);
    return read;
}

}  // namespace

bool LoadDefErgasies(TSecProjectModel& set, const std::filesystem::path& FileName, bool Silent)
{
    if (!IsFile(FileName))
        return false;
    try {
        // The project route leaves here because its road pick already carries the warning that the
        // existing works will be deleted; the question below is for works files only.
        if (ExtensionIs(FileName, ".qzw"))
            return LoadFromProject(set, FileName, Silent);
    } catch (const std::exception&) {
        return false;
    }
    const std::string file = FileName.filename().string();
    // Asked before the archive is opened. Any answer other than Yes counts as a refusal and leaves
    // the set unchanged.
    if (!Silent) {
        const std::string ask = TranslateTextFmt("Δρόμος \"%s\": Οι υπάρχουσες Τυπ. Εργασίες θα διαγραφούν.", {RoadName(set)}) +
                                "\n" + TranslateTextFmt("Να γίνει η ανάκτηση από το αρχείο %s;", {file});
        if (ShowMessageBoxEx(ask, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return false;
    }
    bool read = false;
    try {
        auto archive = TKesFile::CreateRead(FileName);
        read = archive && ReadErgasies(set, *archive, "");
    } catch (const std::exception&) {
        read = false;
    }
    if (!Silent)
        TellOutcome(set, read, file);
    return read;
}

// Works in two passes: the ids are collected from the list record, then each block is loaded into
// a temporary list. The set's own sections are cleared only once at least one block has loaded.
int32_t LoadDefaultTypikes(TSecProjectModel& set, const std::filesystem::path& typicals)
{
    int32_t taken = 0;
    if (IsFile(typicals)) {
        try {
            auto archive = TKesFile::CreateRead(typicals);
            if (archive && archive->FindEntry("_Typikh") >= 0) {
                std::vector<int32_t> ids;
                // The set detects repeats while the vector keeps the file's order: ids 4, 7, 4
                // give 4, 7.
                std::set<int32_t> listed;
                {
                    // The inner braces close the stream on the list record before the same archive
                    // is read for the blocks it names.
                    TRecordStream s(*archive, "_Typikh");
                    ReadRecordFields(s, [&](TRecordReader& r) {
                        int32_t count = 0;
                        r.Int32(count);
                        // Complete() ends the loop when the record runs short, so a count larger
                        // than the data adds no ids that were not read.
                        for (int32_t i = 0; i < count && r.Complete(); ++i) {
                            std::string name;
                            int32_t id = -1;
                            r.Text(name);
                            r.Int32(id);
                            // Each listed id once.
                            if (r.Complete() && listed.insert(id).second)
                                ids.push_back(id);
                        }
                    });
                }
                std::vector<std::unique_ptr<TTypikh>> loaded;
                int32_t highest = 0;
                for (int32_t id : ids) {
                    auto typ = std::make_unique<TTypikh>(&set);
                    // A block that does not load is dropped alone; the remaining ids are still
                    // tried.
                    if (!typ->Load(*archive, "_Typikh" + std::to_string(id)))
                        continue;
                    if (set.Ergasies)
                        typ->CheckAndFixErgasies(*set.Ergasies);
                    // Uses the id the loaded section holds, not the one in the list, since the
                    // next free id below must lie above the ids in use.
                    highest = std::max(highest, typ->id);
                    loaded.push_back(std::move(typ));
                }
                // A file that gives no typical section leaves the set's own.
                TTypikh* last = nullptr;
                if (!loaded.empty()) {
                    // The link is by id, so it is dropped before the sections it may refer to are
                    // cleared; otherwise it would name one that is gone.
                    if (set.TypDiatomh)
                        set.TypDiatomh->TypikhId = -1;
                    set.Typikes.Clear();
                    // The set takes ownership and typ is empty after the move, so the section to
                    // link must come from the returned reference.
                    for (auto& typ : loaded)
                        last = &set.AddTypikh(std::move(typ));
                    taken = static_cast<int32_t>(loaded.size());
                }
                // Keeps the next id above the loaded ones and never lowers it: a highest id of 9
                // raises an idMax of 6 to 10 but leaves 15 alone. The test avoids a signed
                // overflow in highest + 1.
                if (highest < std::numeric_limits<int32_t>::max())
                    set.Typikes.idMax = std::max(set.Typikes.idMax, highest + 1);
                if (last && set.TypDiatomh)
                    set.AssignTypikh(*set.TypDiatomh, last, true);
            }
        } catch (const std::exception&) {
            // A file that cannot be opened or read leaves the set's typical
            // sections as they were.
        }
    }
    return taken;
}

// InputText edits name in place, so after a clash the user is shown the name just typed, not the
// line's original one.
bool AddLibGfx(TSecProjectModel& set, const TCurve& Curve)
{
    std::string name = Curve.GetName();
    const std::string prompt =
        TranslateTextFmt("Γραμμή : %s", {Curve.GetName()}) + "\n" + TranslateText("Όνομα σχεδίου :");
    while (InputText(TranslateText("Προσθήκη σχεδίου"), prompt, name)) {
        if (set.LibGfx.CurveByName(name)) {
            ShowMessageBox(TranslateText("Υπάρχει σχέδιο με αυτό το όνομα."), TMsgKind::Warning);
            continue;
        }
        // Reached only with a name not yet in the library. A null from AddCurve gives false at
        // once, without asking again.
        return set.LibGfx.AddCurve(Curve, name) != nullptr;
    }
    return false;
}

// A false from the works load also covers a damaged file, so the built-in works are completed in
// that case too.
void LoadDefaults(TSecProjectModel& set)
{
    // Without the library's works the set keeps the built-in ones,
    // completed as a load completes them (the families' calculation order
    // numbered), so that the set read back saves as it was saved.
    if (!LoadDefErgasies(set, LibraryFolder / DefaultTasksFile, true) && set.Ergasies)
        set.Ergasies->InitAfterLoad();
    LoadDefaultTypikes(set, LibraryFolder / DefaultTypicalsFile);
    set.LoadDefaultLibraries();
}

}  // namespace vialtro
