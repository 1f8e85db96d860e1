"""Place texts: one row per place and code, told apart at a glance.

Each rule that shapes a text is one function here or in shortening.py:

- rows_by_code: a place of several parts with several codes (a town, a
  town district, a numbered post office) shows one row per code with the
  parts that the code serves ("Praha (Háje,Chodov,Opatov)"); the codes of the
  part that bears the place's own name stay on its bare row.
- plain_or_qualified: a municipality whose name no other municipality bears
  stands plain; parts of other municipalities with that name are qualified by
  their municipality (and its district where that name is itself ambiguous);
  municipalities of one name by their district; a part of a district's town
  named like a municipality of that district by "město" and its town
  ("Janův Důl (město Liberec)").
- district_form: a district in full where the text allows, otherwise in its
  one fixed short form.
- shorten: a text over 27 characters gives way at its end: first its
  qualifier, then the last words of its name, never an inner word while a
  later one could.
- shorten_recognisably: every name in parentheses stays readable (whole, in
  a customary short form or cut after its first syllable); the name before
  them gives way first, and a part that does not fit is left out.
- with_parts: a code row of a municipality whose name others bear names its
  district; two municipalities of one name in a district are told by their
  post offices ("Mezholezy (pošta Kdyně)").
"""
import re
from dataclasses import dataclass

from .model import Kind, Row
from .names import fold_name
from .record import MAX_VISIBLE
from .order import collation_key
from .reviewed import DISTRICT_SHORT, SPLIT_CITIES, tool_word
from .shortening import (compose, in_customary_form, qualifier_forms, readable_part, shorten,
                         shorten_recognisably, shorten_with_its_first_part_whole)


def fold(text):
    """Texts that differ only in case, blanks or hyphens fold alike."""
    return fold_name(text)


# ---- Which rows a place has -------------------------------------------------

def is_whole(place):
    return bool(place.parts) or bool(place.own)


def repeats_a_part(place):
    """A town district that is one part under the same name ("Poruba" of
    Ostrava): the part's own rows stand for it."""
    if place.kind is not Kind.TOWN_DISTRICT or len(place.parts) != 1 or place.own:
        return False
    return fold(next(iter(place.parts))) == fold(place.name)


def rows_by_code(place, served_order):
    """(code, served parts or None) for every row of the place: the bare row
    carries the codes of the place's own part; each other code stands with
    the parts it serves.  A town district named like one of its parts leaves
    that part's codes to the part's own rows."""
    codes = sorted(place.codes)
    district = place.kind is Kind.TOWN_DISTRICT
    if not is_whole(place) or (len(codes) == 1 and not district):
        return [(code, None) for code in codes]
    if district and not place.own and len(place.parts) == 1:
        return [(code, None) for code in codes]     # one part under the district's name
    result = []
    for code in codes:
        served = [name for name, part_codes in place.parts.items() if code in part_codes]
        if code in place.own:
            if not (district and code in place.own_by_same_name):
                result.append((code, None))
            continue
        if not served or (len(codes) == 1 and not place.own):
            result.append((code, None))
            continue
        result.append((code, tuple(sorted(served, key=served_order(place)))))
    return result


def served_order(place):
    """Parts that fewer codes serve first (they tell the code apart), then in
    collation order."""
    def key(name):
        return (len(place.parts[name]), collation_key(name))
    return key


def misleading_names(places):
    """Folded names that, in parentheses, read as another place, by
    country: the names of municipalities that have parts ("Dlouhá Lhota
    (Maršovice)" is a part of Maršovice) and of districts ("(Benešov)").
    The cities with districts or boroughs are left out: "Brno (Slatina)" is
    read as Brno's quarter whatever else bears the name."""
    names = {"CZ": set(), "SK": set()}
    by_key = {place.key: place for place in places}
    cities = {(place.country, place.municipality) for place in places
              if place.kind in (Kind.TOWN_DISTRICT, Kind.CITY_DISTRICT, Kind.CITY_QUARTER)}
    for place in places:
        names[place.country].add(fold(place.district))
        whole = by_key.get(place.whole)
        if place.kind is Kind.PART and whole is not None and whole.kind is Kind.MUNICIPALITY:
            names[place.country].add(fold(whole.name))
    return {country: frozenset(found) for country, found in names.items()}, frozenset(cities)


