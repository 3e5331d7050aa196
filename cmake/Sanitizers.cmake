# Sanitizer builds beyond the AddressSanitizer/UndefinedBehaviorSanitizer one (YRD_SANITIZE):
#   YRD_FUZZ  libFuzzer targets under tests/fuzz/, with ASan and UBSan. Clang only:
#             cmake -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DYRD_FUZZ=ON ...
#             Every object is built with coverage for the fuzzer; only the fuzz executables
#             link libFuzzer's main.
#   YRD_TSAN  ThreadSanitizer over the whole tree.
# Each needs a build folder of its own; they cannot be combined with each other or YRD_SANITIZE.
option(YRD_FUZZ "Build the libFuzzer targets (clang) with AddressSanitizer and UBSan" OFF)
option(YRD_TSAN "Build with ThreadSanitizer" OFF)

if((YRD_FUZZ AND YRD_TSAN) OR ((YRD_FUZZ OR YRD_TSAN) AND YRD_SANITIZE))
  message(FATAL_ERROR "YRD_FUZZ, YRD_TSAN and YRD_SANITIZE each need a build folder of their own")
endif()

if(YRD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "YRD_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(YRD_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
