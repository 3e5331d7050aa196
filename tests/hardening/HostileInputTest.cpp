// Hostile names and definitions through every function that writes a file: commas, quotes,
// tabs, line breaks, bytes above 0x7F and a megabyte of text. Each writer must keep its file's
// structure: every record reads back as the documented form of what was written, and the
// records around it stay intact.

#include <gtest/gtest.h>

#include <cpl_error.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "HardeningSupport.h"
#include "driver/Ycc.h"
#include "driver/catalogue/YCSFileManager.h"
#include "driver/catalogue/YCoordFile.h"
#include "driver/catalogue/YCoordFolder.h"
#include "runtime/YArray.h"

namespace {

using CCPlugIns::YCoordFile;
using CCPlugIns::YCoordFolder;
using CCPlugIns::YCoordNode;
using CCPlugIns::YCSFileManager;
using CCPlugIns::Ycc;

constexpr int kAbsent = -999999;
constexpr int kTransverseMercator = 9807;
constexpr std::size_t kMegabyte = 1 << 20;

struct Hostile {
    const char* label;
    std::string text;
};

std::string Repeat(const std::string& piece, std::size_t length) {
    std::string text;
    while (text.size() < length)
        text += piece;
    return text;
}

const std::vector<Hostile>& HostileTexts() {
    static const std::vector<Hostile> texts = {
        {"comma", "North, South"},
        {"quotes", "say \"hi\" \"\""},
        {"lone quote", "open \" quote"},
        {"tab", "left\tright"},
        {"line feed", "first\nsecond"},
        {"carriage return", "third\rfourth"},
        {"CR LF", "fifth\r\nsixth"},
        {"section lookalike", "x\n[END]\n-1"},
        {"high bytes", "Bogot\xC3\xA1 \xE9\xFF\x80"},
        {"a megabyte", std::string(kMegabyte, 'm')},
        {"a megabyte of everything", Repeat("a,\"b\"\t\r\n\xE9 ", kMegabyte)},
    };
    return texts;
}

// The text with each CR and each LF replaced by one space.
std::string EachBreakAsSpace(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// The text with each line break (CR LF, CR or LF) replaced by one space.
std::string LineBreaksAsSpaces(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    return out;
}

// What a catalogue name reads back as: flattened, then cut at the first comma or tab.
std::string CatalogueName(const std::string& text) {
    const std::string flat = LineBreaksAsSpaces(text);
    return flat.substr(0, flat.find_first_of(",\t"));
}

class HostileInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CPLSetErrorHandler(CPLQuietErrorHandler); }
    hardening::ResourceFolder m_Resource;
};

TEST_F(HostileInputTest, UserSystemNamesReadBackWhole) {
    const std::vector<Hostile>& texts = HostileTexts();
    for (const Hostile& hostile : texts) {
        const int code = Ycc::SavePCSRecord(hostile.text.c_str(), 9001, 4326, kTransverseMercator,
                                            0, 15, 0.9996, 500000, 0, kAbsent, kAbsent);
        ASSERT_GT(code, 0) << hostile.label;
        YArray<YString> record;
        Ycc::GetRecordCSV("pcs.csv", "COORD_REF_SYS_CODE", std::to_string(code).c_str(), record);
        ASSERT_GE(record.GetSize(), 2) << hostile.label;
        EXPECT_TRUE(record[1].c_str() == EachBreakAsSpace(hostile.text)) << hostile.label;
        EXPECT_STREQ(record[2].c_str(), "9001") << hostile.label << ": fields after the name";
    }
    // Every record is still its own row, in order, with the codes handed out one by one.
    YArray<YString> codes;
    Ycc::GetColomnCSV("pcs.csv", "COORD_REF_SYS_CODE", codes);
    ASSERT_EQ(codes.GetSize(), 2 + static_cast<int>(texts.size()));
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        EXPECT_EQ(std::stoi(codes[2 + i].c_str()), 60000 + i);
}

