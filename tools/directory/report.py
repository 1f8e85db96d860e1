"""directory/REPORT.md: the figures of the table, what was left out and why,
how much of every list the table covers, and the GeoNames cross-check.

It only writes: the figures come from figures, coverage, crosscheck,
changes and use."""

import os
import re

from . import changes, checks, crosscheck
from . import reviewed, use
from .catalogue import (CATALOGUE, CZ_LIST, GEONAMES_SK, GEONAMES_SK_EARLIER, SK_PARTS, by_role,
                        state_in_english)
from .coverage import coverage_of_lists, places_with_codes_from, reviewed_bratislava_quarters
from .crosscheck import PairKind
from .figures import place_texts, sharing, table_counts
from .record import MAX_VISIBLE
from .reviewed import DISTRICT_SHORT, FIGURES_BEFORE, TOOL_WORDS, WORD_SHORT, tool_word
from .shortening import TYPED_PREFIX
from .model import Kind
from .settle import HANDFUL_OF_STREETS


def number(n):
    return "{:,}".format(n)


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    lines += ["| " + " | ".join(str(cell) for cell in row) + " |" for row in rows]
    return lines


def quoted(items):
    return ", ".join('"%s"' % item for item in items)


def before(rule):
    """A rule's figure on the table before the rule was set."""
    return FIGURES_BEFORE[rule][0]


def before_tables(section):
    """Which tables the "Before" figures of a section's rules were measured on."""
    tables = []
    for check in checks.REGISTER:
        if check.section != section:
            continue
        table_ = FIGURES_BEFORE[check.key][1]
        if table_ not in tables:
            tables.append(table_)
    return "on the table before the rule was set (%s)" % ("the table of " + " or of ".join(
        tables) if tables else "none")


def natural(text):
    """A sort key that orders the numbers in a text by value ("line 359"
    before "line 1195")."""
    return [int(piece) if piece.isdigit() else piece for piece in re.split(r"([0-9]+)", text)]


def figures(rows, shortened):
    """The table's figures: entries and codes, sharing, place texts."""
    counts, shares, texts = table_counts(rows), sharing(rows), place_texts(rows)
    out = []
    out.append("## The table")
    out.append("")
    out += table(["", "Entries", "Distinct codes"], [
        ["Czech Republic (first digit 1 to 7)", number(counts.czech.entries), number(counts.czech.codes)],
        ["Slovak Republic (first digit 0, 8, 9)", number(counts.slovak.entries), number(counts.slovak.codes)],
        ["Together", number(counts.together.entries), number(counts.together.codes)],
    ])
    out.append("")
    out.append("Distinct place texts: %s; distinct (code, place) pairs: %s (every row is "
               "one such pair)." % (number(counts.texts), number(counts.pairs)))
    wrong_country = counts.wrong_country
    out.append("Rows whose code's first digit points to the other country: %s%s." % (
        number(len(wrong_country)),
        "" if not wrong_country else " (" + quoted("%s %s" % (p.strip(), c) for c, p in wrong_country[:10]) + ")"))
    out.append("")
    out += table(["First digit"] + [digit for digit, _ in counts.by_first_digit],
                 [["Entries"] + [number(count.entries) for _, count in counts.by_first_digit],
                  ["Distinct codes"] + [number(count.codes) for _, count in counts.by_first_digit]])
    out.append("")
    out.append("Lowest code %s (%s), highest %s (%s). Codes beginning with \"00\": %d." % (
        counts.lowest, quoted(counts.lowest_texts), counts.highest, quoted(counts.highest_texts),
        counts.starting_00))
    out.append("")

    out.append("### Sharing")
    out.append("")
    out.append("%s codes are borne by one entry each, %s by two or more (%s entries together)." % (
        number(shares.alone), number(shares.shared), number(shares.shared_entries)))
    out.append("")
    out += table(["Entries per code", "Codes"], [
        [str(group.fewest) if group.fewest == group.most
         else "%d or more" % group.fewest if group.most is None
         else "%d to %d" % (group.fewest, group.most), number(group.codes)]
        for group in shares.groups])
    out.append("")
    for code, places in shares.largest:
        out.append("- %s: %d entries (%s)" % (code, len(places), quoted(places)))
    out.append("")
    out.append("Texts borne by more than one entry (one place, several codes): %s."
               % number(shares.texts_with_several_codes))
    out.append("")

    out.append("### Place texts")
    out.append("")
    out.append("- Length: %d to %d visible characters. Shortest: %s. Longest (%d texts): %s." % (
        texts.shortest_length, texts.longest_length, quoted(texts.shortest[:10]),
        len(texts.longest), quoted(texts.longest[:5])))
    out.append("- Last visible character (distinct texts): a letter %s, a digit %s, \")\" %s, \".\" %s." % (
        number(texts.ending_in_letter), number(texts.ending_in_digit),
        number(texts.ending_in_parenthesis), number(texts.ending_in_point)))
    out.append("- Rows stored with the trailing blank: %s of %s." % (
        number(texts.rows_with_trailing_blank), number(texts.rows)))
    out.append("- Texts with a qualifier in parentheses: %s, with %s distinct qualifiers; "
               "the commonest: %s." % (number(texts.qualified), number(texts.qualifiers),
                                       ", ".join('"%s" (%d)' % item for item in texts.commonest_qualifiers)))
    out.append("- Single-word texts: %s. Texts with a post-office number: %s." % (
        number(texts.single_word), number(texts.with_office_number)))
    out.append("")

    out.append("### Shortened texts")
    out.append("")
    out.append("%s places have a text shortened to fit %d characters (the qualifier first, "
               "then the end of the name)." % (number(len(shortened)), MAX_VISIBLE))
    out.append("")
    return out


