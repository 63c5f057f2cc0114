#pragma once
// TRoadForm: "Προδιαγραφές Δρόμου", the modal dialog of a road's design
// options. In road mode it shows one road's options and, on OK, writes
// them into the road (widths limited so that they fit together) and asks
// which calculations to run again. In template mode it edits the named
// presets of RoadTemplates.ini from which new roads take their options;
// the file's bytes are kept when the dialog opens so that Cancel puts
// every template back.
#include "core/road_options.h"
#include "road/vertex_curve_values.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QAction;

namespace vialtro {

class TProject;
class TRoad;
class TUndo;

class TRoadForm : public QDialog {
    Q_OBJECT
public:
    explicit TRoadForm(QWidget* Parent = nullptr);
    ~TRoadForm() override;

    // Fills every control; no road: template mode.
    void FillFormFromRoad(TProject& Ergo, TRoad* iRoad);
    // Writes the controls into Options; with a road also the start
    // chainage, the width limits and the questions of recalculation.
    void FillRoadFromForm(TRoadOptions& Options, TRoad* iRoad);
    // Whether OK would change the road's options or its start chainage (in
    // road mode; true in template mode).
    bool ChangesRoad() const;
    // The shown template stored into its section of the template file.
    void SaveTemplate();
    // The template file's bytes kept and written back; false (reported)
    // when the file cannot be read.
    bool BackupTemplates();
    void RestoreTemplates();
    // The templates of the country in force or "INT", in file order.
    void FillTemplateList();
    // The label beside the curve: "> " V²/(127(e/100 + f)).
    void ShowSuggestedRadius();
    // Completes the curve of a new vertex from the edit the user typed.
    void CalcRest();
    // The template buttons and the copy buttons of the three tabs.
    void NewTemplateClick();
    void DeleteTemplateClick();
    void SetCurrentTemplateClick();
    void RestoreTemplateClick();
    void StoreTemplateClick();
    void TemplateSelected();
    void CopySpeedsToVertices();
    void CopySlopesToVertices();
    void CopyCurveToVertices();
    // What the dialog changes of its road is one step of the history, the
    // road as it was before the dialog: the first change (a copy button or
    // OK) opens the step under its caption, the later ones are added to it.
    // The road is recorded as changed in the open step; BlockDone closes it.
    void BeginStep(const std::string& Caption);

    // The control of a field by its object name (tests and layout).
    QLineEdit* Edit(const QString& Name) const;
    QCheckBox* Check(const QString& Name) const;
    QRadioButton* Radio(const QString& Name) const;

    TProject* myErgo = nullptr;
    TRoad* myRoad = nullptr;
    QWidget* ParentForm = nullptr;
    TUndo* Undo = nullptr;
    bool EditingDefaults = false;
    bool FillingForm = false;
    TKloth Kloth;
    int KlothEditType = 0;
    int ParabolaType = 0;
    bool ReCalcEpikl = false, ReCalcWidths = false, ReCalcSweptWidths = false, RecalcDiaplaces = false,
         RecalcRoad = false, RecalcDirection = false;
    bool isCircular = false;
    TRoadOptions myTemplate;
    std::string myTemplateName;
    std::optional<std::string> Backup;

    QTabWidget* PageControl = nullptr;
    QListWidget* TemplateList = nullptr;
    QLabel* TemplateLabel = nullptr;
    QLabel* SuggestedRadius = nullptr;
    QToolBar* TemplateBar = nullptr;
    QAction *tbNewTemplate = nullptr, *tbStoreTemplate = nullptr, *tbRestoreTemplate = nullptr,
            *tbDeleteTemplate = nullptr, *tbSetCurrent = nullptr;
    std::array<QAbstractButton*, 3> CopyButtons{};
    QTableWidget* DiaNames = nullptr;
    QComboBox* ColorScaleBox = nullptr;
    std::array<QLabel*, 12> Shapes{};
    std::array<QLabel*, 12> ZoneTexts{};

protected:
    void keyPressEvent(QKeyEvent* E) override;

private:
    void BuildControls();
    void SetCorridorLabels();
    void CorridorTypeChanged();
    void DirectionsChanged();
    void ApplyDirectionRestrictions();
    void FillSlopeColorScale();
    void FillControls(const TRoadOptions& o);
    void ReadControls(TRoadOptions& o) const;
    // The controls read into Options, with a road the widths limited so
    // that they fit together.
    void ReadOptions(TRoadOptions& Options, bool Limited) const;
    // The value of a real edit: Was while it shows the text it was filled
    // with (a value of more decimals than it shows stays whole).
    double EditedReal(const QString& Name, double Was) const;
    // The texts of the edits as the form filled them.
    std::map<QString, QString> FFilledTexts;
    // The road's options with the dialog's edits, kept apart from the road.
    TRoadOptions FWorking;
    std::map<QString, QLineEdit*> FEdits;
    std::map<QString, QCheckBox*> FChecks;
    std::map<QString, QRadioButton*> FRadios;
    std::map<QString, QLabel*> FLabels;
    QGroupBox* FEpNormGroup = nullptr;
    // A change of the dialog made its step of the history.
    bool FStepMade = false;
};

// The text of the suggested radius for a speed, a friction factor and a
// superelevation in percent; empty when the denominator is 0.
std::string SuggestedRadiusText(double V, double f, double e);

}  // namespace vialtro