TEST_F(HostileInputTest, Proj4DefinitionsAreFoundAgain) {
    YCSFileManager manager;
    const std::vector<Hostile>& texts = HostileTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        manager.SaveProj4(static_cast<int>(100 + i), ("+proj=x " + texts[i].text).c_str());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        int code = 0;
        EXPECT_TRUE(manager.IsExist(("+proj=x " + texts[i].text).c_str(), code)) << texts[i].label;
        EXPECT_EQ(code, static_cast<int>(100 + i)) << texts[i].label;
    }
}

TEST_F(HostileInputTest, CatalogueEntriesKeepTheTreeShape) {
    YCSFileManager manager;
    ASSERT_FALSE(manager.LoadCSini()) << "no catalogue yet: three empty roots";
    const std::vector<Hostile>& texts = HostileTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        manager.AddFile(manager.m_pGeographic, static_cast<int>(4000 + i), texts[i].text.c_str());
        manager.AddFile(manager.m_pProjected, ("PROJCS[\"" + texts[i].text + "\"]").c_str(),
                        ("Grid " + std::to_string(i)).c_str());
    }
    manager.SaveCSini();

    YCSFileManager loaded;
    ASSERT_TRUE(loaded.LoadCSini());
    ASSERT_EQ(loaded.m_pGeographic->m_Children.GetCount(), static_cast<int>(texts.size()));
    ASSERT_EQ(loaded.m_pProjected->m_Children.GetCount(), static_cast<int>(texts.size()));
    EXPECT_EQ(loaded.m_pFavorite->m_Children.GetCount(), 0);

    // Entries come back in the saved order; compare each with its source by its code.
    for (auto pos = loaded.m_pGeographic->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* entry = static_cast<YCoordFile*>(
            static_cast<YCoordNode*>(loaded.m_pGeographic->m_Children.GetNext(pos)));
        const std::size_t i = static_cast<std::size_t>(entry->m_nCode - 4000);
        ASSERT_LT(i, texts.size());
        EXPECT_TRUE(entry->m_Name.c_str() == CatalogueName(texts[i].text)) << texts[i].label;
    }
    for (auto pos = loaded.m_pProjected->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* entry = static_cast<YCoordFile*>(
            static_cast<YCoordNode*>(loaded.m_pProjected->m_Children.GetNext(pos)));
        EXPECT_EQ(entry->m_nCode, YCoordFile::kCodeOwnDefinition);
        const std::size_t i = std::stoul(std::string(entry->m_Name.c_str()).substr(5));
        ASSERT_LT(i, texts.size());
        EXPECT_TRUE(entry->m_Definition.c_str() ==
                    LineBreaksAsSpaces("PROJCS[\"" + texts[i].text + "\"]"))
            << texts[i].label;
    }
}

// A folder's entries stay in it whatever its name. Names holding ']' or ':' are left out: the
// section header and the path cannot carry them. A name too long for the folder limits is
// refused by the save, which leaves the file as it was.
TEST_F(HostileInputTest, FolderNamesKeepTheirEntries) {
    for (const Hostile& hostile : HostileTexts()) {
        if (hostile.text.find_first_of("]:") != std::string::npos)
            continue;
        SCOPED_TRACE(hostile.label);
        hardening::ResourceFolder resource;
        YCSFileManager manager;
        manager.LoadCSini();
        auto* folder = new YCoordFolder();
        folder->m_Name = hostile.text.c_str();
        folder->m_Caption = folder->m_Name;
        folder->m_pParent = manager.m_pGeographic;
        manager.m_pGeographic->m_Children.AddTail(folder);
        manager.AddFile(folder, 4326, "WGS 84");
        const bool tooLong = CatalogueName(hostile.text).size() + 4 >
                             static_cast<std::size_t>(YCSFileManager::kMaxFolderPathLength);
        ASSERT_EQ(manager.SaveCatalogue(), tooLong ? YCSFileManager::SaveResult::kBeyondLimits
                                                   : YCSFileManager::SaveResult::kSaved);
        if (tooLong) {
            EXPECT_FALSE(manager.LoadCSini()) << "nothing written";
            continue;
        }

        YCSFileManager loaded;
        ASSERT_TRUE(loaded.LoadCSini());
        ASSERT_EQ(loaded.m_pGeographic->m_Children.GetCount(), 1);
        auto* child = static_cast<YCoordNode*>(loaded.m_pGeographic->m_Children.GetAt(
            loaded.m_pGeographic->m_Children.GetHeadPosition()));
        ASSERT_TRUE(child->IsFolder());
        EXPECT_TRUE(child->m_Name.c_str() == CatalogueName(hostile.text));
        EXPECT_EQ(static_cast<YCoordFolder*>(child)->m_Children.GetCount(), 1);
    }
}

