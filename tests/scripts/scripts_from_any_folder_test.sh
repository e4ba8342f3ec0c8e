#!/usr/bin/env bash
# scripts/run and scripts/test work when started from any folder: every
# cmake and ctest call they make runs in the project root, where CMake finds
# CMakePresets.json. CMake, CTest and dpkg-query are stood in for by stubs
# (cmake and ctest refuse a preset outside a folder holding CMakePresets.json,
# as the real ones do), so nothing is built, installed or started here.
# Usage: scripts_from_any_folder_test.sh <project root>
set -euo pipefail
root="$(cd "$1" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/elsewhere"
log="$scratch/calls"

for tool in cmake ctest; do
  cat >"$scratch/bin/$tool" <<STUB
#!/usr/bin/env bash
echo "$tool \$PWD \$*" >>"$log"
if [[ " \$* " == *" --preset "* && ! -f CMakePresets.json ]]; then
  echo "CMake Error: Could not read presets from \$PWD" >&2
  exit 1
fi
STUB
done
# Every package counts as installed, so scripts/setup installs nothing.
printf '#!/usr/bin/env bash\necho "install ok installed"\n' >"$scratch/bin/dpkg-query"
chmod +x "$scratch/bin/"*

cd "$scratch/elsewhere"
PATH="$scratch/bin:$PATH" bash "$root/scripts/test" debug
# The game itself is not built here; --help makes a release binary left by
# an earlier build print its usage and end.
PATH="$scratch/bin:$PATH" bash "$root/scripts/run" --help >/dev/null 2>&1 || true

calls="$(cut -d' ' -f1 "$log" | sort | tr '\n' ' ')"
if [[ "$calls" != "cmake cmake cmake cmake ctest " ]]; then
  echo "expected four cmake calls and one ctest call, got: $calls" >&2
  cat "$log" >&2
  exit 1
fi
while read -r tool dir rest; do
  if [[ "$dir" != "$root" ]]; then
    echo "$tool $rest ran in $dir, not in the project root $root" >&2
    exit 1
  fi
done <"$log"
echo "scripts/run and scripts/test run CMake in the project root"