def rule_table(build, section):
    """The section's rules from the register: title, figure before, figure now.
    Returns the table's lines and each rule's cases by key."""
    found, lines = {}, []
    rules = [check for check in checks.REGISTER if check.section == section]
    for check in rules:
        found[check.key] = check.cases(build)
        lines.append([check.title, before(check.key),
                      number(checks.figure_of(check, build, found[check.key]))])
    return table(["Rule", "Before", "Now"], lines), found


def section_of_rules(build, section, lead="Each rule, checked over the whole table"):
    """A section's heading, what its figures are, and its rules' table from
    the register; and each rule's cases by key."""
    rules, found = rule_table(build, section)
    out = ["## " + section, ""]
    out.append("%s (tools/directory/checks.py), beside its figure %s."
               % (lead, before_tables(section)))
    out += [""] + rules + [""]
    return out, found


def reading_section(build):
    """How a person reads the table: each rule's figure now and before."""
    out, found = section_of_rules(build, checks.READING,
                                  "Each rule of the texts, checked over the whole table by the tool")
    missed = found["typing"]
    out.append("How the rows tell places apart:")
    out.append("")
    out.append("- A text stands with more than one code only where the place it names has "
               "every one of them: a part (\"Husovice (Brno)\"), a Slovak municipality or part, "
               "or the parts named in its parentheses.")
    out.append("- A municipality, town district or numbered post office with several codes "
               "stands in one row per code: its own part's codes on the bare row, every other "
               "code with the parts it serves, comma without a blank (\"Praha (Háje,Šeberov)\", "
               "\"Brno-střed (Pisárky)\", \"Bratislava 42 (Dúbravka)\"). Parts that fewer codes "
               "serve come first; parts that do not fit are left off the text.")
    out.append("- A town's bare row carries the code a person writes for it: a Czech town its "
               "centre's codes (\"Pardubice\" 53002, the code of Pardubice-Staré Město), a Slovak "
               "town whose codes go by street the code most of its streets use (\"Nitra\" 94901); "
               "a code of a handful of streets stands with its post office only. A numbered "
               "quarter stands also by its own name (\"Rochlice (Liberec)\"), a code for "
               "certain houses says so (\"Beckov (č. 659)\"), and of two municipalities of one "
               "name in one district each is told by its post office (\"Mezholezy (pošta "
               "Kdyně)\").")
    out.append("- A numbered post office keeps the codes of its own town; a code of a village it "
               "delivers to stands with that village. A part of a Slovak town whose codes go by "
               "street, or of a municipality with several codes, carries only a code that a "
               "source gives it by name.")
    out.append("- A municipality whose name no other municipality bears stands plain; parts of "
               "other municipalities with that name are qualified by their municipality, and by "
               "the municipality's district only where that name is itself ambiguous. "
               "Municipalities of one name are qualified by their district (the district "
               "town's own municipality stays plain).")
    out.append("- A district is written in full, or where the text does not allow it in its one "
               "short form: " + ", ".join('%s "%s"' % item for item in sorted(DISTRICT_SHORT.items()))
               + ".")
    out.append("- A text over %d characters is chosen among its shorter forms by the order of "
               "the principles (below, \"The order of the principles\"): the name a person "
               "types (its first %d characters) stays whole before the parentheses stay "
               "readable; a part that does not fit is left out; a word is cut to the reviewed "
               "table's form, else after its first syllable, and to a stub only where a higher "
               "principle needs it (each named there)." % (MAX_VISIBLE, TYPED_PREFIX))
    out.append("")
    if missed:
        out.append("Official names that, typed in full (the first %d characters of a longer "
                   "one), do not bring up every code (the name and what must stand beside it "
                   "need more than %d characters, or a part's row cannot keep the name so far "
                   "and its municipality has no bare row that does):" % (TYPED_PREFIX, MAX_VISIBLE))
        out.append("")
        texts = {}
        for row in build.rows:
            texts.setdefault((row.place.name, row.code), []).append(row.text)
        for name, codes in missed:
            shown = sorted({t for code in codes for t in texts.get((name, code), [])})
            out.append("- \"%s\" (typed \"%s\"), %s: written %s" % (
                name, name[:TYPED_PREFIX], ", ".join(codes), quoted(shown) if shown else "under its part's rows"))
        out.append("")
    out += remaining_cases(checks.READING, found)
    without = build.findings.boroughs_without_code
    borough_lines = ["%s: %s" % (city, ", ".join(b for c, b in without if c == city))
                     for city in sorted({c for c, _ in without})]
    if borough_lines:
        out.append("Boroughs that no source gives a code (the postal lists go by street and do "
                   "not name them, GeoNames does not name them, and no street remark names them; "
                   "their streets stand under the city's numbered post offices): "
                   + "; ".join(borough_lines) + ".")
        out.append("")
    return out


