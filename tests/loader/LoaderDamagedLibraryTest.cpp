// Damaged copies of the driver library and of the module registry, each beside a program that
// asks the facade for its load status: the program is told which library and why, and is not
// killed by the dynamic loader mapping a file that ends before its headers say.

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "facade/YRDccGlobal.h"
#include "facade/YRDccLoadStatus.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The two parts are joined without a separator, so the folder constant has to end with one.
const std::string kDriverInFolder = std::string(kYRDccDriverFolder) + kYRDccDriverFileName;
constexpr char kRegistryName[] = "YGlobal.so";

// Reads in binary mode so every byte survives; a file that cannot be opened yields an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are on file before a
// probe starts.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the header out instead of casting, as the string's buffer promises no suitable alignment.
// The bytes must hold at least a whole header, so the damages call this on the intact library
// only.
ElfW(Ehdr) HeaderOf(const std::string& bytes) {
    ElfW(Ehdr) header{};
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

// Where the last loaded segment's bytes lie in the file: the cut inside a segment goes there.
std::size_t MiddleOfLastLoadedSegment(const std::string& bytes) {
    // The last match in table order wins. A segment at offset 8192 with 1024 bytes in the file
    // gives 8704; segments with no bytes in the file are passed over, and 0 comes back when none
    // qualifies.
    const ElfW(Ehdr) header = HeaderOf(bytes);
    std::size_t middle = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD && segment.p_filesz > 0)
            middle = segment.p_offset + segment.p_filesz / 2;
    }
    return middle;
}

// What a damage does to the library's bytes.
using Damage = std::function<std::string(const std::string&)>;

// The damage receives the intact bytes and returns the ones to write in their place.
struct Case {
    const char* name;
    Damage damage;
    // Matched as a substring. Most cuts stop at "truncated (" because the byte counts after it
    // depend on the built library; a cut at 20 bytes has fixed numbers, as a 64-bit ELF header
    // takes 64.
    const char* reason;  // what the load status's reason must hold
};

// The cut at e_phoff + 70 keeps the first 56-byte program header of a 64-bit file and ends 14
// bytes into the second.
const Case kCases[] = {
    {"cut inside the ELF header", [](const std::string& b) { return b.substr(0, 20); },
     "truncated (20 of the 64 bytes its headers describe)"},
    {"cut inside the program headers",
     [](const std::string& b) { return b.substr(0, HeaderOf(b).e_phoff + 70); }, "truncated ("},
    {"cut inside a loaded segment",
     [](const std::string& b) { return b.substr(0, MiddleOfLastLoadedSegment(b)); }, "truncated ("},
    {"cut after the segments, in the section headers",
     [](const std::string& b) { return b.substr(0, b.size() - 10); }, "truncated ("},
    {"zero-length file", [](const std::string&) { return std::string(); }, "empty"},
    {"text file", [](const std::string&) { return std::string("INPUT(libfoo.so)\n"); },
     "not an ELF file"},
    {"ELF of another machine",
     [](const std::string& b) {
         // Only the byte-order mark in the identification bytes changes; length and magic stay
         // intact, so neither the truncation nor the "not an ELF file" reason fits.
         std::string other = b;
         other[EI_DATA] = other[EI_DATA] == ELFDATA2LSB ? ELFDATA2MSB : ELFDATA2LSB;
         return other;
     },
     "an ELF file for another machine"},
};

// The defaults describe a failed run, so a probe that could not even be started is reported like
// one that died. Look at status only after exitedNormally.
struct Outcome {
    bool exitedNormally = false;
    std::map<std::string, std::string> status;  // the probe's "key=value" lines
};

