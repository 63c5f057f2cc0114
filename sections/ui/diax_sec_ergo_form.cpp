/*
 * Copies chosen parts and typical sections from one road's section model into the models of other
 * roads. InitializeForm fills three tick lists and keeps raw pointers to the source, its typical
 * sections and the targets; CopyClick reads them back, so these objects have to outlive the
 * dialog's use. Copying happens at once on the button, target by target, with works copied before
 * the typical sections that are checked against them.
 */
#include "sections/ui/diax_sec_ergo_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/dxf_sections.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works_catalogue.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Data is kept as a plain void*, so it has to be cast back to the very pointer type that was
// passed in. The parts pass none, as they are told apart by their row.
QListWidgetItem* CheckItem(QListWidget& List, const QString& Text, bool Checked, void* Data = nullptr)
{
    auto* item = new QListWidgetItem(Text, &List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(Data));
    return item;
}

// False for a row that does not exist and for a disabled one, so a part that is greyed out cannot
// take part in a copy whatever its check state.
bool Ticked(const QListWidget& List, int32_t Row)
{
    const QListWidgetItem* item = List.item(Row);
    return item && (item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked;
}

QGroupBox* Framed(const QString& Caption, QListWidget* List, QWidget* Parent)
{
    auto* box = new QGroupBox(Caption, Parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(List);
    return box;
}

}  // namespace

TD_DiaxSecErgoForm::TD_DiaxSecErgoForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_DiaxSecErgoForm");
    setWindowTitle(Tr("Αντιγραφή Στοιχείων Δρόμων"));
    lbParts = new QListWidget(this);
    lbParts->setObjectName("lbParts");
    lbTypikes = new QListWidget(this);
    lbTypikes->setObjectName("lbTypikes");
    lbRoads = new QListWidget(this);
    lbRoads->setObjectName("lbRoads");
    btnCopy = new QPushButton(Tr("Αντιγραφή επιλεγμένων"), this);
    btnCopy->setObjectName("btnCopy");
    btnClose = new QPushButton(Tr("Έξοδος"), this);
    btnClose->setObjectName("btnClose");
    auto* left = new QVBoxLayout;
    left->addWidget(Framed(Tr("Στοιχεία για αντιγραφή"), lbParts, this));
    left->addWidget(Framed(Tr("Τυπικές διατομές για αντιγραφή"), lbTypikes, this));
    auto* lists = new QHBoxLayout;
    lists->addLayout(left);
    lists->addWidget(Framed(Tr("Διαθέσιμοι δρόμοι"), lbRoads, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    connect(btnCopy, &QPushButton::clicked, this, [this] { CopyClick(); });
    // Closing has nothing left to apply: CopyClick has already changed the targets, and the dialog
    // stays open after it for further copies.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TD_DiaxSecErgoForm::InitializeForm(TProject& Project, TSecProjectModel& Source, bool WithComposite,
                                        bool WithSource)
{
    aSec = &Source;
    lbParts->clear();
    lbTypikes->clear();
    lbRoads->clear();
    // CopyClick finds the parts by row through ErgasiesIndex, XomPinsIndex and LayerListIndex, so
    // the order of these calls has to agree with those indexes. The disabled print row still takes
    // up its place.
    CheckItem(*lbParts, Tr("Τυπικές Εργασίες"), false);
    CheckItem(*lbParts, Tr("Πίνακας Χωματισμών"), false);
    // The sets keep no print settings of their own yet: the part is shown
    // and cannot be ticked.
    QListWidgetItem* print = CheckItem(*lbParts, Tr("Προδιαγραφές Εκτύπωσης"), false);
    print->setFlags(print->flags() & ~Qt::ItemIsEnabled);
    CheckItem(*lbParts, Tr("Πίνακας Αντιστοίχισης Επιπέδων"), false);
    for (int32_t i = 0; i < Source.TypikhCount(); ++i)
        if (TTypikh* t = Source.TypikhAt(i))
            CheckItem(*lbTypikes, QString::fromStdString(t->Name()), false, t);
    for (const auto& model : Project.SecList) {
        auto* set = dynamic_cast<TSecProjectModel*>(model.get());
        // Section models of another type are passed over, and composite ones and the source itself
        // appear only when the caller asks for them.
        if (!set || (set->Composite() && !WithComposite) || (set == &Source && !WithSource))
            continue;
        const TRoadSet* rs = Project.Manager ? Project.Manager->RoadSetById(set->RoadSetId()) : nullptr;
        // Without a road set the number of the set serves as the name, so the row is still
        // recognisable. The suffix below tells a composite set from the plain set of the same
        // road.
        std::string name = rs ? rs->ShortName() : std::to_string(set->RoadSetId());
        if (set->Composite())
            name += " (" + TranslateText("Σύνθετες") + ")";
        // The source, when listed, starts ticked. The part copies skip it through target != aSec,
        // while its typical sections are duplicated within it.
        CheckItem(*lbRoads, QString::fromStdString(name), set == &Source, set);
    }
}

void TD_DiaxSecErgoForm::CopyClick()
{
    if (!aSec)
        return;
    bool anyPart = false, anyTypikh = false, anyRoad = false;
    for (int32_t i = 0; i < lbParts->count(); ++i)
        anyPart = anyPart || Ticked(*lbParts, i);
    for (int32_t i = 0; i < lbTypikes->count(); ++i)
        anyTypikh = anyTypikh || Ticked(*lbTypikes, i);
    for (int32_t i = 0; i < lbRoads->count(); ++i)
        anyRoad = anyRoad || Ticked(*lbRoads, i);
    if (!anyPart && !anyTypikh) {
        ShowMessageBox(TranslateText("Δεν επιλέξατε κανένα στοιχείο για αντιγραφή."), TMsgKind::Information);
        return;
    }
    if (!anyRoad) {
        ShowMessageBox(TranslateText("Δεν επιλέξατε κανένα δρόμο."), TMsgKind::Information);
        return;
    }
    for (int32_t r = 0; r < lbRoads->count(); ++r) {
        if (!Ticked(*lbRoads, r))
            continue;
        auto* target = static_cast<TSecProjectModel*>(lbRoads->item(r)->data(Qt::UserRole).value<void*>());
        if (!target)
            continue;
        // The object passed as the argument is the one written to. Both sides have to hold a works
        // catalogue, and a composite target then has the copied works adjusted to its own kind.
        if (Ticked(*lbParts, ErgasiesIndex) && aSec->Ergasies && target->Ergasies && target != aSec) {
            aSec->Ergasies->CloneObject(*target->Ergasies);
            if (target->Composite())
                target->Ergasies->FixErgasiesComposite();
        }
        // Only the first table of each side takes part, and the counts are tested first because
        // Item(0) needs a table on both sides.
        if (Ticked(*lbParts, XomPinsIndex) && aSec->Xomatismoi && target->Xomatismoi && target != aSec &&
            aSec->Xomatismoi->Count() > 0 && target->Xomatismoi->Count() > 0)
            aSec->Xomatismoi->Item(0)->clone(*target->Xomatismoi->Item(0));
        if (Ticked(*lbParts, LayerListIndex) && aSec->DxfToDia && target->DxfToDia && target != aSec)
            aSec->DxfToDia->Clone(target->DxfToDia.get());
        // The list is not refilled during the copy, so a source that is also a target gains one
        // copy for each ticked row and the new sections are not copied again.
        for (int32_t t = 0; t < lbTypikes->count(); ++t) {
            if (!Ticked(*lbTypikes, t))
                continue;
            const auto* source = static_cast<const TTypikh*>(lbTypikes->item(t)->data(Qt::UserRole).value<void*>());
            if (!source)
                continue;
            auto copy = std::make_unique<TTypikh>(target);
            source->CloneObject(*copy);
            // A new typical section of the target: its list gives the id.
            copy->id = -1;
            TTypikh& added = target->AddTypikh(std::move(copy));
            // Runs after the works copy above, so when both are ticked the new section is checked
            // against the works the target has just received.
            if (target->Ergasies)
                added.CheckAndFixErgasies(*target->Ergasies);
        }
    }
    ShowMessageBox(TranslateText("Η αντιγραφή των επιλεγμένων στοιχείων έγινε με επιτυχία."), TMsgKind::Information);
}

}  // namespace vialtro
