#!/usr/bin/env bash
# scripts/check-features fails on an include of the interface that crosses into another feature
# (root-relative or relative to the including file) unless the including file is the shell or a
# listed host of that sheet, on the model including the interface, and on a source outside a
# feature folder, naming the file and line; it accepts this repository's own application.
#
#   check-features-finds-crossing-includes.sh REPOSITORY
set -euo pipefail
repository="$1"
check="$repository/scripts/check-features"

source "$(dirname "${BASH_SOURCE[0]}")/include-check-harness.sh"

# An application of four interface features and two model features whose includes all keep to
# the rules: own folder, shared widgets, the model, the shell everywhere, and one listed host.
tree() {
    rm -rf "$work/Pelorin"
    mkdir -p "$work/Pelorin/model/colour" "$work/Pelorin/model/document" \
        "$work/Pelorin/ui/shell" "$work/Pelorin/ui/colour" "$work/Pelorin/ui/panels" \
        "$work/Pelorin/ui/structure" "$work/Pelorin/ui/drafting" "$work/Pelorin/ui/widgets/canvas"
    printf '#pragma once\n' >"$work/Pelorin/model/document/DocumentModel.h"
    printf '#include "Pelorin/model/document/DocumentModel.h"\n' \
        >"$work/Pelorin/model/colour/ColorHost.h"
    printf '#pragma once\n' >"$work/Pelorin/ui/widgets/canvas/Canvas.h"
    printf '#include "Pelorin/ui/widgets/canvas/Canvas.h"\n' >"$work/Pelorin/ui/widgets/Label.h"
    printf '#include "Pelorin/ui/panels/Sidebar.h"\n#include "Pelorin/ui/widgets/Label.h"\n' \
        >"$work/Pelorin/ui/panels/Sidebar.cpp"
    printf '#pragma once\n' >"$work/Pelorin/ui/panels/Sidebar.h"
    printf '#include "Pelorin/model/colour/ColorHost.h"\n#include "../widgets/Label.h"\n' \
        >"$work/Pelorin/ui/colour/Colors.cpp"
    printf '#pragma once\n' >"$work/Pelorin/ui/colour/Colors.h"
    printf '#include "Pelorin/ui/colour/Colors.h"\n#include <Pelorin/ui/panels/Sidebar.h>\n' \
        >"$work/Pelorin/ui/shell/Window.cpp"
    printf '#pragma once\n' >"$work/Pelorin/ui/drafting/TaggingProposalView.h"
    printf '#pragma once\n' >"$work/Pelorin/ui/drafting/OCRWorkspace.h"
    printf '#include "Pelorin/ui/drafting/TaggingProposalView.h"\n' \
        >"$work/Pelorin/ui/structure/StructureHostedSheets.cpp"
}

crossing() {
    echo "$1:$2: includes $3, from the feature $4; $5 includes only its own folder, widgets/," \
        "the model and the sheets it hosts (scripts/check-features)."
}

tree
expect "includes within the rules" 0 ""

tree
printf '#include "Pelorin/ui/widgets/Label.h"\n\n#include "Pelorin/ui/panels/Sidebar.h"\n' \
    >>"$work/Pelorin/ui/colour/Colors.h"
expect "another feature's file" 1 \
    "$(crossing Pelorin/ui/colour/Colors.h 4 Pelorin/ui/panels/Sidebar.h panels colour)"

tree
printf '#include "../../colour/Colors.h"\n' >"$work/Pelorin/ui/widgets/canvas/Marks.cpp"
expect "shared widget reaching up, relatively" 1 \
    "$(crossing Pelorin/ui/widgets/canvas/Marks.cpp 1 Pelorin/ui/colour/Colors.h colour widgets)"

tree
printf '#include "Pelorin/ui/drafting/OCRWorkspace.h"\n' \
    >>"$work/Pelorin/ui/structure/StructureHostedSheets.cpp"
expect "a host including a sheet it is not listed for" 1 \
    "$(crossing Pelorin/ui/structure/StructureHostedSheets.cpp 2 \
        Pelorin/ui/drafting/OCRWorkspace.h drafting structure)"

tree
printf '#include "Pelorin/ui/widgets/Label.h"\n' >"$work/Pelorin/model/colour/Presenter.cpp"
expect "model including the interface" 1 \
    "Pelorin/model/colour/Presenter.cpp:1: includes Pelorin/ui/widgets/Label.h, but the model never includes the interface."

tree
printf '#pragma once\n' >"$work/Pelorin/ui/Stray.h"
expect "source outside a feature folder" 1 \
    "Pelorin/ui/Stray.h: a source of the application outside a feature folder of Pelorin/ui."

"$check" "$repository" || fail "The application's feature folders include across (above)."
