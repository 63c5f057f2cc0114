/*
 * Lets the user pick a video codec and a quality, and hands the choice to an AVI recorder. The
 * constructor fills the list from its own copy of the codecs and ties the OK button to the
 * selection; CompressionShowDialog runs the dialog and reads the two Selected methods after OK.
 */
#include "view3d/video/ui/compression_dialog.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

// Turns a codec code into readable text, with code 0 shown as DIB.
QString FourCCText(uint32_t code)
{
    if (code == 0)
        return QStringLiteral("DIB");
    QString t;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte is the first character: 0x44495658 gives X, V, I, D. Bytes outside
        // printable ASCII become blanks, and those at the ends are trimmed; the test works whether
        // char is signed or not.
        const char c = static_cast<char>(code >> (8 * i));
        t += c >= 32 && c < 127 ? QChar(c) : QChar(' ');
    }
    return t.trimmed();
}

}  // namespace

TVideoCompressionDialog::TVideoCompressionDialog(const std::vector<vcTVideoCodec>& Codecs, uint32_t FCCHandler,
                                                 int32_t Quality, QWidget* Parent)
    : QDialog(Parent), FCodecs(Codecs), FList(new QTreeWidget(this)), FQuality(new QSpinBox(this))
{
    setWindowTitle(Tr("Συμπίεση βίντεο"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("Κωδικοποιητής:"), this));
    FList->setRootIsDecorated(false);
    FList->setColumnCount(3);
    FList->setHeaderLabels({Tr("Κωδικός"), Tr("Όνομα"), Tr("Περιγραφή")});
    FList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FList->header()->setStretchLastSection(true);
    QTreeWidgetItem* selected = nullptr;
    for (size_t i = 0; i < FCodecs.size(); ++i) {
        const vcTVideoCodec& c = FCodecs[i];
        auto* item = new QTreeWidgetItem(FList, {FourCCText(c.FCCHandler), QString::fromStdString(c.Name),
                                                 QString::fromStdString(c.Description)});
        // The row carries its index into FCodecs, which SelectedFCCHandler uses to get back from
        // the item to the code. FCodecs must therefore keep its order while the dialog lives.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        // The first match wins if several codecs share the code.
        if (!selected && SameFCCHandler(c.FCCHandler, FCCHandler))
            selected = item;
    }
    if (!selected && FList->topLevelItemCount() > 0)
        selected = FList->topLevelItem(0);
    if (selected)
        FList->setCurrentItem(selected);
    layout->addWidget(FList, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Tr("Ποιότητα (0-10):"), this));
    FQuality->setRange(0, 10);
    // A quality from outside the range is brought to the nearest end, so 12 shows as 10.
    FQuality->setValue(std::clamp(Quality, 0, 10));
    row->addWidget(FQuality);
    row->addStretch(1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromStdString(ButtonCaption(TMsgButton::OK)));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(ButtonCaption(TMsgButton::Cancel)));
    // Set by hand because the selection above was made before the signal below is connected. With
    // no codecs OK stays disabled.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(selected != nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(FList, &QTreeWidget::currentItemChanged, this, [buttons](QTreeWidgetItem* item) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(item != nullptr);
    });
    // A double click takes the codec at once, with the quality shown at that moment.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(560, 360);
}

uint32_t TVideoCompressionDialog::SelectedFCCHandler() const
{
    // 0 is also the code of an uncompressed entry, so the result alone does not tell whether a row
    // was selected.
    const QTreeWidgetItem* item = FList->currentItem();
    if (!item)
        return 0;
    return FCodecs[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())].FCCHandler;
}

int32_t TVideoCompressionDialog::SelectedQuality() const { return FQuality->value(); }

bool CompressionShowDialog(vcTVideoRecorderAVI& Recorder, QWidget* Parent)
{
    // The recorder is written to after OK alone; a cancelled dialog leaves its code and quality as
    // they were.
    TVideoCompressionDialog d(Recorder.Codecs, Recorder.FCCHandler, Recorder.Quality, Parent);
    if (d.exec() != QDialog::Accepted)
        return false;
    Recorder.FCCHandler = d.SelectedFCCHandler();
    Recorder.Quality = d.SelectedQuality();
    return true;
}

}  // namespace vialtro
