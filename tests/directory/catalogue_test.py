"""The catalogue of lists: its states in the words a person reads, which list
is newer, the sums that pin each file, and every place outside the tool
that names the lists' states (the README's table, the package's read-me)
taken from it.

    PYTHONPATH=tools python3 tests/directory/catalogue_test.py
"""

import os
import tempfile
import unittest

from directory.catalogue import (CZ_LIST, GEONAMES_CZ, GEONAMES_SK, GEONAMES_SK_EARLIER, ROLES,
                                 SK_MUNICIPALITIES, SK_PARTS, SK_SEVERAL_CODES, SK_STREETS,
                                 CatalogueError, README_LISTS, check_sums, older_than, read_catalogue,
                                 readme_table, state_in_czech, state_in_english,
                                 with_readme_table)
from made_up_lists import (YEAR, by_list, catalogue, entry, readme_sources, sha256, state,
                           toml_text, write_lists)
from make_readme import readme

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))

# Each list's state in a made-up catalogue, and how a person reads it:
# (state, English, Czech).
IN_WORDS = {
    CZ_LIST: (state(3, 10), "October %d" % (YEAR + 3), "říjen %d" % (YEAR + 3)),
    SK_MUNICIPALITIES: (state(0), "%d" % YEAR, "roku %d" % YEAR),
    SK_SEVERAL_CODES: (state(0, 1), "January %d" % YEAR, "leden %d" % YEAR),
    SK_PARTS: (state(1), "%d" % (YEAR + 1), "roku %d" % (YEAR + 1)),
    SK_STREETS: (state(2, 5), "May %d" % (YEAR + 2), "květen %d" % (YEAR + 2)),
    GEONAMES_CZ: (state(2, 6), "June %d" % (YEAR + 2), "červen %d" % (YEAR + 2)),
    GEONAMES_SK: (state(2, 12), "December %d" % (YEAR + 2), "prosinec %d" % (YEAR + 2)),
    GEONAMES_SK_EARLIER: (state(0, 9), "September %d" % YEAR, "září %d" % YEAR),
}
IN_WORDS_CATALOGUE = catalogue({role: {"state": given} for role, (given, _, _) in IN_WORDS.items()})


class States(unittest.TestCase):
    def test_a_state_reads_as_a_month_and_year_in_either_language(self):
        for given, english, czech in IN_WORDS.values():
            with self.subTest(state=given):
                self.assertEqual((state_in_english(given), state_in_czech(given)), (english, czech))

    def test_the_newer_list_is_the_one_of_the_later_state(self):
        self.assertEqual(set(older_than(catalogue(), SK_STREETS)),
                         {SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, GEONAMES_SK_EARLIER})
        streets = state(2, 5)
        cases = [
            # the municipality list's state, and whether it is older than the street list's
            (state(1, 12), True),           # the year before, its last month
            (state(2, 4), True),            # the month before
            (state(2), True),               # its year without a month: the year's start
            (streets, False),               # as new
            (state(2, 6), False),           # the month after
            (state(3), False),              # the next year
        ]
        for given, older in cases:
            with self.subTest(municipalities=given, streets=streets):
                made = catalogue({SK_MUNICIPALITIES: {"state": given}, SK_STREETS: {"state": streets}})
                self.assertEqual(SK_MUNICIPALITIES in older_than(made, SK_STREETS), older)
                self.assertNotIn(SK_STREETS, older_than(made, SK_STREETS))


class Pinned(unittest.TestCase):
    def folder(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        return folder.name

    def test_a_list_whose_sum_differs_stops_with_both_sums_and_the_line_to_change(self):
        first = ROLES[0]
        sources, path = write_lists(self.folder(), {role: "made up\n" for role in ROLES},
                                    {first: {"sha256": sha256(b"another copy\n")}})
        with open(path, encoding="utf-8") as handle:
            text = handle.read()
        line = next(n for n, t in enumerate(text.splitlines(), start=1)
                    if sha256(b"another copy\n") in t)
        with self.assertRaises(CatalogueError) as raised:
            check_sums(read_catalogue(path), sources)
        message = str(raised.exception)
        for needed in (entry(first).file, sha256(b"another copy\n"), sha256(b"made up\n"),
                       "line %d of %s" % (line, path)):
            self.assertIn(needed, message)

    def test_a_catalogue_that_breaks_its_form_is_refused(self):
        text = toml_text(catalogue())
        first = catalogue().lists[0]
        cases = [('state = "%s"' % first.state, 'state = "%s"' % state_in_english(first.state),
                  "not YYYY-MM or YYYY"),
                 ('role = "%s"' % GEONAMES_SK_EARLIER, 'role = "geonames-SK-%d"' % YEAR,
                  "unknown geonames-SK-%d" % YEAR)]
        for old, new, message in cases:
            with self.subTest(new):
                self.assertIn(old, text)
                path = os.path.join(self.folder(), "catalogue.toml")
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(text.replace(old, new, 1))
                with self.assertRaises(CatalogueError) as raised:
                    read_catalogue(path)
                self.assertIn(message, str(raised.exception))


class WhereAPersonReadsTheStates(unittest.TestCase):
    def test_the_readme_shows_the_catalogues_table(self):
        with open(os.path.join(REPOSITORY, "README.md"), encoding="utf-8") as handle:
            readme = handle.read()
        self.assertIn(readme_table(read_catalogue()), readme)
        self.assertEqual(with_readme_table(readme, read_catalogue()), readme,
                         "run tools/make_directory.py: it writes the README's table of lists")
        # Written anew from another catalogue: each list's whole line.
        begin, end = README_LISTS
        table = with_readme_table(readme, IN_WORDS_CATALOGUE).split(begin)[1].split(end)[0]
        got = by_list(table.splitlines()[2:])
        for role in ROLES:
            with self.subTest(role):
                made = entry(role)
                self.assertEqual(got[role], "| %s | %s | %s |" % (made.what, made.operator,
                                                                  IN_WORDS[role][1]))

    def test_the_package_read_me_names_each_list_with_its_state(self):
        with open(os.path.join(REPOSITORY, "docs", "CTIMNE.txt"), encoding="utf-8-sig",
                  newline="") as handle:
            text = readme(handle.read(), IN_WORDS_CATALOGUE)
        got = readme_sources(text)
        for role in ROLES:
            with self.subTest(role):
                made = entry(role)
                self.assertEqual(got[role], "- %s: %s (stav %s)." % (made.operator, made.what_cs,
                                                                    IN_WORDS[role][2]))
        self.assertNotIn("@SEZNAMY@", text)
        self.assertEqual(text.count("\n"), text.count("\r\n"), "Windows line ends throughout")


if __name__ == "__main__":
    unittest.main()
