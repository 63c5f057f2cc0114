/*
 * Lays out the movements of one quarter, left, across and right, with their lanes and triangular
 * islands, and exchanges them with an options record. The two movement check boxes control whether
 * their groups can be edited, and the left group depends as well on FLeftLaneUse, which
 * SetLeftLaneUse stores. ShowOptions and ReadOptions mirror each other and have to be kept in
 * step. Neither touches the second island set, so the owner of the frame has to transfer it.
 */
#include "junctions/ui/corridor_frame.h"

#include "core/translate.h"
#include "junctions/intersection_options.h"
#include "junctions/ui/number_boxes.h"
#include "ui/line_edit_numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

}  // namespace

TCorridorFrame::TCorridorFrame(QWidget* Parent) : QWidget(Parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(Tr("Κίνηση προς:"), this);
    GroupBox1->setObjectName("GroupBox1");
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto* g = new QGridLayout(GroupBox1);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(3);
    QWidget* p = GroupBox1;
    // This helper and the next one only create their widget and leave its placing to the caller,
    // whereas the box helper below also puts it in the grid.
    const auto check = [p](const char* name, const char* caption) {
        auto* c = new QCheckBox(Tr(caption), p);
        c->setObjectName(name);
        return c;
    };
    const auto label = [p](const char* name, const char* caption) {
        auto* l = new QLabel(Tr(caption), p);
        l->setObjectName(name);
        return l;
    };
    const auto box = [p, g](int row, int column, const char* name, bool negative = false) {
        QLineEdit* e = NewNumberBox(p, name, negative);
        e->setFixedWidth(46);
        g->addWidget(e, row, column);
        return e;
    };
    chkMLeft = check("chkMLeft", "Αριστερά");
    // Ticked before the handlers are connected at the end, so nothing reacts while widgets are
    // still being created.
    chkMLeft->setChecked(true);
    g->addWidget(chkMLeft, 0, 0);
    lblLeftWidth = label("lblLeftWidth", "Πλάτος");
    lblLeftLength = label("lblLeftLength", "Μήκος");
    lblLeftTrans = label("lblLeftTrans", "Συναρμογή");
    lblLeftRight = label("lblLeftRight", "Δεξιά");
    // The titles start at column 1, above the boxes; column 0 of the same row holds the movement's
    // check box.
    for (int c = 0; QLabel* l : {lblLeftWidth, lblLeftLength, lblLeftTrans, lblLeftRight})
        g->addWidget(l, 0, ++c);
    chkMLeftLane = check("chkMLeftLane", "Λωρίδα αριστ. στροφής");
    g->addWidget(chkMLeftLane, 1, 0);
    edMLDecLaneWidth = box(1, 1, "edMLDecLaneWidth");
    edMLDecLength = box(1, 2, "edMLDecLength");
    edMLDecTransLength = box(1, 3, "edMLDecTransLength");
    // The only box created with the negative argument set to true.
    edMLWidRight = box(1, 4, "edMLWidRight", true);
    chkMLeftLaneAcc = check("chkMLeftLaneAcc", "Λωρίδα επιτάχυνσης");
    g->addWidget(chkMLeftLaneAcc, 2, 0);
    edMLAccLaneWidth = box(2, 1, "edMLAccLaneWidth");
    edMLAccLength = box(2, 2, "edMLAccLength");
    edMLAccTransLength = box(2, 3, "edMLAccTransLength");
    lblLeftLaneNote = new QLabel(p);
    lblLeftLaneNote->setObjectName("lblLeftLaneNote");
    lblLeftLaneNote->setWordWrap(true);
    lblLeftLaneNote->hide();
    // The note spans row 2, which it shares with the acceleration lane. That works because the
    // lane's widgets are hidden at the end of the constructor; showing them again would make the
    // two overlap.
    g->addWidget(lblLeftLaneNote, 2, 0, 1, 5);
    chkMAcross = check("chkMAcross", "Απέναντι");
    // Hidden further down, but ShowOptions and ReadOptions still use it, so the record's value
    // passes through the frame unchanged.
    chkMAcross->setChecked(true);
    g->addWidget(chkMAcross, 3, 0);

    chkMRight = check("chkMRight", "Δεξιά");
    chkMRight->setChecked(true);
    g->addWidget(chkMRight, 4, 0);
    lblRightWidth = label("lblRightWidth", "Πλάτος");
    lblRightLength = label("lblRightLength", "Μήκος");
    lblRightTrans = label("lblRightTrans", "Συναρμογή");
    lblRightLea = label("lblRightLea", "Πλάτος ΛΕΑ#small#");
    for (int c = 0; QLabel* l : {lblRightWidth, lblRightLength, lblRightTrans, lblRightLea})
        g->addWidget(l, 4, ++c);
    chkMRightLane = check("chkMRightLane", "Λωρίδα επιβράδυνσης");
    g->addWidget(chkMRightLane, 5, 0);
    edMRDecLaneWidth = box(5, 1, "edMRDecLaneWidth");
    edMRDecLength = box(5, 2, "edMRDecLength");
    edMRDecTransLength = box(5, 3, "edMRDecTransLength");
    edMRDecLeaWidth = box(5, 4, "edMRDecLeaWidth");
    chkMRightLaneAcc = check("chkMRightLaneAcc", "Λωρίδα επιτάχυνσης");
    g->addWidget(chkMRightLaneAcc, 6, 0);
    edMRAccLaneWidth = box(6, 1, "edMRAccLaneWidth");
    edMRAccLength = box(6, 2, "edMRAccLength");
    edMRAccTransLength = box(6, 3, "edMRAccTransLength");
    edMRAccLeaWidth = box(6, 4, "edMRAccLeaWidth");
    // The triangular islands: each check box on a row of its own, the boxes
    // below it under the column titles.
    chkMRightCorridor = check("chkMRightCorridor", "Τριγων. νησίδα εξόδου");
    // Spans all five columns, since the caption is too long for the first one; the distance boxes
    // therefore need a row of their own.
    g->addWidget(chkMRightCorridor, 7, 0, 1, 5);
    lblDist1 = label("lblDist1", "Απόσταση 1");
    lblDist2 = label("lblDist2", "Απόσταση 2");
    lblDist3 = label("lblDist3", "Απόσταση 3");
    lblRadius = label("lblRadius", "Ακτίνα");
    for (int c = 0; QLabel* l : {lblDist1, lblDist2, lblDist3, lblRadius})
        g->addWidget(l, 8, ++c);
    // The order of the four boxes has to match the titles in row 8, which also serve the second
    // island's boxes in row 11.
    edMRCorrWidth = box(9, 1, "edMRCorrWidth");
    edMRTrigLeftWidth = box(9, 2, "edMRTrigLeftWidth");
    edMRTrigOffset = box(9, 3, "edMRTrigOffset");
    edMRTrigRadius = box(9, 4, "edMRTrigRadius");
    chkMRightCorridor2 = check("chkMRightCorridor2", "Τριγων. νησίδα εισόδου");
    g->addWidget(chkMRightCorridor2, 10, 0, 1, 5);
    edMRCorrWidth2 = box(11, 1, "edMRCorrWidth2");
    edMRTrigLeftWidth2 = box(11, 2, "edMRTrigLeftWidth2");
    edMRTrigOffset2 = box(11, 3, "edMRTrigOffset2");
    edMRTrigRadius2 = box(11, 4, "edMRTrigRadius2");
    lblMRConstrRadius = label("lblMRConstrRadius", "Μέγιστη R κατασκευής");
    g->addWidget(lblMRConstrRadius, 12, 0);
    edMRConstrRadius = box(12, 1, "edMRConstrRadius");
    // Stands beside the first construction radius in the same row, not below it as the other boxes
    // of the second set do.
    edMRConstrRadius2 = box(12, 2, "edMRConstrRadius2");
    g->setColumnStretch(5, 1);
    // Rows 1 to 3 under the left turn's titles, 5 and 6 under the right
    // turn's, the islands under theirs; the construction radius has none.
    NameGridBoxes(g, [](int Row) { return Row < 4 ? 0 : Row < 7 ? 4 : Row < 12 ? 8 : -1; });
    // The lengths of the left turn's acceleration lane and the straight
    // movement are not offered.
    for (QWidget* w : std::initializer_list<QWidget*>{chkMLeftLaneAcc, edMLAccLaneWidth, edMLAccLength,
                                                      edMLAccTransLength, chkMAcross})
        w->hide();
    // Connected last, when every widget that the handlers enable or disable exists.
    connect(chkMLeft, &QCheckBox::toggled, this, &TCorridorFrame::chkMLeftClick);
    connect(chkMRight, &QCheckBox::toggled, this, &TCorridorFrame::chkMRightClick);
}

