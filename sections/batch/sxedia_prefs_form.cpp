/*
 * Edits the print preferences of a section set on three tabs: page layout, text style per layer,
 * and the ordering lists. The widgets hold a working copy: PrefsToForm fills it at each show, and
 * FormToPrefs writes it back on OK or when defaults are saved. Closing in another way stores
 * nothing more, but saving or loading defaults has by then already changed the set.
 * UpdateDependencies greys the boxes whose option is off and has no part in what is stored. A form
 * without a set can be shown, but it neither loads nor stores.
 */
#include "sections/batch/sxedia_prefs_form.h"

#include "core/translate.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/print/print_prefs.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Width is used as given, so callers pass it through px first.
QLineEdit* Edit(QWidget* Owner, const char* Name, int Width)
{
    auto* e = new QLineEdit(Owner);
    e->setObjectName(Name);
    e->setFixedWidth(Width);
    return e;
}

QRadioButton* Radio(QWidget* Owner, const char* Name, const char* Caption)
{
    auto* r = new QRadioButton(Tr(Caption), Owner);
    r->setObjectName(Name);
    return r;
}

// Takes out at once what cannot belong to a non-negative number (whole, or
// with one decimal point), the caret kept at the place typed; a beginning of
// "INF" is left for the reader.
void CleanNumberBox(QLineEdit* E, bool Decimal)
{
    // The box is also the context object, so the connection ends with it. The setText below does
    // not emit textEdited, so the handler does not call itself.
    QObject::connect(E, &QLineEdit::textEdited, E, [E, Decimal](const QString& Text) {
        // Lets "I", "IN" and "INF" through whole, in capitals only. "INFx" is no such beginning,
        // so it goes through the filter and ends up empty.
        if (!Text.isEmpty() && QStringLiteral("INF").startsWith(Text))
            return;
        QString kept;
        int caret = E->cursorPosition();
        bool point = false;
        for (int i = 0; i < Text.size(); ++i) {
            const QChar c = Text[i];
            // isDigit also accepts digits of other scripts, hence the limit to codes below 128. A
            // comma is not taken as a decimal point: a pasted "1,5" becomes "15".
            const bool ok = c.isDigit() && c.unicode() < 128 ? true : Decimal && c == '.' && !point;
            if (ok) {
                point = point || c == '.';
                kept += c;
            } else if (i < E->cursorPosition()) {
                // Only characters dropped before the caret move it back. For "12a3" with the caret
                // at 3, just after the letter, the text becomes "123" and the caret 2.
                --caret;
            }
        }
        // setText moves the caret to the end and clears the undo history, so it is called only
        // when something was dropped.
        if (kept != Text) {
            E->setText(kept);
            E->setCursorPosition(caret);
        }
    });
}

void WholeNumberBox(QLineEdit* E) { CleanNumberBox(E, false); }
void DecimalBox(QLineEdit* E) { CleanNumberBox(E, true); }

}  // namespace

// Converts a length designed for 96 dots per inch to the screen's own. At 144, 60 becomes 90; the
// whole-number division drops any fraction.
int TD_SxediaPrefsForm::px(int v) const { return v * logicalDpiX() / 96; }

