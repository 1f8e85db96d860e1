"""Settling: every decision about which codes stand where is made here,
once, on the places that the lists gave, and then the places are frozen.

In this order:

1. the newer list holds: a part of a street town takes the codes that the
   street list gives a street of its name over those of older lists;
2. a place's own codes: those the lists give the place itself, save codes
   of certain houses;
3. a Czech town's centre: its codes stand on the town's bare row;
4. a street town: its main code and the codes no part has by name on its
   bare row, the codes of a handful of streets with their post office; a
   numbered post office with the codes of its own town;
5. one spelling per place;

How a place's rows read, and which row a person finds it by, is the rows
stage's (principles.py); settling never runs it.
"""

import re

from .catalogue import SK_STREETS
from .model import Kind, in_key_order
from .names import fold_name
from .record import MAX_VISIBLE
from .reviewed import SPLIT_CITIES, TOWN_CENTRES
from .slovak_index import goes_by_street
from .spellings import accent_twins


def settle(sk, places, findings):
    """Settles every place and freezes it; returns the places that stand in
    the table (with codes and not dropped), in key order."""
    newer_street_codes_of_parts(sk, places, findings)
    for place in places:
        place.own = set(place.own_part) - place.house_codes
    for place in in_key_order(places):
        if place.country == "CZ" and place.kind is Kind.MUNICIPALITY:
            centre_codes(place)
    settle_wholes(sk, places, findings)
    findings.twins = one_spelling_per_place(places, set(sk.geonames) | {
        name for name, _ in sk.geonames_earlier})
    standing = [p for p in in_key_order(places) if p.codes and not p.dropped]
    for place in places:
        place.freeze()
    return standing


# ---- The newer list holds ---------------------------------------------------

def newer_street_codes_of_parts(sk, places, findings):
    """A part of a town whose codes go by street, to which only lists older
    than the street list give a code, where the street list has a street of
    the part's own name with other codes ("Malé Bielice" of Partizánske:
    95804 in the lists of 2021, the street Malé Bielice 95801 in the street
    list of 2024): the street list is newer, so the part takes its street's
    codes, and the case is recorded.  Which lists are older, the catalogue's
    states say (sk.older_than_streets)."""
    for piece in in_key_order(places):
        town = places.get(piece.part_of)
        if piece.country != "SK" or piece.kind is not Kind.PART or town is None \
                or not goes_by_street(sk, town.name, town.district):
            continue
        street = {code for code, _, name in sk.street_codes.get(town.name, [])
                  if fold_name(name) == fold_name(piece.name)
                  and (town.name, fold_name(name), code) in sk.whole_streets}
        older = sorted(code for code, sources in piece.codes.items()
                       if code not in street and set(sources) <= set(sk.older_than_streets))
        if not street or not older:
            continue
        older_lists = sorted(set().union(*(piece.codes[code] for code in older)))
        for code in older:
            del piece.codes[code]
            town.parts.get(piece.name, set()).discard(code)
        for code in sorted(street):
            places.add_code(piece, code, SK_STREETS, (piece.name, code))
            places.add_part_code(town, piece.name, code)
        findings.disagreements.append((
            "%s - %s" % (town.name, piece.name),
            "%s: %s" % (", ".join(older_lists), ", ".join(older)),
            "%s: the street %s, %s" % (SK_STREETS, piece.name, ", ".join(sorted(street))),
            "the street list's codes"))


# ---- A Czech town's centre --------------------------------------------------

def centre_codes(town):
    """The codes of a Czech town's centre stand on its bare row: the part
    that bears the town's name, else its part "I", "-Staré Město",
    "-Vnitřní Město", "-centrum" or "-Město" ("Pardubice-Staré Město"), else
    the part named by the town's name without its first word ("Petrovice" of
    Velké Petrovice)."""
    pattern = re.escape(town.name) + r"( I(-.+)?|-Staré Město|-Vnitřní Město|-centrum|-[Mm]ěsto)"
    named_centre = TOWN_CENTRES.get(town.name)
    centres = [name for name in sorted(town.parts)
               if re.fullmatch(pattern, name) or named_centre == name] \
        or [name for name in sorted(town.parts) if name == without_first_word(town.name)]
    if town.own or not centres:
        return
    town.centre = centres[0]
    town.own |= town.parts[centres[0]]