// Visibility and the unread mark change together, so a hidden box of the second set is not treated
// as input. The check box is absent from the second loop because the mark applies to number boxes
// only.
void TCorridorFrame::ShowSecondSet(bool Shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{chkMRightCorridor2, edMRCorrWidth2, edMRTrigLeftWidth2,
                                                      edMRTrigOffset2, edMRTrigRadius2, edMRConstrRadius2})
        w->setVisible(Shown);
    // The second set is written back in the defaults only.
    for (QLineEdit* e : {edMRCorrWidth2, edMRTrigLeftWidth2, edMRTrigOffset2, edMRTrigRadius2, edMRConstrRadius2})
        SetNumberBoxUnread(e, !Shown);
}

// Sets how much of the left-turn lane this quarter controls itself. The value is stored first
// because chkMLeftClick, called at the end, reads it to work out what is enabled.
void TCorridorFrame::SetLeftLaneUse(TLeftLaneUse Use)
{
    FLeftLaneUse = Use;
    const QString note = Use == TLeftLaneUse::None
                             ? Tr("Μόνο ο κύριος δρόμος έχει λωρίδες αριστερής στροφής, στο 2ο και στο 3ο "
                                  "τεταρτημόριο.")
                         : Use == TLeftLaneUse::LengthsOnly
                             ? Tr("Το πλάτος και η μετατόπιση δεξιά της λωρίδας του 2ου τεταρτημορίου ισχύουν "
                                  "και για αυτή τη λωρίδα.")
                             : QString();
    lblLeftLaneNote->setText(note);
    // An empty note hides the label, so a quarter with its own lane shows no message.
    lblLeftLaneNote->setVisible(!note.isEmpty());
    // The boxes that cannot take effect carry the note as their tip too.
    const std::vector<QWidget*> lane{chkMLeftLane, edMLDecLaneWidth, edMLDecLength, edMLDecTransLength,
                                     edMLWidRight};
    for (QWidget* w : lane) {
        // With LengthsOnly just the width and the right-hand shift are held and get the note as a
        // tip. The lane's check box and the two lengths then get an empty tip, which also clears
        // one left by an earlier None.
        const bool held = Use == TLeftLaneUse::None ||
                          (Use == TLeftLaneUse::LengthsOnly && (w == edMLDecLaneWidth || w == edMLWidRight));
        w->setToolTip(held ? note : QString());
    }
    // Changing the use toggles no check box, so the handler has to be called directly.
    chkMLeftClick();
}

