"""The report's figures, computed in-process on small made-up tables: what
changed against the previous table, how codes are shared, and how GeoNames
pairs stand in the table.  Each behaviour on a table of cases.

    PYTHONPATH=tools python3 tests/directory/report_figures_test.py
"""

import unittest
from types import SimpleNamespace

from directory.catalogue import GEONAMES_CZ, GEONAMES_SK
from directory.changes import compare
from directory.crosscheck import PairKind, cross_check
from directory.figures import CZECH, SLOVAK, SharingGroup, sharing


def what_changed(previous, current):
    """{country: {field: value}} of the fields of compare() that are not empty
    or nought, with renames and moves as plain tuples."""
    found = compare(previous, current)
    summary = {}
    for country in found.countries:
        fields = {
            "added": country.rows_added,
            "removed": country.rows_removed,
            "moved": [(m.text, m.old, m.new) for m in country.codes_changed],
            "renamed": [(r.old, r.new, r.codes) for r in country.renamed],
            "new": list(country.new_texts),
            "gone": list(country.gone_texts),
        }
        fields = {name: value for name, value in fields.items() if value}
        if fields:
            summary[country.country] = fields
    return summary


class Changes(unittest.TestCase):
    """compare(): rows added and removed, texts whose codes changed, texts
    renamed, new and gone, per country."""

    def test_each_kind_of_change(self):
        cases = [
            # (what, previous rows, current rows, expected)
            ("nothing changed",
             [("35201", "Aš")], [("35201", "Aš")], {}),
            ("a new text",
             [("35201", "Aš")], [("35201", "Aš"), ("73543", "Albrechtice (Karviná) ")],
             {CZECH: {"added": 1, "new": [("Albrechtice (Karviná)", "73543")]}}),
            ("a text gone",
             [("35201", "Aš"), ("12345", "Zaniklá")], [("35201", "Aš")],
             {CZECH: {"removed": 1, "gone": [("Zaniklá", "12345")]}}),
            ("a text whose code moved",
             [("59202", "Blatiny")], [("59203", "Blatiny")],
             {CZECH: {"added": 1, "removed": 1,
                      "moved": [("Blatiny", ("59202",), ("59203",))]}}),
            ("a text that gains a code: moved, not new",
             [("40722", "Benešov nad Ploučnicí")],
             [("40502", "Benešov nad Ploučnicí"), ("40722", "Benešov nad Ploučnicí")],
             {CZECH: {"added": 1,
                      "moved": [("Benešov nad Ploučnicí", ("40722",), ("40502", "40722"))]}}),
            ("a rename: a text gone, one new text with exactly its codes",
             [("61300", "Brno-Královo Pole (Černá) "), ("61400", "Brno-Královo Pole (Černá) ")],
             [("61300", "Brno-Královo P. (Černá P.) "), ("61400", "Brno-Královo P. (Černá P.) ")],
             {CZECH: {"added": 2, "removed": 2,
                      "renamed": [("Brno-Královo Pole (Černá)", "Brno-Královo P. (Černá P.)",
                                   ("61300", "61400"))]}}),
            ("a Slovak rename stands under Slovakia",
             [("01706", "Považská Bystrica (Mil.) ")], [("01706", "Považská Bystr. (Milochov) ")],
             {SLOVAK: {"added": 1, "removed": 1,
                       "renamed": [("Považská Bystrica (Mil.)", "Považská Bystr. (Milochov)",
                                    ("01706",))]}}),
            ("no rename where the new text has a code more",
             [("39811", "Hladná")], [("39811", "Hladná (Písek) "), ("39812", "Hladná (Písek) ")],
             {CZECH: {"added": 2, "removed": 1,
                      "new": [("Hladná (Písek)", "39811"), ("Hladná (Písek)", "39812")],
                      "gone": [("Hladná", "39811")]}}),
            ("no rename where two gone texts have the codes",
             [("28401", "Kutná Hora (Hlouška) "), ("28401", "Kutná Hora (Karlov) ")],
             [("28401", "Kutná Hora")],
             {CZECH: {"added": 1, "removed": 2,
                      "new": [("Kutná Hora", "28401")],
                      "gone": [("Kutná Hora (Hlouška)", "28401"),
                               ("Kutná Hora (Karlov)", "28401")]}}),
            ("no rename where two new texts have the codes",
             [("28401", "Kutná Hora (Hlouška,Karlov) ")],
             [("28401", "Hlouška"), ("28401", "Karlov")],
             {CZECH: {"added": 2, "removed": 1,
                      "new": [("Hlouška", "28401"), ("Karlov", "28401")],
                      "gone": [("Kutná Hora (Hlouška,Karlov)", "28401")]}}),
            ("a rename beside a text gone and a text new with other codes",
             [("47161", "Chlum (Maršovice) "), ("12345", "Zaniklá")],
             [("47161", "Chlum (část Maršovice) "), ("67890", "Nová")],
             {CZECH: {"added": 2, "removed": 2,
                      "renamed": [("Chlum (Maršovice)", "Chlum (část Maršovice)", ("47161",))],
                      "new": [("Nová", "67890")], "gone": [("Zaniklá", "12345")]}}),
            ("no rename between two places that happen to have one code",
             [("34525", "Bělá nad Radbuzou (Byst.) "), ("97401", "Banská Bystrica (Jakub) ")],
             [("34525", "Liščí Hora"), ("97401", "Polkanová (č. 1-3) ")],
             {CZECH: {"added": 1, "removed": 1, "new": [("Liščí Hora", "34525")],
                      "gone": [("Bělá nad Radbuzou (Byst.)", "34525")]},
              SLOVAK: {"added": 1, "removed": 1, "new": [("Polkanová (č. 1-3)", "97401")],
                       "gone": [("Banská Bystrica (Jakub)", "97401")]}}),
            ("a part renamed in its municipality's parentheses",
             [("28002", "Stará Ves (Kolín) ")], [("28002", "Nová Ves (Kolín) ")],
             {CZECH: {"added": 1, "removed": 1,
                      "renamed": [("Stará Ves (Kolín)", "Nová Ves (Kolín)", ("28002",))]}}),
            ("rows of both countries counted apart",
             [("35201", "Aš"), ("98044", "Abovce")], [("35201", "Aš"), ("01001", "Žilina")],
             {SLOVAK: {"added": 1, "removed": 1, "new": [("Žilina", "01001")],
                       "gone": [("Abovce", "98044")]}}),
        ]
        for what, previous, current, expected in cases:
            with self.subTest(what):
                self.assertEqual(what_changed(previous, current), expected)

    def test_entries_are_counted_as_the_files_have_them(self):
        found = compare([("35201", "Aš"), ("35201", "Aš")], [("35201", "Aš")])
        self.assertEqual((found.entries_before, found.entries_now), (2, 1))
        self.assertEqual([c.country for c in found.countries], [CZECH, SLOVAK])


