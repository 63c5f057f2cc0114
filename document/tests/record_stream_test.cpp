/*
 * Checks how records and multi-records lie in a block of a container file, and how they read back.
 * A record is a packed int32 size followed by its data; a multi-record is one packed int32 with
 * the element size and a flag, then a count, then the elements with no size of their own. Tests
 * write through a record stream, compare the block's raw bytes, and then open a second stream on
 * the same block to follow sizes, remaining counts and the open record. Others put hand-made bytes
 * into a block, or patch the closed file, to get old versions and damaged headers.
 */
#include "document/record_stream.h"

#include "core/codepage.h"
#include "core/file_error_text.h"
#include "document/cached_file_stream.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "document_test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace vialtro;
using vialtro::testing::Int32Bytes;
using vialtro::testing::PutInt32At;
using vialtro::testing::ReadFile;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

// Reads the block through the plain block stream, so the record headers appear in the result as
// ordinary bytes.
std::string BlockBytes(TKesFile& arc, const std::string& name)
{
    TBlockStream s(arc, name);
    std::string data(static_cast<size_t>(s.Size()), '\0');
    // Cutting the string to the count that Read returned makes a short read show up as a shorter
    // string instead of trailing zero bytes.
    data.resize(static_cast<size_t>(s.Read(data.data(), static_cast<int32_t>(data.size()))));
    return data;
}

// Stores the bytes as given, with no record encoding added, which lets a test lay down old or
// damaged headers.
void WriteRaw(TKesFile& arc, const std::string& name, const std::string& bytes)
{
    TBlockStream s = TBlockStream::CreateNew(arc, name);
    s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The fallback comes back when the stream has nothing left, so a test can tell a missing field
// from a stored one.
int32_t ReadInt(TStream& s, int32_t fallback = -999)
{
    int32_t v = fallback;
    s.Read(&v, 4);
    return v;
}

void WriteInt(TStream& s, int32_t v)
{
    s.WriteBuffer(&v, 4);
}

// A record of an int and a multi-record of two elements of an int each.
void WriteRecordWithElements(TRecordStream& s)
{
    // The block becomes 24 bytes: the size 20, then 5, the multi-record's packed size 0x10000004,
    // the count 2, and the elements 10 and 11. The 20 is 4 for the int, 8 for the multi-record's
    // header and 8 for its elements.
    StreamBeginRecord(s);
    WriteInt(s, 5);
    StreamBeginMultiRecord(s);
    for (int i = 0; i < 2; ++i) {
        StreamBeginRecord(s);
        WriteInt(s, 10 + i);
        StreamEndRecord(s);
    }
    StreamEndMultiRecord(s);
    StreamEndRecord(s);
}

// The reads of that record (ResetRecordPutsBackWhatWasRead),
// going back over a record and an element.
void ExpectResetRecordReads(TRecordStream& r)
{
    StreamReadRecord(r);
    // Only the header has been read here, so the reset must put the header itself back: the next
    // read has to give 20 again, not take the 5 as a size.
    r.ResetRecord();
    EXPECT_EQ(StreamReadRecord(r), 20);
    EXPECT_EQ(ReadInt(r), 5);
    EXPECT_EQ(StreamReadMultiRecord(r), 2);  // inside the record's data
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 10);
    r.ResetRecord();  // the element goes back, its data too
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 10);
    StreamEndRecord(r);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 11);
    // While reading a multi-record, ending an element gives the number of elements still to come,
    // so the last one gives 0.
    EXPECT_EQ(StreamEndRecord(r), 0);
    EXPECT_EQ(StreamEndMultiRecord(r), 0);
}

// The reads of the block of VersionZeroBlocksUseTheOlderEncodingAndHoldNoNesting.
void ExpectVersionZeroReads(TRecordStream& r)
{
    EXPECT_EQ(StreamBlockVersion(r), 0);
    EXPECT_EQ(StreamReadMultiRecord(r), 2);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 7);
    StreamEndRecord(r);
    EXPECT_EQ(StreamReadRecord(r), 4);
    // The second element's int, 8, is never read; ending the element must skip it, or the record
    // after the multi-record would start at the wrong place.
    StreamEndRecord(r);
    EXPECT_EQ(StreamEndMultiRecord(r), 0);
    EXPECT_EQ(StreamReadRecord(r), 8);
    // A version 0 record's data is plain bytes, so both attempts to open something inside it give
    // -1 and must leave the position alone: the int read next is still the first one, 1.
    EXPECT_EQ(r.ReadNestedRecord(), -1);  // nothing opened
    EXPECT_EQ(StreamReadMultiRecord(r), -1);
    EXPECT_EQ(ReadInt(r), 1);
    // Ends with the int 2 unread, and leaves no record open.
    EXPECT_EQ(StreamEndRecord(r), 0);
    EXPECT_EQ(r.rec, nullptr);
}

