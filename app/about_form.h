#pragma once
// The about box (Help > "Περί"): the program's name and version, the GDAL
// version in use, the maker's contact, the attribution link, and a slide
// show of the program's work areas. Each picture stands for two seconds and
// blends into the next over two more; the frame is a function of the time
// since the box opened and is drawn from a 60 Hz timer. Six clicks on the
// picture switch the internal features over. The borderless box moves by
// dragging it anywhere.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace polyra {
class vcTSurface;
}

namespace vialtro {


class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // TickCount: the millisecond clock (the system's when not given).
    explicit TAboutForm(QWidget* Owner, std::function<uint32_t()> TickCount = {});
    ~TAboutForm() override;

    QLabel *lbProgramName, *lbProgramVersion, *lbFieldProgramVersion, *lbInformation, *lbContact, *lbContactText,
        *lbWebsite;
    QLabel *Label1, *Label2, *lbloVersions, *lblHighDPI, *lblEnableInternalFeatures;
    QPushButton* bnOk;
    QWidget* pbImage;  // the picture area

    // The frame of the slide show at the clock's time; the picture area
    // shows it.
    void Animate();
    // The frame ms milliseconds after the box opened: which two pictures
    // (positions in the slide order) and the blend factor of the second.
    struct TFrame {
        int32_t Current, Next;
        double Blend;
    };
    static TFrame FrameAt(uint32_t Milliseconds);
    // The picture area's click: six switch the internal features over.
    void pbImageClick();
    const QImage& Picture() const { return FPicture; }
    // The animation's timer (60 Hz).
    QTimer* AnimationTimer() const { return FTimer; }

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowInternalFeatures();
    std::function<uint32_t()> FTickCount;
    uint32_t StartTime = 0;
    std::unique_ptr<polyra::vcTSurface> Image, Background, Mask;
    QImage FPicture;
    QTimer* FTimer = nullptr;
    bool FormMove = false;
    QPoint FormMoveOffset;
    int32_t FClicks = 0;
};

// The slide show's pictures, read at the first opening; false (logged once)
// when the pack cannot be read, and the box then shows its background alone.
bool LoadAboutPictures();

// Help > "Περί": the box, modal, owned by the window.
void ShowAboutBox(QWidget* Owner);

}  // namespace vialtro
