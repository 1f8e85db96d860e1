"""The two cities that stand by borough and post office (Bratislava and
Košice) with their boroughs, and the settling of whole towns: which codes a
town's bare row keeps, and which stand with its numbered post offices."""

import re

from .catalogue import GEONAMES_SK, QUARTER_TABLE, SK_MUNICIPALITIES, SK_PARTS, SK_STREETS
from .names import clean, five_digits, fold_name
from .reviewed import BOROUGHS, BRATISLAVA_QUARTERS, SPLIT_CITIES, boroughs_of


def borough_name(city, place):
    """A borough as GeoNames writes it, "Bratislava-Devín" or "Devín", by its
    own name; None for the city itself."""
    name = clean(place)
    if name.startswith(city + "-"):
        name = name[len(city) + 1:]
    return None if name == city else name


def codes_of_street_named(street_codes, town, name):
    """The codes of the town's streets that bear the name itself."""
    return sorted({code for code, _, street in street_codes.get(town, [])
                   if fold_name(street) == fold_name(name)})


def read_quarters(col):
    """Quarters (boroughs) of Bratislava and Košice, whose codes go by street.

    GeoNames names most quarters with their codes ("Devín", or since 2024
    "Bratislava-Devín"); the street list's remarks name a few more
    ("Devínska Nová Ves" beside a street of 841 08), and a street of the
    borough's own name others ("Lorinčík"); the tool's reviewed table gives
    the rest of Bratislava's.  Only codes that the street list gives for the
    city are taken; a borough that no source gives a code is named in the
    report.
    """
    street_codes = col.sk.street_codes
    city_codes = {city: {code for code, _, _ in street_codes.get(city, [])} for city in SPLIT_CITIES}

    def quarter_place(city, name):
        col.list_place(name, city)
        quarter = col.place(("SK", city, city, name), name, "SK", "city quarter", city, city)
        quarter.kind, quarter.whole = "city quarter", ("SK", city, city)
        return quarter

    for row in col.rows[GEONAMES_SK]:
        district = row.district
        city = next((c for c in SPLIT_CITIES if re.fullmatch(c + r" [IV]+", district)), None)
        name = city and borough_name(city, row.place)
        if name is None:
            continue
        code = five_digits(row.code)
        pair = (name, row.code)
        if code not in city_codes[city]:
            col.leave_out(GEONAMES_SK, "%s %s (%s)" % (name, row.code, district),
                          "quarter's code not in the street list of %s" % city)
            continue
        col.add_code(quarter_place(city, name), code, GEONAMES_SK, pair)
    for row in col.rows[SK_STREETS]:
        number = row.line
        city, remark, code = clean(row.town), clean(row.remark), five_digits(row.code)
        named = re.sub(r"^(časť |%s[ -])" % re.escape(city), "", remark) if city in SPLIT_CITIES else ""
        named = re.sub(r" \(.*\)$", "", named)
        if code and named and fold_name(named) in {fold_name(b) for b in boroughs_of(city)}:
            quarter = quarter_place(city, next(b for b in boroughs_of(city)
                                               if fold_name(b) == fold_name(named)))
            col.add_code(quarter, code, SK_STREETS, (remark, code))
            col.notes.append((SK_STREETS, "line %d: %s %s (%s)" % (number, clean(row.street),
                                                                    row.code, remark),
                              "the remark names the borough %s" % quarter.name))
    for city in SPLIT_CITIES:
        for borough in boroughs_of(city):
            known = col.places.get(("SK", city, city, borough))
            if known is not None and known.codes:
                continue
            for code in codes_of_street_named(street_codes, city, borough):
                # "Lorinčík": a borough that only a street of its name ties to a code.
                col.add_code(quarter_place(city, borough), code, SK_STREETS, (borough, code))
    for name in sorted({borough for borough, _ in BRATISLAVA_QUARTERS.keys()}):
        quarter = quarter_place("Bratislava", name)
        for code in [c for borough, c in BRATISLAVA_QUARTERS.keys() if borough == name]:
            if code not in city_codes["Bratislava"]:
                BRATISLAVA_QUARTERS.get((name, code))
                col.leave_out(QUARTER_TABLE, "%s %s" % (name, code),
                              "code not in the street list of Bratislava")
                continue
            if code in quarter.codes:
                BRATISLAVA_QUARTERS.outrank((name, code))
            else:
                BRATISLAVA_QUARTERS.use((name, code))
            col.add_code(quarter, code, QUARTER_TABLE, (name, code))
    for number, long_name, city, part in col.city_quarter_rows:
        quarter = col.places.get(("SK", city, city, part))
        if quarter is None or not quarter.codes:
            col.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (number, long_name),
                          "quarter with no code in any list")
            continue
        for code in sorted(quarter.codes):
            col.add_code(quarter, code, SK_MUNICIPALITIES, (long_name, "street list"))
    for number, row in col.city_parts:
        city, part = clean(row.municipality), clean(row.part)
        quarter = col.places.get(("SK", city, city, part))
        if quarter is None or not quarter.codes:
            col.leave_out(SK_PARTS, "line %d: %s, %s" % (number, part, city),
                          "quarter with no code in any list")
            continue
        listed = col.quarter_districts.get(part)
        if listed and clean(row.district) != listed:
            col.notes.append((SK_PARTS, "line %d: %s, %s" % (number, part, city),
                              "gives the district %s, the municipality list %s"
                              % (clean(row.district), listed)))
        for code in sorted(quarter.codes):
            col.add_code(quarter, code, SK_PARTS, (part, city))
    for city in SPLIT_CITIES:
        for borough in boroughs_of(city):
            quarter = col.places.get(("SK", city, city, borough))
            if quarter is None or not quarter.codes:
                BOROUGHS.get((city, borough))
                col.boroughs_without_code.append((city, borough))
            else:
                BOROUGHS.use((city, borough))
        whole = col.places.get(("SK", city, city))
        if whole is None:
            continue
        for key, place in sorted(col.places.items(), key=lambda item: repr(item[0])):
            if place.whole == whole.key:
                for code in place.codes:
                    col.add_part_code(whole, place.name, code)


