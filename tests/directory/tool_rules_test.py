"""The directory tool's pure rules, each on a table of cases run in-process,
so that a failure names the rule and the case; and how the tool's modules
import one another.

    PYTHONPATH=tools python3 tests/directory/tool_rules_test.py
"""

import ast
import os
import tempfile
import unittest

import directory
PACKAGE = os.path.dirname(os.path.abspath(directory.__file__))

from directory.names import (cz_district, five_digits, fold_name, normal_name,
                   numbered_office, sk_district)
from directory.order import collation_key
from directory.model import Kind, Place, by_district, by_municipality
from directory.readers import (CZ_COLUMNS, ListError, Referral, houses_only, read_czech_list,
                               read_geonames, read_sk_municipalities, read_sk_streets)
from directory.record import place_faults
from directory.settle import centre_codes
from directory.principles import choose, context_of
from directory.shortening import (district_form, first_syllable, initial, name_short_form,
                                  onset, own_cut, qualifier_forms, typed_prefix)
from directory.spellings import without_accents
from directory.slovak_names import certain_houses


class Rules(unittest.TestCase):
    def check(self, rule, cases):
        """Each case is (arguments, expected result)."""
        for args, expected in cases:
            with self.subTest(rule=rule.__name__, args=args):
                self.assertEqual(rule(*args), expected)

    def test_first_syllable_cuts_before_the_second_vowel_group(self):
        self.check(first_syllable, [
            (("Hradiště",), "Hrad."),
            (("Mělkovice",), "Mělk."),
            (("Lhota",), None),             # nothing left after the cut
            (("Bory",), None),              # too short to cut
            (("Buděj.",), None),            # already short
            (("Chlumec", 6), None),         # fewer letters than asked for
        ])

    def test_onset_and_initial_are_the_last_resorts(self):
        # A stub ends on a consonant: "Podhorní" has no onset of two letters.
        self.check(onset, [(("Chřešťovice",), "Chř."), (("Ves",), None), (("N.",), None),
                           (("Podhorní",), None), (("Strakonice",), "Str.")])
        self.check(initial, [(("Lhota",), "L."), (("N.",), None), (("Aš",), None)])

    def test_spellings_that_differ_only_by_accents_fold_alike(self):
        self.check(without_accents, [(("Čierná Hora",), "Cierna Hora"),
                                     (("Vŕbovec",), "Vrbovec"),
                                     (("Zemianska Dedina",), "Zemianska Dedina")])

    def test_typed_prefix_is_whole_words_within_16_characters(self):
        self.check(typed_prefix, [
            (("Aš",), "Aš"),
            (("Blatnice pod Svatým Antonínkem",), "Blatnice pod"),
            (("Nová Ves u Nového Města na Moravě",), "Nová Ves u"),
            (("Nejdelšíjménovesnicevůbec",), "Nejdelšíjménoves"),
        ])

    def test_the_chooser_keeps_the_least_defect_in_the_order_of_the_principles(self):
        def chosen(name, qualifier, parts=()):
            """The text chosen for a municipality's bare row, or for its code
            "11111" serving `parts` (the other parts' own code is 22222)."""
            place = Place(("CZ", name), name, "CZ", Kind.MUNICIPALITY,
                          qualifier.district if qualifier else "Písek", name)
            place.codes = {"11111": set(), "22222": set()}
            place.parts = {part: {"11111"} for part in parts}
            place.own = frozenset(["22222"])
            served = tuple(parts) or None
            return choose(place, "11111", served, {place.key: (name, qualifier)}, set(),
                          context_of([place]), False).row.text
        cases = [
            (("Aš", None), "Aš"),
            (("Blatnice pod Svatým Antonínkem", None), "Blatnice pod Svatým Ant."),
            # A district in full where it fits, else in its one short form.
            (("Lhota", by_district("Rychnov nad Kněžnou")), "Lhota (Rychnov nad Kněžnou)"),
            (("Králova Lhota", by_district("Rychnov nad Kněžnou")), "Králova Lhota (Rychnov)"),
            # The town's name gives way beyond the typed name, before the part.
            (("Albrechtice nad Vltavou", None, ("Hladná",)), "Albrechtice nad V. (Hladná)"),
            # No stub where a part cut after its first syllable fits.
            (("Albrechtice nad Vltavou", None, ("Údraž",)), "Albrechtice nad Vlt. (Údr.)"),
            # A part that does not fit beside another is left out.
            (("Albrechtice nad Vltavou", None, ("Chlumec", "Jehnědno")),
             "Albrechtice nad V. (Chlum.)"),
            # A riddle only where nothing else keeps the typed name whole.
            (("Rychnov nad Kněžnou", None, ("Panská Habrová",)), "Rychnov nad Kněžnou (P. H.)"),
            # The district beside the part, where both fit.
            (("Košice", by_district("Tábor"), ("Borek",)), "Košice (Borek, Tábor)"),
            # A part in its customary short form rather than cut to its first word.
            (("Vysoké Tatry", None, ("Štrbské Pleso",)), "Vysoké Tatry (Štrb. Pleso)"),
            (("Svojanov", None, ("Dolní Lhota", "Hutě")), "Svojanov (Dolní Lhota,Hutě)"),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(chosen(*args), expected)

    def test_a_word_has_one_short_form(self):
        # A word of the reviewed table is cut only to its form there.
        self.check(own_cut, [(("Vltavou",), None), (("Lhota",), None), (("Hradiště",), "Hrad."),
                             (("Hradiště", 5), None)])

    def test_a_municipality_in_parentheses_has_one_short_form(self):
        self.check(name_short_form, [
            (("Aš",), "Aš"),
            (("Rychnov nad Kněžnou",), "Rychnov"),              # the reviewed form
            (("Bělá nad Radbuzou",), "Bělá n. Radb."),           # every word's customary form
            (("Krásná Hora nad Vltavou",), "Krásná Hora n. Vlt."),  # no word left to cut
            (("Frýdlant nad Ostravicí",), "Frýdl. n. Ostr."),    # then cut after a syllable
        ])
        # In full, in that form, else the district where it alone tells the part apart.
        self.assertEqual(list(qualifier_forms(by_municipality("Krásná Hora nad Vltavou",
                                                              alone="Příbram"),
                                              recognisable=True)),
                         ["Krásná Hora nad Vltavou", "Krásná Hora n. Vlt.", "Příbram", "Příbram"])

    def test_district_form_is_in_full_or_its_one_short_form(self):
        self.check(district_form, [
            (("Rychnov nad Kněžnou", False), "Rychnov nad Kněžnou"),
            (("Rychnov nad Kněžnou", True), "Rychnov"),
            (("Kolín", True), "Kolín"),
        ])

    def test_certain_houses_names_the_houses_a_code_serves(self):
        # The reader: which cells give a code to certain houses alone.
        self.check(houses_only, [
            (("číslo 659",), "659"),
            (("č. 107 - 110",), "107 - 110"),
            (("všetky ostatné okrem čísla 659",), None),
            (("",), None),
            (("241,248,249",), "241,248,249"),
            (("časť Kráľová",), None),                  # no house numbers at all
        ])
        # The row's words for them.
        self.check(certain_houses, [
            (("Beckov", "659"), "č. 659"),
            (("Geča", "107 - 110"), "č. 107-110"),
            (("Beckov", None), None),
            (("Bánovce nad Ondavou", "241,248,249"), "niektoré č."),   # the list is Slovak
        ])

    def test_names_codes_and_districts_in_the_tables_form(self):
        self.check(five_digits, [(("985 13",), "98513"), (("01004",), "01004"),
                                 (("9851",), None), (("985 1 3",), None)])
        self.check(normal_name, [(("Brusné 1.díl",), "Brusné 1. díl"),
                                 (("Dvorníky - Včeláre",), "Dvorníky-Včeláre"),
                                 (("  Nová   Ves ",), "Nová Ves")])
        self.check(sk_district, [(("Bratislava IV",), "Bratislava"), (("Košice II",), "Košice"),
                                 (("Nové Mesto n.Váhom",), "Nové Mesto nad Váhom")])
        self.check(cz_district, [(("Hlavní město Praha", "Praha"), "Praha"),
                                 (("Brno-město", "Brno"), "Brno"),
                                 (("Brno-venkov", "Ivančice"), "Brno-venkov")])
        self.check(numbered_office, [(("Zvolen 1",), "Zvolen 1"),
                                     (("Bratislava - Petržalka 5",), "Bratislava-Petržalka 5"),
                                     (("Zvolen",), None)])
        self.assertEqual(fold_name("Dvorníky-Včeláre"), fold_name("dvorníky  včeláre"))

    def test_collation_key_orders_as_the_table_does(self):
        earlier_later = [
            ("Babindol", "Babín (Dolný Kubín)"),        # "í" after every "i"
            ("Bacúrov", "Bačetín"),                     # "č" after "c"
            ("Dolní Hořice", "Dolní Chabry-Praha"),     # "ch" after "h"
            ("Dzbel", "Ďapalovce"),                     # "Ď" after every "D"
            ("Velké Žernoseky", "Velké kunětice"),      # capitals before small letters
            ("Hodonín (Chrudim)", "Hodonín 1"),         # "(" before the digits
            ("Banská Štiavnica 3", "Banská Štiavnica-mesto"),  # blank before "-"
            ("Štós", "Štós-kúpele"),                    # a beginning first
            ("Štós-kúpele", "Štôla"),                   # "ó" before "ô"
        ]
        for earlier, later in earlier_later:
            with self.subTest(earlier=earlier, later=later):
                self.assertLess(collation_key(earlier), collation_key(later))
        with self.assertRaises(ValueError):
            collation_key("Łódka")

    def test_record_rules_name_each_fault(self):
        self.check(place_faults, [
            (("Aš",), []),
            (("Albrechtice (Karviná) ",), []),
            (("Albrechtice (Karviná)",), ["trailing blank wrong"]),
            (("A",), ["length 1 outside 2..27"]),
            (("aš",), ["does not begin with a capital"]),
            (("Lhota u O'Brien",), ["characters not allowed: \"'\""]),
            (("Nová  Ves",), ["blanks not single"]),
            (("Nová Ves (Kolín",), ["parentheses unbalanced or nested"]),
        ])


def town(name, parts, own=()):
    """A town as settling meets it: its own codes set from its own part."""
    return Place(("CZ", name), name, "CZ", Kind.MUNICIPALITY, name, name,
                 parts={part: set(codes) for part, codes in parts.items()}, own=set(own))


class CentreCodes(unittest.TestCase):
    """A Czech town's bare row carries its centre's codes."""

    def test_the_centre_is_found_by_its_name(self):
        cases = [
            # (town, parts, own codes) -> (centre, own codes after)
            (("Pardubice", {"Pardubice-Staré Město": ["53002"], "Svítkov": ["53006"]}, ()),
             ("Pardubice-Staré Město", {"53002"})),
            (("Liberec", {"Liberec I-Staré Město": ["46001"], "Liberec VI-Rochlice": ["46006"]}, ()),
             ("Liberec I-Staré Město", {"46001"})),
            # A centre that none of the forms names: the reviewed table.
            (("Ostrava", {"Moravská Ostrava": ["70200"], "Poruba": ["70800"]}, ()),
             ("Moravská Ostrava", {"70200"})),
            # A part of the town's own name already stands on the bare row.
            (("Kolín", {"Kolín-Staré Město": ["28002"]}, ["28001"]), (None, {"28001"})),
            (("Aš", {"Doubrava": ["35201"]}, ()), (None, set())),
            # No part of the town's name: the part named by it without its
            # first word, but never the second name of a joined one.
            (("Velké Petrovice", {"Petrovice": ["54954"], "Maršov nad Metují": ["54931"]}, ()),
             ("Petrovice", {"54954"})),
            (("Podhorní Újezd a Vojice", {"Vojice": ["50801"]}, ()), (None, set())),
        ]
        for (name, parts, own), (centre, codes) in cases:
            with self.subTest(town=name):
                place = town(name, parts, own)
                centre_codes(place)
                self.assertEqual((place.centre, place.own), (centre, codes))


class Readers(unittest.TestCase):
    def write(self, name, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, name)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
        return path

    def test_a_reader_gives_records_in_the_tools_own_words(self):
        path = self.write("streets.csv", "DULICA,ULICA,PSC,DPOSTA,POSTA,POZNAMKA,OBCE\n"
                                         "Hlinkova,Hlinkova,010 01,Žilina 1,Žilina 1,,Žilina\n")
        street, = read_sk_streets(path)
        self.assertEqual((street.line, street.street, street.code, street.town),
                         (2, "Hlinkova", "010 01", "Žilina"))
        path = self.write("geonames.txt",
                          "SK\t905 01\tSenica\tTrnavský\tTA\tOkres Senica\t205\t\t\t48.6\t17.3\t4\n"
                          "SK\tbroken line\n")
        self.assertEqual([tuple(r) for r in read_geonames(path)], [(1, "905 01", "Senica", "Senica")])

    def test_the_operators_markers_become_typed_fields_and_an_unknown_one_stops(self):
        header = "Dlhy_Nazov_Obec,Obec,Okres,PSC,Posta\n"
        path = self.write("obce.csv", header + "Bratislava,Bratislava,Bratislava I,,Pozri zoz.ulíc s PSČ\n"
                          "Beckov,Beckov,Nové Mesto n.Váhom,,viď detail SČ\n"
                          "\"Riečka, ulica Nevoľné\",Riečka,Banská Bystrica,976 55,Riečka\n")
        self.assertEqual([(r.refers, r.office, r.street) for r in read_sk_municipalities(path)],
                         [(Referral.STREET_LIST, "", ""), (Referral.SEVERAL_CODES_LIST, "", ""),
                          (None, "Riečka", "Nevoľné")])
        path = self.write("obce.csv", header + "Beckov,Beckov,Nové Mesto n.Váhom,,pozri inde\n")
        with self.assertRaises(ListError) as raised:
            read_sk_municipalities(path)
        self.assertEqual(str(raised.exception), 'obce.csv: line 2: no code, and the post office '
                         'column "pozri inde" is no marker the tool knows')

    def test_a_czech_part_with_its_other_name_keeps_its_first(self):
        header = ";".join(CZ_COLUMNS.values()) + "\n"
        path = self.write("obce.csv", header + "139408;Dolní Ples t. Vodní Ples;55101;574376;"
                          "Rasošky;Náchod;;\n" + "100;Rasošky;55102;574376;Rasošky;Náchod;;\n")
        self.assertEqual([(r.part, r.also_called) for r in read_czech_list(path)],
                         [("Dolní Ples", "Vodní Ples"), ("Rasošky", "")])

    def test_a_renamed_column_names_the_file_the_column_and_what_it_found(self):
        path = self.write("streets.csv", "ULICA;PSČ;POSTA\nHlinkova;010 01;Žilina 1\n")
        with self.assertRaises(ListError) as raised:
            read_sk_streets(path)
        self.assertEqual(str(raised.exception),
                         'streets.csv: no column "PSC"; its columns are "ULICA", "PSČ", "POSTA"')


def imported_modules(node, package):
    """The names of the modules of `package` that an import statement
    imports: relative ("from .names import x", "from . import checks") or
    by the package's name ("from directory import checks",
    "from directory.names import x", "import directory.names")."""
    if isinstance(node, ast.Import):
        return {alias.name.split(".")[1] for alias in node.names
                if alias.name.startswith(package + ".")}
    if node.level == 1:
        within = node.module
    elif node.level == 0 and node.module and (node.module + ".").startswith(package + "."):
        within = node.module[len(package) + 1:]
    else:
        return set()
    return {within.split(".")[0]} if within else {alias.name for alias in node.names}


def imports_of(folder):
    """{module: the package's modules it imports} of the package in `folder`,
    and where a module imports other than at its top."""
    package = os.path.basename(folder)
    modules = {name[:-3] for name in os.listdir(folder) if name.endswith(".py")}
    graph, late = {}, []
    for module in sorted(modules):
        with open(os.path.join(folder, module + ".py"), encoding="utf-8") as handle:
            tree = ast.parse(handle.read())
        top = {id(node) for node in tree.body}
        graph[module] = set()
        for node in ast.walk(tree):
            if not isinstance(node, (ast.Import, ast.ImportFrom)):
                continue
            if id(node) not in top:
                late.append("%s:%d" % (module, node.lineno))
            graph[module] |= imported_modules(node, package) & modules
    return graph, late


def circles(graph):
    """Every circle of imports, as "a -> b -> a", from each module on it."""
    found = []

    def visit(module, path):
        for imported in sorted(graph[module]):
            if imported in path:
                found.append(" -> ".join(path[path.index(imported):] + [imported]))
            else:
                visit(imported, path + [imported])

    for module in sorted(graph):
        visit(module, [module])
    return found


class Layout(unittest.TestCase):
    """Every module of the tool imports at its top, and no module imports
    another that imports it back."""

    def test_no_file_of_the_tool_edits_the_import_path(self):
        tools = os.path.dirname(PACKAGE)
        edits = []
        for folder, _, files in os.walk(tools):
            for name in sorted(files):
                if name.endswith(".py"):
                    with open(os.path.join(folder, name), encoding="utf-8") as handle:
                        if "sys.path" in handle.read():
                            edits.append(os.path.relpath(os.path.join(folder, name), tools))
        self.assertEqual(edits, [])

    def test_no_import_inside_a_function(self):
        self.assertEqual(imports_of(PACKAGE)[1], [])

    def test_no_circle_of_imports(self):
        self.assertEqual(circles(imports_of(PACKAGE)[0]), [])

    def test_the_circle_check_reads_every_form_of_import(self):
        # A made-up package of the tool's name: "a" imports "b" as each case
        # says, and "b" imports "a" back by the package's name.
        cases = [
            ("from .b import x", True),
            ("from . import b", True),
            ("from directory import b", True),
            ("from directory.b import x", True),
            ("import directory.b", True),
            ("import directory.b as b_", True),
            ("import os, directory.b", True),
            ("from os import path", False),
            ("import b", False),                        # another package's b
            ("from directory_old import b", False),     # a package of a longer name
        ]
        for line, imports_b in cases:
            with self.subTest(line), tempfile.TemporaryDirectory() as root:
                folder = os.path.join(root, "directory")
                os.mkdir(folder)
                for name, text in (("__init__", ""), ("a", line), ("b", "from directory import a")):
                    with open(os.path.join(folder, name + ".py"), "w", encoding="utf-8") as handle:
                        handle.write(text + "\n")
                graph, _ = imports_of(folder)
                self.assertEqual(graph["a"], {"b"} if imports_b else set())
                self.assertEqual(circles(graph), ["a -> b -> a", "b -> a -> b"] if imports_b else [])


if __name__ == "__main__":
    unittest.main()
