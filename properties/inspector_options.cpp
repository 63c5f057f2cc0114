#include "properties/inspector_options.h"

#include "core/program_settings.h"

#include <algorithm>

namespace vialtro {

TInspectorOptions TInspectorOptions::FromSettings()
{
    TInspectorOptions o;
    o.NameColumnWidth = std::clamp(InspectorNameColumnWidth, MinNameColumnWidth, MaxNameColumnWidth);
    o.Style = std::clamp(InspectorStyle, 0, 2);
    o.SizeConfiguration = std::clamp(InspectorSpacing, 0, 3);
    o.PageMode = InspectorPages == 1 ? pmMultiPage : pmSinglePage;
    o.AlignDecimalNumbers = InspectorAlignDecimalNumbers;
    o.IndicateApproximation = std::clamp(InspectorIndicateApproximation, 0, 3);
    o.AutoSize = InspectorAutoSize;
    o.AutoHide = InspectorAutoHide;
    o.AutoHideDelay = InspectorAutoHideDelay > 0 ? InspectorAutoHideDelay : 2000;
    o.MassInspectThreshold = InspectorMassInspectThreshold > 0 ? InspectorMassInspectThreshold : 1000;
    return o;
}

void TInspectorOptions::ToSettings() const
{
    InspectorNameColumnWidth = NameColumnWidth;
    InspectorStyle = Style;
    InspectorSpacing = SizeConfiguration;
    InspectorPages = PageMode == pmMultiPage ? 1 : 0;
    InspectorAlignDecimalNumbers = AlignDecimalNumbers;
    InspectorIndicateApproximation = IndicateApproximation;
    InspectorAutoSize = AutoSize;
    InspectorAutoHide = AutoHide;
    InspectorAutoHideDelay = AutoHideDelay;
}

}  // namespace vialtro
