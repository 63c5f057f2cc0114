#pragma once
// What a typical section asks of the section set that owns it while it is
// evaluated at the station of a section: the diagrams in use (the typical
// diagrams while a typical section is edited, else the set's own) and the
// road options that give the crossfall rules of the shoulders.
namespace vialtro {

class TDiagrammata;
struct TSecRoadOptions;

class TTypStationSource {
public:
    virtual ~TTypStationSource() = default;
    // nullptr when the set has none.
    virtual const TDiagrammata* TypCurDiagrammata() const = 0;
    virtual const TSecRoadOptions& TypRoadOptions() const = 0;
};

}  // namespace vialtro
