/*
 * Writes the library files, the works catalogue and the typical sections, through one shared
 * routine. Each caller supplies only the function that fills the container; SaveLibraryContainer
 * builds it under a temporary name, flushes it, and swaps it in by renames. A failure is returned
 * as text, with an empty string meaning success.
 */
#include "sections/catalogue/typ_ergasies_file.h"

#include "core/file_error_text.h"
#include "core/folders.h"
#include "core/program_settings.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

fs::path TypErgasiesFile() { return LibraryFolder / DefaultTasksFile; }

namespace {
// The bytes of the file on the disk.
bool SyncFile(const fs::path& p)
{
    // A descriptor open for reading is enough: fsync flushes the file's data whichever descriptor
    // wrote it.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes the folder entries that the renames changed. The result is ignored because the new file
// is already in place; a bare file name has an empty parent, which stands for the current folder.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

std::string SaveTypErgasies(TErgasies& Catalogue, const fs::path& FileName)
{
    return SaveLibraryContainer(FileName, [&](TKesFile& container) { Catalogue.Save(container, ""); });
}

std::string SaveTypikesLibrary(const TSecProjectModel& Set, const fs::path& FileName)
{
    return SaveLibraryContainer(FileName, [&](TKesFile& container) {
        {
            TRecordStream s = TRecordStream::CreateNew(container, "_Typikh");
            TFieldWriter w(s);
            StreamBeginRecord(s);
            w.Int32(Set.Typikes.Count());
            for (int32_t i = 0; i < Set.Typikes.Count(); ++i) {
                const TTypikh* typ = Set.TypikhAt(i);
                w.AnsiText(typ->Name());
                w.Int32(typ->id);
            }
            StreamEndRecord(s);
            s.Close();
        }
        for (int32_t i = 0; i < Set.Typikes.Count(); ++i) {
            const TTypikh* typ = Set.TypikhAt(i);
            // The block is named by id, not by position, so the ids in the index lead to the
            // blocks: id 7 is stored as "_Typikh7".
            typ->Save(container, "_Typikh" + std::to_string(typ->id));
        }
    });
}

std::string SaveLibraryContainer(const fs::path& FileName, const std::function<void(TKesFile&)>& Write)
{
    fs::path temp = FileName;
    temp += ".tmp";
    fs::path old = FileName;
    old += ".old";
    std::error_code ec;
    try {
        auto container = TKesFile::Rewrite(temp);
        Write(*container);
        // Closed inside the try, so that an exception while closing also counts as a failed write,
        // and before SyncFile flushes the finished file.
        container->Close();
    } catch (const std::exception& e) {
        fs::remove(temp, ec);
        return e.what();
    }
    if (!SyncFile(temp)) {
        fs::remove(temp, ec);
        return FileErrorText(TFileStep::WriteFile, FileName.string(), EIO);
    }
    if (fs::exists(FileName, ec)) {
        fs::remove(old, ec);
        fs::rename(FileName, old, ec);
        // Only the rename decides; its result overwrites that of the remove above.
        if (ec) {
            const std::string why = FileErrorText(TFileStep::WriteFile, FileName.string(), ec);
            fs::remove(temp, ec);
            return why;
        }
    }
    // Between the two renames no file bears FileName, which is why a failure here has to bring the
    // earlier one back.
    fs::rename(temp, FileName, ec);
    if (ec) {
        const std::string why = FileErrorText(TFileStep::WriteFile, FileName.string(), ec);
        // The earlier file back under its name.
        std::error_code back;
        if (fs::exists(old, back))
            fs::rename(old, FileName, back);
        fs::remove(temp, back);
        return why;
    }
    SyncFolder(FileName.parent_path());
    return {};
}

}  // namespace vialtro
