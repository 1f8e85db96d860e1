"""Look-ups over the Slovak lists that the Slovak rules and the cities'
quarters share, and where a part's code comes from by its name."""

import re
from dataclasses import dataclass, field

from .catalogue import (GEONAMES_SK, GEONAMES_SK_EARLIER, SK_MUNICIPALITIES, SK_PARTS,
                       SK_SEVERAL_CODES, SK_STREETS, older_than)
from .model import Kind, in_key_order
from .readers import Referral
from .names import clean, five_digits, fold_name, plausible_name, sk_district, without_remark
from .slovak_names import office_of, split_long_name


@dataclass
class SlovakIndex:
    """Look-ups over the Slovak lists."""
    keys_by_name: dict = field(default_factory=dict)     # municipality name -> its place keys
    official_parts: dict = field(default_factory=dict)   # folded part name -> municipalities with it
    parts_by_name: dict = field(default_factory=dict)    # folded part name -> [(municipality, district)]
    municipality_names: set = field(default_factory=set)  # (folded name, district)
    namesakes: dict = field(default_factory=dict)        # municipality name -> how many bear it
    sent_to_streets: set = field(default_factory=set)    # (municipality, district) sent to the streets
    own_codes: dict = field(default_factory=dict)        # municipality -> codes of its own rows
    municipality_districts: dict = field(default_factory=dict)  # municipality -> districts
    district_of: dict = field(default_factory=dict)      # name in the list -> its first district
    whole_streets: set = field(default_factory=set)      # (town, folded street, code) of a whole street
    older_than_streets: tuple = ()                       # roles of the lists older than the street list
    street_codes: dict = field(default_factory=dict)     # town -> [(code, post office, street)]
    geonames: dict = field(default_factory=dict)         # folded name -> codes, GeoNames SK
    geonames_earlier: dict = field(default_factory=dict)    # (folded name, district) -> codes, of 2021
    referred: set = field(default_factory=set)           # (municipality, part) sent elsewhere
    # (municipality, code) -> "ul. Street": a municipality-list row that gives a code to one street
    street_rows: dict = field(default_factory=dict)


def index_slovak_lists(lists, catalogue, places, findings):
    """Look-ups over the Slovak lists that the rules use."""
    sk = SlovakIndex(older_than_streets=older_than(catalogue, SK_STREETS))
    for row in lists[SK_PARTS]:
        name = clean(row.part)
        municipality = without_remark(clean(row.municipality))
        if plausible_name(name):
            sk.official_parts.setdefault(fold_name(name), set()).add(municipality)
            places.list_place(name, municipality)
            places.list_place(municipality, municipality)
        sk.parts_by_name.setdefault(fold_name(name), []).append((municipality, row.district))
    for row in lists[SK_MUNICIPALITIES]:
        sk.district_of.setdefault(clean(row.name), row.district)
        if " - " not in row.long_name:
            sk.municipality_names.add((fold_name(clean(row.name)), row.district))
            sk.namesakes[clean(row.name)] = sk.namesakes.get(clean(row.name), 0) + 1
            if row.refers in (Referral.STREET_LIST, Referral.ANOTHER_MUNICIPALITY):
                sk.sent_to_streets.add((clean(row.name), sk_district(row.district)))
            if five_digits(row.code):
                sk.own_codes.setdefault(clean(row.name), set()).add(five_digits(row.code))
        municipality, part = split_long_name(row.long_name)
        if part is None:
            sk.municipality_districts.setdefault(municipality, set()).add(row.district)
        if row.street and five_digits(row.code):
            sk.street_rows[(split_long_name(row.long_name)[0], five_digits(row.code))] = \
                "ul. " + row.street
    for row in lists[SK_SEVERAL_CODES]:
        if five_digits(row.code):
            sk.own_codes.setdefault(clean(row.municipality).split(" - ")[0], set()).add(
                five_digits(row.code))
    sk.street_codes = street_codes_by_town(lists, sk, findings)
    sk.geonames = geonames_codes(lists[GEONAMES_SK])
    sk.geonames_earlier = geonames_codes_by_district(lists[GEONAMES_SK_EARLIER])
    return sk


