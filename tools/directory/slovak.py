"""The Slovak lists' places: municipalities and their parts with their
codes, from the municipality list, the list of municipalities with several
codes and the parts list; where lists of different dates disagree, the newer
one holds, and each such case is recorded for the report.

Where does a town's code come from?  Senica, for one: the municipality
list sends it to the street list, which no longer has it, so
codes_of_town_gone_from_street_list takes GeoNames' code, and the report
names the case under "Where the lists disagree"."""

import re

from .catalogue import (GEONAMES_SK, SK_MUNICIPALITIES, SK_PARTS,
                       SK_SEVERAL_CODES, SK_STREETS)
from .model import Kind, sk_municipality_key, sk_office_key, sk_part_key
from .names import clean, five_digits, numbered_office, plausible_name, sk_district, \
    without_remark
from .readers import Referral
from .reviewed import SK_LONG_NAME_CORRECTIONS, SPLIT_CITIES
from .slovak_index import (codes_by_name, codes_of_town_gone_from_street_list, goes_by_street,
                          same_part_elsewhere)
from .slovak_names import (certain_houses, corrected, houses_in_name, list_places_of_row,
                          local_names, office_of, part_of_another, read_double_name,
                          split_long_name)


def places_from_sk_municipalities(lists, sk, places, findings):
    """Municipalities and their parts with a code each (the municipality
    list); towns whose codes go by street take the street list's codes."""
    sk = sk
    for row in lists[SK_MUNICIPALITIES]:
        number = row.line
        long_name = clean(row.long_name)
        municipality, part = split_long_name(long_name)
        municipality, part = read_double_name(findings, long_name, row.district, five_digits(row.code),
                                              municipality, part, sk.official_parts,
                                              sk.municipality_names, sk.own_codes)
        read_as = municipality if part is None else "%s - %s" % (municipality, part)
        if read_as != long_name and (", " in long_name or long_name in SK_LONG_NAME_CORRECTIONS):
            findings.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\"" % read_as))
        houses = houses_in_name(municipality if part is None else part)
        if part is not None:
            part = corrected(findings, SK_MUNICIPALITIES, part)
        else:
            municipality = corrected(findings, SK_MUNICIPALITIES, municipality)
        okres = own_district(sk, municipality, part, row.district)
        if not plausible_name(municipality) or (part is not None and not plausible_name(part)):
            findings.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name), "not a place name")
            continue
        if part is None and long_name != municipality and "(" in long_name:
            findings.notes.append((SK_MUNICIPALITIES, long_name, "read as \"%s\"" % municipality))
        code = five_digits(row.code)
        if part is None and code is not None:
            host = part_of_another(municipality, okres, code, sk.official_parts, sk.own_codes,
                                   sk.parts_by_name)
            if host is not None:
                # "Gregorovce" under Revúca: the parts list's part of Vyšné
                # Valice with that municipality's code, not a second municipality.
                findings.notes.append((SK_MUNICIPALITIES, "%s (%s) %s" % (long_name, clean(okres), row.code),
                                  "read as the part %s of %s, which has that code" % (
                                      municipality, host.name)))
                municipality, part, okres = host.name, municipality, host.okres
        town = sk_municipality_place(sk, places, municipality, okres)
        list_places_of_row(places, long_name, sk.municipality_names)
        target = town if part is None or part == municipality else sk_part_place(places, town, part)
        pair = (long_name, row.code)
        if part is None and code is not None and goes_by_street(sk, municipality, town.district) \
                and municipality not in SPLIT_CITIES:
            street_list_sends_by_street(sk, places, findings, town, code, pair, long_name)
        if code is not None:
            if clean(row.code) != code[:3] + " " + code[3:]:
                findings.notes.append((SK_MUNICIPALITIES, "%s %s" % (long_name, row.code),
                                  "code read as %s" % code))
            if code_the_street_list_denies(sk, findings, town, part, code, long_name):
                continue
            places.add_code(target, code, SK_MUNICIPALITIES, pair)
            if target is not town:
                places.add_code(town, code, SK_MUNICIPALITIES, pair)
            if houses is not None and target is town:
                # "Geča č. 107-110": a code of certain houses, never the place's own.
                code_of_certain_houses(places, findings, town, code, houses)
            else:
                places.add_part_code(town, None if target is town else part, code)
            office = office_of(findings, SK_MUNICIPALITIES, row.office_long,
                               row.office, row.code)
            add_office(places, findings, office, town.district, code, SK_MUNICIPALITIES,
                       (office.lower(), code), office)
            continue
        elsewhere = row.refers in (Referral.STREET_LIST, Referral.ANOTHER_MUNICIPALITY)
        if elsewhere and municipality in SPLIT_CITIES and part is not None:
            continue    # quarters of Bratislava and Košice: see cities.read_quarters
        if row.refers is Referral.ANOTHER_MUNICIPALITY and part is not None \
                and part in row.refers_to:
            sk.referred.add((municipality, part))
            findings.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                          "refers to the same place under another municipality (%s)" % row.refers_to)
            continue
        if elsewhere:
            found = codes_by_street(lists, sk, places, findings, town, target, municipality, part, okres, pair, long_name)
            if not found:
                findings.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                              "codes go by street, and no source gives this place a code by its name")
            continue
        if row.refers is Referral.SEVERAL_CODES_LIST:
            continue    # codes come from the list of municipalities with several codes
        findings.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name), "no code")