class RecordStreamTest : public ::testing::Test {
protected:
    // Each test gets its own fixture object, and with it a newly written container.
    void SetUp() override { Arc = TKesFile::Rewrite(Dir / "r.qzw"); }
    // Writes a block through a record stream, then gives its bytes.
    std::string Written(const std::function<void(TRecordStream&)>& write)
    {
        {
            // The inner scope destroys the writing stream before the block is opened again for its
            // bytes.
            TRecordStream s = TRecordStream::CreateNew(*Arc, "B");
            write(s);
        }
        return BlockBytes(*Arc, "B");
    }
    // Members are destroyed in reverse order, so declaring the folder first keeps it alive until
    // the container in it is gone.
    TempFolder Dir;
    std::unique_ptr<TKesFile> Arc;
};

}  // namespace

TEST_F(RecordStreamTest, RecordIsItsPackedSizeAndData)
{
    int32_t ended = 0;
    const std::string bytes = Written([&](TRecordStream& s) {
        StreamBeginRecord(s);
        WriteInt(s, 7);
        ended = StreamEndRecord(s);
    });
    EXPECT_EQ(ended, 4);
    EXPECT_EQ(bytes, Int32Bytes(4) + Int32Bytes(7));
    // The size sits in the low bits and the multi flag above it: at bit 28 by default, giving
    // 0x10000008 for size 8, and at bit 24 when the version passed is 0, giving 0x01000008.
    EXPECT_EQ(TRecordStream::PackRecSize(8, 1), 0x10000008u);
    EXPECT_EQ(TRecordStream::PackRecSize(8, 1, 0), 0x01000008u);
}

TEST_F(RecordStreamTest, EmptyRecordIsOneZeroInt)
{
    const std::string bytes = Written([](TRecordStream& s) {
        StreamBeginRecord(s);
        StreamEndRecord(s);
    });
    EXPECT_EQ(bytes, Int32Bytes(0));
    TRecordStream r(*Arc, "B");
    // An empty record reads as 0, which differs from the -1 given where no record can be read.
    EXPECT_EQ(StreamReadRecord(r), 0);
    EXPECT_EQ(StreamEndRecord(r), 0);
    EXPECT_EQ(r.rec, nullptr);
}

TEST_F(RecordStreamTest, MultiRecordOfThreeElements)
{
    std::vector<int32_t> results;
    const std::string bytes = Written([&](TRecordStream& s) {
        StreamBeginMultiRecord(s);
        for (int i = 0; i < 3; ++i) {
            StreamBeginRecord(s);
            WriteInt(s, i);
            WriteInt(s, 10 * i);
            results.push_back(StreamEndRecord(s));
        }
        results.push_back(StreamEndMultiRecord(s));
    });
    // When writing, ending an element gives its size and ending the multi-record gives the count,
    // hence 8, 8, 8 and then 3.
    EXPECT_EQ(results, (std::vector<int32_t>{8, 8, 8, 3}));
    // 4 bytes of packed size, 4 of count and three elements of 8 make 32; a size before each
    // element would make it 44.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 8), Int32Bytes(0x10000008) + Int32Bytes(3));

    TRecordStream r(*Arc, "B");
    EXPECT_EQ(StreamReadMultiRecord(r), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StreamReadRecord(r), 8);
        EXPECT_EQ(ReadInt(r), i);
        EXPECT_EQ(ReadInt(r), 10 * i);
        EXPECT_EQ(StreamEndRecord(r), 2 - i);
    }
    // With all three elements taken, asking for another gives -1 while the multi-record is still
    // open, and the multi-record can then be ended normally.
    EXPECT_EQ(StreamReadRecord(r), -1);
    EXPECT_EQ(StreamEndMultiRecord(r), 0);
    EXPECT_EQ(r.rec, nullptr);
}