def towns_section(build):
    """Towns as a person looks them up: each rule's figure and what remains."""
    out, found = section_of_rules(build, checks.TOWNS)
    unnamed = sorted({row for source, row, reason in build.findings.left_out
                      if source == SK_PARTS and "no source gives" in reason}, key=natural)
    out += remaining_cases(checks.TOWNS, found)
    by_street = {(town, code): street for town, code, street in build.findings.street_code_rows}
    out.append("Codes of a handful of streets (fewer than %d), which stand with their post office "
               "and not on their town's bare row; a code of one street stands also with its town "
               "and the street where that fits (\"Nitra (ul. Rastislavova)\"): %s." % (
                   HANDFUL_OF_STREETS, ", ".join(
                       "%s %s (%d%s)" % (town, code, streets, ", \"%s (%s)\"" % (
                           town, by_street[(town, code)]) if (town, code) in by_street else "")
                       for town, code, streets in sorted(build.findings.handful_codes)) or "none"))
    out.append("")
    out.append("Official Slovak parts that no source gives a code by name, so that they have no "
               "row (their town has several codes): %s." % (
                   "; ".join(unnamed) if unnamed else "none"))
    out.append("")
    return out


def apart_section(build):
    """Rows a person can tell apart: each rule's figure and what remains."""
    out, found = section_of_rules(build, checks.APART)
    out.append("- A code that only some parts of a place use names them, and is found by the "
               "part's name and the start of the place's: the place's bare row keeps the codes of "
               "its own part alone (\"Rychnov nad Kněžnou\" 51601; 51603, which serves Panská "
               "Habrová only, stands with it). Typing a town's full name then no longer brings "
               "up such a code where its row cannot keep the name so far (listed above, under "
               "the official names).")
    out.append("- A municipality or town district that no row brings up by its full name, though "
               "the name fits, stands by it with one code, the one whose row costs least "
               "(\"Podhorní Újezd a Vojice\" 50754).")
    out.append("- A part of a district's town named like a municipality of that district says "
               "so (\"Janův Důl (město Liberec)\" beside the municipality \"Janův Důl\").")
    out.append("- A part that no namesake town has tells a code row apart instead of the "
               "district, whole or after \"%s\", where the district's row would read as another "
               "place or cut the part (\"Hlinsko (%s Chlum)\", not \"Hlinsko (Chlum, "
               "Chrudim)\")." % ((tool_word("part", "CZ"),) * 2))
    out.append("- Code rows of a place that would read alike, though their codes serve "
               "different parts, are chosen again: the row that names no more than its code "
               "serves keeps the text, the others name something else (\"Karlovy Vary "
               "(%s Sedlec)\" 36010 beside \"Karlovy Vary (Rybáře)\" 36005)." % tool_word("part", "CZ"))
    out.append("- A Czech town with no part of its own name has for its own the part named by "
               "its name without the first word (\"Velké Petrovice\" 54954, the code of "
               "Petrovice).")
    out.append("- A municipality in parentheses stands in full or in its one short form, the "
               "same in every row (\"Bělá n. Radb.\"), else by its district where no namesake "
               "shares it (\"Krašovice (Příbram)\").")
    out += abbreviations_paragraph()
    out.append("")
    out += remaining_cases(checks.APART, found)
    unsplit = checks.texts_the_lists_do_not_split(build)
    out.append("Texts that stand with several codes that the lists do not tell apart: codes of "
               "one part, or of a town whose codes go by street (%s):" % number(len(unsplit)))
    out.append("")
    out += listed(["\"%s\" %s" % (text, ", ".join(codes)) for text, codes in unsplit],
                  limit=None)
    out.append("")
    return out