// Works with three levels, each narrower than the one before: the movement is on, the quarter may
// have a lane, the lane has its own width. With LengthsOnly and the movement ticked they are true,
// true and false, so the lengths can be edited while the width and the shift stay disabled. Under
// None the whole lane row is disabled even with the movement ticked.
void TCorridorFrame::chkMLeftClick()
{
    const bool on = chkMLeft->isChecked();
    const bool lane = on && FLeftLaneUse != TLeftLaneUse::None;
    const bool width = on && FLeftLaneUse == TLeftLaneUse::Own;
    for (QWidget* w : std::initializer_list<QWidget*>{chkMLeftLaneAcc, edMLAccLaneWidth, edMLAccLength,
                                                      edMLAccTransLength})
        w->setEnabled(on);
    // Only the enabled state changes; ticks and numbers stay, so they are back when the movement
    // is ticked again.
    for (QWidget* w : std::initializer_list<QWidget*>{chkMLeftLane, edMLDecLength, edMLDecTransLength})
        w->setEnabled(lane);
    for (QWidget* w : std::initializer_list<QWidget*>{edMLDecLaneWidth, edMLWidRight})
        w->setEnabled(width);
    // The note is dimmed along with the movement, since it explains a lane that is then not in
    // use.
    lblLeftLaneNote->setEnabled(on);
}

