/*
 * Covers the run-time class record of YObject, the class blocks that Serialize stores and loads,
 * the archive's buffering and the text of its exceptions. Archives run over a MemoryFile, so
 * stored bytes can be compared literally and loading can be fed cut or altered streams. A class
 * block is a tag and a 32-bit count, followed for each class by a 32-bit schema, a 16-bit name
 * length and the name. Tests that need the registered class use the YObjectTest fixture, which
 * first requires the global object; the others run without it.
 */
#include "runtime/YArchive.h"
#include "runtime/YArchiveException.h"
#include "runtime/YList.h"
#include "runtime/YObject.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRuntimeClass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "MemoryFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kTagBigEndian = {0xFA, 0x2D, 0x48, 0x1C};
// Thirteen bytes for one class: schema 1 in four, length 7 in two, then the name without a
// terminator.
const Bytes kYObjectReference = {0, 0, 0, 1, 0, 7, 'Y', 'O', 'b', 'j', 'e', 'c', 't'};

// A class block naming one class, big-endian.
Bytes ClassBlock(std::uint32_t nSchema, const std::string& name) {
    Bytes block = Concat({kTagBigEndian, {0, 0, 0, 1}});
    // The most significant byte goes first: schema 2 becomes 0, 0, 0, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        block.push_back(static_cast<std::uint8_t>(nSchema >> shift));
    block.push_back(static_cast<std::uint8_t>(name.size() >> 8));
    block.push_back(static_cast<std::uint8_t>(name.size()));
    block.insert(block.end(), name.begin(), name.end());
    return block;
}

// Loads one object from the stream and turns the outcome into a number the case table can compare.
int CauseOfLoading(const Bytes& stream) {
    MemoryFile file(stream);
    YArchive archive(&file, YArchive::kLoad, 4096, "/data/objects.dat");
    YObject object;
    try {
        object.Serialize(archive);
    } catch (const YArchiveException& e) {
        return e.GetCause();
    }
    // Reached only when loading finished without an archive exception.
    return -1;
}

class YObjectTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use the global
    // object without checking for null.
    void SetUp() override { ASSERT_NE(nullptr, GetYRDGlobal()) << "YGlobal.so beside the test"; }
};

// ---- YObject and its run-time class --------------------------------------------------------

TEST_F(YObjectTest, ConstructionSetsTheReservedMember) {
    alignas(YObject) unsigned char storage[sizeof(YObject)];
    // Filling the storage with 0xFF first means a member the constructor did not set would read as
    // -1 instead of 0.
    std::memset(storage, 0xFF, sizeof storage);
    YObject* object = new (storage) YObject();
    std::int32_t reserved;
    std::memcpy(&reserved, storage + sizeof(void*), sizeof reserved);  // after the table pointer
    EXPECT_EQ(0, reserved);
    EXPECT_EQ(0, object->GetReserved());
    // The object lives in a local array, so its destructor is called directly and no memory is
    // released.
    object->~YObject();
}

TEST_F(YObjectTest, EveryClassReportsTheOneRegisteredRecord) {
    YArray<int> array;
    YList<void*> list;
    // The array and list templates have no record of their own; both answer with that of YObject.
    YRuntimeClass* record = array.GetRuntimeClass();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(record, list.GetRuntimeClass());
    EXPECT_STREQ("YObject", record->m_pszClassName);
    EXPECT_EQ(static_cast<std::int32_t>(sizeof(YObject)), record->m_nObjectSize);
    EXPECT_EQ(1u, record->m_nSchema);
    EXPECT_EQ(nullptr, record->m_pBaseClass);

    YMap<YString, void*>& classes = GetYRDGlobal()->m_ClassMap;
    EXPECT_EQ(1, classes.GetCount());
    void* registered = nullptr;
    ASSERT_TRUE(classes.Lookup("YObject", registered));
    EXPECT_EQ(record, registered);

    EXPECT_TRUE(list.IsKindOf(record));
    // The copy has the same contents at a different address, so IsKindOf must go by the record's
    // identity and not by its name.
    YRuntimeClass other = *record;
    EXPECT_FALSE(list.IsKindOf(&other));
    // The relation runs one way: a class derived from the record does not make a plain YObject one
    // of its kind.
    YRuntimeClass derived = {"Derived", 8, 1, nullptr, record};
    EXPECT_FALSE(list.IsKindOf(&derived));
    EXPECT_FALSE(list.IsKindOf(nullptr));

    YObject* created = record->m_pfnCreateObject();
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(0, created->GetReserved());
    // The factory's memory goes back through YRelease, which takes the place of a delete
    // expression, so the destructor has to be run by hand first.
    created->~YObject();
    YRelease(created);
}

