/*
 * Builds a modal Qt message box from a request and turns the click that closes it back into a
 * result number. The possible buttons are walked in TMsgButton order, and those in the request are
 * added and remembered with their results. After the box closes, the clicked button is looked up
 * in that table.
 */
#include "app/message_dialog.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace vialtro {

namespace {

QMessageBox::Icon KindIcon(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Warning: return QMessageBox::Warning;
    case TMsgKind::Error: return QMessageBox::Critical;
    case TMsgKind::Information: return QMessageBox::Information;
    case TMsgKind::Confirmation: return QMessageBox::Question;
    case TMsgKind::Custom: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int ShowMessageDialog(const TMessageRequest& request)
{
    QMessageBox box;
    box.setIcon(KindIcon(request.Kind));
    box.setWindowTitle(QString::fromStdString(request.Caption.empty() ? MessageKindCaption(request.Kind)
                                                                      : request.Caption));
    box.setText(QString::fromStdString(request.Text));

    // A negative DefaultPosition asks for the automatic choice. Both positions are TMsgButton
    // values, so the loop can compare them with pos.
    const int defaultPos = request.DefaultPosition >= 0 ? request.DefaultPosition
                                                        : AutomaticDefaultPosition(request.Buttons);
    const int cancelPos = CancelButtonPosition(request.Buttons);
    std::map<QAbstractButton*, int> results;
    for (int pos = 0; pos <= static_cast<int>(TMsgButton::Close); ++pos) {
        auto b = static_cast<TMsgButton>(pos);
        if (!HasButton(request.Buttons, b))
            continue;
        QPushButton* button = box.addButton(QString::fromStdString(ButtonCaption(b)), QMessageBox::ActionRole);
        button->setObjectName(ButtonName(b));
        results[button] = ButtonResult(b);
        if (pos == defaultPos)
            box.setDefaultButton(button);
        if (pos == cancelPos)
            box.setEscapeButton(button);
    }
    box.exec();
    // A box that ends without a clicked button finds no entry here and counts as cancelled.
    auto it = results.find(box.clickedButton());
    return it == results.end() ? mrCancel : it->second;
}

}  // namespace vialtro