// One flag decides for the whole right-turn group, including the second island set even while it
// is hidden, so that set has the correct state whenever ShowSecondSet reveals it. A new right-turn
// widget has to be added to this list, or it would stay editable with the movement off.
void TCorridorFrame::chkMRightClick()
{
    const bool on = chkMRight->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkMRightLane,      chkMRightLaneAcc,   chkMRightCorridor, chkMRightCorridor2, lblMRConstrRadius,
             lblDist1,           lblDist2,           lblDist3,          lblRadius,          edMRDecLaneWidth,
             edMRDecTransLength, edMRDecLength,      edMRDecLeaWidth,   edMRAccLaneWidth,   edMRAccLength,
             edMRAccTransLength, edMRAccLeaWidth,    edMRCorrWidth,     edMRTrigLeftWidth,  edMRTrigOffset,
             edMRTrigRadius,     edMRConstrRadius,   edMRCorrWidth2,    edMRTrigLeftWidth2, edMRTrigOffset2,
             edMRTrigRadius2,    edMRConstrRadius2})
        w->setEnabled(on);
}

// Fills the frame from one quarter's record. The check boxes are set first, and the numbers then
// go into all boxes, disabled ones too.
void TCorridorFrame::ShowOptions(const TIntersectionOptions& O)
{
    chkMLeft->setChecked(O.LeftTurn);
    chkMLeftLane->setChecked(O.LeftWaitingLane);
    chkMLeftLaneAcc->setChecked(O.LeftAccelerationLane);
    chkMAcross->setChecked(O.Across);
    chkMRight->setChecked(O.RightTurn);
    chkMRightLane->setChecked(O.RightWaitingLane);
    chkMRightLaneAcc->setChecked(O.RightAccelerationLane);
    chkMRightCorridor->setChecked(O.RightCorridor);
    // Programmatic changes of the movements run their handlers only when
    // the state changes; the groups follow the values shown either way.
    chkMLeftClick();
    // Needed for the same reason as the call above: if the box already had the value, no signal
    // was sent.
    chkMRightClick();
    SetEditReal(edMLDecLaneWidth, O.LeftTurnDecLaneWidth);
    SetEditReal(edMLDecLength, O.LeftTurnDecLength);
    SetEditReal(edMLDecTransLength, O.LeftTurnDecTransLength);
    SetEditReal(edMLWidRight, O.LeftTurnWidenWidth);
    SetEditReal(edMLAccLaneWidth, O.LeftTurnAccLaneWidth);
    SetEditReal(edMLAccLength, O.LeftTurnAccLength);
    SetEditReal(edMLAccTransLength, O.LeftTurnAccTransLength);
    SetEditReal(edMRDecLaneWidth, O.RightTurnDecLaneWidth);
    SetEditReal(edMRDecLength, O.RightTurnDecLength);
    SetEditReal(edMRDecTransLength, O.RightTurnDecTransLength);
    SetEditReal(edMRDecLeaWidth, O.RightTurnDecAuxWidth);
    SetEditReal(edMRAccLaneWidth, O.RightTurnAccLaneWidth);
    SetEditReal(edMRAccLength, O.RightTurnAccLength);
    SetEditReal(edMRAccTransLength, O.RightTurnAccTransLength);
    SetEditReal(edMRAccLeaWidth, O.RightTurnAccAuxWidth);
    SetEditReal(edMRCorrWidth, O.RightTurnCorridorWidth);
    // The names differ here: the second distance of the right turn's island is kept in
    // LeftTurnCorridorWidth. ReadOptions makes the same pairing.
    SetEditReal(edMRTrigLeftWidth, O.LeftTurnCorridorWidth);
    SetEditReal(edMRTrigOffset, O.TriangIslandOffset);
    SetEditReal(edMRTrigRadius, O.TriangIslandRadius);
    SetEditReal(edMRConstrRadius, O.TriangIslandConstrRadius);
}

