#pragma once

namespace yrdcc {

// Exit status of the tool.
enum YExitCode : int {
    kExitSuccess = 0,
    // Some input could not be processed (a point that did not transform, a coordinate that is
    // no number or out of range, on the command line or in a batch line, a definition nothing
    // knows, a result that is not finite); the rest of the input was processed.
    kExitDataError = 1,
    // The command line is wrong: unknown subcommand or option, missing or extra arguments, an
    // option value that is no number or out of range.
    kExitUsage = 2,
    // The installation is incomplete: driver library, module registry or resource folder.
    kExitInstallation = 3,
};

// Name of the function the commands module exports for the launcher:
// int YrdccRun(int argc, char** argv).
constexpr const char kRunEntryPoint[] = "YrdccRun";
// File name of the commands module, beside the launcher.
constexpr const char kCommandsModule[] = "yrdcc-commands.so";
// The driver library, relative to the launcher's folder.
constexpr const char kDriverLibrary[] = "CCDrivers/YRDccGDALDriver.so";

}  // namespace yrdcc