def without_first_word(name):
    """A name of two words or more without its first ("Velké Petrovice" to
    "Petrovice"); None for one word, and for a name joined of two ("Podhorní
    Újezd a Vojice"), whose last words are another place."""
    words = name.split(" ")
    return " ".join(words[1:]) if len(words) > 1 and "a" not in words else None


# ---- Street towns and numbered post offices ---------------------------------

# A city that stands by borough has a main code only where the code serves
# at least one street in this many.
MAIN_CODE_SHARE = 5


def main_street_code(sk, town):
    """The code that most streets of a town whose codes go by street use: the
    code a person writes for the town.  Of a city that stands by borough and
    post office, only a code that serves a fifth of its streets or more
    (Košice 04001, 403 of 931); none for Bratislava, whose commonest code
    serves 122 of 2,158."""
    if town.kind is not Kind.MUNICIPALITY:
        return None
    counts = {}
    for code, _, _ in sk.street_codes.get(town.name, []):
        if code in town.codes:
            counts[code] = counts.get(code, 0) + 1
    if not counts:
        return None
    main = min(counts, key=lambda code: (-counts[code], code))
    if town.name in SPLIT_CITIES and counts[main] * MAIN_CODE_SHARE < sum(counts.values()):
        return None
    return main


# Fewer streets than this make a code of "a handful of streets": it serves
# a corner of the town, not the town, and does not stand on its bare row.
HANDFUL_OF_STREETS = 10


def street_counts(sk, town):
    """How many streets of a town whose codes go by street use each code."""
    counts = {}
    for code, _, _ in sk.street_codes.get(town.name, []):
        counts[code] = counts.get(code, 0) + 1
    return counts


def codes_of_a_handful_of_streets(sk, town):
    """The codes of a town whose codes go by street that no part of it has
    by name and that only a handful of its streets use ("Nitra" 95141, one
    street in Lužianky): they stand with their post office, not with the
    town."""
    named = town.part_codes()
    counts = street_counts(sk, town)
    return sorted(code for code in town.codes
                  if code not in named and code != main_street_code(sk, town)
                  and code in counts and counts[code] < HANDFUL_OF_STREETS)


