/*
 * Offers the project's other roads in a list and turns the chosen one into a grade line of Lse.
 * The caller sets Ergo and Lse before showing the dialog, because each show refills the list from
 * them. Every item carries its road's profile as a pointer, which the OK button and a double click
 * both hand to Lse through cmdOkClick.
 */
#include "profile/ui/select_road_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"
#include "profile/ui/dialog_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

constexpr int ProfileRole = Qt::UserRole + 1;

}  // namespace

TfrmSelectRoad::TfrmSelectRoad(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("frmSelectRoad");
    setWindowTitle(Tr("Πολυγωνική από Προβολή"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Label1 = new QLabel(Tr("Δρόμος για προβολή υψομέτρων ερυθράς:"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    QHBoxLayout* buttons = OkCancelRow(*this, cmdOk, "cmdOk", cmdCancel, "cmdCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { cmdOkClick(); });
    resize(320, 300);
}

void TfrmSelectRoad::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TfrmSelectRoad::FormShow()
{
    ListBox1->clear();
    if (!Ergo || !Ergo->Manager)
        return;
    const int32_t own = Lse ? Lse->RoadSetId() : -1;
    for (const auto& set : Ergo->Manager->RoadSets) {
        if (!set->RoadExists() || set->Id == own)
            continue;
        // A road whose lookup gives no TLse is still listed; its item then holds a null pointer.
        auto* profile = dynamic_cast<TLse*>(Ergo->LseByRoadSetId(set->Id));
        auto* item = new QListWidgetItem(QString::fromStdString(set->Name), ListBox1);
        // Stored as void* straight from a TLse*, so the cast back in ItemProfile must name TLse
        // and no other type.
        item->setData(ProfileRole, QVariant::fromValue(static_cast<void*>(profile)));
    }
}

// Null both for a row outside the list and for a road listed without a profile.
TLse* TfrmSelectRoad::ItemProfile(int Row) const
{
    const QListWidgetItem* item = ListBox1->item(Row);
    return item ? static_cast<TLse*>(item->data(ProfileRole).value<void*>()) : nullptr;
}

void TfrmSelectRoad::cmdOkClick()
{
    const int row = ListBox1->currentRow();
    // A row can stay current after it has been deselected, so the current row alone does not prove
    // a choice.
    if (row < 0 || !ListBox1->item(row)->isSelected()) {
        ShowMessageBox(TranslateText("Δεν έχετε επιλέξει δρόμο."), TMsgKind::Warning);
        return;
    }
    if (Lse)
        Lse->NewPLineFromLseRoad(ItemProfile(row));
    accept();
}

}  // namespace vialtro
