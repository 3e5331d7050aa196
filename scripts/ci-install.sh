#!/usr/bin/env bash
# The SDK as a module developer gets it, from a built tree: installs it into a scratch prefix,
# moves the installation elsewhere, runs yrdcc from its bin/, builds and runs the example
# against it through its CMake package and through pkg-config with no setting, checks the
# CMake package in projects without C, builds the two Debian packages, checks their files and
# dependencies, unpacks them into a scratch root and runs the example against that too. Then
# it runs every console block of README.md's "Using the driver from C++" section as written
# and compares what each command prints. Run as root on a machine without the packages, it
# also installs them for real, runs /usr/bin/yrdcc as an ordinary user, and removes them.
# Usage: scripts/ci-install.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/yrd-install.XXXXXX")
installed_packages=""
cleanup() {
  if [ -n "$installed_packages" ]; then
    dpkg -r $installed_packages >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
example="$root/examples/transform-point"
expected="WGS 84 / UTM zone 33N: 500000.000 5761038.213"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

fail() { echo "ci-install: $*" >&2; exit 1; }

# Every file a module developer and the runnable tree need, relative to the installation, and
# no empty folder.
check_layout() {
  local prefix=$1
  for f in bin/yrdcc bin/YGlobal.so bin/CCDrivers/YRDccGDALDriver.so \
           Resource/gcs.csv Resource/pcs.csv Resource/CoordSystems.ini Resource/proj4.dat \
           Config/YRDConfiguration.xml \
           include/yrd/facade/CCSpatialReference.h include/yrd/facade/CCDiagnostics.h \
           include/yrd/runtime/YString.h include/yrd/driver/Ycc.h \
           lib/libyrd_facade.a lib/libyrd_runtime.a \
           lib/cmake/YRDcc/YRDccConfig.cmake lib/cmake/YRDcc/YRDccConfigVersion.cmake \
           lib/pkgconfig/yrdcc.pc share/man/man1/yrdcc.1 \
           share/bash-completion/completions/yrdcc; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
  done
  local empty
  empty=$(find "$prefix" -type d -empty)
  [ -z "$empty" ] || fail "empty folders installed: $empty"
}

# Runs an example program from a folder outside the installation, with no setting.
run_example() {
  local program=$1 output
  output=$(cd "$scratch" && env -u YRD_HOME -u KORVALTYRD_1_1 "$program")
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

# A project that asks for the package with `languages` enabled and `request` as the version;
# succeeds when configuring does.
configure_package_user() {
  local languages=$1 request=$2 prefix=$3 dir
  dir=$(mktemp -d "$scratch/package-user.XXXXXX")
  cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(package-user LANGUAGES $languages)
find_package(YRDcc $request CONFIG REQUIRED)
CMAKE
  cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$prefix" >"$dir/log" 2>&1
}

# The console blocks of README.md's developer section, each as a list of commands with the
# output each prints, run in a scratch folder where build/ and examples/ are the tree's and
# HOME is a folder of its own. A command shown with output must print exactly that (its status
# does not count); one shown without must succeed. Blocks that use sudo run only when
# `with_sudo` is set (as root; sudo then runs the command itself).
run_readme_blocks() {
  local with_sudo=$1 blocks="$scratch/readme" work="$scratch/readme-work"
  rm -rf "$blocks" "$work" && mkdir -p "$blocks" "$work/home"
  ln -s "$build" "$work/build"
  ln -s "$root/examples" "$work/examples"
  awk -v dir="$blocks" '
    /^## Using the driver from C\+\+/ { section = 1; next }
    section && /^## / { exit }
    section && /^```console$/ { block++; command = 0; inside = 1; next }
    inside && /^```$/ { inside = 0; next }
    inside && /^\$ / { command++; name = sprintf("%s/%02d-%02d", dir, block, command)
                       print substr($0, 3) > (name ".command"); printf "" > (name ".expected"); next }
    inside { print >> (name ".expected") }
  ' "$root/README.md"
  local block
  for block in $(ls "$blocks" | sed 's/-.*//' | sort -u); do
    if grep -q '^sudo ' "$blocks/$block"-*.command && [ "$with_sudo" != yes ]; then
      echo "ci-install: README block $block needs root and a machine without the packages; skipped"
      continue
    fi
    (
      cd "$work"
      export HOME="$work/home"
      unset YRD_HOME KORVALTYRD_1_1 PKG_CONFIG_PATH
      sudo() { "$@"; }
      for command_file in "$blocks/$block"-*.command; do
        expected_file=${command_file%.command}.expected
        command=$(cat "$command_file")
        if [ -s "$expected_file" ]; then
          output=$(eval "$command") || true
          [ "$output" = "$(cat "$expected_file")" ] ||
            fail "README: '$command' printed '$output', not '$(cat "$expected_file")'"
        else
          eval "$command" || fail "README: '$command' failed"
        fi
      done
    )
  done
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

# 3. The example, through find_package and through pkg-config, run with no setting.
build_with_cmake "$example" "$prefix" "$scratch/example-cmake"
run_example "$scratch/example-cmake/transform-point"
build_with_pkg_config "$prefix/lib/pkgconfig" "$scratch/example-pc"
run_example "$scratch/example-pc/transform-point"

# The CMake package in projects without C, and its version rule: the same major version.
configure_package_user NONE 1.1 "$prefix" || fail "find_package(YRDcc) fails in a project without languages"
configure_package_user CXX 1.0 "$prefix" || fail "find_package(YRDcc 1.0) fails in a C++-only project"
if configure_package_user CXX 2.0 "$prefix"; then fail "find_package(YRDcc 2.0) accepts $version"; fi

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
(cd "$scratch" && YRD_HOME="$prefix" "$scratch/driver-user/build/driver-user") |
  grep -qx "$expected" || fail "the driver's own classes do not transform"

# 4. The Debian packages: their files, their dependencies, and the example against them.
(cd "$build" && cpack -G DEB -B "$scratch/deb" >/dev/null)
runtime_deb=$(ls "$scratch"/deb/yrdcc_*.deb)
dev_deb=$(ls "$scratch"/deb/yrdcc-dev_*.deb)
runtime_files=$(dpkg-deb -c "$runtime_deb" | awk '{print $6}')
dev_files=$(dpkg-deb -c "$dev_deb" | awk '{print $6}')
for f in ./opt/yrdcc/bin/yrdcc ./opt/yrdcc/bin/YGlobal.so \
         ./opt/yrdcc/bin/CCDrivers/YRDccGDALDriver.so ./opt/yrdcc/Resource/pcs.csv \
         ./opt/yrdcc/Resource/CoordSystems.ini ./opt/yrdcc/Config/YRDConfiguration.xml \
         ./usr/bin/yrdcc ./usr/share/man/man1/yrdcc.1 \
         ./usr/share/bash-completion/completions/yrdcc; do
  grep -qx -- "$f" <<<"$runtime_files" || fail "the run-time package lacks $f"
done
for f in ./opt/yrdcc/include/yrd/facade/CCSpatialReference.h ./opt/yrdcc/lib/libyrd_facade.a \
         ./opt/yrdcc/lib/cmake/YRDcc/YRDccConfig.cmake ./usr/share/pkgconfig/yrdcc.pc; do
  grep -qx -- "$f" <<<"$dev_files" || fail "the development package lacks $f"
done
if grep -q -- '/include/\|/lib/' <<<"$runtime_files"; then
  fail "the run-time package holds development files"
fi
if grep -q -- '/bin/\|/Resource/' <<<"$dev_files"; then
  fail "the development package holds run-time files"
fi
if grep -q -- '/tests\?/\|/build\|bench_' <<<"$runtime_files$dev_files"; then
  fail "a package holds build or test files"
fi
depends=$(dpkg-deb -f "$runtime_deb" Depends)
for d in libgdal libproj libstdc++; do
  grep -q "$d" <<<"$depends" || fail "the run-time package does not depend on $d: $depends"
done
[ "$(dpkg-deb -f "$dev_deb" Depends)" = "yrdcc (= $version)" ] ||
  fail "the development package does not depend on yrdcc (= $version): $(dpkg-deb -f "$dev_deb" Depends)"
dpkg -x "$runtime_deb" "$scratch/root"
dpkg -x "$dev_deb" "$scratch/root"
packaged="$scratch/root/opt/yrdcc"
check_layout "$packaged"
# /opt is one of CMake's own search prefixes, so after `apt install` no prefix path is needed.
build_with_cmake "$example" "$scratch/root/opt" "$scratch/example-deb"
run_example "$scratch/example-deb/transform-point"

# 5. README.md's developer section, as written; its package block only as root on a machine
# without the packages, which are removed again afterwards.
with_sudo=no
if [ "$(id -u)" = 0 ] && ! dpkg -s yrdcc >/dev/null 2>&1 && ! dpkg -s yrdcc-dev >/dev/null 2>&1 &&
   [ ! -e /opt/yrdcc ] && [ ! -e /usr/bin/yrdcc ]; then
  with_sudo=yes
  installed_packages="yrdcc-dev yrdcc"
fi
run_readme_blocks "$with_sudo"

# 6. The installed packages for an ordinary user: yrdcc keeps the user's catalogue in a
# per-user folder of its own. (The README's block removed them; they are installed again.)
if [ "$with_sudo" = yes ] && command -v setpriv >/dev/null; then
  dpkg -i "$runtime_deb" "$dev_deb" >/dev/null
  user_home="$scratch/user-home"
  mkdir -p "$user_home" && chown nobody "$user_home" && chmod a+rx "$scratch"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$user_home" PATH=/usr/bin:/bin "$@"; }
  as_user /usr/bin/yrdcc catalogue add GCS --code 4326 "WGS 84" 2>/dev/null ||
    fail "/usr/bin/yrdcc cannot edit the catalogue of an ordinary user"
  as_user /usr/bin/yrdcc catalogue show | grep -q 'EPSG:4326   WGS 84' ||
    fail "the ordinary user's catalogue lost its entry"
  [ -f "$user_home/.local/share/yrdcc/Resource/CoordSystems.ini" ] ||
    fail "the ordinary user's catalogue is not in ~/.local/share/yrdcc"
  grep -q 4326 /opt/yrdcc/Resource/CoordSystems.ini && fail "the installation's catalogue changed"
  dpkg -r yrdcc-dev yrdcc >/dev/null
  installed_packages=""
  [ ! -e /opt/yrdcc ] && [ ! -e /usr/bin/yrdcc ] || fail "removing the packages leaves files behind"
fi

echo "ci-install: the installed tree, the example, the README's blocks and the Debian packages work"
