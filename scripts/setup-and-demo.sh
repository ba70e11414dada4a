#!/usr/bin/env bash
# Installs what the build needs, builds both plug-ins and shows what they do.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/tools/packages.sh"

ensure_packages "${PACKAGES_BUILD[@]}" "${PACKAGES_TEST[@]}"

dir="$root/build/release"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$(nproc)"

echo
echo "Built in $dir"

# Demo of KRX brusko (VST 2.4): installed into a folder of the build tree, with KRX brusko.vst3
# (a plain `cmake --install` would put them into ~/.vst and ~/.vst3), then a generated 2 s sine
# sweep is rendered through it by the test host: low-pass near 1 kHz with resonance, 24 dB per
# octave, its values given in the first block; the same sweep again through the high-pass near
# 1.2 kHz at 96 dB per octave.
demo="$dir/demo"
mkdir -p "$demo"
cmake --install "$dir" --component plugins --prefix "$demo/install" >/dev/null
brusko="$demo/install/lib/vst/KRX brusko.so"
vst2host="$dir/tests/host/vst2/vst2host"
echo
echo "=== KRX brusko (VST 2.4), installed as $brusko"
"$vst2host" render "$brusko" --in sweep:40:16000:0.5 --seconds 2 --out "$demo/brusko-lowpass.wav" \
    --set "LowPass.Freq.=0.6@1" --set "LowPass.Res.=0.7@1" --set "LowPass.Slope=0.34@1"
echo
"$vst2host" render "$brusko" --in sweep:40:16000:0.5 --seconds 2 --out "$demo/brusko-highpass.wav" \
    --set "HighPass.Freq.=0.6" --set "HighPass.Slope=1"

# The low-pass setting again, through the installed KRX brusko.vst3 in the VST 3 test host, and
# how far its output lies from the VST 2.4 one. Both hosts hand the values over in the first
# block (the VST 3 host always does; "@1", the block holding frame 1, asks vst2host to), so the
# samples should be equal.
bundle="$demo/install/lib/vst3/KRX brusko.vst3"
vst3host="$dir/tests/host/vst3/vst3host"
echo
echo "=== KRX brusko (VST 3), installed as $bundle"
"$vst3host" render "$bundle" --in sweep:40:16000:0.5 --seconds 2 --out "$demo/brusko-lowpass-vst3.wav" \
    --set "LowPass.Freq.=0.6" --set "LowPass.Res.=0.7" --set "LowPass.Slope=0.34"
echo
echo "VST 3 against VST 2.4, low-pass: $("$vst3host" compare "$demo/brusko-lowpass-vst3.wav" "$demo/brusko-lowpass.wav")"
echo
echo "Rendered $demo/brusko-lowpass.wav, $demo/brusko-highpass.wav and $demo/brusko-lowpass-vst3.wav"

# Demo of Marvane1 (VST 2.4), installed beside KRX brusko: a short phrase on its "Init" program
# (one saw per voice, three voices) with the reverb switched on, played by the test host as
# MIDI notes: C4, E4 and G4 one after the other, then the three together as a chord.
marvane="$demo/install/lib/vst/Marvane1.so"
echo
echo "=== Marvane1 (VST 2.4), installed as $marvane"
echo "A phrase on the Init program with its reverb on: C4, E4, G4 (a quarter second each), then the"
echo "C major chord for 1.5 s, and the reverb's tail; 4 s of audio into marvane1-phrase.wav"
"$vst2host" render "$marvane" --in silence --seconds 4 --out "$demo/marvane1-phrase.wav" \
    --set "xSw ReverbOnOff=1" \
    --note 0:60:100:11025 --note 11025:64:100:11025 --note 22050:67:100:11025 \
    --note 44100:60:90:66150 --note 44100:64:90:66150 --note 44100:67:90:66150
echo
echo "Rendered $demo/marvane1-phrase.wav"