# The order of the principles that choose every row's text
# (tools/directory/principles.py): each with the register's checks that
# measure it.
ORDER_OF_PRINCIPLES = [
    ("1 the row's code serves the place it names", ("another", "several")),
    ("2 no two rows alike", ("alike", "plain")),
    ("3 found by the full name", ("full_name", "district_full_name")),
    ("4 nothing reads as another place", ("reversed", "district_namesake", "read_as_another")),
    ("5 the typed name whole", ("typing", "typed_pairs", "typed_cut")),
    ("6 no riddle", ("riddles",)),
    ("7 one form per word", ("own_cuts", "word_forms", "place_forms", "name_forms")),
    ("8 fewest rows", ("riddle_rows",)),
]
FEWEST_ROWS = "8 fewest rows"
ONE_SHORT_FORM = "a municipality's one short form in parentheses, the same in every row"


def what_it_gave_way_to(build, principle, case, index):
    """What the chooser records for a check's case: the principles or the
    limit that each row behind the case gave way to (empty where the chooser
    does not count the case a defect of `principle`)."""
    number_ = principle.split(" ")[0]
    first, second = case[0], case[1]
    if isinstance(second, str) and second.isdigit():
        choices = index["row"].get((first, second), [])
    elif isinstance(second, list) and number_ == "5":
        choices = [c for code in second for c in index["name"].get((first, code), [])]
    elif isinstance(second, list) and first in index["place"] and all(
            form.startswith(first.split(" ")[0]) for form in second):
        # A place's name in several short forms: what the rows that keep
        # their own form gave way to.
        choices = [c for c in index["place"][first]
                   if any(c.row.text.startswith(form + " ") or c.row.text == form
                          for form in second)]
        return sorted({to for choice in choices for held, to in choice.gave_way
                       if held.split(" ")[0] == "7"})
    elif isinstance(second, list):
        choices = [c for form in second if form != first for c in (
            index["word"].get(form, []) if " " not in form else
            [c for c in index["flawed"] if "(%s" % form in c.row.text])]
    else:
        choices = [c for c in index["place"].get(first, []) if c.row.place.district == second]
    # A word cut to a riddle is counted under 6, before 7.
    numbers = ("6", "7") if number_ == "7" else (number_,)
    found = {to for choice in choices for held, to in choice.gave_way
             if held.split(" ")[0] in numbers}
    if not found and number_ == "7" and any(not choice.gave_way for choice in choices):
        found.add(ONE_SHORT_FORM)
    return sorted(found)


def choices_index(build):
    """The chooser's records by row, by place name and code, by place name,
    and by each cut word that a row with a defect shows."""
    index = {"row": {}, "name": {}, "place": {}, "word": {}, "flawed": []}
    for choice in build.choices:
        row = choice.row
        index["row"].setdefault((row.text, row.code), []).append(choice)
        index["name"].setdefault((row.place.name, row.code), []).append(choice)
        index["place"].setdefault(row.place.name, []).append(choice)
        if choice.gave_way:
            index["flawed"].append(choice)
        if "." in row.text:
            for word in set(re.findall(r"[^ ,()-]+\.", row.text)):
                index["word"].setdefault(word, []).append(choice)
    return index


