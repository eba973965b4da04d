#!/usr/bin/env bash
# scripts/check-layers fails on an include that goes up core/LAYERS (root-relative or relative
# to the including file) and on a folder of core that core/LAYERS leaves out, naming the file and
# line; it accepts includes within a folder and downwards, and this repository's own core.
#
#   check-layers-finds-upward-includes.sh REPOSITORY
set -euo pipefail
repository="$1"
check="$repository/scripts/check-layers"

source "$(dirname "${BASH_SOURCE[0]}")/include-check-harness.sh"

# A tree of three folders, lowest first, whose includes all go down or stay within a folder.
tree() {
    rm -rf "$work/core"
    mkdir -p "$work/core/low" "$work/core/middle" "$work/core/high/deep"
    printf 'low\nmiddle\n\nhigh\n' >"$work/core/LAYERS"
    printf '#pragma once\n' >"$work/core/low/Low.h"
    printf '#include "core/low/Low.h"\n#include <vector>\n' >"$work/core/middle/Middle.h"
    printf '#include "core/middle/Middle.h"\n#include "core/high/High.h"\n' \
        >"$work/core/high/deep/Deep.cpp"
    printf '#include "core/low/Low.h"\n' >"$work/core/high/High.h"
}

tree
expect "downward includes" 0 ""

tree
printf '#pragma once\n\n#include "core/high/High.h"\n' >"$work/core/low/Low.h"
expect "root-relative upward include" 1 \
    "core/low/Low.h:3: includes core/high/High.h, but core/LAYERS lists high above low."

tree
printf '  #  include <core/middle/Middle.h>\n' >"$work/core/low/Angled.cpp"
expect "angled upward include" 1 \
    "core/low/Angled.cpp:1: includes core/middle/Middle.h, but core/LAYERS lists middle above low."

tree
printf '#include "../high/High.h"\n' >"$work/core/middle/Relative.cpp"
expect "relative upward include" 1 \
    "core/middle/Relative.cpp:1: includes core/high/High.h, but core/LAYERS lists high above middle."

tree
mkdir -p "$work/core/stray"
expect "unlisted folder" 1 "core/stray: a folder of core that core/LAYERS does not list."

tree
printf 'low\nmiddle\nlow\nhigh\n' >"$work/core/LAYERS"
expect "folder listed twice" 2 ""

"$check" "$repository" || fail "The repository's own core includes upwards (above)."
