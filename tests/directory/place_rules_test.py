"""The directory tool's place rules, each on a table of cases run in-process:
how a Slovak row of two names ("Vieska - Bezdedov") is read, where a part's codes come
from by its name, a street town's main code and its handful of streets,
plain or qualified names, the newer street list over older lists, and one
spelling per place.

    PYTHONPATH=tools python3 tests/directory/place_rules_test.py
"""

import unittest

from directory.catalogue import (GEONAMES_SK, GEONAMES_SK_EARLIER, SK_MUNICIPALITIES, SK_PARTS,
                                 SK_STREETS, older_than)
from directory.findings import Findings
from directory.model import Kind, Place
from directory.names import fold_name
from directory.registry import Places
from directory.settle import (codes_of_a_handful_of_streets, main_street_code, the_one_street,
                              newer_street_codes_of_parts, one_spelling_per_place, street_counts)
from directory.slovak_index import SlovakIndex, codes_by_name
from directory.slovak_names import read_double_name
from directory.spellings import accent_twins
from directory.texts import plain_or_qualified
from made_up_lists import STATES, catalogue


def place(name, kind=Kind.MUNICIPALITY, district="D", municipality=None, country="SK",
          codes=(), parts=None, key=None, **more):
    """A place made by hand: `codes` as code strings (given by the
    municipality list), `parts` as {part: {codes}}."""
    made = Place(key or (country, district, municipality or name, name), name, country, kind,
                 district, municipality or name, **more)
    made.codes = {code: {SK_MUNICIPALITIES} for code in codes}
    made.parts = {part: set(part_codes) for part, part_codes in (parts or {}).items()}
    return made


def streets(counts, office="Pošta"):
    """Street-list rows of a town in the order of `counts`, {code: how many streets}."""
    return [(code, office, "Ulica %s %d" % (code, n))
            for code, many in counts.items() for n in range(many)]


# ---- A row of two names read against the parts list -----------------------------

# Districts and their municipalities, as the municipality list names them.
MUNICIPALITY_NAMES = {("púchov", "Púchov"), ("dolný lieskov", "Považská Bystrica"),
                      ("horný lieskov", "Považská Bystrica"), ("krivosúd bodovka", "Trenčín")}
OFFICIAL_PARTS = {"vieska bezdedov": {"Púchov"}, "nosice": {"Púchov"},
                  "púchov ihrište": {"Púchov"}, "púchov hôrka": {"Horovce"},
                  "horná dolná": {"Púchov", "Lednica"}}
OWN_CODES = {"Púchov": {"02001"}, "Dolný Lieskov": {"01831", "01830"},
             "Horný Lieskov": {"01832", "01830"}, "Krivosúd-Bodovka": {"91304"}}


def read(long_name, okres, code, municipality=None, part=None):
    """read_double_name on the fixture above, the row split at " - " unless
    given; returns (municipality, part) and the notes recorded."""
    if municipality is None:
        municipality, _, part = long_name.partition(" - ")
        part = part or None
    findings = Findings()
    result = read_double_name(findings, long_name, okres, code, municipality, part,
                              OFFICIAL_PARTS, MUNICIPALITY_NAMES, OWN_CODES)
    return result, [how for _, _, how in findings.notes]


