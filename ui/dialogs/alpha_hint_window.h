#pragma once
// The translucent hint of the work windows: frameless, opacity 120 of 255,
// never activated, transparent for the mouse, kept wholly on the monitor
// nearest to its place.
#include <QLabel>
#include <QRect>

#include <string>

namespace vialtro {

// The hint's rectangle of Size at TopLeft, made to fit Monitor: at most as
// large, moved up or left to end inside it, then down or right to start inside.
QRect PlaceHintRect(const QPoint& TopLeft, const QSize& Size, const QRect& Monitor);

class TAlphaHintWindow : public QLabel {
    Q_OBJECT
public:
    TAlphaHintWindow();
    std::string HintBackup;  // the text its owner last showed
    // Shows the hint near the rectangle's top left corner.
    void ActivateHint(const QRect& Rect, const QString& Hint);
};

}  // namespace vialtro
