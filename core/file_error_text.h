#pragma once
// What the user is told when a file or folder could not be read or written:
// the step that failed, the name the user chose and the system's reason, all
// in the interface's language. The reason comes from the program's own table
// by the error code (the system's own texts are in the machine's language,
// which need not be the interface's); a code outside the table is named by
// its number.
#include <filesystem>
#include <string>
#include <system_error>

namespace vialtro {

// The reason of an errno value, without a final full stop.
std::string FileErrorReason(int errorNumber);
// The same for an error code of the system's or the generic category; any
// other category's code is named by its number.
std::string FileErrorReason(const std::error_code& error);

// The step of a file operation that failed.
enum class TFileStep { CreateFile, WriteFile, OpenFile, ReadFile, CreateFolder, ReadFolder };

// "Cannot create the file "<path>". <reason>." in the interface's language;
// without a code (0) the text ends at the name.
std::string FileErrorText(TFileStep step, const std::string& path, int errorNumber);
std::string FileErrorText(TFileStep step, const std::string& path, const std::error_code& error);

// The errno value that creating or overwriting the file meets, 0 when it can
// be written; for a writer that does not say why it failed (Qt's printer).
// What is there stays as it was: an existing file is opened without being
// emptied, a file made for the test is removed.
int FileCreationError(const std::filesystem::path& file);
// FileErrorText of the file's creation with FileCreationError's reason (an
// input/output error when the file could be made after all).
std::string FileCreationErrorText(const std::filesystem::path& file);

}  // namespace vialtro