def parts_of_namesakes(places):
    """(country, town, part), folded, of parts that two towns of one name
    both have: such a part does not tell its town apart without the
    district."""
    seen = {}
    for place in places:
        if place.kind is Kind.PART:
            key = (place.country, fold(place.municipality), fold(place.name))
            seen[key] = seen.get(key, 0) + 1
    return frozenset(key for key, count in seen.items() if count > 1)


def reads_as_another_place(place, part, misleading):
    """True where a part named in a municipality's parentheses reads as
    another municipality or a district: "Chlum (Maršovice)" of Chlum, whose
    part Maršovice is also a municipality with parts."""
    names, cities = misleading or ({}, frozenset())
    return place.kind is Kind.MUNICIPALITY and (place.country, place.name) not in cities \
        and fold(part) in names.get(place.country, ()) \
        and fold(part) not in (fold(place.name), fold(place.district))


# ---- Plain names and qualifiers -----------------------------------------------

def plain_or_qualified(places):
    """The bare text's (name, qualifier) of every place, by key.

    Qualifiers: ("district", D), ("municipality", M, D or None[, D where it
    alone tells the part apart]), ("town", T),
    and ("city", T, country) for a part of a district's town beside a
    municipality of its name in that district (also made in assign_texts,
    where two texts clash).
    """
    groups = {}
    for place in places:
        groups.setdefault(fold(place.name), []).append(place)
    towns_by_code = {}
    for place in places:
        for code in place.codes:
            counts = towns_by_code.setdefault(code, {})
            counts[place.municipality] = counts.get(place.municipality, 0) + 1

    wanted = {}
    for members in groups.values():
        municipalities = [p for p in members if p.kind is Kind.MUNICIPALITY]
        if len(municipalities) == 1:
            wanted[municipalities[0].key] = (municipalities[0].name, None)
            continue
        principals = [p for p in municipalities if p.principal]
        rest = municipalities
        if len(principals) == 1:
            wanted[principals[0].key] = (principals[0].name, None)
            rest = [p for p in municipalities if p is not principals[0]]
        by_district = {}
        for p in rest:
            by_district.setdefault(p.district, []).append(p)
        for district, same in by_district.items():
            for p in same:
                wanted[p.key] = (p.name, ("district", district))
            if len(same) > 1:
                # Two municipalities of one name in one district: each by the
                # town whose post office its code belongs to.
                for p in same:
                    wanted[p.key] = (p.name, ("town", post_town(p, towns_by_code)))
    by_key = {p.key: p for p in places}
    for members in groups.values():
        for p in members:
            if p.kind is Kind.MUNICIPALITY:
                continue
            whole = by_key.get(p.whole)
            whole_qualified = whole is not None and wanted.get(whole.key, (None, None))[1] is not None
            if p.kind in (Kind.PART, Kind.NUMBERED_QUARTER) \
                    and fold(p.municipality) == fold(p.district) and any(
                        m.kind is Kind.MUNICIPALITY and m.country == p.country
                        and m.district == p.district for m in members):
                # A part of a district's town named like a municipality of that
                # district: "Janův Důl (město Liberec)", for "Janův Důl
                # (Liberec)" reads as the municipality Janův Důl.
                wanted[p.key] = (p.name, ("city", p.municipality, p.country))
            elif p.kind is Kind.CITY_QUARTER and p.municipality in SPLIT_CITIES and len(members) == 1 \
                    and len(compose(p.name, p.municipality)) > MAX_VISIBLE:
                # A borough of a name of its own whose city does not fit
                # beside it stands whole: "Devínska Nová Ves", not "(Brat.)".
                wanted[p.key] = (p.name, None)
            elif p.kind is Kind.CITY_QUARTER and p.municipality in SPLIT_CITIES \
                    or p.kind is Kind.NUMBERED_QUARTER:
                # Boroughs of Bratislava and Košice, and numbered quarters by
                # their own names, always say their town.
                wanted[p.key] = (p.name, ("municipality", p.municipality, None))
            elif len(members) == 1:
                wanted[p.key] = (p.name, None)
            else:
                # The district tells the part apart where no namesake shares
                # it: the fallback where the municipality does not fit.
                alone = not any(m is not p and m.country == p.country
                                and m.district == p.district for m in members)
                wanted[p.key] = (p.name, ("municipality", p.municipality,
                                          p.district if whole_qualified else None,
                                          p.district if alone else None))
    return wanted