def principles_section(build):
    """The order of the principles, each principle's figures before this
    order and now, and every case that remains with what it gave way to."""
    out = ["## The order of the principles", "",
           "Every row's text is chosen in tools/directory/principles.py: for each place and "
           "code the tool makes the candidate texts within %d characters, gives each its "
           "defects, and keeps the one whose defects are smallest in this order, highest "
           "first; where two principles cannot both hold, the higher wins. The figures are "
           "the register's checks (tools/directory/checks.py), which compute them apart from "
           "the chooser; \"Before\" is the table of %s, before the order." % (
               MAX_VISIBLE, FIGURES_BEFORE["order:rows"][1]), ""]
    rows = []
    for principle, keys in ORDER_OF_PRINCIPLES:
        for key in keys:
            check = checks.BY_KEY[key]
            rows.append((principle, check.title, FIGURES_BEFORE["order:" + key][0],
                         number(checks.figure_of(check, build))))
    rows.append((FEWEST_ROWS, "Riddle rows left out, since a readable row of the same typed "
                 "name carries their code", "0", number(len(build.dropped))))
    rows.append(("", "Entries", FIGURES_BEFORE["order:rows"][0], number(len(build.rows))))
    out += table(["Principle", "Check", "Before", "Now"], rows)
    out += ["", "Within a principle, and after all of them, candidates rank by fixed tie-breaks: "
            "a row not alike another code row of its place that serves other parts; "
            "a municipality whose name others bear keeps its district; its first part whole, "
            "then in the reviewed table's form, then cut after a syllable, then a riddle; more "
            "of the place's name kept; a part without \"%s\" first; the parts in the order "
            "that tells the code apart (fewest codes first); more parts shown; the fuller "
            "form of the qualifier; at the last the text in collation order." % tool_word(
                "part", "CZ"), ""]
    index = choices_index(build)
    for principle, keys in ORDER_OF_PRINCIPLES:
        for key in keys:
            check = checks.BY_KEY[key]
            cases = check.cases(build)
            if not cases:
                continue
            out.append("%s, %s (%d): each with what it gave way to:" % (
                principle, check.title[0].lower() + check.title[1:], len(cases)))
            out.append("")
            out += ["- %s: %s" % (checks.as_listed(case), "; ".join(
                what_it_gave_way_to(build, principle, case, index)) or "not a defect to the chooser")
                for case in cases]
            out.append("")
    if build.dropped:
        out.append("%s: rows that no principle above needs, left out (%d):" % (
            FEWEST_ROWS, len(build.dropped)))
        out.append("")
        out += ["- \"%s\" %s: %s" % (row.text, row.code, why) for row, why in build.dropped]
        out.append("")
    return out


def abbreviations_paragraph():
    """The reviewed table of abbreviations: its size and its sources."""
    sources = {}
    for table_ in (WORD_SHORT, DISTRICT_SHORT):
        for source in table_.sources.values():
            sources[source] = sources.get(source, 0) + 1
    return ["- Short forms come from one reviewed table of customary abbreviations "
            "(tools/directory/data/abbreviations.csv), one form a word or name: %d forms, %d of "
            "words and %d of districts and municipalities; by source, %s. A word it does not "
            "list is cut only after its first syllable, to a stub that ends on a consonant, "
            "and only where the text fits no other way." % (
                len(WORD_SHORT.rows) + len(DISTRICT_SHORT.rows), len(WORD_SHORT.rows),
                len(DISTRICT_SHORT.rows),
                ", ".join("%s %d" % item for item in sorted(sources.items())))]


def remaining_cases(section, found):
    """Every case that remains of the section's checks that list theirs."""
    out = []
    for check in checks.REGISTER:
        items = found.get(check.key)
        if check.section != section or check.listing is None or not items:
            continue
        out.append("%s (%d)%s:" % (check.listing, len(items),
                                   "; " + check.reason if check.reason else ""))
        out.append("")
        out += listed([checks.as_listed(item) for item in items], limit=None)
        out.append("")
    return out