// Elements written and read at once (the polyline vertices) must lie in the
// block exactly as elements one by one, in a block and inside a record, and
// leave the reader where the one by one reader would be.
TEST_F(RecordStreamTest, ElementsAtOnceLieAsElementsOneByOne)
{
    const int32_t values[8] = {1, 10, 2, 20, 3, 30, 4, 40};
    auto oneByOne = [](TRecordStream& s, const int32_t* v, int n) {
        for (int i = 0; i < n; ++i) {
            StreamBeginRecord(s);
            WriteInt(s, v[2 * i]);
            WriteInt(s, v[2 * i + 1]);
            StreamEndRecord(s);
        }
    };
    for (const bool nested : {false, true}) {
        auto write = [&](bool atOnce) {
            return Written([&](TRecordStream& s) {
                if (nested)
                    StreamBeginRecord(s);
                StreamBeginMultiRecord(s);
                if (atOnce) {
                    // The bulk write goes between two single elements, so it must both accept the
                    // element size set by the first and leave the stream ready for the last.
                    oneByOne(s, values, 1);
                    EXPECT_EQ(StreamWriteElements(s, values + 2, 2, 8), 2);
                    oneByOne(s, values + 6, 1);
                } else {
                    oneByOne(s, values, 4);
                }
                EXPECT_EQ(StreamEndMultiRecord(s), 4);
                if (nested)
                    StreamEndRecord(s);
            });
        };
        const std::string expected = write(false);
        EXPECT_EQ(write(true), expected) << nested;

        TRecordStream r(*Arc, "B");
        if (nested) {
            // 40 is the multi-record's 8 bytes of header and count plus four elements of 8.
            EXPECT_EQ(StreamReadRecord(r), 40);
        }
        EXPECT_EQ(StreamReadMultiRecord(r), 4);
        int32_t got[8] = {};
        // Asking for elements of 4 bytes where 8 are stored gives 0 and must not move the reader:
        // the next read still finds the first element.
        EXPECT_EQ(StreamReadElements(r, got, 1, 4), 0) << "another element size";
        EXPECT_EQ(StreamReadRecord(r), 8);
        EXPECT_EQ(ReadInt(r), 1);
        StreamEndRecord(r);
        // More asked than the multi-record holds: its three.
        EXPECT_EQ(StreamReadElements(r, got, 8, 8), 3);
        // Three elements of two ints fill the first six ints, which are the written values from
        // the second element on.
        EXPECT_EQ(std::vector<int32_t>(got, got + 6), std::vector<int32_t>(values + 2, values + 8));
        EXPECT_EQ(StreamReadRecord(r), -1);
        EXPECT_EQ(StreamEndMultiRecord(r), 0);
        if (nested) {
            EXPECT_EQ(StreamEndRecord(r), 0);
        }
        EXPECT_EQ(r.rec, nullptr);
    }

    // Outside a multi-record, and on a stream that is no record stream,
    // nothing moves.
    TRecordStream s = TRecordStream::CreateNew(*Arc, "C");
    EXPECT_EQ(StreamWriteElements(s, values, 4, 8), 0);
    TMemoryStream m;
    EXPECT_EQ(StreamWriteElements(m, values, 4, 8), 0);
    EXPECT_EQ(m.Size(), 0);
    // Elements of unequal size cannot be stored.
    StreamBeginMultiRecord(s);
    oneByOne(s, values, 1);
    // The element just written fixed the size at 8, so elements of 4 are refused: a multi-record
    // has a single size field for all its elements.
    EXPECT_THROW(StreamWriteElements(s, values, 2, 4), ERecordStreamError);
}

TEST_F(RecordStreamTest, MultiRecordEndedWhileElementsRemainStaysOpen)
{
    Written([](TRecordStream& s) {
        StreamBeginMultiRecord(s);
        for (int i = 0; i < 2; ++i) {
            StreamBeginRecord(s);
            WriteInt(s, i);
            StreamEndRecord(s);
        }
        StreamEndMultiRecord(s);
    });
    TRecordStream r(*Arc, "B");
    EXPECT_EQ(StreamReadMultiRecord(r), 2);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(StreamEndRecord(r), 1);
    // One element is still unread, so the end is refused with -1 and the multi-record remains the
    // open record in its reading mode.
    EXPECT_EQ(StreamEndMultiRecord(r), -1);
    ASSERT_NE(r.rec, nullptr);
    EXPECT_EQ(r.rec->RecMode, rmMultiReading);
}

