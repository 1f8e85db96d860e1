"""The whole table, read as a person reads it: every check of the tool's
register over every row made from the official lists, each against today's
figure; and the places frozen once settled.

    PYTHONPATH=tools python3 tests/directory/reading_rules_test.py [SOURCES_DIR]
"""

import os
import sys
import unittest
from types import SimpleNamespace

from directory import checks
from directory.catalogue import read_catalogue
from directory.model import FrozenError, Kind, Place, Row
from directory.pipeline import build
from directory.shortening import shorten_recognisably

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")
REPORT = os.path.join(HERE, "..", "..", "directory", "REPORT.md")

# Names that, typed in full (the first 16 characters of a longer one),
# cannot bring up every code, each with the codes it misses, so that a
# further code lost fails: the name and the district that tells it from its
# namesakes need more than 27 characters ...
TOO_LONG_WITH_THEIR_DISTRICT = {
    "Horní Heřmanice": ["56133"], "Josefův Důl": ["46844"], "Kamenná Poruba": ["09303"],
    "Kamenný Újezd": ["37007", "37381"], "Králova Lhota": ["51771"], "Písková Lhota": ["29431"],
    "Zlatá Olešnice": ["46847"], "Čierna Lehota": ["95653"],
}
# ... or a row of a part, a town district or a post office cannot keep the
# name that far, and no bare row of a municipality carries the code.
CUT_WITHIN_16_CHARACTERS = {
    "Bitozeves-Průmyslová zóna Triangle": ["43801"], "Brno-Královo Pole": ["61300", "61400"],
    "Bánovce nad Ondavou": ["07205"], "Doupovské Hradiště": ["36272"],
    "Hněvkovice na levém břehu Vltavy": ["37501"], "Kysucké Nové Mesto": ["02332"],
    "Kysucké Nové Mesto 1": ["02332"], "Nová Ves u Nového Města na Moravě": ["59231"],
    "Plzeňské Předměstí": ["33701", "34601"], "Pražské Předměstí": ["50002", "56601"],
    "Stará Ves nad Ondřejnicí": ["73924"], "Staňkovice Průmyslová zóna Triangle": ["43949"],
    "Zemplínska Teplica": ["07501"], "Čermná nad Orlicí": ["51725"],
}
# ... or a code that only some of a town's parts use stands with them, told
# apart from the town's bare row, and the row of the town and the part does
# not keep the town's name that far (a part that stands whole comes before
# the town's name): it is found by the part's name.
PARTS_TOLD_APART = {
    "Benešov nad Ploučnicí": ["40502"], "Bezděčí u Trnávky": ["57101"],
    "Bělá nad Radbuzou": ["34525"], "Bělá pod Bezdězem": ["29425"],
    "Cerekvice nad Loučnou": ["57001"], "Cerekvička-Rosice": ["58835"],
    "Dětřichov nad Bystřicí": ["79305"], "Havlíčkova Borová": ["58222", "58263"],
    "Hluboká nad Vltavou": ["37343"], "Horka u Staré Paky": ["51401"],
    "Hradec nad Moravicí": ["74784"], "Jablonec nad Jizerou": ["51301"],
    "Jablonec nad Nisou": ["46605", "46606", "46801"], "Jarošov nad Nežárkou": ["37842"],
    "Klenčí pod Čerchovem": ["34401"], "Konstantinovy Lázně": ["34953"],
    "Kostelec nad Vltavou": ["39901"], "Lomnice nad Popelkou": ["51263"],
    "Moravské Budějovice": ["67541", "67544"], "Nová Ves nad Lužnicí": ["37806"],
    "Nová Ves u Chotěboře": ["58301"], "Pavlovice u Kojetína": ["79827"],
    "Planá nad Lužnicí": ["39002"], "Podhořany u Ronova": ["53803"],
    "Považská Bystrica": ["01706"], "Považská Bystrica 1": ["01706"],
    "Radvanice a Bartovice": ["71600", "71700", "73934"],
    "Rokytnice v Orlických horách": ["51601"], "Rožmitál na Šumavě": ["38241"],
    "Rychnov nad Kněžnou": ["51603"], "Týnec nad Sázavou": ["25168"],
    "Týniště nad Orlicí": ["50346"], "Vysoké nad Jizerou": ["51243", "51301"],
    "Víchová nad Jizerou": ["51401"], "Újezd pod Troskami": ["50745"],
    "Ždírec nad Doubravou": ["58264"],
}
TYPING_MISSES = {**TOO_LONG_WITH_THEIR_DISTRICT, **CUT_WITHIN_16_CHARACTERS, **PARTS_TOLD_APART}

