#pragma once
// Numbered backups of project files, and the names of the autosave copy and
// of the last-opened copy.
//
// Before a project is saved over an existing file, the file's present bytes
// become the newest of a short series of numbered backups: the project's file
// name without folder and extension, the suffix ("Backup Suffix", default
// ".Backup."), the number in at least three digits (001 the newest) and the
// project file's extension -- "Road A.Backup.001.qzw". The series lies in
// the documents folder's "Projects/Backup/", or next to the project file with
// "Backup Files With Qzw File". Each backup keeps its own number plus one.
//
// The project file itself stays where it is: the newest backup is a second
// name of the same file (a hard link), or a copy where the folders are on
// different file systems, so that the project file exists at every moment of
// a save.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

struct TQZWBackupFileRec {
    std::string Name;            // the file name without its extension
    std::filesystem::path Path;  // the backup folder
    int Rank = 0;                // the backup number
};

// The backup folder of a project file.
std::filesystem::path BackupFolder(const std::filesystem::path& fileName, bool withFile);

// The backups of one project in a folder (files matching "*" + ext whose
// name is baseName + suffix + three digits), sorted by number, lowest first.
void ListBackupFiles(const std::filesystem::path& folder, std::string_view baseName, std::string_view ext,
                     std::vector<std::unique_ptr<TQZWBackupFileRec>>& list);

// Makes the present bytes of fileName (or of source, another name of its
// earlier bytes, when given) the backup 001, after the highest backup was
// deleted (when there were maxCount or more; a maxCount of 0 still makes
// 001) and the others moved one number up, highest first. False when a step
// failed; the backups are then as they were (the steps done are undone),
// and fileName untouched.
bool MakeNumberedBackup(const std::filesystem::path& fileName, int maxCount, bool withFile,
                        const std::filesystem::path& source = {});

// The autosave copy of a project: in the documents folder's
// "Projects/Backup/", the project's file name with its extension (or
// "NoName") followed by " AutoSave.qzw".
std::filesystem::path AutoSaveFileName(const std::filesystem::path& projectFileName);
// The copy of the last opened file: "Projects/Backup/LastOpened Backup.qzw".
std::filesystem::path LastOpenedFileName();
// Copies a file over the last-opened copy (written safely); false when the
// copy could not be made.
bool CopyToLastOpened(const std::filesystem::path& fileName);

}  // namespace vialtro