def street_codes_by_town(lists, sk, findings):
    """The street list's codes of each town: [(code, post office, street)]."""
    street_codes = {}
    for row in lists[SK_STREETS]:
        number = row.line
        code = five_digits(row.code)
        if code is None:
            findings.leave_out(SK_STREETS, "line %d: %s, %s (%s)" % (
                number, clean(row.street), clean(row.town), clean(row.remark) or "no code"),
                "street without a code (a cross-reference to another street)")
            continue
        if row.code.strip() != code[:3] + " " + code[3:]:
            findings.notes.append((SK_STREETS, "%s, %s %s" % (clean(row.street), clean(row.town),
                                                         row.code), "code read as %s" % code))
        office = office_of(findings, SK_STREETS, row.office_long, row.office, row.code)
        street_codes.setdefault(clean(row.town), []).append((code, office, clean(row.street)))
        if not row.one_building:
            sk.whole_streets.add((clean(row.town), fold_name(row.street), code))
    return street_codes


def geonames_codes(rows):
    """A GeoNames dump's codes by place name (folded)."""
    codes = {}
    for row in rows:
        code = five_digits(row.code)
        if code is not None:
            codes.setdefault(fold_name(clean(row.place)), set()).add(code)
    return codes


def geonames_codes_by_district(rows):
    """A GeoNames dump's codes by place name (folded) and district."""
    codes = {}
    for row in rows:
        code = five_digits(row.code)
        if code is not None:
            codes.setdefault((fold_name(clean(row.place)), sk_district(row.district)),
                             set()).add(code)
    return codes


def goes_by_street(sk, municipality, district):
    """True where the street list, the newest Slovak list, gives the town's
    codes street by street.  The street list names a town without its
    district: of several municipalities of one name it is the one that the
    municipality list sends there."""
    if municipality not in sk.street_codes:
        return False
    return sk.namesakes.get(municipality, 0) <= 1 \
        or (municipality, district) in sk.sent_to_streets


def codes_by_name(sk, findings, part, municipality, district, within):
    """Codes that a source gives a part by its name, the strongest source
    first: its own post office or a street of its name in the street list,
    GeoNames naming it (the current dump, else the dump of 2021 in the
    municipality's district), and last a street of its name whose code
    serves a single building ("Radvaň", one building in Tajov's delivery
    area).  Returns (code, source) pairs, limited to `within` (the
    municipality's codes).  What the older dump gave in vain is recorded."""
    streets = sk.street_codes.get(municipality, [])
    by_street = {(c, s) for c, o, s in streets
                 if fold_name(part) in (fold_name(re.sub(r" [0-9]+$", "", o)) if o != municipality
                                        else "", fold_name(s))}
    # A code that the street list gives one building of the street only,
    # and no row gives the whole street.
    weak = {(c, s) for c, s in by_street
            if (municipality, fold_name(s), c) not in sk.whole_streets}
    earlier = sorted((c, GEONAMES_SK_EARLIER)
                     for c in sk.geonames_earlier.get((fold_name(part), district), set()))
    sources = [sorted({(c, SK_STREETS) for c, s in by_street - weak}),
               sorted((c, GEONAMES_SK) for c in sk.geonames.get(fold_name(part), set())),
               earlier,
               sorted({(c, SK_STREETS) for c, s in weak})]
    for rank, found in enumerate(sources):
        found = [(c, s) for c, s in found if c in within]
        if found:
            if rank < 2:
                for c, _ in earlier:
                    if c in within:
                        findings.outranked_by_newer.add((municipality, part, c))
            return found
    return []


def same_part_elsewhere(places, part, municipality, codes=None):
    """A Slovak part of this name under another municipality, with a code of
    the postal lists (and one of `codes`, where given)."""
    namesakes = [place for place in places if place.name == part
                 and place.country == "SK" and place.kind is Kind.PART]
    for place in in_key_order(namesakes):
        if place.municipality != municipality and place.codes \
                and (codes is None or set(place.codes) & set(codes)):
            return place
    return None


def codes_of_town_gone_from_street_list(lists, municipality, okres):
    """A town that the municipality list sends to the street list, which no
    longer has it ("Senica"): the codes that GeoNames gives the town in its
    district."""
    district = sk_district(okres)
    return sorted({five_digits(row.code) for row in lists[GEONAMES_SK]
                   if fold_name(clean(row.place)) == fold_name(municipality)
                   and sk_district(row.district) == district and five_digits(row.code)})
