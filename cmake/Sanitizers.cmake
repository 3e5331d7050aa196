# The sanitizer builds, each in a build folder of its own (see CMakePresets.json):
#   YRD_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer over the whole tree
#                 (preset asan-ubsan).
#   YRD_TSAN      ThreadSanitizer over the whole tree (preset tsan).
#   YRD_FUZZ      libFuzzer targets under tests/fuzz/, with ASan and UBSan; clang only
#                 (preset fuzz). Every object is built with coverage for the fuzzer; only the
#                 fuzz executables link libFuzzer's main.
# They cannot be combined with each other.
option(YRD_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(YRD_TSAN "Build with ThreadSanitizer" OFF)
option(YRD_FUZZ "Build the libFuzzer targets (clang) with AddressSanitizer and UBSan" OFF)

if((YRD_FUZZ AND YRD_TSAN) OR ((YRD_FUZZ OR YRD_TSAN) AND YRD_SANITIZE))
  message(FATAL_ERROR "YRD_FUZZ, YRD_TSAN and YRD_SANITIZE each need a build folder of their own")
endif()

if(YRD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(YRD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "YRD_FUZZ needs clang: cmake --preset fuzz, or "
                        "-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(YRD_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
