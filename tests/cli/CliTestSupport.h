#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

// Running the built yrdcc as a subprocess, the way a person or a script does.
namespace clitest {

using testsupport::ReadFile;
using testsupport::WriteFile;

struct ToolResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

struct ToolRun {
    std::vector<std::string> args;
    std::string input;                                     // standard input
    std::vector<std::pair<std::string, std::string>> env;  // variables to set
    std::string executable;                                // default: yrdcc beside the test
    std::string inputFile;  // when set, standard input is this file instead of `input`
};

ToolResult RunTool(const ToolRun& run);
// yrdcc with these arguments and standard input.
ToolResult Yrdcc(const std::vector<std::string>& args, const std::string& input = "");

// The status RunWithTerminalStderr reports when the machine offers no pseudo-terminal.
constexpr int kNoTerminal = -2;

// Runs yrdcc with standard input from `inputFile` and standard error on a pseudo-terminal;
// returns what the terminal showed.
std::string RunWithTerminalStderr(const std::vector<std::string>& args,
                                  const std::string& inputFile, int& status);

// yrdcc running with pipes on its standard input and output, for a conversation line by line.
class ToolProcess {
public:
    explicit ToolProcess(const std::vector<std::string>& args);
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    void Write(const std::string& text);
    // The next line of standard output without its line end; false when none came within
    // `seconds` or the output ended.
    bool ReadLine(std::string& line, double seconds);
    // Closes standard input and returns the exit status.
    int Finish();

private:
    int m_nPid = -1;
    int m_nIn = -1;
    int m_nOut = -1;
    std::string m_Pending;
};

// The folder of the test executable (bin/), with its trailing '/'.
std::string BinFolder();
// The tests' fixtures: tests/data/cli/.
std::string DataFolder();

std::vector<std::string> Lines(const std::string& text);
bool Exists(const std::string& path);
void CopyFile(const std::string& from, const std::string& to);

// A temporary folder, removed with everything in it.
class ScratchFolder : public testsupport::TempFolder {
public:
    ScratchFolder() : testsupport::TempFolder("yrdcc-test") {}
};

// An SDK install folder of its own (Config/YRDConfiguration.xml and a copy of the built
// Resource/), selected with YRD_HOME, so that tests may change its files.
class ScratchInstall {
public:
    ScratchInstall();
    std::string Resource() const { return m_Folder.Path() + "/Resource"; }
    std::pair<std::string, std::string> Env() const { return {"YRD_HOME", m_Folder.Path()}; }
    ToolResult Run(const std::vector<std::string>& args, const std::string& input = "") const;

private:
    ScratchFolder m_Folder;
};

// True when `text` is one well-formed JSON value.
bool IsWellFormedJson(const std::string& text);
// True when `text` is well-formed XML (elements nest and close, attributes are quoted);
// `rootName` receives the root element's name.
bool IsWellFormedXml(const std::string& text, std::string& rootName);
// Occurrences of `needle` in `text`.
int Count(const std::string& text, const std::string& needle);

}  // namespace clitest
