#pragma once
// The section set a typical section is evaluated in, for the tests: its
// current diagrams and its road options.
#include "diagrams/model/diagrammata.h"
#include "sections/sec_set.h"
#include "sections/typical/typ_station_source.h"

namespace vialtro::test {

class TStationSet : public TCloneable, public TTypStationSource {
public:
    TDiagrammata Diagrams;
    TSecRoadOptions Options;
    const TDiagrammata* TypCurDiagrammata() const override { return &Diagrams; }
    const TSecRoadOptions& TypRoadOptions() const override { return Options; }
    // A diagram of one value along the whole road.
    void SetDiagram(int32_t code, double value)
    {
        TDiagramma& d = Diagrams.ReNewDiagramma(code, "d");
        d.NewPoint(0, value);
        d.NewPoint(1000, value);
    }
};

}  // namespace vialtro::test
