#!/usr/bin/env bash
# Checks the form and the lint of our C++: clang-format in dry-run mode over every
# tracked C++ file, then clang-tidy (.clang-tidy) over every translation unit of
# ours in the build's compile database, in parallel. Any difference or finding
# fails the run. JUCE's module sources, the generated binary data and everything
# outside the tree are left out; so are the fuzz targets' units, which only a clang
# build has (clang-format still reads them).
# Usage: scripts/lint.sh [format|tidy]...   (default: both)
#   LINT_JOBS=N    clang-tidy processes at once (default: the cores)
#   LINT_BUILD=DIR the build folder that holds the compile database (default: build-lint)
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd -P)/$(basename "$0")
cd "$(dirname "$0")/.."
root=$(pwd -P)

jobs=${LINT_JOBS:-$(nproc)}
dir=${LINT_BUILD:-build-lint}
parts=("$@")
[ ${#parts[@]} -eq 0 ] && parts=(format tidy)

cpp_files() { git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.mm'; }

check_format() {
  # clang-format names the file and line of each difference, the first three of a
  # file; one process, so that the files' reports do not interleave.
  local count
  count=$(cpp_files | tr -cd '\0' | wc -c)
  if ! cpp_files | xargs -0 clang-format --dry-run -Werror --ferror-limit=3; then
    echo "format: files differ from .clang-format (clang-format -i FILE rewrites one)" >&2
    return 1
  fi
  echo "format: $count files as .clang-format has them"
}

check_tidy() {
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  # The sources include headers that the build makes (packed layouts, embedded
  # pictures and fonts); only those are built, nothing else is compiled.
  cmake --build "$dir" -j"$jobs" --target tarnello_generated_sources >/dev/null

  # The database is gcc's: the options of GCC's own that clang doesn't take (the
  # scheduling asked of one build of the kernel) are taken out of it.
  python3 - "$dir/compile_commands.json" <<'EOF'
import json, sys
path = sys.argv[1]
gccOnly = ("-fschedule-insns", "-fsched-pressure")
entries = json.load(open(path))
for entry in entries:
    entry["command"] = " ".join(word for word in entry["command"].split(" ") if word not in gccOnly)
json.dump(entries, open(path, "w"), indent=0)
EOF

  # Our own translation units: under the tree, not in a build folder.
  local units
  units=$(python3 - "$dir/compile_commands.json" "$root" <<'EOF'
import json, os, sys
database, root = sys.argv[1], os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(database)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith("..") or relative.split(os.sep)[0].startswith("build"):
        continue
    if path not in seen:
        seen.add(path)
        print(path)
EOF
)
  local count
  count=$(printf '%s\n' "$units" | grep -c .)
  [ "$count" -gt 0 ] || { echo "tidy: no translation units in $dir/compile_commands.json" >&2; return 1; }

  # The database is gcc's: clang is told not to stop at a warning option it lacks.
  # The static analyzer's deep mode spends minutes on a test file, in the paths of
  # its expanded assertion macros; the tests get its shallow mode, the product's
  # own code the deep one. Each unit's report goes to its own file, printed whole
  # when it has findings.
  local out="$dir/tidy"
  rm -rf "$out"
  mkdir -p "$out"
  local failed=0
  printf '%s\n' "$units" | xargs -d '\n' -P "$jobs" -I{} sh -c '
    report="$1/$(echo "$2" | tr / _).txt"
    set -- "$@" --extra-arg=-Wno-unknown-warning-option
    case "$2" in
      "$4"/tests/*) set -- "$@" --extra-arg=-Xclang --extra-arg=-analyzer-config \
                               --extra-arg=-Xclang --extra-arg=mode=shallow ;;
    esac
    unit=$2 database=$3
    shift 4
    clang-tidy -p "$database" --quiet "$@" "$unit" >"$report" 2>&1 || echo "$unit" >"$report.failed"' \
    sh "$out" {} "$dir" "$root" || failed=1
  local failures
  failures=$(find "$out" -name '*.failed' | wc -l)
  if [ "$failures" -gt 0 ] || [ "$failed" -ne 0 ]; then
    for f in "$out"/*.failed; do
      [ -e "$f" ] || continue
      cat "${f%.failed}"
    done
    echo "tidy: findings in $failures of $count translation units" >&2
    return 1
  fi
  echo "tidy: $count translation units without findings"
}

if [ ${#parts[@]} -gt 1 ]; then
  # Each part runs on its own, so that a format failure still shows the findings.
  status=0
  for part in "${parts[@]}"; do
    bash "$script" "$part" || status=1
  done
  exit $status
fi

case "${parts[0]}" in
  format) check_format ;;
  tidy) check_tidy ;;
  *) echo "unknown part: ${parts[0]}" >&2; exit 2 ;;
esac