# Today's figure of every check in the register: its cases where they are
# few (a list), else their number, where the committed report lists every
# case (directory/REPORT.md) and the test holds the cases to that list.  A
# refresh or a change of rules that changes one changes it here, on purpose.
PINNED = {
    "several": [], "another": [],
    "typing": [(name, codes) for name, codes in sorted(TYPING_MISSES.items())],
    # The Czech municipalities of the names above, 49 (municipality, code) pairs.
    "typed_pairs": 43,
    "plain": [], "forms": [], "unlisted": [], "twice": [],
    "main": [("Bratislava", "no bare row")],   # it stands by borough and post office
    "handful": [], "centre": [], "quarters": [],
    "riddles": 33,
    "riddle_rows": [("Liptovský M. 1 (Liptovská)", "03105"),
                    ("Moravská Ostrava a Př. (M.)", "70300"),
                    ("Orechová Potôň (Orechová)", "93052")],
    # Rows without their district: it does not fit, or a part that no
    # namesake town has tells the row apart ("Hlinsko (část Chlum)").
    "which": 148,
    "houses": [], "building": [], "other_language": [], "house_remarks": [], "city_main": [],
    "reversed": 21, "read_as_another": 18, "accents": [], "newer_streets": [],
    "alike": [], "district_namesake": [], "vowel_stub": [], "stub_words": [],
    # The name and its district's one short form need more than 27 characters.
    "full_name": [("Josefův Důl", "Jablonec nad Nisou"), ("Kamenná Poruba", "Vranov nad Topľou"),
                  ("Králova Lhota", "Rychnov nad Kněžnou"), ("Písková Lhota", "Mladá Boleslav"),
                  ("Čierna Lehota", "Bánovce nad Bebravou")],
    "district_full_name": [("Mariánské Hory a Hulváky", "Ostrava"),
                           ("Radvanice a Bartovice", "Ostrava")],
    "typed_cut": 105,   # rows that cut the name a person types (listed in the report)
    "name_forms": 11,   # places whose name begins rows in two short forms
    # Words that fit only shorter after the words a person types (listed in the report).
    "word_forms": 22,
    "own_cuts": 159,   # words of no customary form, cut after their first syllable
    # Neither the name's one short form nor its district fits beside the part.
    "place_forms": [("Horní Stropnice", ["Hor. Str.", "Hor. Stropnice", "Horní Stropnice"]),
                    ("Proseč pod Ještědem", ["Pr. p. Ješt.", "Proseč p. Ješt.",
                                             "Proseč pod Ještědem"])],
}

WHOLE = {}


def lists_or_exit():
    """Stops the test with the files it needs where the lists are missing."""
    missing = [source.file for source in read_catalogue().lists
               if not os.path.isfile(os.path.join(SOURCES, source.file))]
    if missing:
        print("reading_rules_test: the official lists %s are not in %s (give the folder as "
              "the argument, or ORVENDA_SOURCES_DIR to cmake)" % (
                  ", ".join(missing), os.path.abspath(SOURCES)), file=sys.stderr)
        sys.exit(1)


