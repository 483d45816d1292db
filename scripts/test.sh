#!/usr/bin/env bash
# Sets up, builds and runs every test under a virtual X display.
# With --sanitize, does the same in a separate AddressSanitizer + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
opts=(-DKC_TESTS=ON -DKC_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  # -O1 with line tables only: the sanitizers' reports keep their file and line, the build
  # links in a fraction of the time and the tests run about twice as fast as at -O0. At -O1
  # the standard headers can be precompiled as well (cmake/Precompiled.cmake).
  opts=(-DKC_TESTS=ON -DKC_BENCH=OFF -DKC_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
        "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" -DKC_PRECOMPILE_STD=ON)
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
scripts/check-layers.sh
scripts/setup.sh "$build_dir" "${opts[@]}"
# A test that fails is run once more by itself; see scripts/run-ctest.sh.
export KC_RERUN_LIST=${KC_RERUN_LIST:-$PWD/$build_dir/rerun-list.txt}
xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/run-ctest.sh "$build_dir" -j "$(nproc)"

# The tests of files, settings, scripts and pages once more in a locale that writes numbers
# with a decimal comma: what the program writes and reads there must not follow it. The
# locale is made in the build folder, so no system locale needs to be installed.
locales="$PWD/$build_dir/locales"
if [ ! -e "$locales/de_DE.UTF-8/LC_NUMERIC" ]; then
  mkdir -p "$locales"
  localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" || [ -e "$locales/de_DE.UTF-8/LC_NUMERIC" ]
fi
decimal_comma_tests='^(Pref[A-Z]|PrefsPaneText|Decoration|EditBookmark|BookmarksFile|Zirn|JSON|HtmlLogPage|ChatLogFiles|Cyborg(Lines|Syntax)|WhatsNew|AnimCacheManagerText|RestoreBackupText|String\.|StringUtils|ThemeFiles|Layout(Undo|Box)|DoorShapeFields|AuthorEdit|PaintPalette|GlobalsVersion|WebPCache|RoomSaveBuilder|RoomDescription|TheRoomDispatchBlow|LogArchive)'
LOCPATH="$locales" LC_ALL=de_DE.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/run-ctest.sh "$build_dir" -j "$(nproc)" -R "$decimal_comma_tests"
