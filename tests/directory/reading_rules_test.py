"""The whole table, read as a person reads it: every check of the tool's
register over every row made from the official lists, each against today's
figure; and the places frozen once settled.

    PYTHONPATH=tools python3 tests/directory/reading_rules_test.py [SOURCES_DIR]
"""

import os
import sys
import unittest

from directory import checks
from directory.catalogue import read_catalogue
from directory.model import FrozenError
from directory.pipeline import build
from directory.shortening import shorten_recognisably

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")
REPORT = os.path.join(HERE, "..", "..", "directory", "REPORT.md")

# Names that, typed in full (the first 16 characters of a longer one),
# cannot bring up every code: the name and the district that tells it from
# its namesakes need more than 27 characters ...
TOO_LONG_WITH_THEIR_DISTRICT = {
    "Horní Heřmanice", "Josefův Důl", "Kamenná Poruba", "Kamenný Újezd", "Králova Lhota",
    "Písková Lhota", "Zlatá Olešnice", "Čierna Lehota",
}
# ... or a row of a part, a town district or a post office cannot keep the
# name that far, and no bare row of a municipality carries the code.
CUT_WITHIN_16_CHARACTERS = {
    "Bitozeves-Průmyslová zóna Triangle", "Brno-Královo Pole", "Bánovce nad Ondavou",
    "Doupovské Hradiště", "Hněvkovice na levém břehu Vltavy", "Kysucké Nové Mesto",
    "Kysucké Nové Mesto 1", "Nová Ves u Nového Města na Moravě", "Plzeňské Předměstí",
    "Pražské Předměstí", "Stará Ves nad Ondřejnicí", "Staňkovice Průmyslová zóna Triangle",
    "Zemplínska Teplica", "Čermná nad Orlicí",
}
# ... or a code that only some of a town's parts use stands with them, told
# apart from the town's bare row, and the row of the town and the part does
# not keep the town's name that far (a part that stands whole comes before
# the town's name): it is found by the part's name.
PARTS_TOLD_APART = {
    "Benešov nad Ploučnicí", "Bezděčí u Trnávky", "Bělá nad Radbuzou", "Bělá pod Bezdězem",
    "Cerekvice nad Loučnou", "Cerekvička-Rosice",
    "Dětřichov nad Bystřicí", "Havlíčkova Borová", "Hluboká nad Vltavou", "Horka u Staré Paky",
    "Hradec nad Moravicí", "Jablonec nad Jizerou", "Jablonec nad Nisou", "Jarošov nad Nežárkou",
    "Klenčí pod Čerchovem", "Konstantinovy Lázně", "Kostelec nad Vltavou",
    "Lomnice nad Popelkou", "Moravské Budějovice", "Nová Ves nad Lužnicí", "Nová Ves u Chotěboře",
    "Pavlovice u Kojetína", "Planá nad Lužnicí", "Podhořany u Ronova", "Považská Bystrica",
    "Považská Bystrica 1", "Radvanice a Bartovice", "Rokytnice v Orlických horách",
    "Rožmitál na Šumavě", "Rychnov nad Kněžnou", "Týnec nad Sázavou", "Týniště nad Orlicí",
    "Vysoké nad Jizerou", "Víchová nad Jizerou", "Újezd pod Troskami", "Ždírec nad Doubravou",
}
TYPING_MISSES = TOO_LONG_WITH_THEIR_DISTRICT | CUT_WITHIN_16_CHARACTERS | PARTS_TOLD_APART

# Today's figure of every check in the register: a list of the cases where
# they are few, else their number (directory/REPORT.md lists every case).  A
# refresh that changes one changes it here, on purpose.
PINNED = {
    "several": [], "another": [],
    "typing": len(TYPING_MISSES),   # named above
    "plain": [], "forms": [], "unlisted": [], "twice": [],
    "main": [("Bratislava", "no bare row")],   # it stands by borough and post office
    "handful": [], "centre": [], "quarters": [],
    "riddles": 33,
    # Rows without their district: it does not fit, or a part that no
    # namesake town has tells the row apart ("Hlinsko (část Chlum)").
    "which": 148,
    "houses": [], "building": [], "other_language": [], "house_remarks": [], "city_main": [],
    "reversed": 21, "accents": [], "newer_streets": [],
    "alike": [], "district_namesake": [], "vowel_stub": [], "stub_words": [],
    # The name and its district's one short form need more than 27 characters.
    "full_name": [("Josefův Důl", "Jablonec nad Nisou"), ("Kamenná Poruba", "Vranov nad Topľou"),
                  ("Králova Lhota", "Rychnov nad Kněžnou"), ("Písková Lhota", "Mladá Boleslav"),
                  ("Čierna Lehota", "Bánovce nad Bebravou")],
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


class Register(unittest.TestCase):
    """Every check of the register against its pinned figure; a failure
    prints every case behind the figure, and which of them the committed
    report does not list (new) and which it lists that are gone."""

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
                expected = PINNED[check.key]
                if isinstance(expected, int):
                    now = {checks.as_listed(case) for case in cases}
                    before = listed_in_report(self.report_lines, check.listing) \
                        if check.listing else set()
                    self.assertEqual(len(cases), expected, "%s: got %d cases, expected %d; "
                                     "added against the committed report: %s; gone: %s" % (
                                         check.title, len(cases), expected,
                                         sorted(now - before), sorted(before - now)))
                else:
                    self.assertEqual(cases, expected, check.title)

    def test_typing_the_first_words_of_a_name_brings_up_its_codes(self):
        missed = checks.BY_KEY["typing"].cases(self.build)
        self.assertEqual({name for name, _ in missed}, TYPING_MISSES)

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
