/*
 * Exercises the array, list and map templates through their public calls, pinning exact
 * capacities, node order and hash values as well as the stored contents. Expected results are
 * literals or are worked out beside the test: ReferenceStringHash recomputes the string hash,
 * which is compared with YHashKey and also predicts the order in which a map is iterated. Small
 * integers cast to pointers serve as values, which the tests compare but do not follow.
 */
#include "runtime/YArray.h"
#include "runtime/YList.h"
#include "runtime/YMap.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

void* AsPointer(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

// ---- YArray ------------------------------------------------------------------------------

TEST(YArrayTest, FirstAllocationIsExactThenGrowsByAnEighthWithinBounds) {
    YArray<YString> strings;
    EXPECT_EQ(nullptr, strings.GetData());
    strings.SetSize(1);
    EXPECT_EQ(1, strings.GetMaxSize());
    // An eighth of 1 is 0, so the minimum step of 4 applies.
    strings.SetSize(2);
    EXPECT_EQ(5, strings.GetMaxSize());  // 1 + 4

    // The step is an eighth of the size, held between 4 and 1024: 8000 grows by 1000, 9000 by 1024
    // instead of 1125, 16 by 4 instead of 2, and 40 by 5.
    const struct {
        int full;
        int grownMax;
    } cases[] = {{8000, 9000}, {9000, 10024}, {16, 20}, {40, 45}};
    for (const auto& c : cases) {
        YArray<int> a;
        a.SetSize(c.full);
        ASSERT_EQ(c.full, a.GetMaxSize());
        a.Add(1);
        EXPECT_EQ(c.grownMax, a.GetMaxSize()) << c.full;
        EXPECT_EQ(c.full + 1, a.GetSize());
    }

    YArray<void*> fixed;
    // The second argument fixes the growth step at 10, and it stays in force for later calls that
    // omit it: 3 + 10 = 13.
    fixed.SetSize(3, 10);
    fixed.SetSize(4);
    EXPECT_EQ(13, fixed.GetMaxSize());
    fixed.SetSize(100);
    EXPECT_EQ(100, fixed.GetMaxSize());  // the request is larger than one step
}

TEST(YArrayTest, ElementsComeIntoUseEmptyOrZeroAndSurviveGrowth) {
    YArray<YString> strings;
    // Growing in small steps from one element reallocates many times, so the first and last
    // strings checked below have to survive the moves.
    for (int i = 0; i < 50; ++i) {
        YString s;
        s.Format("item %d", i);
        EXPECT_EQ(i, strings.Add(s));
    }
    strings.SetSize(60);
    EXPECT_STREQ("item 0", strings.GetAt(0).c_str());
    EXPECT_STREQ("item 49", strings.GetAt(49).c_str());
    EXPECT_TRUE(strings.GetAt(59).IsEmpty());
    strings.SetSize(10);
    EXPECT_EQ(10, strings.GetSize());
    EXPECT_STREQ("item 9", strings.GetAt(9).c_str());

    // Adding an element of the array itself while it grows.
    YArray<YString> self;
    self.Add("first");
    // The argument refers into the array's own storage. Growth at sizes 1, 5, 9, 13 and 17
    // replaces that storage, so the value must be taken before the old block goes away.
    for (int i = 0; i < 20; ++i)
        self.Add(self[0]);
    EXPECT_STREQ("first", self.GetAt(20).c_str());

    YArray<int> ints;
    ints.SetSize(3);
    ints[1] = 7;
    // Slot 1 leaves use while its memory may still hold the 7; growing back to 3 must not bring
    // that value back.
    ints.SetSize(1);
    ints.SetSize(3);
    EXPECT_EQ(0, ints[1]);  // elements coming back into use are zeroed
}

TEST(YArrayTest, SetSizeZeroFreesAndBadSizesChangeNothing) {
    YArray<YString> strings;
    strings.Add("a");
    // Unlike a shrink to a smaller nonzero size, size 0 gives up the storage itself, so the data
    // pointer and the capacity are reset as well.
    strings.SetSize(0);
    EXPECT_EQ(nullptr, strings.GetData());
    EXPECT_EQ(0, strings.GetSize());
    EXPECT_EQ(0, strings.GetMaxSize());

    YArray<int> ints;
    ints.SetSize(2);
    // A negative size is refused and the two elements stay.
    ints.SetSize(-1);
    EXPECT_EQ(2, ints.GetSize());
    // The byte count is 1073741825 * 4 = 4294967300, which wraps to 4 in 32 bits. The refusal has
    // to come before the size or the capacity is touched.
    ints.SetSize(1073741824 * 1 + 1);  // 4 GiB of ints would pass 32 bits of bytes
    EXPECT_EQ(2, ints.GetSize());
    EXPECT_EQ(2, ints.GetMaxSize());
}

TEST(YArrayTest, InsertAt) {
    YArray<void*> a;
    a.InsertAt(2, AsPointer(30));  // beyond the end: extends to 3
    ASSERT_EQ(3, a.GetSize());
    EXPECT_EQ(nullptr, a[0]);
    EXPECT_EQ(AsPointer(30), a[2]);
    // The array goes from {null, null, 30} to {10, null, null, 30}, and the next insertion makes
    // it {10, null, 20, null, 30}.
    a.InsertAt(0, AsPointer(10));
    a.InsertAt(2, AsPointer(20));
    const std::vector<void*> expected = {AsPointer(10), nullptr, AsPointer(20), nullptr,
                                         AsPointer(30)};
    ASSERT_EQ(5, a.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[static_cast<std::size_t>(i)], a[i]) << i;

    YArray<YString> strings;
    strings.Add("b");
    strings.InsertAt(0, "a");
    // The array is {a, b} here, so inserting at 3 also creates an empty string at index 2.
    strings.InsertAt(3, "d");
    // The inserted value is an element of the same array, so shifting or moving the elements must
    // not disturb it before it is stored.
    strings.InsertAt(2, strings[0]);
    ASSERT_EQ(5, strings.GetSize());
    EXPECT_STREQ("a", strings[0].c_str());
    EXPECT_STREQ("b", strings[1].c_str());
    EXPECT_STREQ("a", strings[2].c_str());
    EXPECT_STREQ("", strings[3].c_str());
    EXPECT_STREQ("d", strings[4].c_str());

    // Takes out "b" and the second "a", leaving {a, "", d}.
    strings.RemoveAt(1, 2);
    ASSERT_EQ(3, strings.GetSize());
    EXPECT_STREQ("a", strings[0].c_str());
    EXPECT_STREQ("", strings[1].c_str());
}

TEST(YArrayTest, ReserveGrowsAsSetSizeWouldAndEmplaceConstructsInPlace) {
    YArray<YString> strings;
    // Reserve raises the capacity only; no element comes into use until Emplace adds it.
    ASSERT_TRUE(strings.Reserve(3));
    EXPECT_EQ(0, strings.GetSize());
    EXPECT_EQ(3, strings.GetMaxSize());
    const YString* storage = strings.GetData();
    // The arguments go to the string's constructor, here text and length, and the index of the new
    // element is returned.
    EXPECT_EQ(0, strings.Emplace("abc", 2));
    EXPECT_EQ(1, strings.Emplace());
    EXPECT_EQ(2, strings.Emplace("c"));
    EXPECT_EQ(storage, strings.GetData());  // within the reserved storage
    EXPECT_EQ(3, strings.Emplace("d"));     // one step beyond: 3 + 4
    EXPECT_EQ(7, strings.GetMaxSize());
    ASSERT_EQ(4, strings.GetSize());
    EXPECT_STREQ("ab", strings[0].c_str());
    EXPECT_STREQ("", strings[1].c_str());
    EXPECT_STREQ("d", strings[3].c_str());

    YArray<int> sized;
    YArray<int> reserved;
    sized.SetSize(40);
    reserved.SetSize(40);
    // Both arrays take the same step from 40: an eighth is 5, which gives a capacity of 45
    // whichever call asked for 41.
    sized.SetSize(41);
    ASSERT_TRUE(reserved.Reserve(41));
    EXPECT_EQ(sized.GetMaxSize(), reserved.GetMaxSize());
    EXPECT_EQ(40, reserved.GetSize());
    EXPECT_TRUE(reserved.Reserve(10));  // already room: nothing changes
    EXPECT_EQ(sized.GetMaxSize(), reserved.GetMaxSize());

    // Refusal is reported by the return value, with the capacity of 45 and the size of 40 left
    // alone.
    EXPECT_FALSE(reserved.Reserve(1073741824 * 1 + 1));  // would pass 32 bits of bytes
    EXPECT_EQ(sized.GetMaxSize(), reserved.GetMaxSize());
    EXPECT_EQ(40, reserved.GetSize());
}

TEST(YArrayTest, CopyIsDeep) {
    YArray<YString> a;
    a.Add("x");
    YArray<YString> b(a);
    // Changing an element of the copy must not show through in the source, so the two arrays
    // cannot share elements.
    b[0] = "changed";
    EXPECT_STREQ("x", a[0].c_str());
    a = b;
    EXPECT_STREQ("changed", a[0].c_str());
}

// ---- YList -------------------------------------------------------------------------------

std::vector<std::uintptr_t> Values(const YList<void*>& list) {
    std::vector<std::uintptr_t> values;
    // GetNext returns the value at p and moves p on, to null after the tail, which is why the loop
    // has no step of its own.
    for (YList<void*>::Position p = list.GetHeadPosition(); p != nullptr;)
        values.push_back(reinterpret_cast<std::uintptr_t>(list.GetNext(p)));
    return values;
}

TEST(YListTest, InsertRemoveAndOrder) {
    YList<void*> list;
    YList<void*>::Position one = list.AddTail(AsPointer(1));
    YList<void*>::Position three = list.AddTail(AsPointer(3));
    // Positions stay usable while other nodes are inserted: {1, 3} becomes {1, 2, 3}, and
    // inserting before the head then gives {0, 1, 2, 3} with a new head.
    list.InsertBefore(three, AsPointer(2));
    list.InsertBefore(one, AsPointer(0));
    EXPECT_EQ((std::vector<std::uintptr_t>{0, 1, 2, 3}), Values(list));
    EXPECT_EQ(4, list.GetCount());

    list.RemoveAt(list.GetHeadPosition());
    // This node is the tail, so after the head has gone too, both ends of the list have been
    // relinked.
    list.RemoveAt(three);
    EXPECT_EQ((std::vector<std::uintptr_t>{1, 2}), Values(list));
    EXPECT_EQ(AsPointer(2), list.GetAt(list.GetTailPosition()));

    // Backwards links stay consistent.
    std::vector<std::uintptr_t> backwards;
    for (YList<void*>::Position p = list.GetTailPosition(); p != nullptr;)
        backwards.push_back(reinterpret_cast<std::uintptr_t>(list.GetPrev(p)));
    EXPECT_EQ((std::vector<std::uintptr_t>{2, 1}), backwards);

    YList<void*> other;
    other.AddTail(AsPointer(9));
    list.AddTail(other);
    // Appending a list to itself must stop at the tail it had at the start; following the growing
    // list would not end. {1, 2, 9} doubles to six values.
    list.AddTail(list);
    EXPECT_EQ((std::vector<std::uintptr_t>{1, 2, 9, 1, 2, 9}), Values(list));
    EXPECT_EQ(1, other.GetCount());
}

TEST(YListTest, NodesComeFromBlocksInAscendingOrderAndAreReused) {
    YList<void*> list;
    std::vector<YList<void*>::Position> nodes;
    for (int i = 0; i < 10; ++i)
        nodes.push_back(list.AddTail(AsPointer(static_cast<std::uintptr_t>(i))));
    // Positions are compared as addresses, which pins the order in which nodes are handed out.
    for (std::size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LT(nodes[i - 1], nodes[i]);

    // A released node is handed out again before a new block is allocated.
    list.RemoveAt(nodes[4]);
    EXPECT_EQ(nodes[4], list.AddTail(AsPointer(40)));

    // Removing every node releases the blocks; the list then works from a fresh block.
    while (list.GetCount() > 0)
        list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(nullptr, list.GetHeadPosition());
    EXPECT_EQ(nullptr, list.GetTailPosition());
    // Adding after the last removal shows that no link or free node from the released blocks is
    // still in use.
    list.AddTail(AsPointer(5));
    EXPECT_EQ((std::vector<std::uintptr_t>{5}), Values(list));
}

// ---- YMap --------------------------------------------------------------------------------

// The sampled FNV-1 hash, computed independently from the description of it.
std::uint32_t ReferenceStringHash(const std::string& key) {
    std::uint32_t h = 2166136261u;
    // The stride keeps the work to ten bytes at most: 9 bytes give stride 1 and are all read, 10
    // bytes give stride 2 and 5 samples, 20 bytes give stride 3 and 7 samples.
    const std::size_t stride = key.size() / 10 + 1;
    for (std::size_t i = 0; i < key.size(); i += stride) {
        // FNV-1 multiplies before the xor; swapping the two steps gives a different hash.
        h *= 16777619u;
        h ^=
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(key[i])));
    }
    return h;
}

