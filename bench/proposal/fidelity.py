"""Whether the proposal road's repair leaves a document as it was for its readers: the same
text (pdftotext, page by page), the same look (every page rendered by pdftoppm, pixel for
pixel) and no validator rule failed anew.

"Failed anew" means: our pdf-validator, as the PDF/UA part the repaired file claims (1 unless
it claims 2), fails a rule on the repaired file that it does not fail on the document the road
started from. The rules checked on the tag tree itself (structure elements and the tree's
root) are counted apart: an untagged document has no tree, so it cannot fail them, and the
repaired one must newly meet them; they are faults of the proposed tree, not changes to what
the document already was. Every other rule (page content, fonts, annotations, metadata,
language, marked content) judged the original too, so failing it after repair is a change
the repair made.

compare(original, candidate, tools) measures one document; the tables and goals of the
benchmark's run are made from its rows."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

import numpy

# Every page is rendered at a modest resolution, a few pages at a time so that a long document
# never holds all its pages on the shared disk at once. A page differs when any pixel does.
RESOLUTION = 72
PAGES_AT_ONCE = 16

# Validator objects that only page content has, though their names start like structure
# elements': the untagged original is judged on these too.
CONTENT_OBJECTS = {"SESimpleContentItem", "SEMarkedContent", "SETextItem",
                   "SEGraphicContentItem"}


def on_tag_tree(checked_object):
    """Whether a rule checks the tag tree itself, so an untagged document cannot fail it."""
    return (checked_object in ("PDStructElem", "PDStructTreeRoot", "CosAlt", "CosActualText")
            or (checked_object.startswith("SE") and checked_object not in CONTENT_OBJECTS))


# ---------------------------------------------------------------- text

def page_texts(pdf, tools):
    """pdftotext's text of each page (the form feed it ends each page with splits them)."""
    text = subprocess.run([tools.pdftotext, pdf, "-"], capture_output=True, check=True,
                          timeout=tools.timeout).stdout.decode("utf-8", "replace")
    return text.split("\f")


def text_differences(original, candidate):
    """[(page, line on that page, original's text, candidate's text)] of the first line that
    differs on each page whose text differs, each shown from a little before the first
    character that differs."""
    differ = []
    for page, (a, b) in enumerate(zip(original, candidate), 1):
        if a != b:
            a, b = a.split("\n"), b.split("\n")
            line = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            x = a[line] if line < len(a) else "(end of page)"
            y = b[line] if line < len(b) else "(end of page)"
            same = len(os.path.commonprefix([x, y]))
            start = max(0, same - 20)
            differ.append((page, line + 1, x[start:start + 70], y[start:start + 70]))
    if len(original) != len(candidate):
        differ.append((min(len(original), len(candidate)), 0, "%d pages" % len(original),
                       "%d pages" % len(candidate)))
    return differ


# ---------------------------------------------------------------- look

def render(pdf, first, last, folder, tools):
    """The pages first..last as arrays of RGB pixels, in page order."""
    os.makedirs(folder)
    subprocess.run(["pdftoppm", "-r", str(RESOLUTION), "-f", str(first), "-l", str(last), pdf,
                    os.path.join(folder, "p")], capture_output=True, check=True,
                   timeout=tools.timeout)
    images = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            # pdftoppm writes binary PPM: "P6", width, height, 255, then the pixels
            _, width, height, _, pixels = f.read().split(maxsplit=4)
        images.append(numpy.frombuffer(pixels, numpy.uint8).reshape(int(height), int(width), 3))
    shutil.rmtree(folder)
    return images


def look_differences(original, candidate, pages, job, tools):
    """[(page, share of pixels changed, largest change of a colour channel out of 255)] of
    the pages whose renderings differ."""
    differ = []
    for first in range(1, pages + 1, PAGES_AT_ONCE):
        last = min(first + PAGES_AT_ONCE - 1, pages)
        before = render(original, first, last, os.path.join(job, "before"), tools)
        after = render(candidate, first, last, os.path.join(job, "after"), tools)
        if len(before) != len(after):
            raise RuntimeError("pdftoppm rendered %d and %d of pages %d-%d" % (
                len(before), len(after), first, last))
        for page, (a, b) in enumerate(zip(before, after), first):
            if a.shape != b.shape:
                differ.append((page, 1.0, 255))
            elif not numpy.array_equal(a, b):
                delta = numpy.abs(a.astype(numpy.int16) - b)
                differ.append((page, float(numpy.mean(delta.max(axis=2) > 0)), int(delta.max())))
    return differ


# ---------------------------------------------------------------- validator

def claimed_pdfua_part(pdf):
    """The PDF/UA part the file's XMP metadata claims (pdfuaid:part), or None."""
    import pikepdf
    with pikepdf.open(pdf) as document:
        part = str(document.open_metadata().get("{http://www.aiim.org/pdfua/ns/id/}part", ""))
    return int(part) if part.strip().isdigit() else None


def failed_rules(pdf, part, tools):
    """{rule: (checked object, description)} of the rules pdf fails as PDF/UA-<part>."""
    run = subprocess.run([tools.validator, "--format", "xml", "--flavour", "ua%d" % part,
                          "--workers", "1", pdf], capture_output=True, timeout=tools.timeout)
    if run.returncode not in (0, 1):  # 1: not compliant; anything else: not checked
        reason = run.stderr.decode("utf-8", "replace").strip().splitlines()
        raise RuntimeError("pdf-validator could not check %s: %s" % (
            os.path.basename(pdf), reason[0] if reason else "exit %d" % run.returncode))
    return {"UA-%d %s-%s" % (part, rule.get("clause"), rule.get("testNumber")): (
                rule.findtext("object") or "", (rule.findtext("description") or "").strip())
            for rule in ElementTree.fromstring(run.stdout).iter("rule")
            if rule.get("status") == "failed"}


def new_failures(original, candidate, tools):
    """({rule: description} failed anew outside the tag tree, {rule: description} failed on
    the tag tree)."""
    part = 2 if claimed_pdfua_part(candidate) == 2 else 1
    before = failed_rules(original, part, tools)
    after = failed_rules(candidate, part, tools)
    new = {rule: found for rule, found in after.items() if rule not in before}
    return ({rule: text for rule, (checked, text) in new.items() if not on_tag_tree(checked)},
            {rule: text for rule, (checked, text) in new.items() if on_tag_tree(checked)})


# ---------------------------------------------------------------- one document

def page_count(pdf, tools):
    info = subprocess.run([tools.pdfinfo, pdf], capture_output=True, text=True,
                          timeout=tools.timeout).stdout
    found = re.search(r"^Pages:\s+(\d+)", info, re.M)
    return int(found.group(1)) if found else 0


def compare(original, candidate, tools):
    """The fidelity of one repaired document against the document it was made from."""
    started = time.time()
    job = tempfile.mkdtemp(prefix="fidelity-", dir=tools.workdir)
    row = {}
    try:
        row["texts"] = text_differences(page_texts(original, tools), page_texts(candidate, tools))
        pages = page_count(original, tools)
        if page_count(candidate, tools) != pages:
            row["looks"] = [(0, 1.0, 255)]  # page 0: the page count itself changed
        else:
            row["looks"] = look_differences(original, candidate, pages, job, tools)
        row["new_rules"], row["tree_rules"] = new_failures(original, candidate, tools)
    except Exception as exc:  # one document must not stop the run
        row["error"] = "%s: %s" % (type(exc).__name__, str(exc)[:200])
    finally:
        shutil.rmtree(job, ignore_errors=True)
    row["seconds"] = round(time.time() - started, 1)
    return row