// Builds the widgets without values, which arrive at the first show. The set is kept by pointer
// and has to outlive the dialog.
TD_SxediaPrefsForm::TD_SxediaPrefsForm(TSecProjectModel* ASec, TProject* Project, QWidget* AOwner)
    : QDialog(AOwner), aSec(ASec)
{
    setObjectName("D_SxediaPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Εκτύπωσης Διατομών"));
    // Kept as a replaceable function, so that a font can be supplied without the system dialog. A
    // replacement has to return true only when it has filled Font, because FontClicked then copies
    // it into the row.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        // The dialog opens on the default font, not on the one the row has now.
        const QFont chosen = QFontDialog::getFont(&ok, QFont(), this, QString(), QFontDialog::ScalableFonts);
        if (ok)
            Font = chosen;
        return ok;
    };
    auto* top = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    top->addWidget(Pages, 1);

    // ---- layout page
    auto* layout = new QWidget(Pages);
    auto* lg = new QGridLayout(layout);

    auto* scales = new QGroupBox(Tr("Κλίμακες"), layout);
    auto* sg = new QGridLayout(scales);
    // The five rows pair by index with the Scale and ScaleEnabled entries of the preferences, and
    // both copying methods loop over the same five.
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        ScaleEnabled[i] = new QCheckBox(Tr("1 /"), scales);
        ScaleEnabled[i]->setObjectName("Scale" + n + "Enabled");
        ScaleBox[i] = new QLineEdit(scales);
        ScaleBox[i]->setObjectName("Scale" + n);
        ScaleBox[i]->setFixedWidth(px(60));
        WholeNumberBox(ScaleBox[i]);
        sg->addWidget(ScaleEnabled[i], i, 0);
        sg->addWidget(ScaleBox[i], i, 1);
    }
    lg->addWidget(scales, 0, 0, 2, 1);

    auto* perPage = new QGroupBox(Tr("Διατομές ανά σελίδα"), layout);
    auto* pg = new QGridLayout(perPage);
    DiatomesPerPageType1 = Radio(perPage, "DiatomesPerPageType1", "Μέχρι");
    DiatomesPerPageType2 = Radio(perPage, "DiatomesPerPageType2", "Όσες χωράνε");
    DiatomesPerPageCount = Edit(perPage, "DiatomesPerPageCount", px(60));
    // The count cannot be typed; it changes through the arrows beside it, whose range starts at 1.
    DiatomesPerPageCount->setReadOnly(true);
    // A spin box squeezed to about the width of its arrows, so its own number is not meant to be
    // read. It feeds the box to its left, and that box is what FormToPrefs reads.
    CountArrows = new QSpinBox(perPage);
    CountArrows->setObjectName("CountArrows");
    CountArrows->setRange(1, 10000);
    CountArrows->setFixedWidth(px(20));
    CountArrows->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    connect(CountArrows, &QSpinBox::valueChanged, this, [this](int v) { EditSetInt(DiatomesPerPageCount, v); });
    pg->addWidget(DiatomesPerPageType1, 0, 0);
    pg->addWidget(DiatomesPerPageCount, 0, 1);
    pg->addWidget(CountArrows, 0, 2);
    pg->addWidget(DiatomesPerPageType2, 1, 0, 1, 3);
    lg->addWidget(perPage, 0, 1);

    auto* scan = new QGroupBox(Tr("Σάρωση διατομών"), layout);
    auto* scg = new QVBoxLayout(scan);
    HorVerScan1 = Radio(scan, "HorVerScan1", "Οριζόντια");
    HorVerScan2 = Radio(scan, "HorVerScan2", "Κάθετα");
    scg->addWidget(HorVerScan1);
    scg->addWidget(HorVerScan2);
    lg->addWidget(scan, 1, 1);

    auto* trim = new QGroupBox(Tr("Όρια εκτυπώσιμου εδάφους"), layout);
    auto* tg = new QGridLayout(trim);
    TrimByFysChk = new QCheckBox(Tr("Από την κατάληψη (m)"), trim);
    TrimByFysChk->setObjectName("TrimByFysChk");
    TrimByAxisChk = new QCheckBox(Tr("Από τον άξονα (m)"), trim);
    TrimByAxisChk->setObjectName("TrimByAxisChk");
    FysAr = Edit(trim, "FysAr", px(60));
    FysDe = Edit(trim, "FysDe", px(60));
    AxAr = Edit(trim, "AxAr", px(60));
    AxDe = Edit(trim, "AxDe", px(60));
    // The filter drops minus signs, so these distances are typed as positive numbers on either
    // side.
    for (QLineEdit* e : {FysAr, FysDe, AxAr, AxDe})
        DecimalBox(e);
    // Labels 0 and 1 belong to the first pair of boxes and 2 and 3 to the axis pair;
    // UpdateDependencies greys them by these indices.
    for (int i = 0; i < 4; ++i)
        TrimLabels[i] = new QLabel(Tr(i % 2 == 0 ? "Αριστερά" : "Δεξιά"), trim);
    tg->addWidget(TrimByFysChk, 0, 0, 1, 4);
    tg->addWidget(TrimLabels[0], 1, 0);
    tg->addWidget(FysAr, 1, 1);
    tg->addWidget(TrimLabels[1], 1, 2);
    tg->addWidget(FysDe, 1, 3);
    tg->addWidget(TrimByAxisChk, 2, 0, 1, 4);
    tg->addWidget(TrimLabels[2], 3, 0);
    tg->addWidget(AxAr, 3, 1);
    tg->addWidget(TrimLabels[3], 3, 2);
    tg->addWidget(AxDe, 3, 3);
    lg->addWidget(trim, 0, 2, 2, 1);

    auto* between = new QGroupBox(Tr("Απόσταση μεταξύ διατομών"), layout);
    auto* bg = new QGridLayout(between);
    ed_BetweenX = Edit(between, "ed_BetweenX", px(60));
    ed_BetweenY = Edit(between, "ed_BetweenY", px(60));
    bg->addWidget(new QLabel(Tr("Οριζόντια"), between), 0, 0);
    bg->addWidget(ed_BetweenX, 0, 1);
    bg->addWidget(new QLabel(Tr("cm"), between), 0, 2);
    bg->addWidget(new QLabel(Tr("Κάθετα"), between), 1, 0);
    bg->addWidget(ed_BetweenY, 1, 1);
    bg->addWidget(new QLabel(Tr("cm"), between), 1, 2);
    lg->addWidget(between, 2, 0);

    auto* margins = new QGroupBox(Tr("Περιθώρια σελίδας"), layout);
    auto* mg = new QGridLayout(margins);
    ed_MarginTop = Edit(margins, "ed_MarginTop", px(60));
    ed_MarginBottom = Edit(margins, "ed_MarginBottom", px(60));
    ed_MarginLeft = Edit(margins, "ed_MarginLeft", px(60));
    ed_MarginRight = Edit(margins, "ed_MarginRight", px(60));
    int row = 0;
    // Fills two blocks of three columns per grid row. Item 1 lands in row 0 from column 3, and
    // item 3 in row 1 from column 3.
    for (auto [caption, box] : {std::pair{"Πάνω", ed_MarginTop}, std::pair{"Κάτω", ed_MarginBottom},
                                std::pair{"Αριστερά", ed_MarginLeft}, std::pair{"Δεξιά", ed_MarginRight}}) {
        mg->addWidget(new QLabel(Tr(caption), margins), row / 2, (row % 2) * 3);
        mg->addWidget(box, row / 2, (row % 2) * 3 + 1);
        mg->addWidget(new QLabel(Tr("cm"), margins), row / 2, (row % 2) * 3 + 2);
        ++row;
    }
    lg->addWidget(margins, 2, 1);

    auto* dims = new QGroupBox(Tr("Διαστασιολόγηση"), layout);
    auto* dg = new QHBoxLayout(dims);
    // Placement and slope style each get a group box of their own because radio buttons with the
    // same parent exclude one another; in a single box only one of the four could be checked.
    auto* place = new QGroupBox(Tr("Θέση"), dims);
    auto* plg = new QGridLayout(place);
    rb_DimAtTopOn = Radio(place, "rb_DimAtTopOn", "Στην κορυφή");
    rb_DimAtTopOff = Radio(place, "rb_DimAtTopOff", "Στο κατάστρωμα");
    ed_DimDy = Edit(place, "ed_DimDy", px(60));
    plg->addWidget(rb_DimAtTopOn, 0, 0, 1, 3);
    plg->addWidget(rb_DimAtTopOff, 1, 0);
    plg->addWidget(ed_DimDy, 1, 1);
    plg->addWidget(new QLabel(Tr("cm"), place), 1, 2);
    auto* slopes = new QGroupBox(Tr("Επικλίσεις"), dims);
    auto* slg = new QVBoxLayout(slopes);
    rb_DimArrowsOff = Radio(slopes, "rb_DimArrowsOff", "Με τιμές μόνο");
    rb_DimArrowsOn = Radio(slopes, "rb_DimArrowsOn", "Με τιμές και βέλη");
    slg->addWidget(rb_DimArrowsOff);
    slg->addWidget(rb_DimArrowsOn);
    dg->addWidget(place);
    dg->addWidget(slopes);
    lg->addWidget(dims, 2, 2);

    auto* titles = new QGroupBox(Tr("Τίτλοι#Labels#"), layout);
    auto* ttg = new QGridLayout(titles);
    edScaleStr = Edit(titles, "edScaleStr", px(140));
    edCsecNameStr = Edit(titles, "edCsecNameStr", px(140));
    ttg->addWidget(new QLabel(Tr("Κλίμακα :"), titles), 0, 0);
    ttg->addWidget(edScaleStr, 0, 1);
    ttg->addWidget(new QLabel(Tr("Διατομή :"), titles), 1, 0);
    ttg->addWidget(edCsecNameStr, 1, 1);
    lg->addWidget(titles, 3, 0);

    auto* red = new QGroupBox(Tr("H Ερυθράς από"), layout);
    red->setObjectName("rbHErythras");
    auto* rg = new QVBoxLayout(red);
    // The position in this list is the number stored in HAxisFrom, so changing the order of the
    // captions would change the meaning of preferences already stored.
    int item = 0;
    for (const char* c : {"Μηκοτομή", "Κατασκευή", "Μηκοτομή + Dh"}) {
        rbHErythras[item] = new QRadioButton(Tr(c), red);
        rg->addWidget(rbHErythras[item++]);
    }
    lg->addWidget(red, 3, 1);

    auto* dxf = new QWidget(layout);
    auto* xg = new QVBoxLayout(dxf);
    xg->setContentsMargins(0, 0, 0, 0);
    // Sits outside the group it controls; inside, it would be greyed along with the group and
    // could not be checked again.
    chkUseVirtualPage = new QCheckBox(Tr("Εικονική σελίδα DXF"), dxf);
    chkUseVirtualPage->setObjectName("chkUseVirtualPage");
    VirtualPageGroup = new QGroupBox(dxf);
    VirtualPageGroup->setObjectName("VirtualPageGroup");
    auto* vg = new QGridLayout(VirtualPageGroup);
    edDxfVirtualPageW = Edit(VirtualPageGroup, "edDxfVirtualPageW", px(60));
    edDxfVirtualPageH = Edit(VirtualPageGroup, "edDxfVirtualPageH", px(60));
    WholeNumberBox(edDxfVirtualPageW);
    WholeNumberBox(edDxfVirtualPageH);
    vg->addWidget(new QLabel(Tr("Πλάτος"), VirtualPageGroup), 0, 0);
    vg->addWidget(edDxfVirtualPageW, 0, 1);
    vg->addWidget(new QLabel(Tr("mm"), VirtualPageGroup), 0, 2);
    vg->addWidget(new QLabel(Tr("Ύψος"), VirtualPageGroup), 1, 0);
    vg->addWidget(edDxfVirtualPageH, 1, 1);
    vg->addWidget(new QLabel(Tr("mm"), VirtualPageGroup), 1, 2);
    xg->addWidget(chkUseVirtualPage);
    xg->addWidget(VirtualPageGroup);
    lg->addWidget(dxf, 3, 2);
    lg->setRowStretch(4, 1);
    Pages->addTab(layout, Tr("Διαμόρφωση"));

    // ---- texts page: a row per layer, 24 pixels apart, under the headings
    auto* texts = new QWidget(Pages);
    texts->setObjectName("TextsPage");
    // Left edges of the six columns. The font name and its button share the third, and the
    // headings start at the second because the first holds the check boxes with the layer
    // captions.
    const int colX[] = {px(8), px(208), px(338), px(478), px(538), px(588)};
    int column = 1;
    for (const char* heading : {"Χρώμα", "Γραμματοσειρά", "Μέγεθος", "Ψηφία", "DXF Layer"}) {
        auto* h = new QLabel(Tr(heading), texts);
        h->move(colX[column++], px(8));
    }
    for (size_t i = 0; i < LetterOption.size(); ++i) {
        TLetterRow& r = LetterOption[i];
        // The step is scaled before it is multiplied, so rounding leaves the rows evenly spaced.
        // At 96 dots per inch row 3 starts at 30 + 3 * 24 = 102.
        const int y = px(30) + static_cast<int>(i) * px(24);
        r.Check = new QCheckBox(texts);
        r.Check->setGeometry(colX[0], y, px(196), px(22));
        r.Color = new TColorSelector(texts);
        r.Color->Options = clsIncludeOtherColor | clsAddCustomColors;
        r.Color->setGeometry(colX[1], y, px(126), px(22));
        r.Color->Fill(Project);
        r.FontName = new QLineEdit(texts);
        // Disabled for good: the name changes through the button beside it or when the preferences
        // are loaded.
        r.FontName->setEnabled(false);
        r.FontName->setGeometry(colX[2], y, px(114), px(22));
        r.FontButton = new QPushButton("...", texts);
        r.FontButton->setGeometry(colX[2] + px(116), y + px(1), px(20), px(20));
        r.FontButton->setProperty("Row", static_cast<int>(i));
        r.Size = new QLineEdit(texts);
        r.Size->setGeometry(colX[3], y, px(56), px(22));
        r.Decs = new QSpinBox(texts);
        r.Decs->setRange(0, 9);
        r.Decs->setGeometry(colX[4], y, px(46), px(22));
        r.Layer = new QLineEdit(texts);
        r.Layer->setGeometry(colX[5], y, px(150), px(22));
        // The row number is captured by value, so each button keeps its own.
        connect(r.FontButton, &QPushButton::clicked, this, [this, i] { FontClicked(static_cast<int>(i)); });
    }
    // The widgets are placed by hand, without a layout to work out a size, so the page has to
    // state one. The last column ends at 588 + 150 = 738, inside the 750. The 11 rows are written
    // as a number and do not follow LetterOption.size().
    texts->setMinimumSize(px(750), px(30) + 11 * px(24) + px(8));
    Pages->addTab(texts, Tr("Επιλογές κειμένων"));

    // ---- settings page: the two ordering frames
    auto* settings = new QSplitter(Qt::Vertical, Pages);
    settings->setObjectName("SettingsPage");
    lFrame = new TD_SortLinesFrame(settings);
    lFrame->HidePer = true;
    sFrame = new TD_SortSthlesFrame(settings);
    // The frames get a plain pointer to the set's catalogue. PrefsToForm and FormToPrefs test that
    // pointer before they use a frame.
    if (aSec) {
        lFrame->Erg = aSec->Ergasies.get();
        sFrame->Erg = aSec->Ergasies.get();
    }
    Pages->addTab(settings, Tr("Ρυθμίσεις"));

    auto* buttons = new QHBoxLayout;
    SaveDefBut = new QPushButton(Tr("Αποθήκευση προεπιλογών"), this);
    SaveDefBut->setObjectName("SaveDefBut");
    LoadDefBut = new QPushButton(Tr("Φόρτωση προεπιλογών"), this);
    LoadDefBut->setObjectName("LoadDefBut");
    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    buttons->addWidget(SaveDefBut);
    buttons->addWidget(LoadDefBut);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    top->addLayout(buttons);

    // The values are stored before the dialog closes, so a caller coming back from exec finds the
    // preferences up to date.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        FormToPrefs();
        accept();
    });
    connect(SaveDefBut, &QPushButton::clicked, this, [this] { SaveDefClick(); });
    connect(LoadDefBut, &QPushButton::clicked, this, [this] { LoadDefClick(); });
    // The state of the two defaults buttons depends on the tab in front, so a tab change counts as
    // a dependency too.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdateDependencies(); });
    // The element type is spelled out because the buttons are of different classes. toggled also
    // fires when PrefsToForm sets the checks, so UpdateDependencies runs on a half-filled form
    // until the last call there settles the state.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             DiatomesPerPageType1, DiatomesPerPageType2, rb_DimAtTopOn, rb_DimAtTopOff, TrimByFysChk, TrimByAxisChk,
             chkUseVirtualPage})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateDependencies(); });
}