// ---- Class blocks ------------------------------------------------------------------------

TEST_F(YObjectTest, StoringTwiceWritesTheClassOnceInEitherByteOrder) {
    YObject object;
    MemoryFile bigEndian;
    {
        YArchive archive(&bigEndian, YArchive::kStore);
        object.Serialize(archive);
        object.Serialize(archive);
        // Closing writes out what is still buffered; the comparison below needs all of it in the
        // file.
        archive.Close();
    }
    // The first block takes 4 + 4 + 13 = 21 bytes. The second is only the tag and a count of 0,
    // because this archive has already stored the class.
    EXPECT_EQ(Concat({kTagBigEndian, {0, 0, 0, 1}, kYObjectReference, kTagBigEndian, {0, 0, 0, 0}}),
              bigEndian.Bytes());

    MemoryFile native;
    {
        YArchive archive(&native, YArchive::kStore | YArchive::kNativeByteOrder);
        object.Serialize(archive);
    }  // the destructor flushes
    ASSERT_EQ(21u, native.Bytes().size());
    // On a little-endian machine the tag appears reversed, and the count of 1 starts with its low
    // byte.
    EXPECT_EQ((Bytes{0x1C, 0x48, 0x2D, 0xFA}),
              Bytes(native.Bytes().begin(), native.Bytes().begin() + 4));
    EXPECT_EQ((Bytes{1, 0, 0, 0}), Bytes(native.Bytes().begin() + 4, native.Bytes().begin() + 8));
}

TEST_F(YObjectTest, LoadingReadsBackWhatWasStored) {
    YObject object;
    MemoryFile file;
    {
        YArchive archive(&file, YArchive::kStore | YArchive::kNativeByteOrder);
        object.Serialize(archive);
        object.Serialize(archive);
    }
    // Storing left the position at the end of the file, where loading would find nothing.
    file.Seek(0, YFile::kSeekBegin);
    YArchive archive(&file, YArchive::kLoad | YArchive::kNativeByteOrder);
    const YRuntimeClass* record = object.GetRuntimeClass();
    YRuntimeClass standIn = {"StandIn", 8, 1, nullptr, nullptr};
    EXPECT_EQ(record, archive.ReadClassBlock(&standIn));    // the record read
    EXPECT_EQ(&standIn, archive.ReadClassBlock(&standIn));  // count 0: the given class
    std::uint32_t schema = 0;
    // The archive remembers the schema it read for a class, so it can be asked for after the block
    // has been consumed.
    ASSERT_TRUE(archive.GetLoadedSchema(record, schema));
    EXPECT_EQ(1u, schema);
}

TEST_F(YObjectTest, StreamWithoutTheTagIsLeftUnread) {
    const Bytes stream = {0x12, 0x34, 0x56, 0x78, 0x9A};
    MemoryFile file(stream);
    YArchive archive(&file, YArchive::kLoad);
    YRuntimeClass own = {"Own", 8, 1, nullptr, nullptr};
    EXPECT_EQ(&own, archive.ReadClassBlock(&own));
    // The four bytes examined for the tag are still there and read as one big-endian value.
    EXPECT_EQ(0x12345678u, archive.ReadUInt32());
    // When loading, Flush moves the file back over bytes that were buffered but not consumed: five
    // were available and four were used, which leaves the position at 4.
    archive.Flush();
    EXPECT_EQ(4, file.Position());  // the unread byte went back to the file
}

