"""The checks of the table as a person reads it, one a rule, in one
register: each with its key (the key of its "Before" figure in
data/figures_before.csv), the report's section and title, and its
function.  A check takes the build and returns the cases that break its
rule (an empty list where the rule holds); the report and the reading-rules
test both walk the register.

A check computes its condition on its own, from the lists (the places and
codes they give, the readers' records, the catalogue's states) and the
finished rows (their text, code, place and the parts they name): never with
a helper of the texts stage, from the qualifier or uncut text it recorded,
or from what settling decided (a town's main code, its centre, a place's
own codes), so that a wrong rule or decision shows.  Only the limits that
both share (27 characters, the 16 that a person types, a handful of
streets, a city's main-code share) come from where they are set.
"""

import functools
import re
import unicodedata
import weakref
from dataclasses import dataclass
from typing import Callable, Optional

from .catalogue import SK_STREETS, older_than
from .model import Kind
from .names import clean, five_digits, fold_name
from .reviewed import DISTRICT_SHORT, SPLIT_CITIES, TOOL_WORDS, TOWN_CENTRES, WORD_SHORT
from .record import MAX_VISIBLE
from .settle import HANDFUL_OF_STREETS, MAIN_CODE_SHARE
from .shortening import TYPED_PREFIX


def once_a_build(compute):
    """What `compute` reads from a build, computed once for that build and
    shared by the checks that need it."""
    made = {}

    @functools.wraps(compute)
    def once(build):
        ref, value = made.get(id(build), (None, None))
        if ref is None or ref() is not build:
            value = compute(build)
            made.clear()
            made[id(build)] = (weakref.ref(build), value)
        return value
    return once


def standing_places(build):
    """The places with codes, as the lists gave them (in the order read)."""
    return [p for p in build.places if p.codes]


def typed(name):
    """What a person types to find a name: the name, or its first
    TYPED_PREFIX characters, case folded."""
    return name[:TYPED_PREFIX].casefold()


# ---- What the lists say of a town, read here on their own ------------------
# Settling decides the same facts for the rows; a check reads them from the
# lists again, so that a wrong decision shows.

@once_a_build
def street_counts_of_the_list(build):
    """How many streets of each town the street list gives each code:
    {town: {code: streets}}, read from the list itself."""
    counts = {}
    for street in build.lists[SK_STREETS]:
        code = five_digits(street.code)
        if code:
            town = counts.setdefault(clean(street.town), {})
            town[code] = town.get(code, 0) + 1
    return counts


def goes_by_street(place):
    """A Slovak town whose codes go by street, or a city that stands by
    borough."""
    return place.kind is Kind.MUNICIPALITY and place.country == "SK" and (
        place.street_town or place.name in SPLIT_CITIES)


def main_code_of_the_list(place, counts):
    """The code that most of a street town's streets use (the lower code of
    a tie); none for a city that stands by borough where that code serves
    fewer than one street in MAIN_CODE_SHARE."""
    town = {code: n for code, n in counts.get(place.name, {}).items() if code in place.codes}
    if not goes_by_street(place) or not town:
        return None
    main = min(town, key=lambda code: (-town[code], code))
    if place.name in SPLIT_CITIES and town[main] * MAIN_CODE_SHARE < sum(town.values()):
        return None
    return main


def centre_of_the_list(place):
    """The part of a Czech town with no code of its own that is its centre:
    the part of the town's name, its part "I", "-Staré Město", "-Vnitřní
    Město", "-centrum" or "-Město", the reviewed table's centre, else the
    part named by the town's name without its first word."""
    if place.country != "CZ" or place.kind is not Kind.MUNICIPALITY \
            or set(place.own_part) - set(place.house_codes):
        return None
    name = place.name
    endings = ("-Staré Město", "-Vnitřní Město", "-centrum", "-Město", "-město")
    for part in sorted(place.parts):
        rest = part[len(name):] if part.startswith(name) else None
        if rest is not None and (rest == " I" or rest.startswith(" I-") or rest in endings) \
                or TOWN_CENTRES.get(name) == part:
            return part
    words = name.split(" ")
    if len(words) > 1 and "a" not in words and " ".join(words[1:]) in place.parts:
        return " ".join(words[1:])
    return None


def bare_codes_of_the_list(place, counts):
    """The codes that the lists give a place itself, for its bare row: its
    own part's (save codes of certain houses), a Czech town's centre's, a
    street town's main code and the codes no part has by name (a city that
    stands by borough, its main code alone); where the lists give it none
    of its own, every code it has."""
    own = set(place.own_part) - set(place.house_codes)
    centre = centre_of_the_list(place)
    if centre is not None:
        own |= set(place.parts[centre])
    if goes_by_street(place):
        main = main_code_of_the_list(place, counts)
        own = set() if place.name in SPLIT_CITIES else set(place.codes) - place.part_codes()
        own |= {main} if main else set()
    return own or set(place.codes)


def row_codes_of_place(row, counts):
    """The codes that the lists give to what the row names: each part in its
    parentheses, or on a bare row the place itself."""
    place = row.place
    if row.served:
        shown = row.shown or row.served
        return set.intersection(*[set(place.parts.get(part, ())) for part in shown])
    return bare_codes_of_the_list(place, counts)


# ---- What a row's text shows ------------------------------------------------

def inside_parentheses(row):
    """What a row's final parentheses hold; None for a row without them."""
    if not row.text.endswith(")") or " (" not in row.text:
        return None
    return row.text[row.text.index(" (") + 2:-1]


