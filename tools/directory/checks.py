"""Checks of the table as a person reads it, one per rule, each returning
the rows or names that break it (an empty list when the rule holds).

The checks read the rows with the places they come from (each row a dict
with "code", "text", "place" and "served", the parts named in its
parentheses), and the places of the lists; the report gives their figures
and the tool test runs them on made-up lists.
"""

import re

from .catalogue import SK_STREETS
from .names import fold_name
from .shortening import first_syllable, readable_word, typed_name
from .spellings import without_accents
from .texts import misleading_names, part_within, reads_the_wrong_way


def row_codes_of_place(row):
    """The codes that the lists give to what the row names: each part in its
    parentheses, or the place itself (a town's own part, where the town
    stands in one row per code)."""
    place = row["place"]
    if row["served"]:
        shown = row.get("shown") or row["served"]
        return set.intersection(*[set(place.parts.get(part, ())) for part in shown])
    if place.parts and place.own:
        return set(place.own)
    return set(place.codes)


def texts_with_codes_of_several_places(rows):
    """Texts that stand with more than one code although no one place that
    they name has every one of those codes: [(text, codes)]."""
    by_text = {}
    for row in rows:
        by_text.setdefault(row["text"], []).append(row)
    broken = []
    for text, same in sorted(by_text.items()):
        codes = {row["code"] for row in same}
        if len(codes) < 2:
            continue
        keys = {row["place"].key for row in same}
        if len(keys) == 1 and all(codes <= row_codes_of_place(row) for row in same):
            continue
        broken.append((text, sorted(codes)))
    return broken


def rows_with_code_of_another_place(rows):
    """Rows whose code the lists do not give to the place that the row names:
    [(text, code)]."""
    return [(row["text"], row["code"]) for row in rows if row["code"] not in row_codes_of_place(row)]


def official_names(places):
    """Every name that the lists give a place, with all its codes."""
    names = {}
    for place in places:
        if place.codes and not place.dropped:
            names.setdefault(place.name, set()).update(place.codes)
    return names


def names_not_reached_by_typing(names, table):
    """Official names that, typed into the place list in full (their first
    16 characters where longer), bring up no row for some of their codes:
    [(name, codes missed)].  `table` is a list of (text, code)."""
    texts_by_code = {}
    for text, code in table:
        texts_by_code.setdefault(code, []).append(text.casefold())
    missed = []
    for name, codes in sorted(names.items()):
        typed = typed_name(name)
        lost = sorted(code for code in codes
                      if not any(text.startswith(typed) for text in texts_by_code.get(code, ())))
        if lost:
            missed.append((name, lost))
    return missed


def municipalities_without_their_plain_name(places, rows):
    """Municipalities whose name no other municipality bears, that stand
    only with a district or other qualifier: [name].  A row counts as plain
    when its text is the name, or the name followed by the parts that a code
    serves (the row coming from the municipality itself)."""
    count = {}
    for place in places:
        if place.kind == "municipality" and place.codes:
            count[fold_name(place.name)] = count.get(fold_name(place.name), 0) + 1
    plain = set()
    for row in rows:
        place = row.get("place")
        if place is None:
            if "(" not in row["text"]:
                plain.add(row["text"])
            continue
        qualifier = row.get("qualifier")
        if qualifier is None or (qualifier[0] == "parts" and qualifier[2] is None):
            plain.add(place.key)
    return sorted(place.name for place in places
                  if place.kind == "municipality" and place.codes
                  and count[fold_name(place.name)] == 1
                  and place.key not in plain and place.name not in plain)


def district_forms(rows):
    """The forms in which each district is written in qualifiers: {district: forms}."""
    forms = {}
    for row in rows:
        if row.get("district_form"):
            forms.setdefault(row["district"], set()).add(row["district_form"])
    return forms


def rows_naming_no_listed_place(rows, list_places):
    """Rows whose place (its name with its municipality) no list names:
    [(text, code)]."""
    broken = []
    for row in rows:
        place = row["place"]
        name, municipality = place.names_place or (place.name, place.municipality)
        if (fold_name(name), fold_name(municipality)) not in list_places:
            broken.append((row["text"], row["code"]))
    return broken


