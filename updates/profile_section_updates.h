#pragma once
// The updates between a road set's profile and its cross sections.
//
// UpdateSectionsFromProfile: with Grade the profile's current grade line
// becomes the road set's profile diagram (code 0), one point per vertex
// with its vertical-curve radius (none at the ends), and the set is stamped
// with the profile's build; with Create (after a question) the set is made
// anew with one section per profile station whose ground is flat at the
// profile's ground height there. A missing set is made with Create.
//
// UpdateProfileFromSections: with Ground (after a question) the profile's
// stations and its current ground line are rebuilt from the sections'
// ground at the axis; a missing profile is made. The profile takes the
// road build the sections were made from.
#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {

class TDiatomh;
class TMhkoLine;
class TProject;
class TSecProjectModel;

bool UpdateSectionsFromProfile(TProject& Project, int32_t RoadSetId, bool Grade, bool Create);
// With AtDistance (after the choice of a section point) a new ground line
// follows the chosen point of every section.
bool UpdateProfileFromSections(TProject& Project, int32_t RoadSetId, bool Ground, bool AtDistance = false);

// The words for a computation of the road set's sections when its profile
// has no grade line to give them their heights ("The road ... has no grade
// line in its profile: no section was computed."); empty when it has one
// or has no profile.
std::string NoGradeLineText(TProject& Project, int32_t RoadSetId);
// The same words for a computation of the set's sections from typical
// sections (their heights come from the grade line), put into the set's
// messages too: the caller computes nothing and shows them once. Empty
// when the road has its grade line.
std::string NoGradeLineFor(TSecProjectModel& Set);
// The same for a computation of these sections of the set: empty too when
// none of them follows a typical section.
std::string NoGradeLineFor(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections);

// Whether a computation of the section could give it nothing but its
// ground: it follows no typical section and has no design line of its own
// (the sections a new road's stations make before a typical section is
// given them). Computed, it would read as computed without earthworks.
bool NothingToCompute(const TDiatomh& Section);
// The words that tell the user which sections of the list are left not
// computed and why, a line for each reason with the names of its sections
// ("These cross sections could not be computed:" then "BA, 1, 2: there is
// no ground under them"...): no ground, nothing to compute, or the first
// error the section's computation put into the set's messages. Empty when
// every section of the list is computed.
std::string NotComputedText(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections);
// Why the sheets of these sections (by their index in the set) would show
// nothing of a design, when none of them is computed and no computation
// could give them one: the road has no grade line for those that follow a
// typical section, or NotComputedText's words when each has no ground
// under it or nothing to compute. Empty when one of them is computed, or
// one was left not computed for another reason (a section read from a file
// prints as it was read).
std::string NothingToPrintText(TSecProjectModel& Set, const std::vector<int32_t>& Indices);
// The computation of these sections for a route that computes them before
// it shows what it reads of them (the mass haul, the earthworks table):
// nothing when the road has no grade line for those that follow a typical
// section, else each one that has something to compute, on every core.
// The words for the user: NoGradeLineFor's, or NotComputedText's; empty
// when every section of the list is computed.
std::string ComputeSectionsForUser(TSecProjectModel& Set, const std::vector<TDiatomh*>& Sections);

// Points without a height take that of their neighbour: the first that of
// the first valid point after it, every later one that of the point before
// it; they stay marked not valid. A line without any valid point gets 0
// throughout; false then (nothing was there to spread).
bool FillGroundGaps(TMhkoLine& Line);

}  // namespace vialtro