TEST(YMapTest, StringHash) {
    EXPECT_EQ(2166136261u, YHashKey(YString("")));
    // FNV-1 of the single byte 'a': basis * prime, then xor.
    EXPECT_EQ((2166136261u * 16777619u) ^ 0x61u, YHashKey(YString("a")));
    // A high byte is widened as a signed value.
    EXPECT_EQ((2166136261u * 16777619u) ^ 0xFFFFFFE9u, YHashKey(YString("\xE9")));
    // The lengths cover several strides: 7 bytes use 1, 10 and 11 bytes use 2, and the 34-byte key
    // uses 4.
    const char* keys[] = {"YObject", "0123456789", "01234567890",
                          "a much longer key of forty chars!!"};
    for (const char* key : keys)
        EXPECT_EQ(ReferenceStringHash(key), YHashKey(YString(key))) << key;
    // A 20-byte key is sampled every third byte: 0, 3, 6, ...
    EXPECT_EQ(YHashKey(YString("abcdefghijklmnopqrst")), YHashKey(YString("aXYdZWgVUjTSmRQpPOsN")));
    // Byte 0 is sampled at every length, so changing it alters the hash.
    EXPECT_NE(YHashKey(YString("abcdefghijklmnopqrst")), YHashKey(YString("Xbcdefghijklmnopqrst")));
}