def codes_by_street(lists, sk, places, findings, town, target, municipality, part, okres, pair, long_name):
    """A row that sends the reader to the street list: the town's street
    codes, or a part's codes by its name; a town that the street list no
    longer has takes GeoNames' codes for it.  Returns the codes found."""
    if part is None and not goes_by_street(sk, municipality, town.district):
        found = codes_of_town_gone_from_street_list(lists, municipality, okres)
        findings.disagreements.append((long_name, "%s: codes go by street" % SK_MUNICIPALITIES,
                                  "%s: no street of %s" % (SK_STREETS, municipality),
                                  "codes from %s: %s" % (GEONAMES_SK, ", ".join(found) or "none")))
        for c in found:
            places.add_code(town, c, GEONAMES_SK, (municipality, c))
            places.add_part_code(town, None, c)
        return found
    if part is None:
        take_street_codes(sk, places, town, pair)
        return [c for c, _, _ in sk.street_codes[municipality]]
    town.street_town = True
    found = codes_by_name(sk, findings, part, municipality, town.district,
                          within={c for c, _, _ in sk.street_codes.get(municipality, [])})
    for c, source in found:
        places.add_code(target, c, SK_MUNICIPALITIES, pair)
        places.add_code(target, c, source, (part, c))
        places.add_code(town, c, SK_MUNICIPALITIES, pair)
        places.add_part_code(town, part, c)
    return found


def places_from_sk_several_codes(lists, sk, places, findings):
    """Municipalities with several codes, and the local names each code serves."""
    house_parts = []        # (part, town, code, houses): a part's code for certain houses
    for row in lists[SK_SEVERAL_CODES]:
        number = row.line
        municipality = clean(row.municipality)
        local_in_name = None
        if " - " in municipality:
            municipality, local_in_name = municipality.split(" - ", 1)
            local_in_name = re.sub(r"^časť ", "", local_in_name)
        code = five_digits(row.code)
        if code is None:
            findings.leave_out(SK_SEVERAL_CODES, "line %d: %s %s" % (number, municipality, row.code),
                          "code is not five digits")
            continue
        if row.code.strip() != code[:3] + " " + code[3:]:
            findings.notes.append((SK_SEVERAL_CODES, "%s %s" % (municipality, row.code),
                              "code read as %s" % code))
        keys = sk.keys_by_name.get(municipality, set())
        if len(keys) == 1:
            town = places[next(iter(keys))]
        else:
            town = sk_municipality_place(sk, places, municipality, row.district)
        places.list_place(municipality, municipality)
        pair = (clean(row.municipality), row.local_names.strip(), code)
        places.add_code(town, code, SK_SEVERAL_CODES, pair)
        add_office(places, findings, row.office, town.district, code, SK_SEVERAL_CODES,
                   (row.office.lower(), code), row.office)
        names = [corrected(findings, SK_SEVERAL_CODES, name)
                 for name in local_names(municipality, local_in_name, row.local_names)]
        names = [name for name in names if name != municipality]
        houses = certain_houses(municipality, row.houses)
        if not names:
            if houses is not None:
                # More precise than the municipality list's plain row for the
                # same code ("Bzenica" 96602); where that row names a street
                # ("Riečka, ulica Nevoľné"), the street says it better.
                houses = sk.street_rows.get((municipality, code), houses)
                code_of_certain_houses(places, findings, town, code, houses)
            else:
                places.add_part_code(town, houses, code)
        for name in names:
            places.list_place(name, municipality)
            piece = sk_part_place(places, town, name)
            places.add_code(piece, code, SK_SEVERAL_CODES, pair)
            places.add_part_code(town, name, code)
            if houses is not None:
                house_parts.append((piece, town, code, houses))
    for piece, town, house_code, houses in house_parts:
        # A part whose listed houses are not all of it: another source gives
        # the part another of its town's codes by name ("Dolné Hámre" 96661 in
        # GeoNames of 2021, 96681 for its houses 818, 841 and 842 only).
        rest = [(code, source) for code, source in codes_by_name(
                    sk, findings, piece.name, town.name, town.district, within=set(town.codes))
                if code not in piece.codes]
        if not rest:
            continue
        code_of_certain_houses(places, findings, piece, house_code, houses)
        for code, source in rest:
            places.add_code(piece, code, source, (piece.name, code))
            places.add_part_code(piece, None, code)
            places.add_part_code(town, piece.name, code)