def rows_of(codes):
    """Table rows (code, stored text, place) with a text of their own each."""
    return [(code, "Místo %d" % n, SimpleNamespace(name="Místo %d" % n, country="CZ"))
            for n, code in enumerate(codes)]


class Sharing(unittest.TestCase):
    def test_every_shared_code_stands_in_one_group(self):
        cases = [
            # (entries of each code, expected groups)
            ([1, 2, 2, 3], [SharingGroup(2, 2, 2), SharingGroup(3, 3, 1)]),
            ([7, 100, 101], [SharingGroup(6, 10, 1), SharingGroup(51, 100, 1),
                             SharingGroup(101, 999, 1)]),
            # Beyond every bounded group, a code still counts.
            ([1000, 1], [SharingGroup(1000, None, 1)]),
        ]
        for entries, expected in cases:
            with self.subTest(entries=entries):
                codes = [str(10000 + n) for n, count in enumerate(entries) for _ in range(count)]
                found = sharing(rows_of(codes))
                self.assertEqual(list(found.groups), expected)
                self.assertEqual(found.shared, sum(1 for count in entries if count > 1))
                self.assertEqual(found.alone, sum(1 for count in entries if count == 1))


class CrossCheck(unittest.TestCase):
    def test_each_geonames_pair_is_sorted_into_its_kind(self):
        place = SimpleNamespace(name="Albrechtice", country="CZ")
        rows = [("73543", "Albrechtice (Karviná) ", place),
                ("35201", "Aš", SimpleNamespace(name="Aš", country="CZ")),
                ("01001", "Dvorníky-Včeláre", SimpleNamespace(name="Dvorníky-Včeláre", country="SK"))]
        cases = [
            # (GeoNames place, code) -> kind
            (("Aš", "352 01"), PairKind.SAME),
            (("Albrechtice", "735 43"), PairKind.QUALIFIED),
            (("Albrechtice", "517 22"), PairKind.OTHER_CODES),
            (("Doubrava", "352 01"), PairKind.OTHER_NAMES),
            (("Zaniklá", "123 45"), PairKind.CODE_MISSING),
            (("Dvorníky - Včeláre", "010 01"), PairKind.SAME),   # GeoNames' blanks
        ]
        for (name, code), kind in cases:
            with self.subTest(place=name, code=code):
                build = SimpleNamespace(lists={
                    GEONAMES_CZ: [SimpleNamespace(place=name, code=code)], GEONAMES_SK: []})
                czech, slovak = cross_check(build, rows)
                self.assertEqual({k for k, n in czech.counts.items() if n}, {kind})
                self.assertEqual(czech.found, 1 if kind in (PairKind.SAME, PairKind.QUALIFIED) else 0)
                self.assertEqual((czech.pairs, slovak.pairs), (1, 0))


if __name__ == "__main__":
    unittest.main()
