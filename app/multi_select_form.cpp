/*
 * Builds the selection dialog and changes a view's selected items by the criteria set in it. The
 * caller sets the view, drawing, project and terrain pointers before showing it; activation then
 * refills the lists from the project and drawing. The OK button runs the current page's search:
 * the design page walks the drawing's layers and tests item by item, while the terrain page turns
 * its condition lines into conditions for the terrain's own search. Both read the two boxes under
 * the pages to decide whether matches replace, extend or shrink the selection.
 */
#include "app/multi_select_form.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point_selection.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(const char* greek) { return Q(TranslateText(greek)); }

}  // namespace

std::function<bool(TProjectView* View)> TMultiSelectForm::DrawingPickableIn;

TMultiSelectForm::TMultiSelectForm(QWidget* Owner)
    : QDialog(Owner)
{
    setObjectName("MultiSelectForm");
    setWindowTitle(T("Μαζική Επιλογή"));
    const auto make = [](QWidget* parent, const char* greek, const char* name, bool on) {
        auto* box = new QCheckBox(QString::fromStdString(TranslateText(greek)), parent);
        box->setObjectName(name);
        box->setChecked(on);
        return box;
    };

    pcPages = new QTabWidget(this);
    tsDesign = new QWidget;
    pcPages->addTab(tsDesign, T("Σχέδιο"));
    auto* kinds = new QGroupBox(T("Αντικείμενα"), tsDesign);
    chkLines = make(kinds, "Γραμμών", "chkLines", true);
    chkCircles = make(kinds, "Κύκλων", "chkCircles", true);
    chkEllipses = make(kinds, "Ελλείψεων", "chkEllipses", true);
    chkTexts = make(kinds, "Τίτλων", "chkTexts", false);
    auto* k = new QVBoxLayout(kinds);
    for (QCheckBox* box : {chkLines, chkCircles, chkEllipses, chkTexts})
        k->addWidget(box);
    k->addStretch(1);
    auto* criteria = new QGroupBox(T("Συνθήκες επιλογής"), tsDesign);
    chkWithColor = make(criteria, "με χρώμα", "chkWithColor", false);
    chkWithLineType = make(criteria, "με τύπο γραμμής", "chkWithLineType", false);
    chkWithLinePaxos = make(criteria, "με πάχος γραμμής", "chkWithLinePaxos", false);
    chkWithLayer = make(criteria, "να ανήκει στην ενότητα", "chkWithLayer", false);
    sxColorCombo = new TColorSelector(criteria);
    sxColorCombo->Options = clsIncludeByLayer;
    sxLnTypeCombo = new TLineTypeSelector(criteria);
    sxLnTypeCombo->Options = ltsIncludeByLayer;
    sxPaxosCombo = new TLineWidthSelector(criteria);
    sxPaxosCombo->Options = lwsIncludeByLayer;
    cmbLayer = new QComboBox(criteria);
    cmbLayer->setObjectName("cmbLayer");
    auto* c = new QGridLayout(criteria);
    const std::pair<QCheckBox*, QComboBox*> pairs[] = {
        {chkWithColor, sxColorCombo}, {chkWithLineType, sxLnTypeCombo},
        {chkWithLinePaxos, sxPaxosCombo}, {chkWithLayer, cmbLayer}};
    int row = 0;
    // A list starts disabled and then follows its box, so these boxes have to start unticked for
    // the two to agree.
    for (auto [box, list] : pairs) {
        c->addWidget(box, row, 0);
        c->addWidget(list, row++, 1);
        list->setEnabled(false);
        list->setMinimumWidth(Scaled(130));
        connect(box, &QCheckBox::toggled, list, &QWidget::setEnabled);
    }
    c->setRowStretch(row, 1);
    auto* design = new QHBoxLayout(tsDesign);
    design->addWidget(kinds);
    design->addWidget(criteria, 1);

    tsTerrain = new QWidget;
    pcPages->addTab(tsTerrain, T("Έδαφος"));
    chkName = new QCheckBox(tsTerrain);
    chkName->setGeometry(Scaled(8), Scaled(12), Scaled(20), Scaled(20));
    chkName->setText(T("Το όνομα να περιέχει"));
    chkName->adjustSize();
    edName = new QLineEdit(tsTerrain);
    edName->setObjectName("edName");
    edName->setGeometry(Scaled(30) + chkName->width(), Scaled(10), Scaled(200), Scaled(22));
    chkConditions = new QCheckBox(tsTerrain);
    chkConditions->setChecked(true);
    chkConditions->setGeometry(Scaled(8), Scaled(53), Scaled(20), Scaled(20));
    btnAnd = new QPushButton("+", tsTerrain);
    btnAnd->setObjectName("btnAnd");
    // The button stands beside the last line, so its own y plus the row step of 31 gives the top
    // of the next line.
    connect(btnAnd, &QPushButton::clicked, this, [this] {
        AddCommandLine(static_cast<int32_t>(std::lround(btnAnd->y())) + Scaled(31));
    });

    chkKeepSelection = new QCheckBox(T("διατήρηση τρέχουσας επιλογής"), this);
    chkRemoveItems = new QCheckBox(T("αφαίρεση αντικειμένων από την τρέχουσα επιλογή"), this);
    // Removing works on the current selection, so replacing or keeping it is no longer a choice.
    // Unticking enables the other box again without restoring its tick.
    connect(chkRemoveItems, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkKeepSelection->setChecked(false);
        chkKeepSelection->setEnabled(!on);
    });
    btnOK = new QPushButton(T("Εντάξει"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(T("Άκυρο"), this);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(pcPages, 1);
    all->addWidget(chkKeepSelection);
    all->addWidget(chkRemoveItems);
    all->addLayout(buttons);
    resize(Scaled(520), Scaled(330));

    // Comes after btnAnd is made, because adding a line also moves that button to the line's end.
    AddCommandLine(Scaled(51));
}

TMultiSelectForm::~TMultiSelectForm() = default;

// Layout sizes are given for 96 dots per inch. At 120 a row step of 31 becomes 38.75, rounded to
// 39; at 96 it stays 31.
int32_t TMultiSelectForm::Scaled(int32_t Pixels) const
{
    return static_cast<int32_t>(std::lround(Pixels * logicalDpiX() / 96.0));
}

// The terrain page has index 1, from the order in which the pages were added. Its tab is decided
// at each show, so Terrain must be set before the dialog is shown.
void TMultiSelectForm::showEvent(QShowEvent* Event)
{
    pcPages->setTabVisible(1, Terrain != nullptr);
    QDialog::showEvent(Event);
}

bool TMultiSelectForm::event(QEvent* Event)
{
    if (Event->type() == QEvent::WindowActivate)
        Activated();
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F1) {
        ShowHelpTopic(HelpContext);
        return true;
    }
    return QDialog::event(Event);
}

