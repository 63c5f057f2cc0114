/*
 * Covers a window with a picture of itself while the window changes underneath. Start takes the
 * snapshot, lays the widget over the source as its topmost child and watches the source through an
 * event filter. Stop runs the fade, then drops filter, snapshot and source, and a set SourceForm
 * is what marks the cover as active.
 */
#include "ui/workwindow/impostor_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vialtro {

TImpostorForm::TImpostorForm(QWidget* Parent) : QWidget(Parent)
{
    setObjectName("ImpostorForm");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TImpostorForm::Start(QWidget& ASourceForm, int AFadeDuration)
{
    // A cover still up is ended first, with its own earlier fade duration.
    if (SourceForm)
        Stop();
    SourceForm = &ASourceForm;
    SourceFormBounds = ASourceForm.geometry();
    FadeDuration = AFadeDuration;
    // Grabbed before the cover shows, since grab also renders visible children.
    SourceFormImage = ASourceForm.grab().toImage();
    FOpacity = 1;
    // setParent hides the widget, so show must come after it.
    setParent(&ASourceForm);
    setGeometry(ASourceForm.rect());
    ASourceForm.installEventFilter(this);
    raise();
    show();
    repaint();
}

bool TImpostorForm::eventFilter(QObject* Watched, QEvent* E)
{
    // The cover keeps covering the whole window and stays above every child.
    if (Watched == SourceForm) {
        if (E->type() == QEvent::Resize)
            setGeometry(SourceForm->rect());
        else if (E->type() == QEvent::ChildAdded || E->type() == QEvent::ChildPolished)
            raise();
    }
    return QWidget::eventFilter(Watched, E);
}

void TImpostorForm::Stop()
{
    if (!SourceForm)
        return;
    if (FadeDuration > 0) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < FadeDuration) {
            QCoreApplication::processEvents();
            const double remaining = double(FadeDuration - clock.elapsed()) / FadeDuration;
            // Event handling may overrun the fade: at 210 ms of 200 the remainder is -0.05 and
            // becomes 0.
            FOpacity = std::max(0.0, remaining);
            repaint();
        }
    }
    SourceForm->removeEventFilter(this);
    hide();
    SourceFormImage = QImage();
    SourceForm = nullptr;
    FOpacity = 1;
}

void TImpostorForm::paintEvent(QPaintEvent*)
{
    if (SourceFormImage.isNull())
        return;
    QPainter p(this);
    p.setOpacity(std::round(FOpacity * 255) / 255);
    p.drawImage(rect(), SourceFormImage);
}

}  // namespace vialtro