TD_SxediaPrefsForm::~TD_SxediaPrefsForm() = default;

// Loading comes before the base call, so the values are in place when the window appears. Each
// show event loads again, which replaces text not yet stored.
void TD_SxediaPrefsForm::showEvent(QShowEvent* E)
{
    PrefsToForm();
    QDialog::showEvent(E);
}

// Also used after loading defaults, so it has to set every widget both ways and not count on a
// fresh form.
void TD_SxediaPrefsForm::PrefsToForm()
{
    if (!aSec)
        return;
    const TPrintPrefs& p = aSec->PrintPrefs;
    for (int i = 0; i < 5; ++i) {
        ScaleEnabled[i]->setChecked(p.ScaleEnabled[i]);
        EditSetInt(ScaleBox[i], p.Scale[i]);
    }
    (p.DiatomesPerPageType == 1 ? DiatomesPerPageType1 : DiatomesPerPageType2)->setChecked(true);
    {
        // Blocked so that the arrows do not write to the count box, which gets the stored number
        // itself below. The arrows hold to their range: a stored 20000 leaves them at 10000.
        const QSignalBlocker block(CountArrows);
        CountArrows->setValue(p.DiatomesPerPageCount);
    }
    EditSetInt(DiatomesPerPageCount, p.DiatomesPerPageCount);
    (p.HorVerScan == 1 ? HorVerScan1 : HorVerScan2)->setChecked(true);
    TrimByFysChk->setChecked(p.TrimByBank);
    EditSetFloat(FysAr, p.BankAr, 2);
    EditSetFloat(FysDe, p.BankDe, 2);
    TrimByAxisChk->setChecked(p.TrimByAxis);
    EditSetFloat(AxAr, p.AxisAr, 2);
    EditSetFloat(AxDe, p.AxisDe, 2);
    EditSetFloat(ed_BetweenX, p.BetweenXcm, 2);
    EditSetFloat(ed_BetweenY, p.BetweenYcm, 2);
    EditSetFloat(ed_MarginTop, p.PageMarginsCm.Top, 2);
    EditSetFloat(ed_MarginBottom, p.PageMarginsCm.Bottom, 2);
    EditSetFloat(ed_MarginLeft, p.PageMarginsCm.Left, 2);
    EditSetFloat(ed_MarginRight, p.PageMarginsCm.Right, 2);
    (p.DimAtTop ? rb_DimAtTopOn : rb_DimAtTopOff)->setChecked(true);
    EditSetFloat(ed_DimDy, p.DimDycm, 2);
    (p.DimArrows ? rb_DimArrowsOn : rb_DimArrowsOff)->setChecked(true);
    EditSetText(edScaleStr, p.ScaleStr);
    EditSetText(edCsecNameStr, p.CSecNameStr);
    // A value outside 0 to 2 checks no button here. FormToPrefs changes the field only for a
    // checked button, so with none checked such a value survives OK.
    if (p.HAxisFrom >= 0 && p.HAxisFrom < 3)
        rbHErythras[p.HAxisFrom]->setChecked(true);
    // Any style other than 1 shows as unchecked and is written back as 0.
    chkUseVirtualPage->setChecked(p.DxfStyle == 1);
    EditSetInt(edDxfVirtualPageW, p.DxfVirtPageWidth);
    EditSetInt(edDxfVirtualPageH, p.DxfVirtPageHeight);

    for (size_t i = 0; i < LetterOption.size(); ++i) {
        TLetterRow& r = LetterOption[i];
        // Rows and layers are matched by position. A null layer means there is none for this row,
        // which is then hidden and skipped.
        const TSecLayerItem* l = p.LayerAt(static_cast<int32_t>(i));
        // Visibility is set in both directions, so a row hidden by an earlier load comes back when
        // a layer exists for it.
        for (QWidget* w : std::initializer_list<QWidget*>{r.Check, r.Color, r.FontName, r.FontButton, r.Size, r.Decs,
                                                          r.Layer})
            w->setVisible(l != nullptr);
        if (!l)
            continue;
        r.Check->setText(Q(l->Caption));
        r.Check->setProperty("Tag", l->code);
        r.Check->setChecked(l->Printable);
        r.Color->SelectColorDescriptor(l->Color);
        r.FontName->setText(Q(l->FontName));
        EditSetFloat(r.Size, l->FontSize, 3);
        // The box holds 0 to 9, so a stored value outside that range is brought to the nearest end
        // and stored that way on the next write.
        r.Decs->setValue(l->Decs);
        r.Layer->setText(Q(l->Name));
    }
    if (lFrame->Erg)
        lFrame->SetDataToFrame();
    if (sFrame->Erg)
        sFrame->SetDataToFrame();
    // Called directly because toggled stays silent when a check does not change, as when the
    // loaded value equals the state the widget already had.
    UpdateDependencies();
}

