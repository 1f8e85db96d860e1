"""The directory tool on small made-up lists: what it writes, and that it
stops with an error instead of writing a row that breaks the table's rules.

    PYTHONPATH=tools python3 tests/directory/tool_fixture_test.py
"""

import hashlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from directory.catalogue import (CZ_LIST, GEONAMES_SK, GEONAMES_SK_EARLIER, SK_MUNICIPALITIES,
                                 SK_PARTS, SK_SEVERAL_CODES, SK_STREETS, by_role, read_catalogue)
from directory.readers import STREET_COLUMNS
from made_up_lists import (BASE_CZ, FILE_OF, NEW_STREET, SEVERAL_CODES_HEADER, SK_LISTS,
                           SK_MUNICIPALITY_HEADER, SK_PARTS_HEADER, STREET_HEADER,
                           STREET_LAYOUT, codes_of, cz_row, entries, geonames_sk, header,
                           lists_of, run_on_lists, state, street, texts_of)

# A previous table to compare with: one row that stays, one that goes.
PREVIOUS = ('POSTAL_ENTRY("35201", "Aš")\n'
            'POSTAL_ENTRY("35299", "Doubrava")\n'
            'POSTAL_ENTRY("12345", "Zaniklá")\n')

# The made-up catalogue with the street list older than every other list.
STREETS_OLDEST = {SK_STREETS: {"state": state(-1)}}


def run_tool(cz_rows, sk_files=None, folder=None, **written):
    """Runs the tool on made-up lists (the Czech rows, and the other lists
    each given by its role) pinned by a made-up catalogue (`written` as
    write_lists takes it), in `folder` or in a folder of its own that it
    then removes."""
    if folder is None:
        with tempfile.TemporaryDirectory() as folder:
            return run_tool(cz_rows, sk_files, folder, **written)
    previous = os.path.join(folder, "previous.inc")
    with open(previous, "w", encoding="utf-8") as handle:
        handle.write(PREVIOUS)
    return run_on_lists(folder, lists_of(cz_rows, sk_files), previous, **written)[1:]