def places_standing_twice(places):
    """Slovak places of one name with the same codes under two districts
    (one place read twice): [(name, codes)]."""
    seen = {}
    for place in places:
        if place.country == "SK" and place.codes and place.kind in ("part", "municipality"):
            seen.setdefault((fold_name(place.name), tuple(sorted(place.codes))), []).append(place)
    return sorted((same[0].name, list(codes)) for (name, codes), same in seen.items()
                  if len({p.district for p in same}) > 1)


# ---- Towns as a person looks them up ---------------------------------------

def bare_codes(rows):
    """The codes that stand on each place's bare row (its text without
    parts), by the place's identity."""
    codes = {}
    for row in rows:
        if not row["served"]:
            codes.setdefault(id(row["place"]), set()).add(row["code"])
    return codes


def towns_without_their_main_code_bare(places, rows):
    """Towns whose bare row lacks the code a person writes for the town: a
    Slovak town whose codes go by street, its main code (and a bare row at
    all); a Czech town, its centre's codes.  [(town, what is missing)]"""
    missing = []
    bare_by_place = bare_codes(rows)
    for place in places:
        if place.kind != "municipality":
            continue
        bare = bare_by_place.get(id(place), set())
        if place.street_counts is not None and not bare:
            missing.append((place.name, "no bare row"))
        elif place.main_code and place.main_code not in bare:
            missing.append((place.name, place.main_code))
        elif place.centre:
            lost = sorted(set(place.parts[place.centre]) - bare)
            if lost:
                missing.append((place.name, ", ".join(lost)))
    return sorted(missing)


def bare_rows_with_codes_of_a_handful_of_streets(places, rows, handful):
    """Bare rows of towns whose codes go by street that carry a code fewer
    than `handful` of the town's streets use: [(town, code)]."""
    bare_by_place = bare_codes(rows)
    return sorted((place.name, code) for place in places if place.street_counts is not None
                  for code in bare_by_place.get(id(place), ())
                  if place.street_counts.get(code, handful) < handful
                  and code != place.main_code)


def centre_codes_under_outlying_parts(rows):
    """Rows that name outlying parts of a town beside a code of its centre
    ("Pardubice (Hostovice)" 53002) or its main code ("Košice (Džungľa,
    Kavečany)" 04001): [(text, code)]."""
    return sorted((row["text"], row["code"]) for row in rows
                  if row["served"] and (row["place"].centre
                                        and row["code"] in row["place"].parts[row["place"].centre]
                                        or row["code"] == row["place"].main_code))


NUMBERED_QUARTER = r"(.+) [IVXL]+-(.+)"


def numbered_quarters_not_found_by_own_name(places, rows):
    """Numbered quarters ("Liberec VI-Rochlice") for which typing their own
    name brings up no row with each of their codes: [(quarter, reason)]."""
    by_code = {}
    for row in rows:
        by_code.setdefault(row["code"], []).append(row["text"].casefold())
    missed = []
    for place in places:
        match = re.fullmatch(NUMBERED_QUARTER, place.name)
        if place.country != "CZ" or place.kind != "part" or not match \
                or match.group(1) != place.municipality:
            continue
        own = match.group(2).casefold()
        if any(not any(text.startswith(own) for text in by_code.get(code, ()))
               for code in place.codes):
            missed.append((place.name, "its own name and town are the text of a "
                                          "municipality of that district"))
    return sorted(missed)


def riddles_in_parentheses(rows, customary):
    """Rows whose parentheses name a part cut to a stub or to its first word
    ("Albrechtice nad Vlt. (Hl.)"): [(text, code)]."""
    riddles = []
    for row in rows:
        shown = row.get("shown") or ()
        if not row["served"] or not shown or "(" not in row["text"]:
            continue
        inside = row["text"][row["text"].index("(") + 1:].rstrip(") ")
        pieces = inside.split(", ")[0].split(",")
        pieces[0] = re.sub(r"^(část|časť) ", "", pieces[0])     # "Chlum (část Maršovice)"
        for piece, part in zip(pieces, shown):
            whole = part_within(part, row["place"].name)
            words, wholes = re.split(r"[ -]", piece), re.split(r"[ -]", whole)
            if len(words) != len(wholes) or not all(
                    readable_word(w, full, customary) for w, full in zip(words, wholes)):
                riddles.append((row["text"], row["code"]))
                break
    return sorted(riddles)


