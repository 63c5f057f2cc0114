/*
 * Builds and serves the corner panel of one quarter: radio buttons choose a corner type, and a
 * stack shows that type's page of number boxes. Button ids, stack indexes and corner codes are the
 * same numbers, so a clicked id can select its page directly. Values move between the boxes and a
 * TCornerParams through a single table, which ShowParams and ReadParams both walk, so every type's
 * values are carried whichever page is shown. Typing a middle radius can fill its two neighbours,
 * unless the owning dialog has raised its filling flag or chkAuto is unchecked. The panel checks
 * no text itself; the owner must do that before ReadParams.
 */
#include "junctions/ui/ras_frame.h"

#include "core/shared_tools.h"
#include "core/translate.h"
#include "junctions/ui/number_boxes.h"
#include "ui/line_edit_numbers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// One inner page with its grid of boxes.
QWidget* NewPage(QStackedWidget* Stack, const char* Name, QGridLayout*& Grid)
{
    // The page is a child of the stack, which owns it, so nothing here is deleted by hand. The
    // caller gets the new grid through the reference parameter; the constructor reuses one
    // variable for all pages, so rows must be added before the next NewPage call.
    auto* page = new QWidget(Stack);
    page->setObjectName(Name);
    Grid = new QGridLayout(page);
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setVerticalSpacing(2);
    // The label takes column 0, the box column 1 and a ":1" mark column 2. Column 3 is empty and
    // takes the spare width, which keeps the boxes next to their labels.
    Grid->setColumnStretch(3, 1);
    Stack->addWidget(page);
    return page;
}

// The ":1" after a taper ratio.
QLabel* Ratio(QWidget* Page, QGridLayout* Grid, int Row, const char* Name)
{
    // Column 2 is the one right of the box when the box's label is in column 0. Row must be the
    // row of the ratio's own box: an entered 15 then reads as 15:1.
    auto* l = new QLabel(":1", Page);
    l->setObjectName(Name);
    Grid->addWidget(l, Row, 2);
    return l;
}

}  // namespace

// Each row ties a box to its parameter by pointers to members, so one static table serves every
// frame. The last value sends the pair through the angle conversion in both directions. A new
// parameter box needs a row here, or it is neither shown nor read, and the size here and in the
// class must grow with it. ed2Angle2 has no row because no parameter stands behind it.
const TRasFrame::TParamBox TRasFrame::ParamBoxes[39] = {
    {&TRasFrame::ed1R, &TCornerParams::RasRadius, false},
    {&TRasFrame::ed2R1, &TCornerParams::RasRadius1, false},
    {&TRasFrame::ed2R2, &TCornerParams::RasRadius2, false},
    {&TRasFrame::ed2R3, &TCornerParams::RasRadius3, false},
    {&TRasFrame::ed2Angle1, &TCornerParams::RasRadiusAngle1, true},
    {&TRasFrame::ed2Angle3, &TCornerParams::RasRadiusAngle3, true},
    {&TRasFrame::ed4R1, &TCornerParams::AashtoRadius1, false},
    {&TRasFrame::ed4R2, &TCornerParams::AashtoRadius2, false},
    {&TRasFrame::ed4R3, &TCornerParams::AashtoRadius3, false},
    {&TRasFrame::ed4Ofs1, &TCornerParams::AashtoOffset1, false},
    {&TRasFrame::ed4Ofs2, &TCornerParams::AashtoOffset2, false},
    {&TRasFrame::ed5R, &TCornerParams::TaperRadius, false},
    {&TRasFrame::ed5LT1, &TCornerParams::TaperLT1, false},
    {&TRasFrame::ed5LT2, &TCornerParams::TaperLT2, false},
    {&TRasFrame::ed5Ofs1, &TCornerParams::TaperOffset1, false},
    {&TRasFrame::ed5Ofs2, &TCornerParams::TaperOffset2, false},
    {&TRasFrame::ed3R, &TCornerParams::ClothRadius, false},
    {&TRasFrame::ed3A1, &TCornerParams::ClothParam1, false},
    {&TRasFrame::ed3A2, &TCornerParams::ClothParam2, false},
    {&TRasFrame::ed6R1, &TCornerParams::Taper2Radius1, false},
    {&TRasFrame::ed6R2, &TCornerParams::Taper2Radius2, false},
    {&TRasFrame::ed6LT, &TCornerParams::Taper2LT, false},
    {&TRasFrame::ed6Ofs, &TCornerParams::Taper2Offset, false},
    {&TRasFrame::ed6Ofs2, &TCornerParams::Taper2Offset2, false},
    {&TRasFrame::ed7R1, &TCornerParams::Ras4Radius1, false},
    {&TRasFrame::ed7R2, &TCornerParams::Ras4Radius2, false},
    {&TRasFrame::ed7R3, &TCornerParams::Ras4Radius3, false},
    {&TRasFrame::ed7R4, &TCornerParams::Ras4Radius4, false},
    {&TRasFrame::ed7Angle1, &TCornerParams::Ras4RadiusAngle1, true},
    {&TRasFrame::ed7Angle3, &TCornerParams::Ras4RadiusAngle3, true},
    {&TRasFrame::ed7Angle4, &TCornerParams::Ras4RadiusAngle4, true},
    {&TRasFrame::ed7Length, &TCornerParams::Ras4TaperLength, false},
    {&TRasFrame::ed8R1, &TCornerParams::Taper3Radius1, false},
    {&TRasFrame::ed8R2, &TCornerParams::Taper3Radius2, false},
    {&TRasFrame::ed8R3, &TCornerParams::Taper3Radius3, false},
    {&TRasFrame::ed8Angle1, &TCornerParams::Taper3Angle1, true},
    {&TRasFrame::ed8Angle3, &TCornerParams::Taper3Angle3, true},
    {&TRasFrame::ed8LT, &TCornerParams::Taper3LT, false},
    {&TRasFrame::ed8Ofs, &TCornerParams::Taper3Offset, false},
};

