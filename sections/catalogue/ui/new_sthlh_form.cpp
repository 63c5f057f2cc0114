/*
 * Lays out the dialog for one mass-table column and carries its values between the catalogue and
 * the widgets. SetData has to run before the dialog is shown: it fills the widgets and keeps
 * pointers to the catalogue and, when editing, to the column. BtnOKClick writes the widgets back,
 * either into the edited column or into a new one that it hands to the catalogue, and Sthlh then
 * points to that column.
 */
#include "sections/catalogue/ui/new_sthlh_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/works_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TD_NewSthlhForm::TD_NewSthlhForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_NewSthlhForm");
    setWindowTitle(Tr("Στήλη"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    Name = new QLineEdit(this);
    Name->setObjectName("Name");
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText("->");
    auto* legend = new QGroupBox(Tr("Υπόμνημα ποσοτήτων"), this);
    YpShow = new QCheckBox(Tr("Εμφάνιση"), legend);
    YpShow->setObjectName("YpShow");
    YpKind = new QComboBox(legend);
    YpKind->setObjectName("YpKind");
    YpKind->addItem(Tr("Μήκους"));
    YpKind->addItem(Tr("Εμβαδού"));
    auto* l = new QHBoxLayout(legend);
    l->addWidget(YpShow);
    l->addWidget(YpKind, 1);
    auto* table = new QGroupBox(Tr("Πίνακας χωματισμών"), this);
    XoName1 = new QLineEdit(table);
    XoName1->setObjectName("XoName1");
    XoName2 = new QLineEdit(table);
    XoName2->setObjectName("XoName2");
    auto* t = new QFormLayout(table);
    t->addRow(Tr("Πρώτη γραμμή:"), XoName1);
    t->addRow(Tr("Δεύτερη γραμμή:"), XoName2);
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    BtnCancel->setObjectName("BtnCancel");
    auto* name = new QHBoxLayout;
    name->addWidget(Name, 1);
    name->addWidget(SpeedButton1);
    auto* form = new QFormLayout;
    form->addRow(Tr("Όνομα:"), name);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(legend);
    main->addWidget(table);
    main->addLayout(buttons);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { XoName1->setText(Name->text()); });
    // The kind matters only for a column the legend shows, so the combo follows the check box.
    connect(YpShow, &QCheckBox::toggled, YpKind, &QWidget::setEnabled);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TD_NewSthlhForm::SetData(TErgasies& AErgs, TSthlhItem* Column, bool ANew)
{
    Ergs = &AErgs;
    New = ANew;
    // For a new column Sthlh stays null until OK has made it, even when Column is given as a
    // pattern; the pattern itself is only read.
    Sthlh = ANew ? nullptr : Column;
    if (Column) {
        // A new column based on "Cut" is proposed as "Cut_1".
        Name->setText(Q(ANew ? Column->Name + "_1" : Column->Name));
        setWindowTitle(ANew ? Tr("Νέα Στήλη") : Q(TranslateTextFmt("Ιδιότητες Στήλης \"%s\"", {Column->Name})));
        YpShow->setChecked(Column->YpomnhmaShow);
        // A stored kind other than 1 shows as the first entry, and OK then stores 0 unless the
        // user picks the second.
        YpKind->setCurrentIndex(Column->YpomnhmaKind == 1 ? 1 : 0);
        XoName1->setText(Q(Column->XomatName1));
        XoName2->setText(Q(Column->XomatName2));
    } else {
        setWindowTitle(Tr("Νέα Στήλη"));
        Name->clear();
        YpShow->setChecked(true);
        YpKind->setCurrentIndex(0);
        XoName1->clear();
        XoName2->clear();
    }
    // toggled fires only when the check state changes, so a box that was already unchecked would
    // leave the combo enabled without this line.
    YpKind->setEnabled(YpShow->isChecked());
}

void TD_NewSthlhForm::BtnOKClick()
{
    const QString trimmed = Name->text().trimmed();
    // A name of blanks alone ends the dialog as cancelled, before anything is written.
    if (trimmed.isEmpty()) {
        ShowMessageBox(TranslateText("Δεν δώσατε όνομα"), TMsgKind::Information);
        reject();
        return;
    }
    if (!Ergs)
        return;
    TSthlhItem* s = Sthlh;
    std::unique_ptr<TSthlhItem> made;
    if (New) {
        // The new column is held here until all its fields are filled, so the catalogue never
        // receives a half-filled one.
        made = std::make_unique<TSthlhItem>();
        made->sCode = Ergs->NewSthlhCode();
        s = made.get();
    }
    if (!s)
        return;
    s->Name = Name->text().toStdString();
    s->YpomnhmaShow = YpShow->isChecked();
    s->YpomnhmaKind = YpKind->currentIndex();
    s->XomatName1 = XoName1->text().toStdString();
    s->XomatName2 = XoName2->text().toStdString();
    if (made) {
        // The pointer has to be taken before the move, which leaves made empty; from then on the
        // catalogue's list owns the column.
        Sthlh = made.get();
        Ergs->Sthles.Add(std::move(made));
    }
    accept();
}

}  // namespace vialtro
