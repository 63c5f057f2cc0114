#pragma once
// A tool button that names a choice (the road, terrain or object a window
// shows): given less width than its caption takes, as in a narrow dock, it
// shows the caption's start and an ellipsis instead of a middle cut at both
// ends. The caption itself stays whole (text(), the size it asks for).
#include <QString>
#include <QToolButton>

namespace vialtro {

class TElidedToolButton : public QToolButton {
public:
    explicit TElidedToolButton(QWidget* parent = nullptr);
    // The caption as painted at the button's present width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The room for the caption: the button less its frame, margins and
    // menu arrow.
    int TextRoom() const;
};

}  // namespace vialtro
