#pragma once
// The hatch pattern dialog's state without its widgets: every pattern the
// project knows (the system list, then the project's own) on pages of nine
// cells, the current pattern, navigation, picking, the edits of a
// geometric pattern's scale, angle and offsets, and the export.
//
// Edits are kept aside and reach the shared pattern objects only on OK
// (ApplyEdits): a cancelled dialog changes no pattern.
//
// Cell geometry in paint-box pixels with y measured upward from the
// bottom: cells 123 pixels square on a pitch of 147, the left column at
// x 12, the rows from the top at y 317, 170 and 23.
#include "properties/pattern_editors.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vialtro {

class TPolygonPattern;
class TProject;

enum class THatchField : uint8_t { Scale, Angle, OffsetX, OffsetY };

class THatchFormModel {
public:
    static constexpr int CellSize = 123, CellPitch = 147, CellLeft = 12;
    static constexpr int RowY[3] = {317, 170, 23};

    // Fills the list and makes the pattern of that namespace and name (case
    // ignored) current; the first one when the list has none of that name.
    void ImportPattern(TProject* project, const std::string& ns, const std::string& name);
    // The current pattern.
    TPolygonPattern* ExportPattern() const;
    void FillPatternList();
    void UpdateForm();

    void First();
    void Last();
    void Next();
    void Previous();
    // A click at paint-box x and y measured from the bottom; whether it hit
    // a cell with a pattern.
    bool Click(int x, int yUp);
    // The list entry of cell k (0..8) of the page shown; -1 when empty.
    int CellEntry(int k) const;
    static int CellX(int k) { return CellLeft + CellPitch * (k % 3); }
    static int CellY(int k) { return RowY[k / 3]; }

    // Only geometric patterns are edited.
    bool CurrentEditable() const;
    void ZoomIn();
    void ZoomOut();
    // Leaving a field: its number into the pattern; false (the pattern
    // keeps its value) when the text is not a number.
    bool FieldLeft(THatchField field, const std::string& text);
    // The pattern as the dialog shows it: with its edits.
    TPatternLook Look(const TPolygonPattern& pattern) const;
    // OK: the edits into the shared patterns.
    void ApplyEdits();
    bool Edited() const { return !FEdits.empty(); }

    // The title: the project's file name without its folder in capitals, or
    // the translation of "Νέο Έργο".
    std::string Title() const;
    std::string PageText() const;
    // The label of a cell's pattern: its name in capitals.
    static std::string Label(const TPolygonPattern& pattern);

    // Draws the page's cells with the engine into the current surface of a
    // paint box w x h (transformation off, y down).
    void DrawCells(int32_t width, int32_t height) const;
    // One file per namespace of the listed geometric patterns.
    void ExportTo(const std::filesystem::path& folder) const;
    // The files ExportTo writes into the folder.
    std::vector<std::filesystem::path> ExportFiles(const std::filesystem::path& folder) const;

    TProject* Project = nullptr;
    std::vector<TPolygonPattern*> Patterns;
    int32_t PatternIndex = 0;
    int32_t PatternPage = 0;
    int32_t PatternPageCount = 0;

    // What UpdateForm leaves for the widgets.
    bool FirstEnabled = false, PreviousEnabled = false, NextEnabled = false, LastEnabled = false;
    bool ExportEnabled = false;
    std::string ScaleText, AngleText, OffsetXText, OffsetYText;

private:
    TPatternLook& Edit(TPolygonPattern& pattern);
    std::vector<TPolygonPattern*> GeometricPatterns() const;
    std::map<TPolygonPattern*, TPatternLook> FEdits;
};

// What an import of a .pat file into the folder may do: go on, ask before
// replacing a file of the name, or refuse (the program's own library, a
// namespace already loaded).
enum class THatchImportCheck : uint8_t { Go, AskReplace, OwnLibrary, AlreadyLoaded };
THatchImportCheck CheckHatchImport(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace vialtro
