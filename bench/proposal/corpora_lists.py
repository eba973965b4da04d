"""The proposal benchmark's lists of documents (tagged.tsv, outline.tsv, beamer.tsv beside this
file), where each document lies in the corpora cache, and the team's tag-truth tool loaded as a
module."""

import importlib.machinery
import importlib.util
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORPORA = ("tagged", "outline", "beamer")


def default_cache():
    base = os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache")
    return os.path.join(base, "pelorin", "proposal-corpora")


class Document:
    """One row of a list: which corpus and producer, its name, the package and the file in it
    that it comes from, how it is made, and a note."""

    def __init__(self, corpus, producer, name, package, path, how, note):
        self.corpus, self.producer, self.name = corpus, producer, name
        self.package, self.path, self.how, self.note = package, path, how, note

    @property
    def dropped(self):
        return self.note.startswith("dropped:")

    def target(self, cache):
        if self.corpus == "beamer":
            return os.path.join(cache, "beamer", self.name + ".pdf")
        return os.path.join(cache, self.corpus, self.producer, self.name + ".pdf")


def read(corpus):
    """The documents of one list: tab-separated fields, '#' lines are comments."""
    documents = []
    with open(os.path.join(HERE, corpus + ".tsv"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if corpus == "tagged":
                producer, name, package, path, note = (fields + [""] * 5)[:5]
                how = producer
            elif corpus == "outline":
                producer, name, package, path, how, note = (fields + [""] * 6)[:6]
            else:
                name, package, path, note = (fields + [""] * 4)[:4]
                producer, how = "beamer", "shipped"
            documents.append(Document(corpus, producer, name, package, path, how, note))
    return documents


def find_tag_truth():
    given = os.environ.get("PELORIN_TAG_TRUTH")
    if given:
        return given
    folder = ROOT
    while True:
        candidate = os.path.join(folder, "shared", "tools", "tag-truth")
        if os.path.exists(candidate):
            return candidate
        parent = os.path.dirname(folder)
        if parent == folder:
            raise SystemExit("tag-truth not found in shared/tools beside the repository; "
                             "set PELORIN_TAG_TRUTH to its path")
        folder = parent


class TimedSubprocess:
    """The subprocess module with a time limit on every run: pdfinfo -struct-text can take many
    minutes over a tree of thousands of elements, and one document must not hold up the run."""

    def __init__(self, seconds):
        self.seconds = seconds

    def run(self, *args, **kwargs):
        kwargs.setdefault("timeout", self.seconds)
        return subprocess.run(*args, **kwargs)

    def __getattr__(self, name):
        return getattr(subprocess, name)


def load_tag_truth(seconds):
    """tag-truth as a module, every command it runs limited to `seconds`."""
    loader = importlib.machinery.SourceFileLoader("tag_truth", find_tag_truth())
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("tag_truth", loader))
    loader.exec_module(module)
    module.subprocess = TimedSubprocess(seconds)
    return module
