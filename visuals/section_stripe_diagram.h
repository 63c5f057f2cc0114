#pragma once
// A stripe's extra lateral offset as a function of the station. The road
// model keeps one diagram of each kind, with Distance 0, for the stripe
// editor to choose from; a stripe never owns its diagram.
namespace vialtro {

class TCSectionStripeDiagram {
public:
    explicit TCSectionStripeDiagram(double ADistance) : Distance(ADistance) {}
    virtual ~TCSectionStripeDiagram() = default;

    double Distance;  // metres

    // The offset at that station.
    virtual double GetValue(double Position) const = 0;
};

// Distance everywhere.
class TCSectionStripeDiagramStraight : public TCSectionStripeDiagram {
public:
    using TCSectionStripeDiagram::TCSectionStripeDiagram;
    double GetValue(double Position) const override;
};

// A wavering test pattern: from station 200 to 300, eight sine waves under
// a triangular envelope that is 0 at both ends and 1 m at station 250;
// Distance elsewhere.
class TCSectionStripeDiagramDrunk : public TCSectionStripeDiagram {
public:
    using TCSectionStripeDiagram::TCSectionStripeDiagram;
    double GetValue(double Position) const override;
};

}  // namespace vialtro
