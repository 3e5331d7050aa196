// Runs the SDK global object's life cycle once and prints what it saw, one "key=value" line
// each, so that a test can run it from a folder of its choosing (the registry and the log
// driver are looked for beside the executable).

#include <cstdio>

#include "runtime/YPlatform.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"

namespace {

void Print(const char* key, bool value) { std::printf("%s=%d\n", key, value ? 1 : 0); }

void Print(const char* key, const YString& value) { std::printf("%s=%s\n", key, value.c_str()); }

}  // namespace

int main() {
    const YString folder = GetModuleFolder();
    const YString registryPath = folder + kRegistryLibraryName;
    const YString logDriverPath = folder + "YLogDriver.so";

    Print("registry", LoadGlobalRegistry());
    Print("registry_retry", LoadGlobalRegistry());
    Print("registry_resident", YPlatform::IsModuleResident(registryPath));

    YRDGlobal* global = GetYRDGlobal();
    Print("global", global != nullptr);
    if (global != nullptr) {
        Print("same_global", GetYRDGlobal() == global);
        Print("resource", global->m_ResourceFolder);
        Print("module", global->m_ModuleFolder);
        Print("log_driver", global->m_hLogDriver != nullptr);
        Print("log_proc", global->m_pfnLog != nullptr);
        Print("log_destroy_proc", global->m_pfnLogDestory != nullptr);
        Print("log_resident", YPlatform::IsModuleResident(logDriverPath));
        std::fflush(stdout);
        DestroyYRDGlobal();
        Print("log_resident_after", YPlatform::IsModuleResident(logDriverPath));
    }
    Print("registry_loaded_after", IsGlobalRegistryLoaded());
    Print("registry_resident_after", YPlatform::IsModuleResident(registryPath));
    return 0;
}
