"""The sources of the table's codes for the report: how many entries each
source list gives a code, how much of each list the table covers, and which
places have codes from a given source.  The report only writes them."""

from dataclasses import dataclass

from .catalogue import CODE_SOURCES
from .model import in_key_order
from .reviewed import BRATISLAVA_QUARTERS


@dataclass(frozen=True)
class ListCoverage:
    """One source list against the table."""
    source: str        # the list's role (or the reviewed quarter table)
    entries: int       # rows whose code this list gives their place
    pairs: int         # the list's own distinct (place, code) pairs
    in_table: int      # of those, pairs whose place stands in the table with that code


@dataclass(frozen=True)
class PlaceCodes:
    """A place and the codes that one source gives it."""
    place: str         # "Name (municipality)"
    codes: tuple       # the codes, sorted


@dataclass(frozen=True)
class PlacesFromSource:
    """Every place that one source gives a code."""
    source: str
    places: tuple      # PlaceCodes in key order of the places
    pairs: int         # (place, code) pairs together


def coverage_of_lists(build, rows):
    """ListCoverage of every source that gives codes, strongest first; `rows`
    are (code, stored text, place)."""
    present = {(place.key, code) for code, _, place in rows}
    entries = {}
    for code, _, place in rows:
        for source in place.codes[code]:
            entries[source] = entries.get(source, 0) + 1
    coverage = []
    for source in CODE_SOURCES:
        pairs = build.findings.contributions[source]
        coverage.append(ListCoverage(
            source, entries.get(source, 0), len(pairs),
            sum(1 for targets in pairs.values() if targets & present)))
    return coverage


def places_with_codes_from(build, source):
    """PlacesFromSource: the places that `source` gives a code.  Places of
    one name and municipality stand together, each code once."""
    found = {}
    for place in in_key_order(build.places):
        for code, sources in place.codes.items():
            if source in sources:
                found.setdefault("%s (%s)" % (place.name, place.municipality), set()).add(code)
    places = tuple(PlaceCodes(name, tuple(sorted(codes))) for name, codes in found.items())
    return PlacesFromSource(source, places, sum(len(place.codes) for place in places))


def reviewed_bratislava_quarters():
    """PlaceCodes of each quarter in the reviewed quarter table of Bratislava,
    by name."""
    quarters = {}
    for name, code in BRATISLAVA_QUARTERS.keys():
        quarters.setdefault(name, []).append(code)
    return tuple(PlaceCodes(name, tuple(sorted(codes))) for name, codes in sorted(quarters.items()))
