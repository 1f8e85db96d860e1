"""What a place's rows name, before any text is chosen: which codes stand
in a row of their own and with which parts, and what tells a place from its
namesakes.  The texts themselves are chosen in principles.py.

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
- with_parts: a code row names the parts its code serves, and the district
  where the place's name alone does not say which place it is; two
  municipalities of one name in a district are told by their post offices
  ("Mezholezy (pošta Kdyně)").
- parts_of_namesakes: the parts that do not tell apart two towns of one
  name.
"""
import re
from .model import (Kind, by_district, by_municipality, by_parts, by_post_town,
                    by_town)
from .names import fold_name
from .record import MAX_VISIBLE
from .order import collation_key
from .reviewed import DISTRICT_SHORT, SPLIT_CITIES
from .shortening import compose


def fold(text):
    """Texts that differ only in case, blanks or hyphens fold alike."""
    return fold_name(text)


# ---- Which rows a place has -------------------------------------------------

def stands_by_code(place):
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
    if not stands_by_code(place) or (len(codes) == 1 and not district):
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


# ---- Plain names and qualifiers -----------------------------------------------

def plain_or_qualified(places):
    """The bare text's (name, qualifier) of every place, by key.

    Qualifiers are the typed records of model.py: ByDistrict, ByMunicipality,
    ByPostTown, and ByTown for a part of a district's town beside a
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
        in_district = {}
        for p in rest:
            in_district.setdefault(p.district, []).append(p)
        for district, same in in_district.items():
            for p in same:
                wanted[p.key] = (p.name, by_district(district))
            if len(same) > 1:
                # Two municipalities of one name in one district: each by the
                # town whose post office its code belongs to.
                for p in same:
                    wanted[p.key] = (p.name, by_post_town(post_town(p, towns_by_code)))
    by_key = {p.key: p for p in places}
    for members in groups.values():
        for p in members:
            if p.kind is Kind.MUNICIPALITY:
                continue
            town = by_key.get(p.part_of)
            town_qualified = town is not None and wanted.get(town.key, (None, None))[1] is not None
            if p.kind in (Kind.PART, Kind.NUMBERED_QUARTER) \
                    and fold(p.municipality) == fold(p.district) and any(
                        m.kind is Kind.MUNICIPALITY and m.country == p.country
                        and m.district == p.district for m in members):
                # A part of a district's town named like a municipality of that
                # district: "Janův Důl (město Liberec)", for "Janův Důl
                # (Liberec)" reads as the municipality Janův Důl.
                wanted[p.key] = (p.name, by_town(p.municipality, p.country))
            elif p.kind is Kind.CITY_QUARTER and p.municipality in SPLIT_CITIES and len(members) == 1 \
                    and len(compose(p.name, p.municipality)) > MAX_VISIBLE:
                # A borough of a name of its own whose city does not fit
                # beside it stands whole: "Devínska Nová Ves", not "(Brat.)".
                wanted[p.key] = (p.name, None)
            elif p.kind is Kind.CITY_QUARTER and p.municipality in SPLIT_CITIES \
                    or p.kind is Kind.NUMBERED_QUARTER:
                # Boroughs of Bratislava and Košice, and numbered quarters by
                # their own names, always say their town.
                wanted[p.key] = (p.name, by_municipality(p.municipality))
            elif len(members) == 1:
                wanted[p.key] = (p.name, None)
            else:
                # The district tells the part apart where no namesake shares
                # it: the fallback where the municipality does not fit.
                alone = not any(m is not p and m.country == p.country
                                and m.district == p.district for m in members)
                wanted[p.key] = (p.name, by_municipality(
                    p.municipality, p.district if town_qualified else None,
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
        district = qualifier.district if qualifier.kind == "district" else \
            place.district if qualifier.kind in ("town", "city") else \
            (qualifier.district or qualifier.municipality)
    return name, by_parts((part_within(part, name) for part in served), district)


def part_within(part, town):
    """A part's name as it reads after its town's: "Přerov II-Předmostí" as
    "Předmostí", "České Budějovice 3" as "3"."""
    if not part.startswith(town + " "):
        return part
    rest = part[len(town) + 1:]
    numbered = re.fullmatch(r"[IVXL]+-(.+)", rest)
    return numbered.group(1) if numbered else rest


def district_of(qualifier):
    """The district named in a qualifier, if any."""
    if qualifier is None:
        return None
    if qualifier.kind in ("district", "municipality", "parts"):
        return qualifier.district
    return None


def district_form_in(form, district):
    """Which form of the district a qualifier text carries."""
    for candidate in (district, DISTRICT_SHORT.get(district, district)):
        if form == candidate or form.endswith(", " + candidate):
            return candidate
    return None
