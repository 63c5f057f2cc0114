#pragma once
// TInspectorOptions: the options of an inspector window, taken from the
// stored options ("Object Inspector Settings") when the window is made and
// written back when it goes, so that the inspector destroyed last decides
// what is stored. A stored value out of range takes the nearest valid value,
// or the default where there is no nearest (a delay or threshold of 0 or
// less).
#include <cstdint>

namespace vialtro {

enum TPageMode : uint8_t { pmSinglePage, pmMultiPage };

struct TInspectorOptions {
    static constexpr int MinNameColumnWidth = 24;
    static constexpr int MaxNameColumnWidth = 2000;

    int NameColumnWidth = 128;
    int Style = 0;              // 0 normal, 1 flat 1, 2 flat 2
    int SizeConfiguration = 0;  // row sizes 0 to 3
    TPageMode PageMode = pmMultiPage;
    bool AlignDecimalNumbers = true;
    int IndicateApproximation = 1;  // 0 to 3
    bool AutoSize = true;
    bool AutoHide = false;
    int AutoHideDelay = 2000;     // milliseconds
    uint32_t AutoHideFadeIn = 500;
    uint32_t AutoHideFadeOut = 1000;
    int MassInspectThreshold = 1000;

    // From the program's stored options, made valid.
    static TInspectorOptions FromSettings();
    // Back to the stored options (the threshold is never written).
    void ToSettings() const;
};

}  // namespace vialtro