TEST_F(RecordStreamTest, ReadsInsideARecordStopAtItsEnd)
{
    Written([](TRecordStream& s) {
        StreamBeginRecord(s);
        for (int i = 1; i <= 3; ++i)
            WriteInt(s, i);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        WriteInt(s, 4);
        StreamEndRecord(s);
    });
    TRecordStream r(*Arc, "B");
    char buffer[8];
    EXPECT_EQ(StreamReadRecord(r), 12);
    EXPECT_EQ(r.Read(buffer, 4), 4);
    EXPECT_EQ(r.Read(buffer, 4), 4);
    // Eight bytes are asked with only four left in the record of 12. The read gives those four and
    // must not run on into the next record's header.
    EXPECT_EQ(r.Read(buffer, 8), 4);
    StreamEndRecord(r);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(r.Read(buffer, 4), 4);
    EXPECT_EQ(r.Read(buffer, 4), 0);
    StreamEndRecord(r);
    // At the end of the block: an empty record that ends cleanly.
    EXPECT_EQ(StreamReadRecord(r), -1);
    EXPECT_EQ(StreamEndRecord(r), 0);
}

TEST_F(RecordStreamTest, FieldsComeFromTheInnermostOpenRecordAndStopAtItsEnd)
{
    // A reader of fields takes its bytes from the open record itself: a
    // nested record's fields end where it does, the outer record's go on
    // after it, and with no record open they come from the block.
    Written([](TRecordStream& s) {
        TFieldWriter w(s);
        StreamBeginRecord(s);
        w.Int32(1);
        StreamBeginRecord(s);
        w.Int32(2);
        w.Byte(7);
        StreamEndRecord(s);
        w.Int32(3);
        w.Byte(8);
        StreamEndRecord(s);
        w.Int32(99);
    });
    TRecordStream r(*Arc, "B");
    // 18 is 4 for the first int, 9 for the nested record (4 of size and 5 of data), 4 for the
    // second int and 1 for the byte.
    ASSERT_EQ(StreamReadRecord(r), 18);
    // This reader is made before the nested record opens and is used again after it ends, so it
    // has to follow the stream's open record rather than keep a position of its own.
    TFieldReader outer(r);
    EXPECT_EQ(outer.Int32(), 1);
    ASSERT_EQ(StreamReadRecord(r), 5);
    {
        TFieldReader inner(r);
        EXPECT_EQ(inner.Int32(), 2);
        EXPECT_EQ(inner.Int32(), 0) << "four bytes asked where one is left";
        EXPECT_FALSE(inner.Complete());
    }
    StreamEndRecord(r);
    EXPECT_EQ(outer.Int32(), 3);
    EXPECT_EQ(outer.Byte(), 8);
    EXPECT_EQ(outer.Byte(), 0) << "the record ended: nothing of the block after it";
    EXPECT_FALSE(outer.Complete());
    StreamEndRecord(r);
    // A new reader starts complete, even though the outer one has already run short.
    TFieldReader after(r);
    EXPECT_EQ(after.Int32(), 99);
    EXPECT_TRUE(after.Complete());
}

TEST_F(RecordStreamTest, OlderReaderSkipsNewFieldsAndNewerReaderKeepsDefaults)
{
    Written([](TRecordStream& s) {
        StreamBeginRecord(s);  // a newer writer: three fields
        WriteInt(s, 1);
        WriteInt(s, 2);
        WriteInt(s, 3);
        StreamEndRecord(s);
        StreamBeginRecord(s);  // an older writer: one field
        WriteInt(s, 4);
        StreamEndRecord(s);
        WriteInt(s, 99);  // plain data after the records
    });
    TRecordStream r(*Arc, "B");
    StreamReadRecord(r);
    EXPECT_EQ(ReadInt(r), 1);  // knows one field; the rest is dropped
    // Ending the record skips the 8 unread bytes of the two unknown fields, so the next read
    // starts at the second record's header.
    StreamEndRecord(r);
    StreamReadRecord(r);
    EXPECT_EQ(ReadInt(r), 4);
    EXPECT_EQ(ReadInt(r, 42), 42);  // missing: the default stays
    StreamEndRecord(r);
    EXPECT_EQ(ReadInt(r), 99);
}

