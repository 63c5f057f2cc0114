/*
 * Shows one family's trimming and joining rules in widgets and, after a confirmation, writes them
 * back into that same TFamilyItem. The constructor builds the widgets once; the caller then sets
 * Erg and calls SetFamilyToForm, in that order, because the three family lists are filled from
 * Erg. The OK button runs GetFamilyFromForm, and until that succeeds the family is left untouched.
 * Most lists store the row number itself as the family's value, so the order of their items is
 * part of the data and not only of the display.
 */
#include "sections/catalogue/ui/edit_family_item_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/works_catalogue.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
// fromStdString reads the bytes as UTF-8, so Greek family names keep their letters.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The row of an item equals its position in Items, and for lists without item data that row is
// what the family stores. Inserting or reordering items therefore changes the meaning of values
// already saved.
QComboBox* List(QWidget* Parent, const char* Name, std::initializer_list<const char*> Items)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    for (const char* i : Items)
        c->addItem(Tr(i));
    return c;
}

// The family lists: "Καμία" and every family.
void FillFamilies(QComboBox* c, const TErgasies& Erg, int32_t Selected)
{
    // Emptying first lets SetFamilyToForm run again, for another family, without doubling the
    // entries.
    c->clear();
    c->addItem(Tr("Καμία"), 0);
    // A Selected code that no family has leaves this first entry chosen. With families 1 and 4 and
    // Selected 7, the list shows "Καμία".
    c->setCurrentIndex(0);
    for (const TFamilyItem* f : Erg.Families) {
        // The code travels as item data because a family's row follows the order of the catalogue,
        // not its code.
        c->addItem(Q(f->Name), f->fCode());
        if (f->fCode() == Selected)
            c->setCurrentIndex(c->count() - 1);
    }
}

// A value outside the list clears the selection instead of showing a wrong row: 5 in a list of
// three gives -1.
void SelectIndex(QComboBox* c, int32_t i) { c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1); }
}  // namespace

TD_EditFamilyItemForm::TD_EditFamilyItemForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_EditFamilyItemForm");
    setWindowTitle(Tr("Διόρθωση Οικογένειας"));
    edName = new QLineEdit(this);
    edName->setObjectName("edName");
    cbTargetfCode = new QComboBox(this);
    cbTargetfCode->setObjectName("cbTargetfCode");
    cbTargetTrimFunction = List(this, "cbTargetTrimFunction",
                                {"Trim - Χωρίς διάσπαση γραμμής", "Split - Με διάσπαση γραμμής", "AsIs - Καθόλου τομές"});
    cbTargetJoinWay =
        List(this, "cbTargetJoinWay", {"NoJoin", "JoinUp", "JoinDown", "JoinAllUp", "JoinAllDown", "NoJoinUp", "NoJoinDown"});
    cbShapedByfCode = new QComboBox(this);
    cbShapedByfCode->setObjectName("cbShapedByfCode");
    cbBoundaryfCode = new QComboBox(this);
    cbBoundaryfCode->setObjectName("cbBoundaryfCode");
    cbSortBy = List(this, "cbSortBy", {"με σειρά εισαγωγής", "υψομετρικά"});
    cbTSSide = List(this, "cbTSSide", {"μόνο στην αρχή", "μόνο στο τέλος", "στην αρχή και στο τέλος"});
    // Here the row is not the stored value: rows 0, 1 and 2 carry 1, 2 and 4, so reading and
    // writing go through the item data.
    for (int i = 0; i < 3; ++i)
        cbTSSide->setItemData(i, i == 0 ? 1 : i == 1 ? 2 : 4);
    const std::initializer_list<const char*> orders = {"Εσωτερικές", "Εξωτερικές", "Εσωτ. - Εξωτ.", "Εξωτ. - Εσωτ.",
                                                       "Μικτός τρόπος"};
    // Both searches take the same list, so a given row number means the same order at either end
    // of the line.
    cbFTSOrder = List(this, "cbFTSOrder", orders);
    cbLTSOrder = List(this, "cbLTSOrder", orders);
    udFTScope = new QSpinBox(this);
    udFTScope->setObjectName("udFTScope");
    udLTScope = new QSpinBox(this);
    udLTScope->setObjectName("udLTScope");
    // A spin box clamps what it is given, so a stored scope of 150 would appear as 100 and be
    // written back as 100 on OK.
    for (QSpinBox* s : {udFTScope, udLTScope})
        s->setRange(0, 100);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    const std::string pad(8, ' ');
    const auto line = [&](const char* t) { return pad + TranslateText(t) + "\n"; };
    // Only the explanations are translated; the join names stay literal, each followed by its
    // indented lines.
    RichEdit1->setPlainText(Q(
        "cJoinUp\n" + line("Διαμορφώνω με τα ΠΑΝΩ τμήματα") + line("Κρατώ τα  Θετικά  - Πάνω εμβαδά") + "cJoinDown\n" +
        line("Διαμορφώνω με τα ΚΑΤΩ τμήματα") + line("Κρατώ τα Θετικά  - Κάτω εμβαδά") + "cJoinAllUp\n" +
        line("Διαμορφώνω με ΟΛΑ τα τμήματα") + line("Κρατώ και τα Θετικά - Πάνω και τα Αρνητικά - Κάτω εμβαδά") +
        "cJoinAllDown\n" + line("Διαμορφώνω με ΟΛΑ τα τμήματα") +
        line("Κρατώ και τα Θετικά - Κάτω και τα Αρνητικά - Πάνω εμβαδά") + "cNoJoinUp\n" +
        line("Κρατώ τα  Θετικά  - Πάνω εμβαδά") + "cNoJoinDown\n" + line("Κρατώ τα Θετικά  - Κάτω εμβαδά")));
    RichEdit1->setMinimumHeight(120);
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    BtnCancel->setObjectName("BtnCancel");

    auto* form = new QFormLayout;
    form->addRow(Tr("Οικογένεια:"), edName);
    form->addRow(Tr("Γραμμή στόχος (τομές κ διαμορφώνει):"), cbTargetfCode);
    form->addRow(Tr("Τρόπος εύρεσης τομών:"), cbTargetTrimFunction);
    form->addRow(Tr("Τρόπος ένωσης με τη γραμμή στόχο:"), cbTargetJoinWay);
    form->addRow(RichEdit1);
    form->addRow(Tr("Διαμορφώνεται απο την οικογένεια:"), cbShapedByfCode);
    form->addRow(Tr("Οικογένεια που είναι το Όριο:"), cbBoundaryfCode);
    form->addRow(Tr("Ταξινόμηση γραμμών οικογένειας:"), cbSortBy);
    form->addRow(Tr("Πλευρά που ψάχνει τομές:"), cbTSSide);
    // Adding the two widgets to the group's layout also makes the group box their parent, though
    // they were created as children of the dialog.
    const auto group = [this](const char* Title, QComboBox* Order, QSpinBox* Scope) {
        auto* g = new QGroupBox(Tr(Title), this);
        auto* l = new QFormLayout(g);
        l->addRow(Tr("Σειρά:"), Order);
        l->addRow(Tr("Εμβέλεια:"), Scope);
        return g;
    };
    auto* searches = new QHBoxLayout;
    searches->addWidget(group("Αναζήτηση τομών αρχής", cbFTSOrder, udFTScope));
    searches->addWidget(group("Αναζήτηση τομών τέλους", cbLTSOrder, udLTScope));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(searches);
    main->addLayout(buttons);
    // The dialog closes only when the values were stored, so after No the user can go on editing.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (GetFamilyFromForm())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the address of Family for GetFamilyFromForm, so the family must outlive the editing.