def reads_as(piece, name):
    """A piece of a text stands for a name: the name whole, its form of the
    reviewed table, or its words cut or left off from the end."""
    return piece == name or DISTRICT_SHORT.get(name) == piece or where_cut(piece, name) is not None


def district_shown(row):
    """The form in which a row's parentheses name its place's district, as
    their last piece after ", " (or their whole on a bare row); None where
    they name none, or name the municipality of a part ("Husovice (Brno)")."""
    inside, place = inside_parentheses(row), row.place
    if inside is None or row.served and ", " not in inside:
        return None
    last = inside.split(", ")[-1]
    if place.kind is not Kind.MUNICIPALITY and reads_as(last, place.municipality):
        return None
    return last if reads_as(last, place.district) else None


def municipality_namesakes(build):
    """The folded names that more than one standing municipality bears."""
    count = {}
    for place in standing_places(build):
        if place.kind is Kind.MUNICIPALITY:
            count[fold_name(place.name)] = count.get(fold_name(place.name), 0) + 1
    return {name for name, n in count.items() if n > 1}


# ---- How a person reads it ------------------------------------------------

def texts_with_codes_of_several_places(build):
    """Texts that stand with more than one code although no one place that
    they name has every one of those codes: [(text, codes)]."""
    by_text = {}
    for row in build.rows:
        by_text.setdefault(row.text, []).append(row)
    counts = street_counts_of_the_list(build)
    broken = []
    for text, same in sorted(by_text.items()):
        codes = {row.code for row in same}
        if len(codes) < 2:
            continue
        keys = {row.place.key for row in same}
        if len(keys) == 1 and all(codes <= row_codes_of_place(row, counts) for row in same):
            continue
        broken.append((text, sorted(codes)))
    return broken


def rows_with_code_of_another_place(build):
    """Rows whose code the lists do not give to the place that the row names:
    [(text, code)]."""
    counts = street_counts_of_the_list(build)
    return [(row.text, row.code) for row in build.rows
            if row.code not in row_codes_of_place(row, counts)]


def official_names(build):
    """Every name that the lists give a place that stands in the table, with
    all its codes (a numbered quarter by its own name has its own check)."""
    names = {}
    for place in standing_places(build):
        if not place.dropped and place.kind is not Kind.NUMBERED_QUARTER:
            names.setdefault(place.name, set()).update(place.codes)
    return names


def names_not_reached_by_typing(build):
    """Official names that, typed in full (their first TYPED_PREFIX characters
    where longer), bring up no row for some of their codes: [(name, codes missed)]."""
    texts_by_code = {}
    for row in build.rows:
        texts_by_code.setdefault(row.code, []).append(row.text.casefold())
    missed = []
    for name, codes in sorted(official_names(build).items()):
        lost = sorted(code for code in codes
                      if not any(text.startswith(typed(name)) for text in texts_by_code.get(code, ())))
        if lost:
            missed.append((name, lost))
    return missed


def czech_pairs_not_reached_by_typing(build):
    """Czech (municipality, code) pairs that typing the municipality's name
    as far as the field shows it (its first TYPED_PREFIX characters) does
    not reach: no row of the code begins with it.  [(name, codes missed)]"""
    texts_by_code = {}
    for row in build.rows:
        texts_by_code.setdefault(row.code, []).append(row.text.casefold())
    missed = []
    for place in standing_places(build):
        if place.country != "CZ" or place.kind is not Kind.MUNICIPALITY:
            continue
        lost = sorted(code for code in place.codes
                      if not any(text.startswith(typed(place.name))
                                 for text in texts_by_code.get(code, ())))
        if lost:
            missed.append((place.name, lost))
    return sorted(missed)


def pairs_not_reached(build):
    return sum(len(codes) for _, codes in czech_pairs_not_reached_by_typing(build))


def municipalities_without_their_plain_name(build):
    """Municipalities whose name no other municipality bears, that stand
    only with a district or other qualifier: [name].  A row counts as plain
    when its text is the name, or the name followed by the parts that a code
    serves (the row coming from the municipality itself)."""
    places, namesakes = standing_places(build), municipality_namesakes(build)
    plain = set()
    for row in build.rows:
        inside = inside_parentheses(row)
        if inside is None or row.served and ", " not in inside:
            plain.add(row.place.key)
    return sorted(place.name for place in places
                  if place.kind is Kind.MUNICIPALITY and fold_name(place.name) not in namesakes
                  and place.key not in plain)


def district_forms(build):
    """The forms in which each district is written in qualifiers: {district: forms}."""
    forms = {}
    for row in build.rows:
        shown = district_shown(row)
        if shown:
            forms.setdefault(row.place.district, set()).add(shown)
    return forms


def districts_in_more_than_two_forms(build):
    """Districts written in more than their full and one short form: [(district, forms)]."""
    return sorted((district, sorted(forms)) for district, forms in district_forms(build).items()
                  if len(forms) > 2)


def most_forms_of_a_district(build):
    return max([len(forms) for forms in district_forms(build).values()] or [0])


def rows_naming_no_listed_place(build):
    """Rows whose place (its name with its municipality) no list names:
    [(text, code)]."""
    broken = []
    for row in build.rows:
        place = row.place
        name, municipality = place.names_place or (place.name, place.municipality)
        if (fold_name(name), fold_name(municipality)) not in build.places.named_by_lists:
            broken.append((row.text, row.code))
    return broken


def places_standing_twice(build):
    """Slovak places of one name with the same codes under two districts
    (one place read twice): [(name, codes)]."""
    seen = {}
    for place in standing_places(build):
        if place.country == "SK" and place.kind in (Kind.PART, Kind.MUNICIPALITY):
            seen.setdefault((fold_name(place.name), tuple(sorted(place.codes))), []).append(place)
    return sorted((same[0].name, list(codes)) for (name, codes), same in seen.items()
                  if len({p.district for p in same}) > 1)


