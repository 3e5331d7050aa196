#!/usr/bin/env bash
# The SDK as a module developer gets it, from a built tree: installs it into a scratch prefix,
# moves the installation elsewhere, runs yrdcc from its bin/, builds and runs the example
# against it through its CMake package and through pkg-config, then builds the Debian package,
# checks its files and dependencies, unpacks it into a scratch root and runs the example
# against that too. Usage: scripts/ci-install.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/yrd-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
example="$root/examples/transform-point"
expected="WGS 84 / UTM zone 33N: 500000.000 5761038.213"

fail() { echo "ci-install: $*" >&2; exit 1; }

# Every file a module developer and the runnable tree need, relative to the installation.
check_layout() {
  local prefix=$1
  for f in bin/yrdcc bin/YGlobal.so bin/CCDrivers/YRDccGDALDriver.so \
           Resource/gcs.csv Resource/pcs.csv Resource/CoordSystems.ini Resource/proj4.dat \
           Config/YRDConfiguration.xml \
           include/yrd/facade/CCSpatialReference.h include/yrd/runtime/YString.h \
           include/yrd/driver/Ycc.h lib/libyrd_facade.a lib/libyrd_runtime.a \
           lib/cmake/YRDcc/YRDccConfig.cmake lib/cmake/YRDcc/YRDccConfigVersion.cmake \
           lib/pkgconfig/yrdcc.pc share/man/man1/yrdcc.1 \
           share/bash-completion/completions/yrdcc; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
  done
}

# Runs an example program from outside the installation, pointed at it by YRD_HOME.
run_example() {
  local program=$1 prefix=$2 output
  output=$(cd "$scratch" && YRD_HOME="$prefix" "$program")
  [ "$output" = "$expected" ] || fail "$program printed '$output', not '$expected'"
}

# Configures and builds the CMake project in $1 against the prefix path $2 into $3.
build_with_cmake() {
  local source=$1 prefix_path=$2 out=$3
  cmake -S "$source" -B "$out" -G Ninja -DCMAKE_PREFIX_PATH="$prefix_path" >/dev/null
  cmake --build "$out" >/dev/null
}

build_with_pkg_config() {
  local pc_dir=$1 out=$2
  mkdir -p "$out"
  # shellcheck disable=SC2046
  g++ -std=c++17 -Wall -Wextra -o "$out/transform-point" "$example/main.cpp" \
    $(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs yrdcc)
}

# 0. The README shows the example as it is.
awk '/^### The first module/{s=1} s&&/^```cpp$/{f=1;next} f&&/^```$/{exit} f' "$root/README.md" |
  diff - "$example/main.cpp" >/dev/null || fail "README.md's example differs from $example/main.cpp"

# 1. Install, then move the tree: nothing may depend on where it was installed.
cmake --install "$build" --prefix "$scratch/installed" >/dev/null
mv "$scratch/installed" "$scratch/sdk"
prefix="$scratch/sdk"
check_layout "$prefix"
[ "$("$prefix/bin/yrdcc" transform EPSG:4326 EPSG:32633 15 0)" = $'500000.000\t0.000' ] ||
  fail "yrdcc in the installed bin/ does not transform"

# 2. The contract, facade and runtime headers compile without GDAL's.
for header in "$prefix"/include/yrd/{abi,facade,runtime}/*.h; do
  g++ -std=c++17 -fsyntax-only -I"$prefix/include/yrd" -include "$header" -x c++ /dev/null ||
    fail "$header does not compile on its own"
done

# 3. The example, through find_package and through pkg-config.
build_with_cmake "$example" "$prefix" "$scratch/example-cmake"
run_example "$scratch/example-cmake/transform-point" "$prefix"
build_with_pkg_config "$prefix/lib/pkgconfig" "$scratch/example-pc"
run_example "$scratch/example-pc/transform-point" "$prefix"

# The driver's own classes through YRDcc::driver, which brings GDAL and PROJ.
mkdir -p "$scratch/driver-user"
cat >"$scratch/driver-user/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(driver-user LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(YRDcc CONFIG REQUIRED COMPONENTS facade driver)
add_executable(driver-user main.cpp)
target_link_libraries(driver-user PRIVATE YRDcc::driver)
CMAKE
cat >"$scratch/driver-user/main.cpp" <<'CPP'
#include <cstdio>
#include <memory>
#include "driver/Ycc.h"
#include "driver/sref/YCoordinateTransformation.h"
#include "driver/sref/YSpatialReference.h"
int main() {
    CCPlugIns::YSpatialReference wgs84, utm;
    if (wgs84.importFromEPSG(4326) != 0 || utm.importFromEPSG(32633) != 0) return 1;
    std::unique_ptr<CCPlugIns::YCoordinateTransformation> ct(
        CCPlugIns::Ycc::CreateCoordTrans(&wgs84, &utm));
    double x = 15.0, y = 52.0;
    if (!ct->Transform(1, &x, &y)) return 1;
    std::printf("%s: %.3f %.3f\n", utm.GetProjectionName().c_str(), x, y);
}
CPP
build_with_cmake "$scratch/driver-user" "$prefix" "$scratch/driver-user/build"
run_example "$scratch/driver-user/build/driver-user" "$prefix"

# 4. The Debian package: its files, its dependencies, and the example against its contents.
(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/yrdcc_*.deb)
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./opt/yrdcc/bin/yrdcc ./opt/yrdcc/bin/YGlobal.so \
         ./opt/yrdcc/bin/CCDrivers/YRDccGDALDriver.so ./opt/yrdcc/Resource/pcs.csv \
         ./opt/yrdcc/Resource/CoordSystems.ini ./opt/yrdcc/lib/cmake/YRDcc/YRDccConfig.cmake \
         ./usr/share/pkgconfig/yrdcc.pc ./usr/bin/yrdcc ./usr/share/man/man1/yrdcc.1 \
         ./usr/share/bash-completion/completions/yrdcc; do
  grep -qx -- "$f" <<<"$files" || fail "the package lacks $f"
done
if grep -q -- '/tests\?/\|/build\|bench_' <<<"$files"; then
  fail "the package holds build or test files"
fi
depends=$(dpkg-deb -f "$deb" Depends)
for d in libgdal libproj libstdc++; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
dpkg -x "$deb" "$scratch/root"
packaged="$scratch/root/opt/yrdcc"
check_layout "$packaged"
# /opt is one of CMake's own search prefixes, so after `apt install` no prefix path is needed.
build_with_cmake "$example" "$scratch/root/opt" "$scratch/example-deb"
run_example "$scratch/example-deb/transform-point" "$packaged"

echo "ci-install: the installed tree, the example and the Debian package work"
