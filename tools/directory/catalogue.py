"""The catalogue of lists (catalogue.toml): which file plays which role,
what it is, where it comes from, its state and its SHA-256, and the table
that this one replaces.

The rules name a list by its role, one of the constants below; the
catalogue must name a file for each role and for no other.  How old a list
is, and so which list holds where two disagree, comes from the catalogue's
states alone.
"""

import hashlib
import os
import re
import textwrap
import tomllib
from collections import namedtuple

CZ_LIST = "cz-post-obce-psc"
SK_MUNICIPALITIES = "sk-post-obce"
SK_SEVERAL_CODES = "sk-post-obce-viac-psc"
SK_PARTS = "sk-obce-casti"
SK_STREETS = "sk-post-ulice"
GEONAMES_CZ = "geonames-CZ"
GEONAMES_SK = "geonames-SK"
GEONAMES_SK_EARLIER = "geonames-SK-earlier"
ROLES = (CZ_LIST, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, SK_STREETS, GEONAMES_CZ,
         GEONAMES_SK, GEONAMES_SK_EARLIER)

# The postal operators' own lists.
OFFICIAL_LISTS = [CZ_LIST, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, SK_STREETS]
# A reviewed table of the tool that gives codes, counted in the report like a list.
QUARTER_TABLE = "quarter table (reviewed, in the tool)"
# Every source that gives a code, in the report's order: the lists that give
# codes as the catalogue orders them, the tool's quarter table before the
# earlier GeoNames dump, which ranks below everything.
CODE_SOURCES = OFFICIAL_LISTS + [GEONAMES_SK, QUARTER_TABLE, GEONAMES_SK_EARLIER]

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.toml")

FIELDS = ("role", "file", "what", "what_cs", "operator", "origin", "state", "sha256")
SourceList = namedtuple("SourceList", FIELDS)
Catalogue = namedtuple("Catalogue", "path lists previous_commit previous_path")

STATE = re.compile(r"([0-9]{4})(?:-(0[1-9]|1[0-2]))?")
MONTHS_EN = ("January February March April May June July August September October "
             "November December").split()
# The month of a state as the read-me says it: "stav září 2025".
MONTHS_CS = "leden únor březen duben květen červen červenec srpen září říjen listopad prosinec".split()


class CatalogueError(Exception):
    pass


def read_catalogue(path=CATALOGUE):
    """The lists in the catalogue's order, and the previous table."""
    with open(path, "rb") as handle:
        data = tomllib.load(handle)
    try:
        lists = [SourceList(*(str(item[name]) for name in FIELDS)) for item in data["list"]]
        previous = data["previous_table"]
        result = Catalogue(path, lists, previous["commit"], previous["path"])
    except KeyError as error:
        raise CatalogueError("%s: no %s" % (path, error))
    named = [source.role for source in lists]
    unknown = sorted(set(named) - set(ROLES))
    missing = [role for role in ROLES if role not in named]
    if unknown or missing or len(named) != len(set(named)):
        raise CatalogueError("%s must name each list once: unknown %s, missing %s" % (
            path, ", ".join(unknown) or "none", ", ".join(missing) or "none"))
    for source in lists:
        if not STATE.fullmatch(source.state):
            raise CatalogueError("%s: the state of %s is \"%s\", not YYYY-MM or YYYY" % (
                path, source.role, source.state))
        if not re.fullmatch(r"[0-9a-f]{64}", source.sha256):
            raise CatalogueError("%s: the sha256 of %s is no SHA-256" % (path, source.role))
    return result


def by_role(catalogue, role):
    return next(source for source in catalogue.lists if source.role == role)


def state_key(state):
    """A state to compare: a year alone counts as that year's start."""
    year, month = STATE.fullmatch(state).groups()
    return int(year), int(month or 0)


def older_than(catalogue, role):
    """The roles of the lists whose state is before the given list's."""
    limit = state_key(by_role(catalogue, role).state)
    return tuple(source.role for source in catalogue.lists if state_key(source.state) < limit)


def state_in_english(state):
    """"2025-09" as "September 2025", "2021" as "2021"."""
    year, month = STATE.fullmatch(state).groups()
    return year if month is None else "%s %s" % (MONTHS_EN[int(month) - 1], year)


def state_in_czech(state):
    """"2025-09" as "září 2025", "2021" as "roku 2021" (as in "stav roku 2021")."""
    year, month = STATE.fullmatch(state).groups()
    return "roku %s" % year if month is None else "%s %s" % (MONTHS_CS[int(month) - 1], year)


def check_sums(catalogue, folder):
    """Stops where a list in `folder` is not the file the catalogue pins:
    names the file, both sums and the catalogue's line to change."""
    with open(catalogue.path, encoding="utf-8") as handle:
        lines = handle.read().splitlines()
    for source in catalogue.lists:
        with open(os.path.join(folder, source.file), "rb") as handle:
            found = hashlib.sha256(handle.read()).hexdigest()
        if found != source.sha256:
            line = sum_line(lines, source.role)
            raise CatalogueError(
                "%s: its SHA-256 is %s, the catalogue pins %s; if this is a new copy of the "
                "list, set sha256 on line %d of %s (and its state and the previous table)" % (
                    source.file, found, source.sha256, line, catalogue.path))


def sum_line(lines, role):
    """The number of the line that pins the sum of the list of `role`: the
    first "sha256 =" after the line that names the role."""
    named = next(i for i, text in enumerate(lines) if re.fullmatch(
        r'\s*role\s*=\s*"%s"\s*' % re.escape(role), text))
    return next(i for i, text in enumerate(lines[named:], start=named + 1)
                if re.match(r"\s*sha256\s*=", text))


def readme_table(catalogue):
    """The README's table of the lists and their states (English)."""
    lines = ["| List | Published by | State |", "|---|---|---|"]
    lines += ["| %s | %s | %s |" % (source.what, source.operator, state_in_english(source.state))
              for source in catalogue.lists]
    return "\n".join(lines) + "\n"


README_LISTS = ("<!-- The lists: written by tools/make_directory.py from "
                "tools/directory/catalogue.toml -->\n", "<!-- end of the lists -->\n")


def with_readme_table(readme, catalogue):
    """The README's text with its table of the lists written anew between
    its two markers."""
    begin, end = README_LISTS
    if readme.count(begin) != 1 or readme.count(end) != 1:
        raise CatalogueError("README.md must hold the markers of its table of lists once each")
    head, rest = readme.split(begin)
    return head + begin + readme_table(catalogue) + end + rest.split(end)[1]


def readme_sources_cs(catalogue):
    """The package read-me's lines of the lists and their states (Czech)."""
    return "".join(textwrap.fill("- %s: %s (stav %s)." % (
        source.operator, source.what_cs, state_in_czech(source.state)),
        width=74, subsequent_indent="  ") + "\n" for source in catalogue.lists)