def post_town(place, towns_by_code):
    """The municipality with the most parts under the place's first code."""
    code = min(place.codes)
    counts = towns_by_code.get(code, {})
    candidates = sorted((-n, town) for town, n in counts.items() if town != place.name)
    return candidates[0][1] if candidates else code


def with_parts(place, bare, served, clashing):
    """The qualifier of a row by code: the parts it serves, and the district
    where the place's name alone does not say which place it is (its bare
    row has a qualifier) or those parts would not tell it apart."""
    name, qualifier = bare
    district = None
    if qualifier is not None and (clashing or place.kind is Kind.MUNICIPALITY):
        district = qualifier[1] if qualifier[0] == "district" else \
            place.district if qualifier[0] in ("town", "city") else (qualifier[2] or qualifier[1])
    return name, ("parts", tuple(part_within(part, name) for part in served), district)


def part_within(part, whole):
    """A part's name as it reads after its town's: "Přerov II-Předmostí" as
    "Předmostí", "České Budějovice 3" as "3"."""
    if not part.startswith(whole + " "):
        return part
    rest = part[len(whole) + 1:]
    numbered = re.fullmatch(r"[IVXL]+-(.+)", rest)
    return numbered.group(1) if numbered else rest


def district_of(qualifier):
    """The district named in a qualifier, if any."""
    if qualifier is None:
        return None
    if qualifier[0] == "district":
        return qualifier[1]
    if qualifier[0] in ("municipality", "parts"):
        return qualifier[2]
    return None


@dataclass(frozen=True)
class Texts:
    """The rows of every place, and what making them found."""
    rows: list              # Row, in the order of the places
    shortened: dict         # key of every place whose text was shortened -> True
    problems: list          # why a row could not be made
    given_way: frozenset    # keys of numbered quarters whose own-name text a municipality bears
    whole_name_codes: frozenset  # (key, code) of a town district's code that stands by its whole name


def assign_texts(places):
    """Every row of the places, which this changes not.  Where two places
    would share a text, the qualifiers that tell them apart are made anew
    (up to three times)."""
    by_key = {p.key: p for p in places}
    given_way = set()
    places = [p for p in places if not repeats_a_part(p)]
    bare = plain_or_qualified(places)
    clashing = set()
    for _ in range(3):
        rows, problems, shortened, whole_name = make_rows(places, bare, clashing)
        owners = {}
        for row in rows:
            owners.setdefault(fold(row.text), {}).setdefault(row.place.key, row)
        clashes = [same for same in owners.values() if len(same) > 1]
        if not clashes:
            break
        for same in clashes:
            clashing |= set(same)
            with_municipality = any(by_key[key].kind is Kind.MUNICIPALITY for key in same)
            for key in same:
                place = by_key[key]
                if place.kind is Kind.NUMBERED_QUARTER and len(same) > 1:
                    # Its own name and town are a municipality's text in that
                    # district ("Kunratice (Liberec)"): the quarter stands by
                    # its numbered name only.
                    places = [p for p in places if p.key != key]
                    given_way.add(key)
                    continue
                if with_municipality and place.kind is Kind.PART and bare[key][1] is not None \
                        and fold(place.municipality) == fold(place.district):
                    # A quarter of a district's town beside a municipality of
                    # its name in that district: "Jesenice (město Příbram)"
                    # beside the village "Jesenice (Příbram)".
                    bare[key] = (place.name, ("city", place.municipality, place.country))
                elif place.kind is not Kind.MUNICIPALITY and bare[key][1] is not None \
                        and bare[key][1][0] == "municipality":
                    # Parts of two municipalities of one name: by their districts.
                    bare[key] = (place.name, ("district", place.district))
    for same in clashes:
        problems.append("places share a text: %s" % "; ".join(
            "%s %s" % (r.text, "/".join(str(k) for k in key)) for key, r in sorted(same.items())))
    return Texts(rows, shortened, problems, frozenset(given_way), frozenset(whole_name))