def code_rows_not_saying_which_municipality(places, rows):
    """Code rows of a municipality whose name other municipalities bear that
    name no district ("Košice (Borek)"): [(text, code)]."""
    return sorted((row["text"], row["code"]) for row in rows
                  if row["served"] and row["place"].kind == "municipality"
                  and row["qualifier"] is not None and row["qualifier"][0] == "parts"
                  and row["qualifier"][2] is None and row.get("namesakes"))


def house_codes_on_bare_rows(rows, house_codes):
    """Codes that the multi-code list gives certain houses and that stand on
    the municipality's bare row as an equal choice: [(text, code)]."""
    houses = {(key, code) for key, code, _ in house_codes}
    return sorted((row["text"], row["code"]) for row in rows
                  if not row["served"] and (row["place"].key, row["code"]) in houses)


def parts_coded_by_a_single_building(places, single_buildings):
    """Parts whose code comes only from a street of their name whose code
    serves one building: [(part, code)]."""
    return sorted((place.name, code) for place in places
                  if place.country == "SK" and place.kind == "part"
                  for code, sources in place.codes.items()
                  if SK_STREETS in sources
                  and (place.municipality, fold_name(place.name), code) in single_buildings)


# ---- Words, houses and spellings -------------------------------------------

def words_of_the_other_language(rows, tool_words):
    """Rows that hold one of the tool's own words (or its cut form) in the
    language of the other country: [(text, code, word)].  `tool_words` maps
    a meaning to its (Czech, Slovak) words."""
    foreign = {"CZ": set(), "SK": set()}
    for cs, sk in tool_words.values():
        if cs == sk:
            continue
        for country, word in (("SK", cs), ("CZ", sk)):
            first = word.split(" ")[0]
            foreign[country] |= {first, first_syllable(first) or first}
    found = []
    for row in rows:
        words = set(re.findall(r"[^ ,()-]+", row["text"]))
        for word in sorted(words & foreign[row["place"].country]):
            found.append((row["text"], row["code"], word))
    return sorted(found)


def parentheses_read_as_another_place(places, rows, part_words):
    """Code rows of a municipality whose parentheses name only parts that
    read as another municipality or a district, the wrong way round ("Chlum
    (Maršovice)", "Černovice (Benešov)"), and that do not say "část" before
    them: [(text, code)].  `part_words` are the tool's words for a part."""
    misleading = misleading_names(places)
    return sorted((row["text"], row["code"]) for row in rows
                  if reads_the_wrong_way(row, misleading)
                  and not row["qualifier"][1][0].startswith(tuple(w + " " for w in part_words)))


def city_bare_codes_beside_the_main_one(places, rows, cities):
    """Codes on the bare row of a city that stands by borough other than its
    main code ("Košice" 04012): [(city, code)]."""
    bare = bare_codes(rows)
    return sorted((place.name, code) for place in places
                  if place.name in cities and place.country == "SK" and place.kind == "municipality"
                  for code in bare.get(id(place), ()) if code != place.main_code)


def texts_differing_only_by_accents(rows):
    """Two texts of one code that differ only by accents ("Čierna Hora",
    "Čierná Hora"): [(text, text, code)]."""
    by_code = {}
    for row in rows:
        by_code.setdefault(row["code"], set()).add(row["text"])
    found = []
    for code, texts in sorted(by_code.items()):
        seen = {}
        for text in sorted(texts):
            twin = seen.setdefault(without_accents(text.casefold()), text)
            if twin != text:
                found.append((twin, text, code))
    return found


def parts_with_a_code_the_street_list_denies(places, street_codes, single_buildings, older):
    """Parts of a town whose codes go by street with a code that only the
    lists in `older` give, where the street list has a street of the part's
    own name with other codes: [(part, code)]."""
    by_key = {place.key: place for place in places}
    found = []
    for place in places:
        town = by_key.get(place.whole)
        if place.country != "SK" or place.kind != "part" or town is None:
            continue
        street = {code for code, _, name in street_codes.get(town.name, [])
                  if fold_name(name) == fold_name(place.name)
                  and (town.name, fold_name(name), code) not in single_buildings}
        found += [(place.name, code) for code, sources in place.codes.items()
                  if street and code not in street and set(sources) <= set(older)]
    return sorted(found)
