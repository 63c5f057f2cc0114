#pragma once
// The dialog that saves a rectangle of the plan as a BMP image of a chosen
// pixel size: width and height keep the rectangle's proportions, and the
// image may be turned into an inverted grey picture for printing.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrx;
class TProject;

// Renders the world rectangle (left, right, bottom, top) of the view off
// screen into a new surface of Width x Height pixels: the plan's contents
// without the window's rulers and panels. The view's window and context are
// as they were afterwards.
std::unique_ptr<polyra::vcTSurface> RenderViewRectangle(TGrx& View, int32_t Width, int32_t Height, double Left,
                                                        double Right, double Bottom, double Top);

class TSaveImageForm : public QDialog {
public:
    explicit TSaveImageForm(QWidget* Parent = nullptr);

    QLineEdit* edWidth = nullptr;
    QLineEdit* edHeight = nullptr;
    QCheckBox* cbProcessImage = nullptr;
    QPushButton* bnOk = nullptr;
    QPushButton* bnCancel = nullptr;

    TProject* Project = nullptr;
    TGrx* Grx = nullptr;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Aspect = 1;
    // Asks for the file name; the default opens the save dialog. An empty
    // name cancels.
    std::function<std::string()> AskFileName;

    // Keeps the view and the corners (upper left, lower right) and proposes
    // the rectangle's size on screen, at least 1 x 1.
    void ImportData(TProject* AProject, TGrx& AGrx, double UpperLeftX, double UpperLeftY, double LowerRightX,
                    double LowerRightY);
    // Asks for the file, renders, processes when asked and writes the BMP.
    // EVialtroError when the file cannot be written.
    void SaveImage();
    // Every pixel becomes its inverted luminance, fully opaque.
    static void ProcessImage(polyra::vcTSurface& Surface);

    void edWidthChange();
    void edHeightChange();

private:
    void UpdateOk();
    bool FUpdating = false;
};

}  // namespace vialtro