// Filling is kept as a pointer and read again at each change, so the frame sees the owner's
// current state. The bool must outlive the frame; null means that the owner never fills. The
// constructor does not call PrepareAutoFields, so the owner has to do so for the enabled states to
// match chkAuto.
TRasFrame::TRasFrame(QWidget* Parent, const bool* Filling) : QWidget(Parent), FFilling(Filling)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(Tr("Τεταρτημόριο"), this);
    GroupBox1->setObjectName("GroupBox1");
    outer->addWidget(GroupBox1);
    Body = new QVBoxLayout(GroupBox1);
    Body->setContentsMargins(6, 2, 6, 4);
    Body->setSpacing(2);
    auto* head = new QHBoxLayout;
    lblAngle = new QLabel(Tr("Γωνία:"), GroupBox1);
    lblAngle->setObjectName("lblAngle");
    chkAuto = new QCheckBox(Tr("Αυτόματο"), GroupBox1);
    chkAuto->setObjectName("chkAuto");
    chkAuto->setChecked(true);
    head->addWidget(lblAngle);
    head->addStretch(1);
    head->addWidget(chkAuto);
    Body->addLayout(head);

    auto* row = new QHBoxLayout;
    auto* radios = new QVBoxLayout;
    radios->setSpacing(1);
    Types = new QButtonGroup(this);
    // The code given to addButton is the id that idClicked later passes to radTypeClick, and that
    // SetCornerType looks up. The button pointer is taken by reference so that the member itself
    // is set.
    const auto radio = [&](QRadioButton*& r, const char* name, const char* caption, int code) {
        r = new QRadioButton(Tr(caption), GroupBox1);
        r->setObjectName(name);
        Types->addButton(r, code);
    };
    radio(radSimple, "radSimple", "Μία ακτίνα", RasSimple);
    radio(radRas3, "radRas3", "Τρεις ακτίνες RAS", Ras3);
    radio(radAashto3, "radAashto3", "Τρεις ακτίνες AASHTO", Aashto3);
    radio(radTaper, "radTaper", "Μία ακτίνα Taper", Taper);
    radio(radCloth, "radCloth", "Μία ακτίνα Κλωθοειδ.", Cloth);
    radio(radTaper2, "radTaper2", "Taper 2 ακτίνες", Taper2);
    radio(radRas4, "radRas4", "Τέσσερις ακτίνες", Ras4);
    radio(radTaper3, "radTaper3", "Taper 3 ακτίνες", Taper3);
    // The order on the screen differs from the order of the codes. This does no harm, because
    // buttons are found by id and not by position.
    for (QRadioButton* r : {radSimple, radRas3, radCloth, radAashto3, radTaper, radTaper2, radRas4, radTaper3})
        radios->addWidget(r);
    radios->addStretch(1);
    // Checked before the signals are connected; the stack starts on its first page, which is the
    // one for this type.
    radSimple->setChecked(true);
    row->addLayout(radios);

    PageControl1 = new QStackedWidget(GroupBox1);
    PageControl1->setObjectName("PageControl1");
    QGridLayout* g = nullptr;
    // Pages by corner code, 0 to 7.
    TabSimple = NewPage(PageControl1, "TabSimple", g);
    // The stack index of a page is its place in this sequence, so the pages must be created in the
    // order of the corner codes. Swapping two blocks would make a radio button open the wrong
    // page.
    ed1R = NewNumberBox(TabSimple, g, 0, 0, "ed1R", "R");
    // The first row below the boxes takes the spare height, so a page with few rows keeps them
    // together at the top. The number must follow when a row is added to a page.
    g->setRowStretch(1, 1);
    TabRas3 = NewPage(PageControl1, "TabRas3", g);
    ed2R1 = NewNumberBox(TabRas3, g, 0, 0, "ed2R1", "R1");
    ed2R2 = NewNumberBox(TabRas3, g, 1, 0, "ed2R2", "R2");
    ed2R3 = NewNumberBox(TabRas3, g, 2, 0, "ed2R3", "R3");
    ed2Angle1 = NewNumberBox(TabRas3, g, 3, 0, "ed2Angle1", "Γωνία 1");
    ed2Angle2 = NewNumberBox(TabRas3, g, 4, 0, "ed2Angle2", "Γωνία 2");
    ed2Angle3 = NewNumberBox(TabRas3, g, 5, 0, "ed2Angle3", "Γωνία 3");
    // The middle angle is hidden and never filled from the parameters. It must also be taken out
    // of the check, since an empty text counts as a problem and would otherwise block the dialog
    // over a box the user cannot see.
    SetNumberBoxVisible(ed2Angle2, false);
    SetNumberBoxUnread(ed2Angle2);
    g->setRowStretch(6, 1);
    TabAahto3 = NewPage(PageControl1, "TabAahto3", g);
    ed4R1 = NewNumberBox(TabAahto3, g, 0, 0, "ed4R1", "R1");
    ed4R2 = NewNumberBox(TabAahto3, g, 1, 0, "ed4R2", "R2");
    ed4R3 = NewNumberBox(TabAahto3, g, 2, 0, "ed4R3", "R3");
    ed4Ofs1 = NewNumberBox(TabAahto3, g, 3, 0, "ed4Ofs1", "Εκτροπή Εισ.");
    ed4Ofs2 = NewNumberBox(TabAahto3, g, 4, 0, "ed4Ofs2", "Εκτροπή Εξ.");
    g->setRowStretch(5, 1);
    tabTaper = NewPage(PageControl1, "tabTaper", g);
    ed5R = NewNumberBox(tabTaper, g, 0, 0, "ed5R", "R");
    ed5LT1 = NewNumberBox(tabTaper, g, 1, 0, "ed5LT1", "L:T");
    lbl5Ratio1 = Ratio(tabTaper, g, 1, "lbl5Ratio1");
    ed5LT2 = NewNumberBox(tabTaper, g, 2, 0, "ed5LT2", "L:T");
    lbl5Ratio2 = Ratio(tabTaper, g, 2, "lbl5Ratio2");
    ed5Ofs1 = NewNumberBox(tabTaper, g, 3, 0, "ed5Ofs1", "Εκτροπή Εισ.");
    ed5Ofs2 = NewNumberBox(tabTaper, g, 4, 0, "ed5Ofs2", "Εκτροπή Εξ.");
    g->setRowStretch(5, 1);
    TabCloth = NewPage(PageControl1, "TabCloth", g);
    ed3R = NewNumberBox(TabCloth, g, 0, 0, "ed3R", "R");
    ed3A1 = NewNumberBox(TabCloth, g, 1, 0, "ed3A1", "Α Εισόδου");
    ed3A2 = NewNumberBox(TabCloth, g, 2, 0, "ed3A2", "Α Εξόδου");
    g->setRowStretch(3, 1);
    tabTaper2 = NewPage(PageControl1, "tabTaper2", g);
    ed6R1 = NewNumberBox(tabTaper2, g, 0, 0, "ed6R1", "R1");
    ed6R2 = NewNumberBox(tabTaper2, g, 1, 0, "ed6R2", "R2");
    ed6LT = NewNumberBox(tabTaper2, g, 2, 0, "ed6LT", "L:T");
    lbl6Ratio = Ratio(tabTaper2, g, 2, "lbl6Ratio");
    ed6Ofs = NewNumberBox(tabTaper2, g, 3, 0, "ed6Ofs", "Εκτροπή");
    ed6Ofs2 = NewNumberBox(tabTaper2, g, 4, 0, "ed6Ofs2", "Εκτροπή");
    g->setRowStretch(5, 1);
    tabRas4 = NewPage(PageControl1, "tabRas4", g);
    ed7R1 = NewNumberBox(tabRas4, g, 0, 0, "ed7R1", "R1");
    ed7R2 = NewNumberBox(tabRas4, g, 1, 0, "ed7R2", "R2");
    ed7R3 = NewNumberBox(tabRas4, g, 2, 0, "ed7R3", "R3");
    ed7R4 = NewNumberBox(tabRas4, g, 3, 0, "ed7R4", "R4");
    // This page has two pairs side by side: labels in columns 0 and 2, boxes in columns 1 and 3.
    ed7Angle1 = NewNumberBox(tabRas4, g, 0, 2, "ed7Angle1", "Γωνία 1");
    ed7Angle3 = NewNumberBox(tabRas4, g, 1, 2, "ed7Angle3", "Γωνία 3");
    ed7Angle4 = NewNumberBox(tabRas4, g, 2, 2, "ed7Angle4", "Γωνία 4");
    ed7Length = NewNumberBox(tabRas4, g, 3, 2, "ed7Length", "Μήκος Taper");
    // Column 3 holds boxes here, so the stretch that NewPage gave it moves on to the empty column
    // 4; otherwise the second column of boxes would take the spare width.
    g->setColumnStretch(3, 0);
    g->setColumnStretch(4, 1);
    g->setRowStretch(4, 1);
    tabTaper3 = NewPage(PageControl1, "tabTaper3", g);
    ed8R1 = NewNumberBox(tabTaper3, g, 0, 0, "ed8R1", "R1");
    ed8R2 = NewNumberBox(tabTaper3, g, 1, 0, "ed8R2", "R2");
    ed8R3 = NewNumberBox(tabTaper3, g, 2, 0, "ed8R3", "R3");
    ed8LT = NewNumberBox(tabTaper3, g, 3, 0, "ed8LT", "L:T");
    ed8Angle1 = NewNumberBox(tabTaper3, g, 0, 2, "ed8Angle1", "Γωνία 1");
    ed8Angle3 = NewNumberBox(tabTaper3, g, 1, 2, "ed8Angle3", "Γωνία 3");
    ed8Ofs = NewNumberBox(tabTaper3, g, 2, 2, "ed8Ofs", "Εκτροπή Εισ.");
    g->setColumnStretch(3, 0);
    g->setColumnStretch(4, 1);
    g->setRowStretch(4, 1);
    row->addWidget(PageControl1, 1);
    Body->addLayout(row);

    // idClicked and clicked come from the user only, not from setChecked. Code that sets the type
    // or chkAuto must therefore update the page or the enabled states itself.
    connect(Types, &QButtonGroup::idClicked, this, &TRasFrame::radTypeClick);
    connect(chkAuto, &QCheckBox::clicked, this, &TRasFrame::PrepareAutoFields);
    // textChanged also fires when code sets the text. This is why AutoRadii looks at the filling
    // flag: without it, loading a stored middle radius would replace the stored outer ones.
    connect(ed2R2, &QLineEdit::textChanged, this, &TRasFrame::ed2R2Change);
    connect(ed7R2, &QLineEdit::textChanged, this, &TRasFrame::ed7R2Change);
    connect(ed8R2, &QLineEdit::textChanged, this, &TRasFrame::ed8R2Change);
}

