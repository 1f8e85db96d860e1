"""The catalogue of lists: its states in the words a person reads, which list
is newer, the sums that pin each file, and every place outside the tool
that names the lists' states (the README's table, the package's read-me)
taken from it.

    PYTHONPATH=tools python3 tests/directory/catalogue_test.py
"""

import hashlib
import os
import tempfile
import unittest

import directory
from directory.catalogue import (CatalogueError, SK_MUNICIPALITIES, SK_STREETS, check_sums,
                                 older_than, read_catalogue, readme_table, state_in_czech,
                                 state_in_english, with_readme_table)
from make_readme import readme

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(os.path.dirname(HERE))


class States(unittest.TestCase):
    def test_a_state_reads_as_a_month_and_year_in_either_language(self):
        cases = [("2025-09", "September 2025", "září 2025"), ("2024-03", "March 2024", "březen 2024"),
                 ("2026-12", "December 2026", "prosinec 2026"), ("2021", "2021", "roku 2021")]
        for state, english, czech in cases:
            with self.subTest(state=state):
                self.assertEqual((state_in_english(state), state_in_czech(state)), (english, czech))

    def test_the_newer_list_is_the_one_of_the_later_state(self):
        catalogue = read_catalogue()
        older = older_than(catalogue, SK_STREETS)
        self.assertIn(SK_MUNICIPALITIES, older)
        self.assertNotIn(SK_STREETS, older)
        newer = catalogue._replace(lists=[s._replace(state="2027-01") if s.role == SK_MUNICIPALITIES
                                          else s for s in catalogue.lists])
        self.assertNotIn(SK_MUNICIPALITIES, older_than(newer, SK_STREETS))


class Pinned(unittest.TestCase):
    def catalogue_of(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "catalogue.toml")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
        return folder.name, path

    def test_a_list_whose_sum_differs_stops_with_both_sums_and_the_line_to_change(self):
        with open(directory.catalogue.CATALOGUE, encoding="utf-8") as handle:
            text = handle.read()
        folder, path = self.catalogue_of(text)
        catalogue = read_catalogue(path)
        for source in catalogue.lists:
            with open(os.path.join(folder, source.file), "wb") as handle:
                handle.write(b"made up\n")
        with self.assertRaises(CatalogueError) as raised:
            check_sums(catalogue, folder)
        first = catalogue.lists[0]
        line = next(n for n, t in enumerate(text.splitlines(), start=1) if first.sha256 in t)
        message = str(raised.exception)
        for needed in (first.file, first.sha256, hashlib.sha256(b"made up\n").hexdigest(),
                       "line %d of %s" % (line, path)):
            self.assertIn(needed, message)

    def test_a_catalogue_that_breaks_its_form_is_refused(self):
        with open(directory.catalogue.CATALOGUE, encoding="utf-8") as handle:
            text = handle.read()
        state = 'state = "%s"' % read_catalogue().lists[0].state
        cases = [(state, 'state = "September 2025"', "not YYYY-MM or YYYY"),
                 ('role = "geonames-SK-earlier"', 'role = "geonames-SK-2021"', "unknown geonames-SK-2021")]
        for old, new, message in cases:
            with self.subTest(new):
                _, path = self.catalogue_of(text.replace(old, new, 1))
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
        newer = read_catalogue()._replace(lists=[source._replace(state="2030-01")
                                                 for source in read_catalogue().lists])
        self.assertIn("| January 2030 |", with_readme_table(readme, newer))

    def test_the_package_read_me_names_each_list_with_its_state(self):
        with open(os.path.join(REPOSITORY, "docs", "CTIMNE.txt"), encoding="utf-8-sig",
                  newline="") as handle:
            text = readme(handle.read(), read_catalogue())
        flat = " ".join(text.split())
        for source in read_catalogue().lists:
            self.assertIn("- %s: %s (stav %s)." % (source.operator, source.what_cs,
                                                   state_in_czech(source.state)), flat)
        self.assertNotIn("@SEZNAMY@", text)
        self.assertEqual(text.count("\n"), text.count("\r\n"), "Windows line ends throughout")


if __name__ == "__main__":
    unittest.main()
