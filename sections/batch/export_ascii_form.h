#pragma once
// The section window's exports of its set: "Εξαγωγή σε ASCII" (the lines of
// a work, the percentages, the area points, the section data, the
// computation data, the applied walls, the diagrams, the hydraulic data and
// the drawings and walls libraries), "Εξαγωγή σε DXF" (the chosen sections'
// pages) and "Όλοι οι δρόμοι: Εξαγωγή σε DXF" (the sections of every road,
// one file per road).
//
// The exports of data of the sections choose them in the batch list
// (TD_ExportAsciiForm): its button asks the file and writes the chosen
// sections; the percentages, the diagrams and the libraries are written for
// the whole set.
#include "sections/batch/dia_select_form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;

namespace vialtro {

class TDiagrammata;
class TProject;

enum class TSectionExport { Lines, Areas, SectionInfo, CalcData, Walls, Hydraulics };

class TD_ExportAsciiForm : public TD_DiaSelectForm {
public:
    TD_ExportAsciiForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner, TSectionExport Kind);

    // The export's file: a save dialog of the kind's filter, or what a test
    // gives. Empty on Cancel.
    std::function<std::string(const std::string& Filter, const std::string& DefaultExt, const std::string& Title)>
        ChooseFile;
    // Asks the file and writes the chosen sections; a warning without any.
    void CalcBtnClick() override;

    TSectionExport Kind;
    // The work of the lines' export.
    QComboBox* cbWork = nullptr;
    // The file written last; empty before.
    std::string Written;
};

// The diagrams of a set to export: a left-right pair (both codes) or a
// single diagram (Right 0). The choice dialog "Εξαγωγή Διαγραμμάτων σε
// ASCII" offers the pairs the set holds whole and every diagram.
struct TDiagramExportChoice {
    int32_t Left = 0;
    int32_t Right = 0;
    bool Pair = false;
};
bool ChooseDiagramExport(QWidget* Parent, const TDiagrammata& Diagrams, TDiagramExportChoice& Choice);
// Replaces the dialog (tests); nothing restores it.
void SetDiagramExportChooser(std::function<bool(const TDiagrammata&, TDiagramExportChoice&)> Chooser);

// Registers the commands above.
// The name of a road set's file in an export of every road: its road's name
// with the characters file systems refuse replaced, and " (N)" after it
// when that is empty or already taken by another road's file.
std::string RoadSetFileName(const TProject& Project, int32_t RoadSetId, const std::vector<std::string>& Taken);

void RegisterExportAsciiCommands();

}  // namespace vialtro
