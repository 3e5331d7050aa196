#pragma once

// The one export macro: marks exactly what other modules must reach (the plain entry points,
// the exported classes and free functions, the registry's functions). Everything else is
// hidden by -fvisibility=hidden.
#define YRD_EXPORT __attribute__((visibility("default")))

// For the plain entry points: undecorated C names.
#define YRD_EXTERN_C extern "C" YRD_EXPORT
