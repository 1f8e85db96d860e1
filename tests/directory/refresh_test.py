"""A refresh rehearsed on small made-up lists: last year's lists with their
catalogue, then this year's with a catalogue of newer states and new file
names.  The table made from this year's lists is compared with last year's:
the report's "What changed" names every change, and the report and the
package's read-me made with each year's catalogue give each list's whole
line with its state of that year.

    PYTHONPATH=tools python3 tests/directory/refresh_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from directory.catalogue import CZ_LIST, SK_STREETS
from made_up_lists import (BASE_CZ, NEW_STREET, README_TOOL, SK_LISTS, TOOLS, YEAR, cz_row, entry,
                           lists_of, readme_sources, report_lists, run_on_lists, state)

README_TEMPLATE = os.path.join(os.path.dirname(TOOLS), "docs", "CTIMNE.txt")

DOUBRAVA = next(row for row in BASE_CZ if ";Doubrava;" in row)
ZBYNICE = cz_row(7, "Zbynice", "34142", 14, "Hrádek", "Klatovy")
KALISTE = cz_row(9, "Kaliště", "39155", 15, "Chýnov", "Tábor")
LAST_YEAR_CZ = BASE_CZ + [cz_row(6, "Hrádek", "34142", 14, "Hrádek", "Klatovy"), ZBYNICE,
                          cz_row(8, "Chýnov", "39155", 15, "Chýnov", "Tábor"), KALISTE]
THIS_YEAR_CZ = [row for row in LAST_YEAR_CZ if row not in (DOUBRAVA, ZBYNICE, KALISTE)] + [
    cz_row(4, "Doubrava", "35203", 12, "Aš", "Cheb"),                       # its code moved
    cz_row(10, "Lindava", "47155", 13, "Kunratice u Cvikova", "Česká Lípa"),  # a part added
    cz_row(9, "Kaliště u Chýnova", "39155", 15, "Chýnov", "Tábor"),          # renamed
    cz_row(11, "Lipová", "35002", 16, "Lipová", "Cheb"),                     # a new municipality
]                                                                            # Zbynice gone
# Žilina, whose codes go by street, has a street with a new code.
LAST_YEAR_STREETS = SK_LISTS[SK_STREETS]
THIS_YEAR_STREETS = LAST_YEAR_STREETS + NEW_STREET

# The two lists that this year's refresh brings: last year's state and this
# year's, each with how the report (in English) and the read-me (in Czech)
# say it.
REFRESHED = {
    CZ_LIST: {"last": (state(3, 9), "September %d" % (YEAR + 3), "září %d" % (YEAR + 3)),
              "this": (state(4, 9), "September %d" % (YEAR + 4), "září %d" % (YEAR + 4))},
    SK_STREETS: {"last": (state(2, 3), "March %d" % (YEAR + 2), "březen %d" % (YEAR + 2)),
                 "this": (state(3, 6), "June %d" % (YEAR + 3), "červen %d" % (YEAR + 3))},
}


def refreshed(year):
    """The catalogue's entries of the refreshed lists (both CSV) in `year`:
    a file named by its role and state, and that state."""
    return {role: {"file": "%s-%s.csv" % (role, states[year][0]), "state": states[year][0]}
            for role, states in REFRESHED.items()}


def what_changed(report):
    """The report's "What changed" section: {title: [items]} of its listings."""
    section = report.split("\n## What changed\n", 1)[1].split("\n## ", 1)[0]
    listings, title = {}, None
    for line in section.splitlines():
        if line.endswith(":"):
            title = line
            listings[title] = []
        elif line.startswith("- ") and title is not None:
            listings[title].append(line[2:])
    return section, listings