def make_rows(places, bare, clashing):
    rows, problems, shortened, whole_name = [], [], {}, set()
    misleading = misleading_names(places)
    shared = parts_of_namesakes(places)
    for place in places:
        made = []
        for code, served in rows_by_code(place, served_order):
            row = row_text(place, code, served, bare, clashing)
            if row is not None and reads_the_wrong_way(row, misleading):
                row = read_the_right_way(row, bare, clashing, misleading) \
                    or read_without_the_district(row, bare, clashing, misleading, shared) or row
            if row is not None and served and not shows_its_first_part_whole(row):
                better = a_part_that_fits_whole(row, bare, clashing, misleading) \
                    or read_without_the_district(row, bare, clashing, misleading, shared)
                whole = None if better else district_by_its_whole_name(row, bare, clashing)
                if whole is not None:
                    whole_name.add((place.key, code))
                row = better or whole or row
            if row is not None and first_part_cut(row):
                row = a_part_standing_whole(row, bare, clashing, misleading) or row
            if row is None:
                problems.append("too long even shortened: %s %s" % (place.name, code))
                continue
            made.append(row)
        for row in told_apart_by_a_part_of_their_own(made, bare, clashing, misleading):
            if row.text != row.uncut:
                shortened[place.key] = True
            rows.append(row)
    return rows, problems, shortened, whole_name


def told_apart_by_a_part_of_their_own(rows, bare, clashing, misleading):
    """A place's code rows that would read alike though their codes serve
    different parts ("Karlovy Vary (Rybáře)" for 36005, Rybáře, and for
    36010, Rybáře and Sedlec) each name first, where one fits, a part that
    no other code of the place serves ("Karlovy Vary (část Sedlec)")."""
    by_text = {}
    for row in rows:
        by_text.setdefault(row.text, []).append(row)
    result = []
    for row in rows:
        alike = by_text[row.text]
        if len(alike) > 1 and row.served and len({other.served for other in alike}) > 1:
            texts = {other.text for other in rows}
            row = a_part_of_its_own_first(row, texts, bare, clashing, misleading) or row
        result.append(row)
    return result


def a_part_of_its_own_first(row, texts, bare, clashing, misleading):
    """The row naming first a part that only its code serves, plainly or
    after "část" where the part reads as another place; None where no such
    part fits or its text is taken."""
    place = row.place
    for part in row.served:
        if place.parts.get(part) != {row.code}:
            continue
        ordered = with_first(row.served, part)
        word = tool_word("part", place.country) \
            if reads_as_another_place(place, part, misleading) else None
        other = row_text(place, row.code, ordered, bare, clashing, part_word=word)
        if other is not None and other.text not in texts and shows_its_first_part_whole(other):
            return other
    return None


