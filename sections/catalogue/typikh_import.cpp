/*
 * Lists and copies typical sections out of other files. ReadTypikhIndex serves library files and
 * ListProjectTypikes project files; the block names that either leads to go to ImportTypikes,
 * which fills the target sets and a report that ImportReportText turns into a message. Blocks that
 * cannot be read are passed over rather than ending the import.
 */
#include "sections/catalogue/typikh_import.h"

#include "core/codepage.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "road/record_reader.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

namespace vialtro {

std::vector<TTypIndexEntry> ReadTypikhIndex(TKesFile& AF)
{
    std::vector<TTypIndexEntry> out;
    if (AF.FindEntry("_Typikh") < 0)
        return out;
    TRecordStream s(AF, "_Typikh");
    ReadRecordFields(s, [&](TRecordReader& r) {
        int32_t count = 0;
        r.Int32(count);
        // A record that claims five entries but has bytes for two ends the loop early and yields
        // two.
        for (int32_t i = 0; i < count && r.Complete(); ++i) {
            TTypIndexEntry e;
            r.Text(e.Name);
            r.Int32(e.id);
            // Checked again after the fields, so an entry cut off halfway is not added.
            if (r.Complete())
                out.push_back(std::move(e));
        }
    });
    return out;
}

namespace {
// Folds case byte by byte with tolower, which suits the plain Latin prefixes it is given.
bool StartsWithNoCase(const std::string& s, const std::string& prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
}  // namespace

bool ListProjectTypikes(const std::filesystem::path& FileName, std::vector<MyRec>& Roads)
{
    Roads.clear();
    TProject other;
    std::unique_ptr<TKesFile> archive;
    try {
        if (!other.ValidForImportFromOldFileSys(FileName, archive) || !archive)
            return false;
        other.Manager->Load(*archive);
    } catch (const std::exception&) {
        return false;
    }
    for (const auto& rs : other.Manager->RoadSets) {
        const std::string id = std::to_string(rs->Id);
        // Called once for the plain sections and once for the composite ones, so a road with both
        // appears as two entries.
        const auto entry = [&](bool composite) {
            MyRec r;
            r.RoadName = composite ? TranslateTextFmt("Σύνθετος %s", {rs->Name}) : rs->Name;
            r.id = rs->Id;
            r.Composite = composite;
            // Road 1 gives "Sec1_v0_Typikh"; the "_v0" after the id keeps the blocks of road 12
            // out, and matching from the start keeps "ComSec1" out.
            const std::string prefix = (composite ? "ComSec" : "Sec") + id + "_v0_Typikh";
            for (int32_t i = 0; i < archive->FileCount(); ++i) {
                const std::string block = AnsiToUtf8(archive->FileName(i));
                if (!StartsWithNoCase(block, prefix))
                    continue;
                TypRec t;
                t.FName = block;
                try {
                    TTypikh typ;
                    // A name that cannot be read is left empty, and the block stays in the list.
                    if (!typ.LoadName(*archive, block, t.TName))
                        t.TName.clear();
                } catch (const std::exception&) {
                    t.TName.clear();
                }
                r.Typikes.push_back(std::move(t));
            }
            Roads.push_back(std::move(r));
        };
        if (rs->SecExists)
            entry(false);
        if (rs->CompSecExists)
            entry(true);
    }
    return true;
}

void ImportTypikes(TKesFile& AF, const std::vector<std::string>& Blocks, const std::vector<TSecProjectModel*>& Targets,
                   TTypImportReport& Report)
{
    for (const std::string& block : Blocks) {
        std::string name;
        bool repaired = false;
        for (TSecProjectModel* set : Targets) {
            // Loaded anew for each target because the set takes ownership of the object. Two
            // blocks read into three sets make six copies but only two names in the report.
            auto typ = std::make_unique<TTypikh>(set);
            try {
                if (!typ->Load(AF, block))
                    continue;
            } catch (const std::exception&) {
                // A failed load skips this target only; the next one still tries the same block.
                continue;
            }
            name = typ->Name();
            // The list gives the id.
            typ->id = -1;
            // The pointer is given away here, so the section is reached through the returned
            // reference from now on.
            TTypikh& added = set->AddTypikh(std::move(typ));
            if (set->Ergasies && added.CheckAndFixErgasies(*set->Ergasies))
                repaired = true;
            ++Report.Copies;
        }
        // Still empty when no target could load the block, which then goes unreported.
        if (name.empty())
            continue;
        Report.Imported += name + "\r";
        if (repaired)
            Report.Repaired += name + "\r";
    }
    for (TSecProjectModel* set : Targets)
        set->Typikes.FixIdAfterLoad();
}

std::string ImportReportText(const TTypImportReport& Report)
{
    // One repaired section is enough to choose this message, which names the repaired ones only.
    if (!Report.Repaired.empty())
        return TranslateTextFmt("Οι Τυπικές Διατομές: #13 %s χρησιμοποιούσαν εργασίες που δεν υπάρχουν στο αρχείο #13 "
                                "και έγινε αυτόματη διόρθωσή τους.",
                                {Report.Repaired});
    return TranslateTextFmt("Έγινε εισαγωγή των Τυπικών Διατομών: #13 %s", {Report.Imported});
}

}  // namespace vialtro
