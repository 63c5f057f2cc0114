#pragma once
// The swept-path calculator of a road: drives the current design vehicle
// along the path of either side of the road. The path of a side is the
// road's parallel line 260 (right) or -260 (left), which follows the road's
// widenings. Side signs S are +1 right and -1 left; a line id is the given
// id times S.
#include "core/real_point.h"
#include "road/road_services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vialtro {

class TCar;
class TRoad;

// The outcome of a computation of one side: the largest excess (degrees)
// of a steering or articulation angle over its limit, the 1-based part
// where it happened and the station of the front axle then. Stopped tells
// that the travel ended at the step limit, at station StopXth.
struct TErrorRecord {
    double AngleDiff = 0;
    int32_t Part = 0;
    double Xth = 0;
    bool Stopped = false;
    double StopXth = 0;
};

// The step of the computation (metres, not stored): its absolute value is
// the step length; a positive one selects the refined follower rule, zero
// or a negative one the simple rule.
extern double SweptPathStep;

// The progress display of a computation of one side, 0 to 1.
class TSweptPathProgress {
public:
    virtual ~TSweptPathProgress() = default;
    virtual void SetProgress(double Value) = 0;
};
// Made by the program for the view of the road, with the translated
// caption; none without it.
extern std::function<std::unique_ptr<TSweptPathProgress>(TRoad& Road, const std::string& Caption)>
    NewSweptPathProgress;

class TSweptPathCalc : public TRoadSweptPath {
public:
    explicit TSweptPathCalc(TRoad& Road) : Road(Road) {}

    // The offset of the path from the axis (positive on either side): the
    // right one for SideSign > 0, else the left one.
    double PathDist(double SideSign) const;
    double PathDistLeft() const;
    double PathDistRight() const;
    // From the path to the pavement edge of the side.
    double PathOdostromaDist(double SideSign) const;
    // The start station of the front axle of the first unit of the current
    // vehicle: the whole vehicle stands before the road start, or after its
    // end when it travels against the stationing (SideSign * Direction < 0).
    // Xth is not used.
    double GetFirstCurveXth(double Xth, double SideSign, double Direction) const;
    // The direction (degrees) of the line parID * S (the path for -1) at
    // aKmPos, towards increasing stations; the axis azimuth without the
    // line or below station 0.001.
    double GetPathAngle(double SideSign, double aKmPos, int parID) const;
    // The point of line parID * S (the path for -1) at aKmPos; another line
    // is left Offset towards the axis. Without the line, or where it has no
    // width, the point at S * Offset from the axis.
    TRealPoint GetPathXY(double SideSign, double aKmPos, double Offset, int parID) const;
    // The point rearOffset beyond the path (away from the axis) at aKmPos;
    // before the road start on the path itself. Without the path, or where
    // it has no width, at S * (Offset + rearOffset) from the axis.
    TRealPoint GetPathXYCorridor(double SideSign, double aKmPos, double Offset, double rearOffset) const;

    // Drives the current vehicle along the side aSideSign (-1 left, +1
    // right) of the road. Action 2: from before its start to beyond its
    // end, recording the tracks of its corners, wheel edges and axle centres
    // as the lines 311 ... 375 of the side and testing its steering and
    // articulation limits; false when a limit is exceeded by more than 5
    // degrees (the travel then ends at once), or when the computation cannot
    // start (no vehicle, a step of no length). Action 1: the preview of the
    // placement tool, to the station of the view's mouse point on the side
    // the point lies (the argument is not used), drawn with the engine, its
    // angles handed to the view. Action 3: to the placement point, the
    // vehicle added to the plan drawing in one undo block.
    bool DrawSweptPath(int action, int aSideSign, TErrorRecord& errorRecord);
    // Inserts the current vehicle at the placement point of the road's plan
    // view, on the side the preview chose.
    void CreateSweptPathCar();
    // Computes the swept paths of both sides (Side 0), of the left (1) or
    // of the right one (2) for the current vehicle, turns the tracks of each
    // computed side into its envelopes 301 and 302 and reports the outcome
    // in the plan window's messages. Any other Side does nothing.
    void CreateSweptPath(int Side);
    // Thins the track lines of a side (all but 315): points that lie within
    // 0.0001 of the chord of their neighbours go.
    void OptimizeParLines(int SideSign);
    // Merges the tracks of a side into its inner (301) and outer (302)
    // envelope, deletes the tracks 319 ... 376 and cuts the remaining lines
    // to stations 0 ... EndXth.
    void CreateCombinedSweptPath(int SideSign);

    // The station of X (and its signed offset W) found by walking along the
    // prolonged axis from Estimate; the road's own search when the walk does
    // not settle. -98765 when neither finds one.
    double KmPosOfPointFrom(TRealPoint X, double Estimate, double& W) const;

    // A message (or an error) in the plan window of the road.
    void Report(const std::string& Text, bool Error) const;

    TRoad& Road;

private:
    TRealPoint AxisPoint(double aKmPos, double Dist) const;
    // The vertex the last walk along the axis ended at.
    mutable int FHint = 0;
};

// Makes every new road own a swept-path calculator.
void RegisterSweptPathCalc();

}  // namespace vialtro
