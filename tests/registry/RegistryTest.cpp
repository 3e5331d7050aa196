// The module registry, the module folders, the install-folder rules and the SDK global
// object's life cycle, in this process (the executable sits in bin/ beside the real
// YGlobal.so, with no log driver).

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"
#include "runtime/YRuntimeClass.h"
#include "tests/registry/RegistryTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Exercises the registry and the global object inside the test process, where state left by one
// test would reach the next. The fixture therefore resets both before and after each test. The
// registry library holds one pointer per slot, and the global object is registered in the YRD
// slot, so most tests change one side and look at the other. The install-folder cases set the
// environment first and create the global object afterwards, then compare the folders stored in
// it.
std::string BinFolder() { return fs::canonical(YRD_TEST_BIN_DIR).string() + "/"; }

std::string BuildFolder() { return fs::canonical(YRD_TEST_BIN_DIR).parent_path().string() + "/"; }

// Leaves the registry and the global object as a fresh process has them.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    static void ResetProcessState() {
        // The object goes first because it is found through its registry slot. Unloading the
        // library first would lose that pointer and leave the object behind.
        DestroyYRDGlobal();
        UnloadGlobalRegistry();
    }

    // As a fixture member it exists before SetUp runs and lasts until after TearDown.
    ScopedInstallEnvironment m_Environment;
};

TEST_F(RegistryTest, ModuleFoldersAreTheExecutablesFolderAndItsParent) {
    EXPECT_EQ(std::string(GetModuleFolder().c_str()), BinFolder());
    EXPECT_EQ(std::string(GetModuleParentFolder().c_str()), BuildFolder());
}

TEST_F(RegistryTest, LoadsOnceAndReloadsOnUseAfterUnload) {
    EXPECT_FALSE(IsGlobalRegistryLoaded());
    ASSERT_TRUE(LoadGlobalRegistry());
    EXPECT_TRUE(IsGlobalRegistryLoaded());
    EXPECT_TRUE(LoadGlobalRegistry());

    // Two loads are undone by this single unload, so repeated loads are not counted.
    EXPECT_TRUE(UnloadGlobalRegistry());
    EXPECT_FALSE(IsGlobalRegistryLoaded());
    EXPECT_TRUE(UnloadGlobalRegistry());  // unloading twice is harmless

    int marker = 0;
    EXPECT_TRUE(SetGlobalSlot(YRegistrySlot::MT, &marker));  // loads the registry again
    EXPECT_TRUE(IsGlobalRegistryLoaded());
    EXPECT_EQ(GetGlobalSlot(YRegistrySlot::MT), &marker);
    // marker is a local variable, so its address must not stay in the slot after the test.
    SetGlobalSlot(YRegistrySlot::MT, nullptr);
}

// Every slot's setter and getter reach the same storage, and another module that opens the
// library on its own sees what this one stored, under the exported names.
TEST_F(RegistryTest, EachSlotIsSharedUnderItsExportedNames) {
    ASSERT_TRUE(LoadGlobalRegistry());
    // Opening the same path again gives the library already loaded, with one more reference. The
    // test can thus reach the storage without going through the registry functions.
    void* library = dlopen((BinFolder() + kRegistryLibraryName).c_str(), RTLD_NOW);
    ASSERT_NE(library, nullptr);

    // Every slot gets an address of its own, and all are stored before any is read. If slots 0 and
    // 1 shared storage, the getter of slot 0 would return the marker of slot 1.
    int markers[kRegistrySlotCount] = {};
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        ASSERT_TRUE(SetGlobalSlot(static_cast<YRegistrySlot>(i), &markers[i]));
    }
    for (int i = 0; i < kRegistrySlotCount; ++i) {
        const auto slot = static_cast<YRegistrySlot>(i);
        SCOPED_TRACE(GetGlobalSlotGetterName(slot));
        using Getter = void* (*)();
        using Setter = void (*)(void*);
        auto getter = reinterpret_cast<Getter>(dlsym(library, GetGlobalSlotGetterName(slot)));
        auto setter = reinterpret_cast<Setter>(dlsym(library, GetGlobalSlotSetterName(slot)));
        ASSERT_NE(getter, nullptr);
        ASSERT_NE(setter, nullptr);
        EXPECT_EQ(getter(), &markers[i]);
        // Checks the opposite direction: a value set through the exported name must be seen by
        // GetGlobalSlot. It also removes the pointer to the local array.
        setter(nullptr);
        EXPECT_EQ(GetGlobalSlot(slot), nullptr);
    }
    // The loop takes its names from the functions under test, so two of them are spelled out here.
    EXPECT_STREQ(GetGlobalSlotGetterName(YRegistrySlot::YRD), "GetGlobalYRD");
    EXPECT_STREQ(GetGlobalSlotSetterName(YRegistrySlot::CC), "SetGlobalCC");
    // Without this the extra reference would keep the library, and the values in its slots, in
    // memory after the registry is unloaded.
    dlclose(library);
}

