#!/usr/bin/env bash
# Fails when an include in src/ runs up a layer, names a folder that belongs to no layer, or when files
# (or the folders of one layer) include each other in a loop. The layers are the ivr_layer(...) calls
# of CMakeLists.txt, read from there: a layer's folders are its DIRS, the layers right below it are the
# ivr_ targets among its LINKS (the rest below follows from those). The program (what is left of app/)
# stands on every layer.
#
#   scripts/check_layers.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"

# layer: its folders | the layers right below it
layers=$(awk '
function emit(call,    n, i, w, words, name, section, dirs, below) {
    n = split(call, words, /[ \t()]+/)
    for (i = 1; i <= n; i++) {
        w = words[i]
        if (w == "" || w == "ivr_layer") continue
        if (name == "") { name = w; sub(/^ivr_/, "", name); continue }
        if (w == "DIRS" || w == "LINKS" || w == "SOURCES") { section = w; continue }
        if (section == "DIRS") dirs = dirs " " w
        if (section == "LINKS" && w ~ /^ivr_/) { sub(/^ivr_/, "", w); below = below " " w }
    }
    print name ":" dirs " |" below
    all = all " " name
}
{ sub(/#.*/, "") }
/^[ \t]*ivr_layer\(/ { inCall = 1; call = "" }
inCall {
    call = call " " $0
    if (index($0, ")")) { inCall = 0; emit(call) }
}
END { print "program: app |" all }' "$root/CMakeLists.txt")
if [ -z "$layers" ] || ! grep -q '^engine:' <<<"$layers"; then
    echo "check_layers: no ivr_layer(...) calls found in CMakeLists.txt"
    exit 1
fi

mapfile -t sources < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
awk -v layers="$layers" '
function folderOf(path,    best, f) {
    best = ""
    for (f in layerOfFolder)
        if (index(path, f "/") == 1 && length(f) > length(best)) best = f
    return best
}
function exists(path,    line) {
    if (path in known) return known[path]
    known[path] = ((getline line < path) >= 0)
    close(path)
    return known[path]
}
# Whether layer a may include layer b: b is a itself or below it.
function reaches(a, b,    i, n, parts) {
    if (a == b) return 1
    if ((a SUBSEP b) in reach) return reach[a, b]
    reach[a, b] = 0
    n = split(below[a], parts, " ")
    for (i = 1; i <= n; i++)
        if (reaches(parts[i], b)) { reach[a, b] = 1; break }
    return reach[a, b]
}
# Depth-first search for a loop; `kind` names the graph ("file" or "folder").
function visit(kind, node,    i, j, n, nxt, parts, loop) {
    state[kind, node] = 1
    stack[++depth] = node
    n = split(edges[kind, node], parts, " ")
    for (i = 1; i <= n; i++) {
        nxt = parts[i]
        if (state[kind, nxt] == 1) {
            loop = nxt
            for (j = depth; j >= 1 && stack[j] != nxt; j--) loop = stack[j] " -> " loop
            print "check_layers: " kind "s include each other in a loop: " nxt " -> " loop
            failed = 1
        } else if (!state[kind, nxt]) {
            visit(kind, nxt)
        }
    }
    depth--
    state[kind, node] = 2
}
function addEdge(kind, from, to) {
    if ((kind SUBSEP from SUBSEP to) in seen) return
    seen[kind, from, to] = 1
    edges[kind, from] = edges[kind, from] " " to
    nodes[kind, from] = 1
}
BEGIN {
    n = split(layers, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (lines[i] !~ /:/) continue
        name = lines[i]; sub(/:.*/, "", name)
        rest = lines[i]; sub(/^[^:]*:/, "", rest)
        split(rest, halves, "|")
        m = split(halves[1], folders, " ")
        for (k = 1; k <= m; k++) layerOfFolder[folders[k]] = name
        below[name] = halves[2]
    }
}
FNR == 1 {
    file = FILENAME
    folder = folderOf(file)
    if (folder == "") { print "check_layers: " file " is in no layer"; failed = 1 }
    dir = file; sub(/\/[^\/]*$/, "", dir)
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    if (exists(inc)) target = inc
    else if (exists(dir "/" inc)) target = dir "/" inc
    else next  # not one of ours
    to = folderOf(target)
    if (folder == "" || to == "") next
    if (!reaches(layerOfFolder[folder], layerOfFolder[to])) {
        printf "check_layers: %s:%d includes %s: layer %s is not below layer %s\n", file, FNR, inc,
               layerOfFolder[to], layerOfFolder[folder]
        failed = 1
    }
    addEdge("file", file, target)
    if (to != folder && layerOfFolder[to] == layerOfFolder[folder]) addEdge("folder", folder, to)
}
END {
    for (key in nodes) {
        split(key, parts, SUBSEP)
        if (!state[parts[1], parts[2]]) visit(parts[1], parts[2])
    }
    if (failed) exit 1
    print "check_layers: no include runs up a layer or loops"
}' "${sources[@]}"
