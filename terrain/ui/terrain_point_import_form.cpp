/*
 * Runs the import as one sequence: choose a file, let the user map its columns, hand the lines one
 * by one to a TTerrainPointImporter, then show what was skipped and pass back the extents. The
 * column dialog is also the line reader, so it stays alive after it closes, and its ImportBegin,
 * ImportLine and ImportEnd calls must keep that order. The functions in Calls replace the dialogs
 * or receive the summary when they are set.
 */
#include "terrain/ui/terrain_point_import_form.h"

#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point_import.h"
#include "terrain/ui/terrain_simplify_form2.h"
#include "terrain/ui/view_progress.h"
#include "ui/controls/import_ascii_form.h"

#include <QCheckBox>

#include <exception>
#include <filesystem>

namespace vialtro {

namespace {

// How many lines go by between two looks at the progress.
constexpr int32_t ProgressLines = 4096;

}  // namespace

bool ImportTerrainPointsFromASCII(QWidget* Parent, TTerrain& Terrain, TTerrainLayer& Layer, double& MinX,
                                  double& MaxX, double& MinY, double& MaxY, const TTerrainPointImportCalls& Calls)
{
    // An unset ChooseFile counts as a cancelled choice: the empty name returns before any dialog
    // is built.
    const std::string file = Calls.ChooseFile ? Calls.ChooseFile(FilterGroundPointsCsv, "csv") : std::string();
    if (file.empty())
        return false;
    TImportASCIIForm form(Parent);
    form.PrepareImportForm(true, file, TranslateText("Εισαγωγή σημείων εδάφους από ASCII"),
                           {"X", "Y", "Z", TranslateText("Όνομα")}, {0, 1});
    form.chkInverseXY->show();
    const int result = Calls.RunColumns ? Calls.RunColumns(form) : form.exec();
    if (result == TImportASCIIForm::SimplifyResult) {
        TTerrainSimplifyForm2 simplify(Parent);
        // ColIndexDef follows the field order given to PrepareImportForm, so entries 0, 1 and 2
        // are X, Y and Z. A missing entry is passed on as -1.
        simplify.XPos = form.ColIndexDef.size() > 0 ? form.ColIndexDef[0] : -1;
        simplify.YPos = form.ColIndexDef.size() > 1 ? form.ColIndexDef[1] : -1;
        simplify.ZPos = form.ColIndexDef.size() > 2 ? form.ColIndexDef[2] : -1;
        simplify.InitializeFromFile(Terrain, file);
        if (Calls.RunSimplify)
            Calls.RunSimplify(simplify);
        else
            simplify.exec();
        return false;
    }
    if (result != QDialog::Accepted)
        return false;

    TTerrainPointImporter importer(Terrain, Layer, form.chkInverseXY->isChecked());
    TViewProgress progress(Calls.ProgressTarget, TranslateText("Γίνεται εισαγωγή."));
    try {
        form.ImportBegin();
        // A mapped Z missing on a short line makes the line unreadable
        // rather than a point at height 0.
        const bool zMapped = form.ColIndexDef.size() > 2 && form.ColIndexDef[2] >= 0;
        // The fields take pointers to these two views, so they are declared outside the loop. The
        // strings they view live for a single pass, and each view is assigned again before its
        // pointer is set.
        std::string_view z, name;
        for (int32_t lines = 0; form.ImportLine(); ++lines) {
            bool hasX = false, hasY = false, hasZ = false, hasName = false;
            const std::string x = form.FieldValue(0, hasX), y = form.FieldValue(1, hasY);
            const std::string zText = form.FieldValue(2, hasZ), nameText = form.FieldValue(3, hasName);
            TTerrainPointFields fields{x, y};
            // X and Y are mandatory: a line too short for them is unreadable.
            if (hasZ || zMapped)
                fields.Z = &(z = zText);
            if (hasName)
                fields.Name = &(name = nameText);
            importer.AddLine(form.ImportLineNumber(), fields);
            // The count starts at 0, so the box is updated on the first line and then at 4096,
            // 8192 and so on.
            if (lines % ProgressLines == 0)
                progress.Set(form.ImportFraction());
        }
        form.ImportEnd();
    } catch (const std::exception& e) {
        // An exception ends the reading but not the import: lines already handed to the importer
        // still count in the messages, the report and the result below.
        form.ImportEnd();
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    progress.Set(1);
    for (const std::string& message : {UnreadableLinesMessage(importer.Unreadable(), importer.BadLines()),
                                       OutOfRangeLinesMessage(importer.OutOfRange(), importer.OutOfRangeLines()),
                                       HeightOutOfRangeLinesMessage(importer.HeightOutOfRange(),
                                                                    importer.HeightOutOfRangeLines())})
        if (!message.empty())
            ShowMessageBox(message, TMsgKind::Error);
    if (Calls.Report)
        Calls.Report(TranslateTextFmt(
            "Σημεία εδάφους από το %s: εισήχθησαν %d σημεία, παραλείφθηκαν %d γραμμές.",
            {std::filesystem::path(file).filename().string(), importer.Added(),
             importer.Unreadable() + importer.OutOfRange() + importer.HeightOutOfRange()}));
    // These are written even when no point was added; the return value tells the caller whether
    // they mean anything.
    MinX = importer.MinX;
    MaxX = importer.MaxX;
    MinY = importer.MinY;
    MaxY = importer.MaxY;
    return importer.Added() > 0;
}

}  // namespace vialtro
