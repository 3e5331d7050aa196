/*
 * Starts the command-line tool as a child process and gathers what it prints, for tests to check.
 * One way runs it to completion with files as its standard streams, another puts standard error on
 * a pseudo-terminal, and a third keeps pipes open so that lines can go back and forth. All three
 * build the argument array and decode the wait status with the same two helpers. Scratch install
 * folders, line and substring helpers and small JSON and XML checkers support the assertions made
 * on that output.
 */
#include "CliTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "driver/tables/EpsgTableNames.h"

namespace clitest {

namespace {

// Folds a raw wait status into one number as a shell does: exit 2 gives 2, death by signal 11
// gives 139. -1 remains for a status that is neither.
int StatusOf(int raw) {
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

// mkstemp replaces the six X in place and creates the file, so the returned name already exists.
// RunTool needs that, because its child opens the output files without O_CREAT.
std::string TempPath(const std::string& folder) {
    std::string pattern = folder + "/io-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    return pattern;
}

// The returned pointers point into `storage`, which must stay alive and unchanged until execv has
// run.
std::vector<char*> ArgvOf(const std::string& executable, const std::vector<std::string>& args,
                          std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(executable);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Taken only after the last insertion, since a growing vector would move the strings and leave
    // these pointers dangling.
    for (std::string& s : storage)
        argv.push_back(s.data());
    // execv finds the end of the arguments by this null entry.
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

std::string BinFolder() { return testsupport::ExecutableFolder() + "/"; }

std::string DataFolder() { return testsupport::TestDataPath("cli/"); }

// Output goes to files instead of pipes, so the child can write any amount without the parent
// having to read meanwhile. The files live in `io` and must be read before it goes out of scope.
ToolResult RunTool(const ToolRun& run) {
    ScratchFolder io;
    const std::string inPath = run.inputFile.empty() ? TempPath(io.Path()) : run.inputFile;
    const std::string outPath = TempPath(io.Path());
    const std::string errPath = TempPath(io.Path());
    if (run.inputFile.empty())
        WriteFile(inPath, run.input);
    const std::string executable = run.executable.empty() ? BinFolder() + "yrdcc" : run.executable;
    std::vector<std::string> storage;
    std::vector<char*> argv = ArgvOf(executable, run.args, storage);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inPath.c_str(), O_RDONLY);
        // Only opened, as TempPath has created the file.
        const int out = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errPath.c_str(), O_WRONLY | O_TRUNC);
        // Status 126 tells a failed redirection from 127, a tool that could not be started. _exit
        // ends the child without running the test program's exit handlers or flushing its copied
        // stdio buffers.
        if (in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
        // Set after the fork, so the variables reach the tool while the test's own environment
        // stays as it was.
        for (const auto& [name, value] : run.env)
            setenv(name.c_str(), value.c_str(), 1);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    int raw = 0;
    // Waiting comes before reading, so both files hold everything the tool wrote.
    waitpid(pid, &raw, 0);
    ToolResult result;
    result.status = StatusOf(raw);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

ToolResult Yrdcc(const std::vector<std::string>& args, const std::string& input) {
    ToolRun run;
    run.args = args;
    run.input = input;
    return RunTool(run);
}

std::string RunWithTerminalStderr(const std::vector<std::string>& args,
                                  const std::string& inputFile, int& status) {
    const std::string executable = BinFolder() + "yrdcc";
    std::vector<std::string> storage;
    std::vector<char*> argv = ArgvOf(executable, args, storage);
    int master = -1;
    // The child starts with the terminal on descriptors 0, 1 and 2. Replacing 0 and 1 below leaves
    // only standard error on it, so only that text reaches `master`.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) {
        status = kNoTerminal;
        return std::string();
    }
    if (pid == 0) {
        const int in = open(inputFile.c_str(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0)
            _exit(126);
        dup2(in, 0), dup2(out, 1);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    // The terminal is emptied before waitpid, since a child blocked on a full terminal buffer
    // would never exit.
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof(buffer));
        if (n > 0)
            shown.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;  // EIO once the child has closed the terminal
    }
    close(master);
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = StatusOf(raw);
    return shown;
}

// Standard error isn't redirected, so the tool's messages go where the test's own do.
ToolProcess::ToolProcess(const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    const std::string executable = BinFolder() + "yrdcc";
    std::vector<std::string> storage;
    std::vector<char*> argv = ArgvOf(executable, args, storage);
    m_nPid = fork();
    if (m_nPid == 0) {
        dup2(in[0], 0), dup2(out[1], 1);
        // Once duplicated, the originals must go. If the child kept in[1], it would hold its own
        // standard input open and never see its end.
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    // The parent drops the child's ends. With out[1] still open here, reading the output would
    // never reach its end.
    close(in[0]), close(out[1]);
    m_nIn = in[1];
    m_nOut = out[0];
}

// Does nothing more when the test has already called Finish, which resets m_nPid.
ToolProcess::~ToolProcess() { Finish(); }

// write may take only part of the text, so the loop goes on from `done`. On an error it gives up
// without a report.
void ToolProcess::Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(m_nIn, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Serves lines from m_Pending first and reads more only when no full line is there. A chunk "a\nb"
// yields "a" and keeps "b" for the next call; a last piece without a line end is never returned.
bool ToolProcess::ReadLine(std::string& line, double seconds) {
    for (;;) {
        const std::size_t end = m_Pending.find('\n');
        if (end != std::string::npos) {
            line = m_Pending.substr(0, end);
            m_Pending.erase(0, end + 1);
            return true;
        }
        pollfd request{m_nOut, POLLIN, 0};
        // poll counts in milliseconds, so 0.5 becomes 500. It also wakes when the tool closes its
        // output; the read below then returns 0.
        if (poll(&request, 1, static_cast<int>(seconds * 1000)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(m_nOut, buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        m_Pending.append(buffer, static_cast<std::size_t>(n));
    }
}

int ToolProcess::Finish() {
    if (m_nPid < 0)
        return -1;
    // The order matters: closing the input lets a tool that reads to the end finish, and draining
    // the output keeps it from blocking on a full pipe before waitpid.
    close(m_nIn);
    char buffer[4096];
    while (read(m_nOut, buffer, sizeof(buffer)) > 0) {
    }
    close(m_nOut);
    int raw = 0;
    waitpid(m_nPid, &raw, 0);
    m_nPid = -1;
    return StatusOf(raw);
}

// A final line end adds no empty entry: "a\n\nb\n" gives three lines and "" gives none. A '\r'
// stays in its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void CopyFile(const std::string& from, const std::string& to) {
    WriteFile(to, ReadFile(from));
    // Sets the mode whatever the source had, so a copied program can be run and a copied table can
    // be changed by its owner.
    chmod(to.c_str(), 0755);
}

// Each folder is made before the files in it are written. The tables come from the Resource folder
// beside bin/, and only those named in kResourceTables are copied.
ScratchInstall::ScratchInstall() {
    const std::string root = m_Folder.Path();
    mkdir((root + "/Config").c_str(), 0755);
    WriteFile(root + "/Config/YRDConfiguration.xml", "<YRDConfiguration/>\n");
    mkdir(Resource().c_str(), 0755);
    for (const char* table : CCPlugIns::epsg::kResourceTables)
        CopyFile(BinFolder() + "../Resource/" + table, Resource() + "/" + table);
}

ToolResult ScratchInstall::Run(const std::vector<std::string>& args,
                               const std::string& input) const {
    ToolRun run;
    run.args = args;
    run.input = input;
    run.env.push_back(Env());
    return RunTool(run);
}

// Counts without overlap, so "aa" occurs once in "aaa". The needle must not be empty, as the
// search moves on by its length.
int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// ---- JSON -----------------------------------------------------------------------------------

namespace {

// A recursive descent over the text with m_At as the only state. A method that succeeds leaves
// m_At just behind what it took, and a failure ends the whole check. The text is held by reference
// and must outlive the checker.
class JsonChecker {
public:
    explicit JsonChecker(const std::string& text) : m_Text(text) {}

    bool Check() {
        if (!Value())
            return false;
        Blanks();
        // Refuses anything after the value: in "1 2" the cursor stops at 2 of 3.
        return m_At == m_Text.size();
    }

private:
    void Blanks() {
        while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At])))
            ++m_At;
    }
    bool Take(char c) {
        Blanks();
        if (m_At < m_Text.size() && m_Text[m_At] == c) {
            ++m_At;
            return true;
        }
        return false;
    }
    // Leaves m_At alone on a mismatch, so that Value can try the next word and then a number.
    bool Literal(const char* word) {
        const std::string w(word);
        if (m_Text.compare(m_At, w.size(), w) != 0)
            return false;
        m_At += w.size();
        return true;
    }
    bool String() {
        if (!Take('"'))
            return false;
        while (m_At < m_Text.size()) {
            const char c = m_Text[m_At++];
            if (c == '"')
                return true;
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c == '\\') {
                if (m_At >= m_Text.size())
                    return false;
                const char e = m_Text[m_At++];
                if (e == 'u')
                    m_At += 4;
                else if (std::string("\"\\/bfnrt").find(e) == std::string::npos)
                    return false;
            }
        }
        return false;
    }
    bool Number() {
        const std::size_t start = m_At;
        while (m_At < m_Text.size() &&
               std::string("+-0123456789.eE").find(m_Text[m_At]) != std::string::npos)
            ++m_At;
        if (m_At == start)
            return false;
        char* end = nullptr;
        const std::string number = m_Text.substr(start, m_At - start);
        std::strtod(number.c_str(), &end);
        // strtod must use up the whole run: "1.5e3" passes, while "1-2" stops at the '-' and
        // fails.
        return *end == '\0';
    }
    bool Value() {
        Blanks();
        if (m_At >= m_Text.size())
            return false;
        const char c = m_Text[m_At];
        if (c == '{') {
            ++m_At;
            if (Take('}'))
                return true;
            do {
                Blanks();
                if (!String() || !Take(':') || !Value())
                    return false;
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            ++m_At;
            if (Take(']'))
                return true;
            // The empty array is handled above, so a value must follow each comma: in "[1,]" Value
            // meets the ']' and fails.
            do {
                if (!Value())
                    return false;
            } while (Take(','));
            return Take(']');
        }
        if (c == '"')
            return String();
        if (Literal("null") || Literal("true") || Literal("false"))
            return true;
        return Number();
    }

    const std::string& m_Text;
    std::size_t m_At = 0;
};

}  // namespace

bool IsWellFormedJson(const std::string& text) { return JsonChecker(text).Check(); }

// ---- XML ------------------------------------------------------------------------------------

bool IsWellFormedXml(const std::string& text, std::string& rootName) {
    // Names of the elements still open, innermost last. A closing tag must match the last one,
    // which refuses "<a><b></a></b>".
    std::vector<std::string> open;
    bool sawRoot = false;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos)
            return false;
        const std::string tag = text.substr(at + 1, end - at - 1);
        // Moved on before the branches below, so that every `continue` resumes behind this tag.
        at = end + 1;
        if (tag.empty())
            return false;
        if (tag[0] == '?' || tag[0] == '!')
            continue;
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return false;
            open.pop_back();
            continue;
        }
        const std::size_t nameEnd = tag.find_first_of(" \t\n/");
        const std::string name = tag.substr(0, nameEnd);
        if (Count(tag, "\"") % 2 != 0)
            return false;
        if (open.empty()) {
            if (sawRoot)
                return false;  // a second root
            sawRoot = true;
            rootName = name;
        }
        // A self-closing tag such as <a b="1"/> is never pushed. As the root it leaves `open`
        // empty, and sawRoot then refuses any element after it.
        if (tag.back() != '/')
            open.push_back(name);
    }
    // Text between tags may hold no bare '<' or '&' that is not an entity.
    for (std::size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1))
        if (text.find(';', amp) == std::string::npos)
            return false;
    return sawRoot && open.empty();
}

}  // namespace clitest