// A FIFO, a device or a folder where the catalogue, proj4.dat or pcs.csv should be: every
// reader and writer returns at once (an alarm ends the test should one wait), nothing is
// written into it, and the save leaves it in place.
TEST_F(HostileInputTest, FifosDevicesAndFoldersInPlaceOfTheFilesNeitherHangNorTakeWrites) {
    enum class Kind { kFifo, kDevice, kFolder };
    for (const Kind kind : {Kind::kFifo, Kind::kDevice, Kind::kFolder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        hardening::ResourceFolder resource;
        for (const char* name : {"CoordSystems.ini", "proj4.dat", "pcs.csv"}) {
            const std::string path = resource.File(name);
            std::remove(path.c_str());
            const int made = kind == Kind::kFifo     ? mkfifo(path.c_str(), 0644)
                             : kind == Kind::kDevice ? symlink("/dev/null", path.c_str())
                                                     : mkdir(path.c_str(), 0755);
            ASSERT_EQ(made, 0) << name;
        }
        hardening::ForgetCsvTables();
        alarm(20);
        YCSFileManager manager;
        EXPECT_FALSE(manager.LoadCSini());
        EXPECT_EQ(manager.LoadedFileKind(), YCSFileManager::LoadedFile::kUnreadable);
        manager.AddFile(manager.m_pGeographic, 4326, "WGS 84");
        EXPECT_EQ(manager.SaveCatalogue(), YCSFileManager::SaveResult::kNotCatalogue);
        int code = 0;
        manager.SaveProj4(7, "+proj=longlat");
        EXPECT_FALSE(manager.IsExist("+proj=longlat", code));
        EXPECT_EQ(Ycc::SavePCSRecord("Lost", 9001, 4326, kTransverseMercator, 0, 15, 0.9996, 500000,
                                     0, kAbsent, kAbsent),
                  0);
        YArray<YString> codes;
        Ycc::GetColomnCSV("pcs.csv", "COORD_REF_SYS_CODE", codes);
        EXPECT_EQ(codes.GetSize(), 0);
        // The look-ups through GDAL's CSV functions refuse it before GDAL opens it.
        int unit = 0;
        EXPECT_EQ(Ycc::KVTGetPCSInfo(32633, &unit, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_NE(std::string(CPLGetLastErrorMsg()).find("pcs.csv is not a regular file"),
                  std::string::npos)
            << CPLGetLastErrorMsg();
        alarm(0);
        struct stat st;
        ASSERT_EQ(stat(resource.File("CoordSystems.ini").c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
}

// Found by the catalogue fuzz target: entries whose codes are 0 or -1 were written as lines
// that read back as a sub-folder and as a section end, losing them and the entries after them.
TEST_F(HostileInputTest, EntryCodesThatLookLikeMarkersStayEntries) {
    YCSFileManager manager;
    manager.LoadCSini();
    const int codes[] = {4326, 0, -1, 4258};
    for (int code : codes) {
        auto* entry = new YCoordFile();
        entry->m_nCode = code;
        entry->m_Name = ("code " + std::to_string(code)).c_str();
        entry->m_pParent = manager.m_pGeographic;
        manager.m_pGeographic->m_Children.AddTail(entry);
    }
    manager.SaveCSini();

    YCSFileManager loaded;
    ASSERT_TRUE(loaded.LoadCSini());
    std::vector<int> found;
    for (auto pos = loaded.m_pGeographic->m_Children.GetHeadPosition(); pos != nullptr;) {
        auto* node = static_cast<YCoordNode*>(loaded.m_pGeographic->m_Children.GetNext(pos));
        ASSERT_FALSE(node->IsFolder()) << node->m_Name.c_str();
        found.push_back(static_cast<YCoordFile*>(node)->m_nCode);
    }
    EXPECT_EQ(found, std::vector<int>(std::begin(codes), std::end(codes)));
}

}  // namespace
