"""Made-up lists and catalogues for the tests of the directory tool, written
as the tool reads them: each list under the file name that its catalogue
entry gives, with headers built from the readers' column constants, and
beside them a made-up catalogue that pins each file's SHA-256.

Every entry of a made-up catalogue is made up, its state too: the states
count from a first year of their own (YEAR), so no test stands on the real
lists' states or on today's date.  MADE_UP_YEARS_ON moves every state that
many years on; the tests that rank lists by their states pass either way:

    MADE_UP_YEARS_ON=1 PYTHONPATH=tools python3 tests/directory/refresh_test.py
"""

import hashlib
import json
import os
import subprocess
import sys

import directory
from directory.catalogue import (FIELDS, GEONAMES_CZ, GEONAMES_SK, GEONAMES_SK_EARLIER, ROLES,
                                 CZ_LIST, SK_MUNICIPALITIES, SK_PARTS, SK_SEVERAL_CODES,
                                 SK_STREETS, Catalogue, SourceList)
from directory.readers import (CZ_COLUMNS, SEVERAL_CODES_COLUMNS, SK_MUNICIPALITY_COLUMNS,
                               SK_PARTS_COLUMNS, STREET_COLUMNS)

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(directory.__file__)))
TOOL = os.path.join(TOOLS, "make_directory.py")
README_TOOL = os.path.join(TOOLS, "make_readme.py")

# The first year of the made-up states, moved on as MADE_UP_YEARS_ON says.
YEAR = 2040 + int(os.environ.get("MADE_UP_YEARS_ON", "0"))


def state(years_after, month=None):
    """A made-up state `years_after` the first year: "YYYY-MM", or "YYYY"
    without a month."""
    year = YEAR + years_after
    return "%04d" % year if month is None else "%04d-%02d" % (year, month)


# Each list's made-up state, ranked as the rules expect the lists: the
# Slovak lists and GeoNames' earlier dump of the first year, the street list
# two years on, GeoNames' dumps a month after it, the Czech list the newest.
STATES = {
    CZ_LIST: state(3, 10),
    SK_MUNICIPALITIES: state(0),
    SK_SEVERAL_CODES: state(0),
    SK_PARTS: state(0),
    SK_STREETS: state(2, 5),
    GEONAMES_CZ: state(2, 6),
    GEONAMES_SK: state(2, 6),
    GEONAMES_SK_EARLIER: state(0),
}
FILE_OF = {role: role + (".txt" if role.startswith("geonames") else ".csv") for role in ROLES}
PREVIOUS_COMMIT = "0" * 40      # never read: every run is given its previous table


def entry(role, **changes):
    """The made-up catalogue entry of a list, with the fields `changes` gives."""
    number = ROLES.index(role) + 1      # the read-me wraps its lines at hyphens too
    made = SourceList(role=role, file=FILE_OF[role], what="the made-up list %s" % role,
                      what_cs="smyšlený seznam číslo %d" % number,
                      operator="Vydavatel číslo %d" % number, origin="made up for the tests",
                      state=STATES[role], sha256="0" * 64)
    return made._replace(**changes)


def catalogue(entry_changes=None, path=""):
    """A made-up catalogue: every list's entry, changed where `entry_changes`
    (role -> {field: value}) says."""
    entry_changes = entry_changes or {}
    return Catalogue(path, [entry(role, **entry_changes.get(role, {})) for role in ROLES],
                     PREVIOUS_COMMIT, "PostalEntries.inc")


def header(columns, layout, separator=","):
    """A header line in the operator's column order: an item of `layout`
    that is a field of the reader's `columns` takes the reader's column name;
    any other item is a column the reader does not read, written as is."""
    typed = [item for item in layout if item not in columns and item in columns.values()]
    if typed:
        raise ValueError("the reader's columns %s are typed; name their fields" % typed)
    return separator.join(columns.get(item, item) for item in layout) + "\n"


CZ_LAYOUT = ("part_id", "part", "code", "municipality_id", "municipality", "kodokresu", "district",
             "kodkraj", "nazevkraj", "kodmomc", "town_district", "kodpobvod", "praha_district")
SK_MUNICIPALITY_LAYOUT = ("N", "long_name", "name", "district", "code", "office_long", "office",
                          "ID_Okres", "ID_Kraj")
