#pragma once
// TLsePrintState: a profile's print settings and its print jobs' records as
// one object of the profile's history: the scales, the flag layout, the
// boxes and styles of the page layout, the print job's own record (its
// paper and its pages), the superelevation job's record, which bands and
// lines print and how, and whether the profile's drawing prints. A print
// command, a preview that lays the pages out or a print settings dialog
// records this object as modified, and undo or redo puts the settings and
// the pages back as they were. The mass-haul curve's print job goes with
// the curve (TLseMassHaulState).
#include "document/cloneable.h"

#include <functional>
#include <string>

namespace vialtro {

class TLse;
class TStream;

// What Write puts on a record stream, as the bytes of its block; and such
// bytes read back by Read through a record stream, as a file's block is
// read: the stored state of a history's object, in the form the records
// the model writes and reads (their lengths framed by the stream) need.
std::string RecordStateBytes(const std::function<void(TStream&)>& Write);
void ReadRecordStateBytes(const std::string& Bytes, const std::function<void(TStream&)>& Read);

class TLsePrintState : public TCloneable {
public:
    // Live when given its profile; a stored copy when not.
    explicit TLsePrintState(TLse* aLse = nullptr);
    bool Undoable() const override { return true; }

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // From the live object into a copy: the settings are written into its
    // record; from a copy into the live object: read back from it, each
    // style into the style it was taken from.
    void AssignTo(TCloneable& clone) const override;

private:
    TLse* FLse;
    std::string FRecord;
};

}  // namespace vialtro