# ---- Towns as a person looks them up ---------------------------------------

def bare_codes(rows):
    """The codes that stand on each place's bare row (its text without
    parts), by the place's identity."""
    codes = {}
    for row in rows:
        if not row.served:
            codes.setdefault(row.place.key, set()).add(row.code)
    return codes


def towns_without_their_main_code_bare(build):
    """Towns whose bare row lacks the code a person writes for the town: a
    Slovak town whose codes go by street, the code most of its streets use
    (and a bare row at all); a Czech town, its centre's codes.
    [(town, what is missing)]"""
    missing = []
    bare_by_place = bare_codes(build.rows)
    counts = street_counts_of_the_list(build)
    for place in standing_places(build):
        if place.kind is not Kind.MUNICIPALITY:
            continue
        bare = bare_by_place.get(place.key, set())
        main, centre = main_code_of_the_list(place, counts), centre_of_the_list(place)
        if goes_by_street(place) and not bare:
            missing.append((place.name, "no bare row"))
        elif main and main not in bare:
            missing.append((place.name, main))
        elif centre:
            lost = sorted(set(place.parts[centre]) - bare)
            if lost:
                missing.append((place.name, ", ".join(lost)))
    return sorted(missing)


def bare_rows_with_codes_of_a_handful_of_streets(build):
    """Bare rows of towns whose codes go by street that carry a code that
    fewer than HANDFUL_OF_STREETS of the town's streets use, other than the
    code most of them use: [(town, code)]."""
    bare_by_place = bare_codes(build.rows)
    counts = street_counts_of_the_list(build)
    found = []
    for place in standing_places(build):
        if not goes_by_street(place):
            continue
        town = counts.get(place.name, {})
        commonest = max(town.values() or [0])
        for code in bare_by_place.get(place.key, ()):
            if town.get(code, HANDFUL_OF_STREETS) < HANDFUL_OF_STREETS \
                    and town.get(code) != commonest:
                found.append((place.name, code))
    return sorted(found)


def centre_codes_under_outlying_parts(build):
    """Rows that name outlying parts of a town beside a code of its centre
    ("Pardubice (Hostovice)" 53002) or its main code ("Košice (Džungľa,
    Kavečany)" 04001): [(text, code)]."""
    counts = street_counts_of_the_list(build)
    found = []
    for row in build.rows:
        if not row.served:
            continue
        centre = centre_of_the_list(row.place)
        if centre and row.code in row.place.parts[centre] \
                or row.code == main_code_of_the_list(row.place, counts):
            found.append((row.text, row.code))
    return sorted(found)


NUMBERED_QUARTER = r"(.+) [IVXL]+-(.+)"


def numbered_quarters_not_found_by_own_name(build):
    """Numbered quarters ("Liberec VI-Rochlice") for which typing their own
    name brings up no row with each of their codes: [(quarter, reason)]."""
    by_code = {}
    for row in build.rows:
        by_code.setdefault(row.code, []).append(row.text.casefold())
    missed = []
    for place in standing_places(build):
        match = re.fullmatch(NUMBERED_QUARTER, place.name)
        if place.country != "CZ" or place.kind is not Kind.PART or not match \
                or match.group(1) != place.municipality:
            continue
        own = match.group(2).casefold()
        if any(not any(text.startswith(own) for text in by_code.get(code, ()))
               for code in place.codes):
            missed.append((place.name, "its own name and town are the text of a "
                                       "municipality of that district"))
    return sorted(missed)


VOWELS = set("aáäeéěiíoóôöuúůyý")
PART_WORDS = tuple(word for pair in TOOL_WORDS.rows.values() for word in pair
                   if " " not in word)


def readable_piece(piece, whole):
    """A word as a row shows it stands for the word: whole, in the
    customary short form that the reviewed table gives it, or cut to a stem
    of three letters or more with a vowel in it, ending in a point."""
    if piece == whole or WORD_SHORT.rows.get(whole) == piece:
        return True
    stem = piece[:-1]
    return piece.endswith(".") and whole.startswith(stem) and len(stem) >= 3 \
        and any(c in VOWELS for c in stem.lower())


def part_as_read_after(part, town):
    """"Přerov II-Předmostí" read after "Přerov" is "Předmostí"; "České
    Budějovice 3" is "3"."""
    if not part.startswith(town + " "):
        return part
    rest = part[len(town) + 1:]
    numbered = re.fullmatch(r"[IVXL]+-(.+)", rest)
    return numbered.group(1) if numbered else rest


def riddles_in_parentheses(build):
    """Rows whose parentheses name a part cut to a stub or to its first word
    ("Albrechtice nad Vlt. (Hl.)"): [(text, code)]."""
    riddles = []
    for row in build.rows:
        shown = row.shown or ()
        if not row.served or not shown or "(" not in row.text:
            continue
        inside = row.text[row.text.index("(") + 1:].rstrip(") ")
        pieces = inside.split(", ")[0].split(",")
        for word in PART_WORDS:     # "Chlum (část Maršovice)"
            if pieces[0].startswith(word + " "):
                pieces[0] = pieces[0][len(word) + 1:]
        for piece, part in zip(pieces, shown):
            whole = part_as_read_after(part, row.place.name)
            words, wholes = re.split(r"[ -]", piece), re.split(r"[ -]", whole)
            if len(words) != len(wholes) or not all(
                    readable_piece(w, full) for w, full in zip(words, wholes)):
                riddles.append((row.text, row.code))
                break
    return sorted(riddles)