TEST_F(YObjectTest, BadStreamsThrowWithTheirCause) {
    const Bytes full = ClassBlock(1, "YObject");
    // The full block holds the tag in bytes 0-3, the count in 4-7, the schema in 8-11, the length
    // in 12-13 and the name from 14, so each cut ends inside one field. A cut name counts as a bad
    // class, not as an end of file. The huge count fails only when the second class is missing, so
    // it must not be used to size anything beforehand.
    const struct {
        Bytes stream;
        int cause;
    } cases[] = {
        {{}, YArchiveException::kEndOfFile},
        {Bytes(full.begin(), full.begin() + 3), YArchiveException::kEndOfFile},   // in the tag
        {Bytes(full.begin(), full.begin() + 6), YArchiveException::kEndOfFile},   // in the count
        {Bytes(full.begin(), full.begin() + 10), YArchiveException::kEndOfFile},  // in the schema
        {Bytes(full.begin(), full.begin() + 13), YArchiveException::kEndOfFile},  // in the length
        {Bytes(full.begin(), full.end() - 2), YArchiveException::kBadClass},      // short name
        {ClassBlock(1, std::string(64, 'N')), YArchiveException::kBadClass},
        {ClassBlock(1, "NotRegistered"), YArchiveException::kBadClass},
        {ClassBlock(0, "YObject"), YArchiveException::kBadSchema},
        {ClassBlock(2, "YObject"), YArchiveException::kBadSchema},
        {Concat({kTagBigEndian, {0xFF, 0xFF, 0xFF, 0xFF}, kYObjectReference}),
         YArchiveException::kEndOfFile},  // a corrupt count
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].cause, CauseOfLoading(cases[i].stream)) << "case " << i;
    // The uncut block loads, which shows that the failures above come from the changes made to it.
    EXPECT_EQ(-1, CauseOfLoading(full));
}

TEST_F(YObjectTest, StoringANameTooLongToReadBackFails) {
    MemoryFile file;
    YArchive archive(&file, YArchive::kStore, 4096, "/tmp/long.bin");
    // Loading refuses a name of 64 characters, so storing has to refuse it as well. The record
    // keeps only a pointer to the text, so this string must outlive it.
    const std::string name(64, 'L');
    YRuntimeClass longName = {name.c_str(), 8, 1, nullptr, nullptr};
    try {
        archive.WriteClassBlock(&longName);
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const YArchiveException& e) {
        EXPECT_EQ(YArchiveException::kBadClass, e.GetCause());
        // The message uses the file's name without folder and extension: "/tmp/long.bin" gives
        // "long".
        EXPECT_STREQ("long> badClass", e.GetErrorMessage().c_str());
    }
}

// ---- Buffer operations -------------------------------------------------------------------

