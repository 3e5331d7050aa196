// The reasons of failing facade calls and quiet diagnostics, through the loaded table of the
// driver beside this executable.

#include <gtest/gtest.h>

#include <cpl_error.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "facade/CCCoordinateTransformation.h"
#include "facade/CCDiagnostics.h"
#include "facade/CCSpatialReference.h"
#include "facade/YRDccGlobal.h"

namespace {

// The tests rely on this code being absent from the EPSG database, so importing it fails with "crs
// not found".
constexpr int kUnknownCode = 999999;

// What reaches standard error (file descriptor 2) while it lives.
class StderrCapture {
public:
    // The duplicate of descriptor 2 is taken before dup2 replaces it, since it is the only way
    // back to the real standard error. Flushing first sends text already buffered to the old
    // target instead of into the capture.
    StderrCapture() : m_pFile(std::tmpfile()), m_nSaved(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(m_pFile), 2);
    }
    ~StderrCapture() {
        Restore();
        std::fclose(m_pFile);
    }
    // Ends the capture, so anything written to standard error afterwards is not in the text. The
    // rewind is needed because descriptor 2 shared its file position with m_pFile, which therefore
    // stands at the end of what was written.
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(m_pFile);
        for (int c = std::fgetc(m_pFile); c != EOF; c = std::fgetc(m_pFile)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    // Runs at most once in effect: m_nSaved becomes -1, so the destructor after Text() does not
    // restore again or close a descriptor number that may since have been reused.
    void Restore() {
        if (m_nSaved >= 0) {
            std::fflush(stderr);
            dup2(m_nSaved, 2);
            close(m_nSaved);
            m_nSaved = -1;
        }
    }
    std::FILE* m_pFile;
    int m_nSaved;
};

// A program's own process-wide GDAL handler, counting what reaches it.
int g_nProgramMessages = 0;
void CountingHandler(CPLErr, CPLErrorNum, const char*) { ++g_nProgramMessages; }

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GetYRDccGlobal(), nullptr);
        ASSERT_TRUE(GetYRDccGlobal()->m_bInitialized);
        g_nProgramMessages = 0;
    }
    // Switches quiet off again so that the next test starts with messages on; the standard error
    // test needs that for its first half.
    void TearDown() override { CC::SetQuietDiagnostics(false); }
};

TEST_F(Diagnostics, AFailingCallLeavesGdalsReasonAndASucceedingOneClearsIt) {
    CC::SetQuietDiagnostics(true);
    CC::YSpatialReference sr;
    // Created before the failing import, so that only its destruction falls between the failure
    // and the second look at the reason.
    auto* destroyedLater = new CC::YSpatialReference();
    EXPECT_EQ(sr.importFromEPSG(kUnknownCode), 6);
    // Copied into a string, because later facade calls change the text.
    const std::string reason = CC::GetLastErrorText();
    EXPECT_NE(reason.find("crs not found"), std::string::npos) << reason;
    // Neither the importer's own bookkeeping calls after the import nor destroying an object
    // replace the reason.
    delete destroyedLater;
    EXPECT_EQ(CC::GetLastErrorText(), reason);
    EXPECT_EQ(sr.GetCoordType(), 0);
    EXPECT_STREQ(CC::GetLastErrorText(), "");

    EXPECT_EQ(sr.importFromEPSG(kUnknownCode), 6);
    EXPECT_EQ(sr.importFromEPSG(4326), 0);
    EXPECT_STREQ(CC::GetLastErrorText(), "");

    // Each thread has its own.
    EXPECT_NE(sr.importFromProj4("+proj=nonsense"), 0);
    // The initial value proves that the thread ran: only its assignment can turn "unset" into an
    // empty string.
    std::string otherThread = "unset";
    std::thread([&otherThread] { otherThread = CC::GetLastErrorText(); }).join();
    EXPECT_EQ(otherThread, "");
    EXPECT_STRNE(CC::GetLastErrorText(), "");
}

TEST_F(Diagnostics, QuietKeepsTheMessagesOffStandardErrorOnly) {
    CPLErrorHandler previous = CPLSetErrorHandler(CPLDefaultErrorHandler);
    CC::YSpatialReference sr;
    {
        StderrCapture capture;
        sr.importFromEPSG(kUnknownCode);
        EXPECT_NE(capture.Text().find("crs not found"), std::string::npos);
    }
    CC::SetQuietDiagnostics(true);
    {
        StderrCapture capture;
        sr.importFromEPSG(kUnknownCode);
        EXPECT_EQ(capture.Text(), "");
    }
    EXPECT_NE(std::string(CC::GetLastErrorText()).find("crs not found"), std::string::npos);
    CPLSetErrorHandler(previous);
}

TEST_F(Diagnostics, QuietLeavesTheProgramsOwnHandlerToItsOwnMessages) {
    CPLErrorHandler previous = CPLSetErrorHandler(CountingHandler);
    CC::YSpatialReference sr;
    sr.importFromEPSG(kUnknownCode);
    EXPECT_GT(g_nProgramMessages, 0);

    CC::SetQuietDiagnostics(true);
    // Drops the messages counted while quiet was off, so the zero expected below covers just the
    // two quiet imports, one failing and one succeeding.
    g_nProgramMessages = 0;
    sr.importFromEPSG(kUnknownCode);
    CC::YSpatialReference target;
    target.importFromEPSG(32633);
    EXPECT_EQ(g_nProgramMessages, 0);
    // The program's own GDAL use still reaches its handler, and so does the next call's.
    CPLError(CE_Failure, CPLE_AppDefined, "the program's own message");
    EXPECT_EQ(g_nProgramMessages, 1);
    CPLSetErrorHandler(previous);
}

TEST_F(Diagnostics, ATransformationThatCannotBeMadeSaysWhy) {
    CC::SetQuietDiagnostics(true);
    CC::YSpatialReference empty;
    CC::YSpatialReference wgs84;
    ASSERT_EQ(wgs84.importFromEPSG(4326), 0);
    CC::YCoordinateTransformation transformation(empty, wgs84);
    EXPECT_EQ(transformation.GetDriverObject(), nullptr);
    double x = 15.0, y = 52.0;
    EXPECT_EQ(transformation.Transform(1, &x, &y), -1);
    EXPECT_STRNE(CC::GetLastErrorText(), "");
}

}  // namespace
