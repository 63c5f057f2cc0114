#pragma once
// The editor of the project's zone colour scales: working copies of every
// scale, one shown at a time with up to twelve zones, each a colour swatch
// and a row "from - to". Zones are inserted by a typed limit ("-INF" puts a
// zone of minus infinity in front), deleted by their marks (the first zone
// never), graded between marked zones and their colours reversed; the right
// button on a swatch picks its colour through the display gamma. Scales
// are neither added, deleted nor renamed here. OK writes the copies back
// into the project; Cancel leaves it untouched.
//
// A limit below the first zone's value goes first, so that the zone values
// keep rising; a scale of more than twelve zones (which the dialog cannot
// make) shows its first twelve and takes no more.
#include "document/color_scale.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vialtro {

class TProject;

class TColorScaleForm : public QDialog {
public:
    static constexpr int32_t MaxZones = 12;

    explicit TColorScaleForm(QWidget* Parent = nullptr);

    std::vector<TColorScale> ColorScales;
    int32_t ColorScaleIndex = 0;

    void ImportColorScales(const TProject& Project);
    // The copies back into the project, its roads' slope colouring and the
    // current terrain's drawing made again, the change announced.
    void ExportColorScales(TProject& Project);
    // Called by ExportColorScales to drop the roads' cached slope colouring
    // (the plan window knows the roads).
    std::function<void(TProject&)> ForgetRoadSlopeColouring;

    void Refresh();
    // Whether the edit box holds "-INF" or a finite number.
    bool ValidLimit() const;
    void bnInsertZoneClick();
    void bnDeleteZoneClick();
    void bnGradeClick();
    void bnReverseClick();
    void cbColorScaleChange(int Index);
    // The left button toggles the zone's mark, the right one picks its colour.
    void SwatchClick(int32_t Zone, bool Right);

    // The colour dialog instead of QColorDialog (tests): the colour shown in,
    // the colour picked out, nothing on Cancel.
    std::function<std::optional<QColor>(const QColor&)> PickColor;

    // A stored colour as the screen shows it, and back.
    static QColor DisplayColor(const TColorScaleStop& Zone);
    static void StoreColor(const QColor& Shown, TColorScaleStop& Zone);

    // The scale shown; nullptr when there is none.
    TColorScale* Shown();

    QComboBox* cbColorScale = nullptr;
    QGroupBox* gbZones = nullptr;
    std::array<QFrame*, MaxZones> Shapes{};
    QTableWidget* sgLeft = nullptr;
    QTableWidget* sgRight = nullptr;
    QLineEdit* edLimit = nullptr;
    QPushButton* bnInsertZone = nullptr;
    QPushButton* bnDeleteZone = nullptr;
    QPushButton* bnReverse = nullptr;
    QPushButton* bnGrade = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int Scaled(int Pixels) const;
    bool FFilling = false;
    int FRightColumn = 186;
};

}  // namespace vialtro