Bytes Sequence(std::size_t n) {
    Bytes bytes(n);
    // Multiplying by the odd number 7 keeps values from repeating within 256 bytes, so lost,
    // doubled or swapped bytes show up in the comparison.
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

TEST(YArchiveBufferTest, ReadsAcrossSmallBuffersAndShortFileReads) {
    const Bytes data = Sequence(100);
    for (const bool direct : {false, true}) {
        MemoryFile file(data, direct);
        // The cap makes the file's Read return at most 3 bytes, so the archive has to keep asking
        // until a request is met or the data ends.
        file.SetReadCap(3);
        YArchive archive(&file, YArchive::kLoad, 8);
        Bytes out(100, 0);
        EXPECT_EQ(5u, archive.Read(out.data(), 5));
        EXPECT_EQ(37u, archive.Read(out.data() + 5, 37));
        EXPECT_EQ(58u, archive.Read(out.data() + 42, 100));  // only 58 remain
        EXPECT_EQ(data, out) << (direct ? "direct" : "buffered");
        // At the end of the data a raw Read reports 0 bytes and does not throw, unlike the typed
        // reads.
        EXPECT_EQ(0u, archive.Read(out.data(), 1));
    }
}

TEST(YArchiveBufferTest, WritesAcrossSmallBuffers) {
    const Bytes data = Sequence(61);
    for (const bool direct : {false, true}) {
        MemoryFile file({}, direct);
        {
            YArchive archive(&file, YArchive::kStore, 8);
            archive.Write(data.data(), 3);
            // Three bytes are already waiting in the 8-byte buffer, so this write overflows it
            // several times and must keep the order.
            archive.Write(data.data() + 3, 40);
            archive.WriteUInt16(0xABCD);
            archive.Write(data.data() + 43, 18);
            archive.Flush();
        }
        // The 16-bit value sits after byte 43, high byte first as is the default order, and makes
        // 63 bytes in all.
        Bytes expected(data.begin(), data.begin() + 43);
        expected.push_back(0xAB);
        expected.push_back(0xCD);
        expected.insert(expected.end(), data.begin() + 43, data.end());
        EXPECT_EQ(expected, file.Bytes()) << (direct ? "direct" : "buffered");
    }
}

TEST(YArchiveBufferTest, ValuesSplitAcrossRefills) {
    MemoryFile file({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09});
    file.SetReadCap(1);
    // The values end at offsets 2, 6 and 10, so the second crosses the 5-byte buffer size, and
    // with a cap of 1 each file read supplies a single byte.
    YArchive archive(&file, YArchive::kLoad, 5);
    EXPECT_EQ(0x0001u, archive.ReadUInt16());
    EXPECT_EQ(0x02030405u, archive.ReadUInt32());
    EXPECT_EQ(0x06070809u, archive.ReadUInt32());
    try {
        // All ten bytes are used up, so a typed read has to throw because it cannot return a
        // partial value.
        archive.ReadUInt16();
        FAIL() << "no exception";
    } catch (const YArchiveException& e) {
        EXPECT_EQ(YArchiveException::kEndOfFile, e.GetCause());
        EXPECT_STREQ("> endOfFile", e.GetErrorMessage().c_str());  // thrown without a name
    }
}

// Buffers smaller than the 4-byte values: storing writes the same bytes as a roomy buffer
// (and nothing past the small one), loading reads the class block back, and a stream without
// the tag is still left unread.
TEST_F(YObjectTest, TinyBuffersStoreAndLoadClassBlocks) {
    YObject object;
    const Bytes expected =
        Concat({kTagBigEndian, {0, 0, 0, 1}, kYObjectReference, kTagBigEndian, {0, 0, 0, 0}});
    // None of these sizes holds the four bytes of a tag or count, so each such value has to be
    // split across the buffer.
    for (const int size : {1, 2, 3}) {
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(testing::Message() << "buffer " << size << (direct ? " direct" : ""));
            MemoryFile stored({}, direct);
            {
                YArchive archive(&stored, YArchive::kStore, size);
                object.Serialize(archive);
                object.Serialize(archive);
                archive.Close();
            }
            EXPECT_EQ(expected, stored.Bytes());

            MemoryFile file(stored.Bytes(), direct);
            YArchive archive(&file, YArchive::kLoad, size);
            YRuntimeClass standIn = {"StandIn", 8, 1, nullptr, nullptr};
            EXPECT_EQ(object.GetRuntimeClass(), archive.ReadClassBlock(&standIn));
            EXPECT_EQ(&standIn, archive.ReadClassBlock(&standIn));

            MemoryFile untagged({0x12, 0x34, 0x56, 0x78, 0x9A}, direct);
            YArchive plain(&untagged, YArchive::kLoad, size);
            // Recognising the tag takes four bytes, more than the buffer was asked to hold, yet
            // they must all remain for the next read.
            EXPECT_EQ(&standIn, plain.ReadClassBlock(&standIn));
            EXPECT_EQ(0x12345678u, plain.ReadUInt32());
        }
    }
}

// ---- Exceptions --------------------------------------------------------------------------

TEST(YExceptionTest, Messages) {
    // The base class reports cause -1 and an empty message; derived exceptions supply their own.
    const YException base;
    EXPECT_EQ(-1, base.GetCause());
    EXPECT_TRUE(base.GetErrorMessage().IsEmpty());

    // The name is what lies between the last separator, slash or backslash, and the extension. A
    // bare file name has no separator and gives an empty name. Causes outside 0 to 4 read as
    // "Unknown" but are still returned unchanged.
    const struct {
        int cause;
        const char* file;
        const char* message;
    } cases[] = {
        {4, "C:\\work\\grid.bin", "grid> endOfFile"},
        {4, "C:\\data\\coords.dat", "coords> endOfFile"},
        {0, "/a/b.c", "b> none"},
        {1, "/a/b.c", "b> badSchema"},
        {2, "/a/b.c", "b> badIndex"},
        {3, "/a/b.c", "b> badClass"},
        {5, "/a/b.c", "b> Unknown"},
        {-1, "/a/b.c", "b> Unknown"},
        {4, "bare.bin", "> endOfFile"},
    };
    for (const auto& c : cases) {
        try {
            RaiseArchiveError(c.cause, c.file);
        } catch (const YException& e) {  // caught through the base
            // Catching by reference keeps the derived object whole, so calls through the base type
            // still reach the archive's cause and message.
            EXPECT_EQ(c.cause, e.GetCause());
            EXPECT_STREQ(c.message, e.GetErrorMessage().c_str());
        }
    }
}

}  // namespace