TEST(YMapTest, PointerHashIsSchrageMixed) {
    // The hash is 16807 * k modulo 2^31 - 1, computed as 16807 * (k % 127773) - 2836 * (k /
    // 127773), with 2^31 - 1 added when that is negative. The key counts as a signed 32-bit
    // number, which makes 0xFFFFFFFF equal to -1.
    const struct {
        std::uintptr_t key;
        std::uint32_t hash;
    } cases[] = {
        {0, 0},
        {1, 16807},
        {127773, 2147480811u},       // 16807 * 0 - 2836 * 1 + (2^31 - 1)
        {0xFFFFFFFFu, 2147466840u},  // k = -1: -16807 + (2^31 - 1)
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, YHashKey(AsPointer(c.key))) << c.key;
}

TEST(YMapTest, LookupInsertAndKeysThatShareASampledHash) {
    YMap<YString, void*> map(17, 10);
    void* value = nullptr;
    EXPECT_FALSE(map.Lookup("absent", value));
    // Twenty-byte keys that differ only in unsampled positions share a bucket.
    const YString a("abcdefghijklmnopqrst");
    const YString b("aXYdZWgVUjTSmRQpPOsN");
    // Without a real collision the lookups below would pass even if the map compared hashes
    // instead of whole keys.
    ASSERT_EQ(YHashKey(a), YHashKey(b));
    map.SetAt(a, AsPointer(1));
    map.SetAt(b, AsPointer(2));
    map[YString("c")];  // inserted with a null value
    EXPECT_EQ(3, map.GetCount());
    ASSERT_TRUE(map.Lookup(a, value));
    EXPECT_EQ(AsPointer(1), value);
    ASSERT_TRUE(map.Lookup(b, value));
    EXPECT_EQ(AsPointer(2), value);
    ASSERT_TRUE(map.Lookup("c", value));
    EXPECT_EQ(nullptr, value);
    // Setting a key that is present replaces its value, so the count stays at 3.
    map.SetAt(a, AsPointer(3));
    EXPECT_EQ(3, map.GetCount());
    EXPECT_TRUE(map.Lookup(a, value));
    EXPECT_EQ(AsPointer(3), value);
    // Keys compare byte-wise: case matters.
    EXPECT_FALSE(map.Lookup("C", value));

    // The entry is unlinked from a chain it shares with the first key, and the count falls from 3
    // to 2.
    EXPECT_TRUE(map.RemoveKey(b));
    EXPECT_FALSE(map.Lookup(b, value));
    EXPECT_EQ(2, map.GetCount());
}

