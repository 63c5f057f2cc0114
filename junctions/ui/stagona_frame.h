#pragma once
// The teardrop island of one side in the specifications dialogs: shown or
// not, forced small, its hatching hidden, and its radii, widths and
// distances. A small island shows its width and centre distance only.
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace vialtro {

struct TIslandOptions;

class TStagonaFrame : public QWidget {
    Q_OBJECT
public:
    explicit TStagonaFrame(QWidget* Parent);

    // The controls from the side's options: the end widths hidden while it
    // is forced small; on a small island the width labels "Πλάτος" and
    // "Απόσταση κέντρου", the head distance, the end widths and the forced
    // box hidden and the hatching box shown in the place of the latter.
    // Defaults hides the forced and the hatching box first.
    void ShowOptions(const TIslandOptions& O, bool Defaults);
    // The three flags and ten values into the options (Major and Type
    // stay).
    void ReadOptions(TIslandOptions& O) const;
    // The title of the island: forced small, large or small.
    static QString IslandTitle(const TIslandOptions& O);

    // The side (1 or 2) and what a click on chkForceSmall asks of the
    // dialog (not while it fills the frame).
    int myI = 1;
    std::function<void(TStagonaFrame&)> ForceSmallClicked;
    void chkForceSmallClick();

    QGroupBox* GroupBox1;
    QCheckBox *chkEnabled, *chkForceSmall, *chkHideZebra;
    QLineEdit *edRIn, *edROut, *edRHead, *edRTail, *edMinW, *edMaxW, *edHeadDist, *edSDist, *edEndWidth,
        *edEndWidthDec;

private:
    bool FRefreshing = false;
};

}  // namespace vialtro