// NewFamily in the works window relies on this to edit a copy that is not in the catalogue yet.
void TD_EditFamilyItemForm::SetFamilyToForm(TFamilyItem& Family)
{
    OrgFamily = &Family;
    edName->setText(Q(Family.Name));
    if (Erg) {
        FillFamilies(cbTargetfCode, *Erg, Family.TargetfCode);
        FillFamilies(cbShapedByfCode, *Erg, Family.ShapedByfCode);
        FillFamilies(cbBoundaryfCode, *Erg, Family.BoundaryfCode);
    }
    SelectIndex(cbTargetTrimFunction, Family.TargetTrimFunction);
    SelectIndex(cbTargetJoinWay, Family.TargetJoinWay);
    SelectIndex(cbSortBy, Family.SortBy);
    // findData gives -1 for a side other than 1, 2 or 4, which leaves the list without a
    // selection; GetFamilyFromForm recognises that state.
    cbTSSide->setCurrentIndex(cbTSSide->findData(Family.TSSide));
    SelectIndex(cbFTSOrder, Family.FTSOrder);
    SelectIndex(cbLTSOrder, Family.LTSOrder);
    udFTScope->setValue(Family.FTScope);
    udLTScope->setValue(Family.LTScope);
}

bool TD_EditFamilyItemForm::GetFamilyFromForm()
{
    // Nothing to write to unless SetFamilyToForm ran before.
    if (!OrgFamily)
        return false;
    if (ShowMessageBoxEx(TranslateText("Οι ιδιότητες της οικογένειας θα μεταβληθούν οριστικά.#13Να συνεχίσω;"),
                         TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return false;
    TFamilyItem& f = *OrgFamily;
    f.Name = edName->text().toStdString();
    // The data is the family code, 0 for "Καμία"; the row would be wrong as soon as codes and
    // positions differ.
    f.TargetfCode = cbTargetfCode->currentData().toInt();
    f.TargetTrimFunction = cbTargetTrimFunction->currentIndex();
    f.TargetJoinWay = cbTargetJoinWay->currentIndex();
    f.ShapedByfCode = cbShapedByfCode->currentData().toInt();
    f.BoundaryfCode = cbBoundaryfCode->currentData().toInt();
    f.SortBy = cbSortBy->currentIndex();
    // A side none of 1, 2, 4 stays as it was.
    if (cbTSSide->currentIndex() >= 0)
        f.TSSide = cbTSSide->currentData().toInt();
    f.FTSOrder = cbFTSOrder->currentIndex();
    f.LTSOrder = cbLTSOrder->currentIndex();
    f.FTScope = udFTScope->value();
    f.LTScope = udLTScope->value();
    return true;
}

}  // namespace vialtro