def code_rows_not_saying_which_municipality(build):
    """Code rows of a municipality whose name other municipalities bear that
    name no district ("Košice (Borek)"): [(text, code)]."""
    namesakes = municipality_namesakes(build)
    return sorted((row.text, row.code) for row in build.rows
                  if row.served and row.place.kind is Kind.MUNICIPALITY
                  and fold_name(row.place.name) in namesakes and not row.place.principal
                  and district_shown(row) is None)


def house_codes_on_bare_rows(build):
    """Codes that the lists give certain houses of a place and that stand on
    its bare row as an equal choice: [(text, code)]."""
    return sorted((row.text, row.code) for row in build.rows
                  if not row.served and row.code in row.place.house_codes)


HOUSES_SAID = re.compile(r"\((.*[ ,])?(č\.|ul\.)[ )]")


def house_codes_standing_as_own(build):
    """Rows with a code that the lists give certain houses of the place,
    whose text neither says which houses ("Geča (č. 107-110)", "Dolné Hámre
    (niektoré č.)") nor names a part that the code serves: the code reads as
    the place's own.  [(text, code)]"""
    found = []
    for row in build.rows:
        if row.code not in row.place.house_codes or HOUSES_SAID.search(row.text):
            continue
        if not any(row.code in row.place.parts.get(part, ()) for part in row.shown or ()):
            found.append((row.text, row.code))
    return sorted(found)


def single_buildings_of_the_list(build):
    """(town, folded street, code) of the street list's rows whose remark
    gives the code to one building."""
    return {(clean(street.town), fold_name(street.street), five_digits(street.code))
            for street in build.lists[SK_STREETS]
            if street.one_building}


def parts_coded_by_a_single_building(build):
    """Parts whose code comes only from a street of their name whose code
    serves one building: [(part, code)]."""
    single = single_buildings_of_the_list(build)
    return sorted((place.name, code) for place in standing_places(build)
                  if place.country == "SK" and place.kind is Kind.PART
                  for code, sources in place.codes.items()
                  if SK_STREETS in sources
                  and (place.municipality, fold_name(place.name), code) in single)


# ---- What a person meets ----------------------------------------------------

def words_of_the_other_language(build):
    """Rows that hold one of the tool's own words, or a cut form of one, in
    the language of the other country: [(text, code, word)]."""
    foreign = {"CZ": set(), "SK": set()}
    for cs, sk in TOOL_WORDS.rows.values():
        if cs != sk:
            foreign["SK"].add(cs.split(" ")[0])
            foreign["CZ"].add(sk.split(" ")[0])
    found = []
    for row in build.rows:
        for word in sorted(set(re.findall(r"[^ ,()-]+", row.text))):
            stem = word[:-1] if word.endswith(".") else None
            if word in foreign[row.place.country] or stem and len(stem) >= 2 and any(
                    other.startswith(stem) and other != stem
                    for other in foreign[row.place.country]):
                found.append((row.text, row.code, word))
    return sorted(found)


def parentheses_read_as_another_place(build):
    """Code rows of a municipality whose parentheses name, as written, only
    parts that are also the name of a municipality with parts of its own, or
    of a district, in the same country ("Chlum (Maršovice)", "Černovice
    (Benešov)"), and that do not say "část" before them: [(text, code)].
    The cities with districts or boroughs are left out: "Brno (Slatina)" is
    read as Brno's quarter whatever else bears the name."""
    places = standing_places(build)
    with_parts = {place.part_of for place in places if place.kind is Kind.PART}
    misleading = {"CZ": set(), "SK": set()}
    for place in places:
        misleading[place.country].add(fold_name(place.district))
        if place.kind is Kind.MUNICIPALITY and place.key in with_parts:
            misleading[place.country].add(fold_name(place.name))
    cities = {(place.country, place.municipality) for place in places
              if place.kind in (Kind.TOWN_DISTRICT, Kind.CITY_DISTRICT, Kind.CITY_QUARTER)}
    found = []
    for row in build.rows:
        place = row.place
        if not row.served or not row.shown or place.kind is not Kind.MUNICIPALITY \
                or (place.country, place.name) in cities \
                or inside_parentheses(row).startswith(tuple(w + " " for w in PART_WORDS)):
            continue
        own = (fold_name(place.name), fold_name(place.district))
        written = inside_parentheses(row).split(", ")[0].split(",")
        if all(fold_name(name) in misleading[place.country] and fold_name(name) not in own
               for name in written):
            found.append((row.text, row.code))
    return sorted(found)


def city_bare_codes_beside_the_main_one(build):
    """Codes on the bare row of a city that stands by borough other than its
    main code ("Košice" 04012): [(city, code)]."""
    bare, counts = bare_codes(build.rows), street_counts_of_the_list(build)
    return sorted((place.name, code) for place in standing_places(build)
                  if place.name in SPLIT_CITIES and place.country == "SK"
                  and place.kind is Kind.MUNICIPALITY
                  for code in bare.get(place.key, ())
                  if code != main_code_of_the_list(place, counts))


def texts_differing_only_by_accents(build):
    """Two texts of one code that differ only by accents ("Čierna Hora",
    "Čierná Hora"): [(text, text, code)]."""
    by_code = {}
    for row in build.rows:
        by_code.setdefault(row.code, set()).add(row.text)
    found = []
    for code, texts in sorted(by_code.items()):
        seen = {}
        for text in sorted(texts):
            letters = "".join(c for c in unicodedata.normalize("NFD", text.casefold())
                              if not unicodedata.combining(c))
            twin = seen.setdefault(letters, text)
            if twin != text:
                found.append((twin, text, code))
    return found