TEST_F(RecordStreamTest, NestedRecordsLieInsideTheOuterRecordsData)
{
    const std::string bytes = Written([](TRecordStream& s) {
        StreamBeginRecord(s);
        WriteInt(s, 1);
        StreamBeginRecord(s);
        WriteInt(s, 2);
        EXPECT_EQ(StreamEndRecord(s), -1);  // a nested record's end
        WriteInt(s, 3);
        StreamBeginMultiRecord(s);
        StreamBeginRecord(s);
        WriteInt(s, 4);
        StreamEndRecord(s);
        EXPECT_EQ(StreamEndMultiRecord(s), 1);
        // 28 counts everything inside: 4 for the int 1, 8 for the nested record, 4 for the int 3
        // and 12 for the multi-record (packed size, count and one element of 4).
        EXPECT_EQ(StreamEndRecord(s), 28);
    });
    EXPECT_EQ(bytes, Int32Bytes(28) + Int32Bytes(1) + Int32Bytes(4) + Int32Bytes(2) + Int32Bytes(3) +
                         Int32Bytes(0x10000004) + Int32Bytes(1) + Int32Bytes(4));
    TRecordStream r(*Arc, "B");
    EXPECT_EQ(StreamReadRecord(r), 28);
    EXPECT_EQ(ReadInt(r), 1);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 2);
    StreamEndRecord(r);
    EXPECT_EQ(ReadInt(r), 3);
    EXPECT_EQ(StreamReadMultiRecord(r), 1);
    EXPECT_EQ(StreamReadRecord(r), 4);
    EXPECT_EQ(ReadInt(r), 4);
    StreamEndRecord(r);
    EXPECT_EQ(StreamEndMultiRecord(r), 0);
    EXPECT_EQ(StreamEndRecord(r), 0);
    EXPECT_EQ(r.rec, nullptr);
}

TEST_F(RecordStreamTest, ElementsMayHoldNestedRecords)
{
    Written([](TRecordStream& s) {
        StreamBeginMultiRecord(s);
        for (int i = 0; i < 2; ++i) {
            StreamBeginRecord(s);
            // The first begin opens the element, which stores no size of its own; this second one
            // opens a real record inside it. Each element is therefore 8 bytes, a size and an int.
            StreamBeginRecord(s);
            WriteInt(s, i);
            StreamEndRecord(s);
            EXPECT_EQ(StreamEndRecord(s), 8);
        }
        StreamEndMultiRecord(s);
    });
    TRecordStream r(*Arc, "B");
    EXPECT_EQ(StreamReadMultiRecord(r), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(StreamReadRecord(r), 8);
        EXPECT_EQ(StreamReadRecord(r), 4);
        EXPECT_EQ(ReadInt(r), i);
        StreamEndRecord(r);
        StreamEndRecord(r);
    }
    EXPECT_EQ(StreamEndMultiRecord(r), 0);
}

// A whole record written at once lies as one begun, written and ended: at
// the top of the block, small or large, inside a record, empty, after
// another, inside an element of a multi-record. Where the element itself
// would begin, nothing is written and the caller takes the three calls.
TEST_F(RecordStreamTest, ARecordWrittenWholeLiesAsOneBegunWrittenAndEnded)
{
    const auto write = [](bool whole) {
        return [whole](TRecordStream& s) {
            const std::string a = Int32Bytes(7) + Int32Bytes(8), b = Int32Bytes(9), large(300, 'x');
            const auto nested = [&](const std::string& bytes) {
                if (whole) {
                    EXPECT_TRUE(s.WriteWholeRecord(bytes.data(), static_cast<int32_t>(bytes.size())));
                    return;
                }
                StreamBeginRecord(s);
                s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
                StreamEndRecord(s);
            };
            nested(b);
            nested(large);
            StreamBeginRecord(s);
            WriteInt(s, 1);
            nested(a);
            nested(b);
            nested({});
            WriteInt(s, 2);
            StreamBeginMultiRecord(s);
            // Run in both modes: directly inside a multi-record the call must refuse and write
            // nothing, or the element size and count that follow would differ from those expected.
            EXPECT_FALSE(s.WriteWholeRecord(a.data(), 8));
            for (int i = 0; i < 2; ++i) {
                StreamBeginRecord(s);
                nested(a);
                StreamEndRecord(s);
            }
            StreamEndMultiRecord(s);
            StreamEndRecord(s);
        };
    };
    const std::string element = Int32Bytes(8) + Int32Bytes(7) + Int32Bytes(8);
    const std::string oneByOne = Written(write(false));
    // The outer size 64 is 4 + 12 + 8 + 4 + 4 for the ints and the nested records, then 8 for the
    // multi-record's header and count and 24 for two elements. Each element is 12 bytes, hence
    // 0x1000000C: a size of 4 bytes and 8 of data.
    EXPECT_EQ(oneByOne, Int32Bytes(4) + Int32Bytes(9) + Int32Bytes(300) + std::string(300, 'x') + Int32Bytes(64) +
                            Int32Bytes(1) + element + Int32Bytes(4) + Int32Bytes(9) + Int32Bytes(0) +
                            Int32Bytes(2) + Int32Bytes(0x1000000C) + Int32Bytes(2) + element + element);
    EXPECT_EQ(Written(write(true)), oneByOne);
}