class ToolOnSmallLists(unittest.TestCase):
    def test_writes_the_table_in_order_with_qualifiers_and_blanks(self):
        result, table, report = run_tool(BASE_CZ)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(table, [
            'POSTAL_ENTRY("98044", "Abovce")',
            'POSTAL_ENTRY("73543", "Albrechtice (Karviná) ")',
            'POSTAL_ENTRY("51722", "Albrechtice (Rychnov) ")',
            'POSTAL_ENTRY("35201", "Aš")',
            'POSTAL_ENTRY("35201", "Doubrava")',
            'POSTAL_ENTRY("47155", "Kunratice u Cvikova")',
            'POSTAL_ENTRY("01001", "Žilina")',
            'POSTAL_ENTRY("01001", "Žilina 1")',
        ])
        self.assertIn("#REF!", report)          # the broken row is named ...
        self.assertIn("spreadsheet error", report)  # ... with its reason

    def test_stops_on_rows_that_break_the_rules(self):
        broken = {
            "apostrophe": cz_row(6, "Lhota u O'Brien", "12345", 14, "Lhota", "Kolín"),
            "not Windows-1250": cz_row(6, "Łódka", "12345", 14, "Łódka", "Kolín"),
            "too long for any abbreviation": cz_row(
                6, "Nejdelšíjménovesnicevůbec Nejdelší", "12345", 14, "X", "Kolín"),
        }
        for what, row in broken.items():
            with self.subTest(what):
                result, table, _ = run_tool(BASE_CZ + [row])
                self.assertNotEqual(result.returncode, 0, what)
                self.assertIsNone(table)
                self.assertIn("make_directory:", result.stderr)

    def test_stops_on_a_missing_list_or_a_renamed_column(self):
        renamed = dict(STREET_COLUMNS, code=STREET_COLUMNS["code"] + "_NEW")
        cases = [
            ("a list missing", dict(leave_out=(GEONAMES_SK_EARLIER,)),
             "%s are not in" % FILE_OF[GEONAMES_SK_EARLIER]),
            ("a column renamed", dict(sk_files={SK_STREETS: header(renamed, STREET_LAYOUT)}),
             "%s: no column \"%s\"; its columns are \"DULICA\", \"%s\", \"%s\"" % (
                 FILE_OF[SK_STREETS], STREET_COLUMNS["code"], STREET_COLUMNS["street"],
                 renamed["code"])),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                result, table, _ = run_tool(BASE_CZ, **change)
                self.assertNotEqual(result.returncode, 0)
                self.assertIsNone(table)
                self.assertIn(message, result.stderr)

    def test_stops_on_a_list_that_is_not_the_one_the_catalogue_pins(self):
        # A new copy of the street list, one street longer, under a catalogue
        # that still pins the old copy.
        old = SK_LISTS[SK_STREETS]
        new = old + NEW_STREET
        pinned = hashlib.sha256(old.encode("utf-8")).hexdigest()
        with tempfile.TemporaryDirectory() as folder:
            result, _, _ = run_tool(BASE_CZ, {SK_STREETS: new},
                                    entry_changes={SK_STREETS: {"sha256": pinned}}, folder=folder)
            catalogue = os.path.join(folder, "catalogue.toml")
            with open(catalogue, encoding="utf-8") as handle:
                lines = handle.read().splitlines()
            self.assertEqual(by_role(read_catalogue(catalogue), SK_STREETS).sha256, pinned)
            entry = lines.index('role = "%s"' % SK_STREETS)
            line = next(number for number, text in enumerate(lines, start=1)
                        if number > entry and text.startswith("sha256 ="))
            written = os.path.join(folder, "out", "PostalEntries.inc")
            self.assertFalse(os.path.exists(written), "%s written" % written)
        self.assertNotEqual(result.returncode, 0)
        for needed in (FILE_OF[SK_STREETS], hashlib.sha256(new.encode("utf-8")).hexdigest(),
                       pinned, "line %d of %s" % (line, catalogue)):
            self.assertIn(needed, result.stderr)

    def test_the_czech_list_in_windows_1250_reads_as_in_utf_8(self):
        rows = BASE_CZ + [cz_row(6, "Říčany", "25101", 14, "Říčany", "Praha-východ")]
        self.assertNotEqual("".join(rows).encode("cp1250"), "".join(rows).encode("utf-8"))
        utf8 = run_tool(rows)
        cp1250 = run_tool(rows, encodings={CZ_LIST: "cp1250"})
        for run in (utf8, cp1250):
            self.assertEqual(run[0].returncode, 0, run[0].stderr)
        self.assertIn('POSTAL_ENTRY("25101", "Říčany")', cp1250[1])
        self.assertEqual(cp1250[1], utf8[1])

    def test_same_lists_give_the_same_bytes(self):
        first = run_tool(BASE_CZ)
        second = run_tool(list(reversed(BASE_CZ)))
        self.assertEqual(first[1], second[1])
        # Read from another folder each time: the report names no folder.
        self.assertEqual(first[2], second[2])


class NamingRules(unittest.TestCase):
    """Each naming rule of the tool on a small made-up list."""

    def table(self, cz_rows, sk_files=None):
        result, table, report = run_tool(cz_rows, sk_files)
        self.assertEqual(result.returncode, 0, result.stderr)
        return entries(table), report

    def test_a_town_with_several_codes_stands_once_per_code(self):
        rows, _ = self.table(BASE_CZ + [
            cz_row(20, "Albrechtice nad Vltavou", "39816", 30, "Albrechtice nad Vltavou", "Písek"),
            cz_row(21, "Hory", "37501", 30, "Albrechtice nad Vltavou", "Písek"),
            cz_row(22, "Chlumec", "39817", 30, "Albrechtice nad Vltavou", "Písek"),
            cz_row(23, "Jehnědno", "39817", 30, "Albrechtice nad Vltavou", "Písek"),
        ])
        # The bare row keeps the code of the town's own part; every other code
        # stands with the parts it serves, and with those parts' own rows.
        self.assertEqual(codes_of(rows, "Albrechtice nad Vltavou"), ["39816"])
        self.assertEqual(texts_of(rows, "37501"), ["Albrechtice nad Vlt. (Hory)", "Hory"])
        self.assertEqual(texts_of(rows, "39817"),
                         ["Albrechtice nad V. (Chlum.)", "Chlumec", "Jehnědno"])

    def test_town_districts_stand_with_the_parts_each_code_serves(self):
        rows, _ = self.table(BASE_CZ + [
            cz_row(40, "Veveří", "60200", 50, "Brno", "Brno-město", "Brno-střed"),
            cz_row(40, "Veveří", "61600", 50, "Brno", "Brno-město", "Brno-střed"),
            cz_row(41, "Stránice", "60200", 50, "Brno", "Brno-město", "Brno-střed"),
            cz_row(42, "Bystrc", "63500", 50, "Brno", "Brno-město", "Brno-Bystrc"),
            cz_row(42, "Bystrc", "66471", 50, "Brno", "Brno-město", "Brno-Bystrc"),
        ])
        self.assertEqual(texts_of(rows, "60200"),
                         ["Brno (Stránice,Veveří)", "Brno-Stránice", "Brno-Veveří",
                          "Brno-střed (Stránice)", "Stránice", "Veveří"])
        self.assertIn("Brno-střed (Veveří)", texts_of(rows, "61600"))
        # A district that is one part: one place with its two codes.
        self.assertEqual(codes_of(rows, "Brno-Bystrc"), ["63500", "66471"])
        self.assertNotIn("Brno", [text for _, text in rows])

    def test_a_municipality_keeps_its_plain_name(self):
        rows, _ = self.table(BASE_CZ + [
            cz_row(60, "Zábřeh", "78901", 70, "Zábřeh", "Šumperk"),
            cz_row(61, "Zábřeh", "74722", 71, "Dolní Benešov", "Opava"),
            cz_row(62, "Dolní Benešov", "74722", 71, "Dolní Benešov", "Opava"),
        ])
        self.assertEqual(codes_of(rows, "Zábřeh"), ["78901"])
        self.assertEqual(codes_of(rows, "Zábřeh (Dolní Benešov)"), ["74722"])

    def test_a_long_name_gives_way_from_its_end(self):
        rows, _ = self.table(BASE_CZ + [
            cz_row(80, "Blatnice pod Svatým Antonínkem", "69671", 90,
                   "Blatnice pod Svatým Antonínkem", "Hodonín"),
            cz_row(81, "Králova Lhota", "51771", 91, "Králova Lhota", "Rychnov nad Kněžnou"),
            cz_row(82, "Králova Lhota", "39804", 92, "Králova Lhota", "Písek"),
            cz_row(83, "Lhota", "51781", 93, "Lhota", "Rychnov nad Kněžnou"),
            cz_row(84, "Lhota", "27101", 94, "Lhota", "Kladno"),
        ])
        self.assertEqual(texts_of(rows, "69671"), ["Blatnice pod Svatým Ant."])
        # A district in full where it fits, else in its one short form, the
        # one its people use, so that the municipality's name stays whole.
        self.assertEqual(texts_of(rows, "51781"), ["Lhota (Rychnov nad Kněžnou)"])
        self.assertEqual(texts_of(rows, "51771"), ["Králova Lhota (Rychnov)"])
        self.assertEqual(texts_of(rows, "51722"), ["Albrechtice (Rychnov)"])

    def test_slovak_places_are_read_against_the_parts_list(self):
        rows, report = self.table(BASE_CZ, {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Púchov,Púchov,Púchov,020 01,Púchov 1,Púchov 1,308,TC\n"
            "2,Vieska - Bezdedov,Vieska - Bezdedov,Púchov,020 01,Púchov 1,Púchov 1,308,TC\n"
            "3,Bezdedov - Vieska,Bezdedov - Vieska,Púchov,020 01,Púchov 1,Púchov 1,308,TC\n"
            "4,Svit,Svit,Poprad,059 21,Svit 1,Svit 1,706,PV\n"
            "5,Mengusovce,Mengusovce,Poprad,059 36,Svit 1,Svit 1,706,PV\n"
            "6,Žilina,Žilina,Žilina,,,Pozri zoz.ulíc s PSČ,511,ZI\n",
            SK_PARTS: SK_PARTS_HEADER +
            "TC,Púchov,Púchov,Vieska-Bezdedov,miestna časť\n"
            "ZI,Žilina,Žilina,Budatín,miestna časť\n"
            "ZI,Žilina,Žilina,Bánová,miestna časť\n",
            SK_STREETS: STREET_HEADER +
                             "Hlinkova,Hlinkova,010 01,Žilina 1,Žilina 1,,Žilina\n"
                             "Kvetná,Kvetná,010 03,Žilina 3,Žilina 3,,Žilina\n",
            GEONAMES_SK: "SK\t010 03\tBudatín\tŽilinský\t\tOkres Žilina\t\t\t\t49.2\t18.7\t4\n",
        })
        # One double-barrelled place written in both orders: the parts list's one.
        self.assertEqual(codes_of(rows, "Vieska-Bezdedov"), ["02001"])
        self.assertFalse([t for _, t in rows if "Bezdedov" in t and t != "Vieska-Bezdedov"])
        # A post office keeps its own town's code.
        self.assertEqual(codes_of(rows, "Svit 1"), ["05921"])
        self.assertEqual(codes_of(rows, "Mengusovce"), ["05936"])
        # A part of a town whose codes go by street: only the code given by name.
        self.assertEqual(codes_of(rows, "Budatín"), ["01003"])
        self.assertEqual(texts_of(rows, "01003"), ["Budatín", "Žilina (Budatín)", "Žilina 3"])
        self.assertFalse([t for _, t in rows if t.startswith("Bánová")])
        self.assertIn("Bánová, Žilina", report)     # left out, and named


class SlovakRules(unittest.TestCase):
    """Each rule by which the Slovak lists become places, on a small made-up
    list; where lists of different dates disagree, the newer one holds."""

    def table(self, sk_files, **written):
        result, table, report = run_tool(BASE_CZ, sk_files, **written)
        self.assertEqual(result.returncode, 0, result.stderr)
        return entries(table), report

    def test_readers_take_the_lists_as_the_operators_write_them(self):
        rows, report = self.table({
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Bratislava - Devín,Devín,Bratislava IV,,,Pozri zoz.ulíc s PSČ,104,BL\n"
            "2,Košice,Košice,Košice I,,,Pozri zoz.ulíc s PSČ,802,KI\n",
            SK_STREETS: STREET_HEADER +
            street("Hradná", "841 10", "Bratislava 49", "Bratislava") +
            street("Lorinčík", "04011", "Košice 11", "Košice"),
            # The newer dump's form: "City-Borough", districts with "Okres".
            GEONAMES_SK: geonames_sk("841 10", "Bratislava-Devín", "Okres Bratislava IV"),
        })
        self.assertEqual(codes_of(rows, "Devín (Bratislava)"), ["84110"])
        # A borough that only a street of its name ties to a code.
        self.assertEqual(codes_of(rows, "Lorinčík (Košice)"), ["04011"])
        self.assertIn("Lorinčík, Košice 04011\" code read as 04011", report)

    def test_the_newer_list_holds_where_the_lists_disagree(self):
        lists = {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Senica,Senica,Senica,,,Pozri zoz.ulíc s PSČ,205,TA\n"
            "2,Námestovo,Námestovo,Námestovo,029 01,Námestovo 1,Námestovo 1,509,ZI\n"
            "3,Ľubotice,Ľubotice,Prešov,080 06,Prešov 6,Prešov 6,707,PV\n"
            "4,Ľubotice - Šarišské Lúky,Šarišské Lúky,Prešov,080 06,Prešov 6,Prešov 6,707,PV\n"
            "5,Lieskovec,Lieskovec,Humenné,067 45,Topoľovka,Topoľovka,702,PV\n"
            "6,Lieskovec,Lieskovec,Zvolen,,,Pozri zoz.ulíc s PSČ,611,BC\n"
            "7,Strečno,Strečno,Žilina,013 24,Strečno,Strečno,511,ZI\n"
            "8,Strečno - Hradisko,Hradisko,Žilina,013 99,Strečno,Strečno,511,ZI\n",
            SK_STREETS: STREET_HEADER +
            street("Hviezdoslavova", "029 01", "Námestovo", "Námestovo") +
            street("Florinova", "029 01", "Námestovo", "Námestovo") +
            street("Slanická", "029 43", "Zubrohlava", "Námestovo") +
            street("Hlavná", "080 06", "Prešov 6", "Ľubotice") +
            street("Nová", "080 06", "Prešov 6", "Ľubotice") +
            street("Prešovská", "080 01", "Prešov 1", "Ľubotice") +
            street("Lesná", "962 21", "Lieskovec", "Lieskovec") +
            street("Hradná", "013 24", "Strečno", "Strečno"),
            GEONAMES_SK: geonames_sk("905 01", "Senica", "Okres Senica"),
        }
        rows, report = self.table(lists)
        # Sent to a street list that no longer has it: GeoNames' code.
        self.assertEqual(codes_of(rows, "Senica"), ["90501"])
        self.assertIn("- Senica: sk-post-obce: codes go by street; sk-post-ulice: no street "
                      "of Senica; codes from geonames-SK: 90501.", report)
        # Codes by street now: the street list's codes, named in the report;
        # the code of a handful of streets stands with its post office only.
        self.assertEqual(codes_of(rows, "Námestovo"), ["02901"])
        self.assertIn("- Námestovo: sk-post-obce: 02901; sk-post-ulice: by street, 02901, "
                      "02943; the street list's codes.", report)
        # The code most streets use stays on the bare row, even where a part
        # has it too; the code of one street does not: it stands with its
        # street, where a person on it who types the town finds it.
        self.assertEqual(codes_of(rows, "Ľubotice"), ["08006"])
        self.assertEqual([t for _, t in rows if t.startswith("Ľubotice (")],
                         ["Ľubotice (ul. Prešovská)"])
        self.assertEqual(codes_of(rows, "Ľubotice (ul. Prešovská)"), ["08001"])
        # The street list names a town without its district: of two of one
        # name, the one the municipality list sends there.
        self.assertEqual(codes_of(rows, "Lieskovec (Humenné)"), ["06745"])
        self.assertEqual(codes_of(rows, "Lieskovec (Zvolen)"), ["96221"])
        # A part's older code that no street of its town has any more.
        self.assertEqual(texts_of(rows, "01399"), [])
        self.assertIn("- Strečno - Hradisko: sk-post-obce: 01399; sk-post-ulice: no street of "
                      "Strečno has it; code dropped.", report)
        # The same lists with the street list the older: the municipality
        # list's codes hold.
        rows, report = self.table(lists, entry_changes=STREETS_OLDEST)
        self.assertEqual(texts_of(rows, "01399"), ["Hradisko", "Strečno (Hradisko)"])
        self.assertNotIn("- Námestovo:", report)
        self.assertNotIn("- Strečno - Hradisko:", report)

    def test_parts_join_their_own_municipality_and_take_its_codes(self):
        rows, report = self.table({
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Vysoké Tatry,Vysoké Tatry,Poprad,062 01,Starý Smokovec,Starý Smokovec,706,PV\n"
            "2,Vysoké Tatry - Podbanské,Podbanské,Liptovský Mikuláš,032 42,Pribylina,Pribylina,505,ZI\n"
            "3,Abovce,Abovce,Rimavská Sobota,980 44,Lenartovce,Lenartovce,609,BC\n"
            "4,Dobrá Niva,Dobrá Niva,Zvolen,,,viď detail SČ,611,BC\n"
            "5,Žilina,Žilina,Žilina,,,Pozri zoz.ulíc s PSČ,511,ZI\n",
            SK_SEVERAL_CODES: SEVERAL_CODES_HEADER +
            "1,Dobrá Niva,Zvolen,611,BC,960 01,Zvolen 1,Kráľová,\n"
            "2,Dobrá Niva,Zvolen,611,BC,962 61,Dobrá Niva,,\n",
            SK_PARTS: SK_PARTS_HEADER +
            "PV,Poprad,Vysoké Tatry,Podbanské,miestna časť\n"
            "BC,Rimavská Sobota,Abovce,Hubovo,miestna časť\n"
            "BC,Zvolen,Dobrá Niva,Sása,miestna časť\n"
            "ZI,Žilina,Žilina,Bánová,miestna časť\n",
            SK_STREETS: STREET_HEADER +
            street("Hlinkova", "010 01", "Žilina 1", "Žilina") +
            street("Bánovská", "010 04", "Žilina 4", "Žilina"),
            # The earlier dump's form: districts without "Okres".
            GEONAMES_SK_EARLIER: geonames_sk("010 04", "Bánová", "Žilina") +
            geonames_sk("010 04", "Bánová", "Prešov"),
        })
        # Listed under another district, a part still joins its municipality.
        self.assertEqual(codes_of(rows, "Podbanské"), ["03242"])
        self.assertEqual(texts_of(rows, "03242"), ["Podbanské", "Vysoké Tatry (Podbanské)"])
        # A municipality's one code serves its parts.
        self.assertEqual(codes_of(rows, "Hubovo"), ["98044"])
        # Local names of the multi-code list stand with their code.
        self.assertLessEqual({"Dobrá Niva (Kráľová)", "Kráľová"}, set(texts_of(rows, "96001")))
        self.assertEqual(codes_of(rows, "Dobrá Niva"), ["96261"])
        # Several codes and no source naming the part: left out, and named.
        self.assertFalse([t for _, t in rows if t.startswith("Sása")])
        self.assertIn("Sása, Dobrá Niva", report)
        # A part that only the earlier GeoNames named, with a code its town has.
        self.assertEqual(codes_of(rows, "Bánová"), ["01004"])
        self.assertIn("| geonames-SK-earlier | 1 | 1 | 100.0 % |", report)


class WhatChanged(unittest.TestCase):
    def test_the_report_compares_the_table_with_the_one_it_replaces(self):
        result, _, report = run_tool(BASE_CZ)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("against the one it replaces (previous.inc): 3 entries before, 8 now", report)
        self.assertIn("| Rows added | 4 | 3 |", report)
        self.assertIn("| Rows removed | 2 | 0 |", report)
        self.assertIn("- Doubrava: 35299 → 35201", report)
        self.assertIn("- Zaniklá 12345", report)
        self.assertIn("- Kunratice u Cvikova 47155", report)


class OnTheBaseLists:
    """Runs the tool on the base lists with more rows."""

    def table(self, cz_rows, sk_files=None, **written):
        result, table, report = run_tool(BASE_CZ + cz_rows, sk_files, **written)
        self.assertEqual(result.returncode, 0, result.stderr)
        return entries(table), report


class TownRules(OnTheBaseLists, unittest.TestCase):
    """How towns are looked up, each rule on a small made-up list."""

    def test_a_towns_bare_row_carries_the_code_a_person_writes(self):
        rows, _ = self.table([
            cz_row(100, "Pardubice-Staré Město", "53002", 200, "Pardubice", "Pardubice"),
            cz_row(101, "Hostovice", "53002", 200, "Pardubice", "Pardubice"),
            cz_row(102, "Svítkov", "53006", 200, "Pardubice", "Pardubice"),
        ], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Nitra,Nitra,Nitra,,,Pozri zoz.ulíc s PSČ,403,NI\n",
            SK_STREETS: STREET_HEADER +
            "".join(street("Ulica %d" % n, "949 01", "Nitra 1", "Nitra") for n in range(12)) +
            street("Lužianska", "951 41", "Lužianky", "Nitra"),
        })
        # The centre's code on the bare row, not beside an outlying part.
        self.assertEqual(codes_of(rows, "Pardubice"), ["53002"])
        self.assertEqual(texts_of(rows, "53006"), ["Pardubice (Svítkov)", "Svítkov"])
        self.assertNotIn("Pardubice (Hostovice)", [t for _, t in rows])
        # The code most streets use; the code of one street stays off the town.
        self.assertEqual(codes_of(rows, "Nitra"), ["94901"])
        self.assertEqual(texts_of(rows, "95141"), [])

    def test_a_numbered_quarter_is_found_by_its_own_name(self):
        rows, _ = self.table([
            cz_row(110, "Liberec I-Staré Město", "46001", 210, "Liberec", "Liberec"),
            cz_row(111, "Liberec VI-Rochlice", "46006", 210, "Liberec", "Liberec"),
            cz_row(112, "Podmokly", "34201", 211, "Podmokly", "Klatovy"),
            cz_row(113, "Děčín IV-Podmokly", "40502", 212, "Děčín", "Děčín"),
        ])
        self.assertEqual(codes_of(rows, "Rochlice (Liberec)"), ["46006"])
        self.assertEqual(codes_of(rows, "Liberec VI-Rochlice"), ["46006"])
        # Namesakes elsewhere keep their own rows; the quarter says its town.
        self.assertEqual(codes_of(rows, "Podmokly (Děčín)"), ["40502"])
        self.assertEqual(codes_of(rows, "Podmokly"), ["34201"])

    def test_names_in_parentheses_stay_recognisable(self):
        rows, _ = self.table([
            cz_row(120, "Albrechtice nad Vltavou", "39816", 220, "Albrechtice nad Vltavou", "Písek"),
            cz_row(121, "Hladná", "39811", 220, "Albrechtice nad Vltavou", "Písek"),
        ])
        # The town's name gives way, not the part: no "(Hl.)".
        self.assertEqual(texts_of(rows, "39811"), ["Albrechtice nad V. (Hladná)", "Hladná"])

    def test_a_row_says_which_municipality_it_means(self):
        rows, _ = self.table([
            cz_row(130, "Košice", "39117", 230, "Košice", "Tábor"),
            cz_row(131, "Borek", "39201", 230, "Košice", "Tábor"),
            cz_row(132, "Košice", "50346", 231, "Košice", "Hradec Králové"),
            cz_row(133, "Mezholezy", "34506", 232, "Mezholezy", "Domažlice"),
            cz_row(134, "Kdyně", "34506", 233, "Kdyně", "Domažlice"),
            cz_row(135, "Mezholezy", "34601", 234, "Mezholezy", "Domažlice"),
            cz_row(136, "Horšovský Týn", "34601", 235, "Horšovský Týn", "Domažlice"),
        ])
        self.assertEqual(texts_of(rows, "39201"), ["Borek", "Košice (Borek, Tábor)"])
        # Two municipalities of one name in one district: each by its post
        # office, not as if it were a part of that town.
        self.assertEqual(codes_of(rows, "Mezholezy (pošta Kdyně)"), ["34506"])
        self.assertEqual(codes_of(rows, "Mezholezy (pošta Horš. Týn)"), ["34601"])

    def test_a_code_for_certain_houses_says_so(self):
        rows, _ = self.table([], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Beckov,Beckov,Nové Mesto nad Váhom,,,viď detail SČ,306,TC\n",
            SK_SEVERAL_CODES: SEVERAL_CODES_HEADER +
            "1,Beckov,Nové Mesto nad Váhom,306,TC,916 38,Beckov,,všetky ostatné okrem čísla 659\n"
            "2,Beckov,Nové Mesto nad Váhom,306,TC,913 07,Nové Mesto nad Váhom,,číslo 659\n",
        })
        self.assertEqual(codes_of(rows, "Beckov"), ["91638"])
        self.assertEqual(codes_of(rows, "Beckov (č. 659)"), ["91307"])

    def test_a_part_takes_its_code_from_the_strongest_source(self):
        rows, _ = self.table([], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Banská Bystrica,Banská Bystrica,Banská Bystrica,,,Pozri zoz.ulíc s PSČ,601,BC\n",
            SK_PARTS: SK_PARTS_HEADER +
            "BC,Banská Bystrica,Banská Bystrica,Radvaň,miestna časť\n",
            SK_STREETS: STREET_HEADER +
            street("Námestie SNP", "974 01", "Banská Bystrica 1", "Banská Bystrica") +
            street("Tajovského", "974 05", "Banská Bystrica 5", "Banská Bystrica") +
            # A street of the part's name whose code serves one building.
            street("Radvaň", "976 34", "Tajov", "Banská Bystrica", "súpisné číslo 14958"),
            GEONAMES_SK: geonames_sk("974 05", "Radvaň", "Okres Banská Bystrica"),
        })
        self.assertEqual(codes_of(rows, "Radvaň"), ["97405"])