def settle_wholes(sk, places, findings):
    """The codes that a town's bare row keeps, and the codes of its numbered
    post offices.

    A town whose codes go by street keeps on its bare row its main code and
    the codes that no part of it has by name, save those of a handful of
    streets; a city that stands by borough keeps its main code only.  A
    numbered post office keeps the codes of its own town (not of the
    villages it delivers to), each with the parts of the town that the code
    serves.
    """
    towns = {}
    for place in places:
        if place.country == "SK" and place.kind is Kind.MUNICIPALITY:
            towns.setdefault(place.name, []).append(place)
    street_towns = [place for place in in_key_order(places)
                    if place.street_town
                    or place.name in SPLIT_CITIES and place.kind is Kind.MUNICIPALITY
                    and place.country == "SK"]
    for place in street_towns:
        named = place.part_codes()
        # A city that stands by borough keeps its main code alone on its bare
        # row; its other codes stand with their boroughs and post offices.
        place.own = set() if place.name in SPLIT_CITIES else set(place.codes) - named
        place.street_counts = street_counts(sk, place)
        main = main_street_code(sk, place)
        place.main_code = main
        if main is not None:
            place.own.add(main)
    for office in in_key_order(places):
        if office.kind is not Kind.POST_OFFICE:
            continue
        homes = [t for t in towns.get(office.municipality, []) if set(t.codes) & set(office.codes)]
        if len(homes) != 1:
            continue
        home = homes[0]
        for code in sorted(set(office.codes) - set(home.codes)):
            findings.notes.append(("post offices", "%s %s" % (office.name, code),
                              "a code of a place that the office delivers to, not of %s: "
                              "it stands with that place" % home.name))
            del office.codes[code]
        office.part_of = home.key
        for code in office.codes:
            served = sorted(name for name, codes in home.parts.items() if code in codes)
            if not served or code in home.own:
                places.add_part_code(office, None, code)
            for name in served:
                places.add_part_code(office, name, code)
        office.own = office.own_part - office.house_codes
    for place in street_towns:
        counts = street_counts(sk, place)
        for code in codes_of_a_handful_of_streets(sk, place):
            findings.handful_codes.append((place.name, code, counts[code]))
            place.own.discard(code)
            street = the_one_street(sk, place, code)
            if street is not None:
                # A person on that street who types the town finds it:
                # "Nitra (ul. Rastislavova)", beside its post office.
                findings.street_code_rows.append((place.name, code, street))
                places.add_part_code(place, street, code)
                continue
            del place.codes[code]
        if place.name in SPLIT_CITIES:
            named = place.part_codes()
            for code in sorted(set(place.codes) - named - place.own):
                # "Košice" 04012: no borough's code and not the city's: it
                # stands with its post office ("Košice 12").
                findings.office_codes.append((place.name, code, counts.get(code, 0)))
                del place.codes[code]


def the_one_street(sk, town, code):
    """"ul. Street" where a code serves one street of a town whose codes go
    by street, the street is a street (no place of the lists bears its name,
    and not only one of its buildings) and "Town (ul. Street)" fits in 27
    characters; else None."""
    streets = [street for c, _, street in sk.street_codes.get(town.name, []) if c == code]
    if len(streets) != 1 or (town.name, fold_name(streets[0]), code) not in sk.whole_streets:
        return None
    name = streets[0]
    folded = fold_name(name)
    if not reads_as_a_street(name) or folded in sk.official_parts or folded in sk.geonames \
            or folded in {fold for fold, _ in sk.municipality_names}:
        return None
    shown = "ul. " + name
    return shown if len("%s (%s)" % (town.name, shown)) <= MAX_VISIBLE else None


# The shapes of a Slovak street's name: after a preposition ("Pri stanici"),
# with a word for a street, or an adjective ("Tekovská", "Rastislavova",
# "Krahulčia").  A noun alone ("Hnusno", "Pavlov Dvor") is mostly a
# settlement that the list writes in the street's column.
STREET_NAME = re.compile(r"(?i)^(pri|na|pod|nad|za|cez|k|ku|do|medzi|popri) \S|"
                         r"\b(ulica|námestie|nábrežie|cesta|sad|rad)\b|"
                         r"^\S*(á|ia|ova|ská|cká)$")


def reads_as_a_street(name):
    return STREET_NAME.search(name) is not None


# ---- One spelling per place ---------------------------------------------------

def one_spelling_per_place(places, confirmed):
    """Drops the twin whose spelling `confirmed` (folded names that another
    source writes) does not hold, where it holds the other's; its town's
    parts take the confirmed spelling.  Returns the pairs settled as
    (kept, dropped) and the pairs left, both named in the report."""
    settled, left = [], []
    for first, second in accent_twins(places):
        first_ok = fold_name(first.name) in confirmed
        second_ok = fold_name(second.name) in confirmed
        if first_ok == second_ok:
            left.append((first, second))
            continue
        kept, dropped = (first, second) if first_ok else (second, first)
        dropped.dropped = "the same place as %s, which another source spells so" % kept.name
        whole = places.get(dropped.part_of)
        if whole is not None and dropped.name in whole.parts:
            whole.parts.setdefault(kept.name, set()).update(whole.parts.pop(dropped.name))
        settled.append((kept, dropped))
    return settled, left