# A city that stands by borough has a main code only where the code serves
# at least one street in this many.
MAIN_CODE_SHARE = 5


def main_street_code(col, town):
    """The code that most streets of a town whose codes go by street use: the
    code a person writes for the town.  Of a city that stands by borough and
    post office, only a code that serves a fifth of its streets or more
    (Košice 04001, 403 of 931); none for Bratislava, whose commonest code
    serves 122 of 2,158."""
    if town.kind != "municipality":
        return None
    counts = {}
    for code, _, _ in col.sk.street_codes.get(town.name, []):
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


def street_counts(col, town):
    """How many streets of a town whose codes go by street use each code."""
    counts = {}
    for code, _, _ in col.sk.street_codes.get(town.name, []):
        counts[code] = counts.get(code, 0) + 1
    return counts


def codes_of_a_handful_of_streets(col, town):
    """The codes of a town whose codes go by street that no part of it has
    by name and that only a handful of its streets use ("Nitra" 95141, one
    street in Lužianky): they stand with their post office, not with the
    town."""
    named = set().union(*town.parts.values()) if town.parts else set()
    counts = street_counts(col, town)
    return sorted(code for code in town.codes
                  if code not in named and code != main_street_code(col, town)
                  and code in counts and counts[code] < HANDFUL_OF_STREETS)


def settle_wholes(col):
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
    for place in col.places.values():
        if place.country == "SK" and place.kind == "municipality":
            towns.setdefault(place.name, []).append(place)
    street_towns = [place for key, place in sorted(col.places.items(), key=lambda item: repr(item[0]))
                    if place.street_town
                    or place.name in SPLIT_CITIES and place.kind == "municipality"
                    and place.country == "SK"]
    for place in street_towns:
        named = set().union(*place.parts.values()) if place.parts else set()
        # A city that stands by borough keeps its main code alone on its bare
        # row; its other codes stand with their boroughs and post offices.
        place.own = set() if place.name in SPLIT_CITIES else set(place.codes) - named
        place.street_counts = street_counts(col, place)
        main = main_street_code(col, place)
        place.main_code = main
        if main is not None:
            place.own.add(main)
    for key in sorted(col.places, key=repr):
        office = col.places[key]
        if office.kind != "post office":
            continue
        homes = [t for t in towns.get(office.municipality, []) if set(t.codes) & set(office.codes)]
        if len(homes) != 1:
            continue
        home = homes[0]
        for code in sorted(set(office.codes) - set(home.codes)):
            col.notes.append(("post offices", "%s %s" % (office.name, code),
                              "a code of a place that the office delivers to, not of %s: "
                              "it stands with that place" % home.name))
            del office.codes[code]
        office.whole = home.key
        for code in office.codes:
            served = sorted(name for name, codes in home.parts.items() if code in codes)
            if not served or code in home.own:
                col.add_part_code(office, None, code)
            for name in served:
                col.add_part_code(office, name, code)
    for place in street_towns:
        counts = street_counts(col, place)
        for code in codes_of_a_handful_of_streets(col, place):
            col.handful_codes.append((place.name, code, counts[code]))
            del place.codes[code]
            place.own.discard(code)
        if place.name in SPLIT_CITIES:
            named = set().union(*place.parts.values()) if place.parts else set()
            for code in sorted(set(place.codes) - named - place.own):
                # "Košice" 04012: no borough's code and not the city's: it
                # stands with its post office ("Košice 12").
                col.office_codes.append((place.name, code, counts.get(code, 0)))
                del place.codes[code]