def places_from_sk_parts(lists, sk, places, findings):
    """Official parts: the municipality's code where it has one; where it has
    several or its codes go by street, only a code that a source gives the
    part by its name."""
    for row in lists[SK_PARTS]:
        number = row.line
        municipality = without_remark(clean(row.municipality))
        part = clean(row.part)
        text = "line %d: %s, %s" % (number, part, municipality)
        if not plausible_name(part):
            findings.leave_out(SK_PARTS, text, "not a place name (spreadsheet error %s)" % part
                          if "#" in part else "not a place name")
            continue
        if municipality in SPLIT_CITIES:
            continue    # quarters of Bratislava and Košice: see cities.read_quarters
        keys = sk.keys_by_name.get(municipality, set())
        wanted = sk_municipality_key(sk_district(row.district), municipality)
        key = wanted if wanted in keys else (next(iter(keys)) if len(keys) == 1 else None)
        if key is None or not places[key].codes:
            if (municipality, part) in sk.referred:
                same = same_part_elsewhere(places, part, municipality)
                if same is not None:
                    for code in sorted(same.codes):
                        places.add_code(same, code, SK_PARTS, (part, municipality))
                    continue
            findings.leave_out(SK_PARTS, text, "municipality not found in the postal lists")
            continue
        town = places[key]
        pair = (part, municipality)
        if part == municipality:
            for code in town.codes:
                places.add_code(town, code, SK_PARTS, pair)
            continue
        piece = places.get(sk_part_key(key[1], municipality, part))
        if piece is None:
            piece = listed_without_municipality(places, town, part)
        if piece is None or not piece.codes:
            # A town of several codes whose part a source names by its own
            # town ("Kráľová" of Zvolen) keeps it, though a neighbour's
            # postal list names a part of that name too.
            named = part_codes(sk, findings, town, part) \
                if len(town.codes) > 1 and (municipality, part) not in sk.referred else []
            same = None if named else same_part_elsewhere(places, part, municipality, town.codes)
            if same is not None:
                # One place that the parts list names under two municipalities
                # ("Podbanské"): it stands once, where the postal list puts it.
                for code in sorted(same.codes):
                    places.add_code(same, code, SK_PARTS, pair)
                continue
        if piece is not None and piece.codes:
            for code in list(piece.codes):
                places.add_code(piece, code, SK_PARTS, pair)
            continue
        codes = part_codes(sk, findings, town, part)
        if not codes:
            findings.leave_out(SK_PARTS, text, "the municipality has several codes, and no source "
                                          "gives this part one by its name")
            continue
        piece = sk_part_place(places, town, part)
        for code, source in codes:
            places.add_code(piece, code, SK_PARTS, pair)
            if source != SK_PARTS:
                places.add_code(piece, code, source, (part, code))
            places.add_part_code(town, part, code)


def code_of_certain_houses(places, findings, town, code, houses):
    """A code that serves only certain houses of the town ("č. 659"): it
    stands with them, never on the town's bare row (settling sees to that)."""
    findings.house_codes.append((town.key, code, houses))
    town.house_codes.add(code)
    places.add_part_code(town, houses, code)


