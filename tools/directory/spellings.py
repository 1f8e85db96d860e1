"""One spelling per place: two places whose names differ only by accents
and that share a code are one place that two lists spell differently ("Čierna
Hora" in Slovak Post's list and GeoNames, "Čierná Hora" in the parts list).
The spelling that GeoNames confirms stays; the other is dropped, and the
report names each pair."""

import unicodedata

from .model import in_key_order
from .names import fold_name


def without_accents(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if unicodedata.category(c) != "Mn")


def accent_twins(places):
    """Pairs of places whose names differ only by accents and that share a
    code: [(place, place)], in a stable order."""
    by_letters = {}
    for place in in_key_order(places):
        if place.codes and not place.dropped:
            by_letters.setdefault((place.country, without_accents(fold_name(place.name))),
                                  []).append(place)
    pairs = []
    for same in by_letters.values():
        for i, first in enumerate(same):
            for second in same[i + 1:]:
                if first.name != second.name and set(first.codes) & set(second.codes):
                    pairs.append((first, second))
    return pairs


