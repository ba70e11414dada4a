#!/usr/bin/env bash
# Fails on an #include that breaks the folder order of the README's layout. Layers, lowest first;
# a folder includes only its own and lower folders:
#   os/ (os/x11 with it) < sdk/ (every layer of its own, sdk/vstgui too)
#   effect: platform < filter < dsp < framework < resources < gui < product < editor < hosts
#   synth:  resources < modules < engine < plugin < editor < binary, and only plugin, editor
#           and binary see sdk/
# os/ and sdk/ include neither effect/ nor synth/, and nothing includes across effect/ and synth/
# (tests, benchmarks and tools of one plug-in included); the test hosts in tests/host include
# neither. A folder of effect/ or synth/ that is not in the order fails too, so a new folder is
# given its place here (and in the README) when it is made.
#
# Usage: scripts/check_layers.sh [file...]   (paths from the root; default: every C++ file of the project)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mapfile -t files < <("$root/scripts/cpp_files.sh" "$@")
[ ${#files[@]} -eq 0 ] && exit 0

awk '
BEGIN {
    n = split("platform filter dsp framework resources gui product editor hosts", effect, " ")
    for (i = 1; i <= n; ++i) effectIndex[effect[i]] = i
    n = split("resources modules engine plugin editor binary", synth, " ")
    for (i = 1; i <= n; ++i) synthIndex[synth[i]] = i
    sdkSeen["plugin"] = 1; sdkSeen["editor"] = 1; sdkSeen["binary"] = 1
    failures = 0
}

# The layer of a path in the tree: "os", "sdk", "effect:<i>", "synth:<i>", "effect:?" or
# "synth:?" for a folder outside the order, "tests", "benchmarks", "tools"; "" for anything
# else (a header of a dependency, or one beside the including file).
function layer(path,    parts, count) {
    count = split(path, parts, "/")
    if (count < 2) return ""
    if (parts[1] == "os" || parts[1] == "sdk" || parts[1] == "tests" || parts[1] == "benchmarks" ||
        parts[1] == "tools")
        return parts[1]
    if (parts[1] == "effect") return count > 2 && (parts[2] in effectIndex) ? "effect:" effectIndex[parts[2]] : "effect:?"
    if (parts[1] == "synth") return count > 2 && (parts[2] in synthIndex) ? "synth:" synthIndex[parts[2]] : "synth:?"
    return ""
}

function family(l) { return l ~ /^effect:/ ? "effect" : (l ~ /^synth:/ ? "synth" : "") }
function rank(l) { return substr(l, index(l, ":") + 1) + 0 }

# Why the include breaks the order, or "" when it does not.
function problem(from, fromLayer, to, toLayer,    parts, kind) {
    if (to ~ /^\.\.\//) return "reaches out of its folder with ../"
    if (toLayer == "") return ""
    if (fromLayer ~ /:\?$/) return "lies in a folder that has no place in the layer order"
    if (toLayer ~ /:\?$/) return "includes a folder that has no place in the layer order"
    if (fromLayer == "os") return toLayer == "os" ? "" : "is in os/, which includes only os/"
    if (fromLayer == "sdk") return toLayer == "os" || toLayer == "sdk" ? "" : "is in sdk/, which includes only os/ and sdk/"
    kind = family(fromLayer)
    if (kind != "") {
        if (toLayer == "os") return ""
        if (toLayer == "sdk") {
            split(from, parts, "/")
            return kind == "effect" || (parts[2] in sdkSeen) ? "" : "sees sdk/, which only synth/plugin, editor and binary may"
        }
        if (family(toLayer) == "") return "includes " toLayer "/, which no plug-in folder may"
        if (family(toLayer) != kind) return "includes across effect/ and synth/"
        return rank(toLayer) <= rank(fromLayer) ? "" : "includes a folder above its own layer"
    }
    # Tests, benchmarks and tools: one plug-in each, and the test hosts neither.
    split(from, parts, "/")
    if (fromLayer == "tests" && parts[2] == "host" && family(toLayer) != "") return "is a test host, which knows no plug-in"
    if ((parts[2] == "effect" && family(toLayer) == "synth") || (parts[2] == "synth" && family(toLayer) == "effect"))
        return "includes across effect/ and synth/"
    return ""
}

FNR == 1 { fromLayer = layer(FILENAME) }
/^[ \t]*#[ \t]*include[ \t]*"/ {
    line = $0
    sub(/^[^"]*"/, "", line)
    sub(/".*$/, "", line)
    why = problem(FILENAME, fromLayer, line, layer(line))
    if (why != "") {
        printf "%s:%d: #include \"%s\": %s\n", FILENAME, FNR, line, why
        ++failures
    }
}
END {
    if (failures > 0) {
        printf "%d include(s) break the folder order (see scripts/check_layers.sh and the README)\n", failures
        exit 1
    }
}
' "${files[@]}"