// Writes straight into the set's live preferences, field by field, with no way back once it has
// started. Greyed boxes are read like the others, so an option that is off keeps its numbers for
// later.
void TD_SxediaPrefsForm::FormToPrefs()
{
    if (!aSec)
        return;
    TPrintPrefs& p = aSec->PrintPrefs;
    for (size_t i = 0; i < LetterOption.size(); ++i) {
        TLetterRow& r = LetterOption[i];
        // The same pairing by position as in PrefsToForm, so hidden rows write nothing.
        TSecLayerItem* l = p.LayerAt(static_cast<int32_t>(i));
        if (!l)
            continue;
        l->Printable = r.Check->isChecked();
        l->Color = r.Color->GetSelectedColorDescriptor();
        l->FontName = r.FontName->text().toStdString();
        // Parsed into a local first: a result other than 0 means the text is no number, and the
        // layer then keeps its former size.
        double size = 0;
        if (ParseEditNumber(r.Size->text().toStdString(), size) == 0)
            l->FontSize = size;
        l->Decs = r.Decs->value();
        l->Name = r.Layer->text().toStdString();
    }
    for (int i = 0; i < 5; ++i) {
        p.ScaleEnabled[i] = ScaleEnabled[i]->isChecked();
        EditGetInt(ScaleBox[i], p.Scale[i], false);
    }
    // The second button stands for every value other than 1 on loading, and comes back as 2.
    p.DiatomesPerPageType = DiatomesPerPageType1->isChecked() ? 1 : 2;
    // Taken from the box and not from the arrows, since the arrows may hold a number cut to their
    // range.
    EditGetInt(DiatomesPerPageCount, p.DiatomesPerPageCount, false);
    p.HorVerScan = HorVerScan1->isChecked() ? 1 : 2;
    p.TrimByBank = TrimByFysChk->isChecked();
    EditGetFloat(FysAr, p.BankAr, false, 2);
    EditGetFloat(FysDe, p.BankDe, false, 2);
    p.TrimByAxis = TrimByAxisChk->isChecked();
    EditGetFloat(AxAr, p.AxisAr, false, 2);
    EditGetFloat(AxDe, p.AxisDe, false, 2);
    EditGetFloat(ed_BetweenX, p.BetweenXcm, false, 2);
    EditGetFloat(ed_BetweenY, p.BetweenYcm, false, 2);
    EditGetFloat(ed_MarginTop, p.PageMarginsCm.Top, false, 2);
    EditGetFloat(ed_MarginBottom, p.PageMarginsCm.Bottom, false, 2);
    EditGetFloat(ed_MarginLeft, p.PageMarginsCm.Left, false, 2);
    EditGetFloat(ed_MarginRight, p.PageMarginsCm.Right, false, 2);
    p.DimAtTop = rb_DimAtTopOn->isChecked();
    EditGetFloat(ed_DimDy, p.DimDycm, false, 2);
    p.DimArrows = rb_DimArrowsOn->isChecked();
    EditGetText(edScaleStr, p.ScaleStr);
    EditGetText(edCsecNameStr, p.CSecNameStr);
    // With no button checked the loop assigns nothing and the former value stays.
    for (int i = 0; i < 3; ++i)
        if (rbHErythras[i]->isChecked())
            p.HAxisFrom = i;
    p.DxfStyle = chkUseVirtualPage->isChecked() ? 1 : 0;
    EditGetInt(edDxfVirtualPageW, p.DxfVirtPageWidth, false);
    EditGetInt(edDxfVirtualPageH, p.DxfVirtPageHeight, false);
    if (lFrame->Erg)
        lFrame->GetDataFromFrame();
    if (sFrame->Erg)
        sFrame->GetDataFromFrame();
}

