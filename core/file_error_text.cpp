#include "core/file_error_text.h"

#include "core/translate.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace {

// The codes a file's creation, writing or reading meets, each with the
// program's text of its reason.
struct TReason {
    int Code;
    const char* Text;
};
constexpr TReason Reasons[] = {
    {EACCES, "Δεν επιτρέπεται η πρόσβαση"},
    {EPERM, "Η λειτουργία δεν επιτρέπεται"},
    {ENOSPC, "Δεν υπάρχει ελεύθερος χώρος στον δίσκο"},
    {EDQUOT, "Εξαντλήθηκε ο χώρος που σας αναλογεί στον δίσκο"},
    {EISDIR, "Υπάρχει φάκελος με αυτό το όνομα"},
    {ENOTEMPTY, "Ο φάκελος δεν είναι άδειος"},
    {EROFS, "Ο δίσκος είναι μόνο για ανάγνωση"},
    {ENOENT, "Ο φάκελος ή το αρχείο δεν υπάρχει"},
    {ENOTDIR, "Μέρος της διαδρομής δεν είναι φάκελος"},
    {ENAMETOOLONG, "Το όνομα είναι πολύ μεγάλο"},
    {EEXIST, "Το αρχείο υπάρχει ήδη"},
    {EIO, "Σφάλμα ανάγνωσης ή εγγραφής του δίσκου"},
    {EBUSY, "Το αρχείο χρησιμοποιείται"},
    {ETXTBSY, "Το αρχείο χρησιμοποιείται"},
    {EAGAIN, "Το αρχείο χρησιμοποιείται"},
    {EMFILE, "Υπάρχουν πάρα πολλά ανοιχτά αρχεία"},
    {ENFILE, "Υπάρχουν πάρα πολλά ανοιχτά αρχεία"},
    {EFBIG, "Το αρχείο είναι πολύ μεγάλο"},
    {EINVAL, "Μη έγκυρο όνομα ή όρισμα"},
    {ELOOP, "Πάρα πολλοί συμβολικοί σύνδεσμοι στη διαδρομή"},
    {EXDEV, "Η μετακίνηση ανάμεσα σε δίσκους δεν είναι δυνατή"},
    {ENOLCK, "Δεν υπάρχουν διαθέσιμα κλειδώματα αρχείων"},
    {EBADF, "Το αρχείο δεν είναι πια ανοιχτό"},
};

std::string StepText(TFileStep step, const std::string& path)
{
    switch (step) {
    case TFileStep::CreateFile: return TranslateTextFmt("Δεν είναι δυνατή η δημιουργία του αρχείου \"%s\".", {path});
    case TFileStep::WriteFile: return TranslateTextFmt("Δεν είναι δυνατή η εγγραφή του αρχείου \"%s\".", {path});
    case TFileStep::OpenFile: return TranslateTextFmt("Δεν είναι δυνατό το άνοιγμα του αρχείου \"%s\".", {path});
    case TFileStep::ReadFile: return TranslateTextFmt("Δεν είναι δυνατή η ανάγνωση του αρχείου \"%s\".", {path});
    case TFileStep::CreateFolder:
        return TranslateTextFmt("Δεν είναι δυνατή η δημιουργία του φακέλου \"%s\".", {path});
    case TFileStep::ReadFolder: return TranslateTextFmt("Δεν είναι δυνατή η ανάγνωση του φακέλου \"%s\".", {path});
    }
    return path;
}

}  // namespace

std::string FileErrorReason(int errorNumber)
{
    for (const TReason& r : Reasons)
        if (r.Code == errorNumber)
            return TranslateText(r.Text);
    return TranslateTextFmt("Σφάλμα συστήματος %d", {errorNumber});
}

std::string FileErrorReason(const std::error_code& error)
{
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return FileErrorReason(error.value());
    return TranslateTextFmt("Σφάλμα συστήματος %d", {error.value()});
}

std::string FileErrorText(TFileStep step, const std::string& path, int errorNumber)
{
    std::string text = StepText(step, path);
    if (errorNumber != 0)
        text += " " + FileErrorReason(errorNumber) + ".";
    return text;
}

std::string FileErrorText(TFileStep step, const std::string& path, const std::error_code& error)
{
    std::string text = StepText(step, path);
    if (error)
        text += " " + FileErrorReason(error) + ".";
    return text;
}

int FileCreationError(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(file.c_str());
    return 0;
}

std::string FileCreationErrorText(const std::filesystem::path& file)
{
    const int error = FileCreationError(file);
    return FileErrorText(TFileStep::CreateFile, file.string(), error != 0 ? error : EIO);
}

}  // namespace vialtro
