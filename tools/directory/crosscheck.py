"""The GeoNames cross-check for the report: every distinct (place, code)
pair of the GeoNames postal dumps, looked up in the table and sorted into
one kind of match or difference.  The report only writes it."""

import re
from dataclasses import dataclass
from enum import Enum

from .catalogue import GEONAMES_CZ, GEONAMES_SK
from .record import visible

# The dumps that are checked: (country, list role).
DUMPS = (("CZ", GEONAMES_CZ), ("SK", GEONAMES_SK))


class PairKind(Enum):
    """How a GeoNames pair stands in the table, the closest match first."""
    SAME = "same text and code"
    QUALIFIED = "same name with a qualifier, same code"
    OTHER_CODES = "name in the table, with other codes only"
    OTHER_NAMES = "code in the table, under other names"
    CODE_MISSING = "code not in the table"


# The kinds in which the table has the pair.
FOUND = (PairKind.SAME, PairKind.QUALIFIED)


@dataclass(frozen=True)
class DumpCheck:
    """One GeoNames dump against the table."""
    country: str       # "CZ" or "SK"
    source: str        # the dump's list role
    pairs: int         # distinct (place, code) pairs of the dump
    counts: dict       # PairKind -> pairs of that kind, every kind present
    examples: dict     # PairKind -> "place code" of its pairs, sorted by place and code

    @property
    def found(self):
        """Pairs that the table has, under the same text or with a qualifier."""
        return sum(self.counts[kind] for kind in FOUND)


def name_part(text):
    """The name without its qualifier: "Albrechtice (Karviná)" -> "Albrechtice"."""
    return text.split(" (", 1)[0]


def geonames_form(place):
    """A GeoNames place in the table's form: "Dvorníky - Včeláre" -> "Dvorníky-Včeláre"."""
    return re.sub(r" - ", "-", place.strip())


def cross_check(build, rows):
    """DumpCheck of each GeoNames dump; `rows` are (code, stored text, place)."""
    by_pair, codes = set(), set()
    names = {}   # a place's name, a text's name part and a whole text -> their codes
    for code, stored, place in rows:
        text = visible(stored)
        by_pair.add((text, code))
        names.setdefault(place.name, set()).add(code)    # the name before shortening
        names.setdefault(name_part(text), set()).add(code)
        names.setdefault(text, set()).add(code)
        codes.add(code)

    def kind(place, code):
        if (place, code) in by_pair:
            return PairKind.SAME
        if code in names.get(place, ()):
            return PairKind.QUALIFIED
        if place in names:
            return PairKind.OTHER_CODES
        if code in codes:
            return PairKind.OTHER_NAMES
        return PairKind.CODE_MISSING

    checks = []
    for country, source in DUMPS:
        pairs = {(geonames_form(row.place), row.code.replace(" ", "")) for row in build.lists[source]}
        counts = dict.fromkeys(PairKind, 0)
        examples = {}
        for place, code in sorted(pairs):
            found = kind(place, code)
            counts[found] += 1
            examples.setdefault(found, []).append("%s %s" % (place, code))
        checks.append(DumpCheck(country, source, len(pairs), counts,
                                {found: tuple(items) for found, items in examples.items()}))
    return checks