def whole_build():
    """The lists read and the table made once for every test here."""
    if not WHOLE:
        WHOLE["build"] = build(SOURCES)
    return WHOLE["build"]


def listed_in_report(lines, title):
    """The cases that the committed report lists under a title."""
    start = next((i for i, line in enumerate(lines) if line.startswith(title + " (")), None)
    if start is None:
        return set()
    items = set()
    for line in lines[start + 2:]:
        if not line.startswith("- "):
            break
        items.add(line[2:])
    return items


def differences(got, expected):
    """What a check found against what was expected: the cases added and gone."""
    return "added: %s; gone: %s" % (sorted(got - expected) or "none",
                                     sorted(expected - got) or "none")


class Register(unittest.TestCase):
    """Every check of the register against its pinned cases; a failure
    prints what the check got and what was expected, the cases added and
    gone.  Where only the number is pinned, the cases are the ones that the
    committed report lists under the check."""

    @classmethod
    def setUpClass(cls):
        cls.build = whole_build()
        with open(REPORT, encoding="utf-8") as handle:
            cls.report_lines = handle.read().splitlines()

    def test_every_check_of_the_register_is_pinned(self):
        self.assertEqual(sorted(PINNED), sorted(check.key for check in checks.REGISTER))

    def test_each_check_at_its_figure(self):
        for check in checks.REGISTER:
            with self.subTest(check=check.key, title=check.title):
                cases = check.cases(self.build)
                got = {checks.as_listed(case) for case in cases}
                expected = PINNED[check.key]
                if isinstance(expected, int):
                    listed = listed_in_report(self.report_lines, check.listing) \
                        if check.listing else got
                    self.assertEqual((len(cases), got), (expected, listed),
                                     "%s: got %d cases, expected %d; against the committed "
                                     "report, %s" % (check.title, len(cases), expected,
                                                     differences(got, listed)))
                else:
                    wanted = {checks.as_listed(case) for case in expected}
                    self.assertEqual(cases, expected, "%s: got %d cases, expected %d; %s" % (
                        check.title, len(cases), len(expected), differences(got, wanted)))

    def test_a_district_has_at_most_two_forms(self):
        forms = checks.district_forms(self.build)
        self.assertEqual(forms["Rychnov nad Kněžnou"], {"Rychnov nad Kněžnou", "Rych. n. Kn."})


class Exceptions(unittest.TestCase):
    """The named exceptions of the pinned figures are what their rule says."""

    @classmethod
    def setUpClass(cls):
        cls.build = whole_build()

    def test_a_part_is_cut_to_a_riddle_only_where_nothing_readable_fits(self):
        riddles = set(checks.BY_KEY["riddles"].cases(self.build))
        for row in self.build.rows:
            if (row.text, row.code) in riddles:
                self.assertIsNone(shorten_recognisably(row.place.name, row.qualifier)[0],
                                  "%s %s" % (row.text, row.code))

    def test_a_code_row_names_its_district_wherever_it_fits(self):
        which = set(checks.BY_KEY["which"].cases(self.build))
        for row in self.build.rows:
            if (row.text, row.code) in which:
                self.assertTrue(row.without_district, "%s %s" % (row.text, row.code))


def made_up_row(place, text, code, served=None):
    """A row as the texts stage makes it, for a check to read."""
    return Row(code=code, text=text, uncut=text, place=place, served=served, shown=served,
               qualifier=None, district=None, namesakes=False, district_form=None, form=None,
               without_district=False)


