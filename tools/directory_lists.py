"""The official lists that the directory is made from: for each, the file in
the sources folder, what it is, the state it gives, and the reader that turns
its rows into the tool's model.

A refresh: put the new files into ../shared/sources, change the file names
and states below, run tools/make_directory.py and read the section "What
changed" of directory/REPORT.md.
"""

from collections import namedtuple

import directory_sources as sources

SourceList = namedtuple("SourceList", "role file what state reader")

LISTS = [
    SourceList(sources.CZ_LIST, "cz-post-obce-psc-2025-09.csv",
               "Czech Post: municipalities and their parts with their codes",
               "September 2025", sources.read_czech_list),
    SourceList(sources.SK_MUNICIPALITIES, "sk-post-obce.csv",
               "Slovak Post: municipalities with their code or a reference to the street list",
               "2021", sources.read_sk_municipalities),
    SourceList(sources.SK_SEVERAL_CODES, "sk-post-obce-viac-psc.csv",
               "Slovak Post: municipalities with several codes, with the local names of each",
               "2021", sources.read_sk_several_codes),
    SourceList(sources.SK_PARTS, "sk-obce-casti.csv",
               "The official parts of Slovak municipalities",
               "2021", sources.read_sk_parts),
    SourceList(sources.SK_STREETS, "sk-post-ulice-2024-03.csv",
               "Slovak Post: streets with their codes, for the towns whose codes go by street",
               "March 2024", sources.read_sk_streets),
    SourceList(sources.GEONAMES_CZ, "geonames-CZ-2024-04.txt",
               "GeoNames postal codes of the Czech Republic (CC BY 4.0), a cross-check",
               "April 2024", sources.read_geonames),
    SourceList(sources.GEONAMES_SK, "geonames-SK-2024-04.txt",
               "GeoNames postal codes of Slovakia (CC BY 4.0): boroughs of Bratislava and "
               "Košice, parts by name, and a cross-check",
               "April 2024", sources.read_geonames),
]

# The table that this one replaces, as committed: the report's "What changed"
# compares the two.  At a refresh, name the commit of the table in use then.
PREVIOUS_TABLE_COMMIT = "3ce35709113b46db00a4eddb36a5f737cf049c2d"
PREVIOUS_TABLE_PATH = "directory/PostalEntries.inc"