def sk_municipality_place(sk, places, name, okres):
    district = sk_district(okres)
    key = sk_municipality_key(district, name)
    sk.keys_by_name.setdefault(name, set()).add(key)
    return places.place(key, name, "SK", Kind.MUNICIPALITY, district, name,
                     principal=(name == district))


def sk_part_place(places, town, part):
    key = sk_part_key(town.district, town.name, part)
    piece = places.place(key, part, "SK", Kind.PART, town.district, town.name)
    piece.part_of = town.key
    return piece


def add_office(places, findings, office_name, district, code, source, pair, raw_name):
    name = numbered_office(office_name)
    if name is None:
        return
    if name != clean(raw_name):
        findings.notes.append((source, raw_name, "read as \"%s\"" % name))
    town = name.rsplit(" ", 1)[0]
    places.list_place(name, town)
    office = places.place(sk_office_key(name), name, "SK", Kind.POST_OFFICE, district, town)
    places.add_code(office, code, source, pair)


def street_offices(sk, places, findings):
    """The numbered post offices that the street list names, with their codes."""
    for town, items in sorted(sk.street_codes.items()):
        okres = sk.district_of.get(town)
        if okres is None:
            continue
        for code, office, _ in items:
            add_office(places, findings, office, sk_district(okres), code, SK_STREETS, (office.lower(), code),
                       office)


def own_district(sk, municipality, part, okres):
    """The district of a part's own municipality, where the list puts the
    part under another ("Vysoké Tatry - Podbanské" under Liptovský Mikuláš)."""
    districts = sk.municipality_districts.get(municipality, set())
    if part is not None and okres not in districts and len(districts) == 1:
        return next(iter(districts))
    return okres


def take_street_codes(sk, places, town, pair):
    """A town whose codes go by street: every code of its streets."""
    town.street_town = True
    for c, _, _ in sk.street_codes.get(town.name, []):
        places.add_code(town, c, SK_MUNICIPALITIES, pair)
        places.add_code(town, c, SK_STREETS, (town.name, c))
        places.add_part_code(town, None, c)


def street_list_sends_by_street(sk, places, findings, town, code, pair, long_name):
    """A town to which the municipality list gives one code and whose codes
    the newer street list gives street by street ("Námestovo"): the town
    takes the street list's codes, and the case is recorded."""
    if SK_MUNICIPALITIES not in sk.older_than_streets:
        return      # the municipality list is as new as the street list: its code holds
    take_street_codes(sk, places, town, pair)
    street = sorted({c for c, _, _ in sk.street_codes[town.name]})
    if street != [code]:
        findings.disagreements.append((long_name, "%s: %s" % (SK_MUNICIPALITIES, code),
                                  "%s: by street, %s" % (SK_STREETS, ", ".join(street)),
                                  "the street list's codes"))


def code_the_street_list_denies(sk, findings, town, part, code, long_name):
    """The municipality list's code of a town that now goes by street, where
    the street list gives the town no such code: the street list is newer,
    so the code is dropped and the case recorded."""
    if not goes_by_street(sk, town.name, town.district) or town.name in SPLIT_CITIES \
            or SK_MUNICIPALITIES not in sk.older_than_streets:
        return False
    if code in {c for c, _, _ in sk.street_codes[town.name]}:
        return False
    findings.disagreements.append((long_name, "%s: %s" % (SK_MUNICIPALITIES, code),
                              "%s: no street of %s has it" % (SK_STREETS, town.name),
                              "code dropped"))
    return True


def listed_without_municipality(places, town, part):
    """The municipality list names some parts without their municipality
    ("Kunov" beside "Senica - Kunov"): a place of the part's name in the same
    district with a code of the municipality is that part."""
    standalone = places.get(sk_municipality_key(town.district, part))
    if standalone is None or not standalone.codes \
            or not set(standalone.codes) & set(town.codes):
        return None
    standalone.kind, standalone.municipality = Kind.PART, town.name
    standalone.principal = False
    standalone.part_of = town.key
    for code in standalone.codes:
        places.add_part_code(town, part, code)
    return standalone


def part_codes(sk, findings, town, part):
    """The codes of an official part that no postal list names: its
    municipality's one code, or where the municipality has several, the codes
    a source gives the part by name.  [(code, source)]"""
    if len(town.codes) == 1:
        return [(code, SK_PARTS) for code in town.codes]
    return codes_by_name(sk, findings, part, town.name, town.district, within=set(town.codes))