// Reads the checks and the current tab and sets only what is enabled, so it can run at any moment
// and in any order with the loading of values.
void TD_SxediaPrefsForm::UpdateDependencies()
{
    // The offset belongs to the second placement only, so it is greyed while the dimensions go to
    // the top.
    ed_DimDy->setEnabled(rb_DimAtTopOff->isChecked());
    const bool upTo = DiatomesPerPageType1->isChecked();
    DiatomesPerPageCount->setEnabled(upTo);
    CountArrows->setEnabled(upTo);
    const bool bank = TrimByFysChk->isChecked();
    const bool axis = TrimByAxisChk->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FysAr, FysDe, TrimLabels[0], TrimLabels[1]})
        w->setEnabled(bank);
    for (QWidget* w : std::initializer_list<QWidget*>{AxAr, AxDe, TrimLabels[2], TrimLabels[3]})
        w->setEnabled(axis);
    VirtualPageGroup->setEnabled(chkUseVirtualPage->isChecked());
    // The settings page is the third tab added, hence index 2; a tab put before it would shift
    // this number.
    const bool settings = Pages->currentIndex() == 2;
    // Defaults are saved and loaded through PrintPrefs, while this tab shows the ordering lists of
    // the works catalogue, so the two buttons are off here.
    SaveDefBut->setEnabled(!settings);
    LoadDefBut->setEnabled(!settings);
}

// The boxes are stored first, so the defaults saved are the ones on the screen. The set keeps them
// even if the dialog is then closed without OK.
void TD_SxediaPrefsForm::SaveDefClick()
{
    if (!aSec)
        return;
    FormToPrefs();
    aSec->PrintPrefs.SaveDefaults();
}

// Replaces the set's own preferences at once and then shows them. Typed values not yet stored are
// lost, and leaving without OK does not bring the former ones back.
void TD_SxediaPrefsForm::LoadDefClick()
{
    if (!aSec)
        return;
    aSec->PrintPrefs.LoadDefaults();
    PrefsToForm();
}

// Changes the box only; the layer receives the name when FormToPrefs runs. A row out of range, a
// missing PickFont or a cancelled choice leaves everything as it was.
void TD_SxediaPrefsForm::FontClicked(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(LetterOption.size()) || !PickFont)
        return;
    QFont font;
    if (!PickFont(font))
        return;
    QLineEdit* box = LetterOption[Row].FontName;
    // Only the family name goes on to the layer, whose size comes from the row's own size box. The
    // chosen font is put on the box as a preview.
    box->setText(font.family());
    box->setFont(font);
}

}  // namespace vialtro