def parts_with_a_code_the_street_list_denies(build):
    """Parts of a town whose codes go by street with a code that only lists
    older than the street list give (the catalogue's states say which),
    where the street list has a street of the part's own name (not only for
    one building) with other codes: [(part, code)]."""
    streets, single = {}, single_buildings_of_the_list(build)
    for street in build.lists[SK_STREETS]:
        code = five_digits(street.code)
        key = (clean(street.town), fold_name(street.street))
        if code and (key + (code,)) not in single:
            streets.setdefault(key, set()).add(code)
    older = older_than(build.catalogue, SK_STREETS)
    by_key = {place.key: place for place in build.places}
    found = []
    for place in standing_places(build):
        town = by_key.get(place.part_of)
        if place.country != "SK" or place.kind is not Kind.PART or town is None:
            continue
        street = streets.get((town.name, fold_name(place.name)), set())
        found += [(place.name, code) for code, sources in place.codes.items()
                  if street and code not in street and set(sources) <= set(older)]
    return sorted(found)


# ---- Rows a person can tell apart ---------------------------------------------

def what_a_code_serves(row):
    """What the lists say a row's code serves: the parts it names, or on a
    bare row the parts whose codes hold it, or the place itself where its
    own part has the code (or where no part of it has any)."""
    place = row.place
    if row.served:
        return frozenset(row.shown or row.served)
    centre = centre_of_the_list(place)
    if row.code in place.own_part or centre and row.code in place.parts[centre]:
        return frozenset([place.name])
    parts = frozenset(name for name, codes in place.parts.items() if row.code in codes)
    return parts or frozenset([place.name])


def texts_alike_where_the_lists_tell_them_apart(build):
    """One text of one place with several codes, where the lists give the
    codes to different parts (or houses, or streets): [(text, codes)]."""
    by_text = {}
    for row in build.rows:
        by_text.setdefault((row.text, row.place.key), []).append(row)
    found = []
    for (text, _), rows in sorted(by_text.items()):
        if len({row.code for row in rows}) > 1 \
                and len({what_a_code_serves(row) for row in rows}) > 1:
            found.append((text, sorted(row.code for row in rows)))
    return found


def texts_the_lists_do_not_split(build):
    """Texts of one place with several codes that the lists give to the
    same part, or a town's codes by street: [(text, codes)]."""
    by_text = {}
    for row in build.rows:
        by_text.setdefault((row.text, row.place.key), []).append(row.code)
    alike = {text for text, _ in texts_alike_where_the_lists_tell_them_apart(build)}
    return sorted((text, sorted(codes)) for (text, _), codes in by_text.items()
                  if len(set(codes)) > 1 and text not in alike)


def not_found_by_their_full_name(build, kinds):
    """Places of these kinds whose name fits in MAX_VISIBLE characters that
    no row beginning with the name carries a code of: [(name, district)]."""
    codes_by_beginning = {}
    for row in build.rows:
        codes_by_beginning.setdefault(row.code, []).append(row.text)
    missed = []
    for place in standing_places(build):
        if place.kind not in kinds or len(place.name) > MAX_VISIBLE:
            continue
        if not any(text == place.name or text.startswith(place.name + " (")
                   for code in place.codes for text in codes_by_beginning.get(code, ())):
            missed.append((place.name, place.district))
    return sorted(missed)


def municipalities_not_found_by_their_full_name(build):
    return not_found_by_their_full_name(build, (Kind.MUNICIPALITY,))


def town_districts_not_found_by_their_full_name(build):
    """Town districts ("Radvanice a Bartovice") and numbered quarters by
    their own name: [(name, district)]."""
    return not_found_by_their_full_name(build, (Kind.TOWN_DISTRICT, Kind.NUMBERED_QUARTER))


def parts_read_as_a_municipality_of_their_district(build):
    """Rows "Name (Town)" of a part, where Town is also its district and the
    district has a municipality called Name: [(text, code)]."""
    municipalities = {(place.country, fold_name(place.district), fold_name(place.name))
                      for place in standing_places(build) if place.kind is Kind.MUNICIPALITY}
    found = []
    for row in build.rows:
        place = row.place
        if place.kind is Kind.MUNICIPALITY or not row.text.endswith(")") or " (" not in row.text:
            continue
        name, inside = row.text[:-1].split(" (", 1)
        if fold_name(inside) == fold_name(place.district) and \
                (place.country, fold_name(inside), fold_name(name)) in municipalities:
            found.append((row.text, row.code))
    return sorted(found)


TOOL_PHRASES = sorted({phrase for pair in TOOL_WORDS.rows.values() for phrase in pair})


def names_a_piece_may_stand_for(row):
    """The names that a piece of a row's parentheses may show, in the order
    tried: the parts that the lists give the row's code (as read after the
    town, then in full), every part of the place, its municipality and
    district, the tool's phrases."""
    place = row.place
    serving = sorted(name for name, codes in place.parts.items() if row.code in codes)
    return [part_as_read_after(name, place.name) for name in serving] + serving \
        + sorted(place.parts) + [place.municipality, place.district] + TOOL_PHRASES


