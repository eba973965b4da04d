"""The proposal benchmark's lists of documents (tagged.tsv, outline.tsv, beamer.tsv beside this
file) and where each document lies in the corpora cache."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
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
