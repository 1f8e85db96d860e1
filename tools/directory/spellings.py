"""One spelling per place: two places whose names differ only by accents
and that share a code are one place that two lists spell differently ("Čierna
Hora" in Slovak Post's list and GeoNames, "Čierná Hora" in the parts list).
The spelling that GeoNames confirms stays; the other is dropped, and the
report names each pair."""

import unicodedata

from .names import fold_name


def without_accents(text):
    return "".join(c for c in unicodedata.normalize("NFD", text)
                   if unicodedata.category(c) != "Mn")


def accent_twins(places):
    """Pairs of places whose names differ only by accents and that share a
    code: [(place, place)], in a stable order."""
    by_letters = {}
    for key in sorted(places, key=repr):
        place = places[key]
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


def one_spelling_per_place(col, confirmed):
    """Drops the twin whose spelling `confirmed` (folded names that another
    source writes) does not hold, where it holds the other's; its town's
    parts take the confirmed spelling.  Returns the pairs settled as
    (kept, dropped) and the pairs left, both named in the report."""
    settled, left = [], []
    for first, second in accent_twins(col.places):
        first_ok = fold_name(first.name) in confirmed
        second_ok = fold_name(second.name) in confirmed
        if first_ok == second_ok:
            left.append((first, second))
            continue
        kept, dropped = (first, second) if first_ok else (second, first)
        dropped.dropped = "the same place as %s, which another source spells so" % kept.name
        whole = col.places.get(dropped.whole)
        if whole is not None and dropped.name in whole.parts:
            whole.parts.setdefault(kept.name, set()).update(whole.parts.pop(dropped.name))
        settled.append((kept, dropped))
    return settled, left
