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

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")
REPORT = os.path.join(HERE, "..", "..", "directory", "REPORT.md")

# Names that, typed in full (the first 16 characters of a longer one),
# cannot bring up every code, each with its codes (so that a further lost
# code fails), by the principle it gives way to:
# the 27 characters: the name alone, or with the district that tells it
# from its namesakes, does not fit ...
TOO_LONG = {
    ("Bitozeves-Průmyslová zóna Triangle", ("43801",)),
    ("Hněvkovice na levém břehu Vltavy", ("37501",)),
    ("Horní Heřmanice", ("56133",)), ("Kamenný Újezd", ("37007", "37381")),
    ("Nová Ves u Nového Města na Moravě", ("59231",)), ("Písková Lhota", ("29431",)),
    ("Rokytnice v Orlických horách", ("51601",)),
    ("Staňkovice Průmyslová zóna Triangle", ("43949",)),
}
# ... and nothing may read as another place: the part needs "část" before it.
READS_AS_ANOTHER_PLACE = {
    ("Albrechtice nad Vltavou", ("37501",)), ("Ronov nad Doubravou", ("53843",)),
    ("Stará Ves nad Ondřejnicí", ("73924",)), ("Strunkovice nad Blanicí", ("38411",)),
}
TYPING_MISSES = TOO_LONG | READS_AS_ANOTHER_PLACE

# Today's figure of every check in the register: a list of the cases where
# they are few, else their number (directory/REPORT.md lists every case).  A
# refresh that changes one changes it here, on purpose.
PINNED = {
    "several": [], "another": [],
    "typing": len(TYPING_MISSES),   # named above
    "plain": [], "forms": [], "unlisted": [], "twice": [],
    "main": [("Bratislava", "no bare row")],   # it stands by borough and post office
    "handful": [], "centre": [], "quarters": [],
    "riddles": 59,     # each named in the report with the principle it gave way to
    # Rows without their district: it does not fit, or a part that no
    # namesake town has tells the row apart ("Hlinsko (část Chlum)").
    "which": 129,
    "houses": [], "building": [], "other_language": [], "house_remarks": [], "city_main": [],
    "reversed": [], "accents": [], "newer_streets": [],
    "alike": [], "district_namesake": [], "vowel_stub": [], "stub_words": [],
    # The name and its district's one short form need more than 27 characters.
    "full_name": [("Písková Lhota", "Mladá Boleslav")],
    # Words that fit only shorter after the words a person types (listed in the report).
    "word_forms": 15,
    "own_cuts": 193,   # words of no customary form, cut after their first syllable
    # Neither the name's one short form nor its district fits beside the part.
    "place_forms": [("Horní Stropnice", ["Hor. Str.", "Hor. Stropnice", "Horní Stropnice"]),
                    ("Hradec Králové", ["H. Kr.", "H. Králové", "Hradec Králové"]),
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
        self.assertEqual({(name, tuple(codes)) for name, codes in missed}, TYPING_MISSES)

    def test_a_district_has_at_most_two_forms(self):
        forms = checks.district_forms(self.build)
        self.assertEqual(forms["Rychnov nad Kněžnou"], {"Rychnov nad Kněžnou", "Rychnov"})


class Exceptions(unittest.TestCase):
    """The named exceptions of the pinned figures are what their rule says."""

    @classmethod
    def setUpClass(cls):
        cls.build = whole_build()

    def test_a_part_is_cut_to_a_riddle_only_where_a_higher_principle_needs_it(self):
        # The chooser records, for every row it could not keep free of a
        # riddle, the higher principle or the limit that the best row
        # without one breaks.
        riddles = set(checks.BY_KEY["riddles"].cases(self.build))
        gave_way = {(choice.row.text, choice.row.code): choice.gave_way
                    for choice in self.build.choices}
        for case in sorted(riddles):
            with self.subTest(case=case):
                to = [to for held, to in gave_way[case] if held.startswith("6 ")]
                self.assertEqual(len(to), 1, gave_way[case])
                self.assertFalse(to[0].startswith(("6 ", "7 ")), to)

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
