#pragma once
// The size and rate controls the recorder and producer pages share: typical
// sizes by aspect with a resolution and a rate slider, or custom width,
// height and rate with the ratio kept on request.
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QRadioButton;
class QSlider;
class QWidget;

namespace vialtro {

// The sides of a custom video size.
inline constexpr int32_t VideoMinSide = 128, VideoMaxSide = 2048;

struct TVideoSizeControls {
    QRadioButton *rbTypical = nullptr, *rbCustom = nullptr;
    std::array<QRadioButton*, 3> rbAspect{};
    // The aspects' group: a click names the aspect by its row.
    QButtonGroup* bgAspect = nullptr;
    QSlider *trResolution = nullptr, *trRate = nullptr;
    QLabel *lbResolution = nullptr, *lbRate = nullptr;
    QLineEdit *edCustomWidth = nullptr, *edCustomHeight = nullptr, *edCustomRate = nullptr;
    QCheckBox* cbPreserveRatio = nullptr;

    // The controls in Box, from Row of its Grid on (Row is left after
    // them); the aspects form one button group owned by Owner.
    void BuildSizeControls(QWidget* Box, QGridLayout* Grid, int& Row, QObject* Owner);
    // The checked aspect (5:4, 4:3, 16:9); 16:9 when none is.
    int AspectRow() const;
    // The handlers both pages share, connected in Owner: an aspect row starts
    // at its default size (RowDefault), a custom side keeps the other at
    // Ratio while the ratio is kept, and keeping it takes the ratio of the
    // sides shown. Nothing happens while the page fills its controls
    // (Initializing); Changed reads the controls again.
    void ConnectSizeControls(QObject* Owner, const bool& Initializing, bool& ChangingDimension, double& Ratio,
                             std::function<void()> Changed,
                             std::function<std::pair<int32_t, int32_t>(int Row)> RowDefault);
};

}  // namespace vialtro