// Runs the probe at `program` with a clean install-folder environment and the library search
// path `libraries` when it is not empty.
Outcome RunProbe(const std::string& program, const std::string& libraries = std::string()) {
    Outcome outcome;
    // The variables are removed because an inherited install folder could lead the probe away from
    // the libraries beside it. The quotes keep a path with spaces in one piece for the shell.
    std::string command = "env -u YRD_HOME -u KORVALTYRD_1_1 ";
    if (!libraries.empty())
        command += "LD_LIBRARY_PATH='" + libraries + "' ";
    command += "'" + program + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return outcome;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // Splits at the first equals sign only, so a value may contain more of them; lines without
        // one are ignored.
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            outcome.status[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // A crash shows either as a signal or, when a shell stands in between, as a nonzero exit code
    // such as 139 for signal 11; both leave exitedNormally false.
    const int status = pclose(pipe);
    outcome.exitedNormally = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// A program folder with the probe, the registry and the stand-in driver, one of which the
// test damages.
class ProgramFolder {
public:
    ProgramFolder() : m_Folder("damaged library") {
        // copy_file does not create folders, so the driver's folder must exist before the driver
        // is copied into it.
        fs::create_directories(m_Folder.File(kYRDccDriverFolder));
        fs::copy_file(YRD_PROBE_PATH, Program());
        fs::copy_file(YRD_REGISTRY_PATH, m_Folder.File(kRegistryName));
        fs::copy_file(YRD_STUB_DRIVER_PATH, m_Folder.File(kDriverInFolder));
    }
    std::string File(const std::string& name) const { return m_Folder.File(name); }
    std::string Program() const { return m_Folder.File("probe"); }

private:
    testsupport::TempFolder m_Folder;
};

// Applies every damage to the named library in turn, each in a new ProgramFolder so that one
// damage never adds to another, and checks the problem, file, reason and sentence the probe
// prints.
void ExpectRefused(const char* library, const std::string& name, YRDccLoadProblem problem) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(library) + ": " + c.name);
        ProgramFolder folder;
        const std::string path = folder.File(name);
        WriteFile(path, c.damage(ReadFile(path)));

        const Outcome outcome = RunProbe(folder.Program());
        EXPECT_TRUE(outcome.exitedNormally) << "the program died loading " << path;
        // Moves on to the next damage rather than ending the test; without output, the at() calls
        // below would throw.
        if (!outcome.exitedNormally)
            continue;
        EXPECT_EQ(outcome.status.at("problem"), std::to_string(static_cast<int>(problem)));
        EXPECT_EQ(outcome.status.at("file"), path);
        const std::string& reason = outcome.status.at("reason");
        EXPECT_NE(reason.find(path + ": " + c.reason), std::string::npos) << reason;
        const std::string& sentence = outcome.status.at("describe");
        // The sentence for people must carry the complete reason in parentheses, not a shortened
        // form.
        EXPECT_NE(sentence.find(path + " cannot be loaded (" + reason + ")"), std::string::npos)
            << sentence;
    }
}

// Shows that the folder layout works by itself, so the refusals in the other tests come from the
// damage.
TEST(LoaderDamagedLibrary, TheUndamagedCopiesLoad) {
    ProgramFolder folder;
    const Outcome outcome = RunProbe(folder.Program());
    ASSERT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.status.at("problem"), "0");
}

TEST(LoaderDamagedLibrary, ADamagedDriverIsNotLoadedAndSaysWhy) {
    ExpectRefused("driver", kDriverInFolder, YRDccLoadProblem::kNoDriverLibrary);
}

TEST(LoaderDamagedLibrary, ADamagedRegistryIsNotLoadedAndSaysWhy) {
    ExpectRefused("registry", kRegistryName, YRDccLoadProblem::kNoRegistry);
}

// Moves the registry out of the program's folder into one reachable only through LD_LIBRARY_PATH,
// cut short on the way, while the driver stays intact.
TEST(LoaderDamagedLibrary, ARegistryFoundOnTheLibrarySearchPathIsCheckedToo) {
    ProgramFolder folder;
    const std::string libraries = folder.File("lib");
    const std::string registry = libraries + "/" + kRegistryName;
    fs::create_directories(libraries);
    // Read before the removal, since this copy is the source of the damaged one.
    const std::string bytes = ReadFile(folder.File(kRegistryName));
    fs::remove(folder.File(kRegistryName));
    WriteFile(registry, bytes.substr(0, MiddleOfLastLoadedSegment(bytes)));

    const Outcome outcome = RunProbe(folder.Program(), libraries);
    ASSERT_TRUE(outcome.exitedNormally) << "the program died loading " << registry;
    EXPECT_EQ(outcome.status.at("problem"),
              std::to_string(static_cast<int>(YRDccLoadProblem::kNoRegistry)));
    // A library found by searching is reported under its bare name; the full path appears only in
    // the reason.
    EXPECT_EQ(outcome.status.at("file"), kRegistryName);
    const std::string& reason = outcome.status.at("reason");
    EXPECT_NE(reason.find(registry + ": truncated ("), std::string::npos) << reason;
}

}  // namespace
