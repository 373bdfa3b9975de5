#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer), makes a seed corpus from a fresh product instance and runs each
# target for a bounded time. Any crash, sanitizer report or leak fails the run.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default: 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
dir=build-fuzz
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNELLO_SANITIZE=address -DTARNELLO_BUILD_FUZZERS=ON -DTARNELLO_BUILD_BENCHMARKS=OFF >/dev/null
# Every target, not only the fuzzers: this is the one clang sanitizer build, and a
# bundle or program that links under gcc must link here too.
cmake --build "$dir" -j"$jobs"

work="$dir/fuzz-run"
rm -rf "$work"
for target in elck juce group settings dovi layout; do
  mkdir -p "$work/seeds/$target" "$work/corpus/$target"
done
mkdir -p "$work/artifacts"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

fuzzer_of() { find "$dir" -type f -name "$1" -perm -u+x | head -n 1; }
"$(fuzzer_of tarnello_fuzz_seeds)" "$work/seeds/elck" "$work/seeds/juce" "$work/seeds/group" "$work/seeds/settings"

# The hostile files and chunks that once crashed, hung or took minutes, each as a
# seed of every XML target (cut to the targets' length where larger).
repeat() { local i; for ((i = 0; i < $2; ++i)); do printf '%s' "$1"; done; }
names() { local i; for ((i = 0; i < $2; ++i)); do printf ' %s%d=""' "$1" "$i"; done; }
envelope() { # JUCE's binary envelope around a file's text
  perl -e 'local $/; open my $f, "<", $ARGV[0] or die; my $t = <$f>; print pack ("VV", 0x21324356, length $t), $t, "\0"' "$1"
}
hostile="$work/hostile"
mkdir -p "$hostile"
{ printf '<?xml version="1.0"?><PROPERTIES>'; repeat '<VALUE name="n">' 40000; } > "$hostile/nested.xml"
printf '<?xml version="1.0"?><!DOCTYPE PROPERTIES [<!ENTITY a "x&a;">]><PROPERTIES><VALUE name="k" val="&a;"/></PROPERTIES>' \
  > "$hostile/entity.xml"
{ printf '<PROPERTIES>'; for ((i = 0; i < 3000; ++i)); do printf '<VALUE name="key%d" val="%d"/>' "$i" "$i"; done
  printf '</PROPERTIES>'; } > "$hostile/keys.xml"
{ printf '<Group name="G"><Preset name="P"'; names a 6000; printf '/></Group>'; } > "$hostile/attributes.xml"
{ printf '<state><slots><zeravoro index="0" Mix="25.0" attachments=""'; names a 6000; printf '/></slots></state>'; } \
  > "$hostile/state.xml"
printf '<state><slots><?x?><!-- c -->,</slots></state>' > "$hostile/instruction.xml"
printf '<layout><control type="knob"/><?pi x?><!-- c -->text</layout>' > "$hostile/layout-instruction.xml"
printf '<layout a="\xe0\x87\x87" b="\xed\xa0\x80" c="\xf4\x90\x80\x80"/>' > "$hostile/utf8.xml"
for file in "$hostile"/*.xml; do
  name=$(basename "$file" .xml)
  for target in group settings layout; do cp "$file" "$work/seeds/$target/hostile-$name.xml"; done
  envelope "$file" > "$work/seeds/juce/hostile-$name.bin"
done

# ".dovi" seeds: a 2 x 1 image with alpha and a 1 x 2 one without.
printf '\x02\0\0\0\x01\0\0\0\x01\0\0\0\x10\x20\x30\x40\x00\x00\x80\x80' > "$work/seeds/dovi/alpha.dovi"
printf '\x01\0\0\0\x02\0\0\0\0\0\0\0\xff\x00\x00\x00\xff\x00' > "$work/seeds/dovi/opaque.dovi"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for target in elck juce; do
  echo "=== fuzz_${target}_chunk for ${seconds} s ==="
  "$(fuzzer_of "fuzz_${target}_chunk")" "$work/corpus/$target" "$work/seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/${target}-"
done

for target in group settings; do
  echo "=== fuzz_${target}_file for ${seconds} s ==="
  "$(fuzzer_of "fuzz_${target}_file")" "$work/corpus/$target" "$work/seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/${target}-"
done

echo "=== fuzz_dovi_image for ${seconds} s ==="
"$(fuzzer_of fuzz_dovi_image)" "$work/corpus/dovi" "$work/seeds/dovi" \
  -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/dovi-"
# Layout seeds: the delay panel's own document and a small one of every element.
cp resources/layouts/*.xml "$work/seeds/layout/"
cat > "$work/seeds/layout/small.xml" <<'XML'
<layout background="ff101010"><prop name="p" frames="65" speed="2"/>
<control type="iKnob" param="Mix" prop="p" image="panels/knob.dovi" x="4" y="4" label="-1, 2, 40, 14" snap="0, 50, 100"/>
<control type="knob" param="Tone" bounds="60, 4, 40, 40" label="-1, 2, 40, 14" style="verticalBar"/>
<control type="iSwitch" param="Drive" image="panels/switch.dovi" x="110" y="4"/>
<control type="iContact" param="Delay Sync" image="panels/button.dovi" x="150" y="4" limited="0"/>
<control type="menu" param="Time Note" bounds="190, 4, 60, 20"/>
<control type="switch" param="Low Cut" bounds="260, 4, 30, 14"/>
<label param="Time" bounds="300, 4, 60, 14" rotate="45"/><caption text="T" bounds="300, 20, 60, 14"/>
<shape type="rect" bounds="0, 60, 100, 20" gradient="h, ff000000, ffffffff" border="1" cornerSize="4"/>
<image image="panels/meter.dovi" frames="33" meter="yes" x="400" y="4"/>
<image image="panels/meter.dovi" frames="33" param="Output" setFrame="3" x="420" y="4"/>
<panel param="Drive" bounds="500, 4, 100, 100"><control type="iKnob" param="Feedback" x="2" y="2"/></panel>
</layout>
XML

echo "=== fuzz_layout_builder for ${seconds} s ==="
"$(fuzzer_of fuzz_layout_builder)" "$work/corpus/layout" "$work/seeds/layout" \
  -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/layout-"
echo "fuzzing found nothing"
