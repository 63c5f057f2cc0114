#include "view3d/video/ui/video_size_controls.h"

#include "core/translate.h"
#include "view3d/video/video_tables.h"

#include <QSignalBlocker>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

void TVideoSizeControls::BuildSizeControls(QWidget* Box, QGridLayout* Grid, int& Row, QObject* Owner)
{
    rbTypical = new QRadioButton(Tr("Τυπικά"), Box);
    Grid->addWidget(rbTypical, Row++, 0, 1, 3);
    bgAspect = new QButtonGroup(Owner);
    const char* aspectNames[3] = {"5:4", "4:3", "16:9"};
    for (int i = 0; i < 3; ++i) {
        rbAspect[size_t(i)] = new QRadioButton(aspectNames[i], Box);
        bgAspect->addButton(rbAspect[size_t(i)], i);
        Grid->addWidget(rbAspect[size_t(i)], Row, i);
    }
    ++Row;
    trResolution = new QSlider(Qt::Horizontal, Box);
    lbResolution = new QLabel(Box);
    Grid->addWidget(trResolution, Row, 0, 1, 2);
    Grid->addWidget(lbResolution, Row++, 2);
    trRate = new QSlider(Qt::Horizontal, Box);
    trRate->setRange(0, int(VideoFrameRates.size()) - 1);
    lbRate = new QLabel(Box);
    Grid->addWidget(trRate, Row, 0, 1, 2);
    Grid->addWidget(lbRate, Row++, 2);
    rbCustom = new QRadioButton(Tr("Συγκεκριμένα"), Box);
    Grid->addWidget(rbCustom, Row++, 0, 1, 3);
    edCustomWidth = new QLineEdit(Box);
    edCustomHeight = new QLineEdit(Box);
    edCustomRate = new QLineEdit(Box);
    Grid->addWidget(edCustomWidth, Row, 0);
    Grid->addWidget(edCustomHeight, Row, 1);
    Grid->addWidget(edCustomRate, Row++, 2);
    cbPreserveRatio = new QCheckBox(Tr("Διατήρηση λόγου ανάλυσης"), Box);
    Grid->addWidget(cbPreserveRatio, Row++, 0, 1, 3);
}

void TVideoSizeControls::ConnectSizeControls(QObject* Owner, const bool& Initializing, bool& ChangingDimension,
                                             double& Ratio, std::function<void()> Changed,
                                             std::function<std::pair<int32_t, int32_t>(int Row)> RowDefault)
{
    QObject::connect(bgAspect, &QButtonGroup::idClicked, Owner, [=, this, &Initializing](int Row) {
        if (Initializing)
            return;
        const auto& sizes = VideoResolutions()[size_t(Row)];
        const auto [w, h] = RowDefault(Row);
        {
            const QSignalBlocker quiet(trResolution);
            trResolution->setRange(0, int(sizes.size()) - 1);
            trResolution->setValue(std::max(0, VideoResolutionIndex(Row, w, h)));
        }
        Changed();
    });
    const auto side = [=, this, &Initializing, &ChangingDimension, &Ratio](QLineEdit* Edited, QLineEdit* Other,
                                                                          bool WidthEdited) {
        if (Initializing || ChangingDimension)
            return;
        bool ok = false;
        const int32_t v = Edited->text().toInt(&ok);
        if (ok && cbPreserveRatio->isChecked() && v >= VideoMinSide && v <= VideoMaxSide && Ratio > 0) {
            ChangingDimension = true;
            const double other = WidthEdited ? v / Ratio : v * Ratio;
            Other->setText(QString::number(static_cast<int64_t>(std::nearbyint(other))));
            ChangingDimension = false;
        }
        Changed();
    };
    QObject::connect(edCustomWidth, &QLineEdit::textChanged, Owner, [=, this] { side(edCustomWidth, edCustomHeight, true); });
    QObject::connect(edCustomHeight, &QLineEdit::textChanged, Owner, [=, this] { side(edCustomHeight, edCustomWidth, false); });
    QObject::connect(cbPreserveRatio, &QCheckBox::toggled, Owner, [this, &Ratio](bool On) {
        bool okW = false, okH = false;
        const int w = edCustomWidth->text().toInt(&okW), h = edCustomHeight->text().toInt(&okH);
        if (On && okW && okH && w >= VideoMinSide && w <= VideoMaxSide && h >= VideoMinSide && h <= VideoMaxSide)
            Ratio = static_cast<double>(w) / h;
    });
}

int TVideoSizeControls::AspectRow() const
{
    for (int i = 0; i < 3; ++i)
        if (rbAspect[size_t(i)] && rbAspect[size_t(i)]->isChecked())
            return i;
    return 2;
}

}  // namespace vialtro