def meets_section(build):
    """What a person meets reading the rows: each rule's figure and what remains."""
    words = list(TOOL_WORDS.rows.values())
    out, found = section_of_rules(build, checks.MEETS)
    out.append("- The tool's own words follow the row's country: " + "; ".join(
        "\"%s\" in a Czech row, \"%s\" in a Slovak one" % pair for pair in words if pair[0] != pair[1])
        + ".")
    out.append("- A code that the lists give certain houses says so (\"Geča (č. 107-110)\", "
               "\"Riečka (ul. Nevoľné)\"); a part whose listed houses are not all of it stands "
               "with both codes (\"Dolné Hámre\" and \"Dolné Hámre (niektoré č.)\").")
    out.append("- A city that stands by borough keeps on its bare row only the code that a fifth "
               "of its streets or more use (\"Košice\" 04001); its other codes of no borough stand "
               "with their post office: %s." % (", ".join(
                   "%s %s (%d streets)" % item for item in sorted(build.findings.office_codes)) or "none"))
    out.append("- A part whose name is also another municipality's (with parts of its own) or a "
               "district's stands second where the code has another part, else with \"část\" "
               "(\"časť\") before it where that fits (\"Chlum (část Maršovice)\"); a part of a "
               "district's town beside a village of its name says so (\"Jesenice (město "
               "Příbram)\").")
    out.append("- A code row names first a part that stays readable where the code has one "
               "(\"Benešov nad Černou (Klení)\", not \"(Černé)\"); a town district's code that "
               "serves every part, where the parts do not fit beside its name, stands by its "
               "whole name (\"Moravská Ostrava a Přívoz\"); a borough whose city does not fit "
               "beside it stands whole (\"Devínska Nová Ves\").")
    settled, left = build.findings.twins
    out.append("- One spelling per place: %s." % ("; ".join(
        "\"%s\" stays, as GeoNames writes it; \"%s\" of the %s goes" % (
            kept.name, dropped.name, "parts list" if dropped.kind is Kind.PART else "lists")
        for kept, dropped in settled) or "no pair"))
    if left:
        out.append("- Spelt two ways, and no other source decides: %s." % "; ".join(
            "\"%s\" and \"%s\"" % (a.name, b.name) for a, b in left))
    out.append("")
    out += remaining_cases(checks.MEETS, found)
    return out


def sources_section(build, rows):
    """Entries per source list, how much of each list the table covers, and the
    places whose codes come from GeoNames or the reviewed quarter table."""
    lists = coverage_of_lists(build, rows)
    out = ["## Sources", ""]
    out.append("Entries per source list (a row counts for every list that gives its code):")
    out.append("")
    out += table(["List", "Entries"], [[item.source, number(item.entries)] for item in lists])
    out.append("")
    out.append("### Coverage")
    out.append("")
    out.append("How many (place, code) pairs of each list are in the table: a pair counts "
               "when the table has the place (under its own text) with that code.")
    out.append("")
    out += table(["List", "Pairs", "In the table", "Share"],
                 [[item.source, number(item.pairs), number(item.in_table),
                   "%.1f %%" % (100.0 * item.in_table / item.pairs) if item.pairs else "-"]
                  for item in lists])
    out.append("")
    out.append("Pairs are: the Czech list, (part, municipality, code); the Slovak municipality "
               "list, (name as written, code); the list of municipalities with several codes, "
               "(municipality, local name, code); the official parts, (part, municipality) with "
               "their municipality's codes; the street list, the numbered post offices and the towns "
               "whose codes go by street, each with its codes. A pair of a numbered post office "
               "with the code of a village that it delivers to is not taken: the village stands "
               "with that code (each such pair is named under \"Names read otherwise\").")
    out.append("")
    out.append("### Places whose codes come from GeoNames")
    out.append("")
    out.append("The postal lists do not say which part of a town whose codes go by street, or of "
               "a municipality with several codes, a code serves, nor which borough of Bratislava "
               "and Košice. GeoNames SK (CC BY 4.0, attribution: GeoNames) serves as the source of "
               "the parts and boroughs that it names, with a code that the lists give their town:")
    out.append("")
    for item in sorted(places_with_codes_from(build, GEONAMES_SK).places, key=lambda item: item.place):
        out.append("- %s: %s" % (item.place, ", ".join(item.codes)))
    out.append("")
    earlier = places_with_codes_from(build, GEONAMES_SK_EARLIER)
    out.append("GeoNames' earlier Slovak dump (%s), the weakest list, still gives %d parts their codes "
               "(%d pairs): parts that no newer list names, with a code that the newest lists "
               "still give their town. For %d more (part, code) pairs it names, a newer source "
               "gives the part its code. The parts:" % (
                   state_in_english(by_role(build.catalogue, GEONAMES_SK_EARLIER).state),
                   len(earlier.places), earlier.pairs, len(build.findings.outranked_by_newer)))
    out.append("")
    out += listed(["%s: %s" % (item.place, ", ".join(item.codes)) for item in earlier.places],
                  limit=200)
    out.append("")
    out.append("The remaining quarters of Bratislava come from the tool's reviewed quarter table "
               "(every code checked against the street list of Bratislava):")
    out.append("")
    for item in reviewed_bratislava_quarters():
        out.append("- %s: %s" % (item.place, ", ".join(item.codes)))
    out.append("")
    return out


