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

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")
REPORT = os.path.join(HERE, "..", "..", "directory", "REPORT.md")

# Names that, typed in full (the first 16 characters of a longer one),
# cannot bring up every code, each with its codes (so that a further lost
# code fails); each gives way to the 27 characters: the name alone, or with
# the district that tells it from its namesakes, does not fit.
TYPING_MISSES = dict([
    ("Bitozeves-Průmyslová zóna Triangle", ("43801",)),
    ("Hněvkovice na levém břehu Vltavy", ("37501",)),
    ("Horní Heřmanice", ("56133",)), ("Kamenný Újezd", ("37007", "37381")),
    ("Nová Ves u Nového Města na Moravě", ("59231",)),
    ("Rokytnice v Orlických horách", ("51601",)),
    ("Staňkovice Průmyslová zóna Triangle", ("43949",)),
])

# Today's figure of every check in the register: its cases where they are
# few (a list), else their number, where the committed report lists every
# case (directory/REPORT.md) and the test holds the cases to that list.  A
# refresh or a change of rules that changes one changes it here, on purpose.
PINNED = {
    "several": [], "another": [],
    "typing": [(name, list(codes)) for name, codes in sorted(TYPING_MISSES.items())],
    # The Czech municipalities of the names above, as (municipality, codes).
    "typed_pairs": [(name, list(codes)) for name, codes in sorted(TYPING_MISSES.items())
                    if name not in ("Bitozeves-Průmyslová zóna Triangle",
                                    "Hněvkovice na levém břehu Vltavy",
                                    "Staňkovice Průmyslová zóna Triangle")],
    "plain": [], "forms": [], "unlisted": [], "twice": [],
    "main": [("Bratislava", "no bare row")],   # it stands by borough and post office
    "handful": [], "centre": [], "quarters": [],
    "riddles": 52,     # each named in the report with the principle it gave way to
    # A riddle row whose code a readable row of its typed name carries does
    # not stand (fewest rows).
    "riddle_rows": [],
    # Rows without their district: it does not fit, or a part that no
    # namesake town has tells the row apart ("Hlinsko (část Chlum)").
    "which": 127,
    "houses": [], "building": [], "other_language": [], "house_remarks": [], "city_main": [],
    "reversed": [],
    "read_as_another": [], "accents": [], "newer_streets": [],
    "alike": [], "district_namesake": [], "vowel_stub": [], "stub_words": [],
    "full_name": [],
    "district_full_name": [],
    # Rows that cut the name a person types: neither the name nor its
    # district's form fits whole beside what tells the row apart.
    "typed_cut": [("Bitozeves-Prům. z. Triangle", "43801"),
                  ("Hněvkovice na l. b. Vltavy", "37501"),
                  ("Horní Heřm. (Ústí n. Orl.)", "56133"),
                  ("Kamenný Új. (Č. Budějovice)", "37007"),
                  ("Kamenný Új. (Č. Budějovice)", "37381"),
                  ("Nová Ves u N. M. na Mor.", "59231"),
                  ("Rokytnice v Orl. h. (Neb.)", "51601"),
                  ("Staňkovice Prům. z. Tr.", "43949")],
    # Places whose name begins rows in two short forms: the one form would
    # make a riddle of a part, or does not fit.
    "name_forms": [("Albrechtice nad Vltavou", ["Albrechtice nad V.", "Albrechtice nad Vlt."]),
                   ("Rokytnice v Orlických horách", ["Rokytnice v Orl. h.",
                                                     "Rokytnice v Orlických h."]),
                   ("Ústí nad Labem-Severní Terasa", ["Ústí nad Labem-Sev. T.",
                                                      "Ústí nad Labem-Severní Ter."])],
    # Words that fit only shorter after the words a person types (listed in the report).
    "word_forms": 12,
    "own_cuts": 188,   # words of no customary form, cut after their first syllable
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
                               ("Trhová Kamenice (Chrudim)", None),
                               # every name counts, not only the one that opens
                               ("Trhová Kamenice (Jindřichov,Hluboká)", "Hluboká")]:
            with self.subTest(text=text):
                made_up = SimpleNamespace(places=places, rows=[
                    made_up_row(kamenice, text, "53901", ("Hluboká",))])
                self.assertEqual(checks.names_in_parentheses_read_as_another_place(made_up),
                                 [(text, "53901", reads_as)] if reads_as else [])

    def test_a_row_cuts_the_typed_name_only_within_its_first_16_characters(self):
        def place(name):
            return Place(("CZ", name), name, "CZ", Kind.MUNICIPALITY, "Písek", name,
                         codes={"39801": {"x"}})
        for name, text, cut in [
                ("Hluboká nad Vltavou", "Hluboká nad Vlt. (Purkarec)", True),
                ("Jablonec nad Nisou", "Jablonec nad N. (Kokonín)", True),
                ("Písková Lhota", "Písková Lh. (Ml. Boleslav)", True),
                # its first 16 characters, "Bystřice pod Hos", stand
                ("Bystřice pod Hostýnem", "Bystřice pod Host. (Bíl.)", False),
                ("Bystřice pod Hostýnem", "Bystřice pod Hostýnem", False)]:
            with self.subTest(text=text):
                made_up = SimpleNamespace(rows=[made_up_row(place(name), text, "39801")])
                self.assertEqual(checks.typed_names_cut(made_up),
                                 [(text, "39801")] if cut else [])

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
