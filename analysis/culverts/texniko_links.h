#pragma once
// The links of a road's culverts with the profile of their road set: every
// complete culvert has one profile structure that shows it, and structures
// placed or edited on the profile come back to their culverts. A culvert
// and its structure name each other by id (the culvert's fLseID, the
// structure's fOrzID).
namespace vialtro {

class TDiatomh;
class TLse;
class TLseTexniko;
class TOrzTexnikoItem;
class TRoad;

// The structure takes the culvert's station, axis level, sizes, slope and
// skew, and the stations of its ends with the invert level under each top
// end (a head in fill) or at the invert end (a head in cut); calculated when
// the culvert is complete.
void OrzToLseTexniko(const TOrzTexnikoItem& Culvert, TLseTexniko& Structure);

// Every complete culvert of the road gets its structure (made when
// missing) and writes into it; a culvert that is not complete is unlinked
// on both sides and its structure goes; structures that name no culvert of
// the road are deleted. False, changing nothing, when the road set has no
// profile.
bool SyncRoadTexnikaToLse(TRoad& Road);

// A structure that came from a complete culvert of the same type and was
// not edited since changes nothing; otherwise the culvert takes its name,
// sizes, slope and station, is calculated with its slope kept and takes
// the structure's level at the axis.
void LseToOrzTexniko(const TLseTexniko& Structure, TOrzTexnikoItem& Culvert);

// Every structure of the profile gets its culvert on the road (made when
// missing) and writes into it. Culverts whose linked structure was deleted
// are removed, in one block of the plan's history with the land-take lines
// reset before and cut after, and leave the view's selection; culverts
// never linked (incomplete or never synchronised) stay. False, changing
// nothing, when the profile's road set has no plan road.
bool SyncLseTexnikaToRoad(TLse& Profile);

// Writes the culvert into a cross section as curves of work code 16: the
// middle of its embankment section (a new curve after every node that
// carries no value) and its section outline (both slabs closed, the H0
// line, the top line and the coping marks of heads in fill). Every call
// adds curves: a second call duplicates them. Always true.
bool TexnikoToSec(TDiatomh& Section, const TOrzTexnikoItem& Culvert);

}  // namespace vialtro
