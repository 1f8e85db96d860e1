"""A refresh rehearsed on small made-up lists: last year's lists with their
catalogue, then this year's with a catalogue of newer states and new file
names.  The table made from this year's lists is compared with last year's:
the report's "What changed" names every change, and the package's read-me
made with this year's catalogue gives the new states and none of the old.

    PYTHONPATH=tools python3 tests/directory/refresh_test.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from directory.catalogue import CZ_LIST, SK_STREETS
from made_up_lists import (CZ_HEADER, README_TOOL, SK_LISTS, STREET_HEADER, TOOLS, cz_row,
                           run_tool, street, write_lists)

README_TEMPLATE = os.path.join(os.path.dirname(TOOLS), "docs", "CTIMNE.txt")

LAST_YEAR_CZ = [
    cz_row(1, "Albrechtice", "73543", 10, "Albrechtice", "Karviná"),
    cz_row(2, "Aš", "35201", 12, "Aš", "Cheb"),
    cz_row(3, "Doubrava", "35201", 12, "Aš", "Cheb"),
    cz_row(4, "Kunratice u Cvikova", "47155", 13, "Kunratice u Cvikova", "Česká Lípa"),
    cz_row(5, "Hrádek", "34142", 14, "Hrádek", "Klatovy"),
    cz_row(6, "Zbynice", "34142", 14, "Hrádek", "Klatovy"),
    cz_row(7, "Chýnov", "39155", 15, "Chýnov", "Tábor"),
    cz_row(8, "Kaliště", "39155", 15, "Chýnov", "Tábor"),
]
THIS_YEAR_CZ = [
    cz_row(1, "Albrechtice", "73543", 10, "Albrechtice", "Karviná"),
    cz_row(2, "Aš", "35201", 12, "Aš", "Cheb"),
    cz_row(3, "Doubrava", "35203", 12, "Aš", "Cheb"),                  # its code moved
    cz_row(4, "Kunratice u Cvikova", "47155", 13, "Kunratice u Cvikova", "Česká Lípa"),
    cz_row(9, "Lindava", "47155", 13, "Kunratice u Cvikova", "Česká Lípa"),   # a part added
    cz_row(5, "Hrádek", "34142", 14, "Hrádek", "Klatovy"),             # Zbynice removed
    cz_row(7, "Chýnov", "39155", 15, "Chýnov", "Tábor"),
    cz_row(8, "Kaliště u Chýnova", "39155", 15, "Chýnov", "Tábor"),    # renamed
    cz_row(10, "Lipová", "35002", 16, "Lipová", "Cheb"),               # a new municipality
]
LAST_YEAR_STREETS = STREET_HEADER + street("Hlinkova", "010 01", "Žilina 1", "Žilina")
# Žilina, whose codes go by street, has a street with a new code.
THIS_YEAR_STREETS = LAST_YEAR_STREETS + street("Kvetná", "010 03", "Žilina 3", "Žilina")

# The two lists that this year's refresh brings, with their states.
LAST_YEAR_STATES = {CZ_LIST: "2025-09", SK_STREETS: "2024-03"}
THIS_YEAR_STATES = {CZ_LIST: "2026-09", SK_STREETS: "2025-06"}
LAST_YEAR_README = ("stav září 2025", "stav březen 2024")
THIS_YEAR_README = ("stav září 2026", "stav červen 2025")
THIS_YEAR_REPORT = {CZ_LIST: "September 2026", SK_STREETS: "June 2025"}


def refreshed(states):
    """The catalogue's entries of the refreshed lists (both CSV): a file
    named by its role and state, and that state."""
    return {role: {"file": "%s-%s.csv" % (role, state), "state": state}
            for role, state in states.items()}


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
        for year, cz_rows, streets, states in (
                ("last", LAST_YEAR_CZ, LAST_YEAR_STREETS, LAST_YEAR_STATES),
                ("this", THIS_YEAR_CZ, THIS_YEAR_STREETS, THIS_YEAR_STATES)):
            folder = os.path.join(cls.folder.name, year)
            lists = dict(SK_LISTS, **{CZ_LIST: CZ_HEADER + "".join(cz_rows), SK_STREETS: streets})
            sources, catalogue = write_lists(folder, lists, refreshed(states))
            previous = (os.path.join(cls.folder.name, "last", "out", "PostalEntries.inc")
                        if year == "this" else None)
            runs[year] = (catalogue,) + run_tool(sources, catalogue, os.path.join(folder, "out"),
                                                 previous)
        cls.runs = runs

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def run_of(self, year):
        catalogue, result, table, report = self.runs[year]
        self.assertEqual(result.returncode, 0, "%s year's run: %s" % (year, result.stderr))
        return catalogue, table, report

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
        for counts in ("| Rows added | 5 | 1 |", "| Rows removed | 3 | 0 |",
                       "| Texts whose codes changed | 1 | 0 |"):
            self.assertIn(counts, section)

    def test_the_report_names_this_years_lists(self):
        _, _, report = self.run_of("this")
        lines = report.splitlines()
        for role, entry in refreshed(THIS_YEAR_STATES).items():
            with self.subTest(role):
                found = [line for line in lines if line.startswith("| %s | " % role)]
                cells = ("| %s |" % entry["file"], "| %s |" % THIS_YEAR_REPORT[role])
                self.assertTrue(any(all(cell in line for cell in cells) for line in found),
                                "expected a row with %s, got %s" % (" and ".join(cells), found))

    def test_the_readme_gives_this_years_states(self):
        catalogue, _, _ = self.run_of("this")
        out = os.path.join(self.folder.name, "CTIMNE.txt")
        result = subprocess.run([sys.executable, README_TOOL, README_TEMPLATE, out,
                                 "--catalogue", catalogue], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(out, encoding="utf-8-sig") as handle:
            text = " ".join(handle.read().split())      # an item may wrap inside a state
        for state in THIS_YEAR_README:
            self.assertIn(state, text)
        for state in LAST_YEAR_README:
            self.assertNotIn(state, text)


if __name__ == "__main__":
    unittest.main()