def stubs_of_a_row(row, towns):
    """(stub, word) for every word that a row shows cut: the name it begins
    with against the place's name, each piece of its parentheses against
    the first name it shows shortened (a leading word of the tool's, "část"
    or "pošta", set aside where the piece reads no other way).  `towns`:
    the municipalities' names by their first letter."""
    found = [(stub, word) for stub, word, _ in cut_words(head_of(row), row.place.name) or []]
    inside = inside_parentheses(row)
    names = names_a_piece_may_stand_for(row) if inside else []
    for piece in re.split(r", ?", inside or ""):
        first = piece.split(" ")[0]
        tries = [piece] + ([piece[len(first) + 1:]] if first.islower() and " " in piece else [])
        for shown in tries:
            cut = next((cut for name in names + towns.get(shown[:1], [])
                        for cut in [cut_words(shown, name)] if cut is not None), None)
            if cut is not None:
                found += [(stub, word) for stub, word, _ in cut]
                break
    return found


@once_a_build
def stubs_by_row(build):
    """[(row, its stubs)] for every row of the table."""
    towns = {}
    for place in standing_places(build):
        if place.kind is Kind.MUNICIPALITY:
            towns.setdefault(place.name[:1], []).append(place.name)
    towns = {letter: sorted(names) for letter, names in towns.items()}
    return [(row, stubs_of_a_row(row, towns)) for row in build.rows]


def stubs_ending_on_a_vowel(build):
    """Rows with a word cut to two letters or more that end on a vowel
    ("Po.", "Mě."): [(text, code, stub)]."""
    return sorted((row.text, row.code, stub) for row, stubs in stubs_by_row(build)
                  for stub, _ in stubs
                  if len(stub) > 2 and stub[-2].lower() in VOWELS)


def words_cut_several_ways(build):
    """Words that the table shows cut in more than one form: [(word, forms)]."""
    forms = {}
    for _, stubs in stubs_by_row(build):
        for stub, word in stubs:
            forms.setdefault(word, set()).add(stub)
    return sorted((word, sorted(shown)) for word, shown in forms.items() if len(shown) > 1)


def words_cut_without_a_customary_form(build):
    """Words that the reviewed table of abbreviations does not list and the
    table shows cut: [(word, forms)]."""
    forms = {}
    for _, stubs in stubs_by_row(build):
        for stub, word in stubs:
            if word not in WORD_SHORT:
                forms.setdefault(word, set()).add(stub)
    return sorted((word, sorted(shown)) for word, shown in forms.items())


def stubs_for_two_words_in_a_row(build):
    """Rows where one stub stands for two different words: [(text, code, stub)]."""
    found = []
    for row, stubs in stubs_by_row(build):
        words = {}
        for stub, word in stubs:
            words.setdefault(stub, set()).add(word)
        found += [(row.text, row.code, stub) for stub, same in words.items() if len(same) > 1]
    return sorted(found)


def places_in_parentheses_in_several_forms(build):
    """Municipalities and districts that stand in parentheses, as what tells a
    place apart, in more than one short form (beside their full name):
    [(name, forms)]."""
    forms = {}
    for row in build.rows:
        inside, place = inside_parentheses(row), row.place
        if inside is None or row.served:
            continue
        shown = inside.split(", ")[0]
        if place.kind is not Kind.MUNICIPALITY and reads_as(shown, place.municipality):
            forms.setdefault(place.municipality, set()).add(shown)
        elif reads_as(shown, place.district):
            forms.setdefault(place.district, set()).add(shown)
    return sorted((name, sorted(shown)) for name, shown in forms.items()
                  if len(shown - {name}) > 1)


SEPARATOR = re.compile(r"[ -]")


def head_of(row):
    """A row's text before its parentheses: the name a person types."""
    return row.text.split(" (")[0]


def cut_words(piece, name):
    """[(stub, word, where)] for each word of a name that a piece of text
    shows cut (where: the word's index in the name), the words after the
    piece's left off; None where the piece is not the name so shortened."""
    pieces, words = SEPARATOR.split(piece), SEPARATOR.split(name)
    if len(pieces) > len(words):
        return None
    found, at = [], 0
    for shown, word in zip(pieces, words):
        if shown != word:
            if not shown.endswith(".") or not (word.startswith(shown[:-1])
                                               or WORD_SHORT.get(word) == shown):
                return None
            found.append((shown, word, at))
        at += len(word) + 1
    return found


def where_cut(head, name):
    """Where a text first cuts a name that it shows shortened: the index in
    the name of the first word cut or left off; None where the text is the
    name whole or is not the name ("Kokonín" for Jablonec nad Nisou)."""
    cut = cut_words(head, name) if head != name else None
    if cut is None:
        return None
    return cut[0][2] if cut else len(head) + 1


def typed_names_cut(build):
    """Rows that cut the name they begin with within what a person types,
    its first TYPED_PREFIX characters ("Jablonec nad N. (Kokonín)"; not
    "Bystřice pod Host.", whose first 16 characters stand): [(text, code)]."""
    found = []
    for row in build.rows:
        head, name = head_of(row), row.place.name
        if where_cut(head, name) is None:
            continue
        kept = next((i for i, (a, b) in enumerate(zip(head, name)) if a != b), len(head))
        if kept < min(TYPED_PREFIX, len(name)):
            found.append((row.text, row.code))
    return sorted(found)


def names_in_several_forms(build):
    """Places whose name begins rows shortened in more than one form
    ("Albrechtice nad V.", "Albrechtice nad Vlt."): [(name, forms)]."""
    forms = {}
    for row in build.rows:
        head = head_of(row)
        if where_cut(head, row.place.name) is not None:
            forms.setdefault(row.place.name, set()).add(head)
    return sorted((name, sorted(shown)) for name, shown in forms.items() if len(shown) > 1)