def left_out_section(build):
    out = ["## Rows left out", ""]
    reasons = {}
    for source, row, reason in build.findings.left_out:
        reasons.setdefault((source, reason), []).append(row)
    for place in build.places:
        if not place.codes:
            reasons.setdefault(("all lists", "no code in any list"), []).append(
                "%s (%s)" % (place.name, place.municipality))
    for (source, reason), items in sorted(reasons.items()):
        out.append("- %s, %s: %d" % (source, reason, len(items)))
        items = sorted(set(items), key=natural)
        shown = items if len(items) <= 20 else items[:10]
        for item in shown:
            out.append("  - %s" % item)
        if len(shown) < len(items):
            out.append("  - and %d more of the same kind" % (len(items) - len(shown)))
    out.append("")
    out.append("## Names read otherwise than written")
    out.append("")
    out.append("Corrections from the tool's reviewed table, post-office names in another case, "
               "codes written without their blank:")
    out.append("")
    for source, name, how in sorted(set(build.findings.notes), key=lambda note: [natural(part) for part in note]):
        out.append("- %s: \"%s\" %s" % (source, name, how))
    out.append("")
    also = sorted({(r.part, r.also_called, r.municipality) for r in build.lists[CZ_LIST]
                   if r.also_called})
    out.append("Parts that Czech Post names with their other name after \"t.\" (\"též\"), "
               "read by their first: %s." % ", ".join(
                   '"%s t. %s" (%s) as "%s"' % (part, other, town, part)
                   for part, other, town in also))
    out.append("")
    normalised = sorted(set(build.findings.normalised))
    out.append("Names brought to the table's form (no blank beside a hyphen, a blank after an "
               "ordinal's point): %d, for example %s." % (
                   len(normalised), ", ".join('"%s" as "%s"' % (n, f) for _, n, f in normalised[:6])))
    out.append("")
    return out


def cross_check(build, rows):
    """The GeoNames cross-check: each kind of match per dump, with examples."""
    results = crosscheck.cross_check(build, rows)
    out = ["## Cross-check against GeoNames", ""]
    out.append("Every distinct (place, code) pair of the GeoNames postal dumps, looked up in "
               "the table (GeoNames writes \"Dvorníky - Včeláre\" where the table has "
               "\"Dvorníky-Včeláre\"; the two are taken as one).")
    out.append("")
    out += table(["Kind"] + ["%s (%s pairs)" % (result.country, number(result.pairs)) for result in results],
                 [[kind.value] + [number(result.counts[kind]) for result in results]
                  for kind in PairKind])
    out.append("")
    for result in results:
        out.append("- GeoNames %s: the table has %s of %s pairs (%s)." % (
            result.country, number(result.found), number(result.pairs),
            "%.1f %%" % (100.0 * result.found / result.pairs) if result.pairs else "no pairs"))
    out.append("")
    out.append("Examples of each kind of difference:")
    out.append("")
    for result in results:
        for kind in PairKind:
            sample = result.examples.get(kind, ())[:8]
            if kind not in crosscheck.FOUND and sample:
                out.append("- %s, %s: %s" % (result.country, kind.value, quoted(sample)))
    out.append("")
    out.append("GeoNames names quarters and numbered post offices in forms of its own "
               "(\"Praha 10-Vršovice\", \"Bratislava\" for every code of the capital) and "
               "keeps codes that the postal lists no longer give; those make up most of the "
               "differences.")
    out.append("")
    return out


def lists_section(catalogue):
    out = ["## The lists", ""]
    out.append("The files that %s names, each read only where its SHA-256 is the one the "
               "catalogue pins:" % ("tools/directory/catalogue.toml" if catalogue.path == CATALOGUE
                                    else "the catalogue " + os.path.basename(catalogue.path)))
    out.append("")
    out += table(["List", "File", "What it is", "Published by", "State", "From"],
                 [[s.role, s.file, s.what, s.operator, state_in_english(s.state), s.origin]
                  for s in catalogue.lists])
    out.append("")
    return out


def reviewed_section(build):
    """How every reviewed table of the tool served this build."""
    served = use.how_rows_served(build, {check.key for check in checks.REGISTER} | {
        "order:" + key for _, keys in ORDER_OF_PRINCIPLES for key in keys + ("rows",)})
    out = ["## The tool's reviewed tables", ""]
    out.append("Facts that no list gives in a usable form, one row per fact with its reason, "
               "in tools/directory/data/. A row is used when the table takes it; outranked "
               "when a stronger source gave the same; looked up and not needed when a rule "
               "asked for it and the table did not take it (a short form that a longer text "
               "did not need, a borough that no source gives a code); never looked up when no "
               "list named what it is about.")
    out.append("")
    out += table(["Table", "Rows", "Used", "Outranked", "Looked up, not needed",
                  "Never looked up"],
                 [[table_.file] + [number(n) for n in use.figures(served[table_])]
                  for table_ in reviewed.ALL])
    out.append("")
    return out