// ---------------------------------------------------------------------------------------------
// Install folder

// How a test folder is offered: as the variable's value, with or without a trailing '/'.
enum class Offer { Unset, Empty, FolderA, FolderB, FolderBWithSlash };
// FolderBDoubleSlash arises because a slash is added even when the value already ends in one:
// "/tmp/b/" becomes "/tmp/b//".
enum class Expect { ParentOfExecutableFolder, FolderA, FolderB, FolderBDoubleSlash };

struct InstallCase {
    const char* name;
    Offer korvaltyrd;  // KORVALTYRD_1_1
    Offer yrdHome;     // YRD_HOME
    bool aHasConfig;   // A/Config/YRDConfiguration.xml exists
    bool bHasConfig;
    Expect expected;
};

void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }

// The rows together state the rule. YRD_HOME decides alone once it is set, even to an empty value,
// and KORVALTYRD_1_1 counts only while YRD_HOME is unset. The chosen folder must hold the
// configuration file. If it does not, the parent of the executable's folder is used, and the other
// variable is not tried.
const InstallCase kInstallCases[] = {
    {"NeitherVariable", Offer::Unset, Offer::Unset, true, true, Expect::ParentOfExecutableFolder},
    {"OnlyKorvaltyrd", Offer::FolderA, Offer::Unset, true, false, Expect::FolderA},
    {"OnlyYrdHome", Offer::Unset, Offer::FolderB, false, true, Expect::FolderB},
    {"YrdHomeWinsWhenBothValid", Offer::FolderA, Offer::FolderB, true, true, Expect::FolderB},
    {"YrdHomeWinsOverInvalidKorvaltyrd", Offer::FolderA, Offer::FolderB, false, true,
     Expect::FolderB},
    {"InvalidYrdHomeFallsBackEvenWithValidKorvaltyrd", Offer::FolderA, Offer::FolderB, true, false,
     Expect::ParentOfExecutableFolder},
    {"InvalidKorvaltyrdFallsBack", Offer::FolderA, Offer::Unset, false, false,
     Expect::ParentOfExecutableFolder},
    {"EmptyYrdHomeStillWins", Offer::FolderA, Offer::Empty, true, false,
     Expect::ParentOfExecutableFolder},
    {"TrailingSeparatorIsDoubled", Offer::Unset, Offer::FolderBWithSlash, false, true,
     Expect::FolderBDoubleSlash},
};

// RegistryTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class InstallFolderTest : public RegistryTest, public ::testing::WithParamInterface<InstallCase> {
protected:
    // nullopt means the variable is not set at all, while an empty string means it is set to
    // nothing. The row EmptyYrdHomeStillWins depends on that difference.
    std::optional<std::string> Value(Offer offer) const {
        switch (offer) {
        case Offer::Unset:
            return std::nullopt;
        case Offer::Empty:
            return std::string();
        case Offer::FolderA:
            return m_A.Path();
        case Offer::FolderB:
            return m_B.Path();
        case Offer::FolderBWithSlash:
            return m_B.Path() + "/";
        }
        return std::nullopt;
    }

    // Each result ends with a slash, so the test can append "Resource", "Temp" or "Config"
    // directly.
    std::string Expected(Expect expected) const {
        switch (expected) {
        case Expect::ParentOfExecutableFolder:
            return BuildFolder();
        case Expect::FolderA:
            return m_A.Path() + "/";
        case Expect::FolderB:
            return m_B.Path() + "/";
        case Expect::FolderBDoubleSlash:
            return m_B.Path() + "//";
        }
        return {};
    }

    void ApplyCase(const InstallCase& c) {
        if (c.aHasConfig)
            m_A.AddConfiguration();
        if (c.bHasConfig)
            m_B.AddConfiguration();
        m_Environment.Set(Value(c.korvaltyrd), Value(c.yrdHome));
    }

    TempFolder m_A;
    TempFolder m_B;
};

TEST_P(InstallFolderTest, FoldersFollowTheEnvironment) {
    const InstallCase& c = GetParam();
    // Must come before the first use of the global object, whose folders are checked against this
    // environment. SetUp has removed any earlier object.
    ApplyCase(c);
    const std::string install = Expected(c.expected);
    EXPECT_EQ(std::string(FindInstallFolder().c_str()), install);

    YRDGlobal* global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(std::string(global->m_ResourceFolder.c_str()), install + "Resource");
    EXPECT_EQ(std::string(global->m_TempFolder.c_str()), install + "Temp");
    EXPECT_EQ(std::string(global->m_ConfigFolder.c_str()), install + "Config");
    // The module folder stays beside the executable in every row, whatever the variables say.
    EXPECT_EQ(std::string(global->m_ModuleFolder.c_str()), BinFolder());
}

