"""The order of the principles on the committed table: the report names
every case that remains of each principle's checks, each with what it gave
way to, and the register's checks, which compute their figures apart from
the chooser, find exactly those cases.

    PYTHONPATH=tools python3 tests/directory/principles_test.py [SOURCES_DIR]
"""

import os
import sys
import unittest

from directory import checks
from directory.catalogue import read_catalogue
from directory.pipeline import build
from directory.principles import HARD_LIMIT, OWN_CUT, PRINCIPLES
from directory.report import FEWEST_ROWS, ONE_SHORT_FORM, ORDER_OF_PRINCIPLES
from directory.shortening import TYPED_PREFIX

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "..", "shared",
                                                                  "sources")
REPORT = os.path.join(HERE, "..", "..", "directory", "REPORT.md")
# What a remaining case may have given way to: a higher principle, the 27
# characters, a word's reviewed form, or (for a word) a municipality's one
# short form.
GIVEN_WAY_TO = set(PRINCIPLES.values()) | {HARD_LIMIT, OWN_CUT, ONE_SHORT_FORM}


def lists_or_exit():
    missing = [source.file for source in read_catalogue().lists
               if not os.path.isfile(os.path.join(SOURCES, source.file))]
    if missing:
        print("principles_test: the official lists %s are not in %s" % (
            ", ".join(missing), os.path.abspath(SOURCES)), file=sys.stderr)
        sys.exit(1)


def section(lines):
    start = lines.index("## The order of the principles")
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("## "))
    return lines[start:end]


class TheReportAndTheRegisterAgree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = build(SOURCES)
        with open(REPORT, encoding="utf-8") as handle:
            cls.section = section(handle.read().splitlines())

    def named_under(self, principle, check):
        """The report's lines under a check's heading: {case as listed: what it gave way to}."""
        heading = "%s, %s (" % (principle, check.title[0].lower() + check.title[1:])
        at = next((i for i, line in enumerate(self.section) if line.startswith(heading)), None)
        if at is None:
            return {}
        named = {}
        for line in self.section[at + 2:]:
            if not line.startswith("- "):
                break
            named[line[2:]] = line
        return named

    def test_each_remaining_case_is_named_with_what_it_gave_way_to(self):
        for principle, keys in ORDER_OF_PRINCIPLES:
            for key in keys:
                check = checks.BY_KEY[key]
                with self.subTest(principle=principle, check=key):
                    cases = [checks.as_listed(case) for case in check.cases(self.build)]
                    named = self.named_under(principle, check)
                    self.assertEqual(len(named), len(cases), "%s: the report names %d cases, the "
                                     "check finds %d" % (key, len(named), len(cases)))
                    for case in cases:
                        line = next((text for text in named if text.startswith(case + ": ")),
                                    None)
                        self.assertIsNotNone(line, "%s: %s not named in the report" % (key, case))
                        given = set(line[len(case) + 2:].split("; "))
                        self.assertTrue(given and given <= GIVEN_WAY_TO,
                                        "%s: %s gave way to %s" % (key, case, given))

    def test_each_principles_figure_is_the_checks(self):
        table = {line.split(" | ")[1]: line.split(" | ")[3].rstrip(" |")
                 for line in self.section if line.startswith("| ") and " | " in line[2:]}
        for _, keys in ORDER_OF_PRINCIPLES:
            for key in keys:
                check = checks.BY_KEY[key]
                with self.subTest(check=key):
                    self.assertEqual(table[check.title],
                                     "{:,}".format(checks.figure_of(check, self.build)))
        self.assertEqual(table["Entries"], "{:,}".format(len(self.build.rows)))

    def test_the_chooser_and_the_checks_find_the_same_rows(self):
        # The chooser's defect of each standing row against the rows that
        # the register's checks, computed apart, find breaking the principle.
        standing = {(row.text, row.code) for row in self.build.rows}
        for field, keys in [("reads_as_another", ("reversed", "district_namesake",
                                                  "read_as_another")),
                            ("typed_cut", ("typed_cut",)),
                            ("part_riddle", ("riddles",))]:
            with self.subTest(defect=field):
                chooser = {(c.row.text, c.row.code) for c in self.build.choices
                           if getattr(c.defects, field) and (c.row.text, c.row.code) in standing}
                found = {(case[0], case[1]) for key in keys
                         for case in checks.BY_KEY[key].cases(self.build)}
                self.assertEqual(chooser, found, "the chooser only: %s; the checks only: %s" % (
                    sorted(chooser - found), sorted(found - chooser)))

    def test_no_riddle_stands_whose_code_a_readable_row_of_its_typed_name_carries(self):
        # Computed from the rows and the riddles check, not the chooser's
        # records: a row that the check finds a riddle, where a row that is
        # no riddle begins with the same typed name and carries the code.
        riddles = set(checks.BY_KEY["riddles"].cases(self.build))
        readable = {}
        for row in self.build.rows:
            if (row.text, row.code) not in riddles:
                readable.setdefault(row.code, []).append(row.text.casefold())
        left = []
        for row in self.build.rows:
            typed = row.place.name[:TYPED_PREFIX].casefold()
            if (row.text, row.code) in riddles \
                    and any(text.startswith(typed) for text in readable.get(row.code, ())):
                left.append((row.text, row.code))
        self.assertEqual(left, [], FEWEST_ROWS)


if __name__ == "__main__":
    lists_or_exit()
    unittest.main()
