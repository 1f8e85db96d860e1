"""The whole table, read as a person reads it: every rule of the texts over
every row made from the official lists.

    PYTHONPATH=tools python3 tests/directory/reading_rules_test.py [SOURCES_DIR]
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")

from directory import checks
from directory.catalogue import read_catalogue
from directory.cities import HANDFUL_OF_STREETS
from directory.pipeline import build_entries, read_all
from directory.reviewed import SPLIT_CITIES, TOOL_WORDS, WORD_SHORT
from directory.slovak import LISTS_OF_2021
from directory.shortening import shorten_recognisably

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
# Today's figures of the rules that leave named exceptions (directory/REPORT.md
# lists each case): a refresh that changes one changes it here, on purpose.
RIDDLES = 30
ROWS_WITHOUT_DISTRICT = 140
READING_AS_ANOTHER_PLACE = 29


WHOLE = {}


def lists_or_exit():
    """Stops the test with the files it needs where the lists are missing."""
    missing = [source.file for source in read_catalogue().lists
               if not os.path.isfile(os.path.join(SOURCES, source.file))]
    if missing:
        print("reading_rules_test: the official lists %s are not in %s (give the folder as "
              "the second argument, or ORVENDA_SOURCES_DIR to cmake)" % (
                  ", ".join(missing), os.path.abspath(SOURCES)), file=sys.stderr)
        sys.exit(1)


def whole_table(case):
    """The lists read and the table made once for every test here."""
    if not WHOLE:
        WHOLE["col"] = read_all(SOURCES)
        WHOLE["rows"], _ = build_entries(WHOLE["col"])
    case.col, case.rows = WHOLE["col"], WHOLE["rows"]
    case.places = [p for p in case.col.places.values() if p.codes]


class WholeTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        whole_table(cls)

    def test_every_text_with_several_codes_names_one_place_that_has_them(self):
        self.assertEqual(checks.texts_with_codes_of_several_places(self.rows), [])

    def test_every_row_carries_a_code_of_the_place_it_names(self):
        self.assertEqual(checks.rows_with_code_of_another_place(self.rows), [])

    def test_typing_the_first_words_of_a_name_brings_up_its_codes(self):
        missed = checks.names_not_reached_by_typing(
            checks.official_names(self.places), [(r["text"], r["code"]) for r in self.rows])
        self.assertEqual({name for name, _ in missed},
                         TOO_LONG_WITH_THEIR_DISTRICT | CUT_WITHIN_16_CHARACTERS)

    def test_municipalities_of_a_name_of_their_own_stand_plain(self):
        self.assertEqual(checks.municipalities_without_their_plain_name(self.places, self.rows), [])

    def test_a_district_has_at_most_two_forms(self):
        forms = checks.district_forms(self.rows)
        self.assertEqual({d: f for d, f in forms.items() if len(f) > 2}, {})
        self.assertEqual(forms["Rychnov nad Kněžnou"], {"Rychnov nad Kněžnou", "Rych. n. Kn."})

    def test_every_row_names_a_place_of_the_lists_once(self):
        self.assertEqual(checks.rows_naming_no_listed_place(self.rows, self.col.list_places), [])
        self.assertEqual(checks.places_standing_twice(self.places), [])


class TownsAsLookedUp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        whole_table(cls)

    def test_a_towns_bare_row_carries_the_code_a_person_writes(self):
        # Bratislava stands by borough and post office: no code of its own.
        self.assertEqual(checks.towns_without_their_main_code_bare(self.places, self.rows),
                         [("Bratislava", "no bare row")])
        self.assertEqual(checks.bare_rows_with_codes_of_a_handful_of_streets(
            self.places, self.rows, HANDFUL_OF_STREETS), [])
        self.assertEqual(checks.centre_codes_under_outlying_parts(self.rows), [])

    def test_numbered_quarters_are_found_by_their_own_names(self):
        self.assertEqual([q for q, _ in checks.numbered_quarters_not_found_by_own_name(
            self.places, self.rows)], ["Liberec XXIX-Kunratice"])

    def test_a_part_is_cut_to_a_riddle_only_where_nothing_readable_fits(self):
        riddles = set(checks.riddles_in_parentheses(self.rows, WORD_SHORT))
        self.assertEqual(len(riddles), RIDDLES, "rows whose parentheses hold a riddle")
        for row in self.rows:
            if (row["text"], row["code"]) in riddles:
                name = row["text"].split(" (")[0]
                self.assertIsNone(shorten_recognisably(row["place"].name, row["qualifier"])[0],
                                  "%s %s (%s)" % (row["text"], row["code"], name))

    def test_a_code_row_names_its_district_wherever_it_fits(self):
        which = checks.code_rows_not_saying_which_municipality(self.places, self.rows)
        self.assertEqual(len(which), ROWS_WITHOUT_DISTRICT, "code rows naming no district")
        for text, code in which:
            place = next(r["place"] for r in self.rows if r["text"] == text and r["code"] == code)
            self.assertIn(code, place.without_district, text)

    def test_a_row_speaks_its_countrys_language_and_reads_the_right_way(self):
        self.assertEqual(checks.words_of_the_other_language(self.rows, TOOL_WORDS.rows), [])
        part_words = [word for pair in TOOL_WORDS.rows.values() for word in pair]
        self.assertEqual(len(checks.parentheses_read_as_another_place(
            self.places, self.rows, part_words)), READING_AS_ANOTHER_PLACE,
            "rows whose parentheses read as another place")

    def test_one_spelling_per_place_and_the_newer_list_holds(self):
        self.assertEqual(checks.texts_differing_only_by_accents(self.rows), [])
        self.assertEqual(checks.parts_with_a_code_the_street_list_denies(
            self.places, self.col.sk.street_codes, self.col.sk.single_buildings,
            LISTS_OF_2021), [])
        self.assertEqual(checks.city_bare_codes_beside_the_main_one(
            self.places, self.rows, SPLIT_CITIES), [])

    def test_codes_of_certain_houses_and_single_buildings_stay_off(self):
        self.assertEqual(checks.house_codes_on_bare_rows(self.rows, self.col.house_codes), [])
        self.assertEqual(checks.parts_coded_by_a_single_building(
            self.places, self.col.sk.single_buildings), [])


if __name__ == "__main__":
    lists_or_exit()
    unittest.main()
