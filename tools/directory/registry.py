"""The places of the lists as the places stage gathers them: each by its
key, with its codes and where they came from, and the (name, municipality)
of every place that some list names."""

from .model import Place
from .names import fold_name, normal_name


class Places:
    def __init__(self, findings):
        self.by_key = {}
        self.findings = findings
        self.named_by_lists = set()   # (name, municipality) of every place the lists name, folded

    def get(self, key, default=None):
        return self.by_key.get(key, default)

    def __getitem__(self, key):
        return self.by_key[key]

    def __iter__(self):
        return iter(self.by_key.values())

    def normal_name(self, source, name):
        """normal_name, and the change recorded for the report."""
        fixed = normal_name(name)
        if fixed != name and source is not None:
            self.findings.normalised.append((source, name, fixed))
        return fixed

    def place(self, key, name, country, kind, district, municipality, principal=False):
        """The place of this key, made on first sight."""
        entry = self.by_key.get(key)
        if entry is None:
            entry = Place(key, self.normal_name(country, name), country, kind, district,
                          municipality, principal)
            self.by_key[key] = entry
        entry.principal = entry.principal or principal
        return entry

    def add_code(self, entry, code, source, source_pair):
        entry.codes.setdefault(code, set()).add(source)
        self.findings.contributions[source].setdefault(source_pair, set()).add((entry.key, code))

    def add_part_code(self, whole, part_name, code):
        """Records that `code` serves the part `part_name` of a place made of
        parts (the whole's own name, or no name, is the place itself)."""
        part_name = None if part_name is None else normal_name(part_name)
        if part_name is not None and fold_name(part_name) == fold_name(whole.name):
            whole.own_by_same_name.add(code)
        if part_name is None or fold_name(part_name) == fold_name(whole.name) \
                or fold_name("%s-%s" % (whole.municipality, part_name)) == fold_name(whole.name):
            whole.own_part.add(code)
        else:
            whole.parts.setdefault(part_name, set()).add(code)

    def list_place(self, name, municipality):
        """A place as some list names it: its name and its municipality."""
        self.named_by_lists.add((fold_name(normal_name(name)), fold_name(normal_name(municipality))))
