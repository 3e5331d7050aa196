#pragma once

// Helpers of the registry tests: temporary install folders, the two install variables set per
// test, and running a program with a chosen environment.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "yrd-registry-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr)
            m_Path = buffer.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_Path; }

    // Makes this folder an install folder: Config/YRDConfiguration.xml.
    void AddConfiguration() const {
        std::filesystem::create_directories(m_Path + "/Config");
        std::ofstream(m_Path + "/Config/YRDConfiguration.xml") << "<YRDConfiguration/>\n";
    }

private:
    std::string m_Path;
};

// Sets KORVALTYRD_1_1 and YRD_HOME for one test and restores what the process had.
class ScopedInstallEnvironment {
public:
    ScopedInstallEnvironment() : m_Saved{Read(kNames[0]), Read(kNames[1])} {
        Set(std::nullopt, std::nullopt);
    }
    ~ScopedInstallEnvironment() { Set(m_Saved[0], m_Saved[1]); }
    ScopedInstallEnvironment(const ScopedInstallEnvironment&) = delete;
    ScopedInstallEnvironment& operator=(const ScopedInstallEnvironment&) = delete;

    // Unset when a value is absent; an empty value is set as empty.
    void Set(const std::optional<std::string>& korvaltyrd,
             const std::optional<std::string>& yrdHome) {
        Apply(kNames[0], korvaltyrd);
        Apply(kNames[1], yrdHome);
    }

private:
    static constexpr const char* kNames[2] = {"KORVALTYRD_1_1", "YRD_HOME"};

    static std::optional<std::string> Read(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<std::string> m_Saved[2];
};

struct ProcessResult {
    int exitCode = -1;   // the exit status, or -1 when the program did not exit normally
    std::string output;  // everything it wrote to standard output
};

// Runs `program` without arguments. The environment is this process's, without the variables
// named in `removed`, plus `added` (name, value).
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& removed,
                         const std::vector<std::pair<std::string, std::string>>& added);