INSTANTIATE_TEST_SUITE_P(Environment, InstallFolderTest, ::testing::ValuesIn(kInstallCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Global object life cycle

TEST_F(RegistryTest, GlobalObjectIsCreatedOnceRegisteredAndStartsEmpty) {
    YRDGlobal* global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(GetYRDGlobal(), global);
    EXPECT_EQ(GetGlobalSlot(YRegistrySlot::YRD), global);

    EXPECT_EQ(global->m_ClassMap.GetCount(), 0);
    for (void* reserved : global->m_Reserved)
        EXPECT_EQ(reserved, nullptr);
    for (auto callback : global->m_ModuleTeardown)
        EXPECT_EQ(callback, nullptr);
    EXPECT_EQ(global->m_pfnLog, nullptr);  // bin/ holds no log driver
    EXPECT_EQ(global->m_pfnLogDestory, nullptr);
    EXPECT_EQ(global->m_hLogDriver, nullptr);
}

TEST_F(RegistryTest, DestroyClearsTheSlotAndUnloadsTheRegistry) {
    ASSERT_NE(GetYRDGlobal(), nullptr);
    DestroyYRDGlobal();
    // Asked before the slot is read, since a slot call may load the registry again, as
    // SetGlobalSlot does in an earlier test.
    EXPECT_FALSE(IsGlobalRegistryLoaded());
    EXPECT_EQ(GetGlobalSlot(YRegistrySlot::YRD), nullptr);

    DestroyYRDGlobal();                  // nothing registered: nothing happens
    EXPECT_NE(GetYRDGlobal(), nullptr);  // the next use builds a new one
}

// Teardown callbacks record their 1-based position when called.
std::vector<int> g_TeardownCalls;
// A teardown callback is a plain function pointer without arguments, so the position is a template
// parameter and each position has its own function.
template <int Position>
void RecordTeardown() {
    g_TeardownCalls.push_back(Position);
}

void RegisterAllTeardowns(YRDGlobal& global) {
    // Ten callbacks are listed. A smaller kTeardownCount would not compile, and a larger one would
    // leave the extra positions null.
    YRDGlobal::TeardownProc callbacks[YRDGlobal::kTeardownCount] = {
        RecordTeardown<1>, RecordTeardown<2>, RecordTeardown<3>, RecordTeardown<4>,
        RecordTeardown<5>, RecordTeardown<6>, RecordTeardown<7>, RecordTeardown<8>,
        RecordTeardown<9>, RecordTeardown<10>};
    for (int i = 0; i < YRDGlobal::kTeardownCount; ++i)
        global.m_ModuleTeardown[i] = callbacks[i];
}

TEST_F(RegistryTest, TeardownCallbacksRunInTheSdkOrder) {
    // The vector is global and keeps its contents between tests, so each test that uses it clears
    // it first.
    g_TeardownCalls.clear();
    YRDGlobal* global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    RegisterAllTeardowns(*global);
    DestroyYRDGlobal();
    // Positions count from 1, so the leading 4 is m_ModuleTeardown[3] and the final 1 is
    // m_ModuleTeardown[0].
    EXPECT_EQ(g_TeardownCalls, (std::vector<int>{4, 3, 8, 10, 5, 6, 9, 7, 2, 1}));
}

TEST_F(RegistryTest, TeardownSkipsEmptyPositionsAndSeesChangesMadeByEarlierCallbacks) {
    g_TeardownCalls.clear();
    YRDGlobal* global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    global->m_ModuleTeardown[0] = RecordTeardown<1>;
    global->m_ModuleTeardown[YRDGlobal::kTeardownCC] = RecordTeardown<2>;
    // A lambda without captures converts to the plain function pointer needed here. It finds the
    // object through the registry, so the slot must still be filled while callbacks run.
    global->m_ModuleTeardown[2] = [] {
        g_TeardownCalls.push_back(3);
        auto* g = static_cast<YRDGlobal*>(GetGlobalSlot(YRegistrySlot::YRD));
        // Position 3 runs before position 2, so clearing it here must prevent that call. This
        // holds only if teardown reads each position when its turn comes, not from a copy made at
        // the start.
        g->m_ModuleTeardown[YRDGlobal::kTeardownCC] = nullptr;  // position 2 runs later
    };
    DestroyYRDGlobal();
    EXPECT_EQ(g_TeardownCalls, (std::vector<int>{3, 1}));
}

TEST_F(RegistryTest, CreatingAgainTearsDownTheRegisteredObjectFirst) {
    g_TeardownCalls.clear();
    YRDGlobal* first = GetYRDGlobal();
    ASSERT_NE(first, nullptr);
    first->m_ModuleTeardown[YRDGlobal::kTeardownCC] = RecordTeardown<2>;

    CreateYRDGlobal();
    EXPECT_EQ(g_TeardownCalls, std::vector<int>{2});
    YRDGlobal* second = GetYRDGlobal();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetGlobalSlot(YRegistrySlot::YRD), second);
    // The new object may be given the address of the old one, so comparing the pointers would
    // prove nothing. The cleared callback shows that this is a new object.
    EXPECT_EQ(second->m_ModuleTeardown[YRDGlobal::kTeardownCC], nullptr);
}

// The class table owns its records: teardown frees them (the sanitizer run reports a leak
// otherwise) and a new global object starts with an empty table.
TEST_F(RegistryTest, TeardownFreesTheClassRecords) {
    // Asking for the record enters it in the class table, which is why the count below is already
    // 1. Teardown frees the record, so this pointer must not be used after DestroyYRDGlobal.
    YRuntimeClass* record = GetYObjectRuntimeClass();
    ASSERT_NE(record, nullptr);
    YRDGlobal* global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->m_ClassMap.GetCount(), 1);

    DestroyYRDGlobal();
    global = GetYRDGlobal();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->m_ClassMap.GetCount(), 0);
}

}  // namespace