def row_text(place, code, served, bare, clashing, part_word=None, district=True,
             part_whole=False):
    """The row of a place and code: its text within 27 characters and what
    the text shows; None where nothing fits.  `part_word` ("část") stands
    before the first part named; without `district`, the parts alone tell
    the place apart; with `part_whole`, the first part stands whole and the
    place's name gives way instead."""
    name, qualifier = bare[place.key] if served is None else \
        with_parts(place, bare[place.key], served, place.key in clashing)
    if not district and qualifier is not None and qualifier[0] == "parts":
        qualifier = ("parts", qualifier[1], None)
    if part_word is not None:
        qualifier = ("parts", ("%s %s" % (part_word, qualifier[1][0]),) + qualifier[1][1:],
                     qualifier[2])
    if part_whole:
        text, form = shorten_with_its_first_part_whole(name, qualifier)
    else:
        text, form = shorten(name, qualifier)
    without_district = not district and served is not None and place.key not in clashing \
        and with_parts(place, bare[place.key], served, False)[1][2] is not None
    if not part_whole and served is not None and qualifier[2] is not None \
            and place.key not in clashing and shorten_recognisably(name, qualifier)[0] is None:
        # The name, a part and the district do not fit together: the
        # part tells the place apart, as far as 27 characters allow.
        qualifier = ("parts", qualifier[1], None)
        text, form = shorten(name, qualifier)
        without_district = True
    if text is None:
        return None
    uncut = compose(name, None if qualifier is None else next(qualifier_forms(qualifier)))
    district = district_of(qualifier)
    shown = served
    if served and form is not None:
        parts_text = form.split(", ")[0] if qualifier[2] is not None else form
        shown = served[:parts_text.count(",") + 1]
    return Row(code=code, text=text, uncut=uncut, place=place, served=served, shown=shown,
               qualifier=qualifier, district=district, namesakes=bare[place.key][1] is not None,
               district_form=None if district is None or form is None
               else district_form_in(form, district),
               form=form, without_district=without_district)


def shows_its_first_part_whole(row):
    """True where the first part a code row names stands in it readably
    (whole, or in a customary or first-syllable short form): not a riddle."""
    if row.form is None:
        return False
    return readable_part(first_piece(row), part_within(row.served[0], row.place.name))


def first_part_cut(row):
    """True where the first part a code row names stands cut further than
    the reviewed table's short forms ("Albrechtice nad V. (Jehn.)")."""
    if not row.served or row.form is None:
        return False
    return not in_customary_form(first_piece(row), part_within(row.served[0], row.place.name))


def first_piece(row):
    """The first part as a code row's parentheses show it, without "část"."""
    piece = re.split(r", |,", row.form)[0]
    word = tool_word("part", row.place.country) + " "
    return piece[len(word):] if piece.startswith(word) else piece


def with_first(served, part):
    """The parts a code serves with `part` named first."""
    return (part,) + tuple(p for p in served if p != part)


def a_part_standing_whole(row, bare, clashing, misleading):
    """A code row whose first part is cut names instead a part of the code
    that stands whole, the place's name giving way beyond the words a person
    types: "Albrechtice nad V. (Údraž)" for "Albrechtice nad V. (Jehn.)".
    Of the parts that fit, the one that leaves most of the name; none that
    reads as another place, and none that another code also serves.  None
    where no part fits whole."""
    place, code, served = row.place, row.code, row.served
    best = None
    for part in served:
        if reads_as_another_place(place, part, misleading):
            continue
        if part != served[0] and place.parts.get(part, {code}) != {code}:
            continue    # its other codes' rows would read alike
        ordered = with_first(served, part)
        other = row_text(place, code, ordered, bare, clashing, part_whole=True)
        if other is None or reads_the_wrong_way(other, misleading):
            continue
        if best is None or len(other.text.split(" (")[0]) > len(best.text.split(" (")[0]):
            best = other
    return best


def stands_as_before(other, row):
    """True where another form of a row keeps the row's name before the
    parentheses and its district's form: only the parts it names differ."""
    return other.text.split(" (")[0] == row.text.split(" (")[0] \
        and other.district_form == row.district_form


def a_part_that_fits_whole(row, bare, clashing, misleading):
    """A code row whose first part is cut to a riddle ("Dolní Poustevna
    (Horní)") names instead another part of the same code that fits ("(Karlín)"),
    the name and the district standing as before; None where none does."""
    place, code, served = row.place, row.code, row.served
    for part in served[1:]:
        other = row_text(place, code, with_first(served, part),
                         bare, clashing)
        if other is not None and shows_its_first_part_whole(other) \
                and stands_as_before(other, row) and not reads_the_wrong_way(other, misleading):
            return other
    return None