class OnTheirOwn(unittest.TestCase):
    """The checks read a town's facts from the lists on their own; where
    settling decides the same fact, the two agree."""

    def test_the_lists_and_settling_agree_on_a_towns_main_code_and_centre(self):
        build_ = whole_build()
        counts = checks.street_counts_of_the_list(build_)
        disagree = [(place.name, place.main_code, checks.main_code_of_the_list(place, counts),
                     place.centre, checks.centre_of_the_list(place))
                    for place in checks.standing_places(build_)
                    if place.main_code != checks.main_code_of_the_list(place, counts)
                    or place.centre != checks.centre_of_the_list(place)]
        self.assertEqual(disagree, [], "(town, settled main code, the list's, settled centre, "
                                       "the list's)")

    def test_a_house_code_reads_as_the_places_own_unless_the_row_says_which_houses(self):
        geca = Place(("SK", "Košice-okolie", "Geča"), "Geča", "SK", Kind.MUNICIPALITY,
                     "Košice-okolie", "Geča", codes={"04001": {"x"}, "04414": {"x"}},
                     parts={"č. 107-110": {"04414"}}, house_codes={"04414"})
        rows = [made_up_row(geca, "Geča", "04001"), made_up_row(geca, "Geča", "04414"),
                made_up_row(geca, "Geča (č. 107-110)", "04414", ("č. 107-110",))]
        made_up = SimpleNamespace(rows=rows)
        self.assertEqual(checks.house_codes_standing_as_own(made_up), [("Geča", "04414")])
        self.assertEqual(checks.house_codes_on_bare_rows(made_up), [("Geča", "04414")])

    def test_a_name_in_parentheses_that_reads_as_another_place(self):
        def place(name, district, parts=()):
            return Place(("CZ", name), name, "CZ", Kind.MUNICIPALITY, district, name,
                         codes={"53901": {"x"}}, parts={part: {"53901"} for part in parts})
        kamenice = place("Trhová Kamenice", "Chrudim", ["Hluboká", "Jindřichov", "Rychnov u N."])
        places = [kamenice, place("Hluboká", "Chrudim"), place("Jindřichův Hradec",
                                                              "Jindřichův Hradec"),
                  place("Rychnov nad Kněžnou", "Rychnov nad Kněžnou")]
        for text, reads_as in [("Trhová Kamenice (Hluboká)", "Hluboká"),
                               ("Trhová Kamenice (část Hluboká)", None),
                               ("Trhová Kamenice (Jindř.)", "Jindř."),
                               ("Trhová Kamenice (Jindřichov)", None),
                               ("Trhová Kamenice (Rychnov)", "Rychnov"),
                               ("Trhová Kamenice (Chrudim)", None)]:
            with self.subTest(text=text):
                made_up = SimpleNamespace(places=places, rows=[
                    made_up_row(kamenice, text, "53901", ("Hluboká",))])
                self.assertEqual(checks.names_in_parentheses_read_as_another_place(made_up),
                                 [(text, "53901", reads_as)] if reads_as else [])

    def test_where_a_text_cuts_a_name(self):
        for head, name, where in [
                ("Jablonec nad N.", "Jablonec nad Nisou", 13),
                ("Moravské Bud.", "Moravské Budějovice", 9),
                ("Albrechtice nad Vlt.", "Albrechtice nad Vltavou", 16),   # "Vlt." is reviewed
                ("Brno-Královo P.", "Brno-Královo Pole", 13),
                ("Liptovský Mikuláš", "Liptovský Mikuláš 1", 18),           # a word left off
                ("Jablonec nad Nisou", "Jablonec nad Nisou", None),
                ("Kokonín", "Jablonec nad Nisou", None),
                ("Jabl. n. Nisou X", "Jablonec nad Nisou", None)]:
            with self.subTest(head=head):
                self.assertEqual(checks.where_cut(head, name), where)


class Settled(unittest.TestCase):
    """After settling no stage writes to a place."""

    def test_places_are_frozen_once_settled(self):
        place = whole_build().standing[0]
        with self.assertRaises(FrozenError):
            place.own = frozenset()
        with self.assertRaises(TypeError):
            place.parts["another part"] = {"11000"}
        with self.assertRaises(AttributeError):
            place.own.add("11000")


if __name__ == "__main__":
    lists_or_exit()
    unittest.main()