void TRasFrame::SetCornerType(int Type)
{
    // An unknown code finds no button, and then neither the button nor the page changes. Both are
    // set here because checking a button from code does not emit idClicked.
    if (QAbstractButton* b = Types->button(Type)) {
        b->setChecked(true);
        PageControl1->setCurrentIndex(Type);
    }
}

int TRasFrame::GetCornerType() const
{
    const std::pair<const QRadioButton*, int> order[] = {{radSimple, RasSimple}, {radRas3, Ras3}, {radRas4, Ras4},
                                                         {radCloth, Cloth},      {radAashto3, Aashto3},
                                                         {radTaper, Taper},      {radTaper2, Taper2}};
    // The buttons share an exclusive group, so the order of the test matters only if none is
    // checked, and then the result is Taper3.
    for (auto [r, code] : order)
        if (r->isChecked())
            return code;
    return Taper3;
}

void TRasFrame::radTypeClick(int Type)
{
    if (Type >= RasSimple && Type <= Taper3)
        PageControl1->setCurrentIndex(Type);
}

// Only the boxes of the three-radius page are switched. The outer radii of the other two pages
// with automatic values stay editable even with chkAuto checked, until their middle radius changes
// again.
void TRasFrame::PrepareAutoFields()
{
    const bool manual = !chkAuto->isChecked();
    for (QLineEdit* e : {ed2R1, ed2R3, ed2Angle1, ed2Angle3})
        e->setEnabled(manual);
    ed2Angle2->setEnabled(false);
}