TEST(YMapTest, IterationIsByBucketThenNewestFirst) {
    YMap<YString, void*> map;
    // An empty map starts at null, so an iteration loop ends before its first pass.
    EXPECT_EQ(nullptr, map.StartIteration());

    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i)
        keys.push_back("key" + std::to_string(i));
    // Each value is the key's index plus one, which lets the loop below find the key again and
    // keeps null out of the values.
    for (std::size_t i = 0; i < keys.size(); ++i)
        map.SetAt(keys[i].c_str(), AsPointer(i + 1));

    // The expected order: buckets ascending, within a bucket the latest insertion first.
    std::map<std::uint32_t, std::vector<std::string>> byBucket;
    for (const std::string& key : keys) {
        // The map above was built with its default of 17 buckets; changing that default changes
        // the expected order.
        std::vector<std::string>& bucket = byBucket[ReferenceStringHash(key) % 17];
        bucket.insert(bucket.begin(), key);
    }
    std::vector<std::string> expected;
    for (const auto& bucket : byBucket)
        expected.insert(expected.end(), bucket.second.begin(), bucket.second.end());
    // With a single bucket the ascending order of buckets would go untested.
    ASSERT_GT(byBucket.size(), 1u);

    // The start position is a fixed marker, not the address of an entry; NextEntry turns it into
    // the first entry.
    EXPECT_EQ(reinterpret_cast<void*>(134217727), map.StartIteration());
    std::vector<std::string> visited;
    for (YMap<YString, void*>::Position p = map.StartIteration(); p != nullptr;) {
        YString key;
        void* value = nullptr;
        // Fills in the key and value and moves p on, to null after the last entry.
        map.NextEntry(p, key, value);
        visited.push_back(key.c_str());
        const std::size_t index =
            static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(value)) - 1;
        EXPECT_EQ(keys[index], key.c_str());
    }
    EXPECT_EQ(expected, visited);
}