SEVERAL_CODES_LAYOUT = ("N", "municipality", "district", "ID_Kraj", "Kraj", "code", "office",
                        "local_names", "house_numbers")
SK_PARTS_LAYOUT = ("kraj", "district", "municipality", "part", "Typ")
STREET_LAYOUT = ("DULICA", "street", "code", "office_long", "office", "remark", "town")

CZ_HEADER = header(CZ_COLUMNS, CZ_LAYOUT, ";")
SK_MUNICIPALITY_HEADER = header(SK_MUNICIPALITY_COLUMNS, SK_MUNICIPALITY_LAYOUT)
SEVERAL_CODES_HEADER = header(SEVERAL_CODES_COLUMNS, SEVERAL_CODES_LAYOUT)
# The parts list has a title line before its header.
SK_PARTS_HEADER = ("Obce s oficiálnymi miestnymi časťami\n"
                   + header(SK_PARTS_COLUMNS, SK_PARTS_LAYOUT))
STREET_HEADER = header(STREET_COLUMNS, STREET_LAYOUT)


def cz_row(part_id, part, code, municipality_id, municipality, district, town_district=""):
    return "%s;%s;%s;%s;%s;1;%s;1;K;%s;%s;;\n" % (part_id, part, code, municipality_id, municipality,
                                                district, "1" if town_district else "", town_district)


def street(name, code, office, town, remark=""):
    return "%s,%s,%s,%s,%s,%s,%s\n" % (name, name, code, office, office, remark, town)


def geonames_sk(code, place, district):
    return "SK\t%s\t%s\tKraj\tXX\t%s\t1\t\t\t48.1\t17.1\t4\n" % (code, place, district)


# The lists besides the Czech one that a run takes unless it gives its own.
SK_LISTS = {
    SK_MUNICIPALITIES: SK_MUNICIPALITY_HEADER +
    "1,Abovce,Abovce,Rimavská Sobota,980 44,Lenartovce,Lenartovce,609,BC\n"
    "2,Žilina,Žilina,Žilina,,,Pozri zoz.ulíc s PSČ,511,ZI\n",
    SK_SEVERAL_CODES: SEVERAL_CODES_HEADER,
    SK_PARTS: SK_PARTS_HEADER +
    "BC,Rimavská Sobota,Abovce,Abovce,obec s miestnymi časťami\n"
    "BC,Rimavská Sobota,Abovce,#REF!,miestna časť\n",
    SK_STREETS: STREET_HEADER + street("Hlinkova", "010 01", "Žilina 1", "Žilina"),
    GEONAMES_CZ: "CZ\t352 01\tAš\tKarlovarský kraj\t41\tOkres Cheb\t4101\t\t\t50.2\t12.2\t4\n",
    GEONAMES_SK: "",
    GEONAMES_SK_EARLIER: "",
}

# The Czech rows that most runs start from.
BASE_CZ = [
    cz_row(1, "Albrechtice", "73543", 10, "Albrechtice", "Karviná"),
    cz_row(2, "Albrechtice", "51722", 11, "Albrechtice", "Rychnov nad Kněžnou"),
    cz_row(3, "Aš", "35201", 12, "Aš", "Cheb"),
    cz_row(4, "Doubrava", "35201", 12, "Aš", "Cheb"),
    cz_row(5, "Kunratice u Cvikova", "47155", 13, "Kunratice u Cvikova", "Česká Lípa"),
]
# A street of Žilina with a code that the base street list does not give.
NEW_STREET = street("Kvetná", "010 03", "Žilina 3", "Žilina")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def toml_text(made):
    """The text of the catalogue file of `made`, a Catalogue."""
    def value(text):
        return json.dumps(text, ensure_ascii=False)     # a JSON string is a TOML basic string
    lines = ["[previous_table]", "commit = %s" % value(made.previous_commit),
             "path = %s" % value(made.previous_path)]
    for source in made.lists:
        lines += ["", "[[list]]"] + ["%s = %s" % (field, value(getattr(source, field)))
                                     for field in FIELDS]
    return "\n".join(lines) + "\n"


