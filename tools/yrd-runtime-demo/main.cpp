// Shows the SDK runtime at work: loads the module registry, creates the SDK global object and
// prints the folders it found, keeping them in a string-keyed map and formatting the lines
// with YString. Exits with 1 when the registry (YGlobal.so) cannot be loaded.

#include <cstdio>
#include <initializer_list>

#include "runtime/YMap.h"
#include "runtime/YRDGlobal.h"
#include "runtime/YRegistry.h"
#include "runtime/YRuntimeClass.h"
#include "runtime/YString.h"

namespace {

// Width of the label column.
constexpr int kLabelWidth = 18;

void PrintLine(const char* label, const YString& value) {
    YString line;
    line.Format("  %-*s %s", kLabelWidth, label, value.c_str());
    std::printf("%s\n", line.c_str());
}

}  // namespace

int main() {
    std::printf("YRD SDK runtime\n");
    if (!LoadGlobalRegistry()) {
        std::printf(
            "  the module registry %s was not found beside the executable or on the "
            "library search path\n",
            kRegistryLibraryName);
        return 1;
    }
    YRDGlobal* global = GetYRDGlobal();
    if (global == nullptr) {
        std::printf("  the SDK global object could not be created\n");
        return 1;
    }

    PrintLine("executable folder", global->m_ModuleFolder);
    PrintLine("install folder", FindInstallFolder());

    // The folders by name, looked up again in a fixed order.
    YMap<YString, void*> folders(YRDGlobal::kClassMapBlockSize);
    folders.SetAt("Resource", &global->m_ResourceFolder);
    folders.SetAt("Temp", &global->m_TempFolder);
    folders.SetAt("Config", &global->m_ConfigFolder);
    for (const char* name : {"Resource", "Temp", "Config"}) {
        void* folder = nullptr;
        if (folders.Lookup(name, folder)) {
            YString label(name);
            label += " folder";
            PrintLine(label, *static_cast<YString*>(folder));
        }
    }

    YRuntimeClass* root = GetYObjectRuntimeClass();
    YString classes;
    classes.Format("%d registered (%s, schema %u)", global->m_ClassMap.GetCount(),
                   root != nullptr ? root->m_pszClassName : "none",
                   root != nullptr ? root->m_nSchema : 0u);
    PrintLine("run-time classes", classes);
    PrintLine("log driver", global->m_hLogDriver != nullptr ? "YLogDriver.so loaded" : "none");

    DestroyYRDGlobal();
    return 0;
}