def riddles_whose_code_a_readable_row_carries(build):
    """Rows with a riddle in their parentheses whose code a row without one
    already brings up by the same typed name ("Moravská Ostrava a Př. (M.)"
    70300 beside "Moravská Ostrava" 70300): [(text, code)]."""
    riddles = set(riddles_in_parentheses(build))
    readable = {}
    for row in build.rows:
        if (row.text, row.code) not in riddles:
            readable.setdefault(row.code, []).append(row.text.casefold())
    return sorted((row.text, row.code) for row in build.rows
                  if (row.text, row.code) in riddles
                  and any(text.startswith(typed(row.place.name))
                          for text in readable.get(row.code, ())))


def names_in_parentheses(row):
    """The names that a row's parentheses show, as written; none where the
    tool's word opens them ("Chlum (část Maršovice)" says what it is)."""
    inside = inside_parentheses(row)
    if inside is None or inside.startswith(tuple(word + " " for word in PART_WORDS)):
        return []
    return re.split(r", ?", inside)


def names_in_parentheses_read_as_another_place(build):
    """Rows whose parentheses name, as written, another municipality of the
    place's district ("Trhová Kamenice (Hluboká)"), or a part cut to the
    name of a municipality of the country ("Jablonec nad Nisou (Mšeno)"), to
    a stub of another district's name ("Lučany nad Nisou (Jindř.)") or to
    its first word ("Horní Stropnice (Rychnov)"); the place's own
    municipality and district, in full or in their reviewed short form, are
    what they say.  [(text, code, name)]"""
    municipalities, districts = {}, {}
    for place in standing_places(build):
        if place.kind is Kind.MUNICIPALITY:
            municipalities.setdefault((place.country, fold_name(place.district)), set()).add(
                fold_name(place.name))
            municipalities.setdefault(place.country, set()).add(fold_name(place.name))
        districts.setdefault(place.country, set()).add(place.district)
    found = []
    for row in build.rows:
        place = row.place
        for name in names_in_parentheses(row):
            if name in (place.municipality, place.district, DISTRICT_SHORT.get(place.municipality),
                        DISTRICT_SHORT.get(place.district)):
                continue
            folded = fold_name(name)
            if folded in (fold_name(place.name), fold_name(place.municipality),
                          fold_name(place.district)):
                continue
            whole = any(fold_name(part) == folded for part in place.parts)
            stub = name.endswith(".") and len(name) > 3 and name[:-1]
            others = [district for district in districts[place.country]
                      if district != place.district]
            if folded in municipalities.get((place.country, fold_name(place.district)), ()) \
                    or not whole and (folded in municipalities[place.country] or any(
                        stub and district.startswith(stub) or district.split(" ")[0] == name
                        for district in others)):
                found.append((row.text, row.code, name))
    return sorted(found)


# ---- The register -------------------------------------------------------------

READING, TOWNS, MEETS, APART = "How a person reads it", "Towns as a person looks them up", \
    "What a person meets", "Rows a person can tell apart"


@dataclass(frozen=True)
class Check:
    key: str             # its key in data/figures_before.csv
    section: str         # the report's section that gives its figure
    title: str           # the rule, as the report's table names it
    cases: Callable      # build -> the cases that break the rule
    figure: Optional[Callable] = None   # build -> its figure, where not the number of cases
    listing: Optional[str] = None       # the report's title over every case that remains
    reason: Optional[str] = None        # why the cases remain, where one reason serves all