// Shared by the three pages with a middle radius. Only R2 boxes are connected to it, so setting R1
// and R3 here does not call it again.
void TRasFrame::AutoRadii(QLineEdit* R1, QLineEdit* R2, QLineEdit* R3)
{
    if ((FFilling && *FFilling) || !chkAuto->isChecked())
        return;
    double r2 = 0;
    // While a number is being typed the text may be empty or incomplete; the outer boxes then keep
    // their last values.
    if (!TryTextToReal(R2->text().toStdString(), r2))
        return;
    // With 12.5 in R2, R1 becomes 25.00 and R3 becomes 37.50. The texts are what ReadParams reads
    // later, so the rounding to two decimals carries into the parameters.
    R1->setText(QString::number(2 * r2, 'f', 2));
    R3->setText(QString::number(3 * r2, 'f', 2));
}

void TRasFrame::ed2R2Change() { AutoRadii(ed2R1, ed2R2, ed2R3); }
void TRasFrame::ed7R2Change() { AutoRadii(ed7R1, ed7R2, ed7R3); }
void TRasFrame::ed8R2Change() { AutoRadii(ed8R1, ed8R2, ed8R3); }

// Fills the pages of all types, not just the chosen one. The owner should have its filling flag
// raised meanwhile: the table sets R1 before R2, so the change of R2 would otherwise overwrite the
// R1 just shown.
void TRasFrame::ShowParams(const TCornerParams& P)
{
    for (const TParamBox& b : ParamBoxes) {
        QLineEdit* box = this->*b.Box;
        if (b.Angle)
            SetEditAngle(box, P.*b.Param, NumberBoxLabel(box));
        else
            SetEditReal(box, P.*b.Param);
    }
}

void TRasFrame::ReadParams(TCornerParams& P) const
{
    // Boxes on pages that are not shown are read too, so a text that is no number matters there as
    // well. The owner runs CheckNumberBoxes first; nothing here reports a bad text.
    for (const TParamBox& b : ParamBoxes) {
        const QLineEdit* box = this->*b.Box;
        P.*b.Param = b.Angle ? EditAngle(box) : EditReal(box);
    }
}

}  // namespace vialtro