class Refresh(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        runs = {}
        for year, cz_rows, streets in (("last", LAST_YEAR_CZ, LAST_YEAR_STREETS),
                                       ("this", THIS_YEAR_CZ, THIS_YEAR_STREETS)):
            previous = (os.path.join(cls.folder.name, "last", "out", "PostalEntries.inc")
                        if year == "this" else None)
            runs[year] = run_on_lists(os.path.join(cls.folder.name, year),
                                      lists_of(cz_rows, {SK_STREETS: streets}), previous,
                                      entry_changes=refreshed(year))
        cls.runs = runs

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def run_of(self, year):
        catalogue, result, table, report = self.runs[year]
        self.assertEqual(result.returncode, 0, "%s year's run: %s" % (year, result.stderr))
        return catalogue, table, report

    def readme_of(self, year):
        catalogue, _, _ = self.run_of(year)
        out = os.path.join(self.folder.name, year, "CTIMNE.txt")
        result = subprocess.run([sys.executable, README_TOOL, README_TEMPLATE, out,
                                 "--catalogue", catalogue], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, encoding="utf-8-sig", newline="") as handle:
            return handle.read()

    def test_what_changed_names_each_change(self):
        _, last_table, _ = self.run_of("last")
        _, _, report = self.run_of("this")
        section, listings = what_changed(report)
        self.assertIn("(PostalEntries.inc): %d entries before" % len(last_table), section)
        cases = [
            ("a code moved", "Texts whose codes changed, Czech Republic (old → new):",
             "Doubrava: 35201 → 35203"),
            ("a part added", "New texts, Czech Republic:", "Lindava 47155"),
            ("a part removed", "Texts gone, Czech Republic:", "Zbynice 34142"),
            ("a new municipality with a new code", "New texts, Czech Republic:", "Lipová 35002"),
            ("a renamed part", "Texts renamed, Czech Republic (old → new: codes):",
             "Kaliště → Kaliště u Chýnova: 39155"),
            ("a new street code of a street town", "New texts, Slovak Republic:",
             "Žilina 3 01003"),
            # A code of one street stands also with its town and the street.
            ("the new code's street", "New texts, Slovak Republic:", "Žilina (ul. Kvetná) 01003"),
            # Aš now has two codes: the moved one stands with its part.
            ("the moved code's row of the town", "New texts, Czech Republic:",
             "Aš (Doubrava) 35203"),
        ]
        expected = {}
        for what, title, item in cases:
            expected.setdefault(title, []).append(item)
            with self.subTest(what):
                self.assertIn(item, listings.get(title, []),
                              "under \"%s\" in:\n%s" % (title, section))
        # Nothing that stayed is listed as changed.
        self.assertEqual({title: sorted(items) for title, items in listings.items()},
                         {title: sorted(items) for title, items in expected.items()})
        for counts in ("| Rows added | 5 | 2 |", "| Rows removed | 3 | 0 |",
                       "| Texts whose codes changed | 1 | 0 |"):
            self.assertIn(counts, section)

    def test_the_report_and_the_readme_give_each_lists_state_of_its_year(self):
        # The refreshed lists: their whole lines with the state of each year;
        # every other list: this year's line as last year's.
        got = {year: (report_lists(self.run_of(year)[2]), readme_sources(self.readme_of(year)))
               for year in ("last", "this")}
        for year in ("last", "this"):
            report, readme = got[year]
            for role, states in REFRESHED.items():
                made, (given, english, czech) = entry(role), states[year]
                with self.subTest(year=year, list=role):
                    self.assertEqual(report[role], "| %s | %s-%s.csv | %s | %s | %s | %s |" % (
                        role, role, given, made.what, made.operator, english, made.origin))
                    self.assertEqual(readme[role], "- %s: %s (stav %s)." % (
                        made.operator, made.what_cs, czech))
        for where, last, this in zip(("report", "read-me"), got["last"], got["this"]):
            with self.subTest(where=where):
                self.assertEqual({role: line for role, line in this.items() if role not in REFRESHED},
                                 {role: line for role, line in last.items() if role not in REFRESHED})


if __name__ == "__main__":
    unittest.main()