def write_lists(folder, lists, entry_changes=None, leave_out=(), encodings=None):
    """Writes the lists (role -> text) into `folder`/sources, under their
    made-up file names, in UTF-8 unless `encodings` (role -> codec) says
    otherwise; the lists in `leave_out` are not written.  Then writes
    `folder`/catalogue.toml: the made-up catalogue, each entry with the sum of
    its file and with the fields that `entry_changes` (role -> {field: value})
    gives, such as a new file name, a state or another sum.
    Returns the sources folder and the catalogue's path."""
    sources = os.path.join(folder, "sources")
    os.makedirs(sources)
    entry_changes, encodings = entry_changes or {}, encodings or {}
    made = catalogue(entry_changes)
    pinned = []
    for source in made.lists:
        if source.role in lists:
            data = lists[source.role].encode(encodings.get(source.role, "utf-8"))
            if source.role not in leave_out:
                with open(os.path.join(sources, source.file), "wb") as handle:
                    handle.write(data)
            given = entry_changes.get(source.role, {})
            source = source._replace(sha256=given.get("sha256", sha256(data)))
        pinned.append(source)
    path = os.path.join(folder, "catalogue.toml")
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(toml_text(made._replace(lists=pinned)))
    return sources, path


def lists_of(cz_rows, sk_files=None):
    """Every list of a run: the Czech list of `cz_rows`, the lists that
    `sk_files` (role -> text) gives, the base lists for the rest."""
    lists = dict(SK_LISTS, **(sk_files or {}))
    lists[CZ_LIST] = CZ_HEADER + "".join(cz_rows)
    return lists


def run_on_lists(folder, lists, previous=None, **written):
    """Writes the lists (role -> text) and their made-up catalogue into
    `folder` (`written` as write_lists takes it) and runs the tool on them
    into `folder`/out, against the previous table at the path `previous`
    (None: an empty one).  Returns the catalogue's path and what run_tool
    returns."""
    sources, catalogue_path = write_lists(folder, lists, **written)
    if previous is None:
        previous = os.path.join(folder, "previous.inc")
        open(previous, "w").close()
    return (catalogue_path,) + run_tool(sources, catalogue_path, os.path.join(folder, "out"),
                                        previous)


def run_tool(sources, catalogue_path, out, previous):
    """Runs the tool; returns its result and, where it wrote them, the
    table's lines and the report's text."""
    command = [sys.executable, TOOL, "--sources", sources, "--catalogue", catalogue_path,
               "--out", out, "--previous", previous]
    result = subprocess.run(command, capture_output=True, text=True)
    table = report = None
    if result.returncode == 0:
        with open(os.path.join(out, "PostalEntries.inc"), encoding="utf-8") as handle:
            table = handle.read().splitlines()
        with open(os.path.join(out, "REPORT.md"), encoding="utf-8") as handle:
            report = handle.read()
    return result, table, report


def entries(table):
    """(code, place text without its trailing blank) of every row."""
    rows = []
    for line in table:
        code, place = line[len('POSTAL_ENTRY("'):-2].split('", "')
        rows.append((code, place.rstrip(" ")))
    return rows


def texts_of(rows, code):
    return sorted(text for c, text in rows if c == code)


def codes_of(rows, text):
    return sorted(c for c, t in rows if t == text)


def by_list(lines):
    """{role: line} of lines that stand one line a list, in the catalogue's order."""
    if len(lines) != len(ROLES):
        raise AssertionError("%d lines for %d lists: %s" % (len(lines), len(ROLES), lines))
    return dict(zip(ROLES, lines))


def report_lists(report):
    """{role: its whole row} of the report's table of the lists."""
    section = report.split("\n## The lists\n", 1)[1].split("\n## ", 1)[0]
    return by_list([line for line in section.splitlines() if line.startswith("| ")][1:])


def readme_sources(text):
    """{role: its whole item} of the read-me's list of sources, each item
    joined from the lines it wraps onto."""
    section = text.split("Zdroje dat\r\n----------\r\n", 1)[1].split("\r\n\r\n", 1)[0]
    items = []
    for line in section.split("\r\n"):
        if line.startswith("- ") or not items:
            items.append(line)
        else:
            items[-1] += " " + line.strip()
    return by_list(items)
