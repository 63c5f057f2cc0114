#pragma once
// What the mass-haul curve reads of a road set's cross sections: for each
// section of the set's station index, in index order, its station, its name
// and its cut and fill areas, and the build number of the set. The section
// set implements it; the curve knows nothing else of sections.
#include <cstdint>
#include <string>

namespace vialtro {

class IMassHaulSections {
public:
    virtual ~IMassHaulSections() = default;
    virtual int32_t SectionCount() const = 0;
    // The station (m, relative to the road set's start) of section i.
    virtual double SectionStation(int32_t i) const = 0;
    virtual std::string SectionName(int32_t i) const = 0;
    // The cut and fill areas (m²) of section i: the computed earthwork
    // columns of excavation and of embankment, 0 where a column is missing.
    virtual double SectionCut(int32_t i) const = 0;
    virtual double SectionFill(int32_t i) const = 0;
    // Whether section i has been computed: the areas of one that has not
    // are not its earthworks. A source that keeps no computation state
    // holds computed areas only.
    virtual bool SectionComputed(int32_t) const { return true; }
    // The number of the set's last build, that a curve remembers to tell
    // whether the sections changed since.
    virtual int32_t SecBuildNo() const = 0;
};

}  // namespace vialtro
