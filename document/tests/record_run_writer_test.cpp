// Records written in runs must give the container the bytes of the same
// records begun, written and ended one by one, wherever the runs, the
// clusters and the file's write cache cut them.
#include "document/record_stream.h"

#include "document/stream_helpers.h"
#include "platform/work_pieces.h"
#include "document_test_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::PutInt32At;
using vialtro::testing::ReadFile;
using vialtro::testing::SameBytes;
using vialtro::testing::TempFolder;
using vialtro::testing::WriteFile;

namespace {

// Repeat records of Size bytes, or with Count set, Repeat multi-records of
// Count elements of Size bytes (AtOnce: the elements given in one piece).
struct RItem {
    // With Count set this is the size of one element. 0 is used for records and for elements
    // alike.
    int32_t Size = 0;
    int32_t Repeat = 1;
    // Negative means plain records. 0 could not serve as the default, because it stands for a
    // multi-record without elements, which has cases of its own.
    int32_t Count = -1;
    // Read by WriteInRuns alone, and there after the branch for plain records, so it changes
    // nothing in the container written one by one.
    bool AtOnce = false;
};

struct RRunCase {
    const char* Name;
    // Reaches the run writer and not WriteOneByOne, so the two containers of a case must agree
    // whatever its value.
    size_t RunBytes;
    int32_t Lead;  // bytes in the block before the first record
    std::vector<RItem> Items;
};

// Bytes that differ from record to record and from place to place.
std::string Pattern(size_t n, uint32_t seed)
{
    std::string s(n, '\0');
    // The multiplier is odd, so different seeds start from different values; the arithmetic is
    // unsigned and wraps without harm.
    uint32_t x = seed * 2654435761u + 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345;
        // The top byte is taken because the low bits of a generator of this kind repeat after
        // short periods.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// Gives the reference bytes. The seed goes up once for each plain record and once for each
// element, not for a multi-record itself. WriteInRuns must count in the same order, or the two
// containers would differ in content rather than in encoding.
void WriteOneByOne(TRecordStream& s, const std::vector<RItem>& items)
{
    uint32_t seed = 0;
    for (const RItem& item : items)
        for (int32_t r = 0; r < item.Repeat; ++r) {
            if (item.Count < 0) {
                const std::string bytes = Pattern(static_cast<size_t>(item.Size), ++seed);
                StreamBeginRecord(s);
                s.WriteBuffer(bytes.data(), item.Size);
                StreamEndRecord(s);
                continue;
            }
            // With Count 0 nothing between begin and end tells the stream the item's Size, while
            // WriteInRuns still passes it to BeginMulti. Equal containers therefore require that
            // the size given for an empty multi-record leaves no trace in the block.
            StreamBeginMultiRecord(s);
            for (int32_t k = 0; k < item.Count; ++k) {
                const std::string bytes = Pattern(static_cast<size_t>(item.Size), ++seed);
                StreamBeginRecord(s);
                s.WriteBuffer(bytes.data(), item.Size);
                StreamEndRecord(s);
            }
            StreamEndMultiRecord(s);
        }
}

void WriteInRuns(TRecordRunWriter& run, const std::vector<RItem>& items)
{
    uint32_t seed = 0;
    for (const RItem& item : items)
        for (int32_t r = 0; r < item.Repeat; ++r) {
            if (item.Count < 0) {
                const std::string bytes = Pattern(static_cast<size_t>(item.Size), ++seed);
                // Room asked for beyond the record's bytes, as for a text
                // whose stored bytes are fewer than its own.
                uint8_t* at = run.Begin(bytes.size() + 7);
                std::memcpy(at, bytes.data(), bytes.size());
                // The record's size comes from the pointer given here, not from the room asked
                // for: 9 bytes of data ask for 16 and end at at + 9, and the 7 spare bytes must
                // not reach the block.
                run.End(at + bytes.size());
                continue;
            }
            // BeginMulti takes the count first and the element size second, the reverse of RItem's
            // order: the item {4, 1, 100} becomes BeginMulti(100, 4).
            run.BeginMulti(item.Count, item.Size);
            std::string all;
            for (int32_t k = 0; k < item.Count; ++k) {
                const std::string bytes = Pattern(static_cast<size_t>(item.Size), ++seed);
                // An element is claimed even when it has no bytes: the run counts the claims
                // against the count given to BeginMulti and refuses to go on while some are owed.
                if (item.AtOnce)
                    all += bytes;
                else if (!bytes.empty())
                    std::memcpy(run.Element(), bytes.data(), bytes.size());
                else
                    run.Element();
            }
            // This is also reached with Count 0, and with elements of 0 bytes, so Elements is
            // tried with an empty string as its source too.
            if (item.AtOnce)
                run.Elements(all.data(), item.Count);
        }
}

// The whole container after a block of lead bytes and the records, and a
// block after it.
std::string Container(const std::filesystem::path& path, const RRunCase& c, bool runs)
{
    auto arc = TKesFile::Rewrite(path);
    {
        TRecordStream s = TRecordStream::CreateNew(*arc, "Έδαφος (runs)");
        const std::string lead = Pattern(static_cast<size_t>(c.Lead), 999);
        s.WriteBuffer(lead.data(), c.Lead);
        if (runs) {
            TRecordStream* rs = TRecordStream::ForRecordRuns(s);
            EXPECT_NE(rs, nullptr);
            TRecordRunWriter run(*rs, c.RunBytes);
            WriteInRuns(run, c.Items);
            // Must come before the stream is closed, as the run may still hold records that the
            // block has not been given.
            run.Flush();
        } else {
            WriteOneByOne(s, c.Items);
        }
        s.Close();
        // A second block brings into the comparison what closing the first one leaves for its
        // successor, such as where the next data goes.
        TRecordStream after = TRecordStream::CreateNew(*arc, "After");
        StreamBeginRecord(after);
        after.WriteBuffer("after", 5);
        StreamEndRecord(after);
        after.Close();
    }
    arc->Close();
    // Read after the container is closed, so that nothing is still waiting in its write cache. The
    // comparison then covers the directory as well as the records.
    return ReadFile(path);
}

}  // namespace

TEST(RecordRunWriter, RunsGiveTheContainerTheBytesOfRecordsOneByOne)
{
    constexpr size_t Mb = TRecordRunWriter::DefaultRunBytes;
    // A record takes 4 bytes for its size and then its own, so 9 bytes fill a run of 13 exactly,
    // and 2044 bytes fill a cluster of 2048. In the cluster case, 2043 bytes end one short of the
    // boundary (2047), and the 2045 after them take 2049, which brings the position back to a
    // boundary before the larger records. Items read as size, repeat, count, at once.
    const std::vector<RRunCase> cases = {
        {"nothing", Mb, 0, {}},
        {"nothing after lead", 64, 100, {}},
        {"empty records", 64, 0, {{0, 40}}},
        {"empty multi-records", 64, 3, {{4, 3, 0}, {16, 1, 0, true}, {0, 2, 0}}},
        {"a record a run", 13, 0, {{9, 200}}},
        {"records across runs", 100, 1, {{9, 300}, {37, 50}, {0, 3}, {90, 20}}},
        {"records larger than the run", 64, 0, {{5, 3}, {200, 4}, {3, 2}, {5000, 1}, {7, 1}}},
        {"records at cluster ends", 4096, 0, {{2044, 1}, {2044, 1}, {2043, 1}, {2045, 1}, {2048, 3}, {4092, 2}}},
        {"runs of whole clusters", 2048, 0, {{2044, 8}}},
        {"runs one past clusters", 2049, 2047, {{12, 1000}}},
        {"small records past the write cache", Mb, 5, {{12, 60000}}},
        {"a record larger than a run and the cache", 4096, 2, {{1, 1}, {300000, 1}, {1, 1}}},
        {"elements one by one across runs", 64, 0, {{16, 3, 20}, {4, 1, 100}, {4, 2, 1}}},
        {"elements at once across runs", 64, 0, {{4, 1, 100, true}, {16, 2, 3, true}, {4, 1, 5, true}}},
        {"elements larger than a run", 100, 7, {{9, 1}, {16, 1, 50, true}, {9, 1}, {16, 1, 50}}},
        {"many elements past the write cache", Mb, 0, {{16, 1, 70000, true}, {4, 2, 100000}, {12, 1000}}},
        {"empty elements", 64, 0, {{0, 1, 5}, {0, 1, 3, true}}},
        {"records beside multi-records", 256, 9,
         {{21, 30}, {4, 3, 7}, {21, 1}, {4, 1, 0}, {16, 2, 4, true}, {13, 10}}},
    };
    TempFolder dir;
    for (const RRunCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The two calls differ in the path and the last argument, so a difference in the bytes
        // comes from the way the records were written.
        const std::string runs = Container(dir / "runs.qzw", c, true);
        const std::string oneByOne = Container(dir / "one.qzw", c, false);
        EXPECT_TRUE(SameBytes(runs, oneByOne));
    }
}

TEST(RecordRunWriter, RunsInAnOlderBlockUseItsEncoding)
{
    // One item for each shape: plain, multi-record, empty record, empty multi-record, and records
    // of 300 bytes that exceed the run of 64 used below.
    const std::vector<RItem> items = {{9, 5}, {4, 1, 3}, {0, 1}, {4, 1, 0}, {300, 2}};
    TempFolder dir;
    // Works in two passes: the block is created with its lead bytes and closed, its version is
    // changed in the file itself, and then the container is opened again to append the items.
    auto appended = [&](const std::string& name, bool runs) {
        {
            auto arc = TKesFile::Rewrite(dir / name);
            TRecordStream s = TRecordStream::CreateNew(*arc, "Old");
            s.WriteBuffer("lead", 4);
            s.Close();
            arc->Close();
        }
        // The block as written by an older version (entry 1, BlockVersion).
        std::string file = ReadFile(dir / name);
        // The directory starts at cluster 2 and its entries take 48 bytes, so the field lies at
        // 4096 + 48 + 24 = 4168.
        PutInt32At(file, 2 * 2048 + 48 + 24, 0);
        WriteFile(dir / name, file);
        auto arc = TKesFile::Create(dir / name);
        {
            TRecordStream s(*arc, "Old");
            // The records go after the 4 lead bytes; without the seek they would not be appended
            // to the old block's data.
            s.Seek(0, TSeekOrigin::soEnd);
            // Guards the test itself: had the change to the file missed the field, both ways would
            // write the newer encoding and still agree with each other.
            EXPECT_EQ(StreamBlockVersion(s), 0);
            if (runs) {
                TRecordRunWriter run(*TRecordStream::ForRecordRuns(s), 64);
                WriteInRuns(run, items);
                run.Flush();
            } else {
                WriteOneByOne(s, items);
            }
        }
        arc->Close();
        return ReadFile(dir / name);
    };
    const std::string runs = appended("runs.qzw", true);
    EXPECT_TRUE(SameBytes(runs, appended("one.qzw", false)));
    // The older encoding: the multi-record's flag in bits 24-31.
    EXPECT_NE(runs.find(std::string("\x04\x00\x00\x01\x03\x00\x00\x00", 8)), std::string::npos);
}

TEST(RecordRunWriter, WhatTheEncodingCannotHoldRaisesAndWritesNothingOfIt)
{
    TempFolder dir;
    auto arc = TKesFile::Rewrite(dir / "r.qzw");
    TRecordStream s = TRecordStream::CreateNew(*arc, "B");
    TRecordRunWriter run(s, 64);
    run.Record("ok", 2);
    // A record beyond the 28 bits of a packed size.
    constexpr size_t tooLarge = 0x10000000;
    // Asking for this much room is allowed, as Begin's argument is just an upper bound. The size
    // is known, and refused, at End.
    uint8_t* at = run.Begin(tooLarge);
    EXPECT_THROW(run.End(at + tooLarge), ERecordStreamError);
    EXPECT_THROW(run.BeginMulti(2, 0x10000000), ERecordStreamError);
    // The count and the element size would each pass alone, but 0x08000000 * 16 is 2147483648, one
    // more than a signed 32-bit number holds.
    EXPECT_THROW(run.BeginMulti(0x08000000, 16), ERecordStreamError);  // beyond 2 GB
    EXPECT_THROW(run.BeginMulti(-1, 4), ERecordStreamError);
    // Elements beyond or short of their multi-record's count.
    run.BeginMulti(1, 4);
    std::memset(run.Element(), 0, 4);
    // The refused claim leaves the multi-record complete with its one element, which is why the
    // next BeginMulti is accepted.
    EXPECT_THROW(run.Element(), ERecordStreamError);
    const int32_t two[2] = {1, 2};
    run.BeginMulti(1, 4);
    // The two elements are refused as a whole. Had the first been taken, the call after this one
    // would find no place left for its element.
    EXPECT_THROW(run.Elements(two, 2), ERecordStreamError);
    run.Elements(two, 1);
    run.BeginMulti(2, 4);
    std::memset(run.Element(), 0, 4);
    // One of two elements is still owed, so neither a new record nor a flush may go through. Both
    // refusals must leave the multi-record open for the element that completes it below.
    EXPECT_THROW(run.Record("x", 1), ERecordStreamError);
    EXPECT_THROW(run.Flush(), ERecordStreamError);
    std::memset(run.Element(), 0, 4);
    run.Flush();
    s.Close();
    arc->Close();
    arc = TKesFile::CreateRead(dir / "r.qzw");
    TRecordStream r(*arc, "B");
    std::string bytes(static_cast<size_t>(r.Size()), '\0');
    r.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    // "ok", then the three multi-records and nothing of what raised.
    const std::string expected = std::string("\x02\x00\x00\x00ok", 6) +
                                 std::string("\x04\x00\x00\x10\x01\x00\x00\x00", 8) + std::string(4, '\0') +
                                 std::string("\x04\x00\x00\x10\x01\x00\x00\x00\x01\x00\x00\x00", 12) +
                                 std::string("\x04\x00\x00\x10\x02\x00\x00\x00", 8) + std::string(8, '\0');
    EXPECT_TRUE(SameBytes(bytes, expected));
}

TEST(RecordRunWriter, ARunOfRecordsOfOneSizeGivesTheBytesOfThemOneByOne)
{
    TempFolder dir;
    for (const size_t runBytes : {size_t{16}, size_t{100}, size_t{4096}, TRecordRunWriter::DefaultRunBytes}) {
        for (const int32_t size : {0, 1, 9, 53, 3000}) {
            SCOPED_TRACE(std::to_string(size) + " bytes a record, runs of " + std::to_string(runBytes));
            // Fewer of the large records keep the container small: 40 of them take 40 * 3004 =
            // 120160 bytes.
            const int64_t count = size >= 3000 ? 40 : 5000;
            const auto bytesOf = [&](int64_t i) { return Pattern(static_cast<size_t>(size), static_cast<uint32_t>(i)); };
            const auto container = [&](const std::string& name, bool atOnce) {
                auto arc = TKesFile::Rewrite(dir / name);
                {
                    TRecordStream s = TRecordStream::CreateNew(*arc, "B");
                    // Writes three of the literal's four letters, so the records start at an odd
                    // offset in the block.
                    s.WriteBuffer("lead", 3);
                    TRecordRunWriter run(s, runBytes);
                    // Puts a record into the run before the batch, so that Records has to continue
                    // a run already begun instead of starting at its front.
                    run.Record("x", 1);
                    if (atOnce)
                        run.Records(count, size, [&](uint8_t* at, int64_t i) {
                            const std::string b = bytesOf(i);
                            std::memcpy(at, b.data(), b.size());
                        });
                    else
                        for (int64_t i = 0; i < count; ++i) {
                            const std::string b = bytesOf(i);
                            run.Record(b.data(), b.size());
                        }
                    // A count of 0 must not call the put at all. It is made in both containers,
                    // and the record after it shows that the run goes on as before.
                    run.Records(0, size, [](uint8_t*, int64_t) { ADD_FAILURE() << "a record of none"; });
                    run.Record("y", 1);
                    run.Flush();
                }
                arc->Close();
                return ReadFile(dir / name);
            };
            EXPECT_TRUE(SameBytes(container("at-once.qzw", true), container("one.qzw", false)));
        }
    }
    auto arc = TKesFile::Rewrite(dir / "large.qzw");
    TRecordStream s = TRecordStream::CreateNew(*arc, "B");
    TRecordRunWriter run(s, 64);
    // The size is known before any bytes are put, so the refusal must come without a call of the
    // put.
    EXPECT_THROW(run.Records(1, 0x10000000, [](uint8_t*, int64_t) { ADD_FAILURE() << "a record too large"; }),
                 ERecordStreamError);
    run.Flush();
    EXPECT_EQ(s.Size(), 0);
}

TEST(RecordRunWriter, RecordsOfUpToASizeGiveTheBytesOfThemOneByOneAndEndWhereThePutEndsThem)
{
    TempFolder dir;
    // Sizes from none to the most, one record at 300 ended by the put.
    const auto sizeOf = [](int64_t i) { return static_cast<size_t>((i * 37) % 101); };
    for (const size_t runBytes : {size_t{16}, size_t{200}, TRecordRunWriter::DefaultRunBytes}) {
        SCOPED_TRACE("runs of " + std::to_string(runBytes));
        const auto container = [&](const std::string& name, bool upTo) {
            auto arc = TKesFile::Rewrite(dir / name);
            {
                TRecordStream s = TRecordStream::CreateNew(*arc, "B");
                TRecordRunWriter run(s, runBytes);
                if (upTo) {
                    for (int64_t from = 0; from < 1000;) {
                        // Returns how many records were written before the put ended them, and the
                        // loop resumes from there. The put's k counts from the start of this call,
                        // so from + k is the record's number in the whole sequence.
                        from += run.RecordsUpTo(1000 - from, 100, [&](uint8_t* at, int64_t k) {
                            const int64_t i = from + k;
                            // A null return ends the call before this record. The first call stops
                            // at k = 300; the second starts with record 300 at k = 0 and must
                            // write it. Without k > 0 that call would write nothing and the loop
                            // would never advance.
                            if (i == 300 && k > 0)
                                return static_cast<uint8_t*>(nullptr);
                            const std::string b = Pattern(sizeOf(i), static_cast<uint32_t>(i));
                            std::memcpy(at, b.data(), b.size());
                            return at + b.size();
                        });
                        // The calls stop in two places: where the put ended them, and at the end
                        // of the sequence.
                        EXPECT_TRUE(from == 300 || from == 1000) << from;
                    }
                } else {
                    for (int64_t i = 0; i < 1000; ++i) {
                        const std::string b = Pattern(sizeOf(i), static_cast<uint32_t>(i));
                        run.Record(b.data(), b.size());
                    }
                }
                run.Flush();
            }
            arc->Close();
            return ReadFile(dir / name);
        };
        EXPECT_TRUE(SameBytes(container("up-to.qzw", true), container("one.qzw", false)));
    }
    auto arc = TKesFile::Rewrite(dir / "large.qzw");
    TRecordStream s = TRecordStream::CreateNew(*arc, "B");
    TRecordRunWriter run(s, 64);
    run.Record("ok", 2);
    // A record beyond the 28 bits of a packed size.
    constexpr size_t tooLarge = 0x10000000;
    EXPECT_THROW(run.RecordsUpTo(1, tooLarge, [](uint8_t* at, int64_t) { return at + tooLarge; }), ERecordStreamError);
    run.Flush();
    // What remains is the record "ok": 4 bytes of size and 2 of its own.
    EXPECT_EQ(s.Size(), 6);
}

// Records put in pieces on the work threads, while the records before go to
// the block, must give the block the bytes of the same records put in one
// run, on any number of threads, across windows, and where the put ends the
// records (the records after it put in vain are not written).
TEST(RecordRunWriter, RecordsPutInPiecesGiveTheBytesOfOneRunOnAnyThreads)
{
    TempFolder dir;
    const int64_t count = 60000;
    // 101 is prime, so any 101 records in a row take each size from 0 to 100 once, and the limit
    // of 100 passed below is reached but not exceeded. Record 3, for example, has 111 % 101 = 10
    // bytes.
    const auto sizeOf = [](int64_t i) { return static_cast<size_t>((i * 37) % 101); };
    // Ends the records before 3000 (in the first window) and before 41000.
    const auto ends = [](int64_t i, int64_t k) { return (i == 3000 || i == 41000) && k > 0; };
    const auto container = [&](const std::string& name, bool pieces) {
        auto arc = TKesFile::Rewrite(dir / name);
        {
            TRecordStream s = TRecordStream::CreateNew(*arc, "B");
            s.WriteBuffer("lead", 4);
            TRecordRunWriter run(s);
            run.Record("first", 5);
            std::vector<int64_t> stops;
            for (int64_t from = 0; from < count;) {
                // With pieces this runs on several threads at once, so it must not change anything
                // it captures. It reads from by reference, which is sound because from is updated
                // after the call has returned.
                const auto put = [&](uint8_t* at, int64_t k) {
                    const int64_t i = from + k;
                    if (ends(i, k))
                        return static_cast<uint8_t*>(nullptr);
                    const std::string b = Pattern(sizeOf(i), static_cast<uint32_t>(i));
                    std::memcpy(at, b.data(), b.size());
                    return at + b.size();
                };
                from += pieces ? run.RecordsUpToInPieces(count - from, 100, put) : run.RecordsUpTo(count - from, 100, put);
                stops.push_back(from);
            }
            // The calls cover 3000, 38000 and 19000 records. Checking the stops matters beyond the
            // bytes: a call that returned at other places could still produce the same block.
            EXPECT_EQ(stops, (std::vector<int64_t>{3000, 41000, count}));
            run.Record("last", 4);
            run.Flush();
        }
        arc->Close();
        return ReadFile(dir / name);
    };
    // Written once, outside the loop, since this way does not use pieces and so serves as the
    // reference for every thread count.
    const std::string one = container("one.qzw", false);
    for (const size_t threads : {1u, 2u, 3u, 8u}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        platform::SetWorkThreadLimit(threads);
        EXPECT_TRUE(SameBytes(container("pieces.qzw", true), one));
    }
    // The limit is not tied to this test's objects, so it is set back to 0 for whatever runs later
    // in the same process.
    platform::SetWorkThreadLimit(0);
}