class DoubleNames(unittest.TestCase):
    def test_a_row_is_read_as_the_official_lists_name_it(self):
        cases = [
            # The double-barrelled part, in the parts list's order and the other.
            (("Vieska - Bezdedov", "Púchov", "02001"),
             (("Púchov", "Vieska-Bezdedov"),
              ['read as "Púchov - Vieska-Bezdedov" (the parts list\'s name)'])),
            (("Bezdedov - Vieska", "Púchov", "02001"),
             (("Púchov", "Vieska-Bezdedov"),
              ['read as "Púchov - Vieska-Bezdedov" (the parts list\'s name)'])),
            # A double-barrelled municipality, in both orders.
            (("Krivosúd - Bodovka", "Trenčín", "91304"),
             (("Krivosúd-Bodovka", None), ['read as "Krivosúd-Bodovka" (the municipality\'s name)'])),
            (("Bodovka - Krivosúd", "Trenčín", "91304"),
             (("Krivosúd-Bodovka", None), ['read as "Krivosúd-Bodovka" (the municipality\'s name)'])),
            # The first name is no municipality: the district's municipality
            # whose name holds it and whose codes hold the row's code.
            (("Lieskov - Podskalie", "Považská Bystrica", "01831"),
             (("Dolný Lieskov", "Podskalie"),
              ['read as "Dolný Lieskov - Podskalie" (the municipality of the district '
               'with that name and code)'])),
            (("Lieskov - Podskalie", "Považská Bystrica", "01832"),
             (("Horný Lieskov", "Podskalie"),
              ['read as "Horný Lieskov - Podskalie" (the municipality of the district '
               'with that name and code)'])),
            # Both hold the code, or neither: left as written.
            (("Lieskov - Podskalie", "Považská Bystrica", "01830"),
             (("Lieskov", "Podskalie"), [])),
            (("Lieskov - Podskalie", "Považská Bystrica", "01899"),
             (("Lieskov", "Podskalie"), [])),
            # The same municipalities, but the row is of another district.
            (("Lieskov - Podskalie", "Púchov", "01831"), (("Lieskov", "Podskalie"), [])),
            # The second name is the district's municipality.
            (("Horné Kočkovce - Púchov", "Púchov", "02001"),
             (("Púchov", None), ['read as "Púchov" (a municipality of the district)'])),
            (("Horné Kočkovce - Púchov", "Trenčín", "02001"),
             (("Horné Kočkovce", "Púchov"), [])),
            # A municipality and its part stand as written.
            (("Púchov - Nosice", "Púchov", "02001"), (("Púchov", "Nosice"), [])),
            # The municipality's own double-barrelled part keeps its full name.
            (("Púchov - Ihrište", "Púchov", "02001"),
             (("Púchov", "Púchov-Ihrište"),
              ['read as "Púchov - Púchov-Ihrište" (the parts list\'s name)'])),
            # A hyphened part of another municipality does not take the row
            # from a municipality the row names.
            (("Púchov - Hôrka", "Púchov", "02001"), (("Púchov", "Hôrka"), [])),
            # A hyphened name that the parts list gives two municipalities says nothing.
            (("Horná - Dolná", "Púchov", "02001"), (("Horná", "Dolná"), [])),
            # No part, or one name that split_long_name already joined.
            (("Púchov", "Púchov", "02001"), (("Púchov", None), [])),
            (("Sliač - kúpele", "Zvolen", "96231", "Sliač-kúpele", None),
             (("Sliač-kúpele", None), [])),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(read(*args), expected)


# ---- Where a part's codes come from by its name ------------------------------

TOWN = "Banská Bystrica"


def index():
    """Banská Bystrica's streets and GeoNames' names around it."""
    return SlovakIndex(
        street_codes={TOWN: [
            ("97405", "Banská Bystrica 5", "Radvaň"),
            ("97411", "Kremnička 2", "Pestovateľská"),   # Kremnička's own post office
            ("97404", "Banská Bystrica 4", "Uľanka"),    # one building
            ("97409", "Banská Bystrica", "Rakytovce"),   # the town's own office names no part
            ("97412", "Banská Bystrica 2", "Hlavná"),    # one building, and the whole street
            ("97412", "Banská Bystrica 2", "Hlavná"),
        ]},
        # Every street row but Uľanka's and one of Hlavná's serves the whole street.
        whole_streets={(TOWN, "radvaň", "97405"), (TOWN, "pestovateľská", "97411"),
                       (TOWN, "rakytovce", "97409"), (TOWN, "hlavná", "97412")},
        geonames={"radvaň": {"97409"}, "uľanka": {"97406"}, "kremnička": {"97403"},
                  "banská bystrica": {"97401"}, "hlavná": {"97406"}},
        geonames_earlier={("radvaň", TOWN): {"97401"}, ("uľanka", TOWN): {"97407"},
                       ("majer", TOWN): {"97408"}, ("majer", "Zvolen"): {"96001"}})


ALL = {"97401", "97403", "97404", "97405", "97406", "97407", "97408", "97409", "97411",
       "96001"}


class CodesByName(unittest.TestCase):
    def test_the_strongest_source_within_the_towns_codes_gives_the_codes(self):
        cases = [
            # A street of the part's name, before GeoNames of either dump.
            (("Radvaň", ALL), [("97405", SK_STREETS)]),
            # Its street's code not the town's: the current GeoNames dump.
            (("Radvaň", ALL - {"97405"}), [("97409", GEONAMES_SK)]),
            # Neither: the older dump in the town's district.
            (("Radvaň", {"97401", "97404"}), [("97401", GEONAMES_SK_EARLIER)]),
            # The part's own post office (its number left off) is its street.
            (("Kremnička", ALL), [("97411", SK_STREETS)]),
            (("Kremnička", ALL - {"97411"}), [("97403", GEONAMES_SK)]),
            # A street whose code serves one building comes last.
            (("Uľanka", ALL), [("97406", GEONAMES_SK)]),
            (("Uľanka", {"97404", "97407"}), [("97407", GEONAMES_SK_EARLIER)]),
            (("Uľanka", {"97404"}), [("97404", SK_STREETS)]),
            # A code that one row gives a building and another the whole street
            # is the street's.
            (("Hlavná", ALL | {"97412"}), [("97412", SK_STREETS)]),
            # The older dump counts only in the town's own district.
            (("Majer", ALL), [("97408", GEONAMES_SK_EARLIER)]),
            (("Majer", {"96001"}), []),
            # A street of its name under the town's own office.
            (("Rakytovce", ALL), [("97409", SK_STREETS)]),
            (("Šalková", ALL), []),
        ]
        for (part, within), expected in cases:
            with self.subTest(part=part, within=sorted(within)):
                got = codes_by_name(index(), Findings(), part, TOWN, TOWN, within)
                self.assertEqual(got, expected)

    def test_codes_of_the_older_dump_that_a_newer_source_outranks_are_recorded(self):
        cases = [
            (("Radvaň", ALL), {(TOWN, "Radvaň", "97401")}),          # the street outranks it
            (("Radvaň", ALL - {"97405"}), {(TOWN, "Radvaň", "97401")}),  # GeoNames does
            (("Radvaň", ALL - {"97401"}), set()),                    # not within: nothing to outrank
            (("Radvaň", {"97401"}), set()),                          # the older dump gave the code
            (("Uľanka", {"97404", "97407"}), set()),
        ]
        for (part, within), expected in cases:
            with self.subTest(part=part, within=sorted(within)):
                findings = Findings()
                codes_by_name(index(), findings, part, TOWN, TOWN, within)
                self.assertEqual(findings.outranked_by_newer, expected)


# ---- A street town's main code and its handful of streets --------------------

def street_index(town, counts):
    return SlovakIndex(street_codes={town: streets(counts)}, namesakes={town: 1})


class StreetTowns(unittest.TestCase):
    def test_the_main_code_is_the_one_most_streets_use(self):
        cases = [
            # (town, its codes, {code: streets}), expected
            (("Trenčín", {"91101", "91105", "91108"}, {"91101": 12, "91105": 3, "91108": 1}),
             "91101"),
            (("Trenčín", {"91101", "91105"}, {"91105": 2, "91101": 2}), "91101"),  # tie: lowest
            # A street code that is not the town's does not count.
            (("Nitra", {"94901"}, {"95141": 20, "94901": 5}), "94901"),
            (("Nitra", {"94901"}, {}), None),
            # A town not split by borough keeps its commonest code at any share.
            (("Trenčín", {"91101", "91102", "91103", "91104", "91105", "91106"},
              {"91101": 2, "91102": 2, "91103": 2, "91104": 2, "91105": 2, "91106": 1}), "91101"),
            # A split city: only a code of a fifth of its streets or more.
            (("Košice", {"04001", "04011", "04012"}, {"04001": 2, "04011": 4, "04012": 4}),
             "04011"),
            (("Košice", {"04001", "04011"}, {"04001": 2, "04011": 8}), "04011"),
            (("Košice", {"04001", "04011", "04012", "04013", "04014", "04015"},
              {"04001": 2, "04011": 2, "04012": 2, "04013": 2, "04014": 1, "04015": 1}),
             "04001"),                                    # 2 of 10: a fifth exactly
            (("Košice", {"04001", "04011", "04012", "04013", "04014", "04015"},
              {"04001": 2, "04011": 2, "04012": 2, "04013": 2, "04014": 2, "04015": 1}),
             None),                                       # 2 of 11
            (("Bratislava", {"81101", "82101", "83101", "84101", "85101", "82105"},
              {"81101": 4, "82101": 4, "83101": 4, "84101": 4, "85101": 4, "82105": 1}),
             None),                                       # 4 of 21
        ]
        for (name, codes, counts), expected in cases:
            with self.subTest(town=name, codes=sorted(codes), counts=counts):
                town = place(name, codes=codes)
                self.assertEqual(main_street_code(street_index(name, counts), town), expected)

    def test_a_place_that_is_no_municipality_has_no_main_code(self):
        for kind in (Kind.PART, Kind.CITY_QUARTER, Kind.POST_OFFICE):
            with self.subTest(kind=kind):
                town = place("Trenčín", kind=kind, codes={"91101"})
                self.assertEqual(main_street_code(street_index("Trenčín", {"91101": 5}), town),
                                 None)

    def test_a_code_of_fewer_than_ten_streets_that_no_part_has_is_a_handfuls(self):
        counts = {"94901": 40, "94911": 12, "94905": 10, "94907": 9, "95141": 1, "94908": 3,
                  "95142": 1}
        cases = [
            # 94908 is a part's; 94999 is in no street; 95142 is not the town's.
            (("Nitra", {"94901", "94911", "94905", "94907", "95141", "94908", "94999"},
              counts, {"Zobor": {"94908"}}), ["94907", "95141"]),
            # The main code stays however few streets use it.
            (("Bojnice", {"97201", "97202"}, {"97201": 5, "97202": 2}, {}), ["97202"]),
            # A split city without a main code: its commonest code is a
            # handful's too when it serves fewer than ten streets.
            (("Bratislava", {"81101", "82101", "83101", "84101", "85101", "82105"},
              {"81101": 4, "82101": 4, "83101": 4, "84101": 4, "85101": 4, "82105": 1},
              {"Petržalka": {"85101"}}), ["81101", "82101", "82105", "83101", "84101"]),
        ]
        for (name, codes, counts, parts), expected in cases:
            with self.subTest(town=name, codes=sorted(codes), parts=parts):
                sk = street_index(name, counts)
                town = place(name, codes=codes, parts=parts)
                self.assertEqual(codes_of_a_handful_of_streets(sk, town), expected)
                self.assertEqual(street_counts(sk, town), counts)


    def test_a_code_of_one_street_stands_with_the_street_where_it_reads_as_one(self):
        cases = [
            # (street, whole street, other place names), expected
            (("Rastislavova", True, set()), "ul. Rastislavova"),
            (("Pri stanici", True, set()), "ul. Pri stanici"),
            (("Tekovská", True, set()), "ul. Tekovská"),
            # A settlement that the list writes as a street, or a place's name.
            (("Hnusno", True, set()), None),
            (("Pavlov Dvor", True, set()), None),
            (("Lipová", True, {"lipová"}), None),
            # One building of the street only, or too long beside the town.
            (("Rastislavova", False, set()), None),
            (("Bratislavská cesta pri Dunaji", True, set()), None),
        ]
        for (street, whole, places), expected in cases:
            with self.subTest(street=street):
                sk = SlovakIndex(street_codes={"Nitra": [("95141", "Lužianky", street)]},
                                 whole_streets={("Nitra", fold_name(street), "95141")} if whole
                                 else set(), official_parts={name: {"X"} for name in places})
                town = place("Nitra", codes={"95141"})
                self.assertEqual(the_one_street(sk, town, "95141"), expected)
        two = SlovakIndex(street_codes={"Nitra": [("95141", "L", "Tekovská"),
                                                  ("95141", "L", "Rastislavova")]},
                          whole_streets={("Nitra", "tekovská", "95141"),
                                         ("Nitra", "rastislavova", "95141")})
        self.assertIsNone(the_one_street(two, place("Nitra", codes={"95141"}), "95141"))


# ---- Plain names and qualifiers ------------------------------------------------

def cz(name, district, kind=Kind.MUNICIPALITY, municipality=None, codes=(), part_of=None,
       key=None, **more):
    key = key or ("CZ", district, municipality or name, name)
    made = place(name, kind=kind, district=district, municipality=municipality, country="CZ",
                 codes=codes, key=key, **more)
    made.part_of = part_of
    return made


class PlainOrQualified(unittest.TestCase):
    def test_a_name_others_bear_is_told_apart(self):
        places = [
            cz("Aš", "Cheb", codes={"35201"}),
            # Namesakes in two districts.
            cz("Petrovice", "Příbram", codes={"26255"}),
            cz("Petrovice", "Blansko", codes={"67902"}),
            # The district's own town stands plain among namesakes.
            cz("Benešov", "Benešov", codes={"25601"}, principal=True),
            cz("Benešov", "Blansko", codes={"67953"}),
            # Two of one name in one district: by the town of their post office.
            cz("Mezholezy", "Domažlice", codes={"34506"}),
            cz("Mezholezy", "Domažlice", codes={"34401"}, key=("CZ", "Domažlice", "Mezholezy", 2)),
            cz("Kdyně", "Domažlice", codes={"34506"}),
            cz("Prapořiště", "Domažlice", kind=Kind.PART, municipality="Kdyně", codes={"34506"},
               part_of=("CZ", "Domažlice", "Kdyně", "Kdyně")),
            cz("Domažlice", "Domažlice", codes={"34401"}, principal=True),
            # A part named like a municipality, and parts that share a name.
            cz("Lhota", "Cheb", codes={"35002"}),
            cz("Lhota", "Domažlice", kind=Kind.PART, municipality="Kdyně", codes={"34506"},
               part_of=("CZ", "Domažlice", "Kdyně", "Kdyně")),
            cz("Nová Ves", "Příbram", kind=Kind.PART, municipality="Petrovice", codes={"26255"},
               part_of=("CZ", "Příbram", "Petrovice", "Petrovice")),
            cz("Nová Ves", "Blansko", kind=Kind.PART, municipality="Petrovice", codes={"67902"},
               part_of=("CZ", "Blansko", "Petrovice", "Petrovice")),
            cz("Hora", "Cheb", kind=Kind.PART, municipality="Aš", codes={"35201"},
               part_of=("CZ", "Cheb", "Aš", "Aš")),
            cz("Hora", "Benešov", kind=Kind.PART, municipality="Benešov", codes={"25601"},
               part_of=("CZ", "Benešov", "Benešov", "Benešov")),
            # A namesake in the same district: the district does not tell it apart.
            cz("Hora", "Cheb", kind=Kind.PART, municipality="Lhota", codes={"35002"},
               part_of=("CZ", "Cheb", "Lhota", "Lhota")),
        ]
        got = plain_or_qualified(places)
        cases = [
            (("CZ", "Cheb", "Aš", "Aš"), ("Aš", None)),
            (("CZ", "Příbram", "Petrovice", "Petrovice"), ("Petrovice", ("district", "Příbram"))),
            (("CZ", "Blansko", "Petrovice", "Petrovice"), ("Petrovice", ("district", "Blansko"))),
            (("CZ", "Benešov", "Benešov", "Benešov"), ("Benešov", None)),
            (("CZ", "Blansko", "Benešov", "Benešov"), ("Benešov", ("district", "Blansko"))),
            (("CZ", "Domažlice", "Mezholezy", "Mezholezy"), ("Mezholezy", ("town", "Kdyně"))),
            (("CZ", "Domažlice", "Mezholezy", 2), ("Mezholezy", ("town", "Domažlice"))),
            (("CZ", "Domažlice", "Kdyně", "Prapořiště"), ("Prapořiště", None)),
            (("CZ", "Cheb", "Lhota", "Lhota"), ("Lhota", None)),
            # A part by its municipality, and by its district where the
            # municipality does not fit and no namesake shares the district.
            (("CZ", "Domažlice", "Kdyně", "Lhota"),
             ("Lhota", ("municipality", "Kdyně", None, "Domažlice"))),
            # Parts of namesake municipalities: by municipality and its district.
            (("CZ", "Příbram", "Petrovice", "Nová Ves"),
             ("Nová Ves", ("municipality", "Petrovice", "Příbram", "Příbram"))),
            (("CZ", "Blansko", "Petrovice", "Nová Ves"),
             ("Nová Ves", ("municipality", "Petrovice", "Blansko", "Blansko"))),
            # A plain municipality's part: by its municipality alone; two
            # parts of one name in one district never by the district.
            (("CZ", "Cheb", "Aš", "Hora"), ("Hora", ("municipality", "Aš", None, None))),
            (("CZ", "Cheb", "Lhota", "Hora"), ("Hora", ("municipality", "Lhota", None, None))),
            (("CZ", "Benešov", "Benešov", "Hora"),
             ("Hora", ("municipality", "Benešov", None, "Benešov"))),
        ]
        for key, expected in cases:
            with self.subTest(key=key):
                self.assertEqual(got.get(key), expected)

    def test_two_of_one_name_and_district_without_another_town_are_told_by_code(self):
        places = [cz("Mezholezy", "Domažlice", codes={"34506"}),
                  cz("Mezholezy", "Domažlice", codes={"34401"},
                     key=("CZ", "Domažlice", "Mezholezy", 2))]
        got = plain_or_qualified(places)
        for place_, expected in zip(places, [("Mezholezy", ("town", "34506")),
                                            ("Mezholezy", ("town", "34401"))]):
            with self.subTest(key=place_.key):
                self.assertEqual(got.get(place_.key), expected)


# ---- The newer street list holds ----------------------------------------------

PARTIZANSKE = ("SK", "Partizánske", "Partizánske")


# The lists older than the street list, as a made-up catalogue's states give them.
OLDER_THAN_STREETS = older_than(catalogue(), SK_STREETS)


def partizanske(namesakes=1, sent=False, older=OLDER_THAN_STREETS):
    """Partizánske, whose codes go by street, and its parts with the codes
    that older and newer lists give them."""
    findings = Findings()
    places = Places(findings)
    town = places.place(PARTIZANSKE, "Partizánske", "SK", Kind.MUNICIPALITY, "Partizánske",
                        "Partizánske")
    for code in ("95801", "95804", "95806"):
        places.add_code(town, code, SK_STREETS, ("Partizánske", code))
    pieces = {
        # part: {code: sources}
        "Malé Bielice": {"95804": [SK_MUNICIPALITIES, SK_PARTS]},      # the street says 95801
        "Veľké Bielice": {"95804": [SK_MUNICIPALITIES, GEONAMES_SK]},  # a newer source agrees
        "Šimonovany": {"95803": [SK_MUNICIPALITIES]},                  # no street of its name
        "Návrš": {"95803": [GEONAMES_SK_EARLIER]},                        # its street: one building
        "Luhy": {"95806": [SK_MUNICIPALITIES]},                        # its street agrees
    }
    for name, codes in pieces.items():
        piece = places.place(PARTIZANSKE + (name,), name, "SK", Kind.PART, "Partizánske",
                             "Partizánske")
        piece.part_of = town.key
        for code, sources in codes.items():
            for source in sources:
                places.add_code(piece, code, source, (name, code))
            places.add_part_code(town, name, code)
    sk = SlovakIndex(
        street_codes={"Partizánske": [("95801", "Partizánske 1", "Malé Bielice"),
                                      ("95801", "Partizánske 1", "Malé Bielice"),
                                      ("95806", "Partizánske 1", "Veľké Bielice"),
                                      ("95801", "Partizánske 1", "Návrš"),
                                      ("95806", "Partizánske 1", "Luhy"),
                                      ("95801", "Partizánske 1", "Nádražná")]},
        whole_streets={("Partizánske", "malé bielice", "95801"),
                       ("Partizánske", "veľké bielice", "95806"),
                       ("Partizánske", "luhy", "95806"), ("Partizánske", "nádražná", "95801")},
        namesakes={"Partizánske": namesakes},
        sent_to_streets={("Partizánske", "Partizánske")} if sent else set(),
        older_than_streets=older)
    return sk, places, findings


class NewerStreetCodes(unittest.TestCase):
    def test_a_part_takes_its_streets_codes_over_those_only_older_lists_give(self):
        sk, places, findings = partizanske()
        newer_street_codes_of_parts(sk, places, findings)
        town = places[PARTIZANSKE]
        cases = [
            ("Malé Bielice", {"95801": {SK_STREETS}}, {"95801"}),
            ("Veľké Bielice", {"95804": {SK_MUNICIPALITIES, GEONAMES_SK}}, {"95804"}),
            ("Šimonovany", {"95803": {SK_MUNICIPALITIES}}, {"95803"}),
            ("Návrš", {"95803": {GEONAMES_SK_EARLIER}}, {"95803"}),
            ("Luhy", {"95806": {SK_MUNICIPALITIES}}, {"95806"}),
        ]
        for name, codes, town_parts in cases:
            with self.subTest(part=name):
                self.assertEqual((places[PARTIZANSKE + (name,)].codes, town.parts.get(name)),
                                 (codes, town_parts))
        self.assertEqual([(where, settled) for where, _, _, settled in findings.disagreements],
                         [("Partizánske - Malé Bielice", "the street list's codes")])
        _, older, newer, _ = findings.disagreements[0]
        self.assertEqual(("95804" in older, "95801" in newer), (True, True),
                         findings.disagreements[0])

    def test_lists_as_new_as_the_street_list_keep_their_codes(self):
        # A municipality list and a parts list as new as the street list
        # (their states in the catalogue): their code holds.
        as_new = {role: {"state": STATES[SK_STREETS]} for role in (SK_MUNICIPALITIES, SK_PARTS)}
        sk, places, findings = partizanske(older=older_than(catalogue(as_new), SK_STREETS))
        newer_street_codes_of_parts(sk, places, findings)
        self.assertEqual(places[PARTIZANSKE + ("Malé Bielice",)].codes,
                         {"95804": {SK_MUNICIPALITIES, SK_PARTS}})
        self.assertEqual(findings.disagreements, [])

    def test_a_town_whose_codes_do_not_go_by_street_keeps_its_parts_codes(self):
        cases = [
            # (namesakes, sent to the street list), the part's codes after
            ((1, False), {"95801": {SK_STREETS}}),
            ((2, True), {"95801": {SK_STREETS}}),
            ((2, False), {"95804": {SK_MUNICIPALITIES, SK_PARTS}}),
        ]
        for (namesakes, sent), expected in cases:
            with self.subTest(namesakes=namesakes, sent=sent):
                sk, places, findings = partizanske(namesakes, sent)
                newer_street_codes_of_parts(sk, places, findings)
                self.assertEqual(places[PARTIZANSKE + ("Malé Bielice",)].codes, expected)


# ---- One spelling per place ------------------------------------------------------

VALALIKY = ("SK", "Košice-okolie", "Valaliky")


def twins(*given):
    """Valaliky and parts of it: each given as (name, codes, country, dropped)."""
    findings = Findings()
    places = Places(findings)
    town = places.place(VALALIKY, "Valaliky", "SK", Kind.MUNICIPALITY, "Košice-okolie",
                        "Valaliky")
    places.add_code(town, "04413", SK_MUNICIPALITIES, ("Valaliky", "04413"))
    for number, (name, codes, country, dropped) in enumerate(given):
        piece = places.place(VALALIKY + (name, country, number), name, country, Kind.PART,
                             "Košice-okolie", "Valaliky")
        piece.part_of = town.key
        piece.dropped = dropped
        for code in codes:
            places.add_code(piece, code, SK_PARTS, (name, code))
            places.add_part_code(town, name, code)
    return places


class Spellings(unittest.TestCase):
    def test_twins_differ_only_by_accents_and_share_a_code(self):
        cases = [
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierná Hora", {"04413", "04414"}, "SK", None)),
             [("Čierna Hora", "Čierná Hora")]),
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierná Hora", {"04414"}, "SK", None)),
             []),                                         # no code in common
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierná Hora", {"04413"}, "CZ", None)),
             []),                                         # not of one country
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierná Hora", {"04413"}, "SK", "gone")),
             []),                                         # one already dropped
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierna Hora", {"04413"}, "SK", None)),
             []),                                         # one spelling
            ((("Čierna Hora", {"04413"}, "SK", None), ("Čierna Hôrka", {"04413"}, "SK", None)),
             []),                                         # other letters
            ((("Nová Ves", {"04413"}, "SK", None), ("Nova-Ves", {"04413"}, "SK", None)),
             [("Nova-Ves", "Nová Ves")]),                 # a hyphen folds like a blank
        ]
        for given, expected in cases:
            with self.subTest(given=given):
                got = [(first.name, second.name)
                       for first, second in accent_twins(twins(*given))]
                self.assertEqual(got, expected)

    def test_the_confirmed_spelling_stays_and_the_towns_parts_take_it(self):
        given = (("Čierna Hora", {"04413"}, "SK", None), ("Čierná Hora", {"04413"}, "SK", None))
        cases = [
            # confirmed, (settled (kept, dropped), left), town's parts after
            ({"čierna hora"}, ([("Čierna Hora", "Čierná Hora")], [], {"Čierna Hora": {"04413"}})),
            ({"čierná hora"}, ([("Čierná Hora", "Čierna Hora")], [], {"Čierná Hora": {"04413"}})),
            (set(), ([], [("Čierna Hora", "Čierná Hora")],
                     {"Čierna Hora": {"04413"}, "Čierná Hora": {"04413"}})),
            ({"čierna hora", "čierná hora"}, ([], [("Čierna Hora", "Čierná Hora")],
                                              {"Čierna Hora": {"04413"}, "Čierná Hora": {"04413"}})),
        ]
        for confirmed, expected in cases:
            with self.subTest(confirmed=confirmed):
                places = twins(*given)
                settled, left = one_spelling_per_place(places, confirmed)
                got = ([(kept.name, dropped.name) for kept, dropped in settled],
                       [(a.name, b.name) for a, b in left], places[VALALIKY].parts)
                self.assertEqual(got, expected)
                dropped = sorted(p.name for p in places if p.dropped)
                self.assertEqual(dropped, [d for _, d in got[0]])

    def test_a_dropped_twins_codes_join_the_confirmed_part_of_its_town(self):
        places = twins(("Čierna Hora", {"04413"}, "SK", None),
                       ("Čierná Hora", {"04413", "04414"}, "SK", None))
        one_spelling_per_place(places, {"čierna hora"})
        self.assertEqual(places[VALALIKY].parts, {"Čierna Hora": {"04413", "04414"}})


if __name__ == "__main__":
    unittest.main()
