"""The two cities that stand by borough and post office (Bratislava and
Košice) with their boroughs, read from GeoNames, the street list's remarks
and streets, the tool's reviewed quarter table, and the Slovak lists' rows
of the cities' quarters.  Which of a city's codes stand on its bare row is
settled later (settle.py)."""

import re

from .catalogue import GEONAMES_SK, QUARTER_TABLE, SK_MUNICIPALITIES, SK_PARTS, SK_STREETS
from .model import Kind, in_key_order, sk_city_key, sk_quarter_key
from .names import clean, five_digits, fold_name, plausible_name, without_remark
from .reviewed import BRATISLAVA_QUARTERS, SPLIT_CITIES, boroughs_of
from .readers import Referral
from .slovak_names import split_long_name

SENT_ELSEWHERE = (Referral.STREET_LIST, Referral.ANOTHER_MUNICIPALITY)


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


def read_quarters(lists, sk, places, findings):
    """Quarters (boroughs) of Bratislava and Košice, whose codes go by street.

    GeoNames names most quarters with their codes ("Devín", or since 2024
    "Bratislava-Devín"); the street list's remarks name a few more
    ("Devínska Nová Ves" beside a street of 841 08), and a street of the
    borough's own name others ("Lorinčík"); the tool's reviewed table gives
    the rest of Bratislava's.  Only codes that the street list gives for the
    city are taken; a borough that no source gives a code is named in the
    report.
    """
    street_codes = sk.street_codes
    city_codes = {city: {code for code, _, _ in street_codes.get(city, [])} for city in SPLIT_CITIES}

    def quarter_place(city, name):
        places.list_place(name, city)
        quarter = places.place(sk_quarter_key(city, name), name, "SK", Kind.CITY_QUARTER, city, city)
        # A borough that the Slovak lists named as a part stands as the city's borough.
        quarter.kind, quarter.part_of = Kind.CITY_QUARTER, sk_city_key(city)
        return quarter

    for row in lists[GEONAMES_SK]:
        district = row.district
        city = next((c for c in SPLIT_CITIES if re.fullmatch(c + r" [IV]+", district)), None)
        name = city and borough_name(city, row.place)
        if name is None:
            continue
        code = five_digits(row.code)
        pair = (name, row.code)
        if code not in city_codes[city]:
            findings.leave_out(GEONAMES_SK, "%s %s (%s)" % (name, row.code, district),
                          "quarter's code not in the street list of %s" % city)
            continue
        places.add_code(quarter_place(city, name), code, GEONAMES_SK, pair)
    for row in lists[SK_STREETS]:
        number = row.line
        city, remark, code = clean(row.town), clean(row.remark), five_digits(row.code)
        named = re.sub(r"^(časť |%s[ -])" % re.escape(city), "", remark) if city in SPLIT_CITIES else ""
        named = re.sub(r" \(.*\)$", "", named)
        if code and named and fold_name(named) in {fold_name(b) for b in boroughs_of(city)}:
            quarter = quarter_place(city, next(b for b in boroughs_of(city)
                                               if fold_name(b) == fold_name(named)))
            places.add_code(quarter, code, SK_STREETS, (remark, code))
            findings.notes.append((SK_STREETS, "line %d: %s %s (%s)" % (number, clean(row.street),
                                                                    row.code, remark),
                              "the remark names the borough %s" % quarter.name))
    for city in SPLIT_CITIES:
        for borough in boroughs_of(city):
            known = places.get(sk_quarter_key(city, borough))
            if known is not None and known.codes:
                continue
            for code in codes_of_street_named(street_codes, city, borough):
                # "Lorinčík": a borough that only a street of its name ties to a code.
                places.add_code(quarter_place(city, borough), code, SK_STREETS, (borough, code))
    for name in sorted({borough for borough, _ in BRATISLAVA_QUARTERS.keys()}):
        quarter = quarter_place("Bratislava", name)
        for code in [c for borough, c in BRATISLAVA_QUARTERS.keys() if borough == name]:
            if code not in city_codes["Bratislava"]:
                findings.leave_out(QUARTER_TABLE, "%s %s" % (name, code),
                              "code not in the street list of Bratislava")
                continue
            places.add_code(quarter, code, QUARTER_TABLE, (name, code))
    quarter_districts = {}      # quarter -> its district in the municipality list
    for row in lists[SK_MUNICIPALITIES]:
        long_name = clean(row.long_name)
        city, part = split_long_name(long_name)
        if city not in SPLIT_CITIES or part is None or row.refers not in SENT_ELSEWHERE:
            continue
        quarter_districts[part] = clean(row.district)
        quarter = places.get(sk_quarter_key(city, part))
        if quarter is None or not quarter.codes:
            findings.leave_out(SK_MUNICIPALITIES, "line %d: %s" % (row.line, long_name),
                          "quarter with no code in any list")
            continue
        for code in sorted(quarter.codes):
            places.add_code(quarter, code, SK_MUNICIPALITIES, (long_name, "street list"))
    for row in lists[SK_PARTS]:
        city, part = clean(row.municipality), clean(row.part)
        if without_remark(city) not in SPLIT_CITIES or not plausible_name(part):
            continue
        number = row.line
        quarter = places.get(sk_quarter_key(city, part))
        if quarter is None or not quarter.codes:
            findings.leave_out(SK_PARTS, "line %d: %s, %s" % (number, part, city),
                          "quarter with no code in any list")
            continue
        listed = quarter_districts.get(part)
        if listed and clean(row.district) != listed:
            findings.notes.append((SK_PARTS, "line %d: %s, %s" % (number, part, city),
                              "gives the district %s, the municipality list %s"
                              % (clean(row.district), listed)))
        for code in sorted(quarter.codes):
            places.add_code(quarter, code, SK_PARTS, (part, city))
    for city in SPLIT_CITIES:
        for borough in boroughs_of(city):
            quarter = places.get(sk_quarter_key(city, borough))
            if quarter is None or not quarter.codes:
                findings.boroughs_without_code.append((city, borough))
        whole = places.get(sk_city_key(city))
        if whole is None:
            continue
        for place in in_key_order(places):
            if place.part_of == whole.key:
                for code in place.codes:
                    places.add_part_code(whole, place.name, code)


