"""The catalogue of lists (catalogue.toml): which file plays which role,
what it is and its state, and the table that this one replaces.

The rules name a list by its role, one of the constants below; the
catalogue must name a file for each role and for no other.
"""

import os
import tomllib
from collections import namedtuple

CZ_LIST = "cz-post-obce-psc"
SK_MUNICIPALITIES = "sk-post-obce"
SK_SEVERAL_CODES = "sk-post-obce-viac-psc"
SK_PARTS = "sk-obce-casti"
SK_STREETS = "sk-post-ulice"
GEONAMES_CZ = "geonames-CZ"
GEONAMES_SK = "geonames-SK"
GEONAMES_SK_2021 = "geonames-SK-2021"
ROLES = (CZ_LIST, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, SK_STREETS, GEONAMES_CZ,
         GEONAMES_SK, GEONAMES_SK_2021)

# The postal operators' own lists.
OFFICIAL_LISTS = [CZ_LIST, SK_MUNICIPALITIES, SK_SEVERAL_CODES, SK_PARTS, SK_STREETS]
# A reviewed table of the tool that gives codes, counted in the report like a list.
QUARTER_TABLE = "quarter table (reviewed, in the tool)"
# Every source that gives a code, from the strongest to the weakest.
CODE_SOURCES = OFFICIAL_LISTS + [GEONAMES_SK, QUARTER_TABLE, GEONAMES_SK_2021]

CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "catalogue.toml")

SourceList = namedtuple("SourceList", "role file what state")
Catalogue = namedtuple("Catalogue", "lists previous_commit previous_path")


class CatalogueError(Exception):
    pass


def read_catalogue(path=CATALOGUE):
    """The lists in the catalogue's order, and the previous table."""
    with open(path, "rb") as handle:
        data = tomllib.load(handle)
    try:
        lists = [SourceList(item["role"], item["file"], item["what"], item["state"])
                 for item in data["list"]]
        previous = data["previous_table"]
        result = Catalogue(lists, previous["commit"], previous["path"])
    except KeyError as error:
        raise CatalogueError("%s: no %s" % (path, error))
    named = [source.role for source in lists]
    unknown = sorted(set(named) - set(ROLES))
    missing = [role for role in ROLES if role not in named]
    if unknown or missing or len(named) != len(set(named)):
        raise CatalogueError("%s must name each list once: unknown %s, missing %s" % (
            path, ", ".join(unknown) or "none", ", ".join(missing) or "none"))
    return result