def listed(items, limit=40):
    """Markdown items, all of them where the list is short or `limit` is None."""
    items = sorted(items)
    shown = items if limit is None or len(items) <= limit else items[:limit // 2]
    out = ["- %s" % item for item in shown]
    if len(shown) < len(items):
        out.append("- and %s more" % number(len(items) - len(shown)))
    return out


def changes_section(previous, rows):
    """The table against the one it replaces (rows and what they are): rows
    added and removed, texts whose codes changed, texts renamed, new and gone."""
    previous, label = previous
    found = changes.compare(previous, [(code, place) for code, place, _ in rows])
    out = ["## What changed", ""]
    out.append("This table against the one it replaces (%s): %s entries before, %s now. "
               "A row is a (code, text) pair; a text whose codes changed stands in both "
               "counts of its rows." % (label, number(found.entries_before), number(found.entries_now)))
    out.append("")
    out += table([""] + [each.country for each in found.countries], [
        ["Rows added"] + [number(each.rows_added) for each in found.countries],
        ["Rows removed"] + [number(each.rows_removed) for each in found.countries],
        ["Texts whose codes changed"] + [number(len(each.codes_changed)) for each in found.countries],
    ])
    out.append("")
    for each in found.countries:
        moves = ["%s: %s → %s" % (move.text, ", ".join(move.old), ", ".join(move.new))
                 for move in each.codes_changed]
        renamed = ["%s → %s: %s" % (rename.old, rename.new, ", ".join(rename.codes))
                   for rename in each.renamed]
        for title, items in (("Texts whose codes changed, %s (old → new):", moves),
                             ("Texts renamed, %s (old → new: codes):", renamed),
                             ("New texts, %s:", ["%s %s" % pair for pair in each.new_texts]),
                             ("Texts gone, %s:", ["%s %s" % pair for pair in each.gone_texts])):
            if items:
                out.append(title % each.country)
                out.append("")
                out += listed(items)
                out.append("")
    return out


def disagreements_section(build):
    out = ["## Where the lists disagree", ""]
    out.append("The lists are of different dates; where they disagree the newer one holds:")
    out.append("")
    if not build.findings.disagreements:
        out.append("- none")
    for place, older, newer, settled in sorted(set(build.findings.disagreements)):
        out.append("- %s: %s; %s; %s." % (place, older, newer, settled))
    out.append("")
    return out


def write_report(build, previous, path):
    """Writes the report; `sources` is the folder of the lists as the
    report names it."""
    lines = ["# The postal directory: report", "",
             "Written by tools/make_directory.py from the Czech Post and Slovak Post lists "
             "and the GeoNames postal code dumps (CC BY 4.0, attribution: GeoNames) named "
             "below. Do not edit: run the tool again.", ""]
    lines += lists_section(build.catalogue)
    lines += [
        "## What the table holds", "",
        "- Every municipality and every part of one, with the codes that the lists give it; the "
        "town districts of the Czech statutory cities (\"Brno-střed\", \"Slezská Ostrava\"); the "
        "numbered districts of Praha (\"Praha 1\" to \"Praha 22\"); the quarters of Brno, "
        "Ostrava and Plzeň also as City-Quarter (\"Ostrava-Poruba\"); the boroughs of Bratislava "
        "and Košice with their city (\"Petržalka (Bratislava)\"); the Slovak numbered post "
        "offices (\"Zvolen 1\"). One entry per distinct (text, code).",
        "- Names are written as the lists write them, with single blanks, no blank beside a "
        "hyphen and a blank after an ordinal's point; \"ö\" (\"Töböréte\") is kept, being part "
        "of an official Slovak name and a Windows-1250 letter.",
        "",
    ]
    rows = [(row.code, row.stored, row.place) for row in build.rows]
    lines += changes_section(previous, rows)
    lines += disagreements_section(build)
    lines += reading_section(build)
    lines += towns_section(build)
    lines += meets_section(build)
    lines += apart_section(build)
    lines += principles_section(build)
    lines += figures(rows, build.shortened)
    lines += sources_section(build, rows)
    lines += left_out_section(build)
    lines += cross_check(build, rows)
    lines += reviewed_section(build)
    with open(path, "w", encoding="utf-8", newline="\n") as handle:
        handle.write("\n".join(lines).rstrip("\n") + "\n")
