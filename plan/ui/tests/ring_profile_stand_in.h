#pragma once
// A stand-in for the road set's profile that a ring's profile update writes
// into: it counts what was written, for the test's length.
#include "road/road_round_about_profile.h"
#include "road/road_services.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro::testing {

struct TRingProfileStandIn {
    struct TWritten {
        int GroundLines = 0, GradeLines = 0, MandatoryDeletes = 0;
        std::vector<TRoundAboutStationHeight> Ground;
    } Written;

    class TWriter final : public TRoundAboutProfile {
    public:
        explicit TWriter(TWritten& W) : FW(W) {}
        void ReplaceGroundLine(const std::string&, const std::vector<TRoundAboutStationHeight>& H) override
        {
            ++FW.GroundLines;
            FW.Ground = H;
        }
        void ReplaceGradeLine(const std::vector<TRoundAboutGradeVertex>&) override { ++FW.GradeLines; }
        void DeleteMandatoryPoints() override { ++FW.MandatoryDeletes; }

    private:
        TWritten& FW;
    };

    TRingProfileStandIn()
    {
        RoadServices().RoundAboutProfile = [this](TRoad&) -> std::unique_ptr<TRoundAboutProfile> {
            return std::make_unique<TWriter>(Written);
        };
    }
    ~TRingProfileStandIn() { RoadServices().RoundAboutProfile = nullptr; }
};

}  // namespace vialtro::testing