REGISTER = [
    Check("several", READING,
          "Texts with several codes although no one place that they name has all of them",
          texts_with_codes_of_several_places),
    Check("another", READING,
          "Rows whose code the lists give to another place than the one the row names",
          rows_with_code_of_another_place),
    Check("typing", READING,
          "Official names (municipality, part, town district, borough, numbered district or "
          "post office) that, typed in full (the first %d characters of a longer one), do not "
          "bring up each of their codes" % TYPED_PREFIX, names_not_reached_by_typing),
    Check("typed_pairs", READING, "Czech (municipality, code) pairs that typing the "
          "municipality's name (its first %d characters) does not reach" % TYPED_PREFIX,
          czech_pairs_not_reached_by_typing, pairs_not_reached,
          listing="Czech municipalities whose name, typed as far as the field shows it, does "
          "not reach these codes"),
    Check("plain", READING, "Municipalities of a name of their own that stand only with a "
          "qualifier", municipalities_without_their_plain_name),
    Check("forms", READING, "Most forms of one district in qualifiers",
          districts_in_more_than_two_forms, most_forms_of_a_district),
    Check("unlisted", READING, "Rows naming a place (name and municipality) that no list names",
          rows_naming_no_listed_place),
    Check("twice", READING, "Slovak places standing twice, under two districts",
          places_standing_twice),
    Check("main", TOWNS, "Towns whose bare row lacks the code a person writes for them (a "
          "street town's main code, a Czech town's centre)", towns_without_their_main_code_bare,
          listing="Towns without the code a person writes on a bare row",
          reason="Bratislava: every code of its streets belongs to a borough or to a handful of "
          "streets; it stands by borough and post office"),
    Check("handful", TOWNS, "Bare rows of street towns with a code of fewer than %d streets"
          % HANDFUL_OF_STREETS, bare_rows_with_codes_of_a_handful_of_streets),
    Check("centre", TOWNS, "Rows naming outlying parts beside the code of the town's centre",
          centre_codes_under_outlying_parts),
    Check("quarters", TOWNS, "Numbered quarters not found by their own name",
          numbered_quarters_not_found_by_own_name,
          listing="Numbered quarters not found by their own name"),
    Check("riddles", TOWNS, "Rows whose parentheses name a part cut to a stub or its first word",
          riddles_in_parentheses,
          listing="Parts that stay cut, since not even one part fits beside the town's name in "
          "%d characters" % MAX_VISIBLE),
    Check("riddle_rows", TOWNS, "Rows with a riddle in parentheses whose code a readable row "
          "of the same typed name carries", riddles_whose_code_a_readable_row_carries,
          listing="Riddle rows whose code a readable row of the same typed name carries"),
    Check("which", TOWNS, "Code rows of a municipality whose name others bear, naming no "
          "district", code_rows_not_saying_which_municipality,
          listing="Code rows without their district, since the name, a part and the district "
          "do not fit together (the part's own row names its municipality and district)"),
    Check("houses", TOWNS, "Codes of certain houses on a municipality's bare row",
          house_codes_on_bare_rows),
    Check("building", TOWNS, "Parts whose code comes from a street's code for a single "
          "building", parts_coded_by_a_single_building),
    Check("other_language", MEETS, "Rows holding a word of the tool's in the other country's "
          "language (\"některá č.\" in a Slovak row)", words_of_the_other_language),
    Check("house_remarks", MEETS, "Codes of certain houses standing as the place's own (a house "
          "remark taken out of a name, a part's code for some of its houses)",
          house_codes_standing_as_own),
    Check("city_main", MEETS, "Codes on the bare row of a city that stands by borough, other "
          "than its main code", city_bare_codes_beside_the_main_one),
    Check("reversed", MEETS, "Code rows whose parentheses read as another municipality or a "
          "district", parentheses_read_as_another_place,
          listing="Rows that still read as another place (neither another part nor \"část\" "
          "fits)"),
    Check("read_as_another", MEETS, "Names in parentheses that read, as written, as another "
          "municipality of the district, as another district or as a cut of another town",
          names_in_parentheses_read_as_another_place,
          listing="Rows whose parentheses read, as written, as another place"),
    Check("accents", MEETS, "Texts of one code that differ only by accents",
          texts_differing_only_by_accents,
          listing="Texts of one code that differ only by accents"),
    Check("newer_streets", MEETS, "Parts with a code of lists older than the street list where "
          "the street list gives the street of their name another",
          parts_with_a_code_the_street_list_denies),
]
REGISTER += [
    Check("alike", APART, "Texts of one place with several codes that the lists give to "
          "different parts", texts_alike_where_the_lists_tell_them_apart,
          listing="Texts of one place with several codes that the lists tell apart"),
    Check("full_name", APART, "Municipalities whose name fits in %d characters that no row "
          "beginning with the name brings up" % MAX_VISIBLE,
          municipalities_not_found_by_their_full_name,
          listing="Municipalities not found by their full name",
          reason="the name and its district's one short form need more than %d characters "
          "together" % MAX_VISIBLE),
    Check("district_full_name", APART, "Town districts and numbered quarters whose name fits "
          "in %d characters that no row beginning with the name brings up" % MAX_VISIBLE,
          town_districts_not_found_by_their_full_name,
          listing="Town districts and numbered quarters not found by their full name"),
    Check("district_namesake", APART, "Rows of a part that read as a municipality of the "
          "district they name", parts_read_as_a_municipality_of_their_district,
          listing="Rows of a part that read as a municipality of their district"),
    Check("vowel_stub", APART, "Rows with a word cut to a stub of two letters or more that ends "
          "on a vowel", stubs_ending_on_a_vowel,
          listing="Rows with a stub that ends on a vowel"),
    Check("word_forms", APART, "Words cut in more than one form across the table",
          words_cut_several_ways, listing="Words cut in more than one form",
          reason="the words a person types stay whole, so a word after them, or in the name "
          "of a part or a district beside them, fits only shorter"),
    Check("own_cuts", APART, "Words of no customary form cut", words_cut_without_a_customary_form,
          listing="Words of no customary form, cut after their first syllable",
          reason="the text fits no other way; a shorter form only where that too does not fit"),
    Check("typed_cut", APART, "Rows that cut the name they begin with within its first %d "
          "characters" % TYPED_PREFIX, typed_names_cut,
          listing="Rows that cut the name a person types"),
    Check("name_forms", APART, "Places whose name begins rows in more than one short form",
          names_in_several_forms, listing="Places whose name begins rows in more than one "
          "short form"),
    Check("stub_words", APART, "Rows in which one stub stands for two words",
          stubs_for_two_words_in_a_row, listing="Rows in which one stub stands for two words"),
    Check("place_forms", APART, "Municipalities and districts in parentheses in more than one "
          "short form", places_in_parentheses_in_several_forms,
          listing="Municipalities and districts in parentheses in more than one short form",
          reason="neither the name's one short form nor its district fits beside the part"),
]
BY_KEY = {check.key: check for check in REGISTER}


def as_listed(case):
    """A case as the report lists it: "Text" code, or Name: what, or the
    two texts of a pair and their code."""
    if len(case) == 2 and isinstance(case[1], list):
        return "%s: %s" % (case[0], ", ".join(case[1]))
    if len(case) == 3 and case[1].isdigit():
        return "\"%s\" %s: %s" % case
    if len(case) == 3:
        return "\"%s\", \"%s\" %s" % case
    if isinstance(case[1], str) and not case[1].isdigit():
        return "%s: %s" % case
    return "\"%s\" %s" % case


def figure_of(check, build, cases=None):
    """A check's figure on a build: the number of its cases, or its own figure."""
    if check.figure is not None:
        return check.figure(build)
    return len(check.cases(build) if cases is None else cases)
