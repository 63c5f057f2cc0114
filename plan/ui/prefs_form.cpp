// The project preferences dialog: its groups of choices, filled from the
// project's preferences and written back on OK.
#include "plan/ui/prefs_form.h"

#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "graphics/grx.h"
#include "ui/screen_fit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// The position of an item in the list is the number stored for it in the preferences, so
// reordering or inserting captions changes what saved projects mean. The buttons are children of
// the box, which makes Qt treat them as one exclusive choice.
QGroupBox* Group(QWidget* owner, QVBoxLayout* layout, const char* name, const char* caption,
                 std::initializer_list<const char*> items)
{
    auto* g = new QGroupBox(Tr(caption), owner);
    g->setObjectName(name);
    auto* l = new QVBoxLayout(g);
    for (const char* item : items)
        l->addWidget(new QRadioButton(Tr(item), g));
    layout->addWidget(g);
    return g;
}

// Direct children come in the order they were created, which is the item order given to Group.
// Buttons of boxes nested inside g are left out.
QList<QRadioButton*> Items(const QGroupBox* g)
{
    return g->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

TPrefsForm::TPrefsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("PrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Έργου"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    auto* calc = new QWidget(Pages);
    auto* c = new QVBoxLayout(calc);
    // An outer frame for the two groups on how curve parameters are entered; it has no radio
    // buttons of its own.
    auto* input = new QGroupBox(Tr("Τρόπος εισαγωγής στοιχείων"), calc);
    input->setObjectName("grpInput");
    auto* in = new QVBoxLayout(input);
    radKloth = Group(input, in, "radKloth", "Κλωθοειδής - Παραβολή", {"Α -> L, ε", "L -> A, ε", "ε -> A, L"});
    radKanistr = Group(input, in, "radKanistr", "Κανιστροειδής", {"φ -> ε", "ε -> φ", "ΚΑ -> φ, ε"});
    c->addWidget(input);
    radParabola = Group(calc, c, "radParabola", "Παραβολή",
                        {"Κυβική", "Κυβική ΟΣΕ", "Συμμετρική SPTC", "Κυβική διορθωμένη", "4ου Βαθμού"});
    radParabBase = Group(calc, c, "radParabBase", "Παραβολή με βάση", {"Προβολή", "Μήκος"});
    radParabProjection = Group(calc, c, "radParabProjection", "Προβολή παραβολής", {"Ακριβής", "Προσεγγιστική"});
    radHeights = Group(calc, c, "radHeights", "Τρόπος υπολογισμού υψομέτρων διατομών",
                       {"Από τρίγωνα", "Από ζώνες διατομών"});
    radSafety = Group(calc, c, "radSafety", "Κριτήρια ασφαλείας",
                      {"Κατά μήκος κλίση προσημασμένη", "Κατα μήκος κλίση με απόλυτη τιμή"});
    c->addStretch();
    Pages->addTab(ScrolledPage(calc), Tr("Υπολογισμοί"));
    Pages->setCurrentIndex(0);
    layout->addWidget(Pages);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(Tr("Εντάξει"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    buttons->addButton(Tr("Άκυρο"), QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    // Stores before accept, so the preferences are already written when the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        GetDataFromForm();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Esc released anywhere in the dialog cancels it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The checked button's position among its group's buttons. With "Μήκος" checked in radParabBase
// the result is 1.
int TPrefsForm::ItemIndex(const QGroupBox* Group)
{
    const QList<QRadioButton*> items = Items(Group);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// An index out of range leaves the group as it is. A stored parabola type of 7 would check none of
// the five items on a fresh form, ItemIndex would then give -1, and OK would keep the 7.
void TPrefsForm::SetItemIndex(QGroupBox* Group, int Index)
{
    const QList<QRadioButton*> items = Items(Group);
    if (Index >= 0 && Index < static_cast<int>(items.size()))
        items[Index]->setChecked(true);
}

bool TPrefsForm::SetDataToForm(TProject* Ergo)
{
    if (!Ergo || !Ergo->Prefs)
        return false;
    // Kept for GetDataFromForm, which does nothing until a project with preferences has been set
    // here.
    Project = Ergo;
    const TPrefs& p = *Ergo->Prefs;
    // Without a plan the three entry groups show their first item as a placeholder;
    // GetDataFromForm makes the same test and does not store them.
    const bool plan = Ergo->Horiz != nullptr;
    SetItemIndex(radKloth, plan ? p.KlothEditType : 0);
    SetItemIndex(radKanistr, plan ? p.KanistrEditType : 0);
    SetItemIndex(radParabola, plan ? p.DefaultParabolaType : 0);
    // The first item stands for true in this group and the next two, but for false in radSafety;
    // the comparisons in GetDataFromForm mirror this.
    SetItemIndex(radParabBase, p.ParabProjection ? 0 : 1);
    SetItemIndex(radParabProjection, p.ParabLengthAccurate ? 0 : 1);
    SetItemIndex(radHeights, p.UseTriangles ? 0 : 1);
    SetItemIndex(radSafety, p.OMOEAbsS ? 1 : 0);
    return true;
}

void TPrefsForm::GetDataFromForm()
{
    if (!Project || !Project->Prefs)
        return;
    TPrefs& p = *Project->Prefs;
    // The saved form of the preferences is taken before the first write, so one comparison
    // afterwards covers each saved field without testing them one by one.
    const std::string before = StreamedBytes([&p](TStream& s) { p.SaveFields(s); });
    if (Project->Horiz) {
        // A group without a choice gives -1 and its field keeps its value.
        for (auto [group, field] : {std::pair{radKloth, &p.KlothEditType}, std::pair{radKanistr, &p.KanistrEditType},
                                    std::pair{radParabola, &p.DefaultParabolaType}})
            if (const int i = ItemIndex(group); i >= 0)
                *field = i;
    }
    p.ParabProjection = ItemIndex(radParabBase) == 0;
    p.ParabLengthAccurate = ItemIndex(radParabProjection) == 0;
    p.UseTriangles = ItemIndex(radHeights) == 0;
    p.OMOEAbsS = ItemIndex(radSafety) == 1;
    // The preferences are saved with the project.
    if (StreamedBytes([&p](TStream& s) { p.SaveFields(s); }) != before)
        Project->MarkChanged();
    // The view is redrawn on OK even when no preference changed.
    if (Grx)
        Grx->ChangeWorld();
}

// Handles an Esc release that reaches the dialog itself; eventFilter handles those sent to its
// child widgets.
void TPrefsForm::keyReleaseEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(Event);
}

// Sees events before the child widgets do. Returning true ends the Esc release here, so it does
// not travel on to keyReleaseEvent and reject a second time. The filter is installed at the end of
// the constructor, so widgets added later would not be covered.
bool TPrefsForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace vialtro