TEST_F(RecordStreamTest, ResetRecordPutsBackWhatWasRead)
{
    Written(WriteRecordWithElements);
    TRecordStream r(*Arc, "B");
    ExpectResetRecordReads(r);
}

TEST_F(RecordStreamTest, VersionZeroBlocksUseTheOlderEncodingAndHoldNoNesting)
{
    // In the older encoding the multi flag is at bit 24, so 0x01000004 means elements of 4 bytes.
    // The elements are 7 and 8; a record of 8 bytes holding 1 and 2 follows.
    WriteRaw(*Arc, "Old", Int32Bytes(0x01000004) + Int32Bytes(2) + Int32Bytes(7) + Int32Bytes(8) +
                              Int32Bytes(8) + Int32Bytes(1) + Int32Bytes(2));
    // The container must be closed before its file is edited on disk, and opened again to see the
    // change.
    Arc->Close();
    // Mark the block as written by an older version (entry 1, BlockVersion).
    std::string file = ReadFile(Dir / "r.qzw");
    // The offset is 4096 + 48 + 24 = 4168: the directory's start, one entry of 48 bytes to pass
    // over, and the field within the entry.
    PutInt32At(file, 2 * 2048 + 48 + 24, 0);
    WriteFile(Dir / "r.qzw", file);
    Arc = TKesFile::CreateRead(Dir / "r.qzw");
    TRecordStream r(*Arc, "Old");
    ExpectVersionZeroReads(r);
}

TEST_F(RecordStreamTest, WritingWhereTheBytesCannotGoRaises)
{
    {
        TRecordStream missing(*Arc);
        StreamBeginRecord(missing);
        WriteInt(missing, 1);  // held in memory
        // Data of an open record waits in memory, so a missing block is noticed when the record
        // ends. With no record open, the next write goes straight to the block and raises at once.
        EXPECT_THROW(StreamEndRecord(missing), EWriteError);
        EXPECT_THROW(WriteInt(missing, 1), EWriteError);
        EXPECT_EQ(StreamBlockVersion(missing), -1);
        EXPECT_EQ(missing.Seek(0, TSeekOrigin::soEnd), 0);
    }
    {
        TRecordStream s = TRecordStream::CreateNew(*Arc, "Multi");
        StreamBeginMultiRecord(s);
        StreamBeginRecord(s);
        WriteInt(s, 1);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        WriteInt(s, 1);
        WriteInt(s, 2);
        // The first element was 4 bytes and this one is 8; the sizes are compared when the element
        // ends, not while it is written.
        EXPECT_THROW(StreamEndRecord(s), ERecordStreamError);  // elements of unequal size
    }
    Arc->Close();
    Arc = TKesFile::CreateRead(Dir / "r.qzw");
    TRecordStream readOnly(*Arc, "Multi");
    StreamBeginRecord(readOnly);
    WriteInt(readOnly, 1);
    EXPECT_THROW(StreamEndRecord(readOnly), EWriteError);  // a read-only container
}

TEST_F(RecordStreamTest, AFailedDiskWriteIsRaisedNotReportedAsSuccess)
{
    // The disk fills up once the file passes its first clusters.
    SetFileWriteFaultHook([](const std::filesystem::path& file, int64_t offset, int64_t count) {
        return file.filename() == "full.qzw" && offset + count > 3 * 2048 ? ENOSPC : 0;
    });
    const std::string data(3 << 20, 'x');
    std::string error;
    try {
        auto arc = TKesFile::Rewrite(Dir / "full.qzw");
        {
            TRecordStream s = TRecordStream::CreateNew(*arc, "Terrain");
            StreamBeginRecord(s);
            s.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
            StreamEndRecord(s);
        }
        // Closing lies inside the try, so the error is caught whether it comes from the record's
        // end or only when the container is closed.
        arc->Close();
    } catch (const EStreamError& e) {
        error = e.what();
    }
    // The hook is global, so it has to be removed before other tests write files.
    SetFileWriteFaultHook(nullptr);
    // If nothing was raised the text is still empty and this fails; otherwise it must name the
    // write step, the file and the system's error.
    EXPECT_EQ(error, FileErrorText(TFileStep::WriteFile, (Dir / "full.qzw").string(), ENOSPC));
}