class WhatAPersonMeets(OnTheBaseLists, unittest.TestCase):
    """Rows that would mislead a person, each rule on a small made-up list."""

    def test_house_codes_say_so_in_the_rows_language(self):
        rows, report = self.table([], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Geča,Geča,Košice - okolie,044 10,Geča,Geča,806,KI\n"
            "2,Geča č. 107-110,Geča č. 107-110,Košice - okolie,044 14,Čaňa,Čaňa,806,KI\n"
            "3,Brestovec,Brestovec,Myjava,,,viď detail SČ,303,TC\n",
            SK_SEVERAL_CODES: SEVERAL_CODES_HEADER +
            "1,Brestovec,Myjava,303,TC,906 06,Vrbovce,,\"531,540,552\"\n"
            "2,Brestovec,Myjava,303,TC,907 01,Myjava,,všetky ostatné\n",
        })
        # A house remark taken out of a name stays in the row.
        self.assertEqual(codes_of(rows, "Geča"), ["04410"])
        self.assertEqual(codes_of(rows, "Geča (č. 107-110)"), ["04414"])
        # Too many houses to show: in Slovak, as the row is Slovak.
        self.assertEqual(codes_of(rows, "Brestovec (niektoré č.)"), ["90606"])
        self.assertFalse([text for _, text in rows if "některá" in text or "někt." in text])

    def test_a_city_by_borough_keeps_its_main_code_alone(self):
        rows, report = self.table([], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Košice,Košice,Košice I,,,Pozri zoz.ulíc s PSČ,802,KI\n",
            SK_STREETS: STREET_HEADER +
            "".join(street("Ulica %d" % n, "040 01", "Košice 1", "Košice") for n in range(40)) +
            street("Džungľa", "040 01", "Košice 1", "Košice") +
            "".join(street("Cesta %d" % n, "040 12", "Košice 12", "Košice") for n in range(12)),
        })
        self.assertEqual(codes_of(rows, "Košice"), ["04001"])
        self.assertEqual(texts_of(rows, "04012"), ["Košice 12"])
        self.assertEqual(texts_of(rows, "04001"), ["Džungľa (Košice)", "Košice", "Košice 1"])
        self.assertIn("Košice 04012 (12 streets)", report)

    def test_no_row_reads_as_another_place(self):
        rows, _ = self.table([
            # The town Příbram with its part Jesenice, and two villages Jesenice.
            cz_row(300, "Příbram I", "26101", 400, "Příbram", "Příbram"),
            cz_row(301, "Jesenice", "26231", 400, "Příbram", "Příbram"),
            cz_row(302, "Jesenice", "26401", 401, "Jesenice", "Příbram"),
            cz_row(303, "Jesenice", "27033", 402, "Jesenice", "Rakovník"),
            # Chlum's part Maršovice, and the municipality Maršovice with a part.
            cz_row(310, "Chlum", "47101", 410, "Chlum", "Česká Lípa"),
            cz_row(311, "Maršovice", "47161", 410, "Chlum", "Česká Lípa"),
            cz_row(312, "Maršovice", "25755", 411, "Maršovice", "Benešov"),
            cz_row(313, "Dlouhá Lhota", "25756", 411, "Maršovice", "Benešov"),
        ])
        self.assertEqual(codes_of(rows, "Jesenice (město Příbram)"), ["26231"])
        self.assertEqual(codes_of(rows, "Jesenice (Příbram)"), ["26401"])
        self.assertEqual(texts_of(rows, "47161"), ["Chlum (část Maršovice)", "Maršovice (Chlum)"])

    def test_one_spelling_per_place(self):
        rows, report = self.table([], {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Nálepkovo,Nálepkovo,Gelnica,053 33,Nálepkovo,Nálepkovo,801,KI\n"
            "2,Čierna Hora,Čierna Hora,Gelnica,053 33,Nálepkovo,Nálepkovo,801,KI\n",
            SK_PARTS: SK_PARTS_HEADER +
            "KI,Gelnica,Nálepkovo,Čierná Hora,miestna časť\n",
            GEONAMES_SK: geonames_sk("053 33", "Čierna Hora", "Okres Gelnica"),
        })
        self.assertEqual(codes_of(rows, "Čierna Hora"), ["05333"])
        self.assertEqual(codes_of(rows, "Čierná Hora"), [])
        self.assertIn("\"Čierná Hora\" of the parts list goes", report)

    def test_a_part_that_fits_stands_before_a_cut_one(self):
        rows, _ = self.table([
            cz_row(330, "Benešov nad Černou", "38282", 430, "Benešov nad Černou", "Český Krumlov"),
            cz_row(331, "Černé Údolí", "38241", 430, "Benešov nad Černou", "Český Krumlov"),
            cz_row(332, "Klení", "38241", 430, "Benešov nad Černou", "Český Krumlov"),
        ])
        # Not "Benešov nad Černou (Černé)", the first word of Černé Údolí.
        self.assertIn("Benešov nad Černou (Klení)", texts_of(rows, "38241"))

    def test_a_town_districts_code_of_all_its_parts_stands_by_its_whole_name(self):
        rows, _ = self.table([
            cz_row(340, "Moravská Ostrava", "70200", 440, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
            cz_row(341, "Přívoz", "70200", 440, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
            cz_row(342, "Přívoz", "70300", 440, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
        ])
        # 70200 serves the whole district; 70300 Přívoz alone, which the list
        # tells apart, so it does not stand as a second row of the whole name.
        self.assertEqual(codes_of(rows, "Moravská Ostrava a Přívoz"), ["70200"])
        self.assertIn("Přívoz", texts_of(rows, "70300"))

    def test_a_town_districts_codes_of_one_part_each(self):
        rows, _ = self.table([
            cz_row(340, "Moravská Ostrava", "70200", 440, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
            cz_row(341, "Přívoz", "70300", 440, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
        ])
        # Found by its full name with one code; the other, which serves
        # another part, cannot stand under the same text, and no part fits
        # beside the name: it stands cut, and by the part's own rows.
        self.assertEqual(codes_of(rows, "Moravská Ostrava a Přívoz"), ["70200"])
        self.assertEqual(texts_of(rows, "70300"), [
            "Moravská Ostrava a P. (Př.)", "Ostrava (Přívoz)", "Ostrava-Přívoz", "Přívoz"])

    def test_a_code_of_some_parts_names_them_and_the_town_stays_by_its_name(self):
        rows, _ = self.table([
            cz_row(320, "Jablonec nad Nisou", "46601", 420, "Jablonec nad Nisou",
                   "Jablonec nad Nisou"),
            cz_row(321, "Vrkoslavice", "46606", 420, "Jablonec nad Nisou", "Jablonec nad Nisou"),
            cz_row(322, "Podhorní Újezd", "50754", 421, "Podhorní Újezd a Vojice", "Jičín"),
            cz_row(323, "Vojice", "50801", 421, "Podhorní Újezd a Vojice", "Jičín"),
        ])
        # Not a second bare "Jablonec nad Nisou" with Vrkoslavice's code.
        self.assertEqual(codes_of(rows, "Jablonec nad Nisou"), ["46601"])
        # The name a person types stays whole; the part gives way.
        self.assertEqual(texts_of(rows, "46606"), ["Jablonec nad Nisou (Vrk.)", "Vrkoslavice"])
        # A municipality with no part of its name is found by its full name,
        # with the code of the part whose name begins it.
        self.assertEqual(codes_of(rows, "Podhorní Újezd a Vojice"), ["50754"])

    def test_the_newer_street_list_outranks_an_older_lists_code(self):
        lists = {
            SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
            "1,Partizánske,Partizánske,Partizánske,,,Pozri zoz.ulíc s PSČ,305,TC\n"
            "2,Partizánske - Malé Bielice,Malé Bielice,Partizánske,958 04,Partizánske 1,"
            "Partizánske 1,305,TC\n",
            # The parts list, as old, names the part too: it gives it 95804.
            SK_PARTS: SK_PARTS_HEADER + "TC,Partizánske,Partizánske,Malé Bielice,miestna časť\n",
            SK_STREETS: STREET_HEADER +
            "".join(street("Ulica %d" % n, "958 01", "Partizánske 1", "Partizánske")
                    for n in range(12)) +
            street("Malé Bielice", "958 01", "Partizánske 1", "Partizánske") +
            "".join(street("Cesta %d" % n, "958 04", "Partizánske 1", "Partizánske")
                    for n in range(12)),
        }
        rows, report = self.table([], lists)
        self.assertEqual(codes_of(rows, "Malé Bielice"), ["95801"])
        self.assertIn("- Partizánske - Malé Bielice: sk-obce-casti, sk-post-obce: 95804; "
                      "sk-post-ulice: the street Malé Bielice, 95801; the street list's codes.",
                      report)
        # The same lists with the street list the older: the other lists' code holds.
        rows, report = self.table([], lists, entry_changes=STREETS_OLDEST)
        self.assertEqual(codes_of(rows, "Malé Bielice"), ["95804"])
        self.assertNotIn("- Partizánske - Malé Bielice:", report)


class TheOrderOfThePrinciples(OnTheBaseLists, unittest.TestCase):
    """Each principle on a small made-up list, winning where it and the one
    below cannot both hold: (principle, rows, code, the row it keeps, the
    row the lower principle would have made)."""

    CASES = [
        # 1 over 2: an outlying part's code stands with the part, though the
        # bare name alone would read apart from every other row.
        ("1 the code serves the place", [
            cz_row(600, "Albrechtice nad Vltavou", "39816", 601, "Albrechtice nad Vltavou", "Písek"),
            cz_row(602, "Hory", "37501", 601, "Albrechtice nad Vltavou", "Písek"),
        ], "37501", "Albrechtice nad Vlt. (Hory)", "Albrechtice nad Vltavou"),
        # 2 over 3: a municipality whose name another bears carries its
        # district, though the name and the district's form need 29 characters.
        ("2 no two rows alike", [
            cz_row(614, "Kamenný Újezd", "37381", 615, "Kamenný Újezd", "České Budějovice"),
            cz_row(616, "Kamenný Újezd", "33701", 617, "Kamenný Újezd", "Rokycany"),
        ], "37381", "Kamenný Új. (Č. Budějovice)", "Kamenný Újezd"),
        # The fixture before the district's natives' form: "Písková Lh. (Ml.
        # Boleslav)" gave way to 2; with "Boleslav" both 2 and 3 hold.
        ("2 no two rows alike", [
            cz_row(610, "Písková Lhota", "29431", 611, "Písková Lhota", "Mladá Boleslav"),
            cz_row(612, "Písková Lhota", "29001", 613, "Písková Lhota", "Nymburk"),
        ], "29431", "Písková Lhota (Boleslav)", "Písková Lhota"),
        # 3 over 6: a municipality with no part of its own name is found by its
        # full name, with the code of the part whose name begins it.
        ("3 found by the full name", [
            cz_row(620, "Podhorní Újezd", "50754", 621, "Podhorní Újezd a Vojice", "Jičín"),
            cz_row(622, "Vojice", "50801", 621, "Podhorní Újezd a Vojice", "Jičín"),
        ], "50754", "Podhorní Újezd a Vojice", "Podhorní Újezd a V. (Pod.)"),
        # 4 over 6: a part whose every readable cut reads as another town
        # ("Proseč") or begins another district's name ("Pros." of
        # Prostějov) stands in its initials.  (4 never trades with 5:
        # initials keep the typed name whole and read as no place.)
        ("4 nothing reads as another place", [
            cz_row(623, "Jablonec nad Nisou", "46601", 624, "Jablonec nad Nisou",
                   "Jablonec nad Nisou"),
            cz_row(625, "Proseč nad Nisou", "46804", 624, "Jablonec nad Nisou",
                   "Jablonec nad Nisou"),
            cz_row(626, "Prostějov", "79601", 627, "Prostějov", "Prostějov"),
            cz_row(628, "Proseč", "53944", 629, "Proseč", "Chrudim"),
        ], "46804", "Jablonec nad Nisou (Pr.)", "Jablonec nad Nisou (Pros.)"),
        # The fixture as it stood, turned round: its parts, named like
        # municipalities with parts elsewhere, said "část" and the typed name
        # gave way for it.  Names now read as written: "Mlad." reads as no
        # place, so the name stays whole.
        ("4 nothing reads as another place", [
            cz_row(630, "Ronov nad Doubravou", "53842", 631, "Ronov nad Doubravou", "Chrudim"),
            cz_row(632, "Mladotice", "53843", 631, "Ronov nad Doubravou", "Chrudim"),
            cz_row(633, "Moravany", "53843", 631, "Ronov nad Doubravou", "Chrudim"),
            cz_row(634, "Mladotice", "33141", 635, "Mladotice", "Plzeň-sever"),
            cz_row(636, "Strážiště", "33141", 635, "Mladotice", "Plzeň-sever"),
            cz_row(637, "Moravany", "53372", 638, "Moravany", "Pardubice"),
            cz_row(639, "Platěnice", "53372", 638, "Moravany", "Pardubice"),
        ], "53843", "Ronov nad Doubravou (Mlad.)", "Ronov n. D. (část Moravany)"),
        # 5 over 6: the name a person types stays whole; the part gives way,
        # even to initials.
        ("5 the typed name whole", [
            cz_row(640, "Rychnov nad Kněžnou", "51601", 641, "Rychnov nad Kněžnou",
                   "Rychnov nad Kněžnou"),
            cz_row(642, "Panská Habrová", "51603", 641, "Rychnov nad Kněžnou",
                   "Rychnov nad Kněžnou"),
        ], "51603", "Rychnov nad Kněžnou (P. H.)", "Rychnov nad Kn. (Panská)"),
        # 6 over 7: no stub ("V." for Vltavou); a part cut after its first
        # syllable instead.
        ("6 no riddle", [
            cz_row(650, "Albrechtice nad Vltavou", "39816", 651, "Albrechtice nad Vltavou", "Písek"),
            cz_row(652, "Údraž", "39701", 651, "Albrechtice nad Vltavou", "Písek"),
        ], "39701", "Albrechtice nad Vlt. (Údr.)", "Albrechtice nad V. (Údraž)"),
        # 7 over the tie-breaks: a municipality in parentheses in its one
        # short form, not a shorter cut that would keep more of the part.
        ("7 one form per word", [
            cz_row(660, "Bělá nad Radbuzou", "34526", 661, "Bělá nad Radbuzou", "Domažlice"),
            cz_row(662, "Bystřice", "34525", 661, "Bělá nad Radbuzou", "Domažlice"),
            cz_row(663, "Bystřice", "25751", 664, "Bystřice", "Benešov"),
        ], "34525", "Bystřice (Bělá n. Radb.)", "Bystřice (Bělá nad Radb.)"),
        # 7 over the tie-breaks, for a name: the rows of one place show its
        # name in one short form, though one of them could keep more of it
        # ("Strunkovice nad Bl. (Velký)").
        ("7 one form per word", [
            cz_row(665, "Strunkovice nad Blanicí", "38426", 666, "Strunkovice nad Blanicí",
                   "Prachatice"),
            cz_row(667, "Šipoun", "38301", 666, "Strunkovice nad Blanicí", "Prachatice"),
            cz_row(668, "Malý Bor", "38301", 666, "Strunkovice nad Blanicí", "Prachatice"),
            cz_row(669, "Velký Bor", "38411", 666, "Strunkovice nad Blanicí", "Prachatice"),
        ], "38411", "Strunkovice nad B. (Velký)", "Strunkovice nad Bl. (Velký)"),
        # 8: a town district's riddle row goes where the typed name already
        # brings up its code readably.
        ("8 fewest rows", [
            cz_row(670, "Moravská Ostrava", "70200", 671, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
            cz_row(672, "Moravská Ostrava", "70300", 671, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
            cz_row(673, "Přívoz", "70200", 671, "Ostrava", "Ostrava-město",
                   "Moravská Ostrava a Přívoz"),
        ], "70300", "Moravská Ostrava", "Moravská Ostrava a Př. (M.)"),
    ]

    def test_each_principle_wins_over_the_next_one_down(self):
        for principle, cz_rows, code, kept, given_way in self.CASES:
            with self.subTest(principle=principle):
                rows, _ = self.table(cz_rows)
                texts = texts_of(rows, code)
                self.assertIn(kept, texts, "%s: %s has %s" % (principle, code, texts))
                self.assertNotIn(given_way, texts, "%s: %s has %s" % (principle, code, texts))


if __name__ == "__main__":
    unittest.main()
