"""The Czech list's places: municipalities, their parts, the town districts
of the statutory cities and the numbered districts of Praha."""

import re

from .catalogue import CZ_LIST
from .model import (Kind, cz_municipality_key, cz_part_key, cz_town_district_key,
                    praha_district_key)
from .record import MAX_VISIBLE
from .names import clean, cz_district, five_digits, fold_name, normal_name, plausible_name


def places_from_czech_list(lists, places, findings):
    """Municipalities, their parts, the town districts of the statutory
    cities and the numbered districts of Praha (the Czech list)."""
    rows = lists[CZ_LIST]
    praha_rows = []
    # Town districts ("Brno-střed", "Slezská Ostrava") by municipality, so that
    # the customary City-Quarter form is made only where no district bears it.
    district_names = {}
    for row in rows:
        if row.town_district:
            district_names.setdefault(row.municipality_id, set()).add(fold_name(clean(row.town_district)))
    for row in rows:
        number = row.line
        part, municipality = clean(row.part), clean(row.municipality)
        code = five_digits(row.code)
        text = "%s, %s, %s" % (part, municipality, row.code)
        if code is None:
            findings.leave_out(CZ_LIST, "line %d: %s" % (number, text), "code is not five digits")
            continue
        if not plausible_name(part) or not plausible_name(municipality):
            findings.leave_out(CZ_LIST, "line %d: %s" % (number, text), "not a place name")
            continue
        places.list_place(part, municipality)
        places.list_place(municipality, municipality)
        district = cz_district(clean(row.district), municipality)
        mkey = cz_municipality_key(row.municipality_id)
        town = places.place(mkey, places.normal_name(CZ_LIST, municipality), "CZ", Kind.MUNICIPALITY,
                         district, municipality,
                         principal=(municipality == district))
        pair = (part, municipality, code)
        places.add_code(town, code, CZ_LIST, pair)
        if part != municipality:
            # "Liberec XXX-Vratislavice nad Nisou": a numbered quarter goes by
            # its own name where the whole would not fit.
            numbered = re.fullmatch(re.escape(municipality) + r" [IVXL]+-(.+)", part)
            name = numbered.group(1) if numbered and len(part) > MAX_VISIBLE else part
            piece = places.place(cz_part_key(row.municipality_id, part), places.normal_name(CZ_LIST, name),
                                 "CZ", Kind.PART, district, municipality)
            piece.part_of = mkey
            piece.names_place = (normal_name(part), municipality)
            places.add_code(piece, code, CZ_LIST, pair)
            places.add_part_code(town, piece.name, code)
            if numbered and name == part and numbered.group(1) != municipality:
                quarter_by_own_name(places, row.municipality_id, part, numbered.group(1), district,
                                    municipality, code, pair)
            alias_name = "%s-%s" % (municipality, part)
            if row.town_district and municipality in ("Brno", "Ostrava", "Plzeň") \
                    and not part.startswith(municipality) \
                    and fold_name(alias_name) not in district_names.get(row.municipality_id, set()):
                # The customary "City-Quarter" form beside the quarter's own name.
                alias = places.place(cz_part_key(row.municipality_id, part, "city form"), alias_name,
                                     "CZ", Kind.CITY_QUARTER, district, municipality)
                alias.names_place = (part, municipality)
                places.add_code(alias, code, CZ_LIST, pair)
        else:
            places.add_part_code(town, None, code)
        quarter = clean(row.town_district)
        if quarter and municipality != "Praha":
            add_town_district(places, row, quarter, part, code, pair)
        if municipality == "Praha":
            praha_rows.append((row.part_id, quarter, clean(row.praha_district),
                               code, pair))
            if quarter.startswith("Praha-"):
                add_town_district(places, row, quarter, part, code, pair)

    add_praha_districts(places, praha_rows)


def quarter_by_own_name(places, town_id, part, own_name, district, municipality, code, pair):
    """A numbered quarter ("Liberec VI-Rochlice") also by its own name,
    "Rochlice (Liberec)", so that typing the name a person knows finds it."""
    quarter = places.place(cz_part_key(town_id, part, "own name"),
                           places.normal_name(CZ_LIST, own_name), "CZ", Kind.NUMBERED_QUARTER,
                           district, municipality)
    quarter.names_place = (normal_name(part), municipality)
    places.add_code(quarter, code, CZ_LIST, pair)


def add_town_district(places, row, quarter, part, code, pair):
    """A district of a statutory city ("Brno-střed", "Slezská Ostrava") with
    the codes of its parts."""
    municipality = clean(row.municipality)
    places.list_place(quarter, municipality)
    district = places.place(cz_town_district_key(row.municipality_id, quarter),
                            places.normal_name(CZ_LIST, quarter), "CZ", Kind.TOWN_DISTRICT,
                         cz_district(clean(row.district), municipality), municipality)
    district.part_of = cz_municipality_key(row.municipality_id)
    places.add_code(district, code, CZ_LIST, pair)
    places.add_part_code(district, part, code)


def add_praha_districts(places, praha_rows):
    """The numbered districts of Praha: "Praha 1" to "Praha 22".

    The list gives a part every district it reaches with every code of the
    part, so a code is taken only where it fits: for Praha 1 to 10 (the
    postal districts) a code whose second digit is the district's number
    (11000 for Praha 1, 10000 for Praha 10); for Praha 11 to 22 the codes of
    the parts that lie wholly in the district, or, where none does, the codes
    of its parts that fit their postal district.  Each code keeps the parts
    it serves there.
    """
    def fits(code, postal_district):
        number = re.fullmatch(r"Praha ([0-9]+)", postal_district)
        return number is not None and code[1] == str(int(number.group(1)) % 10)

    districts_of_part = {}
    for part, quarter, _, _, _ in praha_rows:
        districts_of_part.setdefault(part, set()).add(quarter)
    chosen = {}
    for part, quarter, postal, code, pair in praha_rows:
        if re.fullmatch(r"Praha (10|[1-9])", postal) and fits(code, postal):
            chosen.setdefault(postal, {}).setdefault(code, []).append(pair)
    loose = {}
    for part, quarter, postal, code, pair in praha_rows:
        number = re.fullmatch(r"Praha ([0-9]+)", quarter)
        if number is None or int(number.group(1)) <= 10:
            continue
        if districts_of_part[part] == {quarter}:
            chosen.setdefault(quarter, {}).setdefault(code, []).append(pair)
        elif fits(code, postal):
            loose.setdefault(quarter, {}).setdefault(code, []).append(pair)
    for quarter, codes in loose.items():
        if quarter not in chosen:
            chosen[quarter] = codes
    for quarter, codes in sorted(chosen.items()):
        places.list_place(quarter, "Praha")
        numbered = places.place(praha_district_key(quarter), quarter, "CZ", Kind.CITY_DISTRICT,
                             "Praha", "Praha")
        for code, pairs in sorted(codes.items()):
            for pair in sorted(set(pairs)):
                places.add_code(numbered, code, CZ_LIST, pair)
                places.add_part_code(numbered, pair[0], code)