void TMultiSelectForm::Activated()
{
    if (!Drawing || !Project) {
        // Said once: the box itself takes the activation away and gives it
        // back when it closes.
        if (FToldNoProject)
            return;
        FToldNoProject = true;
        ShowMessageBoxEx(TranslateText("Δεν υπάρχει ενεργό έργο."), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    chkRemoveItems->setEnabled(Grx && Grx->SelectedCount() > 0);
    sxColorCombo->Fill(Project);
    sxLnTypeCombo->Fill(Project);
    sxPaxosCombo->Fill(Project);
    cmbLayer->clear();
    for (const auto& layer : Drawing->LayerList)
        cmbLayer->addItem(Q(layer->Name));
    // Each activation puts the lists back to their first entry. An empty list gets -1, which
    // RunDesignSelection reads as no criterion for colour, line type and width.
    for (QComboBox* list : {static_cast<QComboBox*>(sxColorCombo), static_cast<QComboBox*>(sxLnTypeCombo),
                            static_cast<QComboBox*>(sxPaxosCombo), cmbLayer})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TMultiSelectForm::btnOKClick()
{
    // A false return leaves the dialog open with the focus in the value box at fault. The design
    // search reports no failure, so the dialog closes after it.
    if (pcPages->currentWidget() == tsDesign)
        RunDesignSelection();
    else if (!RunTerrainSelection())
        return;
    accept();
}

// Removal works through the items' flags: they are cleared first, then the list drops the entries
// whose flag is off. With three items selected and one of them matched, two stay.
void TMultiSelectForm::Apply(const std::vector<TGrxItem*>& Matches)
{
    if (!chkRemoveItems->isChecked()) {
        for (TGrxItem* item : Matches)
            item->SelectItem();
        return;
    }
    // Every match leaves the selection in one pass over the view's list.
    for (TGrxItem* item : Matches)
        item->SetSelected(false);
    std::erase_if(Grx->SelectedItems, [](TGrxItem* item) { return !item->GetSelected(); });
    if (Grx->CurrentItem() && !Grx->CurrentItem()->GetSelected())
        Grx->SetCurrentItem(nullptr);
}

// A null Color, LineType or LineWidth switches that test off. The kinds are alternatives, of which
// one is enough; the criteria after them must all hold.
bool TMultiSelectForm::ItemMatches(TDrawingItem& Item, const int32_t* Color, const int32_t* LineType,
                                   const int32_t* LineWidth) const
{
    const bool text = dynamic_cast<TDrawingString*>(&Item) != nullptr;
    const bool kind = (chkLines->isChecked() && dynamic_cast<TDrawingLine*>(&Item)) ||
                      (chkCircles->isChecked() && dynamic_cast<TDrawingCircle*>(&Item)) ||
                      (chkEllipses->isChecked() && dynamic_cast<TDrawingEllipse*>(&Item)) ||
                      (chkTexts->isChecked() && text);
    if (!kind)
        return false;
    if (Color && Item.Color != *Color)
        return false;
    // Texts are not tested for line type or width: with those criteria set, a text of the right
    // colour still matches if texts are ticked.
    if (!text) {
        if (LineWidth && Item.LWidth != *LineWidth)
            return false;
        if (LineType && Item.LType != *LineType)
            return false;
    }
    TProjectView* view = Item.GetGrxView();
    return !DrawingPickableIn || DrawingPickableIn(view);
}

void TMultiSelectForm::RunDesignSelection()
{
    if (!Grx || !Drawing)
        return;
    // With neither box ticked the old selection goes before the search, so it is gone even if
    // nothing matches.
    if (!chkKeepSelection->isChecked() && !chkRemoveItems->isChecked())
        Grx->ClearSelected();
    int32_t color = 0, lineType = 0, lineWidth = 0;
    const bool byColor = chkWithColor->isChecked() && sxColorCombo->currentIndex() >= 0;
    const bool byType = chkWithLineType->isChecked() && sxLnTypeCombo->currentIndex() >= 0;
    const bool byWidth = chkWithLinePaxos->isChecked() && sxPaxosCombo->currentIndex() >= 0;
    if (byColor)
        color = sxColorCombo->GetSelectedColorDescriptor();
    if (byType)
        lineType = sxLnTypeCombo->GetSelectedLineTypeDescriptor();
    if (byWidth) {
        lineWidth = sxPaxosCombo->GetSelectedLineWidthDescriptor();
        if (lineWidth < 0)
            lineWidth = ByLayerLWidth;
    }
    std::vector<TDrawingLayer*> layers;
    if (chkWithLayer->isChecked()) {
        // A name the drawing does not know leaves the list empty, so no layer is searched rather
        // than all of them.
        if (TDrawingLayer* layer = Drawing->LayerByName(cmbLayer->currentText().toStdString()))
            layers.push_back(layer);
    } else {
        for (const auto& layer : Drawing->LayerList)
            layers.push_back(layer.get());
    }
    for (TDrawingLayer* layer : layers) {
        // A layer hidden or not selectable in this view is passed over, so its items neither join
        // nor, in removal, leave the selection.
        if (!layer->GetSelectable(Grx) || !layer->GetVisible(Grx))
            continue;
        std::vector<TGrxItem*> matches;
        for (int32_t i = 0; i < layer->Count(); ++i)
            if (TDrawingItem* item = layer->Item(i);
                item && ItemMatches(*item, byColor ? &color : nullptr, byType ? &lineType : nullptr,
                                    byWidth ? &lineWidth : nullptr))
                matches.push_back(item);
        Apply(matches);
        Grx->SetCurrentItem(nullptr);
    }
}

bool TMultiSelectForm::RunTerrainSelection()
{
    if (!Grx || !Terrain)
        return true;
    // The condition lines are read first: a value that is not a number
    // stops the run before anything changes.
    std::vector<TCommandLine*> lines;
    if (chkConditions->isChecked()) {
        int number = 0;
        for (auto& [key, line] : commandLines) {
            // The number in the message counts lines from the top, not keys: after deletions the
            // keys may be 0, 2 and 5, and a bad value in key 5 is reported as condition 3.
            ++number;
            // The list index is cast straight to the enum, so the entries added in AddCommandLine
            // must stay in the order of TProperty and TComparison. No choice (-1) counts as the
            // first entry, X or >.
            line.aProperty = static_cast<TProperty>(std::max(0, line.cmbProperty->currentIndex()));
            line.aComparison = static_cast<TComparison>(std::max(0, line.cmbComparison->currentIndex()));
            double value = 0;
            const std::string text = line.edValue->text().trimmed().toStdString();
            if (text.empty() || ParseEditNumber(text, value) != 0 || !std::isfinite(value)) {
                ShowMessageBoxEx(TranslateTextFmt("Η τιμή της συνθήκης %d δεν είναι αριθμός.", {number}),
                                 TMsgKind::Error, MsgButtons({TMsgButton::OK}));
                line.edValue->setFocus();
                return false;
            }
            line.aValue = value;
            lines.push_back(&line);
        }
    }
    std::vector<TPointCondition> conditions;
    // Another cast by number: TPointProperty and TPointComparison have to keep their values in
    // step with the form's own enums.
    for (const TCommandLine* line : lines)
        conditions.push_back({static_cast<TPointProperty>(line->aProperty),
                              static_cast<TPointComparison>(line->aComparison), line->aValue});
    const std::string name = chkName->isChecked() ? edName->text().toStdString() : std::string();
    // A new selection replaces the old one in the same pass over the points.
    if (!chkKeepSelection->isChecked() && !chkRemoveItems->isChecked())
        SelectOnlyTerrainPointsWhere(*Grx, *Terrain, name, conditions);
    else
        SelectTerrainPointsWhere(*Terrain, name, conditions, chkRemoveItems->isChecked());
    return true;
}

// Keys grow with each added line and are not reused after a deletion, so the map's order is also
// the order of the lines from top to bottom. The widgets are children of the terrain page.
void TMultiSelectForm::AddCommandLine(int32_t Top)
{
    TCommandLine line;
    line.aID = cmdTag;
    line.cmbProperty = new QComboBox(tsTerrain);
    line.cmbProperty->addItems({"X", "Y", "Z"});
    line.cmbComparison = new QComboBox(tsTerrain);
    line.cmbComparison->addItems({">", "<", "="});
    line.edValue = new QLineEdit("0", tsTerrain);
    line.btnDelete = new QPushButton("-", tsTerrain);
    const int32_t key = cmdTag;
    for (QWidget* w : {static_cast<QWidget*>(line.cmbProperty), static_cast<QWidget*>(line.cmbComparison),
                       static_cast<QWidget*>(line.edValue), static_cast<QWidget*>(line.btnDelete)}) {
        w->setProperty("Tag", key);
        // A child added to a page already on screen stays hidden until it is shown.
        w->show();
    }
    connect(line.btnDelete, &QPushButton::clicked, this, [this, key] { DeleteCommandLine(key); });
    line.cmbProperty->setGeometry(Scaled(30), Top, Scaled(95), Scaled(22));
    // QRect's right() is x plus width minus 1, hence the added 1. At 96 dots per inch the three
    // boxes start at 30, 135 and 240, the delete button at 345 and btnAnd at 379.
    line.cmbComparison->setGeometry(line.cmbProperty->geometry().right() + 1 + Scaled(10), Top, Scaled(95),
                                    Scaled(22));
    line.edValue->setGeometry(line.cmbComparison->geometry().right() + 1 + Scaled(10), Top, Scaled(95), Scaled(22));
    line.btnDelete->setGeometry(line.edValue->geometry().right() + 1 + Scaled(10), Top, Scaled(24), Scaled(22));
    btnAnd->setGeometry(line.btnDelete->geometry().right() + 1 + Scaled(10), Top, Scaled(24), Scaled(22));
    commandLines.emplace(cmdTag, line);
    ++cmdTag;
}

void TMultiSelectForm::DeleteCommandLine(int32_t Key)
{
    // The last remaining line cannot be deleted, so btnAnd keeps a line to stand beside.
    if (commandLines.size() < 2)
        return;
    const auto it = commandLines.find(Key);
    if (it == commandLines.end())
        return;
    // This runs inside the clicked signal of one of these widgets, so they may be destroyed only
    // once control is back in the event loop.
    for (QWidget* w : {static_cast<QWidget*>(it->second.cmbProperty), static_cast<QWidget*>(it->second.cmbComparison),
                       static_cast<QWidget*>(it->second.edValue), static_cast<QWidget*>(it->second.btnDelete)})
        w->deleteLater();
    commandLines.erase(it);
    LayoutCommandLines();
}

// Closes the gap after a deletion: at 96 dots per inch the lines move to 51, 82, 113 and so on,
// the same step btnAnd uses for a new line. Moving btnAnd with each line leaves it beside the
// last.
void TMultiSelectForm::LayoutCommandLines()
{
    int32_t top = Scaled(51);
    for (auto& [key, line] : commandLines) {
        for (QWidget* w : {static_cast<QWidget*>(line.cmbProperty), static_cast<QWidget*>(line.cmbComparison),
                           static_cast<QWidget*>(line.edValue), static_cast<QWidget*>(line.btnDelete)})
            w->move(w->x(), top);
        btnAnd->move(btnAnd->x(), top);
        top += Scaled(31);
    }
}

}  // namespace vialtro
