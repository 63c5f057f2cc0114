#pragma once
// The translucent frame that shows where a dragged form would dock:
// frameless, transparent for mouse input, opacity 192 of 255.
#include <QImage>
#include <QWidget>

namespace vialtro {

class TDragPreviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TDragPreviewForm(QWidget* Parent = nullptr);
    bool ImageValid = false;
    QImage Image;
    QString DockText;
    void CopyImage(QWidget& SourceForm);
    void ClearImage();

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace vialtro