TEST_F(RecordStreamTest, DamagedSizesAndCountsNeverReadPastTheBlock)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool multi;
        int32_t expected;
    };
    // A record that is too large is cut to the 3 bytes present, while a bad multi-record is
    // refused with -1. The million empty elements matter because they take no bytes, so running
    // out of data would never stop a loop over them. The cut header passes its length explicitly,
    // as the string would otherwise end before its zero byte.
    const Case cases[] = {
        {"record larger than the block", Int32Bytes(0x0FFFFFFF) + "abc", false, 3},
        {"count beyond the bytes", Int32Bytes(0x10000008) + Int32Bytes(0x7FFFFFFF) + std::string(16, 'x'), true, -1},
        {"negative count", Int32Bytes(0x10000004) + Int32Bytes(-5) + std::string(8, 'x'), true, -1},
        {"empty elements without end", Int32Bytes(0x10000000) + Int32Bytes(1000000), true, -1},
        {"cut header", std::string("\x04\x00", 2), false, -1},
    };
    for (const Case& c : cases) {
        auto arc = TKesFile::Rewrite(Dir / "d.qzw");
        WriteRaw(*arc, "D", c.bytes);
        TRecordStream r(*arc, "D");
        EXPECT_EQ(c.multi ? StreamReadMultiRecord(r) : StreamReadRecord(r), c.expected) << c.what;
        // Leaves out the cut header alone; for the other cases the container must also be marked
        // corrupt.
        if (c.expected != -1 || c.multi) {
            EXPECT_TRUE(arc->Corrupt()) << c.what;
        }
    }

    // A directory entry that claims 2 GB for a block of a few bytes: the
    // record gets the bytes that are really there.
    {
        auto arc = TKesFile::Rewrite(Dir / "e.qzw");
        WriteRaw(*arc, "E", Int32Bytes(0x0FFFFFFF) + "abc");
        arc->Close();
    }
    std::string file = ReadFile(Dir / "e.qzw");
    // Overwrites the size in directory entry 1, at 4096 + 48 + 8 = 4152.
    PutInt32At(file, 2 * 2048 + 48 + 8, 0x7FFFFFFF);
    WriteFile(Dir / "e.qzw", file);
    auto arc = TKesFile::CreateRead(Dir / "e.qzw");
    TRecordStream r(*arc, "E");
    EXPECT_EQ(StreamReadRecord(r), 2048 - 4);  // the rest of the block's one cluster
    EXPECT_TRUE(arc->Corrupt());
    EXPECT_EQ(StreamEndRecord(r), 0);
}