// Counterpart of ShowOptions. A lane or island counts only if its movement is ticked as well, so
// the record never holds a turning lane for a movement that is off.
void TCorridorFrame::ReadOptions(TIntersectionOptions& O) const
{
    const bool left = chkMLeft->isChecked(), right = chkMRight->isChecked();
    O.LeftTurn = left;
    // With the lane ticked and the left turn cleared, false is stored. The tick survives on screen
    // until the next ShowOptions, which shows the stored false.
    O.LeftWaitingLane = chkMLeftLane->isChecked() && left;
    O.LeftAccelerationLane = chkMLeftLaneAcc->isChecked() && left;
    O.Across = chkMAcross->isChecked();
    O.RightTurn = right;
    O.RightWaitingLane = chkMRightLane->isChecked() && right;
    O.RightAccelerationLane = chkMRightLaneAcc->isChecked() && right;
    O.RightCorridor = chkMRightCorridor->isChecked() && right;
    // The numbers are taken without regard to the ticks, so the dimensions of a lane that is
    // switched off remain in the record.
    O.LeftTurnDecLaneWidth = EditReal(edMLDecLaneWidth);
    O.LeftTurnDecLength = EditReal(edMLDecLength);
    O.LeftTurnDecTransLength = EditReal(edMLDecTransLength);
    O.LeftTurnWidenWidth = EditReal(edMLWidRight);
    // The three acceleration boxes are hidden, but they were filled by ShowOptions; reading them
    // back returns the record's values instead of losing them.
    O.LeftTurnAccLaneWidth = EditReal(edMLAccLaneWidth);
    O.LeftTurnAccLength = EditReal(edMLAccLength);
    O.LeftTurnAccTransLength = EditReal(edMLAccTransLength);
    O.RightTurnDecLaneWidth = EditReal(edMRDecLaneWidth);
    O.RightTurnDecLength = EditReal(edMRDecLength);
    O.RightTurnDecTransLength = EditReal(edMRDecTransLength);
    O.RightTurnDecAuxWidth = EditReal(edMRDecLeaWidth);
    O.RightTurnAccLaneWidth = EditReal(edMRAccLaneWidth);
    O.RightTurnAccLength = EditReal(edMRAccLength);
    O.RightTurnAccTransLength = EditReal(edMRAccTransLength);
    O.RightTurnAccAuxWidth = EditReal(edMRAccLeaWidth);
    O.RightTurnCorridorWidth = EditReal(edMRCorrWidth);
    O.LeftTurnCorridorWidth = EditReal(edMRTrigLeftWidth);
    O.TriangIslandOffset = EditReal(edMRTrigOffset);
    O.TriangIslandRadius = EditReal(edMRTrigRadius);
    O.TriangIslandConstrRadius = EditReal(edMRConstrRadius);
}

}  // namespace vialtro