def district_by_its_whole_name(row, bare, clashing):
    """A code of a town district that serves every part of it, where the
    parts do not fit beside its name ("Moravská Ostrava a P. (Mo.)"), stands
    by the district's whole name ("Moravská Ostrava a Přívoz" 70200); a code
    that only some parts use keeps naming them, so that two rows of one text
    never stand for codes that the list tells apart.  None where the name
    does not fit whole either."""
    place = row.place
    if place.kind is not Kind.TOWN_DISTRICT \
            or not all(row.code in codes for codes in place.parts.values()):
        return None
    whole = row_text(place, row.code, None, bare, clashing)
    if whole is None or whole.text != bare[place.key][0]:
        return None
    return whole


def reads_the_wrong_way(row, misleading):
    """A code row whose parentheses name only parts that read as another
    place: "Chlum (Maršovice)", "Černovice (Benešov)"."""
    return bool(row.served) and bool(row.shown) and all(
        reads_as_another_place(row.place, part, misleading) for part in row.shown)


def read_the_right_way(row, bare, clashing, misleading):
    """The row made to read the right way: another part of the code first
    ("Černovice (Vlkosovice)"), else the word for a part before the one it
    names ("Chlum (část Maršovice)"); either only where the name and the
    district stand as before and the part first named stays whole.  None
    where neither does."""
    place, code, served = row.place, row.code, row.served

    def as_good(other, first):
        return other is not None and other.form is not None \
            and other.form.startswith(first) and stands_as_before(other, row)

    plain = [part for part in served if not reads_as_another_place(place, part, misleading)]
    if plain:
        other = row_text(place, code, tuple(plain) + tuple(p for p in served if p not in plain),
                         bare, clashing)
        if as_good(other, part_within(plain[0], place.name)) \
                and not reads_the_wrong_way(other, misleading):
            return other
    word = tool_word("part", place.country)
    marked = row_text(place, code, served, bare, clashing, part_word=word)
    if as_good(marked, "%s %s" % (word, part_within(served[0], place.name))):
        return marked
    return None


def read_without_the_district(row, bare, clashing, misleading, shared):
    """A code row whose parts read as another place or are cut to a riddle,
    told apart by the part alone where no namesake town has a part of that
    name: "Hlinsko (část Chlum)" for "Hlinsko (Chlum, Chrudim)", "Sedlice
    (Holušice,Důl)" for "Sedlice (Důl, Strakonice)".  Another part of
    the code that reads plainly first, else "část" before the first; each
    only where the part stands whole.  None where neither fits."""
    place, code, served = row.place, row.code, row.served
    if row.qualifier is None or row.qualifier[0] != "parts" or row.qualifier[2] is None \
            or place.key in clashing:
        return None

    def told_apart(part):
        return (place.country, fold(place.name), fold(part)) not in shared

    def whole_and_plain(other, first):
        return other is not None and other.form is not None and other.form.startswith(first) \
            and shows_its_first_part_whole(other) and not reads_the_wrong_way(other, misleading)

    for part in served:
        if reads_as_another_place(place, part, misleading):
            continue
        ordered = with_first(served, part)
        other = row_text(place, code, ordered, bare, clashing, district=False)
        if told_apart(part) and whole_and_plain(other, part_within(part, place.name)):
            return other
    word = tool_word("part", place.country)
    first = part_within(served[0], place.name)
    marked = row_text(place, code, served, bare, clashing, part_word=word, district=False)
    if marked is not None and marked.form is not None and told_apart(served[0]) \
            and marked.form.startswith("%s %s" % (word, first)):
        return marked
    return None


def district_form_in(form, district):
    """Which form of the district a qualifier text carries."""
    for candidate in (district, DISTRICT_SHORT.get(district, district)):
        if form == candidate or form.endswith(", " + candidate):
            return candidate
    return None