TEST(YMapTest, InitBucketsAndRemoveAll) {
    YMap<void*, void*> map(4);
    map.InitBuckets(101);
    EXPECT_EQ(101u, map.GetBucketCount());
    // Multiples of 16 resemble aligned addresses, whose low four bits are zero.
    for (std::uintptr_t k = 1; k <= 50; ++k)
        map[AsPointer(k * 16)] = AsPointer(k);
    EXPECT_EQ(50, map.GetCount());
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(AsPointer(16 * 7), value));
    EXPECT_EQ(AsPointer(7), value);
    // Reading an absent key through the index operator inserts it, so the map now holds 51
    // entries.
    EXPECT_EQ(nullptr, map[AsPointer(3)]);  // inserted with value 0

    // Re-bucketing a filled map keeps every association.
    map.InitBuckets(7);
    EXPECT_EQ(7u, map.GetBucketCount());
    // With 51 entries in 7 buckets at least one chain holds 8 or more, so these lookups have to
    // walk chains.
    for (std::uintptr_t k = 1; k <= 50; ++k) {
        ASSERT_TRUE(map.Lookup(AsPointer(k * 16), value));
        EXPECT_EQ(AsPointer(k), value);
    }
    map.InitBuckets(0);  // refused: the count stays
    EXPECT_EQ(7u, map.GetBucketCount());
    EXPECT_TRUE(map.Lookup(AsPointer(16), value));

    map.RemoveAll();
    EXPECT_EQ(0, map.GetCount());
    EXPECT_FALSE(map.Lookup(AsPointer(16), value));
    // The map must accept entries again after being emptied, counting from 1.
    map[AsPointer(16)] = AsPointer(1);
    EXPECT_EQ(1, map.GetCount());

    YMap<YString, void*> strings;
    strings.SetAt(std::string(300, 'k').c_str(), nullptr);
    strings.RemoveAll();  // frees the keys (checked by the sanitizer run)
    EXPECT_EQ(nullptr, strings.StartIteration());
}

}  // namespace