TEST_F(RecordStreamTest, ReadingMoreThanTwiceTheFileMarksTheContainerCorrupt)
{
    WriteRaw(*Arc, "B", std::string(100, 'a'));
    TBlockStream s(*Arc, "B");
    char buffer[100];
    // The limit of 1000 reads ends the loop if the mark never comes, and the assertion after it
    // then fails.
    for (int i = 0; !Arc->Corrupt() && i < 1000; ++i) {
        s.Seek(0, TSeekOrigin::soBeginning);
        s.Read(buffer, 100);
    }
    ASSERT_TRUE(Arc->Corrupt());
    s.Seek(0, TSeekOrigin::soBeginning);
    // Once the container is marked, reads give 0 bytes and clear the buffer, which held the letter
    // a from earlier reads.
    EXPECT_EQ(s.Read(buffer, 100), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(RecordStreamTest, AnsiTextAndMemoryHelpers)
{
    TMemoryStream picture;
    picture.Write("JPEG", 4);
    const std::string bytes = Written([&](TRecordStream& s) {
        StreamWriteAnsiText("", s);
        StreamWriteAnsiText("Οδός 1", s);
        EXPECT_EQ(StreamWriteMemory(picture, s), 4);
    });
    EXPECT_EQ(bytes.substr(0, 4), Int32Bytes(0));  // an empty text is four zero bytes
    // The length counts code page bytes, not UTF-8: four Greek letters of one byte each, a space
    // and a digit make 6, where UTF-8 would take 10.
    EXPECT_EQ(bytes.substr(4, 10), Int32Bytes(6) + Utf8ToCp1253("Οδός 1"));
    EXPECT_EQ(bytes.substr(14), Int32Bytes(4) + "JPEG");

    TRecordStream r(*Arc, "B");
    // Starts non-empty to show that reading an empty text clears the old value.
    std::string text = "x";
    StreamReadAnsiText(text, r);
    EXPECT_EQ(text, "");
    StreamReadAnsiText(text, r);
    EXPECT_EQ(text, "Οδός 1");
    TMemoryStream back;
    EXPECT_EQ(StreamReadMemory(back, r), 4);
    // The stream is handed back at its start, so the caller can read the picture without seeking
    // first.
    EXPECT_EQ(back.Position(), 0);
    char first = 0;
    back.Read(&first, 1);
    EXPECT_EQ(first, 'J');
    StreamReadAnsiText(text, r);  // at the end
    EXPECT_EQ(text, "");
    EXPECT_EQ(StreamReadMemory(back, r), 0);
    EXPECT_EQ(back.Size(), 0);

    // A damaged length reads what is there and allocates no more.
    WriteRaw(*Arc, "Cut", Int32Bytes(0x7FFFFFFF) + "abc");
    TRecordStream cut(*Arc, "Cut");
    StreamReadAnsiText(text, cut);
    EXPECT_EQ(text, "abc");
}

// A block read whole and decoded from memory (as the sections of a set are,
// on the work threads) reads as the container's block reads: versions,
// records, multi-records and going back over a record. Damage it meets
// marks the stream, for its reader to pass on, and never the container,
// which other threads read meanwhile; nothing can be written to it, and its
// bytes count once, when they were read whole.
TEST_F(RecordStreamTest, ABlockReadWholeReadsAsTheContainersBlockAndKeepsItsDamageToItself)
{
    WriteRaw(*Arc, "Old", Int32Bytes(0x01000004) + Int32Bytes(2) + Int32Bytes(7) + Int32Bytes(8) +
                              Int32Bytes(8) + Int32Bytes(1) + Int32Bytes(2));
    Written(WriteRecordWithElements);
    Arc->Close();
    std::string file = ReadFile(Dir / "r.qzw");
    // Only entry 1, the block written first, becomes version 0; the other block stays at version
    // 1, so both encodings are decoded from one container.
    PutInt32At(file, 2 * 2048 + 48 + 24, 0);
    WriteFile(Dir / "r.qzw", file);
    Arc = TKesFile::CreateRead(Dir / "r.qzw");

    // The bytes go into the caller's string, which is declared outside the scopes below and so
    // outlives the streams decoding from it. The block stream itself is gone once this returns.
    auto whole = [&](const std::string& name, std::string& into) {
        TBlockStream b(*Arc, name);
        into.assign(static_cast<size_t>(b.WholeSize()), '\0');
        return b.ReadWhole(into.data());
    };
    std::string oldBytes, newBytes;
    const TBlockBytes old = whole("Old", oldBytes);
    const int64_t counted = Arc->BytesRead;
    // Seven ints of 4 bytes: opening the container added nothing to the count.
    EXPECT_EQ(counted, 28);
    {
        TRecordStream r(*Arc, old);
        ExpectVersionZeroReads(r);
        EXPECT_THROW(WriteInt(r, 1), EWriteError);
    }
    {
        TRecordStream r(*Arc, whole("B", newBytes));
        EXPECT_EQ(StreamBlockVersion(r), 1);
        ExpectResetRecordReads(r);
        EXPECT_FALSE(r.FoundDamage());
    }
    EXPECT_EQ(Arc->BytesRead, counted + 4 + 20) << "decoding from memory reads nothing more";

    struct Damaged {
        const char* what;
        std::string bytes;
        bool multi;
    };
    const Damaged damaged[] = {
        {"record larger than the block", Int32Bytes(0x0FFFFFFF) + "abc", false},
        {"count beyond the bytes", Int32Bytes(0x10000008) + Int32Bytes(0x7FFFFFFF) + std::string(16, 'x'), true},
    };
    for (const Damaged& c : damaged) {
        auto arc = TKesFile::Rewrite(Dir / "d.qzw");
        WriteRaw(*arc, "D", c.bytes);
        TBlockStream b(*arc, "D");
        std::string into(static_cast<size_t>(b.WholeSize()), '\0');
        TRecordStream r(*arc, b.ReadWhole(into.data()));
        if (c.multi)
            StreamReadMultiRecord(r);
        else
            StreamReadRecord(r);
        EXPECT_TRUE(r.FoundDamage()) << c.what;
        // The same kinds of damage mark the container when its block is read directly; here the
        // mark must stay on the stream.
        EXPECT_FALSE(arc->Corrupt()) << c.what;
    }
    // Bytes of no block: a stream without one.
    TRecordStream none(*Arc, TBlockBytes{});
    EXPECT_FALSE(none.HasBlock());
    EXPECT_EQ(StreamBlockVersion(none), -1);
}
