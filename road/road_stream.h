#pragma once
// The records of a road's stream that other parts of the program read as
// well: the design options (four records, with the road set's start
// chainage) and the plan print options (four records).
#include <cstdint>

namespace vialtro {

class TStream;
struct TRoadOptions;
struct TRoadPrintOptions;

void SaveRoadOptionsToStream(const TRoadOptions& o, double startKilometer, TStream& St);
// Fields a shorter record lacks keep their values; the switches added last
// are set first (UniDirectional false, SameDirection and
// RightTrafficDirection true, AASHTOHalfKlisi false).
void LoadRoadOptionsFromStream(TRoadOptions& o, double& startKilometer, TStream& St);

void SaveRoadPrintOptions(const TRoadPrintOptions& p, TStream& St);
// A list of labels is taken over only when its stored count equals the
// length of the current list.
void LoadRoadPrintOptions(TRoadPrintOptions& p, TStream& St);

// The bytes not yet read in the innermost open record of a record stream;
// -1 for any other stream or when no record is open.
int64_t RecordRemaining(TStream& St);

}  // namespace vialtro
